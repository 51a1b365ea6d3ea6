// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// The run of a job: preparation of the streams, the packet loop, the progress report, the
// end of the run and the clean-up.

#include "engine/EngineText.h"
#include "engine/FFmpegJob.h"
#include "engine/JobTables.h"
#include "engine/ThreadPriority.h"
#include "engine/libs/FFmpegException.h"
#include "engine/libs/FFmpegLogger.h"
#include "engine/libs/MainThread.h"
#include "engine/libs/WideFileName.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <filesystem>

TCustomFFmpeg::TCustomFFmpeg()
{
    ResetOptions();
}

TCustomFFmpeg::~TCustomFFmpeg()
{
    StopJob(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_terminateThread.joinable())
        m_terminateThread.join();
    try {
        FreeJob();
    } catch (const std::exception& e) {
        FFLogger().Log(this, TLogLevel::llError, e.what());
    }
}

void TCustomFFmpeg::ResetOptions()
{
    FreeJob();
    Options.ResetOptions();
    m_totalDuration = -1;
}

double TCustomFFmpeg::SyncInputTime(const TOutputStream& ost) const
{
    return static_cast<double>(ost.Sync->Pts - Options.State.StartTime) / AV_TIME_BASE;
}

void TCustomFFmpeg::DumpMapping()
{
    const TOptionState& o = Options.State;
    for (size_t i = 0; i < m_outputs.size(); ++i)
        lav::av_dump_format(m_outputs[i]->Ctx, static_cast<int>(i), m_outputs[i]->Name.c_str(), 1);
    if (o.Verbose < 0)
        return;
    FFLogger().Log(this, TLogLevel::llVerbose, "Stream mapping:");
    for (const auto& out : m_outputs)
        for (const TOutputStream& ost : out->Streams) {
            if (!ost.Source)
                continue;
            FFLogger().LogFmt(this, TLogLevel::llVerbose, "  Stream #%d.%d -> #%d.%d (%s)",
                              ost.Source->FileIndex, ost.Source->StreamIndex, ost.FileIndex, ost.Index,
                              MediaTypeName(ost.Type));
            if (ost.Sync != ost.Source)
                FFLogger().LogFmt(this, TLogLevel::llVerbose, " [sync #%d.%d (%s)]", ost.Sync->FileIndex,
                                  ost.Sync->StreamIndex, MediaTypeName(ost.Sync->St->codecpar->codec_type));
        }
}

void TCustomFFmpeg::PrepareRun()
{
    TOptionState& o = Options.State;
    const int64_t now = WallClockMicroseconds();
    for (auto& file : m_inputs) {
        file->Eof = false;
        for (TInputStream& ist : file->Streams) {
            ist.Discard = true;
            ist.DecodingNeeded = false;
            ist.NextPts = AV_NOPTS_VALUE;
            ist.Pts = 0;
            ist.IsStart = true;
            ist.PastRecordingTime = false;
            ist.StartWallClock = now;
        }
    }

    int streamCount = 0;
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        if (m_outputs[i]->Streams.empty()) {
            lav::av_dump_format(m_outputs[i]->Ctx, static_cast<int>(i), m_outputs[i]->Name.c_str(), 1);
            throw FFmpegException(Format("Output file #%d does not contain any stream", static_cast<int>(i)));
        }
        streamCount += static_cast<int>(m_outputs[i]->Streams.size());
    }
    if (!o.StreamMaps.empty() && static_cast<int>(o.StreamMaps.size()) != streamCount)
        throw FFmpegException("Number of stream maps must match number of output streams");
    auto inputStream = [this](int file, int stream) -> TInputStream* {
        if (file < 0 || file >= InputCount() || stream < 0
            || stream >= static_cast<int>(m_inputs[file]->Streams.size()))
            return nullptr;
        return &m_inputs[file]->Streams[stream];
    };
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
                if (source->St->codecpar->codec_type != ost.Type) {
                    DumpMapping();
                    throw FFmpegException(Format("Codec type mismatch for mapping #%d.%d (%s) -> #%d.%d (%s)",
                                                 map.File, map.Stream,
                                                 MediaTypeName(source->St->codecpar->codec_type), ost.FileIndex,
                                                 ost.Index, MediaTypeName(ost.Type)));
                }
            } else {
                // The library's own choice of a file's best stream of that kind comes first.
                int bestScore = -1;
                TInputStream* last = nullptr;
                for (auto& file : m_inputs) {
                    const int best = lav::av_find_best_stream(file->Ctx.get(), ost.Type, -1, -1, nullptr, 0);
                    for (TInputStream& ist : file->Streams) {
                        if (ist.St->codecpar->codec_type != ost.Type || ist.St->discard == AVDISCARD_ALL)
                            continue;
                        last = &ist;
                        if (!ist.Discard)
                            continue;
                        const int score = ist.StreamIndex == best ? 1 : 0;
                        if (score > bestScore) {
                            bestScore = score;
                            source = &ist;
                        }
                    }
                }
                if (!source && !o.ProgramId)
                    source = last;
                if (!source) {
                    DumpMapping();
                    throw FFmpegException(Format("Could not find input stream matching output stream #%d.%d (%s)",
                                                 ost.FileIndex, ost.Index, MediaTypeName(ost.Type)));
                }
            }
            source->Discard = false;
            ost.Source = source;
            ost.Sync = sync ? sync : source;
        }

    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams) {
            lav::av_dict_copy(&ost.St->metadata, ost.Source->St->metadata, AV_DICT_DONT_OVERWRITE);
            ost.St->disposition = ost.Source->St->disposition;
            if (ost.StreamCopy)
                SetUpStreamCopy(ost);
            else
                SetUpEncoding(ost);
        }

    OpenEncoders();
    OpenDecoders();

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

    WriteHeaders();
    DumpMapping();
}

void TCustomFFmpeg::SetUpStreamCopy(TOutputStream& ost)
{
    const TOptionState& o = Options.State;
    const AVCodecParameters* in = ost.Source->St->codecpar;
    AVCodecParameters* par = ost.St->codecpar;
    const uint32_t tag = par->codec_tag;
    const AVRational sar = par->sample_aspect_ratio;
    if (in->extradata_size > INT32_MAX - 8)
        throw FFmpegException("icodec.extradata_size is invalid (too large)");
    if (lav::avcodec_parameters_copy(par, in) < 0)
        throw FFmpegException("av_mallocz fail");
    const AVOutputFormat* format = m_outputs[ost.FileIndex]->Ctx->oformat;
    // The muxer picks its own tag unless one was asked for or the format has no tag table.
    par->codec_tag = tag ? tag : (format->codec_tag ? 0 : in->codec_tag);
    ost.St->time_base = ost.Source->St->time_base;
    switch (in->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        if (Callbacks.VideoFrame)
            throw FFmpegException("-vcodec copy and CustomHook are incompatible (frames are not decoded)");
        if (!o.VideoHooks.empty())
            throw FFmpegException("-vcodec copy and -vhook are incompatible (frames are not decoded)");
        if (PreviewOn())
            throw FFmpegException("-vcodec copy and PostHooks are incompatible (frames are not decoded)");
        if (sar.num) {
            par->sample_aspect_ratio = sar;
            ost.St->sample_aspect_ratio = sar;
        }
        break;
    case AVMEDIA_TYPE_AUDIO:
        if (o.AudioVolume != 256)
            throw FFmpegException("-acodec copy and -vol are incompatible (frames are not decoded)");
        if ((par->block_align == 1 && par->codec_id == AV_CODEC_ID_MP3) || par->codec_id == AV_CODEC_ID_AC3)
            par->block_align = 0;
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        break;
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
        if (enc->pix_fmt == AV_PIX_FMT_NONE)
            throw FFmpegException("Video pixel format is unknown, stream cannot be encoded");
        const AVCodecParameters* in = ost.Source->St->codecpar;
        const int croppedW = in->width - ost.CropLeft - ost.CropRight;
        const int croppedH = in->height - ost.CropTop - ost.CropBottom;
        ost.Resample = croppedW != enc->width || croppedH != enc->height || in->format != enc->pix_fmt
            || !o.VideoFilters.empty();
        ConfigureFilters(ost, nullptr);
        break;
    }
    case AVMEDIA_TYPE_SUBTITLE:
        break;
    default:
        throw FFmpegException("invalid codec_type of output stream");
    }
    ost.Source->DecodingNeeded = true;
    ost.EncodingNeeded = true;

    if (enc->flags & (AV_CODEC_FLAG_PASS1 | AV_CODEC_FLAG_PASS2)) {
        std::string logName = (o.PassLogFileName.empty() ? std::string("ffmpeg2pass") : o.PassLogFileName)
            + Format("-%d.log", ost.GlobalIndex);
        if (logName.size() > 1023)
            logName.resize(1023);
        if (enc->flags & AV_CODEC_FLAG_PASS1) {
            ost.PassLog = std::fopen(logName.c_str(), "wb");
            if (!ost.PassLog)
                throw FFmpegException(Format("Cannot write log file %s for pass-1 encoding", logName.c_str()));
        } else {
            FILE* f = std::fopen(logName.c_str(), "rb");
            if (!f)
                throw FFmpegException(Format(
                    "Cannot read file: Error reading log file \"%s\" for pass-2 encoding", logName.c_str()));
            std::string text;
            char buffer[65536];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                text.append(buffer, n);
            std::fclose(f);
            enc->stats_in = static_cast<char*>(lav::av_malloc(text.size() + 1));
            if (!enc->stats_in)
                throw FFmpegException(Format(
                    "Could not allocate file buffer: Error reading log file \"%s\" for pass-2 encoding",
                    logName.c_str()));
            std::memcpy(enc->stats_in, text.c_str(), text.size() + 1);
        }
    }
}

void TCustomFFmpeg::OpenEncoders()
{
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams) {
            if (!ost.EncodingNeeded)
                continue;
            AVCodecContext* enc = ost.Enc.get();
            if (!ost.Encoder) {
                DumpMapping();
                FFLogger().LogFmt(this, TLogLevel::llError, "Encoder (codec id %d) not found for output stream #%d.%d (%s)",
                                  enc->codec_id, ost.FileIndex, ost.Index, MediaTypeName(ost.Type));
                throw FFmpegException(Format("Encoder (codec id %d) not found for output stream #%d.%d (%s)",
                                             enc->codec_id, ost.FileIndex, ost.Index, MediaTypeName(ost.Type)));
            }
            TDictionary options(Options.Generic.CodecPrivateOptions());
            int ret = 0;
            {
                std::lock_guard<TCodecLock> lock(CodecLock());
                ret = lav::avcodec_open2(enc, ost.Encoder, &options);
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
            m_run.ExtraBytes += enc->extradata_size;
            if (lav::avcodec_parameters_from_context(ost.St->codecpar, enc) < 0)
                throw FFmpegException("Not enough memory");
            ost.St->time_base = enc->time_base;
            // What the encoder tells the muxer beside the parameters (buffer sizes, ...).
            for (int i = 0; i < enc->nb_coded_side_data; ++i) {
                const AVPacketSideData& side = enc->coded_side_data[i];
                uint8_t* data = lav::av_stream_new_side_data(ost.St, side.type, side.size);
                if (!data)
                    throw FFmpegException("Not enough memory");
                std::memcpy(data, side.data, side.size);
            }
            if (ost.Type == AVMEDIA_TYPE_AUDIO) {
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
                const AVBitStreamFilter* filter = lav::av_bsf_get_by_name(spec.Name.c_str());
                AVBSFContext* bsf = nullptr;
                if (!filter || lav::av_bsf_alloc(filter, &bsf) < 0)
                    throw FFmpegException(Format("Unknown bitstream filter %s", spec.Name.c_str()));
                TBsfContextPtr owned(bsf);
                lav::avcodec_parameters_copy(bsf->par_in, ost.St->codecpar);
                bsf->time_base_in = ost.St->time_base;
                if (!spec.Args.empty())
                    lav::av_set_options_string(bsf->priv_data ? bsf : nullptr, spec.Args.c_str(), "=", ":");
                const int ret = lav::av_bsf_init(bsf);
                if (ret < 0)
                    throw FFmpegException(Format("%s failed for stream %d: %s", spec.Name.c_str(), ost.Index,
                                                 LibraryErrorText(ret).c_str()));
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
            dec->thread_count = 0;
            const int typeFlag = par->codec_type == AVMEDIA_TYPE_VIDEO ? AV_OPT_FLAG_VIDEO_PARAM
                : par->codec_type == AVMEDIA_TYPE_AUDIO                ? AV_OPT_FLAG_AUDIO_PARAM
                                                                       : AV_OPT_FLAG_SUBTITLE_PARAM;
            Options.Generic.CopyToCodec(dec, par->codec_type, typeFlag | AV_OPT_FLAG_DECODING_PARAM);
            int ret = 0;
            {
                std::lock_guard<TCodecLock> lock(CodecLock());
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
        TDictionary options(Options.Generic.FormatPrivateOptions());
        const AVClass* priv = out.Ctx->oformat->priv_class;
        auto hasOption = [priv](const char* name) {
            return priv && lav::av_opt_find(const_cast<AVClass**>(&priv), name, nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
        };
        if (hasOption("preload") && !lav::av_dict_get(options.get(), "preload", nullptr, 0))
            lav::av_dict_set_int(&options, "preload", static_cast<int64_t>(o.MuxPreload * 1000000), 0);
        if (o.LoopOutput >= 0 && hasOption("loop"))
            lav::av_dict_set_int(&options, "loop", o.LoopOutput, 0);
        const int ret = lav::avformat_write_header(out.Ctx, &options);
        if (ret < 0) {
            DumpMapping();
            const std::string text = Format("Could not write header for output file #%d (incorrect codec parameters ?)",
                                            static_cast<int>(i));
            FFLogger().Log(this, TLogLevel::llError, text + ": " + LibraryErrorText(ret));
            throw FFmpegException(text);
        }
        out.HeaderWritten = true;
    }
}

TOutputStream* TCustomFFmpeg::FirstOutputStreamOf(const TInputStream& ist)
{
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams)
            if (ost.Source == &ist)
                return &ost;
    return nullptr;
}

void TCustomFFmpeg::WaitWhilePaused()
{
    std::unique_lock<std::mutex> lock(m_pauseLock);
    m_pauseChanged.wait(lock, [this] { return !m_paused || Stopping(); });
}

void TCustomFFmpeg::Transcode()
{
    TOptionState& o = Options.State;
    m_run = {};
    PrepareRun();
    m_run.Prepared = true;
    m_run.StartTime = WallClockMicroseconds();
    m_run.LastReportTime = m_run.StartTime;
    std::vector<bool> noPacket(m_inputs.size(), false);
    TPacketPtr pkt(lav::av_packet_alloc());
    if (!pkt)
        throw FFmpegException("Not enough memory");

    while (!Stopping()) {
        WaitWhilePaused();
        if (Stopping())
            break;
        int fileIndex = -1;
        double iptsMin = 1e100, optsMin = 1e100;
        bool limitReached = false;
        for (auto& out : m_outputs) {
            for (TOutputStream& ost : out->Streams) {
                const int limit = ost.Type == AVMEDIA_TYPE_VIDEO ? o.MaxVideoFrames
                    : ost.Type == AVMEDIA_TYPE_AUDIO             ? o.MaxAudioFrames
                                                                 : o.MaxDataFrames;
                if (ost.FrameNumber >= limit) {
                    limitReached = true;
                    break;
                }
                const TInputStream& ist = *ost.Source;
                const int file = ist.FileIndex;
                const double opts = ost.EncodingNeeded ? ost.SyncOpts * ::av_q2d(ost.Enc->time_base) : ost.OutTime;
                const double ipts = static_cast<double>(ist.Pts);
                if (ist.PastRecordingTime || noPacket[file] || m_inputs[file]->Eof)
                    continue;
                if (o.InputSync ? ipts < iptsMin : opts < optsMin) {
                    iptsMin = ipts;
                    optsMin = opts;
                    fileIndex = file;
                }
            }
            if (limitReached)
                break;
        }
        if (limitReached)
            break;
        if (fileIndex < 0) {
            if (std::find(noPacket.begin(), noPacket.end(), true) == noPacket.end())
                break;
            std::fill(noPacket.begin(), noPacket.end(), false);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (o.LimitFileSize && !m_outputs.empty() && m_outputs[0]->Ctx->pb
            && lav::avio_seek(m_outputs[0]->Ctx->pb, 0, SEEK_CUR) >= o.LimitFileSize)
            break;

        TInputFile& file = *m_inputs[fileIndex];
        const int ret = lav::av_read_frame(file.Ctx.get(), pkt.get());
        if (ret == AVERROR(EAGAIN)) {
            noPacket[fileIndex] = true;
            continue;
        }
        if (ret < 0) {
            file.Eof = true;
            if (o.Shortest)
                break;
            continue;
        }
        std::fill(noPacket.begin(), noPacket.end(), false);
        if (o.DoPktDump)
            lav::av_pkt_dump_log2(nullptr, AV_LOG_DEBUG, pkt.get(), o.DoHexDump,
                                  file.Ctx->streams[pkt->stream_index]);
        if (pkt->stream_index >= static_cast<int>(file.Streams.size()) || file.Streams[pkt->stream_index].Discard) {
            lav::av_packet_unref(pkt.get());
            continue;
        }
        TInputStream& ist = file.Streams[pkt->stream_index];
        const AVRational tb = ist.St->time_base;
        const int64_t offset = lav::av_rescale_q(file.TsOffset, AV_TIME_BASE_Q, tb);
        if (pkt->dts != AV_NOPTS_VALUE)
            pkt->dts += offset;
        if (pkt->pts != AV_NOPTS_VALUE)
            pkt->pts += offset;
        if (const double scale = file.TsScale[pkt->stream_index % kMaxStreams]; scale != 0) {
            if (pkt->dts != AV_NOPTS_VALUE)
                pkt->dts = std::llrint(pkt->dts * scale);
            if (pkt->pts != AV_NOPTS_VALUE)
                pkt->pts = std::llrint(pkt->pts * scale);
        }
        if (pkt->dts != AV_NOPTS_VALUE && ist.NextPts != AV_NOPTS_VALUE
            && (file.Ctx->iformat->flags & AVFMT_TS_DISCONT) && !o.CopyTs) {
            const int64_t pktDts = lav::av_rescale_q(pkt->dts, tb, AV_TIME_BASE_Q);
            const int64_t delta = pktDts - ist.NextPts;
            if (std::llabs(delta) > static_cast<int64_t>(o.DtsDeltaThreshold * AV_TIME_BASE) || pktDts + 1 < ist.Pts) {
                file.TsOffset -= delta;
                if (o.Verbose >= 3)
                    FFLogger().LogFmt(this, TLogLevel::llVerbose, "timestamp discontinuity %" PRId64 ", new offset= %" PRId64,
                                      delta, file.TsOffset);
                const int64_t shift = lav::av_rescale_q(delta, AV_TIME_BASE_Q, tb);
                pkt->dts -= shift;
                if (pkt->pts != AV_NOPTS_VALUE)
                    pkt->pts -= shift;
            }
        }
        if (o.RecordingTime != INT64_MAX && pkt->pts != AV_NOPTS_VALUE
            && lav::av_compare_ts(pkt->pts, tb, o.RecordingTime + o.StartTime, AV_TIME_BASE_Q) >= 0) {
            ist.PastRecordingTime = true;
            lav::av_packet_unref(pkt.get());
            continue;
        }
        if (DecodePacket(ist, pkt.get()) < 0) {
            const std::string text = Format("Error while decoding stream #%d.%d (%s)", ist.FileIndex,
                                            ist.StreamIndex, MediaTypeName(ist.St->codecpar->codec_type));
            if (o.ExitOnError)
                throw FFmpegException(text);
            if (o.Verbose >= 0)
                FFLogger().Log(this, TLogLevel::llVerbose, text);
        }
        lav::av_packet_unref(pkt.get());
        const int64_t now = WallClockMicroseconds();
        if (now - m_run.LastReportTime > ProgressInterval) {
            m_run.LastReportTime = now;
            PrintReport(false, fileIndex);
        }
    }

    // Drain the decoders and, through them, the filters and encoders.
    for (auto& file : m_inputs)
        for (TInputStream& ist : file->Streams)
            if (ist.DecodingNeeded)
                DecodePacket(ist, nullptr);
    FinishOutputFiles();
    PrintReport(true, -1);
    CloseCodecs();
    m_finished = !Stopping();
}

void TCustomFFmpeg::FinishOutputFiles()
{
    for (auto& out : m_outputs) {
        if (!out->HeaderWritten || out->TrailerWritten)
            continue;
        out->TrailerWritten = true;
        const int ret = lav::av_write_trailer(out->Ctx);
        if (ret < 0)
            throw FFmpegException(out->Name + ": " + LibraryErrorText(ret));
    }
}

void TCustomFFmpeg::CloseCodecs()
{
    std::lock_guard<TCodecLock> lock(CodecLock());
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams) {
            if (ost.Enc && ost.Enc->stats_in) {
                lav::av_freep(&ost.Enc->stats_in);
            }
            ost.Enc.reset();
        }
    for (auto& file : m_inputs)
        for (TInputStream& ist : file->Streams)
            ist.Dec.reset();
}

void TCustomFFmpeg::PrintReport(bool last, int fileIndex)
{
    const TOptionState& o = Options.State;
    int64_t size = 0;
    if (!m_outputs.empty() && m_outputs[0]->Ctx->pb) {
        size = lav::avio_size(m_outputs[0]->Ctx->pb);
        if (size < 0)
            size = lav::avio_seek(m_outputs[0]->Ctx->pb, 0, SEEK_CUR);
    }
    TProgressInfo info;
    std::string line;
    bool haveVideo = false;
    double time = 1e10;
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams) {
            if (ost.Type == AVMEDIA_TYPE_VIDEO) {
                const float q = ost.StreamCopy ? -1.0f : ost.LastQuality;
                if (!haveVideo) {
                    haveVideo = true;
                    if (ost.FrameNumber < 1 && !last)
                        return;
                    const double elapsed = (WallClockMicroseconds() - m_run.StartTime) / 1e6;
                    info.FrameNumber = ost.FrameNumber;
                    info.FPS = elapsed > 1 ? static_cast<int>(ost.FrameNumber / elapsed + 0.5) : 0;
                    info.Quality = q;
                    line += Format("frame=%5d fps=%3d q=%3.1f ", info.FrameNumber, info.FPS, q);
                    if (last)
                        line += "L";
                } else {
                    line += Format("q=%2.1f ", q);
                }
            }
            const double t = ost.EncodingNeeded ? ost.SyncOpts * ::av_q2d(ost.Enc->time_base) : ost.OutTime;
            if (t > 0 && t < time)
                time = t;
        }
    if (time >= 1e10)
        time = 0;
    time = std::max(time, 0.01);
    const double bitrate = size * 8 / time / 1000;
    line += Format("size=%8.0fkB time=%0.2f bitrate=%6.1fkbits/s", size / 1024.0, time, bitrate);
    if (m_run.DupFrames || m_run.DropFrames)
        line += Format(" dup=%d drop=%d", m_run.DupFrames, m_run.DropFrames);
    info.FileIndex = last ? -1 : fileIndex;
    info.BitRate = static_cast<float>(bitrate);
    info.CurrentSize = size;
    info.CurrentDuration = static_cast<int64_t>(time * 1000000);
    info.TotalDuration = m_totalDuration;
    if (Callbacks.Progress)
        Callbacks.Progress(info);
    else if (o.Verbose >= 0)
        FFLogger().Log(this, TLogLevel::llVerbose, line);
    if (last && o.Verbose >= 0) {
        const double sum = static_cast<double>(m_run.VideoBytes + m_run.AudioBytes + m_run.ExtraBytes);
        FFLogger().LogFmt(this, TLogLevel::llVerbose,
                          "video:%1.0fkB audio:%1.0fkB global headers:%1.0fkB muxing overhead %f%%",
                          m_run.VideoBytes / 1024.0, m_run.AudioBytes / 1024.0, m_run.ExtraBytes / 1024.0,
                          sum > 0 ? (size - sum) * 100.0 / sum : 0.0);
    }
}

void TCustomFFmpeg::FreeJob()
{
    if (!lav::avformat_free_context)
        return;
    m_hookStage.Clear();
    std::string keptNote;
    for (auto& out : m_outputs) {
        AVFormatContext* ctx = out->Ctx;
        for (TOutputStream& ost : out->Streams) {
            if (ost.PassLog)
                std::fclose(ost.PassLog);
            ost.PassLog = nullptr;
            ost.Bsfs.clear();
            ost.Graph.reset();
            ost.Swr.reset();
            ost.Fifo.reset();
            ost.AudioFrame.reset();
            ost.Filtered.reset();
            lav::av_channel_layout_uninit(&ost.SwrInLayout);
            if (ost.ConvData[0])
                lav::av_freep(&ost.ConvData[0]);
        }
        {
            std::lock_guard<TCodecLock> lock(CodecLock());
            for (TOutputStream& ost : out->Streams)
                ost.Enc.reset();
        }
        if (ctx->pb) {
            // The trailer makes what was written playable, also after a stop or an error.
            if (out->HeaderWritten && !out->TrailerWritten) {
                out->TrailerWritten = true;
                lav::av_write_trailer(ctx);
            }
            CloseOutputIO(ctx);
            std::error_code ec;
            const auto written = std::filesystem::file_size(out->WriteName, ec);
            if (out->WriteName != out->Name) {
                if (ec || written == 0) {
                    std::filesystem::remove(out->WriteName, ec);
                } else if (m_error && out->FinalExisted) {
                    std::filesystem::remove(out->WriteName, ec);
                    keptNote = " (the existing file " + out->Name + " was kept)";
                } else {
                    std::filesystem::rename(out->WriteName, out->Name, ec);
                    if (ec)
                        keptNote = " (the output stays in " + out->WriteName + ": " + ec.message() + ")";
                }
            } else if (!ec && written == 0) {
                std::filesystem::remove(out->Name, ec);
            }
        }
        lav::avformat_free_context(ctx);
        out->Ctx = nullptr;
    }
    m_outputs.clear();
    {
        std::lock_guard<TCodecLock> lock(CodecLock());
        for (auto& file : m_inputs)
            for (TInputStream& ist : file->Streams)
                ist.Dec.reset();
    }
    m_inputs.clear();
    if (m_vstats) {
        std::fclose(m_vstats);
        m_vstats = nullptr;
    }
    if (!keptNote.empty() && m_error)
        m_lastError += keptNote;
}

void TCustomFFmpeg::RunJob()
{
    m_finished = false;
    try {
        Transcode();
    } catch (const std::exception& e) {
        FFLogger().Log(this, TLogLevel::llQuiet, e.what());
        m_lastError = e.what();
        m_error = true;
    }
    try {
        CloseCodecs();
    } catch (const std::exception& e) {
        FFLogger().Log(this, TLogLevel::llQuiet, e.what());
    }
    try {
        FreeJob();
    } catch (const std::exception& e) {
        FFLogger().Log(this, TLogLevel::llQuiet, e.what());
    }
    try {
        DoTerminate();
    } catch (const std::exception& e) {
        FFLogger().Log(this, TLogLevel::llQuiet, e.what());
    }
}

void TCustomFFmpeg::DoTerminate()
{
    m_running = false;
    m_terminated = true;
    if (Callbacks.Terminate)
        Callbacks.Terminate();
}

bool TCustomFFmpeg::Start(bool threaded, TThreadPriority priority)
{
    if (m_running || m_terminated)
        return false;
    auto refuse = [this](const char* text) {
        FreeJob();
        m_lastError = text;
        m_error = true;
        FFLogger().Log(this, TLogLevel::llQuiet, text);
        DoTerminate();
        return false;
    };
    if (m_outputs.empty())
        return refuse("At least one output file must be specified");
    if (m_inputs.empty())
        return refuse("At least one input file must be specified");
    m_running = true;
    m_stopRequested = false;
    m_finished = false;
    {
        std::lock_guard<std::mutex> lock(m_doneLock);
        m_runDone = false;
    }
    auto body = [this] {
        RunJob();
        std::lock_guard<std::mutex> lock(m_doneLock);
        m_runDone = true;
        m_doneChanged.notify_all();
    };
    if (!threaded) {
        body();
        return true;
    }
    if (m_thread.joinable())
        m_thread.join();
    m_thread = std::thread([body, priority] {
        SetCurrentThreadName("quobo-job");
        ApplyThreadPriority(priority);
        body();
    });
    return true;
}

void TCustomFFmpeg::StopJob(bool wait)
{
    m_stopRequested = true;
    Resume();
    if (!wait)
        return;
    auto done = [this] {
        std::lock_guard<std::mutex> lock(m_doneLock);
        return m_runDone;
    };
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id())
        return;
    if (IsMainThread()) {
        WaitPumping(done);
    } else {
        std::unique_lock<std::mutex> lock(m_doneLock);
        m_doneChanged.wait(lock, [this] { return m_runDone; });
    }
    if (m_thread.joinable())
        m_thread.join();
}

void TCustomFFmpeg::TerminateJob(bool wait)
{
    if (m_running) {
        StopJob(wait);
        return;
    }
    if (m_terminated)
        return;
    if (m_terminateThread.joinable())
        m_terminateThread.join();
    m_terminateDone = false;
    m_terminateThread = std::thread([this] {
        SetCurrentThreadName("quobo-terminate");
        DoTerminate();
        m_terminateDone = true;
    });
    if (wait) {
        // The handler may call into the main thread: keep it running meanwhile.
        if (IsMainThread())
            WaitPumping([this] { return m_terminateDone.load(); });
        m_terminateThread.join();
    }
}

void TCustomFFmpeg::WaitForTerminateThread()
{
    if (!m_terminateThread.joinable() || m_terminateThread.get_id() == std::this_thread::get_id())
        return;
    if (IsMainThread())
        WaitPumping([this] { return m_terminateDone.load(); });
    m_terminateThread.join();
}

void TCustomFFmpeg::Pause()
{
    std::lock_guard<std::mutex> lock(m_pauseLock);
    m_paused = true;
}

void TCustomFFmpeg::Resume()
{
    {
        std::lock_guard<std::mutex> lock(m_pauseLock);
        m_paused = false;
    }
    m_pauseChanged.notify_all();
}

bool TCustomFFmpeg::Paused() const
{
    std::lock_guard<std::mutex> lock(m_pauseLock);
    return m_paused;
}
