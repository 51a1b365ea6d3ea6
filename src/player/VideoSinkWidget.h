// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "player/VideoSink.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>

class TMediaPlayer;

// The host of a player's pictures: a black widget that paints the newest picture. The play
// thread hands a picture over and asks for a repaint without waiting; the paint runs on the
// main thread. A resize refits the picture (OnResized), a click takes the focus, and the
// player never closes it.
class TVideoSinkWidget : public QWidget, public TVideoSink {
public:
    explicit TVideoSinkWidget(QWidget* parent = nullptr);
    ~TVideoSinkWidget() override;

    QSize AreaSize() const override;
    void ShowImage(const QImage& image, const QRect& target, double pts) override;

    // Forgets the picture and paints black.
    void Clear();

    // Main thread: the area changed size / needs its picture again.
    std::function<void()> OnResized;
    // Main thread, first thing in the destructor: whoever draws here must stop.
    std::function<void()> OnDestroying;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::mutex m_lock;
    QImage m_image; // guarded by m_lock
    QRect m_target; // guarded by m_lock
};

// Fills panel with a new sink for player's pictures and sets sink to it. A resize refits the
// player's picture; when the panel goes first, the player stops and sink becomes null. The
// owner of sink clears the sink's OnDestroying when it goes first.
void EmbedVideoSink(QWidget* panel, TMediaPlayer& player, TVideoSinkWidget*& sink);
