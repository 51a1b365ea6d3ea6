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
    std::string PixFmt;   // e.g. "yuv420p", "yuv420p10le"
    std::string SampleAspect, DisplayAspect; // "32:27", "16:9"; empty when the stream says none
    std::string ColorSpace, ColorPrimaries, ColorTransfer, ColorRange; // empty when unknown
    bool HasDisplayMatrix = false;
    double Rotation = 0;  // counter-clockwise turn the display matrix (or "rotate" tag) asks for
    bool Default = false, AttachedPic = false; // dispositions
    std::string Language; // the stream's language tag

    // Width over height as a player shows the picture: the sample aspect applied, square
    // samples when the stream states none.
    double ShownAspect() const;
};

struct TChapter {
    double Start = 0, End = 0;
    std::string Title;
};

struct TFile {
    bool Ok = false;
    std::string Error;
    std::string Format; // format_name, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    double Duration = -1;
    int64_t BitRate = 0;
    std::string Title, CreationTime; // container tags
    std::vector<TStream> Streams;
    std::vector<TChapter> Chapters;

    const TStream* First(const std::string& type) const;
    std::vector<const TStream*> All(const std::string& type) const;
};

// Reads path with ffprobe; countFrames decodes every frame to count them (slower).
TFile Probe(const QString& path, bool countFrames = false);

// Bytes in the packets of the first stream of a type ("v", "a"); -1 when it cannot be read.
int64_t PacketBytes(const QString& path, const char* type);

// The picture shown at seconds, as RGB bytes (3 a pixel, rows top down), decoded by the ffmpeg
// program; empty when it cannot be read.
QByteArray DecodeRgb(const QString& path, double seconds);

// One picture in grey levels (0-255, full range).
struct TGrayFrame {
    int Width = 0, Height = 0;
    QByteArray Pixels; // Width * Height bytes, rows top down

    bool Empty() const { return Pixels.isEmpty(); }
    // The mean level of the pixels in [x0,x1) x [y0,y1), clipped to the picture; -1 when empty.
    double Mean(int x0, int y0, int x1, int y1) const;
};

// The first video stream's picture at seconds, decoded by the ffmpeg program; a frame with
// no pixels when it cannot be read. As stored, or turned as the display matrix says.
TGrayFrame DecodeGray(const QString& path, double seconds, bool turnByDisplayMatrix = false);

// How long the first video stream shows pictures: from the first picture's time to the end of
// the last one, from its packets' times and durations; -1 when it has no video.
double VideoSpan(const QString& path);

// The pitch of an audio stream's tone (audioIndex among the audio streams), from its zero
// crossings over its first second; -1 when it cannot be read.
double ToneHz(const QString& path, int audioIndex = 0);

} // namespace oracle
