// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/JobPace.h"

#include <algorithm>

void TJobPace::Report(int64_t written, double now)
{
    // The first report sets the start; only what is written after it counts toward the speed.
    if (!m_started) {
        m_started = true;
        m_firstAt = now;
        m_firstWritten = written;
    }
    m_lastAt = now;
    m_lastWritten = written;
}

double TJobPace::Speed() const
{
    const double wall = m_lastAt - m_firstAt;
    const double media = static_cast<double>(m_lastWritten - m_firstWritten) / 1e6;
    // Example: first report at 10.0 s with 0, last at 12.0 s with 4,000,000 µs gives 4 s over 2 s,
    // 2.0.
    return m_started && wall > 0.2 && media > 0 ? media / wall : -1;
}

double TJobPace::SecondsLeft(int64_t total) const
{
    const double speed = Speed();
    if (speed <= 0 || total <= 0)
        return -1;
    // At speed 2.0 with total 10,000,000 and 4,000,000 written: 3 seconds; never below 0.
    return std::max(0.0, static_cast<double>(total - m_lastWritten) / 1e6 / speed);
}
