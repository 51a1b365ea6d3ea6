// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void SetCurrentThreadName(const char* name)
{
    pthread_setname_np(pthread_self(), name);
}

void ApplyThreadPriority(TThreadPriority priority)
{
    const pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    if (priority == TThreadPriority::tpIdle) {
        sched_param param{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
        return;
    }
    const int nice = priority == TThreadPriority::tpLower ? 5 : priority == TThreadPriority::tpLowest ? 10 : 0;
    // On Linux a thread's nice value is its own; raising it needs no privilege.
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
}
