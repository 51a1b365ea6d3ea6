// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/CropGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

QRect FitPreviewPicture(QSize area, QSize picture)
{
    // Any empty or negative size gives an empty rect, which PictureArea passes on as empty.
    if (picture.width() <= 0 || picture.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return {};
    const double a = double(picture.width()) / area.width();
    const double b = double(picture.height()) / area.height();
    // The wider ratio decides. Area 400x300 and picture 640x360 give a=1.6 and b=1.2, so the width
    // fills: 360/1.6=225, c=round(37.5)=38, giving the rect (0,38,400,224).
    if (a >= b) {
        const int c = static_cast<int>(std::nearbyint((area.height() - picture.height() / a) / 2));
        return QRect(0, c, area.width(), area.height() - 2 * c);
    }
    // Height-limited: the bars go left and right. Area 400x300 and picture 300x300 give b=1, c=50,
    // giving the rect (50,0,300,300).
    const int c = static_cast<int>(std::nearbyint((area.width() - picture.width() / b) / 2));
    return QRect(c, 0, area.width() - 2 * c, area.height());
}

QRect PictureArea(QRect fitted)
{
    // One pixel off every side: (0,38,400,224) becomes (1,39,398,222).
    return fitted.isEmpty() ? QRect() : fitted.adjusted(1, 1, -1, -1);
}

int ScaleCropMargin(int margin, int sourceSize, int pictureSize)
{
    // A picture size of zero would divide by zero, so the margin scales to 0.
    if (pictureSize <= 0)
        return 0;
    // Equal sizes skip the division. Otherwise 25 shown pixels of a 398-pixel picture over a
    // 720-pixel source give 25*720/398=45.2, rounded to 45.
    const double value = sourceSize == pictureSize ? margin : double(margin) * sourceSize / pictureSize;
    const int rounded = static_cast<int>(std::nearbyint(value));
    // Integer division truncates toward zero, so the result is even: 45 gives 44 and -3 gives -2.
    return 2 * (rounded / 2);
}

TCropMargins ScaleCropMargins(const TCropMargins& shown, QSize source, QSize picture)
{
    // Up and Down scale by heights, Left and Right by widths.
    return {ScaleCropMargin(shown.Up, source.height(), picture.height()),
            ScaleCropMargin(shown.Down, source.height(), picture.height()),
            ScaleCropMargin(shown.Left, source.width(), picture.width()),
            ScaleCropMargin(shown.Right, source.width(), picture.width())};
}

int ZoomEntry(const QString& zoomMode)
{
    if (zoomMode == QLatin1String("lbox"))
        return 1;
    if (zoomMode == QLatin1String("orig") || zoomMode == QLatin1String("cent"))
        return -1; // the entries the list once had; nothing is selected
    // Every other text, "full" and the empty one included, selects entry 0.
    return 0;
}

// For -1 or any entry other than 0 and 1 the current mode is kept, so a stored "orig" or "cent"
// survives a list with nothing selected.
QString ZoomModeOfEntry(int entry, const QString& current)
{
    switch (entry) {
    case 0: return QStringLiteral("full");
    case 1: return QStringLiteral("lbox");
    default: return current;
    }
}

namespace tracker {

QRect FrameRect(QRect bounds)
{
    return bounds.adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
}

QRect HandleRect(QRect bounds, THit handle)
{
    // Handle centres on the frame line: 2 pixels in from each edge, or the side's middle.
    const int left = bounds.x() + kFrameInset;
    // Right and bottom are the last pixel inside bounds (x + width - 1), inset like left and top.
    const int right = bounds.x() + bounds.width() - 1 - kFrameInset;
    const int middleX = bounds.x() + bounds.width() / 2;
    const int top = bounds.y() + kFrameInset;
    const int bottom = bounds.y() + bounds.height() - 1 - kFrameInset;
    const int middleY = bounds.y() + bounds.height() / 2;
    QPoint centre;
    switch (handle) {
    case THit::thTopLeft: centre = {left, top}; break;
    case THit::thTop: centre = {middleX, top}; break;
    case THit::thTopRight: centre = {right, top}; break;
    case THit::thRight: centre = {right, middleY}; break;
    case THit::thBottomRight: centre = {right, bottom}; break;
    case THit::thBottom: centre = {middleX, bottom}; break;
    case THit::thBottomLeft: centre = {left, bottom}; break;
    case THit::thLeft: centre = {left, middleY}; break;
    // thMove, thNone and any other value have no handle, and the empty rect contains no point.
    default: return {};
    }
    return QRect(centre.x() - kHandleSize / 2, centre.y() - kHandleSize / 2, kHandleSize, kHandleSize);
}

THit HitTest(QRect bounds, QPoint point)
{
    // Corners first: on a small tracker they overlap the side handles.
    static constexpr std::array<THit, 8> handles = {THit::thTopLeft,  THit::thTopRight, THit::thBottomRight,
                                                    THit::thBottomLeft, THit::thTop,    THit::thRight,
                                                    THit::thBottom,   THit::thLeft};
    for (THit handle : handles)
        if (HandleRect(bounds, handle).contains(point))
            return handle;
    // Off every handle, a point inside bounds moves the whole tracker.
    return bounds.contains(point) ? THit::thMove : THit::thNone;
}

QRect Drag(QRect start, THit hit, QPoint delta)
{
    if (hit == THit::thNone)
        return start;
    if (hit == THit::thMove)
        return start.translated(delta);
    // Right and bottom are one past the last pixel, so the new width is newRight - left.
    int left = start.x(), top = start.y();
    const int right = start.x() + start.width(), bottom = start.y() + start.height();
    int newRight = right, newBottom = bottom;
    // A corner sets one horizontal and one vertical flag, so a single call moves two edges.
    const bool leftSide = hit == THit::thLeft || hit == THit::thTopLeft || hit == THit::thBottomLeft;
    const bool topSide = hit == THit::thTop || hit == THit::thTopLeft || hit == THit::thTopRight;
    const bool rightSide = hit == THit::thRight || hit == THit::thTopRight || hit == THit::thBottomRight;
    const bool bottomSide = hit == THit::thBottom || hit == THit::thBottomLeft || hit == THit::thBottomRight;
    if (leftSide) {
        // Outward the left edge moves freely. Inward it stops kLeastSize short of the right, and
        // does not move at all once the width is kLeastSize or less.
        if (delta.x() <= 0)
            left += delta.x();
        else if (start.width() > kLeastSize)
            left = std::min(left + delta.x(), right - kLeastSize);
    }
    if (topSide) {
        if (delta.y() <= 0)
            top += delta.y();
        else if (start.height() > kLeastSize)
            top = std::min(top + delta.y(), bottom - kLeastSize);
    }
    // Right and bottom stop only at the possibly moved left and top, so they can shrink to zero.
    // No least size is kept on these sides.
    if (rightSide)
        newRight = std::max(left, right + delta.x());
    if (bottomSide)
        newBottom = std::max(top, bottom + delta.y());
    return QRect(left, top, newRight - left, newBottom - top);
}

} // namespace tracker

QSize LeastCropBox(QSize source, QSize picture)
{
    if (source.width() <= 0 || source.height() <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return {};
    auto side = [](int sourceSide, int pictureSide) {
        // (a*b + c - 1)/c is the integer ceiling, as 7 over 2 gives 4. It then rises to at least
        // kLeastSize but never past the picture side.
        const int shown = (kLeastCropSource * pictureSide + sourceSide - 1) / sourceSide;
        return std::min(std::max(shown, tracker::kLeastSize), pictureSide);
    };
    return {side(source.width(), picture.width()), side(source.height(), picture.height())};
}

void TCropBox::KeepLeastSize(QRect before)
{
    const int pl = m_picture.x(), pt = m_picture.y();
    const int pr = pl + m_picture.width(), pb = pt + m_picture.height();
    // before is the tracker prior to the current change. It tells which edge moved, so the box
    // grows from the other one.
    if (m_tracker.width() < m_least.width()) {
        const int w = m_least.width();
        // The left side moved (the right stayed): the left stops; otherwise the right does.
        const bool leftMoved = m_tracker.x() != before.x() && m_tracker.right() == before.right();
        // Before (100,0,60,h) and now (130,0,30,h) with a least width of 40: the right edge stays
        // at 159, so left=130+30-40=120.
        int left = leftMoved ? m_tracker.x() + m_tracker.width() - w : m_tracker.x();
        // The widened box stays inside the picture. When the picture is narrower than w, the box
        // pins to its left and overhangs the right.
        left = std::clamp(left, pl, std::max(pl, pr - w));
        m_tracker = QRect(left, m_tracker.y(), w, m_tracker.height());
    }
    if (m_tracker.height() < m_least.height()) {
        const int h = m_least.height();
        // The same rule holds for height: a moved top with a fixed bottom grows upward, otherwise
        // downward.
        const bool topMoved = m_tracker.y() != before.y() && m_tracker.bottom() == before.bottom();
        int top = topMoved ? m_tracker.y() + m_tracker.height() - h : m_tracker.y();
        top = std::clamp(top, pt, std::max(pt, pb - h));
        m_tracker = QRect(m_tracker.x(), top, m_tracker.width(), h);
    }
}

void TCropBox::Begin(QRect pictureArea, const TCropMargins& shown)
{
    m_picture = pictureArea;
    // The margins start at zero, so no earlier value counts as last, and the tracker spans the
    // whole picture for the spin rules.
    m_tracker = pictureArea;
    m_spin = m_last = {};
    m_dragTop = pictureArea.y();
    m_dragLeft = pictureArea.x();
    // The boxes take the stored values (their change rules run), then the tracker is placed.
    SpinChanged(TSide::csUp, shown.Up);
    SpinChanged(TSide::csDown, shown.Down);
    SpinChanged(TSide::csLeft, shown.Left);
    SpinChanged(TSide::csRight, shown.Right);
    // Each SpinChanged call placed only its own axis. This builds the tracker from all four
    // accepted margins at once.
    m_tracker = QRect(m_picture.x() + m_spin.Left, m_picture.y() + m_spin.Up,
                      m_picture.width() - m_spin.Right - m_spin.Left, m_picture.height() - m_spin.Down - m_spin.Up);
}

// The press position is kept for TrackerMoved, which returns to it when a drag runs past the
// picture's right or bottom.
void TCropBox::MouseDown()
{
    m_dragTop = m_tracker.y();
    m_dragLeft = m_tracker.x();
}

void TCropBox::TrackerMoved(QRect bounds)
{
    const int pl = m_picture.x(), pt = m_picture.y(), pw = m_picture.width(), ph = m_picture.height();
    const QRect before = m_tracker;
    // The reported bounds are taken first, then pulled back inside the picture and turned into
    // margins.
    m_tracker = bounds;
    // The frame's right and bottom as the control reports them: one past the last pixel.
    auto frameRight = [this] { const QRect f = tracker::FrameRect(m_tracker); return f.x() + f.width(); };
    auto frameBottom = [this] { const QRect f = tracker::FrameRect(m_tracker); return f.y() + f.height(); };

    // A frame closer than 3 pixels to the picture's left goes back to the last accepted Left
    // margin. The top goes back to the picture's top instead.
    if (tracker::FrameRect(m_tracker).x() < pl + 3)
        m_tracker.moveLeft(pl + m_spin.Left); // back to the last accepted left margin
    if (tracker::FrameRect(m_tracker).y() < pt + 3)
        m_tracker.moveTop(pt);
    // Past both far edges, the box reaches from the press position to the picture's corner. With
    // picture (0,0,400,300) and press (50,40), this gives (50,40,350,260).
    if (frameRight() - pl > pw && frameBottom() - pt > ph) {
        m_tracker = QRect(m_dragLeft, m_dragTop, pw - (m_dragLeft - pl), ph - (m_dragTop - pt));
    }
    // The lambdas read m_tracker again, so this test sees the rebuild above and does not fire
    // after it.
    if (frameRight() - pl > pw) {
        m_tracker.moveLeft(m_dragLeft);
        m_tracker.setWidth(pw - (m_dragLeft - pl));
    }
    if (frameBottom() - pt > ph) {
        m_tracker.moveTop(m_dragTop);
        m_tracker.setHeight(ph - (m_dragTop - pt));
    }
    // The least size is enforced after the clamps, so it can widen a box they narrowed.
    KeepLeastSize(before);
    const int left = m_tracker.x(), top = m_tracker.y(), width = m_tracker.width(), height = m_tracker.height();
    // Margins are distances to the picture edges, never negative. The tracker (50,40,350,260) in
    // (0,0,400,300) gives Up 40, Down 0, Left 50 and Right 0.
    m_spin.Up = std::max(0, top - pt);
    m_spin.Down = std::max(0, pt + ph - top - height);
    m_spin.Left = std::max(0, left - pl);
    m_spin.Right = std::max(0, pl + pw - left - width);
    // m_last follows, so the next spin step compares against the dragged margins.
    m_last = m_spin;
}

int& TCropBox::Spin(TSide side)
{
    // csRight breaks out of the switch to the final return, which also covers any other value.
    switch (side) {
    case TSide::csUp: return m_spin.Up;
    case TSide::csDown: return m_spin.Down;
    case TSide::csLeft: return m_spin.Left;
    case TSide::csRight: break;
    }
    return m_spin.Right;
}

void TCropBox::SpinChanged(TSide side, int value)
{
    const bool vertical = side == TSide::csUp || side == TSide::csDown;
    // last is this side's margin after the previous accepted change.
    const int last = side == TSide::csUp     ? m_last.Up
                     : side == TSide::csDown ? m_last.Down
                     : side == TSide::csLeft ? m_last.Left
                                             : m_last.Right;
    const int size = vertical ? m_tracker.height() : m_tracker.width();
    // At kLeastSize or below, an equal or larger margin would shrink the box further. It is
    // refused and the box restored, while a smaller one still widens it.
    if (size <= tracker::kLeastSize && value >= last) {
        // The box cannot shrink further: the arrow is undone.
        Spin(side) = last;
        // Both margins of this axis are copied into m_last so they match the restored spins.
        if (vertical) {
            m_last.Up = m_spin.Up;
            m_last.Down = m_spin.Down;
        } else {
            m_last.Left = m_spin.Left;
            m_last.Right = m_spin.Right;
        }
        return;
    }
    // Negative values become 0.
    Spin(side) = std::max(0, value);
    // Both margins of an axis together leave at least the least size.
    const int room = vertical ? m_picture.height() - m_least.height() - (side == TSide::csUp ? m_spin.Down : m_spin.Up)
                              : m_picture.width() - m_least.width() - (side == TSide::csLeft ? m_spin.Right : m_spin.Left);
    // Picture height 300, least height 40 and Down 100 allow Up at most 160, so 200 becomes 160.
    // An empty m_least sets no limit.
    if (!m_least.isEmpty() && Spin(side) > room)
        Spin(side) = std::max(0, room);
    if (vertical)
        ApplyVertical();
    else
        ApplyHorizontal();
}

void TCropBox::ApplyVertical()
{
    const int top = m_picture.y() + m_spin.Up;
    // With picture (0,0,400,300), Up 40 and Down 20, the tracker gets y 40 and height
    // 300-20-40=240.
    m_tracker = QRect(m_tracker.x(), top, m_tracker.width(), m_picture.y() + m_picture.height() - m_spin.Down - top);
    m_last.Up = m_spin.Up;
    m_last.Down = m_spin.Down;
    // The drag anchor follows the spin, so a later clamp in TrackerMoved returns to this top.
    m_dragTop = top;
}

void TCropBox::ApplyHorizontal()
{
    const int left = m_picture.x() + m_spin.Left;
    m_tracker = QRect(left, m_tracker.y(), m_picture.x() + m_picture.width() - m_spin.Right - left, m_tracker.height());
    m_last.Left = m_spin.Left;
    m_last.Right = m_spin.Right;
    // As with the top, the drag anchor follows the accepted left margin.
    m_dragLeft = left;
}

void TCropBox::Reset()
{
    // Both margin sets clear and the tracker spans the picture again, while m_least keeps its
    // value.
    m_spin = m_last = {};
    m_tracker = m_picture;
    m_dragTop = m_picture.y();
    m_dragLeft = m_picture.x();
}
