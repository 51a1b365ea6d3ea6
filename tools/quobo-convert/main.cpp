// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// quobo-convert [OPTION]... [-i NAME=VALUE]... INPUT [-o NAME=VALUE]... OUTPUT
// quobo-convert [OPTION]... --profile CODE [--outdir DIR] [--settings FILE] [--jobs N]
//               [--quality N | --target-size SIZE | --batch-size SIZE] [--output-name TEMPLATE [--skip-existing]]
//               FILE...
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
#include "GnuArguments.h"
#include "OptionNames.h"
#include "ProfileBatch.h"
#include "ToolText.h"
#include "core/Settings.h"
#include "engine/MediaConverter.h"
#include "engine/PartFileName.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "jobs/ProgressText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: quobo-convert [-v] [-y] [--progress=FORM] [--audio-lang LANGS] [-i NAME=VALUE]... INPUT [-o NAME=VALUE]... OUTPUT\n"
    "       quobo-convert [-v] [--progress=FORM] --profile CODE [--outdir DIR] [--settings FILE] [--jobs N] [--audio-lang LANGS] [--quality N | --target-size SIZE | --batch-size SIZE] [--output-name TEMPLATE [--skip-existing]] FILE...\n";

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
    "An existing OUTPUT is replaced only with -y. OUTPUT \"-\" (or pipe:1) writes to stdout, for a\n"
    "format that can be written front to back (-o f=mpegts, matroska, webm, nut, ogg, flv, mp3 and\n"
    "the like; mp4 with -o movflags=frag_keyframe+empty_moov); progress then goes to stderr.\n"
    "Progress goes to stdout, messages to stderr.\n"
    "\n"
    "With --progress=json every progress report is a JSON object on a line of its own:\n"
    "{\"type\":\"progress\",\"file\":...,\"percent\":...,\"fps\":...,\"time\":...,\"size\":...,\"speed\":...,\"eta\":...},\n"
    "and each file's end one {\"type\":\"result\",\"file\":...,\"status\":...,\"output\":...,\"message\":...}\n"
    "as soon as that file ends (status done, failed or stopped).\n"
    "\n"
    "Ctrl-C, SIGTERM, SIGHUP and a reader of stdout that goes away stop cleanly: what was written\n"
    "stays playable as NAME_(partial).EXT beside OUTPUT (the profile form removes it), and a file\n"
    "that already had the output's name is never replaced. A second\n"
    "Ctrl-C ends at once and removes the unfinished output. A write past the file-size limit\n"
    "fails the file with \"File too large\".\n"
    "\n"
    "Options:\n"
    "  -i NAME=VALUE     an option of the input (before INPUT)\n"
    "  -o NAME=VALUE     an option of the output (after INPUT), e.g. -o vcodec=libx264 -o b=4000k\n"
    "  --profile CODE    the profile's number (its section in the profile file, e.g. 0 for FLV)\n"
    "  --outdir DIR      output folder of the profile form (default: the settings' output folder,\n"
    "                    else $HOME/videoconverter)\n"
    "  --settings FILE   settings file to read the profile's values from (only read)\n"
    "  --jobs N          files converted at once in the profile form (default 1)\n"
    "  --output-name TEMPLATE  each output's name in the profile form, exactly: {base} is the\n"
    "                    file's name without extension, {ext} the profile's extension, {profile}\n"
    "                    its code, e.g. {base}.{ext}; a stopped output is removed, and a file\n"
    "                    whose output exists fails (default: NAME_(new).EXT, numbered when taken)\n"
    "  --skip-existing   with --output-name: a file whose output exists is skipped (a re-run\n"
    "                    converts only what is missing)\n"
    "  --quality N       the profile form encodes the picture at a constant quality N on the\n"
    "                    encoder's scale (H.264 and H.265 0-51, e.g. 23; VP9 and AV1 0-63; others\n"
    "                    1-31) in place of the profile's bit rate\n"
    "  --target-size SIZE  the profile form makes each file at most SIZE: 25M, 700MB, 4.7G (powers\n"
    "                    of 1000), 1.5GiB (of 1024), or a bare number of megabytes; a file that\n"
    "                    cannot be made that small fails and leaves nothing\n"
    "  --batch-size SIZE  the profile form makes all files together at most SIZE (one disc, e.g.\n"
    "                    4.7G): every file is opened first, the size is shared among them by their\n"
    "                    length, and what a file leaves unused goes to the files after it; the files\n"
    "                    convert one at a time (--jobs does not apply). A size the files' sound\n"
    "                    fills, or that leaves a picture too few bits, fails every file before any\n"
    "                    is converted. Without --target-size or --batch-size, a disc profile (DVD,\n"
    "                    SVCD, VCD) in the file size mode of the settings takes its size for the\n"
    "                    whole batch, as the window does, unless \"Whole batch\" was unchecked\n"
    "  --audio-lang LANGS  the sound track to convert when a file has several, by language: codes\n"
    "                    of two or three letters in order of preference, e.g. eng or ger,eng;\n"
    "                    \"\" means the file's default track. The profile form takes it in place\n"
    "                    of the settings' AudioLanguage (default: the file's default track)\n"
    "  -y, --overwrite   replace an existing OUTPUT (the INPUT OUTPUT form)\n"
    "  --progress=FORM   human (the default: a line per report) or json (a JSON object per line)\n"
    "  -v, --verbose     the libraries' information lines too (warnings and errors always)\n"
    "  -h, --help        this text\n"
    "  --version         the program's version\n"
    "  --                what follows are file names, even when they begin with \"-\"\n"
    "\n"
    "Options that take a value take it as the next argument or after \"=\" (--jobs=4).\n"
    "\n"
    "Exit status: 0 when every file converted, 1 when one did not or the codec libraries cannot\n"
    "be loaded, 2 for a usage error.\n"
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
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (arg == "-i" || arg == "-o")) {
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
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            return false;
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

// The value of the last NAME=VALUE line of lines named name; empty when there is none.
std::string LastValue(const std::string& lines, const std::string& name)
{
    std::string value;
    size_t start = 0;
    while (start < lines.size()) {
        const size_t end = std::min(lines.find('\n', start), lines.size());
        if (lines.compare(start, name.size() + 1, name + "=") == 0)
            value = lines.substr(start + name.size() + 1, end - start - name.size() - 1);
        start = end + 1;
    }
    return value;
}

// Why the output's format cannot be written to a pipe; empty when it can. Formats that write
// front to back and never go back to fill in a header or an index.
std::string StreamRefusal(const std::string& outputLines)
{
    static const std::set<std::string> kStreamable = {
        "mpegts", "matroska", "webm", "nut", "ogg", "oga", "opus", "flv", "mp3", "adts", "ac3", "eac3",
        "flac", "mpeg", "vob", "mpeg1video", "mpeg2video", "h264", "hevc", "m4v", "mjpeg", "yuv4mpegpipe",
        "s16le", "s16be", "f32le", "u8", "wav", "au"};
    const std::string format = LastValue(outputLines, "f");
    if (format.empty())
        return "a pipe has no file name to tell the format by: give it with -o f=NAME (e.g. f=mpegts)";
    if (kStreamable.count(format) != 0)
        return {};
    const std::string movflags = LastValue(outputLines, "movflags");
    const bool fragmented = movflags.find("frag_keyframe") != std::string::npos
        && movflags.find("empty_moov") != std::string::npos;
    if ((format == "mp4" || format == "mov" || format == "ipod" || format == "ismv") && fragmented)
        return {};
    return "the " + format + " format cannot be written to a pipe (it goes back to finish the file); "
        + "use f=mpegts, matroska, webm, nut, ogg or flv"
        + (format == "mp4" || format == "mov" ? ", or -o movflags=frag_keyframe+empty_moov" : "");
}

} // namespace

int main(int argc, char** argv)
{
    // "--name=value" read as "--name value"; a switch given a value is refused.
    tooltext::TGnuArguments gnu(argc, argv,
                                {"--audio-lang", "--progress", "--profile", "--outdir", "--settings", "--jobs", "--output-name",
                                 "--quality", "--target-size", "--batch-size"},
                                {"--help", "--version", "--verbose", "--overwrite", "--skip-existing"});
    if (!gnu.Error().empty())
        return Usage(gnu.Error());
    argc = gnu.Count();
    argv = gnu.Values();
    // The switches of both forms are taken out before the forms are read.
    bool verbose = false, overwrite = false, profileForm = false;
    console::TReporting reporting;
    std::optional<std::string> audioLanguage; // normalized; unset: not given
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            rest.insert(rest.end(), argv + i, argv + argc);
            break;
        }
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
        } else if (arg == "-y" || arg == "--overwrite") {
            overwrite = true;
        } else if (arg == "--audio-lang" || arg == "--progress") {
            if (i + 1 >= argc)
                return Usage(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--progress") {
                if (value != "json" && value != "human")
                    return Usage("--progress " + value + ": the form is human or json");
                reporting.Json = value == "json";
                continue;
            }
            QString languages;
            if (!settings::NormalizeAudioLanguages(QString::fromLocal8Bit(value.c_str()), languages))
                return Usage("--audio-lang " + value
                             + ": give language codes of two or three letters separated by commas, e.g. eng or ger,eng");
            audioLanguage = languages.toStdString();
        } else {
            profileForm = profileForm || arg == "--profile";
            rest.push_back(argv[i]);
        }
    }
    argc = static_cast<int>(rest.size());
    argv = rest.data();
    // The AV1 encoder prints its information lines itself, past the library's log; without -v
    // only its warnings and errors, unless the user set its level.
    if (!verbose)
        setenv("SVT_LOG", "2", 0);

    if (profileForm) {
        if (overwrite)
            return Usage("-y: the profile form never replaces a file");
        TProfileArguments profileArgs;
        std::string error;
        if (!ParseProfileArguments(argc, argv, profileArgs, error))
            return Usage(error);
        profileArgs.Verbose = verbose;
        profileArgs.AudioLanguage = audioLanguage;
        console::SetReporting(reporting);
        return RunProfileBatch(profileArgs);
    }
    TArguments args;
    if (!ParseArguments(argc, argv, args))
        return Usage();
    // A pipe to stdout takes the output; progress and the result line go to stderr then.
    const bool toStdout = args.Output == "-" || IsStreamOutputName(args.Output);
    if (args.Output == "-")
        args.Output = "pipe:1";
    if (toStdout) {
        if (const std::string refusal = StreamRefusal(args.OutputLines); !refusal.empty())
            return Usage(args.Output + ": " + refusal);
        reporting.Stream = stderr;
    }
    console::SetReporting(reporting);
    std::FILE* const report = reporting.Stream;
    std::error_code missing;
    if (!toStdout && !overwrite && std::filesystem::exists(std::filesystem::symlink_status(args.Output, missing))) {
        std::fprintf(stderr, "quobo-convert: %s exists; give -y (--overwrite) to replace it\n", args.Output.c_str());
        return 1;
    }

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
    const int partTicket = console::WatchPartFile(args.Output);
    // A part of the source ("ss", "t") is measured against its own length.
    const int64_t start = console::DurationOption(args.InputLines, "ss");
    const int64_t length = console::DurationOption(args.OutputLines, "t");
    // Human lines name no file (there is one); a JSON line names the input.
    const std::string label = reporting.Json ? args.Input : std::string();
    const TTerminateInfo result = console::RunJobs(
        converter, printLock, [&label](int) { return label; }, 1, {},
        [start, length](int, int64_t total) { return JobLength(total, start, length); }).at(0);
    console::ForgetPartFile(partTicket);
    const std::string outputFile = toStdout ? std::string() : args.Output;
    std::string status, message;
    if (result.Finished) {
        status = "done";
        if (!reporting.Json)
            std::fprintf(report, "done: %s\n", args.Output.c_str());
    } else if (result.Exception) {
        status = "failed";
        message = tooltext::WithoutLead(args.Output, result.ExceptionMsg);
        std::fprintf(stderr, "failed: %s\n", tooltext::FileMessage(args.Output, result.ExceptionMsg).c_str());
    } else {
        status = "stopped";
        message = toStdout ? std::string("the output stopped early") : console::StoppedText(result, args.Output);
        std::fprintf(stderr, "stopped: %s\n", message.c_str());
    }
    if (reporting.Json)
        std::fprintf(report, "%s\n", console::ResultJson(args.Input, status, outputFile, message).c_str());
    std::fflush(report);
    return result.Finished ? 0 : 1;
}
