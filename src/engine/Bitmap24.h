// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// A 24-bit picture: blue, green, red bytes per pixel, rows top-down, each row padded to a
// multiple of 4 bytes. The GUI wraps Bits() in a QImage (Format_BGR888, BytesPerLine()) without
// copying. The rows start 64-byte aligned so that the scaler can write into them directly.
// Not thread-safe: one owner at a time.
class TBitmap24 {
public:
    TBitmap24() = default;
    TBitmap24(const TBitmap24& other);
    TBitmap24& operator=(const TBitmap24& other);
    TBitmap24(TBitmap24&&) noexcept = default;
    TBitmap24& operator=(TBitmap24&&) noexcept = default;

    // Gives the bitmap that size; keeps the memory when it is large enough. The contents are
    // undefined afterwards. Throws std::bad_alloc.
    void SetSize(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Width x 3 rounded up to a multiple of 4.
    int BytesPerLine() const { return m_bytesPerLine; }
    static int BytesPerLineFor(int width) { return (width * 3 + 3) & ~3; }

    uint8_t* Bits() { return m_bits.get(); }
    const uint8_t* Bits() const { return m_bits.get(); }
    uint8_t* ScanLine(int y) { return m_bits.get() + static_cast<ptrdiff_t>(y) * m_bytesPerLine; }
    const uint8_t* ScanLine(int y) const { return m_bits.get() + static_cast<ptrdiff_t>(y) * m_bytesPerLine; }

    // Colour as 0xRRGGBB; no bounds check beyond an assertion.
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t rgb);
    // Fills the rectangle (clipped to the bitmap) with 0xRRGGBB.
    void FillRect(int left, int top, int width, int height, uint32_t rgb);

private:
    struct TAlignedFree {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t(64)); }
    };
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerLine = 0;
    size_t m_capacity = 0;
    std::unique_ptr<uint8_t[], TAlignedFree> m_bits;
};
