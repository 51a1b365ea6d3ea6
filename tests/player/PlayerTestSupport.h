// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/MainThread.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

// Helpers of the player tests: pumping waits and the analysis of captured sound.
namespace playertest {

// Waits until pred holds or the time is up, running main-thread calls meanwhile (the player's
// threads log through the main thread). True when pred held.
template <class Pred>
bool WaitUntil(Pred pred, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void PumpFor(int ms)
{
    WaitUntil([] { return false; }, ms);
}

// Threads of this process that the player named ("quobo-...").
inline int QuoboThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("quobo-"))
            ++count;
    }
    return count;
}

// The samples the disk audio driver wrote (signed 16-bit, machine order).
inline std::vector<std::int16_t> ReadCapture(const QString& path)
{
    QFile file(path);
    std::vector<std::int16_t> samples;
    if (!file.open(QIODevice::ReadOnly))
        return samples;
    const QByteArray bytes = file.readAll();
    samples.resize(static_cast<size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

struct TToneFigures {
    double Peak = 0;      // largest magnitude
    double Frequency = 0; // from the rising zero crossings
    size_t Loud = 0;      // samples of the loud part
};

// Figures of the loud part (from the first to the last sample above threshold) of one
// channel of interleaved samples.
inline TToneFigures AnalyseTone(const std::vector<std::int16_t>& samples, int channels,
                                int rate, int threshold = 200)
{
    TToneFigures figures;
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); i += static_cast<size_t>(channels))
        if (std::abs(samples[i]) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    if (first >= last)
        return figures;
    int crossings = 0;
    for (size_t i = first; i + channels <= last; i += static_cast<size_t>(channels)) {
        figures.Peak = std::max(figures.Peak, std::abs(static_cast<double>(samples[i])));
        if (samples[i] < 0 && samples[i + static_cast<size_t>(channels)] >= 0)
            ++crossings;
    }
    figures.Loud = (last - first) / static_cast<size_t>(channels);
    figures.Frequency = crossings * static_cast<double>(rate) / static_cast<double>(figures.Loud);
    return figures;
}

// The longest run of zero samples between the first and the last loud sample.
inline size_t LongestInnerSilence(const std::vector<std::int16_t>& samples, int threshold = 200)
{
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    size_t best = 0, run = 0;
    for (size_t i = first; i < last; ++i) {
        run = samples[i] == 0 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Two threads that keep the processor busy while they live: the load under which the player
// must still behave.
class TBusyThreads {
public:
    TBusyThreads()
    {
        for (auto& thread : m_threads)
            thread = std::thread([this] {
                volatile std::uint64_t spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~TBusyThreads()
    {
        m_stop = true;
        for (auto& thread : m_threads)
            thread.join();
    }
    TBusyThreads(const TBusyThreads&) = delete;
    TBusyThreads& operator=(const TBusyThreads&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_threads[2];
};

// The time in microseconds of a label ending in "hh:mm:ss.mmm"; -1 when it does not.
inline std::int64_t LabelTime(const QString& text)
{
    const QString tail = text.right(12);
    if (tail.size() != 12 || tail[2] != u':' || tail[5] != u':' || tail[8] != u'.')
        return -1;
    const std::int64_t seconds = tail.mid(0, 2).toLongLong() * 3600 + tail.mid(3, 2).toLongLong() * 60 + tail.mid(6, 2).toLongLong();
    return seconds * 1000000 + tail.mid(9, 3).toLongLong() * 1000;
}

} // namespace playertest
