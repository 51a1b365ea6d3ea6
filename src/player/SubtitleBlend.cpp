// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/SubtitleBlend.h"

#include <algorithm>

namespace {

// A palette entry taken apart into bytes of 0 to 255; the default, with A 0, is fully transparent.
struct TYuva {
    int A = 0;
    int Y = 0;
    int Cb = 0;
    int Cr = 0;
};

// The palette entry of the rectangle pixel at column x, row y; an index outside the palette
// is transparent.
TYuva PixelAt(const AVSubtitleRect& rect, int x, int y)
{
    // Plane 0 holds one palette index byte per pixel, rows linesize[0] apart.
    const int index = rect.data[0][y * rect.linesize[0] + x];
    // An index past the palette returns A 0, so that pixel leaves the picture unchanged.
    if (index >= rect.nb_colors)
        return {};
    const auto* palette = reinterpret_cast<const std::uint32_t*>(rect.data[1]);
    // After ConvertSubtitlePalettes an entry holds A in the top byte, then Y, Cb, Cr.
    const std::uint32_t entry = palette[index];
    return {static_cast<int>(entry >> 24), static_cast<int>((entry >> 16) & 0xff),
            static_cast<int>((entry >> 8) & 0xff), static_cast<int>(entry & 0xff)};
}

} // namespace

std::uint32_t PaletteToYuva(std::uint32_t argb)
{
    const int a = static_cast<int>(argb >> 24);
    const int r = static_cast<int>((argb >> 16) & 0xff);
    const int g = static_cast<int>((argb >> 8) & 0xff);
    const int b = static_cast<int>(argb & 0xff);
    // Studio-range BT.601 in 10-bit fixed point; >> on a negative int shifts arithmetically.
    const int y = (263 * r + 517 * g + 101 * b + 16896) >> 10;
    // Equal r, g, b cancel to 0 here, so grey has Cb 128; pure blue gives 112 + 128 = 240.
    const int cb = ((-152 * r - 298 * g + 450 * b + 511) >> 10) + 128;
    const int cr = ((450 * r - 377 * g - 74 * b + 511) >> 10) + 128;
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(y & 0xff) << 16)
           | (static_cast<std::uint32_t>(cb & 0xff) << 8) | static_cast<std::uint32_t>(cr & 0xff);
}

void ConvertSubtitlePalettes(AVSubtitle& subtitle)
{
    // The palette is overwritten in place, so a subtitle must pass through here once: a second
    // pass would convert Y Cb Cr values as if they were R G B.
    for (unsigned i = 0; i < subtitle.num_rects; ++i) {
        AVSubtitleRect* rect = subtitle.rects[i];
        // Text rectangles and rectangles without a palette are left as they are.
        if (rect == nullptr || rect->type != SUBTITLE_BITMAP || rect->data[1] == nullptr)
            continue;
        auto* palette = reinterpret_cast<std::uint32_t*>(rect->data[1]);
        for (int c = 0; c < rect->nb_colors; ++c)
            palette[c] = PaletteToYuva(palette[c]);
    }
}

void BlendSubtitleRect(std::uint8_t* const planes[3], const int strides[3], int width, int height,
                       const AVSubtitleRect& rect)
{
    if (rect.data[0] == nullptr || rect.data[1] == nullptr || width <= 0 || height <= 0)
        return;
    // A picture 720 wide cuts a rectangle 800 wide to 720 at x 0; one 200 wide at x 600 moves to x
    // 520. Columns past dw in the rectangle are not drawn.
    const int dw = std::clamp(rect.w, 0, width);
    const int dh = std::clamp(rect.h, 0, height);
    const int dx = std::clamp(rect.x, 0, width - dw);
    const int dy = std::clamp(rect.y, 0, height - dh);
    if (dw == 0 || dh == 0)
        return;

    for (int y = 0; y < dh; ++y) {
        std::uint8_t* row = planes[0] + static_cast<std::ptrdiff_t>(dy + y) * strides[0] + dx;
        for (int x = 0; x < dw; ++x) {
            const TYuva p = PixelAt(rect, x, y);
            // With luma 100, Y 235 and A 128, the pixel becomes (127 * 100 + 128 * 235) / 255 =
            // 167.
            row[x] = static_cast<std::uint8_t>(((255 - p.A) * row[x] + p.A * p.Y) / 255);
        }
    }

    // Each chroma sample covers a 2 x 2 block of luma pixels, of which the rectangle may cover
    // 4, 2 (an odd edge) or 1 (an odd corner); the block's alpha is its sum over 4, so a partly
    // covered block takes proportionally less of the subtitle's colour.
    for (int cy = dy / 2; cy <= (dy + dh - 1) / 2; ++cy) {
        // Chroma rows run from dy / 2 to (dy + dh - 1) / 2: rows 3 to 6 give chroma rows 1 to 3,
        // and row 1 covers only luma row 3.
        std::uint8_t* cbRow = planes[1] + static_cast<std::ptrdiff_t>(cy) * strides[1];
        std::uint8_t* crRow = planes[2] + static_cast<std::ptrdiff_t>(cy) * strides[2];
        for (int cx = dx / 2; cx <= (dx + dw - 1) / 2; ++cx) {
            int covered = 0, sumA = 0, sumCb = 0, sumCr = 0;
            for (int y = 2 * cy; y < 2 * cy + 2; ++y)
                for (int x = 2 * cx; x < 2 * cx + 2; ++x) {
                    if (x < dx || x >= dx + dw || y < dy || y >= dy + dh)
                        continue;
                    const TYuva p = PixelAt(rect, x - dx, y - dy);
                    ++covered;
                    sumA += p.A;
                    sumCb += p.Cb;
                    sumCr += p.Cr;
                }
            // An axis-aligned rectangle meets a 2 x 2 block in 1, 2 or 4 pixels, never 3; the
            // shift scales the old value to match sumCb's count.
            const int shift = covered == 4 ? 2 : covered == 2 ? 1 : 0;
            // Dividing by 4 whatever the coverage: one covered pixel with alpha 255 gives a = 63.
            const int a = sumA >> 2;
            // With covered 1, old Cb 128, subtitle Cb 240 and A 255: (192 * 128 + 63 * 240) / 255
            // = 155.
            cbRow[cx] = static_cast<std::uint8_t>(((255 - a) * (cbRow[cx] << shift) + a * sumCb)
                                                  / (255 << shift));
            crRow[cx] = static_cast<std::uint8_t>(((255 - a) * (crRow[cx] << shift) + a * sumCr)
                                                  / (255 << shift));
        }
    }
}

void BlendSubtitle(AVFrame& picture, const AVSubtitle& subtitle)
{
    // Pictures in any other format are left unblended.
    if (picture.format != AV_PIX_FMT_YUV420P)
        return;
    std::uint8_t* const planes[3] = {picture.data[0], picture.data[1], picture.data[2]};
    const int strides[3] = {picture.linesize[0], picture.linesize[1], picture.linesize[2]};
    for (unsigned i = 0; i < subtitle.num_rects; ++i) {
        const AVSubtitleRect* rect = subtitle.rects[i];
        if (rect != nullptr && rect->type == SUBTITLE_BITMAP)
            BlendSubtitleRect(planes, strides, picture.width, picture.height, *rect);
    }
}
