// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/JobRecords.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

// The small computations of the batch's display, kept apart from the windows that show them.

// Percentage of the current file done: 0 while the total is unknown (0 or below), never
// beyond 0..100.
int ProgressPercent(const TProgressInfo& info);

// The length a job writes: the source's total from start (0 or below: from the beginning),
// cut to length when that is above 0; -1 when neither is known. A trimmed job's progress is
// measured against this, not the whole source.
int64_t JobLength(int64_t total, int64_t start, int64_t length);

// The source shown in the progress window: whole below 51 characters, else its first 44
// characters, "..", and its extension with the dot.
QString ShortSourceCaption(const QString& caption);

// Where a picture of size picture is drawn inside area: scaled to fit, centred on the axis
// that has room left.
QRect FitPicture(QSize picture, QSize area);

// A colour written with blue in the high byte (0x00BBGGRR).
QColor ColorFromBGR(uint32_t value);

// A time left as "0:07", "12:30" or "1:02:03" (whole seconds, rounded up).
QString LeftTimeText(double seconds);

// A time as "0:09.5" (minutes, seconds and tenths; hours in front from an hour on).
QString ShortTimeText(int64_t microseconds);

// The word on a finished job whose source ended early: it wrote reached of the expected length
// from start on. Empty when it came to within half a second (or 2%) of it, or a figure is
// unknown. "The source ended at 0:09.5 of its 0:20.0".
QString EndedEarlyText(int64_t reached, int64_t expected, int64_t start);

// The file list's Length text: whole seconds, "N/A" when the length is unknown.
QString LengthText(int64_t microseconds);
