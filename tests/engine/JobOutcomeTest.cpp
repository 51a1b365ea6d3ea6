// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// How a run ends and what it leaves on disk: stopped, failed, killed, empty and DV runs.
#include "engine/FFmpegJob.h"
#include "avlibs/FFmpegLoader.h"
#include "support/FileSizeLimit.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>
#include <sys/resource.h>

namespace {

class JobOutcomeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }

    // PartFiles looks only in this test's own folder, so files left by other tests never count.
    QTemporaryDir dir;

    QString Path(const QString& name) const { return dir.filePath(name); }

    // A source of the given length: 160x120 mpeg4 at rate fps with a stereo tone, in an MP4;
    // the tone may end before the picture.
    QString Source(const QString& name, int seconds, int rate = 25, double toneSeconds = 0)
    {
        const QString path = Path(name);
        testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
        spec.Video->RateNum = rate;
        // Picture length in frames: 8 seconds at 25 fps gives 200 frames.
        spec.Video->Frames = seconds * rate;
        // A toneSeconds of 0 makes the tone as long as the picture; the DV test passes 2.7 for 3
        // seconds of picture.
        spec.Audio->Seconds = toneSeconds > 0 ? toneSeconds : seconds;
        testmedia::WriteMediaFile(path, spec);
        return path;
    }

    QStringList PartFiles() const
    {
        // Hidden files are listed too, since a name such as ".again.quobo-part.mp4" starts with a
        // dot.
        return QDir(dir.path()).entryList({"*.quobo-part*"}, QDir::Hidden | QDir::Files);
    }

    static void WriteText(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        // An ASSERT here ends only this helper, not the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        // An unreadable file gives an empty array, which never equals a non-empty earlier text.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(JobOutcomeTest, StoppedOrFailedRunsNeverReplaceAFileOrLeaveAnUnfinishedOne)
{
    const QString source = Source("source.mp4", 8);
    const QByteArray earlier = "an earlier result";
    const struct {
        const char* Name;
        bool Stop;          // else the disk fills up mid-way
        bool Existing;      // a file of the output's name is there before
        const char* Note;   // in the stop note or the error
        bool Keep = true;   // a stopped output is kept as a partial file
    } cases[] = {
        {"full disk", false, false, "File too large (the unfinished output was removed)"},
        {"full disk over a file", false, true, "(the unfinished output was removed; the existing file "},
        {"stop over a file", true, true, "the stopped output is in "},
        // A stopped output never takes the name a finished one would have.
        {"stop", true, false, "the stopped output is in "},
        {"stop without keeping", true, false, "the unfinished output was removed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Spaces become underscores, so the case "full disk" writes full_disk.mp4.
        const QString output = Path(QString(c.Name).replace(' ', '_') + ".mp4");
        if (c.Existing)
            WriteText(output, earlier);
        TCustomFFmpeg job;
        TInputOptions in;
        in.ExtOptions = c.Stop ? "re=1" : ""; // at the pace of the source, so the stop comes mid-way
        ASSERT_TRUE(job.AddInput(source.toStdString(), &in)) << job.LastError();
        TOutputOptions out;
        out.VideoCodec = "mpeg4";
        // At 4 Mbit/s, 8 seconds come to about 4 MB, far past the 200000-byte limit of the failing
        // cases.
        out.VideoBitrate = 4000000;
        out.AudioCodec = "aac";
        out.KeepStoppedOutput = c.Keep;
        ASSERT_TRUE(job.AddOutput(output.toStdString(), &out)) << job.LastError();
        if (c.Stop) {
            std::atomic<int> reports{0};
            job.ProgressInterval = 0;
            job.Callbacks.Progress = [&](const TProgressInfo&) { ++reports; };
            // Start(true) returns while the run goes on, which the polling loop below needs.
            ASSERT_TRUE(job.Start(true));
            // Three progress reports put the stop after the output has begun. The loop also ends
            // if the run finishes first.
            while (reports < 3 && job.Running())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            job.StopJob(true);
            EXPECT_FALSE(job.Failed()) << job.LastError();
            EXPECT_NE(job.StopNote().find(c.Note), std::string::npos) << job.StopNote();
        } else {
            // The limit lasts for the rest of this block, so the synchronous run below runs into
            // it.
            const TFileSizeLimit limit(200000);
            job.Start(false);
            EXPECT_TRUE(job.Failed());
            EXPECT_NE(job.LastError().find(c.Note), std::string::npos) << job.LastError();
        }
        // Neither a stopped nor a failed run counts as finished.
        EXPECT_FALSE(job.Finished());
        // The output's name exists afterwards only if it was there before, and then it must still
        // hold the earlier bytes.
        EXPECT_EQ(QFile::exists(output), c.Existing);
        if (c.Existing) {
            EXPECT_EQ(ReadAll(output), earlier);
        }
        EXPECT_TRUE(PartFiles().isEmpty()) << PartFiles().join(' ').toStdString();
        // For stop.mp4 the kept file is stop_(partial).mp4 in the same folder.
        const QString stopped = QFileInfo(output).path() + "/" + QFileInfo(output).completeBaseName() + "_(partial).mp4";
        if (c.Stop && c.Keep) {
            EXPECT_NE(job.StopNote().find(stopped.toStdString()), std::string::npos) << job.StopNote();
            const oracle::TFile file = oracle::Probe(stopped);
            ASSERT_TRUE(file.Ok) << file.Error;
            // A length under 7 seconds shows the stop cut the 8-second source short.
            EXPECT_GT(file.Duration, 0.0);
            EXPECT_LT(file.Duration, 7.0);
        } else {
            EXPECT_FALSE(QFile::exists(stopped));
        }
    }
}

TEST_F(JobOutcomeTest, APartFileLeftByAKilledRunIsRemovedWhenTheOutputIsWrittenAgain)
{
    const QString source = Source("source.mp4", 1);
    const struct {
        const char* Name;
        const char* VideoCodec;
        bool Runs;
    } cases[] = {
        {"refused set-up", "no-such-encoder", false},
        {"finished run", "mpeg4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A leftover from a killed run of again.mp4. Both a refused AddOutput and a finished run
        // must remove it.
        const QString part = Path(".again.quobo-part.mp4");
        WriteText(part, "the start of an output whose run was killed");
        TCustomFFmpeg job;
        ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr)) << job.LastError();
        TOutputOptions out;
        out.VideoCodec = c.VideoCodec;
        out.AudioCodec = "aac";
        // AddOutput fails for the unknown encoder, and the part-file check below still expects the
        // leftover to be gone.
        EXPECT_EQ(job.AddOutput(Path("again.mp4").toStdString(), &out), c.Runs) << job.LastError();
        if (c.Runs) {
            job.Start(false);
            EXPECT_TRUE(job.Finished()) << job.LastError();
            EXPECT_TRUE(oracle::Probe(Path("again.mp4")).Ok);
        }
        EXPECT_TRUE(PartFiles().isEmpty()) << PartFiles().join(' ').toStdString();
    }
}

TEST_F(JobOutcomeTest, AStreamThatGetsNoFrameFailsTheRunNamingIt)
{
    const QString source = Source("source.mp4", 1);
    // An AVI whose sound is all damaged: every byte of every audio chunk overwritten.
    const QString damaged = Path("damaged.avi");
    testmedia::WriteMediaFile(damaged, testmedia::VideoWithTone("avi", "mpeg4", "mp2"));
    QByteArray bytes = ReadAll(damaged);
    // Walks the chunks after "movi". Each "01wb" tag is followed by a 4-byte size read in host
    // order, and the size bytes after it are overwritten with 0xFF before the scan skips past the
    // chunk.
    for (qsizetype at = bytes.indexOf("movi"); (at = bytes.indexOf("01wb", at)) >= 0;) {
        quint32 size = 0;
        std::memcpy(&size, bytes.constData() + at + 4, sizeof size);
        // The bound on bytes.size() keeps a size that runs past the end of the file inside the
        // array.
        for (qsizetype i = at + 8; i < at + 8 + size && i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(0xFF);
        at += 8 + size;
    }
    WriteText(damaged, bytes);
    const struct {
        const char* Name;
        QString Input;
        int64_t StartTime; // of the output
        const char* Stream; // named in the error
    } cases[] = {
        {"nothing after the start", source, 5000000, "Output stream #0.0 (Video) received no frame from input stream #0.0"},
        {"sound undecodable", damaged, kNoTime, "Output stream #0.1 (Audio) received no frame from input stream #0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TCustomFFmpeg job;
        ASSERT_TRUE(job.AddInput(c.Input.toStdString(), nullptr)) << job.LastError();
        TOutputOptions out;
        out.VideoCodec = "mpeg4";
        out.AudioCodec = "aac";
        // kNoTime leaves the start unset, so only the damaged sound can leave a stream empty.
        out.StartTime = c.StartTime;
        const QString output = Path("empty.mp4");
        ASSERT_TRUE(job.AddOutput(output.toStdString(), &out)) << job.LastError();
        job.Start(false);
        EXPECT_FALSE(job.Finished());
        EXPECT_TRUE(job.Failed());
        EXPECT_NE(job.LastError().find(c.Stream), std::string::npos) << job.LastError();
        // A failed run leaves neither the output nor a part file.
        EXPECT_FALSE(QFile::exists(output));
        EXPECT_TRUE(PartFiles().isEmpty());
    }
}

TEST_F(JobOutcomeTest, NamesThatAreNotUtf8AreReadAndWritten)
{
    // File names are bytes: these are not valid UTF-8, and the relative one would read as a
    // protocol were it not for the wide form.
    const std::string folder = dir.path().toStdString() + "/";
    const std::string source = folder + "caf\xe9 source.mp4";
    // The generated source is renamed to a name that is not valid UTF-8.
    std::filesystem::rename(Source("plain.mp4", 1).toStdString(), source);
    const struct {
        const char* Name;
        std::string Output;
    } cases[] = {
        {"full path", folder + "r\xe9sultat\xff.mp4"},
        {"relative with a colon", "x:\xfe.mp4"},
    };
    const auto saved = std::filesystem::current_path();
    // The working folder becomes the temporary one, so the relative output is written there. The
    // old one is restored after the loop.
    std::filesystem::current_path(dir.path().toStdString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TCustomFFmpeg job;
        ASSERT_TRUE(job.AddInput(source, nullptr)) << job.LastError();
        TOutputOptions out;
        out.VideoCodec = "mpeg4";
        out.AudioCodec = "aac";
        ASSERT_TRUE(job.AddOutput(c.Output, &out)) << job.LastError();
        job.Start(false);
        EXPECT_TRUE(job.Finished()) << job.LastError();
        std::error_code ec;
        EXPECT_GT(std::filesystem::file_size(c.Output, ec), 0u) << ec.message();
        EXPECT_TRUE(PartFiles().isEmpty());
        // Each output is removed here, because the temporary folder's clean-up cannot name it.
        std::filesystem::remove(c.Output, ec);
    }
    std::filesystem::current_path(saved);
    // The temporary folder's own clean-up cannot name these files.
    std::filesystem::remove(source);
}

TEST_F(JobOutcomeTest, DvOutputsGetSoundForTheirLastFrame)
{
    // DV PAL from sources whose sound ends before the picture: the muxer wants a frame's
    // worth of sound for every picture, including the last one.
    for (const int rate : {30, 25}) {
        SCOPED_TRACE(rate);
        // The tone ends at 2.7 seconds, 0.3 seconds before the 3-second picture.
        const QString source = Source(QString("src%1.mp4").arg(rate), 3, rate, 2.7);
        TCustomFFmpeg job;
        ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr)) << job.LastError();
        TOutputOptions out;
        out.VideoCodec = "dvvideo";
        out.FrameSize = "720x576";
        out.FrameRate = "25";
        out.AudioCodec = "pcm_s16le";
        out.AudioSampleRate = 48000;
        out.AudioChannels = 2;
        const QString output = Path(QString("pal%1.dv").arg(rate));
        ASSERT_TRUE(job.AddOutput(output.toStdString(), &out)) << job.LastError();
        job.Start(false);
        EXPECT_TRUE(job.Finished()) << job.LastError();
        EXPECT_FALSE(job.Failed()) << job.LastError();
        const oracle::TFile file = oracle::Probe(output, true);
        ASSERT_TRUE(file.Ok) << file.Error;
        ASSERT_NE(file.First("video"), nullptr);
        ASSERT_NE(file.First("audio"), nullptr);
        // 3 seconds at 25 fps is 75 frames, give or take 2.
        EXPECT_NEAR(static_cast<double>(file.First("video")->Frames), 75, 2);
    }
}

} // namespace
