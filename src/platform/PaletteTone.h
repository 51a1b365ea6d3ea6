// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QColor>
#include <QPalette>

// Whether a palette is a dark one (light text on a dark face), as a dark desktop gives. The
// lists that draw their own rows keep their light colours on a light palette and take the
// palette's roles on a dark one, so their text stays readable either way.
inline bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightnessF() < palette.color(QPalette::Text).lightnessF();
}
