// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "BatchLanes.h"

#include "ConsoleRun.h"
#include "engine/MediaConverter.h"
#include "jobs/SizeFitRun.h"
#include "platform/FileNames.h"
#include "ToolText.h"

#include <QFileInfo>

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

std::string TBatchLanes::ResultLine(size_t file) const
{
    std::lock_guard<std::mutex> lock(m_resultLock);
    const auto it = m_results.find(file);
    // A stop came before the file was set up.
    return it == m_results.end() ? std::string("stopped: not converted") : it->second;
}

void TBatchLanes::FitLane()
{
    TMediaConverter converter;
    TBatchBuilder builder(converter, m_profile, m_profiles, m_namer, m_messages);
    builder.SetAudioLanguage(m_audioLanguage);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_resultLock);
            if (!m_fatal.empty())
                return;
        }
        const size_t file = m_next++;
        if (file >= m_files.size())
            return;
        TlvFilesRecord record;
        record.SourceFile = SourceName(m_files[file]);
        TBatchBuilder::TResult batch;
        try {
            builder.AddRow({static_cast<int>(file), &record, true}, batch);
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(m_resultLock);
            m_fatal = e.what();
            return;
        }
        if (batch.Jobs.empty() || !batch.Jobs.front().SizePlan) {
            converter.ClearTasks();
            Record(batch, {});
            continue;
        }
        const TQueuedJob job = batch.Jobs.front();
        converter.ClearTasks(); // the fit queues its own encodes
        const std::string label = DisplayFileName(QFileInfo(record.SourceFile).fileName()).toStdString();
        const TSizeFitResult fit = RunSizeFit(converter, job.In, job.Out, *job.SizePlan, [&](TMediaConverter& c) {
            return console::RunJobs(c, m_printLock, [&](int) { return label; });
        });
        const std::string output = NativeFileName(job.Output);
        // What the fit did: its encodes, and a word when the size was missed.
        const std::string note = " (" + std::to_string(fit.Encodes) + (fit.Encodes == 1 ? " encode" : " encodes")
            + (fit.TwoPass ? " after a first pass" : "") + (fit.Note.isEmpty() ? "" : "; " + fit.Note.toStdString()) + ")";
        std::lock_guard<std::mutex> lock(m_resultLock);
        const bool stopped = !fit.Info.Finished && !fit.Info.Exception;
        m_results[file] = fit.Info.Finished ? "done: " + output + note
            : !stopped                      ? "failed: " + tooltext::WithoutLead(output, fit.Info.ExceptionMsg)
                                            : "stopped: " + console::StoppedText(fit.Info, output) + note;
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
    TMediaConverter converter;
    TBatchBuilder builder(converter, m_profile, m_profiles, m_namer, m_messages);
    builder.SetAudioLanguage(m_audioLanguage);
    TBatchBuilder::TResult batch; // this lane's files
    std::mutex labelLock;
    std::map<int, std::string> labels; // task -> the file's name in the progress line
    const std::vector<TTerminateInfo> ended = console::RunJobs(
        converter, m_printLock,
        [&](int task) {
            std::lock_guard<std::mutex> lock(labelLock);
            const auto it = labels.find(task);
            return it == labels.end() ? std::string() : it->second;
        },
        1, [&] { return SetUpNext(builder, batch, labelLock, labels); });
    Record(batch, ended);
}

bool TBatchLanes::SetUpNext(TBatchBuilder& builder, TBatchBuilder::TResult& batch, std::mutex& labelLock,
                            std::map<int, std::string>& labels)
{
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        if (!m_fatal.empty())
            return false;
    }
    const size_t file = m_next++;
    if (file >= m_files.size())
        return false;
    TlvFilesRecord record;
    record.SourceFile = SourceName(m_files[file]);
    const size_t queued = batch.Jobs.size();
    try {
        builder.AddRow({static_cast<int>(file), &record, true}, batch);
    } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(m_resultLock);
        m_fatal = e.what();
        return false;
    }
    if (batch.Jobs.size() > queued) {
        std::lock_guard<std::mutex> lock(labelLock);
        labels[batch.Jobs.back().TaskIndex] = DisplayFileName(QFileInfo(record.SourceFile).fileName()).toStdString();
    }
    return true;
}

void TBatchLanes::Record(const TBatchBuilder::TResult& batch, const std::vector<TTerminateInfo>& ended)
{
    std::lock_guard<std::mutex> lock(m_resultLock);
    for (const TSkippedRow& skipped : batch.Skipped)
        m_results[static_cast<size_t>(skipped.RowIndex)] = "failed: "
            + tooltext::WithoutLead(DisplayFileName(SourceName(m_files[skipped.RowIndex])).toStdString(),
                                    skipped.Error.toStdString());
    for (const TQueuedJob& job : batch.Jobs) {
        const TTerminateInfo& info = ended.at(static_cast<size_t>(job.TaskIndex));
        // The engine's messages carry the names' bytes; the line is shown as text at the end.
        const std::string output = NativeFileName(job.Output);
        m_results[static_cast<size_t>(job.RowIndex)] = info.Finished ? "done: " + output
            : info.Exception ? "failed: " + tooltext::WithoutLead(output, info.ExceptionMsg)
                             : "stopped: " + console::StoppedText(info, output);
    }
}
