// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/Bitmap24.h"
#include "engine/PictureConverter.h"
#include "player/PlaybackHost.h"
#include "player/PlayerEventRing.h"
#include "player/VideoSink.h"

#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

enum class TAudioDriver { adDefault, adDirectSound, adWaveOut };
enum class TVideoDriver { vdDefault, vdDirectDraw, vdGDI };

class TCustomPlayer;

// Duration in microseconds (-1 unknown, 0 for a picture sequence), the decoded picture size
// turned upright (-1 without pictures), and the area size, which the handler may change.
using TFileOpenEvent = std::function<void(TCustomPlayer* sender, std::int64_t duration,
                                          int frameWidth, int frameHeight, int& screenWidth,
                                          int& screenHeight)>;
using THookEvent =
    std::function<void(TCustomPlayer* sender, TBitmap24& bitmap, std::int64_t pts)>;
using TPositionEvent = std::function<void(TCustomPlayer* sender, std::int64_t pts)>;
using TPlayStateEvent = std::function<void(TCustomPlayer* sender, TPlayState state)>;

// The preview player that windows place: opens a file into a picture sink with sound, runs
// its event loop on a play thread of its own and reports position and state through an event
// thread. One playback at a time. Operations are called on the main thread; every wait there
// keeps running main-thread calls.
class TCustomPlayer : public TPlaybackHost {
public:
    TCustomPlayer();
    ~TCustomPlayer() override;

    static const char* Version() { return "2.3"; }
    std::string About;

    // Settings (the playback reads DisableAudio, DisableVideo, Mute, AudioVolume, FrameWidth
    // and FrameHeight from the host).
    std::atomic<float> AspectRatio{0}; // use SetAspectRatio while playing
    TAudioDriver AudioDriver = TAudioDriver::adDefault;
    TVideoDriver VideoDriver = TVideoDriver::vdDefault;
    std::atomic<bool> Hook{false};
    std::atomic<int> ScreenWidth{0};
    std::atomic<int> ScreenHeight{0};
    std::atomic<bool> TriggerEventInMainThread{true};

    // Main thread: OnFileOpen inside Open. With TriggerEventInMainThread, OnPosition and
    // OnState run on the main thread (the event thread waits for them), otherwise on the event
    // thread. OnHook runs on the video thread and must not wait for the main thread. Assign
    // them before Open.
    TFileOpenEvent OnFileOpen;
    THookEvent OnHook;
    TPositionEvent OnPosition;
    TPlayStateEvent OnState;

    std::atomic<std::int64_t> CurrentPosition{-1};
    QString FileName() const { return m_fileName; }
    TVideoSink* Sink() const { return m_sink; }
    TPlayState CurrentState() const { return m_currentState.load(); }

    // Opens fileName into sink (none with DisableDisplay) and starts playing, or shows the
    // first pictures and pauses when paused. False with LastErrMsg set; refused while another
    // Open is still waiting for its file.
    bool Open(const QString& fileName, TVideoSink* sink, bool paused);
    // Ends the playback; with wait, returns once it is closed.
    void Stop(bool wait);
    void Pause();
    void Resume();
    // Target in microseconds from the file's start; flags are the library's seek flags, and
    // kSeekExact.
    void Seek(std::int64_t target, int flags, bool wait);
    void SeekRelative(double step, int flags, bool wait);
    // The picture on screen at its decoded size, turned upright, and its time (-1 without
    // pictures); empty without a playback. Owned by the player, overwritten by the next call.
    const TBitmap24& CurrentFrame(std::int64_t& pts);
    const TBitmap24& CurrentFrame();

    void SetAspectRatio(float value);
    // The sink's area changed size (the host was resized).
    void AreaResized();
    // The host needs its picture again (paused, exposed).
    void Repaint();

    // Playback host.
    void PostQuitEvent() override;
    void PostRefresh(TVideoState& playback) override;
    void ShowPicture(TVideoState& playback, const TVideoPicture& slot) override;
    void ShowWaveform(TVideoState& playback) override;
    void HookPicture(TVideoState& playback, AVFrame* picture, std::int64_t pts) override;
    bool HooksPictures() const override { return Hook; }
    void OpenedPaused() override;
    void UpdatePosition() override;

protected:
    void SetState(TPlayState state);
    void PostEvent(const TPlayerEvent& event);
    // Stops the playback for good: no handler runs any more. The most derived destructor
    // calls it, so that no thread of the playback calls into a half-destroyed player.
    void Shutdown();

private:
    // The events of one opening and the thread that delivers them. A new opening gets a new
    // channel, so the previous event thread delivers its own psStop and ends whatever the
    // new playback posts.
    struct TEventChannel {
        TPlayerEventRing Ring;
        TManualEvent NotEmpty{false};
    };
    using TChannelPtr = std::shared_ptr<TEventChannel>;
    TChannelPtr Channel() const;
    void SetStateOn(const TChannelPtr& channel, TPlayState state);

    enum class TLoopEventKind { leRefresh, leQuit, leAspect, leResize, leExpose };
    struct TLoopEvent {
        TLoopEventKind Kind;
        TVideoState* Playback = nullptr;
    };
    struct TWorker {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done = std::make_shared<std::atomic<bool>>(false);
    };

    bool OpenPlayback(const QString& fileName, TVideoSink* sink, bool paused);
    void ResetPlayback();
    void TearDown();
    // An image of size for the next picture, one the sink no longer holds. Play thread.
    QImage& DisplayImage(QSize size);
    void DoFileOpen();
    void PushLoopEvent(TLoopEvent event);
    TLoopEvent WaitLoopEvent();
    void PlayThread(TChannelPtr channel);
    void RunEventLoop();
    void EventThread(TChannelPtr channel, std::shared_ptr<std::atomic<bool>> done);
    // Runs an event handler on the main thread when TriggerEventInMainThread, else here.
    void RunEventHandler(const std::function<void()>& handler);
    void DoPosition(std::int64_t pts);
    void DoState(TPlayState state);
    void WaitForPlayThread();
    // Joins the threads that have ended; with all, waits (pumping) for every one to end.
    void ReapWorkers(bool all);

    QString m_fileName;
    TVideoSink* m_sink = nullptr;

    std::mutex m_playerLock; // held by the event loop per event and by a forced tear-down
    TManualEvent m_playThreadDone{true};
    mutable std::mutex m_channelLock;
    TChannelPtr m_channel; // guarded by m_channelLock

    std::mutex m_loopLock;
    std::condition_variable m_loopChanged;
    std::deque<TLoopEvent> m_loopEvents; // guarded by m_loopLock

    std::atomic<std::int64_t> m_lastReportedPosition;
    std::atomic<bool> m_closing{false}; // set by Shutdown: the handlers are not called
    bool m_opening = false;             // main thread: inside Open
    std::atomic<TPlayState> m_currentState{TPlayState::psStop};
    // A playback opened paused may show its first pictures before the play thread has
    // reported psPlay; its psPause then waits for that report.
    std::mutex m_startLock;
    bool m_playReported = false; // guarded by m_startLock
    bool m_pauseDeferred = false; // guarded by m_startLock

    TPictureConverter m_hookConverter;     // video thread
    TPictureConverter m_snapshotConverter; // main thread
    TBitmap24 m_waveform;                  // play thread
    TSwsContextPtr m_displayScaler;        // play thread
    // The panel-sized pictures handed to the sink, reused once the sink has let go of them.
    std::array<QImage, 3> m_displayImages; // play thread

    std::vector<TWorker> m_workers; // main thread
};

// The placed player.
class TMediaPlayer : public TCustomPlayer {
public:
    ~TMediaPlayer() override { Shutdown(); }
};
