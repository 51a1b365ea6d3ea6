// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// Opening a job's input files and creating its output files with their streams.

#include "engine/EngineText.h"
#include "engine/FFmpegJob.h"
#include "engine/JobTables.h"
#include "engine/LanguageCodes.h"
#include "engine/PartFileName.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/MainThread.h"
#include "avlibs/PictureOrientation.h"
#include "avlibs/WideFileName.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Encoder names of earlier library generations that this build knows under another name.
std::string EncoderAlias(const std::string& name)
{
    // Any other name, the empty one included, comes back unchanged.
    if (name == "libfaac")
        return "aac";
    if (name == "libflac")
        return "flac";
    if (name == "vorbis")
        return "libvorbis";
    return name;
}

// Only encoder names pass through the alias table, so "libfaac" finds the encoder "aac" but is
// looked up as given when a decoder is wanted.
const AVCodec* FindByName(const std::string& name, bool encoder)
{
    return encoder ? lav::avcodec_find_encoder_by_name(EncoderAlias(name).c_str())
                   : lav::avcodec_find_decoder_by_name(name.c_str());
}

// Device and inode are compared, so two spellings of one path or a hard link count as the same
// file; if either path cannot be stat'ed (an output not yet made, say) the answer is false.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

// Whether a length the library read from time stamps fits what the file can hold. Two
// recordings spliced into one transport stream span the gap between their clocks (hours for a
// few seconds of data); a length stored in the header is taken as it is.
bool BelievableLength(const AVFormatContext* ctx)
{
    // With no length, a length not derived from time stamps, or no I/O to measure, there is
    // nothing to check against and the length is accepted.
    if (ctx->duration == AV_NOPTS_VALUE || ctx->duration <= 0 || ctx->duration_estimation_method != AVFMT_DURATION_FROM_PTS
        || ctx->pb == nullptr)
        return true;
    // An unknown or empty size likewise leaves the length accepted.
    const int64_t size = lav::avio_size(ctx->pb);
    if (size <= 0)
        return true;
    // The bit rate the streams state; a floor well below any picture or sound worth converting.
    int64_t rate = 0;
    // Stated bit rates of all streams are summed, discarded ones included.
    for (unsigned i = 0; i < ctx->nb_streams; ++i)
        if (ctx->streams[i]->codecpar->bit_rate > 0)
            rate += ctx->streams[i]->codecpar->bit_rate;
    // The 8000 bit/s floor keeps a file with no stated rates from being given an endless capacity.
    rate = std::max<int64_t>(rate, 8000);
    // Seconds the file holds at that rate: a 1,000,000-byte file is 8,000,000 bits, at the floor
    // 1000 s; with streams stating 2,000,000 bit/s in total it is 4 s.
    const double holds = static_cast<double>(size) * 8 / static_cast<double>(rate);
    // The length, in AV_TIME_BASE units (microseconds), is accepted up to four times that
    // capacity: 16 s in the second example above, so an 8-hour span is rejected.
    return static_cast<double>(ctx->duration) / AV_TIME_BASE <= 4 * holds;
}

} // namespace

// The library polls this while it blocks on I/O, and a nonzero answer makes it give up. opaque is
// the job itself, as set into interrupt_callback by OpenInputFile, ReopenInput and OpenOutputFile.
int TCustomFFmpeg::InterruptCallback(void* opaque)
{
    return static_cast<TCustomFFmpeg*>(opaque)->Stopping() ? 1 : 0;
}

// The text replaces any earlier one: only the most recent failure is kept.
void TCustomFFmpeg::SetError(const std::string& text)
{
    m_lastError = text;
}

int TCustomFFmpeg::InputCount() const
{
    return static_cast<int>(m_inputs.size());
}

int TCustomFFmpeg::OutputCount() const
{
    return static_cast<int>(m_outputs.size());
}

// An index out of range gives nullptr, and so does an input whose context ReleaseInputs has
// dropped.
AVFormatContext* TCustomFFmpeg::InputContext(int index) const
{
    return index >= 0 && index < InputCount() ? m_inputs[index]->Ctx.get() : nullptr;
}

AVFormatContext* TCustomFFmpeg::OutputContext(int index) const
{
    return index >= 0 && index < OutputCount() ? m_outputs[index]->Ctx.get() : nullptr;
}

// Resolves a codec name for one media kind. An empty name is not an error: it succeeds with
// AV_CODEC_ID_NONE and no codec, meaning the library chooses. codecId and *found are cleared
// first, so a failing call leaves them empty.
bool TCustomFFmpeg::FindCodec(const std::string& name, AVMediaType kind, bool encoder,
                              int strictness, int& codecId, const AVCodec** found)
{
    codecId = AV_CODEC_ID_NONE;
    if (found)
        *found = nullptr;
    if (name.empty())
        return true;
    const char* what = encoder ? "encoder" : "decoder";
    const AVCodec* codec = FindByName(name, encoder);
    if (!codec) {
        SetError(Format("Unknown %s '%s'", what, name.c_str()));
        return false;
    }
    // A name may belong to a codec of another kind, e.g. a subtitle encoder named for video.
    if (codec->type != kind) {
        SetError(Format("Invalid %s type '%s'", what, name.c_str()));
        return false;
    }
    // An experimental codec is refused unless strictness is at or below
    // FF_COMPLIANCE_EXPERIMENTAL.
    if ((codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL) && strictness > FF_COMPLIANCE_EXPERIMENTAL) {
        std::string text = Format("%s '%s' is experimental and might produce bad results.\r\n"
                                  "Add '-strict experimental' if you want to use it.",
                                  what, codec->name);
        // The library's default codec for the same id is offered as an alternative only when it is
        // not experimental itself.
        const AVCodec* other = encoder ? lav::avcodec_find_encoder(codec->id) : lav::avcodec_find_decoder(codec->id);
        if (other && !(other->capabilities & AV_CODEC_CAP_EXPERIMENTAL))
            text += Format("\r\nOr use the non experimental %s '%s'.", what, other->name);
        SetError(text);
        return false;
    }
    codecId = codec->id;
    if (found)
        *found = codec;
    return true;
}

bool TCustomFFmpeg::OpenInputFile(const std::string& name)
{
    // Options.State holds per-file settings; those this method consumes (format name, decoder
    // names, program id, start time, time stamp scale) are cleared so they do not carry over to
    // the next file.
    TOptionState& o = Options.State;
    const AVInputFormat* format = nullptr;
    if (!o.FormatName.empty()) {
        format = lav::av_find_input_format(o.FormatName.c_str());
        if (!format)
            throw FFmpegException(Format("Unknown input format: \"%s\"", o.FormatName.c_str()));
        o.FormatName.clear();
    }
    // Called on each return path below, success included, so the decoder names, video channel and
    // preferred language apply to one file only.
    auto resetNames = [&o] {
        o.VideoCodecName.clear();
        o.AudioCodecName.clear();
        o.SubtitleCodecName.clear();
        o.VideoChannel = 0;
        o.PreferredAudioLanguage.clear();
    };
    if (m_inputs.size() >= kMaxFiles) {
        resetNames();
        SetError(Format("max input files %d reached", kMaxFiles));
        return false;
    }
    // A named pipe or a socket would keep the library waiting for a writer that may never
    // come, and a folder would fail later with a vaguer text.
    struct stat info {};
    // A forced format that needs no file (a capture device) skips the check, and a path that
    // cannot be stat'ed goes on so that the opening reports its own error.
    if ((format == nullptr || !(format->flags & AVFMT_NOFILE)) && ::stat(name.c_str(), &info) == 0
        && !S_ISREG(info.st_mode) && !S_ISBLK(info.st_mode) && !S_ISCHR(info.st_mode)) {
        resetNames();
        SetError(name + ": " + (S_ISDIR(info.st_mode) ? LibraryErrorText(AVERROR(EISDIR)) : "not a regular file or a device"));
        return false;
    }

    // The context is made before opening so that options, the interrupt callback and the forced
    // decoders are in place for the probe.
    AVFormatContext* raw = lav::avformat_alloc_context();
    if (!raw)
        throw FFmpegException("avformat_alloc_context failed");
    TInputContextPtr ctx(raw);
    Options.Generic.CopyToFormat(raw, AV_OPT_FLAG_DECODING_PARAM);
    raw->interrupt_callback = {&TCustomFFmpeg::InterruptCallback, this};

    // Index 0 is video, 1 audio, 2 subtitle, in all four arrays.
    const AVCodec* decoders[3] = {};
    int ids[3] = {};
    const std::string* names[3] = {&o.VideoCodecName, &o.AudioCodecName, &o.SubtitleCodecName};
    const AVMediaType kinds[3] = {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_SUBTITLE};
    for (int i = 0; i < 3; ++i) {
        // Each kind is checked against the strictness of its own default codec context.
        const int strict = Options.Generic.DefaultCodec(kinds[i])->strict_std_compliance;
        if (!FindCodec(*names[i], kinds[i], false, strict, ids[i], &decoders[i])) {
            resetNames();
            return false;
        }
    }
    raw->video_codec_id = static_cast<AVCodecID>(ids[0]);
    raw->audio_codec_id = static_cast<AVCodecID>(ids[1]);
    raw->subtitle_codec_id = static_cast<AVCodecID>(ids[2]);
    raw->video_codec = decoders[0];
    raw->audio_codec = decoders[1];
    raw->subtitle_codec = decoders[2];
    // The override changes only the id; the decoder found for the video name stays.
    if (o.PgmYuvCompat)
        raw->video_codec_id = AV_CODEC_ID_PGMYUV;

    // Raw and capture formats take their parameters from the options in force.
    TDictionaryPtr params = Options.Generic.FormatPrivateOptions();
    // Only when a format is forced; sample_rate and channels are set then whatever their values.
    if (format) {
        if (o.FrameWidth > 0 && o.FrameHeight > 0)
            lav::av_dict_set(InOut(params), "video_size", Format("%dx%d", o.FrameWidth, o.FrameHeight).c_str(), 0);
        if (o.FrameRate.num > 0 && o.FrameRate.den > 0)
            lav::av_dict_set(InOut(params), "framerate", Format("%d/%d", o.FrameRate.num, o.FrameRate.den).c_str(), 0);
        if (o.FramePixFmt != AV_PIX_FMT_NONE)
            lav::av_dict_set(InOut(params), "pixel_format", lav::av_get_pix_fmt_name(o.FramePixFmt), 0);
        lav::av_dict_set_int(InOut(params), "sample_rate", o.AudioSampleRate, 0);
        lav::av_dict_set_int(InOut(params), "channels", o.AudioChannels, 0);
    }

    // The reopen record keeps what ReopenInput needs to repeat this opening: the parameters,
    // copied before the opening can take entries out of params, and the forced codecs.
    auto file = std::make_unique<TInputFile>();
    TInputReopen& reopen = file->Reopen;
    lav::av_dict_copy(InOut(reopen.Params), params.get(), 0);
    std::copy(std::begin(ids), std::end(ids), reopen.CodecIds);
    // The saved video id includes the PgmYuvCompat override rather than the looked-up id.
    reopen.CodecIds[0] = raw->video_codec_id;
    std::copy(std::begin(decoders), std::end(decoders), reopen.Decoders);

    // The pointer is handed over bare and taken back only on success, so a failed opening is not
    // freed a second time by ctx.
    AVFormatContext* opened = ctx.release();
    int ret = OpenParkableInputContext(&opened, name, LibraryNameOfBytes(name), format, InOut(params));
    if (ret < 0) {
        // avformat_open_input has freed the context.
        resetNames();
        SetError(name + ": " + LibraryErrorText(ret));
        return false;
    }
    ctx.reset(opened);

    // All streams are discarded first, then those listed by the matching program are taken back; a
    // stream shared with another program stays in. ProgramId is cleared only when the program is
    // found.
    if (o.ProgramId) {
        bool found = false;
        for (unsigned i = 0; i < opened->nb_streams; ++i)
            opened->streams[i]->discard = AVDISCARD_ALL;
        for (unsigned p = 0; p < opened->nb_programs; ++p) {
            AVProgram* program = opened->programs[p];
            if (program->id != o.ProgramId) {
                program->discard = AVDISCARD_ALL;
                continue;
            }
            found = true;
            for (unsigned s = 0; s < program->nb_stream_indexes; ++s)
                opened->streams[program->stream_index[s]]->discard = AVDISCARD_DEFAULT;
        }
        if (!found) {
            resetNames();
            SetError("Specified program id not found");
            return false;
        }
        o.ProgramId = 0;
    }

    // Codec ids as the header gave them, taken before probing, to learn whether probing changed
    // any.
    std::vector<AVCodecID> headerCodecs;
    for (unsigned i = 0; i < opened->nb_streams; ++i)
        headerCodecs.push_back(opened->streams[i]->codecpar->codec_id);
    // Not under CodecLock: the libraries serialise the opening of the decoders it tries where
    // that needs it, and several files of a batch are probed at once.
    ret = lav::avformat_find_stream_info(opened, nullptr);
    reopen.Format = opened->iformat;
    // True only when probing added no stream and left every id as it was; ReopenInput then skips
    // the packet look.
    reopen.CodecsFromHeader = headerCodecs.size() == opened->nb_streams;
    for (unsigned i = 0; i < opened->nb_streams && reopen.CodecsFromHeader; ++i)
        reopen.CodecsFromHeader = headerCodecs[i] == opened->streams[i]->codecpar->codec_id;
    // With Verbose below zero a failed probe does not stop the file: it goes on with whatever
    // streams were found.
    if (ret < 0 && o.Verbose >= 0) {
        resetNames();
        SetError(name + ": could not find codec parameters");
        FFLogger().Log(this, TLogLevel::llVerbose, m_lastError);
        return false;
    }

    // StartTime counts from the file's own start: with start_time 1,400,000 and StartTime
    // 10,000,000 the target is 11,400,000 microseconds.
    int64_t timestamp = o.StartTime;
    if (opened->start_time != AV_NOPTS_VALUE)
        timestamp += opened->start_time;
    if (o.StartTime != 0) {
        reopen.Seek = true;
        reopen.SeekTarget = timestamp;
        // The backward flag lands on a key frame at or before the target; a failed seek is only
        // logged, and only when Verbose is above zero.
        ret = lav::av_seek_frame(opened, -1, timestamp, AVSEEK_FLAG_BACKWARD);
        if (ret < 0 && o.Verbose > 0)
            FFLogger().LogFmt(this, TLogLevel::llVerbose, "%s: could not seek to position %0.3f",
                              name.c_str(), static_cast<double>(timestamp) / AV_TIME_BASE);
    }
    o.StartTime = 0;

    file->Name = name;
    file->AudioLanguages = LanguageList(o.PreferredAudioLanguage);
    file->TsScale = o.InputTsScale;
    o.InputTsScale = {};
    // One record per library stream, discarded ones included, so StreamIndex always equals the
    // library's index.
    for (unsigned i = 0; i < opened->nb_streams; ++i) {
        AVStream* st = opened->streams[i];
        AVCodecParameters* par = st->codecpar;
        TInputStream ist;
        ist.FileIndex = static_cast<int>(m_inputs.size());
        ist.StreamIndex = static_cast<int>(i);
        ist.St = st;
        ist.Type = par->codec_type;
        ist.Cover = (st->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        switch (par->codec_type) {
        case AVMEDIA_TYPE_VIDEO: {
            if (st->disposition & AV_DISPOSITION_ATTACHED_PIC)
                break; // a cover picture says nothing of the video
            // r_frame_rate is used unless its numerator is zero, then the average.
            AVRational rate = st->r_frame_rate.num ? st->r_frame_rate : st->avg_frame_rate;
            // A varying rate shows a base rate far above its average: the average is the
            // rate "as source" means.
            if (st->avg_frame_rate.num && st->avg_frame_rate.den && rate.den
                && ::av_q2d(rate) > 1.2 * ::av_q2d(st->avg_frame_rate))
                rate = st->avg_frame_rate;
            ist.Rate = rate;
            ist.DecoderChoice = decoders[0];
            // VideoDisable wins over VideoDiscard.
            if (o.VideoDisable)
                st->discard = AVDISCARD_ALL;
            else if (o.VideoDiscard)
                st->discard = static_cast<AVDiscard>(o.VideoDiscard);
            break;
        }
        case AVMEDIA_TYPE_AUDIO:
            ist.DecoderChoice = decoders[1];
            if (o.AudioDisable)
                st->discard = AVDISCARD_ALL;
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            ist.DecoderChoice = decoders[2];
            if (o.SubtitleDisable)
                st->discard = AVDISCARD_ALL;
            break;
        case AVMEDIA_TYPE_DATA:
        case AVMEDIA_TYPE_ATTACHMENT:
        case AVMEDIA_TYPE_UNKNOWN:
            break;
        default:
            throw FFmpegException("invalid codec_type");
        }
        file->Streams.push_back(std::move(ist));
    }

    // m_totalDuration ends up as the longest length among the inputs, in microseconds.
    if (opened->duration != AV_NOPTS_VALUE && opened->duration > m_totalDuration)
        m_totalDuration = opened->duration;
    // Only the first input decides whether progress is measured by bytes instead of time.
    if (m_inputs.empty())
        m_progressByBytes = !BelievableLength(opened);
    // Without CopyTs the seek target is taken off so output time starts near zero: offset 0 and
    // target 11,400,000 give -11,400,000.
    file->TsOffset = o.InputTsOffset - (o.CopyTs ? 0 : timestamp);
    if (reopen.Seek)
        file->StartMark = timestamp;
    // The file is numbered in the dump by the position it is about to take in m_inputs.
    if (o.Verbose >= 0)
        lav::av_dump_format(opened, static_cast<int>(m_inputs.size()), name.c_str(), 0);
    file->Ctx = std::move(ctx);
    // The record joins m_inputs only when complete, so its position matches the FileIndex given to
    // its streams above.
    TakeSourceFacts(*file);
    m_inputs.push_back(std::move(file));
    resetNames();
    return true;
}

// Frees what a queued job holds until it runs; does nothing once running or terminated. Inputs are
// parked through ParkInputIO; outputs lose their unopened encoders' private data and, where a part
// file was made, their I/O and that file.
void TCustomFFmpeg::ParkFiles()
{
    if (m_running || m_terminated)
        return;
    for (const auto& in : m_inputs)
        ParkInputIO(in->Ctx.get());
    for (const auto& out : m_outputs) {
        // An encoder's own state (half a megabyte for some) holds only its defaults until the
        // run: its opening makes it again and sets the private options there.
        for (TOutputStream& ost : out->Streams) {
            AVCodecContext* enc = ost.Enc.get();
            // Open encoders are kept, and a context without private data has nothing to free.
            if (enc == nullptr || enc->priv_data == nullptr || lav::avcodec_is_open(enc))
                continue;
            // The private data holds AVOptions values only when the encoder has a private class;
            // av_opt_free releases the strings and dictionaries those hold before the block itself
            // goes.
            if (ost.Encoder != nullptr && ost.Encoder->priv_class != nullptr)
                lav::av_opt_free(enc->priv_data);
            lav::av_freep(&enc->priv_data);
        }
        AVFormatContext* ctx = out->Ctx.get();
        // Outputs with a header written, no file, or written in place keep their I/O.
        if (ctx == nullptr || ctx->pb == nullptr || out->HeaderWritten || (ctx->oformat->flags & AVFMT_NOFILE)
            || out->InPlace)
            continue;
        // Nothing is written before the run: the empty part file goes until then.
        CloseOutputIO(ctx);
        RemovePartFile(out->WriteName);
    }
}

// Undoes ParkFiles and ReleaseInputs before a run: released inputs are opened again, parked ones
// resumed, and any file-writing output whose I/O is absent gets it opened afresh. Each failure
// throws with the file's name.
void TCustomFFmpeg::ResumeFiles()
{
    for (const auto& in : m_inputs) {
        if (in->Closed) {
            ReopenInput(*in);
            continue;
        }
        const int ret = ResumeInputIO(in->Ctx.get());
        // kInputChanged from ResumeInputIO means the file on disk is not the one that was parked.
        if (ret == kInputChanged)
            throw FFmpegException(in->Name + ": the file changed after it was added to the batch");
        if (ret < 0)
            throw FFmpegException(in->Name + ": " + LibraryErrorText(ret));
    }
    for (const auto& out : m_outputs) {
        AVFormatContext* ctx = out->Ctx.get();
        if (ctx == nullptr || ctx->pb != nullptr || (ctx->oformat->flags & AVFMT_NOFILE) || out->InPlace)
            continue;
        RemovePartFile(out->WriteName); // what a killed run left
        const int ret = OpenOutputIO(ctx, out->LibraryName);
        if (ret < 0)
            throw FFmpegException(out->Name + ": " + LibraryErrorText(ret));
    }
}

// Drops the contexts of idle inputs to free memory, keeping in the reopen record the discard state
// of each stream and program and each stream's type and codec id, which ReopenInput compares and
// restores.
void TCustomFFmpeg::ReleaseInputs()
{
    if (m_running || m_terminated)
        return;
    for (const auto& in : m_inputs) {
        AVFormatContext* ctx = in->Ctx.get();
        TInputReopen& reopen = in->Reopen;
        // Only a plain file read through our own I/O can be told again for the same file.
        if (in->Closed || ctx == nullptr || !InputFileIdentity(ctx, reopen.Identity))
            continue;
        reopen.Discards.clear();
        reopen.Streams.clear();
        reopen.ProgramDiscards.clear();
        for (unsigned i = 0; i < ctx->nb_streams; ++i) {
            reopen.Discards.push_back(ctx->streams[i]->discard);
            reopen.Streams.emplace_back(ctx->streams[i]->codecpar->codec_type, ctx->streams[i]->codecpar->codec_id);
        }
        for (unsigned p = 0; p < ctx->nb_programs; ++p)
            reopen.ProgramDiscards.push_back(ctx->programs[p]->discard);
        // The stream records point into the context about to be freed; they get their pointers
        // back from ReopenInput.
        for (TInputStream& ist : in->Streams)
            ist.St = nullptr;
        in->Ctx.reset();
        in->Closed = true;
    }
}

// Opens a released input again and throws the "changed" text if the file is no longer the one
// probed: its identity is checked before and after opening, then the stream count, each stream's
// type and codec, and the program count. The saved discards and seek are then restored.
void TCustomFFmpeg::ReopenInput(TInputFile& in)
{
    TInputReopen& reopen = in.Reopen;
    const auto changed = [&] {
        return FFmpegException(in.Name + ": the file changed after it was added to the batch");
    };
    TFileIdentity now;
    if (!FileIdentityOf(reopen.Identity.Path, now))
        throw FFmpegException(in.Name + ": " + LibraryErrorText(AVERROR(errno)));
    if (!(now == reopen.Identity))
        throw changed();

    AVFormatContext* raw = lav::avformat_alloc_context();
    if (!raw)
        throw FFmpegException("avformat_alloc_context failed");
    Options.Generic.CopyToFormat(raw, AV_OPT_FLAG_DECODING_PARAM);
    raw->interrupt_callback = {&TCustomFFmpeg::InterruptCallback, this};
    raw->video_codec_id = static_cast<AVCodecID>(reopen.CodecIds[0]);
    raw->audio_codec_id = static_cast<AVCodecID>(reopen.CodecIds[1]);
    raw->subtitle_codec_id = static_cast<AVCodecID>(reopen.CodecIds[2]);
    raw->video_codec = reopen.Decoders[0];
    raw->audio_codec = reopen.Decoders[1];
    raw->subtitle_codec = reopen.Decoders[2];
    // The first opening already looked into the packets for their codecs and found what the
    // header says: no second look.
    if (reopen.CodecsFromHeader)
        raw->max_probe_packets = 0;
    TDictionaryPtr params;
    lav::av_dict_copy(InOut(params), reopen.Params.get(), 0);
    int ret = OpenParkableInputContext(&raw, reopen.Identity.Path, LibraryNameOfBytes(reopen.Identity.Path),
                                       reopen.Format, InOut(params));
    if (ret < 0)
        throw FFmpegException(in.Name + ": " + LibraryErrorText(ret));
    TInputContextPtr ctx(raw);
    TFileIdentity opened;
    if (!InputFileIdentity(raw, opened) || !(opened == reopen.Identity))
        throw changed();
    // Probing again gives the stream layout to compare with the saved one.
    ret = lav::avformat_find_stream_info(raw, nullptr);
    if (ret < 0)
        throw FFmpegException(in.Name + ": could not find codec parameters");
    if (raw->nb_streams != reopen.Streams.size() || raw->nb_programs != reopen.ProgramDiscards.size())
        throw changed();
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        const AVCodecParameters* par = raw->streams[i]->codecpar;
        if (par->codec_type != reopen.Streams[i].first || par->codec_id != reopen.Streams[i].second)
            throw changed();
        raw->streams[i]->discard = reopen.Discards[i];
    }
    for (unsigned p = 0; p < raw->nb_programs; ++p)
        raw->programs[p]->discard = reopen.ProgramDiscards[p];
    // The seek result is not checked here, unlike the first opening, which logs a failure.
    if (reopen.Seek)
        lav::av_seek_frame(raw, -1, reopen.SeekTarget, AVSEEK_FLAG_BACKWARD);
    // Each record finds its stream again by its saved index.
    for (TInputStream& ist : in.Streams)
        ist.St = raw->streams[ist.StreamIndex];
    in.Ctx = std::move(ctx);
    in.Closed = false;
}

// Cover pictures do not count as video; any media type outside the known ones throws.
void TCustomFFmpeg::CheckInputKinds(bool& hasVideo, bool& hasAudio, bool& hasSubtitle) const
{
    hasVideo = hasAudio = hasSubtitle = false;
    for (const auto& file : m_inputs)
        for (const TInputStream& ist : file->Streams) {
            switch (ist.Type) {
            case AVMEDIA_TYPE_VIDEO: hasVideo |= !ist.Cover; break;
            case AVMEDIA_TYPE_AUDIO: hasAudio = true; break;
            case AVMEDIA_TYPE_SUBTITLE: hasSubtitle = true; break;
            case AVMEDIA_TYPE_DATA:
            case AVMEDIA_TYPE_ATTACHMENT:
            case AVMEDIA_TYPE_UNKNOWN: break;
            default: throw FFmpegException("invalid codec_type of input file");
            }
        }
}

// Returns -1 with the error text set on a refused file, otherwise the new number of outputs, which
// is the new file's index plus one. Exceptions other than FFmpegException pass to the caller.
int TCustomFFmpeg::OpenOutputFile(const std::string& name)
{
    TOptionState& o = Options.State;
    if (m_outputs.size() >= kMaxFiles) {
        SetError(Format("max output files %d reached", kMaxFiles));
        return -1;
    }
    // The name comparison covers an input and output not yet on disk; SameFile covers other
    // spellings of an existing file.
    for (const auto& in : m_inputs)
        if (in->Name == name || SameFile(in->Name, name)) {
            SetError(Format("Output file '%s' is the same as the input file", name.c_str()));
            return -1;
        }

    const AVOutputFormat* format = nullptr;
    // The forced format name is used up even when it is refused.
    if (!o.FormatName.empty()) {
        format = lav::av_guess_format(o.FormatName.c_str(), nullptr, nullptr);
        std::string wanted = o.FormatName;
        o.FormatName.clear();
        if (!format) {
            SetError(Format("Requested output format '%s' is not a suitable output format", wanted.c_str()));
            return -1;
        }
    } else {
        // With no format named, the output name (its extension) decides.
        format = lav::av_guess_format(nullptr, name.c_str(), nullptr);
        if (!format) {
            SetError(Format("Unable to find a suitable output format for '%s'", name.c_str()));
            return -1;
        }
    }

    auto out = std::make_unique<TOutputFile>();
    out->Ctx.reset(lav::avformat_alloc_context());
    if (!out->Ctx)
        throw FFmpegException("avformat_alloc_context failed");
    AVFormatContext* ctx = out->Ctx.get();
    out->Name = name;
    ctx->oformat = format;
    ctx->interrupt_callback = {&TCustomFFmpeg::InterruptCallback, this};

    // A file is written under a temporary name beside its final one and takes the final
    // name when the run ends, so a failed run never replaces a file that was there before.
    const bool writesFile = !(format->flags & AVFMT_NOFILE);
    out->WriteName = name;
    out->InPlace = IsStreamOutputName(name);
    // A path that does not exist yet is treated as a regular file.
    if (struct stat info {}; writesFile && !out->InPlace && ::stat(name.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            SetError(name + ": " + LibraryErrorText(AVERROR(EISDIR)));
            return -1;
        }
        // A device or a pipe is written where it is: a part file beside it could never take
        // its place (nor should it, /dev/null least of all).
        out->InPlace = !S_ISREG(info.st_mode);
    }
    if (writesFile && !out->InPlace) {
        std::error_code ec;
        // The error code keeps a failing check from throwing; it then reads as false.
        out->FinalExisted = std::filesystem::exists(name, ec);
        out->WriteName = PartFileName(name);
        // A part file of this name is what a killed run left behind.
        RemovePartFile(out->WriteName);
    }
    // The library opens the part file, not the final name.
    out->LibraryName = LibraryNameOfBytes(out->WriteName);
    // The library's own copy of the name, which the context frees with itself.
    ctx->url = lav::av_strdup(out->LibraryName.c_str());

    // The output record owns everything made so far; dropping it frees the streams' encoders,
    // then closes and frees the context.
    auto fail = [&](const std::string& text) {
        SetError(text);
        return -1;
    };

    try {
        // A kind is wanted when copied, when the container has a default codec for it, or when a
        // codec is named; it is then cut to what the inputs hold and what is not disabled. With no
        // inputs only the container and options decide.
        bool useVideo = o.VideoStreamCopy || format->video_codec != AV_CODEC_ID_NONE || !o.VideoCodecName.empty();
        bool useAudio = o.AudioStreamCopy || format->audio_codec != AV_CODEC_ID_NONE || !o.AudioCodecName.empty();
        bool useSubtitle = o.SubtitleStreamCopy || format->subtitle_codec != AV_CODEC_ID_NONE || !o.SubtitleCodecName.empty();
        bool hasInputSubtitle = false;
        if (!m_inputs.empty()) {
            bool hasVideo = false, hasAudio = false, hasSubtitle = false;
            try {
                CheckInputKinds(hasVideo, hasAudio, hasSubtitle);
            } catch (const std::exception& e) {
                return fail(Format("check_audio_video_sub_inputs fail: %s", e.what()));
            }
            useVideo &= hasVideo;
            useAudio &= hasAudio;
            useSubtitle &= hasSubtitle;
            hasInputSubtitle = hasSubtitle;
        }
        useAudio &= !o.AudioDisable;
        useVideo &= !o.VideoDisable;
        useSubtitle &= !o.SubtitleDisable;
        // Without a subtitle codec named, every subtitle track that fits the container.
        std::vector<TSubtitlePlan> subtitles;
        // The plan replaces the single subtitle stream, so useSubtitle is turned off to avoid a
        // second one.
        if (hasInputSubtitle && !o.SubtitleDisable && !o.SubtitleStreamCopy && o.SubtitleCodecName.empty()) {
            subtitles = PlanSubtitles(*format);
            useSubtitle = false;
        }
        const int fileIndex = static_cast<int>(m_outputs.size());
        out->Streams.reserve(3); // grows for "newvideo" and the like
        try {
            if (useVideo)
                NewVideoStream(*out);
        } catch (const std::exception& e) {
            return fail(Format("new_video_stream fail: %s", e.what()));
        }
        try {
            if (useAudio)
                NewAudioStream(*out);
        } catch (const std::exception& e) {
            return fail(Format("new_audio_stream fail: %s", e.what()));
        }
        try {
            if (useSubtitle)
                NewSubtitleStream(*out);
            for (const TSubtitlePlan& plan : subtitles) {
                // NewSubtitleStream reads the codec name and copy flag from the option state, so
                // each plan sets them before its stream is made.
                o.SubtitleCodecName = plan.Codec;
                o.SubtitleStreamCopy = plan.Copy;
                NewSubtitleStream(*out);
                out->Streams.back().Preferred = plan.Source;
            }
        } catch (const std::exception& e) {
            return fail(Format("new_subtitle_stream fail: %s", e.what()));
        }
        try {
            // Music keeps its cover where the container stores one as a picture of the file.
            if (TInputStream* cover = CoverToKeep(*out))
                NewCoverStream(*out, *cover);
            NewAttachmentStreams(*out);
        } catch (const std::exception& e) {
            return fail(Format("new_video_stream fail: %s", e.what()));
        }
        // Streams get their file index only after all are made, including any added by the cover
        // and attachment steps.
        for (auto& ost : out->Streams)
            ost.FileIndex = fileIndex;

        // RecordingTimestamp is seconds since the epoch, written as UTC with zero microseconds:
        // 86400 gives "1970-01-02T00:00:00.000000Z".
        if (o.RecordingTimestamp) {
            char text[32];
            const time_t seconds = static_cast<time_t>(o.RecordingTimestamp);
            struct tm utc {};
            gmtime_r(&seconds, &utc);
            strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &utc);
            lav::av_dict_set(&ctx->metadata, "creation_time", text, 0);
        }
        // av_dict_set with flags 0 overwrites, so walking backwards lets the earliest entry of a
        // repeated key win: [("title","A"), ("title","B")] gives "A". A "creation_time" entry here
        // replaces the one set above.
        for (auto it = o.Metadata.rbegin(); it != o.Metadata.rend(); ++it)
            lav::av_dict_set(&ctx->metadata, it->first.c_str(), it->second.c_str(), 0);
        o.Metadata.clear();

        // Formats flagged AVFMT_NEEDNUMBER (image sequences) need a frame-number pattern in the
        // name, else EDOM.
        if ((format->flags & AVFMT_NEEDNUMBER) && !lav::av_filename_number_test(name.c_str()))
            return fail(LibraryErrorText(AVERROR(EDOM)));
        if (writesFile) {
            // No interrupt callback on writing: a stopped run still finishes its file.
            const int ret = OpenOutputIO(ctx, out->LibraryName);
            if (ret < 0)
                return fail(name + ": " + LibraryErrorText(ret));
        }
        // MuxMaxDelay is in seconds: 0.7 gives 700000 microseconds.
        ctx->max_delay = static_cast<int>(o.MuxMaxDelay * 1000000);
        Options.Generic.CopyToFormat(ctx, AV_OPT_FLAG_ENCODING_PARAM);
        // Stream id mappings apply to this output only.
        o.StreamIdMap = {};
    } catch (const FFmpegException& e) {
        CloseOutputIO(ctx);
        if (writesFile && !out->InPlace)
            RemovePartFile(out->WriteName);
        return fail(e.what());
    }
    m_outputs.push_back(std::move(out));
    return static_cast<int>(m_outputs.size());
}

namespace {

// Whether players of the container show subtitles of that codec copied into it: containers
// made with subtitles in mind (Matroska, MPEG-TS) for the codecs they name, and DVD pictures
// in MPEG programme streams. MP4 could store DVD pictures, but no device shows them.
bool TakesSubtitleCopy(const AVOutputFormat& format, AVCodecID id)
{
    // DVD subtitles may be copied into these program-stream formats even where the container names
    // no subtitle codec.
    static const char* const kProgramStreams[] = {"mpeg", "vob", "dvd", "svcd", "vcd"};
    if (id == AV_CODEC_ID_DVD_SUBTITLE)
        for (const char* name : kProgramStreams)
            if (!std::strcmp(format.name, name))
                return true;
    // Otherwise the container must have a default subtitle codec, and the query must answer 1; a
    // negative answer (unknown) does not count.
    return format.subtitle_codec != AV_CODEC_ID_NONE
        && lav::avformat_query_codec(&format, id, FF_COMPLIANCE_NORMAL) == 1;
}

} // namespace

// Returns one plan per subtitle track kept, in the order of its stream creation: pass 0 takes
// tracks marked default, pass 1 the rest. Discarded tracks and released streams (St null) are
// skipped.
std::vector<TSubtitlePlan> TCustomFFmpeg::PlanSubtitles(const AVOutputFormat& format)
{
    // Every subtitle track that fits, the default ones first. Text becomes text and pictures
    // pictures: the container's own subtitle codec when it is of the track's kind, else for
    // text the first text codec the container holds; failing that the track is copied as it
    // is where the container takes its codec, and left out where it does not.
    std::vector<TSubtitlePlan> plans;
    const AVCodecDescriptor* own = lav::avcodec_descriptor_get(format.subtitle_codec);
    for (int pass = 0; pass < 2; ++pass)
        for (auto& file : m_inputs)
            for (TInputStream& ist : file->Streams) {
                if (ist.Type != AVMEDIA_TYPE_SUBTITLE || ist.St == nullptr || ist.St->discard == AVDISCARD_ALL
                    || ((ist.St->disposition & AV_DISPOSITION_DEFAULT) != 0) != (pass == 0))
                    continue;
                const AVCodecID id = ist.St->codecpar->codec_id;
                const AVCodecDescriptor* from = lav::avcodec_descriptor_get(id);
                // A codec with no descriptor gets kind 0, which matches neither the container's
                // codec nor the text search, leaving only a copy.
                const int kind = from ? from->props & (AV_CODEC_PROP_TEXT_SUB | AV_CODEC_PROP_BITMAP_SUB) : 0;
                if (own && (own->props & kind)) {
                    // An empty codec name without copy: the container's own subtitle codec.
                    plans.push_back({&ist, {}, false});
                    continue;
                }
                const AVCodec* text = nullptr;
                // Candidates are tried in this order, and the first one with an encoder in this
                // build that the container accepts is taken.
                if (kind & AV_CODEC_PROP_TEXT_SUB)
                    for (const AVCodecID candidate : {AV_CODEC_ID_MOV_TEXT, AV_CODEC_ID_WEBVTT, AV_CODEC_ID_ASS, AV_CODEC_ID_SUBRIP}) {
                        const AVCodec* encoder = lav::avcodec_find_encoder(candidate);
                        if (encoder && lav::avformat_query_codec(&format, candidate, FF_COMPLIANCE_NORMAL) == 1) {
                            text = encoder;
                            break;
                        }
                    }
                if (text)
                    plans.push_back({&ist, text->name, false});
                else if (TakesSubtitleCopy(format, id))
                    plans.push_back({&ist, {}, true});
                else
                    FFLogger().LogFmt(this, TLogLevel::llInfo,
                                      "Subtitles #%d.%d (%s) are left out: the %s container cannot hold them",
                                      ist.FileIndex, ist.StreamIndex, lav::avcodec_get_name(id), format.name);
            }
    return plans;
}

// One rate per video stream of every input, in input and stream order; cover pictures are
// included, with Rate as OpenInputFile left it, which it does not set for them.
std::vector<AVRational> TCustomFFmpeg::InputVideoRates() const
{
    std::vector<AVRational> rates;
    for (const auto& file : m_inputs)
        for (const TInputStream& ist : file->Streams)
            if (ist.Type == AVMEDIA_TYPE_VIDEO)
                rates.push_back(ist.Rate);
    return rates;
}

// 'v' adds video and 'a' audio; any other letter adds a subtitle stream. Only the newest output
// gets the stream, and its index is set on it.
void TCustomFFmpeg::AddStreamToLastOutput(char kind)
{
    if (m_outputs.empty())
        throw FFmpegException("At least one output file must be specified");
    TOutputFile& out = *m_outputs.back();
    const int fileIndex = static_cast<int>(m_outputs.size()) - 1;
    if (kind == 'v')
        NewVideoStream(out);
    else if (kind == 'a')
        NewAudioStream(out);
    else
        NewSubtitleStream(out);
    out.Streams.back().FileIndex = fileIndex;
}

void TCustomFFmpeg::AddVideoHook(const std::string& line)
{
    m_hookStage.AddPlugin(line);
}

// The input options go into the option state first, where OpenInputFile reads them; any exception
// becomes the error text and false.
bool TCustomFFmpeg::AddInput(const std::string& name, const TInputOptions* options)
{
    try {
        if (options)
            Options.ApplyInputOptions(*options);
        return OpenInputFile(name);
    } catch (const std::exception& e) {
        SetError(e.what());
        return false;
    }
}

// Options that need the new file's streams wait in the queue until OpenOutputFile has made it,
// then apply to m_outputs.back(); any exception becomes the error text and false.
bool TCustomFFmpeg::AddOutput(const std::string& name, const TOutputOptions* options)
{
    try {
        TOutputOptionQueue queue;
        if (options)
            Options.ApplyOutputOptions(*options, queue);
        if (OpenOutputFile(name) < 0)
            return false;
        if (options) {
            // Set only when options are given; otherwise KeepStopped is left as the new record has
            // it.
            m_outputs.back()->KeepStopped = options->KeepStoppedOutput;
            Options.ApplyNewStreamLines(*options, queue);
        }
        return true;
    } catch (const std::exception& e) {
        SetError(e.what());
        return false;
    }
}
