// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/FFmpegJob.h"

// Gives the calling thread a name that debuggers and `top -H` show (at most 15 characters).
void SetCurrentThreadName(const char* name);

// Idle runs only when nothing else wants the processor; normal, lower and lowest are nice
// 0, 5 and 10 for the calling thread.
void ApplyThreadPriority(TThreadPriority priority);
