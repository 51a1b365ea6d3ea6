// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/FrameDrawing.h"

#include "jobs/FileRecord.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using TTable = std::array<uint8_t, 256>;

int Limit(int value)
{
    return std::clamp(value, 0, 255);
}

// Applies table to the three bytes of every pixel.
void MapChannels(TBitmap24& bitmap, const TTable& table)
{
    // A local copy: stores into the row cannot alias it, so the loop keeps it in place.
    const TTable t = table;
    const int bytes = bitmap.Width() * 3;
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.ScanLine(y);
        int i = 0;
        for (; i + 4 <= bytes; i += 4) {
            const uint8_t a = t[p[i]], b = t[p[i + 1]], c = t[p[i + 2]], d = t[p[i + 3]];
            p[i] = a, p[i + 1] = b, p[i + 2] = c, p[i + 3] = d;
        }
        for (; i < bytes; ++i)
            p[i] = t[p[i]];
    }
}

// Brightness, then the contrast curve around the pivot 170, as one table per channel value.
TTable ToneTable(int brightness, int contrast)
{
    if (contrast == 100)
        contrast = 99; // the factor below has no finite value at 100
    const double factor = contrast > 0 ? 1.0 / std::cos(contrast * 0.015707963267948967)
                                       : std::cos(contrast * 0.015708);
    TTable curve{};
    for (int i = 0; i < 256; ++i)
        curve[i] = static_cast<uint8_t>(Limit(static_cast<int>(std::nearbyint((i - 170) * factor + 170))));
    // j -> (B x (j - 1) + 256) / 256, then the curve.
    TTable tone{};
    for (int j = 0; j < 256; ++j) {
        int64_t v = 256 - int64_t(brightness) + int64_t(brightness) * j;
        if (v < 0)
            v += 255;
        tone[j] = curve[std::clamp<int64_t>(v >> 8, 0, 255)];
    }
    return tone;
}

TTable ExposureTable(float exposure)
{
    const double x = exposure;
    TTable table{};
    for (int i = 0; i < 256; ++i) {
        const double e = std::exp((i / -128.0) * (x / 128.0));
        const auto c = static_cast<int64_t>(std::nearbyint((1.0 - e) * 256.0));
        const int64_t v = x >= 0 ? i + ((c * (255 - i)) >> 8) : i - ((-c * (255 - i)) >> 8);
        table[i] = static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
    }
    return table;
}

// Saturation, then tone: for a pixel of grey G = (b + g + r) / 3, each channel c becomes
// tone[limit(G - W[G] + W[c])] with the weights W[m] = ((m + 1) x S) >> 8.
void ApplyColours(TBitmap24& bitmap, const TTable& tone, int saturation)
{
    std::array<int, 256> weight{};
    for (int m = 0; m < 256; ++m)
        weight[m] = static_cast<int>((int64_t(m + 1) * saturation) >> 8);

    // Weights that are the channel value plus a constant (S 255 and 256) cancel against the
    // grey's: every channel goes through the tone table alone.
    bool plain = true;
    for (int m = 1; m < 256 && plain; ++m)
        plain = weight[m] - m == weight[0];
    if (plain) {
        MapChannels(bitmap, tone);
        return;
    }

    // One table over every sum base + weight can reach does the limiting and the tone in one
    // look-up; the base carries the table's offset so that every index is 0 or more.
    int baseLow = INT32_MAX, baseHigh = INT32_MIN;
    for (int m = 0; m < 256; ++m) {
        baseLow = std::min(baseLow, m - weight[m]);
        baseHigh = std::max(baseHigh, m - weight[m]);
    }
    const auto [weightLow, weightHigh] = std::minmax_element(weight.begin(), weight.end());
    const int64_t low = int64_t(baseLow) + *weightLow, high = int64_t(baseHigh) + *weightHigh;
    const bool tabled = high - low < 8192; // saturation 0..512 needs about 1,300 entries
    std::vector<uint8_t> limited(tabled ? static_cast<size_t>(high - low + 1) : 0);
    for (size_t k = 0; k < limited.size(); ++k)
        limited[k] = tone[Limit(static_cast<int>(low + int64_t(k)))];
    std::array<int, 256 * 3 - 2> base{}; // by channel sum
    for (int sum = 0; sum < 256 * 3 - 2; ++sum) {
        const int grey = sum / 3;
        base[sum] = grey - weight[grey] - (tabled ? static_cast<int>(low) : 0);
    }

    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.ScanLine(y);
        const int width = bitmap.Width();
        if (tabled) {
            const uint8_t* look = limited.data();
            for (int x = 0; x < width; ++x, p += 3) {
                const int b = base[p[0] + p[1] + p[2]];
                p[0] = look[b + weight[p[0]]];
                p[1] = look[b + weight[p[1]]];
                p[2] = look[b + weight[p[2]]];
            }
        } else {
            for (int x = 0; x < width; ++x, p += 3) {
                const int64_t b = base[p[0] + p[1] + p[2]];
                for (int k = 0; k < 3; ++k)
                    p[k] = tone[std::clamp<int64_t>(b + weight[p[k]], 0, 255)];
            }
        }
    }
}

} // namespace

void AdjustColors(TBitmap24& bitmap, int brightness, int contrast, int saturation)
{
    ApplyColours(bitmap, ToneTable(brightness, contrast), saturation);
}

void AdjustExposure(TBitmap24& bitmap, float exposure)
{
    MapChannels(bitmap, ExposureTable(exposure));
}

void OverlayPicture(TBitmap24& frame, const TBitmap24& picture, int x, int style, int alpha, int y,
                    const uint8_t* opacity)
{
    // Only the part of the picture that lands inside the frame (also when x or y is negative).
    const int64_t firstCol = std::max<int64_t>(0, -int64_t(x));
    const int64_t firstRow = std::max<int64_t>(0, -int64_t(y));
    const int64_t endCol = std::min<int64_t>(picture.Width(), int64_t(frame.Width()) - x);
    const int64_t endRow = std::min<int64_t>(picture.Height(), int64_t(frame.Height()) - y);
    if (endCol <= firstCol || endRow <= firstRow)
        return;
    for (int64_t row = firstRow; row < endRow; ++row) {
        const uint8_t* p = picture.ScanLine(static_cast<int>(row)) + firstCol * 3;
        uint8_t* q = frame.ScanLine(static_cast<int>(y + row)) + (x + firstCol) * 3;
        const uint8_t* a = opacity ? opacity + row * picture.Width() + firstCol : nullptr;
        for (int64_t col = firstCol; col < endCol; ++col, p += 3, q += 3) {
            const int o = a ? *a++ : 255;
            if (style == 1) {
                const int w = o == 255 ? alpha : alpha * o / 255;
                for (int k = 0; k < 3; ++k)
                    q[k] = static_cast<uint8_t>(Limit(((256 - w) * q[k] + w * p[k]) >> 8));
            } else {
                for (int k = 0; k < 3; ++k) {
                    const int pv = o == 255 ? p[k] : 255 - (255 - p[k]) * o / 255;
                    q[k] = static_cast<uint8_t>(pv * q[k] / 255);
                }
            }
        }
    }
}

void DrawWatermarkText(TBitmap24& bitmap, const QString& text, const QFont& font, const QColor& color, int x,
                       int y)
{
    if (text.isEmpty() || bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return;
    // The bitmap's own memory, painted in place.
    QImage image(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.BytesPerLine(), QImage::Format_BGR888);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(color);
    // The line box's top is at y: the baseline lies one ascent below it.
    const QFontMetricsF metrics(painter.font(), &image);
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

void DrawCropFrame(TBitmap24& bitmap, int left, int top, int right, int bottom)
{
    constexpr uint32_t kGreen = 0x008000;
    const int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0)
        return;
    bitmap.FillRect(left, top, width, std::min(2, height), kGreen);
    bitmap.FillRect(left, bottom - std::min(2, height), width, std::min(2, height), kGreen);
    bitmap.FillRect(left, top, std::min(2, width), height, kGreen);
    bitmap.FillRect(right - std::min(2, width), top, std::min(2, width), height, kGreen);
}

namespace {

void TextStep(TBitmap24& bitmap, const TlvFilesRecord& r)
{
    if (!r.WatermarkText.isEmpty())
        DrawWatermarkText(bitmap, r.WatermarkText, r.WatermarkFont, r.WatermarkColor, r.TextX, r.TextY);
}

void EffectStep(TBitmap24& bitmap, const TlvFilesRecord& r)
{
    const bool colours = r.Brightness != 255 || r.Contrast != 0 || r.Saturation != 255;
    const bool exposure = r.Exposure != 0;
    if (colours && exposure) {
        // Exposure maps each channel on its own after the colours: folded into their tone
        // table, both take one pass over the frame.
        TTable tone = ToneTable(r.Brightness, r.Contrast);
        const TTable exposed = ExposureTable(static_cast<float>(r.Exposure));
        for (uint8_t& value : tone)
            value = exposed[value];
        ApplyColours(bitmap, tone, r.Saturation);
    } else if (colours) {
        AdjustColors(bitmap, r.Brightness, r.Contrast, r.Saturation);
    } else if (exposure) {
        AdjustExposure(bitmap, static_cast<float>(r.Exposure));
    }
}

void PictureStep(TBitmap24& bitmap, const TlvFilesRecord& r, const TOverlayPicture* picture)
{
    if (!r.WatermarkImage.isEmpty() && picture)
        OverlayPicture(bitmap, *picture, r.ImageX, r.TransparentStyle, r.ImageAlpha, r.ImageY);
}

} // namespace

void DrawEdits(TBitmap24& bitmap, const TlvFilesRecord& record, const TOverlayPicture* picture)
{
    if (record.ProcessText && !record.ProcessImage) {
        TextStep(bitmap, record);
        EffectStep(bitmap, record);
        PictureStep(bitmap, record, picture);
    } else if (!record.ProcessText && record.ProcessImage) {
        PictureStep(bitmap, record, picture);
        EffectStep(bitmap, record);
        TextStep(bitmap, record);
    } else if (record.ProcessText && record.ProcessImage) {
        TextStep(bitmap, record);
        PictureStep(bitmap, record, picture);
        EffectStep(bitmap, record);
    } else {
        EffectStep(bitmap, record);
        TextStep(bitmap, record);
        PictureStep(bitmap, record, picture);
    }
}
