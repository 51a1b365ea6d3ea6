// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/JobRecords.h"
#include "jobs/FileRecord.h"
#include "jobs/SizeTarget.h"
#include "profiles/ProfileValues.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

class TIniFile;
class TMessageBoxes;
class QWidget;

// What the option builder needs to know about a source file's picture.
struct TSourcePicture {
    int VideoStreamCount = 0;  // videos, not cover pictures
    int Width = -1;            // as stored
    int Height = -1;
    int64_t VideoBitRate = -1; // bits per second
    double SampleAspect = 1.0; // width of a stored pixel to its height; 0 when unknown (square)
    int Rotation = 0;          // clockwise turn that shows it upright: 0, 90, 180, 270
    int64_t Duration = -1;     // microseconds of the output (the row's trimmed part); -1 unknown
    double FrameRate = 0;      // frames per second of the source; 0 unknown
    int AudioStreamCount = -1; // -1 unknown
};

// The sound's bits per second in a job with these options: 0 without sound; plain samples
// (PCM) by their rate, channels and sample size, the source's rate and channels where the
// options keep them; nullopt where no rate is fixed (lossless coding, a rate left to the
// encoder, a source's unknown rate).
std::optional<int64_t> SoundBitRate(const TOutputOptions& out, int sourceSampleRate = 0, int sourceChannels = 0);
// False for the video encoders that take no bit rate (lossless and raw pictures, DV).
bool KeepsVideoBitRate(const QString& encoder);

// A file size that cannot be reached (the sound alone is larger, or the picture would get
// too few bits); what() is the text for the user. The row is skipped, not the batch.
class TSizeRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The width-to-height shape of one pixel of an output frame, as a fraction.
struct TPixelAspect {
    int64_t Num = 1, Den = 1;
};

// Turns a profile, a row of the file list and the source's picture into the options of one
// conversion job: target preset, codecs and presets, bit rates, frame rate, container, and
// the crop, scale and pad work that fits the source picture into the output frame.
//
// Profile values are the user's values of the profile (its "formatInfo<code>" section of the
// settings file, read once by the caller) and the container comes from the profile parameter
// file. May ask the user about an unusable frame
// size. Main thread only.
class TOptionBuilder {
public:
    TOptionBuilder(TProfileValues values, const TIniFile& profiles, TMessageBoxes& messages,
                   QWidget* parent = nullptr);

    // Fills out and in (both already reset and named). Throws std::runtime_error with a text
    // for the user when a stored value cannot be used at all.
    void BuildJobOptions(const TlvFilesRecord& row, int profileCode, TOutputOptions& out,
                         const TSourcePicture& source, TInputOptions& in);
    // The part of BuildJobOptions that the size of the output follows from: the disc target,
    // the encoders, the sound's options, the video's bit rate, frame rate and container, by
    // the profile and whether the source has a picture. Leaves out the picture's geometry and
    // the rate mode; asks nothing.
    void BuildRates(int profileCode, const TSourcePicture& source, TOutputOptions& out);
    // The profile's rate mode.
    TRateMode RateMode() const;
    // What the file size mode plans a job of these options with (after BuildRates): the
    // output's length, the sound's rate (at its worst case when not fixed), the frame rate and
    // the profile's container.
    TSizeRequest SizeRequest(const TOutputOptions& out, const TSourcePicture& source, int64_t limit) const;
    // The input options that come from the profile alone (an audio profile reads no
    // pictures), for opening the source before its picture is known.
    void BuildInputOptions(TInputOptions& in) const;
    // The plan of the last job built in the file size mode; nullopt in the other modes.
    const std::optional<TSizePlan>& SizePlan() const { return m_sizePlan; }

private:
    QString Para(const QString& key, const QString& def) const;
    void BuildAudio(TOutputOptions& out, bool audioOnly) const;
    // Level, entropy coder, GOP, rate cap and buffer of the H.264 encoder from the profile.
    void BuildH264Extras(TOutputOptions& out) const;
    // The rate of the profile's quality or file size mode in place of its bit rate. Runs
    // after the sound's options are known; throws TSizeRefusal for a size out of reach.
    void BuildRateMode(const TSourcePicture& source, TOutputOptions& out);
    // Fits the source picture (w x h upright pixels of sar) into the W x H frame of pixels of
    // par by the row's zoom mode.
    void BuildZoom(const TlvFilesRecord& row, int w, int h, double sar, int W, int H, TPixelAspect par,
                   TOutputOptions& out) const;

    const TProfileValues m_values;
    const TIniFile& m_profiles;
    TMessageBoxes& m_messages;
    QWidget* m_parent;
    QString m_section;
    QString m_format;  // the profile file's "Format" of m_section, read once
    QString m_fileExt; // and its "FileExt"
    std::optional<TSizePlan> m_sizePlan;
};
