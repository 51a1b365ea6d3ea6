// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

// True on the thread of the QCoreApplication, and on every thread when there is none (a
// headless tool without an application object runs everything where it is called).
bool IsMainThread();

// Runs fn on the main thread and waits for it to return. From the main thread (or without an
// application object) fn is called directly. An exception thrown by fn reaches the caller.
// The main thread must not block on the caller meanwhile without pumping (see PumpMessages).
void CallInMainThread(const std::function<void()>& fn);

// Runs every pending event of the main thread, including calls queued by CallInMainThread.
// Does nothing on another thread. Whoever waits on the main thread for a worker calls this in
// its wait loop, or a worker waiting in CallInMainThread dead-locks the program.
void PumpMessages();

// The process-wide lock around opening and closing codecs (and the probe's reading of stream
// information), so that the program's own codec set-up never runs on two threads at once; a
// job's probing of its input runs outside it. A main thread that waits for it
// keeps pumping, so a worker that holds it and logs through the main thread can finish.
// Use with std::lock_guard / std::unique_lock.
class TCodecLock {
public:
    void lock();
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};

TCodecLock& CodecLock();

// Waits for pred on any thread; the main thread keeps pumping meanwhile. For a main thread
// that waits for a worker's result.
template <class Pred>
void WaitPumping(Pred pred)
{
    while (!pred()) {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
