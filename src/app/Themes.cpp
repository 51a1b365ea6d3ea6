// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/Themes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {
// Holds the seven built-in colour themes as three colours each, from which Palette builds a full
// QPalette. Select switches the whole application between these themes and the desktop's own look.
// Before the first built-in theme is applied, it saves the desktop's style and palette so that
// kSystem can bring them back. Built-in themes always use the Fusion style.
struct TThemeColours {
    const char* name;
    QRgb window;    // window and button face
    QRgb base;      // list and edit background
    QRgb highlight; // selection and accents
};

// The order of the entries is the theme index, which is both what gets stored and the order of the
// menu. QT_TRANSLATE_NOOP only marks the names for translation and leaves the English text in
// place.
constexpr TThemeColours kThemes[TThemeManager::kThemeCount] = {
    {QT_TRANSLATE_NOOP("TThemeManager", "Default"), 0xffdde6f0, 0xffffffff, 0xff3a78c2},
    {QT_TRANSLATE_NOOP("TThemeManager", "Gray"), 0xffd4d4d4, 0xfff4f4f4, 0xff6b6b6b},
    {QT_TRANSLATE_NOOP("TThemeManager", "Orange"), 0xfff6dcc0, 0xfffff8f0, 0xffe07a1f},
    {QT_TRANSLATE_NOOP("TThemeManager", "Purple"), 0xffe0d6ee, 0xfffaf6ff, 0xff7a4bb0},
    {QT_TRANSLATE_NOOP("TThemeManager", "Red"), 0xfff1d0d0, 0xfffff5f5, 0xffc23a3a},
    {QT_TRANSLATE_NOOP("TThemeManager", "Green"), 0xffd4ead2, 0xfff5fff4, 0xff3f9a3a},
    {QT_TRANSLATE_NOOP("TThemeManager", "Light blue"), 0xffd3ecf7, 0xfff4fbff, 0xff2fa3d6},
};
} // namespace

QStringList TThemeManager::ThemeNames()
{
    QStringList names;
    for (const auto& theme : kThemes)
        names << QString::fromLatin1(theme.name);
    return names;
}

// The index is used without a range check, so callers must pass a value from 0 to kThemeCount - 1.
// Select checks the index before it calls this.
QPalette TThemeManager::Palette(int index)
{
    const TThemeColours& t = kThemes[index];
    QPalette p;
    const QColor window(t.window), base(t.base), highlight(t.highlight);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::Base, base);
    // Alternate list rows are the window colour made 8% lighter (a factor of 108), and links are
    // the highlight colour made darker (a factor of 120).
    p.setColor(QPalette::AlternateBase, window.lighter(108));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Link, highlight.darker(120));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return p;
}

bool TThemeManager::Select(int index)
{
    if (index == kSystem) {
        // The saved look is restored only if a built-in theme was applied and is still current.
        // Going from System to System changes nothing. The style is recreated only when its name
        // differs from the saved one.
        if (m_saved && m_current != kSystem) {
            if (QApplication::style()->name().compare(m_systemStyle, Qt::CaseInsensitive) != 0)
                QApplication::setStyle(QStyleFactory::create(m_systemStyle));
            QApplication::setPalette(m_systemPalette);
        }
        m_current = kSystem;
        return true;
    }
    if (index < 0 || index >= kThemeCount)
        return false;
    // The desktop's look is saved only once, before any theme. If it were saved later, switching
    // between themes would save Fusion as the system style.
    if (!m_saved) {
        m_saved = true;
        m_systemStyle = QApplication::style()->name();
        m_systemPalette = QApplication::palette();
    }
    if (QApplication::style()->name().compare(u"fusion", Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(Palette(index));
    m_current = index;
    return true;
}
