// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/JobRecords.h"
#include "jobs/SizeTarget.h"

#include <QString>

#include <functional>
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

// Converts one file to at most the plan's limit: a first pass where the encoder supports it,
// then encodes at the plan's rate, each checked on the disc and repeated with a corrected rate
// while it is over the limit or far under it (TSizeFit). Every encode goes to a hidden trial
// file beside the output; only the largest under the limit takes the output's name, and a file
// over the limit is never kept. The pass log is private to the output's name. in and out are
// the job's options as the option builder made them; the converter must have no jobs queued.
TSizeFitResult RunSizeFit(TMediaConverter& converter, const TInputOptions& in, const TOutputOptions& out,
                          const TSizePlan& plan, const TRunQueuedJobs& run);
