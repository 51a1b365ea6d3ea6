// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"

#include <string>

// H.264 levels as the stream states them: 10 times the level number (31 for 3.1), 9 for 1b.

// The lowest level whose frame size and macroblock rate take pictures of width x height at
// rate (frames a second); 0 when none does or the rate is unknown.
int H264LevelFor(int width, int height, double rate);

// A level written as "31", "3.1" or "1b"; 0 when the text is none of these.
int ParseH264Level(const std::string& text);

// Before the H.264 encoder opens: when the level its options ask for (the encoder's own
// parameter list, its "level" option or the codec context's) is too low for the pictures it
// gets, raises it there to the lowest that fits, and returns a line that says so; empty when
// nothing was asked or it fits. A level the encoder chooses itself is left to it.
std::string FitH264Level(AVCodecContext* enc, AVDictionary** privateOptions);
