// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The three programs' options read the GNU way, and their exit statuses: 0 done, 1 a file
// that failed, 2 a usage error only.
#include "ToolRun.h"

#include "avlibs/FFmpegLoader.h"
#include "support/MediaOracle.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <csignal>

namespace {

using toolrun::RunTool;

class CommandLineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }
    QTemporaryDir dir;
};

TEST_F(CommandLineTest, OptionsAndExitStatuses)
{
    const QString clip = toolrun::Clip(dir.filePath("clip.mp4"), 10);
    const QString dashed = dir.filePath("-dashed.mp4");
    ASSERT_TRUE(QFile::copy(clip, dashed));
    const QString quobo = QUOBO_PROGRAM, convert = QUOBO_CONVERT_TOOL, probe = QUOBO_PROBE_TOOL;
    struct TCase {
        QString Program;
        QStringList Arguments;
        int Status;
        const char* Expected; // in stdout for status 0, in stderr otherwise
    };
    const TCase cases[] = {
        // The window program answers --help and --version and refuses an unknown option rather
        // than taking it for a file; the toolkit's own options still pass.
        {quobo, {"--help"}, 0, "usage: quobo"},
        {quobo, {"-h"}, 0, "-- "},
        {quobo, {"--version"}, 0, "quobo 1."},
        {quobo, {"--bogus"}, 2, "unknown option --bogus"},
        {quobo, {"-platform", "offscreen", "-x", "file.mp4"}, 2, "unknown option -x"},
        // "--name=value", "--name value" and "--" in the converter.
        {convert, {"--jobs=0", "--profile", "0", clip}, 2, "--jobs 0"},
        {convert, {"--profile=abc", clip}, 2, "--profile abc"},
        {convert, {"--verbose=yes", clip, "x.mp4"}, 2, "--verbose takes no value"},
        {convert, {"--progress=xml", clip, "x.mp4"}, 2, "--progress xml"},
        {convert, {"--outd", "o", "--profile", "0", clip}, 2, "unknown option --outd"},
        {convert, {"--profile", "0", "-y", clip}, 2, "-y"},
        {convert, {"-o", "t=0.1", clip}, 2, "usage"},
        {convert, {"--", clip}, 2, "usage"},
        {convert, {"--audio-lang=eng", "-o", "vcodec=mpeg4", "--", dashed, dir.filePath("-out.avi")}, 2, "usage"},
        {convert, {"--audio-lang=eng", "--", dashed, dir.filePath("-out.avi")}, 0, "done: "},
        {convert, {"--progress=human", "--profile=2700", "--outdir=" + dir.filePath("o"), "--settings=" + dir.filePath("n.ini"),
                   "--", dashed},
         0, "-dashed.mp4 -> done: "},
        {convert, {dir.filePath("missing.mp4"), dir.filePath("m.avi")}, 1, "No such file"},
        {convert, {"--profile=0", "--skip-existing", clip}, 2, "--skip-existing needs --output-name"},
        {convert, {"--profile=0", "--output-name=x/{base}.{ext}", clip}, 2, "the name needs {base} and no \"/\""},
        {convert, {"--profile=0", "--output-name={ext}", clip}, 2, "the name needs {base}"},
        // The probe: "--" ends the options; a switch takes no value.
        {probe, {"--", dashed}, 0, "Container: "},
        {probe, {"--json=1", clip}, 2, "--json takes no value"},
        {probe, {"--text", "--json", clip}, 2, "exclude each other"},
        {probe, {"--nope", clip}, 2, "unknown option --nope"},
        {probe, {dir.filePath("missing.mp4")}, 1, "No such file"},
        {probe, {"--version"}, 0, "quobo-probe 1."},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE((QFileInfo(k.Program).fileName() + " " + k.Arguments.join(' ')).toStdString());
        const toolrun::TRun run = RunTool(k.Program, k.Arguments);
        EXPECT_FALSE(run.Crashed);
        EXPECT_EQ(run.Status, k.Status) << run.Err.toStdString();
        const QString& text = k.Status == 0 ? run.Out : run.Err;
        EXPECT_TRUE(text.contains(k.Expected)) << text.toStdString();
    }
}

// The engine form replaces a file only when told to; the profile form never does (it names
// its outputs beside what is there).
TEST_F(CommandLineTest, EngineFormReplacesAnExistingOutputOnlyWithOverwrite)
{
    const QString clip = toolrun::Clip(dir.filePath("clip.mp4"), 10);
    const QString output = dir.filePath("out.avi");
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier result");
    old.close();
    const toolrun::TRun refused = RunTool(QUOBO_CONVERT_TOOL, {clip, "-o", "vcodec=mpeg4", output});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_TRUE(refused.Err.contains("out.avi exists; give -y")) << refused.Err.toStdString();
    EXPECT_EQ(QFileInfo(output).size(), 17);
    for (const char* flag : {"-y", "--overwrite"}) {
        SCOPED_TRACE(flag);
        const toolrun::TRun replaced = RunTool(QUOBO_CONVERT_TOOL, {flag, clip, "-o", "vcodec=mpeg4", output});
        EXPECT_EQ(replaced.Status, 0) << replaced.Err.toStdString();
        const oracle::TFile file = oracle::Probe(output);
        ASSERT_TRUE(file.Ok) << file.Error;
        EXPECT_EQ(file.First("video")->Codec, "mpeg4");
    }
}

// Exact names for farms: a re-run with --skip-existing converts only what is missing, and a
// stopped output never carries the exact name.
TEST_F(CommandLineTest, OutputNameAndSkipExistingMakeReRunsIdempotent)
{
    const QString clip = toolrun::Clip(dir.filePath("clip.mp4"), 25);
    const QString out = dir.filePath("out");
    const QStringList common{"--profile", "2700", "--outdir", out, "--settings", dir.filePath("none.ini"),
                             "--output-name", "{base}-{profile}.{ext}"};
    const QString output = out + "/clip-2700.mp3";
    const toolrun::TRun first = RunTool(QUOBO_CONVERT_TOOL, common + QStringList{clip});
    EXPECT_EQ(first.Status, 0) << first.Err.toStdString();
    EXPECT_TRUE(first.Out.contains(clip + " -> done: " + output)) << first.Out.toStdString();
    const QDateTime written = QFileInfo(output).lastModified();

    const struct {
        QStringList Extra;
        int Status;
        QString Line;
    } cases[] = {
        {{"--skip-existing"}, 0, clip + " -> skipped: " + output},
        {{}, 1, clip + " -> failed: " + output + " exists (--skip-existing skips such a file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Extra.join(' ').toStdString());
        const toolrun::TRun again = RunTool(QUOBO_CONVERT_TOOL, common + c.Extra + QStringList{clip});
        EXPECT_EQ(again.Status, c.Status) << again.Err.toStdString();
        EXPECT_TRUE(again.Out.contains(c.Line)) << again.Out.toStdString();
        EXPECT_EQ(QFileInfo(output).lastModified(), written);
    }
    // Two sources of one base name would share the name: the second fails.
    QDir().mkpath(dir.filePath("a"));
    ASSERT_TRUE(QFile::copy(clip, dir.filePath("a/clip.mp4")));
    const toolrun::TRun twice = RunTool(QUOBO_CONVERT_TOOL, QStringList{"--profile", "2700", "--outdir", dir.filePath("two"),
                                                                       "--output-name", "{base}.{ext}", clip,
                                                                       dir.filePath("a/clip.mp4")});
    EXPECT_EQ(twice.Status, 1);
    EXPECT_TRUE(twice.Out.contains("a/clip.mp4 -> failed: " + dir.filePath("two/clip.mp3") + " is the output of another file too"))
        << twice.Out.toStdString();

    // Stopped: the unfinished output goes, so that a re-run converts the file again.
    // An hour of narrow FLAC: cheap to write and to read, yet many seconds of encoding, so that
    // the signal lands mid-file however fast the machine (two minutes took 0.6 s).
    testmedia::TMediaSpec spec = testmedia::ToneOnly("flac", "flac");
    spec.Audio->SampleRate = 8000;
    spec.Audio->Channels = 1;
    spec.Audio->Seconds = 3600.0;
    testmedia::WriteMediaFile(dir.filePath("long.flac"), spec);
    QProcess tool;
    tool.start(QUOBO_CONVERT_TOOL, common + QStringList{dir.filePath("long.flac")});
    ASSERT_TRUE(tool.waitForStarted());
    QString progress;
    while (!progress.contains("%") && tool.state() == QProcess::Running) {
        tool.waitForReadyRead(5000);
        progress += tool.readAllStandardOutput();
    }
    ::kill(static_cast<pid_t>(tool.processId()), SIGTERM);
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(QString(tool.readAllStandardOutput()).contains("long.flac -> stopped: the unfinished output was removed"));
    EXPECT_FALSE(QFile::exists(out + "/long-2700.mp3"));
    EXPECT_TRUE(toolrun::PartFiles(out).isEmpty());
}

} // namespace
