// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/BatchRun.h"

#include "core/IniFile.h"
#include "core/MessageText.h"
#include "core/Settings.h"
#include "engine/MediaConverter.h"
#include "jobs/BatchBuilder.h"
#include "jobs/FileList.h"
#include "jobs/ProgressText.h"
#include "jobs/frmProgress.h"
#include "profiles/ProfileDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QMetaObject>

#include <algorithm>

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
    const std::vector<TBatchRow> rows = m_files.BatchRows();
    for (const TBatchRow& row : rows)
        if (row.Checked)
            m_files.SetProgressText(row.RowIndex, QString());

    const TIniFile profiles(m_context.FormatPath());
    TOutputNamer namer(settings, *m_context.Services.MessageBoxes, m_context.Parent);
    TBatchBuilder builder(m_converter, ReadBatchProfile(settings, profiles.FileName(), code), profiles, namer,
                          *m_context.Services.MessageBoxes, m_context.Parent);
    builder.SetAudioLanguage(ReadBatchAudioLanguage(settings));
    TBatchBuilder::TResult batch;
    try {
        batch = builder.Build(rows);
    } catch (const std::exception& error) {
        // A stored profile value that cannot be used ends this start, as any error would.
        m_converter.ClearTasks();
        m_context.Services.MessageBoxes->Show(m_context.Parent, ExceptionMessageText(QString::fromUtf8(error.what())),
                                              QApplication::applicationName(), TMsgButtons::mbOK, TMsgIcon::miError);
        return false;
    }
    m_failedRows.clear();
    for (const TSkippedRow& skipped : batch.Skipped) {
        m_files.SetProgressText(skipped.RowIndex, tr("Error"), skipped.Error);
        m_failedRows.push_back(skipped.RowIndex);
    }

    m_jobRows.assign(m_converter.TasksCount(), -1);
    m_jobOrdinals.assign(m_converter.TasksCount(), 0);
    m_jobTrims.assign(m_converter.TasksCount(), TJobTrim());
    for (const TQueuedJob& job : batch.Jobs)
        if (job.TaskIndex >= 0 && job.TaskIndex < int(m_jobRows.size())) {
            m_jobRows[job.TaskIndex] = job.RowIndex;
            for (const TBatchRow& row : rows)
                if (row.RowIndex == job.RowIndex && row.Record)
                    m_jobTrims[job.TaskIndex] = {row.Record->TrimStart, row.Record->TrimLength};
        }
    // "[n/N]" counts the rows that run: a skipped row is neither an n nor part of N.
    int ordinal = 0;
    for (size_t task = 0; task < m_jobRows.size(); ++task)
        if (m_jobRows[task] >= 0)
            m_jobOrdinals[task] = ++ordinal;
    m_jobCount = ordinal;
    if (batch.Jobs.empty()) {
        m_converter.ClearTasks();
        return false; // every row said why in its Progress column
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
    m_preview = TBitmap24();
    m_running = true;
    m_allDone = false;
    m_cancelled = false;
    m_wrote = false;
    if (m_context.SetCommandsEnabled)
        m_context.SetCommandsEnabled(false);
    m_converter.SetPreviewBitmap(true);
    m_converter.StartTask(1);
    m_progress->ShowProgress();
    return true;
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
    // A stopped job keeps the percentage it reached; a failed one says "Error", and why in
    // its tooltip.
    const int row = RowOfJob(info.TaskIndex);
    if (!info.Finished) {
        if (info.Exception && row >= 0) {
            m_files.SetProgressText(row, tr("Error"), QString::fromStdString(info.ExceptionMsg));
            m_failedRows.push_back(row);
        }
        return;
    }
    m_wrote = true;
    if (row >= 0)
        m_files.SetProgressText(row, QStringLiteral("100%"));
    m_progress->SetFilePercent(100);
}

void TBatchRun::ProgressClosing()
{
    if (m_running && !m_allDone)
        m_cancelled = true;
}

void TBatchRun::ProgressClosed()
{
    if (m_running && m_allDone)
        Finish();
}

void TBatchRun::Finish()
{
    m_running = false;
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
    ReportFailures();
    if (m_wrote && m_progress->ckOpen->isChecked() && m_context.OpenOutputFolder)
        m_context.OpenOutputFolder();
    if (m_progress->ckShutDown->isChecked() && m_context.Services.Power)
        m_context.Services.Power->PowerOff();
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
