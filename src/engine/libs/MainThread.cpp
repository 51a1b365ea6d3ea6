// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/libs/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <exception>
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
    // An exception must not unwind through the event loop; carry it back to the caller.
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        app,
        [&fn, &failure] {
            try {
                fn();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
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
