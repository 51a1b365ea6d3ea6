// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// What the frame hook costs: the same 720p job with and without every frame handed through
// the 24-bit bitmap and back, as a ratio (goal: below 1.25), and the round trip alone per
// frame. Usage: quobo-bench-hook WORKDIR [SOURCE]
// Without SOURCE, WORKDIR/bench-source.mp4 is used, generated first (720p) when missing.

#include "BenchSource.h"
#include "engine/MediaConverter.h"
#include "engine/PictureConverter.h"

#include <QDir>

#include <chrono>
#include <cstdio>

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Wall time of one conversion, or a negative value when it failed.
double Convert(const std::string& source, const std::string& output, TOutputOptions options, bool hook)
{
    TMediaConverter c;
    options.CustomHook = hook;
    int touched = 0;
    if (hook)
        c.OnCustomHook = [&](TCustomMediaConverter*, PHookInfo info) {
            info->Bitmap->SetPixel(0, 0, 0xFF0000);
            ++touched;
        };
    TTerminateInfo end;
    c.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
        if (info.TaskIndex == 0)
            end = info;
    };
    if (c.AddTask(source, nullptr) < 0 || !c.SetOutputFile(0, output, &options)) {
        std::printf("set-up failed: %s\n", c.LastErrMsg().c_str());
        return -1;
    }
    const auto start = TClock::now();
    c.StartTask(0);
    const double wall = Seconds(start);
    if (!end.Finished) {
        std::printf("failed: %s\n", end.ExceptionMsg.c_str());
        return -1;
    }
    return wall;
}

// The round trip alone on one 720p frame, milliseconds per frame.
double RoundTripMilliseconds()
{
    TFramePtr frame(lav::av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 1280;
    frame->height = 720;
    if (lav::av_frame_get_buffer(frame.get(), 0) < 0)
        return -1;
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < (plane ? 360 : 720); ++y)
            for (int x = 0; x < (plane ? 640 : 1280); ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = static_cast<uint8_t>(x + y * 3 + plane * 50);
    TPictureConverter converter;
    const int rounds = 100;
    const auto start = TClock::now();
    for (int i = 0; i < rounds; ++i)
        if (!converter.ToBitmap(frame.get()) || !converter.FromBitmap(frame.get()))
            return -1;
    return Seconds(start) * 1000 / rounds;
}

} // namespace

int main(int argc, char** argv)
{
    QDir work;
    const QString source = PrepareBenchSource(argc, argv, "quobo-bench-hook", work);
    if (source.isEmpty())
        return argc < 2 ? 2 : 1;

    std::printf("\nframe hook (every 720p frame through the 24-bit bitmap and back):\n");
    std::printf("round trip alone: %.2f ms per frame\n", RoundTripMilliseconds());
    struct TCase {
        const char* Name;
        const char* Codec;
        bool Goal;
    };
    const TCase cases[] = {{"libx264/aac 720p MP4", "libx264", true}, {"mpeg4/aac 720p MP4", "mpeg4", false}};
    int failures = 0;
    const QString only = qEnvironmentVariable("BENCH_ONLY"); // run only cases whose name contains it
    for (const TCase& k : cases) {
        if (!only.isEmpty() && !QString::fromLatin1(k.Name).contains(only))
            continue;
        TOutputOptions options;
        options.VideoCodec = k.Codec;
        options.AudioCodec = "aac";
        const std::string plainOut = work.filePath("hook-plain.mp4").toStdString();
        const std::string hookOut = work.filePath("hook-hooked.mp4").toStdString();
        const double plain = Convert(source.toStdString(), plainOut, options, false);
        const double hooked = Convert(source.toStdString(), hookOut, options, true);
        if (plain <= 0 || hooked <= 0) {
            ++failures;
            continue;
        }
        const double ratio = hooked / plain;
        std::printf("%-24s without %7.2f s  with %7.2f s  ratio %.3f%s\n", k.Name, plain, hooked, ratio,
                    k.Goal ? (ratio < 1.25 ? "  (goal < 1.25: met)" : "  (goal < 1.25: MISSED)") : "");
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
