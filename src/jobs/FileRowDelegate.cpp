// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/FileRowDelegate.h"

#include "jobs/ProgressText.h"
#include "platform/PaletteTone.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

QColor filerows::OddRowColor(int theme)
{
    // Each entry belongs to one colour theme, indexed from 0; a theme index outside the table,
    // negative or past its end, takes kOddNoTheme instead of reading beyond it.
    static constexpr uint32_t kThemes[] = {16180962, 15527148, 14742264, 15853302, 14803447, 14809058, 16249057};
    if (theme < 0 || theme >= int(std::size(kThemes)))
        return ColorFromBGR(kOddNoTheme);
    return ColorFromBGR(kThemes[theme]);
}

// The theme index is asked for on every paint, so a theme changed later shows at the next repaint.
// The view is the delegate's parent and deletes it.
TFileRowDelegate::TFileRowDelegate(QTreeView* view, std::function<int()> themeIndex)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_themeIndex(std::move(themeIndex))
{
}

QRect TFileRowDelegate::CheckBoxRect(const QRect& cell)
{
    // The box keeps a fixed width and follows the row's height: a cell at (0,0) with bottom 17
    // gives corners (2,2) and (14,15), 13 by 14 pixels.
    return QRect(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.left() + 14, cell.bottom() - 2));
}

QSize TFileRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Rows are at least 18 pixels high, so the check box and the 12-pixel mark keep their margins
    // even with a small font.
    size.setHeight(std::max(size.height(), 18));
    return size;
}

void TFileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect cell = option.rect;
    // The last column is counted from the header; the fill's narrowing and the frame's right edge
    // are drawn only in that cell.
    const int lastColumn = m_view->header()->count() - 1;
    const bool first = index.column() == 0;
    const bool last = index.column() == lastColumn;
    const bool selected = option.state & QStyle::State_Selected;
    // Focus is the view's, not the cell's: every selected row turns to the unfocused colours
    // together when the view loses focus.
    const bool focused = m_view->hasFocus();

    // The row is filled narrowed by one pixel at its left and right ends.
    QRect fill = cell;
    if (first)
        fill.setLeft(fill.left() + 1);
    if (last)
        fill.setRight(fill.right() - 1);
    // A dark palette gives the colours of every part; a light one keeps the list's own.
    const QPalette& palette = option.palette;
    const bool dark = IsDarkPalette(palette);
    const QColor base = dark ? palette.color(QPalette::Base) : QColor(Qt::white);
    QColor ink = dark ? palette.color(QPalette::Text) : QColor(Qt::black);
    // Rows 0, 2, 4… take the base colour; odd rows take AlternateBase on a dark palette, else the
    // current theme's colour.
    QColor background = index.row() % 2 == 0 ? base
        : dark                               ? palette.color(QPalette::AlternateBase)
                                             : filerows::OddRowColor(m_themeIndex());
    if (selected && dark) {
        background = palette.color(QPalette::Highlight);
        ink = palette.color(QPalette::HighlightedText);
    } else if (selected) {
        background = ColorFromBGR(focused ? filerows::kSelectedFocused : filerows::kSelected);
    }
    painter->save();
    // Base goes under the whole cell first, so the pixel left unfilled at each end of the row
    // shows base.
    painter->fillRect(cell, base);
    painter->fillRect(fill, background);

    QRect textRect = cell;
    if (first) {
        const QRect box = CheckBoxRect(cell);
        // Antialiasing is off so the 2-pixel square stays on whole pixels.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(ink, 2));
        painter->drawRect(box);
        if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked) {
            // The tick's points are fixed offsets from the cell's top left, inside the box.
            const QPoint tick[] = {{cell.left() + 4, cell.top() + 6}, {cell.left() + 6, cell.top() + 11},
                                   {cell.left() + 11, cell.top() + 5}};
            painter->drawPolyline(tick, 3);
        }
        painter->setPen(QPen(ink, 1));
        // The label area starts after the box, narrowed by 3 pixels on each side.
        textRect.setLeft(box.right() + 2 + 3);
        textRect.setRight(textRect.right() - 3);
    } else {
        textRect.adjust(2, 0, -2, 0);
    }
    // A done row: a tick, or a warning sign where what was written needs a word.
    if (const int mark = index.data(filerows::kMarkRole).toInt(); mark != filerows::mkNone) {
        // The mark is 12 pixels, or 4 less than a shorter cell, centred vertically: an 18-pixel
        // row gives 12 pixels starting 3 pixels down.
        const int size = std::min(12, cell.height() - 4);
        const QRect box(textRect.left(), cell.top() + (cell.height() - size) / 2, size, size);
        painter->setRenderHint(QPainter::Antialiasing, true);
        if (mark == filerows::mkDone) {
            painter->setPen(QPen(dark ? QColor(0x6f, 0xd0, 0x6f) : QColor(0x1e, 0x7d, 0x32), 2));
            const QPointF tick[] = {{box.left() + 1.0, box.top() + size * 0.55}, {box.left() + size * 0.4, box.bottom() - 1.0},
                                    {box.right() - 0.5, box.top() + 1.5}};
            painter->drawPolyline(tick, 3);
        } else {
            // A filled amber triangle with a black stroke and dot inside it.
            const QPointF triangle[] = {{box.center().x() + 0.5, box.top() + 0.5}, {box.right() + 0.5, box.bottom() + 0.5},
                                        {box.left() + 0.5, box.bottom() + 0.5}};
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0xe0, 0xa0, 0x00));
            painter->drawPolygon(triangle, 3);
            painter->setPen(QPen(Qt::black, 1.5));
            painter->drawLine(QPointF(box.center().x() + 0.5, box.top() + size * 0.35),
                              QPointF(box.center().x() + 0.5, box.top() + size * 0.7));
            painter->drawPoint(QPointF(box.center().x() + 0.5, box.bottom() - 1.5));
        }
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The cell's text starts 4 pixels after the mark.
        textRect.setLeft(box.right() + 4);
    }

    // The header's alignment for this column sets the text's horizontal placement; with none set
    // (0) the text goes left.
    const Qt::Alignment columnAlign =
        Qt::Alignment(m_view->model()->headerData(index.column(), Qt::Horizontal, Qt::TextAlignmentRole).toInt())
        & Qt::AlignHorizontal_Mask;
    // The text is cut with the view's elide mode to the room left after the box and mark.
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), m_view->textElideMode(),
                                                       textRect.width());
    // A row may grey its text (a restored row whose file is gone).
    const QVariant foreground = index.data(Qt::ForegroundRole);
    // A foreground set on the cell wins over ink, even on a selected row.
    painter->setPen(foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color() : ink);
    painter->setFont(option.font);
    painter->drawText(textRect, int(columnAlign ? columnAlign : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                      text);

    // Top and bottom lines run through every cell; the sides are drawn only at the row's ends, so
    // one frame surrounds the whole row.
    if (selected) {
        const QColor frame = dark ? palette.color(QPalette::Highlight).lighter(focused ? 140 : 115)
                                  : ColorFromBGR(focused ? filerows::kFrameFocused : filerows::kFrame);
        painter->setPen(QPen(frame, 1));
        painter->drawLine(fill.topLeft(), fill.topRight());
        painter->drawLine(fill.bottomLeft(), fill.bottomRight());
        if (first)
            painter->drawLine(fill.topLeft(), fill.bottomLeft());
        if (last)
            painter->drawLine(fill.topRight(), fill.bottomRight());
    }
    painter->restore();
}

bool TFileRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // Only the first column's checkable cells react; returning false leaves every other event to
    // the view.
    if (index.column() != 0 || !(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        toggle = mouse->button() == Qt::LeftButton
            && CheckBoxRect(option.rect).adjusted(-1, -1, 1, 1).contains(mouse->position().toPoint());
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // From the keyboard the box toggles wherever the cell was entered.
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default:
        break;
    }
    if (!toggle)
        return false;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // The event counts as handled only when the model accepts the new state.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
