// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/PlayerEngine.h"

#include "avlibs/Format.h"
#include "avlibs/MainThread.h"
#include "avlibs/PictureOrientation.h"
#include "avlibs/VectorState.h"
#include "avlibs/WideFileName.h"
#include "platform/FileNames.h"
#include "player/AudioOutput.h"
#include "player/PlaybackHost.h"
#include "player/VideoOutput.h"
#include "probe/ProbeText.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <thread>

using namespace std::chrono_literals;

TVideoState::~TVideoState()
{
    if (lav::av_channel_layout_uninit != nullptr)
        lav::av_channel_layout_uninit(&AudioSourceLayout);
}

namespace {

std::string NameOf(const TVideoState& playback)
{
    return NativeFileName(playback.FileName); // bytes, as the engine's messages carry them
}

double NowSeconds()
{
    return static_cast<double>(lav::av_gettime()) / 1000000.0;
}

// The stream the read thread plays for a media type: the library's choice, else the first of
// that type. The library prefers a stream flagged "default" (what the file's author asked
// for), then the one with the most frames examined during probing, the earlier on a tie.
int ChooseStream(AVFormatContext* context, AVMediaType type)
{
    const int best = lav::av_find_best_stream(context, type, -1, -1, nullptr, 0);
    if (best >= 0)
        return best;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (context->streams[i]->codecpar->codec_type == type)
            return static_cast<int>(i);
    return -1;
}

// Key frames read ahead of the video decoder that are kept for ContinueToTarget.
constexpr size_t kMaxKeyFramesKept = 1024;

// How far before an exact seek's target the video decoder must stand for the seek to go on
// from there: what it has taken in may already be decoded and queued under the old number.
constexpr double kContinueMargin = 0.5;

// An exact seek ahead within the group of pictures the video decoder is in: no key frame has
// been read between what the decoder has taken in and the target, so going on decoding from
// there (the pictures nothing refers to skipped, as after a file seek) is less work than
// decoding again from the key frame before the target. Takes the seek and returns true when
// so; the file, the queues and the decoders stay as they are.
bool ContinueToTarget(TVideoState& playback, int serial, double target)
{
    if (playback.VideoStream < 0 || playback.ExactSerial != serial || !playback.ReadKnown
        || playback.ReadPts < target || (playback.SeekFlags & AVSEEK_FLAG_BYTE))
        return false;
    TPlaybackHost& player = *playback.Player;
    {
        std::lock_guard<std::mutex> lock(playback.DecodePositionMutex);
        if (playback.SentSerial != playback.FlushSerial || playback.SentDrain
            || playback.SentPts == kNoStampSeconds || playback.SentPts > target - kContinueMargin)
            return false;
        for (const double key : playback.ReadKeyFrames)
            if (key > playback.SentPts && key <= target)
                return false;
        // As for a file seek: reset before the number changes, or the seek's own picture
        // could be reported before the reset.
        player.FrameShownEvent.Reset();
        playback.ContinueSerial = serial;
        playback.FlushSerial = serial;
        playback.ForceDrop = serial;
    }
    WakeRefresh(playback); // the queued pictures are stale now
    if (playback.AudioStream >= 0)
        playback.AudioExact = true;
    return true;
}

void PerformSeek(TVideoState& playback, bool& endOfFile)
{
    TPlaybackHost& player = *playback.Player;
    AVFormatContext* context = playback.FormatContext.get();
    const std::int64_t target = playback.SeekPos;
    const std::int64_t relative = playback.SeekRel;
    const int flags = playback.SeekFlags;
    const int serial = playback.SeekSerial;
    const std::int64_t lower =
        relative > 0 ? target - relative + 2 : std::numeric_limits<std::int64_t>::min();
    const std::int64_t upper =
        relative < 0 ? target - relative - 2 : std::numeric_limits<std::int64_t>::max();

    if (relative == 0 && ContinueToTarget(playback, serial, static_cast<double>(target) / AV_TIME_BASE)) {
        playback.EofLogged = 0;
        playback.EofReached = 0;
        playback.SeekRequest = 0;
        player.SeekDoneEvent.Set();
        return;
    }
    int result = lav::avformat_seek_file(context, -1, lower, target, upper, flags);
    if (result < 0)
        result = lav::av_seek_frame(context, -1, target, flags);
    if (result < 0)
        result = lav::av_seek_frame(context, -1, target, flags ^ AVSEEK_FLAG_BACKWARD);

    if (result < 0) {
        // Nothing new is coming: the pictures already queued stay valid.
        player.ReportError(NameOf(playback) + ": error while seeking", false);
        // No picture comes for this seek: a paused playback stays where it is.
        int waiting = serial;
        playback.SeekWhilePaused.compare_exchange_strong(waiting, 0);
        if (playback.VideoStream >= 0)
            player.FrameShownEvent.Set();
    } else {
        playback.ReadPts = kNoStampSeconds;
        playback.ReadKeyFrames.clear();
        playback.ReadKnown = true;
        if (playback.AudioStream >= 0) {
            playback.AudioQueue.Flush();
            playback.AudioExact = playback.ExactSerial == serial;
            playback.AudioQueue.Put(&player.FlushPacket);
        }
        if (playback.SubtitleStream >= 0) {
            // Numbered once the queue is empty, as the video below; a subtitle thread waiting
            // for room wakes and drops the packet from before the seek that it holds.
            playback.SubtitleQueue.Flush();
            {
                std::lock_guard<std::mutex> lock(playback.SubPictureMutex);
                playback.SubtitleFlushSerial = serial;
            }
            playback.SubPictureCond.notify_all();
            playback.SubtitleQueue.Put(&player.FlushPacket);
        }
        if (playback.VideoStream >= 0) {
            // Numbered once the queue is empty: whoever reads the new number can take no
            // packet from before this seek any more. Reset before the flush packet goes out,
            // or the seek's own picture could be reported before the reset.
            playback.VideoQueue.Flush();
            player.FrameShownEvent.Reset();
            playback.FlushSerial = serial;
            playback.ForceDrop = serial;
            WakeRefresh(playback); // the queued pictures are stale now
            playback.VideoQueue.Put(&player.FlushPacket);
        }
    }
    playback.EofLogged = 0;
    playback.EofReached = 0;
    playback.SeekRequest = 0;
    // Cleared before the event: whoever waited for it reads the flag next.
    if (playback.VideoStream < 0)
        player.Seeking = false;
    player.SeekDoneEvent.Set();
    endOfFile = false;
}

// Sleeps for the given time on the read thread, or less when a seek or the abort comes.
void ReadNap(TVideoState& playback, std::chrono::milliseconds time)
{
    std::unique_lock<std::mutex> lock(playback.ReadNapMutex);
    playback.ReadNapCond.wait_for(lock, time, [&playback] {
        return playback.SeekRequest.load() != 0 || playback.AbortRequest.load() != 0;
    });
}

void WakeReadThread(TVideoState& playback)
{
    // Notified under the lock: whoever takes the lock next (the close that ends the playback
    // and frees the state among them) comes after this call has left the condition.
    std::lock_guard<std::mutex> lock(playback.ReadNapMutex);
    playback.ReadNapCond.notify_all();
}

// Keeps the time stamp and the key frames of the video packets read, for ContinueToTarget.
void NoteVideoPacketRead(TVideoState& playback, const AVPacket& packet)
{
    if (packet.pts == AV_NOPTS_VALUE) {
        playback.ReadKnown = false;
        return;
    }
    const double pts = static_cast<double>(packet.pts) * av_q2d(playback.VideoSt->time_base);
    playback.ReadPts = std::max(playback.ReadPts, pts);
    if (!(packet.flags & AV_PKT_FLAG_KEY))
        return;
    std::vector<double>& keys = playback.ReadKeyFrames;
    if (keys.size() >= kMaxKeyFramesKept) {
        // Those the decoder has passed matter no more.
        double sent;
        {
            std::lock_guard<std::mutex> lock(playback.DecodePositionMutex);
            sent = playback.SentPts;
        }
        keys.erase(std::remove_if(keys.begin(), keys.end(), [sent](double key) { return key <= sent; }),
                   keys.end());
    }
    // A read-ahead of that many groups of pictures: the seeks go to the file.
    if (keys.size() >= kMaxKeyFramesKept)
        playback.ReadKnown = false;
    else
        keys.push_back(pts);
}

bool QueuesHaveEnough(const TVideoState& playback)
{
    const int total = playback.AudioQueue.ByteSize() + playback.VideoQueue.ByteSize()
                      + playback.SubtitleQueue.ByteSize();
    if (total > kMaxQueueBytes)
        return true;
    return (playback.AudioQueue.ByteSize() > kMinAudioQueueBytes || playback.AudioStream < 0)
           && (playback.VideoQueue.PacketCount() > kMinQueuePackets || playback.VideoStream < 0)
           && (playback.SubtitleQueue.PacketCount() > kMinQueuePackets
               || playback.SubtitleStream < 0);
}

// Opens the file and its streams. 0, or -1 with the player's last error set.
int OpenForReading(TVideoState& playback)
{
    TPlaybackHost& player = *playback.Player;
    AVFormatContext* raw = lav::avformat_alloc_context();
    if (raw == nullptr) {
        player.SetLastErrMsg(NameOf(playback) + ": " + OpenErrorText(AVERROR(ENOMEM)));
        return -1;
    }
    raw->interrupt_callback = {&InterruptCallback, &playback};
    AVDictionary* options = nullptr;
    const int width = player.FrameWidth;
    const int height = player.FrameHeight;
    if (width > 0 && height > 0)
        lav::av_dict_set(&options, "video_size",
                         (std::to_string(width) + "x" + std::to_string(height)).c_str(), 0);
    int result = OpenInputContext(&raw, WideNameForLibrary(playback.FileName),
                                  playback.InputFormat, &options);
    lav::av_dict_free(&options);
    if (result < 0) {
        player.SetLastErrMsg(NameOf(playback) + ": " + OpenErrorText(result));
        return -1;
    }
    playback.FormatContext.reset(raw);
    AVFormatContext* context = raw;
    if (lav::avformat_find_stream_info(context, nullptr) < 0) {
        player.SetLastErrMsg(NameOf(playback) + ": could not find codec parameters");
        return -1;
    }
    if (context->pb != nullptr)
        context->pb->eof_reached = 0;

    const char* formatName = context->iformat != nullptr ? context->iformat->name : "";
    playback.IsImageSequence = std::strcmp(formatName, "image2") == 0;
    playback.IsCaptureDevice =
        std::strcmp(formatName, "vfwcap") == 0 || std::strcmp(formatName, "vfwcapture") == 0;
    playback.StartTime = context->start_time != AV_NOPTS_VALUE ? context->start_time : 0;
    playback.Duration = context->duration != AV_NOPTS_VALUE ? context->duration : -1;

    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = AVDISCARD_ALL;
    const int audio = player.DisableAudio ? -1 : ChooseStream(context, AVMEDIA_TYPE_AUDIO);
    const int video = player.DisableVideo ? -1 : ChooseStream(context, AVMEDIA_TYPE_VIDEO);
    const int subtitle = player.DisableVideo ? -1 : ChooseStream(context, AVMEDIA_TYPE_SUBTITLE);

    // A file without pictures plays on silently when there is no sound device.
    playback.SilentAudioAllowed = video < 0;
    if (audio >= 0)
        StreamComponentOpen(playback, audio);
    if (video >= 0)
        StreamComponentOpen(playback, video);
    if (subtitle >= 0)
        StreamComponentOpen(playback, subtitle);
    if (playback.AudioStream < 0 && playback.VideoStream < 0) {
        player.SetLastErrMsg(NameOf(playback) + ": could not open codecs, no stream to play.");
        return -1;
    }
    return 0;
}

void ReportReadError(TVideoState& playback, int code)
{
    TPlaybackHost& player = *playback.Player;
    if (playback.VideoStream >= 0)
        player.FrameShownEvent.Set();
    if (playback.IsImageSequence || playback.EofLogged)
        return;
    playback.EofLogged = 1;
    if (code == AVERROR_EOF)
        player.ReportInfo("reach end of file: " + NameOf(playback));
    else
        player.ReportError(
            Format("error #%d while reading file: %s", code, NameOf(playback).c_str()), false);
}

void ReadLoop(TVideoState& playback)
{
    TPlaybackHost& player = *playback.Player;
    AVFormatContext* context = playback.FormatContext.get();
    TPacketPtr packet(lav::av_packet_alloc());
    bool endOfFile = false;
    bool ioFailed = false;
    while (!playback.AbortRequest) {
        ReportAudioNotes(playback);
        if (playback.Paused != playback.LastPaused) {
            playback.LastPaused = playback.Paused;
            if (playback.LastPaused)
                playback.ReadPauseResult = lav::av_read_pause(context);
            else
                lav::av_read_play(context);
        }
        if (playback.SeekRequest)
            PerformSeek(playback, endOfFile);
        if (QueuesHaveEnough(playback)) {
            ReadNap(playback, 10ms);
            continue;
        }
        if (endOfFile) {
            if (playback.VideoStream >= 0) {
                // An empty packet makes the decoder hand over the pictures it still holds.
                TPacketPtr drain(lav::av_packet_alloc());
                drain->stream_index = playback.VideoStream;
                playback.VideoQueue.Put(drain.get());
                player.FrameShownEvent.Set();
            }
            ReadNap(playback, 10ms);
            if (playback.AudioQueue.ByteSize() + playback.VideoQueue.ByteSize()
                    + playback.SubtitleQueue.ByteSize()
                == 0)
                playback.EofReached = 1;
            continue;
        }
        playback.Reading = 1;
        const int result = lav::av_read_frame(context, packet.get());
        playback.Reading = 0;
        if (playback.AbortRequest) {
            lav::av_packet_unref(packet.get());
            break;
        }
        if (result < 0) {
            if (result == AVERROR(EAGAIN)) {
                ReadNap(playback, 10ms);
                continue;
            }
            ReportReadError(playback, result);
            if (result == AVERROR_EOF)
                endOfFile = true;
            if (context->pb != nullptr && context->pb->error != 0) {
                ioFailed = true;
                break;
            }
            std::this_thread::sleep_for(100ms);
            continue;
        }
        const int index = packet->stream_index;
        if (index == playback.AudioStream)
            playback.AudioQueue.Put(packet.get());
        else if (index == playback.VideoStream) {
            NoteVideoPacketRead(playback, *packet);
            playback.VideoQueue.Put(packet.get());
        }
        else if (index == playback.SubtitleStream)
            playback.SubtitleQueue.Put(packet.get());
        else
            lav::av_packet_unref(packet.get());
    }
    // An I/O error stops reading; the playback stays open until it is closed.
    if (ioFailed)
        while (!playback.AbortRequest)
            std::this_thread::sleep_for(100ms);
}

void ReadThread(TVideoState& playback)
{
    NameCurrentThread("quobo-read");
    TPlaybackHost& player = *playback.Player;
    const int result = OpenForReading(playback);
    if (result == 0) {
        playback.Ready = kReadyOpen;
        ReadLoop(playback);
    }
    if (playback.Ready != kReadyOpen)
        playback.Ready = kReadyFailing;
    if (playback.AudioStream >= 0)
        StreamComponentClose(playback, playback.AudioStream);
    if (playback.VideoStream >= 0)
        StreamComponentClose(playback, playback.VideoStream);
    if (playback.SubtitleStream >= 0)
        StreamComponentClose(playback, playback.SubtitleStream);
    playback.FormatContext.reset();
    if (result != 0)
        player.PostQuitEvent();
    // The sound device calls left SDL's per-thread data on this thread.
    lav::SDL_TLSCleanup();
    if (playback.Ready == kReadyFailing)
        playback.Ready = kReadyFailed;
    playback.ReadThreadDone = true;
}

// Waits in 10 ms steps while pred holds, pumping on the main thread.
template <class Pred>
void PollWhile(Pred pred)
{
    while (pred())
        SleepPumping(10ms);
}

} // namespace

int InterruptCallback(void* playback)
{
    return static_cast<TVideoState*>(playback)->AbortRequest.load() != 0;
}

bool StreamOpen(TPlaybackHost& player, const QString& fileName, const AVInputFormat* inputFormat,
                bool openPaused)
{
    if (player.Playback.load() != nullptr) {
        player.SetLastErrMsg("a playback is already open");
        return false;
    }
    std::unique_ptr<TVideoState> playback;
    try {
        playback = std::make_unique<TVideoState>();
    } catch (const std::bad_alloc&) {
        player.ReportError("av_mallocz() failed.", true);
        return false;
    }
    playback->Player = &player;
    if (openPaused) {
        playback->Paused = 1;
        playback->OpenPausedCounter = 1;
    }
    playback->FileName = fileName;
    playback->InputFormat = inputFormat;
    try {
        TVideoState* raw = playback.get();
        playback->ReadThread = std::thread([raw] {
            CleanVectorState(); // a new thread inherits the vector state of the window's
            ReadThread(*raw);
        });
    } catch (const std::system_error&) {
        player.ReportError("SDL_CreateThread() failed.", true);
        return false;
    }
    PollWhile([&] { return playback->Ready == kReadyOpening; });
    if (playback->Ready > 0) {
        if (playback->VideoStream < 0 && !player.DisableDisplay)
            playback->AudioDisplayMode = 1;
        player.Playback = playback.release();
        StartRefreshThread(*player.Playback.load());
        return true;
    }
    PollWhile([&] { return playback->Ready == kReadyFailing; });
    playback->ReadThread.join();
    return false;
}

void StreamClose(TVideoState& playback)
{
    playback.AbortRequest = 1;
    WakeReadThread(playback);
    if (playback.ReadThread.joinable()) {
        // The read thread's clean-up may log through the main thread.
        PollWhile([&] { return !playback.ReadThreadDone; });
        playback.ReadThread.join();
    }
    StopRefreshThread(playback);
}

void StreamSeek(TVideoState& playback, int flags, bool wait, std::int64_t position,
                std::int64_t relative)
{
    if (playback.SeekRequest)
        return;
    TPlaybackHost& player = *playback.Player;
    player.Seeking = true;
    const int serial = playback.SeekSerial + 1;
    playback.SeekSerial = serial;
    playback.SeekWhilePaused = playback.Paused ? serial : 0;
    playback.SeekPos = position;
    playback.SeekRel = relative;
    playback.SeekFlags = flags & 0x0F;
    playback.ExactTarget = static_cast<double>(position) / AV_TIME_BASE;
    playback.ExactSerial = (flags & kSeekExact) && relative == 0 ? serial : 0;
    player.SeekDoneEvent.Reset();
    playback.SeekRequest = 1;
    WakeReadThread(playback);
    if (!wait)
        return;
    auto aborted = [&playback] { return playback.AbortRequest.load() != 0; };
    WaitEventPumping(player.SeekDoneEvent, 100ms, aborted);
    if (playback.VideoStream >= 0)
        WaitEventPumping(player.FrameShownEvent, 100ms, aborted);
}

void StreamPause(TVideoState& playback)
{
    TPlaybackHost& player = *playback.Player;
    if (!player.SeekDoneEvent.WaitFor(250ms))
        player.SeekDoneEvent.Set();
    if (player.Playback.load() == nullptr)
        return;
    if (playback.Paused) {
        const double now = NowSeconds();
        playback.FrameTimer = playback.FrameTimer + now + playback.VideoCurrentPtsDrift
                              - playback.VideoCurrentPts;
        if (playback.ReadPauseResult != AVERROR(ENOSYS))
            playback.VideoCurrentPts = playback.VideoCurrentPtsDrift + now;
        playback.VideoCurrentPtsDrift = playback.VideoCurrentPts - now;
        playback.Paused = 0;
    } else {
        if (playback.VideoStream >= 0) {
            if (!player.FrameShownEvent.WaitFor(250ms))
                player.FrameShownEvent.Set();
            if (player.Playback.load() == nullptr)
                return;
        }
        // A seek still on its way (requested, or its first picture not yet taken) shows its
        // picture although the playback is now paused.
        if (player.Seeking || playback.SeekRequest || playback.ForceDrop)
            playback.SeekWhilePaused = playback.SeekSerial.load();
        playback.Paused = 1;
    }
}

int StreamComponentOpen(TVideoState& playback, int streamIndex)
{
    TPlaybackHost& player = *playback.Player;
    AVFormatContext* context = playback.FormatContext.get();
    if (streamIndex < 0 || static_cast<unsigned>(streamIndex) >= context->nb_streams)
        return -1;
    AVStream* stream = context->streams[streamIndex];
    const AVCodec* codec = lav::avcodec_find_decoder(stream->codecpar->codec_id);
    TCodecContextPtr decoder(lav::avcodec_alloc_context3(codec));
    if (decoder == nullptr
        || lav::avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) {
        player.ReportError("avcodec_open() failed.", false);
        return -1;
    }
    decoder->pkt_timebase = stream->time_base;
    decoder->debug = 0;
    decoder->workaround_bugs = 1;
    decoder->lowres = 0;
    decoder->idct_algo = FF_IDCT_AUTO;
    decoder->skip_frame = AVDISCARD_DEFAULT;
    decoder->skip_idct = AVDISCARD_DEFAULT;
    decoder->skip_loop_filter = AVDISCARD_DEFAULT;
    decoder->err_recognition = AV_EF_CAREFUL;
    decoder->error_concealment = 3;
    decoder->thread_count = 0;
    int opened = -1;
    if (codec != nullptr) {
        std::lock_guard<TCodecLock> lock(CodecLock());
        opened = lav::avcodec_open2(decoder.get(), codec, nullptr);
    }
    if (opened < 0) {
        player.ReportError("avcodec_open() failed.", false);
        return -1;
    }
    const AVMediaType type = decoder->codec_type;
    if (type == AVMEDIA_TYPE_AUDIO && !OpenAudioDevice(playback, decoder.get())) {
        // The decoder is closed again by its owner going out of scope, under the lock.
        std::lock_guard<TCodecLock> lock(CodecLock());
        decoder.reset();
        return -1;
    }
    stream->discard = AVDISCARD_DEFAULT;
    switch (type) {
    case AVMEDIA_TYPE_VIDEO:
        playback.VideoSt = stream;
        playback.VideoOrientation = StreamOrientation(stream);
        playback.VideoDecoder = std::move(decoder);
        playback.VideoQueue.Init();
        playback.VideoQueue.Put(&player.FlushPacket);
        playback.VideoStream = streamIndex;
        StartVideoThread(playback);
        break;
    case AVMEDIA_TYPE_AUDIO:
        playback.AudioSt = stream;
        playback.AudioDecoder = std::move(decoder);
        playback.AudioDuration =
            stream->duration != AV_NOPTS_VALUE
                ? lav::av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q)
                : -1;
        playback.AudioQueue.Init();
        playback.AudioQueue.Put(&player.FlushPacket);
        playback.AudioStream = streamIndex;
        StartAudioDevice(playback);
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        playback.SubtitleSt = stream;
        playback.SubtitleDecoder = std::move(decoder);
        playback.SubtitleQueue.Init();
        playback.SubtitleQueue.Put(&player.FlushPacket);
        playback.SubtitleStream = streamIndex;
        StartSubtitleThread(playback);
        break;
    default:
        {
            std::lock_guard<TCodecLock> lock(CodecLock());
            decoder.reset();
        }
        return -1;
    }
    return 0;
}

void StreamComponentClose(TVideoState& playback, int streamIndex)
{
    AVFormatContext* context = playback.FormatContext.get();
    if (context == nullptr || streamIndex < 0
        || static_cast<unsigned>(streamIndex) >= context->nb_streams)
        return;
    TCodecContextPtr decoder;
    if (streamIndex == playback.VideoStream) {
        playback.VideoQueue.Abort();
        StopVideoThread(playback);
        playback.VideoQueue.Flush();
        decoder = std::move(playback.VideoDecoder);
        playback.VideoSt = nullptr;
        playback.VideoStream = -1;
    } else if (streamIndex == playback.AudioStream) {
        playback.AudioQueue.Abort();
        CloseAudioDevice(playback);
        playback.AudioQueue.Flush();
        decoder = std::move(playback.AudioDecoder);
        playback.AudioSt = nullptr;
        playback.AudioStream = -1;
        playback.AudioDuration = -1;
    } else if (streamIndex == playback.SubtitleStream) {
        playback.SubtitleQueue.Abort();
        StopSubtitleThread(playback);
        playback.SubtitleQueue.Flush();
        decoder = std::move(playback.SubtitleDecoder);
        playback.SubtitleSt = nullptr;
        playback.SubtitleStream = -1;
    } else {
        return;
    }
    context->streams[streamIndex]->discard = AVDISCARD_ALL;
    std::lock_guard<TCodecLock> lock(CodecLock());
    decoder.reset();
}

double GetVideoClock(const TVideoState& playback)
{
    if (playback.Paused)
        return playback.VideoCurrentPts;
    const double drift = playback.VideoCurrentPtsDrift;
    if (drift != 0)
        return drift + NowSeconds();
    return static_cast<double>(playback.StartTime) / 1000000.0;
}

double GetMasterClock(const TVideoState& playback)
{
    if (playback.AudioStream >= 0)
        return GetAudioClock(playback);
    return GetVideoClock(playback);
}
