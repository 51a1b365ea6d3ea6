// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// Preparing a run: the source of every output stream, stream copy or encoding, encoders and
// decoders opened, bitstream filters, the headers written, and the stream-mapping report.

#include "engine/EngineText.h"
#include "engine/FFmpegJob.h"
#include "engine/H264Level.h"
#include "engine/JobTables.h"
#include "engine/LanguageCodes.h"
#include "engine/PictureColours.h"
#include "engine/PictureFields.h"
#include "engine/PassLogNames.h"
#include "engine/RateControlLog.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/VectorState.h"
#include "avlibs/MainThread.h"
#include "avlibs/PictureOrientation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>

// Prepares a conversion run in a fixed order, driven by PrepareRun. It resets every input stream's
// reading state and gives each output stream its source: an explicit stream map, a preferred
// stream, or the best-scoring stream over the inputs (SourceScore, FileSource, AutoSource). It
// then sets each output stream up as a copy or an encoding. Decoders open before encoders, and
// bitstream filters are chained after the encoders. Tags and chapters come from the first input,
// the headers are written, and the stream mapping is reported.
void TCustomFFmpeg::DumpMapping()
{
    const TOptionState& o = Options.State;
    for (size_t i = 0; i < m_outputs.size(); ++i)
        lav::av_dump_format(m_outputs[i]->Ctx.get(), static_cast<int>(i), m_outputs[i]->Name.c_str(), 1);
    // Each output's format is dumped whatever the verbosity; only the mapping lines need Verbose
    // at zero or above.
    if (o.Verbose < 0)
        return;
    FFLogger().Log(this, TLogLevel::llVerbose, "Stream mapping:");
    for (const auto& out : m_outputs)
        for (const TOutputStream& ost : out->Streams) {
            // Streams not yet given a source are left out, as when the dump comes from a mapping
            // error partway through PrepareRun.
            if (!ost.Source)
                continue;
            FFLogger().LogFmt(this, TLogLevel::llVerbose, "  Stream #%d.%d -> #%d.%d (%s)",
                              ost.Source->FileIndex, ost.Source->StreamIndex, ost.FileIndex, ost.Index,
                              MediaTypeName(ost.Type));
            // Sync differs from Source only when an explicit map named another sync stream.
            if (ost.Sync != ost.Source)
                FFLogger().LogFmt(this, TLogLevel::llVerbose, " [sync #%d.%d (%s)]", ost.Sync->FileIndex,
                                  ost.Sync->StreamIndex, MediaTypeName(ost.Sync->St->codecpar->codec_type));
        }
}

void TCustomFFmpeg::CopyFileTags(const TInputFile& in, TOutputFile& out)
{
    // What names the recording (title, artist, creation time, ...); not what described the
    // source file's own container or its writer.
    static const char* const kFileOnly[] = {"encoder", "major_brand", "minor_version", "compatible_brands", "duration"};
    // Copies every tag except the container-only ones and "language", and returns how many were
    // offered.
    auto copy = [&out](const AVDictionary* from) {
        int copied = 0;
        const AVDictionaryEntry* tag = nullptr;
        // An empty key with AV_DICT_IGNORE_SUFFIX walks every entry in turn.
        while ((tag = lav::av_dict_get(from, "", tag, AV_DICT_IGNORE_SUFFIX))) {
            const bool skip = std::any_of(std::begin(kFileOnly), std::end(kFileOnly),
                                          [tag](const char* key) { return !strcasecmp(key, tag->key); })
                || !strcasecmp(tag->key, "language");
            if (skip)
                continue;
            // AV_DICT_DONT_OVERWRITE keeps any tag the output already has, so tags copied earlier
            // win.
            lav::av_dict_set(&out.Ctx->metadata, tag->key, tag->value, AV_DICT_DONT_OVERWRITE);
            ++copied;
        }
        return copied;
    };
    // The Ogg fallback runs only when the file itself offered no tag.
    if (copy(in.Ctx->metadata) > 0)
        return;
    // Ogg keeps a recording's tags with its sound stream (Vorbis and Opus comments), not with
    // the file: those of the sound track converted name the recording.
    if (std::strcmp(in.Ctx->iformat->name, "ogg") != 0)
        return;
    // The pointer range check keeps only an audio source that belongs to this input; only the
    // first such output stream is used.
    for (const TOutputStream& ost : out.Streams)
        if (ost.Type == AVMEDIA_TYPE_AUDIO && ost.Source && !in.Streams.empty() && ost.Source >= in.Streams.data()
            && ost.Source < in.Streams.data() + in.Streams.size()) {
            copy(ost.Source->St->metadata);
            return;
        }
}

void TCustomFFmpeg::CopyChapters(const TInputFile& in, TOutputFile& out)
{
    const TOptionState& o = Options.State;
    AVFormatContext* src = in.Ctx.get();
    AVFormatContext* dst = out.Ctx.get();
    // An output that already has chapters is left alone, so repeated calls do not add them twice.
    if (src->nb_chapters == 0 || dst->nb_chapters > 0)
        return;
    // Chapter times follow the output's clock: the input's offset and the output's own start
    // and length cut them.
    const int64_t shift = in.TsOffset - o.StartTime;
    const int64_t length = o.RecordingTime;
    for (unsigned i = 0; i < src->nb_chapters; ++i) {
        const AVChapter* ch = src->chapters[i];
        int64_t start = lav::av_rescale_q(ch->start, ch->time_base, AV_TIME_BASE_Q) + shift;
        int64_t end = lav::av_rescale_q(ch->end, ch->time_base, AV_TIME_BASE_Q) + shift;
        // A chapter ending at or before zero, or starting at or after the recording length, is
        // dropped; INT64_MAX means no length limit.
        if (end <= 0 || (length != INT64_MAX && start >= length))
            continue;
        start = std::max<int64_t>(start, 0);
        if (length != INT64_MAX)
            end = std::min(end, length);
        // The array grows by one entry per kept chapter; on failure the old array stays owned by
        // dst.
        void* grown = lav::av_realloc(dst->chapters, (dst->nb_chapters + 1) * sizeof(AVChapter*));
        if (!grown)
            throw FFmpegException("Not enough memory");
        dst->chapters = static_cast<AVChapter**>(grown);
        auto* chapter = static_cast<AVChapter*>(lav::av_mallocz(sizeof(AVChapter)));
        if (!chapter)
            throw FFmpegException("Not enough memory");
        chapter->id = ch->id;
        // Output chapters use a millisecond time base.
        chapter->time_base = {1, 1000};
        chapter->start = lav::av_rescale_q(start, AV_TIME_BASE_Q, chapter->time_base);
        chapter->end = lav::av_rescale_q(end, AV_TIME_BASE_Q, chapter->time_base);
        lav::av_dict_copy(&chapter->metadata, ch->metadata, 0);
        // The count rises only after the pointer is stored, so the array and nb_chapters stay in
        // step.
        dst->chapters[dst->nb_chapters++] = chapter;
    }
}

int TCustomFFmpeg::SourceScore(const TInputFile& file, const TInputStream& ist, int bestVideo)
{
    // Pictures: the library's own choice of a file's best stream. Sound: the first track of
    // the most wanted language, else the file's default track, else its first. Subtitles: the
    // default track, else the first. Higher wins; the first of equal scores.
    if (ist.Type == AVMEDIA_TYPE_VIDEO)
        return ist.StreamIndex == bestVideo ? 1 : 0;
    // The default flag adds 1 to sound and subtitle streams.
    int score = (ist.St->disposition & AV_DISPOSITION_DEFAULT) ? 1 : 0;
    const std::vector<std::string>& wanted = file.AudioLanguages;
    if (ist.Type == AVMEDIA_TYPE_AUDIO && !wanted.empty()) {
        const AVDictionaryEntry* tag = lav::av_dict_get(ist.St->metadata, "language", nullptr, 0);
        const std::string language = tag ? CanonicalLanguage(tag->value) : std::string();
        const auto at = std::find(wanted.begin(), wanted.end(), language);
        // A wanted language scores twice its distance from the end of the list, so any match beats
        // the default flag. With {"fra","eng"}, a French track gets 4 and an English one 2, each
        // plus 1 if it is the default.
        if (!language.empty() && at != wanted.end())
            score += 2 * static_cast<int>(wanted.end() - at);
    }
    return score;
}

TInputStream* TCustomFFmpeg::FileSource(TInputFile& file, AVMediaType type, bool untakenOnly)
{
    // Never a cover picture, nor a stream the file does not read.
    const int best = type == AVMEDIA_TYPE_VIDEO ? lav::av_find_best_stream(file.Ctx.get(), type, -1, -1, nullptr, 0) : -1;
    TInputStream* chosen = nullptr;
    int bestScore = -1;
    for (TInputStream& ist : file.Streams) {
        // With untakenOnly, streams that an earlier output already took (Discard cleared) are
        // passed over.
        if (ist.Type != type || ist.St->discard == AVDISCARD_ALL || ist.Cover || (untakenOnly && !ist.Discard))
            continue;
        const int score = SourceScore(file, ist, best);
        // Scores start at -1, so any eligible stream is taken; the strict comparison keeps the
        // first of equal scores.
        if (score > bestScore) {
            bestScore = score;
            chosen = &ist;
        }
    }
    return chosen;
}

TInputStream* TCustomFFmpeg::AutoSource(AVMediaType type, bool untakenOnly)
{
    // The best stream over the files: the first file's where they tie.
    TInputStream* chosen = nullptr;
    int bestScore = -1;
    for (auto& file : m_inputs) {
        TInputStream* ist = FileSource(*file, type, untakenOnly);
        if (!ist)
            continue;
        // The best picture index is asked again so that each file's winner is scored on the same
        // terms; strict comparison keeps the earlier file on a tie.
        const int best = type == AVMEDIA_TYPE_VIDEO
            ? lav::av_find_best_stream(file->Ctx.get(), type, -1, -1, nullptr, 0) : -1;
        const int score = SourceScore(*file, *ist, best);
        if (score > bestScore) {
            bestScore = score;
            chosen = ist;
        }
    }
    return chosen;
}

void TCustomFFmpeg::TakeSourceFacts(TInputFile& file)
{
    // "As source" means the streams that are converted, not the last of their kind: the ones
    // an output takes without a map. Where the file reads none (disabled), the last of the kind
    // still says what the source is.
    TOptionState& o = Options.State;
    // When FileSource finds nothing, the last non-cover stream of the type stands in, even one
    // whose file discards it.
    auto factsOf = [&](AVMediaType type) -> const TInputStream* {
        if (const TInputStream* chosen = FileSource(file, type, false))
            return chosen;
        const TInputStream* last = nullptr;
        for (const TInputStream& ist : file.Streams)
            if (ist.Type == type && !ist.Cover)
                last = &ist;
        return last;
    };
    if (const TInputStream* video = factsOf(AVMEDIA_TYPE_VIDEO)) {
        const AVStream* st = video->St;
        const AVCodecParameters* par = st->codecpar;
        // The picture as it is shown: a turned one trades width and height.
        const bool turned = StreamOrientation(st).SwapsSides();
        // A turned 1920x1080 stream gives 1080x1920.
        o.FrameWidth = turned ? par->height : par->width;
        o.FrameHeight = turned ? par->width : par->height;
        const AVRational sar = st->sample_aspect_ratio.num ? st->sample_aspect_ratio : par->sample_aspect_ratio;
        // The aspect is the sample aspect times width over height: 720x576 with 16:15 gives 1.333;
        // an unknown sample aspect counts as 1, and a missing size as 4/3.
        if (par->width && par->height)
            o.FrameAspectRatio = (sar.num ? ::av_q2d(sar) : 1.0) * par->width / par->height;
        else
            o.FrameAspectRatio = 4.0 / 3.0;
        if (turned)
            o.FrameAspectRatio = 1.0 / o.FrameAspectRatio;
        // A negative (unknown) format is stored as format value 0.
        o.FramePixFmt = par->format < 0 ? static_cast<AVPixelFormat>(0) : static_cast<AVPixelFormat>(par->format);
        // An unknown rate leaves the earlier FrameRate in place.
        if (video->Rate.num && video->Rate.den)
            o.FrameRate = video->Rate;
    }
    if (const TInputStream* audio = factsOf(AVMEDIA_TYPE_AUDIO)) {
        const AVCodecParameters* par = audio->St->codecpar;
        o.AudioChannels = par->ch_layout.nb_channels;
        // A layout mask is kept only for native channel order; any other order stores 0.
        o.AudioChannelLayout = par->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? par->ch_layout.u.mask : 0;
        o.AudioSampleRate = par->sample_rate;
        o.AudioSampleFmt = static_cast<AVSampleFormat>(par->format);
    }
}

void TCustomFFmpeg::PrepareRun()
{
    TOptionState& o = Options.State;
    // One wall-clock reading is shared by every input stream.
    const int64_t now = WallClockMicroseconds();
    for (auto& file : m_inputs) {
        file->Eof = false;
        for (TInputStream& ist : file->Streams) {
            // Every stream starts unread; only those chosen as sources below are cleared for
            // reading.
            ist.Discard = true;
            ist.DecodingNeeded = false;
            ist.NextPts = AV_NOPTS_VALUE;
            ist.LastDts = ist.NextDts = AV_NOPTS_VALUE;
            // Each stream starts from its file's splice setting.
            ist.Splice = file->Splices;
            ist.Pts = 0;
            ist.IsStart = true;
            ist.PastRecordingTime = false;
            ist.StartWallClock = now;
        }
    }

    int streamCount = 0;
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        // An output with no stream is dumped and refused before any mapping is done.
        if (m_outputs[i]->Streams.empty()) {
            lav::av_dump_format(m_outputs[i]->Ctx.get(), static_cast<int>(i), m_outputs[i]->Name.c_str(), 1);
            throw FFmpegException(Format("Output file #%d does not contain any stream", static_cast<int>(i)));
        }
        streamCount += static_cast<int>(m_outputs[i]->Streams.size());
    }
    // Maps are either absent or exactly one per output stream, used in output order through
    // mapIndex.
    if (!o.StreamMaps.empty() && static_cast<int>(o.StreamMaps.size()) != streamCount)
        throw FFmpegException("Number of stream maps must match number of output streams");
    // Returns null for any file or stream index out of range.
    auto inputStream = [this](int file, int stream) -> TInputStream* {
        if (file < 0 || file >= InputCount() || stream < 0
            || stream >= static_cast<int>(m_inputs[file]->Streams.size()))
            return nullptr;
        return &m_inputs[file]->Streams[stream];
    };
    // All maps are checked before any is applied, so the lookups in the loop below cannot return
    // null.
    for (const TStreamMap& map : o.StreamMaps) {
        if (!inputStream(map.File, map.Stream))
            throw FFmpegException(Format("Could not find input stream #%d.%d", map.File, map.Stream));
        if (!inputStream(map.SyncFile, map.SyncStream))
            throw FFmpegException(Format("Could not find sync stream #%d.%d", map.SyncFile, map.SyncStream));
    }

    // The source of every output stream.
    size_t mapIndex = 0;
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams) {
            TInputStream* source = nullptr;
            TInputStream* sync = nullptr;
            if (!o.StreamMaps.empty()) {
                const TStreamMap& map = o.StreamMaps[mapIndex++];
                source = inputStream(map.File, map.Stream);
                sync = inputStream(map.SyncFile, map.SyncStream);
                // An explicit map must join streams of the same media type; the mapping so far is
                // dumped before refusing.
                if (source->St->codecpar->codec_type != ost.Type) {
                    DumpMapping();
                    throw FFmpegException(Format("Codec type mismatch for mapping #%d.%d (%s) -> #%d.%d (%s)",
                                                 map.File, map.Stream,
                                                 MediaTypeName(source->St->codecpar->codec_type), ost.FileIndex,
                                                 ost.Index, MediaTypeName(ost.Type)));
                }
            } else if (ost.Preferred) {
                // A stream chosen for this output beforehand is used as it is.
                source = ost.Preferred;
            } else {
                // Untaken streams are tried first, so two outputs of one type take different
                // inputs where possible. Taken ones are retried only without a program id.
                source = AutoSource(ost.Type, true);
                if (!source && !o.ProgramId)
                    source = AutoSource(ost.Type, false);
                if (!source) {
                    DumpMapping();
                    throw FFmpegException(Format("Could not find input stream matching output stream #%d.%d (%s)",
                                                 ost.FileIndex, ost.Index, MediaTypeName(ost.Type)));
                }
            }
            // Marks the source for reading; several outputs may share one source.
            source->Discard = false;
            ost.Source = source;
            // Without a map's sync stream, the stream syncs to its own source.
            ost.Sync = sync ? sync : source;
        }

    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams) {
            // Source tags fill only keys the output stream does not yet have.
            lav::av_dict_copy(&ost.St->metadata, ost.Source->St->metadata, AV_DICT_DONT_OVERWRITE);
            // Pictures are written upright, and the muxer tells the length itself.
            for (const char* stale : {"rotate", "duration"})
                lav::av_dict_set(&ost.St->metadata, stale, nullptr, 0);
            // The disposition is replaced outright, not merged.
            ost.St->disposition = ost.Source->St->disposition;
            if (ost.StreamCopy)
                SetUpStreamCopy(ost);
            else
                SetUpEncoding(ost);
        }

    // Decoders first: a text subtitle encoder starts from its decoder's style header.
    // A synchronous run comes straight from the caller's code (Qt's, in the window).
    CleanVectorState();
    OpenDecoders();
    OpenEncoders();

    // After the codecs open, each reading clock is reset. A picture stream starts early by its
    // frame delay: a delay of 2 at 25 fps gives -80000 µs, since {den, num} is one frame's length.
    for (auto& file : m_inputs)
        for (TInputStream& ist : file->Streams) {
            const AVRational rate = ist.St->avg_frame_rate;
            if (rate.num && rate.den && ist.St->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                ist.Pts = -lav::av_rescale_q(ist.St->codecpar->video_delay, {rate.den, rate.num}, AV_TIME_BASE_Q);
            else
                ist.Pts = 0;
            ist.NextPts = AV_NOPTS_VALUE;
            ist.IsStart = true;
        }

    // Both indices are checked before the whole file-level dictionary is copied, again without
    // overwriting.
    for (const TMetaDataMap& map : o.MetaDataMaps) {
        if (map.OutFile < 0 || map.OutFile >= OutputCount()) {
            DumpMapping();
            throw FFmpegException(Format("Invalid output file index %d map_meta_data(%d,%d)", map.OutFile,
                                         map.OutFile, map.InFile));
        }
        if (map.InFile < 0 || map.InFile >= InputCount()) {
            DumpMapping();
            throw FFmpegException(Format("Invalid input file index %d map_meta_data(%d,%d)", map.InFile,
                                         map.OutFile, map.InFile));
        }
        lav::av_dict_copy(&m_outputs[map.OutFile]->Ctx->metadata, m_inputs[map.InFile]->Ctx->metadata,
                          AV_DICT_DONT_OVERWRITE);
    }
    // File tags come from the first input only when no metadata map was given; chapters come from
    // it always, unless the output already has some.
    if (!m_inputs.empty())
        for (auto& out : m_outputs) {
            if (o.MetaDataMaps.empty())
                CopyFileTags(*m_inputs.front(), *out);
            CopyChapters(*m_inputs.front(), *out);
        }

    // The DV settings below come after the headers, so they use the stream time base the muxer
    // settled on there.
    WriteHeaders();
    // The DV muxer builds each frame from the picture and the sound already queued, so its
    // sound must arrive a little ahead of the picture; it does not store the time-stamps.
    // Every picture needs its frame's worth of sound, the last one too.
    for (auto& out : m_outputs)
        if (!std::strcmp(out->Ctx->oformat->name, "dv"))
            for (TOutputStream& ost : out->Streams)
                if (ost.Type == AVMEDIA_TYPE_AUDIO) {
                    // A tenth of a second in the stream's own ticks: 4800 at 1/48000.
                    ost.MuxLead = lav::av_rescale_q(1, {1, 10}, ost.St->time_base);
                    // Only encoded sound is padded to each picture; copied sound is left
                    // untouched.
                    ost.PadToPicture = ost.EncodingNeeded;
                }
    DumpMapping();
}

void TCustomFFmpeg::SetUpStreamCopy(TOutputStream& ost)
{
    const TOptionState& o = Options.State;
    const AVCodecParameters* in = ost.Source->St->codecpar;
    AVCodecParameters* par = ost.St->codecpar;
    // The output's own tag and sample aspect are saved, because the parameter copy below
    // overwrites them.
    const uint32_t tag = par->codec_tag;
    const AVRational sar = par->sample_aspect_ratio;
    // An input extradata size within 8 of the int maximum is refused before copying.
    if (in->extradata_size > INT32_MAX - 8)
        throw FFmpegException("icodec.extradata_size is invalid (too large)");
    if (lav::avcodec_parameters_copy(par, in) < 0)
        throw FFmpegException("av_mallocz fail");
    const AVOutputFormat* format = m_outputs[ost.FileIndex]->Ctx->oformat;
    // The muxer picks its own tag unless one was asked for or the format has no tag table.
    par->codec_tag = tag ? tag : (format->codec_tag ? 0 : in->codec_tag);
    // A copied stream keeps its source's time base.
    ost.St->time_base = ost.Source->St->time_base;
    switch (in->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        // A cover picture is copied without the frame checks below.
        if (ost.Cover)
            break; // a picture of the file, not frames of a video
        // Every copy check refuses a setting that needs decoded frames, which a copied stream
        // never has.
        if (Callbacks.VideoFrame)
            throw FFmpegException("-vcodec copy and CustomHook are incompatible (frames are not decoded)");
        if (!o.VideoHooks.empty())
            throw FFmpegException("-vcodec copy and -vhook are incompatible (frames are not decoded)");
        if (PreviewOn())
            throw FFmpegException("-vcodec copy and PostHooks are incompatible (frames are not decoded)");
        // A sample aspect asked for on the output replaces the input's, on both the parameters and
        // the stream.
        if (sar.num) {
            par->sample_aspect_ratio = sar;
            ost.St->sample_aspect_ratio = sar;
        }
        break;
    case AVMEDIA_TYPE_AUDIO:
        // Any volume other than 256 would need decoded sound.
        if (o.AudioVolume != 256)
            throw FFmpegException("-acodec copy and -vol are incompatible (frames are not decoded)");
        // block_align is cleared for AC-3, and for MP3 when it is 1, instead of carrying the
        // input's value.
        if ((par->block_align == 1 && par->codec_id == AV_CODEC_ID_MP3) || par->codec_id == AV_CODEC_ID_AC3)
            par->block_align = 0;
        break;
    case AVMEDIA_TYPE_SUBTITLE:
    case AVMEDIA_TYPE_ATTACHMENT:
        break;
    // Only picture, sound, subtitle and attachment streams can be copied.
    default:
        throw FFmpegException("invalid codec_type of output stream");
    }
    ost.EncodingNeeded = false;
}

void TCustomFFmpeg::SetUpEncoding(TOutputStream& ost)
{
    const TOptionState& o = Options.State;
    AVCodecContext* enc = ost.Enc.get();
    switch (ost.Type) {
    case AVMEDIA_TYPE_AUDIO:
        break;
    case AVMEDIA_TYPE_VIDEO: {
        // A picture encoder must have a pixel format before filters are built.
        if (enc->pix_fmt == AV_PIX_FMT_NONE)
            throw FFmpegException("Video pixel format is unknown, stream cannot be encoded");
        const AVCodecParameters* in = ost.Source->St->codecpar;
        const TPictureOrientation orientation = StreamOrientation(ost.Source->St);
        ost.Upright = orientation.FilterText();
        ost.UprightSwaps = orientation.SwapsSides();
        // Cropping and scaling work on the picture as shown, after turning.
        const int shownW = ost.UprightSwaps ? in->height : in->width;
        const int shownH = ost.UprightSwaps ? in->width : in->height;
        // Colours are settled first, because ColourFix feeds the Resample test and the stages
        // below.
        SetUpColours(ost);
        const int croppedW = shownW - ost.CropLeft - ost.CropRight;
        const int croppedH = shownH - ost.CropTop - ost.CropBottom;
        // SetUpFields gets the cropped height and sets Deinterlace, which the Resample test needs;
        // the order of these calls matters.
        SetUpFields(ost, croppedH);
        // Any size, format, filter, turn, colour or deinterlace change needs the filter path: a
        // 1920x1080 source to a 1280x720 encoder gives true.
        ost.Resample = croppedW != enc->width || croppedH != enc->height || in->format != enc->pix_fmt
            || !o.VideoFilters.empty() || !ost.Upright.empty() || !ost.ColourFix.empty() || !ost.Deinterlace.empty();
        // A frame hook draws on the pictures as they are shown: they are turned and mapped
        // before it, at the source's size; otherwise after the scaling, where it costs least.
        // Fields are taken apart before anything else; a colour mapping can then wait until
        // after the hook, unless the hook would see HDR signal values.
        const bool colourBeforeHook
            = !ost.ColourFix.empty() && (ost.Deinterlace.empty() || SourceColours(in).Hdr());
        // Fixes move before the hook only when a frame hook, field blending or plugins are on, and
        // there is a turn or an early colour mapping.
        ost.FixesBeforeHook = (Callbacks.VideoFrame || o.DoDeinterlace || m_hookStage.PluginsOn())
            && (!ost.Upright.empty() || colourBeforeHook);
        // One stage per input stream: the first output that needs it builds it from its own texts,
        // and later outputs of that source reuse it.
        if (ost.FixesBeforeHook && !ost.Source->Fixes) {
            std::string text = ost.Upright;
            if (!ost.ColourFix.empty())
                text += (text.empty() ? "" : ",") + ost.ColourFix;
            // The turn and the colour mapping are joined with a comma into one filter chain, turn
            // first.
            ost.Source->Fixes = std::make_unique<TPictureStage>(text, ost.Source->St->time_base, Options.Generic.SwsFlags());
        }
        ConfigureFilters(ost, nullptr);
        break;
    }
    case AVMEDIA_TYPE_SUBTITLE:
    case AVMEDIA_TYPE_ATTACHMENT:
        break;
    default:
        throw FFmpegException("invalid codec_type of output stream");
    }
    // Every encoded stream, of any type, needs its source decoded.
    ost.Source->DecodingNeeded = true;
    ost.EncodingNeeded = true;

    // Pass 1 writes a statistics log per stream, and pass 2 reads it back.
    if (enc->flags & (AV_CODEC_FLAG_PASS1 | AV_CODEC_FLAG_PASS2)) {
        // Without a prefix of the user's the logs go to a private temporary folder under a name
        // of the input's, never the current folder that concurrent jobs would share.
        const std::string prefix = !o.PassLogFileName.empty()
            ? o.PassLogFileName
            : passlog::DefaultPrefix(m_inputs.empty() ? std::string() : m_inputs.front()->Name);
        // The log name includes the stream's global index, so streams of one job keep apart.
        const std::string logName = passlog::LogFileName(prefix, ost.GlobalIndex);
        // An encoder that keeps statistics files of its own keeps them beside this log.
        ost.EncoderStats = passlog::EncoderStatsFileName(ost.Encoder ? ost.Encoder->name : "", logName);
        if (enc->flags & AV_CODEC_FLAG_PASS1) {
            // The pass-1 log stays open in PassLog for the whole run.
            ost.PassLog.reset(std::fopen(logName.c_str(), "wb"));
            if (!ost.PassLog)
                throw FFmpegException(Format("Cannot write log file %s for pass-1 encoding", logName.c_str()));
        } else {
            // Pass 2 reads the whole log in 64 KiB pieces.
            const TStdFilePtr f(std::fopen(logName.c_str(), "rb"));
            if (!f)
                throw FFmpegException(Format(
                    "Cannot read file: Error reading log file \"%s\" for pass-2 encoding", logName.c_str()));
            std::string text;
            char buffer[65536];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
                text.append(buffer, n);
            // The text is copied into a library buffer with its terminator. PassStats owns it, and
            // stats_in only points into it, so it must outlive the encoder's use.
            ost.PassStats.reset(static_cast<char*>(lav::av_malloc(text.size() + 1)));
            if (!ost.PassStats)
                throw FFmpegException(Format(
                    "Could not allocate file buffer: Error reading log file \"%s\" for pass-2 encoding",
                    logName.c_str()));
            std::memcpy(ost.PassStats.get(), text.c_str(), text.size() + 1);
            enc->stats_in = ost.PassStats.get();
        }
    }
}

void TCustomFFmpeg::SetUpColours(TOutputStream& ost)
{
    AVCodecContext* enc = ost.Enc.get();
    // Colours asked for by name stay as asked, and the pictures as they are.
    if (enc->color_primaries != AVCOL_PRI_UNSPECIFIED || enc->color_trc != AVCOL_TRC_UNSPECIFIED
        || enc->colorspace != AVCOL_SPC_UNSPECIFIED)
        return;
    const AVPixFmtDescriptor* format = lav::av_pix_fmt_desc_get(enc->pix_fmt);
    // RGB formats and those with fewer than three components get no colour tagging or mapping.
    if (format == nullptr || (format->flags & AV_PIX_FMT_FLAG_RGB) || format->nb_components < 3)
        return;
    // Full range comes from the pixel format or from an explicit JPEG range on the encoder.
    const bool fullRange = FullRangeFormat(enc->pix_fmt) || enc->color_range == AVCOL_RANGE_JPEG;
    const TPictureColours target = OutputColours(enc->width, enc->height, fullRange);
    const TSourceColours source = SourceColours(ost.Source->St->codecpar);
    ost.ColourFix = ColourFilterText(source, target, lav::av_get_pix_fmt_name(enc->pix_fmt));
    // Without zscale the mapping is dropped; an SDR source is still tagged with the target colours
    // below.
    if (!ost.ColourFix.empty() && lav::avfilter_get_by_name("zscale") == nullptr) {
        FFLogger().Log(this, TLogLevel::llWarning,
                       "This build of the filter library has no zscale: colours are not converted");
        ost.ColourFix.clear();
        if (source.Hdr())
            return; // HDR pictures as they are: tagging them SDR would be a lie
    }
    // Tags the encoder with the target colours, whether or not a mapping is done.
    TagColours(enc, target);
}

void TCustomFFmpeg::SetUpFields(TOutputStream& ost, int sourceHeight)
{
    const AVStream* st = ost.Source->St;
    AVCodecContext* enc = ost.Enc.get();
    TFieldFacts facts;
    facts.SourceOrder = st->codecpar->field_order;
    facts.SourceCodec = st->codecpar->codec_id;
    facts.SourceHeight = sourceHeight;
    // The average rate when known, else the stream's base rate.
    facts.SourceRate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    facts.Turned = !ost.Upright.empty();
    facts.OutputFormat = m_outputs[ost.FileIndex]->Ctx->oformat->name;
    facts.OutputCodec = enc->codec_id;
    facts.OutputHeight = enc->height;
    facts.OutputRate = enc->framerate;
    facts.FieldBlend = Options.State.DoDeinterlace;
    const TFieldPlan plan = PlanFields(facts);
    ost.Deinterlace = plan.Deinterlacer;
    ost.WatchFields = plan.WatchFrames;
    ost.KeepFields = plan.KeepFields;
    ost.TopFirst = plan.TopFirst;
    // Kept fields get interlaced coding and the planned field order.
    if (plan.KeepFields) {
        enc->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
        enc->field_order = plan.TopFirst ? AV_FIELD_TT : AV_FIELD_BB;
    } else if (InterlacedOrder(facts.SourceOrder) || !plan.Deinterlacer.empty()) {
        // Pictures that were interlaced, or that pass through a deinterlacer, are marked
        // progressive.
        enc->field_order = AV_FIELD_PROGRESSIVE;
    }
    // The warning comes only when interlaced pictures are neither kept as fields, deinterlaced nor
    // blended.
    if (InterlacedOrder(facts.SourceOrder) && !plan.KeepFields && plan.Deinterlacer.empty() && !facts.FieldBlend)
        FFLogger().Log(this, TLogLevel::llWarning,
                       "This build of the filter library has no deinterlacer: interlaced pictures are left as they are");
}

void TCustomFFmpeg::CheckSecondPass(const TOutputStream& ost, const AVDictionary* privateOptions) const
{
    const AVCodecContext* enc = ost.Enc.get();
    ratelog::TSecondPass pass;
    pass.BitRate = enc->bit_rate;
    // The frame rate is the inverse time base over ticks per frame: 1/50 with 2 ticks gives 25.
    if (enc->time_base.num > 0 && enc->time_base.den > 0)
        pass.FrameRate = ::av_q2d(av_inv_q(enc->time_base)) / std::max(enc->ticks_per_frame, 1);
    pass.MaxBFrames = enc->max_b_frames;
    // Macroblocks are counted in 16-pixel blocks rounded up on each side.
    pass.MacroBlocks = ((enc->width + 15) / 16) * ((enc->height + 15) / 16);
    // The lambda ceiling defaults to quantiser 31; a private "lmax" replaces it, at least 1.
    pass.MaxLambda = 31 * FF_QP2LAMBDA;
    if (const AVDictionaryEntry* lmax = lav::av_dict_get(privateOptions, "lmax", nullptr, 0))
        pass.MaxLambda = std::max(1, std::atoi(lmax->value));
    pass.IQuantFactor = enc->i_quant_factor;
    pass.IQuantOffset = enc->i_quant_offset;
    pass.BQuantFactor = enc->b_quant_factor;
    pass.BQuantOffset = enc->b_quant_offset;
    // A log that does not suit these settings stops the run before the encoder opens.
    const ratelog::TCheck check = ratelog::CheckSecondPass(ost.PassStats.get(), pass);
    if (!check.Error.empty())
        throw FFmpegException(Format("Cannot encode output stream #%d.%d in a second pass: %s", ost.FileIndex,
                                     ost.Index, check.Error.c_str()));
}

void TCustomFFmpeg::OpenEncoders()
{
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams) {
            if (!ost.EncodingNeeded)
                continue;
            AVCodecContext* enc = ost.Enc.get();
            // A missing encoder is logged as well as thrown.
            if (!ost.Encoder) {
                DumpMapping();
                FFLogger().LogFmt(this, TLogLevel::llError, "Encoder (codec id %d) not found for output stream #%d.%d (%s)",
                                  enc->codec_id, ost.FileIndex, ost.Index, MediaTypeName(ost.Type));
                throw FFmpegException(Format("Encoder (codec id %d) not found for output stream #%d.%d (%s)",
                                             enc->codec_id, ost.FileIndex, ost.Index, MediaTypeName(ost.Type)));
            }
            // Decoders are already open, so a text subtitle encoder without a header of its own
            // takes its decoder's.
            if (ost.Type == AVMEDIA_TYPE_SUBTITLE && ost.Source->Dec && ost.Source->Dec->subtitle_header
                && !enc->subtitle_header) {
                const AVCodecContext* dec = ost.Source->Dec.get();
                // One zeroed byte more than the header leaves it terminated.
                enc->subtitle_header = static_cast<uint8_t*>(lav::av_mallocz(dec->subtitle_header_size + 1));
                if (!enc->subtitle_header)
                    throw FFmpegException("Not enough memory");
                std::memcpy(enc->subtitle_header, dec->subtitle_header, dec->subtitle_header_size);
                enc->subtitle_header_size = dec->subtitle_header_size;
            }
            // MP4 players find timed text under this tag only (QuickTime's own is "text").
            if (enc->codec_id == AV_CODEC_ID_MOV_TEXT && std::strcmp(out->Ctx->oformat->name, "mov") != 0)
                enc->codec_tag = MKTAG('t', 'x', '3', 'g');
            // Each encoder gets a fresh copy of the private options, because avcodec_open2 takes
            // out the entries it uses.
            TDictionaryPtr options = Options.Generic.CodecPrivateOptions();
            // Set at the opening: a queued job's encoder keeps no private option until then.
            if (!ost.EncoderStats.empty())
                lav::av_dict_set(InOut(options), "stats", ost.EncoderStats.c_str(), AV_DICT_DONT_OVERWRITE);
            // The second-pass log is checked only for the MPEG video encoders that ratelog knows.
            if ((enc->flags & AV_CODEC_FLAG_PASS2) && ost.PassStats && ratelog::IsMpegVideoEncoder(ost.Encoder->name))
                CheckSecondPass(ost, options.get());
            // A profile's level made for its own frame size does not take a larger one (a
            // frame size "as source").
            if (std::strcmp(ost.Encoder->name, "libx264") == 0)
                if (const std::string raised = FitH264Level(enc, InOut(options)); !raised.empty())
                    FFLogger().Log(this, TLogLevel::llInfo, raised);
            int ret = 0;
            {
                // Codec opening is serialised under the shared codec lock.
                std::lock_guard<TCodecLock> lock(CodecLock());
                ret = lav::avcodec_open2(enc, ost.Encoder, InOut(options));
            }
            if (ret < 0) {
                DumpMapping();
                const std::string text = Format(
                    "Error while opening encoder for output stream #%d.%d (%s) - maybe incorrect parameters such as "
                    "bit_rate, rate, width or height. Please check error log message to find out more detail information.",
                    ost.FileIndex, ost.Index, MediaTypeName(ost.Type));
                FFLogger().Log(this, TLogLevel::llError, text);
                throw FFmpegException(text);
            }
            // Extradata sizes are summed over all encoders.
            m_run.ExtraBytes += enc->extradata_size;
            // The stream parameters are rebuilt from the opened encoder, so they reflect what it
            // settled on.
            if (lav::avcodec_parameters_from_context(ost.St->codecpar, enc) < 0)
                throw FFmpegException("Not enough memory");
            // The stream starts in the encoder's time base.
            ost.St->time_base = enc->time_base;
            // What the encoder tells the muxer beside the parameters (buffer sizes, ...).
            for (int i = 0; i < enc->nb_coded_side_data; ++i) {
                // Each coded side-data block is copied into a new stream side-data block of the
                // same type and size.
                const AVPacketSideData& side = enc->coded_side_data[i];
                uint8_t* data = lav::av_stream_new_side_data(ost.St, side.type, side.size);
                if (!data)
                    throw FFmpegException("Not enough memory");
                std::memcpy(data, side.data, side.size);
            }
            if (ost.Type == AVMEDIA_TYPE_AUDIO) {
                // The FIFO is made in the encoder's sample format and channel count, with room for
                // 1024 samples at first.
                ost.Fifo.reset(lav::av_audio_fifo_alloc(enc->sample_fmt, enc->ch_layout.nb_channels, 1024));
                ost.AudioFrame.reset(lav::av_frame_alloc());
                if (!ost.Fifo || !ost.AudioFrame)
                    throw FFmpegException("av_fifo_alloc fail");
            }
        }
    // Bitstream filters see the stream as the muxer will.
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams)
            for (const TBitstreamFilterSpec& spec : ost.BsfSpecs) {
                // Filters run in the order given for each stream, copied streams included. Each
                // one starts from the parameters and time base the previous one left.
                const AVBitStreamFilter* filter = lav::av_bsf_get_by_name(spec.Name.c_str());
                AVBSFContext* bsf = nullptr;
                if (!filter || lav::av_bsf_alloc(filter, &bsf) < 0)
                    throw FFmpegException(Format("Unknown bitstream filter %s", spec.Name.c_str()));
                // The context is owned before it is initialised, so a failed init frees it.
                TBsfContextPtr owned(bsf);
                lav::avcodec_parameters_copy(bsf->par_in, ost.St->codecpar);
                bsf->time_base_in = ost.St->time_base;
                // Options go only to a filter that has private data.
                if (!spec.Args.empty())
                    lav::av_set_options_string(bsf->priv_data ? bsf : nullptr, spec.Args.c_str(), "=", ":");
                const int ret = lav::av_bsf_init(bsf);
                if (ret < 0)
                    throw FFmpegException(Format("%s failed for stream %d: %s", spec.Name.c_str(), ost.Index,
                                                 LibraryErrorText(ret).c_str()));
                // The filter's output parameters and time base replace the stream's, for the next
                // filter and the muxer.
                lav::avcodec_parameters_copy(ost.St->codecpar, bsf->par_out);
                ost.St->time_base = bsf->time_base_out;
                ost.Bsfs.push_back(std::move(owned));
            }
}

void TCustomFFmpeg::OpenDecoders()
{
    for (auto& file : m_inputs)
        for (TInputStream& ist : file->Streams) {
            if (!ist.DecodingNeeded)
                continue;
            const AVCodecParameters* par = ist.St->codecpar;
            // A decoder chosen for the stream wins over the default decoder for its codec id.
            const AVCodec* codec = ist.DecoderChoice ? ist.DecoderChoice : lav::avcodec_find_decoder(par->codec_id);
            const std::string where = Format("input stream #%d.%d (%s)", ist.FileIndex, ist.StreamIndex,
                                             MediaTypeName(par->codec_type));
            if (!codec) {
                DumpMapping();
                throw FFmpegException(Format("Decoder (codec id %d) not found for ", par->codec_id) + where);
            }
            ist.Dec.reset(lav::avcodec_alloc_context3(codec));
            if (!ist.Dec || lav::avcodec_parameters_to_context(ist.Dec.get(), par) < 0)
                throw FFmpegException("Not enough memory");
            AVCodecContext* dec = ist.Dec.get();
            dec->pkt_timebase = ist.St->time_base;
            // A thread count of 0 lets the library choose.
            dec->thread_count = 0;
            // Every type other than picture or sound takes the subtitle flag.
            const int typeFlag = par->codec_type == AVMEDIA_TYPE_VIDEO ? AV_OPT_FLAG_VIDEO_PARAM
                : par->codec_type == AVMEDIA_TYPE_AUDIO                ? AV_OPT_FLAG_AUDIO_PARAM
                                                                       : AV_OPT_FLAG_SUBTITLE_PARAM;
            // Generic options are copied only when they carry both the type flag and the decoding
            // flag.
            Options.Generic.CopyToCodec(dec, par->codec_type, typeFlag | AV_OPT_FLAG_DECODING_PARAM);
            int ret = 0;
            {
                std::lock_guard<TCodecLock> lock(CodecLock());
                // Decoders open without private options.
                ret = lav::avcodec_open2(dec, codec, nullptr);
            }
            if (ret < 0) {
                DumpMapping();
                throw FFmpegException("Error while opening decoder for " + where);
            }
        }
}

void TCustomFFmpeg::WriteHeaders()
{
    const TOptionState& o = Options.State;
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        TOutputFile& out = *m_outputs[i];
        // Each output gets its own copy, since avformat_write_header takes out the entries it
        // uses.
        TDictionaryPtr options = Options.Generic.FormatPrivateOptions();
        const AVClass* priv = out.Ctx->oformat->priv_class;
        // AV_OPT_SEARCH_FAKE_OBJ lets the muxer's class be searched without a context.
        auto hasOption = [priv](const char* name) {
            return priv && lav::av_opt_find(const_cast<AVClass**>(&priv), name, nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
        };
        // A preload given in the private options wins; otherwise seconds become microseconds, so
        // 0.5 gives 500000.
        if (hasOption("preload") && !lav::av_dict_get(options.get(), "preload", nullptr, 0))
            lav::av_dict_set_int(InOut(options), "preload", static_cast<int64_t>(o.MuxPreload * 1000000), 0);
        // A negative LoopOutput leaves the muxer's own loop setting.
        if (o.LoopOutput >= 0 && hasOption("loop"))
            lav::av_dict_set_int(InOut(options), "loop", o.LoopOutput, 0);
        const int ret = lav::avformat_write_header(out.Ctx.get(), InOut(options));
        if (ret < 0) {
            DumpMapping();
            const std::string text = Format("Could not write header for output file #%d (incorrect codec parameters ?)",
                                            static_cast<int>(i));
            FFLogger().Log(this, TLogLevel::llError, text + ": " + LibraryErrorText(ret));
            throw FFmpegException(text);
        }
        // Only outputs whose header was written are marked; when a later output fails, the earlier
        // ones stay marked.
        out.HeaderWritten = true;
    }
}
