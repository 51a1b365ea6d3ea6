// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// quobo-probe [-v] [--text | --json] FILE...: what the media probe reads from each file. Errors
// go to stderr; the exit status is 0 only when every file was read, 2 for a usage error.
#include "GnuArguments.h"
#include "ProbeJson.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "probe/AVProbe.h"
#include "platform/FileNames.h"
#include "probe/ProbeText.h"
#include "probe/VideoFactsText.h"
#include "ToolText.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QStringList>

#include <clocale>
#include <cstdio>

namespace {
void PrintTag(const char* name, const std::string& value)
{
    // Tags the file does not set are left out of the summary instead of printed blank.
    if (!value.empty())
        std::printf("  %s: %s\n", name, value.c_str());
}

void PrintStreams(TAVProbe& probe)
{
    // Each stream index is printed, and streams that are neither video nor audio get a bare
    // "other" line, so the numbering stays continuous.
    for (int i = 0; i < probe.StreamCount(); ++i) {
        if (probe.IsVideoStream(i)) {
            TVideoStreamInfo video;
            probe.GetVideoStreamInfo(i, video);
            std::printf("  Stream #%d video: %s, %dx%d, %d/%d fps%s", i, video.CodecName.c_str(),
                        video.Width, video.Height, video.FrameRateNum, video.FrameRateDen,
                        VideoFactsText(video).c_str());
            if (video.AttachedPicture)
                std::printf(", cover picture");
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

const char* const kUsage = "usage: quobo-probe [-v] [--text | --json] FILE...\n";

// The manual page is made from this text at build time (cmake/HelpToMan.cmake); see the
// note in quobo-convert's main.cpp for its form.
const char* const kHelp =
    "Prints what the media probe reads from each file: container, length, bit rate, tags and\n"
    "streams.\n"
    "\n"
    "For each FILE the summary names its container, duration, bit rate and tags, and the codec,\n"
    "size, frame rate, sample rate, channels and language of each stream, as the desktop\n"
    "program's file information shows them; a video stream also its pixel shape (SAR, DAR), the\n"
    "clockwise turn that shows it upright, its interlacing, its colours (primaries, transfer,\n"
    "matrix, range) and HDR. A file that cannot be read is reported on stderr with\n"
    "the reason, and the others are still read.\n"
    "\n"
    "Options:\n"
    "  --text          the probe's full text instead of the summary\n"
    "  --json          one JSON document for all the files: {\"files\":[...],\"errors\":[...]}\n"
    "                  with the container, duration, bit rate, tags, streams and chapters of\n"
    "                  each file (times in seconds, null when unknown)\n"
    "  -v, --verbose   the libraries' information lines too (warnings and errors always)\n"
    "  -h, --help      this text\n"
    "  --version       the program's version\n"
    "  --              what follows are file names, even when they begin with \"-\"\n"
    "\n"
    "Exit status: 0 when every file was read, 1 when one was not or the codec libraries cannot be\n"
    "loaded, 2 for a usage error.\n";

// Reports an optional reason, then the usage line, both on stderr. The return value 2 is the
// usage-error exit status that main passes straight back.
int Usage(const QString& error)
{
    if (!error.isEmpty())
        std::fprintf(stderr, "quobo-probe: %s\n", qPrintable(error));
    std::fputs(kUsage, stderr);
    return 2;
}

int main(int argc, char** argv)
{
    // The application object is made first because applicationDirPath, used below to find the
    // codec libraries, depends on it.
    QCoreApplication app(argc, argv);
    // Fixes the C library's numeric formatting to the "C" locale, so numbers formatted through it
    // use "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QStringList files;
    bool fullText = false, json = false, verbose = false, optionsEnd = false;
    tooltext::TGnuArguments gnu(argc, argv, {}, {"--help", "--version", "--text", "--json", "--verbose"});
    // Any argument error found by TGnuArguments ends the run as a usage error, before the options
    // are read.
    if (!gnu.Error().empty())
        return Usage(QString::fromStdString(gnu.Error()));
    // The names' own bytes, which need not be UTF-8: QCoreApplication::arguments() would
    // decode them lossily (see platform/FileNames.h).
    for (const QString& arg : FileNamesOfArguments(gnu.Count(), gnu.Values())) {
        // A lone "-" and everything after "--" are file names. Anything else starting with "-"
        // must be a known option.
        if (optionsEnd || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            files << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnd = true;
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == QLatin1String("--version")) {
            std::printf("%s\n", tooltext::VersionLine("quobo-probe").c_str());
            return 0;
        } else if (arg == QLatin1String("--text")) {
            fullText = true;
        } else if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("-v") || arg == QLatin1String("--verbose")) {
            verbose = true;
        } else {
            // The unknown argument goes through DisplayFileName because its bytes need not be
            // UTF-8.
            return Usage(QStringLiteral("unknown option ") + DisplayFileName(arg));
        }
    }
    // No file at all prints only the usage line, with no reason, and exits 2.
    if (files.isEmpty())
        return Usage(QString());
    if (fullText && json)
        return Usage(QStringLiteral("--text and --json exclude each other"));
    // The codec libraries are loaded from a LibAV directory beside the executable. encodeName
    // turns the path into the file-system bytes the loader expects. Failure exits 1 before any
    // file is opened.
    const QString libraries = QCoreApplication::applicationDirPath() + QStringLiteral("/LibAV");
    if (!LoadAVLib(ConverterLibraries, QFile::encodeName(libraries).toStdString())) {
        std::fprintf(stderr, "%s\n", FFLoader().LastError().c_str());
        return 1;
    }
    // The libraries' warnings and errors go to stderr, their information lines only with -v.
    // The probe's own failures are printed once, from its last error.
    const TLogLevel shown = verbose ? TLogLevel::llInfo : TLogLevel::llWarning;
    FFLogger().SetLogLevel(shown);
    FFLogger().ApplyLogLevel();
    // Only messages sent by the logger itself, not quiet, and at or within the chosen level reach
    // stderr. A newline is appended when the text lacks one, so each message ends its own line.
    FFLogger().OnLog = [shown](TFFBaseComponent* sender, std::uint32_t, TLogLevel level, const std::string& text) {
        if (sender == &FFLogger() && level != TLogLevel::llQuiet && level <= shown)
            std::fprintf(stderr, "%s%s", text.c_str(), !text.empty() && text.back() == '\n' ? "" : "\n");
    };

    int failures = 0;
    // One probe is reused for every file; each OpenFile replaces the previously opened one.
    TAVProbe probe;
    QJsonArray read, errors; // --json
    for (const QString& file : files) {
        // An unreadable file is reported on stderr in every mode. It is also recorded in the JSON
        // errors array, counted, and skipped, so the remaining files are still read.
        if (!probe.OpenFile(file)) {
            // The probe's text carries the name's bytes; it is shown as text.
            std::fprintf(stderr, "%s\n", DisplayText(tooltext::FileMessage(NativeFileName(file), probe.LastError())).c_str());
            errors.append(QJsonObject{
                {"file", DisplayFileName(file)},
                {"error", QString::fromStdString(DisplayText(tooltext::WithoutLead(NativeFileName(file), probe.LastError())))}});
            ++failures;
            continue;
        }
        // In JSON mode nothing is printed per file; the collected objects are written as one
        // document after the loop.
        if (json) {
            read.append(ProbeJson(file, probe));
            continue;
        }
        std::printf("%s\n", DisplayFileName(file).toUtf8().constData());
        if (fullText) {
            std::fputs(DisplayText(probe.GetInfoText()).c_str(), stdout);
            continue;
        }
        TFileStreamInfo info;
        probe.GetFileStreamInfo(info);
        std::printf("  Container: %s\n", probe.FormatName().c_str());
        // A negative duration means the probe could not tell the length.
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
    // The JSON document is written even when every file failed, then with an empty "files" array
    // and all the errors.
    if (json)
        std::fputs(QJsonDocument(QJsonObject{{"files", read}, {"errors", errors}}).toJson(QJsonDocument::Indented).constData(),
                   stdout);
    // A single unreadable file makes the exit status 1, though the others were still printed.
    return failures == 0 ? 0 : 1;
}
