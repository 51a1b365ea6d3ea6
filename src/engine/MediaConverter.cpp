// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/MediaConverter.h"

#include "engine/EngineText.h"
#include "engine/ThreadPriority.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/MainThread.h"
#include "avlibs/VectorState.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

#include <malloc.h>

namespace {

// Every job of a feeding run sets up its encoders and buffers on threads of its own and frees
// them at its end. The allocator keeps much of what was freed, scattered among what is still
// in use, so over thousands of files a long run would grow for nothing: that memory goes back
// to the system after jobs are freed, at most once a second.
void ReturnFreedMemory()
{
    using TClock = std::chrono::steady_clock;
    static std::atomic<TClock::rep> last{0};
    const TClock::rep now = TClock::now().time_since_epoch().count();
    TClock::rep before = last.load();
    if (before != 0 && now - before < std::chrono::duration_cast<TClock::duration>(std::chrono::seconds(1)).count())
        return;
    if (last.compare_exchange_strong(before, now))
        ::malloc_trim(0);
}

} // namespace

// ---- TCustomMediaConverter ------------------------------------------------------------------

TCustomMediaConverter::TCustomMediaConverter() = default;

TCustomMediaConverter::~TCustomMediaConverter()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
        m_pending = 0;
    }
    FreeJobs();
    WaitForNotifications();
    // No job is left to hold an event lock; take each once so that nobody is inside.
    std::lock_guard<std::mutex> a(m_progressLock), b(m_previewLock), c(m_hookLock);
}

int TCustomMediaConverter::IndexOf(const TFFmpeg* job) const
{
    std::lock_guard<std::mutex> lock(m_listLock);
    for (size_t i = 0; i < m_jobs.size(); ++i)
        if (m_jobs[i].get() == job)
            return static_cast<int>(i);
    return -1;
}

TFFmpeg* TCustomMediaConverter::JobAt(int index) const
{
    std::lock_guard<std::mutex> lock(m_listLock);
    if (index < 0 || index >= static_cast<int>(m_jobs.size()))
        throw std::out_of_range(Format("List index out of bounds (%d)", index));
    if (!m_jobs[index])
        throw std::out_of_range(Format("Task %d has ended and was freed", index));
    return m_jobs[index].get();
}

std::vector<TFFmpeg*> TCustomMediaConverter::JobSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_listLock);
    std::vector<TFFmpeg*> jobs;
    for (const auto& job : m_jobs)
        if (job)
            jobs.push_back(job.get());
    return jobs;
}

void TCustomMediaConverter::HookCallback(TFFmpeg* job, TBitmap24& bitmap, bool& stopHook, bool& update,
                                         int64_t pts, int frameNumber)
{
    if (!OnCustomHook)
        return;
    std::lock_guard<std::mutex> lock(m_hookLock);
    m_hookInfo.TaskIndex = IndexOf(job);
    m_hookInfo.Bitmap = &bitmap;
    m_hookInfo.FrameNumber = frameNumber;
    m_hookInfo.PTS = pts;
    m_hookInfo.Update = update;
    m_hookInfo.StopHook = stopHook;
    OnCustomHook(this, &m_hookInfo);
    update = m_hookInfo.Update;
    stopHook = m_hookInfo.StopHook;
}

void TCustomMediaConverter::PreviewBitmapCallback(TFFmpeg* job, const TBitmap24& bitmap, int frameNumber,
                                                  int64_t pts)
{
    if (!OnPreviewBitmap)
        return;
    std::lock_guard<std::mutex> lock(m_previewLock);
    m_previewInfo.TaskIndex = IndexOf(job);
    m_previewInfo.Bitmap = &bitmap;
    m_previewInfo.FrameNumber = frameNumber;
    m_previewInfo.PTS = pts;
    if (TriggerEventInMainThread)
        CallInMainThread([this] { OnPreviewBitmap(this, m_previewInfo); });
    else
        OnPreviewBitmap(this, m_previewInfo);
}

void TCustomMediaConverter::ProgressCallback(TFFmpeg* job, const TProgressInfo& values)
{
    if (!OnProgress)
        return;
    std::lock_guard<std::mutex> lock(m_progressLock);
    m_progressInfo = values;
    m_progressInfo.TaskIndex = IndexOf(job);
    if (TriggerEventInMainThread)
        CallInMainThread([this] { OnProgress(this, &m_progressInfo); });
    else
        OnProgress(this, &m_progressInfo);
}

void TCustomMediaConverter::DeliverTerminate(const TTerminateInfo& info)
{
    if (!OnTerminate)
        return;
    if (!m_threaded) {
        OnTerminate(this, info);
        return;
    }
    // A thread of its own per notification; it waits for the one before it, so that the
    // handler sees the jobs in the order they ended and -1 last.
    ++m_notifying;
    std::thread previous = std::move(m_lastNotifier);
    m_lastNotifier = std::thread([this, previous = std::move(previous), handler = OnTerminate, info]() mutable {
        SetCurrentThreadName("quobo-terminate");
        if (previous.joinable())
            previous.join();
        try {
            handler(this, info);
        } catch (const std::exception& e) {
            FFLogger().Log(this, TLogLevel::llError, e.what());
        } catch (...) {
            FFLogger().Log(this, TLogLevel::llError, "OnTerminate: unknown exception");
        }
        --m_notifying;
    });
}

void TCustomMediaConverter::CheckAllDone()
{
    if (m_allDone || m_pending > 0 || m_feeding)
        return;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        if (m_finished < static_cast<int>(m_jobs.size()))
            return;
    }
    // Set before the notification, so that its handler already sees the batch as done.
    m_allDone = true;
    TTerminateInfo info;
    info.TaskIndex = -1;
    info.Finished = true;
    DeliverTerminate(info);
}

void TCustomMediaConverter::TerminateCallback(TFFmpeg* job)
{
    // The preview window is destroyed on the main thread: before any lock is taken.
    if (job)
        job->ReleaseRunResources();
    std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
    if (job == nullptr) {
        m_pending = 0;
        CheckAllDone();
        return;
    }
    m_terminateInfo.TaskIndex = IndexOf(job);
    m_terminateInfo.Finished = job->Finished();
    m_terminateInfo.Exception = job->Failed();
    // A failed run's error; for a stopped run, where its output went if not to its name.
    m_terminateInfo.ExceptionMsg = job->Failed() ? job->LastError() : job->Finished() ? std::string() : job->StopNote();
    DeliverTerminate(m_terminateInfo);
    ++m_finished;
    // Its slot is free for the next job (a job that never started held none).
    m_started.erase(job);
    if (m_feeding || m_fed > 0)
        m_ended.push_back(m_terminateInfo.TaskIndex);
    if (m_threaded)
        StartWaiting();
    CheckAllDone();
}

void TCustomMediaConverter::ResetRun(int concurrency, bool feeding)
{
    m_finished = 0;
    m_nextIndex = 0;
    m_pending = 0;
    m_allDone = false;
    m_threaded = concurrency > 0;
    m_concurrency = concurrency;
    m_started.clear();
    m_feeding = feeding;
    m_stopped = false;
    m_fed = 0;
    m_ended.clear();
}

void TCustomMediaConverter::StartWaiting()
{
    const int64_t interval = static_cast<int64_t>(m_progressInterval) * 1000;
    while (static_cast<int>(m_started.size()) < m_concurrency) {
        TFFmpeg* job = TakeNext();
        if (job == nullptr)
            return;
        job->ProgressInterval = interval;
        // Counted before the start: a start that is refused ends the job at once, in here.
        m_started.insert(job);
        job->Start(true, m_threadPriority);
    }
}

TFFmpeg* TCustomMediaConverter::TakeNext()
{
    while (m_pending > 0) {
        --m_pending;
        const int index = m_nextIndex++;
        TFFmpeg* job = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_listLock);
            if (index >= 0 && index < static_cast<int>(m_jobs.size()))
                job = m_jobs[index].get();
        }
        if (job == nullptr)
            continue;
        if (job->Terminated() || job->Running()) {
            // Ended before it could start (a stop reached it first): nothing will report it.
            ++m_finished;
            continue;
        }
        return job;
    }
    return nullptr;
}

void TCustomMediaConverter::WaitForNotifications()
{
    std::thread last;
    {
        std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
        last = std::move(m_lastNotifier);
    }
    if (!last.joinable())
        return;
    if (last.get_id() == std::this_thread::get_id()) {
        last.detach(); // called from the last notification's own handler
        return;
    }
    if (IsMainThread())
        WaitPumping([this] { return m_notifying.load() == 0; });
    last.join();
}

void TCustomMediaConverter::FreeJobs()
{
    // Every run ends first; then no callback can look at the list while it shrinks.
    for (TFFmpeg* job : JobSnapshot()) {
        job->StopJob(true);
        job->WaitForTerminateThread();
    }
    std::vector<std::unique_ptr<TFFmpeg>> jobs;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        jobs.swap(m_jobs);
    }
    jobs.clear();
}

// ---- TMediaConverter ------------------------------------------------------------------------

void TMediaConverter::CheckWorking(const char* operation, bool whileFeeding) const
{
    if (m_working && !(whileFeeding && m_feeding))
        throw std::runtime_error(Format("Cannot %s while working.", operation));
}

bool TMediaConverter::LoadAVLib(const std::string& folder)
{
    if (::LoadAVLib(ConverterLibraries, folder))
        return true;
    m_lastErrMsg = FFLoader().LastError();
    return false;
}

bool TMediaConverter::AVLibLoaded() const
{
    return ::AVLibLoaded(ConverterLibraries);
}

int TMediaConverter::AddTask(const std::string& fileName, const TInputOptions* options)
{
    CheckWorking("AddTask", true);
    CleanVectorState(); // set-up is called from Qt code
    try {
        auto job = std::make_unique<TFFmpeg>();
        TFFmpeg* j = job.get();
        j->Options.State.Verbose = 1;
        j->SetPreviewFlag(TFFmpeg::kPreviewWindow, m_preview);
        j->SetPreviewFlag(TFFmpeg::kPreviewBitmap, m_previewBitmap);
        j->RegisterPreview([this, j](const TBitmap24& bitmap, int frameNumber, int64_t pts) {
            PreviewBitmapCallback(j, bitmap, frameNumber, pts);
        });
        TInputOptions record;
        if (options) {
            record = *options;
            if (record.FileName.empty())
                record.FileName = fileName;
            j->InputRecords[j->InputCount()] = record;
        }
        if (!j->AddInput(fileName, options ? &record : nullptr)) {
            m_lastErrMsg = j->LastError();
            return -1;
        }
        j->InputProbe(j->InputCount() - 1);
        // A job queued ahead of a run holds no file open until it runs; one added to a
        // feeding run runs soon, and keeps what it opened and read for its run.
        if (!m_feeding)
            j->ParkFiles();
        j->Callbacks.Progress = [this, j](const TProgressInfo& values) { ProgressCallback(j, values); };
        j->Callbacks.Terminate = [this, j] { TerminateCallback(j); };
        std::lock_guard<std::mutex> lock(m_listLock);
        m_jobs.push_back(std::move(job));
        return static_cast<int>(m_jobs.size()) - 1;
    } catch (const std::exception& e) {
        m_lastErrMsg = e.what();
        return -1;
    }
}

bool TMediaConverter::SetOutputFile(int taskIndex, const std::string& fileName, const TOutputOptions* options)
{
    CheckWorking("SetOutputFile", true);
    CleanVectorState();
    TFFmpeg* job = nullptr;
    int index = -1;
    try {
        job = JobAt(taskIndex);
        if (job->OutputCount() >= kMaxFiles) {
            m_lastErrMsg = Format("max output files %d reached", kMaxFiles);
            return false;
        }
        index = job->OutputCount();
        TOutputOptions record;
        if (options) {
            record = *options;
            if (record.FileName.empty())
                record.FileName = fileName;
            job->OutputRecords[index] = record;
        } else {
            job->OutputRecords[index].reset();
        }
        if (!job->AddOutput(fileName, options ? &record : nullptr)) {
            m_lastErrMsg = job->LastError();
            job->OutputRecords[index].reset();
            return false;
        }
        if (options && options->CustomHook) {
            job->RegisterHook([this, job](TBitmap24& bitmap, bool& stopHook, bool& update, int64_t pts,
                                          int frameNumber) {
                HookCallback(job, bitmap, stopHook, update, pts, frameNumber);
            });
        }
        // Queued with its output: the input is opened again when the job runs, unless the
        // run is feeding and takes the job as it is.
        if (!m_feeding) {
            job->ParkFiles();
            job->ReleaseInputs();
        }
        return true;
    } catch (const std::exception& e) {
        if (job && index >= 0)
            job->OutputRecords[index].reset();
        m_lastErrMsg = e.what();
        return false;
    }
}

void TMediaConverter::RemoveTask(int taskIndex)
{
    CheckWorking("RemoveTask", true);
    std::unique_ptr<TFFmpeg> job;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        if (taskIndex < 0 || taskIndex >= static_cast<int>(m_jobs.size()))
            throw std::out_of_range(Format("List index out of bounds (%d)", taskIndex));
        // A feeding run may lose only a job it has not been handed yet.
        if (m_working && taskIndex < m_fed)
            throw std::runtime_error("Cannot RemoveTask while working.");
        job = std::move(m_jobs[taskIndex]);
        m_jobs.erase(m_jobs.begin() + taskIndex);
    }
    job.reset();
}

void TMediaConverter::ClearTasks()
{
    if (m_working && !m_allDone)
        throw std::runtime_error("Cannot ClearTasks while working.");
    {
        std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
        m_pending = 0;
    }
    FreeJobs();
    WaitForNotifications();
    m_lastErrMsg.clear();
    std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
    ResetRun(0, false);
    m_nextIndex = -1;
    m_working = false;
}

void TMediaConverter::StartTask(int concurrency)
{
    CheckWorking("StartTask");
    // Notifications of an earlier stop are out of the way before the new batch reports.
    WaitForNotifications();
    const bool threaded = concurrency > 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
        ResetRun(threaded ? concurrency : 0, false);
        m_pending = TasksCount();
        m_working = true;
        if (m_pending == 0) {
            // Nothing to run: the batch is over at once.
            CheckAllDone();
            return;
        }
    }
    const int64_t interval = static_cast<int64_t>(m_progressInterval) * 1000;
    if (threaded) {
        // Held while starting, so that a stop cannot slip in between the choice and the start.
        std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
        StartWaiting();
        CheckAllDone();
        return;
    }
    for (;;) {
        TFFmpeg* job = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
            job = TakeNext();
            if (job == nullptr) {
                CheckAllDone();
                return;
            }
        }
        job->ProgressInterval = interval;
        job->Start(false, m_threadPriority);
    }
}

void TMediaConverter::StartFeeding(int concurrency)
{
    CheckWorking("StartFeeding");
    WaitForNotifications();
    {
        std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
        ResetRun(concurrency < 1 ? 1 : concurrency, true);
        m_working = true;
    }
    // Jobs added before the start are handed over at once.
    FeedTasks();
}

void TMediaConverter::FeedTasks()
{
    FreeEndedJobs();
    std::vector<TFFmpeg*> refused;
    {
        std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
        if (!m_feeding)
            return;
        const int count = TasksCount();
        if (m_stopped) {
            // After a stop nothing starts: the jobs are told they ended, like the others.
            std::lock_guard<std::mutex> listLock(m_listLock);
            for (int i = m_fed; i < count; ++i)
                refused.push_back(m_jobs[i].get());
        } else {
            m_pending += count - m_fed;
        }
        m_fed = count;
        if (!m_stopped)
            StartWaiting();
    }
    for (TFFmpeg* job : refused)
        job->TerminateJob(false);
}

void TMediaConverter::EndFeeding()
{
    FeedTasks();
    std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
    if (!m_feeding)
        return;
    m_feeding = false;
    CheckAllDone();
}

int TMediaConverter::WaitingTasks()
{
    std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
    return m_pending;
}

void TMediaConverter::FreeEndedJobs()
{
    std::vector<int> ended;
    {
        std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
        ended.swap(m_ended);
    }
    std::vector<std::unique_ptr<TFFmpeg>> freed;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        for (const int index : ended)
            if (index >= 0 && index < static_cast<int>(m_jobs.size()))
                freed.push_back(std::move(m_jobs[index]));
    }
    // Outside the locks: each waits for the end of its own thread, which may still be
    // finishing its notification.
    freed.clear();
    if (!ended.empty())
        ReturnFreedMemory();
}

void TMediaConverter::PauseTask()
{
    for (TFFmpeg* job : JobSnapshot())
        if (job->Running())
            job->Pause();
}

void TMediaConverter::ResumeTask()
{
    for (TFFmpeg* job : JobSnapshot())
        job->Resume();
}

void TMediaConverter::StopTask(bool wait)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_terminateLock);
        m_pending = 0;
        m_stopped = true;
        // Every job there is now is told below that it ended; a feeding run hands them over
        // as they are, so that none is told twice.
        if (m_feeding)
            m_fed = TasksCount();
    }
    for (TFFmpeg* job : JobSnapshot())
        job->TerminateJob(wait);
}

int TMediaConverter::TasksCount() const
{
    std::lock_guard<std::mutex> lock(m_listLock);
    return static_cast<int>(m_jobs.size());
}

int TMediaConverter::LiveTasks() const
{
    std::lock_guard<std::mutex> lock(m_listLock);
    return static_cast<int>(std::count_if(m_jobs.begin(), m_jobs.end(), [](const auto& job) { return job != nullptr; }));
}

TAVProbe* TMediaConverter::AVProbe(int taskIndex, int fileIndex)
{
    std::lock_guard<std::mutex> lock(m_listLock);
    if (taskIndex < 0 || taskIndex >= static_cast<int>(m_jobs.size()) || !m_jobs[taskIndex])
        return nullptr;
    return m_jobs[taskIndex]->InputProbe(fileIndex);
}

void TMediaConverter::SetPreview(bool on)
{
    m_preview = on;
    for (TFFmpeg* job : JobSnapshot())
        job->SetPreviewFlag(TFFmpeg::kPreviewWindow, on);
}

void TMediaConverter::SetPreviewBitmap(bool on)
{
    m_previewBitmap = on;
    for (TFFmpeg* job : JobSnapshot())
        job->SetPreviewFlag(TFFmpeg::kPreviewBitmap, on);
}

void TMediaConverter::SetProgressInterval(int milliseconds)
{
    m_progressInterval = milliseconds <= 100 ? 100 : milliseconds;
}
