// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// quobo-probe FILE...: what the media probe reads from each file. Errors go to stderr; the
// exit status is 0 only when every file was read.
#include "engine/libs/FFmpegException.h"
#include "engine/libs/FFmpegLoader.h"
#include "probe/AVProbe.h"
#include "probe/ProbeText.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <clocale>
#include <cstdio>

namespace {
void PrintTag(const char* name, const std::string& value)
{
    if (!value.empty())
        std::printf("  %s: %s\n", name, value.c_str());
}

void PrintStreams(TAVProbe& probe)
{
    for (int i = 0; i < probe.StreamCount(); ++i) {
        if (probe.IsVideoStream(i)) {
            TVideoStreamInfo video;
            probe.GetVideoStreamInfo(i, video);
            std::printf("  Stream #%d video: %s, %dx%d, %d/%d fps", i, video.CodecName.c_str(),
                        video.Width, video.Height, video.FrameRateNum, video.FrameRateDen);
            if (!video.Language.empty())
                std::printf(", language %s", video.Language.c_str());
            std::printf("\n");
        } else if (probe.IsAudioStream(i)) {
            TAudioStreamInfo audio;
            probe.GetAudioStreamInfo(i, audio);
            std::printf("  Stream #%d audio: %s, %d Hz, %d channels", i, audio.CodecName.c_str(),
                        audio.SampleRate, audio.Channels);
            if (!audio.Language.empty())
                std::printf(", language %s", audio.Language.c_str());
            std::printf("\n");
        } else {
            std::printf("  Stream #%d other\n", i);
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QStringList files = app.arguments().mid(1);
    const bool fullText = !files.isEmpty() && files.front() == QStringLiteral("--text");
    if (fullText)
        files.removeFirst();
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: quobo-probe [--text] FILE...\n");
        return 2;
    }
    const QString libraries = QCoreApplication::applicationDirPath() + QStringLiteral("/LibAV");
    if (!LoadAVLib(ConverterLibraries, QFile::encodeName(libraries).toStdString())) {
        std::fprintf(stderr, "%s\n", FFLoader().LastError().c_str());
        return 2;
    }

    int failures = 0;
    TAVProbe probe;
    for (const QString& file : files) {
        if (!probe.OpenFile(file)) {
            std::fprintf(stderr, "%s\n", probe.LastError().c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", file.toUtf8().constData());
        if (fullText) {
            std::fputs(probe.GetInfoText().c_str(), stdout);
            continue;
        }
        TFileStreamInfo info;
        probe.GetFileStreamInfo(info);
        std::printf("  Container: %s\n", probe.FormatName().c_str());
        std::printf("  Duration: %s\n",
                    info.Duration < 0 ? "N/A" : FormatDuration(info.Duration).c_str());
        if (info.BitRate > 0)
            std::printf("  Bit Rate: %d kb/s\n", info.BitRate / 1000);
        else
            std::printf("  Bit Rate: N/A\n");
        PrintTag("Title", info.Title);
        PrintTag("Author", info.Author);
        PrintTag("Album", info.Album);
        PrintTag("Genre", info.Genre);
        PrintTag("Comment", info.Comment);
        PrintTag("Copyright", info.Copyright);
        PrintStreams(probe);
    }
    probe.CloseFile();
    return failures == 0 ? 0 : 1;
}
