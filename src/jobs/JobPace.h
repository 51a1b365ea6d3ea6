// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <cstdint>

// How fast a conversion goes and how long it has left, from its progress reports: the speed is
// the media written per second of running since the first report (seconds of media per second,
// 2.0 = twice real time), the time left what remains of its length at that speed. The caller
// gives the moments (seconds of a steady clock), so that it is arithmetic only. Used for one
// file and for a whole batch alike; not thread-safe.
class TJobPace {
public:
    // A report: media written so far, microseconds, at the moment now.
    void Report(int64_t written, double now);
    // Seconds of media per second of running; -1 until known (a fifth of a second of running
    // and some media written).
    double Speed() const;
    // Seconds left to write total microseconds of media at the speed; -1 when unknown.
    double SecondsLeft(int64_t total) const;

private:
    bool m_started = false;
    double m_firstAt = 0;
    int64_t m_firstWritten = 0;
    double m_lastAt = 0;
    int64_t m_lastWritten = 0;
};
