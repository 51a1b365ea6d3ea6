// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// End to end: rows with edits converted by Start in the main window; the output's pictures
// decoded by the ffmpeg program, so our own decoding is not what judges our drawing.
#include "jobs/JobsFixture.h"

#include "editing/FrameDrawing.h"
#include "avlibs/FFmpegLogger.h"
#include "jobs/BatchRun.h"
#include "jobs/FileList.h"
#include "support/MediaOracle.h"

#include <QImage>
#include <QStandardPaths>
#include <QTreeWidget>

#include <cmath>
#include <functional>

namespace {

constexpr int kWidth = 320, kHeight = 240; // the clip's size, kept by the default profile

struct TMean {
    double R = 0, G = 0, B = 0;
    // How far from grey: the largest difference between two channels.
    double Colourfulness() const { return std::max({std::abs(R - G), std::abs(G - B), std::abs(R - B)}); }
};

// The mean colour of the pixels of rgb where inside holds.
TMean Mean(const QByteArray& rgb, const std::function<bool(int x, int y)>& inside)
{
    TMean mean;
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (inside(x, y)) {
                const auto* p = reinterpret_cast<const uint8_t*>(rgb.constData()) + (y * kWidth + x) * 3;
                mean.R += p[0], mean.G += p[1], mean.B += p[2];
                ++count;
            }
    if (count > 0)
        mean.R /= count, mean.G /= count, mean.B /= count;
    return mean;
}

class EditsBatchTest : public jobstest::MainWindowJobsTest {
protected:
    static void SetUpTestSuite()
    {
        MainWindowJobsTest::SetUpTestSuite();
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "the ffmpeg program is the oracle here";
    }
    void WriteClip(const QString& path)
    {
        testmedia::TMediaSpec spec = testmedia::VideoWithTone("mov", "mpeg4", "aac");
        spec.Video->Width = kWidth;
        spec.Video->Height = kHeight;
        spec.Video->Frames = 25;
        testmedia::WriteMediaFile(path, spec);
    }
};

TEST_F(EditsBatchTest, TextPictureAndEffectReachTheOutputAndABadPictureFailsOnlyItsRow)
{
    WriteClip(Source("bad.mov"));
    WriteClip(Source("good.mov"));
    // Left half opaque blue, right half wholly transparent (its hidden colour green).
    QImage mark(64, 48, QImage::Format_ARGB32);
    mark.fill(qRgba(0, 255, 0, 0));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
            mark.setPixel(x, y, qRgba(0, 0, 255, 255));
    ASSERT_TRUE(mark.save(Source("mark.png")));

    TfrmMain& w = Open();
    // After the window, which sets a handler of its own.
    std::vector<std::string> logged;
    FFLogger().OnLog = [&](TFFBaseComponent*, std::uint32_t, TLogLevel, const std::string& text) {
        logged.push_back(text);
    };
    AddFiles({Source("bad.mov"), Source("good.mov")});
    ASSERT_EQ(w.Files().RowCount(), 2);

    w.Files().Row(0)->Record().WatermarkImage = Source("missing.png");
    TlvFilesRecord& r = w.Files().Row(1)->Record();
    r.WatermarkText = QStringLiteral("HH");
    r.WatermarkFont = QFont(QStringLiteral("DejaVu Sans"), 36, QFont::Bold);
    r.WatermarkColor = QColor(255, 0, 0);
    r.TextX = 20;
    r.TextY = 10;
    r.WatermarkImage = Source("mark.png");
    r.ImageX = 220;
    r.ImageY = 150;
    r.ImageAlpha = 256;
    r.TransparentStyle = 1;
    r.Saturation = 0; // effects first: the frame turns grey, the text and picture keep their colours

    w.btnStart->click();
    ASSERT_TRUE(jobstest::WaitFor([&] { return !w.Batch().Running(); }, 540));
    FFLogger().OnLog = nullptr;

    EXPECT_NE(w.lvFiles->topLevelItem(0)->text(fcProgress), "100%");
    EXPECT_EQ(w.lvFiles->topLevelItem(1)->text(fcProgress), "100%");
    const std::string why = "Cannot load the picture \"" + Source("missing.png").toStdString() + "\"";
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& s) { return s.starts_with(why); }))
        << "the failed job's message was not logged";

    const QByteArray out = oracle::DecodeRgb(QDir(OutDir()).filePath("good_(new).mp4"), 0.5);
    const QByteArray source = oracle::DecodeRgb(Source("good.mov"), 0.5);
    ASSERT_EQ(out.size(), kWidth * kHeight * 3) << "the output is not a 320x240 picture";
    ASSERT_EQ(source.size(), out.size());

    // The text: the pixels its glyphs cover fully, away from their edges.
    TBitmap24 alone;
    alone.SetSize(kWidth, kHeight);
    alone.FillRect(0, 0, kWidth, kHeight, 0xFFFFFF);
    DrawWatermarkText(alone, r.WatermarkText, r.WatermarkFont, r.WatermarkColor, r.TextX, r.TextY);
    auto solidText = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (x + dx < 0 || y + dy < 0 || x + dx >= kWidth || y + dy >= kHeight
                    || alone.Pixel(x + dx, y + dy) != 0xFF0000)
                    return false;
        return true;
    };
    const TMean text = Mean(out, solidText);
    EXPECT_GT(text.R, 170);
    EXPECT_LT(text.G, 90);
    EXPECT_LT(text.B, 90);

    // The picture: its opaque half blue, its transparent half the greyed frame, not green.
    const TMean opaque = Mean(out, [](int x, int y) { return x >= 224 && x < 248 && y >= 154 && y < 194; });
    EXPECT_GT(opaque.B, 200);
    EXPECT_LT(opaque.R, 60);
    EXPECT_LT(opaque.G, 60);
    auto clearHalf = [](int x, int y) { return x >= 256 && x < 280 && y >= 154 && y < 194; };
    EXPECT_LT(Mean(out, clearHalf).Colourfulness(), 15);

    // Elsewhere the effect: a colourful source comes out grey.
    auto elsewhere = [](int x, int y) { return x < 200 && y >= 100 && y < 230; };
    EXPECT_GT(Mean(source, elsewhere).Colourfulness(), 30);
    EXPECT_LT(Mean(out, elsewhere).Colourfulness(), 8);
}


// The mean absolute difference of two pictures of the same size, per byte.
double Difference(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size() || a.isEmpty())
        return 1e9;
    double sum = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        sum += std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i])));
    return sum / a.size();
}

TEST_F(EditsBatchTest, ATrimmedRowConvertsItsMarkedPartOnly)
{
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mov", "mpeg4", "aac");
    spec.Video->Width = kWidth;
    spec.Video->Height = kHeight;
    spec.Video->Frames = 175; // 7 s; every picture differs from the next
    spec.Audio->Seconds = 7;
    testmedia::WriteMediaFile(Source("trim.mov"), spec);
    TfrmMain& w = Open();
    AddFiles({Source("trim.mov")});
    ASSERT_EQ(w.Files().RowCount(), 1);
    w.Files().Row(0)->Record().TrimStart = 2000000;
    w.Files().Row(0)->Record().TrimLength = 3000000;
    w.btnStart->click();
    ASSERT_TRUE(jobstest::WaitFor([&] { return !w.Batch().Running(); }, 540));
    const QString out = QDir(OutDir()).filePath("trim_(new).mp4");
    const oracle::TFile file = oracle::Probe(out);
    ASSERT_TRUE(file.Ok) << file.Error;
    const oracle::TStream* video = file.First("video");
    ASSERT_NE(video, nullptr);
    // Within two output frames: ffprobe's stream duration of a 29.97 fps output made from a 25 fps
    // source comes out that much short for untrimmed conversions too.
    EXPECT_NEAR(video->Duration, 3.0, 0.07);
    // The first picture is the source's picture at 2.0 s (give or take a frame), not a later one.
    const QByteArray first = oracle::DecodeRgb(out, 0);
    const double atStart = std::min({Difference(first, oracle::DecodeRgb(Source("trim.mov"), 1.96)),
                                     Difference(first, oracle::DecodeRgb(Source("trim.mov"), 2.0)),
                                     Difference(first, oracle::DecodeRgb(Source("trim.mov"), 2.04))});
    EXPECT_LT(atStart, 8);
    EXPECT_GT(Difference(first, oracle::DecodeRgb(Source("trim.mov"), 2.4)), 3 * atStart);
}

TEST_F(EditsBatchTest, CroppingARowsBordersLeavesNoBorderColourInTheOutput)
{
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mov", "mpeg4", "aac");
    spec.Video->Width = kWidth;
    spec.Video->Height = kHeight;
    spec.Video->Border = 40;
    testmedia::WriteMediaFile(Source("border.mov"), spec);
    TfrmMain& w = Open();
    AddFiles({Source("border.mov")});
    ASSERT_EQ(w.Files().RowCount(), 1);
    TlvFilesRecord& r = w.Files().Row(0)->Record();
    r.CropTop = r.CropBottom = r.CropLeft = r.CropRight = 40;
    w.btnStart->click();
    ASSERT_TRUE(jobstest::WaitFor([&] { return !w.Batch().Running(); }, 540));
    const QByteArray out = oracle::DecodeRgb(QDir(OutDir()).filePath("border_(new).mp4"), 0.5);
    const QByteArray source = oracle::DecodeRgb(Source("border.mov"), 0.5);
    ASSERT_EQ(out.size(), kWidth * kHeight * 3);
    // Magenta: red and blue well above green.
    auto magenta = [](const TMean& m) { return (m.R + m.B) / 2 - m.G; };
    auto edges = [](int x, int y) { return x < 6 || y < 6 || x >= kWidth - 6 || y >= kHeight - 6; };
    EXPECT_GT(magenta(Mean(source, edges)), 120);
    EXPECT_LT(magenta(Mean(out, edges)), 40);
}

} // namespace
