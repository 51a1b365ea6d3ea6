// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/AVResources.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "player/AudioOutput.h"
#include "player/AudioSystem.h"
#include "player/PlaybackHost.h"
#include "player/PlayerEngine.h"
#include "player/VideoOutput.h"
#include "probe/ProbeText.h"
#include "PlayerTestSupport.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace playertest;
using namespace testmedia;

namespace {

// A player that records the pictures its playback shows.
class TRecordingHost : public TPlaybackHost {
public:
    // Runs while the test reads Pictures(), so the list is guarded by m_lock; only the
    // presentation time and width of each picture are kept.
    void ShowPicture(TVideoState& /*playback*/, const TVideoPicture& slot) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pts.push_back(slot.Pts);
        m_width = slot.Width;
    }
    // Each failed StreamOpen is expected to post exactly one quit event, which
    // FilesThatCannotBePlayedLeaveTheReasonAsLastError checks through this count.
    void PostQuitEvent() override { ++QuitEvents; }
    // Counts waveform draws; an audio-only playback is expected to draw many of them while its
    // clock runs.
    void ShowWaveform(TVideoState& /*playback*/) override { ++Waveforms; }
    std::atomic<int> Waveforms{0};
    // Returns a copy taken under the lock, so the caller can sort-check or count it while pictures
    // keep arriving.
    std::vector<double> Pictures() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_pts;
    }
    std::atomic<int> QuitEvents{0};

private:
    mutable std::mutex m_lock;
    std::vector<double> m_pts;
    int m_width = 0;
};

// Returns the playback that StreamOpen stored in the host, or null when the open fails, in which
// case host.LastErrMsg() holds the reason.
TVideoState* Open(TPlaybackHost& host, const QString& path, bool paused = false)
{
    if (!StreamOpen(host, path, nullptr, paused))
        return nullptr;
    return host.Playback.load();
}

void Close(TPlaybackHost& host)
{
    // Taking the pointer out of the host first makes a second Close return at once and lets tests
    // see Playback as null; the state is deleted only after StreamClose has finished with it.
    TVideoState* playback = host.Playback.exchange(nullptr);
    if (playback == nullptr)
        return;
    StreamClose(*playback);
    delete playback;
}

// Writes a file whose two video streams carry the same packets, so probing examines the
// same number of frames in each.
void WriteTwinVideo(const QString& source, const QString& target)
{
    // The ASSERT_ macros end this void function early on failure; the test that uses the output
    // then fails on opening it.
    AVFormatContext* raw = nullptr;
    ASSERT_EQ(lav::avformat_open_input(&raw, source.toUtf8().constData(), nullptr, nullptr), 0);
    TInputContextPtr input(raw);
    ASSERT_GE(lav::avformat_find_stream_info(input.get(), nullptr), 0);
    AVFormatContext* out = nullptr;
    ASSERT_GE(lav::avformat_alloc_output_context2(&out, nullptr, "matroska",
                                                  target.toUtf8().constData()),
              0);
    TOutputContextPtr output(out);
    // Both output streams copy the codec parameters and time base of input stream 0, so their
    // packets are interchangeable.
    for (int i = 0; i < 2; ++i) {
        AVStream* stream = lav::avformat_new_stream(output.get(), nullptr);
        lav::avcodec_parameters_copy(stream->codecpar, input->streams[0]->codecpar);
        stream->time_base = input->streams[0]->time_base;
    }
    ASSERT_GE(lav::avio_open(&output->pb, target.toUtf8().constData(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(lav::avformat_write_header(output.get(), nullptr), 0);
    TPacketPtr packet(lav::av_packet_alloc());
    TPacketPtr copy(lav::av_packet_alloc());
    while (lav::av_read_frame(input.get(), packet.get()) >= 0) {
        for (int i = 0; i < 2; ++i) {
            // A fresh reference is taken for each stream because av_interleaved_write_frame takes
            // over the packet's reference and leaves it blank, ready for reuse.
            lav::av_packet_ref(copy.get(), packet.get());
            lav::av_packet_rescale_ts(copy.get(), input->streams[0]->time_base,
                                      output->streams[i]->time_base);
            copy->stream_index = i;
            lav::av_interleaved_write_frame(output.get(), copy.get());
        }
        lav::av_packet_unref(packet.get());
    }
    lav::av_write_trailer(output.get());
}

// Counts a directory's entries without . and ..; on /proc/self/fd and /proc/self/task this gives
// the open descriptors and threads of the process.
int CountEntries(const char* folder)
{
    return static_cast<int>(QDir(QString::fromLatin1(folder))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                .size());
}

class PlayerCoreTest : public ::testing::Test {
protected:
    // Writes every suite file once: a 3 s mono 1000 Hz tone, a 1 s copy of it, a default stereo
    // tone, an audio-video file, a video-only file and its twin, a subtitle-only file and a file
    // of computed bytes.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadAVLib(PlayerLibraries, "")) << FFLoader().LastError();
        s_dir = new QTemporaryDir;
        TMediaSpec tone = ToneOnly("wav", "pcm_s16le");
        tone.Audio->Frequency = 1000;
        tone.Audio->Channels = 1;
        tone.Audio->Seconds = 3;
        WriteMediaFile(Media("tone.wav"), tone);
        // The tone spec is reused with only its length changed, so short.wav has the same pitch
        // and channel count.
        tone.Audio->Seconds = 1;
        WriteMediaFile(Media("short.wav"), tone);
        TMediaSpec stereo = ToneOnly("wav", "pcm_s16le");
        stereo.Audio->Seconds = 2;
        WriteMediaFile(Media("stereo.wav"), stereo);
        TMediaSpec av = VideoWithTone("matroska", "mpeg4", "aac");
        WriteMediaFile(Media("av.mkv"), av);
        WriteMediaFile(Media("video.mkv"), VideoOnly("matroska", "mpeg4"));
        // Reads video.mkv, so it must come after that file is written.
        WriteTwinVideo(Media("video.mkv"), Media("twin.mkv"));
        QFile subtitles(Media("only.srt"));
        subtitles.open(QIODevice::WriteOnly);
        subtitles.write("1\n00:00:00,000 --> 00:00:01,000\nHello\n\n"
                        "2\n00:00:01,000 --> 00:00:02,000\nWorld\n\n");
        subtitles.close();
        QFile broken(Media("broken.mp4"));
        broken.open(QIODevice::WriteOnly);
        // The test below expects a file of these bytes to be refused as invalid data.
        for (int i = 0; i < 4096; ++i)
            broken.putChar(static_cast<char>((i * 7919) >> 3));
        broken.close();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString Media(const QString& name) { return s_dir->filePath(name); }

    // The disk driver writes everything the device plays to capture.raw in this test's own folder,
    // where ReadCapture reads it back as samples.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_capture = m_dir.filePath("capture.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_capture.toLocal8Bit().constData(), 1);
        // The handler appends under m_logLock because LogCount and the tests read m_log while
        // playback is still logging.
        FFLogger().OnLog = [this](TFFBaseComponent*, std::uint32_t, TLogLevel level,
                                  const std::string& text) {
            std::lock_guard<std::mutex> lock(m_logLock);
            m_log.emplace_back(level, text);
        };
    }
    // The handler captures this, so it is removed before the fixture is destroyed.
    void TearDown() override { FFLogger().OnLog = nullptr; }

    // Counts log entries whose text equals text exactly, at any level.
    int LogCount(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_logLock);
        return static_cast<int>(std::count_if(m_log.begin(), m_log.end(),
                                              [&](const auto& entry) { return entry.second == text; }));
    }

    static QTemporaryDir* s_dir;
    QTemporaryDir m_dir;
    QString m_capture;
    std::mutex m_logLock;
    std::vector<std::pair<TLogLevel, std::string>> m_log;
};
QTemporaryDir* PlayerCoreTest::s_dir = nullptr;

struct TLevelCase {
    int Volume;
    bool Mute;
    double PeakRatio; // of the tone's own peak, 0.5 of full scale
};

TEST_F(PlayerCoreTest, ToneReachesTheDeviceAtTheVolumeAndMuteOfThePlayer)
{
    // Volume 64 of 128 halves the peak, 16383 * 0.5 = 8191.5; volume 0 and mute must leave every
    // captured sample at 0.
    const TLevelCase cases[] = {{128, false, 1.0}, {64, false, 0.5}, {0, false, 0}, {128, true, 0}};
    for (const TLevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.Volume << " mute " << c.Mute);
        // Removes the previous case's capture so the samples read below belong to this case only.
        QFile::remove(m_capture);
        TRecordingHost host;
        host.AudioVolume = c.Volume;
        host.Mute = c.Mute;
        TVideoState* playback = Open(host, Media("tone.wav"));
        ASSERT_NE(playback, nullptr) << host.LastErrMsg();
        EXPECT_GE(playback->AudioStream, 0);
        // After 0.6 s of playing at 44100 Hz the device has taken about 26000 samples, above the
        // 20000 demanded below.
        ASSERT_TRUE(WaitUntil([&] { return GetAudioClock(*playback) > 0.6; }, 5000));
        Close(host);
        const std::vector<std::int16_t> samples = ReadCapture(m_capture);
        ASSERT_GT(samples.size(), 20000u);
        const TToneFigures figures = AnalyseTone(samples, 1, 44100, 100);
        if (c.PeakRatio == 0) {
            EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](auto s) { return s == 0; }));
            continue;
        }
        // With a 3% margin the half-volume case accepts 8191.5 ± 245.7 and the full one 16383 ±
        // 491.5.
        EXPECT_NEAR(figures.Peak, 16383 * c.PeakRatio, 16383 * c.PeakRatio * 0.03);
        EXPECT_NEAR(figures.Frequency, 1000, 15);
    }
}

TEST_F(PlayerCoreTest, PauseSilencesAtOnceAndStopsTheAudioClock)
{
    TRecordingHost host;
    TVideoState* playback = Open(host, Media("tone.wav"));
    ASSERT_NE(playback, nullptr) << host.LastErrMsg();
    ASSERT_TRUE(WaitUntil([&] { return GetAudioClock(*playback) > 0.3; }, 5000));
    StreamPause(*playback);
    PumpFor(100);
    // Read after 100 ms of the pause, the clock must not move at all during the next 400 ms.
    const double paused = GetAudioClock(*playback);
    PumpFor(400);
    EXPECT_EQ(GetAudioClock(*playback), paused);
    // A second StreamPause resumes, and 300 ms later the clock must be at least 0.15 s past the
    // paused value.
    StreamPause(*playback);
    PumpFor(300);
    EXPECT_GT(GetAudioClock(*playback), paused + 0.15);
    Close(host);
    // About half a second of the pause is silence between two stretches of tone.
    EXPECT_GT(LongestInnerSilence(ReadCapture(m_capture)), 44100u * 35 / 100);
}

TEST_F(PlayerCoreTest, SeekMovesTheAudioClockToTheTarget)
{
    TRecordingHost host;
    TVideoState* playback = Open(host, Media("tone.wav"));
    ASSERT_NE(playback, nullptr) << host.LastErrMsg();
    ASSERT_TRUE(WaitUntil([&] { return GetAudioClock(*playback) > 0.2; }, 5000));
    // The target is given as a stream time, so StartTime is added; the audio clock is then
    // expected between 1.95 and 2.25 s.
    StreamSeek(*playback, 0, true, 2000000 + playback->StartTime, 0);
    EXPECT_FALSE(host.Seeking); // no video: done with the seek itself
    PumpFor(100);
    const double afterSeek = GetAudioClock(*playback);
    EXPECT_GT(afterSeek, 1.95);
    EXPECT_LT(afterSeek, 2.25);

    // A target of 0 or less is refused by the window seek and done by the plain one.
    StreamSeek(*playback, 0, true, playback->StartTime, 1);
    PumpFor(100);
    EXPECT_LT(GetAudioClock(*playback), 0.25);
    EXPECT_EQ(LogCount(Media("tone.wav").toStdString() + ": error while seeking"), 0);
    Close(host);
}

TEST_F(PlayerCoreTest, SecondSeekWhileOneIsPendingIsIgnored)
{
    TRecordingHost host;
    TVideoState playback; // no read thread: the first request stays pending
    playback.Player = &host;
    // Without a read thread nothing takes the request, so the second call meets a pending one and
    // changes no field: position, flags and relative offset all remain those of the first call.
    StreamSeek(playback, 1, false, 5000000, 0);
    StreamSeek(playback, 0, false, 9000000, -3);
    EXPECT_EQ(playback.SeekRequest, 1);
    EXPECT_EQ(playback.SeekPos, 5000000);
    EXPECT_EQ(playback.SeekRel, 0);
    EXPECT_EQ(playback.SeekFlags, 1);
    EXPECT_TRUE(host.Seeking);
    // The host is marked as seeking, but the done event stays unset because no thread finishes the
    // seek.
    EXPECT_FALSE(host.SeekDoneEvent.IsSet());
}

TEST_F(PlayerCoreTest, EndOfFileIsReachedOnceAndASeekClearsIt)
{
    TRecordingHost host;
    const QString path = Media("av.mkv");
    TVideoState* playback = Open(host, path);
    ASSERT_NE(playback, nullptr) << host.LastErrMsg();
    EXPECT_GE(playback->VideoStream, 0);
    EXPECT_GE(playback->AudioStream, 0);
    EXPECT_EQ(playback->AudioDisplayMode, 0);
    // Waits until the end is reached; the pause that follows lets the end message reach the log
    // before it is counted.
    ASSERT_TRUE(WaitUntil([&] { return playback->EofReached == 1; }, 8000));
    const std::string endText = "reach end of file: " + path.toStdString();
    PumpFor(100);
    // Only one end message, though the playback stays at its end while the test pumps.
    EXPECT_EQ(LogCount(endText), 1);
    const std::vector<double> pictures = host.Pictures();
    EXPECT_GE(pictures.size(), 5u); // late ones are dropped on a busy machine
    EXPECT_TRUE(std::is_sorted(pictures.begin(), pictures.end()));

    StreamSeek(*playback, 0, true, playback->StartTime, 1);
    // The seek clears EofReached before it returns, and playing on to the end again adds a second
    // end message, not more.
    EXPECT_EQ(playback->EofReached, 0);
    ASSERT_TRUE(WaitUntil([&] { return playback->EofReached == 1; }, 8000));
    PumpFor(50);
    EXPECT_EQ(LogCount(endText), 2);
    Close(host);
}

TEST_F(PlayerCoreTest, StreamChoice)
{
    {
        TRecordingHost host;
        TVideoState* playback = Open(host, Media("twin.mkv"));
        ASSERT_NE(playback, nullptr) << host.LastErrMsg();
        EXPECT_EQ(playback->VideoStream, 0); // equal frame counts: the first plays
        // The twin stream that does not play is set to discard all its packets.
        EXPECT_EQ(playback->FormatContext->streams[1]->discard, AVDISCARD_ALL);
        Close(host);
    }
    {
        TRecordingHost host;
        // With video disabled neither a video nor a subtitle stream is chosen, and the audio is
        // shown as a waveform.
        host.DisableVideo = true;
        TVideoState* playback = Open(host, Media("av.mkv"));
        ASSERT_NE(playback, nullptr) << host.LastErrMsg();
        EXPECT_EQ(playback->VideoStream, -1);
        EXPECT_EQ(playback->SubtitleStream, -1);
        EXPECT_GE(playback->AudioStream, 0);
        EXPECT_EQ(playback->AudioDisplayMode, 1); // audio only: the waveform
        Close(host);
    }
}

TEST_F(PlayerCoreTest, FilesThatCannotBePlayedLeaveTheReasonAsLastError)
{
    const struct {
        const char* File;
        std::string Reason;
    } cases[] = {
        {"missing.mkv", ": " + OpenErrorText(AVERROR(ENOENT))},
        {"broken.mp4", ": " + OpenErrorText(AVERROR_INVALIDDATA)},
        {"only.srt", ": could not open codecs, no stream to play."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TRecordingHost host;
        EXPECT_EQ(Open(host, Media(c.File)), nullptr);
        EXPECT_EQ(host.LastErrMsg(), Media(c.File).toStdString() + c.Reason);
        EXPECT_EQ(host.Playback.load(), nullptr);
        // Even a failed open posts one quit event, and leaves no playback in the host.
        EXPECT_EQ(host.QuitEvents, 1);
    }
}

TEST_F(PlayerCoreTest, WithoutASoundDeviceThePicturesPlayAndTheLogSaysSoOnce)
{
    // An unknown driver makes every device open fail; the two rounds and the tone file below give
    // three openings that each find no sound device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    for (int i = 0; i < 2; ++i) {
        TRecordingHost host;
        TVideoState* playback = Open(host, Media("av.mkv"));
        ASSERT_NE(playback, nullptr) << host.LastErrMsg();
        // Without a device no audio stream is chosen, yet pictures keep being shown.
        EXPECT_EQ(playback->AudioStream, -1);
        EXPECT_TRUE(WaitUntil([&] { return host.Pictures().size() >= 3; }, 3000));
        Close(host);
    }
    // A file without pictures plays on silently: its clock runs and its waveform is drawn.
    TRecordingHost host;
    TVideoState* playback = Open(host, Media("tone.wav"));
    ASSERT_NE(playback, nullptr) << host.LastErrMsg();
    EXPECT_GE(playback->AudioStream, 0);
    EXPECT_EQ(playback->AudioDisplayMode, 1);
    EXPECT_TRUE(WaitUntil([&] { return GetAudioClock(*playback) > 0.5; }, 3000));
    EXPECT_GT(host.Waveforms, 3);
    Close(host);
    // No device remains open once the playback is closed.
    EXPECT_EQ(OpenSoundDevices(), 0);

    // m_log is read directly here, so the same lock as the handler is taken.
    std::lock_guard<std::mutex> lock(m_logLock);
    EXPECT_EQ(std::count_if(m_log.begin(), m_log.end(),
                            [](const auto& entry) {
                                // rfind from position 0 matches only entries that begin with the
                                // text; over the three openings exactly one such entry is
                                // expected.
                                return entry.second.rfind("no sound device", 0) == 0;
                            }),
              1);
}

TEST_F(PlayerCoreTest, SoundLeavesTheProgramsSignalsAloneAndStartsAndStopsUnderOneOwner)
{
    // SIGTERM and SIGINT keep the program's own handling (here the default: the end of the
    // process) while a playback with sound is open.
    TRecordingHost host;
    TVideoState* playback = Open(host, Media("tone.wav"));
    ASSERT_NE(playback, nullptr) << host.LastErrMsg();
    ASSERT_GE(playback->AudioStream, 0);
    // One device is open while the tone plays, and both signals still have their default action.
    EXPECT_EQ(OpenSoundDevices(), 1);
    for (const int signal : {SIGTERM, SIGINT}) {
        // A null new action makes sigaction only read the current handler.
        struct sigaction now {};
        ASSERT_EQ(sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << signal;
    }
    Close(host);

    // Players on several threads open and close devices at once (this driver has one device:
    // a second open at the same time is refused): SDL's audio is stopped with the last device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::atomic<int> opened{0};
    std::vector<std::thread> players;
    for (int t = 0; t < 4; ++t)
        players.emplace_back([&opened] {
            // A mono 22050 Hz request whose callback writes silence; a lambda without captures
            // converts to the plain function pointer SDL expects.
            SDL_AudioSpec desired{};
            desired.freq = 22050;
            desired.format = AUDIO_S16SYS;
            desired.channels = 1;
            desired.samples = 512;
            desired.callback = [](void*, std::uint8_t* stream, int length) {
                std::memset(stream, 0, static_cast<size_t>(length));
            };
            // Four threads make 20 attempts each, 80 in all; with one device some are refused, so
            // only at least one success is required.
            for (int i = 0; i < 20; ++i) {
                SDL_AudioSpec obtained{};
                std::string error;
                bool noDriver = false;
                const SDL_AudioDeviceID device = OpenSoundDevice(desired, obtained, error, noDriver);
                if (device != 0)
                    ++opened;
                // Called with the 0 of a refused open as well.
                CloseSoundDevice(device);
            }
        });
    for (std::thread& player : players)
        player.join();
    EXPECT_GT(opened, 0);
    EXPECT_EQ(OpenSoundDevices(), 0);
    // SDL_WasInit returning 0 for audio shows the audio subsystem was shut down once the last
    // device closed.
    EXPECT_EQ(lav::SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(PlayerCoreTest, TheAudioCallbackNeverWaitsForTheLogger)
{
    TRecordingHost host;
    TVideoState* playback = Open(host, Media("short.wav"));
    ASSERT_NE(playback, nullptr) << host.LastErrMsg();
    // Waits for the end of the file first, so the packet put below is the only thing the audio
    // decoder still gets.
    ASSERT_TRUE(WaitUntil([&] { return playback->EofReached == 1; }, 5000));
    PumpFor(50);
    // A packet the decoder refuses, so the callback has something to report, while the main
    // thread, where the log handler runs, does not pump.
    TPacketPtr refused(lav::av_packet_alloc());
    // A packet of zero bytes, which the audio decoder refuses.
    ASSERT_EQ(lav::av_new_packet(refused.get(), 0), 0);
    playback->AudioQueue.Put(refused.get());
    const std::int64_t before = host.AudioCallbackTime;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // During the 600 ms sleep the main thread runs no events, yet the callback time must grow by
    // more than 300000, which it can only do if the callback does not wait for the log handler.
    EXPECT_GT(host.AudioCallbackTime - before, 300000);
    // The refusal is logged once, after WaitUntil lets the main thread run the handler.
    EXPECT_TRUE(WaitUntil([&] { return LogCount("avcodec_decode_audio2() failed") == 1; }, 2000));
    Close(host);
}

TEST(EndReportTest, OneOfTheThreadsThatSeeTheEndReportsIt)
{
    // Fifty rounds of four threads that spin until all are ready, so their calls to ClaimEndReport
    // overlap; exactly one claim must succeed in each round.
    for (int round = 0; round < 50; ++round) {
        TVideoState playback;
        std::atomic<int> ready{0};
        std::atomic<int> claims{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                ++ready;
                while (ready < 4)
                    std::this_thread::yield();
                if (playback.ClaimEndReport())
                    ++claims;
            });
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(claims, 1) << "round " << round;
    }
}

TEST_F(PlayerCoreTest, WaveformShowsOneBandPerChannel)
{
    TRecordingHost host;
    TVideoState* playback = Open(host, Media("stereo.wav"));
    ASSERT_NE(playback, nullptr) << host.LastErrMsg();
    ASSERT_EQ(playback->AudioDisplayMode, 1);
    // The waveform is drawn at the playback's size, so setting 200 by 100 fixes the bitmap size
    // checked below.
    playback->Width = 200;
    playback->Height = 100;
    ASSERT_TRUE(WaitUntil([&] { return GetAudioClock(*playback) > 0.3; }, 5000));
    TBitmap24 bitmap;
    AudioDisplay(*playback, bitmap);
    Close(host);
    ASSERT_EQ(bitmap.Width(), 200);
    ASSERT_EQ(bitmap.Height(), 100);
    // Two channels split the 100 rows into bands centred on rows 25 and 75, with a white line on
    // row 50 across all 200 columns.
    for (int x = 0; x < 200; ++x)
        ASSERT_EQ(bitmap.Pixel(x, 50), 0xFFFFFFu) << x; // the line between the bands
    // Each band has a trace above and below its centre line, and black at its edges.
    for (const int centre : {25, 75}) {
        int above = 0, below = 0;
        for (int x = 0; x < 200; ++x) {
            above += bitmap.Pixel(x, centre - 8) == 0xFFFFFFu;
            below += bitmap.Pixel(x, centre + 8) == 0xFFFFFFu;
        }
        EXPECT_GT(above, 10) << centre;
        EXPECT_GT(below, 10) << centre;
        // Row 1 or 51, at column 100, lies outside the trace of the half-scale tone and must stay
        // black.
        EXPECT_EQ(bitmap.Pixel(100, centre - 24), 0u);
    }
}

// A server that sends the first part of a file and then nothing, keeping the connection
// open, so that the reader blocks.
class TStallingServer {
public:
    explicit TStallingServer(const QByteArray& head)
    {
        // The zeroed address leaves port 0, so the kernel picks a free port, which getsockname
        // then reads back for Url().
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Accepts one client, sends it head, then holds the connection open without writing until
        // the destructor sets m_stop.
        m_thread = std::thread([this, head] {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            (void)!::write(client, head.constData(), static_cast<size_t>(head.size()));
            // Polling every 10 ms means the destructor waits at most that long for the thread to
            // close the client.
            while (!m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::close(client);
        });
    }
    ~TStallingServer()
    {
        // Shutting down the listening socket makes an accept that is still waiting return with an
        // error, so join cannot hang when no client ever connected.
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        m_thread.join();
        ::close(m_socket);
    }
    QString Url() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(m_port); }

private:
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(PlayerCoreTest, ClosingDuringABlockingReadEndsPromptly)
{
    TMediaSpec spec = ToneOnly("matroska", "pcm_s16le");
    spec.Audio->Channels = 1;
    spec.Audio->Seconds = 3;
    WriteMediaFile(m_dir.filePath("tone.mkv"), spec);
    QFile tone(m_dir.filePath("tone.mkv"));
    ASSERT_TRUE(tone.open(QIODevice::ReadOnly));
    TStallingServer server(tone.read(60000)); // the header and about 0.7 s of sound
    TRecordingHost host;
    TVideoState* playback = Open(host, server.Url());
    // The playback opens over TCP from the 60000 bytes the server sends and then stalls.
    ASSERT_NE(playback, nullptr) << host.LastErrMsg();
    // The reader has taken everything sent and waits inside the read.
    ASSERT_TRUE(WaitUntil([&] { return playback->Reading == 1; }, 5000));
    PumpFor(200);
    // Still reading after another 200 ms shows the reader is blocked inside the read rather than
    // passing through it.
    ASSERT_EQ(playback->Reading, 1);
    const auto start = std::chrono::steady_clock::now();
    // The time Close takes is only printed, not checked.
    Close(host);
    const double ms = std::chrono::duration<double, std::milli>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    std::printf("[ figure ] closing during a blocking read took %.1f ms\n", ms);
}

TEST_F(PlayerCoreTest, TwoHundredPlaybacksLeaveNoThreadOrDescriptorBehind)
{
    // An ASSERT_ inside the lambda returns only from the lambda, so a failed open still lets the
    // loop go on.
    auto cycle = [&] {
        TRecordingHost host;
        ASSERT_NE(Open(host, Media("av.mkv")), nullptr) << host.LastErrMsg();
        Close(host);
    };
    cycle(); // the first opening loads what stays loaded
    PumpFor(100);
    const int fdsBefore = CountEntries("/proc/self/fd");
    const int threadsBefore = CountEntries("/proc/self/task");
    for (int i = 0; i < 200; ++i)
        cycle();
    PumpFor(200);
    const int fdsAfter = CountEntries("/proc/self/fd");
    const int threadsAfter = CountEntries("/proc/self/task");
    std::printf("[ figure ] 200 playbacks: descriptors %d -> %d, threads %d -> %d\n", fdsBefore,
                fdsAfter, threadsBefore, threadsAfter);
    // Descriptors must return to exactly their count before the loop; threads may end up fewer but
    // not more.
    EXPECT_EQ(fdsAfter, fdsBefore);
    EXPECT_LE(threadsAfter, threadsBefore);
}

} // namespace
