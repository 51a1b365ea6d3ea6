// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "ConsoleRun.h"

#include "engine/MediaConverter.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegLogger.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>

namespace console {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int signal)
{
    g_interrupted = 1;
    std::signal(signal, SIG_DFL);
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

} // namespace

std::string ProgramFolder()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

void InstallLogger(std::mutex& printLock, bool verbose)
{
    const TLogLevel shown = verbose ? TLogLevel::llInfo : TLogLevel::llWarning;
    FFLogger().SetLogLevel(shown);
    FFLogger().OnLog = [&printLock, shown](TFFBaseComponent*, std::uint32_t, TLogLevel level, const std::string& text) {
        // A run's own error comes with its end.
        if (level == TLogLevel::llQuiet || level > shown)
            return;
        std::lock_guard<std::mutex> lock(printLock);
        std::fprintf(stderr, "%s%s", text.c_str(), !text.empty() && text.back() == '\n' ? "" : "\n");
    };
}

void InstallInterruptHandler()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // A terminal closing (SIGHUP) and a polite kill (SIGTERM) stop as Ctrl-C does.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

std::vector<TTerminateInfo> RunJobs(TMediaConverter& converter, std::mutex& printLock,
                                    const std::function<std::string(int)>& label, int concurrency,
                                    const std::function<bool()>& feed,
                                    const std::function<int64_t(int, int64_t)>& length)
{
    const bool terminal = isatty(STDOUT_FILENO) == 1;
    converter.OnProgress = [&](TCustomMediaConverter*, PProgressInfo p) {
        const int64_t total = length ? length(p->TaskIndex, p->TotalDuration) : p->TotalDuration;
        const double percent = total > 0
            ? std::min(100.0, 100.0 * static_cast<double>(p->CurrentDuration) / static_cast<double>(total))
            : 0.0;
        const std::string name = label(p->TaskIndex);
        std::lock_guard<std::mutex> lock(printLock);
        std::printf("%s%s%5.1f%% fps=%d size=%lldkB time=%s bitrate=%.1fkbit/s%s", terminal ? "\r" : "",
                    name.empty() ? "" : (name + ": ").c_str(), percent, p->FPS < 0 ? 0 : p->FPS,
                    static_cast<long long>(p->CurrentSize / 1024), FormatTime(p->CurrentDuration).c_str(),
                    p->BitRate, terminal ? "   " : "\n");
        std::fflush(stdout);
    };
    bool ended = false;
    std::condition_variable changed; // a job ended, or the batch did
    std::map<int, TTerminateInfo> results;
    std::mutex resultLock;
    converter.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
        std::lock_guard<std::mutex> lock(resultLock);
        if (info.TaskIndex >= 0)
            results[info.TaskIndex] = info;
        else
            ended = true;
        changed.notify_all();
    };

    concurrency = std::max(1, concurrency);
    bool feeding = static_cast<bool>(feed);
    if (feeding)
        converter.StartFeeding(concurrency);
    else
        converter.StartTask(concurrency);
    // Each job is set up while the ones before it run, with as many set up ahead as run at once.
    auto moreWanted = [&] { return feeding && converter.WaitingTasks() < concurrency; };
    // A change wakes the wait at once; the short time-out only serves to notice a signal, whose
    // handler may not touch a condition variable.
    bool stopping = false;
    {
        std::unique_lock<std::mutex> lock(resultLock);
        while (!ended) {
            if (g_interrupted && !stopping) {
                stopping = true;
                lock.unlock();
                converter.StopTask(true);
                if (feeding) {
                    feeding = false;
                    converter.EndFeeding();
                }
                lock.lock();
                continue;
            }
            if (moreWanted()) {
                lock.unlock();
                feeding = feed();
                if (feeding)
                    converter.FeedTasks();
                else
                    converter.EndFeeding();
                lock.lock();
                continue;
            }
            changed.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
    const int count = converter.TasksCount();
    converter.ClearTasks(); // waits for the notifications under way
    converter.OnProgress = nullptr;
    converter.OnTerminate = nullptr;
    if (terminal) {
        std::lock_guard<std::mutex> lock(printLock);
        std::printf("\n");
    }
    std::lock_guard<std::mutex> lock(resultLock);
    std::vector<TTerminateInfo> inOrder(static_cast<size_t>(count));
    for (const auto& [task, info] : results)
        if (task < count)
            inOrder[static_cast<size_t>(task)] = info;
    return inOrder;
}

int64_t DurationOption(const std::string& lines, const std::string& name)
{
    int64_t found = 0;
    size_t start = 0;
    while (start < lines.size()) {
        const size_t end = std::min(lines.find('\n', start), lines.size());
        const std::string line = lines.substr(start, end - start);
        const size_t equals = line.find('=');
        int64_t microseconds = 0;
        if (equals != std::string::npos && line.compare(0, equals, name) == 0 && equals == name.size())
            found = lav::av_parse_time(&microseconds, line.c_str() + equals + 1, 1) < 0 ? 0 : microseconds;
        start = end + 1;
    }
    return found;
}

std::string StoppedText(const TTerminateInfo& info, const std::string& output)
{
    if (!info.ExceptionMsg.empty())
        return info.ExceptionMsg;
    std::error_code error;
    // A job the stop reached before its turn wrote nothing.
    return std::filesystem::exists(output, error) ? output + " is shorter than the input" : "not converted";
}

} // namespace console
