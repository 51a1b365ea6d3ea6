// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVResources.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

// The text whose address marks the flush packet. A packet is the flush packet when its data
// pointer is this address, whatever else it holds.
extern const char kFlushText[];
bool IsFlushPacket(const AVPacket* packet);
// Makes packet the flush packet (no payload, data pointing at kFlushText).
void InitFlushPacket(AVPacket& packet);

// The packets read ahead for one stream, oldest first, between the read thread and a decoder.
// Each entry is charged its payload size plus kEntryCharge bytes in ByteSize, the figure the
// read thread limits. Abort makes every waiting and later Get fail. Thread-safe.
class TPacketQueue {
public:
    static constexpr int kEntryCharge = 72;

    TPacketQueue() = default;
    TPacketQueue(const TPacketQueue&) = delete;
    TPacketQueue& operator=(const TPacketQueue&) = delete;
    ~TPacketQueue() { Flush(); }

    // Clears the abort request and empties the queue.
    void Init();
    // Takes over packet's data (the packet is left blank); the flush packet is queued as it
    // stands. 0, or -1 when the packet cannot be copied.
    int Put(AVPacket* packet);
    // 1 with the oldest packet moved into out; 0 when empty and not blocking; -1 when aborted.
    int Get(AVPacket* out, bool block);
    void Flush();
    void Abort();

    int PacketCount() const { return m_packetCount.load(); }
    int ByteSize() const { return m_byteSize.load(); }
    bool AbortRequested() const { return m_abortRequest.load(); }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<AVPacket*> m_entries; // guarded by m_lock
    // Written under m_lock, read without it by the read thread's limits.
    std::atomic<int> m_packetCount{0};
    std::atomic<int> m_byteSize{0};
    std::atomic<bool> m_abortRequest{false};
};
