// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"

#include <string>

// How the pictures of a video stream are meant to be shown, as its display matrix says:
// mirrored left to right (first), then turned clockwise by a multiple of 90 degrees. Phones
// store portrait video as landscape pixels with such a matrix. Any other transform (a scale,
// a shear, an angle between the right ones) counts as the nearest right angle.
struct TPictureOrientation {
    int Clockwise = 0;   // 0, 90, 180 or 270
    bool Mirror = false; // flipped left to right before the turn

    bool Upright() const { return Clockwise == 0 && !Mirror; }
    // Width and height trade places when shown.
    bool SwapsSides() const { return Clockwise == 90 || Clockwise == 270; }
    // The filter text that turns a stored picture upright ("transpose=clock", "hflip,vflip",
    // ...); empty when it is upright already.
    std::string FilterText() const;
};

// The orientation a display matrix (nine 32-bit values, as the libraries store it) asks for.
// Needs the avutil slots bound.
TPictureOrientation OrientationOfMatrix(const int32_t matrix[9]);
// The orientation of a stream: from its display-matrix side data; upright without one.
TPictureOrientation StreamOrientation(const AVStream* stream);
