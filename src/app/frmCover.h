// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

// The splash window: a borderless picture centred on the screen, closed by its own timer
// once the main window is showing. Loads "skin/videocover.jpg" and then "skin/movflvcover.jpg"
// from the program folder over its built-in picture, so the second wins when both exist.
class TfrmCover : public QWidget {
public:
    explicit TfrmCover(const QString& programDir, QWidget* parent = nullptr);

    // The window whose showing ends the splash.
    void WatchMainWindow(QWidget* mainWindow);
    const QPixmap& Picture() const { return m_picture; }

    static QPixmap BuiltInPicture(); // 399 by 239 pixels

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tmrCloseTimer();

    QLabel* imgCover;
    QPixmap m_picture;
    QTimer m_timer;
    QPointer<QWidget> m_mainWindow;
};
