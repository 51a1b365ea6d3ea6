// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class QSlider;
class TCustomPlayer;

// Ties a slider to a player as its seek bar. The thumb follows the playing position (not while
// it is held, nor while a seek is on its way); a click on the track puts the thumb where it was
// clicked, and a release of the thumb, the arrow, page (Page Down forward), Home and End keys seek the player to the
// picture at the thumb's time. A seek asked for while the player still performs the previous one
// is not lost: the newest is made as soon as the player takes it. It does not change the bar's
// range, visibility or enabled state: its window does. Main thread.
class TSeekBar : public QObject {
public:
    // flags: the player's seek flags (an exact seek by default).
    TSeekBar(QSlider* bar, TCustomPlayer& player, int flags);
    ~TSeekBar() override;

    // The duration of the open file in microseconds (0 or less: the bar seeks nowhere).
    void SetDuration(std::int64_t duration) { m_duration = duration; }
    std::int64_t Duration() const { return m_duration; }
    // Moves the thumb to a playing position in microseconds.
    void ShowPosition(std::int64_t pts);
    // Seeks the player to the time of a bar position.
    void SeekTo(int position);
    // Seeks the player to a time in microseconds, and the thumb goes there.
    void SeekToTime(std::int64_t target);
    // The time of a bar position, in microseconds.
    std::int64_t TimeOf(int position) const;
    // True while a seek of this bar waits for the player or the player performs one.
    bool Seeking() const;

    // When set and false, the bar's actions do not seek.
    std::function<bool()> SeekAllowed;
    // After a seek was asked for, with its target (microseconds).
    std::function<void(std::int64_t target)> OnSeek;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Action(int action);
    void Released();
    void Seek(std::int64_t target);
    void Retry();
    bool PlayerBusy() const;

    QSlider* m_bar;
    TCustomPlayer& m_player;
    int m_flags;
    std::int64_t m_duration = 0;
    bool m_waiting = false; // a target waits for the player to take it
    std::int64_t m_target = 0;
    QTimer m_retry;
};
