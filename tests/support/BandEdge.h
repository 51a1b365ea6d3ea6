// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QImage>
#include <QRect>

// Finding the white band of a test clip (TVideoSpec::LeftBand) in a shown picture, to tell
// which way up the picture is shown.
namespace testmedia {

// The edge of a picture that carries a white band: 't', 'b', 'l' or 'r' when one strip a tenth
// of the picture deep along it is bright and the other three are not; '?' otherwise.
inline char WhiteEdge(const QImage& image)
{
    const int w = image.width(), h = image.height();
    if (w < 10 || h < 10)
        return '?';
    auto mean = [&image](QRect strip) {
        long long sum = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum / (static_cast<long long>(strip.width()) * strip.height());
    };
    const struct {
        char Edge;
        long long Mean;
    } strips[] = {{'t', mean(QRect(0, 0, w, h / 10))},
                  {'b', mean(QRect(0, h - h / 10, w, h / 10))},
                  {'l', mean(QRect(0, 0, w / 10, h))},
                  {'r', mean(QRect(w - w / 10, 0, w / 10, h))}};
    char found = '?';
    for (const auto& strip : strips) {
        if (strip.Mean > 200)
            found = found == '?' ? strip.Edge : '!';
        else if (strip.Mean > 170)
            return '?';
    }
    return found == '!' ? '?' : found;
}

} // namespace testmedia
