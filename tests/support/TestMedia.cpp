// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "support/TestMedia.h"

#include "avlibs/AVError.h"
#include "avlibs/AVResources.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLoader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace testmedia {
namespace {

// One encoder and its output stream.
struct TEncoder {
    // Owns the codec context. The stream belongs to the output format context.
    TCodecContextPtr Context;
    AVStream* Stream = nullptr;
    TFramePtr Frame;
    // Counts frames for video and samples for audio, since each time base is one frame or one
    // sample long.
    std::int64_t NextPts = 0; // in the encoder's time base
    // Set when the encoder returns its end after the flush.
    bool Finished = false;
};

// Throws when the loaded libraries have no encoder by this name.
const AVCodec* FindEncoder(const std::string& name)
{
    const AVCodec* codec = lav::avcodec_find_encoder_by_name(name.c_str());
    if (codec == nullptr)
        throw FFmpegException("test media: no encoder " + name);
    return codec;
}

// The encoder must open before its parameters are copied to the stream, because opening is what
// fills in extradata such as a global header. One thread and BITEXACT give the same bytes on every
// run. The stream starts with the codec's time base, but the muxer may change it in
// avformat_write_header, which is why every packet is rescaled.
void OpenEncoder(TEncoder& encoder, const AVCodec* codec, AVFormatContext* output)
{
    AVCodecContext* context = encoder.Context.get();
    context->thread_count = 1;
    context->flags |= AV_CODEC_FLAG_BITEXACT;
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    CheckAV(lav::avcodec_open2(context, codec, nullptr),
            std::string("test media: open encoder ") + codec->name);
    encoder.Stream = lav::avformat_new_stream(output, nullptr);
    if (encoder.Stream == nullptr)
        throw FFmpegException("test media: no stream");
    encoder.Stream->time_base = context->time_base;
    CheckAV(lav::avcodec_parameters_from_context(encoder.Stream->codecpar, context),
            "test media: stream parameters");
}

// An empty language leaves the stream untagged.
void SetLanguage(AVStream* stream, const std::string& language)
{
    if (!language.empty())
        lav::av_dict_set(&stream->metadata, "language", language.c_str(), 0);
}

// A flip set after the turn mirrors what the turn shows, which is the same as mirroring first
// and turning the other way.
void SetDisplayMatrix(AVStream* stream, int clockwise, bool mirror)
{
    // The side data is a 3x3 matrix of 32-bit values.
    auto* matrix = reinterpret_cast<std::int32_t*>(
        lav::av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
    if (matrix == nullptr)
        throw FFmpegException("test media: no display matrix");
    lav::av_display_rotation_set(matrix, mirror ? -clockwise : clockwise);
    // Flips the picture horizontally on top of the rotation.
    if (mirror)
        lav::av_display_matrix_flip(matrix, 1, 0);
}

// The time base is 1/fps, so a RateNum of 25 and a RateDen of 1 give 1/25 and one tick per frame.
// The pixel format is the first one the encoder lists, and FillPicture throws unless that format
// is YUV with at least three components.
TEncoder MakeVideo(const TVideoSpec& spec, AVFormatContext* output)
{
    const AVCodec* codec = FindEncoder(spec.Codec);
    TEncoder encoder;
    encoder.Context.reset(lav::avcodec_alloc_context3(codec));
    AVCodecContext* context = encoder.Context.get();
    context->width = spec.Width;
    context->height = spec.Height;
    context->time_base = {spec.RateDen, spec.RateNum};
    context->framerate = {spec.RateNum, spec.RateDen};
    context->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    context->gop_size = spec.KeyFrameInterval;
    context->bit_rate = spec.BitRate;
    OpenEncoder(encoder, codec, output);
    SetLanguage(encoder.Stream, spec.Language);
    // Set after the stream exists so a reader sees the rate given in the spec.
    encoder.Stream->avg_frame_rate = context->framerate;
    if (spec.Rotation != 0 || spec.Mirror)
        SetDisplayMatrix(encoder.Stream, spec.Rotation, spec.Mirror);
    // The one frame is refilled for every picture.
    encoder.Frame.reset(lav::av_frame_alloc());
    return encoder;
}

// The time base is 1/sample rate, so pts counts samples. The bit rate is 64 kb/s a channel, so
// stereo gets 128000. The sample format is the first one the encoder lists.
TEncoder MakeAudio(const TAudioSpec& spec, AVFormatContext* output)
{
    const AVCodec* codec = FindEncoder(spec.Codec);
    TEncoder encoder;
    encoder.Context.reset(lav::avcodec_alloc_context3(codec));
    AVCodecContext* context = encoder.Context.get();
    context->sample_rate = spec.SampleRate;
    context->time_base = {1, spec.SampleRate};
    context->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    lav::av_channel_layout_default(&context->ch_layout, spec.Channels);
    context->bit_rate = spec.Channels * 64000;
    OpenEncoder(encoder, codec, output);
    SetLanguage(encoder.Stream, spec.Language);
    encoder.Frame.reset(lav::av_frame_alloc());
    return encoder;
}

// Bitmap positions refer to the video's size, or to 720x576 when there is no video. The time base
// is milliseconds, matching the cue times.
TEncoder MakeSubtitles(const TSubtitleSpec& spec, const TVideoSpec* video, AVFormatContext* output)
{
    const AVCodec* codec = FindEncoder(spec.Codec);
    TEncoder encoder;
    encoder.Context.reset(lav::avcodec_alloc_context3(codec));
    AVCodecContext* context = encoder.Context.get();
    context->width = video != nullptr ? video->Width : 720;
    context->height = video != nullptr ? video->Height : 576;
    context->time_base = {1, 1000};
    OpenEncoder(encoder, codec, output);
    return encoder;
}

// Encodes one cue as a subtitle of one solid rectangle (palette: transparent, the colour) and
// writes it.
void WriteCue(TEncoder& encoder, const TSubtitleCue& cue, AVFormatContext* output, AVPacket* packet)
{
    AVSubtitle subtitle{};
    subtitle.format = 0;
    subtitle.start_display_time = 0;
    // End time relative to the start. A cue from 200 to 900 ms shows for 700 ms.
    subtitle.end_display_time = static_cast<std::uint32_t>(cue.EndMs - cue.StartMs);
    // AVSubtitle.pts counts microseconds, so milliseconds are multiplied by 1000.
    subtitle.pts = static_cast<std::int64_t>(cue.StartMs) * 1000;
    // Allocated with av_mallocz so that avsubtitle_free releases them along with the rectangle's
    // buffers. Only a failure this early frees them by hand.
    subtitle.rects = static_cast<AVSubtitleRect**>(lav::av_mallocz(sizeof(AVSubtitleRect*)));
    AVSubtitleRect* rect = static_cast<AVSubtitleRect*>(lav::av_mallocz(sizeof(AVSubtitleRect)));
    if (subtitle.rects == nullptr || rect == nullptr) {
        lav::av_free(rect);
        lav::av_free(subtitle.rects);
        throw FFmpegException("test media: no memory for a subtitle");
    }
    subtitle.rects[0] = rect;
    subtitle.num_rects = 1;
    rect->type = SUBTITLE_BITMAP;
    rect->x = cue.X;
    rect->y = cue.Y;
    rect->w = cue.Width;
    rect->h = cue.Height;
    rect->nb_colors = 4;
    rect->linesize[0] = cue.Width;
    // One palette index byte a pixel, with rows Width bytes apart.
    rect->data[0] = static_cast<std::uint8_t*>(lav::av_malloc(static_cast<size_t>(cue.Width * cue.Height)));
    // Four zeroed palette entries, so entry 0 stays fully transparent.
    rect->data[1] = static_cast<std::uint8_t*>(lav::av_mallocz(4 * sizeof(std::uint32_t)));
    std::vector<std::uint8_t> buffer(1 << 20);
    // Stays -1 when a buffer is missing, so the check below throws.
    int size = -1;
    if (rect->data[0] != nullptr && rect->data[1] != nullptr) {
        // Every pixel uses entry 1, which gets the cue's colour.
        std::fill_n(rect->data[0], cue.Width * cue.Height, 1);
        reinterpret_cast<std::uint32_t*>(rect->data[1])[1] = cue.Argb;
        size = lav::avcodec_encode_subtitle(encoder.Context.get(), buffer.data(),
                                            static_cast<int>(buffer.size()), &subtitle);
    }
    // Frees the rectangle and its buffers whether or not encoding worked, before the check can
    // throw.
    lav::avsubtitle_free(&subtitle);
    CheckAV(size < 0 ? size : 0, "test media: encode subtitle");
    CheckAV(lav::av_new_packet(packet, size), "test media: subtitle packet");
    std::copy_n(buffer.data(), size, packet->data);
    // Packet times are in the encoder's millisecond time base, then rescaled to the stream's.
    packet->pts = packet->dts = cue.StartMs;
    packet->duration = cue.EndMs - cue.StartMs;
    lav::av_packet_rescale_ts(packet, encoder.Context->time_base, encoder.Stream->time_base);
    packet->stream_index = encoder.Stream->index;
    CheckAV(lav::av_interleaved_write_frame(output, packet), "test media: write subtitle");
}

// Pattern: diagonal bands that move one step per frame, and a square crossing the picture.
// Deterministic noise in [-amplitude, amplitude] for one sample of one picture.
int Grain(int amplitude, int x, int y, std::int64_t index)
{
    // Mixes position and picture number so each sample gets the same value on every run. Amplitude
    // 40 gives one of 81 values, -40..40.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u
        ^ static_cast<std::uint32_t>(index) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % static_cast<std::uint32_t>(2 * amplitude + 1)) - amplitude;
}

// Writes one byte a sample, so it assumes an 8-bit planar YUV format. The frame is unreffed and
// gets new buffers each time.
void FillPicture(AVFrame* frame, const AVCodecContext* context, std::int64_t index, int grain, bool flash, int border,
                 int leftBand)
{
    lav::av_frame_unref(frame);
    frame->format = context->pix_fmt;
    frame->width = context->width;
    frame->height = context->height;
    CheckAV(lav::av_frame_get_buffer(frame, 0), "test media: picture buffer");
    const AVPixFmtDescriptor* descriptor = lav::av_pix_fmt_desc_get(context->pix_fmt);
    if (descriptor == nullptr || (descriptor->flags & AV_PIX_FMT_FLAG_RGB)
        || descriptor->nb_components < 3)
        throw FFmpegException("test media: encoder wants a picture format the pattern lacks");
    // The square's side is a quarter of the height, and it covers rows box..2*box. It moves 4
    // pixels a frame and wraps at width - box. At 320x240 the box is 60, so frame 70 has boxX =
    // 280 % 260 = 20.
    const int box = context->height / 4;
    const int boxX = static_cast<int>(index * 4 % std::max(1, context->width - box));
    for (int y = 0; y < frame->height; ++y) {
        std::uint8_t* row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < frame->width; ++x) {
            const bool inBox = x >= boxX && x < boxX + box && y >= box && y < 2 * box;
            // A flash frame is all white. Otherwise a square is shown over diagonal bands of
            // 16..215 that shift 3 steps a frame.
            int value = flash ? 235 : inBox ? 235 : 16 + static_cast<int>((x + y + index * 3) % 200);
            // Grain is kept within limited-range luma, 16..235.
            if (grain > 0 && !flash)
                value = std::clamp(value + Grain(grain, x, y, index), 16, 235);
            row[x] = static_cast<std::uint8_t>(value);
            // The border is mid grey except on flash frames. The left band then sets 235 over
            // everything, flash included.
            if (!flash && (x < border || y < border || x >= frame->width - border || y >= frame->height - border))
                row[x] = 100;
            if (x < leftBand)
                row[x] = 235;
        }
    }
    // Dividing by shifting a negative number rounds up. A width of 321 with a shift of 1 gives
    // -(-321 >> 1) = 161.
    const int chromaHeight = -((-frame->height) >> descriptor->log2_chroma_h);
    const int chromaWidth = -((-frame->width) >> descriptor->log2_chroma_w);
    for (int plane = 1; plane <= 2; ++plane) {
        for (int y = 0; y < chromaHeight; ++y) {
            std::uint8_t* row = frame->data[plane] + y * frame->linesize[plane];
            for (int x = 0; x < chromaWidth; ++x)
            {
                // The edge test maps chroma positions back to luma pixels, so the border is the
                // same width in every plane.
                const bool edge = (x << descriptor->log2_chroma_w) < border || (y << descriptor->log2_chroma_h) < border
                                  || (x << descriptor->log2_chroma_w) >= frame->width - border
                                  || (y << descriptor->log2_chroma_h) >= frame->height - border;
                // Neutral 128 for flash frames and the left band, and 240 at the border. Otherwise
                // a gradient moves one step a frame: rightward in plane 1 and downward in plane 2.
                row[x] = flash || (x << descriptor->log2_chroma_w) < leftBand ? 128
                         : edge ? 240
                                : static_cast<std::uint8_t>(plane == 1 ? 64 + (x + index) % 128
                                                                       : 192 - (y + index) % 128);
            }
        }
    }
    // The pts is the picture number, in the 1/fps time base.
    frame->pts = index;
}

void FillTone(AVFrame* frame, const AVCodecContext* context, const TAudioSpec& spec,
              std::int64_t first, int count)
{
    lav::av_frame_unref(frame);
    frame->format = context->sample_fmt;
    frame->nb_samples = count;
    frame->sample_rate = context->sample_rate;
    CheckAV(lav::av_channel_layout_copy(&frame->ch_layout, &context->ch_layout),
            "test media: channel layout");
    CheckAV(lav::av_frame_get_buffer(frame, 0), "test media: sound buffer");
    const auto format = static_cast<AVSampleFormat>(context->sample_fmt);
    // Planar formats keep one plane per channel with sample i at slot i. Packed formats interleave
    // the channels in plane 0 at i*channels + c.
    const bool planar = lav::av_sample_fmt_is_planar(format);
    // Switching on the packed form lets each planar format share the write of its packed
    // counterpart.
    const AVSampleFormat packed = lav::av_get_packed_sample_fmt(format);
    const int channels = context->ch_layout.nb_channels;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(first + i) / context->sample_rate;
        for (int c = 0; c < channels; ++c) {
            // Each channel a little higher, so channels are told apart.
            double value = 0.5 * std::sin(2 * M_PI * spec.Frequency * (1 + 0.25 * c) * t);
            // With beeps, only the first tenth of each second sounds.
            if (spec.BeepEachSecond && t - std::floor(t) >= 0.1)
                value = 0;
            const int plane = planar ? c : 0;
            const int slot = planar ? i : i * channels + c;
            std::uint8_t* data = frame->extended_data[plane];
            switch (packed) {
            case AV_SAMPLE_FMT_U8:
                // Unsigned 8-bit samples centre on 128.
                data[slot] = static_cast<std::uint8_t>(128 + value * 127);
                break;
            case AV_SAMPLE_FMT_S16:
                reinterpret_cast<std::int16_t*>(data)[slot] = static_cast<std::int16_t>(value * 32767);
                break;
            case AV_SAMPLE_FMT_S32:
                reinterpret_cast<std::int32_t*>(data)[slot] =
                    static_cast<std::int32_t>(value * 2147483647.0);
                break;
            case AV_SAMPLE_FMT_FLT:
                reinterpret_cast<float*>(data)[slot] = static_cast<float>(value);
                break;
            case AV_SAMPLE_FMT_DBL:
                reinterpret_cast<double*>(data)[slot] = value;
                break;
            default:
                throw FFmpegException("test media: unsupported sample format");
            }
        }
    }
    frame->pts = first;
}

// Sends one frame (or the end) and writes every packet the encoder gives back.
void Encode(TEncoder& encoder, AVFrame* frame, AVFormatContext* output, AVPacket* packet)
{
    // A null frame starts the flush. EAGAIN means the encoder wants more input, and EOF comes only
    // after the flush has drained.
    CheckAV(lav::avcodec_send_frame(encoder.Context.get(), frame), "test media: encode");
    for (;;) {
        const int result = lav::avcodec_receive_packet(encoder.Context.get(), packet);
        if (result == AVERROR(EAGAIN))
            return;
        if (result == AVERROR_EOF) {
            encoder.Finished = true;
            return;
        }
        CheckAV(result, "test media: encode");
        // Encoder time base to stream time base, since the muxer may have chosen its own when the
        // header was written.
        lav::av_packet_rescale_ts(packet, encoder.Context->time_base, encoder.Stream->time_base);
        packet->stream_index = encoder.Stream->index;
        CheckAV(lav::av_interleaved_write_frame(output, packet), "test media: write packet");
    }
}
} // namespace

bool RequireConverterLibraries()
{
    // Loads the libraries only when they are not loaded yet.
    return AVLibLoaded(ConverterLibraries) || LoadAVLib(ConverterLibraries, "");
}

void WriteMediaFile(const QString& path, const TMediaSpec& spec)
{
    if (!RequireConverterLibraries())
        throw FFmpegException(FFLoader().LastError());
    const std::string name = WideNameForLibrary(path);
    AVFormatContext* raw = nullptr;
    // An empty container lets the format be guessed from the file name.
    CheckAV(lav::avformat_alloc_output_context2(
                &raw, nullptr, spec.Container.empty() ? nullptr : spec.Container.c_str(),
                name.c_str()),
            "test media: output format for " + path.toStdString());
    TOutputContextPtr output(raw);
    output->flags |= AVFMT_FLAG_BITEXACT;
    // Container tags must be set before the header is written, because that is when they go into
    // the file.
    for (const auto& [key, value] : spec.Tags)
        lav::av_dict_set(&output->metadata, key.c_str(), value.c_str(), 0);

    // All streams are created before the header, since none can be added after it.
    std::optional<TEncoder> video;
    std::optional<TEncoder> audio;
    if (spec.Video)
        video = MakeVideo(*spec.Video, output.get());
    if (spec.Audio)
        audio = MakeAudio(*spec.Audio, output.get());
    std::optional<TEncoder> subtitles;
    if (spec.Subtitles)
        subtitles = MakeSubtitles(*spec.Subtitles, spec.Video ? &*spec.Video : nullptr, output.get());
    size_t nextCue = 0;

    // Formats that open no file themselves need the output opened here first.
    if (!(output->oformat->flags & AVFMT_NOFILE))
        CheckAV(OpenOutputIO(output.get(), name), "test media: create " + path.toStdString());
    CheckAV(lav::avformat_write_header(output.get(), nullptr), "test media: write header");

    TPacketPtr packet(lav::av_packet_alloc());
    // The number of samples to send. For example, 2 s at 48000 Hz gives 96000.
    const std::int64_t audioTotal =
        spec.Audio ? static_cast<std::int64_t>(spec.Audio->Seconds * spec.Audio->SampleRate) : 0;
    // An absent stream counts as already flushed. The loop ends once both are flushed, and with no
    // streams at all it never runs.
    bool videoFlushed = !video;
    bool audioFlushed = !audio;
    while (!videoFlushed || !audioFlushed) {
        // The stream that is behind goes next, so the muxer sees them interleaved.
        bool takeVideo = !videoFlushed;
        // On equal times video goes first.
        if (!videoFlushed && !audioFlushed)
            takeVideo = lav::av_compare_ts(video->NextPts, video->Context->time_base,
                                           audio->NextPts, audio->Context->time_base) <= 0;
        // Cues go out once the stream taken next has reached their start.
        const std::int64_t nowMs =
            takeVideo ? lav::av_rescale_q(video->NextPts, video->Context->time_base, {1, 1000})
                      : lav::av_rescale_q(audio->NextPts, audio->Context->time_base, {1, 1000});
        while (subtitles && nextCue < spec.Subtitles->Cues.size()
               && spec.Subtitles->Cues[nextCue].StartMs <= nowMs)
            WriteCue(*subtitles, spec.Subtitles->Cues[nextCue++], output.get(), packet.get());
        if (takeVideo) {
            if (video->NextPts < spec.Video->Frames) {
                // Whole frames a second, at least 1. A rate of 30000/1001 gives 29, so a flash
                // falls on frames 0, 29, 58 and so on.
                const std::int64_t perSecond =
                    std::max(1, spec.Video->RateNum / std::max(1, spec.Video->RateDen));
                FillPicture(video->Frame.get(), video->Context.get(), video->NextPts, spec.Video->Grain,
                            spec.Video->FlashEachSecond && video->NextPts % perSecond == 0, spec.Video->Border,
                            spec.Video->LeftBand);
                Encode(*video, video->Frame.get(), output.get(), packet.get());
                ++video->NextPts;
            } else {
                // Once the last frame has been sent, the encoder is flushed once.
                Encode(*video, nullptr, output.get(), packet.get());
                videoFlushed = true;
            }
        } else {
            if (audio->NextPts < audioTotal) {
                // Encoders that give no frame size get 1024 samples a frame.
                const int frameSize = audio->Context->frame_size > 0 ? audio->Context->frame_size : 1024;
                const int count = static_cast<int>(std::min<std::int64_t>(
                    frameSize, audioTotal - audio->NextPts));
                const bool variable =
                    audio->Context->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
                // Fixed-size encoders take a short last frame only when they say so.
                const int samples = (count < frameSize && !variable
                                     && audio->Context->frame_size > 0
                                     && !(audio->Context->codec->capabilities
                                          & AV_CODEC_CAP_SMALL_LAST_FRAME))
                                        ? frameSize
                                        : count;
                FillTone(audio->Frame.get(), audio->Context.get(), *spec.Audio, audio->NextPts,
                         samples);
                Encode(*audio, audio->Frame.get(), output.get(), packet.get());
                // Advances by the samples actually sent, so after padding NextPts passes
                // audioTotal and the next turn flushes.
                audio->NextPts += samples;
            } else {
                Encode(*audio, nullptr, output.get(), packet.get());
                audioFlushed = true;
            }
        }
    }
    // Cues starting after the last frame or sample are written once both streams have ended.
    while (subtitles && nextCue < spec.Subtitles->Cues.size())
        WriteCue(*subtitles, spec.Subtitles->Cues[nextCue++], output.get(), packet.get());
    CheckAV(lav::av_write_trailer(output.get()), "test media: write trailer");
}

TMediaSpec VideoWithTone(const std::string& container, const std::string& videoCodec,
                         const std::string& audioCodec)
{
    TMediaSpec spec;
    spec.Container = container;
    // Both streams start from their specs' defaults, and only the codecs come from the caller.
    spec.Video = TVideoSpec{};
    spec.Video->Codec = videoCodec;
    spec.Audio = TAudioSpec{};
    spec.Audio->Codec = audioCodec;
    return spec;
}

TMediaSpec GrainClip(int seconds)
{
    TMediaSpec spec = VideoWithTone("mov", "mpeg4", "aac");
    spec.Video->Width = 320;
    spec.Video->Height = 240;
    spec.Video->Grain = 40;
    spec.Video->BitRate = 6000000;
    // Frames is seconds times RateNum, to match the sound's length.
    spec.Video->Frames = seconds * spec.Video->RateNum;
    spec.Audio->Seconds = seconds;
    return spec;
}

TMediaSpec VideoOnly(const std::string& container, const std::string& videoCodec)
{
    // Makes a full spec, then drops its audio.
    TMediaSpec spec = VideoWithTone(container, videoCodec, "");
    spec.Audio.reset();
    return spec;
}

TMediaSpec ToneOnly(const std::string& container, const std::string& audioCodec)
{
    // Makes a full spec, then drops its video.
    TMediaSpec spec = VideoWithTone(container, "", audioCodec);
    spec.Video.reset();
    return spec;
}

QString AwkwardFileName(const QString& extension)
{
    // Accented letters, Japanese characters, a colon and spaces in one name, for checking how
    // paths get passed.
    return QStringLiteral("Grüße: 日本 clip.") + extension;
}

} // namespace testmedia
