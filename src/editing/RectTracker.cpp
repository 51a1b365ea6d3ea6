// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/RectTracker.h"
#include <QMouseEvent>
#include <QPainter>

using tracker::THit;

// Paints the tracker widget and turns mouse input into moves and resizes of it. Painting draws a
// dashed frame and eight white handles, placed by tracker::FrameRect and tracker::HandleRect from
// the widget's own rectangle. A left press records the part hit, the widget's geometry and the
// cursor's global position. Each later move with the button held passes these and the global
// offset to tracker::Drag, sets the result as the new geometry, and then calls OnMouseMove.
// Without a drag, moves only set the cursor shape for the part under the mouse, and a left release
// ends the drag.
TRectTracker::TRectTracker(QWidget* parent) : QWidget(parent)
{
    // Nothing fills the background, so outside the frame and handles the parent's picture shows
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Moves must arrive with no button held as well, or the hover cursors in mouseMoveEvent would
    // never change.
    setMouseTracking(true);
}

void TRectTracker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect local(0, 0, width(), height());
    const QRect frame = tracker::FrameRect(local);
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel pen's drawRect covers one pixel more than the rectangle to the right and below;
    // shrinking by 1 keeps the outline inside.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    for (THit handle : {THit::thTopLeft, THit::thTop, THit::thTopRight, THit::thRight, THit::thBottomRight,
                        THit::thBottom, THit::thBottomLeft, THit::thLeft})
        painter.drawRect(tracker::HandleRect(local, handle).adjusted(0, 0, -1, -1));
}

void TRectTracker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_hit = tracker::HitTest(QRect(0, 0, width(), height()), event->position().toPoint());
    // The drag is worked out from the geometry and position at the press, not from the last move.
    // Global coordinates are needed because the widget moves under the cursor, which would shift
    // any local position after each setGeometry.
    m_start = geometry();
    m_pressed = event->globalPosition().toPoint();
    if (OnMouseDown)
        OnMouseDown();
}

void TRectTracker::mouseMoveEvent(QMouseEvent* event)
{
    // Hover branch: no left button held, or the press landed on no part.
    if (!(event->buttons() & Qt::LeftButton) || m_hit == THit::thNone) {
        switch (tracker::HitTest(QRect(0, 0, width(), height()), event->position().toPoint())) {
        case THit::thTopLeft: case THit::thBottomRight: setCursor(Qt::SizeFDiagCursor); break;
        case THit::thTopRight: case THit::thBottomLeft: setCursor(Qt::SizeBDiagCursor); break;
        case THit::thTop: case THit::thBottom: setCursor(Qt::SizeVerCursor); break;
        case THit::thLeft: case THit::thRight: setCursor(Qt::SizeHorCursor); break;
        case THit::thMove: setCursor(Qt::SizeAllCursor); break;
        case THit::thNone: unsetCursor(); break;
        }
        return;
    }
    // OnMouseMove runs after the new geometry is set, so the owner sees the new bounds and can
    // replace them.
    setGeometry(tracker::Drag(m_start, m_hit, event->globalPosition().toPoint() - m_pressed));
    if (OnMouseMove)
        OnMouseMove();
}

void TRectTracker::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left release ends the drag; releasing another button leaves it going.
    if (event->button() == Qt::LeftButton)
        m_hit = THit::thNone;
}
