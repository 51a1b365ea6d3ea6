// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The player's figures against what it put out: the A/V offset of each white flash shown
// against its beep in the sound written by SDL's disk driver (the capture's growth, polled
// every millisecond, dates its samples), CPU time per second of a 720p preview at 243x171,
// and seek-to-picture on an H.264 file with a key frame every 10 s: from an exact seek with
// Wait to the first picture shown at its target, with its CPU time.
//
//   quobo-bench-player-sync WORKDIR [--seek-only]    BENCH_SEEKS: number of seeks (default 36)
//                                                    BENCH_SEEK_BACK: the seeks in reverse order
//                                                    BENCH_SEEK_DETAIL: each seek's figures
#include "avlibs/FFmpegLoader.h"
#include "player/MediaPlayer.h"
#include "player/VideoState.h"
#include "BenchSource.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

std::int64_t NowMicroseconds()
{
    return lav::av_gettime();
}

// Keeps, for every picture, its time, when it arrived and whether it is white.
class TMeasuringSink : public TVideoSink {
public:
    struct TShown {
        double Pts;
        bool White;
        std::int64_t At; // av_gettime
    };
    QSize AreaSize() const override { return QSize(243, 171); }
    void ShowImage(const QImage& image, const QRect&, double pts) override
    {
        // The flash is white everywhere; the pattern's diagonal bands never are at three
        // points this far apart.
        const int w = image.width();
        const int h = image.height();
        const bool white = image.pixelColor(4, 4).lightness() > 220
                           && image.pixelColor(w / 3, h - 5).lightness() > 220
                           && image.pixelColor(w - 5, h / 2).lightness() > 220;
        std::lock_guard<std::mutex> lock(m_lock);
        m_shown.push_back({pts, white, NowMicroseconds()});
    }
    std::vector<TShown> Shown()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_shown;
    }

private:
    std::mutex m_lock;
    std::vector<TShown> m_shown;
};

// Dates the bytes of a growing file: the times at which its size was seen to change.
class TCaptureClock {
public:
    explicit TCaptureClock(const QString& path) : m_path(path)
    {
        m_thread = std::thread([this] {
            qint64 last = -1;
            while (!m_stop) {
                const qint64 size = QFileInfo(m_path).size();
                if (size != last) {
                    m_growth.push_back({NowMicroseconds(), size});
                    last = size;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~TCaptureClock() { Stop(); }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // When the byte at offset was played. The device writes a block of blockBytes at each of
    // its periods, but the file shows them as its buffered writer flushes (two at a time
    // here): the last block of a growth was written when the growth was seen, those before
    // it a period earlier each. -1 when it was never seen written.
    double PlayedAt(qint64 offset, double bytesPerSecond, qint64 blockBytes) const
    {
        for (size_t i = 1; i < m_growth.size(); ++i)
            if (m_growth[i].Size > offset)
                return static_cast<double>(m_growth[i].At)
                       + (offset - (m_growth[i].Size - blockBytes)) / bytesPerSecond * 1e6;
        return -1;
    }

private:
    struct TGrowth {
        std::int64_t At;
        qint64 Size;
    };
    QString m_path;
    std::atomic<bool> m_stop{false};
    std::vector<TGrowth> m_growth; // the thread's until Stop
    std::thread m_thread;
};

// The first sample of each beep in interleaved 16-bit sound: loud after at least 0.3 s quiet.
std::vector<qint64> BeepStarts(const QByteArray& sound, int channels, int rate)
{
    std::vector<qint64> starts;
    const auto* samples = reinterpret_cast<const std::int16_t*>(sound.constData());
    const qint64 frames = sound.size() / (2 * channels);
    qint64 lastLoud = -rate;
    for (qint64 frame = 0; frame < frames; ++frame) {
        if (std::abs(samples[frame * channels]) < 3000)
            continue;
        if (frame - lastLoud > rate * 3 / 10)
            starts.push_back(frame);
        lastLoud = frame;
    }
    return starts;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1,
                                  static_cast<size_t>(std::ceil(fraction * values.size())) - 1);
    return values[index];
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Plays the flash-and-beep clip to its end; prints the offsets and the CPU. False on failure.
bool MeasureSync(const QString& source, const QString& capture)
{
    QFile::remove(capture);
    TMediaPlayer player;
    TMeasuringSink sink;
    TCaptureClock captureClock(capture);
    const double cpuStart = CpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    if (!player.Open(source, &sink, false)) {
        std::fprintf(stderr, "%s\n", player.LastErrMsg().c_str());
        return false;
    }
    const int channels = player.Playback.load()->AudioChannels;
    const int rate = player.Playback.load()->AudioRate;
    const qint64 blockBytes = static_cast<qint64>(player.Playback.load()->AudioDeviceSamples) * 2 * channels;
    while (player.CurrentState() != TPlayState::psEnd
           && std::chrono::steady_clock::now() - wallStart < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuStart;
    player.Stop(true);
    captureClock.Stop();

    QFile file(capture);
    if (!file.open(QIODevice::ReadOnly) || channels <= 0 || rate <= 0) {
        std::fprintf(stderr, "no sound was captured\n");
        return false;
    }
    const double bytesPerSecond = 2.0 * channels * rate;
    std::vector<double> beeps; // when each beep was played, av_gettime
    for (const qint64 start : BeepStarts(file.readAll(), channels, rate)) {
        const double at = captureClock.PlayedAt(start * 2 * channels, bytesPerSecond, blockBytes);
        if (at >= 0)
            beeps.push_back(at);
    }
    // Each flash shown against the beep played nearest to it (they are a second apart).
    std::vector<double> offsets;
    std::vector<double> absolute;
    size_t flashes = 0;
    const auto shown = sink.Shown();
    for (const auto& picture : shown) {
        if (!picture.White)
            continue;
        ++flashes;
        double best = 1e18;
        for (const double beep : beeps)
            if (std::fabs(picture.At - beep) < std::fabs(best))
                best = picture.At - beep;
        if (std::fabs(best) < 400000) {
            offsets.push_back(best / 1000.0);
            absolute.push_back(std::fabs(best) / 1000.0);
        }
    }
    std::printf("player, 720p 30 fps MPEG-4/AAC, 20 s, shown at 243x171 (sound: SDL's disk driver):\n");
    std::printf("  pictures shown              %8zu (%zu flashes, %zu beeps in the sound written)\n",
                shown.size(), flashes, beeps.size());
    std::printf("  A/V, flash shown - beep played: |median| %5.1f ms, |95th percentile| %5.1f ms"
                " (goal 20 / 40); signed median %+.1f ms over %zu pairs\n",
                Percentile(absolute, 0.5), Percentile(absolute, 0.95), Percentile(offsets, 0.5),
                offsets.size());
    std::printf("  CPU per second of playback  %8.3f s (both cores, no painting)\n", cpu / wall);
    QFile::remove(capture);
    return true;
}

// Exact seeks with Wait into a file with a key frame every 10 s; prints the latency to the
// first picture shown at the target, its 95th percentile, the process's CPU time per seek
// (from the request to that picture) and how many of those pictures were not the one shown
// at the target. BENCH_SEEKS seeks (default 36). False on failure.
bool MeasureSeek(const QString& source)
{
    TMediaPlayer player;
    TMeasuringSink sink;
    if (!player.Open(source, &sink, false)) {
        std::fprintf(stderr, "%s\n", player.LastErrMsg().c_str());
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double period = 1.0 / 30;
    const char* count = std::getenv("BENCH_SEEKS");
    const int seeks = count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : 36;
    const bool backward = std::getenv("BENCH_SEEK_BACK") != nullptr;
    std::vector<double> latencies;
    std::vector<double> cpuTimes;
    std::vector<double> distances; // from the key frame before the target
    int missed = 0;
    int wrong = 0;
    for (int i = 0; i < seeks; ++i) {
        // Spread over the key frames' intervals: from just after a key frame to just before one;
        // each 2.37 s ahead of the one before (within a group of pictures two times in three),
        // or with BENCH_SEEK_BACK in the reverse order, each back before the one before.
        const int step = backward ? seeks - 1 - i : i;
        const double target = 1.3 + std::fmod(2.37 * step, 27.5);
        const double expected = std::floor(target * 30 + 1e-6) / 30; // the picture shown at it
        const size_t before = sink.Shown().size();
        const double cpuStart = CpuSeconds();
        const std::int64_t start = NowMicroseconds();
        player.Seek(static_cast<std::int64_t>(target * 1000000), kSeekExact, true);
        bool arrived = false;
        while (!arrived && NowMicroseconds() - start < 5000000) {
            const auto shown = sink.Shown();
            // Until the seek is done the playing pictures go on (the targets lie 2 s or more
            // from where the playback is).
            for (size_t k = before; k < shown.size(); ++k)
                if (shown[k].Pts > target - period + 1e-3 && shown[k].Pts < target + 1.0) {
                    latencies.push_back((shown[k].At - start) / 1000.0);
                    cpuTimes.push_back((CpuSeconds() - cpuStart) * 1000.0);
                    distances.push_back(std::fmod(target, 10.0));
                    if (std::fabs(shown[k].Pts - expected) > 1e-3) {
                        ++wrong;
                        if (std::getenv("BENCH_SEEK_DETAIL") != nullptr)
                            std::printf("    target %.3f s: shown %.3f s, not %.3f s\n", target,
                                        shown[k].Pts, expected);
                    }
                    arrived = true;
                    break;
                }
            if (!arrived)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        missed += arrived ? 0 : 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    player.Stop(true);
    double loads[3] = {0, 0, 0};
    getloadavg(loads, 3);
    std::printf("  exact seek%s -> picture at the target (H.264, key frame every 10 s): median %6.1f ms,"
                " 95th percentile %6.1f ms, worst %6.1f ms over %zu seeks%s (goal median under 150)\n",
                backward ? " back" : "", Percentile(latencies, 0.5), Percentile(latencies, 0.95), Percentile(latencies, 1.0),
                latencies.size(), missed > 0 ? ", some never arrived" : "");
    std::printf("  CPU per seek                %6.1f ms median, %6.1f ms mean (all threads);"
                " %d of the pictures were not the target's; load average %.2f\n",
                Percentile(cpuTimes, 0.5),
                cpuTimes.empty() ? 0.0
                                 : std::accumulate(cpuTimes.begin(), cpuTimes.end(), 0.0) / cpuTimes.size(),
                wrong, loads[0]);
    if (std::getenv("BENCH_SEEK_DETAIL") != nullptr)
        for (size_t k = 0; k < latencies.size(); ++k)
            std::printf("    %5.2f s after the key frame: %6.1f ms, CPU %6.1f ms\n", distances[k],
                        latencies[k], cpuTimes[k]);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QDir work;
    const char* captureName = "player-sync-capture.raw";
    if (!PreparePlayerBench(argc, argv, work, captureName))
        return argc < 2 ? 2 : 1;
    const QString source = work.filePath("player-sync-720p.mkv");
    EnsureBenchClip(source, "matroska", "mpeg4", "aac", 20, "a flash and a beep every second",
                    [](testmedia::TMediaSpec& spec) {
                        spec.Video->FlashEachSecond = true;
                        spec.Audio->Frequency = 1000;
                        spec.Audio->BeepEachSecond = true;
                    });
    const QString longGop = work.filePath("player-seek-720p-gop10s.mp4");
    if (!QFile::exists(longGop) && !testmedia::RequireConverterLibraries()) {
        std::fprintf(stderr, "%s\n", FFLoader().LastError().c_str());
        return 1;
    }
    EnsureBenchClip(longGop, "mp4", "libx264", "aac", 30, "H.264/AAC, a key frame every 10 s",
                    [](testmedia::TMediaSpec& spec) { spec.Video->KeyFrameInterval = 300; });
    // --seek-only: the seek row alone.
    if ((argc < 3 || std::strcmp(argv[2], "--seek-only") != 0)
        && !MeasureSync(source, work.filePath(captureName)))
        return 1;
    return MeasureSeek(longGop) ? 0 : 1;
}
