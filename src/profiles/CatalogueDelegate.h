// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <vector>

// Colours of the list style shared by the catalogue and the option panel's drop-downs.
namespace liststyle {
inline const QColor kFocusFill{0xB9, 0xCC, 0xEC};
inline const QColor kFocusFrame{0x7A, 0x9F, 0xDA};
inline const QColor kCatalogueBackground{0xF6, 0xF8, 0xF8};
inline const QColor kProfileText{0x00, 0x00, 0x80};
inline constexpr int kRowHeight = 20;
} // namespace liststyle

// Draws the catalogue's rows: headers bold with their collapsed or expanded sign and their
// category icon, profiles indented in navy, the highlighted row filled and framed.
class TCatalogueDelegate : public QStyledItemDelegate {
public:
    explicit TCatalogueDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::vector<QPixmap> m_glyphs; // 16 x 16: collapsed (0), expanded (1)
    std::vector<QPixmap> m_icons;  // 20 x 20, by category number
};

// Draws the rows of a pick-only drop-down list: white, the highlighted row filled and
// framed, the text on one line, vertically centred, with an ellipsis when it does not fit.
class TDropDownDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
