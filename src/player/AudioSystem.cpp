// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/AudioSystem.h"

#include "avlibs/EntryPoints.h"

#include <mutex>

namespace {

// Taken by every open, close and count, so that starting and stopping the subsystem and changing
// the device count happen as one step even when players on different threads open or close devices
// at the same time.
std::mutex g_lock;
// The subsystem is running exactly while this is above zero.
int g_devices = 0; // guarded by g_lock

} // namespace

SDL_AudioDeviceID OpenSoundDevice(const SDL_AudioSpec& desired, SDL_AudioSpec& obtained,
                                  std::string& error, bool& noDriver)
{
    noDriver = false;
    std::lock_guard<std::mutex> lock(g_lock);
    // Only the first device starts the subsystem; later ones find it running.
    if (g_devices == 0) {
        lav::SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (lav::SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = lav::SDL_GetError();
            noDriver = true;
            return 0;
        }
    }
    SDL_AudioSpec wanted = desired;
    const SDL_AudioDeviceID device = lav::SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = lav::SDL_GetError();
        // The count is still zero only when this call started the subsystem, so a failed first
        // open stops it again and leaves nothing running.
        if (g_devices == 0)
            lav::SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    ++g_devices;
    return device;
}

void CloseSoundDevice(SDL_AudioDeviceID device)
{
    // 0 is what a failed open returns, so closing it changes neither SDL nor the count.
    if (device == 0)
        return;
    std::lock_guard<std::mutex> lock(g_lock);
    lav::SDL_CloseAudioDevice(device);
    // The last close stops the subsystem; the next open starts it again and sets the signal hint
    // again.
    if (--g_devices == 0)
        lav::SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int OpenSoundDevices()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_devices;
}
