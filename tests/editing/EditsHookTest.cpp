// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/EditsHook.h"
#include "avlibs/FFmpegException.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The handler as the converter calls it, one frame of one job at a time.
class EditsHookTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TlvFilesRecord rows[2];
    int lookUps = 0;
    TFrameEditsHook hook{[this](int task) -> const TlvFilesRecord* {
        ++lookUps;
        return task < 2 ? &rows[task] : nullptr;
    }};

    void SetUp() override
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 255));
        ASSERT_TRUE(picture.save(dir.filePath("mark.bmp")));
        rows[0].WatermarkImage = dir.filePath("mark.bmp");
        rows[0].ImageAlpha = 256;
        rows[0].ImageX = 2;
    }
    // Hooks one grey frame; its pixel (x, 0) afterwards.
    uint32_t Frame(int task, int number, int x = 3)
    {
        TBitmap24 bitmap;
        bitmap.SetSize(16, 8);
        bitmap.FillRect(0, 0, 16, 8, 0x808080);
        THookInfo info;
        info.TaskIndex = task;
        info.Bitmap = &bitmap;
        info.FrameNumber = number;
        hook.CCAVCCustomHook(nullptr, &info);
        EXPECT_TRUE(info.Update);
        EXPECT_FALSE(info.StopHook);
        return bitmap.Pixel(x, 0);
    }
};

TEST_F(EditsHookTest, EachJobTakesItsRowOnceAndItsPictureWhileTheFileIsUnchanged)
{
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(Frame(0, number), 0x0000FFu);
    EXPECT_EQ(Frame(1, 1), 0x808080u); // a row with nothing to draw
    EXPECT_EQ(Frame(2, 1), 0x808080u); // a job without a row
    EXPECT_EQ(lookUps, 3);
    EXPECT_EQ(hook.Pictures().Reads(), 1);

    // The next batch: job 0 starts again at frame 1 and takes the row as it is now; the same
    // picture file is not read again.
    rows[0].ImageX = 8;
    EXPECT_EQ(Frame(0, 1), 0x808080u);
    EXPECT_EQ(Frame(0, 1, 9), 0x0000FFu);
    EXPECT_EQ(lookUps, 5);
    EXPECT_EQ(hook.Pictures().Reads(), 1);

    // Changing the row while its job runs changes nothing for that job.
    rows[0].ImageX = 0;
    EXPECT_EQ(Frame(0, 2, 9), 0x0000FFu);
}

TEST_F(EditsHookTest, AnUnreadablePictureEndsTheJobWithTheReadersMessage)
{
    rows[1].WatermarkImage = dir.filePath("missing.bmp");
    rows[1].Saturation = 0;
    try {
        Frame(1, 1);
        FAIL() << "the job went on";
    } catch (const THookJobError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Cannot load the picture \"" + dir.filePath("missing.bmp").toStdString()))
            << e.what();
    }
    EXPECT_EQ(Frame(0, 1), 0x0000FFu); // other jobs are not touched
}

} // namespace
