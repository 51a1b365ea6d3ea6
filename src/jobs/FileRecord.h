// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

// The edits of one row of the file list: what part of the source to convert, how to fit
// its picture, and what to draw into every frame. The editing dialogs fill it; the option
// builder and the frame drawing read it.
struct TlvFilesRecord {
    QString SourceFile;
    int64_t TrimStart = 0;  // microseconds; 0 = from the beginning
    int64_t TrimLength = 0; // microseconds; 0 = to the end
    QString ZoomMode;       // "full", "lbox", "center" or "pan"
    int32_t CropTop = 0, CropLeft = 0, CropBottom = 0, CropRight = 0;
    int32_t CropTopShown = 0, CropLeftShown = 0, CropBottomShown = 0, CropRightShown = 0;
    QString WatermarkText;
    QFont WatermarkFont = DefaultWatermarkFont();
    QColor WatermarkColor = Qt::black;
    int32_t TextX = 0, TextY = 0;
    int32_t TextHorzPos = 0, TextVertPos = 0;
    QString WatermarkImage;
    int32_t ImageX = 0, ImageY = 0;
    int32_t ImageHorzPos = 0, ImageVertPos = 0;
    int32_t ImageAlpha = 168;      // blend weight out of 256
    int32_t TransparentStyle = 1;  // 1 blend by ImageAlpha, 2 multiply
    int32_t Brightness = 255;      // 255 = no change
    int32_t Contrast = 0;          // 0 = no change
    int32_t Saturation = 255;      // 255 = no change
    int32_t Exposure = 0;          // 0 = no change
    bool ProcessText = false;
    bool ProcessImage = false;

    // The same edits, field by field.
    bool operator==(const TlvFilesRecord&) const = default;

    // Any crop band above 0.
    bool CropSet() const { return CropTop > 0 || CropLeft > 0 || CropBottom > 0 || CropRight > 0; }

    // Every record starts with this font's data shared, not a copy of its own: a long list
    // holds one. Setting anything on a record's font detaches it from the others.
    static QFont DefaultWatermarkFont()
    {
        static const QFont font = [] {
            QFont made(QStringLiteral("Sans Serif"));
            made.setPointSize(8);
            return made;
        }();
        return font;
    }
};
