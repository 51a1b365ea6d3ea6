// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/Bitmap24.h"
#include "avlibs/AVResources.h"

#include <cstdint>
#include <vector>

// Turns a decoded picture into a 24-bit bitmap of the same size and, for the frame hook,
// writes the bitmap back into the picture. Keeps the bitmap, a scratch buffer and one cached
// scaler context each way, so that a run of same-sized frames allocates nothing. A picture
// that is already packed BGR is copied row by row; every other format goes through the
// scaler (bicubic, any size, odd ones included). One owner thread at a time.
//
// By default YUV pictures are read and written with the scaler's own choice (BT.601, the range
// the pixel format implies). With FollowPictureColours each picture's own matrix and range are
// used (those its frame states, else the ones its size and format imply), so that a bitmap
// holds the colours a player shows and what is drawn into it comes back as drawn.
class TPictureConverter {
public:
    void FollowPictureColours(bool on) { m_followColours = on; }

    // False when the scaler cannot convert from the picture's format (the bitmap is then
    // undefined).
    bool ToBitmap(const AVFrame* picture);
    // Writes the bitmap into picture, which must have the format and size of the picture last
    // given to ToBitmap. False when the scaler cannot convert into that format.
    bool FromBitmap(AVFrame* picture);

    TBitmap24& Bitmap() { return m_bitmap; }
    const TBitmap24& Bitmap() const { return m_bitmap; }

    // Frees the scaler contexts and the scratch buffer; the bitmap keeps its memory.
    void Reset();

private:
    // The scaler writes into and reads from rows on a 16-byte grid; a bitmap whose rows are
    // not goes through the scratch buffer.
    bool NeedsScratch() const { return m_bitmap.BytesPerLine() % 16 != 0; }
    uint8_t* Scratch(int& stride);
    // Sets the matrix and range of picture on the scaler context of one direction, when they
    // or the context's picture changed since the last time.
    struct TColourKey {
        int Width = 0, Height = 0, Format = -1, Matrix = -1;
        bool Full = false;
        bool operator==(const TColourKey&) const = default;
    };
    bool ApplyColours(SwsContext* context, const AVFrame* picture, bool toRgb, TColourKey& applied);

    TBitmap24 m_bitmap;
    TSwsContextPtr m_toRgb;
    TSwsContextPtr m_fromRgb;
    std::vector<uint8_t> m_scratch; // grows, never shrinks
    bool m_followColours = false;
    TColourKey m_toRgbColours, m_fromRgbColours;
};
