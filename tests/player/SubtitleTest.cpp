// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/FFmpegLoader.h"
#include "player/MediaPlayer.h"
#include "player/VideoState.h"
#include "player/SubtitleBlend.h"
#include "player/VideoSink.h"
#include "support/TestMedia.h"

#include "PlayerTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace playertest;
using namespace testmedia;

namespace {

TEST(SubtitlePaletteTest, ColoursBecomeStudioRangeYuvKeepingAlpha)
{
    const struct {
        std::uint32_t Argb, Ayuv;
    } cases[] = {
        {0xffffff00, 0xffd21092}, // yellow: Y 210, Cb 16, Cr 146
        {0xff000000, 0xff108080}, // black: Y 16
        {0x80ffffff, 0x80eb8080}, // half-transparent white: Y 235
        {0x00000000, 0x00108080},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaletteToYuva(c.Argb), c.Ayuv) << std::hex << c.Argb;
}

// An 8 x 8 YUV 4:2:0 picture of one grey, and a rectangle of one palette colour.
struct TBlendFixture {
    std::array<std::uint8_t, 64> Y;
    std::array<std::uint8_t, 16> Cb;
    std::array<std::uint8_t, 16> Cr;
    std::array<std::uint8_t, 64> Indexes;
    std::array<std::uint32_t, 4> Palette{};
    AVSubtitleRect Rect{};

    TBlendFixture(int x, int y, int w, int h, std::uint32_t ayuv)
    {
        Y.fill(100);
        Cb.fill(128);
        Cr.fill(128);
        Indexes.fill(1);
        Palette[1] = ayuv;
        Rect.type = SUBTITLE_BITMAP;
        Rect.x = x;
        Rect.y = y;
        Rect.w = w;
        Rect.h = h;
        Rect.nb_colors = 4;
        Rect.data[0] = Indexes.data();
        Rect.linesize[0] = 8;
        Rect.data[1] = reinterpret_cast<std::uint8_t*>(Palette.data());
    }
    void Blend()
    {
        std::uint8_t* const planes[3] = {Y.data(), Cb.data(), Cr.data()};
        const int strides[3] = {8, 4, 4};
        BlendSubtitleRect(planes, strides, 8, 8, Rect);
    }
};

TEST(SubtitleBlendTest, LumaTakesTheColourByAlphaAndPartlyCoveredChromaTakesLess)
{
    // Opaque, at odd x and y: 4 x 3 pixels from (1, 1).
    TBlendFixture opaque(1, 1, 4, 3, 0xffc828dc); // Y 200, Cb 40, Cr 220
    opaque.Blend();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
            EXPECT_EQ(opaque.Y[static_cast<size_t>(y * 8 + x)], inside ? 200 : 100) << x << "," << y;
        }
    // Chroma blocks covered by 1 pixel (corners), 2 (odd edges) and 4.
    const std::array<std::uint8_t, 16> cb = {106, 84, 106, 128, //
                                             84,  40, 84,  128, //
                                             128, 128, 128, 128, //
                                             128, 128, 128, 128};
    EXPECT_EQ(opaque.Cb, cb);
    EXPECT_EQ(opaque.Cr[5], 220);
    EXPECT_EQ(opaque.Cr[0], (192 * 128 + 63 * 220) / 255);

    TBlendFixture half(0, 0, 2, 2, 0x80c828dc);
    half.Blend();
    EXPECT_EQ(half.Y[0], (127 * 100 + 128 * 200) / 255);
    EXPECT_EQ(half.Cb[0], (127 * (128 << 2) + 128 * 160) / (255 << 2));
    EXPECT_EQ(half.Y[2], 100);
}

TEST(SubtitleBlendTest, RectanglesReachingOutsideAreMovedAndCutIntoThePicture)
{
    const struct {
        int X, Y, W, H;
        int FirstX, LastX, FirstY, LastY; // the luma pixels covered
    } cases[] = {
        {6, 6, 4, 4, 4, 7, 4, 7},    // past the bottom right: moved in
        {-3, 2, 2, 2, 0, 1, 2, 3},   // left of the picture: moved in
        {0, 0, 20, 3, 0, 7, 0, 2},   // wider than the picture: cut
        {2, 0, 3, 30, 2, 4, 0, 7},   // taller: cut
    };
    for (const auto& c : cases) {
        TBlendFixture fixture(c.X, c.Y, c.W, c.H, 0xffc828dc);
        fixture.Blend();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool covered = x >= c.FirstX && x <= c.LastX && y >= c.FirstY && y <= c.LastY;
                EXPECT_EQ(fixture.Y[static_cast<size_t>(y * 8 + x)], covered ? 200 : 100)
                    << c.X << "," << c.Y << " at " << x << "," << y;
            }
    }
}

bool Yellow(const QColor& colour)
{
    return colour.red() > 190 && colour.green() > 190 && colour.blue() < 80;
}

class SubtitlePlaybackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadAVLib(PlayerLibraries, "")) << FFLoader().LastError();
        s_dir = new QTemporaryDir;
        TMediaSpec spec = VideoOnly("matroska", "mpeg4");
        spec.Video->Frames = 60; // 2.4 s of 160 x 120
        spec.Subtitles = TSubtitleSpec{};
        spec.Subtitles->Cues.push_back({600, 1800, 40, 40, 48, 32, 0xffffff00});
        WriteMediaFile(s_dir->filePath("subtitled.mkv"), spec);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString Clip() { return s_dir->filePath("subtitled.mkv"); }

    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_sink.KeepImages(true);
    }

    // Every picture shown carries the yellow rectangle inside the cue's time (a picture's
    // margin either side) and never outside it; nothing yellow ever shows beside it.
    // Returns how many pictures were inside and outside.
    std::pair<int, int> CheckShown()
    {
        int inside = 0, outside = 0;
        for (const auto& shown : m_sink.Shown()) {
            const bool rectangle = Yellow(shown.Image.pixelColor(64, 56));
            EXPECT_FALSE(Yellow(shown.Image.pixelColor(34, 56))) << shown.Pts;
            EXPECT_FALSE(Yellow(shown.Image.pixelColor(64, 76))) << shown.Pts;
            if (shown.Pts >= 0.64 && shown.Pts <= 1.76) {
                EXPECT_TRUE(rectangle) << shown.Pts;
                ++inside;
            } else if (shown.Pts <= 0.56 || shown.Pts >= 1.84) {
                EXPECT_FALSE(rectangle) << shown.Pts;
                ++outside;
            }
        }
        return {inside, outside};
    }

    static QTemporaryDir* s_dir;
    TRecordingSink m_sink{QSize(160, 120)};
};
QTemporaryDir* SubtitlePlaybackTest::s_dir = nullptr;

TEST_F(SubtitlePlaybackTest, TheCueShowsInItsTimeOnlyAndAgainAfterASeekBack)
{
    TMediaPlayer player;
    int ends = 0;
    player.OnState = [&ends](TCustomPlayer*, TPlayState state) {
        ends += state == TPlayState::psEnd ? 1 : 0;
    };
    ASSERT_TRUE(player.Open(Clip(), &m_sink, false)) << player.LastErrMsg();
    auto lastPts = [this] {
        const auto shown = m_sink.Shown();
        return shown.empty() ? -1.0 : shown.back().Pts;
    };
    // The snapshot is the picture on screen, subtitle included.
    if (!WaitUntil([&] { return lastPts() >= 0.76; }, 10000)) {
        // Decoded past the cue but nothing shown there: every picture came too late and was
        // dropped (a sanitizer build on a loaded machine), which says nothing about subtitles.
        if (player.Playback.load() != nullptr && player.Playback.load()->VideoClock > 1.8)
            GTEST_SKIP() << "pictures too late to be shown on this machine";
        FAIL() << "no picture after 0.76 s";
    }
    player.Pause();
    PumpFor(50);
    std::int64_t pts = 0;
    const TBitmap24& frame = player.CurrentFrame(pts);
    if (pts >= 640000 && pts <= 1760000) {
        const std::uint32_t pixel = frame.Pixel(64, 56);
        EXPECT_TRUE(Yellow(QColor((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff)))
            << std::hex << pixel;
    } else {
        ADD_FAILURE() << "paused outside the cue at " << pts;
    }
    player.Resume();

    // Past the cue, back to the start: the cue was freed and must come again. (A slow machine
    // skips pictures at the decoder, so the end may come first.)
    ASSERT_TRUE(WaitUntil([&] { return lastPts() >= 1.9 || ends > 0; }, 20000));
    auto [inside, outside] = CheckShown();
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
    PumpFor(50);
    const int endsBefore = ends;
    player.Seek(0, 0, true);
    m_sink.Clear();
    ASSERT_TRUE(WaitUntil([&] { return lastPts() >= 1.9 || ends > endsBefore; }, 20000));
    player.Stop(true);
    std::tie(inside, outside) = CheckShown();
    EXPECT_GT(inside, 0);
}

} // namespace
