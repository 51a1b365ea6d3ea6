// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <mutex>
#include <vector>

// Where a player's pictures go. The player scales each picture to the rectangle it fits into
// and hands it over on its play thread; a sink must not make that thread wait for the main
// thread.
class TVideoSink {
public:
    virtual ~TVideoSink() = default;
    // The size of the area the pictures are fitted into. Any thread.
    virtual QSize AreaSize() const = 0;
    // The newest picture, already of target's size, to be shown at target inside the area;
    // pts in seconds. Play thread.
    virtual void ShowImage(const QImage& image, const QRect& target, double pts) = 0;
};

// A sink that keeps what it was given, for tests and benchmarks.
class TRecordingSink : public TVideoSink {
public:
    struct TShown {
        double Pts = 0;
        QRect Target;
        long long WallMicroseconds = 0; // av_gettime when it arrived
        QImage Image;                   // only when images are kept
    };

    explicit TRecordingSink(QSize area) : m_area(area) {}

    QSize AreaSize() const override;
    void ShowImage(const QImage& image, const QRect& target, double pts) override;

    void SetAreaSize(QSize area);
    // Keep every picture with its entry, not only the last one.
    void KeepImages(bool keep);
    std::vector<TShown> Shown() const;
    QImage LastImage() const;
    void Clear();

private:
    mutable std::mutex m_lock;
    QSize m_area;              // guarded by m_lock
    std::vector<TShown> m_shown; // guarded by m_lock
    QImage m_last;             // guarded by m_lock
    bool m_keepImages = false; // guarded by m_lock
};
