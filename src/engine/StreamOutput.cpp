// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// From packets to decoded data and on into the output files: decoding, the video filter
// graph, audio conversion and synchronisation, encoding, stream copy and the packet writer.

#include "engine/EngineText.h"
#include "engine/FFmpegJob.h"
#include "engine/JobTables.h"
#include "engine/PictureStage.h"
#include "engine/PictureFields.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/VectorState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>
#include <thread>

namespace {

// A crop of four plain numbers is read by the filter library as w:h:x:y; the texts given to
// the engine mean x:y:w:h. Named keys say what is meant.
std::string RewriteCropText(const std::string& graph)
{
    // Matches a crop given as four bare numbers at the start of the text or right after a comma,
    // semicolon or bracket, and only where the crop ends there or a comma, semicolon or "["
    // follows; named or shorter crops are left alone. Example: "[in]crop=10:20:640:480" becomes
    // "[in]crop=x=10:y=20:w=640:h=480".
    static const std::regex crop(R"((^|[,;\[\]])(\s*)crop=(\d+):(\d+):(\d+):(\d+)(?=$|[,;\[]))");
    // The separator ($1) and any spaces ($2) are put back in front of the rewritten crop, so the
    // rest of the graph text is unchanged.
    return std::regex_replace(graph, crop, "$1$2crop=x=$3:y=$4:w=$5:h=$6");
}

// Scales count values in place by volume/256, so 256 leaves them as they were and 512 doubles
// them.
template <class T>
void ScaleSamples(uint8_t* data, int count, int volume)
{
    T* samples = reinterpret_cast<T*>(data);
    for (int i = 0; i < count; ++i) {
        if constexpr (std::is_floating_point_v<T>) {
            // Floating-point samples are multiplied with no limit, so they are not held to any
            // range.
            samples[i] = static_cast<T>(samples[i] * volume / 256.0);
        } else {
            using Wide = int64_t;
            const Wide lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
            // Integer samples are widened to 64 bits so the product cannot overflow, then rounded
            // by adding half of 256 before the shift. Example for int16: 20000 at volume 512 gives
            // (10240000 + 128) >> 8 = 40000, which the next line clamps to 32767.
            const Wide v = (static_cast<Wide>(samples[i]) * volume + 128) >> 8;
            samples[i] = static_cast<T>(std::clamp(v, lo, hi));
        }
    }
}

// Applies the volume (256 = unchanged) to every sample of a decoded audio frame.
void ApplyVolume(AVFrame* frame, int volume)
{
    // Planar sound has one plane per channel with nb_samples values each; packed sound has one
    // plane with the channels interleaved, so packed stereo with 1024 samples is one plane of 2048
    // values.
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const bool planar = lav::av_sample_fmt_is_planar(format);
    const int channels = frame->ch_layout.nb_channels;
    const int planes = planar ? channels : 1;
    const int perPlane = planar ? frame->nb_samples : frame->nb_samples * channels;
    for (int p = 0; p < planes; ++p) {
        uint8_t* data = frame->extended_data[p];
        // Mapping to the packed format lets one case serve both layouts; S16P and S16 both land on
        // the S16 case.
        switch (lav::av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_S16: ScaleSamples<int16_t>(data, perPlane, volume); break;
        case AV_SAMPLE_FMT_S32: ScaleSamples<int32_t>(data, perPlane, volume); break;
        case AV_SAMPLE_FMT_FLT: ScaleSamples<float>(data, perPlane, volume); break;
        case AV_SAMPLE_FMT_DBL: ScaleSamples<double>(data, perPlane, volume); break;
        default: break; // 8-bit and 64-bit samples keep their level
        }
    }
}

// Puts count samples of silence in the encoder's format after the sound queued for ost.
void QueueSilence(TOutputStream& ost, int count)
{
    // Allocates a scratch buffer of count samples in the encoder's channel count and sample
    // format, fills it with silence and appends it to the stream's FIFO behind whatever sound
    // waits there.
    const AVCodecContext* enc = ost.Enc.get();
    const int channels = enc->ch_layout.nb_channels;
    uint8_t* data[AV_NUM_DATA_POINTERS] = {};
    int linesize = 0;
    if (lav::av_samples_alloc(data, &linesize, channels, count, enc->sample_fmt, 0) < 0)
        throw FFmpegException("Out of memory in do_audio_out");
    // av_samples_alloc puts all planes in one block that starts at data[0]; owning it here frees
    // that block on return and when either later step throws.
    const TAVMemoryPtr<uint8_t> block(data[0]);
    lav::av_samples_set_silence(data, 0, count, channels, enc->sample_fmt);
    if (lav::av_audio_fifo_write(ost.Fifo.get(), reinterpret_cast<void**>(data), count) < 0)
        throw FFmpegException("av_fifo_realloc2() failed");
}

// Whether the file has a picture stream (encoded or copied).
bool HasPicture(const TOutputFile& file)
{
    // Attached cover pictures are not counted, so a file whose only picture is a cover has none
    // for this test.
    return std::any_of(file.Streams.begin(), file.Streams.end(),
                       [](const TOutputStream& other) { return other.Type == AVMEDIA_TYPE_VIDEO && !other.Cover; });
}

// Whether the file has a picture stream whose time-stamps count steps coarser than a
// millisecond (whole frames, as in AVI).
bool HasCoarsePicture(const TOutputFile& file)
{
    // av_cmp_q above zero means a tick longer than 1/1000 s, e.g. 1/25; streams with no output
    // stream (St null) are skipped.
    return std::any_of(file.Streams.begin(), file.Streams.end(), [](const TOutputStream& other) {
        return other.Type == AVMEDIA_TYPE_VIDEO && !other.Cover && other.St && ::av_cmp_q(other.St->time_base, {1, 1000}) > 0;
    });
}

} // namespace

// Builds the chain deinterlace, turn, crop, scale, colour mapping and user filters, each only when
// needed, joins it into one graph text and builds the graph ending in the encoder's pixel format.
// With frame null the input comes from the stream's parameters; HandleDecodedVideo passes the
// decoded frame when a deinterlacer is brought in or the picture's size or format changes.
void TCustomFFmpeg::ConfigureFilters(TOutputStream& ost, const AVFrame* frame)
{
    const TOptionState& o = Options.State;
    TInputStream& ist = *ost.Source;
    AVCodecContext* enc = ost.Enc.get();
    const AVCodecParameters* par = ist.St->codecpar;
    TPictureInput input;
    // A decoded frame's own size and format take precedence, since they can differ from what the
    // stream's parameters state.
    input.Width = frame ? frame->width : par->width;
    input.Height = frame ? frame->height : par->height;
    input.Format = frame ? frame->format : par->format;
    input.SampleAspect = frame ? frame->sample_aspect_ratio : par->sample_aspect_ratio;
    input.TimeBase = ist.St->time_base;
    // Only without a frame: the parameters describe the source, not what leaves the stage before
    // the frame hook, so they are adjusted to match it; a decoded frame already shows that stage's
    // result.
    if (!frame && ost.FixesBeforeHook) {
        // The pictures come from the input's stage: turned, and in the encoder's format when
        // their colours were mapped.
        if (ost.UprightSwaps) {
            std::swap(input.Width, input.Height);
            // A quarter turn swaps the pixel shape too, e.g. 16:15 becomes 15:16; a ratio with a
            // zero part is left as it is.
            if (input.SampleAspect.num && input.SampleAspect.den)
                input.SampleAspect = {input.SampleAspect.den, input.SampleAspect.num};
        }
        if (!ost.ColourFix.empty())
            input.Format = enc->pix_fmt;
    }
    // A graph already present means this is a rebuild, in which the encoder's size set at the
    // first build must be kept.
    const bool reconfigure = ost.Graph != nullptr;

    const int swsFlags = Options.Generic.SwsFlags();
    std::vector<std::string> chain;
    // Turned upright first (unless a stage before the frame hook did), so that crop bands and
    // sizes are those of the picture as it is shown.
    int shownW = input.Width, shownH = input.Height;
    // The fields are made into pictures first, while the lines are still the source's.
    if (!ost.Deinterlace.empty())
        chain.push_back(ost.Deinterlace);
    // The turn is added here only when no stage before the hook did it; a quarter turn swaps the
    // shown sizes that the crop below is measured against.
    if (!ost.FixesBeforeHook && !ost.Upright.empty()) {
        chain.push_back(ost.Upright);
        if (ost.UprightSwaps)
            std::swap(shownW, shownH);
    }
    // Example: a 1920x1080 picture with 140 lines cropped at top and at bottom gives 1920x800.
    const int croppedW = shownW - ost.CropLeft - ost.CropRight;
    const int croppedH = shownH - ost.CropTop - ost.CropBottom;
    // The crop is written with named keys, so the filter library reads the bands in the same order
    // as the crop settings; the scale after it runs only when the cropped size differs from the
    // encoder's.
    if (ost.CropTop || ost.CropBottom || ost.CropLeft || ost.CropRight)
        chain.push_back(Format("crop=x=%d:y=%d:w=%d:h=%d", ost.CropLeft, ost.CropTop, croppedW, croppedH));
    // Kept fields are scaled each on its own.
    if (croppedW != enc->width || croppedH != enc->height)
        chain.push_back(Format("scale=w=%d:h=%d:flags=0x%X%s", enc->width, enc->height, swsFlags,
                               ost.KeepFields ? ":interl=1" : ""));
    // The colour mapping comes after the scale, and only when no stage before the hook did it.
    if (!ost.FixesBeforeHook && !ost.ColourFix.empty())
        chain.push_back(ost.ColourFix);
    // The user's filter text comes last, with bare four-number crops rewritten to named keys.
    if (!o.VideoFilters.empty()) {
        chain.push_back(RewriteCropText(o.VideoFilters));
        // A filter text that changes the size keeps the encoder's size once that is set.
        if (reconfigure)
            chain.push_back(Format("scale=w=%d:h=%d:flags=0x%X", enc->width, enc->height, swsFlags));
    }
    // The parts are joined with commas into one linear chain.
    std::string description;
    for (const std::string& part : chain)
        description += (description.empty() ? "" : ",") + part;

    TPictureGraph graph;
    // The graph gets the input described above and ends in the encoder's pixel format; its source
    // and sink are stored below for feeding and pulling frames.
    BuildPictureGraph(graph, input, description, enc->pix_fmt, swsFlags);
    // Assigning the new graph replaces any earlier one held by the stream.
    ost.Graph = std::move(graph.Graph);
    ost.BufferSrc = graph.Source;
    ost.BufferSink = graph.Sink;
    // Only at the first build does the encoder take its size from the sink, so a size set by the
    // filters becomes the encoder's; rebuilds keep it. The sink's pixel shape is taken only when
    // user filters are set and the ratio is known.
    if (!reconfigure) {
        enc->width = lav::av_buffersink_get_w(ost.BufferSink);
        enc->height = lav::av_buffersink_get_h(ost.BufferSink);
        const AVRational outSar = lav::av_buffersink_get_sample_aspect_ratio(ost.BufferSink);
        if (!o.VideoFilters.empty() && outSar.num) {
            enc->sample_aspect_ratio = outSar;
            ost.St->sample_aspect_ratio = outSar;
        }
    }
    // Remembers what the graph was built for; HandleDecodedVideo compares each decoded frame with
    // these values to see when it must rebuild.
    ost.GraphInWidth = input.Width;
    ost.GraphInHeight = input.Height;
    ost.GraphInFormat = input.Format;
    // One filtered frame per stream is allocated and reused for every picture pulled from the
    // sink.
    if (!ost.Filtered)
        ost.Filtered.reset(lav::av_frame_alloc());
}

// Feeds one packet to its input stream, or with pkt null drains the decoder and then the encoders
// it feeds. Pts and NextPts are kept in AV_TIME_BASE units (microseconds). Returns 0, or -1 when
// decoding fails or the stream is not picture, sound or subtitle; allocation failures throw.
int TCustomFFmpeg::DecodePacket(TInputStream& ist, AVPacket* pkt)
{
    const TOptionState& o = Options.State;
    const AVCodecParameters* par = ist.St->codecpar;
    // A stream whose next time is still unknown starts from its current time.
    if (ist.NextPts == AV_NOPTS_VALUE)
        ist.NextPts = ist.Pts;
    // A packet with a decode time sets both clocks, so the stream's time follows the file rather
    // than the estimates made below.
    if (pkt && pkt->dts != AV_NOPTS_VALUE)
        ist.NextPts = ist.Pts = lav::av_rescale_q(pkt->dts, ist.St->time_base, AV_TIME_BASE_Q);

    // Stream copy works on the packet as it came.
    if (pkt)
        for (auto& out : m_outputs)
            for (TOutputStream& ost : out->Streams)
                if (ost.Source == &ist && ost.StreamCopy)
                    CopyPacket(ost, ist, pkt);

    // Without decoding, the next time is estimated: sound advances by one codec frame (1152
    // samples at 44100 Hz is 26122 us), pictures by one frame at the average rate (40000 us at 25
    // fps); Pts itself is not moved here.
    if (!ist.DecodingNeeded) {
        if (par->codec_type == AVMEDIA_TYPE_AUDIO && par->sample_rate > 0)
            ist.NextPts += static_cast<int64_t>(AV_TIME_BASE) * std::max(par->frame_size, 1) / par->sample_rate;
        else if (par->codec_type == AVMEDIA_TYPE_VIDEO && ist.St->avg_frame_rate.num)
            ist.NextPts += lav::av_rescale_q(1, {ist.St->avg_frame_rate.den, ist.St->avg_frame_rate.num}, AV_TIME_BASE_Q);
        return 0;
    }

    AVCodecContext* dec = ist.Dec.get();
    // Subtitles are decoded in one call per packet; a null packet only drains the encoders fed by
    // this stream.
    if (par->codec_type == AVMEDIA_TYPE_SUBTITLE) {
        if (!pkt) {
            FlushEncoders(ist);
            return 0;
        }
        AVSubtitle sub{};
        int got = 0;
        if (lav::avcodec_decode_subtitle2(dec, &sub, &got, pkt) < 0)
            return -1;
        // The decoded subtitle is freed on both paths: the catch frees it before rethrowing, so an
        // exception from the output side does not leak its rectangles.
        if (got) {
            try {
                HandleDecodedSubtitle(ist, sub, pkt->pts);
            } catch (...) {
                lav::avsubtitle_free(&sub);
                throw;
            }
            lav::avsubtitle_free(&sub);
        }
        return 0;
    }
    // Other stream types are reported as failures without being decoded.
    if (par->codec_type != AVMEDIA_TYPE_VIDEO && par->codec_type != AVMEDIA_TYPE_AUDIO)
        return -1;

    // A null packet puts the decoder into draining; EAGAIN and EOF are accepted because the
    // receive loop below empties the decoder either way.
    int ret = lav::avcodec_send_packet(dec, pkt);
    if (ret < 0 && ret != AVERROR_EOF && ret != AVERROR(EAGAIN))
        return -1;
    // One decoded frame per input stream is allocated on first use and reused for every frame.
    if (!ist.Decoded)
        ist.Decoded.reset(lav::av_frame_alloc());
    if (!ist.Decoded)
        throw FFmpegException("Not enough memory");
    AVFrame* frame = ist.Decoded.get();
    int result = 0;
    // Takes every frame the decoder has ready; EAGAIN or EOF ends the loop normally, while any
    // other error makes the result -1 after the frames already handed on.
    while (true) {
        ret = lav::avcodec_receive_frame(dec, frame);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            result = -1;
            break;
        }
        // The best-effort time becomes Pts; without one, the time predicted from the previous
        // frame is used.
        const int64_t best = frame->best_effort_timestamp;
        ist.Pts = best != AV_NOPTS_VALUE ? lav::av_rescale_q(best, ist.St->time_base, AV_TIME_BASE_Q) : ist.NextPts;
        // Duration in microseconds: sound from its sample count (1024 samples at 48000 Hz is
        // 21333), pictures from the packet duration, else one frame at the average rate, else 0.
        int64_t duration = 0;
        if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (frame->sample_rate > 0)
                duration = static_cast<int64_t>(frame->nb_samples) * AV_TIME_BASE / frame->sample_rate;
        } else if (frame->pkt_duration > 0) {
            duration = lav::av_rescale_q(frame->pkt_duration, ist.St->time_base, AV_TIME_BASE_Q);
        } else if (ist.St->avg_frame_rate.num) {
            duration = lav::av_rescale_q(1, {ist.St->avg_frame_rate.den, ist.St->avg_frame_rate.num}, AV_TIME_BASE_Q);
        }
        ist.NextPts = ist.Pts + duration;

        // Real-time pacing: when the frame's time is more than 1 ms ahead of the wall time passed
        // since the stream started, the thread sleeps the whole milliseconds of the difference,
        // e.g. 2500 us ahead sleeps 2 ms.
        if (o.RateEmu) {
            const int64_t ahead = ist.Pts - (WallClockMicroseconds() - ist.StartWallClock);
            if (ahead > 1000)
                std::this_thread::sleep_for(std::chrono::milliseconds(ahead / 1000));
        }
        if (par->codec_type == AVMEDIA_TYPE_VIDEO)
            HandleDecodedVideo(ist, frame);
        else
            HandleDecodedAudio(ist, frame);
        // Unreferencing empties the reused frame before the next receive.
        lav::av_frame_unref(frame);
    }
    // Encoders are drained only after the decoder has given its last frames.
    if (!pkt)
        FlushEncoders(ist);
    return result;
}

// True when the stream's current time lies before the start mark of its file; HandleDecodedVideo
// skips such pictures.
bool TCustomFFmpeg::BeforeStartMark(const TInputStream& ist) const
{
    // Compared in the stream's own ticks, shifted as its packets were: the mark rounded up to
    // a tick, so a picture a fraction of a tick before the mark is still before it (rounding
    // the shift alone would put it at the output's start).
    const TInputFile& file = *m_inputs[ist.FileIndex];
    // No mark (INT64_MIN) or no known time means nothing is held back.
    if (file.StartMark == INT64_MIN || ist.Pts == AV_NOPTS_VALUE)
        return false;
    const AVRational tb = ist.St->time_base;
    // Example with time base 1/25 and no offset or scale: a mark of 1010000 us rounds up to tick
    // 26; a picture at 1000000 us is tick 25 and is before it, one at 1040000 us is tick 26 and is
    // not.
    int64_t mark = lav::av_rescale_q_rnd(file.StartMark, AV_TIME_BASE_Q, tb, AV_ROUND_UP)
        + lav::av_rescale_q(file.TsOffset, AV_TIME_BASE_Q, tb);
    // A non-zero per-stream scale factor multiplies the mark, zero leaves it as it is; the stream
    // index wraps at kMaxStreams.
    if (const double scale = file.TsScale[ist.StreamIndex % kMaxStreams]; scale != 0)
        mark = std::llrint(static_cast<double>(mark) * scale);
    return lav::av_rescale_q(ist.Pts, AV_TIME_BASE_Q, tb) < mark;
}

namespace {

// A deinterlacer gives each picture out a picture late, so a picture is timed by its own
// time-stamp (set from the decoded picture's time on the way in), lasting duration.
void TimeByFilteredPicture(TInputStream& ist, const TOutputStream& ost, const AVFrame* picture, int64_t duration)
{
    // Without a deinterlacer the picture keeps the decoded frame's timing, and so does a filtered
    // picture with no time.
    if (ost.Deinterlace.empty() || picture->pts == AV_NOPTS_VALUE)
        return;
    // The filtered picture's time is in the sink's time base and is brought back to microseconds.
    ist.Pts = lav::av_rescale_q(picture->pts, lav::av_buffersink_get_time_base(ost.BufferSink), AV_TIME_BASE_Q);
    ist.NextPts = ist.Pts + duration;
}

} // namespace

// Runs one decoded picture through the input-side stage and the frame hook, drops it when before
// the start, then for each encoded picture output of this input feeds the filter graph and sends
// every filtered picture to DoVideoOut.
void TCustomFFmpeg::HandleDecodedVideo(TInputStream& ist, AVFrame* frame)
{
    const TOptionState& o = Options.State;
    // The decoder's quality is saved before any stage changes the frame; DoVideoOut gives it to
    // the encoder when same quality is asked for.
    ist.Quality = frame->quality;
    // The stage and the hook can each return another frame, which is used from here on.
    if (ist.Fixes)
        frame = ist.Fixes->Run(frame);
    frame = m_hookStage.PreProcess(this, frame, ist.Pts, o.DoDeinterlace, Callbacks.VideoFrame);
    // The check comes after the hook, so the hook also sees pictures before the start; those are
    // not encoded.
    if ((o.StartTime && ist.Pts < o.StartTime) || BeforeStartMark(ist))
        return;
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams) {
            // Only outputs that encode pictures from this input are fed.
            if (ost.Source != &ist || !ost.EncodingNeeded || ost.Type != AVMEDIA_TYPE_VIDEO)
                continue;
            // WatchFields is cleared at the first picture flagged interlaced, whether or not a
            // deinterlacer text comes back.
            if (ost.WatchFields && frame->interlaced_frame) {
                // A stream that stated no field order: its first picture flagged interlaced
                // brings the deinterlacer in, for the pictures flagged so.
                ost.WatchFields = false;
                ost.Deinterlace = DeinterlacerText(false);
                if (!ost.Deinterlace.empty()) {
                    FFLogger().LogFmt(this, TLogLevel::llVerbose, "Input Stream #%d.%d is interlaced: deinterlacing",
                                      ist.FileIndex, ist.StreamIndex);
                    // Resample is set so that later size changes rebuild the graph instead of
                    // throwing; the rebuild uses this frame's size and format.
                    ost.Resample = true;
                    ConfigureFilters(ost, frame);
                }
            }
            // Any change of size or pixel format against what the graph was built for rebuilds it;
            // without Resample the change throws.
            if (frame->width != ost.GraphInWidth || frame->height != ost.GraphInHeight
                || frame->format != ost.GraphInFormat) {
                FFLogger().LogFmt(this, TLogLevel::llQuiet, "Input Stream #%d.%d frame size changed to %dx%d, %s",
                                  ist.FileIndex, ist.StreamIndex, frame->width, frame->height,
                                  lav::av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format)));
                if (!ost.Resample)
                    throw FFmpegException(Format("Input Stream #%d.%d frame size changed to %dx%d, but the output "
                                                 "is not scaled",
                                                 ist.FileIndex, ist.StreamIndex, frame->width, frame->height));
                // The guard avoids a division by zero when no size was recorded. Example: a
                // 140-line top band at height 1080 becomes 720*140/1080 = 93 at height 720, and
                // clearing the low bit makes it 92.
                if (ost.GraphInWidth && ost.GraphInHeight && (ost.CropTop || ost.CropBottom || ost.CropLeft || ost.CropRight)) {
                    // Crop bands follow the picture in proportion, on even lines.
                    ost.CropTop = (frame->height * ost.CropTop / ost.GraphInHeight) & ~1;
                    ost.CropBottom = (frame->height * ost.CropBottom / ost.GraphInHeight) & ~1;
                    ost.CropLeft = (frame->width * ost.CropLeft / ost.GraphInWidth) & ~1;
                    ost.CropRight = (frame->width * ost.CropRight / ost.GraphInWidth) & ~1;
                }
                ConfigureFilters(ost, frame);
            }
            // The frame's time is set from Pts in the stream's time base, the time base the graph
            // input was declared with.
            frame->pts = lav::av_rescale_q(ist.Pts, AV_TIME_BASE_Q, ist.St->time_base);
            // KEEP_REF leaves the frame with the caller, so the same decoded frame can be fed to
            // the next output stream; DecodePacket unreferences it afterwards.
            int ret = lav::av_buffersrc_add_frame_flags(ost.BufferSrc, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
            if (ret < 0)
                throw FFmpegException("Error while feeding the filtergraph: " + LibraryErrorText(ret));
            // The decoded times are saved because TimeByFilteredPicture rewrites Pts and NextPts
            // for each filtered picture; restoring them afterwards gives the next output stream
            // the decoded frame's times.
            const int64_t decodedPts = ist.Pts, decodedNext = ist.NextPts;
            // Pulls every picture the graph has ready; a negative return ends the loop.
            while ((ret = lav::av_buffersink_get_frame(ost.BufferSink, ost.Filtered.get())) >= 0) {
                TimeByFilteredPicture(ist, ost, ost.Filtered.get(), decodedNext - decodedPts);
                DoVideoOut(ost, ist, ost.Filtered.get());
                lav::av_frame_unref(ost.Filtered.get());
            }
            ist.Pts = decodedPts;
            ist.NextPts = decodedNext;
        }
}

// Applies the volume, cuts the frame to the converted range, hands it to each encoded sound output
// of this input, then clears IsStart.
void TCustomFFmpeg::HandleDecodedAudio(TInputStream& ist, AVFrame* frame)
{
    const TOptionState& o = Options.State;
    // The volume changes the decoded frame in place, so every sound output of this input gets the
    // same level.
    if (o.AudioVolume != 256)
        ApplyVolume(frame, o.AudioVolume);
    // A frame wholly outside the range is skipped and IsStart stays set, so the first kept frame
    // counts as the start.
    if (!CutSoundToRange(ist, frame))
        return;
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams)
            if (ost.Source == &ist && ost.EncodingNeeded && ost.Type == AVMEDIA_TYPE_AUDIO)
                DoAudioOut(ost, ist, frame);
    // DoAudioOut allows a large first sync jump or leading silence only while IsStart is set.
    ist.IsStart = false;
}

bool TCustomFFmpeg::CutSoundToRange(TInputStream& ist, AVFrame* frame) const
{
    // The converted range on the input's shifted clock, microseconds: from where a seeked input
    // was asked to start (its seek lands earlier, on a key frame) or from "ss", up to "t" after
    // that. Packets are kept or left out whole; the samples of a frame that straddles an end
    // are cut here, so the sound starts and ends where the range does.
    const TOptionState& o = Options.State;
    const TInputFile& file = *m_inputs[ist.FileIndex];
    int64_t from = INT64_MIN;
    // The mark is shifted by the file's offset, and scaled when the stream has a non-zero scale,
    // to stand on the same clock as Pts.
    if (file.StartMark != INT64_MIN) {
        from = file.StartMark + file.TsOffset;
        if (const double scale = file.TsScale[ist.StreamIndex % kMaxStreams]; scale != 0)
            from = std::llrint(static_cast<double>(from) * scale);
    }
    // A set start time moves the start later when it falls after the mark.
    if (o.StartTime)
        from = std::max(from, o.StartTime);
    // The end is RecordingTime counted from the start time; INT64_MAX means no end.
    const int64_t to = o.RecordingTime != INT64_MAX ? o.RecordingTime + o.StartTime : INT64_MAX;
    // Nothing to cut, or a frame with no rate or no samples: the frame is kept unchanged.
    if ((from == INT64_MIN && to == INT64_MAX) || frame->sample_rate <= 0 || frame->nb_samples <= 0)
        return true;
    const AVRational samples = {1, frame->sample_rate};
    // Samples from the frame's start to the range start, never below zero. Example at 48000 Hz:
    // Pts 990000 and from 1000000 differ by 10000 us, so 480 samples of a 1024-sample frame are
    // skipped, leaving 544.
    const int64_t skip = from == INT64_MIN ? 0 : std::max<int64_t>(0, lav::av_rescale_q(from - ist.Pts, AV_TIME_BASE_Q, samples));
    int64_t keep = frame->nb_samples - skip;
    // The end is counted from the frame start less the skipped samples: with to at 1005000 the end
    // is 720 samples in, so 720 - 480 = 240 are kept.
    if (to != INT64_MAX)
        keep = std::min(keep, lav::av_rescale_q(to - ist.Pts, AV_TIME_BASE_Q, samples) - skip);
    // Nothing left: the frame lies wholly before the start or after the end.
    if (keep <= 0)
        return false;
    if (skip > 0) {
        const auto format = static_cast<AVSampleFormat>(frame->format);
        const bool planar = lav::av_sample_fmt_is_planar(format);
        const int channels = frame->ch_layout.nb_channels;
        // Bytes to move each plane: a planar plane holds one channel, packed data all channels per
        // sample, so 480 skipped samples of packed stereo S16 are 480*2*2 = 1920 bytes.
        const ptrdiff_t step = skip * lav::av_get_bytes_per_sample(format) * (planar ? 1 : channels);
        for (int p = 0; p < (planar ? channels : 1); ++p) {
            frame->extended_data[p] += step;
            // When extended_data is a separate array, data mirrors its first planes and is moved
            // as well; when both are the same array one move is enough.
            if (frame->extended_data != frame->data && p < AV_NUM_DATA_POINTERS)
                frame->data[p] += step;
        }
        // Pts moves to the first kept sample so that the sync in DoAudioOut sees where the kept
        // sound starts.
        ist.Pts += lav::av_rescale_q(skip, samples, AV_TIME_BASE_Q);
    }
    // Samples past the end are cut by shortening the count only.
    frame->nb_samples = static_cast<int>(keep);
    return true;
}

// Subtitles before the start time are dropped; the rest go to every subtitle output encoded from
// this input.
void TCustomFFmpeg::HandleDecodedSubtitle(TInputStream& ist, AVSubtitle& sub, int64_t pktPts)
{
    const TOptionState& o = Options.State;
    if (o.StartTime && ist.Pts < o.StartTime)
        return;
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams)
            if (ost.Source == &ist && ost.EncodingNeeded && ost.Type == AVMEDIA_TYPE_SUBTITLE)
                DoSubtitleOut(ost, ist, sub, pktPts);
}

// Converts one decoded sound frame to the encoder's format, corrects sync against the output clock
// SyncOpts by queuing silence, dropping samples or stretching, puts the result in the stream's
// FIFO and encodes the full frames in it.
void TCustomFFmpeg::DoAudioOut(TOutputStream& ost, TInputStream& ist, AVFrame* frame)
{
    const TOptionState& o = Options.State;
    AVCodecContext* enc = ost.Enc.get();
    const int encRate = enc->sample_rate;
    TSampleConverter& conv = ost.Converter;
    // The converter is rebuilt when there is none or the input format, rate or channel layout
    // differs from what it was made for; its output side is the encoder's.
    if (!conv.Swr || frame->format != conv.InFormat || frame->sample_rate != conv.InRate
        || lav::av_channel_layout_compare(&frame->ch_layout, &conv.InLayout)) {
        SwrContext* swr = nullptr;
        int ret = lav::swr_alloc_set_opts2(&swr, &enc->ch_layout, enc->sample_fmt, encRate, &frame->ch_layout,
                                           static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        // The owning pointer frees the converter if init fails and the exception leaves this
        // scope.
        TSwrContextPtr owned(swr);
        if (ret >= 0 && swr)
            ret = lav::swr_init(swr);
        if (ret < 0 || !swr)
            throw FFmpegException(Format("Can not resample %d channels @ %d Hz to %d channels @ %d Hz",
                                         frame->ch_layout.nb_channels, frame->sample_rate,
                                         enc->ch_layout.nb_channels, encRate));
        conv.Swr = std::move(owned);
        conv.InFormat = frame->format;
        conv.InRate = frame->sample_rate;
        // The old layout is released before copying, so a layout with its own allocation is not
        // left behind.
        lav::av_channel_layout_uninit(&conv.InLayout);
        lav::av_channel_layout_copy(&conv.InLayout, &frame->ch_layout);
    }

    const int channels = enc->ch_layout.nb_channels;
    int drop = 0;
    // Samples already converted and waiting in the FIFO but not yet encoded.
    const int64_t fifoSamples = lav::av_audio_fifo_size(ost.Fifo.get());
    if (o.AudioSyncMethod) {
        // Delta is where the input says the next sample belongs minus where the output will put it
        // (stamped plus queued), in samples. Example at 48000 Hz: input time 2.0 s is 96000;
        // SyncOpts 95000 and 500 queued give +500, the sound lagging.
        const double delta = SyncInputTime(ost) * encRate - static_cast<double>(ost.SyncOpts) - fifoSamples;
        // Differences up to 50 samples are left alone.
        if (std::fabs(delta) > 50) {
            // A jump is made only at the start or past the drift threshold, given in seconds and
            // turned into samples here: a positive delta queues that much silence, a negative one
            // drops that many samples from this frame's output.
            if (ist.IsStart || std::fabs(delta) > o.AudioDriftThreshold * encRate) {
                if (delta < 0) {
                    drop = static_cast<int>(-delta);
                    if (o.Verbose > 2)
                        FFLogger().LogFmt(this, TLogLevel::llVerbose, "discarding %d audio samples", drop);
                } else {
                    const int silence = static_cast<int>(delta);
                    QueueSilence(ost, silence);
                    if (o.Verbose > 2)
                        FFLogger().LogFmt(this, TLogLevel::llVerbose, "adding %d audio samples of silence", silence);
                }
            } else if (o.AudioSyncMethod > 1) {
                // Smaller drift with a sync method above 1 is spread out by the resampler, at most
                // that many samples per encRate samples; method 10 at 48000 Hz adds or removes up
                // to 10 samples per second.
                const int comp = std::clamp(static_cast<int>(delta), -o.AudioSyncMethod, o.AudioSyncMethod);
                if (o.Verbose > 2)
                    FFLogger().LogFmt(this, TLogLevel::llVerbose, "compensating audio timestamp drift:%f compensation:%d in:%d",
                                      delta, comp, encRate);
                lav::swr_set_compensation(conv.Swr.get(), comp, encRate);
            }
        }
    } else {
        // Without a sync method the sound keeps its own running times, with the two corrections
        // below.
        int64_t queued = fifoSamples;
        // Sound that starts after the file does begins with silence, so that it keeps in step
        // with the picture also in formats and players that take every stream to start at zero.
        const int64_t late = std::llrint(SyncInputTime(ost) * encRate);
        // Leading silence is queued only for a stream's first frame with nothing sent or queued,
        // when the delay fits an int and the file has a picture. Example: sound starting 0.5 s
        // late at 44100 Hz queues 22050 samples.
        if (ist.IsStart && ost.SamplesSent == 0 && queued == 0 && late > 0 && late <= INT32_MAX
            && HasPicture(*m_outputs[ost.FileIndex])) {
            QueueSilence(ost, static_cast<int>(late));
            queued = late;
        }
        // Sound that starts before what was given ended (the next recording of a spliced file
        // begins a little early) drops the part already given, rather than going back in time.
        const int64_t overlap = ost.SyncOpts - (late - queued);
        if ((ost.SamplesSent > 0 || queued > 0) && overlap > encRate / 1000)
            drop = static_cast<int>(std::min<int64_t>(overlap, INT32_MAX));
        else
            ost.SyncOpts = late - queued;
    }

    // Upper bound of samples the converter may give for this frame, including what it holds from
    // before.
    const int wanted = lav::swr_get_out_samples(conv.Swr.get(), frame->nb_samples);
    if (wanted < 0)
        throw FFmpegException("Buffer sizes too large in do_audio_out");
    // The output buffer only grows; the old block is freed and the state cleared before
    // allocating, so a failed allocation leaves no stale pointers or capacity.
    if (wanted > conv.Capacity) {
        conv.Buffer.reset();
        std::fill(std::begin(conv.Planes), std::end(conv.Planes), nullptr);
        conv.Capacity = 0;
        int linesize = 0;
        if (lav::av_samples_alloc(conv.Planes, &linesize, channels, wanted, enc->sample_fmt, 0) < 0)
            throw FFmpegException("Out of memory in do_audio_out");
        // The buffer owns the single block starting at Planes[0], which holds every plane.
        conv.Buffer.reset(conv.Planes[0]);
        conv.Capacity = wanted;
    }
    const int converted = lav::swr_convert(conv.Swr.get(), conv.Planes, conv.Capacity,
                                           const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    // A failed conversion throws when exit-on-error is set; otherwise it is logged and the frame's
    // sound is lost.
    if (converted < 0) {
        if (o.ExitOnError)
            throw FFmpegException("av_audio_convert() failed");
        FFLogger().Log(this, TLogLevel::llError, "av_audio_convert() failed");
        return;
    }
    // Dropping is limited to this frame's output; any remainder is not carried to the next frame.
    drop = std::min(drop, converted);
    if (converted - drop > 0) {
        uint8_t* planes[AV_NUM_DATA_POINTERS] = {};
        const int bytes = lav::av_get_bytes_per_sample(enc->sample_fmt);
        const bool planar = lav::av_sample_fmt_is_planar(enc->sample_fmt);
        // Each plane starts past the dropped samples; packed data skips whole interleaved sample
        // groups.
        for (int p = 0; p < (planar ? channels : 1); ++p)
            planes[p] = conv.Planes[p] + static_cast<ptrdiff_t>(drop) * bytes * (planar ? 1 : channels);
        if (lav::av_audio_fifo_write(ost.Fifo.get(), reinterpret_cast<void**>(planes), converted - drop) < 0)
            throw FFmpegException("av_fifo_realloc2() failed");
    }
    // Only whole encoder frames are taken here; the rest waits for the next call or the flush.
    EncodeAudioFifo(ost, false);
}

// Takes sound from the FIFO in encoder frames and encodes them, stamping each with SyncOpts, the
// running output sample count.
void TCustomFFmpeg::EncodeAudioFifo(TOutputStream& ost, bool flush)
{
    AVCodecContext* enc = ost.Enc.get();
    // Encoders without a fixed frame size are fed chunks of up to 4096 samples, including short
    // ones.
    const bool variable = enc->frame_size <= 1 || (ost.Encoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    const int frameSize = variable ? 4096 : enc->frame_size;
    AVFrame* frame = ost.AudioFrame.get();
    while (true) {
        const int available = lav::av_audio_fifo_size(ost.Fifo.get());
        // Stops when the FIFO is empty or, for a fixed frame size outside a flush, when less than
        // a frame waits.
        if (available <= 0 || (available < frameSize && !(flush || variable)))
            break;
        int samples = std::min(available, frameSize);
        // A short last frame is padded with silence unless the encoder accepts a smaller one: with
        // frame size 1024 and 300 samples at the flush, the frame holds 300 samples and 724 of
        // silence.
        const bool pad = samples < frameSize && !variable
            && !(ost.Encoder->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
        // The reused frame is emptied first so the buffer below is allocated to this frame's size.
        lav::av_frame_unref(frame);
        frame->nb_samples = pad ? frameSize : samples;
        frame->format = enc->sample_fmt;
        frame->sample_rate = enc->sample_rate;
        lav::av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
        if (lav::av_frame_get_buffer(frame, 0) < 0)
            throw FFmpegException("Out of memory in do_audio_out");
        lav::av_audio_fifo_read(ost.Fifo.get(), reinterpret_cast<void**>(frame->extended_data), samples);
        if (pad)
            lav::av_samples_set_silence(frame->extended_data, samples, frameSize - samples,
                                        enc->ch_layout.nb_channels, enc->sample_fmt);
        frame->pts = ost.SyncOpts;
        EncodeFrame(ost, frame);
        // The clock and sent count advance by the frame's full size, padding included.
        ost.SyncOpts += frame->nb_samples;
        ost.SamplesSent += frame->nb_samples;
        ++ost.FrameNumber;
    }
}

// Adds silence so the sound lasts as long as the pictures sent so far by the first encoded picture
// stream of the same file.
void TCustomFFmpeg::PadSoundToPicture(TOutputStream& ost)
{
    const TOutputStream* picture = nullptr;
    for (const TOutputStream& other : m_outputs[ost.FileIndex]->Streams)
        if (other.Type == AVMEDIA_TYPE_VIDEO && other.EncodingNeeded && other.Enc) {
            picture = &other;
            break;
        }
    if (!picture)
        return;
    AVCodecContext* enc = ost.Enc.get();
    // The sound the pictures written so far take, rounded up to whole samples.
    const int64_t wanted = lav::av_rescale_q_rnd(picture->FrameNumber, picture->Enc->time_base, {1, enc->sample_rate},
                                                 AV_ROUND_UP);
    // Example: 250 pictures at time base 1/25 are 10 s, 480000 samples at 48000 Hz; with 470000
    // sent and 2000 queued, 8000 samples of silence are added. Nothing is added when the sound is
    // already long enough or the gap does not fit an int.
    const int64_t missing = wanted - ost.SamplesSent - lav::av_audio_fifo_size(ost.Fifo.get());
    if (missing <= 0 || missing > INT32_MAX)
        return;
    QueueSilence(ost, static_cast<int>(missing));
}

// Decides how many times the filtered picture is encoded (0 drops it, above 1 repeats it) from
// where the input clock puts it against the output frame count SyncOpts, then encodes the copies
// with consecutive times.
void TCustomFFmpeg::DoVideoOut(TOutputStream& ost, TInputStream& ist, AVFrame* picture)
{
    const TOptionState& o = Options.State;
    AVCodecContext* enc = ost.Enc.get();
    // Input time in encoder frames, e.g. 2.0 s at time base 1/25 is 50.0.
    const double syncIpts = SyncInputTime(ost) / ::av_q2d(enc->time_base);
    int frames = 1;
    if (o.VideoSyncMethod) {
        // vdelta above 0 means the input is ahead of the frames written, below 0 that more frames
        // were written than the input time has reached.
        const double vdelta = syncIpts - static_cast<double>(ost.SyncOpts);
        // Variable rate is asked for with method 2, or chosen with a negative method when the
        // output format allows a variable frame rate.
        const bool variableRate = o.VideoSyncMethod == 2
            || (o.VideoSyncMethod < 0 && (m_outputs[ost.FileIndex]->Ctx->oformat->flags & AVFMT_VARIABLE_FPS));
        // How long the picture stays on screen, in the encoder's frames; 0 when its clock
        // is another stream's or nothing says.
        const double shown = ost.Sync == &ist && ist.NextPts != AV_NOPTS_VALUE && ist.NextPts > ist.Pts
            ? static_cast<double>(ist.NextPts - ist.Pts) / AV_TIME_BASE / ::av_q2d(enc->time_base)
            : 0;
        // A picture more than 1.1 frames late is dropped in variable-rate mode or when its length
        // is unknown.
        if (vdelta < -1.1 && (variableRate || shown <= 0)) {
            frames = 0;
        } else if (variableRate) {
            // In variable-rate mode a picture 0.6 frame or more late is dropped, and one more than
            // 0.6 frame early moves the output clock forward to it, leaving a gap in the times
            // instead of repeats.
            if (vdelta <= -0.6)
                frames = 0;
            else if (vdelta > 0.6)
                ost.SyncOpts = std::llrint(syncIpts);
        } else if (shown > 0) {
            // At a constant rate the picture fills every frame up to its end: a source of
            // another or a varying rate keeps its length, the last picture too.
            frames = static_cast<int>(std::clamp<int64_t>(std::llrint(vdelta + shown), 0, INT32_MAX));
        } else if (vdelta > 1.1) {
            // Without a known length a picture more than 1.1 frames behind the input is repeated:
            // vdelta 2.4 gives 2 frames. With a length the branch above gives round(vdelta +
            // shown): vdelta 0 and a 3-frame picture give 3, vdelta -1.2 and shown 1 give none.
            frames = static_cast<int>(std::llrint(vdelta));
        }
        // Drops and repeats are counted for the progress report.
        if (frames == 0) {
            ++m_run.DropFrames;
            m_run.DupDropChanged = true;
            if (o.Verbose > 2)
                FFLogger().Log(this, TLogLevel::llVerbose, "*** drop!");
        } else if (frames > 1) {
            m_run.DupFrames += frames - 1;
            m_run.DupDropChanged = true;
            if (o.Verbose > 2)
                FFLogger().LogFmt(this, TLogLevel::llVerbose, "*** %d dup!", frames - 1);
        }
    } else {
        // Without a sync method every picture is encoded once, at the input's time rounded to a
        // frame.
        ost.SyncOpts = std::llrint(syncIpts);
    }
    // The frame limit caps the copies; at or past it nothing is encoded.
    frames = std::min(frames, o.MaxVideoFrames - ost.FrameNumber);
    // A stop request ends the copies early.
    for (int i = 0; i < frames && !Stopping(); ++i) {
        picture->pts = ost.SyncOpts;
        // Clearing the type lets the encoder choose it instead of taking the decoder's.
        picture->pict_type = AV_PICTURE_TYPE_NONE;
        if (ost.KeepFields) {
            // Every picture in the order of the stream's fields, also one the source coded
            // as a whole.
            picture->interlaced_frame = 1;
            picture->top_field_first = ost.TopFirst;
        }
        // For interlaced encoding a set field-first option (not -1) overrides the picture's field
        // order.
        if (enc->flags & (AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME))
            picture->top_field_first = o.TopFieldFirst == -1 ? picture->top_field_first : o.TopFieldFirst;
        // Quality is the decoder's when same quality is asked for, otherwise the encoder's global
        // one.
        picture->quality = o.SameQuality ? ist.Quality : static_cast<int>(enc->global_quality);
        // The preview gets the picture's output time in microseconds and the frame hook's count.
        if (Callbacks.Preview) {
            Callbacks.Preview(picture, lav::av_rescale_q(ost.SyncOpts, enc->time_base, AV_TIME_BASE_Q),
                             m_hookStage.FrameCount());
            CleanVectorState(); // the preview converts and hands over a picture through Qt
        }
        EncodeFrame(ost, picture);
        ++ost.SyncOpts;
        ++ost.FrameNumber;
    }
}

// Encodes one decoded subtitle into packets and writes them; a subtitle without a packet time is
// an error.
void TCustomFFmpeg::DoSubtitleOut(TOutputStream& ost, TInputStream& ist, AVSubtitle& sub, int64_t pktPts)
{
    const TOptionState& o = Options.State;
    (void)ist;
    if (pktPts == AV_NOPTS_VALUE) {
        if (o.ExitOnError)
            throw FFmpegException("Subtitle packets must have a pts");
        FFLogger().Log(this, TLogLevel::llError, "Subtitle packets must have a pts");
        return;
    }
    // One 1 MiB encode buffer is allocated once and shared by all subtitle outputs.
    if (m_subtitleBuffer.empty())
        m_subtitleBuffer.resize(1024 * 1024);
    AVCodecContext* enc = ost.Enc.get();
    const bool dvb = enc->codec_id == AV_CODEC_ID_DVB_SUBTITLE;
    const int count = dvb ? 2 : 1;
    // Start time in microseconds: the packet's time plus the display delay, which is in
    // milliseconds.
    const int64_t basePts = lav::av_rescale_q(pktPts, ost.Source->St->time_base, AV_TIME_BASE_Q)
        + static_cast<int64_t>(sub.start_display_time) * 1000;
    const uint32_t start = sub.start_display_time;
    // Display times become relative to the new start: 500..3500 ms becomes 0..3000 ms with the 500
    // moved into the start, while start keeps the old delay.
    sub.end_display_time -= sub.start_display_time;
    sub.start_display_time = 0;
    sub.pts = basePts;
    for (int i = 0; i < count; ++i) {
        // The rectangle count is restored after each encode, so the caller still frees every
        // rectangle.
        const unsigned savedRects = sub.num_rects;
        if (dvb && i == 1)
            sub.num_rects = 0; // the second packet clears the picture
        const int size = lav::avcodec_encode_subtitle(enc, m_subtitleBuffer.data(),
                                                      static_cast<int>(m_subtitleBuffer.size()), &sub);
        sub.num_rects = savedRects;
        if (size < 0)
            throw FFmpegException("Subtitle encoding failed");
        TPacketPtr pkt(lav::av_packet_alloc());
        if (!pkt || lav::av_new_packet(pkt.get(), size) < 0)
            throw FFmpegException("Not enough memory");
        std::memcpy(pkt->data, m_subtitleBuffer.data(), static_cast<size_t>(size));
        pkt->stream_index = ost.Index;
        pkt->pts = lav::av_rescale_q(basePts, AV_TIME_BASE_Q, ost.St->time_base);
        if (dvb)
            pkt->pts += 90 * (i == 0 ? start : sub.end_display_time + start);
        pkt->dts = pkt->pts;
        // Other formats give the packet the display length, converted from milliseconds.
        if (!dvb)
            pkt->duration = lav::av_rescale_q(sub.end_display_time, {1, 1000}, ost.St->time_base);
        WriteFrame(ost, pkt.get());
        ++ost.FrameNumber;
    }
}

// Sends a frame, or null to drain, to the encoder and writes every packet it returns, adding byte
// counts, quality figures, pass-1 log text and video stats on the way.
void TCustomFFmpeg::EncodeFrame(TOutputStream& ost, AVFrame* frame)
{
    AVCodecContext* enc = ost.Enc.get();
    const bool video = ost.Type == AVMEDIA_TYPE_VIDEO;
    const char* failure = video ? "Video encoding failed" : "Audio encoding failed";
    int ret = lav::avcodec_send_frame(enc, frame);
    // EOF after a null frame means the encoder was drained already and is not an error.
    if (ret < 0 && !(frame == nullptr && ret == AVERROR_EOF))
        throw FFmpegException(failure);
    // The packet is allocated once per stream and reused; writing it leaves it empty for the next
    // receive.
    if (!ost.Encoded)
        ost.Encoded.reset(lav::av_packet_alloc());
    TPacketPtr& pkt = ost.Encoded;
    if (!pkt)
        throw FFmpegException("Not enough memory");
    while (true) {
        ret = lav::avcodec_receive_packet(enc, pkt.get());
        if (ret == AVERROR_EOF && video)
            AppendPassStatistics(ost); // some encoders give theirs only when drained, with no packet
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0)
            throw FFmpegException(failure);
        if (video) {
            m_run.VideoBytes += pkt->size;
            size_t statsSize = 0;
            // The quality side data starts with a 32-bit quality value followed by the picture
            // type byte, so at least 5 bytes are needed; dividing by FF_QP2LAMBDA gives it as a
            // quantiser.
            if (const uint8_t* stats = lav::av_packet_get_side_data(pkt.get(), AV_PKT_DATA_QUALITY_STATS, &statsSize);
                stats && statsSize >= 5) {
                int32_t quality = 0;
                std::memcpy(&quality, stats, sizeof quality);
                ost.LastQuality = static_cast<float>(quality) / FF_QP2LAMBDA;
                ost.LastPictType = lav::av_get_picture_type_char(static_cast<AVPictureType>(stats[4]));
            }
            ost.LastPacketSize = pkt->size;
            AppendPassStatistics(ost);
            if (m_vstats || !Options.State.VStatsFileName.empty())
                WriteVideoStats(ost, pkt->size);
        } else {
            m_run.AudioBytes += pkt->size;
        }
        // A picture lasts one frame; without it the muxer gives the last one no time and the
        // stream comes out one frame short.
        if (video && pkt->duration <= 0 && enc->framerate.num > 0 && enc->framerate.den > 0)
            pkt->duration = lav::av_rescale_q(1, {enc->framerate.den, enc->framerate.num}, enc->time_base);
        // Times go from the encoder's time base to the stream's, as the muxer expects.
        lav::av_packet_rescale_ts(pkt.get(), enc->time_base, ost.St->time_base);
        pkt->stream_index = ost.Index;
        WriteFrame(ost, pkt.get());
    }
}

// Appends the encoder's pass-1 statistics text to the pass log, counting the bytes written.
void TCustomFFmpeg::AppendPassStatistics(TOutputStream& ost)
{
    const char* stats = ost.Enc->stats_out;
    // The text stays until the encoder writes the next: what was appended already is not again.
    if (!ost.PassLog || stats == nullptr || *stats == '\0' || ost.PassLogLast == stats)
        return;
    // PassLogLast is compared by content, so the same text is not written twice in a row.
    ost.PassLogLast = stats;
    if (std::fputs(stats, ost.PassLog.get()) < 0)
        throw FFmpegException("Cannot write the log file for pass-1 encoding");
    ost.PassLogBytes += static_cast<int64_t>(ost.PassLogLast.size());
}

// Writes one packet to its output file: tracks the latest time written, shifts sound that starts
// before zero where needed, and runs the stream's bitstream filters before the interleaved write.
void TCustomFFmpeg::WriteFrame(TOutputStream& ost, AVPacket* pkt)
{
    const TOptionState& o = Options.State;
    AVFormatContext* ctx = m_outputs[ost.FileIndex]->Ctx.get();
    // OutTime holds the latest decode time written for this stream, in seconds.
    if (pkt->dts != AV_NOPTS_VALUE)
        ost.OutTime = std::max(ost.OutTime, pkt->dts * ::av_q2d(ost.St->time_base));
    // Sound whose encoder starts before zero (its priming) in a format that stores no time
    // before zero: the format library would move every stream later by that much, and a
    // picture counted in whole frames would lose its first frame to the rounding. The sound
    // alone starts at zero instead; such a format cannot skip the priming anyway.
    if (ost.PacketsWritten == 0 && ost.MuxLead == 0 && ost.EncodingNeeded && ost.Type == AVMEDIA_TYPE_AUDIO
        && pkt->dts != AV_NOPTS_VALUE && pkt->dts < 0 && !(ctx->oformat->flags & AVFMT_TS_NEGATIVE)
        && HasCoarsePicture(*m_outputs[ost.FileIndex]))
        ost.MuxLead = pkt->dts;
    // Example: a first sound packet at -1024 sets the lead, and every later packet of the stream
    // moves 1024 ticks later, so the first lands at 0. The lead is chosen only at the first
    // packet.
    if (ost.MuxLead) {
        if (pkt->dts != AV_NOPTS_VALUE)
            pkt->dts -= ost.MuxLead;
        if (pkt->pts != AV_NOPTS_VALUE)
            pkt->pts -= ost.MuxLead;
    }
    if (ost.Bsfs.empty()) {
        const int ret = lav::av_interleaved_write_frame(ctx, pkt);
        if (ret < 0)
            throw FFmpegException("av_interleaved_write_frame(): " + LibraryErrorText(ret));
        ++ost.PacketsWritten;
        return;
    }
    // Each filter of the chain in turn; a failing filter passes the packet on unfiltered.
    std::vector<TPacketPtr> packets;
    // The packet is cloned and the caller's emptied, so the caller sees the same empty packet as
    // after a direct write.
    packets.emplace_back(lav::av_packet_clone(pkt));
    lav::av_packet_unref(pkt);
    for (TBsfContextPtr& bsf : ost.Bsfs) {
        std::vector<TPacketPtr> next;
        for (TPacketPtr& p : packets) {
            // A copy is kept so the packet can go on unfiltered if the filter fails.
            TPacketPtr original(lav::av_packet_clone(p.get()));
            int ret = lav::av_bsf_send_packet(bsf.get(), p.get());
            if (ret >= 0) {
                while (true) {
                    TPacketPtr outPkt(lav::av_packet_alloc());
                    ret = lav::av_bsf_receive_packet(bsf.get(), outPkt.get());
                    if (ret < 0)
                        break;
                    next.push_back(std::move(outPkt));
                }
                // EAGAIN or EOF from receive is the normal end of this packet's output; other
                // results fall through to the error below.
                if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
                    continue;
            }
            const std::string text = Format("%s failed for stream %d, codec %s: ", bsf->filter->name, ost.Index,
                                            ost.Enc ? ost.Enc->codec->name : "copy")
                + LibraryErrorText(ret);
            if (o.ExitOnError)
                throw FFmpegException(text);
            FFLogger().Log(this, TLogLevel::llError, text);
            next.push_back(std::move(original));
        }
        // A filter's output, none or several packets, is the next filter's input.
        packets = std::move(next);
    }
    for (TPacketPtr& p : packets) {
        // The stream index is set again on every packet the filters returned.
        p->stream_index = ost.Index;
        const int ret = lav::av_interleaved_write_frame(ctx, p.get());
        if (ret < 0)
            throw FFmpegException("av_interleaved_write_frame(): " + LibraryErrorText(ret));
        ++ost.PacketsWritten;
    }
}

// Passes one input packet to a copied stream unchanged except for its times, after the start,
// key-frame and count checks.
void TCustomFFmpeg::CopyPacket(TOutputStream& ost, TInputStream& ist, const AVPacket* pkt)
{
    const TOptionState& o = Options.State;
    // A cover picture is stamped at time 0 with no length, marked key and given no file position.
    if (ost.Cover) {
        // Once, at the start, wherever the input was seeked to.
        if (ost.FrameNumber > 0)
            return;
        TPacketPtr out(lav::av_packet_clone(pkt));
        if (!out)
            throw FFmpegException("Not enough memory");
        out->pts = out->dts = 0;
        out->duration = 0;
        out->stream_index = ost.Index;
        out->pos = -1;
        out->flags |= AV_PKT_FLAG_KEY;
        m_run.VideoBytes += pkt->size;
        WriteFrame(ost, out.get());
        ++ost.FrameNumber;
        return;
    }
    if (o.StartTime && ist.Pts < o.StartTime)
        return;
    // Until a key frame has passed, packets are dropped unless copying initial non-key frames is
    // asked for.
    if (!ost.SawKeyFrame && !(pkt->flags & AV_PKT_FLAG_KEY) && !o.CopyInitialNonKeyFrames)
        return;
    ost.SawKeyFrame = true;
    const int limit = ost.Type == AVMEDIA_TYPE_VIDEO ? o.MaxVideoFrames
        : ost.Type == AVMEDIA_TYPE_AUDIO             ? o.MaxAudioFrames
                                                     : o.MaxDataFrames;
    // Each type has its own packet limit.
    if (ost.FrameNumber >= limit)
        return;
    TPacketPtr out(lav::av_packet_clone(pkt));
    if (!out)
        throw FFmpegException("Not enough memory");
    const AVRational from = ist.St->time_base, to = ost.St->time_base;
    // Times move from the input's time base to the output's and back by the start time. Example:
    // start 10 s, output time base 1/1000, a packet at 12.5 s comes out at 2500.
    const int64_t start = lav::av_rescale_q(o.StartTime, AV_TIME_BASE_Q, to);
    out->pts = pkt->pts != AV_NOPTS_VALUE ? lav::av_rescale_q(pkt->pts, from, to) - start : AV_NOPTS_VALUE;
    // A packet without a decode time takes the stream's current time instead.
    out->dts = (pkt->dts != AV_NOPTS_VALUE ? lav::av_rescale_q(pkt->dts, from, to)
                                           : lav::av_rescale_q(ist.Pts, AV_TIME_BASE_Q, to))
        - start;
    out->duration = lav::av_rescale_q(pkt->duration, from, to);
    out->stream_index = ost.Index;
    // The input file position is cleared, as it has no meaning in the output.
    out->pos = -1;
    if (ost.Type == AVMEDIA_TYPE_AUDIO) {
        m_run.AudioBytes += pkt->size;
    } else if (ost.Type == AVMEDIA_TYPE_VIDEO) {
        m_run.VideoBytes += pkt->size;
        // SyncOpts counts copied pictures.
        ++ost.SyncOpts;
    }
    WriteFrame(ost, out.get());
    ++ost.FrameNumber;
}

// Drains every encoder fed by this input: pictures still in the filter graph, the sound FIFO with
// its last partial frame, then the encoder itself; subtitle encoders are not drained.
void TCustomFFmpeg::FlushEncoders(TInputStream& ist)
{
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams) {
            if (ost.Source != &ist || !ost.EncodingNeeded || !ost.Enc)
                continue;
            if (ost.Type == AVMEDIA_TYPE_VIDEO && ost.BufferSrc) {
                // Frames still inside the filters come out first.
                const int64_t duration = ist.NextPts - ist.Pts;
                // A null frame marks the end of input so filters holding pictures, such as a
                // deinterlacer, give them out; the duration taken just before is used for each,
                // since TimeByFilteredPicture changes Pts and NextPts.
                if (lav::av_buffersrc_add_frame_flags(ost.BufferSrc, nullptr, 0) >= 0)
                    while (lav::av_buffersink_get_frame(ost.BufferSink, ost.Filtered.get()) >= 0) {
                        TimeByFilteredPicture(ist, ost, ost.Filtered.get(), duration);
                        DoVideoOut(ost, ist, ost.Filtered.get());
                        lav::av_frame_unref(ost.Filtered.get());
                    }
            }
            if (ost.Type == AVMEDIA_TYPE_AUDIO) {
                // Silence to match the pictures is queued before the FIFO is emptied, so it is
                // encoded too.
                if (ost.PadToPicture)
                    PadSoundToPicture(ost);
                EncodeAudioFifo(ost, true);
            }
            if (ost.Type == AVMEDIA_TYPE_SUBTITLE)
                continue;
            // A null frame drains the encoder; EncodeFrame writes its last packets.
            EncodeFrame(ost, nullptr);
        }
}

// Appends one line for a written picture to the video stats file, opening it in write mode at
// first use.
void TCustomFFmpeg::WriteVideoStats(TOutputStream& ost, int frameSize)
{
    TOptionState& o = Options.State;
    if (!m_vstats) {
        m_vstats.reset(std::fopen(o.VStatsFileName.c_str(), "w"));
        if (!m_vstats)
            throw FFmpegException("fopen fail: " + o.VStatsFileName);
    }
    AVCodecContext* enc = ost.Enc.get();
    std::fprintf(m_vstats.get(), "frame= %5d q= %2.1f ", ost.FrameNumber, ost.LastQuality);
    // Output time is the frame count times the frame length, at least 0.01 s so the average below
    // never divides by zero.
    const double time = std::max(ost.SyncOpts * ::av_q2d(enc->time_base), 0.01);
    // Rate as if every frame were this size: 5000 bytes at 1/25 is 5000*8*25/1000 = 1000 kbit/s.
    const double bitrate = frameSize * 8 / ::av_q2d(enc->time_base) / 1000.0;
    // The average uses all video bytes of the run, copied streams included, over the time of this
    // stream.
    const double average = m_run.VideoBytes * 8 / time / 1000.0;
    std::fprintf(m_vstats.get(), "f_size= %6d ", frameSize);
    std::fprintf(m_vstats.get(), "s_size= %8.0fkB time= %0.3f br= %7.1fkbits/s avg_br= %7.1fkbits/s ",
                 m_run.VideoBytes / 1024.0, time, bitrate, average);
    std::fprintf(m_vstats.get(), "type= %c\n", ost.LastPictType);
}
