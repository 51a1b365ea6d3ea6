// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/JobRecords.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TMediaConverter;

// What both ways of using quobo-convert share: messages to stderr, a progress line on stdout,
// Ctrl-C, SIGTERM and SIGHUP as a clean stop, and running the converter's jobs to their end.
namespace console {

// Where progress goes and in which form: human lines (kept up to date in place on a
// terminal) or one JSON object per line. Set once, before a run.
struct TReporting {
    std::FILE* Stream = stdout;
    bool Json = false;
};
void SetReporting(const TReporting& reporting);
const TReporting& Reporting();

// The folder of this program (for "LibAV" and the files that live beside the program).
std::string ProgramFolder();

// Warnings and errors of the engine and the libraries go to stderr; with verbose their
// information lines too.
void InstallLogger(std::mutex& printLock, bool verbose = false);

// The first Ctrl-C (or SIGTERM, or SIGHUP) asks for a clean stop, a second one ends the
// program at once, removing the part files of the outputs under way. A reader of stdout that
// goes away (SIGPIPE) stops the run as SIGTERM does. A write past the file-size limit
// (SIGXFSZ) fails as a write error ("File too large") instead of ending the program.
void InstallInterruptHandler();

// The part file of output (see engine/PartFileName.h) is removed on a forced exit from now
// on; returns a ticket for ForgetPartFile. A fixed number are watched at once.
int WatchPartFile(const std::string& output);
void ForgetPartFile(int ticket);

// Runs the converter's queued jobs, concurrency at a time, until all have ended, printing a
// progress line (kept up to date in place on a terminal). label(taskIndex) names the file in
// the line; it is called on the jobs' threads. Ctrl-C stops the running job (its output stays
// playable) and the rest. Returns one record per job, in task order.
//
// With feed, the jobs are added while the run goes on: feed is called on this thread whenever
// fewer jobs wait than run at once, adds the next job (or none, for a file that cannot be
// converted) and returns false once there is nothing more to add. A stop ends the feeding.
//
// length(taskIndex, total) gives the length a job writes from the source's total (for a job
// that converts part of its source); without it the percentage is of the whole source.
// A finished job's last progress line says 100%. ended, when given, is called on a job's
// thread as soon as that job has ended.
std::vector<TTerminateInfo> RunJobs(TMediaConverter& converter, std::mutex& printLock,
                                    const std::function<std::string(int)>& label, int concurrency = 1,
                                    const std::function<bool()>& feed = {},
                                    const std::function<int64_t(int, int64_t)>& length = {},
                                    const std::function<void(const TTerminateInfo&)>& ended = {});

// One file's end as a JSON line: {"type":"result","file":...,"status":"done"|"failed"|
// "stopped","output":...,"message":...} (output and message only when there is one).
std::string ResultJson(const std::string& file, const std::string& status, const std::string& output,
                       const std::string& message);

// The value of the last NAME=VALUE line of lines named name, read as a duration in
// microseconds; 0 when there is none or it does not read.
int64_t DurationOption(const std::string& lines, const std::string& name);

// What "stopped: " says about a stopped job's output.
std::string StoppedText(const TTerminateInfo& info, const std::string& output);

} // namespace console
