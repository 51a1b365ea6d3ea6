// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/VideoOutput.h"

#include "avlibs/FFmpegException.h"
#include "avlibs/VectorState.h"
#include "engine/PictureStage.h"
#include "player/AudioOutput.h"
#include "player/PlaybackHost.h"
#include "player/PlayerEngine.h"
#include "player/SubtitleBlend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr std::int64_t kNoStamp = std::numeric_limits<std::int64_t>::min();
// The share of a small A/V offset taken off each picture's delay.
constexpr double kSyncTrim = 0.25;
// Seconds before an exact seek's target from which every picture is decoded again: more than
// any reordering of pictures puts between decoding and showing.
constexpr double kExactSkipMargin = 0.5;

double NowSeconds()
{
    return static_cast<double>(lav::av_gettime()) / 1000000.0;
}

bool Aborted(const TVideoState& playback)
{
    return playback.VideoQueue.AbortRequested();
}

// The graph from the decoder's pictures to YUV 4:2:0 (bicubic), carrying time stamp, byte
// position and sample aspect; with upright, it turns the pictures of a sideways stream upright
// first. Rebuilt when the decoder's size or format, or the turn wanted, changes.
bool BuildGraph(TVideoState& playback, const AVFrame* frame, bool upright)
{
    TPictureGraph graph;
    const TPictureInput input{frame->width, frame->height, frame->format, playback.VideoSt->time_base,
                              frame->sample_aspect_ratio};
    try {
        BuildPictureGraph(graph, input, upright ? playback.VideoOrientation.FilterText() : std::string(),
                          AV_PIX_FMT_YUV420P, SWS_BICUBIC, 1);
    } catch (const FFmpegException&) {
        playback.Graph.reset();
        return false;
    }
    playback.Graph = std::move(graph.Graph);
    playback.InputFilter = graph.Source;
    playback.OutputFilter = graph.Sink;
    playback.GraphWidth = frame->width;
    playback.GraphHeight = frame->height;
    playback.GraphFormat = frame->format;
    playback.GraphUpright = upright;
    return true;
}

// The timing restarts with the first picture queued after a seek numbered serial.
void RestartTiming(TVideoState& playback, int serial)
{
    playback.VideoCurrentPos = -1;
    // A picture stamped 0 takes the running clock; after a seek back to the start that clock
    // must not be the one from before the seek.
    playback.VideoClock = 0;
    playback.LastDtsSeen = kNoStamp;
    playback.LastPtsSeen = kNoStamp;
    playback.FrameLastPts = static_cast<double>(kNoStamp);
    playback.FrameLastDelay = 0;
    playback.FrameTimer = NowSeconds();
    playback.FirstPicture = true;
    playback.SkipFrames = 1;
    playback.SkipFramesIndex = 0;
    playback.PictureSerial = serial;
}

// After a flush packet: the decoder forgets, the timing restarts with the first picture
// queued. The pictures still queued are stale: the refresh drops them by their number while
// the decoding goes on.
void RestartAfterFlush(TVideoState& playback)
{
    lav::avcodec_flush_buffers(playback.VideoDecoder.get());
    WakeRefresh(playback);
    // Read after the flush packet was taken: a newer number means the queue was emptied for a
    // newer seek, whose flush packet comes next, so no picture can carry it too early.
    RestartTiming(playback, playback.FlushSerial);
    std::lock_guard<std::mutex> lock(playback.DecodePositionMutex);
    playback.SentSerial = playback.PictureSerial;
    playback.SentPts = kNoStampSeconds;
    playback.SentDrain = false;
}

// Before sending a packet: takes a seek that goes on from here (see ContinueSerial) in place
// of a flush, and notes the packet as the decoder's position.
void NoteSending(TVideoState& playback, const AVPacket& packet, bool empty)
{
    std::lock_guard<std::mutex> lock(playback.DecodePositionMutex);
    const int next = playback.ContinueSerial;
    if (next != 0 && next == playback.FlushSerial && next != playback.PictureSerial) {
        // Not FlushSerial again: a file seek may have come since, and this packet is from
        // before it.
        RestartTiming(playback, next);
        playback.SentSerial = next;
    }
    if (empty)
        playback.SentDrain = true;
    else if (packet.pts != AV_NOPTS_VALUE)
        playback.SentPts = std::max(playback.SentPts,
                                    static_cast<double>(packet.pts) * av_q2d(playback.VideoSt->time_base));
}

// One decoding step: -1 when the queue is aborted, 1 with a picture to show in frame (its
// pts the chosen time stamp), 0 otherwise.
int DecodeStep(TVideoState& playback, AVFrame* frame, AVPacket* packet)
{
    AVCodecContext* decoder = playback.VideoDecoder.get();
    const int received = lav::avcodec_receive_frame(decoder, frame);
    if (received == 0) {
        const std::int64_t dts = frame->pkt_dts;
        const std::int64_t pts = frame->pts;
        if (dts != AV_NOPTS_VALUE) {
            if (dts <= playback.LastDtsSeen)
                ++playback.FaultyDts;
            playback.LastDtsSeen = dts;
        }
        if (pts != AV_NOPTS_VALUE) {
            if (pts <= playback.LastPtsSeen)
                ++playback.FaultyPts;
            playback.LastPtsSeen = pts;
        }
        if (pts != AV_NOPTS_VALUE
            && (playback.FaultyPts < playback.FaultyDts || dts == AV_NOPTS_VALUE))
            frame->pts = pts;
        else if (dts != AV_NOPTS_VALUE)
            frame->pts = dts;
        else
            frame->pts = 0;
        playback.SkipFramesIndex += 1;
        const float skip = playback.SkipFrames;
        if (playback.SkipFramesIndex >= skip) {
            playback.SkipFramesIndex -= std::max(1.0f, skip);
            return 1;
        }
        lav::av_frame_unref(frame);
        return 0;
    }
    if (playback.VideoQueue.Get(packet, true) < 0)
        return -1;
    if (IsFlushPacket(packet)) {
        packet->data = nullptr;
        RestartAfterFlush(playback);
        return 0;
    }
    // An empty packet (end of file) asks the decoder for the pictures it still holds.
    const bool empty = packet->data == nullptr && packet->size == 0;
    NoteSending(playback, *packet, empty);
    // On the way from the key frame to an exact seek's target, pictures that nothing refers to
    // are not decoded while they are well before the target, and not deblocked once they end
    // before it: they are dropped unseen. Those that others refer to are decoded in full.
    const int exact = playback.ExactSerial;
    const bool stamped =
        exact != 0 && exact == playback.PictureSerial && !empty && packet->pts != AV_NOPTS_VALUE;
    const double timeBase = av_q2d(playback.VideoSt->time_base);
    const double start = stamped ? static_cast<double>(packet->pts) * timeBase : 0.0;
    const double end = start + static_cast<double>(std::max<std::int64_t>(packet->duration, 0)) * timeBase;
    decoder->skip_frame =
        stamped && start < playback.ExactTarget - kExactSkipMargin ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
    decoder->skip_loop_filter =
        stamped && end <= playback.ExactTarget + 1e-6 ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
    if (lav::avcodec_send_packet(decoder, empty ? nullptr : packet) == AVERROR(EAGAIN)) {
        // Cannot happen after a receive asked for input; keep the packet's data anyway.
    }
    lav::av_packet_unref(packet);
    if (empty && !playback.EndReported)
        playback.Player->UpdatePosition();
    return 0;
}

// Queues the picture in the write slot once there is room; -1 when aborted.
int QueuePicture(TVideoState& playback, const AVFrame* picture, double pts, std::int64_t pos)
{
    {
        std::unique_lock<std::mutex> lock(playback.PictureMutex);
        if (playback.PictureCount == 2 && playback.RefreshPending != 1)
            playback.SkipFrames = std::max(0.95f, playback.SkipFrames * 0.95f);
        playback.PictureCond.wait(lock, [&playback] {
            return playback.PictureCount < 2 || Aborted(playback);
        });
        if (Aborted(playback))
            return -1;
    }
    // A new reference to the pixels; only the frame hook, which draws on them, needs a copy.
    TFramePtr copy(lav::av_frame_clone(picture));
    if (copy == nullptr)
        return 0;
    copy->width &= ~1;
    copy->height &= ~1;
    TPlaybackHost& player = *playback.Player;
    if (player.HooksPictures() && lav::av_frame_make_writable(copy.get()) >= 0)
        player.HookPicture(playback, copy.get(),
                           std::llround(pts * 1000000.0) - playback.StartTime);
    std::unique_lock<std::mutex> lock(playback.PictureMutex);
    TVideoPicture& slot = playback.PictureQueue[static_cast<size_t>(playback.PictureWriteIndex)];
    slot.Width = copy->width;
    slot.Height = copy->height;
    slot.SampleAspect = copy->sample_aspect_ratio;
    slot.Turn = playback.GraphUpright ? TPictureOrientation{} : playback.VideoOrientation;
    slot.Frame = std::move(copy);
    slot.Pts = pts;
    slot.Pos = pos;
    slot.Serial = playback.PictureSerial;
    slot.First = playback.FirstPicture;
    playback.PictureWriteIndex = (playback.PictureWriteIndex + 1) % 2;
    // The pictures after a flush are timed from the first one, not from the flush: the
    // decoding from the key frame to a seek's target would make them all late.
    if (playback.FirstPicture)
        playback.FrameTimer = NowSeconds();
    playback.FirstPicture = false;
    slot.TargetClock = ComputeTargetTime(playback, pts);
    ++playback.PictureCount;
    lock.unlock();
    // The refresh sleeps until the first queued picture is due; this may be the first.
    playback.PictureCond.notify_all();
    return 0;
}

int OutputPicture(TVideoState& playback, const AVFrame* picture, double pts, std::int64_t pos)
{
    if (pts != 0)
        playback.VideoClock = pts;
    else
        pts = playback.VideoClock;
    AVRational rate = lav::av_guess_frame_rate(playback.FormatContext.get(), playback.VideoSt,
                                               nullptr);
    const double period = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.04;
    playback.VideoClock = playback.VideoClock + period + picture->repeat_pict * period * 0.5;
    return QueuePicture(playback, picture, pts, pos);
}

void VideoThread(TVideoState& playback)
{
    NameCurrentThread("quobo-video");
    TPlaybackHost& player = *playback.Player;
    TPacketPtr packet(lav::av_packet_alloc());
    TFramePtr decoded(lav::av_frame_alloc());
    TFramePtr filtered(lav::av_frame_alloc());
    for (;;) {
        while (playback.Paused && !Aborted(playback) && playback.SeekWhilePaused == 0
               && playback.OpenPausedCounter == 0)
            std::this_thread::sleep_for(10ms);
        const int step = DecodeStep(playback, decoded.get(), packet.get());
        if (step < 0)
            break;
        if (step == 0)
            continue;
        // An exact seek lands on the picture shown at its target: those decoded on the way
        // from the key frame before it are dropped unseen, before they are converted.
        int exact = playback.ExactSerial;
        if (exact != 0 && exact == playback.PictureSerial) {
            const double timeBase = av_q2d(playback.VideoSt->time_base);
            const double pts = static_cast<double>(decoded->pts) * timeBase;
            const double length = decoded->pkt_duration > 0 ? decoded->pkt_duration * timeBase : 0.0;
            if (pts + length <= playback.ExactTarget + 1e-6) {
                lav::av_frame_unref(decoded.get());
                continue;
            }
            playback.ExactSerial.compare_exchange_strong(exact, 0);
        }
        const bool upright = !playback.VideoOrientation.Upright() && player.HooksPictures();
        if ((playback.Graph == nullptr || decoded->width != playback.GraphWidth
             || decoded->height != playback.GraphHeight || decoded->format != playback.GraphFormat
             || upright != playback.GraphUpright)
            && !BuildGraph(playback, decoded.get(), upright)) {
            player.ReportError("Cannot build the picture conversion graph", false);
            break;
        }
        const int added = lav::av_buffersrc_add_frame(playback.InputFilter, decoded.get());
        lav::av_frame_unref(decoded.get());
        if (added < 0)
            continue;
        const double timeBase = av_q2d(lav::av_buffersink_get_time_base(playback.OutputFilter));
        while (lav::av_buffersink_get_frame(playback.OutputFilter, filtered.get()) >= 0) {
            const double pts =
                filtered->pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(filtered->pts) * timeBase;
            const int queued = OutputPicture(playback, filtered.get(), pts, filtered->pkt_pos);
            lav::av_frame_unref(filtered.get());
            if (queued < 0)
                return;
            // The first picture after a seek is queued: a paused playback waits again. A
            // picture from before the seek, or before a seek requested since, ends nothing.
            int seek = playback.PictureSerial;
            playback.ForceDrop.compare_exchange_strong(seek, 0);
            seek = playback.PictureSerial;
            playback.SeekWhilePaused.compare_exchange_strong(seek, 0);
            if (playback.PictureSerial == playback.FlushSerial)
                player.FrameShownEvent.Set();
            playback.EndReported = 0;
            if (player.Seeking && !playback.SeekRequest)
                player.Seeking = false;
            if (playback.OpenPausedCounter != 0) {
                if (playback.OpenPausedCounter >= 2) {
                    playback.OpenPausedCounter = 0;
                    player.OpenedPaused();
                } else {
                    ++playback.OpenPausedCounter;
                }
            }
        }
    }
}

bool SubtitleAborted(const TVideoState& playback)
{
    return playback.SubtitleQueue.AbortRequested();
}

// Empties the subtitle queue; under SubPictureMutex.
void ClearSubtitles(TVideoState& playback)
{
    for (TSubPicture& slot : playback.SubPictureQueue)
        slot.Subtitle.reset();
    playback.SubPictureCount = 0;
    playback.SubPictureReadIndex = 0;
    playback.SubPictureWriteIndex = 0;
}

void SubtitleThread(TVideoState& playback)
{
    NameCurrentThread("quobo-subtitle");
    TPacketPtr packet(lav::av_packet_alloc());
    for (;;) {
        while (playback.Paused && !SubtitleAborted(playback) && playback.SeekWhilePaused == 0)
            std::this_thread::sleep_for(10ms);
        if (playback.SubtitleQueue.Get(packet.get(), true) < 0)
            break;
        if (IsFlushPacket(packet.get())) {
            packet->data = nullptr;
            lav::avcodec_flush_buffers(playback.SubtitleDecoder.get());
            {
                // Read after the flush packet was taken, as the video thread does.
                std::lock_guard<std::mutex> lock(playback.SubPictureMutex);
                playback.SubtitleSerial = playback.SubtitleFlushSerial;
                ClearSubtitles(playback);
            }
            playback.SubPictureCond.notify_all();
            continue;
        }
        bool stale;
        {
            // A seek while waiting for room: the packet held is from before it.
            std::unique_lock<std::mutex> lock(playback.SubPictureMutex);
            playback.SubPictureCond.wait(lock, [&playback] {
                return playback.SubPictureCount < kSubPictureQueueSize || SubtitleAborted(playback)
                       || playback.SubtitleSerial != playback.SubtitleFlushSerial;
            });
            if (SubtitleAborted(playback)) {
                lav::av_packet_unref(packet.get());
                break;
            }
            stale = playback.SubtitleSerial != playback.SubtitleFlushSerial;
        }
        if (stale) {
            lav::av_packet_unref(packet.get());
            continue;
        }
        const double pts = packet->pts != AV_NOPTS_VALUE
                               ? static_cast<double>(packet->pts) * av_q2d(playback.SubtitleSt->time_base)
                               : 0;
        TSubtitlePtr subtitle(new AVSubtitle{});
        int got = 0;
        const int decoded = lav::avcodec_decode_subtitle2(playback.SubtitleDecoder.get(),
                                                          subtitle.get(), &got, packet.get());
        lav::av_packet_unref(packet.get());
        // Only bitmap subtitles are drawn; text ones are dropped.
        if (decoded < 0 || !got || subtitle->format != 0)
            continue;
        ConvertSubtitlePalettes(*subtitle);
        {
            std::lock_guard<std::mutex> lock(playback.SubPictureMutex);
            // Decoded from a packet taken before a seek that came meanwhile.
            if (playback.SubtitleSerial != playback.SubtitleFlushSerial)
                continue;
            TSubPicture& slot =
                playback.SubPictureQueue[static_cast<size_t>(playback.SubPictureWriteIndex)];
            slot.Pts = pts;
            slot.Subtitle = std::move(subtitle);
            slot.Serial = playback.SubtitleSerial;
            playback.SubPictureWriteIndex = (playback.SubPictureWriteIndex + 1) % kSubPictureQueueSize;
            ++playback.SubPictureCount;
        }
    }
}

// Frees the subtitles whose time is over at the picture of time pts: the first one once the
// picture is after its end, or after the start of the one behind it; also those from before
// the latest seek, and all of them once the stream has closed. Play thread.
void ExpireSubtitles(TVideoState& playback, double pts)
{
    bool freed = false;
    {
        std::lock_guard<std::mutex> lock(playback.SubPictureMutex);
        if (playback.SubtitleStreamChanged) {
            ClearSubtitles(playback);
            playback.SubtitleStreamChanged = false;
            freed = true;
        }
        while (playback.SubPictureCount > 0) {
            TSubPicture& first =
                playback.SubPictureQueue[static_cast<size_t>(playback.SubPictureReadIndex)];
            const TSubPicture& second = playback.SubPictureQueue[static_cast<size_t>(
                (playback.SubPictureReadIndex + 1) % kSubPictureQueueSize)];
            const bool over =
                first.Serial != playback.SubtitleFlushSerial
                || pts > first.Pts + first.Subtitle->end_display_time / 1000.0
                || (playback.SubPictureCount > 1
                    && pts > second.Pts + second.Subtitle->start_display_time / 1000.0);
            if (!over)
                break;
            first.Subtitle.reset();
            playback.SubPictureReadIndex = (playback.SubPictureReadIndex + 1) % kSubPictureQueueSize;
            --playback.SubPictureCount;
            freed = true;
        }
    }
    if (freed)
        playback.SubPictureCond.notify_all();
}

void RefreshThread(TVideoState& playback)
{
    NameCurrentThread("quobo-refresh");
    while (!playback.AbortRequest) {
        if (playback.RefreshPending != 1) {
            playback.RefreshPending = 1;
            playback.Player->PostRefresh(playback);
        }
        std::unique_lock<std::mutex> lock(playback.PictureMutex);
        // The refresh posted runs first: until then the slots still hold what it will take.
        playback.PictureCond.wait_for(lock, 100ms, [&playback] {
            return playback.RefreshPending != 1 || playback.AbortRequest;
        });
        const double due = NextRefreshDue(playback, NowSeconds());
        if (due <= 0)
            continue;
        // Woken early by a picture queued, a slot released, a seek or the end.
        const int count = playback.PictureCount;
        const int serial = playback.FlushSerial;
        playback.PictureCond.wait_for(lock, std::chrono::duration<double>(due), [&] {
            return playback.AbortRequest || playback.PictureCount != count
                   || playback.FlushSerial != serial;
        });
    }
}

void ReleaseReadSlot(TVideoState& playback)
{
    {
        std::lock_guard<std::mutex> lock(playback.PictureMutex);
        playback.PictureReadIndex = (playback.PictureReadIndex + 1) % 2;
        --playback.PictureCount;
    }
    playback.PictureCond.notify_all();
}

} // namespace

double NextRefreshDue(const TVideoState& playback, double now)
{
    if (playback.VideoStream < 0 || (playback.AudioStream >= 0 && playback.AudioDisplayMode != 0))
        return kWaveformPeriod;
    if (playback.PictureCount == 0)
        return kIdleRefreshPeriod;
    const TVideoPicture& first = playback.PictureQueue[static_cast<size_t>(playback.PictureReadIndex)];
    if (first.Serial != playback.FlushSerial)
        return 0;
    return std::clamp(first.TargetClock - now, 0.0, kIdleRefreshPeriod);
}

double ComputeTargetTime(TVideoState& playback, double pts)
{
    double delay = pts - playback.FrameLastPts;
    if (delay <= 0 || delay >= 10)
        delay = playback.FrameLastDelay;
    else
        playback.FrameLastDelay = delay;
    playback.FrameLastPts = pts;
    if (playback.AudioStream >= 0) {
        const double diff = GetVideoClock(playback) - GetMasterClock(playback);
        const double threshold = std::max(0.01, delay);
        if (std::fabs(diff) < 10) {
            if (diff <= -threshold)
                delay = 0;
            else if (diff >= threshold)
                delay = 2 * delay;
            else
                // Within a picture's length: trimmed a quarter at a time, so an offset does not
                // sit there, and the two pictures queued ahead of the one measured do not
                // make the correction swing.
                delay = std::max(0.0, delay + kSyncTrim * diff);
        }
    }
    playback.FrameTimer = playback.FrameTimer + delay;
    return playback.FrameTimer;
}

void VideoRefresh(TVideoState& playback, bool consume)
{
    TPlaybackHost& player = *playback.Player;
    if (playback.VideoStream < 0) {
        if (playback.AudioStream >= 0) {
            VideoDisplay(playback);
            player.UpdatePosition();
        }
        return;
    }
    bool report = true;
    for (;;) {
        int count;
        bool stale = false;
        double target = 0;
        double otherTarget = 0;
        double pts = 0;
        std::int64_t pos = -1;
        bool first = false;
        {
            std::lock_guard<std::mutex> lock(playback.PictureMutex);
            count = playback.PictureCount;
            if (count > 0) {
                const TVideoPicture& slot =
                    playback.PictureQueue[static_cast<size_t>(playback.PictureReadIndex)];
                // Decoded before the latest seek's flush: dropped unseen, whatever the time.
                stale = slot.Serial != playback.FlushSerial;
                target = slot.TargetClock;
                pts = slot.Pts;
                pos = slot.Pos;
                first = slot.First;
                otherTarget =
                    playback.PictureQueue[static_cast<size_t>(1 - playback.PictureReadIndex)]
                        .TargetClock;
            }
        }
        if (count == 0) {
            if (!consume)
                VideoDisplay(playback);
            break;
        }
        if (stale) {
            ReleaseReadSlot(playback);
            report = false;
            continue;
        }
        const double now = NowSeconds();
        if (now < target)
            return;
        playback.VideoCurrentPts = pts;
        playback.VideoCurrentPtsDrift = pts - now;
        playback.VideoCurrentPos = pos;
        const double nextTarget =
            count > 1 ? std::max(otherTarget, target) : target + playback.VideoClock - pts;
        if (now > nextTarget && !playback.IsCaptureDevice) {
            playback.SkipFrames = playback.SkipFrames * 1.05f;
            // Paused, the last picture is kept however late: nothing comes after it (a
            // playback opened paused may start showing long after its pictures were queued).
            // Where a seek lands is shown too, however soon the next picture follows.
            if (!first && (count > 1 || (now > nextTarget + 0.5 && !playback.Paused))) {
                ReleaseReadSlot(playback);
                report = false;
                continue;
            }
        }
        {
            std::lock_guard<std::mutex> lock(playback.PictureMutex);
            TVideoPicture& slot = playback.PictureQueue[static_cast<size_t>(playback.PictureReadIndex)];
            TVideoPicture& shown = playback.ShownPicture;
            if (shown.Frame == nullptr)
                shown.Frame.reset(lav::av_frame_alloc());
            lav::av_frame_unref(shown.Frame.get());
            lav::av_frame_ref(shown.Frame.get(), slot.Frame.get());
            shown.Pts = slot.Pts;
            shown.Pos = slot.Pos;
            shown.Width = slot.Width;
            shown.Height = slot.Height;
            shown.SampleAspect = slot.SampleAspect;
            shown.Turn = slot.Turn;
            shown.TargetClock = slot.TargetClock;
        }
        ExpireSubtitles(playback, pts);
        VideoDisplay(playback);
        if (consume)
            ReleaseReadSlot(playback);
        break;
    }
    if (report)
        player.UpdatePosition();
}

void VideoDisplay(TVideoState& playback)
{
    TPlaybackHost& player = *playback.Player;
    if (playback.AudioStream >= 0 && playback.AudioDisplayMode != 0) {
        player.ShowWaveform(playback);
        return;
    }
    if (playback.VideoStream < 0)
        return;
    TVideoPicture shown;
    {
        std::lock_guard<std::mutex> lock(playback.PictureMutex);
        if (playback.ShownPicture.Frame == nullptr || playback.ShownPicture.Frame->data[0] == nullptr)
            return;
        shown.Frame.reset(lav::av_frame_clone(playback.ShownPicture.Frame.get()));
        shown.Pts = playback.ShownPicture.Pts;
        shown.Pos = playback.ShownPicture.Pos;
        shown.Width = playback.ShownPicture.Width;
        shown.Height = playback.ShownPicture.Height;
        shown.SampleAspect = playback.ShownPicture.SampleAspect;
        shown.Turn = playback.ShownPicture.Turn;
    }
    if (shown.Frame == nullptr)
        return;
    BlendDueSubtitle(playback, shown.Frame, shown.Pts);
    player.ShowPicture(playback, shown);
}

void BlendDueSubtitle(TVideoState& playback, TFramePtr& picture, double pts)
{
    std::shared_ptr<const AVSubtitle> subtitle;
    {
        std::lock_guard<std::mutex> lock(playback.SubPictureMutex);
        if (playback.SubPictureCount == 0)
            return;
        const TSubPicture& first =
            playback.SubPictureQueue[static_cast<size_t>(playback.SubPictureReadIndex)];
        if (first.Serial != playback.SubtitleFlushSerial
            || pts < first.Pts + first.Subtitle->start_display_time / 1000.0)
            return;
        subtitle = first.Subtitle;
    }
    if (subtitle->num_rects == 0)
        return;
    // The picture shares its pixels with the queued slot: blend into a copy of its own.
    if (lav::av_frame_make_writable(picture.get()) < 0)
        return;
    BlendSubtitle(*picture, *subtitle);
}

TFitRect FitPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight,
                    AVRational sampleAspect, float aspectRatio)
{
    TFitRect rect;
    if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return rect;
    float aspect;
    if (aspectRatio < 0) {
        aspect = static_cast<float>(areaWidth) / static_cast<float>(areaHeight);
    } else if (aspectRatio > 0) {
        aspect = aspectRatio;
    } else {
        aspect = sampleAspect.num != 0 && sampleAspect.den != 0
                     ? static_cast<float>(av_q2d(sampleAspect))
                     : 0.0f;
        if (aspect <= 0)
            aspect = 1.0f;
        aspect *= static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    }
    int height = areaHeight;
    int width = static_cast<int>(std::nearbyint(height * aspect)) & ~1;
    if (width > areaWidth) {
        width = areaWidth;
        height = static_cast<int>(std::nearbyint(width / aspect)) & ~1;
    }
    rect.Width = width;
    rect.Height = height;
    rect.X = (areaWidth - width) / 2;
    rect.Y = (areaHeight - height) / 2;
    return rect;
}

void StartVideoThread(TVideoState& playback)
{
    playback.VideoThread = std::thread([&playback] {
        CleanVectorState();
        VideoThread(playback);
    });
}

void StopVideoThread(TVideoState& playback)
{
    {
        std::lock_guard<std::mutex> lock(playback.PictureMutex);
    }
    playback.PictureCond.notify_all();
    if (playback.VideoThread.joinable())
        playback.VideoThread.join();
    playback.Graph.reset();
}

void StartSubtitleThread(TVideoState& playback)
{
    playback.SubtitleThread = std::thread([&playback] {
        CleanVectorState();
        SubtitleThread(playback);
    });
}

void StopSubtitleThread(TVideoState& playback)
{
    {
        std::lock_guard<std::mutex> lock(playback.SubPictureMutex);
        playback.SubtitleStreamChanged = true;
    }
    playback.SubPictureCond.notify_all();
    if (playback.SubtitleThread.joinable())
        playback.SubtitleThread.join();
}

void StartRefreshThread(TVideoState& playback)
{
    playback.RefreshThread = std::thread([&playback] {
        CleanVectorState();
        RefreshThread(playback);
    });
}

void StopRefreshThread(TVideoState& playback)
{
    WakeRefresh(playback);
    if (playback.RefreshThread.joinable())
        playback.RefreshThread.join();
}

void WakeRefresh(TVideoState& playback)
{
    {
        std::lock_guard<std::mutex> lock(playback.PictureMutex);
    }
    playback.PictureCond.notify_all();
}

void RefreshDone(TVideoState& playback)
{
    {
        std::lock_guard<std::mutex> lock(playback.PictureMutex);
        playback.RefreshPending = 0;
    }
    playback.PictureCond.notify_all();
}
