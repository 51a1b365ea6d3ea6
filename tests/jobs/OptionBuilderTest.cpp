// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "jobs/OptionBuilder.h"
#include "jobs/OutputNaming.h"
#include "jobs/SizeTarget.h"
#include "support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Fixture giving each test its own temporary directory with two ini files and fake message boxes.
// The settings file holds the user's values per profile section; the profiles file holds each
// profile's format and extension. Tests preload messages.Answers and read what was shown from
// messages.Shown.
class OptionBuilderTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so dir has to come before settings and
    // profiles, whose initialisers call dir.filePath.
    QTemporaryDir dir;
    TIniFile settings{dir.filePath("settings.ini")};
    TIniFile profiles{dir.filePath("profiles.ini")};
    TFakeMessageBoxes messages;

    // Profile 7 with the given user values; unlisted keys are absent.
    void Profile(const QString& format, const std::map<QString, QString>& para)
    {
        // The format goes into the profiles file and the user values into settings, both under
        // formatInfo7, which matches the code 7 that Build passes. Profile only writes; it never
        // clears. A key written by an earlier call in the same test stays in force unless it is
        // written again.
        profiles.WriteString("formatInfo7", "Format", format);
        for (const auto& [key, value] : para)
            settings.WriteString("formatInfo7", key, value);
    }

    struct TResult {
        TOutputOptions Out;
        TInputOptions In;
    };
    // Builds with a default row, or with a copy of the given one, under the given zoom mode. By
    // default the zoom is "lbox", so the default case pads rather than stretches.
    TResult Build(const TSourcePicture& source, const QString& zoom = "lbox", const TlvFilesRecord* row = nullptr)
    {
        // The caller's row is copied, so setting ZoomMode never alters a record that a loop shares
        // across its cases.
        TlvFilesRecord record = row ? *row : TlvFilesRecord{};
        record.ZoomMode = zoom;
        TResult r;
        // TProfileValues::Read runs on every Build, so a settings value written between two builds
        // in one test takes effect on the next build.
        TOptionBuilder(TProfileValues::Read(settings, "7"), profiles, messages).BuildJobOptions(record, 7, r.Out, source, r.In);
        return r;
    }
};

// The fourth value is the bit rate that "as source" takes (800000 in
// AsSourceValuesTakeTheSources). A first value of 0 with -1 elsewhere is how
// AudioOnlyProfilesAndSourcesWithoutVideo describes a source without video.
const TSourcePicture k640x360{1, 640, 360, 800000};

// The source is 640x360 (16:9) and the profile is 320x240. Fitting by width halves it to 320x180,
// leaving (240 - 180) / 2 = 30 lines of bars above and below, hence pad=320:240:0:30. The rates
// the profile leaves unset come out as 512000, 29.97, 128000 and 44100 Hz with 2 channels, and a
// volume of -1.
TEST_F(OptionBuilderTest, LetterboxWorkedExample)
{
    Profile("mp4", {{"paraVideoEncoder", "mpeg4"}, {"paraVideoSize", "320x240"}, {"paraAudioEncoder", "aac"}});
    const TResult r = Build(k640x360);
    EXPECT_EQ(r.Out.FrameSize, "320x180");
    EXPECT_EQ(r.Out.FrameAspectRatio, "320:180");
    EXPECT_EQ(r.Out.VideoFilters, "pad=320:240:0:30,setsar=1/1");
    EXPECT_EQ(r.Out.VideoCodec, "mpeg4");
    EXPECT_EQ(r.Out.VideoBitrate, 512000);
    EXPECT_EQ(r.Out.FrameRate, "29.97");
    EXPECT_EQ(r.Out.AudioCodec, "aac");
    EXPECT_EQ(r.Out.AudioBitrate, 128000);
    EXPECT_EQ(r.Out.AudioSampleRate, 44100);
    EXPECT_EQ(r.Out.AudioChannels, 2);
    EXPECT_EQ(r.Out.AudioVolume, -1);
    EXPECT_EQ(r.Out.CropTop, 0);
}

// Full stretches to the profile size and hands any crop on as CropTop/CropLeft. Letterbox with a
// crop puts the crop into the filter chain instead: 640-40 by 360-20 gives crop=20:10:600:340, and
// FrameSize is left empty. Pan on 640x360 keeps 360*4/3 = 480 columns and cuts (640-480)/2 = 80
// from the left. An unknown zoom sets no size, aspect or filters.
TEST_F(OptionBuilderTest, ZoomModesWithAndWithoutCrop)
{
    Profile("avi", {{"paraVideoEncoder", "mpeg4"}, {"paraVideoSize", "320x240"}});
    TlvFilesRecord cropped;
    cropped.CropTop = 10;
    cropped.CropBottom = 10;
    cropped.CropLeft = 20;
    cropped.CropRight = 20;
    struct TCase {
        const char* Zoom;
        bool Crop;
        std::string Size, Aspect, Filters;
        int CropTop, CropLeft;
    };
    const TCase cases[] = {
        {"full", false, "320x240", "320:240", "setsar=1/1", 0, 0},
        {"full", true, "320x240", "320:240", "setsar=1/1", 10, 20},
        {"lbox", true, "", "320:180", "crop=20:10:600:340,scale=320:180,pad=320:240:0:30,setsar=1/1", 0, 0},
        {"pan", false, "320x240", "320:240", "setsar=1/1", 0, 80},
        {"center", false, "320x180", "320:240", "pad=320:240:0:30:black,setsar=1/1", 0, 0},
        {"unknown", false, "", "", "", 0, 0},
    };
    // SCOPED_TRACE names the zoom, and "cropped" where it applies, in every failure of that
    // iteration.
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Zoom) + (c.Crop ? " cropped" : ""));
        const TResult r = Build(k640x360, c.Zoom, c.Crop ? &cropped : nullptr);
        EXPECT_EQ(r.Out.FrameSize, c.Size);
        EXPECT_EQ(r.Out.FrameAspectRatio, c.Aspect);
        EXPECT_EQ(r.Out.VideoFilters, c.Filters);
        EXPECT_EQ(r.Out.CropTop, c.CropTop);
        EXPECT_EQ(r.Out.CropLeft, c.CropLeft);
        EXPECT_EQ(r.Out.FileFormat, "avi");
    }
}

// Pan and scan leaves a 4:3 picture whichever way the source is too wide or too tall, and centre
// fits the whole picture between bars whether it is shrunk or enlarged.
TEST_F(OptionBuilderTest, PanCutsToFourByThreeAndCentreFitsBothWays)
{
    Profile("avi", {{"paraVideoEncoder", "mpeg4"}, {"paraVideoSize", "640x480"}});
    const TResult tall = Build(TSourcePicture{1, 360, 640, 800000}, "pan");
    EXPECT_EQ(tall.Out.CropTop, 184); // (640 - 360 * 3 / 4) / 2, made even
    EXPECT_EQ(tall.Out.CropLeft, 0);
    // 320x180 is enlarged into 640x480 by width to 640x360. That leaves (480-360)/2 = 60 lines of
    // black bars above and below.
    const TResult enlarged = Build(TSourcePicture{1, 320, 180, 800000}, "center");
    EXPECT_EQ(enlarged.Out.FrameSize, "640x360");
    EXPECT_EQ(enlarged.Out.VideoFilters, "pad=640:480:0:60:black,setsar=1/1");
    // A square 240x240 is fitted by height to 480x480. The bars then go at the sides: (640-480)/2
    // = 80.
    const TResult narrow = Build(TSourcePicture{1, 240, 240, 800000}, "center");
    EXPECT_EQ(narrow.Out.FrameSize, "480x480");
    EXPECT_EQ(narrow.Out.VideoFilters, "pad=640:480:80:0:black,setsar=1/1");
}

// When the fitted size already equals the profile size, the pad filter is still emitted, with zero
// offsets.
TEST_F(OptionBuilderTest, EqualSizesGiveNoBars)
{
    Profile("mp4", {{"paraVideoEncoder", "mpeg4"}, {"paraVideoSize", "640x360"}});
    const TResult r = Build(k640x360, "lbox");
    EXPECT_EQ(r.Out.FrameSize, "640x360");
    EXPECT_EQ(r.Out.VideoFilters, "pad=640:360:0:0,setsar=1/1");
}

// With h263 the asked size is replaced as the table shows. 320x240 becomes 352x288 and 800x600
// becomes 704x576, while 176x144 and 128x96 are kept.
TEST_F(OptionBuilderTest, H263SizesSnapToTheCodecsSizes)
{
    const struct {
        const char* Asked;
        const char* Result;
    } cases[] = {{"320x240", "352x288"}, {"800x600", "704x576"}, {"176x144", "176x144"}, {"128x96", "128x96"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Asked);
        Profile("3gp", {{"paraVideoEncoder", "h263"}, {"paraVideoSize", c.Asked}});
        EXPECT_EQ(Build(k640x360, "full").Out.FrameSize, c.Result);
    }
}

// Each malformed size (the text "null", an upper-case X, a missing height) raises one question.
// Answering yes gives 320x240; answering no leaves the source's 640x360. Shown is cleared before
// each size so the count is per size.
TEST_F(OptionBuilderTest, UnusableSizeAsksOnce)
{
    for (const char* size : {"null", "320X240", "320x"}) {
        SCOPED_TRACE(size);
        Profile("mp4", {{"paraVideoEncoder", "mpeg4"}, {"paraVideoSize", size}});
        messages.Shown.clear();
        messages.Answers = {TMsgResult::mrYes};
        EXPECT_EQ(Build(k640x360, "full").Out.FrameSize, "320x240");
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Text, "Error output Video Size.Use the default size 320x240?");
        messages.Answers = {TMsgResult::mrNo};
        EXPECT_EQ(Build(k640x360, "full").Out.FrameSize, "640x360");
    }
}

// "as source" takes the source's frame size and bit rate. The frame rate, channels, sample rate
// and audio bit rate are instead left empty or -1.
TEST_F(OptionBuilderTest, AsSourceValuesTakeTheSources)
{
    Profile("flv", {{"paraVideoEncoder", "flv"},
                    {"paraVideoSize", "as source"},
                    {"paraVideoBitRate", "as source"},
                    {"paraFrameRate", "as source"},
                    {"paraChannel", "as source"},
                    {"paraSampleRate", "as source"},
                    {"paraAudioBitRate", "as source"},
                    {"paraAudioEncoder", "libmp3lame"}});
    const TResult r = Build(k640x360, "full");
    EXPECT_EQ(r.Out.VideoCodec, ""); // not one of the named encoders: the container's own
    EXPECT_EQ(r.Out.FrameSize, "640x360");
    EXPECT_EQ(r.Out.VideoBitrate, 800000);
    EXPECT_EQ(r.Out.FrameRate, "");
    EXPECT_EQ(r.Out.AudioChannels, -1);
    EXPECT_EQ(r.Out.AudioSampleRate, -1);
    EXPECT_EQ(r.Out.AudioBitrate, -1);
    EXPECT_EQ(r.Out.FileFormat, "flv");
}

// A profile without a video encoder turns off video and subtitles. It also puts vn=1 into the
// input options. Bit rates are read in kbit/s and may be fractional: "12.2" gives 12200.
TEST_F(OptionBuilderTest, AudioOnlyProfilesAndSourcesWithoutVideo)
{
    Profile("mp3", {{"paraAudioEncoder", "libmp3lame"}, {"paraAudioBitRate", "12.2"}, {"paraChannel", "1"}});
    TResult r = Build(k640x360);
    EXPECT_TRUE(r.Out.DisableVideo);
    EXPECT_TRUE(r.Out.DisableSubtitle);
    EXPECT_EQ(r.In.ExtOptions, "vn=1");
    EXPECT_EQ(r.Out.AudioCodec, "libmp3lame");
    EXPECT_EQ(r.Out.AudioBitrate, 12200);
    EXPECT_EQ(r.Out.AudioChannels, 1);

    // Now a video encoder and a bad size are added, but the source has no video. Video is turned
    // off without the size question, and no input option is set.
    settings.WriteString("formatInfo7", "paraVideoEncoder", "mpeg4");
    settings.WriteString("formatInfo7", "paraVideoSize", "null");
    messages.Shown.clear();
    r = Build(TSourcePicture{0, -1, -1, -1});
    EXPECT_TRUE(r.Out.DisableVideo);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(r.In.ExtOptions, "");
    EXPECT_EQ(r.Out.AudioCodec, "libmp3lame");
}

// ntsc-dvd gives TargetType 3 and NormType 2, and flags the 16:9 source as "16:9" even under an
// unknown zoom. pal-vcd gives 1 and 1. mpeg2video in mpegts also gives TargetType 3, yet keeps
// mpegts as the file format.
TEST_F(OptionBuilderTest, TargetsAndMpeg2OutsideDvd)
{
    Profile("ntsc-dvd", {{"paraVideoEncoder", "mpeg2video"}, {"paraVideoSize", "720x480"}});
    TResult r = Build(k640x360, "unknown");
    EXPECT_EQ(r.Out.TargetType, 3);
    EXPECT_EQ(r.Out.NormType, 2);
    EXPECT_EQ(r.Out.FrameAspectRatio, "16:9");
    Profile("pal-vcd", {{"paraVideoEncoder", "mpeg1video"}});
    r = Build(k640x360, "unknown");
    EXPECT_EQ(r.Out.TargetType, 1);
    EXPECT_EQ(r.Out.NormType, 1);
    Profile("mpegts", {{"paraVideoEncoder", "mpeg2video"}});
    r = Build(k640x360, "unknown");
    EXPECT_EQ(r.Out.TargetType, 3);
    EXPECT_EQ(r.Out.FileFormat, "mpegts");
}

// For each of these four formats the x264 preset name is "libx264-" followed by the format.
TEST_F(OptionBuilderTest, X264PresetFollowsTheDevice)
{
    for (const auto& [format, preset] : {std::pair{"psp", "libx264-psp"}, {"ipod", "libx264-ipod"},
                                         {"ps3", "libx264-ps3"}, {"mp4", "libx264-mp4"}}) {
        Profile(format, {{"paraVideoEncoder", "libx264"}});
        EXPECT_EQ(Build(k640x360, "full").Out.VideoPreset, preset) << format;
    }
}

// The modern formats' encoders get their speed and picture settings, H.265 in MP4 the tag its
// players look for.
TEST_F(OptionBuilderTest, ModernVideoEncodersGetTheirSettings)
{
    struct TCase {
        const char* Encoder;
        const char* Ext;
        std::string Lines, Tag;
    };
    const TCase cases[] = {
        {"libx265", "mp4", "pix_fmt=yuv420p\npreset=fast\nx265-params=log-level=error", "hvc1"},
        {"libx265", "mkv", "pix_fmt=yuv420p\npreset=fast\nx265-params=log-level=error", ""},
        {"libvpx-vp9", "webm", "pix_fmt=yuv420p\ndeadline=good\ncpu-used=5\nrow-mt=1", ""},
        {"libsvtav1", "webm", "pix_fmt=yuv420p\npreset=7", ""},
        {"libsvtav1", "mkv", "pix_fmt=yuv420p\npreset=7", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Encoder) + " " + c.Ext);
        // The extension lives in the profiles file and is rewritten per case. Only the mp4 case
        // expects the hvc1 tag for libx265.
        profiles.WriteString("formatInfo7", "FileExt", c.Ext);
        Profile("null", {{"paraVideoEncoder", c.Encoder}, {"paraVideoSize", "1280x720"}, {"paraVideoBitRate", "2000"}});
        const TResult r = Build(k640x360, "full");
        EXPECT_EQ(r.Out.VideoCodec, c.Encoder);
        EXPECT_EQ(r.Out.ExtOptions, c.Lines);
        EXPECT_EQ(r.Out.VideoTag, c.Tag);
        EXPECT_EQ(r.Out.VideoBitrate, 2000000);
        EXPECT_EQ(r.Out.FrameSize, "1280x720");
        EXPECT_EQ(r.Out.FileFormat, ""); // the container goes by the extension
    }
}

// Opus codes five sample rates: others, and the source's, become full band. Lossless FLAC
// takes no bit rate, in a video profile or on its own.
TEST_F(OptionBuilderTest, OpusRatesAndLosslessFlac)
{
    // Opus rates 44100, 32000 and "as source" become 48000, while 24000 and 8000 stay. FLAC gets a
    // bit rate of -1 whatever was asked. The aac row shows that 32000 is kept for other encoders.
    // An empty Video makes the profile audio-only.
    const struct {
        const char* Video;
        const char* Audio;
        const char* Rate;
        int32_t SampleRate, BitRate;
    } cases[] = {
        {"", "libopus", "44100", 48000, 128000},    {"", "libopus", "24000", 24000, 128000},
        {"", "libopus", "as source", 48000, 128000}, {"libsvtav1", "libopus", "32000", 48000, 128000},
        {"libsvtav1", "libopus", "8000", 8000, 128000}, {"", "libflac", "as source", -1, -1},
        {"libsvtav1", "libflac", "96000", 96000, -1},  {"", "aac", "32000", 32000, 128000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Audio) + " " + c.Rate + (*c.Video ? " with video" : ""));
        Profile("null", {{"paraVideoEncoder", c.Video}, {"paraVideoSize", "320x240"}, {"paraAudioEncoder", c.Audio},
                         {"paraSampleRate", c.Rate}, {"paraAudioBitRate", "128"}});
        const TResult r = Build(k640x360, "full");
        EXPECT_EQ(r.Out.AudioCodec, c.Audio);
        EXPECT_EQ(r.Out.AudioSampleRate, c.SampleRate);
        EXPECT_EQ(r.Out.AudioBitrate, c.BitRate);
    }
}

// 2147484 kbit/s is 2147484000 bit/s, above INT32_MAX (2147483647). The result must saturate
// there.
TEST_F(OptionBuilderTest, BitRatesBeyond32BitsAreCappedNotOverflowed)
{
    // 2147484 kbit/s is more bits per second than an int holds.
    Profile("mp4", {{"paraVideoEncoder", "mpeg4"}, {"paraVideoBitRate", "2147484"}, {"paraAudioBitRate", "2147484"}});
    const TResult r = Build(k640x360, "full");
    EXPECT_EQ(r.Out.VideoBitrate, INT32_MAX);
    EXPECT_EQ(r.Out.AudioBitrate, INT32_MAX);
}

// The bad volume surfaces as a std::runtime_error out of Build. Its text names the value, the
// section and the key.
TEST_F(OptionBuilderTest, BadVolumeIsNamed)
{
    Profile("mp4", {{"paraVideoEncoder", "mpeg4"}, {"paraVolume", "loud"}});
    try {
        Build(k640x360, "full");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'loud' is not a valid volume (section formatInfo7, key paraVolume)");
    }
}

// The stored output directory has no trailing slash. The namer adds one and creates the directory.
// The first free name is base_(new)ext; existing files push it on to _(new_1) and _(new_2).
// Reserve counts a name as taken with no file on disk, so even a source from another directory
// moves on to _3. A different suffix such as "_ipod.flv" starts its own count at _(new).
TEST(OutputNamingTest, TakenNamesGetTheNextNumber)
{
    QTemporaryDir dir;
    TIniFile settings(dir.filePath("s.ini"));
    settings.WriteString("settings", "OutPutDir", dir.filePath("out")); // no trailing "/"
    TFakeMessageBoxes messages;
    TOutputNamer namer(settings, messages);
    const QString out = dir.filePath("out/");
    EXPECT_EQ(namer.MakeOutputFileName("/src/clip.mov", ".flv"), out + "clip_(new).flv");
    EXPECT_TRUE(QDir(out).exists());
    for (const char* name : {"clip_(new).flv", "clip_(new_1).flv"}) {
        QFile f(out + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString next = namer.MakeOutputFileName("/src/clip.mov", ".flv");
    EXPECT_EQ(next, out + "clip_(new_2).flv");
    // Two rows with the same base name in one batch get distinct names.
    namer.Reserve(next);
    EXPECT_EQ(namer.MakeOutputFileName("/other/clip.avi", ".flv"), out + "clip_(new_3).flv");
    EXPECT_EQ(namer.MakeOutputFileName("/src/clip.mov", "_ipod.flv"), out + "clip_(new)_ipod.flv");
    EXPECT_TRUE(messages.Shown.empty());
}

TEST(OutputNamingTest, ThreadsReservingAtOnceGetDistinctNames)
{
    QTemporaryDir dir;
    // Here the namer is built from the directory alone. ReserveOutputFileName picks and reserves
    // in one call.
    TOutputNamer namer(dir.filePath("out"));
    std::vector<QString> names[2];
    auto reserve = [&](std::vector<QString>& mine) {
        for (int i = 0; i < 200; ++i)
            mine.push_back(namer.ReserveOutputFileName("/src/clip.wav", ".mp3"));
    };
    // Each thread appends only to its own vector. The set afterwards must hold all 2 × 200 = 400
    // names, so any name handed out twice lowers the count.
    std::thread other(reserve, std::ref(names[1]));
    reserve(names[0]);
    other.join();
    QSet<QString> all;
    for (const auto& mine : names)
        for (const QString& name : mine)
            all.insert(name);
    EXPECT_EQ(all.size(), 400);
}

} // namespace

namespace {

// The H.264 extras of a profile reach the encoder after its preset, and a rate cap below the
// target is raised so that the target stays reachable.
TEST_F(OptionBuilderTest, H264ExtrasAndRateCap)
{
    // The target is 768 kbit/s, so the lowest cap kept is 1.5 × 768000 = 1152000. A cap of 768 is
    // raised to that, and its 1536 buffer is raised in proportion to 2304000. Level 13 with
    // cabac=0 brings bframes=0:8x8dct=0:weightp=0, while cabac=1 adds nothing. A GOP of 0 gives
    // -1.
    struct TCase {
        std::map<QString, QString> Extras;
        std::string Lines;
        int32_t MaxRate, BufSize, Gop;
    };
    const TCase cases[] = {
        // iPod-like: level 1.3, no arithmetic coder, cap above the 768k target.
        {{{"paraLevel", "13"}, {"paraCoder", "0"}, {"paraMaxBitrate", "1152"}, {"paraBufferSize", "2304"},
          {"paraGop", "250"}},
         "x264-params=level=13:cabac=0:bframes=0:8x8dct=0:weightp=0", 1152000, 2304000, 250},
        // Cap below 1.5 times the target: raised, the buffer in proportion.
        {{{"paraLevel", "40"}, {"paraCoder", "1"}, {"paraMaxBitrate", "768"}, {"paraBufferSize", "1536"}},
         "x264-params=level=40:cabac=1", 1152000, 2304000, -1},
        // No extras: the preset's cap would still bite, so a cap and buffer are given.
        {{}, "", 1152000, 2304000, -1},
        // Malformed values are left out; bit-exact is a flag of its own.
        {{{"paraLevel", "abc"}, {"paraCoder", "-1"}, {"paraGop", "0"}, {"paraBitExact", "TRUE"}},
         "flags=+bitexact", 1152000, 2304000, -1},
    };
    for (const TCase& c : cases) {
        // Every extra key starts empty, so a value written by an earlier case is overwritten
        // rather than left in the settings file.
        std::map<QString, QString> para = {{"paraLevel", ""}, {"paraCoder", ""}, {"paraMaxBitrate", ""},
                                           {"paraBufferSize", ""}, {"paraGop", ""}, {"paraBitExact", ""}};
        // insert leaves keys that are already present untouched, and all six extras are present as
        // empty strings. The loop below is what puts the case's values in.
        para.insert(c.Extras.begin(), c.Extras.end());
        for (const auto& [key, value] : c.Extras)
            para[key] = value;
        para["paraVideoEncoder"] = "libx264";
        para["paraVideoSize"] = "320x240";
        para["paraVideoBitRate"] = "768";
        Profile("ipod", para);
        const TResult r = Build(k640x360);
        SCOPED_TRACE(c.Lines);
        EXPECT_EQ(r.Out.VideoPreset, "libx264-ipod");
        // The expected options always begin with pix_fmt=yuv420p, with the case's line, if any,
        // after a newline.
        EXPECT_EQ(r.Out.ExtOptions, "pix_fmt=yuv420p" + (c.Lines.empty() ? "" : "\n" + c.Lines));
        EXPECT_EQ(r.Out.VideoMaxRate, c.MaxRate);
        EXPECT_EQ(r.Out.VideoBufSize, c.BufSize);
        EXPECT_EQ(r.Out.GOPSize, c.Gop);
    }

    // Other encoders: one second's worth of the target as the tolerance.
    Profile("avi", {{"paraVideoEncoder", "mpeg4"}, {"paraVideoSize", "320x240"}, {"paraVideoBitRate", "768"}});
    // 768 kbit/s gives a tolerance of 768000 bits.
    EXPECT_EQ(Build(k640x360).Out.VideoBitrateTolerance, 768000);
}

// Turned and anamorphic sources are fitted by the shape they are shown in; disc frames take the
// 4:3 or 16:9 flag nearer that shape where the disc allows it; lossless encoders keep the
// source's pictures, every other one gets 8-bit 4:2:0.
TEST_F(OptionBuilderTest, PicturesAreFittedByTheirShownShape)
{
    struct TCase {
        const char* Name;
        const char* Format;
        const char* Size;
        TSourcePicture Source;
        std::string FrameSize, Aspect, Filters;
    };
    // The fifth value is the sample aspect and the sixth a turn in degrees. Turned by 90, the
    // 320x180 portrait is shown as 180x320. Fitting that into 320x240 by height gives 135 columns,
    // made even to 136, with (320-136)/2 = 92 columns of bars.
    const TSourcePicture portrait{1, 320, 180, 800000, 1.0, 90};
    const TSourcePicture wideDvd{1, 720, 480, 800000, 32.0 / 27.0, 0};
    const TSourcePicture narrowDvd{1, 720, 480, 800000, 8.0 / 9.0, 0};
    // The 32/27 source is 720*32/27 ≈ 853 shown columns, made even to 852 as source; likewise
    // 1917x1079 becomes 1916x1078. Disc frames keep their stored size and carry the pixel shape in
    // setsar instead.
    const TCase cases[] = {
        {"turned into 4:3", "mp4", "320x240", portrait, "136x240", "136:240", "pad=320:240:92:0,setsar=1/1"},
        {"turned as source", "mp4", "as source", portrait, "180x320", "180:320", "pad=180:320:0:0,setsar=1/1"},
        {"odd as source", "mp4", "as source", {1, 1917, 1079, 800000}, "1916x1078", "1916:1078",
         "pad=1916:1078:0:0,setsar=1/1"},
        {"anamorphic into 4:3", "mp4", "320x240", wideDvd, "320x180", "320:180", "pad=320:240:0:30,setsar=1/1"},
        {"anamorphic as source", "mp4", "as source", wideDvd, "852x480", "852:480", "pad=852:480:0:0,setsar=1/1"},
        {"wide onto DVD", "ntsc-dvd", "720x480", wideDvd, "720x480", "16:9", "pad=720:480:0:0,setsar=32/27"},
        {"narrow onto DVD", "ntsc-dvd", "720x480", narrowDvd, "720x480", "4:3", "pad=720:480:0:0,setsar=8/9"},
        {"square 16:9 onto PAL DVD", "pal-dvd", "720x576", {1, 1280, 720, 800000}, "720x576", "16:9",
         "pad=720:576:0:0,setsar=64/45"},
        {"wide onto half-width DVD", "ntsc-dvd", "352x480", wideDvd, "352x360", "16:9", "pad=352:480:0:60,setsar=20/11"},
        {"wide onto VCD", "ntsc-vcd", "352x240", wideDvd, "352x180", "16:9", "pad=352:240:0:30,setsar=10/11"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Profile(c.Format, {{"paraVideoEncoder", "mpeg2video"}, {"paraVideoSize", c.Size}});
        const TResult r = Build(c.Source);
        EXPECT_EQ(r.Out.FrameSize, c.FrameSize);
        EXPECT_EQ(r.Out.FrameAspectRatio, c.Aspect);
        EXPECT_EQ(r.Out.VideoFilters, c.Filters);
        EXPECT_EQ(r.Out.ExtOptions, "pix_fmt=yuv420p");
    }
    Profile("avi", {{"paraVideoEncoder", "huffyuv"}, {"paraVideoSize", "320x240"}});
    // huffyuv gets no options at all, not even the pixel format.
    EXPECT_EQ(Build(k640x360).Out.ExtOptions, "");
}

} // namespace

namespace {

// The quality mode gives each encoder its own scale's option (its default when the stored
// value is missing or off the scale) and no bit rate; the bit rate mode stays as it was.
TEST_F(OptionBuilderTest, QualityModeGivesEachEncoderItsScale)
{
    // An empty quality takes the encoder's default: crf=23 for x264, crf=33 with b=0 for VP9,
    // qscale=4 for mpeg4. 99 for x265 is clamped to 51. The check only looks for the line, so
    // other option lines may come with it. The 900 kbit/s stored bit rate is ignored, leaving bit
    // rate and cap at -1.
    const struct {
        const char* Encoder;
        const char* Quality;
        std::string Line;
    } cases[] = {
        {"libx264", "20", "crf=20"},     {"libx264", "", "crf=23"},   {"libx265", "99", "crf=51"},
        {"libvpx-vp9", "", "crf=33\nb=0"}, {"libsvtav1", "40", "crf=40"}, {"mpeg4", "", "qscale=4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Encoder) + " " + c.Quality);
        Profile("mp4", {{"paraVideoEncoder", c.Encoder}, {"paraVideoSize", "320x240"}, {"paraRateMode", "quality"},
                        {"paraVideoBitRate", "900"}, {"paraQuality", c.Quality}});
        const TResult r = Build(k640x360);
        EXPECT_EQ(r.Out.VideoBitrate, -1);
        EXPECT_EQ(r.Out.VideoMaxRate, -1);
        EXPECT_NE(r.Out.ExtOptions.find(c.Line), std::string::npos) << r.Out.ExtOptions;
    }
}

// The file size mode shares the size out by the trimmed length and the sound's rate; an
// impossible size is refused with the reason.
TEST_F(OptionBuilderTest, FileSizeModeComputesTheRateOrRefuses)
{
    // Durations are in microseconds: 60'000'000 is one minute. The request is built in the same
    // order as here: target bytes, duration, audio bit/s, frame rate, 47, and the container.
    profiles.WriteString("formatInfo7", "FileExt", "mp4");
    Profile("mp4", {{"paraVideoEncoder", "libx264"}, {"paraVideoSize", "320x240"}, {"paraRateMode", "size"},
                    {"paraTargetSize", "10M"}, {"paraAudioEncoder", "aac"}, {"paraAudioBitRate", "128"},
                    {"paraFrameRate", "25"}});
    TSourcePicture source = k640x360;
    source.Duration = 60'000'000;
    const TResult minute = Build(source);
    const TSizeRequest request{10'000'000, 60'000'000, 128'000, 25, 47, "mp4"};
    EXPECT_EQ(minute.Out.VideoBitrate, PlanSize(request).VideoBitRate);
    EXPECT_EQ(minute.Out.VideoMaxRate, minute.Out.VideoBitrate * 3 / 2); // the rate cap follows

    source.Duration = 30'000'000;
    // Halving the length also halves the sound's share, from 0.96 MB to 0.48 MB of the 10 MB. The
    // video rate is then (10 - 0.48)/30 against (10 - 0.96)/60, a little over twice as much.
    EXPECT_GT(Build(source).Out.VideoBitrate, 2 * minute.Out.VideoBitrate);

    // 128000 bit/s over 600 s is 9.6 MB of sound, which leaves too little of 10 MB. An unknown
    // length (-1) or an unreadable size is refused the same way.
    source.Duration = 600'000'000; // the sound alone is 9.6 MB
    EXPECT_THROW(Build(source), TSizeRefusal);
    source.Duration = -1;
    EXPECT_THROW(Build(source), TSizeRefusal);
    settings.WriteString("formatInfo7", "paraTargetSize", "ten megs");
    source.Duration = 60'000'000;
    EXPECT_THROW(Build(source), TSizeRefusal);

    // Plain samples are counted as they are: 48000 Hz stereo at 16 bits is 11.52 MB a minute.
    for (const auto& [key, value] : std::map<QString, QString>{{"paraAudioEncoder", "pcm_s16le"},
                                                               {"paraSampleRate", "48000"},
                                                               {"paraChannel", "2"},
                                                               {"paraTargetSize", "10M"}})
        settings.WriteString("formatInfo7", key, value);
    // 48000 × 2 × 16 = 1536000 bit/s is 11.52 MB a minute, more than 10M. At 25M it fits, and that
    // rate goes into the request.
    EXPECT_THROW(Build(source), TSizeRefusal);
    settings.WriteString("formatInfo7", "paraTargetSize", "25M");
    EXPECT_EQ(Build(source).Out.VideoBitrate,
              PlanSize({25'000'000, 60'000'000, 1'536'000, 25, 47, "mp4"}).VideoBitRate);
}

} // namespace
