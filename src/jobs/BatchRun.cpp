// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/BatchRun.h"

#include "core/IniFile.h"
#include "core/MessageText.h"
#include "core/Settings.h"
#include "engine/MediaConverter.h"
#include "jobs/BatchBudget.h"
#include "jobs/BatchBuilder.h"
#include "jobs/FileList.h"
#include "jobs/ProgressText.h"
#include "jobs/SizeEstimate.h"
#include "jobs/SizeFitRun.h"
#include "jobs/frmProgress.h"
#include "platform/FileNames.h"
#include "profiles/ProfileDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QMetaObject>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

TBatchRun::TBatchRun(TMediaConverter& converter, TFileList& files, TBatchRunContext context, QObject* parent)
    : QObject(parent)
    , m_converter(converter)
    , m_files(files)
    , m_context(std::move(context))
{
}

void TBatchRun::AttachEvents()
{
    m_converter.OnProgress = [this](TCustomMediaConverter* sender, PProgressInfo info) { CCAVCProgress(sender, info); };
    m_converter.OnPreviewBitmap = [this](TCustomMediaConverter* sender, const TPreviewInfo& info) {
        CCAVCPreviewBitmap(sender, info);
    };
    // A thread of the converter's own: the window work waits for the main thread's turn.
    m_converter.OnTerminate = [this](TCustomMediaConverter*, const TTerminateInfo& info) {
        QMetaObject::invokeMethod(this, [this, info] { CCAVCTerminate(info); }, Qt::QueuedConnection);
    };
}

namespace {
// The worker's priority by the "priority" setting; other values keep the one set.
void ApplyPriority(TMediaConverter& converter, int priority)
{
    switch (priority) {
    case 0: converter.SetThreadPriority(TThreadPriority::tpIdle); break;
    case 1: converter.SetThreadPriority(TThreadPriority::tpNormal); break;
    case 2: converter.SetThreadPriority(TThreadPriority::tpLower); break;
    case 3: converter.SetThreadPriority(TThreadPriority::tpLowest); break;
    default: break;
    }
}
} // namespace

// What a batch sets up its jobs with, from Start to its end.
struct TBatchRun::TSession {
    TSession(TMediaConverter& converter, const QString& settingsPath, const QString& formatPath, const QString& code,
             TMessageBoxes& messages, QWidget* parent)
        : Settings(settingsPath)
        , Profiles(formatPath)
        , Namer(Settings, messages, parent)
        , Profile(ReadBatchProfile(Settings, Profiles.FileName(), code))
        , Builder(converter, Profile, Profiles, Namer, messages, parent)
    {
        Builder.SetAudioLanguage(ReadBatchAudioLanguage(Settings));
    }
    // The profile's size is for all rows together.
    bool SharesSize() const
    {
        return RateModeFromText(Profile.Value(kParaRateMode, QString())) == TRateMode::rmFileSize && SizeIsForBatch(Profile);
    }
    TIniFile Settings;
    const TIniFile Profiles;
    TOutputNamer Namer;
    const TProfileValues Profile;
    TBatchBuilder Builder;
    std::vector<TBatchRow> Rows; // the checked rows, in list order
    size_t Next = 0;             // the first row not set up yet
};

// A row in the file size mode: its source's options and the encodes still to decide.
struct TBatchRun::TFit {
    TFit(int row, int ordinal, const TQueuedJob& job)
        : Row(row)
        , Ordinal(ordinal)
        , In(job.In)
        , Steps(job.Out, *job.SizePlan)
    {
    }
    int Row;
    int Ordinal;
    TInputOptions In;
    TSizeFitSteps Steps;
    int Task = -1; // the converter's job of the encode under way
    std::optional<size_t> Share; // the row's file in the shared size
    QString Output;              // the file the fit ends in
    TJobTrim Reached;            // how far its last encode came
};

// A batch whose size is shared by its rows: every row's job as it was set up, in the order they
// run (the rows without a picture first: their size is what it is, and the shares come from
// what they leave), and the size.
struct TBatchRun::TShared {
    explicit TShared(TBatchBudget budget)
        : Budget(std::move(budget))
    {
    }
    struct TKept {
        int Row;
        TQueuedJob Job;
        std::optional<size_t> Share; // none: a row without a picture
    };
    TBatchBudget Budget;
    std::vector<TKept> Jobs;
    size_t Next = 0;
    int PlainTask = -1; // the job of a row without a picture, under way
};

TBatchRun::~TBatchRun() = default;

bool TBatchRun::Start()
{
    TIniFile settings(m_context.SettingsPath());
    // The profile's defaults go in before the frame-size check stores its one value, or the
    // profile would count as adjusted with nothing but a size in it.
    const QString code = QString::number(
        settings.ReadInteger(settings::kSection, settings::kFormatCode, settings::kFormatCodeDefault));
    if (SeedProfileDefaults(settings, m_context.FormatPath(), code) && m_context.ProfileSeeded)
        m_context.ProfileSeeded();
    if (m_context.CheckFrameSize)
        m_context.CheckFrameSize();
    ApplyPriority(m_converter, settings.ReadInteger(settings::kSection, settings::kPriority, settings::kPriorityDefault));

    if (m_files.CheckedCount() == 0) {
        m_context.Services.MessageBoxes->Show(m_context.Parent,
                                              tr("Please select a file by clicking the check box!"),
                                              tr("Warning"), TMsgButtons::mbOK, TMsgIcon::miNone);
        return false;
    }
    // A row converted already is not converted again with the others; when nothing else is
    // checked, the user says whether to.
    const bool again = m_files.PendingCount() == 0;
    if (again
        && m_context.Services.MessageBoxes->Show(m_context.Parent,
                                                 tr("The checked files have been converted already. Convert them again?"),
                                                 QApplication::applicationName(), TMsgButtons::mbYesNo,
                                                 TMsgIcon::miQuestion)
            != TMsgResult::mrYes)
        return false;
    if (m_context.StopPreview)
        m_context.StopPreview();

    // A row taken starts afresh: an earlier run's outcome must not stand for this one.
    m_session = std::make_unique<TSession>(m_converter, m_context.SettingsPath(), m_context.FormatPath(), code,
                                           *m_context.Services.MessageBoxes, m_context.Parent);
    for (TBatchRow row : m_files.BatchRows()) {
        const TFileListItem* item = m_files.Row(row.RowIndex);
        if (row.Checked && !again && item && item->Outcome() == TRowOutcome::roDone)
            row.Checked = false;
        if (row.Checked) {
            m_files.SetProgressText(row.RowIndex, QString());
            m_session->Rows.push_back(row);
        }
    }

    m_batchLength = 0;
    for (const TBatchRow& row : m_session->Rows) {
        const int64_t length = RowLength(row.RowIndex);
        m_batchLength = length > 0 && m_batchLength >= 0 ? m_batchLength + length : -1;
    }
    m_lengthEnded = 0;
    m_batchPercent = 0;
    m_batchPace = TJobPace();
    m_paceTask = -1;
    m_clock.start();
    m_failedRows.clear();
    m_jobRows.clear();
    m_jobOrdinals.clear();
    m_jobTrims.clear();
    m_queued = m_ended = 0;
    m_jobCount = int(m_session->Rows.size());
    m_preview = TBitmap24();
    m_allDone = false;
    m_cancelled = false;
    m_wrote = false;
    m_converted = 0;
    m_shared.reset();
    m_converter.ClearTasks();
    m_converter.SetPreviewBitmap(true);
    // The jobs are set up as the batch goes; the first one now, so that a batch where no row
    // can run, or whose profile cannot be used, ends here.
    m_converter.StartFeeding(1);
    m_feeding = true;
    m_running = true;
    bool queued = false;
    QString fatal, refusal;
    try {
        queued = m_session->SharesSize() ? SetUpSharedBatch(refusal) : QueueNextRow();
    } catch (const std::exception& error) {
        fatal = QString::fromUtf8(error.what());
    }
    if (!queued) {
        m_running = false;
        EndFeeding();
        m_converter.ClearTasks();
        m_session.reset();
        m_shared.reset();
        if (!refusal.isEmpty())
            m_context.Services.MessageBoxes->Show(m_context.Parent, refusal, QApplication::applicationName(),
                                                  TMsgButtons::mbOK, TMsgIcon::miWarning);
        // A stored profile value that cannot be used ends this start, as any error would;
        // otherwise every row said why in its Progress column.
        if (!fatal.isEmpty())
            m_context.Services.MessageBoxes->Show(m_context.Parent, ExceptionMessageText(fatal),
                                                  QApplication::applicationName(), TMsgButtons::mbOK,
                                                  TMsgIcon::miError);
        return false;
    }

    if (!m_progress) {
        TProgressContext context;
        context.SettingsPath = m_context.SettingsPath;
        context.Messages = m_context.Services.MessageBoxes;
        context.Preview = &m_preview;
        context.Closing = [this] { ProgressClosing(); };
        context.Closed = [this] { ProgressClosed(); };
        context.Adverts = m_context.Adverts;
        context.Shell = m_context.Services.Shell;
        m_progress = new TfrmProgress(m_converter, std::move(context), m_context.Parent);
    }
    if (m_context.SetCommandsEnabled)
        m_context.SetCommandsEnabled(false);
    m_converter.FeedTasks();
    TopUp();
    m_progress->ShowProgress();
    return true;
}

bool TBatchRun::SetUpSharedBatch(QString& refusal)
{
    TSession& session = *m_session;
    session.Builder.KeepOptions(true);
    std::vector<TShared::TKept> plain, fitted;
    std::optional<TBatchBudget> budget;
    while (session.Next < session.Rows.size()) {
        const TBatchBuilder::TResult result = AddNextRow();
        for (const TSkippedRow& skipped : result.Skipped) {
            // A file that cannot be made small enough alone cannot be with a share either.
            if (skipped.SizeRefused && refusal.isEmpty())
                if (const TFileListItem* item = m_files.Row(skipped.RowIndex))
                    refusal = item->SourcePath() + QStringLiteral(": ") + skipped.Error;
        }
        for (const TQueuedJob& job : result.Jobs) {
            if (job.TaskIndex < 0)
                continue;
            // The jobs are set up again in their turn, from their options.
            m_converter.RemoveTask(job.TaskIndex);
            if (!job.SizePlan) {
                plain.push_back({job.RowIndex, job, std::nullopt});
                continue;
            }
            if (!budget)
                budget.emplace(job.SizePlan->Request.LimitBytes);
            const TFileListItem* item = m_files.Row(job.RowIndex);
            fitted.push_back({job.RowIndex, job, budget->Add(item ? item->SourcePath() : QString(), job.SizePlan->Request)});
        }
    }
    if (refusal.isEmpty() && budget)
        refusal = budget->Refusal();
    if (!refusal.isEmpty()) {
        refusal = tr("The files cannot be made to fit the size for the whole batch:") + u'\n' + refusal;
        return false;
    }
    m_shared = std::make_unique<TShared>(budget ? std::move(*budget) : TBatchBudget(0));
    m_shared->Jobs = std::move(plain);
    m_shared->Jobs.insert(m_shared->Jobs.end(), std::make_move_iterator(fitted.begin()), std::make_move_iterator(fitted.end()));
    return QueueNextShared();
}

bool TBatchRun::QueueNextShared()
{
    TShared& shared = *m_shared;
    while (shared.Next < shared.Jobs.size()) {
        const TShared::TKept& kept = shared.Jobs[shared.Next++];
        const int ordinal = ++m_queued;
        TTerminateInfo failed;
        failed.Exception = true;
        if (!kept.Share) {
            const TQueuedJob& job = kept.Job;
            const int task = m_converter.AddTask(job.In.FileName, &job.In);
            if (task >= 0 && m_converter.SetOutputFile(task, job.Out.FileName, &job.Out)) {
                RegisterTask(task, kept.Row, ordinal, job.Output);
                shared.PlainTask = task;
                return true;
            }
            failed.ExceptionMsg = m_converter.LastErrMsg();
            if (task >= 0)
                m_converter.RemoveTask(task);
            JobEnded(kept.Row, failed);
            continue;
        }
        ShowShares();
        const TSizePlan plan = shared.Budget.PlanOf(*kept.Share);
        if (!plan.Possible) {
            shared.Budget.Ended(*kept.Share, 0);
            failed.ExceptionMsg = plan.Refusal.toStdString();
            JobEnded(kept.Row, failed);
            continue;
        }
        TQueuedJob job = kept.Job;
        job.SizePlan = plan;
        m_fit = std::make_unique<TFit>(kept.Row, ordinal, job);
        m_fit->Share = kept.Share;
        m_fit->Output = job.Output;
        if (QueueFitEncode())
            return true;
        EndFit();
    }
    return false;
}

void TBatchRun::ShowShares()
{
    // What is left of the size is shared again after each file: the Size cells of the files
    // to come say what each now gets.
    const TShared& shared = *m_shared;
    for (size_t next = shared.Next == 0 ? 0 : shared.Next - 1; next < shared.Jobs.size(); ++next)
        if (const TShared::TKept& kept = shared.Jobs[next]; kept.Share)
            m_files.SetSizeEstimate(kept.Row, {TEstimateKind::ekLimit, shared.Budget.ShareOf(*kept.Share), QString()});
}

TBatchBuilder::TResult TBatchRun::AddNextRow()
{
    TSession& session = *m_session;
    const TBatchRow row = session.Rows[session.Next++];
    TBatchBuilder::TResult result;
    session.Builder.AddRow(row, result);
    for (const TSkippedRow& skipped : result.Skipped) {
        m_files.SetFailed(skipped.RowIndex, skipped.Error);
        m_failedRows.push_back(skipped.RowIndex);
        if (m_batchLength > 0) // it is never converted: the batch is shorter
            m_batchLength = std::max<int64_t>(m_batchLength - std::max<int64_t>(RowLength(skipped.RowIndex), 0), 0);
        --m_jobCount; // "[n/N]" counts the rows that run
    }
    return result;
}

bool TBatchRun::QueueNextRow()
{
    if (m_shared)
        return QueueNextShared();
    TSession& session = *m_session;
    while (session.Next < session.Rows.size()) {
        const TBatchBuilder::TResult result = AddNextRow();
        bool queued = false;
        for (const TQueuedJob& job : result.Jobs) {
            if (job.TaskIndex < 0)
                continue;
            if (job.SizePlan) {
                // The fit sets up its own encodes in place of the job as it was built.
                m_converter.RemoveTask(job.TaskIndex);
                m_fit = std::make_unique<TFit>(job.RowIndex, ++m_queued, job);
                m_fit->Output = job.Output;
                if (QueueFitEncode()) {
                    queued = true;
                } else {
                    EndFit();
                }
                continue;
            }
            RegisterTask(job.TaskIndex, job.RowIndex, ++m_queued, job.Output);
            queued = true;
        }
        if (queued)
            return true;
    }
    return false;
}

void TBatchRun::RegisterTask(int taskIndex, int row, int ordinal, const QString& output)
{
    const size_t task = size_t(taskIndex);
    if (task >= m_jobRows.size()) {
        m_jobRows.resize(task + 1, -1);
        m_jobOrdinals.resize(task + 1, 0);
        m_jobTrims.resize(task + 1);
    }
    m_jobRows[task] = row;
    m_jobOrdinals[task] = ordinal;
    m_jobTrims[task] = TJobTrim();
    m_jobTrims[task].Output = output;
    if (const TFileListItem* item = m_files.Row(row)) {
        m_jobTrims[task].Start = item->Record().TrimStart;
        m_jobTrims[task].Length = item->Record().TrimLength;
    }
}

bool TBatchRun::QueueFitEncode()
{
    TFit& fit = *m_fit;
    const std::optional<TOutputOptions> out = fit.Steps.Next();
    if (!out)
        return false;
    const int task = m_converter.AddTask(fit.In.FileName, &fit.In);
    if (task < 0 || !m_converter.SetOutputFile(task, out->FileName, &*out)) {
        TTerminateInfo failed;
        failed.Exception = true;
        failed.ExceptionMsg = m_converter.LastErrMsg();
        if (task >= 0)
            m_converter.RemoveTask(task);
        fit.Steps.Ended(failed);
        return false;
    }
    RegisterTask(task, fit.Row, fit.Ordinal, fit.Output);
    fit.Task = task;
    return true;
}

void TBatchRun::EndFit()
{
    const TSizeFitResult result = m_fit->Steps.Finish();
    const int row = m_fit->Row;
    if (m_shared && m_fit->Share)
        m_shared->Budget.Ended(*m_fit->Share, std::max<int64_t>(result.Size, 0));
    const TJobTrim job = m_fit->Reached;
    m_fit.reset();
    JobEnded(row, result.Info, result.Note, &job);
}

void TBatchRun::TopUp()
{
    // One job converts and one waits set up: the next starts as soon as one ends.
    constexpr int kUnderWay = 2;
    // A shared size sets up the next job once the one before has ended: its share comes from
    // what that one left.
    while (m_feeding && !m_cancelled && !m_fit && m_queued - m_ended < (m_shared ? 1 : kUnderWay)) {
        bool queued = false;
        try {
            queued = QueueNextRow();
        } catch (const std::exception& error) {
            // The rows left are not converted; the jobs under way end as usual.
            EndFeeding();
            m_context.Services.MessageBoxes->Show(m_progress, ExceptionMessageText(QString::fromUtf8(error.what())),
                                                  QApplication::applicationName(), TMsgButtons::mbOK,
                                                  TMsgIcon::miError);
            return;
        }
        if (!queued) {
            EndFeeding();
            return;
        }
        // Also frees the jobs that ended.
        m_converter.FeedTasks();
    }
}

void TBatchRun::EndFeeding()
{
    if (!m_feeding)
        return;
    m_feeding = false;
    m_converter.EndFeeding();
}

int64_t TBatchRun::RowLength(int row) const
{
    const TFileListItem* item = m_files.Row(row);
    if (!item || item->Source().Duration <= 0)
        return -1;
    return JobLength(item->Source().Duration, item->Record().TrimStart, item->Record().TrimLength);
}

void TBatchRun::ShowPace(int task, int64_t reached, int64_t length)
{
    const double now = static_cast<double>(m_clock.nsecsElapsed()) / 1e9;
    if (task != m_paceTask) {
        m_paceTask = task;
        m_filePace = TJobPace();
    }
    m_filePace.Report(reached, now);
    const double fraction = length > 0 ? std::clamp(static_cast<double>(reached) / static_cast<double>(length), 0.0, 1.0) : 0.0;
    double batchLeft = -1;
    int percent = 0;
    if (m_batchLength > 0) {
        const double done = static_cast<double>(m_lengthEnded) + fraction * static_cast<double>(std::max<int64_t>(length, 0));
        m_batchPace.Report(static_cast<int64_t>(done), now);
        batchLeft = m_batchPace.SecondsLeft(m_batchLength);
        percent = static_cast<int>(100.0 * done / static_cast<double>(m_batchLength));
    } else if (m_jobCount > 0) {
        percent = static_cast<int>(100.0 * (m_ended + fraction) / m_jobCount);
    }
    m_batchPercent = std::max(m_batchPercent, std::min(percent, 100));
    m_progress->ShowPace(m_filePace.SecondsLeft(length), m_filePace.Speed(), m_batchPercent, batchLeft);
}

int TBatchRun::RowOfJob(int taskIndex) const
{
    if (taskIndex < 0 || taskIndex >= int(m_jobRows.size()))
        return -1;
    return m_jobRows[taskIndex];
}

void TBatchRun::CCAVCProgress(TCustomMediaConverter*, PProgressInfo info)
{
    const int row = RowOfJob(info->TaskIndex);
    if (row < 0 || !m_progress)
        return;
    // A trimmed job is measured against its part of the source.
    TProgressInfo measured = *info;
    TJobTrim& trim = m_jobTrims[info->TaskIndex];
    measured.TotalDuration = JobLength(info->TotalDuration, trim.Start, trim.Length);
    trim.Reached = info->CurrentDuration;
    trim.Expected = measured.TotalDuration;
    m_files.SetProgressText(row, QString::number(ProgressPercent(measured)) + u'%');
    TFileListItem* item = m_files.Row(row);
    m_progress->ShowJobProgress(measured, item ? item->SourcePath() : QString(), m_jobOrdinals[info->TaskIndex],
                                m_jobCount);
    ShowPace(info->TaskIndex, info->CurrentDuration, measured.TotalDuration);
}

void TBatchRun::CCAVCPreviewBitmap(TCustomMediaConverter*, const TPreviewInfo& info)
{
    if (info.Bitmap && info.Bitmap->Width() > 0 && info.Bitmap->Height() > 0)
        m_preview = *info.Bitmap;
}

void TBatchRun::CCAVCTerminate(const TTerminateInfo& info)
{
    if (!m_running)
        return;
    if (info.TaskIndex < 0) {
        m_allDone = true;
        // A close that is stopping the jobs finishes the batch itself once the stop returns.
        if (!m_progress->Stopping())
            Finish();
        return;
    }
    if (m_fit && info.TaskIndex == m_fit->Task) {
        // One encode of a fit: the next one, or the fit's end. A cancel ends it as it is.
        m_fit->Task = -1;
        m_fit->Reached = m_jobTrims[info.TaskIndex];
        m_fit->Reached.Output = m_fit->Output;
        m_fit->Steps.Ended(info);
        if (!m_cancelled && m_feeding && QueueFitEncode())
            m_converter.FeedTasks();
        else
            EndFit();
    } else {
        if (m_shared && info.TaskIndex == m_shared->PlainTask) {
            // A row without a picture: what it wrote is no longer shared.
            m_shared->PlainTask = -1;
            const TQueuedJob& job = m_shared->Jobs[m_shared->Next - 1].Job;
            std::error_code error;
            const auto size = std::filesystem::file_size(job.Out.FileName, error);
            m_shared->Budget.Spend(info.Finished && !error ? static_cast<int64_t>(size) : 0);
        }
        const int task = info.TaskIndex;
        JobEnded(RowOfJob(task), info, QString(), task < int(m_jobTrims.size()) ? &m_jobTrims[task] : nullptr);
    }
    TopUp();
}

void TBatchRun::JobEnded(int row, const TTerminateInfo& info, const QString& note, const TJobTrim* job)
{
    // A failed job says "Error", and why in its tooltip; a stopped one says so, with what
    // became of its output, unless it never began (its row was never reported on). A fit's
    // word on the size it missed goes in the tooltip too.
    ++m_ended;
    m_lengthEnded += std::max<int64_t>(RowLength(row), 0);
    if (!info.Finished) {
        if (info.Exception && row >= 0) {
            m_files.SetFailed(row, QString::fromStdString(info.ExceptionMsg));
            m_failedRows.push_back(row);
        } else if (const TFileListItem* item = m_files.Row(row); item && !item->text(fcProgress).isEmpty()) {
            QStringList why;
            for (const QString& part : {QString::fromStdString(info.ExceptionMsg), note})
                if (!part.isEmpty())
                    why << part;
            m_files.SetProgressText(row, m_cancelled ? tr("Cancelled") : tr("Stopped"), why.join(u'\n'));
        }
        return;
    }
    m_wrote = true;
    ++m_converted;
    if (row >= 0) {
        TRowDone done;
        if (job) {
            done.Output = job->Output;
            done.Size = FileSizeOf(job->Output);
            done.Warning = EndedEarlyText(job->Reached, job->Expected, job->Start);
        }
        if (!note.isEmpty())
            done.Warning = done.Warning.isEmpty() ? note : done.Warning + u'\n' + note;
        m_files.SetDone(row, done);
    }
    if (m_progress)
        m_progress->SetFilePercent(100);
}

void TBatchRun::ProgressClosing()
{
    if (m_running && !m_allDone)
        m_cancelled = true;
}

void TBatchRun::ProgressClosed()
{
    // The stop ended the jobs under way; with no more coming the batch ends.
    if (m_running && !m_allDone)
        EndFeeding();
    if (m_running && m_allDone)
        Finish();
}

void TBatchRun::Finish()
{
    // A close may end the batch before the stopped encode of a fit reported: its trial goes.
    if (m_fit)
        EndFit();
    m_running = false;
    m_feeding = false;
    m_session.reset();
    m_shared.reset();
    if (m_context.SetCommandsEnabled)
        m_context.SetCommandsEnabled(true);
    m_converter.ClearTasks();
    m_progress->close();
    // The outputs now exist: the next Start names its files past them.
    m_files.RefreshDestinations();
    // The end actions follow the last job of a batch that ran to its end, whether or not
    // that job converted: a failed last file must not keep the computer on. The folder opens
    // only when there is something new in it.
    if (m_cancelled)
        return;
    if (m_context.Ended)
        m_context.Ended(m_converted, int(m_failedRows.size()));
    ReportFailures();
    if (m_wrote && m_progress->ckOpen->isChecked() && m_context.OpenOutputFolder)
        m_context.OpenOutputFolder();
    if (m_progress->ckShutDown->isChecked() && m_context.Services.Power)
        m_context.Services.Power->PowerOff();
}

QString TBatchRun::EndText(int converted, int failed)
{
    const QString done = converted == 1 ? QCoreApplication::translate("TBatchRun", "1 file converted")
                                        : QCoreApplication::translate("TBatchRun", "%1 files converted").arg(converted);
    const QString notDone = failed == 0 ? QCoreApplication::translate("TBatchRun", "none failed")
                                        : QCoreApplication::translate("TBatchRun", "%1 failed").arg(failed);
    return done + QStringLiteral(", ") + notDone + u'.';
}

void TBatchRun::ReportFailures()
{
    if (m_failedRows.empty())
        return;
    std::sort(m_failedRows.begin(), m_failedRows.end());
    QString text = m_failedRows.size() == 1 ? tr("This file was not converted:")
                                            : tr("These files were not converted:");
    for (const int row : m_failedRows) {
        const TFileListItem* item = m_files.Row(row);
        text += u'\n' + (item ? item->SourcePath() : QString());
    }
    text += tr("\n\nThe Progress column's tooltip says why.");
    m_context.Services.MessageBoxes->Show(m_context.Parent, text, QApplication::applicationName(), TMsgButtons::mbOK,
                                          TMsgIcon::miWarning);
}
