// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The geometry of the crop dialog without the dialog: fitting a picture into the preview, the
// rectangle tracker's own dragging rules, the dialog's rules that keep the tracker and the four
// margin boxes in step, and the scaling of the shown margins to even source pixels. Rectangles
// are QRect(left, top, width, height) in the coordinates of whoever holds them.

// Where a picture of size picture is drawn, stretched, inside an area of size area: the full
// width or the full height, centred the other way (the margin rounded to nearest, halves to
// even). An empty rectangle for a picture without width or height.
QRect FitPreviewPicture(QSize area, QSize picture);
// The part of the fitted rectangle the crop box works in: 1 pixel in on every side.
QRect PictureArea(QRect fitted);

// Margins in pixels: rows off the top and bottom, columns off the left and right.
struct TCropMargins {
    int Up = 0, Down = 0, Left = 0, Right = 0;
    bool operator==(const TCropMargins&) const = default;
};

// A shown margin in source pixels (of the upright source picture, which is what the preview
// shows): margin x source / picture, rounded to nearest (halves to even) and then made even
// downwards. Kept as it is when both sizes are the same; 0 when the picture size is not above
// 0 (nothing was measured).
int ScaleCropMargin(int margin, int sourceSize, int pictureSize);
TCropMargins ScaleCropMargins(const TCropMargins& shown, QSize source, QSize picture);

// The least picture a crop leaves, in source pixels on each side.
constexpr int kLeastCropSource = 16;
// The tracker size in shown pixels that covers kLeastCropSource source pixels each way (not
// less than the tracker's own least size); empty when nothing was measured.
QSize LeastCropBox(QSize source, QSize picture);

// The crop dialog's zoom list has two entries, 0 "Full screen" and 1 "Letterbox". The entry a
// row's ZoomMode selects: "full" 0, "lbox" 1, "orig" and "cent" none (-1), any other text 0.
int ZoomEntry(const QString& zoomMode);
// The ZoomMode stored for the selected entry: "full", "lbox", or current when none is selected.
QString ZoomModeOfEntry(int entry, const QString& current);

// The rectangle tracker control: its frame is its bounds 2 pixels in on every side, and eight
// 5 x 5 handles (corners and side middles) sit on the bounds' edges, centred on the frame.
namespace tracker {

enum class THit { thNone, thMove, thTopLeft, thTop, thTopRight, thRight, thBottomRight, thBottom, thBottomLeft, thLeft };

constexpr int kFrameInset = 2;
constexpr int kHandleSize = 5;
constexpr int kLeastSize = 10; // the left and top sides stop moving inwards at this size

QRect FrameRect(QRect bounds);
QRect HandleRect(QRect bounds, THit handle);
// What a mouse press at point (same coordinates as bounds) takes hold of: a handle, the inside
// (moving the tracker) or nothing.
THit HitTest(QRect bounds, QPoint point);
// The bounds after dragging what hit took hold of by delta from the bounds the drag began with.
// The left and top sides stop moving inwards once the width or height is kLeastSize or less;
// the right and bottom sides have no such stop (they stop at a size of 0).
QRect Drag(QRect start, THit hit, QPoint delta);

} // namespace tracker

// The crop dialog's rules for its tracker and its four margin boxes over a picture area: what
// the tracker and the boxes become after the tracker moved itself, after a box changed, after a
// reset. Holds the values the dialog would hold; no window.
class TCropBox {
public:
    // The least tracker the rules below leave (none by default); set before Begin.
    void SetLeastSize(QSize least) { m_least = least; }
    // The picture area and the margins stored for the row: the tracker over the area less them.
    void Begin(QRect pictureArea, const TCropMargins& shown);

    // The tracker was pressed: a later push past the right or bottom edge returns here.
    void MouseDown();
    // The tracker moved or sized itself to bounds: pulls it back inside the picture area where
    // the rules say, then the boxes show its margins (none below 0).
    void TrackerMoved(QRect bounds);

    enum class TSide { csUp, csDown, csLeft, csRight };
    // A box changed to value (its arrows). A box that would shrink a tracker of kLeastSize or
    // less is set back to its last value; a negative value becomes 0.
    void SpinChanged(TSide side, int value);

    // The four boxes 0 and the tracker over the whole picture area.
    void Reset();

    QRect Tracker() const { return m_tracker; }
    QRect Picture() const { return m_picture; }
    // The boxes' values.
    TCropMargins Margins() const { return m_spin; }

private:
    int& Spin(TSide side);
    void ApplyVertical();
    void ApplyHorizontal();
    // Grows a tracker below the least size back to it: the side that moved stops.
    void KeepLeastSize(QRect before);

    QSize m_least;
    QRect m_picture;
    QRect m_tracker;
    TCropMargins m_spin;
    TCropMargins m_last;
    int m_dragTop = 0, m_dragLeft = 0;
};
