// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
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

} // namespace widgetchecks
