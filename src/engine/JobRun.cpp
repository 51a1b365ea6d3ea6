// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// The run of a job: the packet loop, the progress report, the end of the run and the
// clean-up; starting, stopping and pausing it.

#include "engine/EngineText.h"
#include "engine/FFmpegJob.h"
#include "engine/JobTables.h"
#include "engine/PartFileName.h"
#include "engine/ThreadPriority.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/VectorState.h"
#include "avlibs/MainThread.h"
#include "avlibs/WideFileName.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <filesystem>

// ResetOptions runs FreeJob first, and FreeJob returns at once while the av library entry points
// are not loaded, so constructing an object needs no loaded library.
TCustomFFmpeg::TCustomFFmpeg()
{
    ResetOptions();
}

TCustomFFmpeg::~TCustomFFmpeg()
{
    // A running job is stopped and awaited first, so the job thread no longer touches the files
    // and codecs that FreeJob releases below; both threads are joined before that release.
    StopJob(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_terminateThread.joinable())
        m_terminateThread.join();
    // FreeJob can throw, and a destructor must not let the exception out, so it is only logged.
    try {
        FreeJob();
    } catch (const std::exception& e) {
        FFLogger().Log(this, TLogLevel::llError, e.what());
    }
}

void TCustomFFmpeg::ResetOptions()
{
    // The previous job's files and codecs go before the options are reset; m_totalDuration -1
    // means unknown, as in TProgressInfo::TotalDuration.
    FreeJob();
    Options.ResetOptions();
    m_totalDuration = -1;
    m_progressByBytes = false;
}

double TCustomFFmpeg::SyncInputTime(const TOutputStream& ost) const
{
    // Pts and StartTime count microseconds (AV_TIME_BASE), so the result is seconds: Pts 7,500,000
    // with StartTime 2,500,000 gives 5.0.
    return static_cast<double>(ost.Sync->Pts - Options.State.StartTime) / AV_TIME_BASE;
}

TOutputStream* TCustomFFmpeg::FirstOutputStreamOf(const TInputStream& ist)
{
    // Outputs and their streams are searched in order, so the first stream fed by ist wins;
    // nullptr when no output stream uses it.
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams)
            if (ost.Source == &ist)
                return &ost;
    return nullptr;
}

void TCustomFFmpeg::WaitWhilePaused()
{
    std::unique_lock<std::mutex> lock(m_pauseLock);
    // Besides Resume clearing m_paused, a stop also ends the wait; StopJob calls Resume, whose
    // notify wakes this wait, so a paused job can still be stopped.
    m_pauseChanged.wait(lock, [this] { return !m_paused || Stopping(); });
}

void TCustomFFmpeg::Transcode()
{
    TOptionState& o = Options.State;
    // m_run is cleared so that counts, times and the Prepared flag of an earlier run do not carry
    // over.
    m_run = {};
    ResumeFiles();
    PrepareRun();
    m_run.Prepared = true;
    m_run.StartTime = WallClockMicroseconds();
    m_run.LastReportTime = m_run.StartTime;
    // noPacket marks inputs that answered EAGAIN in this round; they are skipped until any packet
    // is read or every input is waiting.
    std::vector<bool> noPacket(m_inputs.size(), false);
    TPacketPtr pkt(lav::av_packet_alloc());
    if (!pkt)
        throw FFmpegException("Not enough memory");

    while (!Stopping()) {
        WaitWhilePaused();
        if (Stopping())
            break;
        int fileIndex = -1;
        // 1e100 stands for "no candidate yet": any real time is smaller, so the first usable
        // stream always wins.
        double iptsMin = 1e100, optsMin = 1e100;
        bool limitReached = false;
        for (auto& out : m_outputs) {
            for (TOutputStream& ost : out->Streams) {
                if (ost.Cover || ost.Attachment)
                    continue; // comes with the file's first packets, or with none; paces nothing
                const int limit = ost.Type == AVMEDIA_TYPE_VIDEO ? o.MaxVideoFrames
                    : ost.Type == AVMEDIA_TYPE_AUDIO             ? o.MaxAudioFrames
                                                                 : o.MaxDataFrames;
                // One stream reaching its frame limit ends the whole loop, not only that stream.
                if (ost.FrameNumber >= limit) {
                    limitReached = true;
                    break;
                }
                const TInputStream& ist = *ost.Source;
                const int file = ist.FileIndex;
                // An encoded stream's time is SyncOpts in encoder time-base units turned into
                // seconds: SyncOpts 250 at time base 1/25 gives 10.0; a copied stream uses
                // OutTime.
                const double opts = ost.EncodingNeeded ? ost.SyncOpts * ::av_q2d(ost.Enc->time_base) : ost.OutTime;
                const double ipts = static_cast<double>(ist.Pts);
                if (ist.PastRecordingTime || noPacket[file] || m_inputs[file]->Eof)
                    continue;
                // With InputSync the stream with the smallest input Pts picks the file, otherwise
                // the stream furthest behind in output time, which keeps the outputs interleaved.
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
        // No file chosen: when no input was merely waiting, all are finished and the loop ends;
        // otherwise the waiting marks are cleared and the inputs are tried again after 10 ms.
        if (fileIndex < 0) {
            if (std::find(noPacket.begin(), noPacket.end(), true) == noPacket.end())
                break;
            std::fill(noPacket.begin(), noPacket.end(), false);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // The size limit is checked against the write position of the first output file only.
        if (o.LimitFileSize && !m_outputs.empty() && m_outputs[0]->Ctx->pb
            && lav::avio_seek(m_outputs[0]->Ctx->pb, 0, SEEK_CUR) >= o.LimitFileSize)
            break;

        TInputFile& file = *m_inputs[fileIndex];
        const int ret = lav::av_read_frame(file.Ctx.get(), pkt.get());
        // A file that has no packet yet is set aside for this round, so another input can be
        // chosen meanwhile.
        if (ret == AVERROR(EAGAIN)) {
            noPacket[fileIndex] = true;
            continue;
        }
        // Any other read error counts as end of that file; with Shortest the first input to end
        // ends the run.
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
        // Packets of streams outside the list or marked Discard are dropped; the packet is
        // unreferenced because it is reused for the next read.
        if (pkt->stream_index >= static_cast<int>(file.Streams.size()) || file.Streams[pkt->stream_index].Discard) {
            lav::av_packet_unref(pkt.get());
            continue;
        }
        TInputStream& ist = file.Streams[pkt->stream_index];
        const AVRational tb = ist.St->time_base;
        // TsOffset is held in microseconds and is rescaled into the stream's time base: an offset
        // of 2,000,000 at time base 1/90000 adds 180,000.
        const int64_t offset = lav::av_rescale_q(file.TsOffset, AV_TIME_BASE_Q, tb);
        if (pkt->dts != AV_NOPTS_VALUE)
            pkt->dts += offset;
        if (pkt->pts != AV_NOPTS_VALUE)
            pkt->pts += offset;
        // The scale table is indexed modulo kMaxStreams; 0 means no scaling, and the scaling
        // applies after the offset.
        if (const double scale = file.TsScale[pkt->stream_index % kMaxStreams]; scale != 0) {
            if (pkt->dts != AV_NOPTS_VALUE)
                pkt->dts = std::llrint(pkt->dts * scale);
            if (pkt->pts != AV_NOPTS_VALUE)
                pkt->pts = std::llrint(pkt->pts * scale);
        }
        // For formats that declare discontinuous timestamps the offset follows clock jumps, unless
        // CopyTs keeps the timestamps as they come.
        if ((file.Ctx->iformat->flags & AVFMT_TS_DISCONT) && !o.CopyTs)
            FollowClockJump(file, ist, pkt.get());
        // INT64_MAX means no recording limit; av_compare_ts compares across the two time bases,
        // and a packet at or past StartTime + RecordingTime ends that stream's reading.
        if (o.RecordingTime != INT64_MAX && pkt->pts != AV_NOPTS_VALUE
            && lav::av_compare_ts(pkt->pts, tb, o.RecordingTime + o.StartTime, AV_TIME_BASE_Q) >= 0) {
            ist.PastRecordingTime = true;
            lav::av_packet_unref(pkt.get());
            continue;
        }
        // A decode error is fatal only with ExitOnError; otherwise it is logged and the loop goes
        // on with the next packet.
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
        // ProgressInterval is compared with wall-clock microseconds, so reports come at most once
        // per interval.
        if (now - m_run.LastReportTime > ProgressInterval) {
            m_run.LastReportTime = now;
            PrintReport(false, fileIndex);
        }
    }

    // Drain the decoders and, through them, the filters and encoders; pictures first, so
    // that sound padded to the end of the picture knows where that end is.
    for (const bool pictures : {true, false})
        for (auto& file : m_inputs)
            for (TInputStream& ist : file->Streams)
                if (ist.DecodingNeeded && (ist.St->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) == pictures)
                    DecodePacket(ist, nullptr);
    // A stopped run may rightly leave streams empty, so only a run that ended by itself is
    // checked.
    if (!Stopping())
        CheckEveryStreamWritten();
    // Trailers are written before the final report, which reads the first output's size after
    // them.
    FinishOutputFiles();
    PrintReport(true, -1);
    CloseCodecs();
    // m_finished decides in SettleOutputFile whether the part file takes the final name.
    m_finished = !Stopping();
}

// The expected next dts of each stream is kept; when a packet lands more than DtsDeltaThreshold
// seconds from it, or goes back, the file's TsOffset moves so that later packets of every stream
// of that file continue smoothly.
void TCustomFFmpeg::FollowClockJump(TInputFile& file, TInputStream& ist, AVPacket* pkt)
{
    const TOptionState& o = Options.State;
    if (pkt->dts == AV_NOPTS_VALUE)
        return;
    const AVRational tb = ist.St->time_base;
    int64_t dts = lav::av_rescale_q(pkt->dts, tb, AV_TIME_BASE_Q);
    if (ist.NextDts != AV_NOPTS_VALUE) {
        const int64_t delta = dts - ist.NextDts;
        // DtsDeltaThreshold is in seconds: at 10, a delta of 12,000,000 microseconds counts as a
        // jump, one of 3,000,000 does not.
        const bool jump = std::llabs(delta) > static_cast<int64_t>(o.DtsDeltaThreshold * AV_TIME_BASE);
        bool back = dts + 1 < ist.LastDts;
        // The first sound packet after a jump another stream already followed: it may begin a
        // little before the sound's previous packets ended (each recording's sound and pictures
        // start a frame or so apart). Moving the offset again would open a gap in the pictures;
        // decoded sound drops the part it repeats on its way to the encoder. A copied packet
        // must not go back in time, so a copied stream still moves the offset, as do pictures
        // (a picture that went back would be dropped).
        constexpr int64_t kSpliceOverlap = AV_TIME_BASE / 10;
        // ist.Splice differing from file.Splices means this stream has not seen a packet since the
        // latest offset move; kSpliceOverlap allows 100 ms of overlap.
        if (back && !jump && ist.Splice != file.Splices && ist.LastDts - dts < kSpliceOverlap
            && ist.St->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            bool copied = false;
            for (const auto& out : m_outputs)
                for (const TOutputStream& ost : out->Streams)
                    copied = copied || (ost.Source == &ist && ost.StreamCopy);
            back = copied;
        }
        // Subtracting delta makes this packet's dts land on NextDts: NextDts 5,000,000 and dts
        // 65,000,000 give delta 60,000,000, so the offset drops by 60 s and the packet is shifted
        // by that much in its own time base.
        if (jump || back) {
            file.TsOffset -= delta;
            ++file.Splices;
            if (o.Verbose >= 3)
                FFLogger().LogFmt(this, TLogLevel::llVerbose, "timestamp discontinuity %" PRId64 ", new offset= %" PRId64,
                                  delta, file.TsOffset);
            const int64_t shift = lav::av_rescale_q(delta, AV_TIME_BASE_Q, tb);
            pkt->dts -= shift;
            if (pkt->pts != AV_NOPTS_VALUE)
                pkt->pts -= shift;
            dts = lav::av_rescale_q(pkt->dts, tb, AV_TIME_BASE_Q);
        }
    }
    // The splice count seen is recorded so that a later packet of this stream can tell whether it
    // came after the latest offset move.
    ist.Splice = file.Splices;
    // The expected next dts needs a duration: the packet's own, else frame_size / sample_rate for
    // sound (1024 at 48000 Hz gives 21,333), else one frame at the average rate (25 fps gives
    // 40,000), else 0.
    int64_t duration = 0;
    const AVCodecParameters* par = ist.St->codecpar;
    if (pkt->duration > 0)
        duration = lav::av_rescale_q(pkt->duration, tb, AV_TIME_BASE_Q);
    else if (par->codec_type == AVMEDIA_TYPE_AUDIO && par->sample_rate > 0 && par->frame_size > 0)
        duration = static_cast<int64_t>(AV_TIME_BASE) * par->frame_size / par->sample_rate;
    else if (par->codec_type == AVMEDIA_TYPE_VIDEO && ist.St->avg_frame_rate.num && ist.St->avg_frame_rate.den)
        duration = lav::av_rescale_q(1, {ist.St->avg_frame_rate.den, ist.St->avg_frame_rate.num}, AV_TIME_BASE_Q);
    ist.LastDts = dts;
    ist.NextDts = ist.LastDts + duration;
}

// The first stream that wrote no packet and is not excused throws, naming the output and the input
// stream that fed it.
void TCustomFFmpeg::CheckEveryStreamWritten() const
{
    const TOptionState& o = Options.State;
    for (const auto& out : m_outputs)
        for (const TOutputStream& ost : out->Streams) {
            // A subtitle track may rightly stay empty; a frame limit of 0 asks for nothing. A
            // first pass may give its statistics alone (the VP9 and AV1 encoders do). A cover
            // the file did not hand over again is missed, not a failure.
            const int limit = ost.Type == AVMEDIA_TYPE_VIDEO ? o.MaxVideoFrames
                : ost.Type == AVMEDIA_TYPE_AUDIO             ? o.MaxAudioFrames
                                                             : 0;
            if (ost.PacketsWritten > 0 || ost.PassLogBytes > 0 || limit <= 0 || ost.Cover || ost.Attachment)
                continue;
            throw FFmpegException(Format("Output stream #%d.%d (%s) received no frame from input stream #%d.%d",
                                         ost.FileIndex, ost.Index, MediaTypeName(ost.Type), ost.Source->FileIndex,
                                         ost.Source->StreamIndex));
        }
}

void TCustomFFmpeg::FinishOutputFiles()
{
    for (auto& out : m_outputs) {
        // TrailerWritten is set before the call, so a failing trailer is not tried again by
        // FreeJob.
        if (!out->HeaderWritten || out->TrailerWritten)
            continue;
        out->TrailerWritten = true;
        const int ret = lav::av_write_trailer(out->Ctx.get());
        if (ret < 0)
            throw FFmpegException(out->Name + ": " + LibraryErrorText(ret));
    }
}

void TCustomFFmpeg::CloseCodecs()
{
    // Encoders and decoders are freed under the codec lock; a second call finds them already
    // empty.
    std::lock_guard<TCodecLock> lock(CodecLock());
    for (auto& out : m_outputs)
        for (TOutputStream& ost : out->Streams)
            ost.Enc.reset();
    for (auto& file : m_inputs)
        for (TInputStream& ist : file->Streams)
            ist.Dec.reset();
}

// The report takes the first output's size and the smallest positive output time, hands a
// TProgressInfo to the Progress handler, or else logs the text line.
void TCustomFFmpeg::PrintReport(bool last, int fileIndex)
{
    const TOptionState& o = Options.State;
    int64_t size = 0;
    if (!m_outputs.empty() && m_outputs[0]->Ctx->pb) {
        // When the size is unknown (negative), the current write position stands in.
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
            if (ost.Cover)
                continue; // one picture, no time
            if (ost.Type == AVMEDIA_TYPE_VIDEO) {
                const float q = ost.StreamCopy ? -1.0f : ost.LastQuality;
                // Only the first video stream fills frame, fps and quality; each further video
                // stream adds just its quantiser to the line.
                if (!haveVideo) {
                    haveVideo = true;
                    // Until a first video frame is written, only the final report goes out.
                    if (ost.FrameNumber < 1 && !last)
                        return;
                    const double elapsed = (WallClockMicroseconds() - m_run.StartTime) / 1e6;
                    info.FrameNumber = ost.FrameNumber;
                    // fps is rounded and stays 0 within the first second: 250 frames after 9.8 s
                    // gives 25.5 + 0.5, so 26.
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
    // 1e10 left means no stream had a time; the 0.01 s floor keeps the division finite. 1,250,000
    // bytes over 10 s gives 1000 kbit/s.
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
    // The total is extrapolated from the share of the first input read: 30 s written after 250 of
    // 1000 MB read gives 120 s; min keeps that share at most one, and the final report takes the
    // time written.
    if (m_progressByBytes && !m_inputs.empty() && m_inputs.front()->Ctx && m_inputs.front()->Ctx->pb) {
        // The length the time written so far stands for, at the share of the input read.
        AVIOContext* pb = m_inputs.front()->Ctx->pb;
        const int64_t read = lav::avio_seek(pb, 0, SEEK_CUR), whole = lav::avio_size(pb);
        if (last)
            info.TotalDuration = info.CurrentDuration;
        else if (read > 0 && whole > 0)
            info.TotalDuration = static_cast<int64_t>(static_cast<double>(info.CurrentDuration) * whole / std::min(read, whole));
    }
    if (Callbacks.Progress) {
        Callbacks.Progress(info);
        CleanVectorState(); // the handler may have run Qt code here
    }
    else if (o.Verbose >= 0)
        FFLogger().Log(this, TLogLevel::llVerbose, line);
    // The muxing overhead is the file size beyond the stream bytes, as a percentage of them.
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
    // Without the loaded library there is nothing to free.
    if (!lav::avformat_free_context)
        return;
    m_hookStage.Clear();
    // Codecs close under the codec lock, before the trailers.
    CloseCodecs();
    std::string keptNote;
    // The stop note is cleared so that an earlier run's note does not stay when this run wrote no
    // part file.
    m_stopNote.clear();
    for (auto& out : m_outputs) {
        AVFormatContext* ctx = out->Ctx.get();
        // Outputs that were never opened for writing have nothing to finish or settle.
        if (!ctx || !ctx->pb)
            continue;
        // The trailer makes what was written playable, also after a stop or an error.
        if (out->HeaderWritten && !out->TrailerWritten) {
            out->TrailerWritten = true;
            lav::av_write_trailer(ctx);
        }
        // The file is closed before it takes its final name.
        CloseOutputIO(ctx);
        SettleOutputFile(*out, keptNote);
    }
    m_outputs.clear();
    m_inputs.clear();
    m_vstats.reset();
    // The note reaches m_lastError only after an error.
    if (!keptNote.empty() && m_error)
        m_lastError += keptNote;
}

namespace {

// A name beside path that no file has: "<stem>_(<tag>)<ext>", then "<stem>_(<tag>_1)<ext>", ...
std::filesystem::path FreeNameBeside(const std::filesystem::path& path, const std::string& tag)
{
    // errors are ignored and symlink_status is used, so a link, even a dangling one, counts as a
    // taken name: "film.mkv" with "partial" tries "film_(partial).mkv", then
    // "film_(partial_1).mkv".
    std::error_code ec;
    for (int i = 0;; ++i) {
        const std::string suffix = i == 0 ? tag : tag + "_" + std::to_string(i);
        std::filesystem::path candidate = path;
        candidate.replace_filename(path.stem().string() + "_(" + suffix + ")" + path.extension().string());
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            return candidate;
    }
}

} // namespace

// The part file's fate follows the outcome: empty or after an error it is removed; with the final
// name held by something other than a regular file it stays; after a stop it moves beside the
// final name or is removed; after a finished run it takes the final name.
void TCustomFFmpeg::SettleOutputFile(TOutputFile& out, std::string& note)
{
    // Only the job's own part file is ever removed or renamed. An output written in place (a
    // pipe, a device) or by the format itself (no file of ours) stays as it is, and so does a
    // part file's name that no longer holds a file of ours.
    if (out.InPlace || out.WriteName == out.Name || out.WriteName != PartFileName(out.Name))
        return;
    std::error_code ec;
    // symlink_status keeps a link at the part name from being followed; anything but a regular
    // file is left alone.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(out.WriteName, ec)))
        return;
    const auto written = std::filesystem::file_size(out.WriteName, ec);
    // A part file whose size cannot be read, or that is empty, holds nothing worth keeping.
    if (ec || written == 0) {
        RemovePartFile(out.WriteName);
        return;
    }
    if (m_error) {
        // A failed run's output is unfinished: it never takes the final name.
        RemovePartFile(out.WriteName);
        note = " (the unfinished output was removed"
            + (out.FinalExisted ? "; the existing file " + out.Name + " was kept)" : std::string(")"));
        return;
    }
    // What took the final name during the run and is no regular file is not replaced.
    const std::filesystem::file_status final = std::filesystem::status(out.Name, ec);
    if (std::filesystem::exists(final) && !std::filesystem::is_regular_file(final)) {
        note = " (the output stays in " + out.WriteName + ": " + out.Name + " is not a regular file)";
        return;
    }
    if (!m_finished) {
        // A stopped run's output is unfinished: it never takes the final name, which a later
        // run or a file manager would take for a finished file. Its playable part goes beside
        // it under a name that says so, or away.
        const std::string existing = out.FinalExisted ? "the existing file " + out.Name + " was kept; " : std::string();
        if (!out.KeepStopped) {
            RemovePartFile(out.WriteName);
            m_stopNote = existing + "the unfinished output was removed";
            return;
        }
        const std::filesystem::path kept = FreeNameBeside(out.Name, "partial");
        std::filesystem::rename(out.WriteName, kept, ec);
        if (ec) {
            RemovePartFile(out.WriteName);
            m_stopNote = existing + "the stopped output was removed";
        } else {
            m_stopNote = existing + "the stopped output is in " + kept.string();
        }
        return;
    }
    // std::filesystem::rename replaces a regular file at the final name; on failure the output
    // stays under its part name and the note says why.
    std::filesystem::rename(out.WriteName, out.Name, ec);
    if (ec)
        note = " (the output stays in " + out.WriteName + ": " + ec.message() + ")";
}

// Each step has its own try, so a failure in one still lets the later ones run and DoTerminate is
// always reached; m_error is set before FreeJob, which SettleOutputFile reads.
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
    // The flags change before the handler runs, so the handler sees the run as over.
    m_running = false;
    m_terminated = true;
    if (Callbacks.Terminate)
        Callbacks.Terminate();
}

bool TCustomFFmpeg::Start(bool threaded, TThreadPriority priority)
{
    // After a run has terminated, Start returns false.
    if (m_running || m_terminated)
        return false;
    // A refused start still frees the job, records the error and fires the Terminate handler, as
    // an ended run would.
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
        // m_runDone is cleared before the run starts, so StopJob waits for this run and not for an
        // earlier one.
        std::lock_guard<std::mutex> lock(m_doneLock);
        m_runDone = false;
    }
    auto body = [this] {
        RunJob();
        std::lock_guard<std::mutex> lock(m_doneLock);
        m_runDone = true;
        m_doneChanged.notify_all();
    };
    // Unthreaded, the run and its Terminate handler finish in the caller before Start returns
    // true.
    if (!threaded) {
        body();
        return true;
    }
    // An earlier finished thread is joined first; assigning to a joinable std::thread would call
    // std::terminate.
    if (m_thread.joinable())
        m_thread.join();
    m_thread = std::thread([body, priority] {
        CleanVectorState(); // inherited from the thread that made this one
        SetCurrentThreadName("quobo-job");
        ApplyThreadPriority(priority);
        body();
    });
    return true;
}

void TCustomFFmpeg::StopJob(bool wait)
{
    m_stopRequested = true;
    // Resume wakes a paused loop so that it can see the stop.
    Resume();
    if (!wait)
        return;
    auto done = [this] {
        std::lock_guard<std::mutex> lock(m_doneLock);
        return m_runDone;
    };
    // Called from the job's own thread, for example from a handler, it must not wait for itself.
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id())
        return;
    // The main thread waits through WaitPumping, since handlers may need the main thread while the
    // run ends.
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
    // A running job is stopped, and its own end fires the Terminate handler.
    if (m_running) {
        StopJob(wait);
        return;
    }
    if (m_terminated)
        return;
    if (m_terminateThread.joinable())
        m_terminateThread.join();
    // Without a run, the Terminate handler fires on a thread of its own; m_terminateDone is the
    // flag the main thread's wait watches.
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
    // Nothing to join when no thread exists, or when called from that thread itself.
    if (!m_terminateThread.joinable() || m_terminateThread.get_id() == std::this_thread::get_id())
        return;
    if (IsMainThread())
        WaitPumping([this] { return m_terminateDone.load(); });
    m_terminateThread.join();
}

void TCustomFFmpeg::Pause()
{
    std::lock_guard<std::mutex> lock(m_pauseLock);
    // Only the flag is set: the loop stops at its next WaitWhilePaused, after the current packet;
    // no notify is needed because waiters only wait while paused.
    m_paused = true;
}

void TCustomFFmpeg::Resume()
{
    {
        std::lock_guard<std::mutex> lock(m_pauseLock);
        m_paused = false;
    }
    // Waiters are notified after the lock is released, so they do not wake into a held mutex.
    m_pauseChanged.notify_all();
}

bool TCustomFFmpeg::Paused() const
{
    std::lock_guard<std::mutex> lock(m_pauseLock);
    return m_paused;
}
