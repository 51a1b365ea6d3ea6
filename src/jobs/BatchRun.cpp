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
#include "jobs/SizeFitRun.h"
#include "jobs/frmProgress.h"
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
    if (m_context.StopPreview)
        m_context.StopPreview();

    // A checked row starts afresh: an earlier run's "100%" must not stand for this one.
    m_session = std::make_unique<TSession>(m_converter, m_context.SettingsPath(), m_context.FormatPath(), code,
                                           *m_context.Services.MessageBoxes, m_context.Parent);
    for (const TBatchRow& row : m_files.BatchRows())
        if (row.Checked) {
            m_files.SetProgressText(row.RowIndex, QString());
            m_session->Rows.push_back(row);
        }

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
                    refusal = item->text(fcSource) + QStringLiteral(": ") + skipped.Error;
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
            fitted.push_back({job.RowIndex, job, budget->Add(item ? item->text(fcSource) : QString(), job.SizePlan->Request)});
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
                RegisterTask(task, kept.Row, ordinal);
                shared.PlainTask = task;
                return true;
            }
            failed.ExceptionMsg = m_converter.LastErrMsg();
            if (task >= 0)
                m_converter.RemoveTask(task);
            JobEnded(kept.Row, failed);
            continue;
        }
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
        if (QueueFitEncode())
            return true;
        EndFit();
    }
    return false;
}

TBatchBuilder::TResult TBatchRun::AddNextRow()
{
    TSession& session = *m_session;
    const TBatchRow row = session.Rows[session.Next++];
    TBatchBuilder::TResult result;
    session.Builder.AddRow(row, result);
    for (const TSkippedRow& skipped : result.Skipped) {
        m_files.SetProgressText(skipped.RowIndex, tr("Error"), skipped.Error);
        m_failedRows.push_back(skipped.RowIndex);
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
                if (QueueFitEncode()) {
                    queued = true;
                } else {
                    EndFit();
                }
                continue;
            }
            RegisterTask(job.TaskIndex, job.RowIndex, ++m_queued);
            queued = true;
        }
        if (queued)
            return true;
    }
    return false;
}

void TBatchRun::RegisterTask(int taskIndex, int row, int ordinal)
{
    const size_t task = size_t(taskIndex);
    if (task >= m_jobRows.size()) {
        m_jobRows.resize(task + 1, -1);
        m_jobOrdinals.resize(task + 1, 0);
        m_jobTrims.resize(task + 1);
    }
    m_jobRows[task] = row;
    m_jobOrdinals[task] = ordinal;
    if (const TFileListItem* item = m_files.Row(row))
        m_jobTrims[task] = {item->Record().TrimStart, item->Record().TrimLength};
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
    RegisterTask(task, fit.Row, fit.Ordinal);
    fit.Task = task;
    return true;
}

void TBatchRun::EndFit()
{
    const TSizeFitResult result = m_fit->Steps.Finish();
    const int row = m_fit->Row;
    if (m_shared && m_fit->Share)
        m_shared->Budget.Ended(*m_fit->Share, std::max<int64_t>(result.Size, 0));
    m_fit.reset();
    JobEnded(row, result.Info, result.Note);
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
    const TJobTrim& trim = m_jobTrims[info->TaskIndex];
    measured.TotalDuration = JobLength(info->TotalDuration, trim.Start, trim.Length);
    m_files.SetProgressText(row, QString::number(ProgressPercent(measured)) + u'%');
    TFileListItem* item = m_files.Row(row);
    m_progress->ShowJobProgress(measured, item ? item->text(fcSource) : QString(), m_jobOrdinals[info->TaskIndex],
                                m_jobCount);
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
        JobEnded(RowOfJob(info.TaskIndex), info);
    }
    TopUp();
}

void TBatchRun::JobEnded(int row, const TTerminateInfo& info, const QString& note)
{
    // A stopped job keeps the percentage it reached; a failed one says "Error", and why in
    // its tooltip. A fit's word on the size it missed goes in the tooltip too.
    ++m_ended;
    if (!info.Finished) {
        if (info.Exception && row >= 0) {
            m_files.SetProgressText(row, tr("Error"), QString::fromStdString(info.ExceptionMsg));
            m_failedRows.push_back(row);
        } else if (!note.isEmpty() && row >= 0) {
            const TFileListItem* item = m_files.Row(row);
            m_files.SetProgressText(row, item ? item->text(fcProgress) : QString(), note);
        }
    } else {
        m_wrote = true;
        ++m_converted;
        if (row >= 0)
            m_files.SetProgressText(row, QStringLiteral("100%"), note);
        if (m_progress)
            m_progress->SetFilePercent(100);
    }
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
        text += u'\n' + (item ? item->text(fcSource) : QString());
    }
    text += tr("\n\nThe Progress column's tooltip says why.");
    m_context.Services.MessageBoxes->Show(m_context.Parent, text, QApplication::applicationName(), TMsgButtons::mbOK,
                                          TMsgIcon::miWarning);
}
