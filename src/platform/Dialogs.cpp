// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/Desktop.h"
#include "platform/FolderDialog.h"
#include "platform/OpenFilesDialog.h"

#include <QMessageBox>

// Maps the icon enum one-to-one onto QMessageBox icons. A Yes/No box defaults to No, so pressing
// Enter declines. Every other buttons value gets a single OK.
TMsgResult TQtMessageBoxes::Show(QWidget* parent, const QString& text, const QString& caption,
                                 TMsgButtons buttons, TMsgIcon icon)
{
    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(caption);
    switch (icon) {
    case TMsgIcon::miNone: box.setIcon(QMessageBox::NoIcon); break;
    case TMsgIcon::miInformation: box.setIcon(QMessageBox::Information); break;
    case TMsgIcon::miWarning: box.setIcon(QMessageBox::Warning); break;
    case TMsgIcon::miError: box.setIcon(QMessageBox::Critical); break;
    case TMsgIcon::miQuestion: box.setIcon(QMessageBox::Question); break;
    }
    if (buttons == TMsgButtons::mbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return TMsgResult::mrYes;
    case QMessageBox::No: return TMsgResult::mrNo;
    case QMessageBox::Ok: return TMsgResult::mrOK;
    // Any exec() result other than Yes, No or Ok, such as a box closed without a button, becomes
    // mrCancel.
    default: return TMsgResult::mrCancel;
    }
}

QStringList TQtFileDialogs::GetOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                             const QString& filter, QString* selectedFilter, bool allowFolders)
{
    // Qt's own dialog leaves out names that are not valid UTF-8: this one lists the bytes.
    TfrmOpenFiles dialog(parent, caption, folder, filter, allowFolders);
    if (selectedFilter)
        dialog.SelectFilter(*selectedFilter);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The filter is read back even when the dialog is cancelled, so the caller keeps the entry the
    // user left shown. Files come back only on accept.
    if (selectedFilter)
        *selectedFilter = dialog.SelectedFilter();
    return accepted ? dialog.SelectedFiles() : QStringList();
}

QString TQtFileDialogs::GetExistingDirectory(QWidget* parent, const QString& caption,
                                             const QString& folder)
{
    // Qt's own dialog leaves out names that are not valid UTF-8: this one lists the bytes.
    TfrmChooseFolder dialog(parent, caption, folder);
    // An empty string means the user cancelled.
    return dialog.exec() == QDialog::Accepted ? dialog.SelectedFolder() : QString();
}
