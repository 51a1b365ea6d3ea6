// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// Small text helpers of the option vocabulary: value conversions that raise the user-facing
// conversion errors, trimming, and the engine's log lines. Private to the engine.

#include "avlibs/FFmpegLogger.h"

#include <cstdint>
#include <string>

namespace options {

// Spaces and control characters off both ends.
std::string Trim(const std::string& text);
std::string LowerCase(std::string text);
bool SameText(const std::string& a, const std::string& b);

// Line breaks of any kind become single line feeds.
std::string NormaliseLineBreaks(const std::string& text);

// A decimal integer (optional sign); anything else raises "'x' is not a valid integer value".
int ToInt(const std::string& value);
int64_t ToInt64(const std::string& value);
// A decimal number; anything else raises "'x' is not a valid floating point value".
double ToFloat(const std::string& value);
// Like ToInt and ToFloat, with a default in place of the error.
int ToIntDef(const std::string& value, int fallback);
double ToFloatDef(const std::string& value, double fallback);
// true unless exactly "0".
bool ToBool(const std::string& value);

// Decimal text of a number as the records hand it on ("0.44", "2324").
std::string NumberText(double value);
std::string NumberText(float value);

// The engine's own log lines (no sender: the job is not a component).
void Log(TLogLevel level, const std::string& text);

} // namespace options
