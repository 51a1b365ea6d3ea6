// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QPalette>
#include <QStringList>

// The seven colour themes: the Fusion style with one palette each, applied to the whole
// application so that every window, dialog and list follows the current theme.
class TThemeManager {
public:
    static constexpr int kThemeCount = 7;

    // Menu captions in theme-index order ("Default" is 0 ... "Light blue" is 6).
    static QStringList ThemeNames();
    static QPalette Palette(int index);

    // Applies theme index; an index outside 0..6 changes nothing and returns false.
    bool Select(int index);
    int Current() const { return m_current; }

private:
    int m_current = 0;
};
