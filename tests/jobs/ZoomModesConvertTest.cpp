// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// End to end: each zoom mode fits a wide source into a 4:3 output frame as it says, seen in the
// output's pictures as the ffmpeg program decodes them. The source is 640x360 with a magenta band
// 100 pixels wide along every edge (a colour the moving pattern never has), so where the band
// shows, how wide it is and where black bars are tell what was cropped, scaled and padded.
#include "avlibs/FFmpegLoader.h"
#include "jobs/ProfileJob.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileFile.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kOutWidth = 320, kOutHeight = 240;

enum class TLook { lkBlack, lkMagenta, lkPicture };

// The mean colour of a 5x5 block of the output, judged.
struct TProbePoint {
    int X, Y;
    TLook Look;
};

struct TZoomCase {
    const char* Mode;
    int Crop;                      // the row's crop on every side, 0 for none
    std::vector<TProbePoint> Points;
};

void PrintTo(const TZoomCase& c, std::ostream* os)
{
    *os << c.Mode << (c.Crop ? " cropped" : "");
}

TLook Judge(const QByteArray& rgb, int cx, int cy)
{
    double r = 0, g = 0, b = 0;
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(rgb.constData()) + (y * kOutWidth + x) * 3;
            r += p[0], g += p[1], b += p[2];
        }
    r /= 25, g /= 25, b /= 25;
    if (std::max({r, g, b}) < 32)
        return TLook::lkBlack;
    if ((r + b) / 2 - g > 90)
        return TLook::lkMagenta;
    return TLook::lkPicture;
}

const char* Name(TLook look)
{
    return look == TLook::lkBlack ? "black" : look == TLook::lkMagenta ? "magenta" : "picture";
}

class ZoomModesConvertTest : public ::testing::TestWithParam<TZoomCase> {
protected:
    static inline QTemporaryDir* sourceDir = nullptr;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "the ffmpeg program is the oracle here";
        sourceDir = new QTemporaryDir;
        testmedia::TMediaSpec spec = testmedia::VideoOnly("mov", "mpeg4");
        spec.Video->Width = 640;
        spec.Video->Height = 360;
        spec.Video->Border = 100;
        spec.Video->BitRate = 4000000;
        spec.Video->Frames = 10;
        testmedia::WriteMediaFile(sourceDir->filePath("wide.mov"), spec);
    }
    static void TearDownTestSuite()
    {
        delete sourceDir;
        sourceDir = nullptr;
    }
};

// 640x360 into 320x240:
// - full stretches: the band is 50 pixels wide at the sides and 66 high at top and bottom;
// - lbox scales to 320x180 between two black bars of 30: the band is 50 wide everywhere;
// - pan cuts the sides to 4:3 (80 each) and scales by 2/3: 13 pixels of band stay at the sides,
//   66 at top and bottom, and nothing is distorted;
// - center fits the picture between bars as lbox does;
// - a row crop of the band leaves no band in either full or lbox mode; lbox fits what the crop
//   leaves (440x160) by its own shape: 320x116 between bars of 62.
const TZoomCase kCases[] = {
    {"full", 0, {{25, 120, TLook::lkMagenta}, {160, 33, TLook::lkMagenta}, {75, 120, TLook::lkPicture},
                 {160, 90, TLook::lkPicture}}},
    {"lbox", 0, {{160, 12, TLook::lkBlack}, {160, 227, TLook::lkBlack}, {160, 55, TLook::lkMagenta},
                 {25, 120, TLook::lkMagenta}, {75, 120, TLook::lkPicture}, {160, 90, TLook::lkPicture}}},
    {"pan", 0, {{5, 120, TLook::lkMagenta}, {314, 120, TLook::lkMagenta}, {25, 120, TLook::lkPicture},
                {160, 33, TLook::lkMagenta}, {160, 90, TLook::lkPicture}}},
    {"center", 0, {{160, 12, TLook::lkBlack}, {160, 227, TLook::lkBlack}, {160, 55, TLook::lkMagenta},
                   {25, 120, TLook::lkMagenta}, {75, 120, TLook::lkPicture}}},
    {"full", 100, {{5, 5, TLook::lkPicture}, {5, 120, TLook::lkPicture}, {160, 5, TLook::lkPicture},
                   {314, 234, TLook::lkPicture}}},
    {"lbox", 100, {{160, 12, TLook::lkBlack}, {160, 227, TLook::lkBlack}, {160, 50, TLook::lkBlack},
                   {5, 70, TLook::lkPicture}, {160, 70, TLook::lkPicture}, {314, 170, TLook::lkPicture},
                   {160, 190, TLook::lkBlack}}},
};

TEST_P(ZoomModesConvertTest, FitsTheWideSourceIntoTheFrameAsTheModeSays)
{
    const TZoomCase& c = GetParam();
    QTemporaryDir work;
    const QString code = QStringLiteral("1"); // H.264 in MP4
    TIniFile settings(work.filePath("settings.ini"));
    settings.WriteString("settings", "FormatCode", code);
    settings.WriteString("settings", "OutPutDir", work.filePath("out"));
    const TIniFile profiles(QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini"));
    SeedProfileDefaults(settings, profiles.FileName(), code);
    settings.WriteString(FormatSection(code), "paraVideoSize", "320x240");
    settings.WriteString(FormatSection(code), "parazoom", c.Mode);

    TlvFilesRecord record;
    record.SourceFile = sourceDir->filePath("wide.mov");
    record.CropTop = record.CropBottom = record.CropLeft = record.CropRight = c.Crop;
    const profilejob::TRun run = profilejob::Convert(settings, profiles, code, record);
    const TBatchBuilder::TResult& batch = run.Batch;
    ASSERT_EQ(batch.Jobs.size(), 1u);
    ASSERT_EQ(record.ZoomMode, c.Mode);
    ASSERT_TRUE(run.Ended.Finished) << run.Ended.ExceptionMsg;

    const oracle::TFile file = oracle::Probe(batch.Jobs[0].Output);
    ASSERT_TRUE(file.Ok) << file.Error;
    ASSERT_NE(file.First("video"), nullptr);
    EXPECT_EQ(file.First("video")->Width, kOutWidth);
    EXPECT_EQ(file.First("video")->Height, kOutHeight);
    const QByteArray rgb = oracle::DecodeRgb(batch.Jobs[0].Output, 0.2);
    ASSERT_EQ(rgb.size(), kOutWidth * kOutHeight * 3);
    for (const TProbePoint& p : c.Points)
        EXPECT_STREQ(Name(Judge(rgb, p.X, p.Y)), Name(p.Look)) << "at " << p.X << "," << p.Y;
}

INSTANTIATE_TEST_SUITE_P(Modes, ZoomModesConvertTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TZoomCase>& info) {
                             return std::string(info.param.Mode) + (info.param.Crop ? "_cropped" : "");
                         });

} // namespace
