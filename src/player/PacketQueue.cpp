// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/PacketQueue.h"

// Keeps each stream's read-ahead packets between the read thread and a decoder. Put moves a
// packet's data into a freshly allocated entry and charges its size, Get polls or blocks and moves
// the oldest entry out, Flush drops every entry, and Abort wakes all waiters. The flush packet
// travels as a bare record, known by its data address, and is never given a reference-counted
// buffer.
const char kFlushText[] = "FLUSH";

bool IsFlushPacket(const AVPacket* packet)
{
    return packet != nullptr && packet->data == reinterpret_cast<const uint8_t*>(kFlushText);
}

void InitFlushPacket(AVPacket& packet)
{
    // Clearing the whole record first leaves buf null, so Put and Get copy it as a plain record.
    packet = AVPacket{};
    packet.pts = AV_NOPTS_VALUE;
    packet.dts = AV_NOPTS_VALUE;
    packet.pos = -1;
    // Never written through: the flush packet owns no buffer and is recognised by address.
    packet.data = reinterpret_cast<uint8_t*>(const_cast<char*>(kFlushText));
}

void TPacketQueue::Init()
{
    Flush();
    m_abortRequest = false;
}

int TPacketQueue::Put(AVPacket* packet)
{
    AVPacket* entry = lav::av_packet_alloc();
    if (entry == nullptr)
        return -1;
    if (IsFlushPacket(packet)) {
        // No buffer to reference: a plain copy of the record.
        entry->data = packet->data;
        entry->size = 0;
    } else {
        // Packets without a reference-counted buffer get one here.
        if (packet->data != nullptr && packet->buf == nullptr) {
            // The payload is copied into a new reference-counted buffer, then the caller's packet
            // is blanked, as Put promises.
            if (lav::av_packet_ref(entry, packet) < 0) {
                lav::av_packet_free(&entry);
                return -1;
            }
            lav::av_packet_unref(packet);
        } else {
            lav::av_packet_move_ref(entry, packet);
        }
    }
    // A 1000-byte packet is charged 1072 bytes, and a flush packet 72.
    const int charge = entry->size + kEntryCharge;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_entries.push_back(entry);
        m_packetCount.fetch_add(1);
        m_byteSize.fetch_add(charge);
    }
    m_changed.notify_one();
    return 0;
}

int TPacketQueue::Get(AVPacket* out, bool block)
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        // The abort is checked before the entries, so an aborted queue returns -1 even when it
        // still holds packets.
        if (m_abortRequest)
            return -1;
        if (!m_entries.empty()) {
            AVPacket* entry = m_entries.front();
            m_entries.pop_front();
            m_packetCount.fetch_sub(1);
            m_byteSize.fetch_sub(entry->size + kEntryCharge);
            // The lock is released before the move and free, so Put on the read thread is not held
            // up.
            lock.unlock();
            if (IsFlushPacket(entry)) {
                lav::av_packet_unref(out);
                out->data = entry->data;
                out->size = 0;
                entry->data = nullptr;
            } else {
                lav::av_packet_unref(out);
                lav::av_packet_move_ref(out, entry);
            }
            lav::av_packet_free(&entry);
            return 1;
        }
        if (!block)
            return 0;
        // After any wake, including a spurious one, the loop checks the abort and the entries
        // again.
        m_changed.wait(lock);
    }
}

void TPacketQueue::Flush()
{
    std::deque<AVPacket*> entries;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The entries are swapped out under the lock and freed after it, so the lock is held only
        // briefly.
        entries.swap(m_entries);
        m_packetCount = 0;
        m_byteSize = 0;
    }
    for (AVPacket* entry : entries) {
        if (IsFlushPacket(entry))
            entry->data = nullptr;
        lav::av_packet_free(&entry);
    }
}

void TPacketQueue::Abort()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_abortRequest = true;
    }
    // Every blocked Get is woken to see the abort, not just one.
    m_changed.notify_all();
}
