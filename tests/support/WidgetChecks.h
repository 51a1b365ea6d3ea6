// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

// Checks on a window's widgets shared by the tests of windows.
namespace widgetchecks {

inline QString Name(const QWidget* w)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Visible direct children of a container that overlap each other or stick out of it.
inline QStringList Overlaps(QWidget* container)
{
    QList<QWidget*> shown;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow())
            shown << child;
    QStringList faults;
    for (int i = 0; i < shown.size(); ++i) {
        if (!container->rect().contains(shown[i]->geometry()))
            faults << Name(shown[i]) + QStringLiteral(" outside");
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << Name(shown[i]) + QStringLiteral(" over ") + Name(shown[j]);
    }
    return faults;
}

// Visible texts of window (labels, buttons, group titles) that do not fit the room they have:
// such a text is cut, or runs into what stands beside it.
inline QStringList CutTexts(QWidget* window)
{
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        QString text;
        int needed = 0;
        int room = w->width();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            if (label->wordWrap()) {
                needed = label->heightForWidth(room);
                room = label->height();
            } else {
                needed = label->sizeHint().width();
            }
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            // The text and the frame's padding; the style's least width for a button is no text.
            text = push->text();
            QString shown = text;
            shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
            needed = push->fontMetrics().horizontalAdvance(shown) + 8;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
            needed = button->sizeHint().width();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            text = group->title();
            needed = group->fontMetrics().horizontalAdvance(text) + 16;
        }
        if (!text.trimmed().isEmpty() && needed > room)
            faults << Name(w) + QStringLiteral(" \"") + text + QStringLiteral("\" needs %1, has %2").arg(needed).arg(room);
    }
    return faults;
}

} // namespace widgetchecks
