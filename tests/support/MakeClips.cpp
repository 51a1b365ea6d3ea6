// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// quobo-make-clips FOLDER COUNT: writes COUNT small clips in rotating containers, for
// benchmarks and manual checks of the headless tools.
#include "engine/libs/FFmpegException.h"
#include "support/TestMedia.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quobo-make-clips FOLDER COUNT\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const int count = std::atoi(argv[2]);
    const testmedia::TMediaSpec specs[] = {
        testmedia::VideoWithTone("mp4", "mpeg4", "aac"),
        testmedia::VideoWithTone("avi", "mpeg4", "mp2"),
        testmedia::VideoWithTone("matroska", "mpeg4", "aac"),
        testmedia::VideoWithTone("flv", "flv", "libmp3lame"),
        testmedia::ToneOnly("mp3", "libmp3lame"),
    };
    const char* extensions[] = {"mp4", "avi", "mkv", "flv", "mp3"};
    try {
        for (int i = 0; i < count; ++i)
            testmedia::WriteMediaFile(
                QStringLiteral("%1/clip%2.%3").arg(folder).arg(i, 3, 10, QLatin1Char('0')).arg(QLatin1String(extensions[i % 5])),
                specs[i % 5]);
    } catch (const FFmpegException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
