// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"

#include <string>

// The colours of a video output: what its pictures are converted to and tagged with, so that
// a player never has to guess. Every output is SDR: a PQ or HLG source is tone-mapped, a
// source whose matrix differs from the output's is converted.
struct TPictureColours {
    AVColorPrimaries Primaries = AVCOL_PRI_BT709;
    AVColorTransferCharacteristic Transfer = AVCOL_TRC_BT709;
    AVColorSpace Matrix = AVCOL_SPC_BT709;
    AVColorRange Range = AVCOL_RANGE_MPEG;
};

// The colours of an output picture of that size: BT.709 for HD, BT.601 for SD (the 625-line
// variant for 576-line frames).
TPictureColours OutputColours(int width, int height, bool fullRange);

// What a source's pictures hold, from its stream parameters; a matrix the stream leaves
// unsaid is the one its size implies.
struct TSourceColours {
    AVColorPrimaries Primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic Transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorSpace Matrix = AVCOL_SPC_UNSPECIFIED;
    AVColorRange Range = AVCOL_RANGE_UNSPECIFIED;
    bool Hdr() const { return Transfer == AVCOL_TRC_SMPTE2084 || Transfer == AVCOL_TRC_ARIB_STD_B67; }
};
TSourceColours SourceColours(const AVCodecParameters* par);

// The pixel formats that say full range themselves (the JPEG ones).
bool FullRangeFormat(int format);

// The matrix a decoded YUV picture is in: the one its frame states, else the one its size
// implies (as SourceColours has it). Its range: full when the frame or its format says so.
AVColorSpace PictureMatrix(const AVFrame* picture);
bool FullRangePicture(const AVFrame* picture);

// The filter text that takes pictures of source colours to target colours in the pixel format
// named: tone mapping for HDR, a matrix conversion where the matrices or ranges differ,
// nothing otherwise. Run after the scaling, at the output's size, where it costs least.
std::string ColourFilterText(const TSourceColours& source, const TPictureColours& target, const char* pixelFormat);

// Tags the encoder with the colours.
void TagColours(AVCodecContext* enc, const TPictureColours& colours);
