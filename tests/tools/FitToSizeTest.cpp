// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// quobo-convert's file size lane: exact output names as the usual lane has them, and a size for
// a whole batch shared among the files by their length.
#include "ToolRun.h"

#include "avlibs/FFmpegLoader.h"
#include "support/MediaOracle.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using toolrun::RunTool;

class FitToSizeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }
    QTemporaryDir dir;

    // The PAL DVD profile at 352x288, which encodes fast.
    QString Settings()
    {
        const QString path = dir.filePath("settings.ini");
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("[formatInfo2201]\nparaVideoSize=352x288\n");
        return path;
    }
    // A grain clip of seconds: it costs bits at any rate, so a share bites.
    QString GrainClip(const QString& name, int seconds)
    {
        const QString path = dir.filePath(name);
        testmedia::WriteMediaFile(path, testmedia::GrainClip(seconds));
        return path;
    }
};

// --output-name and --skip-existing act in the file size mode as in the others: the output
// carries the exact name, a re-run skips it or fails on it and leaves it as it was.
TEST_F(FitToSizeTest, TheFileSizeLaneNamesOutputsExactly)
{
    const QString clip = toolrun::Clip(dir.filePath("clip.mp4"), 25);
    const QString out = dir.filePath("out");
    const QString output = out + "/clip-2201.mpg";
    const QStringList common{"--profile", "2201", "--settings", Settings(), "--outdir", out, "--target-size", "1M",
                             "--output-name", "{base}-{profile}.{ext}"};
    const toolrun::TRun first = RunTool(QUOBO_CONVERT_TOOL, common + QStringList{clip});
    EXPECT_EQ(first.Status, 0) << first.Err.toStdString();
    EXPECT_TRUE(first.Out.contains(clip + " -> done: " + output)) << first.Out.toStdString();
    ASSERT_TRUE(QFileInfo::exists(output));
    EXPECT_LE(QFileInfo(output).size(), 1'000'000);
    const QDateTime written = QFileInfo(output).lastModified();

    const struct {
        QStringList Extra;
        int Status;
        QString Line;
    } cases[] = {
        {{"--skip-existing"}, 0, clip + " -> skipped: " + output},
        {{}, 1, clip + " -> failed: " + output + " exists (--skip-existing skips such a file)"},
        {{"--batch-size", "1M"}, 1, clip + " -> failed: " + output + " exists"}, // --batch-size too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Extra.join(' ').toStdString());
        QStringList arguments = common + c.Extra + QStringList{clip};
        if (c.Extra.contains("--batch-size"))
            arguments.removeAt(arguments.indexOf("--target-size") + 1), arguments.removeOne("--target-size");
        const toolrun::TRun again = RunTool(QUOBO_CONVERT_TOOL, arguments);
        EXPECT_EQ(again.Status, c.Status) << again.Err.toStdString();
        EXPECT_TRUE(again.Out.contains(c.Line)) << again.Out.toStdString();
        EXPECT_EQ(QFileInfo(output).lastModified(), written);
    }
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"clip-2201.mpg"});
}

// Three clips of 1, 2 and 3 s on one small "disc": the files together stay at or under the
// size, each near its length's share of it; a size the sound fills converts nothing.
TEST_F(FitToSizeTest, ABatchSizeIsSharedAmongTheFilesByLength)
{
    const QStringList clips{GrainClip("one.mov", 1), GrainClip("two.mov", 2), GrainClip("three.mov", 3)};
    const QString out = dir.filePath("disc");
    constexpr int64_t kLimit = 4'200'000; // about 5.6 Mbit/s over the 6 s
    const toolrun::TRun run = RunTool(QUOBO_CONVERT_TOOL, QStringList{"--profile", "2201", "--settings", Settings(), "--outdir",
                                                                      out, "--batch-size", "4.2M"} + clips);
    EXPECT_EQ(run.Status, 0) << run.Out.toStdString() << run.Err.toStdString();
    int64_t sum = 0;
    double seconds = 0;
    std::vector<std::pair<int64_t, double>> files; // size and length of each output, by clip
    for (const char* name : {"one", "two", "three"}) {
        const QString output = out + "/" + name + "_(new).mpg";
        SCOPED_TRACE(output.toStdString());
        ASSERT_TRUE(QFileInfo::exists(output)) << run.Out.toStdString();
        const oracle::TFile probed = oracle::Probe(output);
        ASSERT_TRUE(probed.Ok) << probed.Error;
        files.emplace_back(QFileInfo(output).size(), probed.Duration);
        sum += files.back().first;
        seconds += probed.Duration;
    }
    EXPECT_LE(sum, kLimit);
    EXPECT_GE(sum, kLimit * 85 / 100) << "the batch left much of its size unused";
    for (const auto& [size, length] : files) {
        const double share = static_cast<double>(kLimit) * length / seconds;
        EXPECT_NEAR(static_cast<double>(size), share, share * 0.2) << length << " s";
    }
    EXPECT_EQ(run.Out.count("of the batch"), 3) << run.Out.toStdString();

    // 6 s of the profile's 192 kbit/s sound are 144 kB: a 100 kB disc is refused whole.
    const QString tiny = dir.filePath("tiny");
    const toolrun::TRun refused = RunTool(QUOBO_CONVERT_TOOL, QStringList{"--profile", "2201", "--settings", Settings(),
                                                                          "--outdir", tiny, "--batch-size", "100k"} + clips);
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Out.count("failed: the batch cannot be made that small: The sound of the batch's files alone"), 3)
        << refused.Out.toStdString();
    EXPECT_TRUE(QDir(tiny).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
