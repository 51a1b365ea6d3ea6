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
class TPictureConverter {
public:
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

    TBitmap24 m_bitmap;
    TSwsContextPtr m_toRgb;
    TSwsContextPtr m_fromRgb;
    std::vector<uint8_t> m_scratch; // grows, never shrinks
};
