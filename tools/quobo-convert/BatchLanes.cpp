// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "BatchLanes.h"

#include "ConsoleRun.h"
#include "engine/MediaConverter.h"
#include "avlibs/VectorState.h"
#include "jobs/SizeFitRun.h"
#include "platform/FileNames.h"
#include "ToolText.h"

#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

// The names' own bytes, which need not be UTF-8 (see platform/FileNames.h).
QString SourceName(const std::string& given)
{
    return AbsoluteFileName(FileNameFromBytes(given));
}

} // namespace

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

void TBatchLanes::Run(int count)
{
    std::vector<std::thread> others;
    for (int i = 1; i < count && static_cast<size_t>(i) < m_files.size(); ++i)
        others.emplace_back(&TBatchLanes::Lane, this);
    Lane();
    for (std::thread& lane : others)
        lane.join();
    std::lock_guard<std::mutex> lock(m_resultLock);
    if (!m_fatal.empty())
        throw std::runtime_error(m_fatal);
}

void TBatchLanes::NameExactly(const QString& nameTemplate, bool skipExisting)
{
    m_namer.SetTemplate(nameTemplate);
    m_exact = true;
    m_skipExisting = skipExisting;
}

std::string TBatchLanes::ResultLine(size_t file) const
{
    std::lock_guard<std::mutex> lock(m_resultLock);
    const auto it = m_results.find(file);
    // A stop came before the file was set up.
    return it == m_results.end() ? std::string("stopped: not converted") : it->second;
}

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

void TBatchLanes::FitLane()
{
    CleanVectorState(); // a lane thread inherits the state of the one that made it
    TMediaConverter converter;
    TBatchBuilder builder(converter, m_profile, m_profiles, m_namer, m_messages);
    builder.SetAudioLanguage(m_audioLanguage);
    for (;;) {
        const std::optional<size_t> next = TakeFile();
        if (!next)
            return;
        const size_t file = *next;
        TlvFilesRecord record;
        record.SourceFile = SourceName(m_files[file]);
        TBatchBuilder::TResult batch;
        if (!AddRow(builder, file, record, batch))
            return;
        const std::string label = DisplayFileName(record.SourceFile).toStdString();
        if (batch.Jobs.empty()) {
            converter.ClearTasks();
            Report(file, "failed", std::string(),
                   batch.Skipped.empty() ? std::string("not converted")
                                         : tooltext::WithoutLead(label, batch.Skipped.front().Error.toStdString()));
            continue;
        }
        const TQueuedJob job = batch.Jobs.front();
        const std::string output = NativeFileName(job.Output);
        const auto run = [&](TMediaConverter& c) {
            return console::RunJobs(c, m_printLock, [&](int) { return label; });
        };
        TTerminateInfo info;
        std::string note;
        if (job.SizePlan) {
            converter.ClearTasks(); // the fit queues its own encodes
            const TSizeFitResult fit = RunSizeFit(converter, job.In, job.Out, *job.SizePlan, run);
            info = fit.Info;
            // What the fit did: its encodes, and a word when the size was missed.
            note = " (" + std::to_string(fit.Encodes) + (fit.Encodes == 1 ? " encode" : " encodes")
                + (fit.TwoPass ? " after a first pass" : "") + (fit.Note.isEmpty() ? "" : "; " + fit.Note.toStdString())
                + ")";
        } else {
            // Nothing to fit (no picture): the job runs as it was set up.
            const std::vector<TTerminateInfo> ended = run(converter);
            if (static_cast<size_t>(job.TaskIndex) < ended.size())
                info = ended[static_cast<size_t>(job.TaskIndex)];
            converter.ClearTasks();
        }
        const bool stopped = !info.Finished && !info.Exception;
        if (info.Finished)
            Report(file, "done", output, output + note);
        else if (!stopped)
            Report(file, "failed", std::string(), tooltext::WithoutLead(output, info.ExceptionMsg));
        else
            Report(file, "stopped", std::string(), console::StoppedText(info, output) + note);
        if (stopped)
            return;
    }
}

void TBatchLanes::Lane()
{
    if (RateModeFromText(m_profile.Value(kParaRateMode, QString())) == TRateMode::rmFileSize) {
        FitLane();
        return;
    }
    CleanVectorState(); // a lane thread inherits the state of the one that made it
    TMediaConverter converter;
    TBatchBuilder builder(converter, m_profile, m_profiles, m_namer, m_messages);
    builder.SetAudioLanguage(m_audioLanguage);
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
            return job ? DisplayFileName(SourceName(m_files[job->File])).toStdString() : std::string();
        },
        1, [&] { return SetUpNext(builder, batch, jobLock, jobs); }, {},
        [&](const TTerminateInfo& info) {
            if (const std::optional<TJob> job = jobOf(info.TaskIndex))
                Ended(info, *job);
        });
}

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

bool TBatchLanes::AddRow(TBatchBuilder& builder, size_t file, TlvFilesRecord& record, TBatchBuilder::TResult& batch)
{
    try {
        builder.AddRow({static_cast<int>(file), &record, true}, batch);
        return true;
    } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(m_resultLock);
        m_fatal = e.what();
        return false;
    }
}

bool TBatchLanes::SetUpNext(TBatchBuilder& builder, TBatchBuilder::TResult& batch, std::mutex& jobLock,
                            std::map<int, TJob>& jobs)
{
    const std::optional<size_t> next = TakeFile();
    if (!next)
        return false;
    const size_t file = *next;
    TlvFilesRecord record;
    record.SourceFile = SourceName(m_files[file]);
    if (m_exact) {
        const QString name = m_namer.MakeOutputFileName(record.SourceFile, builder.OutputSuffix());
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
        if (twice || FileNameExists(name))
            return true;
    }
    const size_t queued = batch.Jobs.size();
    const size_t skipped = batch.Skipped.size();
    if (!AddRow(builder, file, record, batch))
        return false;
    if (batch.Jobs.size() > queued) {
        const TQueuedJob& queuedJob = batch.Jobs.back();
        // The engine's messages carry the names' bytes; the line is shown as text.
        const std::string output = NativeFileName(queuedJob.Output);
        std::lock_guard<std::mutex> lock(jobLock);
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
    std::fflush(reporting.Stream);
}
