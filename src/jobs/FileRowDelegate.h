// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

class QTreeView;

// Colours of the file list's rows.
namespace filerows {
// Odd rows by colour theme 0..6; kOddNoTheme when no built-in theme is active.
QColor OddRowColor(int theme);
inline constexpr uint32_t kOddNoTheme = 15461355;
inline constexpr uint32_t kSelectedFocused = 15518905;
inline constexpr uint32_t kSelected = 16313573;
inline constexpr uint32_t kFrameFocused = 14327930;
inline constexpr uint32_t kFrame = 14857624;
// The mark a row's Progress cell carries before its text: an int of TMark.
inline constexpr int kMarkRole = Qt::UserRole + 1;
enum TMark { mkNone, mkDone, mkDoneWithWarning };
} // namespace filerows

// Draws the file list's rows itself: white and theme-coloured rows in turn, the selection
// fill and frame, a check box in the first column, and each column's text on one line cut
// with an ellipsis; a done row's Progress cell gets a tick (or a warning sign) before its text.
// A click on the check box toggles it.
class TFileRowDelegate : public QStyledItemDelegate {
public:
    TFileRowDelegate(QTreeView* view, std::function<int()> themeIndex);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The check box's square inside a row's first cell.
    static QRect CheckBoxRect(const QRect& cell);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QTreeView* m_view;
    std::function<int()> m_themeIndex;
};
