// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <cstdint>
#include <limits>
#include <string>

// The records a caller fills to describe one conversion job, and the records the converter
// hands to its event handlers. Plain field lists; times are microseconds, and kNoTime (the
// smallest 64-bit value) means "not set".

inline constexpr int64_t kNoTime = std::numeric_limits<int64_t>::min();

// One input file of a job.
struct TInputOptions {
    std::string FileName;   // stored with the job; empty = the file name given to AddTask
    std::string FileFormat; // forced input format ("f"); empty = detect
    int64_t StartTime = kNoTime; // seek position ("ss" before the input)
    int32_t ProgramID = -1;      // program of a multi-program input; negative = not set
    std::string ExtOptions;      // further options, one "name=value" per line
    // The sound track to convert when the input has several: language codes in order of
    // preference ("ger,eng"; two- or three-letter codes). Empty, or no track of these
    // languages: the input's default track, else its first.
    std::string PreferredAudioLanguage;
};

// Metadata written into an output file.
struct TStreamInfo {
    double TimeStamp = -1.0; // days since 1899-12-30: < 0 none, 0 now, > 0 that local time
    int32_t Year = -1;
    int32_t Track = -1;
    std::string Title, Author, Copyright, Comment, Album, Genre;
};

// The output file of a job. -1 keeps the engine's default.
struct TOutputOptions {
    std::string FileName;
    std::string FileFormat;
    int32_t PacketSize = -1;
    int32_t MuxRate = -1;
    float MuxDelay = -1.0f;
    float MuxPreload = -1.0f;
    std::string AudioCodec;
    std::string AudioPreset;
    bool DisableAudio = false;
    int32_t AudioVolume = -1;
    int32_t AudioChannels = -1;
    int32_t AudioSampleRate = -1;
    int32_t AudioBitrate = -1;
    int32_t AudioBitrateTolerance = -1;
    std::string AudioLanguage;
    int32_t AudioSyncMethod = 0;
    std::string AudioTag;
    std::string VideoCodec;
    std::string VideoPreset;
    bool DisableVideo = false;
    std::string FrameRate;
    std::string FrameSize;
    std::string FrameAspectRatio;
    int32_t CropTop = -1, CropBottom = -1, CropLeft = -1, CropRight = -1;
    int32_t GOPSize = -1;
    int32_t VideoBitrate = -1;
    int32_t VideoMaxRate = -1;
    int32_t VideoMinRate = -1;
    int32_t VideoBitrateTolerance = -1;
    int32_t VideoBufSize = -1;
    int32_t VideoSyncMethod = -1;
    std::string VideoTag;
    std::string VideoFilters;
    std::string VideoLanguage;
    std::string SubtitleCodec;
    std::string SubtitlePreset;
    bool DisableSubtitle = false;
    std::string SubtitleLanguage;
    bool InputSync = false;
    bool CopyTimestamp = false;
    int64_t StartTime = kNoTime;
    int64_t RecordingTime = kNoTime;
    TStreamInfo Info;
    int32_t TargetType = 0;  // 0 none, 1 "vcd", 2 "svcd", 3 "dvd"
    int32_t NormType = 0;    // 0 detect, 1 PAL, 2 NTSC
    int32_t NormDefault = 1; // when detection fails: 1 PAL, else NTSC
    bool CustomHook = false; // call the frame hook for every video frame of this job
    // A stopped run's output never takes the file's name: true keeps what it wrote, playable,
    // beside it as "<name>_(partial).<ext>"; false removes it.
    bool KeepStoppedOutput = true;
    std::string ExtOptions;
};

// OnProgress: where a running job is.
struct TProgressInfo {
    int32_t TaskIndex = 0;
    int32_t FileIndex = 0;      // input whose packet was read last; -1 in the final report
    int32_t FrameNumber = -1;   // frames written to the first video stream; -1 without video
    int32_t FPS = -1;           // frames per second since the start; -1 without video
    float Quality = -1.0f;      // quantiser of the last video frame; -1 without video or for copy
    float BitRate = 0.0f;       // kbit/s of the output so far
    int64_t CurrentSize = 0;    // bytes written to the first output file
    int64_t CurrentDuration = 0; // time written so far
    int64_t TotalDuration = -1; // expected total; -1 unknown
};
using PProgressInfo = TProgressInfo*;

// OnTerminate: how a job ended; TaskIndex -1 after the last job of a run.
struct TTerminateInfo {
    int32_t TaskIndex = -1;
    bool Finished = false;
    bool Exception = false;
    std::string ExceptionMsg; // the error; after a stop, where the output went when not to its name
};

class TBitmap24;

// OnPreviewBitmap: the picture a running job has just sent to the encoder. Bitmap belongs to
// the job and is valid only during the handler call: copy what you keep.
struct TPreviewInfo {
    int32_t TaskIndex = 0;
    const TBitmap24* Bitmap = nullptr;
    int32_t FrameNumber = 0;  // frame count of the job's hook stage
    int64_t PTS = kNoTime;    // time of the encoded frame
};

// OnCustomHook: one decoded video frame on its way to the encoder, as a 24-bit bitmap the
// handler may draw into. Bitmap belongs to the job and is reused for the next frame.
struct THookInfo {
    int32_t TaskIndex = 0;
    TBitmap24* Bitmap = nullptr;
    int32_t FrameNumber = 0;  // frames that reached the hook stage in this job, from 1
    int64_t PTS = kNoTime;    // time of the frame in the input
    bool Update = true;       // in true; left true, the bitmap is written back into the frame
    bool StopHook = false;    // in false; set, no later frame of the job is hooked
};
using PHookInfo = THookInfo*;
