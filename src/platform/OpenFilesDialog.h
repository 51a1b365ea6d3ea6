// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// Chooses files to open (or one typed name), listing folders by their bytes: Qt's own file dialog leaves out the
// names that are not valid UTF-8 and could not give them back. Names are shown with U+FFFD
// for such bytes and returned as platform/FileNames.h carries them. Several files can be
// chosen in one folder.
class TfrmOpenFiles : public QDialog {
public:
    TfrmOpenFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);

    // The chosen files, after the dialog was accepted.
    QStringList SelectedFiles() const { return m_selected; }
    QString Folder() const { return m_folder; }
    // Shows folder (a missing or unreadable one leaves the dialog where it was).
    void OpenFolder(const QString& folder);

    QLineEdit* edtFolder = nullptr;
    QToolButton* btnUp = nullptr;
    QListWidget* lstFiles = nullptr;
    QComboBox* cmbFilter = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void Refill();
    void btnOpenClick();
    void btnUpClick();
    void edtFolderReturn();
    void lstFilesActivated(QListWidgetItem* item);

    QString m_folder;
    QStringList m_selected;
};
