// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The audio clock's arithmetic, when the refresh thread wakes next and which late picture it
// drops.
#include "avlibs/FFmpegLoader.h"
#include "player/AudioClock.h"
#include "player/PlaybackHost.h"
#include "player/VideoOutput.h"

#include <vector>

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

namespace {

class TShowingHost : public TPlaybackHost {
public:
    void ShowPicture(TVideoState&, const TVideoPicture& slot) override { Shown.push_back(slot.Pts); }
    std::vector<double> Shown;
};

} // namespace

// Two pictures queued, the first already past the time the second is due: the refresh drops
// the first to catch up, unless a seek lands on it (an exact seek's target must be seen
// however soon the picture after it was decoded).
TEST(RefreshTimingTest, ALatePictureIsDroppedUnlessASeekLandsOnIt)
{
    ASSERT_TRUE(LoadAVLib(PlayerLibraries, "")) << FFLoader().LastError();
    for (const bool landing : {false, true}) {
        SCOPED_TRACE(landing ? "landing" : "playing on");
        TShowingHost host;
        TVideoState playback;
        playback.Player = &host;
        playback.VideoStream = 0;
        playback.FlushSerial = 1;
        playback.VideoClock = 10.08;
        const double now = static_cast<double>(lav::av_gettime()) / 1000000.0;
        for (int i = 0; i < 2; ++i) {
            TVideoPicture& slot = playback.PictureQueue[static_cast<size_t>(i)];
            slot.Frame.reset(lav::av_frame_alloc());
            slot.Frame->format = AV_PIX_FMT_YUV420P;
            slot.Frame->width = slot.Width = 16;
            slot.Frame->height = slot.Height = 16;
            ASSERT_GE(lav::av_frame_get_buffer(slot.Frame.get(), 0), 0);
            slot.Serial = 1;
            slot.Pts = 10.0 + 0.04 * i;
            slot.TargetClock = now - 0.1 + 0.04 * i; // both late, the second by less than a picture
        }
        playback.PictureQueue[0].First = landing;
        playback.PictureCount = 2;
        VideoRefresh(playback, true);
        ASSERT_EQ(host.Shown.size(), 1u);
        EXPECT_EQ(host.Shown[0], landing ? 10.0 : 10.04);
    }
}
