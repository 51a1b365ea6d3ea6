// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/UprightPicture.h"

#include "engine/Bitmap24.h"

#include <QTransform>

#include <cstring>

QSize UprightSize(int width, int height, const TPictureOrientation& turn)
{
    // A quarter turn of 1920 x 1080 gives 1080 x 1920.
    return turn.SwapsSides() ? QSize(height, width) : QSize(width, height);
}

AVRational UprightSampleAspect(AVRational sampleAspect, const TPictureOrientation& turn)
{
    // A sample aspect of 4:3 becomes 3:4 when the sides swap; 0 or negative parts come back
    // unchanged.
    if (!turn.SwapsSides() || sampleAspect.num <= 0 || sampleAspect.den <= 0)
        return sampleAspect;
    return {sampleAspect.den, sampleAspect.num};
}

QImage TurnUpright(const QImage& image, const TPictureOrientation& turn)
{
    if (turn.Upright() || image.isNull())
        return image;
    // The left-right mirror comes before the turn, so the turn applies to the mirrored picture.
    QImage result = turn.Mirror ? image.mirrored(true, false) : image;
    // Qt's y axis points down: a positive angle turns the picture clockwise on the screen.
    // Right angles take Qt's exact row-and-column path, no resampling.
    if (turn.Clockwise != 0)
        result = result.transformed(QTransform().rotate(turn.Clockwise));
    return result;
}

void TurnUpright(TBitmap24& bitmap, const TPictureOrientation& turn)
{
    if (turn.Upright() || bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return;
    const QImage stored(static_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                        bitmap.BytesPerLine(), QImage::Format_BGR888);
    // turned has pixels of its own, made before SetSize resizes the bitmap whose bytes stored only
    // borrows; the conversion keeps three bytes per pixel for the copy below.
    const QImage turned = TurnUpright(stored, turn).convertToFormat(QImage::Format_BGR888);
    bitmap.SetSize(turned.width(), turned.height());
    // The rows are copied one at a time because the two sides may pad their rows differently; only
    // the 3 bytes of each pixel are copied.
    const size_t rowBytes = static_cast<size_t>(turned.width()) * 3;
    for (int y = 0; y < turned.height(); ++y)
        std::memcpy(bitmap.ScanLine(y), turned.constScanLine(y), rowBytes);
}
