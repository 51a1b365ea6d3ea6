// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// quobo-convert [-i NAME=VALUE]... INPUT [-o NAME=VALUE]... OUTPUT
// Converts one file with the converter component. The -i values are the input's option lines,
// the -o values the output's. Progress goes to stdout (one line kept up to date on a terminal,
// a line per report otherwise), messages to stderr. Ctrl-C stops the conversion cleanly: what
// was written stays playable. The exit status is 0 only when the conversion finished.
//
// No application object: every call meant for the main thread runs where it is made, so the
// events come on the worker and the terminate threads; they only print and set flags.
#include "engine/MediaConverter.h"
#include "engine/libs/FFmpegLoader.h"
#include "engine/libs/FFmpegLogger.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int)
{
    g_interrupted = 1;
    // A second Ctrl-C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}

int Usage()
{
    std::fprintf(stderr, "usage: quobo-convert [-i NAME=VALUE]... INPUT [-o NAME=VALUE]... OUTPUT\n");
    return 2;
}

std::string ProgramFolder()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

std::string FormatTime(int64_t microseconds)
{
    if (microseconds < 0)
        return "N/A";
    const int64_t ms = microseconds / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", static_cast<long long>(ms / 3600000),
                  static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                  static_cast<long long>(ms % 1000));
    return text;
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
    TArguments args;
    if (!ParseArguments(argc, argv, args))
        return Usage();

    std::mutex printLock;
    FFLogger().SetLogLevel(TLogLevel::llWarning);
    FFLogger().OnLog = [&](TFFBaseComponent*, std::uint32_t, TLogLevel level, const std::string& text) {
        // The run's own error comes with its end below.
        if (level == TLogLevel::llQuiet || level > TLogLevel::llWarning)
            return;
        std::lock_guard<std::mutex> lock(printLock);
        std::fprintf(stderr, "%s%s", text.c_str(), !text.empty() && text.back() == '\n' ? "" : "\n");
    };

    TMediaConverter converter;
    if (!converter.LoadAVLib(ProgramFolder() + "/LibAV")) {
        std::fprintf(stderr, "%s\n", converter.LastErrMsg().c_str());
        return 1;
    }
    FFLogger().InstallLibraryLogHook();
    FFLogger().ApplyLogLevel();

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

    const bool terminal = isatty(STDOUT_FILENO) == 1;
    converter.OnProgress = [&](TCustomMediaConverter*, PProgressInfo p) {
        const double percent = p->TotalDuration > 0
            ? std::min(100.0, 100.0 * static_cast<double>(p->CurrentDuration) / static_cast<double>(p->TotalDuration))
            : 0.0;
        std::lock_guard<std::mutex> lock(printLock);
        std::printf("%s%5.1f%% fps=%d size=%lldkB time=%s bitrate=%.1fkbit/s%s", terminal ? "\r" : "", percent,
                    p->FPS < 0 ? 0 : p->FPS, static_cast<long long>(p->CurrentSize / 1024),
                    FormatTime(p->CurrentDuration).c_str(), p->BitRate, terminal ? "   " : "\n");
        std::fflush(stdout);
    };
    std::atomic<bool> ended{false};
    TTerminateInfo result;
    std::mutex resultLock;
    converter.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
        if (info.TaskIndex == 0) {
            std::lock_guard<std::mutex> lock(resultLock);
            result = info;
        }
        if (info.TaskIndex == -1)
            ended = true;
    };

    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);

    converter.StartTask(1);
    bool stopping = false;
    while (!ended) {
        if (g_interrupted && !stopping) {
            stopping = true;
            converter.StopTask(true);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    converter.ClearTasks(); // waits for the notifications under way

    std::lock_guard<std::mutex> lock(resultLock);
    if (terminal)
        std::printf("\n");
    if (result.Finished) {
        std::printf("done: %s\n", args.Output.c_str());
        return 0;
    }
    if (result.Exception)
        std::fprintf(stderr, "failed: %s\n", result.ExceptionMsg.c_str());
    else
        std::fprintf(stderr, "stopped: %s is shorter than the input\n", args.Output.c_str());
    return 1;
}
