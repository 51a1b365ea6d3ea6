// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The batch's preferred sound languages: read from the settings and handed to every job's input.
#include "core/IniFile.h"
#include "engine/FFmpeg.h"
#include "engine/MediaConverter.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "jobs/BatchBuilder.h"
#include "jobs/OutputNaming.h"
#include "support/FakePlatform.h"
#include "support/TestMedia.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A converter whose jobs' input records can be read back.
class TInspectedConverter : public TMediaConverter {
public:
    std::string PreferredAudioLanguage(int task) const
    {
        // Only the first input record is read; a job without one gives "<no record>", which no
        // expected language can equal, not even "".
        const auto& record = JobAt(task)->InputRecords[0];
        return record ? record->PreferredAudioLanguage : std::string("<no record>");
    }
};

class BatchBuilderTest : public ::testing::Test {
protected:
    // The whole suite stops when the converter libraries cannot be loaded.
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }

    QTemporaryDir dir;
    TIniFile settings{dir.filePath("settings.ini")};
    const TIniFile profiles{QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini")};
    TFakeMessageBoxes messages;
    TOutputNamer namer{dir.filePath("out")};

    // Filled by OnLog with warning texts only; each test starts with an empty list, as the fixture
    // is new per test.
    std::vector<std::string> Logged;
    void SetUp() override
    {
        // Both logger settings are global and are restored in TearDown.
        FFLogger().TriggerEventInMainThread = false;
        FFLogger().OnLog = [this](TFFBaseComponent*, std::uint32_t, TLogLevel level, const std::string& text) {
            if (level == TLogLevel::llWarning)
                Logged.push_back(text);
        };
    }
    void TearDown() override
    {
        // Cleared first, as the handler captures this fixture, which is destroyed after the test.
        FFLogger().OnLog = nullptr;
        FFLogger().TriggerEventInMainThread = true;
    }
};

TEST_F(BatchBuilderTest, EveryJobsInputPrefersTheBatchsLanguages)
{
    const QString source = dir.filePath("clip.mov");
    testmedia::WriteMediaFile(source, testmedia::VideoWithTone("mov", "mpeg4", "aac"));
    TlvFilesRecord records[3];
    for (TlvFilesRecord& record : records)
        record.SourceFile = source;
    // The middle row's flag is false, and the build must make jobs for the other two rows only.
    const std::vector<TBatchRow> rows = {{0, &records[0], true}, {1, &records[1], false}, {2, &records[2], true}};

    for (const char* languages : {"ger,eng", ""}) {
        SCOPED_TRACE(languages);
        TInspectedConverter converter;
        TBatchBuilder builder(converter, TProfileValues::Read(settings, "0"), profiles, namer, messages);
        // With "" the batch language is never set, and every job must then prefer "".
        if (*languages)
            builder.SetAudioLanguage(languages);
        const TBatchBuilder::TResult batch = builder.Build(rows);
        ASSERT_EQ(batch.Jobs.size(), 2u);
        for (const TQueuedJob& job : batch.Jobs)
            EXPECT_EQ(converter.PreferredAudioLanguage(job.TaskIndex), languages) << "row " << job.RowIndex;
    }
}

TEST_F(BatchBuilderTest, StoredLanguagesThatAreNoListAreLoggedAndLeftOut)
{
    settings.WriteString("settings", "AudioLanguage", "Ger, ENG");
    // Case and spaces are normalised: "Ger, ENG" gives "ger,eng" with no warning.
    EXPECT_EQ(ReadBatchAudioLanguage(settings), "ger,eng");
    EXPECT_TRUE(Logged.empty());

    settings.WriteString("settings", "AudioLanguage", "german");
    // A word that is not a list of codes gives "" and exactly one warning.
    EXPECT_EQ(ReadBatchAudioLanguage(settings), "");
    ASSERT_EQ(Logged.size(), 1u);
    // rfind from position 0 is a prefix check: the warning must start with this text.
    EXPECT_EQ(Logged[0].rfind("Settings: AudioLanguage=german is ignored", 0), 0u) << Logged[0];
}

} // namespace
