// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/FFmpegLogger.h"

#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/Format.h"
#include "avlibs/MainThread.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <mutex>
#include <strings.h>
#include <unistd.h>

namespace {
// The library level of llInfo: (5 - 1) * 8 = 32.
constexpr int kInitialLibraryLevel = 32;
// A formatted library message is cut at this many bytes.
constexpr std::size_t kMessageBuffer = 2048;

// Atomic because the library callback reads it on whatever thread logs.
std::atomic<int> g_libraryThreshold{kInitialLibraryLevel};

// g_instance names the live logger, whichever way it was created; g_owned keeps the one that
// FFLogger made itself.
std::mutex g_instanceLock;
TFFLogger* g_instance = nullptr;
std::unique_ptr<TFFLogger> g_owned;

// Indexed by TLogLevel ordinal, which SetLogLevelByName relies on when it casts the index.
const std::array<const char*, 8> kLevelNames = {"quiet", "panic", "fatal", "error",
                                                "warning", "info", "verbose", "debug"};

// The part of a library line received so far on this thread, up to its line feed.
thread_local std::string t_pendingLine;
} // namespace

int LibraryLevelOf(TLogLevel level)
{
    // Example: llWarning, ordinal 4, gives (4 - 1) * 8 = 24.
    return (static_cast<int>(level) - 1) * 8;
}

TLogLevel LogLevelOfLibrary(int libraryLevel)
{
    // Examples: 24 and 31 both give 3 + 1 = 4, llWarning; -8 gives llQuiet; 56 gives 8 and is
    // clamped to llDebug.
    const int ordinal = std::clamp(libraryLevel / 8 + 1, static_cast<int>(TLogLevel::llQuiet),
                                   static_cast<int>(TLogLevel::llDebug));
    return static_cast<TLogLevel>(ordinal);
}

int LibraryLogThreshold()
{
    return g_libraryThreshold.load();
}

std::uint32_t CurrentThreadId()
{
    return static_cast<std::uint32_t>(gettid());
}

TFFLogger::TFFLogger()
    : m_logLevel(LogLevelOfLibrary(g_libraryThreshold.load()))
{
    const std::lock_guard guard(g_instanceLock);
    if (g_instance != nullptr)
        throw FFmpegException("Allow creating only one instance of TFFLogger.");
    g_instance = this;
}

TFFLogger::~TFFLogger()
{
    const std::lock_guard guard(g_instanceLock);
    if (g_instance == this)
        g_instance = nullptr;
}

TFFLogger& FFLogger()
{
    // createLock keeps two first callers from both creating a logger. g_instanceLock is released
    // before make_unique because the constructor takes it again.
    static std::mutex createLock;
    const std::lock_guard creating(createLock);
    {
        const std::lock_guard guard(g_instanceLock);
        if (g_instance != nullptr)
            return *g_instance;
    }
    g_owned = std::make_unique<TFFLogger>();
    return *g_owned;
}

void TFFLogger::SetLogLevel(TLogLevel level)
{
    // exchange makes only a real change reach the libraries.
    if (m_logLevel.exchange(level) != level)
        ApplyLogLevel();
}

void TFFLogger::SetLogLevelByName(const std::string& name)
{
    for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
        if (strcasecmp(name.c_str(), kLevelNames[i]) == 0) {
            SetLogLevel(static_cast<TLogLevel>(i));
            return;
        }
    }
    // Not a name, so the text must be a whole decimal library level. Example: "24" becomes
    // llWarning, while "12abc" stops after two characters and is refused. Any text that stoi
    // rejects or that overflows int is refused as well.
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(name, &used, 10);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != name.size())
        throw FFmpegException("'" + name + "' is not a valid integer value");
    SetLogLevel(LogLevelOfLibrary(value));
}

void TFFLogger::ApplyLogLevel()
{
    // Before avutil is bound the new level stays in m_logLevel only; InstallLibraryLogHook applies
    // it once the slots are filled.
    if (lav::av_log_set_level == nullptr)
        return;
    const int level = LibraryLevelOf(LogLevel());
    g_libraryThreshold.store(level);
    lav::av_log_set_level(level);
}

void TFFLogger::InstallLibraryLogHook()
{
    assert(lav::av_log_set_callback != nullptr && lav::av_log_set_level != nullptr);
    lav::av_log_set_callback(&TFFLogger::LibraryLogCallback);
    ApplyLogLevel();
}

bool TFFLogger::Passes(TLogLevel level) const
{
    const TLogLevel current = LogLevel();
    // Example: at llInfo, llWarning and llVerbose pass while llDebug does not.
    return level <= current || (level == TLogLevel::llVerbose && current > TLogLevel::llQuiet);
}

void TFFLogger::Deliver(TFFBaseComponent* sender, std::uint32_t threadId, TLogLevel level,
                        const std::string& text)
{
    if (!OnLog)
        return;
    // OnLog is tested again when the call runs, which with TriggerEventInMainThread is on the main
    // thread.
    const auto fire = [this, sender, threadId, level, &text] {
        if (OnLog)
            OnLog(sender, threadId, level, text);
    };
    if (TriggerEventInMainThread.load())
        CallInMainThread(fire);
    else
        fire();
}

void TFFLogger::Log(TFFBaseComponent* sender, TLogLevel level, const std::string& text)
{
    if (!OnLog || !Passes(level))
        return;
    Deliver(sender, CurrentThreadId(), level, text);
}

void TFFLogger::LogFmt(TFFBaseComponent* sender, TLogLevel level, const char* format, ...)
{
    if (!OnLog || !Passes(level))
        return;
    va_list args;
    va_start(args, format);
    const std::string text = VFormat(format, args);
    va_end(args);
    Deliver(sender, CurrentThreadId(), level, text);
}

void TFFLogger::LibraryLogCallback(void* context, int libraryLevel, const char* format,
                                   va_list args)
{
    // Filters on the raw library level: at the initial threshold 32, a verbose message at 40 is
    // dropped.
    if (libraryLevel > g_libraryThreshold.load())
        return;

    std::string prefix;
    if (context != nullptr) {
        // Every library context starts with a pointer to its class descriptor.
        const AVClass* avClass = *static_cast<const AVClass* const*>(context);
        if (avClass != nullptr) {
            const char* name = avClass->item_name != nullptr ? avClass->item_name(context) : "";
            char head[256];
            // The prefix is the context's item name and its address in 16 hex digits, followed by
            // a space.
            std::snprintf(head, sizeof head, "[%s @ %016" PRIXPTR "] ", name ? name : "",
                          reinterpret_cast<std::uintptr_t>(context));
            prefix = head;
        }
    }

    // The first vsnprintf consumes args, so a copy is kept for formatting the whole message again.
    va_list again;
    va_copy(again, args);
    char buffer[kMessageBuffer] = {};
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string message = buffer;
    // vsnprintf returns the length the whole message needs, so a value of at least kMessageBuffer
    // means the buffer kept only its first 2047 bytes.
    if (length >= static_cast<int>(kMessageBuffer)) {
        // Cut, but keep the line feed that ends the message, or the next line joins this one.
        std::string full(static_cast<std::size_t>(length), '\0');
        std::vsnprintf(full.data(), full.size() + 1, format, again);
        if (full.back() == '\n')
            message += '\n';
    }
    va_end(again);

    std::string& line = t_pendingLine;
    // The context prefix goes only at the start of a line; fragments that continue a pending line
    // are appended bare.
    if (line.empty())
        line = prefix + message;
    else
        line += message;

    TFFLogger& logger = FFLogger();
    const TLogLevel level = LogLevelOfLibrary(libraryLevel);
    std::size_t feed;
    // Each complete line goes out without its line feed, with the logger as sender and the level
    // of the fragment that finished it. Text after the last feed waits for the next message on
    // this thread.
    while ((feed = line.find('\n')) != std::string::npos) {
        std::string complete = line.substr(0, feed);
        line.erase(0, feed + 1);
        logger.Deliver(&logger, CurrentThreadId(), level, complete);
    }
}
