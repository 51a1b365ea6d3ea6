// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/PreviewWindow.h"

#include "probe/ProbeText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

TfrmPreview::TfrmPreview()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The picture fills the whole window, since the window is sized to it, so Qt need not clear
    // the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TfrmPreview::Register()
{
    SetPreviewWindowFactory([] { return std::make_unique<TfrmPreview>(); });
}

bool TfrmPreview::Show(const TBitmap24& bitmap, int, int64_t pts)
{
    // Once the user has closed the window, false tells the job to stop sending pictures; the frame
    // number is not used.
    if (m_closed)
        return false;
    // The bitmap is the job's and changes with the next frame: keep a copy.
    m_picture = QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.BytesPerLine(), QImage::Format_BGR888)
                    .copy();
    setWindowTitle(QString::fromStdString(FormatDuration(pts)));
    // The window follows the picture's size, so a job whose frame size changes still shows whole
    // pictures.
    if (size() != m_picture.size())
        setFixedSize(m_picture.size());
    // Only the first picture centres the window on the primary screen and shows it; later ones
    // leave it where the user dragged it.
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        show();
    }
    update();
    return true;
}

void TfrmPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void TfrmPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void TfrmPreview::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void TfrmPreview::closeEvent(QCloseEvent* event)
{
    // Show returns false from now on.
    m_closed = true;
    event->accept();
}
