// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "player/VideoState.h"

// The video side of a playback: the video thread decodes the video queue and hands each
// picture to the player when the master clock reaches its time; the subtitle thread decodes
// the subtitle queue; the refresh thread keeps the display current.

void StartVideoThread(TVideoState& playback);
// Joins the video thread; the video queue must have been aborted.
void StopVideoThread(TVideoState& playback);
void StartSubtitleThread(TVideoState& playback);
void StopSubtitleThread(TVideoState& playback);
void StartRefreshThread(TVideoState& playback);
void StopRefreshThread(TVideoState& playback);
