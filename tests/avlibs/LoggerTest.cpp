// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {
// One call of the OnLog handler, with its arguments kept.
struct TRecord {
    TFFBaseComponent* Sender;
    std::uint32_t ThreadId;
    TLogLevel Level;
    std::string Text;
};

// Records what reaches OnLog; library output goes through the real av_log.
class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loading the converter libraries makes lav::av_log the real library function, so library
        // output goes through the logger's callback.
        ASSERT_TRUE(LoadAVLib(ConverterLibraries, "")) << FFLoader().LastError();
        FFLogger().SetLogLevel(TLogLevel::llInfo);
        FFLogger().TriggerEventInMainThread = true;
        FFLogger().OnLog = [this](TFFBaseComponent* sender, std::uint32_t thread, TLogLevel level,
                                  const std::string& text) {
            // The lock guards Records in case the handler is reached from more than one thread.
            const std::lock_guard guard(m_lock);
            Records.push_back({sender, thread, level, text});
        };
    }
    void TearDown() override
    {
        // The logger outlives this fixture. Clearing OnLog keeps a handler that captured `this`
        // from being called after the fixture is gone, and the other settings return to what the
        // next test expects.
        FFLogger().OnLog = nullptr;
        FFLogger().TriggerEventInMainThread = true;
        FFLogger().SetLogLevel(TLogLevel::llInfo);
    }

    std::vector<TRecord> Records;
    std::mutex m_lock;
};

// An empty subclass, used only to get a distinct sender pointer.
class TSender : public TFFBaseComponent {};
} // namespace

TEST(LogLevels, MapBothWays)
{
    // These library numbers are the av_log level constants, from quiet (-8) to debug (48) in steps
    // of 8.
    const std::pair<TLogLevel, int> toLibrary[] = {
        {TLogLevel::llQuiet, -8}, {TLogLevel::llPanic, 0},    {TLogLevel::llFatal, 8},
        {TLogLevel::llError, 16}, {TLogLevel::llWarning, 24}, {TLogLevel::llInfo, 32},
        {TLogLevel::llVerbose, 40}, {TLogLevel::llDebug, 48}};
    for (const auto& [level, library] : toLibrary) {
        EXPECT_EQ(LibraryLevelOf(level), library);
        EXPECT_EQ(LogLevelOfLibrary(library), level);
    }
    // Values between two named levels map to the lower one: 47 gives Verbose (40) and 15 gives
    // Fatal (8). Values from -7 to 7 give Panic, -8 and below give Quiet, and anything above 48
    // gives Debug.
    const std::pair<int, TLogLevel> fromLibrary[] = {
        {47, TLogLevel::llVerbose}, {-1, TLogLevel::llPanic},  {7, TLogLevel::llPanic},
        {-7, TLogLevel::llPanic},   {-9, TLogLevel::llQuiet},  {-1000, TLogLevel::llQuiet},
        {100, TLogLevel::llDebug},  {15, TLogLevel::llFatal}};
    for (const auto& [library, level] : fromLibrary)
        EXPECT_EQ(LogLevelOfLibrary(library), level) << library;
}

TEST_F(LoggerTest, LevelReachesTheLibraryAndNamesAreRead)
{
    TFFLogger& logger = FFLogger();
    // SetLogLevel is passed on to the library's own threshold and to LibraryLogThreshold.
    logger.SetLogLevel(TLogLevel::llQuiet);
    EXPECT_EQ(lav::av_log_get_level(), -8);
    logger.SetLogLevel(TLogLevel::llDebug);
    EXPECT_EQ(lav::av_log_get_level(), 48);
    EXPECT_EQ(LibraryLogThreshold(), 48);

    // A name is accepted, or an integer in library numbers: "20" lies between 16 and 24 and
    // becomes Error.
    logger.SetLogLevelByName("WARNING");
    EXPECT_EQ(logger.LogLevel(), TLogLevel::llWarning);
    logger.SetLogLevelByName("20");
    EXPECT_EQ(logger.LogLevel(), TLogLevel::llError);
    logger.SetLogLevelByName("-9");
    EXPECT_EQ(logger.LogLevel(), TLogLevel::llQuiet);
    // Each bad input throws, and the level set before stays in place, as the check after the loop
    // shows.
    for (const char* bad : {"loud", "", "12x"}) {
        try {
            logger.SetLogLevelByName(bad);
            ADD_FAILURE() << bad;
        } catch (const FFmpegException& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
    EXPECT_EQ(logger.LogLevel(), TLogLevel::llQuiet);
}

TEST_F(LoggerTest, OnlyOneInstance)
{
    TFFLogger& first = FFLogger();
    try {
        // Constructing a second logger throws while the first exists; the shared instance stays
        // the same.
        TFFLogger second;
        ADD_FAILURE() << "a second logger was created";
    } catch (const FFmpegException& e) {
        EXPECT_STREQ(e.what(), "Allow creating only one instance of TFFLogger.");
    }
    EXPECT_EQ(&FFLogger(), &first);
}

TEST_F(LoggerTest, LogFiltersByLevelButLetsVerboseThrough)
{
    TSender sender;
    TFFLogger& logger = FFLogger();
    // At Error level, Warning is dropped but Verbose still passes. At Quiet, Verbose is dropped
    // too, and only a Quiet message passes.
    logger.SetLogLevel(TLogLevel::llError);
    logger.Log(&sender, TLogLevel::llWarning, "dropped");
    logger.Log(&sender, TLogLevel::llVerbose, "verbose");
    // LogFmt formats printf-style before filtering and delivery.
    logger.LogFmt(&sender, TLogLevel::llError, "%s #%d", "error", 3);
    logger.SetLogLevel(TLogLevel::llQuiet);
    logger.Log(&sender, TLogLevel::llVerbose, "dropped");
    logger.Log(&sender, TLogLevel::llWarning, "dropped");
    logger.Log(&sender, TLogLevel::llQuiet, "quiet");

    ASSERT_EQ(Records.size(), 3u);
    EXPECT_EQ(Records[0].Text, "verbose");
    EXPECT_EQ(Records[0].Level, TLogLevel::llVerbose);
    EXPECT_EQ(Records[1].Text, "error #3");
    EXPECT_EQ(Records[2].Text, "quiet");
    EXPECT_EQ(Records[0].Sender, &sender);
    // When Log is called on the main thread, the record carries that thread's id.
    EXPECT_EQ(Records[0].ThreadId, CurrentThreadId());
}

TEST_F(LoggerTest, LibraryOutputIsAssembledIntoLines)
{
    AVFormatContext* context = lav::avformat_alloc_context();
    ASSERT_NE(context, nullptr);
    // A piece without a newline is buffered, so no record exists yet. The context's prefix is
    // attached to the line that piece starts.
    lav::av_log(context, AV_LOG_WARNING, "first %d", 1);
    EXPECT_TRUE(Records.empty());
    lav::av_log(nullptr, AV_LOG_WARNING, " continued\nsecond line\n");
    lav::av_log(nullptr, AV_LOG_ERROR, "third\nrest");
    // Debug is below the Info threshold, so this piece is not appended to the buffered "rest". The
    // lone newline that follows ends "rest".
    lav::av_log(nullptr, AV_LOG_DEBUG, " filtered out\n");
    lav::av_log(nullptr, AV_LOG_INFO, "\n");

    char prefix[64];
    // The expected prefix writes the context's address as 16 uppercase hex digits.
    std::snprintf(prefix, sizeof prefix, "[NULL @ %016" PRIXPTR "] ",
                  reinterpret_cast<std::uintptr_t>(context));
    ASSERT_EQ(Records.size(), 4u);
    EXPECT_EQ(Records[0].Text, std::string(prefix) + "first 1 continued");
    EXPECT_EQ(Records[0].Level, TLogLevel::llWarning);
    // Library output is attributed to the logger itself as its sender.
    EXPECT_EQ(Records[0].Sender, &FFLogger());
    EXPECT_EQ(Records[1].Text, "second line");
    EXPECT_EQ(Records[2].Text, "third");
    EXPECT_EQ(Records[2].Level, TLogLevel::llError);
    EXPECT_EQ(Records[3].Text, "rest");
    lav::avformat_free_context(context);
}

TEST_F(LoggerTest, WithoutHandlerLinesAreStillConsumed)
{
    FFLogger().OnLog = nullptr;
    // With no handler, "lost line" is completed and dropped, while "partial " stays buffered.
    lav::av_log(nullptr, AV_LOG_ERROR, "lost line\npartial ");
    // SetUp is called again to reinstall the handler; the buffered part then completes as "partial
    // end".
    SetUp();
    lav::av_log(nullptr, AV_LOG_ERROR, "end\n");
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(Records[0].Text, "partial end");
}

TEST_F(LoggerTest, LongMessageIsCut)
{
    const std::string longText(5000, 'x');
    // Each 5000-character message is cut to 2047 characters. The first still ends its line at its
    // own newline.
    lav::av_log(nullptr, AV_LOG_ERROR, "%s\n", longText.c_str());
    lav::av_log(nullptr, AV_LOG_ERROR, "%s", longText.c_str());
    // The second cut message has no newline, so "next" joins it on the same line.
    lav::av_log(nullptr, AV_LOG_ERROR, "next\n");
    // Cut, but the line ends where the message ended.
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Records[0].Text, std::string(2047, 'x'));
    EXPECT_EQ(Records[1].Text, std::string(2047, 'x') + "next");
}

TEST_F(LoggerTest, ThreadsAssembleTheirOwnLinesAndDeliverOnTheMainThread)
{
    // The handler below records the thread it runs on. With TriggerEventInMainThread set, every
    // entry must be the main thread.
    const std::uint32_t mainThread = CurrentThreadId();
    std::vector<std::uint32_t> runOn;
    FFLogger().OnLog = [&](TFFBaseComponent*, std::uint32_t thread, TLogLevel,
                           const std::string& text) {
        runOn.push_back(CurrentThreadId());
        // No lock is taken here, since delivery happens on the main thread.
        Records.push_back({nullptr, thread, TLogLevel::llInfo, text});
    };
    constexpr int kThreads = 4;
    constexpr int kLines = 50;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    // Each worker writes only its own slot, and the slots are read after join, so no lock is
    // needed.
    std::vector<std::uint32_t> ids(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &finished, &ids] {
            ids[t] = CurrentThreadId();
            for (int i = 0; i < kLines; ++i) {
                // Each line is built from three calls. Other threads' calls fall in between, so
                // lines are assembled per thread.
                lav::av_log(nullptr, AV_LOG_INFO, "t%d ", t);
                lav::av_log(nullptr, AV_LOG_INFO, "line %d", i);
                lav::av_log(nullptr, AV_LOG_INFO, "\n");
            }
            ++finished;
        });
    }
    // The workers wait for the main thread to run the handler: keep serving them.
    while (finished.load() < kThreads)
        QCoreApplication::processEvents();
    for (auto& thread : threads)
        thread.join();

    ASSERT_EQ(Records.size(), static_cast<std::size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const TRecord& record : Records) {
        int t = -1;
        int i = -1;
        // Each record must parse back into a thread index and a line number.
        ASSERT_EQ(std::sscanf(record.Text.c_str(), "t%d line %d", &t, &i), 2) << record.Text;
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(record.ThreadId, ids[t]);
        // Within one thread, line numbers arrive in order, without gaps or repeats.
        EXPECT_EQ(i, next[t]++) << "lines of one thread arrive in order";
        EXPECT_EQ(record.Text, "t" + std::to_string(t) + " line " + std::to_string(i));
    }
    for (std::uint32_t thread : runOn)
        EXPECT_EQ(thread, mainThread);
}
