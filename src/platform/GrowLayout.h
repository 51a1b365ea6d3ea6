// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// Lets a window laid out at a fixed size grow: when the watched widget becomes larger than
// its base size, each registered child moves and stretches by shares of the extra width and
// height, from the place it had at the base size. At the base size (or smaller) every child is
// where it was put, so the default look does not change.
class TGrowLayout : public QObject {
public:
    // Shares of the extra width (dw) and height (dh) a child takes: x += X*dw, y += Y*dh,
    // width += W*dw, height += H*dh.
    struct TShare {
        double X = 0, Y = 0, W = 0, H = 0;
    };

    TGrowLayout(QWidget* watched, QSize base);

    // The child keeps its current geometry as the one it has at the base size.
    void Add(QWidget* child, TShare share);
    // Every direct child of parent not added yet (hidden ones too), with one share.
    void AddRest(QWidget* parent, TShare share);
    // Runs after the children were placed (things that follow them, say).
    std::function<void()> Placed;

    QSize Extra() const;
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TChild {
        QPointer<QWidget> Widget;
        QRect Base;
        TShare Share;
    };
    QWidget* m_watched;
    QSize m_base;
    QList<TChild> m_children;
    QHash<QWidget*, int> m_index;
};
