// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/Rational.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Rational, CompareConvertAndClamp)
{
    EXPECT_EQ(CompareQ({1, 2}, {2, 4}), 0);
    EXPECT_EQ(CompareQ({1, 3}, {1, 2}), -1);
    // Cross-multiplying gives 30000*100 = 3000000 against 2997*1001 = 2999997, so the first value
    // is larger and the result is 1.
    EXPECT_EQ(CompareQ({30000, 1001}, {2997, 100}), 1);
    // Terms whose products overflow 32 bits.
    EXPECT_EQ(CompareQ({2000000000, 3}, {1999999999, 3}), 1);
    EXPECT_DOUBLE_EQ(Q2D({30000, 1001}), 30000.0 / 1001.0);
    // Out-of-range values clamp to the nearer bound, and both bounds are inclusive.
    EXPECT_EQ(ClipInt(5, 0, 3), 3);
    EXPECT_EQ(ClipInt(-5, 0, 3), 0);
    EXPECT_EQ(ClipInt(2, 0, 3), 2);
}

TEST(Rational, DoubleToRationalMatchesTheLibrary)
{
    // av_d2q is called through the loaded library, so the converter libraries must load before the
    // comparison.
    ASSERT_TRUE(LoadAVLib(ConverterLibraries, "")) << FFLoader().LastError();
    for (double d : {0.0, 25.0, 29.97, 30000.0 / 1001.0, -1.5, 4.0 / 3.0, 123456.789}) {
        const AVRational ours = D2Q(d, 100000);
        const AVRational theirs = lav::av_d2q(d, 100000);
        EXPECT_EQ(ours.num, theirs.num) << d;
        EXPECT_EQ(ours.den, theirs.den) << d;
    }
    // NaN gives 0/0.
    const AVRational nan = D2Q(std::nan(""), 1000);
    EXPECT_EQ(nan.num, 0);
    EXPECT_EQ(nan.den, 0);
    // A magnitude far beyond the bound keeps only its sign over a zero denominator.
    const AVRational huge = D2Q(-1e300, 1000);
    EXPECT_EQ(huge.num, -1);
    EXPECT_EQ(huge.den, 0);
}
