// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/AVResources.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "engine/PictureConverter.h"
#include "player/MediaPlayer.h"
#include "player/PlayerEventRing.h"
#include "player/Snapshot.h"
#include "player/VideoOutput.h"
#include "support/BandEdge.h"
#include "support/TestMedia.h"

#include "PlayerTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <atomic>
#include <mutex>
#include <cstdlib>
#include <map>
#include <thread>

using namespace playertest;
using namespace testmedia;

namespace {

TEST(PlayerEventRingTest, ConsecutiveEventsOfAKindCollapseAndAFullRingLosesTheOldest)
{
    TPlayerEventRing ring;
    ring.Post({TPlayerEvent::ekPosition, TPlayState::psPlay, 100});
    ring.Post({TPlayerEvent::ekPosition, TPlayState::psPlay, 200});
    ring.Post({TPlayerEvent::ekState, TPlayState::psEnd, 0});
    TPlayerEvent event = ring.Take();
    EXPECT_EQ(event.Kind, TPlayerEvent::ekPosition);
    EXPECT_EQ(event.PTS, 200);
    EXPECT_EQ(ring.Take().State, TPlayState::psEnd);
    EXPECT_EQ(ring.Take().Kind, TPlayerEvent::ekNone);

    // Alternating kinds: of 12 posted, the ring keeps the newest 9.
    for (int i = 0; i < 12; ++i)
        ring.Post({i % 2 ? TPlayerEvent::ekState : TPlayerEvent::ekPosition, TPlayState::psPlay, i});
    for (int i = 3; i < 12; ++i)
        EXPECT_EQ(ring.Take().PTS, i);
    EXPECT_TRUE(ring.Empty());
}

TEST(FitPictureTest, PictureIsFittedCentredWithEvenSizes)
{
    const struct {
        int AreaW, AreaH, PicW, PicH;
        AVRational Sar;
        float Aspect;
        TFitRect Expected;
    } cases[] = {
        {320, 180, 640, 480, {1, 1}, 0, {40, 0, 240, 180}},
        {320, 180, 640, 480, {0, 1}, 0, {40, 0, 240, 180}},   // unknown sample aspect: square
        {320, 180, 640, 480, {1, 1}, -1, {0, 0, 320, 180}},   // fill the area
        {321, 181, 640, 480, {1, 1}, -1, {0, 0, 320, 181}},  // only the computed side is made even
        {243, 171, 1280, 720, {1, 1}, 0, {0, 17, 243, 136}},  // wider than the area
        {320, 240, 720, 576, {16, 11}, 0, {0, 32, 320, 176}}, // PAL wide pixels
        {320, 240, 640, 480, {1, 1}, 2.0f, {0, 40, 320, 160}}, // forced
    };
    for (const auto& c : cases) {
        const TFitRect fit = FitPicture(c.AreaW, c.AreaH, c.PicW, c.PicH, c.Sar, c.Aspect);
        SCOPED_TRACE(testing::Message() << c.AreaW << "x" << c.AreaH << " " << c.Aspect);
        EXPECT_EQ(fit.X, c.Expected.X);
        EXPECT_EQ(fit.Y, c.Expected.Y);
        EXPECT_EQ(fit.Width, c.Expected.Width);
        EXPECT_EQ(fit.Height, c.Expected.Height);
    }
}

class MediaPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadAVLib(PlayerLibraries, "")) << FFLoader().LastError();
        s_dir = new QTemporaryDir;
        TMediaSpec spec = VideoWithTone("matroska", "mpeg4", "aac");
        spec.Video->Width = 320;
        spec.Video->Height = 240;
        spec.Video->Frames = 50;
        spec.Audio->Seconds = 2;
        WriteMediaFile(s_dir->filePath("clip.mkv"), spec);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString Clip() { return s_dir->filePath("clip.mkv"); }

    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (m_dir.path() + "/capture.raw").toLocal8Bit().constData(), 1);
    }

    static QTemporaryDir* s_dir;
    QTemporaryDir m_dir;
    TRecordingSink m_sink{QSize(160, 120)};
};
QTemporaryDir* MediaPlayerTest::s_dir = nullptr;

bool OnMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TEST_F(MediaPlayerTest, PlaysToTheEndReportingOpenPositionsAndEndOnTheMainThread)
{
    TMediaPlayer player;
    std::vector<std::string> events;
    bool allOnMain = true;
    std::int64_t openDuration = 0;
    int openWidth = 0;
    player.OnFileOpen = [&](TCustomPlayer*, std::int64_t duration, int width, int, int&, int&) {
        allOnMain = allOnMain && OnMainThread();
        openDuration = duration;
        openWidth = width;
        events.push_back("open");
    };
    player.OnPosition = [&](TCustomPlayer*, std::int64_t) {
        allOnMain = allOnMain && OnMainThread();
        if (events.back() != "position")
            events.push_back("position");
    };
    player.OnState = [&](TCustomPlayer*, TPlayState state) {
        allOnMain = allOnMain && OnMainThread();
        events.push_back("state " + std::to_string(static_cast<int>(state)));
    };
    ASSERT_TRUE(player.Open(Clip(), &m_sink, false)) << player.LastErrMsg();
    ASSERT_TRUE(WaitUntil([&] { return player.CurrentState() == TPlayState::psEnd; }, 10000));
    PumpFor(100);
    player.Stop(true);
    PumpFor(100);
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(openWidth, 320);
    EXPECT_NEAR(openDuration, 2000000, 100000);
    // Reaching the duration reports it once more after the end; the order is what counts.
    const auto end = std::find(events.begin(), events.end(), "state 5");
    ASSERT_NE(end, events.end());
    events.erase(std::remove(end, events.end(), "position"), events.end());
    const std::vector<std::string> expected = {"open", "state 0", "position", "state 5", "state 4"};
    EXPECT_EQ(events, expected);

    const auto shown = m_sink.Shown();
    ASSERT_GE(shown.size(), 2u); // late pictures are dropped on a busy machine
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(),
                               [](const auto& a, const auto& b) { return a.Pts < b.Pts; }));
    // 320x240 into 160x120: the whole area.
    EXPECT_EQ(shown.back().Target, QRect(0, 0, 160, 120));
    EXPECT_EQ(player.Playback.load(), nullptr);
}

TEST_F(MediaPlayerTest, HookPaintsIntoWhatTheSinkAndTheSnapshotGet)
{
    TMediaPlayer player;
    player.Hook = true;
    std::atomic<int> hooked{0};
    player.OnHook = [&](TCustomPlayer*, TBitmap24& bitmap, std::int64_t) {
        bitmap.FillRect(0, 0, 64, 64, 0xFF0000);
        ++hooked;
    };
    ASSERT_TRUE(player.Open(Clip(), &m_sink, false)) << player.LastErrMsg();
    ASSERT_TRUE(WaitUntil([&] { return m_sink.Shown().size() >= 5; }, 20000));
    player.Pause();
    PumpFor(100);
    const QImage image = m_sink.LastImage();
    ASSERT_FALSE(image.isNull());
    const QColor corner = image.pixelColor(5, 5);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.green(), 60);
    const QColor middle = image.pixelColor(100, 80);
    EXPECT_FALSE(middle.red() > 200 && middle.green() < 60);

    std::int64_t pts = -2;
    const TBitmap24& frame = player.CurrentFrame(pts);
    EXPECT_EQ(frame.Width(), 320);
    EXPECT_EQ(frame.Height(), 240);
    EXPECT_GE(pts, 0);
    const std::uint32_t pixel = frame.Pixel(10, 10);
    EXPECT_GT((pixel >> 16) & 0xFF, 200u);
    EXPECT_LT((pixel >> 8) & 0xFF, 60u);
    EXPECT_GT(hooked.load(), 0);
    player.Stop(true);

    const TBitmap24& none = player.CurrentFrame(pts);
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(pts, -1);
}

TEST_F(MediaPlayerTest, AnExceptionInTheHookIsReportedAndPlaybackGoesOn)
{
    TMediaPlayer player;
    player.Hook = true;
    player.OnHook = [](TCustomPlayer*, TBitmap24&, std::int64_t) {
        throw std::runtime_error("no canvas");
    };
    std::vector<std::string> errors;
    FFLogger().OnLog = [&](TFFBaseComponent*, std::uint32_t, TLogLevel level, const std::string& text) {
        if (level == TLogLevel::llError)
            errors.push_back(text);
    };
    ASSERT_TRUE(player.Open(Clip(), &m_sink, false)) << player.LastErrMsg();
    EXPECT_TRUE(WaitUntil([&] { return m_sink.Shown().size() >= 3; }, 20000));
    player.Stop(true);
    FFLogger().OnLog = nullptr;
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), "Error occurs OnHook: no canvas");
}

TEST_F(MediaPlayerTest, OpenRefusals)
{
    TMediaPlayer player;
    EXPECT_FALSE(player.Open(Clip(), nullptr, false));
    EXPECT_EQ(player.LastErrMsg(), "SDL_GetVideoInfo() failed");

    player.DisableDisplay = true;
    ASSERT_TRUE(player.Open(Clip(), nullptr, false)) << player.LastErrMsg();
    EXPECT_TRUE(player.DisableVideo);
    EXPECT_EQ(player.Playback.load()->VideoStream, -1);
    player.Stop(true);

    EXPECT_FALSE(player.Open(s_dir->filePath("missing.mkv"), &m_sink, false));
    EXPECT_EQ(player.Playback.load(), nullptr);

    // An Open from a main-thread call run by the opening wait (a second click on Play) is
    // refused: one playback, whose Stop ends every thread of the player.
    bool insideWait = false;
    bool second = true;
    QTimer::singleShot(0, [&] {
        insideWait = player.Playback.load() == nullptr;
        second = player.Open(Clip(), &m_sink, false);
    });
    ASSERT_TRUE(player.Open(Clip(), &m_sink, false)) << player.LastErrMsg();
    ASSERT_TRUE(insideWait);
    EXPECT_FALSE(second);
    EXPECT_EQ(player.LastErrMsg(), "a file is still opening");
    player.Stop(true);
    EXPECT_TRUE(WaitUntil([] { return QuoboThreads() == 0; }, 3000)) << QuoboThreads();
}

// Fails the test run instead of hanging it when a stop dead-locks.
class TWatchdog {
public:
    explicit TWatchdog(int seconds)
        : m_thread([this, seconds] {
              std::unique_lock<std::mutex> lock(m_lock);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_over; })) {
                  std::fprintf(stderr, "dead-lock: the stop did not return\n");
                  std::abort();
              }
          })
    {
    }
    ~TWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_over = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_over = false;
    std::thread m_thread;
};

TEST_F(MediaPlayerTest, StopDuringASeekAndFromAnEventHandlerReturn)
{
    TWatchdog watchdog(30);
    {
        TMediaPlayer player;
        ASSERT_TRUE(player.Open(Clip(), &m_sink, false)) << player.LastErrMsg();
        PumpFor(200);
        player.Seek(1000000, 0, false);
        player.Stop(true);
        EXPECT_EQ(player.Playback.load(), nullptr);
    }
    {
        TMediaPlayer player;
        int positions = 0;
        bool stopped = false;
        player.OnPosition = [&](TCustomPlayer* sender, std::int64_t) {
            if (++positions == 3) {
                static_cast<TMediaPlayer*>(sender)->Stop(true);
                stopped = true;
            }
        };
        ASSERT_TRUE(player.Open(Clip(), &m_sink, false)) << player.LastErrMsg();
        ASSERT_TRUE(WaitUntil([&] { return stopped; }, 10000));
        EXPECT_EQ(player.Playback.load(), nullptr);
    }
}

TEST_F(MediaPlayerTest, OpenedPausedShowsAPictureThenReportsThePause)
{
    TMediaPlayer player;
    std::vector<TPlayState> states;
    player.OnState = [&](TCustomPlayer*, TPlayState state) { states.push_back(state); };
    ASSERT_TRUE(player.Open(Clip(), &m_sink, true)) << player.LastErrMsg();
    // psPlay may collapse into the psPause posted right after it, never follow it.
    ASSERT_TRUE(WaitUntil([&] { return !states.empty() && states.back() == TPlayState::psPause; },
                          20000));
    EXPECT_LE(states.size(), 2u);
    EXPECT_EQ(states.front(), states.size() == 2 ? TPlayState::psPlay : TPlayState::psPause);
    PumpFor(300);
    EXPECT_FALSE(m_sink.Shown().empty());
    EXPECT_LT(player.Playback.load()->VideoClock.load(), 0.5); // it stays near the start

    // A seek while paused shows the picture there.
    player.Seek(1000000, 0, true);
    std::int64_t pts = 0;
    EXPECT_TRUE(WaitUntil([&] {
        player.CurrentFrame(pts);
        return std::llabs(pts - 1000000) < 200000;
    }, 5000)) << pts;
    player.Stop(true);
}

// An exact seek (the trim dialog's) shows the picture at its target; a plain one the key frame
// before it. Key frames every 2 s, aimed at 1.5 s; H.264 with reordered pictures that nothing
// refers to, which the way to the target skips until shortly before it.
TEST_F(MediaPlayerTest, AnExactSeekLandsOnItsTargetNotTheKeyFrameBefore)
{
    for (const char* codec : {"mpeg4", "libx264"}) {
        TMediaSpec spec = VideoOnly("matroska", codec);
        spec.Video->Frames = 75;
        spec.Video->KeyFrameInterval = 50;
        const QString clip = m_dir.filePath(QStringLiteral("sparse-keys-%1.mkv").arg(codec));
        WriteMediaFile(clip, spec);
        for (const bool exact : {false, true}) {
            SCOPED_TRACE(std::string(codec) + (exact ? " exact" : " plain"));
            TMediaPlayer player;
            std::vector<TPlayState> states;
            player.OnState = [&](TCustomPlayer*, TPlayState state) { states.push_back(state); };
            ASSERT_TRUE(player.Open(clip, &m_sink, true)) << player.LastErrMsg();
            ASSERT_TRUE(WaitUntil([&] { return !states.empty() && states.back() == TPlayState::psPause; }, 20000));
            player.Seek(1500000, exact ? kSeekExact : 0, true);
            const std::int64_t expected = exact ? 1480000 : 0; // the picture shown at 1.5 s: 1.48 s
            std::int64_t pts = -1;
            EXPECT_TRUE(WaitUntil([&] {
                player.CurrentFrame(pts);
                return std::llabs(pts - expected) <= 20000;
            }, 5000)) << pts;
            player.Stop(true);
        }
    }
}

// The picture shown at each of the given times (microseconds from the file's start) by a
// decoding of the file's video stream from its start, one picture after another on one
// thread: its time and the bytes of the player's snapshot bitmap of it.
struct TShownPicture {
    std::int64_t Time = -1;
    QByteArray Bytes;
};
std::map<std::int64_t, TShownPicture> DecodeInOrder(const QString& path, const std::vector<std::int64_t>& times)
{
    std::map<std::int64_t, TShownPicture> pictures;
    AVFormatContext* raw = nullptr;
    if (lav::avformat_open_input(&raw, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return pictures;
    TInputContextPtr input(raw);
    lav::avformat_find_stream_info(input.get(), nullptr);
    const int index = lav::av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return pictures;
    const AVStream* stream = input->streams[index];
    const AVCodec* codec = lav::avcodec_find_decoder(stream->codecpar->codec_id);
    TCodecContextPtr decoder(lav::avcodec_alloc_context3(codec));
    lav::avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    decoder->pkt_timebase = stream->time_base;
    decoder->thread_count = 1;
    if (lav::avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return pictures;
    // Counted from the file's start, as the player counts.
    const std::int64_t start = input->start_time != AV_NOPTS_VALUE ? input->start_time : 0;
    TPacketPtr packet(lav::av_packet_alloc());
    TFramePtr frame(lav::av_frame_alloc());
    TPictureConverter converter;
    auto take = [&] {
        while (lav::avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            const std::int64_t at =
                lav::av_rescale_q(frame->best_effort_timestamp, stream->time_base, {1, 1000000}) - start;
            for (const std::int64_t time : times)
                if (at <= time && converter.ToBitmap(frame.get())) {
                    const TBitmap24& bitmap = converter.Bitmap();
                    pictures[time] = {at, QByteArray(reinterpret_cast<const char*>(bitmap.Bits()),
                                                     bitmap.BytesPerLine() * bitmap.Height())};
                }
            lav::av_frame_unref(frame.get());
        }
    };
    while (lav::av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == index)
            lav::avcodec_send_packet(decoder.get(), packet.get());
        lav::av_packet_unref(packet.get());
        take();
    }
    lav::avcodec_send_packet(decoder.get(), nullptr);
    take();
    return pictures;
}

// Exact seeks into a group of pictures 6 s long (H.264 with reordered pictures, with sound),
// ahead within it, back to before the picture shown and ahead again: each shows the picture
// at its target with the very pixels of a decoding from the start, however the way to it
// skips pictures nothing refers to and their deblocking, or goes on from where the decoder
// stands instead of from the key frame.
TEST_F(MediaPlayerTest, ExactSeeksIntoALongGroupOfPicturesShowTheTargetPictureIntact)
{
    TMediaSpec spec = VideoWithTone("matroska", "libx264", "aac");
    spec.Video->Width = 320;
    spec.Video->Height = 240;
    spec.Video->Frames = 150;
    spec.Video->KeyFrameInterval = 150;
    spec.Audio->Seconds = 6;
    const QString clip = m_dir.filePath(QStringLiteral("long-group.mkv"));
    WriteMediaFile(clip, spec);
    const std::vector<std::int64_t> targets = {3330000, 1730000, 2450000, 5210000};
    const std::map<std::int64_t, TShownPicture> expected = DecodeInOrder(clip, targets);
    ASSERT_EQ(expected.size(), targets.size());

    TMediaPlayer player;
    std::vector<TPlayState> states;
    player.OnState = [&](TCustomPlayer*, TPlayState state) { states.push_back(state); };
    ASSERT_TRUE(player.Open(clip, &m_sink, true)) << player.LastErrMsg();
    ASSERT_TRUE(WaitUntil([&] { return !states.empty() && states.back() == TPlayState::psPause; }, 20000));
    for (const std::int64_t target : targets) {
        SCOPED_TRACE(target);
        const TShownPicture& shown = expected.at(target);
        player.Seek(target, kSeekExact, true);
        std::int64_t pts = -1;
        EXPECT_TRUE(WaitUntil([&] {
            player.CurrentFrame(pts);
            return std::llabs(pts - shown.Time) <= 1000;
        }, 5000)) << pts << " for " << shown.Time;
        const TBitmap24& bitmap = player.CurrentFrame(pts);
        const QByteArray bytes(reinterpret_cast<const char*>(bitmap.Bits()), bitmap.BytesPerLine() * bitmap.Height());
        EXPECT_TRUE(bytes == shown.Bytes) << "the picture differs from the decoding in order";
    }
    player.Stop(true);
}

// A phone-style clip stored 160x120 with a display matrix, its white band down the stored left
// edge: the sink, the frame hook and the snapshot all get the picture upright, and the sink
// keeps its upright shape. Without the hook the picture is turned at the panel's size; with it
// the video graph turns it before the hook.
TEST_F(MediaPlayerTest, SidewaysClipsAreShownHookedAndSnappedUpright)
{
    const struct {
        int Rotation;
        bool Mirror;
        char Top; // where the stored left edge shows
    } cases[] = {{90, false, 't'}, {180, false, 'r'}, {270, false, 'b'}, {0, true, 'r'}, {90, true, 'b'}};
    for (const auto& c : cases) {
        TMediaSpec spec = VideoOnly("mov", "mpeg4");
        spec.Video->Frames = 10;
        spec.Video->Rotation = c.Rotation;
        spec.Video->Mirror = c.Mirror;
        spec.Video->LeftBand = 16;
        const QString path = m_dir.filePath(QStringLiteral("turned%1%2.mov").arg(c.Rotation).arg(c.Mirror));
        WriteMediaFile(path, spec);
        const bool sideways = c.Rotation % 180 != 0;
        const QSize upright = sideways ? QSize(120, 160) : QSize(160, 120);
        // 120x160 into the 160x120 area: full height, three quarters of it wide, centred.
        const QRect target = sideways ? QRect(35, 0, 90, 120) : QRect(0, 0, 160, 120);
        for (const bool hooked : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.Rotation << (c.Mirror ? " mirrored" : "")
                                            << (hooked ? " hooked" : ""));
            m_sink.Clear();
            m_sink.KeepImages(false);
            TMediaPlayer player;
            player.Hook = hooked;
            std::mutex lock;
            QImage hookedImage;
            player.OnHook = [&](TCustomPlayer*, TBitmap24& bitmap, std::int64_t) {
                std::lock_guard<std::mutex> guard(lock);
                hookedImage = SnapshotImage(bitmap);
            };
            int openWidth = 0, openHeight = 0;
            player.OnFileOpen = [&](TCustomPlayer*, std::int64_t, int width, int height, int&, int&) {
                openWidth = width;
                openHeight = height;
            };
            ASSERT_TRUE(player.Open(path, &m_sink, true)) << player.LastErrMsg();
            ASSERT_TRUE(WaitUntil([&] { return !m_sink.Shown().empty(); }, 20000));
            EXPECT_EQ(QSize(openWidth, openHeight), upright);
            EXPECT_EQ(m_sink.Shown().back().Target, target);
            const QImage shown = m_sink.LastImage();
            EXPECT_EQ(shown.size(), target.size());
            EXPECT_EQ(WhiteEdge(shown), c.Top);
            const QImage snapshot = SnapshotImage(player.CurrentFrame());
            EXPECT_EQ(snapshot.size(), upright);
            EXPECT_EQ(WhiteEdge(snapshot), c.Top);
            if (hooked) {
                std::lock_guard<std::mutex> guard(lock);
                EXPECT_EQ(hookedImage.size(), upright);
                EXPECT_EQ(WhiteEdge(hookedImage), c.Top);
            }
            player.Stop(true);
        }
    }
}

} // namespace

namespace {

int TaskCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                .size());
}

TEST_F(MediaPlayerTest, HundredOpenStopCyclesLeaveNoThreadBehind)
{
    TMediaPlayer player;
    player.OnState = [](TCustomPlayer*, TPlayState) {};
    ASSERT_TRUE(player.Open(Clip(), &m_sink, false)) << player.LastErrMsg();
    player.Stop(true);
    PumpFor(100);
    const int before = TaskCount();
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(player.Open(Clip(), &m_sink, i % 2 == 1)) << player.LastErrMsg();
        PumpFor(10);
        player.Stop(true);
    }
    // The last event thread ends once psStop is delivered.
    PumpFor(300);
    const int after = TaskCount();
    std::printf("[ figure ] 100 Open/Stop cycles: threads %d -> %d\n", before, after);
    EXPECT_LE(after, before + 1);
}

} // namespace
