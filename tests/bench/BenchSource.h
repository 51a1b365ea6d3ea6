// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/libs/FFmpegLoader.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>

#include <cstdio>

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
    if (!QFile::exists(source)) {
        std::printf("generating %s (720p 30 fps 20 s H.264/AAC)...\n", qPrintable(source));
        std::fflush(stdout);
        testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "libx264", "aac");
        spec.Video->Width = 1280;
        spec.Video->Height = 720;
        spec.Video->RateNum = 30;
        spec.Video->Frames = 600;
        spec.Audio->Seconds = 20;
        testmedia::WriteMediaFile(source, spec);
    }
    return source;
}
