// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

class TfrmMain;

// Gives the main window's controls that show no text of their own (the player's buttons and
// bars, the list, the output boxes) the names and descriptions a screen reader reads.
void NameMainControls(TfrmMain& window);
