// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "jobs/SizeTarget.h"

#include <QString>

#include <cstdint>
#include <vector>

// A file size for a whole batch (the files of one disc): the limit is shared among the files
// by their length, and after each file ends what is left of it is shared again among the files
// still to come. A file never writes more than its share (the fit keeps nothing over its
// limit), so the files together never write more than the limit, and a file that comes in
// under its share leaves its bytes to the rest. Since no file takes more than its share, a
// file's share at its turn is at least the one it had at the start, so a batch that can be
// planned at the start can be converted to its end.
class TBatchBudget {
public:
    explicit TBatchBudget(int64_t limitBytes);

    // A file to be fitted, in the order the files are converted; its request's limit is
    // ignored. name: for the refusal text. The index of the file.
    size_t Add(const QString& name, const TSizeRequest& request);
    size_t Count() const { return m_files.size(); }

    // Why the batch cannot be made that small: the sound and containers of all files fill
    // the limit, or a file's share leaves its picture too few bits. Empty when it can.
    QString Refusal() const;

    // The share of file (its limit) now: what is left, by its length against the files that
    // have not ended.
    int64_t ShareOf(size_t file) const;
    // The plan of file with its share now.
    TSizePlan PlanOf(size_t file) const;
    // File ended with written bytes on the disc (0 when it left nothing).
    void Ended(size_t file, int64_t writtenBytes);
    // Bytes written by a file of the batch that is not fitted (one without a picture).
    void Spend(int64_t bytes);

    int64_t Limit() const { return m_limit; }
    int64_t Left() const { return m_limit - m_written; }

private:
    struct TFile {
        QString Name;
        TSizeRequest Request;
        bool Ended = false;
    };
    int64_t m_limit;
    int64_t m_written = 0;
    std::vector<TFile> m_files;
};
