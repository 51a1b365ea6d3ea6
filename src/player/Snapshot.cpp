// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/Snapshot.h"

#include "core/IniFile.h"
#include "core/MessageText.h"
#include "core/Settings.h"
#include "engine/Bitmap24.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"

#include <QBuffer>
#include <QCoreApplication>

TSnapshotOptions ReadSnapshotOptions(const TIniFile& ini)
{
    auto flag = [&ini](const QString& key, bool def) {
        // Only a stored 1 turns a flag on, so 2 reads as off; a missing key falls back to the
        // default, passed as 1 or 0.
        return ini.ReadInteger(settings::kSection, key, def ? 1 : 0) == 1;
    };
    TSnapshotOptions options;
    options.FullSize = flag(settings::kSnapFullSize, settings::kSnapFullSizeDefault);
    options.SmallSize = flag(settings::kSnapSmallSize, settings::kSnapSmallSizeDefault);
    options.Bmp = flag(settings::kSnapBmp, settings::kSnapBmpDefault);
    options.Jpg = flag(settings::kSnapJpg, settings::kSnapJpgDefault);
    options.JpgQuality =
        ini.ReadInteger(settings::kSection, settings::kJpgCmp, settings::kJpgCmpDefault);
    // A pair turned off on both sides (a hand-edited file) would write nothing: the
    // Preference dialog shows such a pair as full size and BMP, and so it is written.
    if (!options.Bmp && !options.Jpg)
        options.Bmp = true;
    if (!options.FullSize && !options.SmallSize)
        options.FullSize = true;
    return options;
}

QImage SnapshotImage(const TBitmap24& bitmap)
{
    // A bitmap with no pixels gives a null picture, which WriteSnapshots leaves out.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return {};
    // The wrapper only borrows the bitmap's bytes, read as B, G, R per pixel; copy() gives the
    // result pixels of its own, so the bitmap may be changed at once.
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.BytesPerLine(),
                  QImage::Format_BGR888)
        .copy();
}

QStringList WriteSnapshots(const QString& folder, const QImage& full, const QImage& small,
                           const TSnapshotOptions& options, QString* failed)
{
    struct TShot {
        bool Wanted;
        const QImage* Image;
        const char* Name;
        const char* Extension;
        const char* Format;
    };
    // The order of this table is the order of writing and of the returned list, and decides which
    // files exist when a write fails midway.
    const TShot shots[] = {
        {options.FullSize && options.Bmp, &full, "Snapshot_full", "bmp", "BMP"},
        {options.SmallSize && options.Bmp, &small, "Snapshot_small", "bmp", "BMP"},
        {options.FullSize && options.Jpg, &full, "Snapshot_full", "jpg", "JPEG"},
        {options.SmallSize && options.Jpg, &small, "Snapshot_small", "jpg", "JPEG"},
    };
    // Adds a slash unless the folder already ends in one; an empty folder leaves the names bare.
    const QString prefix = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
    // Number 0 adds no suffix ("Snapshot_full.bmp"); number 2 gives "Snapshot_full_2.bmp".
    auto pathOf = [&prefix](const TShot& shot, int number) {
        return prefix + QString::fromLatin1(shot.Name)
               + (number == 0 ? QString() : QStringLiteral("_%1").arg(number)) + u'.'
               + QString::fromLatin1(shot.Extension);
    };
    // One number for the whole snapshot, the first none of whose files exists: an earlier
    // snapshot is never replaced, and the files of one snapshot share their number.
    int number = 0;
    // Only wanted, non-empty shots are checked: if just "Snapshot_small.jpg" exists and small JPEG
    // is wanted, number 0 is taken, and 1 is used when none of the wanted _1 names exists.
    for (bool taken = true; taken; ) {
        taken = false;
        for (const TShot& shot : shots)
            if (shot.Wanted && !shot.Image->isNull() && FileNameExists(pathOf(shot, number)))
                taken = true;
        if (taken)
            ++number;
    }
    QStringList written;
    for (const TShot& shot : shots) {
        if (!shot.Wanted || shot.Image->isNull())
            continue;
        const QString path = pathOf(shot, number);
        // For BMP, -1 asks QImage::save for its default; JPEG takes the quality from the settings.
        const int quality = QByteArray(shot.Format) == "JPEG" ? options.JpgQuality : -1;
        // Encoded in memory and written by the name's bytes (QImage::save would re-encode the
        // name lossily, see platform/FileNames.h).
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        // A failed encoding or write names its path and stops; files written before it stay and
        // are returned.
        if (!shot.Image->save(&buffer, shot.Format, quality) || !ReplaceFileBytes(path, data)) {
            if (failed != nullptr)
                *failed = path;
            break;
        }
        written << path;
    }
    return written;
}

TSnapshotResult SaveSnapshot(const QString& settingsPath, const QImage& full, const QImage& small,
                             TMessageBoxes& messages, QWidget* parent)
{
    TIniFile ini(settingsPath);
    TSnapshotResult result;
    // The folder is kept as read, before EnsureFolderOrFallback runs on it.
    result.Folder = settings::ReadFolder(ini, settings::kSnapOutPutDir);
    EnsureFolderOrFallback(ini, settings::kSnapOutPutDir, result.Folder, messages, parent);
    QString failed;
    // The options are read from the same settings file after the folder check.
    result.Written = WriteSnapshots(result.Folder, full, small, ReadSnapshotOptions(ini), &failed);
    // failed is filled only by a file that could not be written, so the message names that file.
    if (!failed.isEmpty()) {
        result.Failed = true;
        messages.Show(parent,
                      ExceptionMessageText(QCoreApplication::translate("TSnapshot", "Cannot create file \"%1\"").arg(failed)),
                      QCoreApplication::applicationName(), TMsgButtons::mbOK, TMsgIcon::miError);
    }
    return result;
}
