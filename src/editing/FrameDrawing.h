// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/Bitmap24.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

struct TlvFilesRecord;

// The drawing of a row's edits into a 24-bit frame: colour effects, exposure, the watermark
// picture and the watermark text. Plain functions on a bitmap the caller owns; they keep no
// state, so any thread may call them on a bitmap of its own. Every result is limited to 0..255,
// so values outside the dialogs' ranges are drawn, not refused.

// Brightness (0..512, 256 leaves the picture), contrast (-100..100, 0 leaves it) and saturation
// (0..512, 256 leaves it; 0 turns every pixel grey) through 256-entry tables built per call.
void AdjustColors(TBitmap24& bitmap, int brightness, int contrast, int saturation);

// Positive exposure lifts the dark and middle tones (255 stays 255), negative darkens them.
void AdjustExposure(TBitmap24& bitmap, float exposure);

// A watermark picture: its pixels, and where the file had an alpha channel, the opacity of each
// pixel (Width x Height bytes, rows top-down). Empty Opacity: every pixel opaque.
struct TOverlayPicture {
    TBitmap24 Pixels;
    std::vector<uint8_t> Opacity;
};

// Draws picture with its top-left corner at (x, y), cut at the frame's edges. Style 1 blends
// each channel by alpha out of 256 (picture weight alpha, frame weight 256 - alpha); any other
// style multiplies, so white parts of the picture leave the frame and black ones black it out.
// A picture pixel of opacity a counts as a (out of 255) of itself: a transparent pixel leaves
// the frame as it is in both styles.
void OverlayPicture(TBitmap24& frame, const TBitmap24& picture, int x, int style, int alpha, int y,
                    const uint8_t* opacity = nullptr);
inline void OverlayPicture(TBitmap24& frame, const TOverlayPicture& picture, int x, int style, int alpha, int y)
{
    OverlayPicture(frame, picture.Pixels, x, style, alpha, y,
                   picture.Opacity.empty() ? nullptr : picture.Opacity.data());
}

// One line of text with the top-left corner of its line box at (x, y), in the font's name, size
// and style (bold, italic, underline, strike-out) and colour, on a transparent background.
// Needs a QGuiApplication (fonts); safe on any thread.
void DrawWatermarkText(TBitmap24& bitmap, const QString& text, const QFont& font, const QColor& color, int x,
                       int y);

// The crop area's frame in the editing previews: a solid green (0, 128, 0) line 2 pixels wide
// along the inside of the rectangle from (left, top) to (right, bottom), both ends exclusive;
// the inside is left as it is. Cut at the bitmap's edges.
void DrawCropFrame(TBitmap24& bitmap, int left, int top, int right, int bottom);

// Draws the row's edits into bitmap: the text step (when WatermarkText is set), the effect
// step (AdjustColors when brightness, contrast or saturation is not 255, 0, 255; then
// AdjustExposure when exposure is not 0) and the picture step (when WatermarkImage is set and
// picture is given; picture is that file as the caller read it). ProcessText and ProcessImage
// choose the order, so the effects change exactly the added items whose flag is set:
//   text only: text, effects, picture      image only: picture, effects, text
//   both:      text, picture, effects      neither:    effects, text, picture
// A record at its Add values leaves the bitmap untouched.
void DrawEdits(TBitmap24& bitmap, const TlvFilesRecord& record, const TOverlayPicture* picture);
