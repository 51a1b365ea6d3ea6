// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The player's figures: A/V offset of a white flash against its beep, CPU time per second of
// a 720p preview at 243x171, and the latency from a seek with Wait to its first picture.
#include "avlibs/FFmpegLoader.h"
#include "player/AudioOutput.h"
#include "player/MediaPlayer.h"
#include "BenchSource.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Keeps, for every picture, its time, the audio clock when it arrived and whether it is white.
class TMeasuringSink : public TVideoSink {
public:
    struct TShown {
        double Pts;
        double AudioClock;
        bool White;
        std::chrono::steady_clock::time_point At;
    };
    explicit TMeasuringSink(TMediaPlayer& player) : m_player(player) {}
    QSize AreaSize() const override { return QSize(243, 171); }
    void ShowImage(const QImage& image, const QRect&, double pts) override
    {
        TVideoState* playback = m_player.Playback;
        const double clock = playback != nullptr ? GetAudioClock(*playback) : 0;
        // The flash is white everywhere; the pattern's diagonal bands never are at three
        // points this far apart.
        const int w = image.width();
        const int h = image.height();
        const bool white = image.pixelColor(4, 4).lightness() > 220
                           && image.pixelColor(w / 3, h - 5).lightness() > 220
                           && image.pixelColor(w - 5, h / 2).lightness() > 220;
        std::lock_guard<std::mutex> lock(m_lock);
        m_shown.push_back({pts, clock, white, std::chrono::steady_clock::now()});
    }
    std::vector<TShown> Shown()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_shown;
    }

private:
    TMediaPlayer& m_player;
    std::mutex m_lock;
    std::vector<TShown> m_shown;
};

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

} // namespace

int main(int argc, char** argv)
{
    QDir work;
    const char* captureName = "player-sync-capture.raw";
    if (!PreparePlayerBench(argc, argv, work, captureName))
        return argc < 2 ? 2 : 1;
    const QString capture = work.filePath(captureName);
    const QString source = work.filePath("player-sync-720p.mkv");
    EnsureBenchClip(source, "matroska", "mpeg4", "aac", 20, "a flash and a beep every second",
                    [](testmedia::TMediaSpec& spec) {
                        spec.Video->FlashEachSecond = true;
                        spec.Audio->Frequency = 1000;
                        spec.Audio->BeepEachSecond = true;
                    });

    TMediaPlayer player;
    TMeasuringSink sink(player);
    const double cpuStart = CpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    if (!player.Open(source, &sink, false)) {
        std::fprintf(stderr, "%s\n", player.LastErrMsg().c_str());
        return 1;
    }
    while (player.CurrentState() != TPlayState::psEnd
           && std::chrono::steady_clock::now() - wallStart < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuStart;

    std::vector<double> flashOffsets;
    std::vector<double> allOffsets;
    const auto played = sink.Shown(); // the seeks below add pictures of their own
    for (const auto& shown : played) {
        const double offset = std::fabs(shown.AudioClock - shown.Pts) * 1000.0;
        allOffsets.push_back(offset);
        if (shown.White)
            flashOffsets.push_back(offset);
    }

    // Seek latency: from a seek with Wait to the first picture at the target.
    std::vector<double> latencies;
    for (int i = 0; i < 10; ++i) {
        const double target = 2.0 + 1.7 * i;
        const size_t before = sink.Shown().size();
        const auto start = std::chrono::steady_clock::now();
        player.Seek(static_cast<std::int64_t>(target * 1000000), 0, true);
        for (;;) {
            const auto shown = sink.Shown();
            const auto found = std::find_if(shown.begin() + static_cast<long>(before), shown.end(),
                                            [&](const auto& s) { return s.Pts >= target - 0.5; });
            if (found != shown.end()) {
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(found->At - start).count());
                break;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(3))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    player.Stop(true);
    QFile::remove(capture);

    std::printf("player, 720p 30 fps MPEG-4/AAC, 20 s, shown at 243x171:\n");
    std::printf("  pictures shown              %8zu (%zu flashes)\n", allOffsets.size(),
                flashOffsets.size());
    std::printf("  |flash shown - audio clock|  median %6.1f ms, 95th percentile %6.1f ms"
                " (goal 20 / 40)\n",
                Percentile(flashOffsets, 0.5), Percentile(flashOffsets, 0.95));
    std::printf("  |picture shown - audio clock| median %6.1f ms, 95th percentile %6.1f ms\n",
                Percentile(allOffsets, 0.5), Percentile(allOffsets, 0.95));
    std::printf("  CPU per second of playback  %8.3f s (both cores; goal under 0.35)\n", cpu / wall);
    std::printf("  seek with Wait -> picture   median %6.1f ms, worst %6.1f ms over %zu seeks"
                " (goal median under 150)\n",
                Percentile(latencies, 0.5), Percentile(latencies, 1.0), latencies.size());
    return 0;
}
