// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>

// Opens web pages and folders in the desktop's own programs.
class TShellOpener {
public:
    virtual ~TShellOpener() = default;
    virtual bool OpenUrl(const QString& url) = 0;
    virtual bool OpenFolder(const QString& folder) = 0;
};
