// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The player core's figures: memory held while a 120 s 720p file plays, and the audio clock's
// drift against the wall clock over 20 s of playback. Then the placed player's robustness:
// 200 Open/Play/Stop cycles on a short clip and a storm of 100 seeks on the 120 s file, with
// threads, descriptors and RSS before and after.
#include "avlibs/FFmpegLoader.h"
#include "player/AudioOutput.h"
#include "player/MediaPlayer.h"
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
    // Scans the process's status text line by line; the first line that starts with the key and a
    // colon gives the number after the colon, which std::stol reads past the leading spaces.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    // Also reached when the file cannot be opened, so callers get -1 rather than zero.
    return -1;
}

// Counts a folder's entries without "." and "..": threads under /proc/self/task, open descriptors
// under /proc/self/fd.
int CountEntries(const char* folder)
{
    return static_cast<int>(
        QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Threads, descriptors and RSS of the process.
struct TFootprint {
    // The default member initialisers take the readings, so a TFootprint is a snapshot of the
    // moment it is declared, and where it is declared matters.
    int Threads = CountEntries("/proc/self/task");
    int Descriptors = CountEntries("/proc/self/fd");
    long RssKiB = StatusKiB("VmRSS");
};

// RSS is shown as a signed difference in MiB, for example 5120 KiB of growth prints as +5.0 MiB.
void PrintFootprint(const char* what, const TFootprint& before, const TFootprint& after)
{
    std::printf("  %-26s threads %d -> %d, descriptors %d -> %d, RSS %+.1f MiB (goal: back to"
                " the start, under +5 MiB)\n",
                what, before.Threads, after.Threads, before.Descriptors, after.Descriptors,
                (after.RssKiB - before.RssKiB) / 1024.0);
}

// 200 Open/Play/Stop cycles on short, then 100 seeks in quick succession on long.
bool Robustness(const QString& shortClip, const QString& longClip)
{
    TMediaPlayer player;
    TRecordingSink sink(QSize(243, 171));
    // One cycle opens the short clip into the recording sink, lets it play for 30 ms, stops it and
    // empties the sink so that kept pictures do not count as growth; it is false only when opening
    // fails.
    auto cycle = [&] {
        if (!player.Open(shortClip, &sink, false)) {
            std::fprintf(stderr, "%s\n", player.LastErrMsg().c_str());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        player.Stop(true);
        sink.Clear();
        return true;
    };
    if (!cycle()) // the first opening loads what stays loaded
        return false;
    // Waits so that whatever the first cycle started has settled before the baseline is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const TFootprint beforeCycles;
    const auto start = std::chrono::steady_clock::now();
    long rssHalfway = 0; // growth that goes on would be a leak; a step is the allocator's
    for (int i = 0; i < 200; ++i) {
        if (!cycle())
            return false;
        // After i == 99 exactly 100 cycles have run, so this reading splits the 200 cycles into
        // two equal halves.
        if (i == 99)
            rssHalfway = StatusKiB("VmRSS");
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const TFootprint afterCycles;

    // The storm reuses the same player and starts from where the cycles left off.
    const TFootprint beforeStorm;
    if (!player.Open(longClip, &sink, false)) {
        std::fprintf(stderr, "%s\n", player.LastErrMsg().c_str());
        return false;
    }
    // Gives playback half a second to get under way, so the seeks land on a playing file.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::uint32_t seed = 12345;
    for (int i = 0; i < 100; ++i) {
        // A linear congruential step from a fixed seed, so every run makes the same 100 seeks.
        seed = seed * 1664525 + 1013904223;
        // Targets in microseconds below 115 s, inside the 120 s file: a remainder of 42000 gives
        // 42,000,000, which is 42 s.
        const std::int64_t target = static_cast<std::int64_t>(seed % 115000) * 1000;
        // Seeks 0, 3, 6 and so on ask for kSeekExact, so 34 of the 100 are exact; the others pass
        // no flags.
        player.Seek(target, (i % 3 == 0) ? kSeekExact : 0, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Read before Stop, because Stop changes the state.
    const bool playing = player.CurrentState() == TPlayState::psPlay;
    player.Stop(true);
    sink.Clear();
    // Lets what Stop ends wind down before the final threads, descriptors and RSS are read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const TFootprint afterStorm;

    std::printf("placed player, robustness:\n");
    PrintFootprint("200 Open/Play/Stop cycles", beforeCycles, afterCycles);
    // The cost per cycle is the total time over 200; the two RSS steps show whether growth
    // continues past the first half.
    std::printf("  %-26s %.1f ms each; RSS %+.1f MiB over the first 100, %+.1f MiB over the next 100\n",
                "", took * 1000.0 / 200, (rssHalfway - beforeCycles.RssKiB) / 1024.0,
                (afterCycles.RssKiB - rssHalfway) / 1024.0);
    PrintFootprint("Open, 100-seek storm, Stop", beforeStorm, afterStorm);
    std::printf("  %-26s still playing after the storm: %s\n", "", playing ? "yes" : "NO");
    return true;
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
    // Makes the 120 s 720p MPEG-4/AAC Matroska clip that both parts use; the lambda leaves the
    // default spec unchanged.
    EnsureBenchClip(source, "matroska", "mpeg4", "aac", 120, "MPEG-4/AAC", [](testmedia::TMediaSpec&) {});

    // The baseline for the core's memory, taken before anything is opened.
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
    // 200 samples 100 ms apart cover the 20 s of playback; each keeps the peak RSS and the largest
    // combined queue size.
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
    // Bytes per second of 16-bit output: 2 channels at 48000 Hz give 192000.
    const double deviceRate = 2.0 * playback.AudioChannels * playback.AudioRate;
    // Takes the state out of the host so that it can be closed and freed here, after the last
    // clock reading.
    TVideoState* raw = host.Playback.exchange(nullptr);
    StreamClose(*raw);
    delete raw;

    std::printf("player core, 120 s 720p MPEG-4/AAC, 20 s of playback:\n");
    std::printf("  RSS before opening          %8.1f MiB\n", rssBefore / 1024.0);
    std::printf("  peak RSS while playing      %8.1f MiB (+%.1f MiB)\n", rssPeak / 1024.0,
                (rssPeak - rssBefore) / 1024.0);
    std::printf("  largest read-ahead          %8.1f MiB (limit 15 MiB)\n",
                maxQueueBytes / 1048576.0);
    // Positive when the audio clock ran ahead of the steady clock.
    std::printf("  audio clock drift           %8.1f ms over %.1f s against the wall clock\n",
                (played - wall) * 1000.0, wall);
    // The test device paces itself; against what it actually took the clock must not drift.
    const double taken = static_cast<double>(QFile(capture).size()) / deviceRate;
    // The capture's size over the byte rate gives how much sound the device took, and this line
    // compares the clock against that amount.
    std::printf("  audio clock vs device       %8.1f ms (clock %.3f s, device took %.3f s;"
                " the disk device runs at %.2f %% of real time)\n",
                (clockEnd - taken) * 1000.0, clockEnd, taken, 100.0 * played / wall);
    QFile::remove(capture);

    const QString shortClip = work.filePath("player-2s-320x240.mkv");
    // The short clip is written only once and then reused on later runs.
    if (!QFile::exists(shortClip)) {
        testmedia::TMediaSpec spec = testmedia::VideoWithTone("matroska", "mpeg4", "aac");
        spec.Video->Width = 320;
        spec.Video->Height = 240;
        spec.Video->Frames = 50;
        spec.Audio->Seconds = 2;
        testmedia::WriteMediaFile(shortClip, spec);
    }
    std::printf("\n");
    return Robustness(shortClip, source) ? 0 : 1;
}
