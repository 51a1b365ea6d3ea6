// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "core/Settings.h"
#include "platform/FileNames.h"
#include "player/Snapshot.h"
#include "support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SnapshotTest, FilesFollowTheSizeAndFormatChoices)
{
    // A 64 x 48 picture and a half-size copy, so each written file's size shows which one it came
    // from.
    QImage full(64, 48, QImage::Format_RGB32);
    full.fill(Qt::red);
    const QImage small = full.scaled(32, 24);
    // Options go in the order full size, small size, BMP, JPG, then a last number these tests keep
    // at 30; files come out all BMP before JPG, full before small within each format.
    const struct {
        TSnapshotOptions Options;
        QStringList Files;
    } cases[] = {
        {{true, true, true, true, 30},
         {"Snapshot_full.bmp", "Snapshot_small.bmp", "Snapshot_full.jpg", "Snapshot_small.jpg"}},
        {{true, true, false, true, 30}, {"Snapshot_full.jpg", "Snapshot_small.jpg"}},
        {{false, true, true, false, 30}, {"Snapshot_small.bmp"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QStringList written = WriteSnapshots(dir.path(), full, small, c.Options);
        QStringList names;
        for (const QString& path : written)
            names << QFileInfo(path).fileName();
        EXPECT_EQ(names, c.Files);
        // The folder holds exactly the files returned, so nothing is written for a choice that is
        // off.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.Files.size());
    }
    QTemporaryDir dir;
    // Each picture is saved at the size it is given, not scaled again.
    WriteSnapshots(dir.path(), full, small, {true, true, true, false, 30});
    EXPECT_EQ(QImage(dir.filePath("Snapshot_full.bmp")).size(), QSize(64, 48));
    EXPECT_EQ(QImage(dir.filePath("Snapshot_small.bmp")).size(), QSize(32, 24));
}

// A second and a third snapshot keep the earlier ones: each takes the first number none of its
// files has, shared by its files.
TEST(SnapshotTest, LaterSnapshotsAreNumberedAndReplaceNothing)
{
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue = red;
    blue.fill(Qt::blue);
    QTemporaryDir dir;
    auto names = [](const QStringList& paths) {
        QStringList list;
        for (const QString& path : paths)
            list << QFileInfo(path).fileName();
        return list;
    };
    const TSnapshotOptions both{true, true, true, false, 30};
    EXPECT_EQ(names(WriteSnapshots(dir.path(), red, red.scaled(32, 24), both)),
              (QStringList{"Snapshot_full.bmp", "Snapshot_small.bmp"}));
    // The plain names are taken, so the second pair gets the suffix _1 on both of its files.
    EXPECT_EQ(names(WriteSnapshots(dir.path(), blue, blue.scaled(32, 24), both)),
              (QStringList{"Snapshot_full_1.bmp", "Snapshot_small_1.bmp"}));
    // A pair takes no number one of its names has; a full picture alone takes a free plain name.
    ASSERT_TRUE(QFile::remove(dir.filePath("Snapshot_full.bmp")));
    // Snapshot_small.bmp still exists, so the plain pair is not free, and _1 is taken too, which
    // leaves _2.
    EXPECT_EQ(names(WriteSnapshots(dir.path(), blue, blue.scaled(32, 24), both)),
              (QStringList{"Snapshot_full_2.bmp", "Snapshot_small_2.bmp"}));
    // On its own the full picture only needs Snapshot_full.bmp, which the removal freed.
    EXPECT_EQ(names(WriteSnapshots(dir.path(), blue, QImage(), {true, false, true, false, 30})),
              QStringList{"Snapshot_full.bmp"});
    // The first small picture is still red: no later snapshot overwrote it.
    EXPECT_EQ(QImage(dir.filePath("Snapshot_small.bmp")).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(QImage(dir.filePath("Snapshot_full_1.bmp")).pixelColor(5, 5), QColor(Qt::blue));
    // Six files: small, full_1, small_1, full_2, small_2 and the new plain full.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6);
}

// A hand-edited file with both formats or both sizes off still gets a picture: full size, BMP.
TEST(SnapshotTest, PairsTurnedOffOnBothSidesFallBackToFullSizeBmp)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("s.ini"));
    for (const QString& key : {settings::kSnapFullSize, settings::kSnapSmallSize, settings::kSnapBmp, settings::kSnapJpg})
        ini.WriteInteger(settings::kSection, key, 0);
    const TSnapshotOptions options = ReadSnapshotOptions(ini);
    EXPECT_TRUE(options.FullSize);
    EXPECT_FALSE(options.SmallSize);
    EXPECT_TRUE(options.Bmp);
    EXPECT_FALSE(options.Jpg);
}

TEST(SnapshotTest, AFolderThatCannotBeMadeWarnsFailsThisSnapshotAndServesTheNextFromTheDefault)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME points at the temporary folder, so the default folder, HOME/videoconverter, lands
    // inside it.
    qputenv("HOME", home.path().toLocal8Bit());
    QFile blocker(home.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString settingsPath = home.filePath("settings.ini");
    const QString bad = home.filePath("file/snaps"); // under a regular file: never made
    // JPG is turned off, so with both sizes on, the snapshot is the BMP pair.
    TIniFile(settingsPath).WriteString("settings", "SnapOutPutDir", bad);
    TIniFile(settingsPath).WriteInteger("settings", "snapJpg", 0);
    QImage full(64, 48, QImage::Format_RGB32);
    full.fill(Qt::blue);
    const QImage small = full.scaled(32, 24);
    TFakeMessageBoxes messages;

    TSnapshotResult result = SaveSnapshot(settingsPath, full, small, messages, nullptr);
    const QString fallback = home.filePath("videoconverter");
    EXPECT_TRUE(result.Failed);
    EXPECT_EQ(result.Folder, bad);
    EXPECT_TRUE(result.Written.isEmpty());
    // Two messages: a warning, then an error naming the first file that could not be written, the
    // full BMP.
    ASSERT_EQ(messages.Shown.size(), 2u);
    EXPECT_EQ(messages.Shown[0].Caption, "Warning");
    EXPECT_EQ(messages.Shown[1].Text.toStdString(), ("Cannot create file \"" + bad + "/Snapshot_full.bmp\"").toStdString());
    EXPECT_EQ(messages.Shown[1].Icon, TMsgIcon::miError);

    // With the same settings again, the snapshot goes to the default folder and no new message
    // appears.
    result = SaveSnapshot(settingsPath, full, small, messages, nullptr);
    EXPECT_FALSE(result.Failed);
    EXPECT_EQ(result.Folder, fallback);
    EXPECT_EQ(messages.Shown.size(), 2u);
    EXPECT_EQ(QDir(fallback).entryList(QDir::Files), (QStringList{"Snapshot_full.bmp", "Snapshot_small.bmp"}));
    EXPECT_EQ(QImage(fallback + "/Snapshot_small.bmp").size(), QSize(32, 24));
    // HOME is put back so later tests see the real value.
    qputenv("HOME", oldHome);
}

TEST(SnapshotTest, StoredFolderThatIsNotUtf8IsWrittenByItsBytes)
{
    QTemporaryDir dir;
    // A lone 0xe9 byte is not valid UTF-8.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/snaps\xe9";
    const QString settingsPath = dir.filePath("settings.ini");
    {
        QFile file(settingsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written as raw bytes so the settings file holds the folder name unchanged; JPG and small
        // size are off, which leaves one full BMP.
        file.write("[settings]\nSnapOutPutDir=" + folder + "\nsnapJpg=0\nsnapSmallSize=0\n");
    }
    QImage full(64, 48, QImage::Format_RGB32);
    full.fill(Qt::green);
    TFakeMessageBoxes messages;
    const TSnapshotResult result = SaveSnapshot(settingsPath, full, full.scaled(32, 24), messages, nullptr);
    EXPECT_FALSE(result.Failed);
    EXPECT_TRUE(messages.Shown.empty());
    // The returned folder converts back to exactly the stored bytes.
    EXPECT_EQ(FileNameBytes(result.Folder), folder);
    EXPECT_EQ(FolderEntries(result.Folder), QStringList{"Snapshot_full.bmp"});
    // More bytes than pixels, so a real picture was written and not an empty file.
    EXPECT_GT(FileSizeOf(result.Folder + "/Snapshot_full.bmp"), 64 * 48);
    // Removed through its byte name.
    std::filesystem::remove_all(folder.toStdString());
}

} // namespace
