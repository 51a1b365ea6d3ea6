// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/GrowLayout.h"

#include <QEvent>
#include <QWidget>

#include <cmath>

// The watched widget becomes the parent, so this object is destroyed with it. The filter makes
// each resize of the watched widget call Apply.
TGrowLayout::TGrowLayout(QWidget* watched, QSize base)
    : QObject(watched)
    , m_watched(watched)
    , m_base(base)
{
    watched->installEventFilter(this);
}

void TGrowLayout::Add(QWidget* child, TShare share)
{
    // A child added again keeps its first base geometry and its place in the list; only its share
    // is replaced.
    if (m_index.contains(child)) {
        m_children[m_index.value(child)].Share = share;
        return;
    }
    m_index.insert(child, int(m_children.size()));
    // The geometry the child has now becomes the base that Apply offsets from, so children are
    // added while the watched widget is at its base size.
    m_children.append({child, child->geometry(), share});
}

void TGrowLayout::AddRest(QWidget* parent, TShare share)
{
    // Only direct children are taken, and windows parented here are skipped. Children already
    // added keep their own shares.
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!m_index.contains(child) && !child->isWindow())
            Add(child, share);
}

QSize TGrowLayout::Extra() const
{
    const QSize size = m_watched->size();
    // Each dimension is clamped at zero, so a smaller widget leaves children at their base
    // geometry. For example, base 500x300 and size 640x280 give an extra of 140x0.
    return QSize(std::max(0, size.width() - m_base.width()), std::max(0, size.height() - m_base.height()));
}

void TGrowLayout::Apply()
{
    const QSize extra = Extra();
    // Rounds to the nearest pixel: a share of 0.5 of 141 extra pixels gives 71.
    const auto part = [](double share, int amount) { return int(std::lround(share * amount)); };
    for (const TChild& child : m_children) {
        // The QPointer turns null once its widget is destroyed; such entries stay in the list but
        // are skipped.
        if (!child.Widget)
            continue;
        const QRect& b = child.Base;
        child.Widget->setGeometry(b.x() + part(child.Share.X, extra.width()), b.y() + part(child.Share.Y, extra.height()),
                                  b.width() + part(child.Share.W, extra.width()),
                                  b.height() + part(child.Share.H, extra.height()));
    }
    // Placed runs only after every child has been moved, so it sees the final geometries.
    if (Placed)
        Placed();
}

bool TGrowLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && event->type() == QEvent::Resize)
        Apply();
    // The resize is never consumed, so the watched widget still handles it itself.
    return QObject::eventFilter(watched, event);
}
