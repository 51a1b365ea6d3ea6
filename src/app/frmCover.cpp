// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/frmCover.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TfrmCover::TfrmCover(const QString& programDir, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , imgCover(new QLabel(this))
    , m_picture(BuiltInPicture())
{
    // The splash deletes itself once closed, so a holder of a pointer to it must not use it after
    // the timer has closed it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Each name that loads replaces m_picture in turn, and a missing or unreadable file keeps what
    // was there; a broken movflvcover.jpg, for example, leaves videocover.jpg shown.
    for (const char* name : {"skin/videocover.jpg", "skin/movflvcover.jpg"}) {
        const QString path = QDir(programDir).filePath(QString::fromLatin1(name));
        QPixmap picture;
        if (QFileInfo::exists(path) && picture.load(path))
            m_picture = picture;
    }
    imgCover->setPixmap(m_picture);
    // The label covers exactly the picture from the top-left corner; showEvent later sizes the
    // window to match it.
    imgCover->setGeometry(0, 0, m_picture.width(), m_picture.height());
    // The timer starts only in WatchMainWindow; until then the splash stays up.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TfrmCover::tmrCloseTimer);
}

QPixmap TfrmCover::BuiltInPicture()
{
    QPixmap picture(399, 239);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, 239);
    gradient.setColorAt(0, QColor(0x1d, 0x3f, 0x6e));
    gradient.setColorAt(1, QColor(0x0b, 0x1a, 0x30));
    painter.fillRect(picture.rect(), gradient);
    // A film strip along the top and the bottom.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 120));
    painter.drawRect(0, 0, 399, 22);
    painter.drawRect(0, 217, 399, 22);
    painter.setBrush(QColor(255, 255, 255, 150));
    // Holes sit every 24 pixels from x = 8, giving 17 per strip at 8, 32, …, 392, each at the same
    // x on the top and bottom strips.
    for (int x = 8; x < 399; x += 24) {
        painter.drawRoundedRect(x, 6, 12, 10, 2, 2);
        painter.drawRoundedRect(x, 223, 12, 10, 2, 2);
    }
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 60, 399, 60), Qt::AlignCenter, QStringLiteral("Quobo"));
    font.setPixelSize(18);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(0, 125, 399, 40), Qt::AlignCenter, QStringLiteral("MOV to FLV Converter"));
    return picture;
}

void TfrmCover::WatchMainWindow(QWidget* mainWindow)
{
    m_mainWindow = mainWindow;
    m_timer.start();
}

void TfrmCover::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window takes the picture's size, so the built-in picture gives a 399 by 239 window,
    // centred on the screen's area not taken by task bars.
    setFixedSize(m_picture.size());
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmCover::tmrCloseTimer()
{
    // The timer runs only after WatchMainWindow, so a null pointer here means nullptr was passed
    // or the watched window was destroyed; either way there is nothing left to wait for.
    if (!m_mainWindow || m_mainWindow->isVisible()) {
        m_timer.stop();
        close();
    }
}
