// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// The pass-1 statistics of the encoders built on the library's MPEG video encoder (MPEG-1,
// MPEG-2, MPEG-4 part 2, H.261, H.263 and their kin), checked before a second pass opens one.
//
// Their second pass trusts its statistics: a log that is not theirs makes it read a picture
// number it never checks, and a bit rate it cannot reach even at its coarsest quantiser makes
// its opening fail and then free its rate equation twice (FFmpeg 5.1), which corrupts the heap.
// Neither may reach the encoder.

#include <cstdint>
#include <string>

namespace ratelog {

// True for an encoder that writes and reads statistics of this kind.
bool IsMpegVideoEncoder(const std::string& encoderName);

// What the second pass is opened with.
struct TSecondPass {
    int64_t BitRate = 0;         // bit/s
    double FrameRate = 0;        // frames per second of the encoder's time base
    int MaxBFrames = 0;
    int MacroBlocks = 0;         // 16x16 blocks in a picture
    int MaxLambda = 0;           // the coarsest quantiser, in lambda units ("lmax")
    double IQuantFactor = -0.8;  // AVCodecContext i_quant_factor and the rest
    double IQuantOffset = 0.0;
    double BQuantFactor = 1.25;
    double BQuantOffset = 1.25;
};

struct TCheck {
    std::string Error; // empty when the second pass can run
    int64_t Frames = 0;
    double FewestBits = 0;    // the whole second pass at the coarsest quantiser
    double AvailableBits = 0; // the bit rate over the logged frames
};

// Checks text (the whole pass-1 log) against what the second pass is opened with.
TCheck CheckSecondPass(const std::string& text, const TSecondPass& pass);

} // namespace ratelog
