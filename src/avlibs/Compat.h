// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"

#include <cstdint>

// Differences between library versions, in one place, keyed on the version macros.

// The buffer argument of an avio write callback became const with avformat 61.
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using TAVIOWriteBuffer = const std::uint8_t*;
#else
using TAVIOWriteBuffer = std::uint8_t*;
#endif
