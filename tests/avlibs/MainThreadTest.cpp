// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/MainThread.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

TEST(MainThread, CallRunsOnTheMainThreadAndCarriesExceptionsBack)
{
    const std::uint32_t mainThread = CurrentThreadId();
    std::uint32_t ranOn = 0;
    bool threw = false;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        CallInMainThread([&] { ranOn = CurrentThreadId(); });
        try {
            CallInMainThread([] { throw std::runtime_error("from main"); });
        } catch (const std::runtime_error&) {
            threw = true;
        }
        done = true;
    });
    WaitPumping([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(threw);

    // On the main thread the call is direct.
    std::uint32_t direct = 0;
    CallInMainThread([&] { direct = CurrentThreadId(); });
    EXPECT_EQ(direct, mainThread);
}

// A worker that holds the codec lock and logs through the main thread must not dead-lock a
// main thread that is waiting for the same lock.
TEST(MainThread, WaitingForTheCodecLockKeepsServingWorkers)
{
    ASSERT_TRUE(LoadAVLib(ConverterLibraries, "")) << FFLoader().LastError();
    std::vector<std::string> lines;
    FFLogger().OnLog = [&](TFFBaseComponent*, std::uint32_t, TLogLevel, const std::string& text) {
        lines.push_back(text);
    };
    std::atomic<bool> holding{false};
    std::thread worker([&] {
        const std::lock_guard guard(CodecLock());
        holding = true;
        FFLogger().Log(nullptr, TLogLevel::llError, "opening codec");
    });
    while (!holding.load())
        std::this_thread::yield();
    {
        const std::lock_guard guard(CodecLock());
        EXPECT_EQ(lines.size(), 1u);
    }
    worker.join();
    FFLogger().OnLog = nullptr;
}
