// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/TrimRules.h"

#include <algorithm>

TTrimMarks TrimMarksOfRow(int64_t trimStart, int64_t trimLength, int64_t duration)
{
    TTrimMarks marks;
    if (trimStart >= 0)
        marks.Start = trimStart;
    marks.End = trimLength > 0 ? trimStart + trimLength : duration;
    return marks;
}

int TrimBarMark(int maximum, int64_t mark, int64_t duration)
{
    if (duration <= 0 || maximum <= 0)
        return 0;
    // 128-bit product: a maximum in pixels times microseconds of a long file stays exact.
    const __int128 position = static_cast<__int128>(maximum) * mark / duration;
    return static_cast<int>(std::clamp<__int128>(position, 0, maximum));
}

TTrimResult TrimOk(int64_t markStart, int64_t markEnd, int64_t duration)
{
    const bool valid = markStart >= 0 && markEnd > 0 && markStart < markEnd && markEnd <= duration;
    const int64_t length = valid ? markEnd - markStart : duration;
    TTrimResult result;
    if (length <= 0)
        return result;
    result.RowTouched = true;
    result.TrimStart = markStart > 0 ? markStart : 0;
    result.TrimLength = length < 1000 || duration - length < 1000 ? 0 : length;
    result.ShownSeconds = length / 1000000;
    return result;
}
