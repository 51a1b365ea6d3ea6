// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/JobPace.h"
#include "jobs/ProgressText.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressTextTest, ASourceThatEndedEarlyIsSaidOnlyBeyondTheSlack)
{
    const struct {
        int64_t Reached, Expected, Start;
        const char* Text;
    } cases[] = {
        {9'500'000, 20'000'000, 0, "The source ended at 0:09.5 of its 0:20.0"},
        {19'600'000, 20'000'000, 0, ""},                        // within half a second
        {98'500'000, 100'000'000, 0, ""},                       // within 2%
        {94'000'000, 100'000'000, 0, "The source ended at 1:34.0 of its 1:40.0"},
        {2'000'000, 10'000'000, 5'000'000, "The source ended at 0:07.0 of its 0:15.0"}, // trimmed
        {3'000'000, -1, 0, ""},                                 // length unknown
        {-1, 10'000'000, 0, ""},                                // nothing reported
        {0, 3'700'000'000, 0, "The source ended at 0:00.0 of its 1:01:40.0"},
    };
    // Start is added to both times: in the trimmed case 2 s + 5 s and 10 s + 5 s give 0:07.0 of
    // 0:15.0.
    for (const auto& c : cases)
        EXPECT_EQ(EndedEarlyText(c.Reached, c.Expected, c.Start), QString::fromUtf8(c.Text)) << c.Reached;
    // Seconds left are rounded up: 6.2 gives 0:07.
    EXPECT_EQ(LeftTimeText(6.2), "0:07");
    EXPECT_EQ(LeftTimeText(750), "12:30");
    EXPECT_EQ(LeftTimeText(3723), "1:02:03");
}

TEST(ProgressTextTest, PaceIsMediaPerSecondFromTheFirstReport)
{
    TJobPace pace;
    EXPECT_LT(pace.Speed(), 0);
    // The first report sets the starting point; 0.1 s later is still too soon to give a speed.
    pace.Report(1'000'000, 10.0);
    pace.Report(1'100'000, 10.1); // too soon to tell
    EXPECT_LT(pace.Speed(), 0);
    EXPECT_LT(pace.SecondsLeft(20'000'000), 0);
    // Measured from the first report: 4 s of media in 2 s gives speed 2, and (20 − 5) / 2 leaves
    // 7.5 s.
    pace.Report(5'000'000, 12.0); // 4 s of media in 2 s
    EXPECT_DOUBLE_EQ(pace.Speed(), 2.0);
    EXPECT_DOUBLE_EQ(pace.SecondsLeft(20'000'000), 7.5);
    EXPECT_LT(pace.SecondsLeft(-1), 0);
    EXPECT_DOUBLE_EQ(pace.SecondsLeft(4'000'000), 0.0); // past its length
}

} // namespace
