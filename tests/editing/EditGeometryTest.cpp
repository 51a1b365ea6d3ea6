// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/CropGeometry.h"
#include "editing/TrimRules.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

const QSize kPreview(370, 253);     // the crop dialog's picture control
const QPoint kPreviewAt(213, 66);   // its place in the window

// Each case fits the source into kPreview keeping its shape and centres it. For 640 x 480 the
// height limits it: 480 scaled to 253 gives a width of 337.3, stored as 338, and (370 - 338) / 2 =
// 16 on the left. The picture area is that rect inset by 1 on every side and shifted by
// kPreviewAt: 16 + 1 + 213 = 230 and 338 - 2 = 336.
TEST(CropGeometry, FittingIntoThePreview)
{
    const struct {
        QSize Source;
        QRect Fitted, Area;
    } cases[] = {
        {{640, 480}, {16, 0, 338, 253}, {230, 67, 336, 251}},
        {{1280, 720}, {0, 22, 370, 209}, {214, 89, 368, 207}},
        {{370, 253}, {0, 0, 370, 253}, {214, 67, 368, 251}},
        {{0, 480}, {}, {}},
    };
    for (const auto& k : cases) {
        const QRect fitted = FitPreviewPicture(kPreview, k.Source);
        EXPECT_EQ(fitted, k.Fitted) << k.Source.width() << "x" << k.Source.height();
        const QRect area = PictureArea(fitted);
        // An empty area is compared unshifted, because translating an empty rect would move its
        // origin away from the default rect the zero-width case expects.
        EXPECT_EQ(area.isEmpty() ? area : area.translated(kPreviewAt), k.Area);
    }
}

// The stored value is Margin * Source / Picture, rounded half to even and then made even by
// dropping an odd result by one. A picture size of 0 yields 0.
TEST(CropGeometry, ShownMarginsBecomeEvenSourcePixels)
{
    const struct {
        int Margin, Source, Picture, Stored;
    } cases[] = {
        {10, 480, 251, 18}, // 19.12 rounds to 19, made even 18
        {20, 640, 336, 38}, // 38.10
        {7, 100, 100, 6},   // same size: kept, then made even
        {5, 2, 4, 2},       // 2.5: half to even 2
        {7, 2, 4, 4},       // 3.5: half to even 4
        {0, 480, 251, 0},
        {10, 480, 0, 0},    // nothing measured
    };
    for (const auto& k : cases)
        EXPECT_EQ(ScaleCropMargin(k.Margin, k.Source, k.Picture), k.Stored)
            << k.Margin << " of " << k.Picture << " in " << k.Source;
    // The fields run Up, Down, Left, Right, as the tracker placed by Begin below shows. So 10 is
    // scaled by the height 480 / 251 to 18, and 20 by the width 640 / 336 to 38.
    EXPECT_EQ(ScaleCropMargins({10, 0, 20, 0}, {640, 480}, {336, 251}), (TCropMargins{18, 0, 38, 0}));
}

// "full", "pan" and "center" all select entry 0, so after OK the last two are stored as "full". A
// string with no entry gives -1, and for -1 ZoomModeOfEntry returns the stored string unchanged.
TEST(CropGeometry, ZoomListEntries)
{
    const struct {
        const char* Stored;
        int Entry;
        const char* AfterOk;
    } cases[] = {{"full", 0, "full"}, {"lbox", 1, "lbox"}, {"pan", 0, "full"}, {"center", 0, "full"},
                 {"orig", -1, "orig"}, {"cent", -1, "cent"}};
    for (const auto& k : cases) {
        EXPECT_EQ(ZoomEntry(k.Stored), k.Entry) << k.Stored;
        EXPECT_EQ(ZoomModeOfEntry(ZoomEntry(k.Stored), k.Stored), k.AfterOk) << k.Stored;
    }
}

// The frame is the bounds inset by 2. The handles are 5 x 5, at the corners and centred on each
// side. The top handle spans x 118 to 122 around the centre 120.
TEST(RectTracker, FrameHandlesAndHits)
{
    using tracker::THit;
    const QRect bounds(100, 50, 40, 30);
    EXPECT_EQ(tracker::FrameRect(bounds), QRect(102, 52, 36, 26));
    EXPECT_EQ(tracker::HandleRect(bounds, THit::thTopLeft), QRect(100, 50, 5, 5));
    EXPECT_EQ(tracker::HandleRect(bounds, THit::thBottomRight), QRect(135, 75, 5, 5));
    EXPECT_EQ(tracker::HandleRect(bounds, THit::thTop), QRect(118, 50, 5, 5));
    const struct {
        QPoint At;
        THit Hit;
    } cases[] = {{{100, 50}, THit::thTopLeft},   {{139, 50}, THit::thTopRight}, {{139, 79}, THit::thBottomRight},
                 {{102, 77}, THit::thBottomLeft}, {{120, 51}, THit::thTop},     {{138, 65}, THit::thRight},
                 {{120, 78}, THit::thBottom},    {{101, 64}, THit::thLeft},    {{110, 60}, THit::thMove},
                 {{99, 60}, THit::thNone},       {{140, 60}, THit::thNone}};
    // The bounds' last pixel is (139, 79). So (140, 60) is just outside and hits nothing, while
    // (139, 79) lies in the bottom-right handle.
    for (const auto& k : cases)
        EXPECT_EQ(tracker::HitTest(bounds, k.At), k.Hit) << k.At.x() << "," << k.At.y();
}

// Only the left and top edges stop at 10 pixels when dragged inwards. Moving the left edge by 35
// would leave 5, so x stops at 130 with a width of 10. The right and bottom edges shrink to 2 and
// 1 with no stop.
TEST(RectTracker, DraggingAndTheInwardStopOfLeftAndTop)
{
    using tracker::THit;
    const QRect start(100, 50, 40, 30);
    const struct {
        const char* Name;
        QRect From;
        THit Hit;
        QPoint Delta;
        QRect To;
    } cases[] = {
        {"move", start, THit::thMove, {-7, 9}, {93, 59, 40, 30}},
        {"left outwards", start, THit::thLeft, {-20, 0}, {80, 50, 60, 30}},
        {"left inwards stops at 10 wide", start, THit::thLeft, {35, 0}, {130, 50, 10, 30}},
        {"left of a 10-wide box stays", {100, 50, 10, 30}, THit::thLeft, {3, 0}, {100, 50, 10, 30}},
        {"top inwards stops at 10 high", start, THit::thTop, {0, 29}, {100, 70, 40, 10}},
        {"right inwards has no stop", start, THit::thRight, {-38, 0}, {100, 50, 2, 30}},
        {"bottom inwards has no stop", start, THit::thBottom, {0, -29}, {100, 50, 40, 1}},
        {"bottom-right corner", start, THit::thBottomRight, {5, 6}, {100, 50, 45, 36}},
        {"top-left corner inwards", start, THit::thTopLeft, {40, 4}, {130, 54, 10, 26}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(tracker::Drag(k.From, k.Hit, k.Delta), k.To) << k.Name;
}

// The area is the one the first fitting case gives for a 640 x 480 source.
class CropBoxTest : public ::testing::Test {
protected:
    // A 640 x 480 source: the picture area 336 x 251 at (230, 67).
    const QRect area{230, 67, 336, 251};
    TCropBox box;
};

TEST_F(CropBoxTest, StoredMarginsPlaceTheTrackerAndResetClearsThem)
{
    box.Begin(area, {});
    EXPECT_EQ(box.Tracker(), area);
    EXPECT_EQ(box.Margins(), TCropMargins{});

    // With Up 10, Down 4, Left 20 and Right 6, the tracker starts at (230 + 20, 67 + 10) and is
    // 336 - 26 wide and 251 - 14 high.
    box.Begin(area, {10, 4, 20, 6});
    EXPECT_EQ(box.Tracker(), QRect(250, 77, 310, 237));
    EXPECT_EQ(box.Margins(), (TCropMargins{10, 4, 20, 6}));
    // Down 4 * 480 / 251 = 7.65 rounds to 8. Right 6 * 640 / 336 = 11.43 rounds to 11, made even
    // 10.
    EXPECT_EQ(ScaleCropMargins(box.Margins(), {640, 480}, area.size()), (TCropMargins{18, 8, 38, 10}));

    box.Reset();
    EXPECT_EQ(box.Tracker(), area);
    EXPECT_EQ(box.Margins(), TCropMargins{});
}

TEST_F(CropBoxTest, TheTrackerIsKeptInsideThePictureArea)
{
    box.Begin(area, {10, 0, 20, 0});
    // Its left side dragged past the picture's left edge goes back to the last left margin.
    box.MouseDown();
    // Here x is 225, five pixels left of the area.
    box.TrackerMoved(QRect(area.x() - 5, 77, 335, 241));
    EXPECT_EQ(box.Tracker().x(), area.x() + 20);
    EXPECT_EQ(box.Margins().Left, 20);
    // Its top dragged past the top edge stops at the edge.
    box.Begin(area, {10, 0, 20, 0});
    box.MouseDown();
    box.TrackerMoved(QRect(250, area.y() - 4, 316, 241));
    EXPECT_EQ(box.Tracker().y(), area.y());
    EXPECT_EQ(box.Margins().Up, 0);
    // Moved so that its right side passes the right edge: its left back to where the drag
    // began, stretched to the right edge; the move down stays.
    box.Begin(area, {10, 0, 20, 0});
    // Called with no MouseDown, this only resizes the tracker. The next MouseDown then records
    // (260, 77) as the place a drag starts from.
    box.TrackerMoved(QRect(260, 77, 200, 100)); // sized by a handle first
    box.MouseDown();
    box.TrackerMoved(QRect(420, 90, 200, 100));
    // The moved right side would reach 619, past the area's right edge at 565. So x returns to the
    // 260 the drag began at, and the width becomes 566 - 260 = 306.
    EXPECT_EQ(box.Tracker(), QRect(260, 90, area.x() + area.width() - 260, 100));
    // Up = 90 - 67 = 23, Down = 251 - 23 - 100 = 128, Left = 260 - 230 = 30, Right = 0.
    EXPECT_EQ(box.Margins(), (TCropMargins{23, 128, 30, 0}));
    // Past the right and the bottom at once: back to the start, reaching both edges.
    box.MouseDown();
    box.TrackerMoved(QRect(500, 300, 100, 100));
    EXPECT_EQ(box.Tracker(), QRect(260, 90, area.x() + area.width() - 260, area.y() + area.height() - 90));
    EXPECT_EQ(box.Margins(), (TCropMargins{23, 0, 30, 0}));
}

TEST_F(CropBoxTest, ArrowsCannotShrinkATenPixelBoxFurther)
{
    box.Begin(area, {});
    // An Up margin of 241 leaves 251 - 241 = 10 rows, the tracker's least height.
    box.SpinChanged(TCropBox::TSide::csUp, area.height() - 10); // the box is now 10 high
    ASSERT_EQ(box.Tracker().height(), 10);
    for (auto side : {TCropBox::TSide::csUp, TCropBox::TSide::csDown}) {
        const TCropMargins before = box.Margins();
        const int value = side == TCropBox::TSide::csUp ? before.Up : before.Down;
        // Raising either vertical margin by 1 would leave 9 rows, so the change is refused and the
        // margins stay as before.
        box.SpinChanged(side, value + 1); // up arrow: undone
        EXPECT_EQ(box.Margins(), before);
        EXPECT_EQ(box.Tracker().height(), 10);
    }
    box.SpinChanged(TCropBox::TSide::csUp, area.height() - 11); // the down arrow still works
    EXPECT_EQ(box.Tracker().height(), 11);
    box.SpinChanged(TCropBox::TSide::csLeft, -3); // a negative value becomes 0
    EXPECT_EQ(box.Margins().Left, 0);
    EXPECT_EQ(box.Tracker().x(), area.x());
}

// The crop keeps a picture of at least 16 x 16 source pixels, whether the boxes or the
// tracker's handles push the margins.
TEST_F(CropBoxTest, ACropLeavesAtLeastSixteenSourcePixelsEachWay)
{
    // The least box is 16 source pixels scaled into the picture, rounded up, and never below 10.
    const QSize least = LeastCropBox({640, 480}, area.size());
    EXPECT_EQ(least, QSize(10, 10)); // 16 x 336 / 640 = 8.4: the tracker's own least, 10
    EXPECT_EQ(LeastCropBox({160, 120}, area.size()), QSize(34, 34)); // 33.6 and 33.5, up
    using S = TCropBox::TSide;
    const QSize small(34, 34);
    struct TCase {
        const char* Name;
        std::function<void(TCropBox&)> Act;
        QRect Tracker;
    } cases[] = {
        {"Up 241 then Down 10 of 251",
         [](TCropBox& b) { b.SpinChanged(S::csUp, 241); b.SpinChanged(S::csDown, 10); },
         QRect(230, 67 + 217, 336, 34)},
        {"Left 330 alone", [](TCropBox& b) { b.SpinChanged(S::csLeft, 330); }, QRect(230 + 302, 67, 34, 251)},
        {"the bottom handle dragged over the top",
         [this](TCropBox& b) { b.MouseDown(); b.TrackerMoved(QRect(area.x(), area.y(), area.width(), 3)); },
         QRect(230, 67, 336, 34)},
        {"the left handle dragged to the right edge",
         [this](TCropBox& b) {
             b.MouseDown();
             // The left edge is dragged to 9 pixels short of the area's right edge, which would
             // leave a width of 10.
             b.TrackerMoved(QRect(area.right() - 9, area.y(), 10, area.height()));
         },
         QRect(area.right() - 33, 67, 34, 251)},
    };
    for (const TCase& k : cases) {
        // Each case uses a fresh box with the 34 x 34 least size set before Begin.
        TCropBox b;
        b.SetLeastSize(small);
        b.Begin(area, {});
        k.Act(b);
        EXPECT_EQ(b.Tracker(), k.Tracker) << k.Name;
        const TCropMargins m = b.Margins();
        // The margins must stay consistent with the tracker after every clamp. In the first case
        // Up is cut to 251 - 34 = 217, and the later Down 10 is refused, leaving 0.
        EXPECT_EQ(area.height() - m.Up - m.Down, b.Tracker().height()) << k.Name;
        EXPECT_EQ(area.width() - m.Left - m.Right, b.Tracker().width()) << k.Name;
        // Scaled back to a 160 x 120 source, Up 217 becomes 217 * 120 / 251 = 103.7, rounded to
        // 104. That leaves 120 - 104 = 16 rows.
        const TCropMargins source = ScaleCropMargins(m, {160, 120}, area.size());
        EXPECT_GE(160 - source.Left - source.Right, 16) << k.Name;
        EXPECT_GE(120 - source.Up - source.Down, 16) << k.Name;
    }
}

// Times count s = 1000000 units per second.
TEST(TrimRules, MarksOfARowAndTheirPlaceOnTheBar)
{
    const int64_t s = 1000000;
    // The marks are the row's start and start + length. A length of 0 puts the end at the
    // duration.
    const TTrimMarks marks = TrimMarksOfRow(10 * s, 5 * s, 60 * s);
    EXPECT_EQ(marks.Start, 10 * s);
    EXPECT_EQ(marks.End, 15 * s);
    // A mark sits at width * time / duration: 372 * 10 / 60 = 62 and 372 * 15 / 60 = 93.
    EXPECT_EQ(TrimBarMark(372, marks.Start, 60 * s), 62);
    EXPECT_EQ(TrimBarMark(372, marks.End, 60 * s), 93);
    EXPECT_EQ(TrimMarksOfRow(0, 0, 60 * s).End, 60 * s); // no length: the whole file
    EXPECT_EQ(TrimBarMark(372, 5 * s, 0), 0);             // unknown duration
    EXPECT_EQ(TrimBarMark(372, 90 * s, 60 * s), 372);     // a mark past the end stays on the bar
}

TEST(TrimRules, WhatOkStores)
{
    const int64_t s = 1000000;
    const struct {
        const char* Name;
        int64_t Start, End, Duration;
        TTrimResult Stored;
    } cases[] = {
        {"marks 10 to 15 s", 10 * s, 15 * s, 60 * s, {10 * s, 5 * s, true, 5}},
        {"end before start keeps the start, to the end", 15 * s, 10 * s, 60 * s, {15 * s, 0, true, 60}},
        {"whole file stores nothing", 0, 60 * s, 60 * s, {0, 0, true, 60}},
        {"whole file within 1 ms", 400, 60 * s - 500, 60 * s, {400, 0, true, 59}},
        {"shorter than 1 ms", 10 * s, 10 * s + 500, 60 * s, {10 * s, 0, true, 0}},
        {"end past the duration", 10 * s, 61 * s, 60 * s, {10 * s, 0, true, 60}},
        {"unknown duration clears the trim", 10 * s, 15 * s, -1, {0, 0, false, 0}},
        {"no libraries: duration 0", 0, 0, 0, {0, 0, false, 0}},
    };
    for (const auto& k : cases) {
        // A stored TrimLength of 0 marks no length. That covers the whole file, an end before the
        // start or past the duration, and a span under 1 ms. A duration of 0 or below leaves the
        // row untouched with every field 0.
        const TTrimResult r = TrimOk(k.Start, k.End, k.Duration);
        EXPECT_EQ(r, k.Stored) << k.Name << ": " << r.TrimStart << " " << r.TrimLength << " " << r.RowTouched << " "
                               << r.ShownSeconds;
    }
}

// The text may be seconds, m:s or h:m:s, with up to 6 fraction digits, and surrounding spaces are
// accepted. 1:02:03 is 3723 s. Anything else gives -1: a 60 in a field below hours, a fourth
// field, an empty field, a bare trailing dot, a comma, a sign, letters, empty text or a seventh
// fraction digit.
TEST(TrimRules, TypedTimes)
{
    const struct {
        const char* Text;
        int64_t Time;
    } cases[] = {
        {"00:00:01.500", 1500000}, {"1:02:03", 3723000000}, {"02:03.25", 123250000}, {"90", 90000000},
        {" 0:00:12.345678 ", 12345678}, {"00:00:00", 0}, {"5.", -1}, {"1:60", -1}, {"1:2:3:4", -1},
        {"", -1}, {"ab", -1}, {"-1", -1}, {"0:00:01.1234567", -1}, {"1::2", -1}, {"1,5", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseTrimTime(c.Text), c.Time) << c.Text;
}

} // namespace
