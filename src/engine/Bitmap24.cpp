// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/Bitmap24.h"

#include <algorithm>
#include <cassert>
#include <cstring>

// Copies through operator=, so the buffer is sized by SetSize and the pixels are copied, not
// shared.
TBitmap24::TBitmap24(const TBitmap24& other)
{
    *this = other;
}

TBitmap24& TBitmap24::operator=(const TBitmap24& other)
{
    if (this == &other)
        return *this;
    SetSize(other.m_width, other.m_height);
    // Copies bytesPerLine times height bytes, padding included; nothing is copied when either side
    // has no buffer.
    if (m_bits && other.m_bits)
        std::memcpy(m_bits.get(), other.m_bits.get(), static_cast<size_t>(m_bytesPerLine) * m_height);
    return *this;
}

// Negative sizes become zero; the buffer is only replaced when it is too small, so it never
// shrinks and a new one keeps none of the old pixels.
void TBitmap24::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int bytesPerLine = BytesPerLineFor(width);
    const size_t needed = static_cast<size_t>(bytesPerLine) * static_cast<size_t>(height);
    if (needed > m_capacity) {
        // Room for the scaler's habit of writing a little past the last row.
        const size_t capacity = needed + 64;
        m_bits.reset(static_cast<uint8_t*>(::operator new[](capacity, std::align_val_t(64))));
        m_capacity = capacity;
    }
    m_width = width;
    m_height = height;
    m_bytesPerLine = bytesPerLine;
}

// Bytes are stored blue, green, red: bytes 0x10, 0x20, 0x30 return 0x302010.
uint32_t TBitmap24::Pixel(int x, int y) const
{
    assert(x >= 0 && x < m_width && y >= 0 && y < m_height);
    const uint8_t* p = ScanLine(y) + x * 3;
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

void TBitmap24::SetPixel(int x, int y, uint32_t rgb)
{
    assert(x >= 0 && x < m_width && y >= 0 && y < m_height);
    uint8_t* p = ScanLine(y) + x * 3;
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
}

// Clips to the bitmap: left -2, width 5 on a 10-pixel-wide bitmap fills x 0 to 2; a width of zero
// or less fills nothing.
void TBitmap24::FillRect(int left, int top, int width, int height, uint32_t rgb)
{
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + width, m_width), y1 = std::min(top + height, m_height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            SetPixel(x, y, rgb);
}
