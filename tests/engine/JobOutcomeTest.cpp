// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// How a run ends and what it leaves on disk: stopped, failed, killed, empty and DV runs.
#include "engine/FFmpegJob.h"
#include "engine/libs/FFmpegLoader.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class JobOutcomeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }

    QTemporaryDir dir;

    QString Path(const QString& name) const { return dir.filePath(name); }

    // A source of the given length: 160x120 mpeg4 at rate fps with a stereo tone, in an MP4;
    // the tone may end before the picture.
    QString Source(const QString& name, int seconds, int rate = 25, double toneSeconds = 0)
    {
        const QString path = Path(name);
        testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
        spec.Video->RateNum = rate;
        spec.Video->Frames = seconds * rate;
        spec.Audio->Seconds = toneSeconds > 0 ? toneSeconds : seconds;
        testmedia::WriteMediaFile(path, spec);
        return path;
    }

    QStringList PartFiles() const
    {
        return QDir(dir.path()).entryList({"*.quobo-part*"}, QDir::Hidden | QDir::Files);
    }

    static void WriteText(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(JobOutcomeTest, DvOutputsGetSoundForTheirLastFrame)
{
    // DV PAL from sources whose sound ends before the picture: the muxer wants a frame's
    // worth of sound for every picture, including the last one.
    for (const int rate : {30, 25}) {
        SCOPED_TRACE(rate);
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
        EXPECT_NEAR(static_cast<double>(file.First("video")->Frames), 75, 2);
    }
}

} // namespace
