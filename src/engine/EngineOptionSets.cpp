// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The options that set several settings at once (targets, presets, bitstream filters) and the
// order in which a job's records become options.
#include "engine/EngineOptions.h"
#include "engine/EngineText.h"

#include "engine/OptionSupport.h"
#include "engine/Presets.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>


namespace {

using TOptionLine = std::pair<std::string, std::string>;

// Option lines "name=value": the text trimmed, line breaks and literal "<CRLF>" made line
// feeds; names lower-cased, values as they stand (a line without "=" has an empty value).
std::vector<TOptionLine> SplitOptionLines(const std::string& text)
{
    // Trimming runs before the "<CRLF>" markers become line feeds, so a marker at either end is
    // not trimmed away. Each search restarts one past the position just replaced, so the feed
    // written there is never read as part of a new marker.
    std::string normalised = options::NormaliseLineBreaks(options::Trim(text));
    const std::string marker = "<CRLF>";
    for (size_t at = normalised.find(marker); at != std::string::npos;
         at = normalised.find(marker, at + 1))
        normalised.replace(at, marker.size(), "\n");

    std::vector<TOptionLine> lines;
    if (normalised.empty())
        return lines;
    std::istringstream stream(normalised);
    std::string line;
    // Each line becomes one entry, an empty line included. The split is at the first "=", so
    // "VCodec=a=b" gives name "vcodec" and value "a=b". The name is lower-cased but not trimmed,
    // so "vcodec =x" keeps its space and matches no known name.
    while (std::getline(stream, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            lines.emplace_back(options::LowerCase(line), std::string());
        else
            lines.emplace_back(options::LowerCase(line.substr(0, equals)), line.substr(equals + 1));
    }
    return lines;
}

// A linear search that returns the first entry with exactly this name. The pointer points into
// queue.Entries and is usable only until that vector is changed.
const std::string* FindEntry(const TOutputOptionQueue& queue, const std::string& name)
{
    for (const auto& entry : queue.Entries) {
        if (entry.first == name)
            return &entry.second;
    }
    return nullptr;
}

// Looks up the record-level fallback stored under "def_" + name. A missing entry and an empty
// value both come back as an empty string, which callers treat as nothing to apply.
std::string DefaultEntry(const TOutputOptionQueue& queue, const std::string& name)
{
    const std::string* value = FindEntry(queue, "def_" + name);
    return value ? *value : std::string();
}

enum TNorm { nmPal, nmNtsc, nmFilm, nmUnknown };

// Maps a rate to a TV norm by its value in thousandths, rounded. 25/1 gives 25000 (PAL);
// 30000/1001 gives 29970.03, which rounds to 29970; 24000/1001 gives 23976.02, which rounds to
// 23976; both of these count as NTSC. nmFilm is never returned here. A zero denominator gives
// nmUnknown instead of dividing by zero.
TNorm NormOfRate(AVRational rate)
{
    if (rate.den == 0)
        return nmUnknown;
    const long rounded = std::lround(rate.num * 1000.0 / rate.den);
    if (rounded == 25000)
        return nmPal;
    if (rounded == 29970 || rounded == 23976)
        return nmNtsc;
    return nmUnknown;
}

// Seconds since 1970 (UTC) of a local date-time given as days since 1899-12-30.
int64_t UnixTimeOfLocalDays(double days)
{
    // 25569 is the day count from 1899-12-30 to 1970-01-01, so 25569.5 becomes 43200 seconds.
    // gmtime_r breaks these down only to get the wall-clock fields (1970-01-01 12:00:00). mktime
    // then reads those fields as local time and yields the matching UTC instant.
    const std::time_t localSeconds = static_cast<std::time_t>(std::llround((days - 25569.0) * 86400.0));
    std::tm fields{};
    if (!gmtime_r(&localSeconds, &fields))
        return 0;
    // -1 lets mktime work out whether daylight saving applied at that local time, instead of
    // keeping the 0 that gmtime_r stored.
    fields.tm_isdst = -1;
    const std::time_t utc = std::mktime(&fields);
    // A time that mktime cannot represent gives 0, the same result as a gmtime_r failure.
    return utc == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(utc);
}

} // namespace

// Lines that add streams, choose presets or set video filters are always skipped, because the
// output queue carries them to ApplyOutputOptions and ApplyNewStreamLines. Codec and size lines
// are skipped only for output; for input they are applied. Every other line goes to ParseOption in
// text order, so a later line of the same name wins.
void TJobOptions::ParseOptionLines(const std::string& text, bool forInput)
{
    for (const auto& [name, value] : SplitOptionLines(text)) {
        if (name == "newvideo" || name == "newaudio" || name == "newsubtitle" || name == "apre" ||
            name == "vpre" || name == "spre" || name == "vfilters" || name == "vf")
            continue;
        if (!forInput && (name == "acodec" || name == "vcodec" || name == "scodec" || name == "s"))
            continue;
        ParseOption(name, value);
    }
}

void TJobOptions::ParseTargetOption(const std::string& value)
{
    // A norm prefix is split off the target: "pal-dvd" gives norm "pal" and target "dvd", and
    // "film-vcd" gives "film" and "vcd". Without a prefix the norm stays "auto", and a rate that
    // cannot be matched to a norm falls back to NTSC.
    std::string target = options::Trim(value);
    std::string norm = "auto";
    for (const char* prefix : {"pal-", "ntsc-", "film-"}) {
        const std::string text(prefix);
        if (target.compare(0, text.size(), text) == 0) {
            norm = text.substr(0, text.size() - 1);
            target = target.substr(text.size());
            break;
        }
    }
    SetTarget(target, norm, "ntsc");
}

void TJobOptions::SetTarget(const std::string& target, const std::string& norm,
                            const std::string& fallbackNorm)
{
    // "pal", "ntsc" and "film" are taken as they stand. Any other norm, "auto" included, is
    // detected, in this order: from the frame rate already set, then from the first input video
    // rate that maps to a norm, then from fallbackNorm ("film" or "ntsc", anything else meaning
    // PAL). A current frame rate with a zero denominator throws before any detection starts.
    TNorm n = nmUnknown;
    if (norm == "pal") {
        n = nmPal;
    } else if (norm == "ntsc") {
        n = nmNtsc;
    } else if (norm == "film") {
        n = nmFilm;
    } else {
        if (State.FrameRate.den == 0)
            throw FFmpegException("frame_rate is invalid.");
        n = NormOfRate(State.FrameRate);
        if (n == nmUnknown) {
            for (const AVRational rate : m_host.InputVideoRates()) {
                n = NormOfRate(rate);
                if (n != nmUnknown)
                    break;
            }
        }
        if (n == nmUnknown)
            n = fallbackNorm == "film" ? nmFilm : fallbackNorm == "ntsc" ? nmNtsc : nmPal;
        if (State.Verbose > 0)
            options::Log(TLogLevel::llVerbose,
                         Format("Assuming %s for target.", n == nmPal ? "PAL" : "NTSC"));
    }

    const bool vcd = target == "vcd";
    const bool svcd = target == "svcd";
    const bool dvd = target == "dvd";
    const bool dv = target == "dv" || target == "dv50";
    // Only vcd, svcd, dvd, dv and dv50 are known. Anything else throws before any setting has
    // changed.
    if (!vcd && !svcd && !dvd && !dv)
        throw FFmpegException("Unknown target type");
    const bool pal = n == nmPal;
    // PAL gets 25, NTSC 30000/1001 and film 24000/1001. Because pal is false for film as well,
    // film shares the NTSC frame sizes, GOP length and DV pixel format.
    const char* frameRate = pal ? "25" : n == nmNtsc ? "30000/1001" : "24000/1001";

    // DV targets set no codecs and no rate-control values. They get only the format, size, rate
    // and pixel format.
    if (!dv) {
        ParseOption("vcodec", vcd ? "mpeg1video" : "mpeg2video");
        ParseOption("acodec", dvd ? "ac3" : "mp2");
    }
    ParseOption("f", vcd ? "vcd" : svcd ? "svcd" : dvd ? "dvd" : "dv");
    if (vcd)
        ParseOption("s", pal ? "352x288" : "352x240");
    else if (svcd)
        ParseOption("s", pal ? "480x576" : "480x480");
    else
        ParseOption("s", pal ? "720x576" : "720x480");
    // Frame size and rate go through ParseOption, so their values are checked there. The library
    // options below go straight to SetAVOption, and its result is ignored.
    ParseOption("r", frameRate);
    if (!dv) {
        // The GOP length is 15 for PAL and 18 otherwise. VCD gets a constant 1150000 bit/s, with
        // minimum equal to maximum. SVCD and DVD get a variable rate capped at 2516000 or 9000000,
        // with a minimum of 0.
        SetAVOption("g", pal ? "15" : "18");
        SetAVOption("b", vcd ? "1150000" : svcd ? "2040000" : "6000000");
        SetAVOption("maxrate", vcd ? "1150000" : svcd ? "2516000" : "9000000");
        SetAVOption("minrate", vcd ? "1150000" : "0");
        SetAVOption("bufsize", vcd ? "327680" : "1835008");
    }
    if (svcd) {
        // The scan offset is the MPEG-2 encoder's own switch in this library generation.
        std::vector<std::string> dropped;
        // The translation may rename the flag or drop it. Dropped words are collected but not
        // reported in this step.
        for (const TPresetOption& option : TranslatePresetOption("flags", "+scan_offset", dropped))
            SetAVOption(option.Key, option.Value);
    }
    if (!dv)
        SetAVOption("ab", dvd ? "448000" : "224000");
    // The sample rate is always overwritten. Channels change only for VCD and DV, or when the
    // count is mono, so an SVCD or DVD job keeps a multichannel count that was set earlier.
    State.AudioSampleRate = vcd || svcd ? 44100 : 48000;
    if (vcd || dv || State.AudioChannels == 1)
        State.AudioChannels = 2;
    if (vcd || svcd)
        SetAVOption("packetsize", "2324");
    else if (dvd)
        SetAVOption("packetsize", "2048");
    if (vcd)
        SetAVOption("muxrate", "1411200");
    else if (dvd)
        SetAVOption("muxrate", "10080000");
    if (vcd)
        State.MuxPreload = 0.44f;
    if (dv)
        ParseOption("pix_fmt", target == "dv50" ? "yuv422p" : pal ? "yuv420p" : "yuv411p");
    // A non-zero aspect ratio that is already set is kept, so it must be given before the target
    // to win. DV targets never get a default aspect.
    if (State.FrameAspectRatio == 0 && !dv) {
        const char* aspect = dvd ? "16:9" : "4:3";
        ParseOption("aspect", aspect);
        options::Log(TLogLevel::llInfo, Format("Assuming %s for aspect ratio", aspect));
    }
}

void TJobOptions::ApplyPreset(const std::string& kind, const std::string& name)
{
    // An empty kind or name does nothing. For "apre", "vpre" and "spre" a built-in preset is
    // looked up first by name, then as "<codec>-<name>". The codec is the one already chosen for
    // that kind; when that codec is empty, or the kind is another one, the subtitle codec is used.
    // The codec must therefore be set before the preset for the second lookup to work.
    if (kind.empty() || name.empty())
        return;
    std::string presetName = name;
    const char* builtIn = nullptr;
    if (kind != "fpre") {
        builtIn = FindBuiltInPreset(name);
        if (!builtIn) {
            std::string codec;
            if (kind == "vpre" && !State.VideoCodecName.empty())
                codec = State.VideoCodecName;
            else if (kind == "apre" && !State.AudioCodecName.empty())
                codec = State.AudioCodecName;
            else
                codec = State.SubtitleCodecName;
            if (!codec.empty()) {
                builtIn = FindBuiltInPreset(codec + "-" + name);
                if (builtIn)
                    presetName = codec + "-" + name;
            }
        }
    }

    // "fpre" names, and names without a built-in match, are read as file paths.
    std::string text;
    if (builtIn) {
        text = builtIn;
    } else {
        std::error_code error;
        std::ifstream file;
        // A path that is not a regular file leaves the stream closed, so a directory and a missing
        // file give the same "not found" error. The error_code form keeps is_regular_file from
        // throwing.
        if (std::filesystem::is_regular_file(name, error))
            file.open(name, std::ios::binary);
        if (!file.is_open() || !file)
            throw FFmpegException(Format("Preset \"%s\" not found", name.c_str()));
        std::ostringstream content;
        content << file.rdbuf();
        text = content.str();
    }

    // Lines are trimmed and blank ones skipped. A line without "=", or with nothing on one side of
    // it, throws with the preset name and the line. Keys keep their case for the translation; only
    // the codec check uses the lower-cased key.
    std::istringstream lines(options::NormaliseLineBreaks(options::Trim(text)));
    std::string rawLine;
    while (std::getline(lines, rawLine)) {
        const std::string line = options::Trim(rawLine);
        if (line.empty())
            continue;
        const size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? line : line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (key.empty() || value.empty())
            throw FFmpegException(
                Format("%s: Invalid syntax: \"%s\"", presetName.c_str(), line.c_str()));
        const std::string lowerKey = options::LowerCase(key);
        if (lowerKey == "acodec" || lowerKey == "vcodec" || lowerKey == "scodec") {
            // lowerKey[0] is 'a', 'v' or 's', the kind letter SetCodecName expects, so a preset
            // can switch the codec or turn on stream copy.
            SetCodecName(lowerKey[0], value);
            continue;
        }
        std::vector<std::string> dropped;
        // Every translated option must be accepted. The first one rejected throws, and the options
        // set by earlier lines stay in force.
        for (const TPresetOption& option : TranslatePresetOption(key, value, dropped)) {
            if (!SetAVOption(option.Key, option.Value))
                throw FFmpegException(Format(
                    "%s: Invalid option or argument: \"%s\", parsed as \"%s\" = \"%s\"",
                    presetName.c_str(), line.c_str(), key.c_str(), value.c_str()));
        }
        // Dropped words are only warned about, so the preset still applies its other lines.
        for (const std::string& word : dropped)
            options::Log(TLogLevel::llWarning,
                         Format("%s: \"%s\" has no counterpart in this codec library and "
                                    "is left out",
                                    presetName.c_str(), word.c_str()));
    }
}

void TJobOptions::AddBitstreamFilter(const std::string& kind, const std::string& value)
{
    // The value is "name" or "name=args". The name is trimmed and the args are kept as given. An
    // empty value, or one starting with "=", is ignored silently, while an unknown filter name
    // throws.
    if (value.empty() || value[0] == '=')
        return;
    const size_t equals = value.find('=');
    TBitstreamFilterSpec spec;
    spec.Name = options::Trim(equals == std::string::npos ? value : value.substr(0, equals));
    if (equals != std::string::npos)
        spec.Args = value.substr(equals + 1);
    if (spec.Name.empty() || !lav::av_bsf_get_by_name(spec.Name.c_str()))
        throw FFmpegException(
            Format("Unknown bitstream filter %s", options::Trim(value).c_str()));
    // "vbsf" and "absf" pick the video and audio lists; any other kind goes to the subtitle list.
    if (kind == "vbsf")
        State.VideoBitstreamFilters.push_back(std::move(spec));
    else if (kind == "absf")
        State.AudioBitstreamFilters.push_back(std::move(spec));
    else
        State.SubtitleBitstreamFilters.push_back(std::move(spec));
}

void TJobOptions::ApplyInputOptions(const TInputOptions& options)
{
    // ExtOptions run first, so the record's format, start time and program override lines of the
    // same name. kNoTime and a negative ProgramID leave those settings as they were. The preferred
    // audio language is always copied, even when it is empty.
    ParseOptionLines(options.ExtOptions, true);
    if (!options.FileFormat.empty())
        ParseOption("f", options.FileFormat);
    if (options.StartTime != kNoTime)
        State.StartTime = options.StartTime;
    if (options.ProgramID >= 0)
        State.ProgramId = options.ProgramID;
    State.PreferredAudioLanguage = options.PreferredAudioLanguage;
}

void TJobOptions::ApplyOutputOptions(const TOutputOptions& options, TOutputOptionQueue& queue)
{
    // The record's codecs, presets, size and filters, then the ExtOptions lines of those names
    // queued for the streams that "newaudio"/"newvideo"/"newsubtitle" add. A record field wins;
    // the first line of a name fills in for an empty field.
    queue.Entries.clear();
    // Each non-empty record field becomes a "def_" entry, which serves as the fallback for every
    // stream added later.
    const std::pair<const char*, const std::string*> fields[] = {
        {"acodec", &options.AudioCodec},  {"vcodec", &options.VideoCodec},
        {"scodec", &options.SubtitleCodec}, {"apre", &options.AudioPreset},
        {"vpre", &options.VideoPreset},   {"spre", &options.SubtitlePreset},
        {"s", &options.FrameSize},        {"vf", &options.VideoFilters},
    };
    for (const auto& [name, value] : fields) {
        if (!value->empty())
            queue.Entries.emplace_back(std::string("def_") + name, *value);
    }
    // For example, VideoCodec "mpeg4" with the line "vcodec=libx264" gives def_vcodec=mpeg4 plus
    // vcodec=libx264. With VideoCodec empty it gives def_vcodec=libx264 plus vcodec=libx264.
    // "vfilters" is folded into "vf" so that both spellings share one queue.
    for (const auto& [lineName, value] : SplitOptionLines(options.ExtOptions)) {
        const std::string name = lineName == "vfilters" ? "vf" : lineName;
        const bool queued = name == "acodec" || name == "vcodec" || name == "scodec" ||
                            name == "apre" || name == "vpre" || name == "spre" || name == "s" ||
                            name == "vf";
        if (!queued || value.empty())
            continue;
        if (!FindEntry(queue, "def_" + name))
            queue.Entries.emplace_back("def_" + name, value);
        queue.Entries.emplace_back(name, value);
    }

    // TargetType 1 to 3 picks vcd, svcd or dvd. NormType 1 or 2 forces PAL or NTSC, and anything
    // else detects the norm, falling back to PAL only when NormDefault is 1. The target runs
    // before the codecs and record fields below, so those override what it sets.
    if (options.TargetType >= 1 && options.TargetType <= 3) {
        const char* targets[] = {"vcd", "svcd", "dvd"};
        const char* norm = options.NormType == 1 ? "pal" : options.NormType == 2 ? "ntsc" : "auto";
        SetTarget(targets[options.TargetType - 1], norm, options.NormDefault == 1 ? "pal" : "ntsc");
    }

    // Codecs are applied before presets so that ApplyPreset can find "<codec>-<name>" built-ins.
    for (const char* name : {"acodec", "vcodec", "scodec"}) {
        const std::string value = DefaultEntry(queue, name);
        if (!value.empty())
            ParseOption(name, value);
    }
    for (const char* name : {"apre", "vpre", "spre"})
        ApplyPreset(name, DefaultEntry(queue, name));

    // These lines come after the target, codecs and presets, so they can override the target's
    // other settings. The record fields parsed next override the lines in turn.
    ParseOptionLines(options.ExtOptions, false);

    // Zero and negative numbers mean "not given" and leave the earlier setting alone. setPositive
    // writes the library option directly, while parsePositive goes through ParseOption and its
    // checks.
    auto setPositive = [this](const char* name, int32_t value) {
        if (value > 0)
            SetAVOption(name, std::to_string(value));
    };
    auto parsePositive = [this](const char* name, int32_t value) {
        if (value > 0)
            ParseOption(name, std::to_string(value));
    };
    auto parseText = [this](const char* name, const std::string& value) {
        if (!value.empty())
            ParseOption(name, value);
    };

    parseText("f", options.FileFormat);
    setPositive("packetsize", options.PacketSize);
    setPositive("muxrate", options.MuxRate);
    if (options.MuxDelay > 0)
        ParseOption("muxdelay", options::NumberText(options.MuxDelay));
    if (options.MuxPreload > 0)
        ParseOption("muxpreload", options::NumberText(options.MuxPreload));
    if (options.DisableAudio)
        ParseOption("an", "1");
    if (options.AudioVolume >= 0)
        ParseOption("vol", std::to_string(options.AudioVolume));
    parsePositive("ac", options.AudioChannels);
    parsePositive("ar", options.AudioSampleRate);
    setPositive("ab", options.AudioBitrate);
    setPositive("abt", options.AudioBitrateTolerance);
    // Languages and the "async", "vsync" and "isync" settings are passed even when empty or zero,
    // so the record always overrides them.
    ParseOption("alang", options.AudioLanguage);
    ParseOption("async", std::to_string(options.AudioSyncMethod));
    parseText("atag", options.AudioTag);
    if (options.DisableVideo)
        ParseOption("vn", "1");
    parseText("r", options.FrameRate);
    parseText("aspect", options.FrameAspectRatio);
    parsePositive("croptop", options.CropTop);
    parsePositive("cropbottom", options.CropBottom);
    parsePositive("cropleft", options.CropLeft);
    parsePositive("cropright", options.CropRight);
    setPositive("g", options.GOPSize);
    setPositive("vb", options.VideoBitrate);
    setPositive("maxrate", options.VideoMaxRate);
    setPositive("minrate", options.VideoMinRate);
    setPositive("bt", options.VideoBitrateTolerance);
    setPositive("bufsize", options.VideoBufSize);
    ParseOption("vsync", std::to_string(options.VideoSyncMethod));
    parseText("vtag", options.VideoTag);
    ParseOption("vlang", options.VideoLanguage);
    if (options.DisableSubtitle)
        ParseOption("sn", "1");
    ParseOption("slang", options.SubtitleLanguage);
    ParseOption("isync", options.InputSync ? "1" : "0");
    if (options.CopyTimestamp)
        ParseOption("copyts", "1");
    if (options.StartTime != kNoTime)
        State.StartTime = options.StartTime;
    if (options.RecordingTime != kNoTime)
        State.RecordingTime = options.RecordingTime;
    // TimeStamp 0 stamps the current time. A positive value is a local date in days since
    // 1899-12-30. A negative one leaves the stamp unchanged.
    if (options.Info.TimeStamp == 0)
        State.RecordingTimestamp = static_cast<int64_t>(std::time(nullptr));
    else if (options.Info.TimeStamp > 0)
        State.RecordingTimestamp = UnixTimeOfLocalDays(options.Info.TimeStamp);
    // Tags are appended, so pairs added earlier through "metadata" lines stay beside these.
    if (options.Info.Year > 0)
        State.Metadata.emplace_back("year", std::to_string(options.Info.Year));
    if (options.Info.Track > 0)
        State.Metadata.emplace_back("track", std::to_string(options.Info.Track));
    const std::pair<const char*, const std::string*> tags[] = {
        {"title", &options.Info.Title},         {"author", &options.Info.Author},
        {"copyright", &options.Info.Copyright}, {"comment", &options.Info.Comment},
        {"album", &options.Info.Album},         {"genre", &options.Info.Genre},
    };
    for (const auto& [key, value] : tags) {
        if (!value->empty())
            State.Metadata.emplace_back(key, *value);
    }

    // The size and filters from the queue are applied last. The size replaces whatever frame size
    // the target, the "s" handling or the crop steps above left.
    const std::string size = DefaultEntry(queue, "s");
    if (!size.empty())
        ParseOption("s", size);
    const std::string filters = DefaultEntry(queue, "vf");
    if (!filters.empty())
        ParseOption("vf", filters);
}

void TJobOptions::ApplyQueuedOption(const std::string& name, TOutputOptionQueue& queue)
{
    // Takes the first queued entry of this name and removes it, so successive new streams get
    // successive lines: with "vcodec=a" and "vcodec=b" queued, the first "newvideo" gets a and the
    // second b. Once none are left it uses the def_ entry, which is never removed. An empty result
    // changes nothing.
    std::string value;
    bool taken = false;
    for (auto it = queue.Entries.begin(); it != queue.Entries.end(); ++it) {
        if (it->first == name) {
            value = it->second;
            queue.Entries.erase(it);
            taken = true;
            break;
        }
    }
    if (!taken)
        value = DefaultEntry(queue, name);
    if (value.empty())
        return;
    // Presets go through ApplyPreset, so they see the codec that was just applied from the queue.
    if (name == "apre" || name == "vpre" || name == "spre")
        ApplyPreset(name, value);
    else
        ParseOption(name, value);
}

void TJobOptions::ApplyNewStreamLines(const TOutputOptions& options, TOutputOptionQueue& queue)
{
    // Walks the ExtOptions lines again, in order. For each new-stream line, the queued settings of
    // that kind go into State first, and then the line itself reaches ParseOption, which asks the
    // host to add a stream to the last output. Lines of any other name were handled by
    // ApplyOutputOptions and are skipped here.
    for (const auto& [name, value] : SplitOptionLines(options.ExtOptions)) {
        if (name == "newaudio") {
            for (const char* queued : {"acodec", "apre"})
                ApplyQueuedOption(queued, queue);
        } else if (name == "newvideo") {
            for (const char* queued : {"vcodec", "vpre", "s", "vf"})
                ApplyQueuedOption(queued, queue);
        } else if (name == "newsubtitle") {
            // The subtitle codec is queued like the others, so it is applied like them.
            for (const char* queued : {"scodec", "spre"})
                ApplyQueuedOption(queued, queue);
        } else {
            continue;
        }
        ParseOption(name, value);
    }
}
