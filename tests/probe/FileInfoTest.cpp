// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/MediaConverter.h"
#include "avlibs/FFmpegLoader.h"
#include "probe/FileInfoText.h"
#include "probe/frmFileInfo.h"
#include "support/MediaOracle.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace testmedia;

namespace {

// These are plain text helpers, so this test needs neither the fixture nor the media libraries.
TEST(FileInfoTextTest, NamesDurationsAndAudioFormat)
{
    // The argument is in microseconds, shown with three decimals: 83,500,000 becomes "83.500
    // Second".
    EXPECT_EQ(InfoDurationText(83'500'000), "83.500 Second");
    EXPECT_EQ(InfoDurationText(1'999'999), "1.999 Second"); // truncated, not rounded
    EXPECT_EQ(InfoDurationText(-1), "0.000 Second");         // unknown

    // The rotation part appears when the angle is nonzero or the picture is mirrored; mirrored
    // with 0 still prints "Rotation: 0".
    EXPECT_EQ(ResolutionText(1920, 1080, 0, false), "1920x1080");
    EXPECT_EQ(ResolutionText(1920, 1080, 90, false), "1920x1080, Rotation: 90");
    EXPECT_EQ(ResolutionText(1920, 1080, 0, true), "1920x1080, Rotation: 0, Mirrored");

    // The result is the first word after "Audio: ", ending at a comma or space: "mp3," gives "mp3"
    // and "aac (LC)" gives "aac"; text with no audio stream gives an empty string.
    EXPECT_EQ(AudioFormatFromInfoText("  Stream #1, 1/44100: Audio: mp3, 44100 Hz, stereo\n"), "mp3");
    EXPECT_EQ(AudioFormatFromInfoText("Stream #0: Video: h264, yuv420p\n"
                                      "Stream #1: Audio: aac (LC) (mp4a / 0x6134706D), 48000 Hz\n"),
              "aac");
    EXPECT_EQ(AudioFormatFromInfoText("Stream #0: Video: mpeg4, 25 fps\n"), "");

    // The container by the name the file goes by, not the demuxer's list of its family.
    EXPECT_EQ(ReadableFormatName("mov,mp4,m4a,3gp,3g2,mj2", "/v/clip.mp4"), "mp4");
    // The extension is matched without regard to case; ".qt" is not in the list, so the first
    // name, "mov", is used.
    EXPECT_EQ(ReadableFormatName("mov,mp4,m4a,3gp,3g2,mj2", "/v/clip.MOV"), "mov");
    EXPECT_EQ(ReadableFormatName("mov,mp4,m4a,3gp,3g2,mj2", "/v/clip.qt"), "mov");
    EXPECT_EQ(ReadableFormatName("matroska,webm", "/v/clip.webm"), "webm");
    EXPECT_EQ(ReadableFormatName("avi", "/v/clip.avi"), "avi");
    // 30000/1001 shows as "29.97", 24000/1001 as "23.976", a whole rate as "25", and 0/0 as empty.
    EXPECT_EQ(FrameRateBoxText(30000, 1001), "29.97");
    EXPECT_EQ(FrameRateBoxText(24000, 1001), "23.976");
    EXPECT_EQ(FrameRateBoxText(25, 1), "25");
    EXPECT_EQ(FrameRateBoxText(0, 0), "");
    // An unknown count of -1 leaves the box empty.
    EXPECT_EQ(TotalFramesText(-1), "");
}

// The libraries are checked once for the whole suite; each test has one dialog, which it shows
// several times on different sources.
class FileInfoTest : public ::testing::Test {
protected:
    // A load failure stops the suite and reports the loader's last error.
    static void SetUpTestSuite() { ASSERT_TRUE(RequireConverterLibraries()) << FFLoader().LastError(); }
    QTemporaryDir dir;
    TfrmFileInfo dialog;

    // Writes a media file from the spec into the temporary folder and returns its full path.
    QString Write(const QString& name, const TMediaSpec& spec)
    {
        const QString path = dir.filePath(name);
        WriteMediaFile(path, spec);
        return path;
    }
    // Returns the texts of the nine boxes in a fixed order: format, resolution, rate, total
    // frames, bit rate, audio format, sample rate, channels, audio bit rate. Tests index into this
    // order, so it must stay the same.
    QStringList Boxes() const
    {
        QStringList texts;
        for (QLineEdit* box : {dialog.edtFormat, dialog.edtResloution, dialog.edtFrameRate, dialog.edtTotalFrame,
                               dialog.edtBitRate, dialog.edtAudioForamt, dialog.edtSampleRate, dialog.edtChannel,
                               dialog.edtAudioBitRate})
            texts << box->text();
        return texts;
    }
};

TEST_F(FileInfoTest, FieldsOfAClipMatchAnIndependentReader)
{
    TMediaSpec spec = VideoWithTone("mov", "mpeg4", "aac");
    // A fractional rate, so the box must show "29.97" instead of a rounded whole number.
    spec.Video->RateNum = 30000;
    spec.Video->RateDen = 1001;
    spec.Video->Frames = 30;
    spec.Audio->SampleRate = 22050;
    spec.Audio->Channels = 1;
    const QString path = Write("clip.mov", spec);
    // The oracle reads the file by its own route, independent of the dialog's code.
    const oracle::TFile truth = oracle::Probe(path);
    ASSERT_TRUE(truth.Ok) << truth.Error;
    const oracle::TStream* video = truth.First("video");
    const oracle::TStream* audio = truth.First("audio");
    ASSERT_TRUE(video && audio);

    dialog.FormShow(path);
    EXPECT_EQ(dialog.windowTitle(), "File infomation");
    EXPECT_EQ(dialog.size(), QSize(420, 460));
    EXPECT_EQ(dialog.lblSourceName->text(), path);
    // Whole milliseconds; the shown seconds, times 1000, must lie within 1.5 ms, which allows for
    // the display's truncation.
    const int milliseconds = static_cast<int>(truth.Duration * 1000.0);
    EXPECT_NEAR(dialog.lblFileLength->text().section(' ', 0, 0).toDouble() * 1000.0, milliseconds, 1.5);
    EXPECT_TRUE(dialog.lblFileLength->text().endsWith(" Second"));
    EXPECT_EQ(dialog.edtFormat->text(), "mov"); // ffprobe: "mov,mp4,m4a,3gp,3g2,mj2"
    EXPECT_EQ(dialog.edtResloution->text(), QStringLiteral("%1x%2").arg(video->Width).arg(video->Height));
    EXPECT_EQ(dialog.edtFrameRate->text(), "29.97");
    EXPECT_EQ(dialog.edtTotalFrame->text(), "30");
    // Confirms the file really has the requested rate, so the "29.97" above reflects the file and
    // not the writer.
    EXPECT_NEAR(30000.0 / 1001.0, video->FrameRate, 0.01);
    // The oracle's count with its second argument set to true must also be 30, matching the box.
    EXPECT_EQ(oracle::Probe(path, true).First("video")->Frames, 30);
    EXPECT_GT(dialog.edtBitRate->text().toInt(), 0);
    EXPECT_EQ(dialog.edtAudioForamt->text().toStdString(), audio->Codec);
    EXPECT_EQ(dialog.edtSampleRate->text().toInt(), audio->SampleRate);
    EXPECT_EQ(dialog.edtChannel->text().toInt(), audio->Channels);
    EXPECT_GT(dialog.edtAudioBitRate->text().toInt(), 0);

    // Shown again on the same file: the same boxes, and one task while the dialog is open.
    const QStringList first = Boxes();
    dialog.FormShow(path);
    EXPECT_EQ(Boxes(), first);
    // Showing the same file a second time still leaves a single task.
    EXPECT_EQ(dialog.Converter().TasksCount(), 1);
    // Closing the dialog removes its task.
    dialog.done(0);
    EXPECT_EQ(dialog.Converter().TasksCount(), 0);
}

TEST_F(FileInfoTest, FilesWithoutAStreamKind)
{
    const QString both = Write("both.mov", VideoWithTone("mov", "mpeg4", "aac"));
    const QString videoOnly = Write("video.mp4", VideoOnly("mp4", "mpeg4"));
    const QString toneOnly = Write("tone.m4a", ToneOnly("ipod", "aac"));

    // A video file without sound empties the audio boxes.
    dialog.FormShow(both);
    // VideoWithTone gives 25 fps.
    EXPECT_EQ(dialog.edtFrameRate->text(), "25");
    EXPECT_EQ(dialog.edtTotalFrame->text(), "25"); // one second of pictures
    // Matroska counts no frames: its length at the rate.
    dialog.FormShow(Write("video.mkv", VideoOnly("matroska", "mpeg4")));
    EXPECT_EQ(dialog.edtFormat->text(), "matroska");
    // One second at 25 fps gives 25.
    EXPECT_EQ(dialog.edtTotalFrame->text(), "25");
    dialog.FormShow(videoOnly);
    EXPECT_EQ(dialog.edtResloution->text(), "160x120");
    // A phone-style file: stored as it is, with the turn that shows it upright.
    TMediaSpec turnedSpec = VideoOnly("mp4", "mpeg4");
    turnedSpec.Video->Rotation = 270;
    dialog.FormShow(Write("turned.mp4", turnedSpec));
    // The stored 160x120 is not swapped; the turn is reported beside it.
    EXPECT_EQ(dialog.edtResloution->text(), "160x120, Rotation: 270");
    // The file without sound is shown after a file with a turn, and its audio boxes must be empty.
    dialog.FormShow(videoOnly);
    for (QLineEdit* box : {dialog.edtAudioForamt, dialog.edtSampleRate, dialog.edtChannel, dialog.edtAudioBitRate})
        EXPECT_TRUE(box->text().isEmpty());

    // Sound only: its name, length and sound, and no video values of the file before. No
    // selected row, a file that cannot be opened: nothing at all.
    const QStringList none(9, QString());
    dialog.FormShow(toneOnly);
    EXPECT_EQ(dialog.lblSourceName->text(), toneOnly);
    EXPECT_FALSE(dialog.lblFileLength->text().isEmpty());
    const QStringList tone = Boxes();
    // Positions 1 to 4 are resolution, rate, total frames and bit rate; all must be cleared of the
    // previous file's values.
    EXPECT_EQ(tone.mid(1, 4), none.mid(1, 4)) << tone.join('|').toStdString();
    // Position 5 is the audio format and position 6 the sample rate.
    EXPECT_EQ(tone[5], "aac");
    EXPECT_GT(tone[6].toInt(), 0);
    // An empty source stands for no selected row; each case first shows a full file, so there are
    // stale values that must be cleared.
    for (const QString& source : {QString(), dir.filePath("missing.mov")}) {
        dialog.FormShow(both);
        dialog.FormShow(source);
        EXPECT_TRUE(dialog.lblSourceName->text().isEmpty()) << source.toStdString();
        EXPECT_TRUE(dialog.lblFileLength->text().isEmpty());
        EXPECT_EQ(Boxes(), none);
    }

    // A long name loses its middle, never its extension, and shows whole as a tooltip.
    QDir(dir.path()).mkpath(QString(60, u'd'));
    const QString longName = Write(QString(60, u'd') + "/" + QString(60, u'n') + ".mov", VideoOnly("mov", "mpeg4"));
    dialog.FormShow(longName);
    const QString shown = dialog.lblSourceName->text();
    EXPECT_TRUE(shown.endsWith("nnn.mov")) << shown.toStdString();
    // The start of the temporary path survives the shortening.
    EXPECT_TRUE(shown.startsWith(dir.path().left(4))) << shown.toStdString();
    // The shortened text must fit within the label's width in its own font.
    EXPECT_LE(dialog.lblSourceName->fontMetrics().horizontalAdvance(shown), dialog.lblSourceName->width());
    EXPECT_EQ(dialog.lblSourceName->toolTip(), longName);
}

TEST_F(FileInfoTest, ANetworkFileIsOpenedWhileTheWindowRuns)
{
    // The server answers on the main thread's event loop: only a window that keeps running
    // while the file opens gets the file.
    TMediaSpec spec = VideoWithTone("mpegts", "mpeg2video", "mp2");
    // Only ten frames, which keeps the body small.
    spec.Video->Frames = 10;
    QFile clip(Write("clip.ts", spec));
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    TLoopbackHttpServer server;
    server.Body = clip.readAll();
    // A URL string is passed where a file path usually goes.
    dialog.FormShow(server.Url(QStringLiteral("/clip.ts")).toString());
    // At least one request reached the server.
    EXPECT_GE(server.Requests, 1);
    EXPECT_EQ(dialog.edtFormat->text(), QStringLiteral("mpegts"));
}

} // namespace
