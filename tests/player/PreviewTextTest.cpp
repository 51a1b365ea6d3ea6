// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/PreviewText.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PreviewTextTest, PositionAndDurationTexts)
{
    EXPECT_EQ(PreviewPositionText(3723500000LL), QStringLiteral("01:02:03.500"));
    EXPECT_EQ(PreviewPositionText(0), QStringLiteral("00:00:00.000"));
    EXPECT_EQ(PreviewPositionText(59999999), QStringLiteral("00:00:59.999"));
    EXPECT_EQ(PreviewDurationText(307600000LL), QStringLiteral("0:05:08"));
    EXPECT_EQ(PreviewDurationText(43200000000LL), QStringLiteral("12:00:00"));
    EXPECT_EQ(PreviewDurationText(2500000), QStringLiteral("0:00:02")); // halves to even
    EXPECT_EQ(PreviewDurationText(-1), QStringLiteral("0:00:00"));
}

TEST(PreviewTextTest, SeekTargetFromTheReleasedBar)
{
    EXPECT_EQ(PreviewSeekTarget(96, 193, 100000000), 49740932);
    EXPECT_EQ(PreviewSeekTarget(0, 193, 100000000), 0);
    EXPECT_EQ(PreviewSeekTarget(193, 193, 100000000), 100000000);
}

TEST(PreviewTextTest, SnapshotFilesFollowTheSizeAndFormatChoices)
{
    QImage full(64, 48, QImage::Format_RGB32);
    full.fill(Qt::red);
    const QImage small = full.scaled(32, 24);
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
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.Files.size());
    }
    QTemporaryDir dir;
    WriteSnapshots(dir.path(), full, small, {true, true, true, false, 30});
    EXPECT_EQ(QImage(dir.filePath("Snapshot_full.bmp")).size(), QSize(64, 48));
    EXPECT_EQ(QImage(dir.filePath("Snapshot_small.bmp")).size(), QSize(32, 24));
}

} // namespace
