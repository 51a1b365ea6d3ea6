// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// The tables of one job: its input and output files and their streams. Private to the engine.

#include "engine/FFmpegJob.h"
#include "engine/PictureStage.h"
#include "avlibs/AVResources.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

// One stream of an input file, with what the run needs to decode it.
struct TInputStream {
    int FileIndex = 0;
    int StreamIndex = 0;
    AVStream* St = nullptr;                 // null while the input is closed (TInputFile::Closed)
    AVMediaType Type = AVMEDIA_TYPE_UNKNOWN;
    AVRational Rate{0, 1};                  // video: the frame rate the file gives
    const AVCodec* DecoderChoice = nullptr; // from "vcodec"/"acodec"/"scodec" at open time
    bool Cover = false;                     // a cover picture (attached), not a video

    // Run state
    bool Discard = true;          // no output uses it
    bool DecodingNeeded = false;
    TCodecContextPtr Dec;
    int64_t NextPts = AV_NOPTS_VALUE; // microseconds
    // The packets as read, after the file's offset (microseconds): the last one's decoding time
    // and where the next should start. The decoder's times lag behind them by the frames it
    // holds, so a jump in the file's clock is measured on these.
    int64_t LastDts = AV_NOPTS_VALUE;
    int64_t NextDts = AV_NOPTS_VALUE;
    int Splice = 0; // the file's Splices when this stream's last packet was read
    int64_t Pts = 0;                  // microseconds, the frame or packet in hand
    bool IsStart = true;              // audio sync may still correct the start
    bool PastRecordingTime = false;
    int64_t StartWallClock = 0;       // "re"
    TFramePtr Decoded;                // reused for every decoded frame
    int Quality = 0;
    // Turning upright and colour mapping ahead of the frame hook, when one draws on the
    // pictures (it must see them as they are shown); null otherwise.
    std::unique_ptr<TPictureStage> Fixes;
};

// What opening an input again needs after TCustomFFmpeg::ReleaseInputs closed it: the open
// call as first made, and what the first opening learned and set.
struct TInputReopen {
    const AVInputFormat* Format = nullptr;  // as detected or forced: no second detection
    TDictionaryPtr Params;                  // the open call's options as given
    int CodecIds[3] = {};                   // forced decoders (video, audio, subtitle)
    const AVCodec* Decoders[3] = {};
    bool CodecsFromHeader = false;          // probing the packets changed no stream's codec
    bool Seek = false;
    int64_t SeekTarget = 0;                 // microseconds
    std::vector<AVDiscard> Discards;        // per stream, and per program
    std::vector<AVDiscard> ProgramDiscards;
    std::vector<std::pair<AVMediaType, AVCodecID>> Streams; // to tell another file
    TFileIdentity Identity;
};

struct TInputFile {
    TInputContextPtr Ctx;
    std::string Name;
    int64_t TsOffset = 0; // microseconds
    int Splices = 0;      // jumps of the file's clock that moved TsOffset
    // Where a seek by "ss" asked the file to start, microseconds on the file's own timeline
    // (before TsOffset): the seek lands on a key frame before it, and the pictures decoded up
    // to it are not converted. INT64_MIN when the file was not seeked.
    int64_t StartMark = INT64_MIN;
    std::array<double, kMaxStreams> TsScale{};
    std::vector<TInputStream> Streams;
    std::vector<std::string> AudioLanguages; // the sound tracks wanted, canonical codes in order
    bool Eof = false;
    bool Closed = false; // closed until the run (Reopen says how to open it again)
    TInputReopen Reopen;
};

// The sample-format converter of an audio output stream: the resampler, the input it was
// set up for, and the buffer of converted samples (Capacity samples per channel).
struct TSampleConverter {
    TSampleConverter() = default;
    ~TSampleConverter() { lav::av_channel_layout_uninit(&InLayout); }
    TSampleConverter(TSampleConverter&& other) noexcept
        : Swr(std::move(other.Swr)), InRate(other.InRate), InFormat(other.InFormat), InLayout(other.InLayout),
          Buffer(std::move(other.Buffer)), Capacity(other.Capacity)
    {
        std::copy(std::begin(other.Planes), std::end(other.Planes), Planes);
        other.InLayout = {};
        std::fill(std::begin(other.Planes), std::end(other.Planes), nullptr);
        other.Capacity = 0;
    }
    TSampleConverter& operator=(TSampleConverter&&) = delete;

    TSwrContextPtr Swr;
    int InRate = 0, InFormat = -1;
    AVChannelLayout InLayout{};
    TAVMemoryPtr<uint8_t> Buffer;           // every plane lies in this one block
    uint8_t* Planes[AV_NUM_DATA_POINTERS] = {};
    int Capacity = 0;
};

// One stream of an output file.
struct TOutputStream {
    int FileIndex = 0;
    int Index = 0;       // index within its file
    int GlobalIndex = 0; // index over all outputs, for two-pass log names
    AVStream* St = nullptr;
    AVMediaType Type = AVMEDIA_TYPE_UNKNOWN;
    bool StreamCopy = false;
    bool Cover = false;  // the file's cover picture, copied once; no video
    bool Attachment = false; // an attached file (a font): all in its parameters, no packets
    TAVMemoryPtr<char> PassStats;       // the pass-1 log read for pass 2; lent to Enc as stats_in
    std::string EncoderStats;           // the encoder's own two-pass statistics file, if it keeps one
    TCodecContextPtr Enc;               // configured at creation, opened by the run
    const AVCodec* Encoder = nullptr;
    std::vector<TBitstreamFilterSpec> BsfSpecs;
    std::vector<TBsfContextPtr> Bsfs;

    // Run state
    TInputStream* Source = nullptr;
    TInputStream* Sync = nullptr;
    TInputStream* Preferred = nullptr; // the source chosen at set-up, when no map says
    int64_t SyncOpts = 0;  // frames or samples sent, in the encoder's time base
    bool EncodingNeeded = false;
    int FrameNumber = 0;
    int64_t PacketsWritten = 0; // packets the muxer took
    float LastQuality = -1.0f;
    int64_t LastPacketSize = 0;
    char LastPictType = '?';
    double OutTime = 0;      // seconds written so far (stream copy)
    int64_t MuxLead = 0;     // taken off every written time-stamp, in the stream's time base
    bool PadToPicture = false; // sound is padded with silence to the end of the file's picture
    int64_t SamplesSent = 0;   // audio samples given to the encoder
    TPacketPtr Encoded;      // reused for every packet the encoder gives
    bool SawKeyFrame = false; // stream copy starts at a key frame

    // Video: crop bands and the filter graph from the decoded size to the encoder's
    int CropTop = 0, CropBottom = 0, CropLeft = 0, CropRight = 0;
    TFilterGraphPtr Graph;
    AVFilterContext* BufferSrc = nullptr;
    AVFilterContext* BufferSink = nullptr;
    int GraphInWidth = 0, GraphInHeight = 0;
    int GraphInFormat = -1;
    bool Resample = false;  // the input needs scaling or a format change
    std::string Upright;    // filters that turn the source's pictures upright; empty when they are
    bool UprightSwaps = false;
    std::string ColourFix;  // filters that map the source's colours to the output's
    bool FixesBeforeHook = false; // both run in the input stream's stage, not in Graph
    std::string Deinterlace;      // the deinterlacer at the head of Graph; empty when none
    bool WatchFields = false;     // a picture flagged interlaced brings the deinterlacer in
    bool KeepFields = false;      // coded interlaced, TopFirst saying the field shown first
    bool TopFirst = true;
    TFramePtr Filtered;

    // Audio: conversion to the encoder's format, and the encoder's frames
    TSampleConverter Converter;
    TAudioFifoPtr Fifo;
    TFramePtr AudioFrame;

    TStdFilePtr PassLog;
    std::string PassLogLast;   // the statistics last appended to PassLog
    int64_t PassLogBytes = 0;  // statistics appended so far
};

struct TOutputFile {
    TOutputContextPtr Ctx;
    std::string Name;               // the name the user asked for
    std::string WriteName;          // where it is written until the run ends
    std::string LibraryName;        // WriteName as the format library is given it
    bool FinalExisted = false;      // a file of the final name was there before
    bool KeepStopped = true;        // a stopped run's output is kept as a partial file
    // Written in place as it goes, with no part file, and never removed or renamed: a pipe
    // ("pipe:1"), or a name that is there and is no regular file (a device such as /dev/null,
    // a named pipe, a socket).
    bool InPlace = false;
    bool HeaderWritten = false;
    bool TrailerWritten = false;
    std::vector<TOutputStream> Streams;
};
