// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/VideoSink.h"

#include "avlibs/EntryPoints.h"

QSize TRecordingSink::AreaSize() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_area;
}

void TRecordingSink::ShowImage(const QImage& image, const QRect& target, double pts)
{
    // The clock is read before taking the lock, so the stamp marks the arrival rather than the end
    // of a wait. It is 0 when av_gettime is not loaded.
    const long long now = lav::av_gettime != nullptr ? lav::av_gettime() : 0;
    std::lock_guard<std::mutex> lock(m_lock);
    // copy() detaches from the caller's pixels. An entry shares this copy only while KeepImages is
    // on; otherwise it holds a null image.
    m_last = image.copy();
    m_shown.push_back({pts, target, now, m_keepImages ? m_last : QImage()});
}

void TRecordingSink::SetAreaSize(QSize area)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_area = area;
}

void TRecordingSink::KeepImages(bool keep)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_keepImages = keep;
}

std::vector<TRecordingSink::TShown> TRecordingSink::Shown() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_shown;
}

QImage TRecordingSink::LastImage() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_last;
}

void TRecordingSink::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_shown.clear();
    // The area size and the KeepImages setting are left as they are.
    m_last = QImage();
}
