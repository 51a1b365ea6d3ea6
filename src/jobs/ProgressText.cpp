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
    // 30 s done of 120 s gives 25; the clamp covers a current time past the total or below zero.
    const int64_t percent = info.CurrentDuration * 100 / info.TotalDuration;
    return static_cast<int>(std::clamp<int64_t>(percent, 0, 100));
}

int64_t JobLength(int64_t total, int64_t start, int64_t length)
{
    // A start of 30 s in a 120 s source leaves 90 s; a start past the end leaves 0, which later
    // counts as unknown.
    if (total > 0 && start > 0)
        total = std::max<int64_t>(total - start, 0);
    // Length 20 s of 90 s left gives 20 s; length 200 s gives the 90 s left; with the total
    // unknown, length 20 s still gives 20 s.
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
    // A file name with no dot gets no extension; the result is then 46 characters, else 46 plus
    // the extension's length.
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    return caption.left(44) + QStringLiteral("..") + extension;
}

QRect FitPicture(QSize picture, QSize area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // The shrink factor of each axis; the larger one limits the fit. Picture 1920x1080 in 400x300:
    // a = 4.8, b = 3.6, height 1080 / 4.8 = 225, top (300 - 225) / 2 = 37.5, rounded to 38, giving
    // (0, 38, 400x225).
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
    // The low byte is red, the next green, the third blue; the top byte is ignored, so 0x0000FF is
    // pure red.
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

QString LengthText(int64_t microseconds)
{
    if (microseconds < 0)
        return QCoreApplication::translate("ProgressText", "N/A");
    // Whole seconds are cut, not rounded: 59.9 s shows as 59.
    return QString::number(microseconds / 1000000);
}

QString ShortTimeText(int64_t microseconds)
{
    // Cut, not rounded, to tenths, negative times as zero: 69.95 s gives 699 tenths, 69 seconds,
    // "1:09.9".
    const int64_t tenths = std::max<int64_t>(microseconds, 0) / 100000;
    const int64_t seconds = tenths / 10;
    const QString rest = QStringLiteral("%1.%2").arg(seconds % 60, 2, 10, QChar(u'0')).arg(tenths % 10);
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QChar(u'0')) + rest;
    return QStringLiteral("%1:").arg(seconds / 60) + rest;
}

QString EndedEarlyText(int64_t reached, int64_t expected, int64_t start)
{
    if (reached < 0 || expected <= 0)
        return {};
    // The slack is half a second or 2% of the expected length, whichever is larger: 20 s expected
    // gives 0.5 s slack, so 19.6 s reached counts as complete; 100 s expected gives 2 s.
    const int64_t slack = std::max<int64_t>(500000, expected / 50);
    if (reached + slack >= expected)
        return {};
    // The times shown are times in the source, so the trim start is added to both figures; a
    // negative start counts as 0.
    const int64_t from = std::max<int64_t>(start, 0);
    return QCoreApplication::translate("ProgressText", "The source ended at %1 of its %2")
        .arg(ShortTimeText(from + reached), ShortTimeText(from + expected));
}

QString LeftTimeText(double seconds)
{
    // Rounded up so the text reaches 0:00 only at the end: 6.2 s shows as "0:07".
    const int64_t whole = static_cast<int64_t>(std::ceil(std::max(seconds, 0.0)));
    if (whole >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(whole / 3600)
            .arg(whole / 60 % 60, 2, 10, QChar(u'0'))
            .arg(whole % 60, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QChar(u'0'));
}
