// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/VideoSinkWidget.h"

#include "player/MediaPlayer.h"

#include <QMetaObject>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QVBoxLayout>

TVideoSinkWidget::TVideoSinkWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(QObject::tr("Video picture"));
    // The size is kept in atomics so AreaSize can be read from the play thread without the lock.
    // It starts at the widget's size and follows each resizeEvent.
    m_width = width();
    m_height = height();
}

TVideoSinkWidget::~TVideoSinkWidget()
{
    if (OnDestroying)
        OnDestroying();
}

QSize TVideoSinkWidget::AreaSize() const
{
    return QSize(m_width, m_height);
}

void TVideoSinkWidget::ShowImage(const QImage& image, const QRect& target, double /*pts*/)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Only the newest picture is held: one that arrives before the paint replaces the one
        // before it, unseen.
        m_image = image;
        m_target = target;
    }
    // Queued: the play thread never waits for the paint.
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void TVideoSinkWidget::Clear()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_image = QImage();
    }
    update();
}

void TVideoSinkWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The lock is held for the whole paint, so the picture and its target stay a matching pair.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_image.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Black only around the picture: its pixels are written once.
    const QRegion around = QRegion(rect()).subtracted(QRegion(m_target));
    for (const QRect& part : around)
        painter.fillRect(part, Qt::black);
    painter.drawImage(m_target, m_image);
}

void TVideoSinkWidget::resizeEvent(QResizeEvent* event)
{
    m_width = event->size().width();
    m_height = event->size().height();
    // The new size is stored before OnResized runs, so AreaSize already gives it to the player.
    QWidget::resizeEvent(event);
    if (OnResized)
        OnResized();
}

void TVideoSinkWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void EmbedVideoSink(QWidget* panel, TMediaPlayer& player, TVideoSinkWidget*& sink)
{
    sink = new TVideoSinkWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sink);
    sink->OnResized = [&player] { player.AreaResized(); };
    // The panel may go before the sink's owner (a window's children are deleted in order).
    sink->OnDestroying = [&player, &sink] {
        player.Stop(true);
        sink = nullptr;
    };
}
