// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "core/AdvertList.h"
#include "engine/Bitmap24.h"
#include "engine/JobRecords.h"
#include "jobs/BatchBuilder.h"
#include "jobs/JobPace.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TCustomMediaConverter;
class TFileList;
class TMediaConverter;
class TfrmProgress;

// What a batch run works with besides the converter and the list.
struct TBatchRunContext {
    std::function<QString()> SettingsPath;
    std::function<QString()> FormatPath;
    TPlatformServices Services;
    QWidget* Parent = nullptr;                    // owner of the progress window, parent of messages
    std::function<void()> CheckFrameSize;         // the option panel's check before a start
    std::function<void()> ProfileSeeded;          // the current profile got its defaults
    std::function<void()> StopPreview;            // the preview's Stop
    std::function<void(bool)> SetCommandsEnabled; // Add, Remove, Clear, Start
    std::function<void()> OpenOutputFolder;       // the output group's "Open"
    std::function<TAdvertList()> Adverts;         // for the progress window's advertisement line
    // A batch ran to its end (not cancelled): how many files were converted and how many not.
    std::function<void(int converted, int failed)> Ended;
};

// Start and the run of a batch: turns the checked rows into converter jobs, shows the
// progress window while they run, keeps the list's Progress column and the window up to date
// from the converter's events, and at the end of a batch that was not cancelled names the rows
// that failed, opens the output folder when something was written and switches the computer
// off when the user asked for it. A row in the file size mode runs its fit's encodes (see
// TSizeFitSteps) one after another, each set up when the one before it reported, and no other
// row is set up while they last. With a size for the whole batch (a disc's files) every row is
// set up at Start, the batch is refused before anything is encoded when the size cannot hold it,
// and the rows then run one at a time, each fitted to its share of what the ones before left
// (TBatchBudget). Otherwise each row becomes a job shortly before its turn (one set up
// ahead of the one converting) and the converter frees each job as it ends, so a long list
// costs no more than a short one. The converter's terminate notifications come on threads of
// their own; their window work is posted to the main thread. Main thread otherwise.
class TBatchRun : public QObject {
    Q_DECLARE_TR_FUNCTIONS(TBatchRun)
public:
    TBatchRun(TMediaConverter& converter, TFileList& files, TBatchRunContext context, QObject* parent = nullptr);
    ~TBatchRun() override;

    // Assigns the converter's progress, preview and terminate events to this run.
    void AttachEvents();
    // Start: false when nothing was started (no checked row, nothing could be queued, or
    // a stored profile value stopped it).
    bool Start();

    // The converter's events.
    void CCAVCProgress(TCustomMediaConverter* sender, PProgressInfo info);
    void CCAVCPreviewBitmap(TCustomMediaConverter* sender, const TPreviewInfo& info);
    void CCAVCTerminate(const TTerminateInfo& info); // main thread

    // The progress window, once the first Start made it.
    TfrmProgress* ProgressWindow() const { return m_progress; }
    const TBitmap24& PreviewBitmap() const { return m_preview; }
    // List row of each job of the current batch, by task (-1: none).
    const std::vector<int>& JobRows() const { return m_jobRows; }
    bool Running() const { return m_running; }
    // The end-of-batch notice: "3 files converted, 1 failed." and the like.
    static QString EndText(int converted, int failed);

private:
    struct TSession;
    struct TFit;
    struct TShared;
    // Sets up the job of the next checked row that can become one, skipping (and marking) the
    // rows that cannot; false when no row is left. Throws what the batch builder throws.
    bool QueueNextRow();
    // Sets up the session's next row; its skipped rows are marked failed and leave the count.
    TBatchBuilder::TResult AddNextRow();
    // A size for the whole batch: sets up every row, checks the batch against the size (refusal
    // says why it cannot be made) and starts the first job; false when none started.
    bool SetUpSharedBatch(QString& refusal);
    // The next job of a shared batch: a row without a picture, else a fit to its share.
    bool QueueNextShared();
    // The shares of the rows of a shared batch that have not ended, in their Size cells.
    void ShowShares();
    // Keeps one job set up ahead of the one converting, and ends the feeding after the last row.
    void TopUp();
    void EndFeeding();
    // Notes the row, number, trim and output of a job of the converter.
    void RegisterTask(int taskIndex, int row, int ordinal, const QString& output);
    // Sets up the fit's next encode; false when none is due or it cannot be set up.
    bool QueueFitEncode();
    // Ends the fit under way: its output, or why there is none, in its row.
    void EndFit();
    struct TJobTrim;
    // A row's job ended: its Progress cell and the batch's counts; job says what it wrote and
    // how far it came.
    void JobEnded(int row, const TTerminateInfo& info, const QString& note = QString(), const TJobTrim* job = nullptr);
    int RowOfJob(int taskIndex) const;
    // The part of its source a row converts, microseconds; -1 unknown.
    int64_t RowLength(int row) const;
    // The current file's and the batch's pace in the progress window, after a report of task
    // that wrote reached of length.
    void ShowPace(int task, int64_t reached, int64_t length);
    void ProgressClosing();
    void ProgressClosed();
    void Finish();
    void ReportFailures();

    TMediaConverter& m_converter;
    TFileList& m_files;
    TBatchRunContext m_context;
    TfrmProgress* m_progress = nullptr; // child of the main window, kept for later starts
    TBitmap24 m_preview;                // copy of the last frame the converter sent
    std::unique_ptr<TSession> m_session; // the rows still to set up, during a batch
    std::unique_ptr<TFit> m_fit;         // the file size mode's encodes of one row, under way
    std::unique_ptr<TShared> m_shared;   // the jobs of a batch that shares one size
    bool m_feeding = false;              // rows may still become jobs
    int m_queued = 0;                    // jobs set up in this batch
    int m_ended = 0;                     // of them, those whose end the main thread has seen
    std::vector<int> m_jobRows;
    std::vector<int> m_jobOrdinals; // 1.. for each job that runs, by task
    struct TJobTrim {
        int64_t Start = 0;
        int64_t Length = 0;
        QString Output;        // the file it writes
        int64_t Reached = -1;  // the time its last report had written
        int64_t Expected = -1; // the length it should write (-1 unknown)
    };
    std::vector<TJobTrim> m_jobTrims; // the part of its source each job converts, by task
    std::vector<int> m_failedRows;    // rows that were skipped or whose job failed, in list order
    bool m_wrote = false;             // a job of the batch finished its output
    int m_converted = 0;              // jobs of the batch that finished their output
    int m_jobCount = 0;             // rows that run: the checked ones less those skipped so far
    // The pace of the batch: its rows' length (-1: a length is unknown, the rows count
    // instead), the length of the rows ended, the file under way.
    QElapsedTimer m_clock;
    TJobPace m_batchPace;
    TJobPace m_filePace;
    int m_paceTask = -1;
    int64_t m_batchLength = 0;
    int64_t m_lengthEnded = 0;
    int m_batchPercent = 0;   // never goes back (a fit's encodes each start at 0)
    bool m_running = false;   // between a start and the end of its batch
    bool m_allDone = false;   // the converter reported the end of the batch
    bool m_cancelled = false; // the user closed the progress window before the end
};
