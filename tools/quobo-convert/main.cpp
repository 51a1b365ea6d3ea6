// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// quobo-convert [-i NAME=VALUE]... INPUT [-o NAME=VALUE]... OUTPUT
// quobo-convert --profile CODE [--outdir DIR] [--settings FILE] FILE...
// The first form converts one file with the converter component. The -i values are the
// input's option lines, the -o values the output's. Progress goes to stdout (one line kept up
// to date on a terminal, a line per report otherwise), messages to stderr. Ctrl-C stops the
// conversion cleanly: what was written stays playable. The exit status is 0 only when the
// conversion finished.
// The second form converts files with a profile of the catalogue, as the window would (see
// ProfileBatch.h).
//
// No application object: every call meant for the main thread runs where it is made, so the
// events come on the worker and the terminate threads; they only print and set flags.
#include "ConsoleRun.h"
#include "ProfileBatch.h"
#include "engine/MediaConverter.h"
#include "engine/libs/FFmpegLoader.h"
#include "engine/libs/FFmpegLogger.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <sys/stat.h>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: quobo-convert [-i NAME=VALUE]... INPUT [-o NAME=VALUE]... OUTPUT\n"
                         "       quobo-convert --profile CODE [--outdir DIR] [--settings FILE] FILE...\n");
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
    if (argc > 1 && std::strcmp(argv[1], "--profile") == 0) {
        TProfileArguments profileArgs;
        if (!ParseProfileArguments(argc, argv, profileArgs))
            return Usage();
        return RunProfileBatch(profileArgs);
    }
    TArguments args;
    if (!ParseArguments(argc, argv, args))
        return Usage();

    std::mutex printLock;
    console::InstallLogger(printLock);
    TMediaConverter converter;
    if (!converter.LoadAVLib(console::ProgramFolder() + "/LibAV")) {
        std::fprintf(stderr, "%s\n", converter.LastErrMsg().c_str());
        return 1;
    }
    FFLogger().InstallLibraryLogHook();
    FFLogger().ApplyLogLevel();

    // A named pipe or a socket would keep the library waiting for a writer that never comes.
    struct stat info {};
    if (::stat(args.Input.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISBLK(info.st_mode)
        && !S_ISCHR(info.st_mode)) {
        std::fprintf(stderr, "%s: not a regular file or a device\n", args.Input.c_str());
        return 1;
    }
    TInputOptions input;
    input.ExtOptions = args.InputLines;
    if (converter.AddTask(args.Input, &input) < 0) {
        std::fprintf(stderr, "%s: %s\n", args.Input.c_str(), converter.LastErrMsg().c_str());
        return 1;
    }
    TOutputOptions output;
    output.ExtOptions = args.OutputLines;
    if (!converter.SetOutputFile(0, args.Output, &output)) {
        std::fprintf(stderr, "%s: %s\n", args.Output.c_str(), converter.LastErrMsg().c_str());
        return 1;
    }

    console::InstallInterruptHandler();
    const TTerminateInfo result = console::RunJobs(converter, printLock, [](int) { return std::string(); }).at(0);
    if (result.Finished) {
        std::printf("done: %s\n", args.Output.c_str());
        return 0;
    }
    if (result.Exception)
        std::fprintf(stderr, "failed: %s\n", result.ExceptionMsg.c_str());
    else
        std::fprintf(stderr, "stopped: %s\n", console::StoppedText(result, args.Output).c_str());
    return 1;
}
