// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// Starts the desktop program: splash, main window, event loop. Returns the exit status.
int RunQuobo(int argc, char** argv);

// The files of the command line once the toolkit took its options: the index of the first,
// with a "--" before them taken out of argv; -1, with a message, when an unknown option is left.
int QuoboFileArguments(int& argc, char** argv);
