// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>

// Whether a folder lies on an optical disc, from the mount table: the mount that holds the
// folder (the longest mount point the path lies under) has the file system type iso9660 or
// udf, or its device is /dev/sr*. The path is looked at as written and, when it exists, with
// its symbolic links resolved; either on a disc counts. Without a readable table: false.
bool IsCdromFolder(const QString& folder, const QString& mountTable = QStringLiteral("/proc/self/mounts"));

// The same over the text of a mount table, for one absolute, clean path.
bool IsCdromPath(const QString& mountsText, const QString& path);
