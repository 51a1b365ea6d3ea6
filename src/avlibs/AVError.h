// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <string>

// The library's text for an error code (av_strerror), or "Error number N occurred" when it has
// none or avutil is not bound.
std::string AVErrorText(int code);

// Throws an FFmpegException "<what>: <library text>" when code is negative; returns code.
int CheckAV(int code, const std::string& what);
