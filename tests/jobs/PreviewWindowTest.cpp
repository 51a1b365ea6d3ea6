// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/MediaConverter.h"
#include "avlibs/FFmpegLoader.h"
#include "jobs/PreviewWindow.h"
#include "support/TestMedia.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The bitmap's rows are 33 × 3 = 99 bytes of pixels, so the row padding sits between rows, and
// Picture must skip it for the last pixel to come out right.
TEST(PreviewWindowTest, ShowsThePictureWithItsTimeAndStopsWhenClosed)
{
    TBitmap24 bitmap;
    bitmap.SetSize(33, 20); // an odd width: rows are padded
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 33; ++x) {
            uint8_t* p = bitmap.ScanLine(y) + x * 3;
            p[0] = 255; // blue
            p[1] = static_cast<uint8_t>(x);
            p[2] = static_cast<uint8_t>(y);
        }
    TfrmPreview window;
    ASSERT_TRUE(window.Show(bitmap, 1, 3723004000)); // 1 h 2 min 3.004 s
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(33, 20));
    EXPECT_EQ(window.windowTitle(), "01:02:03.004");
    // The bytes were written blue, green, red, so the pixel at x = 32, y = 19 reads back as red 19
    // (y), green 32 (x), blue 255.
    EXPECT_EQ(window.Picture().pixelColor(32, 19), QColor(19, 32, 255));
    EXPECT_TRUE(window.Show(bitmap, 2, kNoTime));
    // A frame without a time is titled "N/A" rather than with a clock reading.
    EXPECT_EQ(window.windowTitle(), "N/A");
    window.close();
    // Once the window is closed, Show returns false for the next frame.
    EXPECT_FALSE(window.Show(bitmap, 3, 0));
}

TEST(PreviewWindowTest, AJobWithPreviewOpensTheWindow)
{
    ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
    QTemporaryDir dir;
    const QString source = dir.filePath("source.mp4");
    testmedia::WriteMediaFile(source, testmedia::VideoOnly("mp4", "mpeg4"));
    // Register installs the preview-window factory for the converter, and the last line of this
    // test sets it back to null so that later tests open no window.
    TfrmPreview::Register();
    TMediaConverter converter;
    converter.SetPreview(true);
    ASSERT_GE(converter.AddTask(source.toStdString()), 0) << converter.LastErrMsg();
    TOutputOptions out;
    out.VideoCodec = "mpeg4";
    ASSERT_TRUE(converter.SetOutputFile(0, dir.filePath("out.avi").toStdString(), &out)) << converter.LastErrMsg();
    std::atomic<bool> ended{false};
    converter.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
        // A TaskIndex of -1 is taken as the end of the whole run rather than of one task.
        if (info.TaskIndex == -1)
            ended = true;
    };
    bool sawWindow = false;
    converter.StartTask(1);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Events are pumped on this thread so the window can appear, and each top-level widget is
    // polled every 2 ms until the run ends or 120 s pass.
    while (!ended && std::chrono::steady_clock::now() < limit) {
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            sawWindow |= dynamic_cast<TfrmPreview*>(w) != nullptr && w->isVisible();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(ended);
    converter.ClearTasks();
    EXPECT_TRUE(sawWindow);
    SetPreviewWindowFactory(nullptr);
}

} // namespace
