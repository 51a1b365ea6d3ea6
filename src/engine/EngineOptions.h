// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/GenericOptions.h"
#include "engine/JobRecords.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
#include <libavutil/samplefmt.h>
}

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kMaxFiles = 20;       // input files, output files
inline constexpr int kMaxStreams = 20;     // per file, for "itsscale" and "streamid"
inline constexpr int kMaxStreamMaps = 400;
inline constexpr int kMaxMetaDataMaps = 20;

struct TStreamMap {
    int File = 0, Stream = 0, SyncFile = 0, SyncStream = 0;
};

struct TMetaDataMap {
    int OutFile = 0, InFile = 0;
};

// A bitstream filter asked for by "vbsf"/"absf"/"sbsf": its name and its arguments.
struct TBitstreamFilterSpec {
    std::string Name;
    std::string Args; // the text after "=", may be empty
};

// Every setting of a job that options change, with its default. Input-side settings are
// consumed when an input is opened, output-side ones when the output and its streams are
// created; the job resets what it consumed.
struct TOptionState {
    std::string FormatName;   // pending "f", consumed by the next open
    bool PgmYuvCompat = false;

    std::vector<TStreamMap> StreamMaps;
    std::vector<TMetaDataMap> MetaDataMaps;

    int64_t RecordingTime = INT64_MAX;   // "t"
    int64_t LimitFileSize = 0;           // "fs", 0 = none
    int64_t StartTime = 0;               // "ss"
    int64_t InputTsOffset = 0;           // "itsoffset" of the next input
    std::array<double, kMaxStreams> InputTsScale{}; // "itsscale" of the next input, 0 = not set
    int64_t RecordingTimestamp = 0;      // "timestamp", seconds since 1970
    std::vector<std::pair<std::string, std::string>> Metadata; // "metadata" and record tags

    int MaxDataFrames = INT_MAX;
    int MaxVideoFrames = INT_MAX;
    int MaxAudioFrames = INT_MAX;
    bool DoPktDump = false;
    bool DoHexDump = false;
    bool RateEmu = false;                // "re"
    bool LoopInput = false;
    int LoopOutput = -1;
    int Verbose = 1;

    int VideoSyncMethod = -1;
    int AudioSyncMethod = 0;
    double AudioDriftThreshold = 0.1;
    int VideoGlobalHeader = 0;
    bool CopyTs = false;
    bool Shortest = false;
    double DtsDeltaThreshold = 10;
    int ProgramId = 0;
    std::string PreferredAudioLanguage;  // of the next input: its sound track by language
    bool ExitOnError = false;            // "xerror"
    int CopyInitialNonKeyFrames = 0;

    // Video
    AVRational FrameRate{0, 0};          // "r"; 0/0 = the input's
    int FrameWidth = 0, FrameHeight = 0; // "s"; opening an input sets the input's
    double FrameAspectRatio = 0;         // "aspect"
    AVPixelFormat FramePixFmt = AV_PIX_FMT_NONE;
    int FrameTopBand = 0, FrameBottomBand = 0, FrameLeftBand = 0, FrameRightBand = 0;
    bool IntraOnly = false;
    bool VideoDisable = false;           // "vn"
    int VideoDiscard = 0;                // "vdt"
    double VideoQScale = 0;
    std::string VideoRcOverride;
    std::string VideoCodecName;
    bool VideoStreamCopy = false;
    int MeThreshold = 0;
    bool SameQuality = false;
    int DoPass = 0;
    std::string PassLogFileName;
    bool DoDeinterlace = false;
    bool DoPsnr = false;
    std::string VStatsFileName;
    std::vector<std::string> VideoHooks; // "vhook" lines, loaded by the job
    std::string VideoFilters;            // "vf"
    std::optional<std::array<uint16_t, 64>> IntraMatrix, InterMatrix;
    int TopFieldFirst = -1;
    int IntraDcPrecision = 8;
    uint32_t VideoCodecTag = 0;
    std::string VideoLanguage;
    bool QpHist = false;
    bool ForceFps = false;
    std::array<int, kMaxStreams> StreamIdMap{};

    // Audio
    double AudioQScale = -99999;
    int AudioSampleRate = 44100;
    int AudioChannels = 2;
    uint64_t AudioChannelLayout = 0;     // 0 = take the input's
    bool AudioDisable = false;
    std::string AudioCodecName;
    bool AudioStreamCopy = false;
    uint32_t AudioCodecTag = 0;
    int AudioVolume = 256;
    std::string AudioLanguage;
    AVSampleFormat AudioSampleFmt = AV_SAMPLE_FMT_NONE;

    // Subtitles
    bool SubtitleDisable = false;
    std::string SubtitleCodecName;
    bool SubtitleStreamCopy = false;
    std::string SubtitleLanguage;
    uint32_t SubtitleCodecTag = 0;

    // Capture and muxing
    int VideoChannel = 0;
    std::string VideoStandard;
    bool InputSync = false;
    float MuxMaxDelay = 0.7f;
    float MuxPreload = 0.5f;

    std::vector<TBitstreamFilterSpec> VideoBitstreamFilters, AudioBitstreamFilters,
        SubtitleBitstreamFilters;
};

// What the option vocabulary needs from the job that owns it.
class TOptionHost {
public:
    virtual ~TOptionHost() = default;
    // Frame rates (codec time base inverted) of the video streams of the open inputs, in
    // file and stream order, for norm detection.
    virtual std::vector<AVRational> InputVideoRates() const = 0;
    // "newvideo"/"newaudio"/"newsubtitle": one more stream on the last output file.
    // kind is 'v', 'a' or 's'. Raises "At least one output file must be specified".
    virtual void AddStreamToLastOutput(char kind) = 0;
    // "vhook": loads a frame-hook plug-in; raises its own message on refusal.
    virtual void AddVideoHook(const std::string& line) = 0;
};

// The queue of codec, preset, size and filter values of one output (the "def_" entries and
// the queued ExtOptions lines), consumed again by "newaudio"/"newvideo"/"newsubtitle" lines
// after the output was opened.
struct TOutputOptionQueue {
    std::vector<std::pair<std::string, std::string>> Entries; // in order: "def_x" and "x" lines
};

// The option vocabulary of a job: parses named options into TOptionState and the generic
// library options. Used on the thread that sets the job up, never while it runs.
class TJobOptions {
public:
    explicit TJobOptions(TOptionHost& host);

    TOptionState State;
    TGenericOptions Generic;

    // Back to every default; frees what options allocated; new generic contexts.
    void ResetOptions();

    // One option; failures raise FFmpegException with the user-facing text.
    void ParseOption(const std::string& name, const std::string& value);
    // Option lines "name=value"; codec and size lines only when forInput.
    void ParseOptionLines(const std::string& text, bool forInput);
    bool SetAVOption(const std::string& name, const std::string& value);
    void SetTarget(const std::string& target, const std::string& norm, const std::string& fallbackNorm);
    void ApplyPreset(const std::string& kind, const std::string& name);
    void AddBitstreamFilter(const std::string& kind, const std::string& value);

    // The input record's options, in their fixed order (before the input is opened).
    void ApplyInputOptions(const TInputOptions& options);
    // The output record's options, in their fixed order (before the output is opened).
    void ApplyOutputOptions(const TOutputOptions& options, TOutputOptionQueue& queue);
    // After the output was opened: the "newaudio"/"newvideo"/"newsubtitle" lines.
    void ApplyNewStreamLines(const TOutputOptions& options, TOutputOptionQueue& queue);

private:
    // "vcodec"/"acodec"/"scodec" (kind 'v', 'a', 's'): a codec name, or stream copy.
    void SetCodecName(char kind, const std::string& value);
    // "b", "vb", "ab": the generic option, then the warning for a rate given in kbit/s.
    void SetBitrate(const std::string& name, const std::string& value);
    // "target": an optional "pal-"/"ntsc-"/"film-" prefix and the target type.
    void ParseTargetOption(const std::string& value);
    // "newaudio"/"newvideo"/"newsubtitle" queue step: the first queued line of name, else
    // the record's value.
    void ApplyQueuedOption(const std::string& name, TOutputOptionQueue& queue);

    TOptionHost& m_host;
};
