// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>

#include <cstdint>

// Texts and seek targets of the main window's preview box.

// "hh:mm:ss.mmm" of a position in microseconds (truncating).
QString PreviewPositionText(std::int64_t pts);
// "h:mm:ss" of a duration in microseconds, rounded to whole seconds (halves to even);
// negative counts as 0.
QString PreviewDurationText(std::int64_t duration);
// The seek target in microseconds for a seek bar released at position of maximum.
std::int64_t PreviewSeekTarget(int position, int maximum, std::int64_t duration);
