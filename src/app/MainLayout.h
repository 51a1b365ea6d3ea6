// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QSize>

class TfrmMain;

// Lets the main window grow past its default size: the file list and the player take the extra
// width half each and all the extra height; the option groups and the output group move down,
// the output boxes stretch. The catalogue follows the profile box. Call once, after the
// window's controls exist and sit where the default size puts them.
void InstallMainLayout(TfrmMain& window, QSize defaultSize);
