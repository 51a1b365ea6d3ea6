// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

class TfrmMain;

// The main window's keyboard: the commands' shortcuts (Ctrl+O Add, Delete Remove, Ctrl+Return
// Start, Ctrl+Q Exit, F1 Help), the preview picture's keys when it has the focus (Space plays
// or pauses, Left/Right and Page Up/Down seek) and the Tab order (list, options, output, Start,
// toolbar, player). Call once, after the window's controls and menus exist.
void InstallMainKeys(TfrmMain& window);
