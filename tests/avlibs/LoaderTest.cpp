// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegLoader.h"

#include <QTemporaryDir>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// The nine library kinds, used by tests that must visit each one.
constexpr TLibraryKind kAllKinds[] = {
    TLibraryKind::lkAVCodec,    TLibraryKind::lkAVDevice, TLibraryKind::lkAVFilter,
    TLibraryKind::lkAVFormat,   TLibraryKind::lkAVUtil,   TLibraryKind::lkSWScale,
    TLibraryKind::lkSWResample, TLibraryKind::lkMSVCRT,   TLibraryKind::lkSDL};

// Converts the temporary folder's path to a std::string, as the loader takes.
std::string TempFolder(const QTemporaryDir& dir)
{
    return dir.path().toStdString();
}

// The file an entry point was bound from.
std::string FileOf(const void* address)
{
    // dladdr finds the loaded object that holds the address. An empty result means the address
    // could not be mapped.
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

// LAV_ALL_FUNCTIONS expands LAV_CHECK once per entry point, so this is true when at least one slot
// in lav is non-null.
bool AnySlotBound()
{
    bool any = false;
#define LAV_CHECK(name) any = any || lav::name != nullptr;
    LAV_ALL_FUNCTIONS(LAV_CHECK)
#undef LAV_CHECK
    return any;
}

// For each kind in the set, every slot in that kind's function list must be non-null. AVDevice and
// MSVCRT have no list here, so they add no condition.
bool AllSlotsBound(TLibraryKinds kinds)
{
    bool all = true;
#define LAV_CHECK(name) all = all && lav::name != nullptr;
    if (kinds.Contains(TLibraryKind::lkAVCodec)) { LAV_AVCODEC_FUNCTIONS(LAV_CHECK) }
    if (kinds.Contains(TLibraryKind::lkAVFilter)) { LAV_AVFILTER_FUNCTIONS(LAV_CHECK) }
    if (kinds.Contains(TLibraryKind::lkAVFormat)) { LAV_AVFORMAT_FUNCTIONS(LAV_CHECK) }
    if (kinds.Contains(TLibraryKind::lkAVUtil)) { LAV_AVUTIL_FUNCTIONS(LAV_CHECK) }
    if (kinds.Contains(TLibraryKind::lkSWScale)) { LAV_SWSCALE_FUNCTIONS(LAV_CHECK) }
    if (kinds.Contains(TLibraryKind::lkSWResample)) { LAV_SWRESAMPLE_FUNCTIONS(LAV_CHECK) }
    if (kinds.Contains(TLibraryKind::lkSDL)) { LAV_SDL_FUNCTIONS(LAV_CHECK) }
#undef LAV_CHECK
    return all;
}

// The loader is a single shared object reached through FFLoader(), so each test unloads the player
// set before and after. That way one test's loaded libraries cannot make another pass.
class LoaderTest : public ::testing::Test {
protected:
    // Each case starts from nothing loaded.
    void SetUp() override { FFLoader().UnloadLibraries(PlayerLibraries); }
    void TearDown() override { FFLoader().UnloadLibraries(PlayerLibraries); }
};
} // namespace

TEST(LoaderNames, FileNamesFollowTheSonames)
{
    // Each kind maps to one soname, with its major version in the name. lkMSVCRT maps to the C
    // library.
    const std::pair<TLibraryKind, const char*> cases[] = {
        {TLibraryKind::lkAVCodec, "libavcodec.so.59"},
        {TLibraryKind::lkAVDevice, "libavdevice.so.59"},
        {TLibraryKind::lkAVFilter, "libavfilter.so.8"},
        {TLibraryKind::lkAVFormat, "libavformat.so.59"},
        {TLibraryKind::lkAVUtil, "libavutil.so.57"},
        {TLibraryKind::lkSWScale, "libswscale.so.6"},
        {TLibraryKind::lkSWResample, "libswresample.so.4"},
        {TLibraryKind::lkMSVCRT, "libc.so.6"},
        {TLibraryKind::lkSDL, "libSDL2-2.0.so.0"},
    };
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(TFFmpegLoader::LibFileName(kind), name);
}

TEST(LoaderNames, LibrarySetsHoldTheirMembers)
{
    for (TLibraryKind kind : kAllKinds) {
        // The converter set lacks AVDevice and SDL; the player set lacks only AVDevice. So the
        // player set holds the converter set plus SDL.
        const bool converter = kind != TLibraryKind::lkAVDevice && kind != TLibraryKind::lkSDL;
        EXPECT_EQ(ConverterLibraries.Contains(kind), converter) << static_cast<int>(kind);
        EXPECT_EQ(PlayerLibraries.Contains(kind), kind != TLibraryKind::lkAVDevice)
            << static_cast<int>(kind);
    }
}

TEST_F(LoaderTest, LoadsThroughTheOrdinarySearchWhenTheFolderHasNoCopy)
{
    QTemporaryDir empty;
    const fs::path before = fs::current_path();
    // The folder is empty, so each library must come from the ordinary search. The current
    // directory is checked afterwards, which shows the loader does not change it to do this.
    ASSERT_TRUE(LoadAVLib(PlayerLibraries, TempFolder(empty))) << FFLoader().LastError();
    EXPECT_TRUE(AVLibLoaded(PlayerLibraries));
    // Loading the player set also satisfies the converter set, since the converter set is
    // contained in it.
    EXPECT_TRUE(AVLibLoaded(ConverterLibraries));
    EXPECT_FALSE(FFLoader().LibLoaded(TLibraryKind::lkAVDevice));
    EXPECT_TRUE(AllSlotsBound(PlayerLibraries));
    EXPECT_EQ(fs::current_path(), before);
    // The folder is stored with a trailing slash, so library names can be appended directly.
    EXPECT_EQ(FFLoader().LibraryPath(), TempFolder(empty) + "/");
    // The slots reach the real libraries.
    EXPECT_EQ(lav::avcodec_version() >> 16, unsigned{LIBAVCODEC_VERSION_MAJOR});
    EXPECT_NE(lav::avcodec_find_decoder(AV_CODEC_ID_MPEG4), nullptr);
}

TEST_F(LoaderTest, PrefersTheCopyInTheLibraryFolder)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // canonical resolves the soname symlink, so the folder gets a copy of the real file rather
    // than a link back to the system one.
    for (const char* name : {"libavutil.so.57", "libswscale.so.6"})
        fs::copy_file(fs::canonical(fs::path("/usr/lib/x86_64-linux-gnu") / name), folder / name);

    ASSERT_TRUE(LoadAVLib(ConverterLibraries, folder.string())) << FFLoader().LastError();
    EXPECT_EQ(fs::path(FileOf(reinterpret_cast<void*>(lav::sws_scale))).parent_path(), folder);
    EXPECT_EQ(fs::path(FileOf(reinterpret_cast<void*>(lav::av_malloc))).parent_path(), folder);
    // avcodec has no copy in the folder, so it comes from elsewhere. Each library is looked up on
    // its own.
    EXPECT_NE(fs::path(FileOf(reinterpret_cast<void*>(lav::avcodec_open2))).parent_path(), folder);
}

TEST_F(LoaderTest, BrokenLibraryInTheFolderFailsWithItsPath)
{
    QTemporaryDir dir;
    const std::string path = TempFolder(dir) + "/libavcodec.so.59";
    // A file with the right soname but no library in it.
    std::ofstream(path) << "not a library\n";

    EXPECT_FALSE(LoadAVLib(ConverterLibraries, TempFolder(dir)));
    const std::string error = FFLoader().LastError();
    // rfind at position 0 tests for a prefix. The message must begin with the full path of the
    // broken file.
    EXPECT_EQ(error.rfind("Load library " + path + " error: ", 0), 0u) << error;
    // Text follows the prefix, so the loader's own reason is appended.
    EXPECT_GT(error.size(), ("Load library " + path + " error: ").size());
    EXPECT_FALSE(AVLibLoaded(ConverterLibraries));
    EXPECT_FALSE(AnySlotBound());
}

TEST_F(LoaderTest, MissingEntryPointNamesFunctionAndLibrary)
{
    // The folder set at build time holds a libavcodec without avcodec_configuration, as the
    // expected message shows.
    EXPECT_FALSE(LoadAVLib(ConverterLibraries, QUOBO_STUB_MISSING_ENTRY_DIR));
    const std::string error = FFLoader().LastError();
    EXPECT_EQ(error.rfind("Load function avcodec_configuration@libavcodec.so.59 error: ", 0), 0u)
        << error;
    EXPECT_NE(error.find("undefined symbol"), std::string::npos) << error;
    // A library whose entry point fails to bind is not left counted as loaded, and no other slot
    // stays bound.
    EXPECT_FALSE(FFLoader().LibLoaded(TLibraryKind::lkAVCodec));
    EXPECT_FALSE(AnySlotBound());
}

TEST_F(LoaderTest, WrongMajorVersionFailsAndUnloadsWhatOthersLoaded)
{
    // The player's set is loaded first; the converter's attempt then meets an old library.
    FFLoader().SetLibraryPath("");
    ASSERT_TRUE(FFLoader().LoadLibraries({TLibraryKind::lkSDL, TLibraryKind::lkAVCodec}));

    // The folder's libswresample reports major version 3 where 4 is required. This failure must
    // also undo SDL and AVCodec, which were loaded before.
    EXPECT_FALSE(LoadAVLib(PlayerLibraries, QUOBO_STUB_OLD_RESAMPLE_DIR));
    EXPECT_EQ(FFLoader().LastError(), "Load library " QUOBO_STUB_OLD_RESAMPLE_DIR
                                      "/libswresample.so.4 error: version 3 found, 4 required");
    for (TLibraryKind kind : kAllKinds)
        EXPECT_FALSE(FFLoader().LibLoaded(kind)) << static_cast<int>(kind);
    EXPECT_FALSE(AnySlotBound());

    // A later attempt from a sound folder succeeds again.
    QTemporaryDir empty;
    // After the full unload, a sound folder loads the whole set again.
    EXPECT_TRUE(LoadAVLib(PlayerLibraries, TempFolder(empty))) << FFLoader().LastError();
}

TEST_F(LoaderTest, SecondLoadLoadsNothingAgain)
{
    ASSERT_TRUE(LoadAVLib(PlayerLibraries, ""));
    const auto open = lav::avcodec_open2;
    // The state from the first load is kept, so the test can show that the second call changes
    // neither slots nor error.
    const std::string error = FFLoader().LastError();

    // Even a folder with a broken copy is not looked at once the set is loaded.
    QTemporaryDir dir;
    std::ofstream(TempFolder(dir) + "/libavcodec.so.59") << "broken";
    // The converter set is already loaded as part of the player set, so the broken copy is never
    // opened and the call succeeds.
    EXPECT_TRUE(LoadAVLib(ConverterLibraries, TempFolder(dir)));
    EXPECT_EQ(lav::avcodec_open2, open);
    EXPECT_EQ(FFLoader().LastError(), error);
}

TEST_F(LoaderTest, UnloadClearsSlotsOfThatLibraryOnly)
{
    ASSERT_TRUE(LoadAVLib(PlayerLibraries, ""));
    // Only swscale is unloaded; its slots go to null while the other libraries' slots stay bound.
    FFLoader().UnloadLib(TLibraryKind::lkSWScale);
    EXPECT_EQ(lav::sws_scale, nullptr);
    EXPECT_NE(lav::avcodec_open2, nullptr);
    // A set with one member unloaded no longer counts as loaded.
    EXPECT_FALSE(AVLibLoaded(ConverterLibraries));
    EXPECT_TRUE(FFLoader().LibLoaded(TLibraryKind::lkAVCodec));
}
