// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"
#include "avlibs/FFBaseComponent.h"
#include "player/PlayerSync.h"
#include "probe/AVProbe.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// A seek flag of ours, above the library's own: the seek lands on the picture shown at its
// target (decoding on from the key frame before it), the sound starting there too, rather
// than on that key frame.
inline constexpr int kSeekExact = 0x100;

struct TVideoState;
struct TVideoPicture;

// What a playback reads from and reports to the player that owns it: the player's settings,
// its last error, the seek and frame events, and the hooks through which the video output and
// the end of a playback reach the player. The player component builds on it; tests drive a
// playback through it directly. Settings are atomics: the playback's threads read them at any
// time.
class TPlaybackHost : public TFFBaseComponent {
public:
    TPlaybackHost();
    ~TPlaybackHost() override;

    std::atomic<bool> DisableAudio{false};
    std::atomic<bool> DisableVideo{false};
    std::atomic<bool> DisableDisplay{false};
    std::atomic<bool> Mute{false};
    std::atomic<int> AudioVolume{128}; // 0..128
    std::atomic<int> FrameWidth{0};
    std::atomic<int> FrameHeight{0};

    // Written by the audio callback: av_gettime at the start of its last run, 0 before.
    std::atomic<std::int64_t> AudioCallbackTime{0};
    // True from a seek request until its first picture (or, without video, the seek) is done.
    std::atomic<bool> Seeking{false};
    TManualEvent SeekDoneEvent{true};
    TManualEvent FrameShownEvent{true};

    // The packet that tells decoders to drop their state; initialised at every opening.
    AVPacket FlushPacket{};

    // The open playback, or null. Set by StreamOpen on success, cleared by its closer.
    std::atomic<TVideoState*> Playback{nullptr};

    TAVProbe AVProbe; // main thread

    std::string LastErrMsg() const;
    void SetLastErrMsg(const std::string& text);
    // Logs text at llError with this player as the sender; with keep also keeps it as the
    // last error.
    void ReportError(const std::string& text, bool keep);
    void ReportInfo(const std::string& text);

    // Called on the read thread when a playback's opening fails: the player's event loop
    // closes it.
    virtual void PostQuitEvent() {}
    // Called by the refresh thread when the next picture is due (every 20 ms while a
    // waveform is drawn, at least every 50 ms) while RefreshPending was clear; it has been
    // set. The player runs VideoRefresh(true) and RefreshDone; without an event loop of its
    // own this runs them at once.
    virtual void PostRefresh(TVideoState& playback);
    // The picture of the slot is due: show it. Called by VideoRefresh (play thread).
    virtual void ShowPicture(TVideoState& /*playback*/, const TVideoPicture& /*slot*/) {}
    // Files without pictures: draw the waveform. Called by VideoRefresh (play thread).
    virtual void ShowWaveform(TVideoState& /*playback*/) {}
    // The frame hook: called on the video thread with a writable picture and its time in
    // microseconds from the file's start, before the picture is queued.
    virtual void HookPicture(TVideoState& /*playback*/, AVFrame* /*picture*/, std::int64_t /*pts*/) {}
    // True when the frame hook draws on the pictures. The video thread then turns the pictures
    // of a sideways stream upright in its graph, at full size, before the hook, so the hook
    // draws on the picture as the conversion does; otherwise the pictures are turned when
    // shown, at the panel's size. Video thread.
    virtual bool HooksPictures() const { return false; }
    // A playback opened paused has shown its first pictures (video thread).
    virtual void OpenedPaused() {}
    // The position may have moved (video thread, refresh).
    virtual void UpdatePosition() {}

private:
    mutable std::mutex m_errorLock;
    std::string m_lastErrMsg; // guarded by m_errorLock
};
