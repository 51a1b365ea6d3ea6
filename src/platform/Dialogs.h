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
    // folder empty: the home folder. selectedFilter, when given, names the filter entry shown
    // first and gets the one the user left shown. With allowFolders a folder may be chosen
    // whole; it comes back as its own name among the files.
    virtual QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filter, QString* selectedFilter = nullptr,
                                         bool allowFolders = false) = 0;
    virtual QString GetExistingDirectory(QWidget* parent, const QString& caption,
                                         const QString& folder) = 0;
};
