// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/JobRecords.h"
#include "jobs/SizeTarget.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TMediaConverter;

// What the encodes of one file in the file size mode came to.
struct TSizeFitResult {
    TTerminateInfo Info;  // as the last encode ended; Finished only when a file was kept
    int Encodes = 0;      // second passes (or single passes) run
    bool TwoPass = false;
    int64_t Size = -1;    // bytes of the kept file
    QString Note;         // for the user when the size was missed
};

// Runs the converter's queued jobs to their end; one record per job, in task order.
using TRunQueuedJobs = std::function<std::vector<TTerminateInfo>(TMediaConverter&)>;

// True for the encoders fitted with a first pass (the engine's "pass" option).
bool SupportsTwoPass(const std::string& encoder);

// The encodes of one file in the file size mode, one at a time, for a caller that runs each
// where it likes: a first pass where the encoder supports it, then encodes at the plan's rate,
// each checked on the disc and repeated with a corrected rate while it is over the limit or far
// under it (TSizeFit). Every encode goes to a hidden trial file beside the output; only the
// largest under the limit takes the output's name, and a file over the limit is never kept. The
// pass log is private to the output's name.
class TSizeFitSteps {
public:
    // out: the job's output options as the option builder made them; plan may give another
    // rate than out's (a batch limit's share), and the rate caps follow it.
    TSizeFitSteps(const TOutputOptions& out, const TSizePlan& plan);

    // The options of the next encode; nullopt when none is due (the last one decided, failed
    // or stopped).
    std::optional<TOutputOptions> Next();
    // How the encode Next() gave ended.
    void Ended(const TTerminateInfo& info);
    // Ends the fit: the kept trial takes the output's name and every other file of the fit goes.
    // An encode Next() gave that did not report counts as stopped.
    TSizeFitResult Finish();

private:
    TOutputOptions m_out;
    TSizeFit m_fit;
    int64_t m_plannedRate;        // video bits per second the option builder set
    std::string m_prefix;         // of the pass log
    TSizeFitResult m_result;
    bool m_firstPassDue = false;
    bool m_inFirstPass = false;
    bool m_more = true;           // another checked encode is due
    std::string m_current;        // the file of the encode under way, until it reports
    std::string m_kept;           // the trial file of the best encode so far
};

// Converts one file to at most the plan's limit: a first pass where the encoder supports it,
// then encodes at the plan's rate, each checked on the disc and repeated with a corrected rate
// while it is over the limit or far under it (TSizeFit). Every encode goes to a hidden trial
// file beside the output; only the largest under the limit takes the output's name, and a file
// over the limit is never kept. The pass log is private to the output's name. in and out are
// the job's options as the option builder made them; the converter must have no jobs queued.
TSizeFitResult RunSizeFit(TMediaConverter& converter, const TInputOptions& in, const TOutputOptions& out,
                          const TSizePlan& plan, const TRunQueuedJobs& run);
