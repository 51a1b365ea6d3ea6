// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QCoreApplication>
#include <QDialog>

class QLabel;
class QPushButton;
class TShellOpener;

// The About box: the product title with its version and a link to the product's web page.
class TfrmAbout : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmAbout)
public:
    TfrmAbout(TShellOpener& shell, QWidget* parent = nullptr);

    // Takes the current title, version and web address before each showing.
    void Refresh(const QString& title, const QString& version, const QString& webSiteUrl);

    QLabel* lblTitle;
    QLabel* lblWebSite;
    QPushButton* btnOK;

private:
    TShellOpener& m_shell;
};
