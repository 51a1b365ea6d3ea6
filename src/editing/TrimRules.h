// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <cstdint>
#include <string_view>

// The trim dialog's rules without the dialog: the marks a row's stored trim shows, where a mark
// sits on the seek bar, and what "Ok" stores. Times are microseconds.

struct TTrimMarks {
    int64_t Start = 0;
    int64_t End = 0;
};

// The marks shown for a row opened in a file of that duration: the stored start (when not
// negative), and the stored end, or the whole file when no length is stored.
TTrimMarks TrimMarksOfRow(int64_t trimStart, int64_t trimLength, int64_t duration);

// Where a mark sits on a bar of 0..maximum: maximum x mark / duration (64-bit, truncated),
// limited to the bar. 0 for a file without a known duration.
int TrimBarMark(int maximum, int64_t mark, int64_t duration);

// What "Ok" stores. A valid pair of marks (0 <= start < end <= duration) gives its length; any
// other pair keeps the start and converts to the end of the file. A length within 1 ms of 0 or
// of the whole file stores no length. RowTouched is false when there is nothing to convert (no
// known duration): the trim is cleared and the row's "Trimmed Length" column is left alone;
// otherwise the column shows ShownSeconds.
struct TTrimResult {
    int64_t TrimStart = 0;
    int64_t TrimLength = 0;
    bool RowTouched = false;
    int64_t ShownSeconds = 0;
    bool operator==(const TTrimResult&) const = default;
};
TTrimResult TrimOk(int64_t markStart, int64_t markEnd, int64_t duration);

// A time typed into a trim box, in microseconds: "[[H:]M:]S[.fraction]" with whole numbers (a
// minute or second after a higher part below 60; the fraction up to 6 digits), spaces around
// it ignored. -1 when the text is not such a time.
int64_t ParseTrimTime(std::string_view text);
