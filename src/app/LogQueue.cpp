// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/LogQueue.h"

#include <algorithm>

// Buffers log lines under one mutex, capped at limit lines, where a limit below 1 becomes 1. Push
// tells the caller when to post a single Take, and Take empties the whole buffer.
TLogQueue::TLogQueue(int limit)
    : m_limit(size_t(std::max(1, limit)))
{
}

bool TLogQueue::Push(QString line)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The memo would drop the oldest lines anyway.
    if (m_lines.size() == m_limit)
        m_lines.pop_front();
    m_lines.push_back(std::move(line));
    // True only for the first Push since the last Take. With a limit of 3, five pushes give true
    // once, and Take returns the last three lines.
    const bool post = !m_posted;
    m_posted = true;
    return post;
}

QStringList TLogQueue::Take()
{
    std::deque<QString> lines;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        lines.swap(m_lines);
        m_posted = false;
    }
    return QStringList(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}
