// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"

#include <string>

// What decides how the fields of a video source reach one output.
struct TFieldFacts {
    AVFieldOrder SourceOrder = AV_FIELD_UNKNOWN; // as the source stream states it
    AVCodecID SourceCodec = AV_CODEC_ID_NONE;
    int SourceHeight = 0;             // as the pictures are shown (upright), less the crop bands
    AVRational SourceRate{0, 1};      // pictures a second
    bool Turned = false;              // the pictures are turned upright on the way
    std::string OutputFormat;         // the muxer's name
    AVCodecID OutputCodec = AV_CODEC_ID_NONE;
    int OutputHeight = 0;             // of the picture the scaling makes, before any bars
    AVRational OutputRate{0, 1};
    bool FieldBlend = false;          // the job blends the fields itself (the "deinterlace" option)
};

// How the fields of an interlaced source reach an output. A progressive output gets a
// motion-adaptive deinterlacer at the head of its filters, one picture out for every picture
// in (the rate is kept). An output whose format is coded interlaced (DVD, SVCD) keeps the
// fields, in the source's order, when the picture keeps its lines (same height, no turn) and
// its rate. A source that states no field order is judged by its pictures' own flags.
struct TFieldPlan {
    std::string Deinterlacer; // the filter text, empty for none
    bool KeepFields = false;  // code the output interlaced
    bool TopFirst = true;     // the field shown first, when KeepFields
    bool WatchFrames = false; // no order stated: a picture flagged interlaced brings in the deinterlacer
};

// True for the orders of an interlaced stream.
bool InterlacedOrder(AVFieldOrder order);

TFieldPlan PlanFields(const TFieldFacts& facts);

// The deinterlacer of the filter library (bwdif, else yadif), one picture per picture; allFrames
// false treats only the pictures flagged interlaced. Empty when the library has neither.
std::string DeinterlacerText(bool allFrames);
