// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "player/VideoState.h"

#include <QString>

#include <cstdint>

class TPlaybackHost;

// The playback core: opening a file for playback, the read thread, seeking, pausing, the
// decoders of the streams and the clocks. The audio output (AudioOutput.h) and the video
// output play what it queues. Needs PlayerLibraries loaded.

// Opens fileName for playback on player. True with player.Playback set; false with the reason
// in the player's last error. A main thread that waits here keeps pumping.
bool StreamOpen(TPlaybackHost& player, const QString& fileName, const AVInputFormat* inputFormat,
                bool openPaused);
// Stops and joins the playback's threads; the file and its decoders are closed. The caller
// frees the record.
void StreamClose(TVideoState& playback);
// Requests a seek; ignored while another is pending. With wait, returns once the seek is done
// and, with video, its first picture is queued.
void StreamSeek(TVideoState& playback, int flags, bool wait, std::int64_t position,
                std::int64_t relative);
// Toggles pause.
void StreamPause(TVideoState& playback);

int StreamComponentOpen(TVideoState& playback, int streamIndex);
void StreamComponentClose(TVideoState& playback, int streamIndex);

// Seconds.
double GetVideoClock(const TVideoState& playback);
double GetMasterClock(const TVideoState& playback);

// The library's interrupt callback: true once the playback (the opaque pointer) is aborted.
int InterruptCallback(void* playback);
