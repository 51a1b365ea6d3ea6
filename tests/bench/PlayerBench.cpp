// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The player core's figures: memory held while a 120 s 720p file plays, and the audio clock's
// drift against the wall clock over 20 s of playback.
#include "avlibs/FFmpegLoader.h"
#include "player/AudioOutput.h"
#include "player/PlaybackHost.h"
#include "player/PlayerEngine.h"
#include "BenchSource.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

// A status line of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QDir work;
    const char* captureName = "player-capture.raw";
    if (!PreparePlayerBench(argc, argv, work, captureName))
        return argc < 2 ? 2 : 1;
    const QString capture = work.filePath(captureName);
    const QString source = work.filePath("player-120s-720p.mkv");
    EnsureBenchClip(source, "matroska", "mpeg4", "aac", 120, "MPEG-4/AAC", [](testmedia::TMediaSpec&) {});

    const long rssBefore = StatusKiB("VmRSS");
    TPlaybackHost host;
    if (!StreamOpen(host, source, nullptr, false)) {
        std::fprintf(stderr, "%s\n", host.LastErrMsg().c_str());
        return 1;
    }
    TVideoState& playback = *host.Playback.load();
    // The clock starts with the first callback; measure from a second in.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto wallStart = std::chrono::steady_clock::now();
    const double clockStart = GetAudioClock(playback);
    long rssPeak = 0;
    int maxQueueBytes = 0;
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        rssPeak = std::max(rssPeak, StatusKiB("VmRSS"));
        maxQueueBytes = std::max(maxQueueBytes, playback.AudioQueue.ByteSize()
                                                    + playback.VideoQueue.ByteSize()
                                                    + playback.SubtitleQueue.ByteSize());
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double clockEnd = GetAudioClock(playback);
    const double played = clockEnd - clockStart;
    const double deviceRate = 2.0 * playback.AudioChannels * playback.AudioRate;
    TVideoState* raw = host.Playback.exchange(nullptr);
    StreamClose(*raw);
    delete raw;

    std::printf("player core, 120 s 720p MPEG-4/AAC, 20 s of playback:\n");
    std::printf("  RSS before opening          %8.1f MiB\n", rssBefore / 1024.0);
    std::printf("  peak RSS while playing      %8.1f MiB (+%.1f MiB)\n", rssPeak / 1024.0,
                (rssPeak - rssBefore) / 1024.0);
    std::printf("  largest read-ahead          %8.1f MiB (limit 15 MiB)\n",
                maxQueueBytes / 1048576.0);
    std::printf("  audio clock drift           %8.1f ms over %.1f s against the wall clock\n",
                (played - wall) * 1000.0, wall);
    // The test device paces itself; against what it actually took the clock must not drift.
    const double taken = static_cast<double>(QFile(capture).size()) / deviceRate;
    std::printf("  audio clock vs device       %8.1f ms (clock %.3f s, device took %.3f s;"
                " the disk device runs at %.2f %% of real time)\n",
                (clockEnd - taken) * 1000.0, clockEnd, taken, 100.0 * played / wall);
    QFile::remove(capture);
    return 0;
}
