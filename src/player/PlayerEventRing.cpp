// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/PlayerEventRing.h"

void TPlayerEventRing::Post(const TPlayerEvent& event)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The newest event's slot; adding kSize keeps the index non-negative, so m_write 0 gives slot
    // 9.
    const int last = (m_write + kSize - 1) % kSize;
    if (m_read != m_write && m_events[static_cast<size_t>(last)].Kind == event.Kind) {
        m_events[static_cast<size_t>(last)] = event;
        return;
    }
    // If advancing write lands on read, the ring was full, so the oldest event is dropped. One
    // slot always stays unused so that equal indices mean empty, which leaves room for 9 events.
    m_write = (m_write + 1) % kSize;
    if (m_write == m_read)
        m_read = (m_read + 1) % kSize;
    // The event goes into the slot m_write held before it advanced.
    m_events[static_cast<size_t>((m_write + kSize - 1) % kSize)] = event;
}

TPlayerEvent TPlayerEventRing::Take()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_read == m_write)
        return {};
    const TPlayerEvent event = m_events[static_cast<size_t>(m_read)];
    m_read = (m_read + 1) % kSize;
    return event;
}

bool TPlayerEventRing::Empty() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_read == m_write;
}

void TPlayerEventRing::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_read = m_write = 0;
}
