// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"
#include "avlibs/PictureOrientation.h"

#include <QImage>
#include <QSize>

class TBitmap24;

// Pictures of a stream that is stored sideways or mirrored (PictureOrientation.h), shown
// upright: the shape they take once turned, and the turn itself on an RGB picture. The player
// turns its pictures after scaling them to the panel, where the turn costs least.

// The size of a width x height picture once turned.
QSize UprightSize(int width, int height, const TPictureOrientation& turn);
// The sample aspect of its pixels once turned: inverted when the sides trade places; an
// unknown one (0 or negative) stays as it is.
AVRational UprightSampleAspect(AVRational sampleAspect, const TPictureOrientation& turn);
// The picture mirrored left to right (when turn says so), then turned clockwise; the picture
// itself when it is upright already.
QImage TurnUpright(const QImage& image, const TPictureOrientation& turn);
// The same for a 24-bit bitmap, in place (its size changes with a quarter turn).
void TurnUpright(TBitmap24& bitmap, const TPictureOrientation& turn);
