// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>

// Whether a palette is a dark one (light text on a dark face), as a dark desktop gives. The
// lists that draw their own rows keep their light colours on a light palette and take the
// palette's roles on a dark one, so their text stays readable either way.
inline bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightnessF() < palette.color(QPalette::Text).lightnessF();
}

// The relative luminance of a colour (sRGB), 0 for black to 1 for white.
inline double RelativeLuminance(const QColor& colour)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text that reads on background: wanted itself when its contrast is at least minRatio, else
// wanted made lighter (on a dark background) or darker (on a light one), keeping its hue, just
// far enough; black or white when no shade of the hue gets there.
inline QColor ReadableOn(const QColor& wanted, const QColor& background, double minRatio = 4.5)
{
    if (ContrastRatio(wanted, background) >= minRatio)
        return wanted;
    const bool lighten = RelativeLuminance(background) < 0.18;
    const QColor hsl = wanted.toHsl();
    for (int step = 1; step <= 100; ++step) {
        const double lightness = hsl.lightnessF() + (lighten ? 1 : -1) * step / 100.0;
        if (lightness < 0 || lightness > 1)
            break;
        const QColor shade = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness);
        if (ContrastRatio(shade, background) >= minRatio)
            return shade.toRgb();
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

// A link's colour in palette: the palette's own link colour, made readable on its text face.
inline QColor ReadableLinkColour(const QPalette& palette)
{
    return ReadableOn(palette.color(QPalette::Link), palette.color(QPalette::Base));
}
