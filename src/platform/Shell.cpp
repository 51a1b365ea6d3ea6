// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/Desktop.h"
#include "platform/FileNames.h"

#include <QDesktopServices>
#include <QUrl>

// False when the desktop found no program to open it.
bool TDesktopShellOpener::OpenUrl(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

bool TDesktopShellOpener::OpenFolder(const QString& folder)
{
    // The folder goes through LocalFileUrl instead of being parsed as text.
    return QDesktopServices::openUrl(LocalFileUrl(folder));
}
