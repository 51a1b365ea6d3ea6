// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "probe/AVProbe.h"

#include <string>

// Names and short texts of a video stream's picture facts (turn, pixel shape, interlacing,
// colours, HDR) as the probe tool and the file information show them. The names are the codec
// library's own, as other tools print them; empty where the stream states nothing.

// "progressive", "tt", "bb", "tb" or "bt" (top or bottom field coded first, then shown first).
std::string FieldOrderName(int fieldOrder);
// "progressive", "interlaced, top field first", "interlaced, bottom field first"; empty unknown.
std::string FieldOrderText(int fieldOrder);
std::string ColourPrimariesName(int value); // "bt709", "bt2020", ...
std::string ColourTransferName(int value);  // "bt709", "smpte2084", "arib-std-b67", ...
std::string ColourMatrixName(int value);    // "bt709", "bt2020nc", ...
std::string ColourRangeName(int value);     // "tv" (limited) or "pc" (full)
// "pq" or "hlg" for a high dynamic range transfer; empty for another.
std::string HdrName(const TVideoStreamInfo& video);
// "32:27" of a ratio; empty when either term is not positive.
std::string RatioText(int num, int den);
// The frame rate as a decimal: "25", "29.97", "23.976"; empty when unknown.
std::string FrameRateText(int num, int den);
// What the picture facts add to a stream's summary line, each after ", ": "SAR 32:27 DAR 16:9",
// "rotation 90" (clockwise, to show it upright) with " mirrored", the interlacing, "colour
// bt2020/smpte2084/bt2020nc tv", "HDR pq", "mastering display", "content light level". Empty
// when the stream states none of them.
std::string VideoFactsText(const TVideoStreamInfo& video);
