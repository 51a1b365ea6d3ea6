// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/FFmpeg.h"
#include "engine/JobRecords.h"
#include "probe/AVProbe.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class TCustomMediaConverter;

using TCustomHookEvent = std::function<void(TCustomMediaConverter* sender, PHookInfo info)>;
using TPreviewBitmapEvent = std::function<void(TCustomMediaConverter* sender, const TPreviewInfo& info)>;
using TProgressEvent = std::function<void(TCustomMediaConverter* sender, PProgressInfo info)>;
using TTerminateEvent = std::function<void(TCustomMediaConverter* sender, const TTerminateInfo& info)>;

// The behaviour of the converter component: its job list, the run bookkeeping, and the four
// callbacks that turn what the jobs report into events. Each event kind has its record and
// its own lock, so two jobs running at once never mix their records.
//
// Assign the events before StartTask and leave them alone while jobs run.
class TCustomMediaConverter : public TFFBaseComponent {
public:
    TCustomMediaConverter();
    ~TCustomMediaConverter() override;

    std::string About;
    static const char* Version() { return "3.3"; }

    // Called on the job's worker thread (the caller's thread for StartTask(0)), never moved to
    // the main thread, one job at a time. The handler may draw into the bitmap and set Update
    // and StopHook; it must not keep the bitmap, wait for the main thread or call the
    // component. An exception it throws is logged and loses only that frame's changes; a
    // THookJobError ends the job with its message instead.
    TCustomHookEvent OnCustomHook;
    // With TriggerEventInMainThread on the main thread while the worker waits, else on the
    // worker. The bitmap is the job's: copy what you keep. The handler must not block on the
    // worker and must not call StartTask/StopTask/ClearTasks.
    TPreviewBitmapEvent OnPreviewBitmap;
    // Delivered like OnPreviewBitmap; the record is valid during the call only. An exception
    // it throws ends that job with its message.
    TProgressEvent OnProgress;
    // For a threaded start on a short-lived thread of its own (never the main thread), in the
    // order the jobs end; for StartTask(0) on the calling thread. TaskIndex -1 with Finished
    // true follows the last job. The handler must hand window work to the main thread itself
    // and must not wait for the main thread while the main thread waits in StopTask.
    TTerminateEvent OnTerminate;

    // Deliver OnProgress and OnPreviewBitmap on the main thread.
    std::atomic<bool> TriggerEventInMainThread{true};

protected:
    // The job callbacks (worker thread, or the calling thread of a synchronous start).
    virtual void HookCallback(TFFmpeg* job, TBitmap24& bitmap, bool& stopHook, bool& update, int64_t pts,
                              int frameNumber);
    virtual void PreviewBitmapCallback(TFFmpeg* job, const TBitmap24& bitmap, int frameNumber, int64_t pts);
    virtual void ProgressCallback(TFFmpeg* job, const TProgressInfo& values);
    // job null: only the all-done notification.
    virtual void TerminateCallback(TFFmpeg* job);

    // Index of job in the list, -1 when it is not (any more) in it.
    int IndexOf(const TFFmpeg* job) const;
    // Throws std::out_of_range for a bad index or a job already freed (see FeedTasks).
    TFFmpeg* JobAt(int index) const;
    // The jobs not freed, in list order.
    std::vector<TFFmpeg*> JobSnapshot() const;

    // Run bookkeeping; caller holds m_terminateLock. The next job to start, counted as started,
    // or null when none is pending. Jobs that ended before (stopped before the start) are
    // counted as finished and skipped.
    TFFmpeg* TakeNext();
    // Caller holds m_terminateLock: the bookkeeping of a new run, threaded when concurrency > 0.
    void ResetRun(int concurrency, bool feeding);
    // Caller holds m_terminateLock: starts pending jobs on worker threads while fewer than
    // m_concurrency of them run.
    void StartWaiting();
    // Caller holds m_terminateLock: all done when nothing is pending or still to be fed and
    // every job ended.
    void CheckAllDone();
    void DeliverTerminate(const TTerminateInfo& info);
    // Waits for the terminate notifications under way (main thread keeps pumping).
    void WaitForNotifications();
    // Stops every job and frees them all.
    void FreeJobs();

    // The list; its order is changed on the main thread only, while no job runs.
    mutable std::mutex m_listLock;
    std::vector<std::unique_ptr<TFFmpeg>> m_jobs; // guarded by m_listLock

    // Guarded by m_terminateLock (recursive: a synchronous run's handler may call back in).
    std::recursive_mutex m_terminateLock;
    TTerminateInfo m_terminateInfo;
    int m_pending = 0;
    int m_nextIndex = -1;
    int m_finished = 0;
    bool m_threaded = false;
    int m_concurrency = 0;
    std::set<const TFFmpeg*> m_started; // started on a worker thread, not yet ended
    bool m_feeding = false;             // jobs may still be added and handed over
    bool m_stopped = false;             // StopTask came: nothing handed over later starts
    int m_fed = 0;                      // jobs handed over to a feeding run
    std::vector<int> m_ended;           // indexes of ended jobs of a feeding run, to be freed
    std::thread m_lastNotifier;          // each notifier joins its predecessor first
    std::atomic<int> m_notifying{0};     // notifier threads not yet done

    std::atomic<bool> m_allDone{false};
    std::atomic<bool> m_working{false};  // written on the main thread

    std::mutex m_progressLock;
    TProgressInfo m_progressInfo; // guarded by m_progressLock
    std::mutex m_previewLock;
    TPreviewInfo m_previewInfo;   // guarded by m_previewLock
    std::mutex m_hookLock;
    THookInfo m_hookInfo;         // guarded by m_hookLock

    // Properties, set on the main thread.
    std::atomic<int> m_progressInterval{500}; // milliseconds
    std::atomic<bool> m_preview{false};
    std::atomic<bool> m_previewBitmap{false};
    std::atomic<TThreadPriority> m_threadPriority{TThreadPriority::tpNormal};

    std::string m_lastErrMsg; // main thread
    TAVProbe m_probe;         // main thread
};

// The converter component: a list of conversion jobs (one input file and its outputs each)
// that it runs one after another or several at once on worker threads, with pause, resume and
// stop, reporting through the events of TCustomMediaConverter. Task operations and property
// setters run on the main thread. Conversion problems never raise: the operations return -1
// or false and keep the text in LastErrMsg, and a run's failure comes through OnTerminate.
// Only the working-state checks raise (std::runtime_error "Cannot %s while working.").
class TMediaConverter : public TCustomMediaConverter {
public:
    // The converter's libraries, from folder first (see LoadAVLib in the loader).
    bool LoadAVLib(const std::string& folder);
    bool AVLibLoaded() const;

    // Opens the input; the new job's index, or -1 with LastErrMsg.
    int AddTask(const std::string& fileName, const TInputOptions* options = nullptr);
    // Creates one more output of the job; false with LastErrMsg.
    bool SetOutputFile(int taskIndex, const std::string& fileName, const TOutputOptions* options = nullptr);
    // Frees the job; later jobs move down by one. Throws std::out_of_range for a bad index.
    void RemoveTask(int taskIndex);
    // Frees every job; makes a finished batch idle again.
    void ClearTasks();
    // Runs the jobs: concurrency <= 0 on the calling thread before returning, else up to
    // concurrency jobs at once on worker threads.
    void StartTask(int concurrency);

    // A run that starts before its jobs are all added, so that setting up the next file
    // overlaps converting the last (up to concurrency >= 1 at once on worker threads).
    // While it feeds, AddTask and SetOutputFile work and RemoveTask takes a job not yet
    // handed over; FeedTasks hands the jobs added since to the run, and EndFeeding says no
    // more come: the batch then ends (TaskIndex -1) once every job has ended. Ended jobs are
    // freed at the next FeedTasks or EndFeeding, so a long batch holds only the jobs under
    // way; their indexes stay taken (JobAt throws, AVProbe is null). A job added while the
    // run feeds keeps its input and its output file open from its set-up to its run: each
    // input is opened and probed once.
    void StartFeeding(int concurrency);
    void FeedTasks();
    void EndFeeding();
    bool Feeding() const { return m_feeding; }
    // Jobs handed over that have not started yet.
    int WaitingTasks();
    // Holds every running job at its next packet; it stays running.
    void PauseTask();
    void ResumeTask();
    // No further job starts; running jobs stop, the others are reported as ended.
    void StopTask(bool wait);
    int TasksCount() const;
    // Jobs the list holds and has not freed: the ones under way in a feeding run.
    int LiveTasks() const;

    // The probe of that input of that job, from AddTask until SetOutputFile queues the job
    // (its input is then closed until the run, unless the run feeds); null when there is none.
    TAVProbe* AVProbe(int taskIndex, int fileIndex);
    // The component's own probe.
    TAVProbe& Probe() { return m_probe; }
    const std::string& LastErrMsg() const { return m_lastErrMsg; }

    bool Working() const { return m_working; }
    bool AllDone() const { return m_allDone; }

    bool Preview() const { return m_preview; }
    void SetPreview(bool on);
    bool PreviewBitmap() const { return m_previewBitmap; }
    void SetPreviewBitmap(bool on);
    // Least milliseconds between progress reports; values <= 100 are stored as 100.
    int ProgressInterval() const { return m_progressInterval; }
    void SetProgressInterval(int milliseconds);
    TThreadPriority ThreadPriority() const { return m_threadPriority; }
    void SetThreadPriority(TThreadPriority priority) { m_threadPriority = priority; }

private:
    // Throws while a run lasts; whileFeeding: not while a feeding run still takes jobs.
    void CheckWorking(const char* operation, bool whileFeeding = false) const;
    // Frees the jobs of a feeding run that have ended (main thread, no lock held).
    void FreeEndedJobs();
};
