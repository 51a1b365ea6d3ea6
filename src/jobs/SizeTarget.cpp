// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/SizeTarget.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

struct TNamedOverhead {
    const char* Names; // container names and extensions, separated by blanks
    TContainerOverhead Overhead;
};

// Measured on files of a few seconds to minutes: the header and index of an MP4 file cost
// about 12 bytes a packet (sample size, offset and time tables), a Matroska block about 13 with
// its clusters and cues, an AVI chunk 8 bytes of header, 16 of index and half a byte of
// padding, an FLV tag 16; MPEG program streams pack in 2048-byte packs with a PES header per
// packet, transport streams in 188-byte cells with 4 bytes of header and stuffing. Sound files
// carry a header and little else: a WAV file's chunks, an MP3 file's tag and rate frame, an
// AAC stream's 7-byte frame headers.
const TNamedOverhead kOverheads[] = {
    {"mp4 mov m4v m4a 3gp 3g2 ipod psp ps3", {4096, 12, 0}},
    {"matroska mkv webm mka", {4096, 13, 0}},
    {"avi", {8192, 25, 0}},
    {"flv f4v", {1024, 16, 0}},
    {"vob mpeg mpg vcd svcd dvd mpeg1video mpeg2video", {4096, 18, 0.012}},
    {"mpegts ts m2ts", {4096, 20, 0.035}},
    {"ogg ogv oga opus", {1024, 3, 0.008}},
    {"wav", {128, 0, 0}},
    {"mp3 mp2 ac3 amr", {512, 0, 0}},
    {"aac adts", {0, 7, 0}},
};
const TContainerOverhead kUnknownOverhead = {8192, 25, 0.01};

} // namespace

TContainerOverhead ContainerOverheadOf(const QString& container)
{
    // Looked up once per row of a long list: the table by name, made once.
    static const QHash<QString, TContainerOverhead> byName = [] {
        QHash<QString, TContainerOverhead> names;
        for (const TNamedOverhead& entry : kOverheads)
            for (const QString& name : QString::fromLatin1(entry.Names).split(u' '))
                names.insert(name, entry.Overhead);
        return names;
    }();
    return byName.value(container.trimmed().toLower(), kUnknownOverhead);
}

int64_t TrimmedDuration(int64_t sourceDuration, int64_t trimStart, int64_t trimLength)
{
    if (sourceDuration <= 0)
        return trimLength > 0 ? trimLength : -1;
    const int64_t rest = sourceDuration - std::max<int64_t>(trimStart, 0);
    if (rest <= 0)
        return -1;
    return trimLength > 0 ? std::min(trimLength, rest) : rest;
}

namespace {

// Sound and container bytes of a request, and the container's share.
struct TFixedPart {
    double Bytes = 0;
    double Share = 0;
};

TFixedPart FixedPartOf(const TSizeRequest& r)
{
    const double seconds = static_cast<double>(r.Duration) / 1e6;
    const TContainerOverhead overhead = ContainerOverheadOf(r.Container);
    const double packets = seconds * (std::max(r.FrameRate, 0.0) + (r.AudioBitRate > 0 ? r.AudioPacketRate : 0.0));
    TFixedPart part;
    part.Bytes = static_cast<double>(r.AudioBitRate) / 8 * seconds + static_cast<double>(overhead.FixedBytes)
        + overhead.BytesPerPacket * packets;
    part.Share = overhead.Share;
    return part;
}

} // namespace

TSizePlan PlanSize(const TSizeRequest& request)
{
    TSizePlan plan;
    plan.Request = request;
    if (request.LimitBytes <= 0) {
        plan.Refusal = QCoreApplication::translate("SizeTarget", "No file size is set.");
        return plan;
    }
    if (request.Duration <= 0) {
        plan.Refusal = QCoreApplication::translate("SizeTarget", "The length of the source is unknown, so no bit rate gives a file size.");
        return plan;
    }
    const double seconds = static_cast<double>(request.Duration) / 1e6;
    const TFixedPart fixed = FixedPartOf(request);
    plan.LimitBytes = request.LimitBytes;
    plan.AimBytes = static_cast<int64_t>(static_cast<double>(request.LimitBytes) * kAimShare);
    plan.FixedBytes = static_cast<int64_t>(std::ceil(fixed.Bytes));
    const double payload = static_cast<double>(plan.AimBytes) * (1 - fixed.Share);
    if (fixed.Bytes >= payload) {
        plan.Refusal = QCoreApplication::translate("SizeTarget", "The sound alone needs %1 at %2 kbit/s, more than the limit of %3. "
                          "Choose a lower sound bit rate or a larger size.")
                           .arg(SizeText(plan.FixedBytes))
                           .arg(request.AudioBitRate / 1000)
                           .arg(SizeText(request.LimitBytes));
        return plan;
    }
    const double videoRate = (payload - fixed.Bytes) * 8 / seconds;
    if (videoRate < static_cast<double>(kMinVideoBitRate)) {
        plan.Refusal = QCoreApplication::translate("SizeTarget", "%1 leaves only %2 kbit/s for the picture over %3 s; at least %4 kbit/s are needed. "
                          "Choose a larger size, a lower sound bit rate or a shorter part.")
                           .arg(SizeText(request.LimitBytes))
                           .arg(static_cast<int>(videoRate / 1000))
                           .arg(seconds, 0, 'f', 1)
                           .arg(kMinVideoBitRate / 1000);
        return plan;
    }
    if (request.MinVideoBitRate > 0 && videoRate < static_cast<double>(request.MinVideoBitRate)) {
        plan.Refusal = QCoreApplication::translate("SizeTarget", "%1 leaves only %2 kbit/s for the picture over %3 s; the target's encoder takes no less than %4 kbit/s. "
                          "Choose a larger size or a shorter part.")
                           .arg(SizeText(request.LimitBytes))
                           .arg(static_cast<int>(videoRate / 1000))
                           .arg(seconds, 0, 'f', 1)
                           .arg(request.MinVideoBitRate / 1000);
        return plan;
    }
    plan.VideoBitRate = static_cast<int64_t>(videoRate);
    // A disc's encoder refuses a rate above its cap: the file then stays under the limit.
    if (request.MaxVideoBitRate > 0)
        plan.VideoBitRate = std::min(plan.VideoBitRate, request.MaxVideoBitRate);
    plan.Possible = true;
    return plan;
}

int64_t EstimateBytes(const TSizeRequest& request, int64_t videoBitRate)
{
    if (request.Duration <= 0)
        return -1;
    const TFixedPart fixed = FixedPartOf(request);
    const double video = static_cast<double>(std::max<int64_t>(videoBitRate, 0)) / 8 * (static_cast<double>(request.Duration) / 1e6);
    return static_cast<int64_t>((video + fixed.Bytes) / (1 - fixed.Share));
}

TSizeFit::TSizeFit(const TSizePlan& plan)
    : m_plan(plan)
    , m_limit(plan.LimitBytes)
    , m_rate(plan.VideoBitRate)
{
}

bool TSizeFit::Record(int64_t writtenBytes)
{
    m_sizes.push_back(writtenBytes);
    m_rates.push_back(m_rate);
    const bool over = writtenBytes > m_limit;
    const bool low = writtenBytes < static_cast<int64_t>(static_cast<double>(m_limit) * kLowShare);
    if ((!over && !low) || Encodes() > kMaxExtraEncodes)
        return false;

    // The video's share scales with the rate; the sound and the container stay.
    const double written = static_cast<double>(std::max<int64_t>(writtenBytes - m_plan.FixedBytes, 1));
    const double wanted = static_cast<double>(std::max<int64_t>(m_plan.AimBytes - m_plan.FixedBytes, 1));
    double next = static_cast<double>(m_rate) * wanted / written;
    // Two misses on the same side tell how this encoder answers a change of rate (the AV1
    // encoder's rate control on short files answers far from in proportion): the next rate is
    // read off the line through them, on log scales.
    const size_t n = m_sizes.size();
    if (n >= 2 && (m_sizes[n - 2] > m_limit) == over && m_rates[n - 2] != m_rates[n - 1]) {
        const double before = static_cast<double>(m_sizes[n - 2] - m_plan.FixedBytes);
        if (before > 0 && written > 1) {
            const double answer = std::log(written / before)
                / std::log(static_cast<double>(m_rates[n - 1]) / static_cast<double>(m_rates[n - 2]));
            if (std::isfinite(answer) && answer > 0)
                next = static_cast<double>(m_rate) * std::pow(wanted / written, 1 / std::clamp(answer, 0.5, 3.0));
        }
    }
    // A file whose sound or container came out far from the estimate says little about its
    // picture: no step of more than four times.
    next = std::clamp(next, static_cast<double>(m_rate) / 4, static_cast<double>(m_rate) * 4);
    // Encoders answer a rate change less than in proportion: step at least a little, and stay
    // between the fastest rate that fitted and the slowest that did not.
    if (over)
        next = std::min(next, static_cast<double>(m_rate) * 0.97);
    else
        next = std::max(next, static_cast<double>(m_rate) * 1.01);
    int64_t fits = 0, misses = 0;
    for (size_t i = 0; i < m_sizes.size(); ++i) {
        if (m_sizes[i] <= m_limit)
            fits = std::max(fits, m_rates[i]);
        else if (misses == 0 || m_rates[i] < misses)
            misses = m_rates[i];
    }
    if (fits > 0 && misses > 0 && (next <= static_cast<double>(fits) || next >= static_cast<double>(misses)))
        next = std::sqrt(static_cast<double>(fits) * static_cast<double>(misses));
    // Above the target's cap the encoder refuses to open: one more try at the cap, no higher.
    const int64_t cap = m_plan.Request.MaxVideoBitRate;
    if (cap > 0 && next > static_cast<double>(cap)) {
        if (m_rate >= cap)
            return false;
        next = static_cast<double>(cap);
    }
    // Below the floor the picture is mush (or the target's encoder refuses it): one more try at
    // the floor, no lower.
    const int64_t floor = std::max(kMinVideoBitRate, m_plan.Request.MinVideoBitRate);
    if (next < static_cast<double>(floor)) {
        if (m_rate <= floor)
            return false;
        next = static_cast<double>(floor);
    }
    m_rate = static_cast<int64_t>(next);
    return true;
}

std::optional<int> TSizeFit::Best() const
{
    std::optional<int> best;
    for (int i = 0; i < Encodes(); ++i)
        if (m_sizes[static_cast<size_t>(i)] <= m_limit && (!best || m_sizes[static_cast<size_t>(i)] > SizeOf(*best)))
            best = i;
    return best;
}

bool TSizeFit::Missed() const
{
    const std::optional<int> best = Best();
    return !best || SizeOf(*best) < static_cast<int64_t>(static_cast<double>(m_limit) * kLowShare);
}

QString TSizeFit::Note() const
{
    const std::optional<int> best = Best();
    if (!best)
        return QCoreApplication::translate("SizeTarget", "No encode of %1 came under the limit of %2 (the smallest was %3); nothing was kept.")
            .arg(Encodes())
            .arg(SizeText(m_limit))
            .arg(SizeText(*std::min_element(m_sizes.begin(), m_sizes.end())));
    if (Missed())
        return QCoreApplication::translate("SizeTarget", "The file is %1, under the limit of %2 by more than 5% after %3 encodes.")
            .arg(SizeText(SizeOf(*best)), SizeText(m_limit))
            .arg(Encodes());
    return QString();
}
