// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/PreviewText.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewTextTest, PositionAndDurationTexts)
{
    // Input is in microseconds: 3723500000 is 3723.5 s, that is 1 h 2 min 3.5 s.
    EXPECT_EQ(PreviewPositionText(3723500000LL), QStringLiteral("01:02:03.500"));
    EXPECT_EQ(PreviewPositionText(0), QStringLiteral("00:00:00.000"));
    // 59999999 shows as 59.999, so the fraction is cut off rather than rounded up to 60.000.
    EXPECT_EQ(PreviewPositionText(59999999), QStringLiteral("00:00:59.999"));
    // Durations round to whole seconds with an unpadded hour: 307.6 s gives 0:05:08.
    EXPECT_EQ(PreviewDurationText(307600000LL), QStringLiteral("0:05:08"));
    EXPECT_EQ(PreviewDurationText(43200000000LL), QStringLiteral("12:00:00"));
    EXPECT_EQ(PreviewDurationText(2500000), QStringLiteral("0:00:02")); // halves to even
    EXPECT_EQ(PreviewDurationText(-1), QStringLiteral("0:00:00"));
}

TEST(PreviewTextTest, SeekTargetFromTheReleasedBar)
{
    // 96 of 193 steps of 100000000 is 49740932.6, returned as 49740932.
    EXPECT_EQ(PreviewSeekTarget(96, 193, 100000000), 49740932);
    EXPECT_EQ(PreviewSeekTarget(0, 193, 100000000), 0);
    EXPECT_EQ(PreviewSeekTarget(193, 193, 100000000), 100000000);
}

} // namespace
