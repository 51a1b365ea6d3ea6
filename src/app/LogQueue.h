// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>

// Log lines on their way from any thread to the main thread's log memo, which keeps only its
// last lines. A burst of lines (every file added to a long list describes itself) waits here
// as text, at most as many lines as the memo keeps, and reaches the main thread in one call
// instead of one queued call each. It does not deliver: the caller posts the taking.
class TLogQueue {
public:
    explicit TLogQueue(int limit);

    // Any thread, never waits for the main thread. True when the queue was empty: the caller
    // then posts one call that takes the lines.
    bool Push(QString line);
    // The lines waiting, oldest first; the queue is empty afterwards.
    QStringList Take();

private:
    const size_t m_limit;
    std::mutex m_lock;
    std::deque<QString> m_lines; // guarded by m_lock
    bool m_posted = false;       // guarded by m_lock: a taking is on its way
};
