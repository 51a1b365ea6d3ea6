// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// quobo-convert [-v] [--audio-lang LANGS] [-i NAME=VALUE]... INPUT [-o NAME=VALUE]... OUTPUT
// quobo-convert [-v] --profile CODE [--outdir DIR] [--settings FILE] [--jobs N] [--audio-lang LANGS]
//               [--quality N | --target-size SIZE] FILE...
// The first form converts one file with the converter component. The -i values are the
// input's option lines, the -o values the output's; --audio-lang names the sound languages
// the input prefers (both forms). Progress goes to stdout (one line kept up
// to date on a terminal, a line per report otherwise), messages to stderr. Ctrl-C stops the
// conversion cleanly: what was written stays playable. The exit status is 0 only when the
// conversion finished. An option name that neither the engine nor the libraries know is
// refused (exit status 2) rather than passed over.
// The second form converts files with a profile of the catalogue, as the window would (see
// ProfileBatch.h).
//
// No application object: every call meant for the main thread runs where it is made, so the
// events come on the worker and the terminate threads; they only print and set flags.
#include "ConsoleRun.h"
#include "OptionNames.h"
#include "ProfileBatch.h"
#include "ToolText.h"
#include "core/Settings.h"
#include "engine/MediaConverter.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "jobs/ProgressText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: quobo-convert [-v] [--audio-lang LANGS] [-i NAME=VALUE]... INPUT [-o NAME=VALUE]... OUTPUT\n"
    "       quobo-convert [-v] --profile CODE [--outdir DIR] [--settings FILE] [--jobs N] [--audio-lang LANGS] [--quality N | --target-size SIZE] FILE...\n";

// The manual page is made from this text at build time (cmake/HelpToMan.cmake): its first line
// names the program, blank lines part paragraphs, a line ending in ":" starts a section whose
// entries are "  TERM  text" lines, and "Exit status:" is a section of its own.
const char* const kHelp =
    "Converts media files with the engine's options or with a profile of the catalogue.\n"
    "\n"
    "The profile form converts each FILE as the desktop program would: CODE is the number in the\n"
    "section names of the profile parameter file (0 for FLV, 1 for iPod H.264, 2700 for MP3, 2800\n"
    "to 2805 for the modern formats). The profile's values come from the settings file, which is\n"
    "only read; a profile never adjusted converts with its own defaults. One line is printed per\n"
    "file: \"FILE -> done: OUTPUT\", \"FILE -> failed: REASON\" or \"FILE -> stopped: ...\".\n"
    "\n"
    "The other form converts INPUT into OUTPUT with engine options, e.g. -o vcodec=libx264\n"
    "-o s=640x360; an option name that neither the engine nor the codec libraries know is refused.\n"
    "Progress goes to stdout, messages to stderr.\n"
    "\n"
    "Ctrl-C, SIGTERM and SIGHUP stop cleanly: what was written stays playable, and a file that\n"
    "already had the output's name is never replaced.\n"
    "\n"
    "Options:\n"
    "  -i NAME=VALUE     an option of the input (before INPUT)\n"
    "  -o NAME=VALUE     an option of the output (after INPUT), e.g. -o vcodec=libx264 -o b=4000k\n"
    "  --profile CODE    the profile's number (its section in the profile file, e.g. 0 for FLV)\n"
    "  --outdir DIR      output folder of the profile form (default: the settings' output folder,\n"
    "                    else $HOME/videoconverter)\n"
    "  --settings FILE   settings file to read the profile's values from (only read)\n"
    "  --jobs N          files converted at once in the profile form (default 1)\n"
    "  --quality N       the profile form encodes the picture at a constant quality N on the\n"
    "                    encoder's scale (H.264 and H.265 0-51, e.g. 23; VP9 and AV1 0-63; others\n"
    "                    1-31) in place of the profile's bit rate\n"
    "  --target-size SIZE  the profile form makes each file at most SIZE: 25M, 700MB, 4.7G (powers\n"
    "                    of 1000), 1.5GiB (of 1024), or a bare number of megabytes; a file that\n"
    "                    cannot be made that small fails and leaves nothing\n"
    "  --audio-lang LANGS  the sound track to convert when a file has several, by language: codes\n"
    "                    of two or three letters in order of preference, e.g. eng or ger,eng;\n"
    "                    \"\" means the file's default track. The profile form takes it in place\n"
    "                    of the settings' AudioLanguage (default: the file's default track)\n"
    "  -v, --verbose     the libraries' information lines too (warnings and errors always)\n"
    "  -h, --help        this text\n"
    "  --version         the program's version\n"
    "\n"
    "Exit status: 0 when every file converted, 1 when one did not, 2 for a usage error.\n"
    "\n"
    "Files:\n"
    "  PREFIX/share/quobo/       the profile parameter files of a copy installed in PREFIX\n"
    "  $XDG_CONFIG_HOME/quobo/   the settings file (quobomovflvconverter.ini) of an installed\n"
    "                            copy; a build keeps it beside the program\n";

int Usage(const std::string& error = std::string())
{
    if (!error.empty())
        std::fprintf(stderr, "quobo-convert: %s\n", error.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

struct TArguments {
    std::string Input, Output;
    std::string InputLines, OutputLines;
};

bool ParseArguments(int argc, char** argv, TArguments& args)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-i" || arg == "-o") {
            if (i + 1 >= argc || std::strchr(argv[i + 1], '=') == nullptr)
                return false;
            // -i lines belong to the input until it is named, -o lines to the output.
            if (arg == "-i" && !args.Input.empty())
                return false;
            if (arg == "-o" && args.Input.empty())
                return false;
            std::string& lines = arg == "-i" ? args.InputLines : args.OutputLines;
            lines += argv[++i];
            lines += "\n";
        } else if (args.Input.empty()) {
            args.Input = arg;
        } else if (args.Output.empty()) {
            args.Output = arg;
        } else {
            return false;
        }
    }
    return !args.Input.empty() && !args.Output.empty();
}

} // namespace

int main(int argc, char** argv)
{
    // The switches of both forms are taken out before the forms are read.
    bool verbose = false;
    std::optional<std::string> audioLanguage; // normalized; unset: not given
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("%s\n", tooltext::VersionLine("quobo-convert").c_str());
            return 0;
        }
        if (arg == "-v" || arg == "--verbose") {
            verbose = true;
        } else if (arg == "--audio-lang") {
            if (i + 1 >= argc)
                return Usage("--audio-lang needs a value");
            QString languages;
            if (!settings::NormalizeAudioLanguages(QString::fromLocal8Bit(argv[++i]), languages))
                return Usage(std::string("--audio-lang ") + argv[i]
                             + ": give language codes of two or three letters separated by commas, e.g. eng or ger,eng");
            audioLanguage = languages.toStdString();
        } else {
            rest.push_back(argv[i]);
        }
    }
    argc = static_cast<int>(rest.size());
    argv = rest.data();
    // The AV1 encoder prints its information lines itself, past the library's log; without -v
    // only its warnings and errors, unless the user set its level.
    if (!verbose)
        setenv("SVT_LOG", "2", 0);

    if (argc > 1 && std::string(argv[1]).rfind("--", 0) == 0) {
        TProfileArguments profileArgs;
        std::string error;
        if (!ParseProfileArguments(argc, argv, profileArgs, error))
            return Usage(error);
        profileArgs.Verbose = verbose;
        profileArgs.AudioLanguage = audioLanguage;
        return RunProfileBatch(profileArgs);
    }
    TArguments args;
    if (!ParseArguments(argc, argv, args))
        return Usage();

    std::mutex printLock;
    console::InstallLogger(printLock, verbose);
    TMediaConverter converter;
    if (!converter.LoadAVLib(console::ProgramFolder() + "/LibAV")) {
        std::fprintf(stderr, "%s\n", converter.LastErrMsg().c_str());
        return 1;
    }
    FFLogger().InstallLibraryLogHook();
    FFLogger().ApplyLogLevel();

    for (const std::string* lines : {&args.InputLines, &args.OutputLines}) {
        size_t start = 0;
        while (start < lines->size()) {
            const size_t end = lines->find('\n', start);
            const std::string line = lines->substr(start, end - start);
            const std::string name = line.substr(0, line.find('='));
            if (!IsKnownOptionName(name))
                return Usage("unknown option name \"" + name + "\" in " + (lines == &args.InputLines ? "-i " : "-o ") + line);
            start = end == std::string::npos ? lines->size() : end + 1;
        }
    }

    // The engine refuses a named pipe or a socket itself, with the file's name.
    TInputOptions input;
    input.ExtOptions = args.InputLines;
    input.PreferredAudioLanguage = audioLanguage.value_or(std::string());
    if (converter.AddTask(args.Input, &input) < 0) {
        std::fprintf(stderr, "%s\n", tooltext::FileMessage(args.Input, converter.LastErrMsg()).c_str());
        return 1;
    }
    TOutputOptions output;
    output.ExtOptions = args.OutputLines;
    if (!converter.SetOutputFile(0, args.Output, &output)) {
        std::fprintf(stderr, "%s\n", tooltext::FileMessage(args.Output, converter.LastErrMsg()).c_str());
        return 1;
    }

    console::InstallInterruptHandler();
    // A part of the source ("ss", "t") is measured against its own length.
    const int64_t start = console::DurationOption(args.InputLines, "ss");
    const int64_t length = console::DurationOption(args.OutputLines, "t");
    const TTerminateInfo result = console::RunJobs(
        converter, printLock, [](int) { return std::string(); }, 1, {},
        [start, length](int, int64_t total) { return JobLength(total, start, length); }).at(0);
    if (result.Finished) {
        std::printf("done: %s\n", args.Output.c_str());
        return 0;
    }
    if (result.Exception)
        std::fprintf(stderr, "failed: %s\n", tooltext::FileMessage(args.Output, result.ExceptionMsg).c_str());
    else
        std::fprintf(stderr, "stopped: %s\n", console::StoppedText(result, args.Output).c_str());
    return 1;
}
