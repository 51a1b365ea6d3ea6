// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// Starts the desktop program: splash, main window, event loop. Returns the exit status.
int RunQuobo(int argc, char** argv);
