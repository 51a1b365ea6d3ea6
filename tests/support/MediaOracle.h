// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>

#include <string>
#include <vector>

// What an independent reader (the ffprobe program) sees in a media file, for checking the
// files our engine writes without trusting our own reading code.
namespace oracle {

struct TStream {
    std::string Type; // "video", "audio", "subtitle"
    std::string Codec;
    int Width = 0, Height = 0;
    double FrameRate = 0; // r_frame_rate
    int SampleRate = 0, Channels = 0;
    int64_t Frames = -1;  // counted frames (video) when asked for
    double Duration = -1;
    std::string Profile;  // codec profile, e.g. "High", "Constrained Baseline"
    int Level = -1;       // codec level as the stream states it (H.264: 30 for 3.0)
};

struct TFile {
    bool Ok = false;
    std::string Error;
    std::string Format; // format_name, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    double Duration = -1;
    int64_t BitRate = 0;
    std::vector<TStream> Streams;

    const TStream* First(const std::string& type) const;
};

// Reads path with ffprobe; countFrames decodes every frame to count them (slower).
TFile Probe(const QString& path, bool countFrames = false);

// Bytes in the packets of the first stream of a type ("v", "a"); -1 when it cannot be read.
int64_t PacketBytes(const QString& path, const char* type);

// The picture shown at seconds, as RGB bytes (3 a pixel, rows top down), decoded by the ffmpeg
// program; empty when it cannot be read.
QByteArray DecodeRgb(const QString& path, double seconds);

} // namespace oracle
