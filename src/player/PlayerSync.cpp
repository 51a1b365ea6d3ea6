// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/PlayerSync.h"

#include "avlibs/MainThread.h"

#include <pthread.h>

#include <string>
#include <thread>

bool WaitEventPumping(TManualEvent& event, std::chrono::milliseconds step,
                      const std::function<bool()>& giveUp)
{
    // Checked once; pumping happens only on the main thread, before each wait step.
    const bool mainThread = IsMainThread();
    for (;;) {
        if (mainThread)
            PumpMessages();
        if (event.WaitFor(step))
            return true;
        // Checked only after a step times out; an empty giveUp never gives up, so the loop runs
        // until the event is set.
        if (giveUp && giveUp())
            return false;
    }
}

void SleepPumping(std::chrono::milliseconds step)
{
    if (IsMainThread())
        PumpMessages();
    std::this_thread::sleep_for(step);
}

void NameCurrentThread(const char* name)
{
    // Thread names take at most 16 bytes with the terminator, and longer names make the call fail,
    // so the name is cut to 15.
    const std::string shortName = std::string(name).substr(0, 15);
    pthread_setname_np(pthread_self(), shortName.c_str());
}
