// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "probe/AVProbe.h"

#include "avlibs/AVResources.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/Format.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/MainThread.h"
#include "avlibs/PictureOrientation.h"
#include "avlibs/Rational.h"
#include "avlibs/WideFileName.h"
#include "platform/FileNames.h"
#include "probe/ProbeText.h"


#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

namespace {
// The library's own log levels; ReportError hands them to LogLevelOfLibrary, which maps them onto
// the program logger's levels.
constexpr int kLevelError = AV_LOG_ERROR;     // 16
constexpr int kLevelWarning = AV_LOG_WARNING; // 24
// Recorded as a warning by every query made while no context is held, through RequireContext.
constexpr char kNotLoaded[] = "file not loaded.";


// Strips spaces, tabs, CR and LF from both ends, and gives an empty string for a text made only of
// those. Example: "  H.264 \n" has first 2 and last 6, so substr(2, 5) gives "H.264".
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A missing entry or one with a null value gives fallback, so callers can chain a second key as
// the fallback, as Author does with "artist".
std::string MetadataValue(const AVDictionary* metadata, const char* key,
                          const std::string& fallback = {})
{
    const AVDictionaryEntry* entry = lav::av_dict_get(metadata, key, nullptr, 0);
    return entry != nullptr && entry->value != nullptr ? entry->value : fallback;
}

// The leading decimal number of a tag ("2008-05-01" gives 2008, "3/12" gives 3); 0 if none.
int MetadataNumber(const AVDictionary* metadata, const char* key)
{
    // Only a leading digit counts, so " 12" or "-3" give 0; strtol then stops at the first
    // non-digit.
    const std::string value = MetadataValue(metadata, key);
    return value.empty() || !std::isdigit(static_cast<unsigned char>(value[0]))
               ? 0
               : static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

// Saturates instead of wrapping: a bit rate above INT32_MAX becomes INT32_MAX.
std::int32_t ToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Converts a timestamp in the stream's time base to microseconds, and maps an unknown one to -1.
// Example: 90000 in base 1/90000 gives 1000000.
std::int64_t ToMicroseconds(std::int64_t value, AVRational timeBase)
{
    return value == AV_NOPTS_VALUE ? -1 : lav::av_rescale_q(value, timeBase, AV_TIME_BASE_Q);
}

// A zero denominator would make every conversion divide by zero; fixed in the stream itself.
AVRational FixedTimeBase(AVStream* stream)
{
    // Writes into the stream, so later readers such as StreamLine see the new value: 5/0 becomes
    // 5/5, and 0/0 becomes 0/1.
    if (stream->time_base.den == 0)
        stream->time_base.den = stream->time_base.num != 0 ? stream->time_base.num : 1;
    return stream->time_base;
}

// Tries, in order, the decoder's "name(long name)" (or just the name when the long name is blank),
// "mpeg2ts", the descriptor's name, and finally the raw codec tag.
std::string CodecDescription(const AVCodecParameters* parameters)
{
    if (const AVCodec* codec = lav::avcodec_find_decoder(parameters->codec_id)) {
        const std::string longName = Trim(codec->long_name ? codec->long_name : "");
        return longName.empty() ? codec->name : std::string(codec->name) + "(" + longName + ")";
    }
    if (parameters->codec_id == AV_CODEC_ID_MPEG2TS)
        return "mpeg2ts";
    // Without a decoder the library still knows the codec's name.
    if (const AVCodecDescriptor* descriptor = lav::avcodec_descriptor_get(parameters->codec_id))
        return descriptor->name;
    // The tag's bytes are read lowest first. Example: 0x31637661 has all four bytes printable
    // (32..126), so it gives "avc1 / 0x31637661"; a tag with any other byte is shown in hex alone.
    const std::uint32_t tag = parameters->codec_tag;
    bool printable = true;
    for (int shift = 0; shift < 32; shift += 8)
        printable = printable && ((tag >> shift) & 0xFF) >= 32 && ((tag >> shift) & 0xFF) <= 126;
    if (printable)
        return Format("%c%c%c%c / 0x%04X", tag & 0xFF, (tag >> 8) & 0xFF, (tag >> 16) & 0xFF,
                      (tag >> 24) & 0xFF, tag);
    return Format("0x%04x", tag);
}

// Every line of the info text, the last included, ends with a newline.
void AppendLine(std::string& text, const std::string& line)
{
    text += line;
    text += '\n';
}

// Writes nothing when the dictionary is absent, empty, or holds only "language". Otherwise writes
// a "Metadata:" heading and then every entry but "language", with its key padded to 16 columns.
// StreamLine shows a stream's language in its own header.
void AppendMetadata(std::string& text, const AVDictionary* metadata, const std::string& prefix)
{
    const int count = metadata != nullptr ? lav::av_dict_count(metadata) : 0;
    if (count == 0 || (count == 1 && lav::av_dict_get(metadata, "language", nullptr, 0)))
        return;
    AppendLine(text, prefix + "Metadata:");
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry; passing the previous entry
    // resumes the walk after it.
    while ((entry = lav::av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        if (std::string(entry->key) == "language")
            continue;
        AppendLine(text, Format("%s  %-16s: %s", prefix.c_str(),
                                MetadataDisplayKey(entry->key).c_str(), entry->value));
    }
}

// Prints whole seconds, a dot and six digits of microseconds, with the remainder's sign dropped.
// Example: 1500000 gives "1.500000", and -2500000 gives "-2.500000".
std::string SecondsAndMicroseconds(std::int64_t microseconds)
{
    return Format("%" PRId64 ".%.6d", microseconds / 1000000,
                  static_cast<int>(std::llabs(microseconds % 1000000)));
}

// The creation time as local standard time (no daylight saving), "yyyy-mm-dd hh:nn:ss".
std::string LocalStandardTime(std::int64_t seconds)
{
    // tzset loads the global timezone, the seconds west of UTC for standard time. Subtracting it
    // and formatting as UTC yields local standard time. Example: timezone -3600 turns 0 into 3600,
    // giving "1970-01-01 01:00:00".
    tzset();
    const std::time_t local = static_cast<std::time_t>(seconds - timezone);
    std::tm parts{};
    gmtime_r(&local, &parts);
    // Holds the 19 characters plus the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}
} // namespace

TCustomAVProbe::TCustomAVProbe() = default;

TCustomAVProbe::~TCustomAVProbe()
{
    // Frees the context only when this probe opened it; an assigned context is left to its owner.
    ReleaseContext();
}

// Throws rather than returning, naming the first missing library in this order. OpenFile and
// AssignContext call it before CloseFile, so a failure leaves the current file open.
void TCustomAVProbe::CheckLibraries() const
{
    const TFFmpegLoader& loader = FFLoader();
    if (!loader.LibLoaded(TLibraryKind::lkAVCodec))
        throw FFmpegException("LibAVCodec not loaded.");
    if (!loader.LibLoaded(TLibraryKind::lkAVFormat))
        throw FFmpegException("LibAVFormat not loaded.");
    if (!loader.LibLoaded(TLibraryKind::lkAVUtil))
        throw FFmpegException("LibAVUtil not loaded.");
    if (!loader.LibLoaded(TLibraryKind::lkSWScale))
        throw FFmpegException("LibSwScale not loaded.");
}

// Every reported problem is both logged and kept as the last error text.
void TCustomAVProbe::ReportError(int libraryLevel, const std::string& text)
{
    FFLogger().Log(this, LogLevelOfLibrary(libraryLevel), text);
    m_lastError = text;
}

// The guard at the start of every query: with no file open it records kNotLoaded as a warning and
// returns false.
bool TCustomAVProbe::RequireContext()
{
    if (m_context != nullptr)
        return true;
    ReportError(kLevelWarning, kNotLoaded);
    return false;
}

// Steps run in this order: check the libraries, close the old file, resolve the format, open, take
// ownership, analyse the streams, recount. A failure after CloseFile leaves the probe empty.
bool TCustomAVProbe::OpenFile(const QString& fileName, const std::string& formatName)
{
    CheckLibraries();
    CloseFile();

    const AVInputFormat* format = nullptr;
    // An empty name lets the library detect the format itself. An unknown name only sets
    // m_lastError and logs nothing.
    if (!formatName.empty()) {
        format = lav::av_find_input_format(formatName.c_str());
        if (format == nullptr) {
            m_lastError = "Unknown input format: " + formatName;
            return false;
        }
    }

    // Messages carry the name's bytes, as the engine's do.
    const std::string name = NativeFileName(fileName);
    const std::string libraryName = LibraryNameOfBytes(name);
    AVFormatContext* context = nullptr;
    int result = 0;
    // The library would open a folder and only fail on reading it, with a vaguer text; and
    // it would wait for ever on a named pipe that nobody writes.
    struct stat info {};
    // When stat fails, as for a missing file or a name that is not a local path, local is false
    // and the library tries the name and reports its own error.
    const bool local = !name.empty() && ::stat(name.c_str(), &info) == 0;
    if (local && S_ISDIR(info.st_mode)) {
        // A folder takes the same error path as a failed open, with the EISDIR text.
        result = AVERROR(EISDIR);
    } else if (local && !S_ISREG(info.st_mode) && !S_ISBLK(info.st_mode) && !S_ISCHR(info.st_mode)) {
        ReportError(kLevelError, name + ": not a regular file or a device");
        return false;
    } else {
        result = OpenInputContext(&context, libraryName, format, nullptr);
    }
    if (result < 0) {
        ReportError(kLevelError, name + ": " + OpenErrorText(result));
        CloseFile();
        return false;
    }
    // Ownership is taken only once the open has succeeded; from here on, CloseFile frees the
    // context.
    m_context = context;
    m_ownsContext = true;

    {
        // Stream analysis may read packets and open decoders, so it runs while holding
        // CodecLock().
        const std::lock_guard guard(CodecLock());
        result = lav::avformat_find_stream_info(m_context, nullptr);
    }
    // This failure sets m_lastError without logging it, and closes the context just opened.
    if (result < 0) {
        m_lastError = name + ": could not find codec parameters";
        CloseFile();
        return false;
    }
    // Recounts streams and sizes from the new context; the requested format name is stored only on
    // success.
    RefreshInfo();
    m_inputFormatName = formatName;
    return true;
}

void TCustomAVProbe::ReleaseContext()
{
    // Both fields are reset whether or not the context was freed.
    if (m_context != nullptr && m_ownsContext)
        CloseInputContext(&m_context);
    m_context = nullptr;
    m_ownsContext = false;
}

void TCustomAVProbe::CloseFile()
{
    m_inputFormatName.clear();
    ReleaseContext();
    // With the context gone, RefreshInfo sets every count and index back to -1.
    RefreshInfo();
}

// Borrows a context opened elsewhere: it is never freed here, and no stream analysis runs, so the
// counts come from the context as given. Passing null leaves the probe closed.
void TCustomAVProbe::AssignContext(AVFormatContext* context)
{
    CheckLibraries();
    CloseFile();
    m_ownsContext = false;
    m_context = context;
    RefreshInfo();
}

void TCustomAVProbe::RefreshInfo()
{
    // -1 in every field means no file is open. Once a context exists, the counts start at 0, while
    // the first indices stay -1 until a stream of that kind is found.
    m_fileSize = m_streamCount = m_programCount = -1;
    m_audioStreamCount = m_videoStreamCount = m_subtitleStreamCount = -1;
    m_firstAudioStreamIndex = m_firstVideoStreamIndex = m_firstSubtitleStreamIndex = -1;
    if (m_context == nullptr)
        return;

    std::int64_t containerSize = 0;
    // With AVFMT_NOFILE the I/O context is not the file, so its size is not asked. A negative
    // avio_size is clamped to 0.
    if (m_context->pb != nullptr
        && !(m_context->iformat != nullptr && (m_context->iformat->flags & AVFMT_NOFILE)))
        containerSize = std::max<std::int64_t>(0, lav::avio_size(m_context->pb));
    m_fileSize = containerSize;
    // Falls back to the file system size of the context's url. If that is also unknown, m_fileSize
    // stays 0.
    if (containerSize <= 0) {
        if (const std::int64_t size = FileSizeOf(WideNameFromLibrary(m_context->url)); size >= 0)
            m_fileSize = size;
    }

    m_streamCount = static_cast<int>(m_context->nb_streams);
    m_programCount = static_cast<int>(m_context->nb_programs);
    m_audioStreamCount = m_videoStreamCount = m_subtitleStreamCount = 0;
    // Only video, audio and subtitle streams are counted by kind; data and attachment streams
    // count in m_streamCount alone.
    for (int i = 0; i < m_streamCount; ++i) {
        switch (m_context->streams[i]->codecpar->codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            ++m_videoStreamCount;
            if (m_firstVideoStreamIndex < 0)
                m_firstVideoStreamIndex = i;
            break;
        case AVMEDIA_TYPE_AUDIO:
            ++m_audioStreamCount;
            if (m_firstAudioStreamIndex < 0)
                m_firstAudioStreamIndex = i;
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            ++m_subtitleStreamCount;
            if (m_firstSubtitleStreamIndex < 0)
                m_firstSubtitleStreamIndex = i;
            break;
        default:
            break;
        }
    }
}

QString TCustomAVProbe::FileName() const
{
    return m_context != nullptr ? WideNameFromLibrary(m_context->url) : QString();
}

// The detected format's short name, which may differ from the name passed to OpenFile; that one is
// kept in m_inputFormatName.
std::string TCustomAVProbe::FormatName() const
{
    return m_context != nullptr && m_context->iformat != nullptr ? m_context->iformat->name : "";
}

bool TCustomAVProbe::GetFileStreamInfo(TFileStreamInfo& info)
{
    // Reset first, so a failed call leaves the defaults. Start time and duration are in
    // AV_TIME_BASE units, with -1 for unknown.
    info = TFileStreamInfo{};
    if (!RequireContext())
        return false;
    const AVDictionary* metadata = m_context->metadata;
    info.StartTime = m_context->start_time == AV_NOPTS_VALUE ? -1 : m_context->start_time;
    info.Duration = m_context->duration == AV_NOPTS_VALUE ? -1 : m_context->duration;
    info.BitRate = ToInt32(m_context->bit_rate);
    info.Timestamp = 0;
    const std::string created = MetadataValue(metadata, "creation_time");
    std::int64_t microseconds = 0;
    // The creation time is parsed as a date (flag 0, not a duration) and reduced to whole seconds;
    // text that cannot be parsed leaves 0.
    if (!created.empty() && lav::av_parse_time(&microseconds, created.c_str(), 0) >= 0)
        info.Timestamp = microseconds / 1000000;
    // Containers of this library generation keep the year as "date" where older ones had "year".
    info.Year = MetadataNumber(metadata, "year");
    if (info.Year == 0)
        info.Year = MetadataNumber(metadata, "date");
    info.Track = MetadataNumber(metadata, "track");
    info.Title = MetadataValue(metadata, "title");
    // Uses "author", else "artist", else an empty string.
    info.Author = MetadataValue(metadata, "author", MetadataValue(metadata, "artist"));
    info.Copyright = MetadataValue(metadata, "copyright");
    info.Comment = MetadataValue(metadata, "comment");
    info.Album = MetadataValue(metadata, "album");
    info.Genre = MetadataValue(metadata, "genre");
    return true;
}

// Resolves the index or reports why it cannot. A negative index means the first audio stream for
// AVMEDIA_TYPE_AUDIO and the first video stream for any other type. Example: index 2 that is a
// video stream, asked for as audio, reports "stream #2 is not audio stream.".
int TCustomAVProbe::StreamFor(int index, AVMediaType type, const char* noneText,
                              const char* kindText)
{
    if (!RequireContext())
        return -1;
    if (index < 0) {
        index = type == AVMEDIA_TYPE_AUDIO ? m_firstAudioStreamIndex : m_firstVideoStreamIndex;
        if (index < 0) {
            ReportError(kLevelError, noneText);
            return -1;
        }
    } else if (index >= m_streamCount) {
        ReportError(kLevelError, Format("stream index #%d is invalid.", index));
        return -1;
    }
    if (m_context->streams[index]->codecpar->codec_type != type) {
        ReportError(kLevelError, Format("stream #%d is not %s stream.", index, kindText));
        return -1;
    }
    return index;
}

// The facts every stream record has, whatever its kind.
template <class TInfo>
const AVCodecParameters* FillStreamFacts(AVStream* stream, TInfo& info)
{
    // StartTS and DurationTS keep the raw values, AV_NOPTS_VALUE included; StartTime and Duration
    // are in microseconds, with -1 when unknown.
    const AVCodecParameters* parameters = stream->codecpar;
    // The time base must be made usable before the two conversions below divide by it.
    const AVRational timeBase = FixedTimeBase(stream);
    info.Language = MetadataValue(stream->metadata, "language");
    info.CodecName = CodecDescription(parameters);
    info.StartTS = stream->start_time;
    info.StartTime = ToMicroseconds(stream->start_time, timeBase);
    info.DurationTS = stream->duration;
    info.Duration = ToMicroseconds(stream->duration, timeBase);
    info.BitRate = ToInt32(parameters->bit_rate);
    return parameters;
}

bool TCustomAVProbe::GetAudioStreamInfo(int index, TAudioStreamInfo& info)
{
    info = TAudioStreamInfo{};
    // -1 selects the first audio stream.
    index = StreamFor(index, AVMEDIA_TYPE_AUDIO, "no audio stream.", "audio");
    if (index < 0)
        return false;
    const AVCodecParameters* parameters = FillStreamFacts(m_context->streams[index], info);
    info.Channels = parameters->ch_layout.nb_channels;
    info.SampleRate = parameters->sample_rate;
    info.SampleFormat = parameters->format;
    return true;
}

bool TCustomAVProbe::GetVideoStreamInfo(int index, TVideoStreamInfo& info)
{
    info = TVideoStreamInfo{};
    index = StreamFor(index, AVMEDIA_TYPE_VIDEO, "no video stream.", "video");
    if (index < 0)
        return false;
    const AVStream* stream = m_context->streams[index];
    const AVCodecParameters* parameters = FillStreamFacts(m_context->streams[index], info);
    info.Height = parameters->height;
    info.Width = parameters->width;
    // Uses the codec's sample aspect, else the stream's. Example: 720x576 with 16/15 gives
    // 16/15*720/576 = 1.333. A zero part or zero height gives 0.
    AVRational aspect = parameters->sample_aspect_ratio;
    if (aspect.num == 0)
        aspect = stream->sample_aspect_ratio;
    info.AspectRatio = aspect.num == 0 || aspect.den == 0 || parameters->height == 0
                           ? 0.0f
                           : static_cast<float>(Q2D(aspect) * parameters->width / parameters->height);
    info.PixelFormat = parameters->format;
    info.FrameRateNum = stream->r_frame_rate.num;
    info.FrameRateDen = stream->r_frame_rate.den;
    const TPictureOrientation orientation = StreamOrientation(stream);
    info.Rotation = orientation.Clockwise;
    info.Mirrored = orientation.Mirror;
    info.AttachedPicture = (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    // Uses the container's frame count when it has one; otherwise estimates duration times frame
    // rate. Example: 10000000 µs at 25/1 rescales from 1/1000000 to 1/25, giving 250.
    if (stream->nb_frames > 0) {
        info.FrameCount = stream->nb_frames;
    } else {
        const AVRational rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
        // Both values are in microseconds, so either suits the 1/AV_TIME_BASE rescale below.
        const std::int64_t length = info.Duration >= 0 ? info.Duration : m_context->duration;
        if (rate.num > 0 && rate.den > 0 && length > 0 && length != AV_NOPTS_VALUE)
            info.FrameCount = lav::av_rescale_q(length, AVRational{1, AV_TIME_BASE}, AVRational{rate.den, rate.num});
    }
    // The container's pixel shape overrides the codec's, as players take it.
    const AVRational shape = stream->sample_aspect_ratio.num ? stream->sample_aspect_ratio : parameters->sample_aspect_ratio;
    // The display aspect reduces width*num : height*den with parts capped at 1024*1024. Example:
    // 720x576 with 16/15 gives 11520:8640, reduced to 4:3.
    if (shape.num > 0 && shape.den > 0) {
        info.SampleAspectNum = shape.num;
        info.SampleAspectDen = shape.den;
        if (parameters->width > 0 && parameters->height > 0) {
            int num = 0, den = 0;
            lav::av_reduce(&num, &den, static_cast<std::int64_t>(parameters->width) * shape.num,
                           static_cast<std::int64_t>(parameters->height) * shape.den, 1024 * 1024);
            info.DisplayAspectNum = num;
            info.DisplayAspectDen = den;
        }
    }
    info.FieldOrder = parameters->field_order;
    info.ColourPrimaries = parameters->color_primaries;
    info.ColourTransfer = parameters->color_trc;
    info.ColourMatrix = parameters->color_space;
    info.ColourRange = parameters->color_range;
    // Records only whether the side data exists; its values are not copied.
    info.MasteringDisplay = lav::av_stream_get_side_data(stream, AV_PKT_DATA_MASTERING_DISPLAY_METADATA, nullptr) != nullptr;
    info.ContentLightLevel = lav::av_stream_get_side_data(stream, AV_PKT_DATA_CONTENT_LIGHT_LEVEL, nullptr) != nullptr;
    return true;
}

bool TCustomAVProbe::IsAudioStream(int index)
{
    if (!RequireContext())
        return false;
    // Unlike StreamFor, a negative index is an error here, not a request for the first stream.
    if (index < 0 || index >= m_streamCount) {
        ReportError(kLevelError, Format("stream index #%d is invalid.", index));
        return false;
    }
    return m_context->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

bool TCustomAVProbe::IsVideoStream(int index)
{
    if (!RequireContext())
        return false;
    if (index < 0 || index >= m_streamCount) {
        ReportError(kLevelError, Format("stream index #%d is invalid.", index));
        return false;
    }
    return m_context->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
}

// Does not check the context or the index; GetInfoText calls it only with an open context and an
// index below nb_streams.
std::string TCustomAVProbe::StreamLine(int index) const
{
    AVStream* stream = m_context->streams[index];
    const AVCodecParameters* parameters = stream->codecpar;
    std::string line = Format("Stream #%d", index);
    if (m_context->iformat != nullptr && (m_context->iformat->flags & AVFMT_SHOW_IDS))
        line += Format("[0x%x]", stream->id);
    const std::string language = MetadataValue(stream->metadata, "language");
    if (!language.empty())
        line += "(" + language + ")";
    const AVRational timeBase = FixedTimeBase(stream);
    // The time base is shown in lowest terms: 2/180000 prints as 1/90000.
    std::int64_t divisor = lav::av_gcd(timeBase.num, timeBase.den);
    if (divisor == 0)
        divisor = 1;
    line += Format(", %d/%d", static_cast<int>(timeBase.num / divisor),
                   static_cast<int>(timeBase.den / divisor));

    char summary[256] = {};
    // avcodec_string needs a codec context, so the parameters are copied into a temporary one that
    // TCodecContextPtr frees. If that fails, the summary stays empty.
    TCodecContextPtr codec(lav::avcodec_alloc_context3(nullptr));
    if (codec && lav::avcodec_parameters_to_context(codec.get(), parameters) >= 0)
        lav::avcodec_string(summary, sizeof summary, codec.get(), 0);
    line += ": ";
    line += summary;

    const AVRational sample = stream->sample_aspect_ratio;
    // PAR and DAR are added only when the stream's sample aspect is set and differs from the
    // codec's.
    if (sample.num != 0 && CompareQ(sample, parameters->sample_aspect_ratio) != 0) {
        AVRational display{0, 1};
        lav::av_reduce(&display.num, &display.den,
                       static_cast<std::int64_t>(parameters->width) * sample.num,
                       static_cast<std::int64_t>(parameters->height) * sample.den, 1024 * 1024);
        line = Format("%s, PAR %d:%d DAR %d:%d", line.c_str(), sample.num, sample.den,
                      display.num, display.den);
    }
    // tbn is the inverse of the time base, so a base of 1/90000 prints as 90000 tbn.
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
        const AVRational average = stream->avg_frame_rate;
        if (average.num != 0 && average.den != 0)
            line += FormatRate(Q2D(average), "fps");
        const AVRational base = stream->r_frame_rate;
        if (base.num != 0 && base.den != 0)
            line += FormatRate(Q2D(base), "tbr");
        if (timeBase.num != 0 && timeBase.den != 0)
            line += FormatRate(1 / Q2D(timeBase), "tbn");
        // The codec time base is no longer kept with the stream, so there is no "tbc".
    }
    if (stream->start_time != AV_NOPTS_VALUE)
        line += ", StartTime: "
                + SecondsAndMicroseconds(ToMicroseconds(stream->start_time, timeBase));
    if (stream->duration == AV_NOPTS_VALUE)
        line += ", Duration: N/A";
    else
        line += ", Duration: " + FormatDuration(ToMicroseconds(stream->duration, timeBase));
    return line;
}

// Lists the file facts and metadata first, then each program with its streams, then every stream
// that belongs to no program. A stream in two programs appears under both, and is not listed again
// at the end.
std::string TCustomAVProbe::GetInfoText()
{
    if (!RequireContext())
        return {};
    std::string text;
    AppendLine(text, "File Name: " + NativeFileName(FileName()));
    const AVInputFormat* format = m_context->iformat;
    AppendLine(text, std::string("Format Name: ") + (format ? format->name : ""));
    AppendLine(text, std::string("Format Long Name: ")
                         + (format && format->long_name ? format->long_name : ""));
    AppendLine(text, "File Size: " + FormatFileSize(m_fileSize));

    TFileStreamInfo info;
    // This cannot fail, since RequireContext has just passed.
    GetFileStreamInfo(info);
    AppendLine(text, info.Duration < 0 ? std::string("Duration: N/A")
                                       : "Duration: " + FormatDuration(info.Duration));
    if (info.StartTime >= 0)
        AppendLine(text, "StartTime: " + SecondsAndMicroseconds(info.StartTime));
    // The bit rate is in bits per second and is shown in kb/s with integer division: 128000 gives
    // 128.
    AppendLine(text, info.BitRate < 1 ? std::string("Bit Rate: N/A")
                                      : Format("Bit Rate: %d kb/s", info.BitRate / 1000));
    // 0 stands for a missing or unparsable creation time, so nothing is shown then.
    if (info.Timestamp > 0)
        AppendLine(text, "Time Stamp: " + LocalStandardTime(info.Timestamp));
    AppendMetadata(text, m_context->metadata, "");

    std::vector<bool> shown(m_context->nb_streams, false);
    for (unsigned p = 0; p < m_context->nb_programs; ++p) {
        const AVProgram* program = m_context->programs[p];
        AppendLine(text, Format("Program %d %s@%s", program->id,
                                MetadataValue(program->metadata, "provider_name", "N/A").c_str(),
                                MetadataValue(program->metadata, "name", "N/A").c_str()));
        AppendMetadata(text, program->metadata, "  ");
        for (unsigned s = 0; s < program->nb_stream_indexes; ++s) {
            const unsigned index = program->stream_index[s];
            // Program entries that point past the stream array are skipped.
            if (index >= m_context->nb_streams)
                continue;
            AppendLine(text, StreamLine(static_cast<int>(index)));
            AppendMetadata(text, m_context->streams[index]->metadata, "  ");
            shown[index] = true;
        }
    }
    for (unsigned i = 0; i < m_context->nb_streams; ++i) {
        if (shown[i])
            continue;
        AppendLine(text, StreamLine(static_cast<int>(i)));
        AppendMetadata(text, m_context->streams[i]->metadata, "  ");
    }
    return text;
}

TAVProbe::~TAVProbe() = default;

void TAVProbe::RefreshInfo()
{
    TCustomAVProbe::RefreshInfo();
    // Prefers the first video stream, else the first audio stream, else -1. It runs after the base
    // refresh, so the first indices are current.
    m_preferredStream = FirstVideoStreamIndex() >= 0 ? FirstVideoStreamIndex()
                                                     : FirstAudioStreamIndex();
    m_preferredStartTime = AV_NOPTS_VALUE;
    if (m_preferredStream >= 0)
        m_preferredStartTime = Context()->streams[m_preferredStream]->start_time;
}

void TAVProbe::CloseFile()
{
    // This probe holds no decoder of its own; only the remembered stream goes.
    m_preferredStream = -1;
    m_preferredStartTime = AV_NOPTS_VALUE;
    TCustomAVProbe::CloseFile();
}
