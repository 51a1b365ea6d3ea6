// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

bool IsMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void CallInMainThread(const std::function<void()>& fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    // The call is queued to the main thread and the caller waits on a lock and condition of
    // our own (not Qt's blocking connection), so the hand-over in both directions is visible
    // to the thread sanitizer. An exception must not unwind through the event loop; it is
    // carried back to the caller.
    struct TCall {
        std::mutex Lock;
        std::condition_variable Done;
        bool Finished = false;
        std::exception_ptr Failure;
    };
    auto call = std::make_shared<TCall>();
    {
        // Publishes what the caller wrote before the call to the main thread.
        std::lock_guard<std::mutex> lock(call->Lock);
    }
    QMetaObject::invokeMethod(
        app,
        [&fn, call] {
            std::unique_lock<std::mutex> lock(call->Lock);
            try {
                fn();
            } catch (...) {
                call->Failure = std::current_exception();
            }
            call->Finished = true;
            lock.unlock();
            call->Done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(call->Lock);
    call->Done.wait(lock, [&call] { return call->Finished; });
    if (call->Failure)
        std::rethrow_exception(call->Failure);
}

void PumpMessages()
{
    if (QCoreApplication::instance() == nullptr || !IsMainThread())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TCodecLock::lock()
{
    if (QCoreApplication::instance() == nullptr || !IsMainThread()) {
        m_mutex.lock();
        return;
    }
    // try_lock with a short sleep rather than a timed lock: the timed form is invisible to
    // the thread sanitizer, which then reports every unlock as foreign.
    while (!m_mutex.try_lock()) {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TCodecLock& CodecLock()
{
    static TCodecLock lock;
    return lock;
}
