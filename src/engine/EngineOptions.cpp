// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/EngineOptions.h"
#include "engine/EngineText.h"

#include "engine/OptionSupport.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLogger.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <unistd.h>


namespace {

// An exact, case-sensitive comparison against each listed name.
bool IsOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

// A duration ("t", "ss", "itsoffset") or a date ("timestamp") in microseconds.
int64_t ParseTime(const std::string& name, const std::string& value, bool duration)
{
    int64_t microseconds = 0;
    // av_parse_time writes microseconds. The third argument chooses between reading a duration and
    // reading a date. A negative result means the text could not be read, and it becomes an
    // exception naming the option and the value.
    if (lav::av_parse_time(&microseconds, value.c_str(), duration ? 1 : 0) < 0)
        throw FFmpegException(Format("Invalid %s specification for %s: %s",
                                         duration ? "duration" : "date", name.c_str(),
                                         value.c_str()));
    return microseconds;
}

// A C integer in any base at p; p moves past it. Nothing readable gives 0.
int ReadCInteger(const char*& p)
{
    char* end = nullptr;
    // Base 0 reads a "0x" prefix as hex and a leading 0 as octal. When nothing is readable, strtol
    // sets end to p, so p does not move. The long result is narrowed to int.
    const long value = std::strtol(p, &end, 0);
    p = end;
    return static_cast<int>(value);
}

// Steps over one separator character, never past the end of the text.
void SkipSeparator(const char*& p)
{
    // Steps over whatever character comes next, not only ':', so "0:1" and "0.1" are read alike.
    if (*p != '\0')
        ++p;
}

TStreamMap ParseStreamMap(const std::string& value)
{
    // Reads "file:stream[:syncfile:syncstream]". "1:2" gives File 1, Stream 2 and syncs the stream
    // with itself. "1:2:0:3" gives SyncFile 0 and SyncStream 3. Missing numbers read as 0.
    TStreamMap map;
    const char* p = value.c_str();
    map.File = ReadCInteger(p);
    SkipSeparator(p);
    map.Stream = ReadCInteger(p);
    if (*p != '\0') {
        SkipSeparator(p);
        map.SyncFile = ReadCInteger(p);
        SkipSeparator(p);
        map.SyncStream = ReadCInteger(p);
    } else {
        map.SyncFile = map.File;
        map.SyncStream = map.Stream;
    }
    return map;
}

TMetaDataMap ParseMetaDataMap(const std::string& value)
{
    // Reads "outfile:infile", so "0:1" gives OutFile 0 and InFile 1. A missing number reads as 0.
    TMetaDataMap map;
    const char* p = value.c_str();
    map.OutFile = ReadCInteger(p);
    SkipSeparator(p);
    map.InFile = ReadCInteger(p);
    return map;
}

void ParseTsScale(TOptionState& state, const std::string& value)
{
    // Reads "index:scale", so "1:0.5" sets stream 1's scale to 0.5. The index must lie between 0
    // and kMaxStreams - 1.
    const char* p = value.c_str();
    const int index = ReadCInteger(p);
    SkipSeparator(p);
    char* end = nullptr;
    const double scale = std::strtod(p, &end);
    if (index < 0 || index >= kMaxStreams)
        throw FFmpegException(Format("stream index over MAX_STREAMS(%d)", kMaxStreams));
    // A negative or endless scale would turn every time-stamp of the stream into nonsense.
    if (!std::isfinite(scale) || scale < 0)
        throw FFmpegException("'" + value + "' is not a valid floating point value");
    state.InputTsScale[index] = scale;
}

double ParseAspect(const std::string& value)
{
    // Accepts "w:h" or a decimal number. "16:9" gives 1.777…, "1.33" gives 1.33, and "4:0" leaves
    // 0, which throws. A NaN also fails the check below, because the comparison is false.
    double ratio = 0;
    const size_t colon = value.find(':');
    if (colon != std::string::npos) {
        const int width = options::ToIntDef(options::Trim(value.substr(0, colon)), 0);
        const int height = options::ToIntDef(options::Trim(value.substr(colon + 1)), 0);
        if (height > 0)
            ratio = static_cast<double>(width) / height;
    } else {
        ratio = options::ToFloatDef(options::Trim(value), 0);
    }
    // A negative ratio is no more a shape than 0 is.
    if (!(ratio > 0))
        throw FFmpegException("Incorrect aspect ratio specification.");
    return ratio;
}

// Old-style crop of one side: the band is taken off the frame size in force. Giving a side
// again replaces its band instead of cropping twice.
void ApplyCrop(int& band, int& dimension, const std::string& value, bool vertical)
{
    // Example: a height of 576 and croptop 16 give a band of 16 and a height of 560. A later
    // croptop 8 first restores 576, then sets the band to 8 and the height to 568. 0 or less is
    // ignored, and a band that covers the whole uncropped side throws.
    const int amount = options::ToInt(value);
    if (amount <= 0)
        return;
    const int uncropped = dimension + band;
    if (amount >= uncropped)
        throw FFmpegException(
            vertical ? "Vertical crop dimensions are outside the range of the original image.\n"
                       "Remember to crop first and scale second."
                     : "Horizontal crop dimensions are outside the range of the original image.\n"
                       "Remember to crop first and scale second.");
    options::Log(TLogLevel::llWarning, "CropXXX is deprecated in favor of the crop avfilter");
    band = amount;
    dimension = uncropped - amount;
}

// 64 coefficients separated by ",". The encoders divide by them, so each must be 1 to 255.
std::array<uint16_t, 64> ParseMatrix(const std::string& value)
{
    // Items are read from comma to comma. Fewer than 64 items throws, naming the index of the
    // coefficient where the text ended; anything after the 64th item is ignored.
    std::array<uint16_t, 64> matrix{};
    size_t position = 0;
    for (int i = 0; i < 64; ++i) {
        const size_t comma = value.find(',', position);
        const std::string item =
            value.substr(position, comma == std::string::npos ? std::string::npos : comma - position);
        const int coefficient = options::ToIntDef(options::Trim(item), 0);
        const bool lastEntry = i == 63;
        if (coefficient < 1 || coefficient > 255 || (!lastEntry && comma == std::string::npos))
            throw FFmpegException(
                Format("Syntax error in matrix \"%s\" at coeff %d", value.c_str(), i));
        matrix[i] = static_cast<uint16_t>(coefficient);
        if (lastEntry)
            break;
        position = comma + 1;
    }
    return matrix;
}

// Needs exactly four characters and packs them so that the first character is the lowest byte:
// "abcd" gives 'a' | 'b' << 8 | 'c' << 16 | 'd' << 24.
uint32_t ParseTag(const std::string& value, const char* kind)
{
    if (value.size() != 4)
        throw FFmpegException(Format("%s tag parameter must be 4 chars", kind));
    uint32_t tag = 0;
    for (int i = 3; i >= 0; --i)
        tag = (tag << 8) | static_cast<unsigned char>(value[i]);
    return tag;
}

void ParseStreamId(TOptionState& state, const std::string& name, const std::string& value)
{
    // Both sides of the colon must be non-empty, and the index must lie between 0 and kMaxStreams
    // - 1. The id is stored in the slot for that index, replacing any earlier id.
    const size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
        throw FFmpegException(Format(
            "Invalid value \"%s\" for option \"%s\", required syntax is \"index:value\"",
            value.c_str(), name.c_str()));
    const int index = options::ToInt(value.substr(0, colon));
    const int id = options::ToInt(value.substr(colon + 1));
    if (index < 0 || index >= kMaxStreams)
        throw FFmpegException(Format(
            "Stream id index %d is out of range: at most %d stream ids (0 to %d)", index,
            kMaxStreams, kMaxStreams - 1));
    state.StreamIdMap[index] = id;
}

// The folder of the running program, with a trailing "/".
std::string ProgramFolder()
{
    char path[4096];
    // readlink does not add a terminating NUL, so the string is built from the returned length. A
    // failed read gives "./".
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "./";
    const std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? "./" : program.substr(0, slash + 1);
}

std::string VStatsFileName()
{
    // The name uses the local clock, so at 14:05:09 it becomes "<program
    // folder>vstats_140509.log".
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string time = Format("%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return Format("%svstats_%s.log", ProgramFolder().c_str(), time.c_str());
}

void LogPixelFormats()
{
    options::Log(TLogLevel::llInfo, Format("%-11s %7s %10s", "name", "nb_components", "nb_bits"));
    // Walks pixel format numbers from 0 and stops at the first one without a descriptor.
    for (int format = 0;; ++format) {
        const AVPixFmtDescriptor* descriptor =
            lav::av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
        if (!descriptor)
            break;
        options::Log(TLogLevel::llInfo,
                     Format("%-11s %7d %10d", descriptor->name, descriptor->nb_components,
                                lav::av_get_bits_per_pixel(descriptor)));
    }
}

void LogSampleFormats()
{
    options::Log(TLogLevel::llInfo, Format("%-6s %2s", "name", "depth"));
    // Sample format numbers below AV_SAMPLE_FMT_NB that have no name are skipped. The depth is the
    // byte size times 8.
    for (int format = 0; format < AV_SAMPLE_FMT_NB; ++format) {
        const auto sampleFormat = static_cast<AVSampleFormat>(format);
        const char* name = lav::av_get_sample_fmt_name(sampleFormat);
        if (!name)
            continue;
        options::Log(TLogLevel::llInfo,
                     Format("%-6s %2d", name, lav::av_get_bytes_per_sample(sampleFormat) * 8));
    }
}

} // namespace

// The host is held by reference and is called for video hooks, input rates and new streams, so it
// must outlive these options.
TJobOptions::TJobOptions(TOptionHost& host)
    : m_host(host)
{
}

void TJobOptions::ResetOptions()
{
    // Both the settings and the library options return to their defaults, with SWS_BICUBIC given
    // to the reset of the library options.
    State = TOptionState{};
    Generic.Reset(SWS_BICUBIC);
}

bool TJobOptions::SetAVOption(const std::string& name, const std::string& value)
{
    // Returns whether Generic accepted the name and value.
    return Generic.Set(name, value);
}

void TJobOptions::SetCodecName(char kind, const std::string& value)
{
    // An empty value is ignored, and any kind other than 'v' or 'a' means subtitle. "copy" turns
    // on stream copy and leaves the name empty; a real codec name clears stream copy.
    if (value.empty())
        return;
    std::string& codecName = kind == 'v'   ? State.VideoCodecName
                             : kind == 'a' ? State.AudioCodecName
                                           : State.SubtitleCodecName;
    bool& streamCopy = kind == 'v'   ? State.VideoStreamCopy
                       : kind == 'a' ? State.AudioStreamCopy
                                     : State.SubtitleStreamCopy;
    codecName.clear();
    // The last codec value wins: a real codec after "copy" encodes again.
    streamCopy = value == "copy";
    if (!streamCopy)
        codecName = value;
}

void TJobOptions::SetBitrate(const std::string& name, const std::string& value)
{
    // The check runs only when the option was accepted. It reads "b" back from the default codec
    // context for audio (names starting with 'a') or video, and warns when that value is below
    // 1000, as with "128".
    if (!SetAVOption(name, value))
        return;
    AVCodecContext* context =
        Generic.DefaultCodec(name[0] == 'a' ? AVMEDIA_TYPE_AUDIO : AVMEDIA_TYPE_VIDEO);
    int64_t bitrate = 0;
    if (context && lav::av_opt_get_int(context, "b", 0, &bitrate) >= 0 && bitrate < 1000)
        options::Log(TLogLevel::llWarning, "WARNING: The bitrate parameter is set too low. It "
                                           "takes bits/s as argument, not kbits/s");
}

void TJobOptions::ParseOption(const std::string& name, const std::string& value)
{
    TOptionState& s = State;
    // The first matching branch handles the name. These names are accepted and only logged.
    if (IsOneOf(name, {"L", "h", "version", "formats", "codecs", "bsfs", "protocols", "filters",
                       "i", "y", "benchmark"})) {
        options::Log(TLogLevel::llInfo, "Do nothing: option - " + name);
    } else if (name == "loglevel") {
        FFLogger().SetLogLevelByName(value);
    } else if (name == "f") {
        // "pgmyuv" becomes image2 with a compatibility flag set.
        if (value == "pgmyuv") {
            s.FormatName = "image2";
            s.PgmYuvCompat = true;
            options::Log(TLogLevel::llInfo, "pgmyuv format is deprecated, use image2");
        } else {
            s.FormatName = value;
        }
    } else if (name == "map") {
        // Each map is appended; the count is capped, and going over the cap throws.
        if (s.StreamMaps.size() >= static_cast<size_t>(kMaxStreamMaps))
            throw FFmpegException(
                Format("Too many stream maps: at most %d are allowed", kMaxStreamMaps));
        s.StreamMaps.push_back(ParseStreamMap(value));
    } else if (name == "map_meta_data") {
        if (s.MetaDataMaps.size() >= static_cast<size_t>(kMaxMetaDataMaps))
            throw FFmpegException(
                Format("Too many metadata maps: at most %d are allowed", kMaxMetaDataMaps));
        s.MetaDataMaps.push_back(ParseMetaDataMap(value));
    } else if (name == "t") {
        s.RecordingTime = ParseTime(name, value, true);
    } else if (name == "fs") {
        s.LimitFileSize = options::ToInt64(value);
    } else if (name == "ss") {
        s.StartTime = ParseTime(name, value, true);
    } else if (name == "itsoffset") {
        s.InputTsOffset = ParseTime(name, value, true);
    } else if (name == "itsscale") {
        ParseTsScale(s, value);
    } else if (name == "timestamp") {
        // ParseTime returns microseconds, which are rounded to whole seconds here.
        s.RecordingTimestamp = std::llround(ParseTime(name, value, false) / 1000000.0);
    } else if (name == "metadata") {
        // The split is at the first "=", so a value may itself contain "=". The key may be empty.
        const size_t equals = value.find('=');
        if (equals == std::string::npos)
            throw FFmpegException("Missing =");
        s.Metadata.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (name == "dframes") {
        s.MaxDataFrames = options::ToInt(value);
    } else if (name == "timelimit") {
        options::Log(TLogLevel::llWarning, "Warning: -timelimit not implemented on Windows");
    } else if (name == "dump") {
        s.DoPktDump = options::ToBool(value);
    } else if (name == "hex") {
        s.DoHexDump = options::ToBool(value);
    } else if (name == "re") {
        s.RateEmu = options::ToBool(value);
    } else if (name == "loop_input") {
        s.LoopInput = options::ToBool(value);
    } else if (name == "loop_output") {
        s.LoopOutput = options::ToInt(value);
    } else if (name == "v") {
        s.Verbose = options::ToInt(value);
    } else if (name == "target") {
        ParseTargetOption(value);
    } else if (name == "threads") {
        throw FFmpegException("TODO: option - " + name);
    } else if (name == "vsync") {
        s.VideoSyncMethod = options::ToInt(value);
    } else if (name == "async") {
        s.AudioSyncMethod = options::ToInt(value);
    } else if (name == "adrift_threshold") {
        s.AudioDriftThreshold = options::ToFloat(value);
    } else if (name == "vglobal") {
        s.VideoGlobalHeader = options::ToInt(value);
    } else if (name == "copyts") {
        s.CopyTs = true;
    } else if (name == "shortest") {
        s.Shortest = options::ToBool(value);
    } else if (name == "dts_delta_threshold") {
        s.DtsDeltaThreshold = options::ToFloat(value);
    } else if (name == "programid") {
        s.ProgramId = options::ToInt(value);
    } else if (name == "xerror") {
        s.ExitOnError = true;
    } else if (name == "copyinkf") {
        s.CopyInitialNonKeyFrames = options::ToInt(value);
    } else if (name == "b" || name == "vb") {
        SetBitrate(name, value);
    } else if (name == "vframes") {
        s.MaxVideoFrames = options::ToInt(value);
    } else if (name == "r") {
        AVRational rate{0, 0};
        if (lav::av_parse_video_rate(&rate, value.c_str()) < 0)
            throw FFmpegException("Incorrect frame rate");
        s.FrameRate = rate;
    } else if (name == "s") {
        int width = 0, height = 0;
        if (lav::av_parse_video_size(&width, &height, value.c_str()) < 0)
            throw FFmpegException("Incorrect frame size");
        s.FrameWidth = width;
        s.FrameHeight = height;
    } else if (name == "aspect") {
        s.FrameAspectRatio = ParseAspect(value);
    } else if (name == "pix_fmt") {
        if (value == "list") {
            LogPixelFormats();
        } else {
            const AVPixelFormat format = lav::av_get_pix_fmt(value.c_str());
            if (format == AV_PIX_FMT_NONE)
                throw FFmpegException(
                    Format("Unknown pixel format requested: %s", value.c_str()));
            s.FramePixFmt = format;
        }
    } else if (name == "croptop") {
        // Cropping works on the frame size in force, so "s" must come before the crop options for
        // the bands to apply to that size.
        ApplyCrop(s.FrameTopBand, s.FrameHeight, value, true);
    } else if (name == "cropbottom") {
        ApplyCrop(s.FrameBottomBand, s.FrameHeight, value, true);
    } else if (name == "cropleft") {
        ApplyCrop(s.FrameLeftBand, s.FrameWidth, value, false);
    } else if (name == "cropright") {
        ApplyCrop(s.FrameRightBand, s.FrameWidth, value, false);
    } else if (IsOneOf(name, {"padtop", "padbottom", "padleft", "padright", "padcolor"})) {
        throw FFmpegException("Please use vfilters=pad");
    } else if (name == "intra") {
        s.IntraOnly = options::ToBool(value);
    } else if (name == "vn") {
        s.VideoDisable = options::ToBool(value);
    } else if (name == "vdt") {
        s.VideoDiscard = options::ToInt(value);
    } else if (name == "qscale") {
        const double qscale = options::ToFloat(value);
        // The accepted range is above 0 up to and including 255.
        if (qscale <= 0 || qscale > 255)
            throw FFmpegException("qscale must be > 0.0 and <= 255");
        s.VideoQScale = qscale;
    } else if (name == "rc_override") {
        s.VideoRcOverride = value;
    } else if (name == "vcodec") {
        SetCodecName('v', value);
    } else if (name == "me_threshold") {
        s.MeThreshold = options::ToInt(value);
    } else if (name == "sameq") {
        s.SameQuality = options::ToBool(value);
    } else if (name == "pass") {
        const int pass = options::ToInt(value);
        if (pass != 1 && pass != 2)
            throw FFmpegException("pass number can be only 1 or 2");
        s.DoPass = pass;
    } else if (name == "passlogfile") {
        s.PassLogFileName = value;
    } else if (name == "deinterlace") {
        s.DoDeinterlace = options::ToBool(value);
    } else if (name == "psnr") {
        s.DoPsnr = options::ToBool(value);
    } else if (name == "vstats") {
        s.VStatsFileName = VStatsFileName();
    } else if (name == "vstats_file") {
        s.VStatsFileName = value;
    } else if (name == "vhook") {
        // The hook is handed to the host and also kept in State's list.
        m_host.AddVideoHook(value);
        s.VideoHooks.push_back(value);
    } else if (name == "vfilters" || name == "vf") {
        s.VideoFilters = value;
    } else if (name == "intra_matrix") {
        s.IntraMatrix = ParseMatrix(value);
    } else if (name == "inter_matrix") {
        s.InterMatrix = ParseMatrix(value);
    } else if (name == "top") {
        s.TopFieldFirst = options::ToInt(value);
    } else if (name == "dc") {
        s.IntraDcPrecision = options::ToInt(value);
    } else if (name == "vtag") {
        s.VideoCodecTag = ParseTag(value, "video");
    } else if (name == "newvideo") {
        m_host.AddStreamToLastOutput('v');
    } else if (name == "vlang") {
        s.VideoLanguage = value;
    } else if (name == "qphist") {
        s.QpHist = options::ToBool(value);
    } else if (name == "force_fps") {
        s.ForceFps = options::ToBool(value);
    } else if (name == "streamid") {
        ParseStreamId(s, name, value);
    } else if (name == "ab") {
        SetBitrate(name, value);
    } else if (name == "aframes") {
        s.MaxAudioFrames = options::ToInt(value);
    } else if (name == "aq") {
        s.AudioQScale = options::ToFloat(value);
    } else if (name == "ar") {
        // A rate of 0 or less leaves the earlier setting.
        const int rate = options::ToInt(value);
        if (rate > 0)
            s.AudioSampleRate = rate;
    } else if (name == "ac") {
        // A channel count of 0 or less leaves the earlier setting.
        const int channels = options::ToInt(value);
        if (channels > 0)
            s.AudioChannels = channels;
    } else if (name == "an") {
        s.AudioDisable = options::ToBool(value);
    } else if (name == "acodec") {
        SetCodecName('a', value);
    } else if (name == "atag") {
        s.AudioCodecTag = ParseTag(value, "audio");
    } else if (name == "vol") {
        s.AudioVolume = options::ToInt(value);
    } else if (name == "newaudio") {
        m_host.AddStreamToLastOutput('a');
    } else if (name == "alang") {
        s.AudioLanguage = value;
    } else if (name == "sample_fmt") {
        if (value == "list")
            LogSampleFormats();
        else
            s.AudioSampleFmt = lav::av_get_sample_fmt(value.c_str());
    } else if (name == "sn") {
        s.SubtitleDisable = options::ToBool(value);
    } else if (name == "scodec") {
        SetCodecName('s', value);
    } else if (name == "newsubtitle") {
        m_host.AddStreamToLastOutput('s');
    } else if (name == "slang") {
        s.SubtitleLanguage = value;
    } else if (name == "stag") {
        s.SubtitleCodecTag = ParseTag(value, "subtitle");
    } else if (name == "vc") {
        s.VideoChannel = options::ToInt(value);
    } else if (name == "tvstd") {
        s.VideoStandard = value;
    } else if (name == "isync") {
        s.InputSync = options::ToBool(value);
    } else if (name == "muxdelay") {
        s.MuxMaxDelay = static_cast<float>(options::ToFloat(value));
    } else if (name == "muxpreload") {
        s.MuxPreload = static_cast<float>(options::ToFloat(value));
    } else if (IsOneOf(name, {"absf", "vbsf", "sbsf"})) {
        AddBitstreamFilter(name, value);
    } else if (IsOneOf(name, {"apre", "vpre", "spre", "fpre"})) {
        ApplyPreset(name, value);
    } else {
        // Any other name is tried as a library option, and the result is not checked here.
        SetAVOption(name, value);
    }
}
