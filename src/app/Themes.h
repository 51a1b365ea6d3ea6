// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

// The colour themes: "System", which leaves the desktop's style and palette as they are, and
// seven built-in ones, the Fusion style with one palette each. A theme applies to the whole
// application so that every window, dialog and list follows it.
class TThemeManager {
public:
    static constexpr int kThemeCount = 7;
    static constexpr int kSystem = -1; // the desktop's own style and palette

    // A stored theme index: 0..6 as they are, anything else is System.
    static int FromStored(int index) { return index >= 0 && index < kThemeCount ? index : kSystem; }

    // Menu captions in theme-index order ("Default" is 0 ... "Light blue" is 6).
    static QStringList ThemeNames();
    static QPalette Palette(int index);

    // Applies theme index, or gives the desktop's style and palette back for kSystem; any
    // other index changes nothing and returns false.
    bool Select(int index);
    int Current() const { return m_current; }

private:
    int m_current = kSystem;
    bool m_saved = false;      // the desktop's style and palette, kept before the first theme
    QString m_systemStyle;
    QPalette m_systemPalette;
};
