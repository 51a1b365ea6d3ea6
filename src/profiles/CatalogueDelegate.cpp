// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "profiles/CatalogueDelegate.h"

#include "profiles/CatalogueModel.h"
#include "platform/PaletteTone.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Collapsed headers get a plus (the vertical stroke is added) and expanded ones a minus, both
// inside a 9 x 9 box.
QPixmap MakeGlyph(bool expanded)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0x7A, 0x8A, 0x99));
    p.setBrush(Qt::white);
    p.drawRect(3, 3, 9, 9);
    p.setPen(QPen(QColor(0x20, 0x30, 0x50), 1));
    p.drawLine(5, 7, 10, 7);
    if (!expanded)
        p.drawLine(7, 5, 7, 10);
    return pixmap;
}

// Our own category pictures: a rounded tile with the category's sign.
QPixmap MakeIcon(const QColor& colour, const QString& sign)
{
    // Antialiasing smooths the rounded corners; the outline is the fill colour made darker, and
    // the sign is bold white 11-pixel text centred on the 20 x 20 tile.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1.5, 1.5, 17, 17), 4, 4);
    p.fillPath(tile, colour);
    p.setPen(colour.darker(140));
    p.drawPath(tile);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, sign);
    return pixmap;
}

// The highlighted row: filled 2 pixels inside the row, framed 1 pixel outside the fill.
void PaintFocus(QPainter* painter, const QRect& row, const QPalette& palette)
{
    const bool dark = IsDarkPalette(palette);
    // Example: a 200 x 20 row at (0, 0) is filled at (2, 2), 196 x 16. A stroked rect covers its
    // size plus the pen width, so the frame rect (1, 1, 197, 17) spans 1 to 198 across and 1 to 18
    // down, one pixel outside the fill on every side.
    const QRect fill = row.adjusted(2, 2, -2, -2);
    painter->fillRect(fill, dark ? palette.color(QPalette::Highlight) : liststyle::kFocusFill);
    painter->setPen(dark ? palette.color(QPalette::Highlight).lighter(140) : liststyle::kFocusFrame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(fill.adjusted(-1, -1, 0, 0));
}

} // namespace

TCatalogueDelegate::TCatalogueDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    // Index 0 is the collapsed sign and 1 the expanded one; paint picks by the row's collapsed
    // flag.
    m_glyphs = {MakeGlyph(false), MakeGlyph(true)};
    // The MOV-to-FLV edition's pictures: Flash video, general video, general audio; then the
    // modern formats' (kModernFormatsIcon).
    m_icons = {MakeIcon(QColor(0xD0, 0x40, 0x30), QStringLiteral("F")),
               MakeIcon(QColor(0x30, 0x70, 0xC0), QStringLiteral("V")),
               MakeIcon(QColor(0x30, 0x99, 0x50), QStringLiteral("A")),
               MakeIcon(QColor(0x80, 0x40, 0xB0), QStringLiteral("M"))};
}

QSize TCatalogueDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every row has the same height, which the list's uniform item sizes and the 20-pixel step of
    // the height formulas rely on.
    return QSize(option.rect.width(), liststyle::kRowHeight);
}

void TCatalogueDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    QRect r = option.rect;
    const bool focused = option.state & QStyle::State_Selected;
    // On a dark palette the rows take its colours; on a light one they keep the list's own.
    const bool dark = IsDarkPalette(option.palette);
    // On a light palette the text starts black; on a dark one it takes the palette's text colour,
    // or its highlighted-text colour on the selected row.
    const QColor ink = !dark ? QColor(Qt::black)
        : option.palette.color(focused ? QPalette::HighlightedText : QPalette::Text);
    if (focused)
        PaintFocus(painter, r, option.palette);
    else
        painter->fillRect(r, dark ? option.palette.color(QPalette::Base) : liststyle::kCatalogueBackground);
    // Three pixels of padding on each side; the offsets below are measured from this narrowed
    // rect.
    r.adjust(3, 0, -3, 0);

    const QString text = index.data(Qt::DisplayRole).toString();
    QFont font = option.font;
    if (index.data(TCatalogueModel::kIsCategoryRole).toBool()) {
        const bool collapsed = index.data(TCatalogueModel::kCollapsedRole).toBool();
        const QPixmap& glyph = m_glyphs[collapsed ? 0 : 1];
        // For a 20-pixel row and a 16-pixel sign: top + (20 - 16) / 2 + 1 = top + 3.
        painter->drawPixmap(r.left() + 1, r.top() + (r.height() - glyph.height()) / 2 + 1, glyph);
        const int icon = index.data(TCatalogueModel::kIconIndexRole).toInt();
        // The model reports -1 for no icon; the range check also skips any index past the pictures
        // made in the constructor.
        if (icon >= 0 && icon < static_cast<int>(m_icons.size()))
            painter->drawPixmap(r.left() + 20, r.top() + (r.height() - 20) / 2, m_icons[icon]);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(ink);
        // The text starts 45 pixels in, past the sign and the icon, and 2 pixels lower, so it
        // centres slightly below the row's middle.
        painter->drawText(QRect(r.left() + 45, r.top() + 2, r.width() - 45, r.height() - 2),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    } else {
        painter->setFont(font);
        // Profiles are indented 25 pixels and use the profile colour on a light palette only.
        painter->setPen(dark ? ink : liststyle::kProfileText);
        painter->drawText(QRect(r.left() + 25, r.top() + 2, r.width() - 25, r.height() - 2),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter->restore();
}

QSize TDropDownDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), liststyle::kRowHeight);
}

void TDropDownDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    QRect r = option.rect;
    const bool dark = IsDarkPalette(option.palette);
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        PaintFocus(painter, r, option.palette);
    else
        painter->fillRect(r, dark ? option.palette.color(QPalette::Base) : QColor(Qt::white));
    r.adjust(3, 0, -3, 0);
    painter->setFont(option.font);
    const QColor ink = !dark ? QColor(Qt::black)
        : option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // A disabled entry is drawn in the palette's disabled text colour whatever the palette's tone.
    painter->setPen(option.state & QStyle::State_Enabled ? ink
                                                          : option.palette.color(QPalette::Disabled, QPalette::Text));
    // Elided to the padded width, so a long entry ends in an ellipsis instead of being cut off.
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, r.width());
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}
