// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/MediaPlayer.h"

#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/MainThread.h"
#include "player/AudioOutput.h"
#include "player/PlayerEngine.h"
#include "player/UprightPicture.h"
#include "player/VideoOutput.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <limits>

using namespace std::chrono_literals;

namespace {
// Means nothing has been reported yet, so UpdatePosition reports the first position it computes
// whatever its value.
constexpr std::int64_t kNoStamp = std::numeric_limits<std::int64_t>::min();
}

TCustomPlayer::TCustomPlayer()
{
    // Puts the position, the seek event and the seek flag in their idle state before any playback
    // exists.
    ResetPlayback();
}

TCustomPlayer::~TCustomPlayer()
{
    Shutdown();
}

void TCustomPlayer::Shutdown()
{
    // Set first so that handlers already queued through RunEventHandler, and HookPicture, skip
    // their callbacks while the player is going away.
    m_closing = true;
    Stop(true);
    // With all set it waits for every worker, the event thread included, to finish before joining
    // it.
    ReapWorkers(true);
}

void TCustomPlayer::ResetPlayback()
{
    // The end position test in UpdatePosition and its change test both start again from here.
    m_lastReportedPosition = kNoStamp;
    CurrentPosition = -1;
    // Set so that nothing waiting on a seek stays blocked once the playback is gone.
    SeekDoneEvent.Set();
    Seeking = false;
}

bool TCustomPlayer::Open(const QString& fileName, TVideoSink* sink, bool paused)
{
    if (!AVLibLoaded(PlayerLibraries)) {
        ReportError("libav or libsdl not loaded.", true);
        return false;
    }
    // The wait below keeps running main-thread calls: a second Open from one of them (a second
    // click on Play) is refused, so that one playback at a time is ever started.
    if (m_opening) {
        SetLastErrMsg("a file is still opening");
        return false;
    }
    m_opening = true;
    const bool opened = OpenPlayback(fileName, sink, paused);
    m_opening = false;
    return opened;
}

bool TCustomPlayer::OpenPlayback(const QString& fileName, TVideoSink* sink, bool paused)
{
    // Ends any earlier playback and waits for its play thread; ReapWorkers(false) then joins only
    // workers that have already finished, without blocking on an event thread that may still be
    // draining.
    Stop(true);
    ReapWorkers(false);
    // The Windows driver names mean "SDL chooses" here; the default leaves SDL's own choice.
    if (DisableDisplay) {
        DisableVideo = true;
    } else if (sink == nullptr) {
        ReportError("SDL_GetVideoInfo() failed", true);
        return false;
    }
    InitFlushPacket(FlushPacket);
    m_sink = sink;
    // Before the playback's video thread can use them.
    m_hookConverter.Reset();
    m_snapshotConverter.Reset();
    {
        // Refresh or quit events left from an earlier playback are dropped so the new loop does
        // not act on them.
        std::lock_guard<std::mutex> lock(m_loopLock);
        m_loopEvents.clear();
    }
    // Each playback gets its own channel, captured by its event and play threads, so an older
    // event thread never takes this playback's events, while Channel() hands the new one to
    // SetState and PostEvent.
    const TChannelPtr channel = std::make_shared<TEventChannel>();
    {
        std::lock_guard<std::mutex> lock(m_channelLock);
        m_channel = channel;
    }
    {
        // Cleared under the same lock that PlayThread and OpenedPaused use, so a pause asked for
        // before the play is reported is deferred for this playback only.
        std::lock_guard<std::mutex> lock(m_startLock);
        m_playReported = false;
        m_pauseDeferred = false;
    }
    // On failure no thread is started and the previous file name stays.
    if (!StreamOpen(*this, fileName, nullptr, paused))
        return false;
    m_fileName = fileName;
    AVProbe.AssignContext(Playback.load()->FormatContext.get());
    // OnFileOpen runs before the threads exist, on the main thread when TriggerEventInMainThread
    // is set.
    RunEventHandler([this] { DoFileOpen(); });

    TWorker events;
    // EventThread sets done itself as its last step.
    events.Thread = std::thread([this, channel, done = events.Done] { EventThread(channel, done); });
    m_workers.push_back(std::move(events));
    // Reset before the new play thread starts, so WaitForPlayThread does not return on the Set
    // left by the previous one.
    m_playThreadDone.Reset();
    TWorker play;
    // done is set only after PlayThread has returned, so ReapWorkers joins a thread that is
    // already ending.
    play.Thread = std::thread([this, channel, done = play.Done] {
        PlayThread(channel);
        *done = true;
    });
    m_workers.push_back(std::move(play));
    return true;
}

void TCustomPlayer::DoFileOpen()
{
    // Playback is read once; other threads can set it to null.
    TVideoState* playback = Playback;
    if (playback != nullptr && OnFileOpen) {
        int width = -1;
        int height = -1;
        // The stream's parameters: the decoder's own fields belong to the video thread.
        if (playback->VideoStream >= 0 && playback->VideoSt->codecpar->width > 0) {
            const QSize upright = UprightSize(playback->VideoSt->codecpar->width,
                                              playback->VideoSt->codecpar->height,
                                              playback->VideoOrientation);
            width = upright.width();
            height = upright.height();
        }
        // An image sequence reports a duration of 0.
        const std::int64_t duration = playback->IsImageSequence ? 0 : playback->Duration;
        int screenWidth = ScreenWidth;
        int screenHeight = ScreenHeight;
        // The handler may change the screen size through the two references; the new values are
        // stored back.
        OnFileOpen(this, duration, width, height, screenWidth, screenHeight);
        ScreenWidth = screenWidth;
        ScreenHeight = screenHeight;
    }
}

void TCustomPlayer::PushLoopEvent(TLoopEvent event)
{
    {
        std::lock_guard<std::mutex> lock(m_loopLock);
        m_loopEvents.push_back(event);
    }
    // Notified after the lock is released, so the woken thread can take the lock at once.
    m_loopChanged.notify_one();
}

TCustomPlayer::TLoopEvent TCustomPlayer::WaitLoopEvent()
{
    std::unique_lock<std::mutex> lock(m_loopLock);
    // The predicate covers events pushed before the wait began and spurious wakeups.
    m_loopChanged.wait(lock, [this] { return !m_loopEvents.empty(); });
    const TLoopEvent event = m_loopEvents.front();
    m_loopEvents.pop_front();
    return event;
}

void TCustomPlayer::PlayThread(TChannelPtr channel)
{
    NameCurrentThread("quobo-play");
    {
        // Together with OpenedPaused under m_startLock, this makes a pause asked for before psPlay
        // is posted arrive right after it, so handlers see Play then Pause in that order.
        std::lock_guard<std::mutex> lock(m_startLock);
        SetStateOn(channel, TPlayState::psPlay);
        m_playReported = true;
        if (m_pauseDeferred) {
            m_pauseDeferred = false;
            SetStateOn(channel, TPlayState::psPause);
        }
    }
    // An exception in the loop is logged and the playback torn down under the player lock; psStop
    // is still posted below.
    try {
        RunEventLoop();
    } catch (const std::exception& error) {
        FFLogger().Log(this, TLogLevel::llFatal, std::string("PlayThread Exception: ") + error.what());
        std::lock_guard<std::mutex> lock(m_playerLock);
        TearDown();
    }
    // Posted on this playback's own channel; without OnState it becomes ekQuit. Either one ends
    // that channel's event thread.
    SetStateOn(channel, TPlayState::psStop);
    // Set last, after psStop was posted, so a waiter sees the thread's work done.
    m_playThreadDone.Set();
}

void TCustomPlayer::RunEventLoop()
{
    for (;;) {
        const TLoopEvent event = WaitLoopEvent();
        // Each event is handled under m_playerLock, the lock WaitForPlayThread takes to tear the
        // playback down from outside.
        std::lock_guard<std::mutex> lock(m_playerLock);
        TVideoState* playback = Playback;
        // A playback torn down from outside leaves Playback null, which ends the loop.
        if (playback == nullptr)
            return;
        switch (event.Kind) {
        case TLoopEventKind::leQuit:
            TearDown();
            return;
        case TLoopEventKind::leRefresh:
            // A refresh carries the playback it was posted for; one posted for an earlier playback
            // is ignored.
            if (event.Playback == playback) {
                VideoRefresh(*playback, true);
                RefreshDone(*playback);
            }
            break;
        case TLoopEventKind::leResize:
        case TLoopEventKind::leExpose:
            if (playback->Paused)
                VideoRefresh(*playback, false);
            else
                VideoDisplay(*playback);
            break;
        case TLoopEventKind::leAspect:
            VideoDisplay(*playback);
            break;
        }
    }
}

void TCustomPlayer::TearDown()
{
    TVideoState* playback = Playback;
    if (playback != nullptr) {
        // The probe is detached before StreamClose, which closes the format context it was given.
        AVProbe.AssignContext(nullptr);
        StreamClose(*playback);
        // Cleared before the delete so other threads reading Playback find null instead of a freed
        // playback.
        Playback = nullptr;
        delete playback;
        {
            std::lock_guard<std::mutex> lock(m_loopLock);
            m_loopEvents.clear();
        }
        ResetPlayback();
    }
}

void TCustomPlayer::Stop(bool wait)
{
    TVideoState* playback = Playback;
    if (playback != nullptr) {
        // StreamPause flips the pause state, as Pause and Resume use it both ways, so a paused
        // playback is unpaused before the quit is posted.
        if (playback->Paused)
            StreamPause(*playback);
        PushLoopEvent({TLoopEventKind::leQuit, nullptr});
        if (wait)
            WaitForPlayThread();
    }
}

void TCustomPlayer::WaitForPlayThread()
{
    // Only rounds that get the lock and still find a playback count. tries goes 2 to 10: the quit
    // is posted again each time; 11 to 20: again only while the playback is reading; from 21, or
    // earlier when it is not reading, the playback is torn down here. Each round waits 100 ms for
    // the thread and up to 100 ms for the lock.
    int tries = 1;
    for (;;) {
        if (m_playThreadDone.WaitFor(100ms))
            return;
        // On the main thread, messages keep being handled so calls queued for the main thread by
        // other threads can still run during the wait.
        if (IsMainThread())
            PumpMessages();
        // Another thread already tore the playback down, so the loop ends by itself.
        if (Playback.load() == nullptr)
            return;
        // Tries the lock for 100 ms.
        bool locked = false;
        // The loop holds the lock while it handles an event, so the lock is tried once a
        // millisecond, up to 100 times.
        for (int i = 0; i < 100 && !(locked = m_playerLock.try_lock()); ++i)
            std::this_thread::sleep_for(1ms);
        if (!locked)
            continue;
        TVideoState* playback = Playback;
        if (playback != nullptr) {
            ++tries;
            if (tries <= 20 && (tries <= 10 || !playback->Reading)) {
                PushLoopEvent({TLoopEventKind::leQuit, nullptr});
                m_playerLock.unlock();
                continue;
            }
            // Done while holding the lock, so the loop cannot be inside an event for this
            // playback.
            TearDown();
            // Wakes the loop, which finds no playback and ends.
            PushLoopEvent({TLoopEventKind::leQuit, nullptr});
        }
        m_playerLock.unlock();
        return;
    }
}

void TCustomPlayer::ReapWorkers(bool all)
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        // On the main thread, messages are handled while waiting so handlers routed through
        // CallInMainThread can finish; elsewhere it polls every millisecond.
        if (all && !*it->Done) {
            const auto done = it->Done;
            if (IsMainThread())
                WaitPumping([&done] { return done->load(); });
            else
                while (!*done)
                    std::this_thread::sleep_for(1ms);
        }
        // Without all, only finished workers are joined; the rest stay in the list for a later
        // call.
        if (*it->Done) {
            it->Thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

void TCustomPlayer::Pause()
{
    TVideoState* playback = Playback;
    // Checks Paused first because StreamPause only flips the state.
    if (playback != nullptr && !playback->Paused) {
        StreamPause(*playback);
        SetState(TPlayState::psPause);
    }
}

void TCustomPlayer::Resume()
{
    TVideoState* playback = Playback;
    if (playback != nullptr && playback->Paused) {
        StreamPause(*playback);
        SetState(TPlayState::psResume);
    }
}

void TCustomPlayer::Seek(std::int64_t target, int flags, bool wait)
{
    TVideoState* playback = Playback;
    if (playback == nullptr)
        return;
    // Byte seeks pass the target unchanged.
    if (flags & AVSEEK_FLAG_BYTE) {
        StreamSeek(*playback, flags, wait, target, 0);
        return;
    }
    const AVFormatContext* context = playback->FormatContext.get();
    std::int64_t position = target;
    // A duration the library does not know sets no limit.
    if (context->duration != AV_NOPTS_VALUE && context->duration < position)
        position = context->duration;
    if (context->start_time != AV_NOPTS_VALUE)
        position += context->start_time;
    StreamSeek(*playback, flags, wait, position, target <= 0 ? 1 : 0);
}

void TCustomPlayer::SeekRelative(double step, int flags, bool wait)
{
    TVideoState* playback = Playback;
    if (playback == nullptr)
        return;
    AVFormatContext* context = playback->FormatContext.get();
    if (flags & AVSEEK_FLAG_BYTE) {
        // Bytes per second are bit_rate / 8, or a fixed 180000 when the bit rate is 0. Example:
        // step 10 and bit_rate 1600000 give 2000000 bytes.
        const double bytes =
            context->bit_rate != 0 ? step * static_cast<double>(context->bit_rate) / 8 : step * 180000;
        // Counted from the current I/O position, or from 0 when there is no I/O context.
        const double position =
            (context->pb != nullptr ? static_cast<double>(lav::avio_seek(context->pb, 0, SEEK_CUR)) : 0)
            + bytes;
        StreamSeek(*playback, flags, wait, std::llround(position), std::llround(bytes));
        return;
    }
    // Seconds from the master clock are turned into microseconds. Example: clock 12.5 and step -5
    // give target 7500000 and offset -5000000.
    StreamSeek(*playback, flags, wait, std::llround((GetMasterClock(*playback) + step) * 1000000.0),
               std::llround(step * 1000000.0));
}

const TBitmap24& TCustomPlayer::CurrentFrame()
{
    std::int64_t pts = 0;
    return CurrentFrame(pts);
}

const TBitmap24& TCustomPlayer::CurrentFrame(std::int64_t& pts)
{
    // Owned by the snapshot converter and overwritten by the next call.
    TBitmap24& bitmap = m_snapshotConverter.Bitmap();
    pts = -1;
    TVideoState* playback = Playback;
    if (playback == nullptr || playback->VideoStream < 0) {
        bitmap.SetSize(0, 0);
        return bitmap;
    }
    TFramePtr picture;
    double shownPts = 0;
    TPictureOrientation turn;
    {
        // Cloned under PictureMutex so the video thread can replace the shown picture while this
        // one is converted.
        std::lock_guard<std::mutex> lock(playback->PictureMutex);
        if (playback->ShownPicture.Frame != nullptr && playback->ShownPicture.Frame->data[0] != nullptr)
            picture.reset(lav::av_frame_clone(playback->ShownPicture.Frame.get()));
        shownPts = playback->ShownPicture.Pts;
        turn = playback->ShownPicture.Turn;
    }
    // Seconds to microseconds, less the start time. Example: Pts 3.2 and StartTime 200000 give
    // 3000000.
    pts = std::llround(shownPts * 1000000.0) - playback->StartTime;
    if (picture != nullptr)
        BlendDueSubtitle(*playback, picture, shownPts);
    // Before any picture is shown, a black bitmap of the upright size is returned.
    if (picture == nullptr) {
        const QSize upright = UprightSize(playback->VideoSt->codecpar->width,
                                          playback->VideoSt->codecpar->height,
                                          playback->VideoOrientation);
        bitmap.SetSize(upright.width(), upright.height());
        bitmap.FillRect(0, 0, bitmap.Width(), bitmap.Height(), 0x000000);
    } else if (!m_snapshotConverter.ToBitmap(picture.get())) {
        // A failed conversion gives an empty bitmap.
        bitmap.SetSize(0, 0);
    } else {
        TurnUpright(bitmap, turn);
    }
    return bitmap;
}

void TCustomPlayer::SetAspectRatio(float value)
{
    // An unchanged ratio posts no repaint.
    if (AspectRatio == value)
        return;
    AspectRatio = value;
    if (Playback.load() != nullptr)
        PushLoopEvent({TLoopEventKind::leAspect, nullptr});
}

void TCustomPlayer::AreaResized()
{
    if (Playback.load() != nullptr)
        PushLoopEvent({TLoopEventKind::leResize, nullptr});
}

void TCustomPlayer::Repaint()
{
    if (Playback.load() != nullptr)
        PushLoopEvent({TLoopEventKind::leExpose, nullptr});
}

void TCustomPlayer::PostQuitEvent()
{
    // A playback that failed while opening was never handed to the loop.
    if (Playback.load() != nullptr)
        PushLoopEvent({TLoopEventKind::leQuit, nullptr});
}

void TCustomPlayer::PostRefresh(TVideoState& playback)
{
    // Carries the playback so the loop can drop it if the playback has changed.
    PushLoopEvent({TLoopEventKind::leRefresh, &playback});
}

void TCustomPlayer::ShowPicture(TVideoState& playback, const TVideoPicture& slot)
{
    if (m_sink == nullptr)
        return;
    // ScreenWidth and ScreenHeight win when both are above zero; otherwise the sink's area is
    // used.
    QSize area(ScreenWidth, ScreenHeight);
    if (area.width() <= 0 || area.height() <= 0)
        area = m_sink->AreaSize();
    playback.Width = area.width();
    playback.Height = area.height();
    // Fitted by its upright shape; scaled as stored, to the fitted size before the turn, then
    // turned: the turn handles only the panel's pixels.
    const QSize upright = UprightSize(slot.Width, slot.Height, slot.Turn);
    // Example: a 1920x1080 picture turned by 90 degrees fits as 1080x1920; if the fit comes back
    // 562x1000, it is scaled to 1000x562 and then turned.
    const TFitRect fit = FitPicture(area.width(), area.height(), upright.width(), upright.height(),
                                    UprightSampleAspect(slot.SampleAspect, slot.Turn), AspectRatio);
    // An empty fit draws nothing.
    if (fit.Width <= 0 || fit.Height <= 0)
        return;
    const QSize scaled = UprightSize(fit.Width, fit.Height, slot.Turn); // its sides back
    const AVFrame* frame = slot.Frame.get();
    // Bilinear: its filter widens with the shrink, so a panel-sized picture does not alias, at
    // half the taps of a bicubic one.
    m_displayScaler.reset(lav::sws_getCachedContext(
        m_displayScaler.release(), slot.Width, slot.Height, static_cast<AVPixelFormat>(frame->format),
        scaled.width(), scaled.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    // sws_getCachedContext keeps the context when the parameters are unchanged and returns null
    // when it cannot build one.
    if (m_displayScaler == nullptr)
        return;
    QImage& image = DisplayImage(scaled);
    // RGB32 has a single plane; the other entries stay empty.
    std::uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    lav::sws_scale(m_displayScaler.get(), frame->data, frame->linesize, 0, slot.Height, planes,
                   strides);
    m_sink->ShowImage(TurnUpright(image, slot.Turn), QRect(fit.X, fit.Y, fit.Width, fit.Height),
                      slot.Pts);
}

// isDetached means no other QImage shares the pixels, that is, the sink has let go. A free image
// of the right size is reused first, then a null or free one is rebuilt; otherwise the first one
// is replaced, and the sink's shared copy stays intact.
QImage& TCustomPlayer::DisplayImage(QSize size)
{
    // A picture the sink no longer holds is written again; the sink keeps at most the last
    // one or two.
    for (QImage& image : m_displayImages)
        if (image.size() == size && image.isDetached())
            return image;
    for (QImage& image : m_displayImages)
        if (image.isNull() || image.isDetached()) {
            image = QImage(size, QImage::Format_RGB32);
            return image;
        }
    QImage& oldest = m_displayImages[0];
    oldest = QImage(size, QImage::Format_RGB32);
    return oldest;
}

void TCustomPlayer::ShowWaveform(TVideoState& playback)
{
    if (m_sink == nullptr || DisableDisplay)
        return;
    QSize area(ScreenWidth, ScreenHeight);
    if (area.width() <= 0 || area.height() <= 0)
        area = m_sink->AreaSize();
    playback.Width = area.width();
    playback.Height = area.height();
    AudioDisplay(playback, m_waveform);
    // AudioDisplay can leave the bitmap empty.
    if (m_waveform.Width() <= 0 || m_waveform.Height() <= 0)
        return;
    // The QImage wraps the waveform's pixels without copying them; convertToFormat makes a copy,
    // so the sink never holds memory that the next call redraws.
    const QImage image(m_waveform.Bits(), m_waveform.Width(), m_waveform.Height(),
                       m_waveform.BytesPerLine(), QImage::Format_BGR888);
    m_sink->ShowImage(image.convertToFormat(QImage::Format_RGB32),
                      QRect(0, 0, m_waveform.Width(), m_waveform.Height()), GetAudioClock(playback));
}

void TCustomPlayer::HookPicture(TVideoState& /*playback*/, AVFrame* picture, std::int64_t pts)
{
    // m_closing keeps the hook from running during shutdown.
    if (!Hook || m_closing || !OnHook)
        return;
    if (!m_hookConverter.ToBitmap(picture)) {
        ReportError("Cannot initialize the toRGB conversion context", false);
        return;
    }
    // The handler may change the bitmap; FromBitmap writes it back into the frame.
    try {
        OnHook(this, m_hookConverter.Bitmap(), pts);
    } catch (const std::exception& error) {
        // After an exception the frame is left as it was decoded.
        ReportError(std::string("Error occurs OnHook: ") + error.what(), false);
        return;
    }
    if (!m_hookConverter.FromBitmap(picture))
        ReportError("Cannot initialize the fromRGB conversion context", false);
}

void TCustomPlayer::OpenedPaused()
{
    std::lock_guard<std::mutex> lock(m_startLock);
    // Before PlayThread has posted psPlay, the pause is left for it to post.
    if (!m_playReported) {
        m_pauseDeferred = true;
        return;
    }
    SetState(TPlayState::psPause);
}

void TCustomPlayer::UpdatePosition()
{
    TVideoState* playback = Playback;
    // Image sequences report no position.
    if (playback == nullptr || playback->IsImageSequence)
        return;
    std::int64_t position;
    if (playback->VideoStream >= 0) {
        // The video clock is used whenever there is video; the audio clock only without it.
        position = std::llround(GetVideoClock(*playback) * 1000000.0) - playback->StartTime;
    } else if (playback->AudioStream >= 0) {
        position = std::llround(GetAudioClock(*playback) * 1000000.0) - playback->StartTime;
        const std::int64_t audioDuration = playback->AudioDuration;
        // Example: sound lasting 50 s in a 52 s container; once the audio clock passes 50 s the
        // position becomes 52 s.
        if (audioDuration > 0 && audioDuration <= position && playback->Duration > position)
            position = playback->Duration; // the sound ended before the container
    } else {
        return;
    }
    CurrentPosition = position;
    // The position is clamped to the duration; the last report is set to 0 unless it already is
    // the end, so the end is reported once when reached.
    if (playback->Duration > 0 && position >= playback->Duration) {
        position = playback->Duration;
        if (m_lastReportedPosition != position)
            m_lastReportedPosition = 0;
    }
    const std::int64_t last = m_lastReportedPosition;
    // Positions are in microseconds, so changes of 10 ms or less are not reported. Example: last
    // 5000000 and new 5008000 posts nothing.
    if (last == kNoStamp || std::llabs(last - position) > 10000) {
        m_lastReportedPosition = position;
        if (OnPosition)
            PostEvent({TPlayerEvent::ekPosition, TPlayState::psPlay, position});
    }
    // With pictures the end is reported once; without, at each update until a seek.
    if (!playback->IsCaptureDevice && playback->EofReached == 1
        && (playback->VideoStream < 0 || playback->ClaimEndReport()))
        SetState(TPlayState::psEnd);
}

TCustomPlayer::TChannelPtr TCustomPlayer::Channel() const
{
    // The copy is taken under the lock; the shared pointer keeps the channel alive while posting.
    std::lock_guard<std::mutex> lock(m_channelLock);
    return m_channel;
}

void TCustomPlayer::SetState(TPlayState state)
{
    SetStateOn(Channel(), state);
}

void TCustomPlayer::SetStateOn(const TChannelPtr& channel, TPlayState state)
{
    // The state is kept even when there is no channel to post to.
    m_currentState = state;
    if (channel == nullptr)
        return;
    TPlayerEvent event{TPlayerEvent::ekState, state, 0};
    // Without OnState only psStop matters; it is posted as ekQuit so the event thread still ends.
    if (!OnState) {
        if (state != TPlayState::psStop)
            return;
        event.Kind = TPlayerEvent::ekQuit;
    }
    channel->Ring.Post(event);
    // Wakes the event thread if it is waiting.
    channel->NotEmpty.Set();
}

void TCustomPlayer::PostEvent(const TPlayerEvent& event)
{
    const TChannelPtr channel = Channel();
    if (channel == nullptr)
        return;
    channel->Ring.Post(event);
    channel->NotEmpty.Set();
}

void TCustomPlayer::EventThread(TChannelPtr channel, std::shared_ptr<std::atomic<bool>> done)
{
    NameCurrentThread("quobo-events");
    for (;;) {
        TPlayerEvent event = channel->Ring.Take();
        // ekNone is what Take returns when nothing is queued; the thread then waits on NotEmpty.
        if (event.Kind == TPlayerEvent::ekNone) {
            channel->NotEmpty.Reset();
            // A post between the take and the reset must not be slept through.
            if (!channel->Ring.Empty())
                channel->NotEmpty.Set();
        } else if (event.Kind == TPlayerEvent::ekPosition) {
            DoPosition(event.PTS);
        } else if (event.Kind == TPlayerEvent::ekState) {
            DoState(event.State);
            // Events posted after the stop are not handled.
            if (event.State == TPlayState::psStop)
                break;
        } else if (event.Kind == TPlayerEvent::ekQuit) {
            break;
        }
        if (event.Kind == TPlayerEvent::ekNone)
            channel->NotEmpty.Wait();
    }
    *done = true;
}

void TCustomPlayer::RunEventHandler(const std::function<void()>& handler)
{
    // With TriggerEventInMainThread the handler runs through CallInMainThread; otherwise on the
    // calling thread, the event thread for positions and states.
    if (TriggerEventInMainThread)
        CallInMainThread(handler);
    else
        handler();
}

void TCustomPlayer::DoPosition(std::int64_t pts)
{
    RunEventHandler([this, pts] {
        // m_closing is checked when the handler runs, which can be after Shutdown began.
        if (!m_closing && OnPosition)
            OnPosition(this, pts);
    });
}

void TCustomPlayer::DoState(TPlayState state)
{
    RunEventHandler([this, state] {
        if (!m_closing && OnState)
            OnState(this, state);
    });
}
