// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

// Texts, seek targets and snapshot files of the main window's preview box.

// "hh:mm:ss.mmm" of a position in microseconds (truncating).
QString PreviewPositionText(std::int64_t pts);
// "h:mm:ss" of a duration in microseconds, rounded to whole seconds (halves to even);
// negative counts as 0.
QString PreviewDurationText(std::int64_t duration);
// The seek target in microseconds for a seek bar released at position of maximum.
std::int64_t PreviewSeekTarget(int position, int maximum, std::int64_t duration);

// Which snapshot files to write.
struct TSnapshotOptions {
    bool FullSize = true;
    bool SmallSize = true;
    bool Bmp = true;
    bool Jpg = true;
    int JpgQuality = 30;
};

// Writes "Snapshot_full.bmp", "Snapshot_small.bmp", "Snapshot_full.jpg" and
// "Snapshot_small.jpg" into folder as the options ask, replacing older ones. Returns the files
// written; a file that cannot be written is left out.
QStringList WriteSnapshots(const QString& folder, const QImage& full, const QImage& small,
                           const TSnapshotOptions& options);
