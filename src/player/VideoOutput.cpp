// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/VideoOutput.h"

#include "player/AudioOutput.h"
#include "player/PlaybackHost.h"
#include "player/PlayerEngine.h"

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

double NowSeconds()
{
    return static_cast<double>(lav::av_gettime()) / 1000000.0;
}

enum class TWaitResult { wrShow, wrDrop, wrAbort };

// Waits until the picture at pts is due against the master clock. A seek that starts
// meanwhile drops it; a pause holds it, except for the first picture after a seek or an
// opening made while paused.
TWaitResult WaitUntilDue(TVideoState& playback, double pts, bool& dropping)
{
    double lastMaster = -1;
    int stalled = 0;
    for (;;) {
        if (playback.AbortRequest || playback.VideoQueue.AbortRequested())
            return TWaitResult::wrAbort;
        if (playback.ForceDrop) {
            playback.ForceDrop = 0;
            dropping = true;
        }
        if (dropping)
            return TWaitResult::wrDrop;
        if (playback.Paused) {
            if (playback.SeekWhilePaused || playback.OpenPausedCounter > 0)
                return TWaitResult::wrShow;
            std::this_thread::sleep_for(10ms);
            continue;
        }
        const double master = GetMasterClock(playback);
        const double due = pts - master;
        if (due <= 0)
            return TWaitResult::wrShow;
        // A master clock that stands still while playing (the sound has ended before the
        // pictures) must not hold the pictures back.
        if (master == lastMaster) {
            if (++stalled > 20)
                return TWaitResult::wrShow;
        } else {
            stalled = 0;
            lastMaster = master;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(due, 0.01)));
    }
}

void VideoThread(TVideoState& playback)
{
    NameCurrentThread("quobo-video");
    TPlaybackHost& player = *playback.Player;
    AVCodecContext* decoder = playback.VideoDecoder.get();
    const AVRational timeBase = playback.VideoSt->time_base;
    TPacketPtr packet(lav::av_packet_alloc());
    TFramePtr frame(lav::av_frame_alloc());
    bool dropping = false;
    bool restartClock = true;
    for (;;) {
        if (playback.VideoQueue.Get(packet.get(), true) < 0)
            break;
        if (IsFlushPacket(packet.get())) {
            packet->data = nullptr;
            lav::avcodec_flush_buffers(decoder);
            playback.FirstAfterFlush = 1;
            playback.ForceDrop = 0;
            dropping = false;
            restartClock = true;
            continue;
        }
        // An empty packet asks the decoder for the pictures it still holds.
        const bool drain = packet->data == nullptr && packet->size == 0;
        lav::avcodec_send_packet(decoder, drain ? nullptr : packet.get());
        lav::av_packet_unref(packet.get());
        while (lav::avcodec_receive_frame(decoder, frame.get()) == 0) {
            double pts = playback.VideoClock;
            if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
                pts = static_cast<double>(frame->best_effort_timestamp) * av_q2d(timeBase);
            playback.VideoClock = pts;
            if (playback.AudioStream < 0 && restartClock && !playback.Paused) {
                // Without sound the pictures keep their own clock from the first one on.
                playback.VideoCurrentPtsDrift = pts - NowSeconds();
                restartClock = false;
            }
            const TWaitResult wait = WaitUntilDue(playback, pts, dropping);
            if (wait == TWaitResult::wrAbort) {
                lav::av_frame_unref(frame.get());
                return;
            }
            if (wait == TWaitResult::wrShow) {
                const double now = NowSeconds();
                playback.VideoCurrentPts = pts;
                playback.VideoCurrentPtsDrift = pts - now;
                playback.FrameTimer = now;
                player.ShowPicture(playback, frame.get(), pts);
                if (playback.OpenPausedCounter > 0)
                    playback.OpenPausedCounter = 0;
                playback.SeekWhilePaused = 0;
                player.Seeking = false;
                player.FrameShownEvent.Set();
                player.UpdatePosition();
            }
            lav::av_frame_unref(frame.get());
        }
    }
}

void SubtitleThread(TVideoState& playback)
{
    NameCurrentThread("quobo-subtitle");
    TPacketPtr packet(lav::av_packet_alloc());
    for (;;) {
        if (playback.SubtitleQueue.Get(packet.get(), true) < 0)
            break;
        if (IsFlushPacket(packet.get())) {
            packet->data = nullptr;
            lav::avcodec_flush_buffers(playback.SubtitleDecoder.get());
            continue;
        }
        AVSubtitle subtitle{};
        int got = 0;
        if (lav::avcodec_decode_subtitle2(playback.SubtitleDecoder.get(), &subtitle, &got,
                                          packet.get())
                >= 0
            && got)
            lav::avsubtitle_free(&subtitle);
        lav::av_packet_unref(packet.get());
    }
}

} // namespace

void StartVideoThread(TVideoState& playback)
{
    playback.VideoThread = std::thread([&playback] { VideoThread(playback); });
}

void StopVideoThread(TVideoState& playback)
{
    if (playback.VideoThread.joinable())
        playback.VideoThread.join();
}

void StartSubtitleThread(TVideoState& playback)
{
    playback.SubtitleThread = std::thread([&playback] { SubtitleThread(playback); });
}

void StopSubtitleThread(TVideoState& playback)
{
    if (playback.SubtitleThread.joinable())
        playback.SubtitleThread.join();
}

void StartRefreshThread(TVideoState& /*playback*/) {}

void StopRefreshThread(TVideoState& playback)
{
    if (playback.RefreshThread.joinable())
        playback.RefreshThread.join();
}
