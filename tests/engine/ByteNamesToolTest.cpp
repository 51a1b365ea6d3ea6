// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// Both headless tools with file names that are not valid UTF-8: read, written under the
// derived name's bytes, and shown with U+FFFD in their lines.
#include "avlibs/FFmpegLoader.h"
#include "platform/FileNames.h"
#include "support/ByteNames.h"
#include "support/TestMedia.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace {

const std::string kShownByte = "\xef\xbf\xbd"; // U+FFFD

class ByteNamesToolTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }

    QTemporaryDir dir;
    std::string root = QFile::encodeName(dir.path()).toStdString();
    bytenames::TRemoveTree cleanup{root};

    static bool IsFileWithData(const std::string& path)
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 1000;
    }
};

TEST_F(ByteNamesToolTest, ProfileModeConvertsAndProbeReadsNamesOfAnyBytes)
{
    // The folders' names are not UTF-8 either: the whole path keeps its bytes.
    const std::string sources = root + "/src\xe9", outdir = root + "/out\xff";
    ASSERT_EQ(::mkdir(sources.c_str(), 0755), 0);
    const struct {
        std::string Base;  // the file's own bytes
        std::string Shown; // as the tools print it
    } names[] = {
        {"caf\xe9", "caf" + kShownByte},
        {"\xff\xfe", kShownByte + kShownByte},
        {"Gr\xc3\xbc\xc3\x9f" "e", "Gr\xc3\xbc\xc3\x9f" "e"},
    };
    std::vector<std::string> arguments{"--profile", "0", "--outdir", outdir, "--settings", root + "/none.ini"};
    for (const auto& name : names) {
        testmedia::WriteMediaFile(FileNameFromBytes(sources + "/" + name.Base + ".mp4"),
                                  testmedia::VideoWithTone("mp4", "mpeg4", "aac"));
        arguments.push_back(sources + "/" + name.Base + ".mp4");
    }
    arguments.push_back(sources + "/gone\xe9.mp4");
    const bytenames::TRun run = bytenames::RunProgram(QUOBO_CONVERT_TOOL, arguments, root);
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    const std::string shownSources = root + "/src" + kShownByte, shownOut = root + "/out" + kShownByte;
    std::vector<std::string> outputs;
    for (const auto& name : names) {
        outputs.push_back(outdir + "/" + name.Base + "_(new).flv");
        EXPECT_TRUE(IsFileWithData(outputs.back())) << name.Shown;
        const std::string line = shownSources + "/" + name.Shown + ".mp4 -> done: " + shownOut + "/" + name.Shown + "_(new).flv\n";
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << run.Out;
    }
    const std::string missing = shownSources + "/gone" + kShownByte + ".mp4 -> failed: No such file or directory\n";
    EXPECT_NE(run.Out.find(missing), std::string::npos) << run.Out;
    EXPECT_EQ(FolderEntries(FileNameFromBytes(outdir)).size(), 3) << "no part file is left";

    // The probe reads the outputs and the sources by their bytes.
    std::vector<std::string> probed = outputs;
    probed.push_back(sources + "/caf\xe9.mp4");
    probed.push_back(sources + "/gone\xe9.mp4");
    const bytenames::TRun probe = bytenames::RunProgram(QUOBO_PROBE_TOOL, probed, root);
    EXPECT_EQ(probe.ExitCode, 1);
    for (const auto& name : names)
        EXPECT_NE(probe.Out.find(shownOut + "/" + name.Shown + "_(new).flv\n  Container: flv\n"), std::string::npos)
            << probe.Out;
    EXPECT_NE(probe.Out.find(shownSources + "/caf" + kShownByte + ".mp4\n  Container: mov,mp4"), std::string::npos)
        << probe.Out;
    EXPECT_EQ(probe.Err, shownSources + "/gone" + kShownByte + ".mp4: No such file or directory\n");

    const bytenames::TRun text = bytenames::RunProgram(QUOBO_PROBE_TOOL, {"--text", outputs[0]}, root);
    EXPECT_EQ(text.ExitCode, 0) << text.Err;
    EXPECT_NE(text.Out.find("File Name: " + shownOut + "/caf" + kShownByte + "_(new).flv\n"), std::string::npos) << text.Out;
}

TEST_F(ByteNamesToolTest, FoldersFromTheSettingsFileAndHomeKeepTheirBytes)
{
    // The output folder comes from a settings file whose name and value are not UTF-8, or
    // from a home folder whose name is not: either way the files land under those bytes.
    const std::string source = root + "/clip.mp4";
    testmedia::WriteMediaFile(FileNameFromBytes(source), testmedia::VideoWithTone("mp4", "mpeg4", "aac"));
    const std::string home = root + "/h\xe9", settings = root + "/s\xe9.ini";
    ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
    {
        std::ofstream file(settings, std::ios::binary);
        file << "[settings]\nOutPutDir=" << root << "/out\xe9\n";
    }
    const struct {
        std::string Settings;
        std::string Folder; // where the output must land
    } cases[] = {
        {settings, root + "/out\xe9"},
        {root + "/none.ini", home + "/videoconverter"},
    };
    for (const auto& c : cases) {
        const bytenames::TRun run = bytenames::RunProgram(QUOBO_CONVERT_TOOL, {"--profile", "0", "--settings", c.Settings, source},
                                                          root, {"HOME=" + home});
        EXPECT_EQ(run.ExitCode, 0) << c.Folder << run.Out << run.Err;
        EXPECT_TRUE(IsFileWithData(c.Folder + "/clip_(new).flv")) << c.Folder << run.Out;
        EXPECT_NE(run.Out.find("-> done: " + DisplayText(c.Folder) + "/clip_(new).flv\n"), std::string::npos) << run.Out;
    }
}

} // namespace
