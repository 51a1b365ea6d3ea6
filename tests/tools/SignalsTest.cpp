// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// How quobo-convert ends when the world around it does: a reader of stdout that goes away,
// a file-size limit, a second Ctrl-C; and stdout as the output.
#include "ToolRun.h"

#include "avlibs/FFmpegLoader.h"
#include "support/MediaOracle.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

using toolrun::Shell;

class SignalsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }
    QTemporaryDir dir;

    // The status of the pipeline's first command, from the last line bash printed.
    static int FirstStatus(const toolrun::TRun& run)
    {
        const qsizetype at = run.Out.lastIndexOf("status=");
        return at < 0 ? -1 : run.Out.mid(at + 7).trimmed().toInt();
    }
};

// `| head -1`: the run stops as on SIGTERM, with a playable shorter output and no part file.
TEST_F(SignalsTest, ReaderOfStdoutGoingAwayStopsCleanly)
{
    toolrun::Clip(dir.filePath("clip.mp4"), 100);
    const toolrun::TRun run = Shell(
        "\"$Q\" -i re=1 clip.mp4 -o vcodec=mpeg4 -o acodec=aac out.mp4 | head -1; echo status=${PIPESTATUS[0]}", dir.path());
    EXPECT_EQ(FirstStatus(run), 1) << run.Out.toStdString() << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("stopped: ")) << run.Err.toStdString();
    EXPECT_TRUE(toolrun::PartFiles(dir.path()).isEmpty());
    // What was written stays playable, named as unfinished; OUTPUT's own name stays free.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.mp4")));
    const oracle::TFile file = oracle::Probe(dir.filePath("out_(partial).mp4"));
    ASSERT_TRUE(file.Ok) << file.Error;
    EXPECT_LT(file.Duration, 3.5);
}

TEST_F(SignalsTest, ReaderOfStdoutGoingAwayStopsAProfileBatch)
{
    // Long enough that the batch is still converting when the second line is printed.
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
    spec.Video->Frames = 7500;
    spec.Audio->Seconds = 300.0;
    testmedia::WriteMediaFile(dir.filePath("long.mp4"), spec);
    const toolrun::TRun run = Shell(
        "\"$Q\" --profile 0 --outdir o --settings none.ini long.mp4 | head -1; echo status=${PIPESTATUS[0]}", dir.path());
    EXPECT_EQ(FirstStatus(run), 1) << run.Out.toStdString() << run.Err.toStdString();
    // A batch leaves no unfinished file, under its name or any other.
    EXPECT_TRUE(toolrun::PartFiles(dir.filePath("o")).isEmpty());
    EXPECT_EQ(QDir(dir.filePath("o")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Past `ulimit -f` the write fails like any other: reported, the unfinished file removed.
TEST_F(SignalsTest, FileSizeLimitIsAFailureNamedFileTooLarge)
{
    toolrun::Clip(dir.filePath("clip.mp4"), 100);
    const toolrun::TRun run = Shell(
        "ulimit -f 16; \"$Q\" clip.mp4 -o vcodec=mpeg4 -o b=4000k big.avi; echo status=$?", dir.path());
    EXPECT_EQ(FirstStatus(run), 1) << run.Out.toStdString() << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("File too large")) << run.Err.toStdString();
    EXPECT_TRUE(toolrun::PartFiles(dir.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("big.avi")));
}

// A second SIGTERM or Ctrl-C ends the program at once, and still removes the part file.
TEST_F(SignalsTest, SecondSignalEndsAtOnceWithoutAPartFile)
{
    const QString clip = toolrun::Clip(dir.filePath("clip.mp4"), 100);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        QProcess tool;
        tool.start(QUOBO_CONVERT_TOOL, {"-y", "-i", "re=1", clip, "-o", "vcodec=mpeg4", dir.filePath("out.mp4")});
        ASSERT_TRUE(tool.waitForStarted());
        QString out;
        while (!out.contains("%") && tool.state() == QProcess::Running) {
            tool.waitForReadyRead(5000);
            out += tool.readAllStandardOutput();
        }
        ::kill(static_cast<pid_t>(tool.processId()), signal);
        QThread::msleep(20);
        ::kill(static_cast<pid_t>(tool.processId()), signal);
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_TRUE(toolrun::PartFiles(dir.path()).isEmpty());
    }
}

// "-" and pipe:1 write to stdout when the format can be written front to back; progress and
// the result line go to stderr then, and no file of that name appears.
TEST_F(SignalsTest, StdoutAsOutputOnlyForFormatsThatStream)
{
    toolrun::Clip(dir.filePath("clip.mp4"), 25);
    const struct {
        const char* Arguments;
        int Status;
        const char* Err;
    } cases[] = {
        {"-o f=mpegts -o vcodec=mpeg4 -o acodec=mp2 -", 0, "done: pipe:1"},
        {"-o f=matroska -o vcodec=mpeg4 pipe:1", 0, "done: pipe:1"},
        {"-o f=mp4 -o movflags=frag_keyframe+empty_moov -o vcodec=mpeg4 -", 0, "done: pipe:1"},
        {"-o vcodec=mpeg4 -", 2, "give it with -o f=NAME"},
        {"-o f=mp4 -o vcodec=mpeg4 -", 2, "movflags=frag_keyframe+empty_moov"},
        {"-o f=avi -o vcodec=mpeg4 pipe:1", 2, "the avi format cannot be written to a pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const toolrun::TRun run = Shell(QString("\"$Q\" clip.mp4 %1 > piped; echo status=$?").arg(c.Arguments), dir.path());
        EXPECT_EQ(FirstStatus(run), c.Status) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(c.Err)) << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("pipe:1")));
        EXPECT_FALSE(QFile::exists(dir.filePath("-")));
        if (c.Status == 0) {
            EXPECT_TRUE(run.Err.contains("100.0%")) << "progress on stderr";
            const oracle::TFile file = oracle::Probe(dir.filePath("piped"));
            ASSERT_TRUE(file.Ok) << file.Error;
            ASSERT_NE(file.First("video"), nullptr);
            EXPECT_EQ(file.First("video")->Codec, "mpeg4");
        }
    }
}

} // namespace
