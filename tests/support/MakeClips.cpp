// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// quobo-make-clips FOLDER COUNT [KIND [SECONDS]]: writes COUNT small clips in rotating
// containers, for benchmarks and manual checks of the headless tools. KIND "720p" writes
// two-second 1280x720 MP4 clips, "wav" two-second WAV files, "720p-grain" 1280x720 30 fps MP4
// clips of SECONDS (default 6) with fresh grain in every picture, which gives encoders detail
// to spend their time on as filmed pictures do.
#include "avlibs/FFmpegException.h"
#include "support/TestMedia.h"

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: quobo-make-clips FOLDER COUNT [720p|wav|720p-grain [SECONDS]]\n");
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
    const std::string kind = argc >= 4 ? argv[3] : "";
    try {
        if (kind == "720p-grain") {
            const int seconds = argc == 5 ? std::max(1, std::atoi(argv[4])) : 6;
            testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
            spec.Video->Width = 1280;
            spec.Video->Height = 720;
            spec.Video->RateNum = 30;
            spec.Video->Frames = 30 * seconds;
            spec.Video->Grain = 6;
            spec.Video->BitRate = 12000000;
            spec.Audio->Seconds = seconds;
            for (int i = 0; i < count; ++i)
                testmedia::WriteMediaFile(QStringLiteral("%1/720p-grain-%2.mp4").arg(folder).arg(i), spec);
            return 0;
        }
        if (kind == "720p" || kind == "wav") {
            testmedia::TMediaSpec spec = kind == "wav" ? testmedia::ToneOnly("wav", "pcm_s16le")
                                                       : testmedia::VideoWithTone("mp4", "mpeg4", "aac");
            if (spec.Video) {
                spec.Video->Width = 1280;
                spec.Video->Height = 720;
                spec.Video->Frames = 50;
                spec.Video->BitRate = 4000000;
            }
            spec.Audio->Seconds = 2.0;
            for (int i = 0; i < count; ++i)
                testmedia::WriteMediaFile(
                    QStringLiteral("%1/%2-%3.%4").arg(folder, QString::fromStdString(kind)).arg(i).arg(kind == "wav" ? "wav" : "mp4"),
                    spec);
            return 0;
        }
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
