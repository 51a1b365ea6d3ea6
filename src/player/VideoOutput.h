// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "player/VideoState.h"

// The video side of a playback. The video thread decodes the video queue, turns each picture
// into YUV 4:2:0 through a filter graph (bicubic; it also turns a sideways stream's pictures
// upright when the frame hook draws on them), runs the frame hook and queues it in one of two
// slots with the wall-clock time at which it is due; the refresh shows a slot when its
// time has come, drops late ones and everything from before a seek. The subtitle thread
// decodes bitmap subtitles into a queue of four; the one that is due is blended into each
// picture as it is shown, and freed once the pictures pass its end.

void StartVideoThread(TVideoState& playback);
// Joins the video thread; the video queue must have been aborted.
void StopVideoThread(TVideoState& playback);
void StartSubtitleThread(TVideoState& playback);
void StopSubtitleThread(TVideoState& playback);
void StartRefreshThread(TVideoState& playback);
void StopRefreshThread(TVideoState& playback);

// Shows the due picture (consume: and releases its slot), drops late ones, reports the
// position. Play thread.
void VideoRefresh(TVideoState& playback, bool consume);
// Shows the current picture, or the waveform of a file without pictures, again.
void VideoDisplay(TVideoState& playback);
// Blends the subtitle due at a picture of time pts (seconds) into it, making the picture's
// pixels its own first. Any thread.
void BlendDueSubtitle(TVideoState& playback, TFramePtr& picture, double pts);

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
