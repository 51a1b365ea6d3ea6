// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;
class TBitmap24;
class TIniFile;
class TMessageBoxes;

// Snapshots: the pictures "Snapshot_full.bmp", "Snapshot_small.bmp", "Snapshot_full.jpg" and
// "Snapshot_small.jpg" (numbered after the first) in the snapshot folder of the settings. The preview box of the main
// window and the progress window both save theirs here.

// Which snapshot files to write.
struct TSnapshotOptions {
    bool FullSize = true;
    bool SmallSize = true;
    bool Bmp = true;
    bool Jpg = true;
    int JpgQuality = 30;
};

// "snapFullSize", "snapSmallSize", "snapBmp", "snapJpg" (each on when 1) and "jpgCmp".
TSnapshotOptions ReadSnapshotOptions(const TIniFile& ini);

// A bitmap as a picture of its own (the bitmap may be reused at once).
QImage SnapshotImage(const TBitmap24& bitmap);

// Writes the files the options ask for into folder, in the order full BMP, small BMP, full JPEG,
// small JPEG; an empty picture is left out. Older snapshots are kept: when any of the names is
// taken, the files are numbered ("Snapshot_full_1.bmp", "Snapshot_small_1.bmp", then _2 ...),
// all with the first number none of whose names is taken. Stops at the first file
// that cannot be written and names it in failed (when given). Returns the files written.
QStringList WriteSnapshots(const QString& folder, const QImage& full, const QImage& small,
                           const TSnapshotOptions& options, QString* failed = nullptr);

struct TSnapshotResult {
    QString Folder;      // the folder as read from the settings
    QStringList Written; // the files written
    bool Failed = false; // a file could not be written; the user was told
};

// Saves a snapshot as the settings file at settingsPath asks: into the folder of
// "SnapOutPutDir" (when it does not exist and cannot be created the user is warned and the
// default folder is stored for the next snapshot; this one still goes to the folder as read),
// with the options of ReadSnapshotOptions. A file that cannot be written is reported in a
// message box and ends the snapshot.
TSnapshotResult SaveSnapshot(const QString& settingsPath, const QImage& full, const QImage& small,
                             TMessageBoxes& messages, QWidget* parent);
