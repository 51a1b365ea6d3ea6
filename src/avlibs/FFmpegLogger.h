// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/FFBaseComponent.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

// Severity of a log message, lowest first. Each maps to a library level (ordinal - 1) * 8.
enum class TLogLevel { llQuiet, llPanic, llFatal, llError, llWarning, llInfo, llVerbose, llDebug };

// The library level of a TLogLevel (-8 for llQuiet ... 48 for llDebug).
int LibraryLevelOf(TLogLevel level);
// The TLogLevel of a library level: level / 8 (toward zero) + 1, clamped to the enumeration.
TLogLevel LogLevelOfLibrary(int libraryLevel);

// The level last passed to the libraries (32 until something changes it).
int LibraryLogThreshold();

// Sender, thread id, level, text of one message.
using TLogEvent = std::function<void(TFFBaseComponent* sender, std::uint32_t threadId,
                                     TLogLevel level, const std::string& message)>;

// The one process-wide logger: the engine's, the probe's and the player's messages, and the
// libraries' own log output once the hook is installed, reach OnLog. Library output is
// assembled into whole lines per thread. With TriggerEventInMainThread (the default) OnLog runs
// on the main thread and the logging thread waits for it. Assign OnLog before work starts.
class TFFLogger : public TFFBaseComponent {
public:
    // Refused with an FFmpegException while another instance exists.
    TFFLogger();
    ~TFFLogger() override;

    TLogLevel LogLevel() const { return m_logLevel.load(); }
    void SetLogLevel(TLogLevel level);
    // A level name ("quiet" ... "debug", any case) or a decimal library level. Other text
    // throws an FFmpegException with the number parser's message.
    void SetLogLevelByName(const std::string& name);

    // Passes the library level of LogLevel to the libraries, when av_log_set_level is bound.
    void ApplyLogLevel();
    // Routes the libraries' log output here; needs the avutil log slots bound.
    void InstallLibraryLogHook();

    // Delivered when OnLog is assigned and level is not above LogLevel; llVerbose passes at
    // every LogLevel but llQuiet.
    void Log(TFFBaseComponent* sender, TLogLevel level, const std::string& text);
    void LogFmt(TFFBaseComponent* sender, TLogLevel level, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // The function handed to av_log_set_callback; public for tests.
    static void LibraryLogCallback(void* context, int libraryLevel, const char* format,
                                   va_list args);

    std::atomic<bool> TriggerEventInMainThread{true};
    TLogEvent OnLog;

private:
    bool Passes(TLogLevel level) const;
    void Deliver(TFFBaseComponent* sender, std::uint32_t threadId, TLogLevel level,
                 const std::string& text);

    std::atomic<TLogLevel> m_logLevel;
};

// The single logger, created on first use.
TFFLogger& FFLogger();

// The calling thread's identifier as the log reports it.
std::uint32_t CurrentThreadId();
