// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "ConsoleRun.h"

#include "engine/MediaConverter.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegLogger.h"
#include "engine/PartFileName.h"
#include "jobs/JobPace.h"
#include "platform/FileNames.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace console {

namespace {

// Set by the signal handlers and only read elsewhere: RunJobs polls it in its wait loop, and
// OnInterrupt uses it to tell a first signal from a later one.
volatile std::sig_atomic_t g_interrupted = 0;
TReporting g_reporting;

// The part files a forced exit removes: a slot is written while its state is kWriting and
// read by the signal handler only when kReady.
constexpr int kPartSlots = 64;
enum : int { kFree, kWriting, kReady };
// Each slot goes kFree to kWriting (claimed by compare-exchange in WatchPartFile) to kReady once
// its name is copied, and back to kFree in ForgetPartFile; the handler unlinks only kReady slots,
// so it never reads a half-copied name.
std::atomic<int> g_partState[kPartSlots];
// 4096 bytes per slot including the terminating zero; WatchPartFile refuses longer names.
char g_partName[kPartSlots][4096];

// A first signal only sets the flag. Because OnBrokenPipe sets the same flag, a Ctrl-C after the
// reader of stdout went away already counts as the second signal.
void OnInterrupt(int signal)
{
    if (!g_interrupted) {
        g_interrupted = 1;
        return;
    }
    // The second one: what is under way is dropped, and the program ends by the signal.
    for (int i = 0; i < kPartSlots; ++i)
        if (g_partState[i].load() == kReady)
            ::unlink(g_partName[i]);
    // The default action goes back first so that raise ends the process with this signal's status
    // instead of entering this handler again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The reader of stdout went away: a stop, and every later write fails quietly with EPIPE.
void OnBrokenPipe(int)
{
    // Never forces an exit: it only marks the stop, and the next wait round in RunJobs carries it
    // out.
    g_interrupted = 1;
}

// Raw name bytes go through DisplayText before becoming a QString, so the JSON fields carry what
// DisplayText makes of them.
QString Text(const std::string& bytes)
{
    return QString::fromStdString(DisplayText(bytes));
}

// Compact output keeps each object on one line; the flush lets a reader see each line at once.
void PrintJson(const QJsonObject& object)
{
    std::fprintf(g_reporting.Stream, "%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
    std::fflush(g_reporting.Stream);
}

// Gives hours, minutes, seconds and milliseconds, with hours not wrapped: 3723456789 µs is 3723456
// ms, giving "01:02:03.456"; a negative time gives "N/A".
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

void SetReporting(const TReporting& reporting)
{
    g_reporting = reporting;
}

const TReporting& Reporting()
{
    return g_reporting;
}

std::string ResultJson(const std::string& file, const std::string& status, const std::string& output,
                       const std::string& message)
{
    // Empty output or message is left out of the object rather than written as an empty string.
    QJsonObject object{{"type", "result"}, {"file", Text(file)}, {"status", QString::fromStdString(status)}};
    if (!output.empty())
        object.insert("output", Text(output));
    if (!message.empty())
        object.insert("message", Text(message));
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// Returns -1, and nothing is removed on a forced exit, when output has no part name, the name does
// not fit a slot, or all 64 slots are taken.
int WatchPartFile(const std::string& output)
{
    const std::string part = PartFileName(output);
    if (part.empty() || part.size() >= sizeof g_partName[0])
        return -1;
    for (int i = 0; i < kPartSlots; ++i) {
        int expected = kFree;
        // The compare-exchange lets concurrent lanes claim slots without a lock, and no two get
        // the same slot.
        if (g_partState[i].compare_exchange_strong(expected, kWriting)) {
            std::memcpy(g_partName[i], part.c_str(), part.size() + 1);
            g_partState[i].store(kReady);
            return i;
        }
    }
    return -1;
}

void ForgetPartFile(int ticket)
{
    // Out-of-range tickets, including the -1 of an unwatched file, are ignored.
    if (ticket >= 0 && ticket < kPartSlots)
        g_partState[ticket].store(kFree);
}

std::string ProgramFolder()
{
    std::error_code error;
    // Reads the link through /proc, so on a failure the folder falls back to ".".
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
        // Log lines share printLock with the progress lines so the two never interleave; a newline
        // is added when the text lacks one.
        std::lock_guard<std::mutex> lock(printLock);
        std::fprintf(stderr, "%s%s", text.c_str(), !text.empty() && text.back() == '\n' ? "" : "\n");
    };
}

void InstallInterruptHandler()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    // SA_RESTART makes system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // A terminal closing (SIGHUP) and a polite kill (SIGTERM) stop as Ctrl-C does.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // SIGPIPE reuses the same flags and empty mask, with only the handler changed.
    action.sa_handler = OnBrokenPipe;
    sigaction(SIGPIPE, &action, nullptr);
    // Past the limit of `ulimit -f` a write fails with EFBIG, which the run reports.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<TTerminateInfo> RunJobs(TMediaConverter& converter, std::mutex& printLock,
                                    const std::function<std::string(int)>& label, int concurrency,
                                    const std::function<bool()>& feed,
                                    const std::function<int64_t(int, int64_t)>& length,
                                    const std::function<void(const TTerminateInfo&)>& jobEnded)
{
    using TClock = std::chrono::steady_clock;
    std::FILE* const stream = g_reporting.Stream;
    // Only human lines on a terminal are redrawn in place: "\r" first and trailing spaces to cover
    // a longer earlier line; otherwise each report gets its own line.
    const bool terminal = !g_reporting.Json && isatty(fileno(stream)) == 1;
    // Per job, under printLock: its pace and its last report.
    struct TSeen {
        TJobPace Pace;
        TProgressInfo Last;
        double LastPercent = 0;
    };
    const TClock::time_point started = TClock::now();
    std::map<int, TSeen> seen;
    // Always called under printLock. A final report says 100%; otherwise it is written over total,
    // capped at 100: 30 s of a 120 s total gives 25.0%, and an unknown total (0) gives 0%.
    auto print = [&](const TProgressInfo& p, bool final) {
        const int64_t total = length ? length(p.TaskIndex, p.TotalDuration) : p.TotalDuration;
        const double percent = final ? 100.0
            : total > 0 ? std::min(100.0, 100.0 * static_cast<double>(p.CurrentDuration) / static_cast<double>(total))
                        : 0.0;
        const std::string name = label(p.TaskIndex);
        TSeen& job = seen[p.TaskIndex];
        // The pace is fed seconds since the whole run started, not since this job began.
        job.Pace.Report(p.CurrentDuration, std::chrono::duration<double>(TClock::now() - started).count());
        job.Last = p;
        job.LastPercent = percent;
        if (!g_reporting.Json) {
            std::fprintf(stream, "%s%s%5.1f%% fps=%d size=%lldkB time=%s bitrate=%.1fkbit/s%s", terminal ? "\r" : "",
                         name.empty() ? "" : (name + ": ").c_str(), percent, p.FPS < 0 ? 0 : p.FPS,
                         static_cast<long long>(p.CurrentSize / 1024), FormatTime(p.CurrentDuration).c_str(),
                         p.BitRate, terminal ? "   " : "\n");
            std::fflush(stream);
            return;
        }
        // Speed and eta stay JSON null until the pace can give them; a final report sets eta to 0.
        const double speed = job.Pace.Speed();
        QJsonObject object{{"type", "progress"},
                           {"file", Text(name)},
                           {"percent", std::round(percent * 10) / 10},
                           {"fps", p.FPS < 0 ? 0 : p.FPS},
                           {"time", static_cast<double>(p.CurrentDuration) / 1e6},
                           {"size", static_cast<qint64>(p.CurrentSize)},
                           {"speed", speed > 0 ? QJsonValue(std::round(speed * 100) / 100) : QJsonValue()},
                           {"eta", QJsonValue()}};
        if (final)
            object.insert("eta", 0.0);
        else if (const double left = job.Pace.SecondsLeft(total); left >= 0)
            object.insert("eta", std::round(left * 10) / 10);
        PrintJson(object);
    };
    // Called on the jobs' threads.
    converter.OnProgress = [&](TCustomMediaConverter*, PProgressInfo p) {
        std::lock_guard<std::mutex> lock(printLock);
        print(*p, false);
    };
    bool ended = false;
    std::condition_variable changed; // a job ended, or the batch did
    std::map<int, TTerminateInfo> results;
    std::mutex resultLock;
    converter.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
        // A negative TaskIndex marks the end of the whole batch rather than of one job.
        if (info.TaskIndex >= 0) {
            if (info.Finished) {
                std::lock_guard<std::mutex> lock(printLock);
                // A finished job whose last line stayed below 100% gets that line again at 100%.
                if (const auto it = seen.find(info.TaskIndex); it != seen.end() && it->second.LastPercent < 100.0)
                    print(it->second.Last, true);
            }
            if (jobEnded)
                jobEnded(info);
        }
        std::lock_guard<std::mutex> lock(resultLock);
        if (info.TaskIndex >= 0)
            results[info.TaskIndex] = info;
        else
            ended = true;
        changed.notify_all();
    };

    // A concurrency below 1 runs one job at a time.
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
            // The stop is carried out once. resultLock is released around the converter calls so
            // that OnTerminate, which takes it, can still run meanwhile.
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
                // Once feed returns false, feeding stays false, so moreWanted never calls it
                // again.
                feeding = feed();
                if (feeding)
                    converter.FeedTasks();
                else
                    converter.EndFeeding();
                lock.lock();
                continue;
            }
            // A change wakes the wait at once; the short time-out only serves to notice a signal.
            changed.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
    // Read before ClearTasks, which empties the task list.
    const int count = converter.TasksCount();
    converter.ClearTasks(); // waits for the notifications under way
    // Both callbacks capture this frame's locals, so they are cleared before it returns.
    converter.OnProgress = nullptr;
    converter.OnTerminate = nullptr;
    if (terminal) {
        std::lock_guard<std::mutex> lock(printLock);
        std::fprintf(stream, "\n");
    }
    std::lock_guard<std::mutex> lock(resultLock);
    // A task with no recorded end keeps a default TTerminateInfo; results with an index of count
    // or more are dropped.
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
    // The last line needs no trailing newline: end is clamped to the string's size.
    while (start < lines.size()) {
        const size_t end = std::min(lines.find('\n', start), lines.size());
        const std::string line = lines.substr(start, end - start);
        const size_t equals = line.find('=');
        int64_t microseconds = 0;
        // The name must fill everything before the first '='. With "start=10\nstart=1:30" the
        // later line wins, read as 90 s (90000000 µs); a later line that does not read resets the
        // result to 0.
        if (equals != std::string::npos && line.compare(0, equals, name) == 0 && equals == name.size())
            found = lav::av_parse_time(&microseconds, line.c_str() + equals + 1, 1) < 0 ? 0 : microseconds;
        start = end + 1;
    }
    return found;
}

std::string StoppedText(const TTerminateInfo& info, const std::string& output)
{
    // The job's own error text comes before any look at the output file.
    if (!info.ExceptionMsg.empty())
        return info.ExceptionMsg;
    std::error_code error;
    // A job the stop reached before its turn wrote nothing.
    return std::filesystem::exists(output, error) ? output + " is shorter than the input" : "not converted";
}

} // namespace console
