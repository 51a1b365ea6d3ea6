// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/frmAbout.h"

#include "platform/Shell.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a fixed 360 by 150 box with two centred labels above OK; the labels stay blank until
// Refresh fills them.
TfrmAbout::TfrmAbout(TShellOpener& shell, QWidget* parent)
    : QDialog(parent)
    , lblTitle(new QLabel(this))
    , lblWebSite(new QLabel(this))
    , btnOK(new QPushButton(tr("OK"), this))
    , m_shell(shell)
{
    setWindowTitle(tr("About"));
    auto* layout = new QVBoxLayout(this);
    QFont font = lblTitle->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    lblTitle->setFont(font);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblWebSite->setAlignment(Qt::AlignCenter);
    lblWebSite->setTextFormat(Qt::RichText);
    // The link answers the mouse only, and because the label does not open links itself,
    // linkActivated hands the address to the shell opener.
    lblWebSite->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    layout->addWidget(lblTitle);
    layout->addWidget(lblWebSite);
    layout->addWidget(btnOK, 0, Qt::AlignCenter);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(lblWebSite, &QLabel::linkActivated, this, [this](const QString& url) { m_shell.OpenUrl(url); });
    // The size is fixed, so a longer title or address is not given more room.
    setFixedSize(360, 150);
}

void TfrmAbout::Refresh(const QString& title, const QString& version, const QString& webSiteUrl)
{
    lblTitle->setText(title + version);
    // The same escaped address is both the href and the shown text, so an ampersand or quote in it
    // cannot break the markup.
    lblWebSite->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(webSiteUrl.toHtmlEscaped()));
}
