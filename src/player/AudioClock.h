// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

// The time of the sound being heard now. At each callback the device is handed a buffer of
// deviceSeconds that it starts to play; endClock is the stream time just after the last sample
// handed over. The sound heard is deviceSeconds behind endClock at the callback and catches
// up as the device plays, standing still at endClock once it has played everything it holds
// (paused, or starved). sinceCallback in seconds.
inline double DeviceClock(double endClock, double deviceSeconds, double sinceCallback)
{
    return endClock - deviceSeconds + std::clamp(sinceCallback, 0.0, deviceSeconds);
}

// What the audio callback hands over each time, published without waiting (a sequence lock:
// the callback alone writes, readers retry while a write is under way).
class TAudioClockStamp {
public:
    struct TValue {
        double EndClock = 0;          // stream seconds just after the last sample handed over
        std::int64_t CallbackTime = 0; // av_gettime at that callback; 0 before the first
    };

    void Publish(double endClock, std::int64_t callbackTime)
    {
        // A reader that sees either new value sees the odd number before it, and retries.
        const unsigned sequence = m_sequence.load(std::memory_order_relaxed);
        m_sequence.store(sequence + 1, std::memory_order_relaxed);
        m_endClock.store(endClock, std::memory_order_release);
        m_callbackTime.store(callbackTime, std::memory_order_release);
        m_sequence.store(sequence + 2, std::memory_order_release);
    }

    TValue Read() const
    {
        for (;;) {
            const unsigned before = m_sequence.load(std::memory_order_acquire);
            TValue value{m_endClock.load(std::memory_order_acquire),
                         m_callbackTime.load(std::memory_order_acquire)};
            if ((before & 1) == 0 && m_sequence.load(std::memory_order_relaxed) == before)
                return value;
        }
    }

    void Clear() { Publish(0, 0); }

private:
    std::atomic<unsigned> m_sequence{0};
    std::atomic<double> m_endClock{0};
    std::atomic<std::int64_t> m_callbackTime{0};
};
