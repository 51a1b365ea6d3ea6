// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/Format.h"

#include <cstdint>
#include <string>

// The user-facing text of a library result code: the fixed texts for the common codes,
// the library's own description for the rest.
std::string LibraryErrorText(int code);

// "Video", "Audio", "Data", "Subtitle", "Attachment" or "Unknown".
const char* MediaTypeName(int type);

// Wall clock in microseconds.
int64_t WallClockMicroseconds();
