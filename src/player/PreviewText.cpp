// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/PreviewText.h"

#include <cmath>

QString PreviewPositionText(std::int64_t pts)
{
    // Whole seconds truncate and the milliseconds come from the remainder: pts 3,723,456,789 gives
    // 3723 s and 456,789 µs, printed "01:02:03.456".
    const std::int64_t seconds = pts / 1000000;
    return QString::asprintf("%.2lld:%.2lld:%.2lld.%.3lld", static_cast<long long>(seconds / 60 / 60),
                             static_cast<long long>((seconds / 60) % 60),
                             static_cast<long long>(seconds % 60),
                             static_cast<long long>((pts % 1000000) * 1000 / 1000000));
}

QString PreviewDurationText(std::int64_t duration)
{
    // Under the default rounding mode llrint sends a half to the even second: 2,500,000 µs gives
    // 2, "0:00:02".
    long long seconds = std::llrint(static_cast<double>(duration) / 1000000.0);
    if (seconds < 0)
        seconds = 0;
    return QString::asprintf("%lld:%.2lld:%.2lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

std::int64_t PreviewSeekTarget(int position, int maximum, std::int64_t duration)
{
    // A maximum of 0 or less would divide by zero; otherwise position 50 of 200 over 10,000,000 µs
    // gives 2,500,000.
    if (maximum <= 0)
        return 0;
    return static_cast<std::int64_t>(static_cast<double>(position) / maximum
                                     * static_cast<double>(duration));
}
