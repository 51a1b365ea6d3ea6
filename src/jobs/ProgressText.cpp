// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/ProgressText.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

int ProgressPercent(const TProgressInfo& info)
{
    if (info.TotalDuration <= 0)
        return 0;
    const int64_t percent = info.CurrentDuration * 100 / info.TotalDuration;
    return static_cast<int>(std::clamp<int64_t>(percent, 0, 100));
}

int64_t JobLength(int64_t total, int64_t start, int64_t length)
{
    if (total > 0 && start > 0)
        total = std::max<int64_t>(total - start, 0);
    if (length > 0 && (total <= 0 || length < total))
        return length;
    return total > 0 ? total : -1;
}

QString ShortSourceCaption(const QString& caption)
{
    if (caption.size() < 51)
        return caption;
    // The extension of the file name part: a dot inside a folder name is not one.
    const QString name = QFileInfo(caption).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    return caption.left(44) + QStringLiteral("..") + extension;
}

QRect FitPicture(QSize picture, QSize area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    const double a = double(picture.width()) / area.width();
    const double b = double(picture.height()) / area.height();
    if (a >= b) {
        const int height = static_cast<int>(std::nearbyint(picture.height() / a));
        const int top = static_cast<int>(std::nearbyint((area.height() - picture.height() / a) / 2));
        return QRect(0, top, area.width(), height);
    }
    const int width = static_cast<int>(std::nearbyint(picture.width() / b));
    const int left = static_cast<int>(std::nearbyint((area.width() - picture.width() / b) / 2));
    return QRect(left, 0, width, area.height());
}

QColor ColorFromBGR(uint32_t value)
{
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

QString LengthText(int64_t microseconds)
{
    if (microseconds < 0)
        return QCoreApplication::translate("ProgressText", "N/A");
    return QString::number(microseconds / 1000000);
}
