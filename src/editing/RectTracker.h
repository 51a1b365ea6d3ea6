// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once
#include "editing/CropGeometry.h"
#include <QWidget>
#include <functional>
// A rectangle the user drags to move it and sizes by its eight handles, over whatever lies
// beneath it in its parent. Its bounds are its geometry; the frame is drawn 2 pixels in. It
// moves or sizes itself for each mouse movement and then raises OnMouseMove, so the owner may
// correct its bounds there.
class TRectTracker : public QWidget {
public:
    explicit TRectTracker(QWidget* parent);
    std::function<void()> OnMouseDown;
    std::function<void()> OnMouseMove;
protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
private:
    tracker::THit m_hit = tracker::THit::thNone;
    QRect m_start;
    QPoint m_pressed; // global position of the press
};
