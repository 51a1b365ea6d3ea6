// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Small deterministic media files for tests, written with the libraries' own encoders through
// the lav:: slots. Needs ConverterLibraries loaded (RequireConverterLibraries does that).
namespace testmedia {

// A moving test pattern.
struct TVideoSpec {
    int Width = 160;
    int Height = 120;
    int RateNum = 25; // frames per second as a fraction
    int RateDen = 1;
    int Frames = 25;
    std::string Codec = "mpeg4"; // encoder name
    std::string Language;        // stream tag, empty for none
    bool FlashEachSecond = false; // the first picture of every second is white
    int Grain = 0;               // amplitude of fresh noise added to every picture, 0 for none
    int BitRate = 400000;        // of the encoder, bits per second
    int Border = 0; // a magenta band this wide along every edge, a colour the pattern never has
    // Stored sideways as phones do: a display matrix that turns the picture clockwise by
    // Rotation degrees (0, 90, 180, 270) to show it, after mirroring it left to right with
    // Mirror. None when both are unset.
    int Rotation = 0;
    bool Mirror = false;
    int LeftBand = 0; // a white band this wide down the left edge of the stored picture
    int KeyFrameInterval = 12; // pictures from one key frame to the next
};

// A sine tone.
struct TAudioSpec {
    int SampleRate = 44100;
    int Channels = 2;
    double Seconds = 1.0;
    double Frequency = 440.0;
    std::string Codec = "aac"; // encoder name
    std::string Language;
    bool BeepEachSecond = false; // the tone sounds for the first 100 ms of every second only
};

// One bitmap subtitle: a solid rectangle of one colour, shown from StartMs to EndMs.
struct TSubtitleCue {
    int StartMs = 0;
    int EndMs = 1000;
    int X = 0;
    int Y = 0;
    int Width = 32;
    int Height = 16;
    std::uint32_t Argb = 0xffffff00; // alpha, red, green, blue from the top byte down
};

// A bitmap subtitle stream; its size is the video's.
struct TSubtitleSpec {
    std::string Codec = "dvdsub"; // encoder name
    std::vector<TSubtitleCue> Cues; // in time order
};

struct TMediaSpec {
    std::optional<TVideoSpec> Video;
    std::optional<TAudioSpec> Audio;
    std::optional<TSubtitleSpec> Subtitles;
    std::string Container; // muxer name; empty: guessed from the file name
    std::map<std::string, std::string> Tags; // container metadata
};

// Loads the converter's libraries through the ordinary search; false with the reason in
// FFLoader().LastError().
bool RequireConverterLibraries();

// Writes the file (any name: non-ASCII and ":" go through the wide-name forms). Throws an
// FFmpegException naming the step that failed.
void WriteMediaFile(const QString& path, const TMediaSpec& spec);

// Ready-made specs: video with sound, video only, sound only.
TMediaSpec VideoWithTone(const std::string& container, const std::string& videoCodec,
                         const std::string& audioCodec);
TMediaSpec VideoOnly(const std::string& container, const std::string& videoCodec);
TMediaSpec ToneOnly(const std::string& container, const std::string& audioCodec);
// A 320x240 MPEG-4 clip in MOV with a tone, fresh grain on every picture: it costs bits at any
// rate, so a size limit bites.
TMediaSpec GrainClip(int seconds);

// A file name with non-ASCII characters and a ":" before any "/", for the given extension.
QString AwkwardFileName(const QString& extension);

} // namespace testmedia
