// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// Throughput of the engine on representative jobs. Prints one line per job: frames per
// second and wall time. Usage: quobo-bench WORKDIR [SOURCE]
// Without SOURCE, a 720p 30 fps 20 s H.264/AAC source is generated in WORKDIR first.

#include "BenchSource.h"
#include "engine/FFmpegJob.h"

#include <QDir>

#include <chrono>
#include <cstdio>

namespace {

struct TBenchJob {
    const char* Name;
    const char* File;
    TOutputOptions Options;
};

std::vector<TBenchJob> Jobs()
{
    std::vector<TBenchJob> jobs;
    TOutputOptions mp4;
    mp4.VideoCodec = "mpeg4";
    mp4.AudioCodec = "aac";
    mp4.FrameSize = "320x240";
    jobs.push_back({"mpeg4/aac 320x240 MP4", "bench-mp4.mp4", mp4});
    TOutputOptions flv;
    flv.VideoCodec = "flv";
    flv.AudioCodec = "libmp3lame";
    flv.FrameSize = "320x240";
    flv.AudioSampleRate = 22050;
    jobs.push_back({"flv/mp3 320x240 FLV", "bench-flv.flv", flv});
    TOutputOptions dvd;
    dvd.TargetType = 3;
    dvd.NormType = 2;
    jobs.push_back({"NTSC DVD", "bench-dvd.vob", dvd});
    TOutputOptions x264;
    x264.VideoCodec = "libx264";
    x264.AudioCodec = "aac";
    jobs.push_back({"libx264/aac 720p MP4", "bench-x264.mp4", x264});
    return jobs;
}

} // namespace

int main(int argc, char** argv)
{
    QDir work;
    const QString source = PrepareBenchSource(argc, argv, "quobo-bench", work);
    if (source.isEmpty())
        return argc < 2 ? 2 : 1;
    std::printf("%-24s %8s %8s %10s\n", "job", "frames", "fps", "wall s");
    int failures = 0;
    const QString only = qEnvironmentVariable("BENCH_ONLY"); // run only jobs whose name contains it
    for (const TBenchJob& b : Jobs()) {
        if (!only.isEmpty() && !QString::fromLatin1(b.Name).contains(only))
            continue;
        TCustomFFmpeg job;
        int frames = 0;
        job.Callbacks.Progress = [&frames](const TProgressInfo& info) { frames = info.FrameNumber; };
        const auto start = std::chrono::steady_clock::now();
        const std::string output = work.filePath(b.File).toStdString();
        bool ok = job.AddInput(source.toStdString(), nullptr) && job.AddOutput(output, &b.Options)
            && job.Start(false) && job.Finished();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            ++failures;
            std::printf("%-24s failed: %s\n", b.Name, job.LastError().c_str());
            continue;
        }
        std::printf("%-24s %8d %8.1f %10.2f\n", b.Name, frames, frames / wall, wall);
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
