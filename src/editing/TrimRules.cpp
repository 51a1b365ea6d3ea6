// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/TrimRules.h"

#include <algorithm>

// Gives the rules behind the trim dialog as plain functions. TrimMarksOfRow turns a stored start
// and length into two marks, and TrimBarMark places a mark on a seek bar in proportion to the
// duration. TrimOk turns the marks back into what the row stores, and ParseTrimTime reads a typed
// time. All times are microseconds, and none of the functions keeps state.
TTrimMarks TrimMarksOfRow(int64_t trimStart, int64_t trimLength, int64_t duration)
{
    TTrimMarks marks;
    // A negative stored start leaves Start at 0.
    if (trimStart >= 0)
        marks.Start = trimStart;
    // Start 2,000,000 with length 3,000,000 gives End 5,000,000; a length of 0 or less gives the
    // whole duration.
    marks.End = trimLength > 0 ? trimStart + trimLength : duration;
    return marks;
}

int TrimBarMark(int maximum, int64_t mark, int64_t duration)
{
    // An unknown duration or an empty bar gives 0, which also keeps the division below from
    // dividing by zero.
    if (duration <= 0 || maximum <= 0)
        return 0;
    // 128-bit product: a maximum in pixels times microseconds of a long file stays exact.
    const __int128 position = static_cast<__int128>(maximum) * mark / duration;
    // Marks before 0 or past the duration stay on the bar. Example: maximum 376, mark 30 s,
    // duration 60 s gives 188.
    return static_cast<int>(std::clamp<__int128>(position, 0, maximum));
}

TTrimResult TrimOk(int64_t markStart, int64_t markEnd, int64_t duration)
{
    const bool valid = markStart >= 0 && markEnd > 0 && markStart < markEnd && markEnd <= duration;
    // With an invalid pair the start is still stored below and the length is the whole duration.
    // Marks 10 s and 5 s in a 60 s file store start 10 s with length 60 s, and since that equals
    // the whole file, no length.
    const int64_t length = valid ? markEnd - markStart : duration;
    TTrimResult result;
    // length can only be 0 or less when the pair is invalid and duration <= 0; the default result
    // then clears the trim and leaves RowTouched false.
    if (length <= 0)
        return result;
    result.RowTouched = true;
    result.TrimStart = markStart > 0 ? markStart : 0;
    // Duration 60,000,000 and length 59,999,500 differ by 500, under 1000, so no length is stored;
    // a length of 800 stores none either.
    result.TrimLength = length < 1000 || duration - length < 1000 ? 0 : length;
    // Whole seconds, truncated: 2,999,999 shows 2.
    result.ShownSeconds = length / 1000000;
    return result;
}

int64_t ParseTrimTime(std::string_view text)
{
    // Only ASCII spaces are trimmed; a tab makes the text invalid.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int64_t fraction = 0;
    // The fraction after the first dot is read first. The part before the dot becomes the parts
    // text, and a second dot fails the digit check.
    if (const size_t dot = text.find('.'); dot != std::string_view::npos) {
        const std::string_view digits = text.substr(dot + 1);
        if (digits.empty() || digits.size() > 6)
            return -1;
        // The first fraction digit counts as tenths of a second in microseconds: ".25" gives 2 x
        // 100000 + 5 x 10000 = 250000.
        int64_t scale = 100000;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return -1;
            fraction += (c - '0') * scale;
            scale /= 10;
        }
        text = text.substr(0, dot);
    }
    int64_t parts[3] = {0, 0, 0};
    int count = 0;
    for (;;) {
        const size_t colon = text.find(':');
        const std::string_view part = text.substr(0, colon);
        // Up to 9 digits a part: no overflow below.
        if (part.empty() || part.size() > 9 || count == 3)
            return -1;
        // The check above refuses an empty part ("", ".5", "1::2", ":30"), a part of 10 or more
        // digits, and a fourth part.
        int64_t value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c - '0');
        }
        parts[count++] = value;
        if (colon == std::string_view::npos)
            break;
        text = text.substr(colon + 1);
    }
    int64_t seconds = 0;
    for (int i = 0; i < count; ++i) {
        // Only the first part may be 60 or more: "90:00" is 5400 s. Example: "1:02:03.5" gives 1,
        // 2, 3, so 3723 s and 3,723,500,000.
        if (i > 0 && parts[i] >= 60)
            return -1;
        seconds = seconds * 60 + parts[i];
    }
    return seconds * 1000000 + fraction;
}
