// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// A manual-reset event: Set wakes every waiter and stays set until Reset.
class TManualEvent {
public:
    explicit TManualEvent(bool initiallySet) : m_set(initiallySet) {}

    void Set()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_set = true;
        }
        m_changed.notify_all();
    }
    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_set = false;
    }
    bool IsSet() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_set;
    }
    // True when the event was set within the time.
    bool WaitFor(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, timeout, [this] { return m_set; });
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_set; });
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_set;
};

// Waits for the event in steps of the given length; on the main thread each step first runs
// pending main-thread calls and window messages, so a worker waiting for the main thread can
// finish and set the event. Stops early, returning false, once giveUp returns true.
bool WaitEventPumping(TManualEvent& event, std::chrono::milliseconds step,
                      const std::function<bool()>& giveUp);

// Sleeps one step; on the main thread runs pending main-thread calls first.
void SleepPumping(std::chrono::milliseconds step);

// Gives the calling thread a name (at most 15 characters are kept).
void NameCurrentThread(const char* name);
