// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// End to end: shipped profiles at their own fixed rates convert generated clips through the
// batch builder, and the Size column's estimate of each, made from the probed source as the
// list makes it, is within a tenth of what was written.
#include "core/IniFile.h"
#include "engine/MediaConverter.h"
#include "avlibs/FFmpegLoader.h"
#include "jobs/BatchBuilder.h"
#include "jobs/SizeEstimate.h"
#include "jobs/SourceFacts.h"
#include "probe/AVProbe.h"
#include "profiles/ProfileDefaults.h"
#include "support/FakePlatform.h"
#include "support/TestMedia.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int kSeconds = 4;
const QString kProfiles = QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini");

class SizeEstimateConvertTest : public ::testing::Test {
protected:
    static inline QTemporaryDir* sourceDir = nullptr;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
        sourceDir = new QTemporaryDir;
        // Some fresh grain on every picture: enough that an encoder spends its whole rate, not
        // so much that the MPEG-4 encoder's coarsest quantiser overshoots it.
        testmedia::TMediaSpec grain = testmedia::GrainClip(kSeconds);
        grain.Video->Grain = 16;
        testmedia::WriteMediaFile(sourceDir->filePath("grain.mov"), grain);
        testmedia::TMediaSpec tone = testmedia::ToneOnly("wav", "pcm_s16le");
        tone.Audio->Seconds = kSeconds;
        testmedia::WriteMediaFile(sourceDir->filePath("tone.wav"), tone);
    }
    static void TearDownTestSuite()
    {
        delete sourceDir;
        sourceDir = nullptr;
    }
};

TEST_F(SizeEstimateConvertTest, FixedRateProfilesWriteWhatTheColumnEstimates)
{
    const struct {
        const char* Name;
        const char* Code; // of the shipped profile, at its own values
        const char* Source;
    } cases[] = {
        {"MPEG-4 (1200 kbit/s) and AAC in MP4", "102", "grain.mov"},
        {"MPEG-2 (4000 kbit/s) and MP2 in MPEG", "101", "grain.mov"},
        {"H.264 (1000 kbit/s) and AAC in MP4", "103", "grain.mov"},
        {"MP3 at 128 kbit/s", "200", "tone.wav"},
        {"16-bit WAV", "204", "tone.wav"},
    };
    const TIniFile profiles(kProfiles);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir outDir;
        const TIniFile settings(outDir.filePath("settings.ini")); // nothing adjusted
        const TProfileValues values = ConversionValues(settings, kProfiles, c.Code);
        const QString source = sourceDir->filePath(c.Source);

        TAVProbe probe;
        ASSERT_TRUE(probe.OpenFile(source)) << probe.LastError();
        const TSourceFacts facts = ReadSourceFacts(probe);
        probe.CloseFile();
        const TSizeEstimate estimate = TSizeEstimator(values, profiles).Estimate(facts, 0, 0);
        ASSERT_EQ(estimate.Kind, TEstimateKind::ekAbout) << estimate.Reason.toStdString();

        TMediaConverter converter;
        TOutputNamer namer(outDir.path());
        TFakeMessageBoxes messages;
        TBatchBuilder builder(converter, values, profiles, namer, messages);
        TlvFilesRecord record;
        record.SourceFile = source;
        const TBatchBuilder::TResult batch = builder.Build({{0, &record, true}});
        ASSERT_EQ(batch.Jobs.size(), 1u);
        bool finished = false;
        std::string error;
        converter.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
            if (info.TaskIndex >= 0) {
                finished = info.Finished;
                error = info.ExceptionMsg;
            }
        };
        converter.StartTask(0); // on this thread
        converter.OnTerminate = nullptr;
        ASSERT_TRUE(finished) << error;

        const qint64 written = QFileInfo(batch.Jobs[0].Output).size();
        const double ratio = double(estimate.Bytes) / double(written);
        std::printf("    %-40s estimate %9lld  written %9lld  ratio %.3f\n", c.Name,
                    static_cast<long long>(estimate.Bytes), static_cast<long long>(written), ratio);
        EXPECT_GT(ratio, 0.9);
        EXPECT_LT(ratio, 1.1);
    }
}

} // namespace
