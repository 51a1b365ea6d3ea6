// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/FFmpegLoader.h"
#include "player/PacketQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Each test loads the player's libraries first, because every lav:: call below goes through them.
class PacketQueueTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadAVLib(PlayerLibraries, "")) << FFLoader().LastError(); }

    // Makes a packet of size bytes, all 0x5A, with its pts set to size, so a packet taken out can
    // be matched to the one put in by its pts or size.
    static TPacketPtr Packet(int size)
    {
        TPacketPtr packet(lav::av_packet_alloc());
        lav::av_new_packet(packet.get(), size);
        std::memset(packet->data, 0x5A, static_cast<size_t>(size));
        packet->pts = size;
        return packet;
    }
};

TEST_F(PacketQueueTest, EntriesAreChargedTheirPayloadPlus72AndComeOutInOrder)
{
    TPacketQueue queue;
    queue.Init();
    AVPacket flush;
    InitFlushPacket(flush);
    // Two payloads of 100 and 28 bytes go in with the flush packet between them; in the expected
    // byte size the flush entry adds only its 72.
    ASSERT_EQ(queue.Put(Packet(100).get()), 0);
    ASSERT_EQ(queue.Put(&flush), 0);
    ASSERT_EQ(queue.Put(Packet(28).get()), 0);
    EXPECT_EQ(queue.PacketCount(), 3);
    EXPECT_EQ(queue.ByteSize(), 100 + 72 + 72 + 28 + 72);

    TPacketPtr out(lav::av_packet_alloc());
    ASSERT_EQ(queue.Get(out.get(), false), 1);
    EXPECT_EQ(out->size, 100);
    EXPECT_EQ(out->data[99], 0x5A);
    // Taking the 100-byte entry out removes its 100 + 72, which leaves 72 + 28 + 72.
    EXPECT_EQ(queue.ByteSize(), 72 + 28 + 72);
    ASSERT_EQ(queue.Get(out.get(), false), 1);
    EXPECT_TRUE(IsFlushPacket(out.get()));
    // Recognised by the address of its text, not by content.
    AVPacket lookalike{};
    lookalike.data = reinterpret_cast<uint8_t*>(const_cast<char*>("FLUSH"));
    EXPECT_FALSE(IsFlushPacket(&lookalike));
    out->data = nullptr;
    ASSERT_EQ(queue.Get(out.get(), false), 1);
    EXPECT_EQ(out->pts, 28);
    // On an empty queue a non-blocking Get returns 0, and the byte count is back to 0.
    EXPECT_EQ(queue.Get(out.get(), false), 0);
    EXPECT_EQ(queue.ByteSize(), 0);
}

TEST_F(PacketQueueTest, BlockingGetWaitsForAPutAndAbortReleasesIt)
{
    TPacketQueue queue;
    queue.Init();
    TPacketPtr out(lav::av_packet_alloc());
    std::thread producer([&queue] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        queue.Put(Packet(10).get());
    });
    // Blocks until the producer's Put about 50 ms later, then returns 1.
    EXPECT_EQ(queue.Get(out.get(), true), 1);
    producer.join();

    std::thread aborter([&queue] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        queue.Abort();
    });
    // Abort from the other thread wakes the blocked Get, which returns -1 instead of a packet.
    EXPECT_EQ(queue.Get(out.get(), true), -1);
    aborter.join();
    queue.Put(Packet(10).get());
    EXPECT_EQ(queue.Get(out.get(), false), -1); // aborted stays aborted until Init
    // Init leaves the queue empty and no longer aborted: a byte size of 0, and a non-blocking Get
    // that returns 0 rather than -1.
    queue.Init();
    EXPECT_EQ(queue.ByteSize(), 0);
    EXPECT_EQ(queue.Get(out.get(), false), 0);
}

} // namespace
