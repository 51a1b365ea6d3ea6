// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/JobRecords.h"
#include "jobs/BatchBuilder.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TIniFile;
class TMessageBoxes;

// Converts a list of files with one profile in lanes: each lane converts one file at a time on
// a converter of its own and sets up the next file it takes while the one before converts, so
// that files overlap their set-up and their conversion and a long list holds only the jobs
// under way. The lanes share the list, the naming of the outputs and the results. In the file
// size mode each lane converts its files one after the other through RunSizeFit; with a size
// for the whole batch one lane sets up every file first and shares the size among them
// (TBatchBudget).
class TBatchLanes {
public:
    // files: the names' own bytes, as given; audioLanguage: the sound languages every file
    // prefers (see TBatchBuilder::SetAudioLanguage).
    TBatchLanes(const std::vector<std::string>& files, TProfileValues profile, QString audioLanguage,
                const TIniFile& profiles, const QString& outputFolder, TMessageBoxes& messages,
                std::mutex& printLock);

    // Runs count lanes, this thread being one of them, until every file was taken or a stop
    // (Ctrl-C) came. Throws std::runtime_error with the option builder's text when a stored
    // value cannot be used at all; nothing more is then set up.
    void Run(int count);

    // The file size mode's size is for all files together: one lane converts them one after
    // another, each to its share of what is left. Before Run.
    void ShareSizeAmongFiles(bool share) { m_sizeForBatch = share; }

    // Names each output exactly by nameTemplate (see TOutputNamer::SetTemplate) instead of
    // numbering it beside what is there: a file whose output exists fails, or with
    // skipExisting is skipped, and a stopped output is removed, so that what carries the
    // name is a finished output. Before Run.
    void NameExactly(const QString& nameTemplate, bool skipExisting);

    // The result of each file: "done: OUTPUT", "failed: REASON", "skipped: OUTPUT" or
    // "stopped: ...". Each is
    // printed as soon as the file has ended ("FILE -> RESULT", or a JSON result line); files a
    // stop reached before they were set up are printed by PrintUnstarted.
    std::string ResultLine(size_t file) const;
    void PrintUnstarted();

private:
    // A job under way: its file, output and the watch on its part file.
    struct TJob {
        size_t File = 0;
        std::string Output;
        int PartTicket = -1;
    };

    void Lane();
    // A lane of the file size mode: one file at a time, each through its checked encodes.
    void FitLane();
    // The lane of a size for the whole batch: every file set up, the batch checked against the
    // size, then the files without a picture and the fitted ones each to its share.
    void BudgetLane();
    // Converts a job set up earlier (its options kept) and reports its end; false after a stop.
    bool RunKept(TMediaConverter& converter, size_t file, const TQueuedJob& job, const std::optional<TSizePlan>& plan,
                 int64_t* written);
    // With exact names: claims the output name of file; true when the file ends here (another
    // file has that output, or it exists: reported as failed or skipped).
    bool SettledByName(TBatchBuilder& builder, size_t file, const QString& source);
    // A file that could not be set up.
    void ReportSkipped(size_t file, const TBatchBuilder::TResult& batch);
    // The next file to set up; none when the list is done or an error stopped every lane.
    std::optional<size_t> TakeFile();
    // How a fitting lane's next file was taken.
    enum class TFitTake { ftNoneLeft, ftStop, ftSettled, ftSetUp };
    // Takes the next file of a fitting lane and sets up its row into batch (jobs kept as
    // options, nothing queued): ftSettled when its exact name ended it, ftStop when the builder
    // failed, which stops every lane.
    TFitTake TakeFitFile(TBatchBuilder& builder, TMediaConverter& converter, size_t& file,
                         TBatchBuilder::TResult& batch);
    // Adds file's row to batch; false when the builder failed, which stops every lane.
    bool AddRow(TBatchBuilder& builder, size_t file, TlvFilesRecord& record, TBatchBuilder::TResult& batch);
    // Sets up the job of the next file on builder's converter; false when none is left.
    bool SetUpNext(TBatchBuilder& builder, TBatchBuilder::TResult& batch, std::mutex& jobLock,
                   std::map<int, TJob>& jobs);
    void Ended(const TTerminateInfo& info, const TJob& job);
    void Report(size_t file, const std::string& status, const std::string& output, const std::string& text);

    const std::vector<std::string>& m_files;
    const TProfileValues m_profile;
    const QString m_audioLanguage;
    const TIniFile& m_profiles;
    TOutputNamer m_namer;
    TMessageBoxes& m_messages;
    std::mutex& m_printLock;
    std::atomic<size_t> m_next{0};

    mutable std::mutex m_resultLock;
    std::map<size_t, std::string> m_results; // guarded by m_resultLock
    std::set<QString> m_exactNames;          // the outputs given so far; guarded by m_resultLock
    bool m_exact = false;
    bool m_skipExisting = false;
    bool m_sizeForBatch = false;
    std::string m_fatal;                     // guarded by m_resultLock
};
