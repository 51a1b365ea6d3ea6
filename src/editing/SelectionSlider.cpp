// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/SelectionSlider.h"
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

// Keeps a selected range beside the slider's value and draws it over the standard slider. The
// setters store their values and schedule a repaint. paintEvent lets QSlider draw first, then
// fills a half-transparent band in the palette's highlight colour between the positions of the two
// values.
TSelectionSlider::TSelectionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
}

void TSelectionSlider::SetSelStart(int value)
{
    m_selStart = value;
    update();
}

void TSelectionSlider::SetSelEnd(int value)
{
    m_selEnd = value;
    update();
}

void TSelectionSlider::SetSelection(int start, int end)
{
    m_selStart = start;
    m_selEnd = end;
    update();
}

void TSelectionSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    // Nothing is drawn for an empty or reversed selection, or for a range with a single value.
    if (m_selEnd <= m_selStart || maximum() <= minimum())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // Positions are spread over the width minus one handle and shifted by half a handle, so each
    // band end sits under the handle's centre at that value. For example, width 200, handle 20,
    // range 0..100: value 50 gives 90 + 10 = 100.
    const int span = width() - handle.width();
    const int from = QStyle::sliderPositionFromValue(minimum(), maximum(), m_selStart, span) + handle.width() / 2;
    const int to = QStyle::sliderPositionFromValue(minimum(), maximum(), m_selEnd, span) + handle.width() / 2;
    QPainter painter(this);
    QColor band = palette().color(QPalette::Highlight);
    band.setAlpha(140);
    // A band 6 pixels high, centred on the widget's middle.
    painter.fillRect(QRect(from, height() / 2 - 3, to - from, 6), band);
}
