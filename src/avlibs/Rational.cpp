// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/Rational.h"

#include "avlibs/EntryPoints.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

int CompareQ(AVRational a, AVRational b)
{
    // Both cross products are taken in 64 bits, so int terms cannot overflow; for 1/3 against 1/2
    // the difference is 1*2 - 1*3 = -1, giving -1.
    const std::int64_t difference =
        static_cast<std::int64_t>(a.num) * b.den - static_cast<std::int64_t>(b.num) * a.den;
    return (difference > 0) - (difference < 0);
}

double Q2D(AVRational a)
{
    return a.num / static_cast<double>(a.den);
}

int ClipInt(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

AVRational D2Q(double d, int max)
{
    if (std::isnan(d))
        return {0, 0};
    // 2^(61 - exponent) would not be a valid shift, and the result would not fit anyway.
    if (std::fabs(d) > static_cast<double>(INT_MAX) + 3.0)
        return {d < 0 ? -1 : 1, 0};
    // The exponent is log2 of |d| rounded, never below 0; with a denominator of 2^(61 - exponent),
    // d times it stays near 2^61 and fits in 64 bits, e.g. d = 1000 gives exponent 10 and
    // denominator 2^51, while d = 0.5 gives exponent 0 and 2^61.
    const int exponent =
        std::max(0, static_cast<int>(std::nearbyint(std::log2(std::fabs(d) + 1e-20))));
    const std::int64_t denominator = std::int64_t{1} << (61 - exponent);
    AVRational result{0, 1};
    // av_reduce brings the scaled fraction down to the nearest one whose terms are at most max.
    lav::av_reduce(&result.num, &result.den,
                   static_cast<std::int64_t>(std::nearbyint(d * denominator + 0.5)),
                   denominator, max);
    return result;
}
