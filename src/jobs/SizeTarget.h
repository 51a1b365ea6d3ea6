// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "profiles/RateModes.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The arithmetic of the file size mode: the video rate that makes a file of a given size, the
// correction of that rate after an encode missed, and the size a conversion is expected to
// write.

// What a container adds to the streams' own bytes: a fixed header and index, bytes per packet,
// and a share of the whole (the pack and transport layers of MPEG files).
struct TContainerOverhead {
    int64_t FixedBytes = 0;
    double BytesPerPacket = 0;
    double Share = 0;
};
// By the profile's container ("mp4", "matroska", "avi", "vob", "mpegts", "flv", ...) or, when
// that names none, the output file's extension.
TContainerOverhead ContainerOverheadOf(const QString& container);

// The length a conversion writes: the trimmed part (trimLength > 0), else the source from
// trimStart to its end; -1 when the source's length is unknown.
int64_t TrimmedDuration(int64_t sourceDuration, int64_t trimStart, int64_t trimLength);

// What a file-size plan is computed from.
struct TSizeRequest {
    int64_t LimitBytes = 0;
    int64_t Duration = 0;       // microseconds of the output (the trimmed part)
    int64_t AudioBitRate = 0;   // bits per second; 0 without sound
    double FrameRate = 25;      // video packets per second
    double AudioPacketRate = 47; // sound packets per second (1024-sample frames at 48 kHz)
    QString Container;
    int64_t MaxVideoBitRate = 0; // the most the target's encoder takes (a disc's cap); 0: none
    int64_t MinVideoBitRate = 0; // the least it takes (the VCD's constant rate); 0: none
};

// The video rate of a file-size plan, or why there is none.
struct TSizePlan {
    bool Possible = false;
    QString Refusal;            // !Possible: the text for the user
    int64_t VideoBitRate = 0;   // bits per second
    int64_t LimitBytes = 0;
    int64_t AimBytes = 0;       // the size aimed at, a little under the limit
    int64_t FixedBytes = 0;     // sound and container: what the video rate does not change
    TSizeRequest Request;       // what the plan was computed from
};

// The lowest video rate a plan accepts: below it a picture is mush, and the encoder's own
// floor would break the limit.
inline constexpr int64_t kMinVideoBitRate = 24000;
// The share of the limit aimed at; after an encode, a file under kLowShare of the limit is
// encoded again with more bits.
inline constexpr double kAimShare = 0.985;
inline constexpr double kLowShare = 0.95;
// Encodes after the first when the size missed.
inline constexpr int kMaxExtraEncodes = 2;

TSizePlan PlanSize(const TSizeRequest& request);

// The size a conversion at these rates is expected to write (bit rate and file size modes).
int64_t EstimateBytes(const TSizeRequest& request, int64_t videoBitRate);

// The encodes of one file in file-size mode: the rate of each try, what it wrote, whether
// another one is due and at what rate, and which result to keep.
class TSizeFit {
public:
    explicit TSizeFit(const TSizePlan& plan);

    int64_t Rate() const { return m_rate; } // video bits per second of the next encode
    int Encodes() const { return static_cast<int>(m_sizes.size()); }
    // The size the last encode wrote; true when another encode is due (then Rate() is its rate).
    bool Record(int64_t writtenBytes);
    // The encode to keep: the largest under the limit; nullopt when every one was over.
    std::optional<int> Best() const;
    int64_t SizeOf(int encode) const { return m_sizes.at(static_cast<size_t>(encode)); }
    // True when the kept encode is more than kLowShare under the limit or none fits.
    bool Missed() const;
    // For the user when the size was missed: what was written against the limit.
    QString Note() const;

private:
    TSizePlan m_plan;
    int64_t m_limit;
    int64_t m_rate;
    std::vector<int64_t> m_sizes;
    std::vector<int64_t> m_rates;
};
