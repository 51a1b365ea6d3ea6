// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The headless converter as a user runs it: exit status, progress lines, Ctrl-C.
#include "avlibs/FFmpegLoader.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

namespace {

class ConvertToolTest : public ::testing::Test {
protected:
    // Runs once for the whole suite: if the converter libraries cannot be loaded, every test here
    // stops with the loader's own error text instead of failing later inside the tool.
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }

    // Each test gets a fresh temporary folder, so outputs, pipes and settings files of one test
    // never collide with another's.
    QTemporaryDir dir;

    // Builds the source clip on first use and reuses it for the rest of the test, so several calls
    // within one test cost one encode.
    QString Source()
    {
        const QString path = dir.filePath("source.mp4");
        if (!QFile::exists(path)) {
            // The length checks rely on these numbers. The stopped outputs must stay under 3.5 s
            // of a 4 s source, and the ss=1/t=2 cut must fit inside it.
            testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
            spec.Video->Frames = 100;
            spec.Audio->Seconds = 4.0;
            testmedia::WriteMediaFile(path, spec);
        }
        return path;
    }

    // Starts the tool under test by its built path. The assertion only makes sure the process
    // exists; what it prints and returns is checked by each caller.
    static void Start(QProcess& tool, const QStringList& arguments)
    {
        tool.start(QUOBO_CONVERT_TOOL, arguments);
        ASSERT_TRUE(tool.waitForStarted());
    }

    // Sends the signal once the tool has printed its first progress; what it printed so far.
    static QString SignalOnProgress(QProcess& tool, int signal)
    {
        // The loop ends at the first '%' on stdout, or as soon as the tool is no longer running.
        // Each wait lasts at most 5 s, so a silent tool does not block the test for long.
        QString out;
        while (!out.contains("%") && tool.state() == QProcess::Running) {
            tool.waitForReadyRead(5000);
            out += tool.readAllStandardOutput();
        }
        ::kill(static_cast<pid_t>(tool.processId()), signal);
        return out;
    }
};

TEST_F(ConvertToolTest, ConvertsWithTheGivenOptionsAndReportsProgress)
{
    const QString output = dir.filePath("out.avi");
    QProcess tool;
    // "-i" options apply to the next input and "-o" options to the output that follows. s=96x64 is
    // checked below as a width of 96, and libmp3lame as an audio stream probed as "mp3".
    Start(tool, {"-i", "f=mp4", Source(), "-o", "vcodec=mpeg4", "-o", "acodec=libmp3lame", "-o", "s=96x64", output});
    ASSERT_TRUE(tool.waitForFinished(120000));
    const QString out = tool.readAllStandardOutput();
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("100.0%")) << out.toStdString();
    // QProcess gives the tool a pipe, not a terminal, so progress must come as whole lines ending
    // in '\n' rather than being redrawn in place with '\r'.
    EXPECT_FALSE(out.contains('\r')) << "not a terminal: plain lines";
    const oracle::TFile file = oracle::Probe(output);
    ASSERT_TRUE(file.Ok) << file.Error;
    ASSERT_NE(file.First("video"), nullptr);
    EXPECT_EQ(file.First("video")->Width, 96);
    EXPECT_EQ(file.First("audio")->Codec, "mp3");
}

// A part of the source is measured against its own length: the last line nears 100%.
TEST_F(ConvertToolTest, APartOfTheSourceReportsProgressOfThatPart)
{
    const QString output = dir.filePath("part.mp4");
    QProcess tool;
    // ss=1 on the input and t=2 on the output take 2 s out of the 4 s source. If progress were
    // measured against the whole source, the last line would stop near 50%; measured against the
    // part, it nears 100%.
    Start(tool, {"-i", "ss=1", Source(), "-o", "t=2", "-o", "vcodec=mpeg4", "-o", "acodec=aac", output});
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QString out = tool.readAllStandardOutput();
    // Captures the number just before "% fps" on each progress line. The loop keeps only the last
    // match, which is the final progress value.
    const QRegularExpression percent(R"(([0-9.]+)% fps)");
    // -1 stays as the result when no progress line matched, so the check below fails in that case
    // too.
    double last = -1;
    for (auto it = percent.globalMatch(out); it.hasNext();)
        last = it.next().captured(1).toDouble();
    EXPECT_GE(last, 95.0) << out.toStdString();
}

TEST_F(ConvertToolTest, InterruptStopsCleanlyWithAPlayableShorterFile)
{
    const QString output = dir.filePath("stopped.mp4");
    QProcess tool;
    // re=1 reads the input at its own pace, so the 4 s clip takes seconds to convert. That leaves
    // time for the signal to arrive mid-run.
    Start(tool, {"-i", "re=1", Source(), "-o", "vcodec=mpeg4", "-o", "acodec=aac", output});
    SignalOnProgress(tool, SIGINT);
    ASSERT_TRUE(tool.waitForFinished(60000));
    // NormalExit with code 1 shows the tool caught SIGINT and returned by itself. A process killed
    // by the signal would report a crash exit instead.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(QString(tool.readAllStandardError()).contains("stopped"));
    // What was written stays playable, named as unfinished; OUTPUT's own name stays free.
    EXPECT_FALSE(QFile::exists(output));
    // The shorter file is looked for under the "_(partial)" name. Its duration must be above 0 and
    // below 3.5 s, less than the 4 s source.
    const oracle::TFile file = oracle::Probe(dir.filePath("stopped_(partial).mp4"));
    ASSERT_TRUE(file.Ok) << file.Error;
    // A duration above zero shows the partial file was finished properly enough to be probed and
    // played.
    EXPECT_GT(file.Duration, 0.0);
    EXPECT_LT(file.Duration, 3.5);
}

TEST_F(ConvertToolTest, BadArgumentsAndFailuresGiveANonZeroStatus)
{
    // Status 2 stands for usage errors found before any work starts; 1 stands for failures met
    // while running.
    struct TCase {
        QStringList Arguments;
        int Status;
        const char* Message;
    };
    // A named pipe nobody writes, as input and as settings file, is refused without waiting.
    const QString pipe = dir.filePath("pipe.mp4");
    // The FIFO has no writer, so opening it for reading would block. The cases using it check that
    // the tool refuses a non-regular file instead of hanging until the 60 s timeout.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Each case gives the arguments, the expected exit code and a piece of text that must appear
    // on stderr.
    const TCase cases[] = {
        {{pipe, dir.filePath("p.mp4")}, 1, "not a regular file"},
        {{"--profile", "0", "--settings", pipe, Source()}, 1, "not a regular file"},
        {{}, 2, "usage"},
        {{"only-input.mp4"}, 2, "usage"},
        {{"-o", "vcodec=mpeg4", "in.mp4", "out.mp4"}, 2, "usage"},
        {{"-i", "novalue", "in.mp4", "out.mp4"}, 2, "usage"},
        {{dir.filePath("missing.mp4"), dir.filePath("x.mp4")}, 1, "missing.mp4: No such file"},
        {{Source(), "-o", "vcodec=no-such-codec", dir.filePath("y.mp4")}, 1, "y.mp4"},
        // Names nobody knows are refused; the engine's, the libraries' and prefixed ones pass.
        {{Source(), "-o", "bogus=1", dir.filePath("z.mp4")}, 2, "unknown option name \"bogus\""},
        {{"-i", "nosuch=2", Source(), dir.filePath("z.mp4")}, 2, "\"nosuch\""},
        {{"--profile", "abc", Source()}, 2, "--profile abc: the code must be a number"},
        {{"--profile", "0", "--jobs", "0", Source()}, 2, "--jobs 0"},
        {{"--profile", "0", "--bogus", Source()}, 2, "unknown option --bogus"},
        {{"--audio-lang", "english", Source(), dir.filePath("l.mp4")}, 2,
         "--audio-lang english: give language codes of two or three letters"},
        {{"--profile", "0", "--audio-lang", "ger,", Source()}, 2, "--audio-lang ger,: give language codes"},
        {{Source(), dir.filePath("l.mp4"), "--audio-lang"}, 2, "--audio-lang needs a value"},
    };
    // SCOPED_TRACE prints the joined argument list with any failure, so the failing case can be
    // identified among the others.
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Arguments.join(' ').toStdString());
        QProcess tool;
        Start(tool, k.Arguments);
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), k.Status);
        const QString err = tool.readAllStandardError();
        EXPECT_TRUE(err.contains(k.Message)) << err.toStdString();
        // The engine's text once, after the file name, without the names of internal steps.
        for (const QString& argument : k.Arguments) {
            // Only arguments containing '/' are file paths. For each of them, its bare name
            // followed by ": " may appear at most once, so an error is never reported twice for
            // the same file.
            if (argument.contains('/')) {
                EXPECT_LE(err.count(QFileInfo(argument).fileName() + ": "), 1) << err.toStdString();
            }
        }
        // " fail: " is the shape of an internal step's name leaking into the message; no case may
        // print it.
        EXPECT_FALSE(err.contains(" fail: ")) << err.toStdString();
    }

    // Names the engine or the libraries know are accepted, with a kind prefix too.
    QProcess known;
    // A short run (t=0.2) with names that should pass the option check: vlevel and a flags value
    // given with '+'. Exit 0 shows none of them was refused as unknown.
    Start(known, {"-v", Source(), "-o", "vcodec=mpeg4", "-o", "vlevel=3", "-o", "flags=+bitexact", "-o", "t=0.2",
                  dir.filePath("known.avi")});
    ASSERT_TRUE(known.waitForFinished(60000));
    EXPECT_EQ(known.exitCode(), 0) << known.readAllStandardError().toStdString();
}

// --audio-lang goes with either form; in the profile form it stands in place of the settings'
// AudioLanguage, a stored value of which that is no list is only warned about.
TEST_F(ConvertToolTest, AudioLangIsTakenByBothFormsInPlaceOfTheSettings)
{
    QProcess engine;
    // The engine form takes --audio-lang before its positional arguments. Mixed case such as "GER"
    // must still be accepted.
    Start(engine, {"--audio-lang", "GER,eng", "-v", Source(), "-o", "vcodec=mpeg4", "-o", "t=0.2",
                   dir.filePath("engine.avi")});
    ASSERT_TRUE(engine.waitForFinished(60000));
    EXPECT_EQ(engine.exitCode(), 0) << engine.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("engine.avi")));

    // A separate clip is written with the default spec, so these runs do not depend on the longer
    // source made by Source().
    const QString clip = dir.filePath("clip.mp4");
    testmedia::WriteMediaFile(clip, testmedia::VideoWithTone("mp4", "mpeg4", "aac"));
    const QString settings = dir.filePath("settings.ini");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "english" is not a list of two- or three-letter codes, so the tool can only warn about it
    // when it comes from the settings file.
    file.write("[settings]\nAudioLanguage=english\n");
    file.close();
    // Without --audio-lang, the stored value is read and warned about. With an empty --audio-lang,
    // the command line replaces the stored value, so no warning appears. The exit code is 0 in
    // both cases.
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "--audio-lang \"\"" : "from the settings");
        QStringList arguments{"--profile", "0", "--outdir", dir.filePath(given ? "given" : "stored"), "--settings",
                              settings, clip};
        if (given)
            arguments = QStringList{"--profile", "0", "--audio-lang", ""} + arguments.mid(2);
        QProcess tool;
        Start(tool, arguments);
        ASSERT_TRUE(tool.waitForFinished(120000));
        const QString err = tool.readAllStandardError();
        EXPECT_EQ(tool.exitCode(), 0) << err.toStdString();
        EXPECT_EQ(err.contains("Settings: AudioLanguage=english is ignored"), !given) << err.toStdString();
    }
}

// The AV1 encoder prints its own information lines past the library's log: like the
// libraries' own, they show only with -v.
TEST_F(ConvertToolTest, AV1EncodersInformationLinesOnlyWithVerbose)
{
    // The same short conversion runs twice, quiet and with -v. "Svt[info]" must appear on stderr
    // only in the verbose run.
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "-v" : "quiet");
        QStringList arguments{Source(), "-o", "vcodec=libsvtav1", "-o", "acodec=libopus", "-o", "t=0.2",
                              dir.filePath(verbose ? "v.webm" : "q.webm")};
        if (verbose)
            arguments.prepend("-v");
        QProcess tool;
        Start(tool, arguments);
        ASSERT_TRUE(tool.waitForFinished(120000));
        const QString err = tool.readAllStandardError();
        EXPECT_EQ(tool.exitCode(), 0) << err.toStdString();
        EXPECT_EQ(err.contains("Svt[info]"), verbose) << err.toStdString();
    }
}

TEST_F(ConvertToolTest, HelpAndVersion)
{
    for (const char* arg : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(arg);
        QProcess tool;
        Start(tool, {arg});
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0);
        const QString out = tool.readAllStandardOutput();
        // --version must start with "quobo-convert 1.", while both help forms must mention "--jobs
        // N". All three print to stdout only and leave stderr empty.
        EXPECT_TRUE(out.contains(std::string(arg) == "--version" ? "quobo-convert 1." : "--jobs N")) << out.toStdString();
        EXPECT_TRUE(tool.readAllStandardError().isEmpty());
    }
}

} // namespace

namespace {

TEST_F(ConvertToolTest, TerminateAndHangUpStopLikeCtrlC)
{
    const struct {
        const char* Name;
        int Signal;
        // When true, a file with the output's name is written before the run. This checks that a
        // stop leaves that file alone even though -y allows overwriting it.
        bool Existing; // a file of the output's name is there before
    } cases[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGHUP", SIGHUP, false},
        {"SIGTERM over a file", SIGTERM, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Spaces become underscores, so "SIGTERM over a file" writes "SIGTERM_over_a_file.mp4" and
        // "SIGTERM_over_a_file_(partial).mp4".
        const QString output = dir.filePath(QString(c.Name).replace(' ', '_') + ".mp4");
        const QString stopped = dir.filePath(QString(c.Name).replace(' ', '_') + "_(partial).mp4");
        if (c.Existing) {
            QFile old(output);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an earlier result");
        }
        QProcess tool;
        Start(tool, {"-y", "-i", "re=1", Source(), "-o", "vcodec=mpeg4", "-o", "acodec=aac", output});
        SignalOnProgress(tool, c.Signal);
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), 1);
        const QString err = tool.readAllStandardError();
        EXPECT_TRUE(err.contains("stopped: ")) << err.toStdString();
        // What was written stays playable, never under the output's own name.
        EXPECT_TRUE(err.contains(stopped)) << err.toStdString();
        // The output's own name exists afterwards only when it existed before: a stopped run never
        // creates it and never replaces it.
        EXPECT_EQ(QFile::exists(output), c.Existing);
        const oracle::TFile file = oracle::Probe(stopped);
        ASSERT_TRUE(file.Ok) << file.Error;
        EXPECT_LT(file.Duration, 3.5);
        // The hidden in-progress files ("*.quobo-part*") must be gone after a stop; QDir::Hidden
        // is needed to list them at all.
        EXPECT_TRUE(QDir(dir.path()).entryList({"*.quobo-part*"}, QDir::Hidden | QDir::Files).isEmpty());
    }
}

// Profile mode names each output from its source's base name plus "_(new)". A second source with
// the same base gets "_(new_1)" rather than overwriting the first.
TEST_F(ConvertToolTest, ProfileModeConvertsEachFileAndReportsEach)
{
    // Two sources with the same base name, and one that does not exist.
    QDir().mkpath(dir.filePath("a"));
    QDir().mkpath(dir.filePath("b"));
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
    testmedia::WriteMediaFile(dir.filePath("a/clip.mp4"), spec);
    testmedia::WriteMediaFile(dir.filePath("b/clip.mp4"), spec);
    const QString outdir = dir.filePath("out");
    QProcess tool;
    // Profile 0 of the edition in effect is FLV; a settings file that does not exist yet
    // means the profile's own defaults.
    Start(tool, {"--profile", "0", "--outdir", outdir, "--settings", dir.filePath("none.ini"),
                 dir.filePath("a/clip.mp4"), dir.filePath("b/clip.mp4"), dir.filePath("missing.mov")});
    ASSERT_TRUE(tool.waitForFinished(120000));
    const QString out = tool.readAllStandardOutput();
    // Two files succeed and missing.mov fails, and that single failure is enough to make the exit
    // code 1.
    EXPECT_EQ(tool.exitCode(), 1) << "one file could not be converted";
    EXPECT_TRUE(out.contains(dir.filePath("a/clip.mp4") + " -> done: " + outdir + "/clip_(new).flv")) << out.toStdString();
    EXPECT_TRUE(out.contains(dir.filePath("b/clip.mp4") + " -> done: " + outdir + "/clip_(new_1).flv")) << out.toStdString();
    EXPECT_TRUE(out.contains(dir.filePath("missing.mov") + " -> failed: ")) << out.toStdString();
    for (const char* name : {"out/clip_(new).flv", "out/clip_(new_1).flv"}) {
        const oracle::TFile file = oracle::Probe(dir.filePath(name));
        ASSERT_TRUE(file.Ok) << name << file.Error;
        EXPECT_NE(file.Format.find("flv"), std::string::npos);
        ASSERT_NE(file.First("video"), nullptr);
        EXPECT_EQ(file.First("video")->Codec, "flv1");
        ASSERT_NE(file.First("audio"), nullptr);
        EXPECT_EQ(file.First("audio")->Codec, "mp3");
    }
    // none.ini is given as the settings path but does not exist. The tool must read the defaults
    // without creating the file.
    EXPECT_FALSE(QFile::exists(dir.filePath("none.ini"))) << "the user's settings are only read";

    EXPECT_TRUE(out.contains(dir.filePath("missing.mov") + " -> failed: No such file or directory")) << out.toStdString();

    QProcess unknown;
    // A profile code that parses as a number but matches no profile is a usage error (exit code
    // 2), found before any file is touched.
    Start(unknown, {"--profile", "99999", dir.filePath("a/clip.mp4")});
    ASSERT_TRUE(unknown.waitForFinished(60000));
    EXPECT_EQ(unknown.exitCode(), 2);
    EXPECT_TRUE(QString(unknown.readAllStandardError()).contains("profile 99999 does not exist"));
}

// Ctrl-C in a batch: the file converting stops and its unfinished output goes, the files after
// it are never set up and none of them leaves a file.
TEST_F(ConvertToolTest, ProfileModeStopEndsTheBatchAndLeavesTheRestUnconverted)
{
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
    // 7500 frames and 300 s of audio make the first file long enough that SIGINT arrives while it
    // is still converting.
    spec.Video->Frames = 7500;
    spec.Audio->Seconds = 300.0;
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << dir.filePath(QStringLiteral("long%1.mp4").arg(i));
        // Only the first file is encoded; the other two are copies of it, which is quicker than
        // encoding each one.
        if (i == 0)
            testmedia::WriteMediaFile(files.back(), spec);
        else
            ASSERT_TRUE(QFile::copy(files.front(), files.back()));
    }
    const QString outdir = dir.filePath("out");
    QProcess tool;
    Start(tool, QStringList{"--profile", "0", "--outdir", outdir, "--settings", dir.filePath("none.ini")} + files);
    QString out = SignalOnProgress(tool, SIGINT);
    ASSERT_TRUE(tool.waitForFinished(60000));
    out += tool.readAllStandardOutput();
    EXPECT_EQ(tool.exitCode(), 1);
    const QString first = outdir + "/long0_(new).flv";
    // The file that was converting reports that its output was removed, unlike the single-file
    // form, which keeps a "_(partial)" file. The later files report "not converted".
    EXPECT_TRUE(out.contains(files[0] + " -> stopped: the unfinished output was removed")) << out.toStdString();
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(out.contains(files[i] + " -> stopped: not converted")) << out.toStdString();
    EXPECT_FALSE(QFile::exists(first));
    // The output folder must hold no files at all, hidden ones included, so no in-progress file is
    // left behind either.
    EXPECT_EQ(QDir(outdir).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace

namespace {

// Several files at once: every file is converted, each line (progress and result) is whole,
// and the exit status counts the failures as with one at a time.
TEST_F(ConvertToolTest, JobsConvertsSeveralFilesAtOnceWithWholeLines)
{
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
        files << dir.filePath(QStringLiteral("clip%1.mp4").arg(i));
        testmedia::WriteMediaFile(files.back(), spec);
    }
    files << dir.filePath("missing.mp4");
    const QString outdir = dir.filePath("out");
    QProcess tool;
    // Three jobs for five arguments: four real clips and one missing file, all converting at the
    // same time.
    Start(tool, QStringList{"--profile", "0", "--jobs", "3", "--outdir", outdir, "--settings", dir.filePath("none.ini")} + files);
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 1);
    const QStringList lines = QString(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The progress names each file by its full path.
    const QRegularExpression progress("^" + QRegularExpression::escape(dir.path())
                                      + "/clip\\d\\.mp4: +\\d+\\.\\d% fps=\\d+ size=\\d+kB time=\\S+ bitrate=\\S+kbit/s$");
    int results = 0;
    for (const QString& line : lines) {
        // Result lines contain " -> " and are only counted here; their exact text is checked
        // below.
        if (line.contains(" -> ")) {
            ++results;
            continue;
        }
        EXPECT_TRUE(progress.match(line).hasMatch()) << line.toStdString();
    }
    // 5 = four "done" lines plus one "failed" line: exactly one result per argument.
    EXPECT_EQ(results, 5);
    for (int i = 0; i < 4; ++i) {
        const QString output = QStringLiteral("%1/clip%2_(new).flv").arg(outdir).arg(i);
        EXPECT_TRUE(lines.contains(files[i] + " -> done: " + output));
        const oracle::TFile file = oracle::Probe(output);
        ASSERT_TRUE(file.Ok) << file.Error;
        // Each output is probed to check that a whole clip was converted and not a cut-short one.
        EXPECT_NEAR(file.Duration, 1.0, 0.35);
    }
    EXPECT_TRUE(lines.contains(files[4] + " -> failed: No such file or directory"));
}

} // namespace
