// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"

#include <cstdint>

// Bitmap subtitles drawn into YUV 4:2:0 pictures. A subtitle rectangle is a grid of palette
// indexes; its palette is converted once from A R G B to A Y Cb Cr (studio range), then each
// rectangle is blended into the picture by its alpha.

// One palette word A R G B (most significant byte first) as A Y Cb Cr.
std::uint32_t PaletteToYuva(std::uint32_t argb);
// Converts every palette entry of every bitmap rectangle of the subtitle in place.
void ConvertSubtitlePalettes(AVSubtitle& subtitle);

// Blends one bitmap rectangle, whose palette is already A Y Cb Cr, into the planes of a YUV
// 4:2:0 picture of width x height. A rectangle larger than the picture is cut to it, one
// outside it is moved inside.
void BlendSubtitleRect(std::uint8_t* const planes[3], const int strides[3], int width, int height,
                       const AVSubtitleRect& rect);
// Blends every bitmap rectangle of the subtitle into a writable YUV 4:2:0 frame.
void BlendSubtitle(AVFrame& picture, const AVSubtitle& subtitle);
