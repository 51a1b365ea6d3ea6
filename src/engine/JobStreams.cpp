// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// The streams of an output file: one per kind, with its encoder chosen and configured from
// the options in force; the options of that kind are reset for the next stream.

#include "engine/EngineText.h"
#include "engine/FFmpegJob.h"
#include "engine/JobTables.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLogger.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Walks a list that ends with AV_PIX_FMT_NONE; a null list holds nothing, so the answer is false
// rather than a null dereference.
bool Contains(const AVPixelFormat* list, AVPixelFormat fmt)
{
    for (; list && *list != AV_PIX_FMT_NONE; ++list)
        if (*list == fmt)
            return true;
    return false;
}

// The sample aspect ratio that shows a picture of width x height at the display aspect.
AVRational SampleAspect(double aspect, int width, int height)
{
    // Without both dimensions the picture is taken as 4:3, so the ratio is scaled by 3/4. Example:
    // a 16:9 display at 720x480 gives 16/9 * 480/720 = 32/27.
    const double value = width && height ? aspect * height / width : aspect * 3 / 4;
    // A zero or negative aspect yields 0/1, which libavformat reads as an unknown sample aspect.
    if (value <= 0)
        return {0, 1};
    // Keeps both numerator and denominator at or below 255, so 32/27 passes through unchanged.
    return lav::av_d2q(value, 255);
}

// Bit 1 of mode forces a global header and bit 2 asks for in-band headers. Mode 0 follows the
// container's AVFMT_GLOBALHEADER flag. Mode 2 alone gives no global header even when the container
// wants one.
void ApplyGlobalHeader(AVCodecContext* enc, const AVOutputFormat* format, int mode)
{
    if ((mode & 1) || (mode == 0 && (format->flags & AVFMT_GLOBALHEADER)))
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (mode & 2)
        enc->flags2 |= AV_CODEC_FLAG2_LOCAL_HEADER;
}

} // namespace

// The option fields of one stream kind that every new stream of that kind takes and resets.
struct TStreamKind {
    AVMediaType Type;
    int ParamFlag;
    // The reference members point into TOptionState, so when NewStream clears them it resets the
    // user's options for the next stream of this kind.
    bool& StreamCopy;
    bool& Disable;
    std::string& CodecName;
    // Held by value, unlike its neighbours, so the tag is never reset and carries over to later
    // streams.
    uint32_t CodecTag;
    std::string& Language;
    std::vector<TBitstreamFilterSpec>& BitstreamFilters;
};

static TStreamKind KindOptions(TOptionState& o, AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO:
        return {type, AV_OPT_FLAG_VIDEO_PARAM, o.VideoStreamCopy, o.VideoDisable, o.VideoCodecName,
                o.VideoCodecTag, o.VideoLanguage, o.VideoBitstreamFilters};
    case AVMEDIA_TYPE_AUDIO:
        return {type, AV_OPT_FLAG_AUDIO_PARAM, o.AudioStreamCopy, o.AudioDisable, o.AudioCodecName,
                o.AudioCodecTag, o.AudioLanguage, o.AudioBitstreamFilters};
    // Any type other than video or audio is handled with the subtitle options and reported as
    // AVMEDIA_TYPE_SUBTITLE.
    default:
        return {AVMEDIA_TYPE_SUBTITLE, AV_OPT_FLAG_SUBTITLE_PARAM, o.SubtitleStreamCopy, o.SubtitleDisable,
                o.SubtitleCodecName, o.SubtitleCodecTag, o.SubtitleLanguage, o.SubtitleBitstreamFilters};
    }
}

static int CountOutputStreams(const std::vector<std::unique_ptr<TOutputFile>>& outputs)
{
    int n = 0;
    for (const auto& f : outputs)
        n += static_cast<int>(f->Streams.size());
    return n;
}

// The container's own codec of a kind; refused with its name when this build cannot encode it.
static const AVCodec* GuessEncoder(const TOutputFile& out, AVMediaType type)
{
    // The guess uses the output format and the file name, so an extension can decide the codec.
    const AVCodecID id = lav::av_guess_codec(out.Ctx->oformat, nullptr, out.Name.c_str(), nullptr, type);
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : lav::avcodec_find_encoder(id);
    if (!codec)
        throw FFmpegException(Format("Unknown encoder '%s'", lav::avcodec_get_name(id)));
    return codec;
}

TOutputStream& TCustomFFmpeg::AppendStream(TOutputFile& out, AVMediaType type)
{
    // Checked before avformat_new_stream, so a full file throws without adding a stream to the
    // AVFormatContext.
    if (out.Streams.size() >= kMaxStreams)
        throw FFmpegException(Format("max streams per output file %d reached", kMaxStreams));
    AVStream* st = lav::avformat_new_stream(out.Ctx.get(), nullptr);
    if (!st)
        throw FFmpegException("Could not alloc stream");
    const int index = static_cast<int>(out.Streams.size());
    TOutputStream& ost = out.Streams.emplace_back();
    ost.Index = index;
    // The global index adds the streams already held by the files in m_outputs to this stream's
    // position within its own file.
    ost.GlobalIndex = CountOutputStreams(m_outputs) + index;
    ost.St = st;
    ost.Type = type;
    return ost;
}

TOutputStream& TCustomFFmpeg::NewStream(TOutputFile& out, AVMediaType type,
                                        const std::function<void(TOutputStream&)>& configure)
{
    TOptionState& o = Options.State;
    TStreamKind kind = KindOptions(o, type);
    TOutputStream& ost = AppendStream(out, type);
    AVStream* st = ost.St;
    // StreamIdMap is indexed by the stream's position within its file. A zero entry leaves the id
    // chosen by libavformat.
    if (o.StreamIdMap[ost.Index])
        st->id = o.StreamIdMap[ost.Index];
    // Moving the filters hands them to this stream alone. The clear that follows puts the
    // moved-from option vector into a known empty state.
    ost.BsfSpecs = std::move(kind.BitstreamFilters);
    kind.BitstreamFilters.clear();

    // A copied stream gets no encoder or codec context; only its type and tag are set on codecpar.
    if (kind.StreamCopy) {
        ost.StreamCopy = true;
        st->codecpar->codec_type = type;
        st->codecpar->codec_tag = kind.CodecTag;
    } else {
        const AVCodec* codec = nullptr;
        if (!kind.CodecName.empty()) {
            int id = 0;
            // Strictness comes from the generic default codec context of the kind, so the user's
            // -strict setting decides whether experimental encoders are accepted. On failure,
            // FindCodec leaves its message in m_lastError.
            if (!FindCodec(kind.CodecName, type, true, Options.Generic.DefaultCodec(type)->strict_std_compliance, id,
                           &codec))
                throw FFmpegException(m_lastError);
        } else {
            // Without a name, the container's own codec of the kind.
            codec = GuessEncoder(out, type);
        }
        if (!codec)
            throw FFmpegException(Format("Unknown encoder for the %s stream", type == AVMEDIA_TYPE_VIDEO ? "video"
                                         : type == AVMEDIA_TYPE_AUDIO ? "audio" : "subtitle"));
        ost.Encoder = codec;
        ost.Enc.reset(lav::avcodec_alloc_context3(codec));
        if (!ost.Enc)
            throw FFmpegException("avcodec_alloc_context failed");
        // Only generic options flagged for this media type and for encoding are copied into the
        // new context.
        Options.Generic.CopyToCodec(ost.Enc.get(), type, kind.ParamFlag | AV_OPT_FLAG_ENCODING_PARAM);
        ost.Enc->codec_tag = kind.CodecTag;
    }
    // The configure callback runs before the resets below, so it still sees the options of this
    // kind. If it throws, those options keep their values.
    configure(ost);
    if (!kind.Language.empty())
        lav::av_dict_set(&st->metadata, "language", kind.Language.c_str(), 0);
    kind.Language.clear();
    // Disable, CodecName, StreamCopy and Language are per-stream options. The tag and the
    // kind-independent fields stay as they are.
    kind.Disable = false;
    kind.CodecName.clear();
    kind.StreamCopy = false;
    return ost;
}

void TCustomFFmpeg::NewAttachmentStreams(TOutputFile& out)
{
    // Fonts and other files carried by Matroska (for its subtitles' styles) go where the
    // container keeps them too; no other container this build writes has a place for them.
    if (std::strcmp(out.Ctx->oformat->name, "matroska") != 0)
        return;
    for (auto& file : m_inputs)
        for (TInputStream& ist : file->Streams) {
            // An attachment's payload lives in codecpar extradata, so an attachment without it has
            // nothing to copy and is skipped.
            if (ist.Type != AVMEDIA_TYPE_ATTACHMENT || ist.St == nullptr || ist.St->codecpar->extradata_size <= 0)
                continue;
            TOutputStream& ost = AppendStream(out, AVMEDIA_TYPE_ATTACHMENT);
            ost.StreamCopy = true;
            ost.Attachment = true;
            // Preferred ties the output to its exact source stream, bypassing the usual stream
            // selection.
            ost.Preferred = &ist;
        }
}

void TCustomFFmpeg::NewVideoStream(TOutputFile& out)
{
    TOptionState& o = Options.State;
    NewStream(out, AVMEDIA_TYPE_VIDEO, [&](TOutputStream& ost) {
        ost.CropTop = o.FrameTopBand;
        ost.CropBottom = o.FrameBottomBand;
        ost.CropLeft = o.FrameLeftBand;
        ost.CropRight = o.FrameRightBand;
        AVStream* st = ost.St;
        if (ost.StreamCopy) {
            // In copy mode the requested aspect is the only frame option applied; both the stream
            // and its codecpar get it.
            st->sample_aspect_ratio = SampleAspect(o.FrameAspectRatio, o.FrameWidth, o.FrameHeight);
            st->codecpar->sample_aspect_ratio = st->sample_aspect_ratio;
            return;
        }
        const AVCodec* codec = ost.Encoder;
        AVCodecContext* enc = ost.Enc.get();
        AVRational rate = o.FrameRate;
        // A frame rate with a zero part counts as unset and falls back to 25/1.
        if (!rate.num || !rate.den)
            rate = {25, 1};
        // Encoders limited to fixed rates get the nearest one they support, unless ForceFps keeps
        // the requested rate.
        if (codec->supported_framerates && !o.ForceFps)
            rate = codec->supported_framerates[lav::av_find_nearest_q_idx(rate, codec->supported_framerates)];
        // The time base is the inverse of the rate, so 30000/1001 fps gives ticks of 1001/30000 s.
        enc->time_base = {rate.den, rate.num};
        enc->framerate = rate;
        enc->width = o.FrameWidth;
        enc->height = o.FrameHeight;
        enc->sample_aspect_ratio = SampleAspect(o.FrameAspectRatio, o.FrameWidth, o.FrameHeight);
        st->sample_aspect_ratio = enc->sample_aspect_ratio;
        enc->pix_fmt = o.FramePixFmt;
        // An unset or unsupported pixel format is replaced by the encoder's first listed format.
        if (codec->pix_fmts && !Contains(codec->pix_fmts, enc->pix_fmt))
            enc->pix_fmt = codec->pix_fmts[0];
        // DV has one picture layout per norm: 4:1:1 for 480 lines.
        if (codec->id == AV_CODEC_ID_DVVIDEO && enc->height == 480 && enc->pix_fmt == AV_PIX_FMT_YUV420P)
            enc->pix_fmt = AV_PIX_FMT_YUV411P;
        // The JPEG encoders take limited-range YUV only when told to be lax; full range is
        // what the format means.
        if ((codec->id == AV_CODEC_ID_MJPEG || codec->id == AV_CODEC_ID_LJPEG)
            && enc->strict_std_compliance > FF_COMPLIANCE_UNOFFICIAL && enc->color_range != AVCOL_RANGE_JPEG) {
            // Each limited-range planar format moves to its full-range "J" twin only if the
            // encoder lists it. Otherwise the format stays as it was.
            if (enc->pix_fmt == AV_PIX_FMT_YUV420P && Contains(codec->pix_fmts, AV_PIX_FMT_YUVJ420P))
                enc->pix_fmt = AV_PIX_FMT_YUVJ420P;
            else if (enc->pix_fmt == AV_PIX_FMT_YUV422P && Contains(codec->pix_fmts, AV_PIX_FMT_YUVJ422P))
                enc->pix_fmt = AV_PIX_FMT_YUVJ422P;
            else if (enc->pix_fmt == AV_PIX_FMT_YUV444P && Contains(codec->pix_fmts, AV_PIX_FMT_YUVJ444P))
                enc->pix_fmt = AV_PIX_FMT_YUVJ444P;
        }
        // In libavcodec a thread count of 0 lets the library choose.
        enc->thread_count = 0;
        // A GOP size of 0 makes every frame a key frame.
        if (o.IntraOnly)
            enc->gop_size = 0;
        if (o.VideoQScale > 0 || o.SameQuality) {
            enc->flags |= AV_CODEC_FLAG_QSCALE;
            // FF_QP2LAMBDA converts a quantiser scale to lambda units, so qscale 3 becomes 354.
            enc->global_quality = static_cast<int>(FF_QP2LAMBDA * o.VideoQScale);
        }
        if (o.IntraMatrix) {
            // Both quantisation matrices are fixed at 8x8 = 64 coefficients.
            enc->intra_matrix = static_cast<uint16_t*>(lav::av_malloc(sizeof(uint16_t) * 64));
            std::memcpy(enc->intra_matrix, o.IntraMatrix->data(), sizeof(uint16_t) * 64);
        }
        if (o.InterMatrix) {
            enc->inter_matrix = static_cast<uint16_t*>(lav::av_malloc(sizeof(uint16_t) * 64));
            std::memcpy(enc->inter_matrix, o.InterMatrix->data(), sizeof(uint16_t) * 64);
        }
        if (!o.VideoRcOverride.empty()) {
            std::vector<RcOverride> overrides;
            const char* p = o.VideoRcOverride.c_str();
            // The override string is a '/'-separated list of "start,end,q" triples. With
            // "0,100,5/200,300,-50", frames 0 to 100 get qscale 5, and frames 200 to 300 get
            // qscale 0 with quality factor 0.5.
            while (*p) {
                int start = 0, end = 0, q = 0;
                if (std::sscanf(p, "%d,%d,%d", &start, &end, &q) != 3)
                    throw FFmpegException("error parsing rc_override");
                RcOverride r{};
                r.start_frame = start;
                r.end_frame = end;
                r.qscale = q > 0 ? q : 0;
                // A positive q is a fixed quantiser with factor 1. Zero or negative q becomes a
                // factor of -q/100.
                r.quality_factor = q > 0 ? 1.0f : -q / 100.0f;
                overrides.push_back(r);
                p = std::strchr(p, '/');
                // A missing '/' ends the list. A trailing '/' leaves an empty remainder, which
                // ends the loop at the while test.
                if (!p)
                    break;
                ++p;
            }
            enc->rc_override = static_cast<RcOverride*>(lav::av_malloc_array(overrides.size(), sizeof(RcOverride)));
            std::memcpy(enc->rc_override, overrides.data(), overrides.size() * sizeof(RcOverride));
            enc->rc_override_count = static_cast<int>(overrides.size());
        }
        // When the initial occupancy is unset, the decoder buffer starts three quarters full: a
        // 1,000,000-bit buffer gives 750,000. A zero buffer size leaves it at zero.
        if (enc->rc_initial_buffer_occupancy == 0)
            enc->rc_initial_buffer_occupancy = enc->rc_buffer_size * 3 / 4;
        // The option gives DC precision in bits, and the context counts bits above 8, so 10
        // becomes 2.
        enc->intra_dc_precision = o.IntraDcPrecision - 8;
        if (o.DoPsnr)
            enc->flags |= AV_CODEC_FLAG_PSNR;
        if (o.DoPass == 1)
            enc->flags |= AV_CODEC_FLAG_PASS1;
        else if (o.DoPass == 2)
            enc->flags |= AV_CODEC_FLAG_PASS2;
        ApplyGlobalHeader(enc, out.Ctx->oformat, o.VideoGlobalHeader);
    });
    // The pixel format is reset only after NewStream returns, so each new video stream starts
    // without one. After a throw it stays set.
    o.FramePixFmt = AV_PIX_FMT_NONE;
}

void TCustomFFmpeg::NewAudioStream(TOutputFile& out)
{
    TOptionState& o = Options.State;
    NewStream(out, AVMEDIA_TYPE_AUDIO, [&](TOutputStream& ost) {
        if (ost.StreamCopy)
            return;
        const AVCodec* codec = ost.Encoder;
        AVCodecContext* enc = ost.Enc.get();
        enc->thread_count = 0;
        // Audio quality mode is enabled only when AudioQScale exceeds -99999.
        if (o.AudioQScale > -99999) {
            enc->flags |= AV_CODEC_FLAG_QSCALE;
            enc->global_quality = static_cast<int>(FF_QP2LAMBDA * o.AudioQScale);
        }
        const int channels = o.AudioChannels > 0 ? o.AudioChannels : 2;
        AVChannelLayout layout{};
        // The mask is used only if its number of set bits matches the channel count. Otherwise the
        // default layout for that count applies, so six channels with a stereo mask get the
        // default six-channel layout.
        if (o.AudioChannelLayout && __builtin_popcountll(o.AudioChannelLayout) == channels)
            lav::av_channel_layout_from_mask(&layout, o.AudioChannelLayout);
        else
            lav::av_channel_layout_default(&layout, channels);
        if (codec->ch_layouts) {
            const AVChannelLayout* best = nullptr;
            // The codec's list ends at an entry with zero channels. An exact match wins at once;
            // failing that, the first layout with the same channel count is used.
            for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l) {
                if (!lav::av_channel_layout_compare(l, &layout)) {
                    best = l;
                    break;
                }
                if (!best && l->nb_channels == layout.nb_channels)
                    best = l;
            }
            // With no layout of the right count, the codec's first listed layout is used.
            if (!best)
                best = codec->ch_layouts;
            // The computed layout is released before the copy overwrites it, so a layout owning
            // allocated data does not leak.
            lav::av_channel_layout_uninit(&layout);
            lav::av_channel_layout_copy(&layout, best);
        }
        lav::av_channel_layout_copy(&enc->ch_layout, &layout);
        lav::av_channel_layout_uninit(&layout);

        enc->sample_fmt = o.AudioSampleFmt;
        if (codec->sample_fmts) {
            bool found = false;
            for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
                found |= *f == enc->sample_fmt;
            if (!found)
                enc->sample_fmt = codec->sample_fmts[0];
        }
        // S16 is the last fallback, used when neither the options nor the codec name a format.
        if (enc->sample_fmt == AV_SAMPLE_FMT_NONE)
            enc->sample_fmt = AV_SAMPLE_FMT_S16;
        enc->sample_rate = o.AudioSampleRate > 0 ? o.AudioSampleRate : 44100;
        if (codec->supported_samplerates) {
            int best = codec->supported_samplerates[0];
            // Strict less-than keeps the earlier entry on a tie. Asking for 44100 from a codec
            // offering 48000 and 32000 gives 48000, since the distances are 3900 and 12100; the
            // change is logged as a warning.
            for (const int* r = codec->supported_samplerates; *r; ++r)
                if (std::abs(*r - enc->sample_rate) < std::abs(best - enc->sample_rate))
                    best = *r;
            if (best != enc->sample_rate) {
                FFLogger().LogFmt(this, TLogLevel::llWarning,
                                  "Requested sampling rate unsupported using closest supported (%d)", best);
                enc->sample_rate = best;
            }
        }
        // Audio ticks are one sample long.
        enc->time_base = {1, enc->sample_rate};
        // Audio has no header option; mode 0 follows the container.
        ApplyGlobalHeader(enc, out.Ctx->oformat, 0);
    });
}

void TCustomFFmpeg::NewSubtitleStream(TOutputFile& out)
{
    NewStream(out, AVMEDIA_TYPE_SUBTITLE, [](TOutputStream& ost) {
        if (!ost.StreamCopy)
            ost.Enc->time_base = {1, AV_TIME_BASE};
    });
}

TInputStream* TCustomFFmpeg::CoverToKeep(const TOutputFile& out)
{
    // Containers that keep a cover as such (ID3 APIC, MP4 covr, FLAC picture) and the picture
    // codecs all of them take; another would be written as a one-picture video, or refused.
    static const char* const kHolders[] = {"mp3", "ipod", "mp4", "mov", "flac"};
    const AVOutputFormat* format = out.Ctx->oformat;
    // Only these muxers, matched by exact name, get a cover stream.
    if (std::none_of(std::begin(kHolders), std::end(kHolders), [format](const char* name) { return !std::strcmp(format->name, name); }))
        return nullptr;
    // Beside a video the cover is not what the file shows; a file asked for a video of its
    // own (a video profile's, from a source with no picture) carries its sound alone.
    if (!Options.State.VideoCodecName.empty() || Options.State.VideoStreamCopy)
        return nullptr;
    if (std::any_of(out.Streams.begin(), out.Streams.end(), [](const TOutputStream& ost) { return ost.Type == AVMEDIA_TYPE_VIDEO; }))
        return nullptr;
    for (auto& file : m_inputs)
        for (TInputStream& ist : file->Streams) {
            // Only streams marked Cover and backed by an AVStream are considered. The first MJPEG
            // or PNG one in input order is returned.
            const AVCodecID id = ist.Cover && ist.St ? ist.St->codecpar->codec_id : AV_CODEC_ID_NONE;
            if (id == AV_CODEC_ID_MJPEG || id == AV_CODEC_ID_PNG)
                return &ist;
        }
    return nullptr;
}

void TCustomFFmpeg::NewCoverStream(TOutputFile& out, TInputStream& cover)
{
    // The cover is copied as it is, whatever the options in force say of video streams: they
    // stay for the next video stream.
    TOptionState& o = Options.State;
    // The video options are saved by value or by move before being overridden, because NewStream
    // resets them when it finishes.
    const bool copy = o.VideoStreamCopy, disable = o.VideoDisable;
    const uint32_t tag = o.VideoCodecTag;
    std::string codec = std::move(o.VideoCodecName), language = std::move(o.VideoLanguage);
    std::vector<TBitstreamFilterSpec> filters = std::move(o.VideoBitstreamFilters);
    auto restore = [&] {
        o.VideoStreamCopy = copy;
        o.VideoDisable = disable;
        o.VideoCodecTag = tag;
        o.VideoCodecName = std::move(codec);
        o.VideoLanguage = std::move(language);
        o.VideoBitstreamFilters = std::move(filters);
    };
    o.VideoStreamCopy = true;
    // With a zero tag the muxer picks the tag for the copied picture.
    o.VideoCodecTag = 0;
    o.VideoCodecName.clear();
    o.VideoLanguage.clear();
    o.VideoBitstreamFilters.clear();
    try {
        // The empty callback adds nothing to the video setup: the picture is copied untouched.
        TOutputStream& ost = NewStream(out, AVMEDIA_TYPE_VIDEO, [](TOutputStream&) {});
        ost.Preferred = &cover;
        ost.Cover = true;
    } catch (...) {
        // The options are restored on both paths, so a failed cover leaves the next video stream's
        // options exactly as the user set them.
        restore();
        throw;
    }
    restore();
}
