// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/EngineOptions.h"
#include "engine/Presets.h"
#include "avlibs/AVResources.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <unistd.h>

namespace {

// The job side of the vocabulary: input rates for norm detection, and a record of the streams
// that "newvideo"/"newaudio"/"newsubtitle" add with the settings in force at that moment.
class TFakeHost : public TOptionHost {
public:
    // A snapshot of the option state at the moment a stream is added. The tests compare it with
    // what was queued at that point.
    struct TAddedStream {
        char Kind;
        std::string Codec;
        int Width, Height;
        std::string Filters;
    };

    // Returned by InputVideoRates; each test sets these to drive target norm detection.
    std::vector<AVRational> Rates;
    std::vector<TAddedStream> Added;
    std::vector<std::string> Hooks;
    // Must point at the TJobOptions under test before any stream is added; SetUp links it. It is
    // read through this pointer because Host is built before Options.
    const TJobOptions* Options = nullptr;

    std::vector<AVRational> InputVideoRates() const override { return Rates; }
    // Copies the codec name for the given kind ('v', 'a', anything else counts as subtitle)
    // together with the current frame size and filters. Later option changes therefore do not
    // alter what was recorded.
    void AddStreamToLastOutput(char kind) override
    {
        const TOptionState& s = Options->State;
        const std::string& codec = kind == 'v'   ? s.VideoCodecName
                                   : kind == 'a' ? s.AudioCodecName
                                                 : s.SubtitleCodecName;
        Added.push_back({kind, codec, s.FrameWidth, s.FrameHeight, s.VideoFilters});
    }
    void AddVideoHook(const std::string& line) override
    {
        // Lines starting with "refused" throw the same message a real host failure would. This
        // lets FailuresRaiseTheirMessages check how the exception passes through ParseOption.
        if (line.rfind("refused", 0) == 0)
            throw FFmpegException("Failed to add video hook function: " + line);
        Hooks.push_back(line);
    }
};

struct TLogLine {
    TLogLevel Level;
    std::string Text;
};

class EngineOptionsTest : public ::testing::Test {
protected:
    // Loads the libraries for every test, then routes every log line into Lines at llDebug. This
    // level is low enough to catch the llVerbose norm messages.
    void SetUp() override
    {
        ASSERT_TRUE(LoadAVLib(ConverterLibraries, "")) << FFLoader().LastError();
        FFLogger().InstallLibraryLogHook();
        // Switched off in SetUp and turned back on in TearDown, together with the hook and the
        // level. FFLogger() is one shared object, so the next test must find it as it was.
        FFLogger().TriggerEventInMainThread = false;
        FFLogger().SetLogLevel(TLogLevel::llDebug);
        FFLogger().OnLog = [this](TFFBaseComponent*, std::uint32_t, TLogLevel level,
                                  const std::string& text) { Lines.push_back({level, text}); };
        // Links the fake host back to the options object so AddStreamToLastOutput can read the
        // state. ResetOptions then starts every test from the defaults.
        Host.Options = &Options;
        Options.ResetOptions();
    }
    void TearDown() override
    {
        FFLogger().OnLog = nullptr;
        FFLogger().TriggerEventInMainThread = true;
        FFLogger().SetLogLevel(TLogLevel::llInfo);
    }

    // A line matches when its level is exactly the given one and its text contains the given
    // piece, not when it equals it.
    bool Logged(TLogLevel level, const std::string& text) const
    {
        for (const TLogLine& line : Lines) {
            if (line.Level == level && line.Text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    bool LoggedAnywhere(const std::string& text) const
    {
        for (const TLogLine& line : Lines) {
            if (line.Text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // Returns the message of an FFmpegException, or "(no exception)" when none is thrown. A
    // missing failure then shows up as a readable mismatch in EXPECT_EQ.
    std::string ErrorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const FFmpegException& e) {
            return e.what();
        }
        return "(no exception)";
    }
    std::string ParseError(const std::string& name, const std::string& value)
    {
        return ErrorOf([&] { Options.ParseOption(name, value); });
    }
    // The shared codec context that generic options are written into. ResetGivesEveryDefaultBack
    // expects its gop_size back at 12 after a reset.
    AVCodecContext* Video() { return Options.Generic.DefaultCodec(AVMEDIA_TYPE_VIDEO); }
    AVCodecContext* Audio() { return Options.Generic.DefaultCodec(AVMEDIA_TYPE_AUDIO); }
    static std::string Entry(AVDictionary* dict, const char* key)
    {
        const AVDictionaryEntry* entry = lav::av_dict_get(dict, key, nullptr, 0);
        // "(none)" stands for a key that is not in the dictionary, so the tables below can write
        // an absent key as a plain string.
        return entry ? entry->value : "(none)";
    }
    std::string CodecPrivate(const char* key)
    {
        // The dictionary returned is owned by the smart pointer and freed when this helper
        // returns; only the value's text is kept.
        TDictionaryPtr dict(Options.Generic.CodecPrivateOptions());
        return Entry(dict.get(), key);
    }
    std::string FormatPrivate(const char* key)
    {
        TDictionaryPtr dict(Options.Generic.FormatPrivateOptions());
        return Entry(dict.get(), key);
    }

    TFakeHost Host;
    // Declared after Host on purpose, because members are built in declaration order: Options
    // receives a host that already exists.
    TJobOptions Options{Host};
    std::vector<TLogLine> Lines;
};

std::string WriteTempFile(const std::string& name, const std::string& text)
{
    // The process id in the name keeps files of test runs happening at the same time apart in the
    // shared temp folder.
    const auto path = std::filesystem::temp_directory_path() /
                      ("quobo-options-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

} // namespace

TEST_F(EngineOptionsTest, ResetGivesEveryDefaultBack)
{
    // Every group of settings is changed here (times, audio rate, codec name, maps, a codec field
    // and a private option), so the checks below show that each group comes back.
    Options.ParseOption("t", "10");
    Options.ParseOption("ar", "22050");
    Options.ParseOption("vcodec", "mpeg4");
    Options.ParseOption("map", "0:0");
    Options.ParseOption("g", "99");
    Options.ParseOption("preset", "slow");
    Options.ResetOptions();

    const TOptionState& s = Options.State;
    // INT64_MAX is the default recording time and INT_MAX the default frame limit: neither sets a
    // limit.
    EXPECT_EQ(s.RecordingTime, INT64_MAX);
    EXPECT_EQ(s.LimitFileSize, 0);
    EXPECT_EQ(s.StartTime, 0);
    EXPECT_EQ(s.MaxVideoFrames, INT_MAX);
    EXPECT_EQ(s.LoopOutput, -1);
    EXPECT_EQ(s.Verbose, 1);
    EXPECT_EQ(s.VideoSyncMethod, -1);
    EXPECT_DOUBLE_EQ(s.AudioDriftThreshold, 0.1);
    EXPECT_DOUBLE_EQ(s.DtsDeltaThreshold, 10);
    EXPECT_EQ(s.FrameRate.num, 0);
    EXPECT_EQ(s.FrameRate.den, 0);
    EXPECT_EQ(s.FramePixFmt, AV_PIX_FMT_NONE);
    EXPECT_EQ(s.TopFieldFirst, -1);
    EXPECT_EQ(s.IntraDcPrecision, 8);
    EXPECT_DOUBLE_EQ(s.AudioQScale, -99999);
    EXPECT_EQ(s.AudioSampleRate, 44100);
    EXPECT_EQ(s.AudioChannels, 2);
    EXPECT_EQ(s.AudioVolume, 256);
    EXPECT_EQ(s.AudioSampleFmt, AV_SAMPLE_FMT_NONE);
    EXPECT_FLOAT_EQ(s.MuxMaxDelay, 0.7f);
    EXPECT_FLOAT_EQ(s.MuxPreload, 0.5f);
    EXPECT_TRUE(s.VideoCodecName.empty());
    EXPECT_TRUE(s.StreamMaps.empty());
    EXPECT_FALSE(s.IntraMatrix.has_value());
    EXPECT_EQ(Options.Generic.SwsFlags(), SWS_BICUBIC);
    EXPECT_EQ(Video()->gop_size, 12);
    // The private "preset" set before the reset must be gone from the private dictionary too, not
    // only from State.
    EXPECT_EQ(CodecPrivate("preset"), "(none)");
}

TEST_F(EngineOptionsTest, EachOptionSetsItsSetting)
{
    using TCheck = std::function<bool(const TOptionState&)>;
    const struct {
        const char* Name;
        const char* Value;
        TCheck Check;
    } cases[] = {
        {"t", "1:02:03.5", [](auto& s) { return s.RecordingTime == 3723500000; }},
        {"fs", "1000000", [](auto& s) { return s.LimitFileSize == 1000000; }},
        {"ss", "-2.5", [](auto& s) { return s.StartTime == -2500000; }},
        {"itsoffset", "10", [](auto& s) { return s.InputTsOffset == 10000000; }},
        {"itsscale", "3:1.5", [](auto& s) { return s.InputTsScale[3] == 1.5; }},
        {"timestamp", "1970-01-02T00:00:00Z", [](auto& s) { return s.RecordingTimestamp == 86400; }},
        {"metadata", "title=a=b",
         [](auto& s) { return s.Metadata.back() == std::pair<std::string, std::string>("title", "a=b"); }},
        {"dframes", "5", [](auto& s) { return s.MaxDataFrames == 5; }},
        {"vframes", "6", [](auto& s) { return s.MaxVideoFrames == 6; }},
        {"aframes", "7", [](auto& s) { return s.MaxAudioFrames == 7; }},
        {"dump", "", [](auto& s) { return s.DoPktDump; }},
        {"hex", "yes", [](auto& s) { return s.DoHexDump; }},
        {"re", "1", [](auto& s) { return s.RateEmu; }},
        {"loop_input", "1", [](auto& s) { return s.LoopInput; }},
        {"loop_output", "3", [](auto& s) { return s.LoopOutput == 3; }},
        {"v", "0", [](auto& s) { return s.Verbose == 0; }},
        {"vsync", "2", [](auto& s) { return s.VideoSyncMethod == 2; }},
        {"async", "1", [](auto& s) { return s.AudioSyncMethod == 1; }},
        {"adrift_threshold", "0.5", [](auto& s) { return s.AudioDriftThreshold == 0.5; }},
        {"vglobal", "1", [](auto& s) { return s.VideoGlobalHeader == 1; }},
        {"copyts", "0", [](auto& s) { return s.CopyTs; }},
        {"shortest", "1", [](auto& s) { return s.Shortest; }},
        {"dts_delta_threshold", "3.5", [](auto& s) { return s.DtsDeltaThreshold == 3.5; }},
        {"programid", "4", [](auto& s) { return s.ProgramId == 4; }},
        {"xerror", "0", [](auto& s) { return s.ExitOnError; }},
        {"copyinkf", "1", [](auto& s) { return s.CopyInitialNonKeyFrames == 1; }},
        {"r", "ntsc", [](auto& s) { return s.FrameRate.num == 30000 && s.FrameRate.den == 1001; }},
        {"r", "25", [](auto& s) { return s.FrameRate.num == 25 && s.FrameRate.den == 1; }},
        {"s", "hd720", [](auto& s) { return s.FrameWidth == 1280 && s.FrameHeight == 720; }},
        {"s", "352x288", [](auto& s) { return s.FrameWidth == 352 && s.FrameHeight == 288; }},
        {"aspect", "16:9", [](auto& s) { return std::abs(s.FrameAspectRatio - 16.0 / 9) < 1e-9; }},
        {"aspect", "1.7778", [](auto& s) { return s.FrameAspectRatio == 1.7778; }},
        {"pix_fmt", "yuv422p", [](auto& s) { return s.FramePixFmt == AV_PIX_FMT_YUV422P; }},
        {"intra", "", [](auto& s) { return s.IntraOnly; }},
        {"vn", "1", [](auto& s) { return s.VideoDisable; }},
        {"vdt", "2", [](auto& s) { return s.VideoDiscard == 2; }},
        {"qscale", "255", [](auto& s) { return s.VideoQScale == 255; }},
        {"rc_override", "0,10,5", [](auto& s) { return s.VideoRcOverride == "0,10,5"; }},
        {"me_threshold", "3", [](auto& s) { return s.MeThreshold == 3; }},
        {"sameq", "", [](auto& s) { return s.SameQuality; }},
        {"pass", "2", [](auto& s) { return s.DoPass == 2; }},
        {"passlogfile", "/tmp/log", [](auto& s) { return s.PassLogFileName == "/tmp/log"; }},
        {"deinterlace", "1", [](auto& s) { return s.DoDeinterlace; }},
        {"psnr", "1", [](auto& s) { return s.DoPsnr; }},
        {"vstats_file", "/tmp/v.log", [](auto& s) { return s.VStatsFileName == "/tmp/v.log"; }},
        {"vfilters", "hflip", [](auto& s) { return s.VideoFilters == "hflip"; }},
        {"vf", "vflip", [](auto& s) { return s.VideoFilters == "vflip"; }},
        {"top", "0", [](auto& s) { return s.TopFieldFirst == 0; }},
        {"dc", "10", [](auto& s) { return s.IntraDcPrecision == 10; }},
        {"vtag", "DIVX",
         [](auto& s) { return s.VideoCodecTag == ('D' | 'I' << 8 | 'V' << 16 | 'X' << 24); }},
        {"atag", "mp4a",
         [](auto& s) { return s.AudioCodecTag == ('m' | 'p' << 8 | '4' << 16 | 'a' << 24); }},
        {"stag", "text", [](auto& s) { return s.SubtitleCodecTag != 0; }},
        {"vlang", "eng", [](auto& s) { return s.VideoLanguage == "eng"; }},
        {"alang", "fre", [](auto& s) { return s.AudioLanguage == "fre"; }},
        {"slang", "ger", [](auto& s) { return s.SubtitleLanguage == "ger"; }},
        {"qphist", "1", [](auto& s) { return s.QpHist; }},
        {"force_fps", "1", [](auto& s) { return s.ForceFps; }},
        {"streamid", "0:7", [](auto& s) { return s.StreamIdMap[0] == 7; }},
        {"aq", "3", [](auto& s) { return s.AudioQScale == 3; }},
        {"ar", "22050", [](auto& s) { return s.AudioSampleRate == 22050; }},
        {"ar", "0", [](auto& s) { return s.AudioSampleRate == 44100; }},
        {"ac", "-1", [](auto& s) { return s.AudioChannels == 2; }},
        {"ac", "6", [](auto& s) { return s.AudioChannels == 6; }},
        {"an", "1", [](auto& s) { return s.AudioDisable; }},
        {"an", "0", [](auto& s) { return !s.AudioDisable; }},
        {"vol", "512", [](auto& s) { return s.AudioVolume == 512; }},
        {"sample_fmt", "s16", [](auto& s) { return s.AudioSampleFmt == AV_SAMPLE_FMT_S16; }},
        {"sample_fmt", "bogus", [](auto& s) { return s.AudioSampleFmt == AV_SAMPLE_FMT_NONE; }},
        {"sn", "1", [](auto& s) { return s.SubtitleDisable; }},
        {"vc", "1", [](auto& s) { return s.VideoChannel == 1; }},
        {"tvstd", "pal", [](auto& s) { return s.VideoStandard == "pal"; }},
        {"isync", "1", [](auto& s) { return s.InputSync; }},
        {"muxdelay", "0.2", [](auto& s) { return s.MuxMaxDelay == 0.2f; }},
        {"muxpreload", "0.1", [](auto& s) { return s.MuxPreload == 0.1f; }},
        {"map", "0:1", [](auto& s) {
             // Without a sync part, the sync file and stream copy the mapped ones: "0:1" syncs on
             // 0:1.
             const TStreamMap& m = s.StreamMaps.back();
             return m.File == 0 && m.Stream == 1 && m.SyncFile == 0 && m.SyncStream == 1;
         }},
        {"map", "1.2:3.4", [](auto& s) {
             const TStreamMap& m = s.StreamMaps.back();
             // Either '.' or ':' may separate the numbers; the part after the first ':' is the
             // sync reference.
             return m.File == 1 && m.Stream == 2 && m.SyncFile == 3 && m.SyncStream == 4;
         }},
        {"map", "0x1:010", [](auto& s) { return s.StreamMaps.back().Stream == 8 && s.StreamMaps.back().File == 1; }},
        {"map", "1", [](auto& s) { return s.StreamMaps.back().File == 1 && s.StreamMaps.back().Stream == 0; }},
        {"map_meta_data", "1:0",
         [](auto& s) { return s.MetaDataMaps.back().OutFile == 1 && s.MetaDataMaps.back().InFile == 0; }},
    };
    // Each case starts from a reset, so one option's leftovers cannot make another case pass.
    for (const auto& c : cases) {
        Options.ResetOptions();
        Options.ParseOption(c.Name, c.Value);
        EXPECT_TRUE(c.Check(Options.State)) << c.Name << "=" << c.Value;
    }
}

TEST_F(EngineOptionsTest, FailuresRaiseTheirMessages)
{
    const struct {
        const char* Name;
        const char* Value;
        const char* Message;
    } cases[] = {
        {"threads", "2", "TODO: option - threads"},
        {"padtop", "8", "Please use vfilters=pad"},
        {"padbottom", "8", "Please use vfilters=pad"},
        {"padleft", "8", "Please use vfilters=pad"},
        {"padright", "8", "Please use vfilters=pad"},
        {"padcolor", "000000", "Please use vfilters=pad"},
        {"r", "fast", "Incorrect frame rate"},
        {"r", "0", "Incorrect frame rate"},
        {"s", "big", "Incorrect frame size"},
        {"s", "0x480", "Incorrect frame size"},
        {"aspect", "16:0", "Incorrect aspect ratio specification."},
        {"aspect", "wide", "Incorrect aspect ratio specification."},
        {"aspect", "-4:3", "Incorrect aspect ratio specification."},
        {"pix_fmt", "nosuch", "Unknown pixel format requested: nosuch"},
        {"qscale", "0", "qscale must be > 0.0 and <= 255"},
        {"qscale", "256", "qscale must be > 0.0 and <= 255"},
        {"qscale", "high", "'high' is not a valid floating point value"},
        {"pass", "3", "pass number can be only 1 or 2"},
        {"pass", "x", "'x' is not a valid integer value"},
        {"fs", "10MB", "'10MB' is not a valid integer value"},
        {"intra_matrix", "1,2,3", "Syntax error in matrix \"1,2,3\" at coeff 2"},
        {"inter_matrix", "", "Syntax error in matrix \"\" at coeff 0"},
        {"streamid", "0:", "Invalid value \"0:\" for option \"streamid\", required syntax is \"index:value\""},
        {"streamid", ":5", "Invalid value \":5\" for option \"streamid\", required syntax is \"index:value\""},
        {"streamid", "5", "Invalid value \"5\" for option \"streamid\", required syntax is \"index:value\""},
        {"itsscale", "20:1.0", "stream index over MAX_STREAMS(20)"},
        {"itsscale", "-1:1.0", "stream index over MAX_STREAMS(20)"},
        {"metadata", "title", "Missing ="},
        {"t", "soon", "Invalid duration specification for t: soon"},
        {"ss", "", "Invalid duration specification for ss: "},
        {"itsoffset", "1:xx", "Invalid duration specification for itsoffset: 1:xx"},
        {"timestamp", "yesterday", "Invalid date specification for timestamp: yesterday"},
        {"vhook", "refused.so -x", "Failed to add video hook function: refused.so -x"},
        {"target", "pal-cd", "Unknown target type"},
        {"target", "dvd", "frame_rate is invalid."},
        {"vpre", "/nonexistent/fast.ffpreset", "Preset \"/nonexistent/fast.ffpreset\" not found"},
        {"fpre", "libx264-main", "Preset \"libx264-main\" not found"},
        {"vbsf", "nosuch_bsf=1", "Unknown bitstream filter nosuch_bsf=1"},
        {"vtag", "XVID1", "video tag parameter must be 4 chars"},
        {"atag", "", "audio tag parameter must be 4 chars"},
        {"stag", "abc", "subtitle tag parameter must be 4 chars"},
        {"croptop", "10", "Vertical crop dimensions are outside the range of the original image.\n"
                          "Remember to crop first and scale second."},
        {"cropleft", "10", "Horizontal crop dimensions are outside the range of the original "
                           "image.\nRemember to crop first and scale second."},
        {"loglevel", "loud", "'loud' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        Options.ResetOptions();
        EXPECT_EQ(ParseError(c.Name, c.Value), c.Message) << c.Name << "=" << c.Value;
    }
}

TEST_F(EngineOptionsTest, TablesRefuseEntriesBeyondTheirLimits)
{
    // kMaxStreamMaps entries are accepted; the next one throws and is not stored, so the size
    // stays at 400.
    for (int i = 0; i < kMaxStreamMaps; ++i)
        Options.ParseOption("map", "0:0");
    EXPECT_EQ(ParseError("map", "0:0"), "Too many stream maps: at most 400 are allowed");
    EXPECT_EQ(Options.State.StreamMaps.size(), 400u);

    for (int i = 0; i < kMaxMetaDataMaps; ++i)
        Options.ParseOption("map_meta_data", "0:0");
    EXPECT_EQ(ParseError("map_meta_data", "0:0"), "Too many metadata maps: at most 20 are allowed");

    // 19 is the last valid index. It takes a value above 255 without complaint, while index 20 and
    // -1 are refused with the range stated.
    Options.ParseOption("streamid", "19:301");
    EXPECT_EQ(Options.State.StreamIdMap[19], 301);
    EXPECT_EQ(ParseError("streamid", "20:1"),
              "Stream id index 20 is out of range: at most 20 stream ids (0 to 19)");
    EXPECT_EQ(ParseError("streamid", "-1:1"),
              "Stream id index -1 is out of range: at most 20 stream ids (0 to 19)");
}

TEST_F(EngineOptionsTest, MatrixTakesSixtyFourCoefficients)
{
    std::string values;
    for (int i = 1; i <= 64; ++i)
        values += std::to_string(i) + (i < 64 ? "," : "");
    // A 65th value is not an error: the first 64 fill the matrix, so entry 63 is 64.
    Options.ParseOption("intra_matrix", values + ",99");
    ASSERT_TRUE(Options.State.IntraMatrix.has_value());
    EXPECT_EQ((*Options.State.IntraMatrix)[0], 1);
    EXPECT_EQ((*Options.State.IntraMatrix)[63], 64);
    EXPECT_FALSE(Options.State.InterMatrix.has_value());

    // The encoders divide by every coefficient: 0, a word or more than 255 is refused there.
    EXPECT_EQ(ParseError("inter_matrix", "0," + values.substr(2)),
              "Syntax error in matrix \"0," + values.substr(2) + "\" at coeff 0");
    // substr(4) drops "1,2,", giving "1,x,3,...,64", which fails at coeff 1. Neither failure
    // leaves a partial inter matrix behind.
    EXPECT_EQ(ParseError("inter_matrix", "1,x," + values.substr(4)),
              "Syntax error in matrix \"1,x," + values.substr(4) + "\" at coeff 1");
    EXPECT_FALSE(Options.State.InterMatrix.has_value());
}

TEST_F(EngineOptionsTest, CropTakesBandsOffTheFrameInForce)
{
    // Crops count from the frame size in force. Here 720x576 minus 16 top rows gives 560, and
    // minus 8 left columns gives 712.
    Options.State.FrameWidth = 720;
    Options.State.FrameHeight = 576;
    Options.ParseOption("croptop", "16");
    Options.ParseOption("cropbottom", "0");
    Options.ParseOption("cropleft", "8");
    EXPECT_EQ(Options.State.FrameTopBand, 16);
    EXPECT_EQ(Options.State.FrameBottomBand, 0);
    EXPECT_EQ(Options.State.FrameHeight, 560);
    EXPECT_EQ(Options.State.FrameWidth, 712);
    EXPECT_TRUE(Logged(TLogLevel::llWarning, "CropXXX is deprecated in favor of the crop avfilter"));

    // Giving a side again replaces its band: the frame is not cropped twice.
    Options.ParseOption("croptop", "8");
    EXPECT_EQ(Options.State.FrameTopBand, 8);
    EXPECT_EQ(Options.State.FrameHeight, 568);

    EXPECT_EQ(ParseError("cropright", "720"),
              "Horizontal crop dimensions are outside the range of the original image.\n"
              "Remember to crop first and scale second.");
    // With the 8-row top band, 568 bottom rows reach the full 576, which is refused. After both
    // failures the frame keeps its last valid size.
    EXPECT_EQ(ParseError("cropbottom", "568"),
              "Vertical crop dimensions are outside the range of the original image.\n"
              "Remember to crop first and scale second.");
    EXPECT_EQ(Options.State.FrameWidth, 712);
    EXPECT_EQ(Options.State.FrameHeight, 568);
}

TEST_F(EngineOptionsTest, CodecValuesNameACodecOrCopy)
{
    Options.ParseOption("vcodec", "mpeg4");
    // An empty value leaves the earlier codec in place instead of clearing it.
    Options.ParseOption("vcodec", "");
    EXPECT_EQ(Options.State.VideoCodecName, "mpeg4");
    // "copy" is a mode, not a codec name: it sets VideoStreamCopy and empties the name.
    Options.ParseOption("vcodec", "copy");
    EXPECT_TRUE(Options.State.VideoStreamCopy);
    EXPECT_TRUE(Options.State.VideoCodecName.empty());
    // The last value wins: a codec after "copy" encodes again.
    Options.ParseOption("vcodec", "libx264");
    EXPECT_FALSE(Options.State.VideoStreamCopy);
    EXPECT_EQ(Options.State.VideoCodecName, "libx264");

    Options.ParseOption("acodec", "copy");
    Options.ParseOption("scodec", "mov_text");
    EXPECT_TRUE(Options.State.AudioStreamCopy);
    EXPECT_EQ(Options.State.SubtitleCodecName, "mov_text");
}

TEST_F(EngineOptionsTest, LoggingOptions)
{
    Options.ParseOption("benchmark", "");
    Options.ParseOption("y", "");
    // Both options are accepted and only logged at info level; neither changes any setting checked
    // here.
    EXPECT_TRUE(Logged(TLogLevel::llInfo, "Do nothing: option - benchmark"));
    EXPECT_TRUE(Logged(TLogLevel::llInfo, "Do nothing: option - y"));
    Options.ParseOption("timelimit", "10");
    EXPECT_TRUE(Logged(TLogLevel::llWarning, "Warning: -timelimit not implemented on Windows"));
    Options.ParseOption("f", "pgmyuv");
    // "pgmyuv" is replaced by "image2" plus the PgmYuvCompat flag, and an info line is logged.
    EXPECT_EQ(Options.State.FormatName, "image2");
    EXPECT_TRUE(Options.State.PgmYuvCompat);
    EXPECT_TRUE(Logged(TLogLevel::llInfo, "pgmyuv format is deprecated, use image2"));

    Lines.clear();
    // "list" prints the known names through the log, one of them at least being yuv420p or fltp,
    // and leaves the format unset.
    Options.ParseOption("pix_fmt", "list");
    Options.ParseOption("sample_fmt", "list");
    EXPECT_TRUE(Logged(TLogLevel::llInfo, "yuv420p"));
    EXPECT_TRUE(Logged(TLogLevel::llInfo, "fltp"));
    EXPECT_EQ(Options.State.FramePixFmt, AV_PIX_FMT_NONE);

    Options.ParseOption("loglevel", "warning");
    // loglevel changes the shared logger itself, not only this job's state. TearDown sets it back
    // to llInfo.
    EXPECT_EQ(FFLogger().LogLevel(), TLogLevel::llWarning);
}

TEST_F(EngineOptionsTest, HooksAndStatisticsFiles)
{
    // The whole line, arguments included, goes to the host and is also kept in State.VideoHooks.
    Options.ParseOption("vhook", "/usr/lib/quobo/drawtext.so -t hello");
    ASSERT_EQ(Host.Hooks.size(), 1u);
    EXPECT_EQ(Host.Hooks[0], "/usr/lib/quobo/drawtext.so -t hello");
    EXPECT_EQ(Options.State.VideoHooks, Host.Hooks);

    Options.ParseOption("vstats", "");
    // Without a file name, "vstats" names the file after a six-digit number in the folder of the
    // running executable.
    const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    EXPECT_TRUE(std::regex_match(Options.State.VStatsFileName,
                                 std::regex(folder + "/vstats_[0-9]{6}\\.log")))
        << Options.State.VStatsFileName;
}

TEST_F(EngineOptionsTest, GenericOptionsReachTheirContexts)
{
    // SetAVOption returns whether a generic option was accepted. Each name goes to the context
    // that knows it: gop to the codec, packetsize to the format, sws_flags to the scaler flags.
    EXPECT_TRUE(Options.SetAVOption("g", "30"));
    EXPECT_EQ(Video()->gop_size, 30);
    EXPECT_TRUE(Options.SetAVOption("packetsize", "2324"));
    EXPECT_EQ(Options.Generic.DefaultFormat()->packet_size, 2324u);
    EXPECT_TRUE(Options.SetAVOption("sws_flags", "bilinear"));
    EXPECT_EQ(Options.Generic.SwsFlags(), SWS_BILINEAR);
    // Private options of an encoder and of a muxer are kept for the open calls.
    EXPECT_TRUE(Options.SetAVOption("preset", "slow"));
    EXPECT_EQ(CodecPrivate("preset"), "slow");
    EXPECT_TRUE(Options.SetAVOption("muxrate", "1411200"));
    EXPECT_EQ(FormatPrivate("muxrate"), "1411200");

    // Unknown names and empty values are ignored without a word.
    Lines.clear();
    // An unknown name and a blank value both return false without a log line, and ParseOption
    // falls through to the same silent path.
    EXPECT_FALSE(Options.SetAVOption("nosuchoption", "1"));
    EXPECT_FALSE(Options.SetAVOption("g", " "));
    Options.ParseOption("nosuchoption", "1");
    EXPECT_TRUE(Lines.empty());

    // A known option with a bad value logs the library line and keeps the old value.
    EXPECT_FALSE(Options.SetAVOption("g", "often"));
    EXPECT_TRUE(Logged(TLogLevel::llError, "Invalid value \"often\" for option \"g\""));
    EXPECT_EQ(Video()->gop_size, 30);
    EXPECT_TRUE(Options.SetAVOption("crf", "20"));
    EXPECT_FALSE(Options.SetAVOption("crf", "hot"));
    EXPECT_TRUE(Logged(TLogLevel::llError, "Invalid value \"hot\" for option \"crf\""));
    EXPECT_EQ(CodecPrivate("crf"), "20");
}

TEST_F(EngineOptionsTest, VideoAndAudioBitratesStayApart)
{
    // "b" and "vb" write the video encoder's rate, "ab" and "abt" the audio one's; neither
    // overwrites the other.
    Options.ParseOption("b", "800000");
    Options.ParseOption("ab", "128000");
    EXPECT_EQ(Video()->bit_rate, 800000);
    EXPECT_EQ(Audio()->bit_rate, 128000);
    Options.ParseOption("vb", "900000");
    Options.ParseOption("abt", "1000");
    EXPECT_EQ(Video()->bit_rate, 900000);
    EXPECT_EQ(Audio()->bit_rate_tolerance, 1000);

    // Only what was set on a kind reaches that kind's encoder.
    const AVCodec* mp2 = lav::avcodec_find_encoder_by_name("mp2");
    ASSERT_NE(mp2, nullptr);
    TCodecContextPtr audio(lav::avcodec_alloc_context3(mp2));
    TCodecContextPtr video(lav::avcodec_alloc_context3(nullptr));
    // The flags pick which stored settings are copied. The audio context gets 128000 and tolerance
    // 1000, and the video one 900000 with its own tolerance, not the audio 1000.
    Options.Generic.CopyToCodec(audio.get(), AVMEDIA_TYPE_AUDIO,
                                AV_OPT_FLAG_AUDIO_PARAM | AV_OPT_FLAG_ENCODING_PARAM);
    Options.Generic.CopyToCodec(video.get(), AVMEDIA_TYPE_VIDEO,
                                AV_OPT_FLAG_VIDEO_PARAM | AV_OPT_FLAG_ENCODING_PARAM);
    EXPECT_EQ(audio->bit_rate, 128000);
    EXPECT_EQ(audio->bit_rate_tolerance, 1000);
    EXPECT_EQ(video->bit_rate, 900000);
    EXPECT_NE(video->bit_rate_tolerance, 1000);

    EXPECT_FALSE(Logged(TLogLevel::llWarning, "WARNING: The bitrate parameter is set too low"));
    // 128 looks like a value given in kbit/s, so it gets the warning; 128000 above did not.
    Options.ParseOption("ab", "128");
    EXPECT_TRUE(Logged(TLogLevel::llWarning, "WARNING: The bitrate parameter is set too low. It "
                                             "takes bits/s as argument, not kbits/s"));
}

TEST_F(EngineOptionsTest, FormatOptionsReachTheOutput)
{
    Options.SetAVOption("packetsize", "2048");
    Options.SetAVOption("g", "15");
    TOutputContextPtr output(lav::avformat_alloc_context());
    // Only format-level settings reach the format context; the codec option g set just before has
    // nowhere to land here.
    Options.Generic.CopyToFormat(output.get(), AV_OPT_FLAG_ENCODING_PARAM);
    EXPECT_EQ(output->packet_size, 2048u);
}

namespace {
struct TTargetCase {
    const char* Target;
    const char* VideoCodec;
    const char* AudioCodec;
    const char* Format;
    int Width, Height;
    AVRational Rate;
    // 12 in a case means no target-specific GOP, so the default stays.
    int Gop; // 12: the default stays
    // -1 means the default bit rate stays; it is compared with a freshly allocated context's
    // value.
    int64_t Bitrate, MaxRate, MinRate; // bit rates -1: the default stays
    int BufSize;
    int64_t AudioBitrate;
    int SampleRate;
    unsigned PacketSize;
    const char* MuxRate;
    float Preload;
    AVPixelFormat PixFmt;
    double Aspect;
};
} // namespace

TEST_F(EngineOptionsTest, TargetsSetTheirTables)
{
    // PAL targets use 25/1 and GOP 15, NTSC targets 30000/1001 and GOP 18, film targets
    // 24000/1001. DV targets keep GOP 12 and set a pixel format instead of bit rates.
    const double four3 = 4.0 / 3, sixteen9 = 16.0 / 9;
    const AVRational pal{25, 1}, ntsc{30000, 1001}, film{24000, 1001};
    const TTargetCase cases[] = {
        {"pal-vcd", "mpeg1video", "mp2", "vcd", 352, 288, pal, 15, 1150000, 1150000, 1150000, 327680,
         224000, 44100, 2324, "1411200", 0.44f, AV_PIX_FMT_NONE, four3},
        {"ntsc-vcd", "mpeg1video", "mp2", "vcd", 352, 240, ntsc, 18, 1150000, 1150000, 1150000,
         327680, 224000, 44100, 2324, "1411200", 0.44f, AV_PIX_FMT_NONE, four3},
        {"pal-svcd", "mpeg2video", "mp2", "svcd", 480, 576, pal, 15, 2040000, 2516000, 0, 1835008,
         224000, 44100, 2324, "(none)", 0.5f, AV_PIX_FMT_NONE, four3},
        {"ntsc-svcd", "mpeg2video", "mp2", "svcd", 480, 480, ntsc, 18, 2040000, 2516000, 0, 1835008,
         224000, 44100, 2324, "(none)", 0.5f, AV_PIX_FMT_NONE, four3},
        {"pal-dvd", "mpeg2video", "ac3", "dvd", 720, 576, pal, 15, 6000000, 9000000, 0, 1835008,
         448000, 48000, 2048, "10080000", 0.5f, AV_PIX_FMT_NONE, sixteen9},
        {"ntsc-dvd", "mpeg2video", "ac3", "dvd", 720, 480, ntsc, 18, 6000000, 9000000, 0, 1835008,
         448000, 48000, 2048, "10080000", 0.5f, AV_PIX_FMT_NONE, sixteen9},
        {"film-dvd", "mpeg2video", "ac3", "dvd", 720, 480, film, 18, 6000000, 9000000, 0, 1835008,
         448000, 48000, 2048, "10080000", 0.5f, AV_PIX_FMT_NONE, sixteen9},
        {"pal-dv", "", "", "dv", 720, 576, pal, 12, -1, 0, 0, 0, -1, 48000, 0, "(none)",
         0.5f, AV_PIX_FMT_YUV420P, 0},
        {"ntsc-dv", "", "", "dv", 720, 480, ntsc, 12, -1, 0, 0, 0, -1, 48000, 0, "(none)",
         0.5f, AV_PIX_FMT_YUV411P, 0},
        {"film-dv", "", "", "dv", 720, 480, film, 12, -1, 0, 0, 0, -1, 48000, 0, "(none)",
         0.5f, AV_PIX_FMT_YUV411P, 0},
        {"pal-dv50", "", "", "dv", 720, 576, pal, 12, -1, 0, 0, 0, -1, 48000, 0, "(none)",
         0.5f, AV_PIX_FMT_YUV422P, 0},
    };
    // The default bit rate is read from a fresh context instead of being written as a number, so
    // the check follows whatever the library gives.
    TCodecContextPtr fresh(lav::avcodec_alloc_context3(nullptr));
    const int64_t defaultBitrate = fresh->bit_rate;
    for (const TTargetCase& c : cases) {
        SCOPED_TRACE(c.Target);
        Options.ResetOptions();
        Lines.clear();
        // The target name is padded with spaces on both sides to check that they are trimmed
        // before lookup.
        Options.ParseOption("target", std::string("  ") + c.Target + " ");
        const TOptionState& s = Options.State;
        EXPECT_EQ(s.VideoCodecName, c.VideoCodec);
        EXPECT_EQ(s.AudioCodecName, c.AudioCodec);
        EXPECT_EQ(s.FormatName, c.Format);
        EXPECT_EQ(s.FrameWidth, c.Width);
        EXPECT_EQ(s.FrameHeight, c.Height);
        EXPECT_EQ(s.FrameRate.num, c.Rate.num);
        EXPECT_EQ(s.FrameRate.den, c.Rate.den);
        EXPECT_EQ(Video()->gop_size, c.Gop);
        EXPECT_EQ(Video()->bit_rate, c.Bitrate < 0 ? defaultBitrate : c.Bitrate);
        EXPECT_EQ(Video()->rc_max_rate, c.MaxRate);
        EXPECT_EQ(Video()->rc_min_rate, c.MinRate);
        EXPECT_EQ(Video()->rc_buffer_size, c.BufSize);
        EXPECT_EQ(Audio()->bit_rate, c.AudioBitrate < 0 ? defaultBitrate : c.AudioBitrate);
        EXPECT_EQ(s.AudioSampleRate, c.SampleRate);
        EXPECT_EQ(s.AudioChannels, 2);
        EXPECT_EQ(Options.Generic.DefaultFormat()->packet_size, c.PacketSize);
        EXPECT_EQ(FormatPrivate("muxrate"), c.MuxRate);
        EXPECT_FLOAT_EQ(s.MuxPreload, c.Preload);
        EXPECT_EQ(s.FramePixFmt, c.PixFmt);
        EXPECT_NEAR(s.FrameAspectRatio, c.Aspect, 1e-9);
        // "scan_offset" = "1" appears only for SVCD targets; every other target leaves the key
        // unset.
        EXPECT_EQ(CodecPrivate("scan_offset"),
                  std::string(c.Target).find("svcd") != std::string::npos ? "1" : "(none)");
        // DV cases have aspect 0 and log no assumption. The others assume 4:3 or 16:9, and the
        // message must match the one applied.
        if (c.Aspect != 0) {
            EXPECT_TRUE(Logged(TLogLevel::llInfo, c.Aspect == four3 ? "Assuming 4:3 for aspect ratio"
                                                                    : "Assuming 16:9 for aspect ratio"));
        }
        // Each target names its norm, so no "for target." detection message may appear.
        EXPECT_FALSE(LoggedAnywhere("for target."));
    }
}

TEST_F(EngineOptionsTest, TargetsKeepAChosenAspectAndSurroundSound)
{
    // A ratio set earlier is kept by pal-dvd, and 6 channels pass, since the DVD target allows
    // them.
    Options.ParseOption("aspect", "4:3");
    Options.ParseOption("ac", "6");
    Options.ParseOption("target", "pal-dvd");
    EXPECT_NEAR(Options.State.FrameAspectRatio, 4.0 / 3, 1e-9);
    EXPECT_FALSE(LoggedAnywhere("for aspect ratio"));
    EXPECT_EQ(Options.State.AudioChannels, 6);

    // SVCD turns 1 channel into 2, and VCD turns 6 into 2: these targets always end with 2
    // channels.
    Options.ParseOption("ac", "1");
    Options.ParseOption("target", "pal-svcd");
    EXPECT_EQ(Options.State.AudioChannels, 2);
    Options.ParseOption("ac", "6");
    Options.ParseOption("target", "pal-vcd");
    EXPECT_EQ(Options.State.AudioChannels, 2);
}

TEST_F(EngineOptionsTest, TargetNormIsDetectedFromTheInput)
{
    // The job's own frame rate is looked at first, then the input rates, and the fallback is used
    // only when neither gives PAL or NTSC.
    const struct {
        AVRational FrameRate;
        std::vector<AVRational> InputRates;
        const char* Fallback;
        int Width, Height;
        const char* Assumed;
    } cases[] = {
        {{25, 1}, {}, "ntsc", 720, 576, "Assuming PAL for target."},
        {{30000, 1001}, {}, "pal", 720, 480, "Assuming NTSC for target."},
        {{24000, 1001}, {}, "pal", 720, 480, "Assuming NTSC for target."},
        {{15, 1}, {{10, 1}, {25, 1}, {30000, 1001}}, "ntsc", 720, 576, "Assuming PAL for target."},
        {{15, 1}, {{0, 0}, {2997, 100}}, "pal", 720, 480, "Assuming NTSC for target."},
        {{15, 1}, {}, "pal", 720, 576, "Assuming PAL for target."},
        {{15, 1}, {}, "ntsc", 720, 480, "Assuming NTSC for target."},
        {{15, 1}, {}, "film", 720, 480, "Assuming NTSC for target."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Fallback) + " " + std::to_string(c.FrameRate.num));
        Options.ResetOptions();
        Lines.clear();
        Options.State.FrameRate = c.FrameRate;
        Host.Rates = c.InputRates;
        Options.SetTarget("dvd", "auto", c.Fallback);
        EXPECT_EQ(Options.State.FrameWidth, c.Width);
        EXPECT_EQ(Options.State.FrameHeight, c.Height);
        // Detection messages come at llVerbose, which SetUp's llDebug level lets through.
        EXPECT_TRUE(Logged(TLogLevel::llVerbose, c.Assumed));
    }
    // film as the fallback gives the film rate.
    EXPECT_EQ(Options.State.FrameRate.num, 24000);

    // The "target" option falls back to NTSC; no message when the job is quiet.
    Options.ResetOptions();
    Lines.clear();
    Host.Rates.clear();
    Options.State.FrameRate = {15, 1};
    // With verbose 0, the message is not logged at all. "vcd" without a norm prefix falls back to
    // NTSC, giving 240 rows.
    Options.ParseOption("v", "0");
    Options.ParseOption("target", "vcd");
    EXPECT_EQ(Options.State.FrameHeight, 240);
    EXPECT_FALSE(LoggedAnywhere("for target."));
}

TEST_F(EngineOptionsTest, PresetsAreFoundByNameAndCodec)
{
    // 40 presets, first and last by name. These pin the table's size and order, which lookups rely
    // on.
    ASSERT_EQ(BuiltInPresets().size(), 40u);
    EXPECT_STREQ(BuiltInPresets().front().Name, "libx264-baseline");
    EXPECT_STREQ(BuiltInPresets().back().Name, "libx264-mp4");

    // Names are matched without regard to case: "LIBX264-MAIN" finds the libx264-main preset.
    Options.ParseOption("vpre", "LIBX264-MAIN");
    EXPECT_EQ(CodecPrivate("profile"), "main");
    EXPECT_EQ(CodecPrivate("8x8dct"), "0");

    Options.ResetOptions();
    Options.ParseOption("vcodec", "libx264");
    // A short name is looked up together with the chosen video codec. "ipod" with libx264 sets
    // both rate fields and private options.
    Options.ParseOption("vpre", "ipod");
    EXPECT_EQ(Video()->bit_rate, 1000000);
    EXPECT_EQ(Video()->rc_max_rate, 1250000);
    EXPECT_EQ(CodecPrivate("direct-pred"), "1");
    EXPECT_EQ(CodecPrivate("partitions"), "i4x4,i8x8,p8x8");

    // "apre" takes the audio codec's name, "spre" and a codec-less "vpre" the subtitle one's.
    Options.ResetOptions();
    Options.ParseOption("acodec", "libx264");
    Options.ParseOption("apre", "fast");
    EXPECT_EQ(CodecPrivate("preset"), "fast");
    Options.ResetOptions();
    Options.ParseOption("scodec", "libx264");
    Options.ParseOption("vpre", "slow_firstpass");
    EXPECT_EQ(CodecPrivate("preset"), "slow");
    EXPECT_EQ(CodecPrivate("fastfirstpass"), "1");
    Options.ResetOptions();
    Options.ParseOption("vcodec", "mpeg4");
    // mpeg4 has no "hq" preset under this lookup, so the error quotes the short name as given.
    EXPECT_EQ(ParseError("vpre", "hq"), "Preset \"hq\" not found");

    // Nothing happens without a name.
    Options.ResetOptions();
    // An empty preset name or an empty option name applies nothing and throws nothing.
    Options.ApplyPreset("vpre", "");
    Options.ApplyPreset("", "libx264-hq");
    EXPECT_EQ(CodecPrivate("preset"), "(none)");
}

TEST_F(EngineOptionsTest, PresetFiles)
{
    // The file mixes CRLF endings, blank lines, leading spaces and a mixed-case key. Lines are
    // trimmed and blank ones skipped, yet all four settings still apply.
    const std::string good = WriteTempFile(
        "good.ffpreset", "\r\n  VCodec=mpeg4 \r\nb=300000\r\n\r\ng=50\r\nflags2=+brdo+fast\r\n");
    Options.ParseOption("fpre", good);
    EXPECT_EQ(Options.State.VideoCodecName, "mpeg4");
    EXPECT_EQ(Video()->bit_rate, 300000);
    EXPECT_EQ(Video()->gop_size, 50);
    EXPECT_NE(Video()->flags2 & AV_CODEC_FLAG2_FAST, 0);
    // A flags value is split into its parts: "+fast" is set, while "+brdo" is not known and only
    // gets a warning naming the file.
    EXPECT_TRUE(Logged(TLogLevel::llWarning, good + ": \"flags2=+brdo\" has no counterpart"));

    // A comment line is not skipped; it is refused as invalid syntax, and so is an empty value.
    const std::string comment = WriteTempFile("comment.ffpreset", "# slow\ng=50\n");
    EXPECT_EQ(ParseError("vpre", comment), comment + ": Invalid syntax: \"# slow\"");
    const std::string noValue = WriteTempFile("novalue.ffpreset", "g=\n");
    EXPECT_EQ(ParseError("apre", noValue), noValue + ": Invalid syntax: \"g=\"");
    const std::string unknown = WriteTempFile("unknown.ffpreset", "g=50\nnosuch = 1\n");
    // Spaces around '=' are kept, so "nosuch " is looked up with its space and refused. The
    // message shows both parts in quotes.
    EXPECT_EQ(ParseError("spre", unknown),
              unknown + ": Invalid option or argument: \"nosuch = 1\", parsed as \"nosuch \" = \" 1\"");
    const std::string badValue = WriteTempFile("badvalue.ffpreset", "g=often\n");
    EXPECT_EQ(ParseError("fpre", badValue),
              badValue + ": Invalid option or argument: \"g=often\", parsed as \"g\" = \"often\"");
    // A folder is not a preset file, so the path is reported as not found.
    EXPECT_EQ(ParseError("fpre", std::filesystem::temp_directory_path().string()),
              "Preset \"" + std::filesystem::temp_directory_path().string() + "\" not found");
    // The files are removed by hand; they sit in the shared temp folder, not in one owned by the
    // test.
    for (const std::string& path : {good, comment, noValue, unknown, badValue})
        std::remove(path.c_str());
}

// Every built-in preset, applied the way a job applies it, opens the x264 encoder: nothing it
// sets is refused or left unused.
TEST_F(EngineOptionsTest, EveryBuiltInPresetOpensTheX264Encoder)
{
    const AVCodec* x264 = lav::avcodec_find_encoder_by_name("libx264");
    ASSERT_NE(x264, nullptr);
    for (const TOptionsPreset& preset : BuiltInPresets()) {
        SCOPED_TRACE(preset.Name);
        Options.ResetOptions();
        Lines.clear();
        Options.ParseOption("vpre", preset.Name);
        EXPECT_FALSE(LoggedAnywhere("no counterpart"));
        // No log line may be at llWarning or at any level ordered before it in the enum.
        for (const TLogLine& line : Lines)
            EXPECT_GT(line.Level, TLogLevel::llWarning) << line.Text;

        // Width, height, time base, rate and pixel format are the minimum the encoder needs to
        // open; the rest comes from the preset.
        TCodecContextPtr encoder(lav::avcodec_alloc_context3(x264));
        ASSERT_TRUE(encoder);
        encoder->width = 320;
        encoder->height = 240;
        encoder->time_base = {1, 25};
        encoder->framerate = {25, 1};
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        Options.Generic.CopyToCodec(encoder.get(), AVMEDIA_TYPE_VIDEO,
                                    AV_OPT_FLAG_VIDEO_PARAM | AV_OPT_FLAG_ENCODING_PARAM);
        TDictionaryPtr privateOptions(Options.Generic.CodecPrivateOptions());
        // avcodec_open2 replaces the dictionary it is given with one holding the entries it did
        // not use. Ownership is handed over and taken back, so the pointer always owns the current
        // one.
        AVDictionary* dict = privateOptions.release();
        const int ret = lav::avcodec_open2(encoder.get(), x264, &dict);
        privateOptions.reset(dict);
        EXPECT_GE(ret, 0);
        // An empty remainder means the encoder used every private option the preset set.
        EXPECT_EQ(lav::av_dict_count(privateOptions.get()), 0);
    }
}

TEST_F(EngineOptionsTest, BitstreamFilters)
{
    Options.ParseOption("vbsf", "h264_mp4toannexb");
    Options.ParseOption("absf", "aac_adtstoasc");
    // Only the first '=' splits name from arguments, so "noise=amount=5" gives the name "noise"
    // and the arguments "amount=5".
    Options.ParseOption("sbsf", "noise=amount=5");
    // An empty value and a value with an empty name before '=' are both ignored, so each list
    // keeps its single entry.
    Options.ParseOption("vbsf", "");
    Options.ParseOption("vbsf", "=noise");
    ASSERT_EQ(Options.State.VideoBitstreamFilters.size(), 1u);
    EXPECT_EQ(Options.State.VideoBitstreamFilters[0].Name, "h264_mp4toannexb");
    ASSERT_EQ(Options.State.AudioBitstreamFilters.size(), 1u);
    EXPECT_EQ(Options.State.AudioBitstreamFilters[0].Name, "aac_adtstoasc");
    ASSERT_EQ(Options.State.SubtitleBitstreamFilters.size(), 1u);
    EXPECT_EQ(Options.State.SubtitleBitstreamFilters[0].Name, "noise");
    EXPECT_EQ(Options.State.SubtitleBitstreamFilters[0].Args, "amount=5");
}

TEST_F(EngineOptionsTest, OptionLines)
{
    // "\r\n", a lone "\r" and the literal text "<CRLF>" all end a line. The value " eng" keeps its
    // leading space, and the mixed-case name "VCodec" still works.
    Options.ParseOptionLines("  VCodec=mpeg4\r\nvlang= eng<CRLF>s=320x240\rvpre=libx264-hq\n"
                             "vf=hflip\nnewaudio=1\nStrict\n",
                             true);
    EXPECT_EQ(Options.State.VideoCodecName, "mpeg4");
    EXPECT_EQ(Options.State.VideoLanguage, " eng");
    EXPECT_EQ(Options.State.FrameWidth, 320);
    // With true, vpre, vf, newaudio and the bare "Strict" line are not applied: no preset, no
    // filters and no added stream.
    EXPECT_EQ(CodecPrivate("preset"), "(none)");
    EXPECT_TRUE(Options.State.VideoFilters.empty());
    EXPECT_TRUE(Host.Added.empty());

    Options.ResetOptions();
    // With false, codec names and the frame size are not applied, while the generic option g still
    // reaches the codec context.
    Options.ParseOptionLines("vcodec=mpeg4\nacodec=mp2\nscodec=srt\ns=320x240\ng=33", false);
    EXPECT_TRUE(Options.State.VideoCodecName.empty());
    EXPECT_TRUE(Options.State.AudioCodecName.empty());
    EXPECT_TRUE(Options.State.SubtitleCodecName.empty());
    EXPECT_EQ(Options.State.FrameWidth, 0);
    EXPECT_EQ(Video()->gop_size, 33);
}

TEST_F(EngineOptionsTest, InputRecordOrder)
{
    TInputOptions input;
    input.ExtOptions = "f=avi\nss=5\nprogramid=9";
    input.FileFormat = "mpegts";
    input.StartTime = 1500000;
    input.ProgramID = 3;
    // Record fields that are set win over the same options in ExtOptions: mpegts, 1.5 s and
    // program 3.
    Options.ApplyInputOptions(input);
    EXPECT_EQ(Options.State.FormatName, "mpegts");
    EXPECT_EQ(Options.State.StartTime, 1500000);
    EXPECT_EQ(Options.State.ProgramId, 3);

    Options.ResetOptions();
    // An empty format, kNoTime and -1 mean the field is unset, so the lines decide: avi, ss=5
    // (5000000 µs) and program 9.
    input.FileFormat.clear();
    input.StartTime = kNoTime;
    input.ProgramID = -1;
    Options.ApplyInputOptions(input);
    EXPECT_EQ(Options.State.FormatName, "avi");
    EXPECT_EQ(Options.State.StartTime, 5000000);
    EXPECT_EQ(Options.State.ProgramId, 9);
}

TEST_F(EngineOptionsTest, OutputRecordFieldsBecomeOptions)
{
    TOutputOptions out;
    out.FileFormat = "mp4";
    out.PacketSize = 1024;
    out.MuxDelay = 0.25f;
    out.AudioVolume = 0;
    out.AudioChannels = 1;
    out.AudioSampleRate = 22050;
    out.AudioBitrate = 96000;
    out.AudioBitrateTolerance = 4000;
    out.AudioSyncMethod = 1;
    out.VideoCodec = "mpeg4";
    out.FrameRate = "30000/1001";
    out.FrameAspectRatio = "16:9";
    out.FrameSize = "640x360";
    out.GOPSize = 48;
    out.VideoBitrate = 1500000;
    out.VideoMaxRate = 2000000;
    out.VideoBufSize = 1000000;
    out.VideoTag = "XVID";
    out.CopyTimestamp = true;
    out.StartTime = 2000000;
    out.RecordingTime = 60000000;
    out.Info.Year = 2010;
    out.Info.Track = 3;
    out.Info.Title = "T";
    out.Info.Genre = "G";
    out.Info.Author = "A";
    // 0 gives the current time, so the check below brackets it between the moments before and
    // after the call.
    out.Info.TimeStamp = 0;
    // Languages are always assigned: the empty record field clears the line's value.
    out.ExtOptions = "alang=fre\nvsync=2\ns=1280x720";
    TOutputOptionQueue queue;
    const int64_t before = std::time(nullptr);
    // The record is applied with the option lines; any lines following a new-stream line stay in
    // the queue.
    Options.ApplyOutputOptions(out, queue);

    const TOptionState& s = Options.State;
    EXPECT_EQ(s.FormatName, "mp4");
    EXPECT_EQ(Options.Generic.DefaultFormat()->packet_size, 1024u);
    EXPECT_FLOAT_EQ(s.MuxMaxDelay, 0.25f);
    EXPECT_EQ(s.AudioVolume, 0);
    EXPECT_EQ(s.AudioChannels, 1);
    EXPECT_EQ(s.AudioSampleRate, 22050);
    EXPECT_EQ(Audio()->bit_rate, 96000);
    EXPECT_EQ(Audio()->bit_rate_tolerance, 4000);
    EXPECT_EQ(s.AudioSyncMethod, 1);
    // The record's empty language clears "alang=fre" from the lines.
    EXPECT_TRUE(s.AudioLanguage.empty());
    EXPECT_EQ(s.VideoCodecName, "mpeg4");
    EXPECT_EQ(s.FrameRate.num, 30000);
    EXPECT_NEAR(s.FrameAspectRatio, 16.0 / 9, 1e-9);
    EXPECT_EQ(s.FrameWidth, 640); // the record's size wins over the line
    EXPECT_EQ(Video()->gop_size, 48);
    EXPECT_EQ(Video()->bit_rate, 1500000);
    EXPECT_EQ(Video()->rc_max_rate, 2000000);
    EXPECT_EQ(Video()->rc_buffer_size, 1000000);
    EXPECT_EQ(s.VideoSyncMethod, -1); // "vsync" is always applied after the lines
    EXPECT_NE(s.VideoCodecTag, 0u);
    EXPECT_FALSE(s.InputSync);
    EXPECT_TRUE(s.CopyTs);
    EXPECT_EQ(s.StartTime, 2000000);
    EXPECT_EQ(s.RecordingTime, 60000000);
    EXPECT_GE(s.RecordingTimestamp, before);
    EXPECT_LE(s.RecordingTimestamp, std::time(nullptr));
    // Record info becomes metadata in a fixed order: year, track, title, author, genre. Empty info
    // fields add no tag.
    const std::vector<std::pair<std::string, std::string>> tags{
        {"year", "2010"}, {"track", "3"}, {"title", "T"}, {"author", "A"}, {"genre", "G"}};
    EXPECT_EQ(s.Metadata, tags);
}

TEST_F(EngineOptionsTest, OutputTimestampIsLocalTime)
{
    TOutputOptions out;
    // A positive value is a point in local time. It is compared with mktime's result for the same
    // date, so the check holds in any time zone.
    out.Info.TimeStamp = 25569.0 + 365.5; // 1971-01-01 12:00 local time
    TOutputOptionQueue queue;
    Options.ApplyOutputOptions(out, queue);
    std::tm local{};
    local.tm_year = 71;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_hour = 12;
    // -1 lets mktime decide whether daylight saving applies on that date.
    local.tm_isdst = -1;
    EXPECT_EQ(Options.State.RecordingTimestamp, std::mktime(&local));

    Options.ResetOptions();
    // A negative value sets no timestamp, leaving 0.
    out.Info.TimeStamp = -1;
    Options.ApplyOutputOptions(out, queue);
    EXPECT_EQ(Options.State.RecordingTimestamp, 0);
}

TEST_F(EngineOptionsTest, OutputRecordTargetAndPresets)
{
    TOutputOptions out;
    // This type and norm give 576 rows and ac3 audio. The record's own video codec replaces the
    // target's, and its preset sets the encoder level to 30.
    out.TargetType = 3;
    out.NormType = 1;
    out.VideoCodec = "libx264";
    out.VideoPreset = "ipod640";
    TOutputOptionQueue queue;
    Options.ApplyOutputOptions(out, queue);
    EXPECT_EQ(Options.State.FrameHeight, 576);
    EXPECT_EQ(Options.State.AudioCodecName, "ac3");
    EXPECT_EQ(Options.State.VideoCodecName, "libx264"); // the record's codec follows the target
    EXPECT_EQ(Video()->level, 30);

    // Detection without a frame rate fails whatever the fallback.
    Options.ResetOptions();
    // Norm 0 asks for detection. Without a frame rate or input rates it throws even though a
    // fallback is given; with rate 10 it falls back and gives 480 rows.
    out.NormType = 0;
    out.NormDefault = 2;
    EXPECT_EQ(ErrorOf([&] { Options.ApplyOutputOptions(out, queue); }), "frame_rate is invalid.");
    Options.ResetOptions();
    Options.State.FrameRate = {10, 1};
    Options.ApplyOutputOptions(out, queue);
    EXPECT_EQ(Options.State.FrameHeight, 480);
}

TEST_F(EngineOptionsTest, QueuedLinesServeTheAddedStreams)
{
    // The first audio stream is aac; the stream that "newaudio" adds takes the first queued
    // "acodec" line, again aac; the mp2 line stays queued.
    TOutputOptions out;
    out.ExtOptions = "acodec=aac\nnewaudio=1\nacodec=mp2";
    TOutputOptionQueue queue;
    Options.ApplyOutputOptions(out, queue);
    // The lines before "newaudio" apply at once; "newaudio" and the lines after it wait in the
    // queue until ApplyNewStreamLines.
    EXPECT_EQ(Options.State.AudioCodecName, "aac");
    EXPECT_TRUE(Host.Added.empty());
    // Adding the stream takes the queued settings in force at that point. "def_acodec" keeps the
    // first stream's aac as the default for later streams, and the mp2 line stays queued.
    Options.ApplyNewStreamLines(out, queue);
    ASSERT_EQ(Host.Added.size(), 1u);
    EXPECT_EQ(Host.Added[0].Kind, 'a');
    EXPECT_EQ(Host.Added[0].Codec, "aac");
    const std::vector<std::pair<std::string, std::string>> left{{"def_acodec", "aac"},
                                                                {"acodec", "mp2"}};
    EXPECT_EQ(queue.Entries, left);
}

TEST_F(EngineOptionsTest, RecordFieldsWinAndLinesFillIn)
{
    TOutputOptions out;
    out.VideoCodec = "mpeg4";
    out.ExtOptions = "vcodec=libx264\ns=320x240\nvfilters=hflip\nnewvideo=1\nvcodec=mpeg2video\n"
                     "newvideo=1\nscodec=mov_text\nnewsubtitle=1\nnewvideo=1\nvcodec=";
    TOutputOptionQueue queue;
    Options.ApplyOutputOptions(out, queue);
    // The record's mpeg4 wins over the line's libx264 for the first stream, while lines that the
    // record leaves unset (size, filters) still apply.
    EXPECT_EQ(Options.State.VideoCodecName, "mpeg4");
    EXPECT_EQ(Options.State.FrameWidth, 320);
    EXPECT_EQ(Options.State.VideoFilters, "hflip");

    // The state is cleared here, so the size and filters checked below can only come from the
    // queue.
    Options.State.FrameWidth = Options.State.FrameHeight = 0;
    Options.State.VideoFilters.clear();
    Options.ApplyNewStreamLines(out, queue);
    ASSERT_EQ(Host.Added.size(), 4u);
    // The first added video stream gets the line's libx264 with the queued 320 width and hflip,
    // the second gets mpeg2video, and the subtitle stream gets mov_text.
    EXPECT_EQ(Host.Added[0].Codec, "libx264");
    EXPECT_EQ(Host.Added[0].Width, 320);
    EXPECT_EQ(Host.Added[0].Filters, "hflip");
    EXPECT_EQ(Host.Added[1].Codec, "mpeg2video");
    EXPECT_EQ(Host.Added[2].Kind, 's');
    EXPECT_EQ(Host.Added[2].Codec, "mov_text");
    // Nothing queued is left for the third video stream: the record's values serve.
    EXPECT_EQ(Host.Added[3].Codec, "mpeg4");
    EXPECT_EQ(Host.Added[3].Width, 320);
}
