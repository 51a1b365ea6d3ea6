// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"

#include <string>

// The one owner of SDL's audio subsystem in the process. Every playback opens and closes its
// sound device through here: the subsystem is started with the first device and stopped with
// the last, under one lock, so players on different threads never start and stop it at once.
// Before the first start SDL is told to leave the program's signal handlers alone (it would
// otherwise take SIGTERM and SIGINT for itself).

// Opens a sound device for desired (starting the subsystem when none is open). The device id,
// or 0 with SDL's reason in error; noDriver tells that no sound driver could start at all.
SDL_AudioDeviceID OpenSoundDevice(const SDL_AudioSpec& desired, SDL_AudioSpec& obtained,
                                  std::string& error, bool& noDriver);
// Closes a device opened by OpenSoundDevice (waiting for a running callback) and stops the
// subsystem after the last one.
void CloseSoundDevice(SDL_AudioDeviceID device);
// Devices open now.
int OpenSoundDevices();
