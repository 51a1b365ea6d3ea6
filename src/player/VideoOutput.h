// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "player/VideoState.h"

// The video side of a playback. The video thread decodes the video queue, turns each picture
// into YUV 4:2:0 through a filter graph (bicubic; it also turns a sideways stream's pictures
// upright when the frame hook draws on them), runs the frame hook and queues it in one of two
// slots with the wall-clock time at which it is due; the refresh thread sleeps until then and
// the refresh shows a slot when its time has come, drops late ones and everything from before a seek. The subtitle thread
// decodes bitmap subtitles into a queue of four; the one that is due is blended into each
// picture as it is shown, and freed once the pictures pass its end.

void StartVideoThread(TVideoState& playback);
// Joins the video thread; the video queue must have been aborted.
void StopVideoThread(TVideoState& playback);
void StartSubtitleThread(TVideoState& playback);
void StopSubtitleThread(TVideoState& playback);
void StartRefreshThread(TVideoState& playback);
// AbortRequest must have been set.
void StopRefreshThread(TVideoState& playback);
// Wakes the refresh thread to look at the slots again (a seek has made them stale).
void WakeRefresh(TVideoState& playback);
// The refresh posted by the refresh thread has run: clears RefreshPending and wakes it.
void RefreshDone(TVideoState& playback);

// Shows the due picture (consume: and releases its slot), drops late ones, reports the
// position. Play thread.
void VideoRefresh(TVideoState& playback, bool consume);
// Shows the current picture, or the waveform of a file without pictures, again.
void VideoDisplay(TVideoState& playback);
// Blends the subtitle due at a picture of time pts (seconds) into it, making the picture's
// pixels its own first. Any thread.
void BlendDueSubtitle(TVideoState& playback, TFramePtr& picture, double pts);

// Seconds from now until the refresh must run again: when the first queued picture is due,
// at once when it is from before a seek, the waveform's period for files drawn as a waveform,
// and at most kIdleRefreshPeriod (the refresh is woken early when a picture is queued or a
// slot released). Under PictureMutex.
inline constexpr double kIdleRefreshPeriod = 0.05;
inline constexpr double kWaveformPeriod = 0.02;
double NextRefreshDue(const TVideoState& playback, double now);

// The wall-clock time at which a picture of time pts is due, against the master clock.
// Video thread, under PictureMutex.
double ComputeTargetTime(TVideoState& playback, double pts);

// The rectangle inside a width x height area in which a picture of the given size and sample
// aspect is shown: aspectRatio > 0 forces that display aspect, < 0 fills the area, 0 takes
// the picture's own. Widths and heights are even; the rectangle is centred.
struct TFitRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};
TFitRect FitPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight,
                    AVRational sampleAspect, float aspectRatio);
