// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

enum class TMsgButtons { mbOK, mbYesNo };
enum class TMsgIcon { miNone, miInformation, miWarning, miError, miQuestion };
enum class TMsgResult { mrOK, mrYes, mrNo, mrCancel };

// Modal message boxes. Windows ask through this seam so tests can answer for the user.
class TMessageBoxes {
public:
    virtual ~TMessageBoxes() = default;
    virtual TMsgResult Show(QWidget* parent, const QString& text, const QString& caption,
                            TMsgButtons buttons, TMsgIcon icon) = 0;
};

// Open and folder dialogs (non-native, so they look the same under every desktop).
class TFileDialogs {
public:
    virtual ~TFileDialogs() = default;
    virtual QStringList GetOpenFileNames(QWidget* parent, const QString& caption,
                                         const QString& folder, const QString& filter) = 0;
    virtual QString GetExistingDirectory(QWidget* parent, const QString& caption,
                                         const QString& folder) = 0;
};
