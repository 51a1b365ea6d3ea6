// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// End to end: the file size mode converts a generated clip through the batch builder and the
// fit's encodes, and what stays on the disc is at most the limit.
#include "core/IniFile.h"
#include "engine/MediaConverter.h"
#include "engine/PassLogNames.h"
#include "avlibs/FFmpegLoader.h"
#include "jobs/BatchBuilder.h"
#include "jobs/SizeFitRun.h"
#include "support/FakePlatform.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kSeconds = 4;

class SizeFitConvertTest : public ::testing::Test {
protected:
    static inline QTemporaryDir* sourceDir = nullptr;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
        sourceDir = new QTemporaryDir;
        testmedia::WriteMediaFile(sourceDir->filePath("noise.mov"), testmedia::GrainClip(kSeconds));
        // Small and short, for the slow encoders.
        testmedia::TMediaSpec small = testmedia::GrainClip(2);
        small.Video->Width = 160;
        small.Video->Height = 120;
        testmedia::WriteMediaFile(sourceDir->filePath("small.mov"), small);
        small.Audio.reset();
        testmedia::WriteMediaFile(sourceDir->filePath("silent.mov"), small);
    }
    static void TearDownTestSuite()
    {
        delete sourceDir;
        sourceDir = nullptr;
    }

    QTemporaryDir outDir;
    TIniFile settings{outDir.filePath("settings.ini")};
    TIniFile profiles{outDir.filePath("profiles.ini")};
    TFakeMessageBoxes messages;

    struct TFitRun {
        TSizeFitResult Result;
        QString Output;
        int64_t Limit = 0;
    };

    // What a profile of the test converts with besides the size.
    struct TProfileSpec {
        QString Encoder = "libx264";
        QString Source = "noise.mov";
        QString FileExt = "mp4";
        QString VideoSize = "320x240";
        QString AudioEncoder = "aac";
        QString SampleRate = "44100";
    };

    // Converts the clip with a profile of the given size per file, H.264 in MP4 unless told.
    TFitRun Convert(const QString& size, const QString& encoder = "libx264", const QString& format = "mp4")
    {
        TProfileSpec spec;
        spec.Encoder = encoder;
        spec.FileExt = format;
        return Convert(size, spec);
    }
    TFitRun Convert(const QString& size, const TProfileSpec& spec)
    {
        profiles.WriteString("formatInfo7", "Format", spec.FileExt);
        profiles.WriteString("formatInfo7", "FileExt", spec.FileExt);
        const std::map<QString, QString> values = {
            {"paraVideoEncoder", spec.Encoder},   {"paraVideoSize", spec.VideoSize}, {"paraFrameRate", "25"},
            {"paraAudioEncoder", spec.AudioEncoder}, {"paraAudioBitRate", "64"},   {"paraSampleRate", spec.SampleRate},
            {"paraRateMode", "size"},             {"paraTargetSize", size},          {"parazoom", "full"},
        };
        for (const auto& [key, value] : values)
            settings.WriteString("formatInfo7", key, value);
        settings.WriteString("Options", "OutPutDir", outDir.path());

        TMediaConverter converter;
        TOutputNamer namer(outDir.path());
        TBatchBuilder builder(converter, TProfileValues::Read(settings, "7"), profiles, namer, messages);
        TlvFilesRecord record;
        record.SourceFile = sourceDir->filePath(spec.Source);
        const TBatchBuilder::TResult batch = builder.Build({{0, &record, true}});
        EXPECT_EQ(batch.Jobs.size(), 1u) << (batch.Skipped.empty() ? "" : batch.Skipped[0].Error.toStdString());
        if (batch.Jobs.size() != 1 || !batch.Jobs[0].SizePlan)
            return {};
        const TQueuedJob& job = batch.Jobs[0];
        converter.ClearTasks();
        const TRunQueuedJobs run = [](TMediaConverter& c) {
            std::vector<TTerminateInfo> ended;
            c.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
                if (info.TaskIndex >= 0)
                    ended.push_back(info);
            };
            c.StartTask(0); // on this thread
            c.ClearTasks();
            c.OnTerminate = nullptr;
            return ended;
        };
        return {RunSizeFit(converter, job.In, job.Out, *job.SizePlan, run), job.Output, job.SizePlan->LimitBytes};
    }

    // The fit's pass log and what the encoder keeps beside it, in the private temporary folder.
    static QStringList PassFiles(const QString& output)
    {
        const QFileInfo prefix(QString::fromStdString(passlog::DefaultPrefix(output.toStdString()) + "-fit"));
        return QDir(prefix.path()).entryList({prefix.fileName() + "*"}, QDir::Files | QDir::Hidden);
    }

    // Files of the output folder besides the settings (trial and part files are hidden).
    QStringList LeftOver() const
    {
        QStringList names = QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll("settings.ini");
        names.removeAll("profiles.ini");
        return names;
    }
};

// Each encoder fitted with a first pass: the file lands under the limit and near it, and
// neither the trial files nor the pass log and the encoder's statistics beside it stay.
TEST_F(SizeFitConvertTest, TwoPassLandsUnderTheLimit)
{
    // 400 kbit/s over 4 s; the MPEG-4 encoder needs more than that for fresh grain.
    const std::pair<const char*, const char*> cases[] = {{"libx264", "200k"}, {"mpeg4", "500k"}, {"libvpx-vp9", "200k"}};
    for (const auto& [encoder, size] : cases) {
        SCOPED_TRACE(encoder);
        const TFitRun fit = Convert(size, encoder);
        ASSERT_TRUE(fit.Result.Info.Finished) << fit.Result.Info.ExceptionMsg;
        EXPECT_TRUE(fit.Result.TwoPass);
        const qint64 written = QFileInfo(fit.Output).size();
        EXPECT_EQ(written, fit.Result.Size);
        EXPECT_LE(written, fit.Limit);
        EXPECT_GE(written, fit.Limit * kLowShare);
        EXPECT_LE(fit.Result.Encodes, 1 + kMaxExtraEncodes);
        EXPECT_EQ(LeftOver(), QStringList{QFileInfo(fit.Output).fileName()});
        EXPECT_EQ(PassFiles(fit.Output), QStringList{});
        QFile::remove(fit.Output);
    }
}

// A limit the encoder cannot reach with this clip (the MPEG video encoders' coarsest quantiser
// still spends more on fresh grain): every encode is over, the retries run, and nothing over the
// limit is left behind.
TEST_F(SizeFitConvertTest, AnUnreachableLimitRetriesAndKeepsNothingOver)
{
    const TFitRun fit = Convert("75k", "msmpeg4", "avi"); // a floor-level rate
    EXPECT_FALSE(fit.Result.TwoPass);
    EXPECT_FALSE(fit.Result.Info.Finished);
    EXPECT_GE(fit.Result.Encodes, 2); // the last at the lowest rate a plan takes
    EXPECT_LE(fit.Result.Encodes, 1 + kMaxExtraEncodes);
    EXPECT_TRUE(fit.Result.Note.contains("nothing was kept")) << fit.Result.Note.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fit.Output));
    EXPECT_TRUE(LeftOver().isEmpty()) << LeftOver().join(", ").toStdString();
}

// With a first pass the MPEG-4 encoder's statistics tell that the limit is out of reach: the
// second pass is refused with the rate it would need, and nothing is left behind.
TEST_F(SizeFitConvertTest, AnUnreachableLimitEndsTheMpeg4SecondPassWithARefusal)
{
    const TFitRun fit = Convert("55k", "mpeg4");
    EXPECT_TRUE(fit.Result.TwoPass);
    EXPECT_FALSE(fit.Result.Info.Finished);
    EXPECT_EQ(fit.Result.Encodes, 1);
    EXPECT_NE(fit.Result.Info.ExceptionMsg.find("too low for a second pass"), std::string::npos)
        << fit.Result.Info.ExceptionMsg;
    EXPECT_FALSE(QFileInfo::exists(fit.Output));
    EXPECT_TRUE(LeftOver().isEmpty()) << LeftOver().join(", ").toStdString();
    EXPECT_EQ(PassFiles(fit.Output), QStringList{});
}

// Encoders fitted without a first pass: single encodes, checked all the same.
TEST_F(SizeFitConvertTest, SinglePassEncodersAreCheckedToo)
{
    const std::pair<const char*, const char*> cases[] = {{"libx265", "mp4"}, {"msmpeg4", "avi"}};
    for (const auto& [encoder, format] : cases) {
        SCOPED_TRACE(encoder);
        const TFitRun fit = Convert("500k", encoder, format); // 1 Mbit/s: within every encoder's reach
        ASSERT_TRUE(fit.Result.Info.Finished) << fit.Result.Info.ExceptionMsg;
        EXPECT_FALSE(fit.Result.TwoPass);
        EXPECT_LE(QFileInfo(fit.Output).size(), fit.Limit);
        EXPECT_EQ(LeftOver(), QStringList{QFileInfo(fit.Output).fileName()});
        QFile::remove(fit.Output);
    }
}

// AV1 in WebM with Opus, as the modern formats' profile makes it: a short small clip fitted
// and played back by an independent reader.
TEST_F(SizeFitConvertTest, Av1FitsAndPlays)
{
    TProfileSpec spec;
    spec.Encoder = "libsvtav1";
    spec.Source = "small.mov";
    spec.FileExt = "webm";
    spec.VideoSize = "160x120";
    spec.AudioEncoder = "libopus";
    spec.SampleRate = "48000";
    const TFitRun fit = Convert("60k", spec); // 240 kbit/s over 2 s
    ASSERT_TRUE(fit.Result.Info.Finished) << fit.Result.Info.ExceptionMsg << " " << fit.Result.Note.toStdString();
    EXPECT_FALSE(fit.Result.TwoPass);
    const qint64 written = QFileInfo(fit.Output).size();
    EXPECT_LE(written, fit.Limit);
    EXPECT_EQ(LeftOver(), QStringList{QFileInfo(fit.Output).fileName()});
    const oracle::TFile probed = oracle::Probe(fit.Output, true);
    ASSERT_TRUE(probed.Ok) << probed.Error;
    const oracle::TStream* video = probed.First("video");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Codec, "av1");
    EXPECT_EQ(video->Frames, 50);
    ASSERT_NE(probed.First("audio"), nullptr);
    EXPECT_NEAR(probed.Duration, 2.0, 0.1);
    QFile::remove(fit.Output);

    // Without sound, at a size where the picture gets what the sound would have had: the
    // encoder refused rates past its maximum that a retry asked for when the sound was counted.
    spec.Source = "silent.mov";
    const TFitRun silent = Convert("30k", spec);
    ASSERT_TRUE(silent.Result.Info.Finished) << silent.Result.Info.ExceptionMsg << " " << silent.Result.Note.toStdString();
    EXPECT_LE(QFileInfo(silent.Output).size(), silent.Limit);
    EXPECT_EQ(oracle::Probe(silent.Output).First("audio"), nullptr);
}

} // namespace
