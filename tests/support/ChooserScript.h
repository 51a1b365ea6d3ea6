// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "prefs/frmDirectory.h"

#include <QPushButton>
#include <QTimer>

// Answers the next modal showing of the folder chooser as a user would: selects folder and
// clicks "Ok", or clicks "Cancel" when folder is empty. A chooser still open after that
// (a disabled or refused "Ok") is closed by its title bar, so a test never hangs.
inline void AnswerChooser(TFolderChooser& chooser, const QString& folder)
{
    QTimer::singleShot(0, [&chooser, folder] {
        TfmDirectory* dialog = chooser.Dialog();
        if (!dialog)
            return;
        if (folder.isEmpty()) {
            dialog->btnCancel->click();
        } else {
            dialog->SelectFolder(folder);
            dialog->btnOk->click();
        }
        if (dialog->isVisible())
            dialog->reject();
    });
}
