// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

enum class TPlayState { psPlay, psPause, psResume, psStep, psStop, psEnd };

// One event on its way from the player's threads to its handlers.
struct TPlayerEvent {
    enum TKind { ekNone = 0, ekPosition = 1, ekState = 2, ekQuit = 3 };
    int Kind = ekNone;
    TPlayState State = TPlayState::psPlay;
    std::int64_t PTS = 0;
};

// The ring of the last 10 undelivered events. A post of the same kind as the last one posted
// replaces it (positions, or states, collapse into the newest); a full ring loses its oldest.
// Thread-safe.
class TPlayerEventRing {
public:
    static constexpr int kSize = 10;

    void Post(const TPlayerEvent& event);
    // The oldest event, or one of kind ekNone when the ring is empty.
    TPlayerEvent Take();
    bool Empty() const;
    void Clear();

private:
    mutable std::mutex m_lock;
    std::array<TPlayerEvent, kSize> m_events{}; // guarded by m_lock
    int m_read = 0;
    int m_write = 0;
};
