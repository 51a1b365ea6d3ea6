// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The audio clock's arithmetic and when the refresh thread wakes next.
#include "player/AudioClock.h"
#include "player/VideoOutput.h"

#include <gtest/gtest.h>

TEST(AudioClockTest, TheDeviceClockLagsWhatWasHandedOverByWhatTheDeviceStillHolds)
{
    const double device = 1024.0 / 44100; // one device buffer, ~23 ms
    struct TCase {
        double Since;
        double Expected;
    } cases[] = {
        {0.0, 10.0 - device},          // at the callback the whole buffer is still to play
        {device / 2, 10.0 - device / 2}, // half of it played
        {device, 10.0},                // all of it played
        {0.5, 10.0},                   // paused or starved: stands at what was handed over
        {-0.001, 10.0 - device},       // a reader's clock a little behind the callback's
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(DeviceClock(10.0, device, c.Since), c.Expected, 1e-9) << c.Since;
}

TEST(AudioClockTest, TheStampReadsBackWhatWasPublished)
{
    TAudioClockStamp stamp;
    EXPECT_EQ(stamp.Read().CallbackTime, 0);
    stamp.Publish(3.25, 123456);
    EXPECT_EQ(stamp.Read().EndClock, 3.25);
    EXPECT_EQ(stamp.Read().CallbackTime, 123456);
    stamp.Clear();
    EXPECT_EQ(stamp.Read().CallbackTime, 0);
}

TEST(RefreshTimingTest, TheRefreshSleepsUntilTheFirstPictureIsDueAndNoLonger)
{
    TVideoState playback;
    playback.VideoStream = 0;
    playback.FlushSerial = 4;
    const double now = 100.0;
    // Nothing queued: the next picture wakes it; it looks again after the idle period at most.
    EXPECT_EQ(NextRefreshDue(playback, now), kIdleRefreshPeriod);

    playback.PictureCount = 1;
    TVideoPicture& first = playback.PictureQueue[0];
    first.Serial = 4;
    first.TargetClock = now + 0.030;
    EXPECT_NEAR(NextRefreshDue(playback, now), 0.030, 1e-9);
    first.TargetClock = now - 0.010; // late: at once
    EXPECT_EQ(NextRefreshDue(playback, now), 0.0);
    first.TargetClock = now + 5; // far off (paused): looks again within the idle period
    EXPECT_EQ(NextRefreshDue(playback, now), kIdleRefreshPeriod);
    first.TargetClock = now + 0.030;
    first.Serial = 3; // from before the latest seek: dropped at once
    EXPECT_EQ(NextRefreshDue(playback, now), 0.0);

    // A file drawn as a waveform is redrawn at the waveform's pace.
    playback.VideoStream = -1;
    playback.AudioStream = 0;
    EXPECT_EQ(NextRefreshDue(playback, now), kWaveformPeriod);
}
