// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/PreviewText.h"

#include <QDir>

#include <cmath>

QString PreviewPositionText(std::int64_t pts)
{
    const std::int64_t seconds = pts / 1000000;
    return QString::asprintf("%.2lld:%.2lld:%.2lld.%.3lld", static_cast<long long>(seconds / 60 / 60),
                             static_cast<long long>((seconds / 60) % 60),
                             static_cast<long long>(seconds % 60),
                             static_cast<long long>((pts % 1000000) * 1000 / 1000000));
}

QString PreviewDurationText(std::int64_t duration)
{
    long long seconds = std::llrint(static_cast<double>(duration) / 1000000.0);
    if (seconds < 0)
        seconds = 0;
    return QString::asprintf("%lld:%.2lld:%.2lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

std::int64_t PreviewSeekTarget(int position, int maximum, std::int64_t duration)
{
    if (maximum <= 0)
        return 0;
    return static_cast<std::int64_t>(static_cast<double>(position) / maximum
                                     * static_cast<double>(duration));
}

QStringList WriteSnapshots(const QString& folder, const QImage& full, const QImage& small,
                           const TSnapshotOptions& options)
{
    struct TShot {
        bool Wanted;
        const QImage* Image;
        const char* Name;
        const char* Format;
    };
    const TShot shots[] = {
        {options.FullSize && options.Bmp, &full, "Snapshot_full.bmp", "BMP"},
        {options.SmallSize && options.Bmp, &small, "Snapshot_small.bmp", "BMP"},
        {options.FullSize && options.Jpg, &full, "Snapshot_full.jpg", "JPEG"},
        {options.SmallSize && options.Jpg, &small, "Snapshot_small.jpg", "JPEG"},
    };
    QStringList written;
    const QDir dir(folder);
    for (const TShot& shot : shots) {
        if (!shot.Wanted || shot.Image->isNull())
            continue;
        const QString path = dir.filePath(QString::fromLatin1(shot.Name));
        const int quality = QByteArray(shot.Format) == "JPEG" ? options.JpgQuality : -1;
        if (shot.Image->save(path, shot.Format, quality))
            written << path;
    }
    return written;
}
