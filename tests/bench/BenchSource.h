// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/FFmpegLoader.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

// Writes a 720p 30 fps clip of the given container, codecs and length to path unless it is
// there already; adjust may change the media description before it is written (flashes, beeps).
template <typename TAdjust>
void EnsureBenchClip(const QString& path, const char* container, const char* video, const char* audio,
                     int seconds, const char* description, TAdjust adjust)
{
    if (QFile::exists(path))
        return;
    std::printf("generating %s (720p 30 fps %d s %s)...\n", qPrintable(path), seconds, description);
    std::fflush(stdout);
    testmedia::TMediaSpec spec = testmedia::VideoWithTone(container, video, audio);
    spec.Video->Width = 1280;
    spec.Video->Height = 720;
    spec.Video->RateNum = 30;
    spec.Video->Frames = 30 * seconds;
    spec.Audio->Seconds = seconds;
    adjust(spec);
    testmedia::WriteMediaFile(path, spec);
}

// The benchmarks' common start: the libraries, the work folder and the source, a 720p 30 fps
// 20 s H.264/AAC file generated once in the work folder unless one is given.
// Returns the source, or an empty text after printing why there is none.
inline QString PrepareBenchSource(int argc, char** argv, const char* program, QDir& work)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORKDIR [SOURCE]\n", program);
        return {};
    }
    if (!testmedia::RequireConverterLibraries()) {
        std::fprintf(stderr, "%s\n", FFLoader().LastError().c_str());
        return {};
    }
    work.setPath(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(work.path());
    const QString source = argc > 2 ? QString::fromLocal8Bit(argv[2]) : work.filePath("bench-source.mp4");
    EnsureBenchClip(source, "mp4", "libx264", "aac", 20, "H.264/AAC", [](testmedia::TMediaSpec&) {});
    return source;
}

// The player benchmarks' start: the player's libraries with SDL's disk sound driver writing
// to capture in the work folder. False after printing why.
inline bool PreparePlayerBench(int argc, char** argv, QDir& work, const char* capture)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORKDIR\n", argv[0]);
        return false;
    }
    setenv("SDL_AUDIODRIVER", "disk", 0);
    if (!LoadAVLib(PlayerLibraries, "")) {
        std::fprintf(stderr, "%s\n", FFLoader().LastError().c_str());
        return false;
    }
    work.setPath(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(work.path());
    setenv("SDL_DISKAUDIOFILE", work.filePath(capture).toLocal8Bit().constData(), 0);
    return true;
}
