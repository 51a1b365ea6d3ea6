// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/FrameDrawing.h"

#include "jobs/FileRecord.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

int Limit(int value)
{
    return std::clamp(value, 0, 255);
}

// Applies table to the three bytes of every pixel.
void MapChannels(TBitmap24& bitmap, const std::array<uint8_t, 256>& table)
{
    const int bytes = bitmap.Width() * 3;
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.ScanLine(y);
        for (int i = 0; i < bytes; ++i)
            p[i] = table[p[i]];
    }
}

} // namespace

void AdjustColors(TBitmap24& bitmap, int brightness, int contrast, int saturation)
{
    if (contrast == 100)
        contrast = 99; // the factor below has no finite value at 100
    // Contrast curve around the pivot 170.
    const double factor = contrast > 0 ? 1.0 / std::cos(contrast * 0.015707963267948967)
                                       : std::cos(contrast * 0.015708);
    std::array<uint8_t, 256> curve{};
    for (int i = 0; i < 256; ++i)
        curve[i] = static_cast<uint8_t>(Limit(static_cast<int>(std::nearbyint((i - 170) * factor + 170))));

    // Brightness on top of it: j -> (B * (j - 1) + 256) / 256, then the curve.
    std::array<uint8_t, 256> tone{};
    for (int j = 0; j < 256; ++j) {
        int64_t v = 256 - int64_t(brightness) + int64_t(brightness) * j;
        if (v < 0)
            v += 255;
        tone[j] = curve[std::clamp<int64_t>(v >> 8, 0, 255)];
    }

    // Saturation: each channel keeps weight[c] of itself over the grey's base.
    std::array<int, 256> weight{};
    for (int m = 0; m < 256; ++m)
        weight[m] = static_cast<int>((int64_t(m + 1) * saturation) >> 8);

    std::array<int, 256 * 3> base{}; // by channel sum: grey - weight[grey]
    for (int sum = 0; sum < 256 * 3 - 2; ++sum) {
        const int grey = sum / 3;
        base[sum] = grey - weight[grey];
    }

    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, p += 3) {
            const int b = base[p[0] + p[1] + p[2]];
            p[0] = tone[Limit(b + weight[p[0]])];
            p[1] = tone[Limit(b + weight[p[1]])];
            p[2] = tone[Limit(b + weight[p[2]])];
        }
    }
}

void AdjustExposure(TBitmap24& bitmap, float exposure)
{
    const double x = exposure;
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double e = std::exp((i / -128.0) * (x / 128.0));
        const auto c = static_cast<int64_t>(std::nearbyint((1.0 - e) * 256.0));
        const int64_t v = x >= 0 ? i + ((c * (255 - i)) >> 8) : i - ((-c * (255 - i)) >> 8);
        table[i] = static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
    }
    MapChannels(bitmap, table);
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

namespace {

void TextStep(TBitmap24& bitmap, const TlvFilesRecord& r)
{
    if (!r.WatermarkText.isEmpty())
        DrawWatermarkText(bitmap, r.WatermarkText, r.WatermarkFont, r.WatermarkColor, r.TextX, r.TextY);
}

void EffectStep(TBitmap24& bitmap, const TlvFilesRecord& r)
{
    if (r.Brightness != 255 || r.Contrast != 0 || r.Saturation != 255)
        AdjustColors(bitmap, r.Brightness, r.Contrast, r.Saturation);
    if (r.Exposure != 0)
        AdjustExposure(bitmap, static_cast<float>(r.Exposure));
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
