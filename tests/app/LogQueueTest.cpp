// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/LogQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// With room for three lines, Push returns true only when no taking is pending. Take hands back the
// newest three lines, empties the queue and clears the pending mark, so a second Take is empty and
// the next Push returns true again.
TEST(LogQueueTest, ABurstIsPostedOnceAndKeepsOnlyItsLastLines)
{
    TLogQueue queue(3);
    EXPECT_TRUE(queue.Push(QStringLiteral("one"))) << "the first line asks for a taking";
    for (const char* line : {"two", "three", "four", "five"})
        EXPECT_FALSE(queue.Push(QString::fromLatin1(line))) << "one taking is already on its way";
    EXPECT_EQ(queue.Take(), QStringList({"three", "four", "five"}));
    EXPECT_TRUE(queue.Take().isEmpty());
    EXPECT_TRUE(queue.Push(QStringLiteral("six"))) << "after a taking the next line posts again";
    EXPECT_EQ(queue.Take(), QStringList({"six"}));
}

TEST(LogQueueTest, LinesFromSeveralThreadsKeepEachThreadsOrder)
{
    // The capacity of 1000 is above the 400 lines pushed, so nothing is dropped and all 400 must
    // come back.
    TLogQueue queue(1000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&queue, t] {
            for (int i = 0; i < 100; ++i)
                queue.Push(QStringLiteral("%1 %2").arg(t).arg(i));
        });
    for (std::thread& thread : threads)
        thread.join();
    const QStringList lines = queue.Take();
    ASSERT_EQ(lines.size(), 400);
    std::vector<int> next(4, 0);
    for (const QString& line : lines) {
        // Each line is "thread index". next[t] holds the index expected from thread t, so any
        // reordering within one thread fails the check.
        const int t = line.section(u' ', 0, 0).toInt();
        EXPECT_EQ(line.section(u' ', 1).toInt(), next[t]++);
    }
}

} // namespace
