// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "BatchLanes.h"

#include "ConsoleRun.h"
#include "engine/MediaConverter.h"
#include "avlibs/VectorState.h"
#include "jobs/BatchBudget.h"
#include "jobs/SizeFitRun.h"
#include "platform/FileNames.h"
#include "ToolText.h"

#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

// The names' own bytes, which need not be UTF-8 (see platform/FileNames.h).
QString SourceName(const std::string& given)
{
    // Labels, builder rows and exact output names in this file all come from this one conversion
    // of the given bytes.
    return AbsoluteFileName(FileNameFromBytes(given));
}

} // namespace

// printLock is a reference to the caller's mutex, so this object's lines and the caller's own
// printing never interleave. The namer starts from the output folder; NameExactly may later give
// it a template.
TBatchLanes::TBatchLanes(const std::vector<std::string>& files, TProfileValues profile, QString audioLanguage,
                         const TIniFile& profiles, const QString& outputFolder, TMessageBoxes& messages,
                         std::mutex& printLock)
    : m_files(files)
    , m_profile(std::move(profile))
    , m_audioLanguage(std::move(audioLanguage))
    , m_profiles(profiles)
    , m_namer(outputFolder)
    , m_messages(messages)
    , m_printLock(printLock)
{
}

// The calling thread is one lane and count - 1 more are started, but never more lanes than files.
// For example, count 4 with 2 files starts one extra thread, making two lanes. A fatal setup error
// recorded by any lane is rethrown here once all lanes have joined.
void TBatchLanes::Run(int count)
{
    std::vector<std::thread> others;
    // A size for the whole batch shares what each file leaves with the next: one lane.
    const bool oneLane = m_sizeForBatch && RateModeFromText(m_profile.Value(kParaRateMode, QString())) == TRateMode::rmFileSize;
    for (int i = 1; i < count && static_cast<size_t>(i) < m_files.size() && !oneLane; ++i)
        others.emplace_back(&TBatchLanes::Lane, this);
    Lane();
    for (std::thread& lane : others)
        lane.join();
    std::lock_guard<std::mutex> lock(m_resultLock);
    if (!m_fatal.empty())
        throw std::runtime_error(m_fatal);
}

// Must be called before Run: the lanes read m_exact and m_skipExisting without a lock.
void TBatchLanes::NameExactly(const QString& nameTemplate, bool skipExisting)
{
    m_namer.SetTemplate(nameTemplate);
    m_exact = true;
    m_skipExisting = skipExisting;
}

// Returns the "status: text" line that Report stored for the file.
std::string TBatchLanes::ResultLine(size_t file) const
{
    std::lock_guard<std::mutex> lock(m_resultLock);
    const auto it = m_results.find(file);
    // A stop came before the file was set up.
    return it == m_results.end() ? std::string("stopped: not converted") : it->second;
}

// The check happens under m_resultLock, but Report is called after the lock is released. Report
// takes that same non-recursive mutex, so calling it while holding the lock would deadlock.
void TBatchLanes::PrintUnstarted()
{
    for (size_t file = 0; file < m_files.size(); ++file) {
        bool reported = false;
        {
            std::lock_guard<std::mutex> lock(m_resultLock);
            reported = m_results.count(file) != 0;
        }
        if (!reported)
            Report(file, "stopped", std::string(), "not converted");
    }
}

// Runs one kept job, either through the size fit when a plan is given or once as set up, and
// reports it. It returns false only when the run was stopped, which ends the lane. Failures return
// true so that the next file is tried. written receives the bytes on disk, or 0 when nothing
// finished.
bool TBatchLanes::RunKept(TMediaConverter& converter, size_t file, const TQueuedJob& job,
                          const std::optional<TSizePlan>& plan, int64_t* written)
{
    const std::string label = DisplayFileName(SourceName(m_files[file])).toStdString();
    const std::string output = NativeFileName(job.Output);
    // Every task the converter runs here is labelled with this one source file.
    const auto run = [&](TMediaConverter& c) {
        return console::RunJobs(c, m_printLock, [&](int) { return label; });
    };
    converter.ClearTasks(); // the job runs again from its options
    TTerminateInfo info;
    std::string note;
    if (plan) {
        const TSizeFitResult fit = RunSizeFit(converter, job.In, job.Out, *plan, run);
        info = fit.Info;
        if (written)
            *written = std::max<int64_t>(fit.Size, 0);
        // What the fit did: its encodes, and a word when the size was missed.
        note = " (" + std::to_string(fit.Encodes) + (fit.Encodes == 1 ? " encode" : " encodes")
            + (fit.TwoPass ? " after a first pass" : "") + (m_sizeForBatch ? " to " + SizeText(plan->LimitBytes).toStdString() + " of the batch" : "")
            + (fit.Note.isEmpty() ? "" : "; " + fit.Note.toStdString()) + ")";
    } else {
        // Nothing to fit (no picture): the job runs as it was set up.
        const int task = converter.AddTask(job.In.FileName, &job.In);
        // A task that cannot be added, or whose output cannot be set, becomes a failure carrying
        // the converter's last message.
        if (task < 0 || !converter.SetOutputFile(task, job.Out.FileName, &job.Out)) {
            info.Exception = true;
            info.ExceptionMsg = converter.LastErrMsg();
        } else {
            const std::vector<TTerminateInfo> ended = run(converter);
            // Only one task was added, so its terminate info is the first one.
            if (!ended.empty())
                info = ended.front();
        }
        // Clears the tasks so the next file on this lane starts from an empty converter.
        converter.ClearTasks();
        std::error_code error;
        // The error_code form does not throw; a missing output sets error, and written then stays
        // 0.
        const auto size = std::filesystem::file_size(output, error);
        if (written)
            *written = info.Finished && !error ? static_cast<int64_t>(size) : 0;
    }
    // Neither finished nor failed with an exception: the run was stopped.
    const bool stopped = !info.Finished && !info.Exception;
    if (info.Finished) {
        Report(file, "done", output, output + note);
    } else if (!stopped) {
        // Drops a lead that repeats the output name or names an internal step, so the text shows
        // only once after the file.
        Report(file, "failed", std::string(), tooltext::WithoutLead(output, info.ExceptionMsg));
    } else if (m_exact) {
        // Only a finished output carries an exact name: a re-run converts this file again.
        std::error_code error;
        std::filesystem::remove(output, error);
        if (written)
            *written = 0;
        Report(file, "stopped", std::string(), "the unfinished output was removed");
    } else {
        Report(file, "stopped", std::string(), console::StoppedText(info, output) + note);
    }
    // Failures return true, so the lane moves on to the next file; only a stop ends it.
    return !stopped;
}

// Fits one file at a time to its own size plan. Lanes running this take files in parallel.
void TBatchLanes::FitLane()
{
    CleanVectorState(); // a lane thread inherits the state of the one that made it
    TMediaConverter converter;
    TBatchBuilder builder(converter, m_profile, m_profiles, m_namer, m_messages);
    builder.SetAudioLanguage(m_audioLanguage);
    // The builder keeps each job's options, so the job can be added again after ClearTasks, as the
    // fit's repeated encodes need.
    builder.KeepOptions(true);
    for (;;) {
        size_t file = 0;
        TBatchBuilder::TResult batch;
        const TFitTake taken = TakeFitFile(builder, converter, file, batch);
        // ftStop means AddRow stored a fatal error; Run rethrows it after the join.
        if (taken == TFitTake::ftNoneLeft || taken == TFitTake::ftStop)
            return;
        // A file settled by its exact name has already been reported.
        if (taken == TFitTake::ftSettled)
            continue;
        // The builder skipped the file; its first error is reported.
        if (batch.Jobs.empty()) {
            ReportSkipped(file, batch);
            continue;
        }
        const TQueuedJob& job = batch.Jobs.front();
        if (!RunKept(converter, file, job, job.SizePlan, nullptr))
            return;
    }
}

// Gives the whole batch one size. Every file is set up first, then the files without a picture
// convert, then the fitted files convert one by one, each with a share of what is left.
void TBatchLanes::BudgetLane()
{
    CleanVectorState(); // a lane thread inherits the state of the one that made it
    TMediaConverter converter;
    TBatchBuilder builder(converter, m_profile, m_profiles, m_namer, m_messages);
    builder.SetAudioLanguage(m_audioLanguage);
    builder.KeepOptions(true);
    struct TKept {
        size_t File;
        TQueuedJob Job;
        size_t Share; // in the budget, for a fitted file
    };
    std::vector<TKept> plain, fitted;
    // Created by the first file that has a plan, with that request's limit; later files only add
    // their requests.
    std::optional<TBatchBudget> budget;
    // Holds the first per-file size refusal; it fails the whole batch.
    QString refusal;
    // Every file is set up before any converts: the shares need every file's length.
    for (;;) {
        size_t file = 0;
        TBatchBuilder::TResult batch;
        const TFitTake taken = TakeFitFile(builder, converter, file, batch);
        if (taken == TFitTake::ftNoneLeft)
            break;
        // A fatal setup error ends the lane without reports; Run rethrows it.
        if (taken == TFitTake::ftStop)
            return;
        if (taken == TFitTake::ftSettled)
            continue;
        const QString source = SourceName(m_files[file]);
        if (batch.Jobs.empty()) {
            // A file that cannot be made small enough alone cannot be with a share either.
            if (!batch.Skipped.empty() && batch.Skipped.front().SizeRefused && refusal.isEmpty())
                refusal = DisplayFileName(source) + QStringLiteral(": ") + batch.Skipped.front().Error;
            ReportSkipped(file, batch);
            continue;
        }
        const TQueuedJob& job = batch.Jobs.front();
        if (!job.SizePlan) {
            plain.push_back({file, job, 0});
            continue;
        }
        if (!budget)
            budget.emplace(job.SizePlan->Request.LimitBytes);
        // Add returns the share's index, which PlanOf and Ended take later.
        fitted.push_back({file, job, budget->Add(QFileInfo(source).fileName(), job.SizePlan->Request)});
    }
    // A per-file refusal takes precedence over the budget's own.
    if (refusal.isEmpty() && budget)
        refusal = budget->Refusal();
    // When the batch cannot fit, every kept file fails with the same reason and nothing is
    // converted.
    if (!refusal.isEmpty()) {
        for (const std::vector<TKept>* list : {&plain, &fitted})
            for (const TKept& kept : *list)
                Report(kept.File, "failed", std::string(), "the batch cannot be made that small: " + refusal.toStdString());
        return;
    }
    // The files without a picture first: their size is what it is, and the shares come from
    // what they leave.
    for (const TKept& kept : plain) {
        int64_t written = 0;
        if (!RunKept(converter, kept.File, kept.Job, std::nullopt, &written))
            return;
        // No budget exists when no file had a plan; the plain files then convert without
        // accounting.
        if (budget)
            budget->Spend(written);
    }
    for (const TKept& kept : fitted) {
        // The plan is drawn from the budget as it stands now, after the plain files' Spend and the
        // earlier shares' Ended.
        const TSizePlan plan = budget->PlanOf(kept.Share);
        if (!plan.Possible) {
            // The share is closed as having written nothing, and the next files are still tried.
            budget->Ended(kept.Share, 0);
            Report(kept.File, "failed", std::string(), "what is left of the batch: " + plan.Refusal.toStdString());
            continue;
        }
        int64_t written = 0;
        const bool goOn = RunKept(converter, kept.File, kept.Job, plan, &written);
        // Ended is called before a stop returns too, so the share is always closed.
        budget->Ended(kept.Share, written);
        if (!goOn)
            return;
    }
}

// Reports the builder's first skip error without a lead naming the file, or "not converted" when
// the builder recorded no skip.
void TBatchLanes::ReportSkipped(size_t file, const TBatchBuilder::TResult& batch)
{
    const std::string label = DisplayFileName(SourceName(m_files[file])).toStdString();
    Report(file, "failed", std::string(),
           batch.Skipped.empty() ? std::string("not converted")
                                 : tooltext::WithoutLead(label, batch.Skipped.front().Error.toStdString()));
}

// In file-size mode the lane hands off to BudgetLane or FitLane. Otherwise RunJobs pulls files one
// at a time through SetUpNext, and each ended task is reported by Ended.
void TBatchLanes::Lane()
{
    if (RateModeFromText(m_profile.Value(kParaRateMode, QString())) == TRateMode::rmFileSize) {
        if (m_sizeForBatch)
            BudgetLane();
        else
            FitLane();
        return;
    }
    CleanVectorState(); // a lane thread inherits the state of the one that made it
    TMediaConverter converter;
    TBatchBuilder builder(converter, m_profile, m_profiles, m_namer, m_messages);
    builder.SetAudioLanguage(m_audioLanguage);
    // Collects this lane's jobs and skips; SetUpNext compares its sizes before and after each row.
    TBatchBuilder::TResult batch; // this lane's files
    std::mutex jobLock;
    std::map<int, TJob> jobs; // task -> its file, guarded by jobLock
    auto jobOf = [&](int task) {
        std::lock_guard<std::mutex> lock(jobLock);
        const auto it = jobs.find(task);
        return it == jobs.end() ? std::optional<TJob>() : std::optional<TJob>(it->second);
    };
    console::RunJobs(
        converter, m_printLock,
        [&](int task) {
            const std::optional<TJob> job = jobOf(task);
            // A task with no recorded job gets an empty label.
            return job ? DisplayFileName(SourceName(m_files[job->File])).toStdString() : std::string();
        },
        1, [&] { return SetUpNext(builder, batch, jobLock, jobs); }, {},
        [&](const TTerminateInfo& info) {
            // Tasks without an entry in jobs get no report here.
            if (const std::optional<TJob> job = jobOf(info.TaskIndex))
                Ended(info, *job);
        });
}

// Takes the next file and builds its row for the fit lanes. The TFitTake value says whether none
// were left, a fatal error stopped setup, the exact name settled the file, or a job or skip is
// ready in batch.
TBatchLanes::TFitTake TBatchLanes::TakeFitFile(TBatchBuilder& builder, TMediaConverter& converter, size_t& file,
                                               TBatchBuilder::TResult& batch)
{
    const std::optional<size_t> next = TakeFile();
    if (!next)
        return TFitTake::ftNoneLeft;
    file = *next;
    TlvFilesRecord record;
    record.SourceFile = SourceName(m_files[file]);
    if (m_exact && SettledByName(builder, file, record.SourceFile))
        return TFitTake::ftSettled;
    if (!AddRow(builder, file, record, batch))
        return TFitTake::ftStop;
    converter.ClearTasks(); // a fit runs each job again from its options
    return TFitTake::ftSetUp;
}

// Stops handing out files once any lane has recorded a fatal error. Past the end it returns
// nullopt: with 3 files, the values 3, 4 and onward all yield none.
std::optional<size_t> TBatchLanes::TakeFile()
{
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        if (!m_fatal.empty())
            return std::nullopt;
    }
    const size_t file = m_next++;
    return file < m_files.size() ? std::optional<size_t>(file) : std::nullopt;
}

// An exception from the builder becomes m_fatal. Run rethrows it, and TakeFile stops the other
// lanes from taking more files.
bool TBatchLanes::AddRow(TBatchBuilder& builder, size_t file, TlvFilesRecord& record, TBatchBuilder::TResult& batch)
{
    try {
        // The row index is the file's position in m_files; that is how row.RowIndex maps back to
        // m_files below.
        builder.AddRow({static_cast<int>(file), &record, true}, batch);
        return true;
    } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(m_resultLock);
        m_fatal = e.what();
        return false;
    }
}

// Returns false only when no file is left or setup hit a fatal error. A file that is settled or
// skipped still returns true, so RunJobs asks for the next one.
bool TBatchLanes::SetUpNext(TBatchBuilder& builder, TBatchBuilder::TResult& batch, std::mutex& jobLock,
                            std::map<int, TJob>& jobs)
{
    const std::optional<size_t> next = TakeFile();
    if (!next)
        return false;
    const size_t file = *next;
    TlvFilesRecord record;
    record.SourceFile = SourceName(m_files[file]);
    if (m_exact && SettledByName(builder, file, record.SourceFile))
        return true;
    // The sizes before the row show whether it added a job, a skip, or neither.
    const size_t queued = batch.Jobs.size();
    const size_t skipped = batch.Skipped.size();
    if (!AddRow(builder, file, record, batch))
        return false;
    if (batch.Jobs.size() > queued) {
        const TQueuedJob& queuedJob = batch.Jobs.back();
        // The engine's messages carry the names' bytes; the line is shown as text.
        const std::string output = NativeFileName(queuedJob.Output);
        std::lock_guard<std::mutex> lock(jobLock);
        // The part-file ticket is kept with the job so that Ended can release it.
        jobs[queuedJob.TaskIndex] = TJob{file, output, console::WatchPartFile(output)};
    }
    if (batch.Skipped.size() > skipped) {
        const TSkippedRow& row = batch.Skipped.back();
        Report(file, "failed", std::string(),
               tooltext::WithoutLead(DisplayFileName(SourceName(m_files[row.RowIndex])).toStdString(),
                                     row.Error.toStdString()));
    }
    return true;
}

// True when the file needs no conversion. Either a second source maps to an output name already
// claimed, and the second one to ask fails, or the output exists and is reported as skipped or
// failed depending on m_skipExisting. Claims are checked under m_resultLock, because lanes ask in
// parallel.
bool TBatchLanes::SettledByName(TBatchBuilder& builder, size_t file, const QString& source)
{
    const QString name = m_namer.MakeOutputFileName(source, builder.OutputSuffix());
    const std::string output = NativeFileName(name);
    bool twice = false;
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        twice = !m_exactNames.insert(name).second;
    }
    if (twice)
        Report(file, "failed", std::string(), output + " is the output of another file too");
    else if (FileNameExists(name) && m_skipExisting)
        Report(file, "skipped", output, output);
    else if (FileNameExists(name))
        Report(file, "failed", std::string(), output + " exists (--skip-existing skips such a file)");
    return twice || FileNameExists(name);
}

// Releases the part-file watch first, then reports the outcome.
void TBatchLanes::Ended(const TTerminateInfo& info, const TJob& job)
{
    console::ForgetPartFile(job.PartTicket);
    if (info.Finished)
        Report(job.File, "done", job.Output, job.Output);
    else if (info.Exception)
        Report(job.File, "failed", std::string(), tooltext::WithoutLead(job.Output, info.ExceptionMsg));
    else if (m_exact && info.ExceptionMsg.empty()) {
        // Only a finished output carries an exact name: a re-run converts this file again.
        std::error_code error;
        std::filesystem::remove(job.Output, error);
        Report(job.File, "stopped", std::string(), "the unfinished output was removed");
    } else
        Report(job.File, "stopped", std::string(), console::StoppedText(info, job.Output));
}

// Stores the line under m_resultLock, then prints under m_printLock; the two locks are taken one
// after the other, never together. The JSON form leaves out the text for "done" and passes the
// output separately. The plain form prints "FILE -> status: text".
void TBatchLanes::Report(size_t file, const std::string& status, const std::string& output, const std::string& text)
{
    const std::string line = status + ": " + text;
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        m_results[file] = line;
    }
    const console::TReporting& reporting = console::Reporting();
    std::lock_guard<std::mutex> lock(m_printLock);
    if (reporting.Json)
        std::fprintf(reporting.Stream, "%s\n",
                     console::ResultJson(m_files[file], status, output, status == "done" ? std::string() : text).c_str());
    else
        std::fprintf(reporting.Stream, "%s\n", DisplayText(m_files[file] + " -> " + line).c_str());
    // Flushing at once lets a reader of a pipe see each file's result when it ends, not when the
    // batch ends.
    std::fflush(reporting.Stream);
}
