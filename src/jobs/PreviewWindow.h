// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/Previewer.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

// The preview window of one running job: a small tool window that stays on top, shows the
// picture the job just encoded at its own size with the picture's time as caption, and can be
// dragged by any point. Closing it switches that job's preview off. Main thread only.
class TfrmPreview : public QWidget, public TPreviewWindow {
public:
    TfrmPreview();

    bool Show(const TBitmap24& bitmap, int frameNumber, int64_t pts) override;
    bool Closed() const { return m_closed; }
    const QImage& Picture() const { return m_picture; }

    // Makes the engine create these windows for jobs that show a preview.
    static void Register();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QImage m_picture;
    bool m_closed = false;
    bool m_placed = false;
    QPoint m_dragOffset; // from the window's corner to the pointer while dragging
};
