// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <cstdint>

class TAVProbe;
struct TSourcePicture;

// What the probe told about a list row's source when it was added, kept with the row (and in
// the kept list) so that its output can be estimated without opening the file again.
struct TSourceFacts {
    int64_t Duration = -1;     // microseconds of the whole source; -1 unknown
    int VideoStreams = -1;     // videos, not cover pictures; -1: never read (a row kept by an older version)
    int AudioStreams = 0;
    int64_t VideoBitRate = -1; // bits per second of the first video; -1 unknown
    double FrameRate = 0;      // frames per second of the first video; 0 unknown
    int SampleRate = 0;        // of the first sound; 0 unknown
    int Channels = 0;          // of the first sound; 0 unknown

    bool Known() const { return VideoStreams >= 0; }
    bool operator==(const TSourceFacts&) const = default;
};

// The source's picture as the option builder takes it, with the whole source's length: the
// first video that is no cover picture, and how many such videos there are.
TSourcePicture ReadSourcePicture(TAVProbe& probe);
TSourceFacts ReadSourceFacts(TAVProbe& probe);
