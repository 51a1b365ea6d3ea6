// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/Bitmap24.h"
#include "player/VideoState.h"

// The audio output of a playback: one SDL audio device per playback, fed by a callback that
// decodes the audio queue into signed 16-bit samples at the stream's rate with 1 or 2
// channels. The callback never waits: an empty queue or a pause gives silence. Its audio clock
// is the master clock of the player.

// Opens the device for the decoder. Without any sound device and with SilentAudioAllowed the
// playback goes on silently. False, after reporting why, when no device can be opened.
bool OpenAudioDevice(TVideoState& playback, AVCodecContext* decoder);
// Lets the opened device (or the silent one) run; the callback starts pulling.
void StartAudioDevice(TVideoState& playback);
// Closes the device (waiting for a running callback) and releases the sample converter.
void CloseAudioDevice(TVideoState& playback);

// Reports what the callback noted since the last call (read thread).
void ReportAudioNotes(TVideoState& playback);

// Seconds: the time of the sound the device plays now - what was handed to it less what it
// still holds, its own buffer included (DeviceClock).
double GetAudioClock(const TVideoState& playback);

// Draws the waveform of what is playing into bitmap (black, white traces, one band per
// channel), the size of the playback's Width and Height.
void AudioDisplay(TVideoState& playback, TBitmap24& bitmap);

// The SDL callback; public for tests of the silence and volume rules.
void AudioCallback(void* playback, std::uint8_t* stream, int length);
