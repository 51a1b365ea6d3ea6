// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// Two-pass encodes through the engine for each encoder that takes them by the "pass" option,
// what a second pass refuses, and outputs that are not regular files.
#include "engine/FFmpegJob.h"
#include "avlibs/FFmpegLoader.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"
#include "support/WorkFolders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TwoPassTest : public ::testing::Test {
protected:
    static inline QTemporaryDir* sourceDir = nullptr;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
        sourceDir = new QTemporaryDir;
        // A moving pattern, big enough that the rate control has to share out the bits.
        testmedia::TMediaSpec spec = testmedia::VideoOnly("mp4", "mpeg4");
        spec.Video->Width = 320;
        spec.Video->Height = 240;
        spec.Video->Frames = 75;
        spec.Video->Grain = 5;
        testmedia::WriteMediaFile(sourceDir->filePath("pattern.mp4"), spec);
    }
    static void TearDownTestSuite()
    {
        delete sourceDir;
        sourceDir = nullptr;
    }

    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();

    static std::string Source() { return sourceDir->filePath("pattern.mp4").toStdString(); }

    static std::unique_ptr<TCustomFFmpeg> Run(const std::string& output, const TOutputOptions& out)
    {
        auto job = std::make_unique<TCustomFFmpeg>();
        EXPECT_TRUE(job->AddInput(Source(), nullptr)) << job->LastError();
        EXPECT_TRUE(job->AddOutput(output, &out)) << job->LastError();
        EXPECT_TRUE(job->Start(false));
        return job;
    }

    static std::vector<std::string> FilesUnder(const fs::path& folder)
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
            if (!entry.is_directory())
                names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string ReadText(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static bool DevNullIntact()
    {
        std::error_code ec;
        return fs::is_character_file(fs::symlink_status("/dev/null", ec)) && !fs::exists("/dev/.null.quobo-part", ec);
    }
};

// Each encoder's two passes, the first written to /dev/null as well as to a file of the
// output's container: the second pass follows the asked rate, and the pass log lies in the
// private temporary folder, not in the current one.
TEST_F(TwoPassTest, EachEncoderFollowsTheAskedRateWithAPrivateLog)
{
    struct TCase {
        const char* Encoder;
        const char* Extension;
        const char* Codec; // as ffprobe names it
        const char* Options;
    };
    const TCase cases[] = {
        {"mpeg4", "mp4", "mpeg4", ""},
        {"mpeg4", "avi", "mpeg4", "bf=2"}, // pictures held back, given at the drain
        {"libvpx-vp9", "webm", "vp9", "deadline=good\ncpu-used=4"},
        {"libaom-av1", "mkv", "av1", "cpu-used=8"},
    };
    constexpr int32_t kRate = 300000;
    for (const TCase& c : cases) {
        for (const bool firstToNull : {false, true}) {
            SCOPED_TRACE(std::string(c.Encoder) + " " + c.Options + (firstToNull ? " first pass to /dev/null" : ""));
            const fs::path work = root / (std::string(c.Encoder) + "-" + c.Extension + (firstToNull ? "-null" : "-file"));
            const std::string output = (work / (std::string("out.") + c.Extension)).string();
            {
                const TScopedWorkFolders folders(work / "cwd", work / "tmp");
                for (int pass = 1; pass <= 2; ++pass) {
                    TOutputOptions out;
                    out.VideoCodec = c.Encoder;
                    out.VideoBitrate = kRate;
                    out.ExtOptions = std::string(c.Options) + (*c.Options ? "\n" : "") + "pass=" + std::to_string(pass);
                    if (pass == 1 && firstToNull)
                        out.FileFormat = c.Extension == std::string("mkv") ? "matroska" : c.Extension;
                    const std::string name = pass == 2 ? output : firstToNull ? "/dev/null" : (work / (std::string("pass1.") + c.Extension)).string();
                    const auto job = Run(name, out);
                    ASSERT_TRUE(job->Finished()) << "pass " << pass << ": " << job->LastError();
                }
            }
            EXPECT_TRUE(DevNullIntact());
            EXPECT_EQ(FilesUnder(work / "cwd"), std::vector<std::string>{});
            const fs::path logFolder = work / "tmp" / ("quobo-" + std::to_string(::geteuid()));
            const std::vector<std::string> logs = FilesUnder(logFolder);
            ASSERT_EQ(logs.size(), 1u) << ::testing::PrintToString(logs);
            EXPECT_EQ(logs[0].substr(logs[0].size() - 6), "-0.log");
            EXPECT_FALSE(ReadText(logs[0]).empty());
            EXPECT_EQ(fs::status(logFolder).permissions() & fs::perms::all, fs::perms::owner_all);

            const QString written = QString::fromStdString(output);
            const oracle::TFile file = oracle::Probe(written);
            ASSERT_TRUE(file.Ok) << file.Error;
            ASSERT_NE(file.First("video"), nullptr);
            EXPECT_EQ(file.First("video")->Codec, c.Codec);
            EXPECT_NEAR(file.Duration, 3.0, 0.1);
            const double rate = oracle::PacketBytes(written, "v") * 8 / 3.0;
            EXPECT_NEAR(rate, kRate, kRate * 0.1);
        }
    }
}

// A second pass of the MPEG-4 encoder that could not open safely is refused before the
// encoder sees its statistics: a rate below what the coarsest quantiser reaches (the library
// would free its rate equation twice), and statistics of another encoder (it would index its
// table with a number it never read).
TEST_F(TwoPassTest, AnMpeg4SecondPassItCannotRunIsRefused)
{
    const std::string prefix = (root / "log").string();
    TOutputOptions first;
    first.VideoCodec = "mpeg4";
    first.VideoBitrate = 400000;
    first.ExtOptions = "pass=1\npasslogfile=" + prefix;
    ASSERT_TRUE(Run((root / "pass1.mp4").string(), first)->Finished());
    const std::string log = ReadText(prefix + "-0.log");
    ASSERT_FALSE(log.empty());

    struct TCase {
        const char* Name;
        int32_t Rate;
        std::string Log;
        const char* Error;
    };
    const TCase cases[] = {
        {"unreachable rate", 5000, log, "is too low for a second pass"},
        {"another encoder's log", 400000, "#options: 320x240 fps=25/1 timebase=1/25\nin:0 out:0 type:I dur:2 cpbdur:2 q:20.00;\n",
         "is not of this encoder"},
        {"a picture twice", 400000, log.substr(0, log.find(';') + 1) + log, "twice"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string casePrefix = (root / c.Name).string();
        std::ofstream(casePrefix + "-0.log", std::ios::binary) << c.Log;
        TOutputOptions second = first;
        second.VideoBitrate = c.Rate;
        second.ExtOptions = "pass=2\npasslogfile=" + casePrefix;
        const std::string output = (root / (std::string(c.Name) + ".mp4")).string();
        const auto job = Run(output, second);
        EXPECT_FALSE(job->Finished());
        EXPECT_TRUE(job->Failed());
        EXPECT_NE(job->LastError().find(c.Error), std::string::npos) << job->LastError();
        EXPECT_FALSE(fs::exists(output));
    }
    // The rate it does reach runs.
    TOutputOptions second = first;
    second.VideoBitrate = 300000;
    second.ExtOptions = "pass=2\npasslogfile=" + prefix;
    const auto job = Run((root / "reachable.mp4").string(), second);
    EXPECT_TRUE(job->Finished()) << job->LastError();
}

// Only the job's own part file is ever removed or renamed: a device is written in place and
// stays a device, a format that writes no file leaves a file of the output's name as it was,
// and a folder is refused.
TEST_F(TwoPassTest, OutputsThatAreNoRegularFileAreLeftAsTheyAre)
{
    const fs::path kept = root / "kept.mp4";
    std::ofstream(kept, std::ios::binary) << "not a video";
    fs::create_directories(root / "folder.mp4");
    struct TCase {
        const char* Name;
        std::string Output;
        const char* Format;
        bool Finishes;
    };
    const TCase cases[] = {
        {"device", "/dev/null", "mp4", true},
        {"null format over a file", kept.string(), "null", true},
        {"folder", (root / "folder.mp4").string(), "mp4", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TOutputOptions out;
        out.VideoCodec = "mpeg4";
        out.FileFormat = c.Format;
        auto job = std::make_unique<TCustomFFmpeg>();
        ASSERT_TRUE(job->AddInput(Source(), nullptr)) << job->LastError();
        if (job->AddOutput(c.Output, &out)) {
            EXPECT_TRUE(job->Start(false));
            EXPECT_EQ(job->Finished(), c.Finishes) << job->LastError();
        } else {
            EXPECT_FALSE(c.Finishes) << job->LastError();
        }
        job.reset();
        EXPECT_TRUE(DevNullIntact());
        EXPECT_EQ(ReadText(kept), "not a video");
        EXPECT_TRUE(fs::is_directory(root / "folder.mp4"));
        EXPECT_EQ(FilesUnder(root), std::vector<std::string>{kept.string()});
    }
}

} // namespace
