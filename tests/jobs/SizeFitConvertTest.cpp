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

    // Converts the clip with a profile of the given size per file, H.264 in MP4 unless told.
    TFitRun Convert(const QString& size, const QString& encoder = "libx264", const QString& format = "mp4")
    {
        profiles.WriteString("formatInfo7", "Format", format);
        profiles.WriteString("formatInfo7", "FileExt", format);
        const std::map<QString, QString> values = {
            {"paraVideoEncoder", encoder}, {"paraVideoSize", "320x240"}, {"paraFrameRate", "25"},
            {"paraAudioEncoder", "aac"},   {"paraAudioBitRate", "64"},   {"paraSampleRate", "44100"},
            {"paraRateMode", "size"},      {"paraTargetSize", size},     {"parazoom", "full"},
        };
        for (const auto& [key, value] : values)
            settings.WriteString("formatInfo7", key, value);
        settings.WriteString("Options", "OutPutDir", outDir.path());

        TMediaConverter converter;
        TOutputNamer namer(outDir.path());
        TBatchBuilder builder(converter, TProfileValues::Read(settings, "7"), profiles, namer, messages);
        TlvFilesRecord record;
        record.SourceFile = sourceDir->filePath("noise.mov");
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

} // namespace
