// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVResources.h"
#include "avlibs/PictureOrientation.h"
#include "player/AudioClock.h"
#include "player/PacketQueue.h"

#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TPlaybackHost;

// Read-ahead limits of the read thread.
inline constexpr int kMaxQueueBytes = 15 * 1024 * 1024;
inline constexpr int kMinAudioQueueBytes = 327680;
inline constexpr int kMinQueuePackets = 5;

// A time stamp in seconds not known yet.
inline constexpr double kNoStampSeconds = -1e300;

// Sizes of the audio output's buffers.
inline constexpr int kAudioBufferBytes = 288000;
inline constexpr int kSampleArraySize = 131072;
inline constexpr int kAudioDeviceSamples = 1024;

// Ready states of the read thread's start.
inline constexpr int kReadyOpening = 0;
inline constexpr int kReadyOpen = 1;
inline constexpr int kReadyFailing = -1;
inline constexpr int kReadyFailed = -2;

// One picture slot of the video output: a decoded YUV 4:2:0 picture waiting to be shown.
struct TVideoPicture {
    double Pts = 0;          // seconds
    double TargetClock = 0;  // wall-clock seconds at which it is due; guarded by PictureMutex
    std::int64_t Pos = -1;   // byte position of its packet
    TFramePtr Frame;         // the picture (a reference), null before the first
    int Width = 0;           // even
    int Height = 0;
    AVRational SampleAspect{0, 1};
    int Serial = 0;          // the flush it was decoded after (see FlushSerial)
    // The first picture after a flush (where a seek lands): shown however late it comes.
    bool First = false;
    // What still turns it upright when shown: the stream's orientation, or none when the
    // video graph has turned it already.
    TPictureOrientation Turn;
};

// One subtitle slot: a decoded bitmap subtitle, its palette already A Y Cb Cr. Shared so that
// a picture being drawn keeps the subtitle it blends while the queue moves on.
struct TSubPicture {
    double Pts = 0; // seconds; its start and end display times count from here
    std::shared_ptr<const AVSubtitle> Subtitle;
    int Serial = 0; // the seek it was decoded after (see SubtitleFlushSerial)
};
inline constexpr int kSubPictureQueueSize = 4;

// One playback: the open file, its decoders and queues, the threads that play it and their
// clocks. Created by StreamOpen, ended by StreamClose. The flags are polled by the threads;
// each names the thread that writes it.
struct TVideoState {
    TPlaybackHost* Player = nullptr; // fixed
    QString FileName;                // fixed
    const AVInputFormat* InputFormat = nullptr;

    std::thread ReadThread;
    std::thread VideoThread;
    std::thread RefreshThread;
    std::thread SubtitleThread;

    std::atomic<int> AbortRequest{0}; // caller of StreamClose
    std::atomic<bool> ReadThreadDone{false};
    std::atomic<int> Ready{kReadyOpening}; // read thread
    std::atomic<int> Paused{0};            // StreamPause
    int LastPaused = 0;                    // read thread only
    std::atomic<int> ReadPauseResult{0};   // read thread; read by StreamPause
    std::atomic<int> SeekRequest{0};
    // The read thread's naps (its queues full, the file read to its end): a seek request or
    // the abort wakes it.
    std::mutex ReadNapMutex;
    std::condition_variable ReadNapCond;
    std::atomic<int> SeekFlags{0};
    std::atomic<std::int64_t> SeekPos{0};
    std::atomic<std::int64_t> SeekRel{0};
    // Seeks are numbered from 1 by StreamSeek. SeekWhilePaused holds the number of the seek
    // whose first picture the video thread decodes although paused (0 none); ForceDrop the
    // number of the seek performed whose first picture is not queued yet (0 none). The video
    // thread clears each only for the seek its pictures come after, so a picture from before
    // a later seek never clears them.
    std::atomic<int> SeekSerial{0};
    // An exact seek (kSeekExact): its number (0 none) and target in seconds. The video thread
    // drops the pictures of that seek that end before the target, and clears the number at
    // the first it keeps; the sound drops its frames before the target while AudioExact is on.
    std::atomic<int> ExactSerial{0};
    std::atomic<double> ExactTarget{0};
    std::atomic<bool> AudioExact{false};
    std::atomic<int> SeekWhilePaused{0};
    std::atomic<int> ForceDrop{0};
    // The seek whose flush packet is the last put in the video queue (read thread); pictures
    // queued with another number are stale and dropped unseen.
    std::atomic<int> FlushSerial{0};
    std::atomic<int> OpenPausedCounter{0};
    // An exact seek ahead within the group of pictures being decoded goes on decoding from
    // where the video decoder stands rather than seeking the file and decoding again from
    // the key frame before the target. Guarded by DecodePositionMutex: the video thread's
    // position (the flush it decodes after, the latest time stamp it has sent to the decoder
    // in seconds, whether it has drained it), and the number of the seek that goes on so
    // (0 none), which the video thread takes in place of a flush packet before it sends the
    // next packet.
    std::mutex DecodePositionMutex;
    int SentSerial = 0;
    double SentPts = kNoStampSeconds;
    bool SentDrain = false;
    int ContinueSerial = 0;
    // Read thread only: the latest video time stamp read and the key frames read since the
    // file was last sought (seconds); ReadKnown false once a video packet came without a
    // time stamp or too many key frames came to keep.
    double ReadPts = kNoStampSeconds;
    std::vector<double> ReadKeyFrames;
    bool ReadKnown = true;

    // The file. Written by the read thread before Ready becomes 1, fixed afterwards.
    TInputContextPtr FormatContext;
    std::int64_t StartTime = 0;
    std::int64_t Duration = -1;
    std::atomic<std::int64_t> AudioDuration{-1};
    bool IsImageSequence = false;
    bool IsCaptureDevice = false;

    std::atomic<int> EofLogged{0};
    std::atomic<int> EofReached{0};
    std::atomic<int> EndReported{0};
    // True for the one caller that reports the end of a file with pictures (the video thread
    // and the refresh both look).
    bool ClaimEndReport() { return EndReported.exchange(1) == 0; }
    std::atomic<int> Reading{0};

    // Open streams: index (-1 none), decoder, queue.
    std::atomic<int> AudioStream{-1};
    std::atomic<int> VideoStream{-1};
    std::atomic<int> SubtitleStream{-1};
    AVStream* AudioSt = nullptr;
    AVStream* VideoSt = nullptr;
    AVStream* SubtitleSt = nullptr;
    // How the video stream's pictures are shown upright; set before its thread starts.
    TPictureOrientation VideoOrientation;
    TCodecContextPtr AudioDecoder;
    TCodecContextPtr VideoDecoder;
    TCodecContextPtr SubtitleDecoder;
    TPacketQueue AudioQueue;
    TPacketQueue VideoQueue;
    TPacketQueue SubtitleQueue;

    // Video clock (the video output and StreamPause write them).
    std::atomic<double> FrameTimer{0};
    std::atomic<double> VideoCurrentPts{0};
    std::atomic<double> VideoCurrentPtsDrift{0};
    std::atomic<std::int64_t> VideoCurrentPos{-1};
    std::atomic<double> VideoClock{0};

    // Picture queue: the video thread fills the slot at the write index, the refresh shows
    // and releases the one at the read index. Count and indexes guarded by PictureMutex.
    std::array<TVideoPicture, 2> PictureQueue;
    int PictureCount = 0;
    int PictureReadIndex = 0;
    int PictureWriteIndex = 0;
    std::mutex PictureMutex;
    std::condition_variable PictureCond;
    std::atomic<int> RefreshPending{0};
    // The picture last shown, kept for repaints and snapshots; guarded by PictureMutex.
    TVideoPicture ShownPicture;
    // Video thread only.
    // FlushSerial at the last flush packet taken, or the seek taken in place of one
    // (ContinueSerial).
    int PictureSerial = 0;
    bool FirstPicture = false; // no picture queued since then
    double FrameLastPts = 0;
    double FrameLastDelay = 0;
    std::int64_t FaultyPts = 0;
    std::int64_t FaultyDts = 0;
    std::int64_t LastPtsSeen = 0;
    std::int64_t LastDtsSeen = 0;
    TFilterGraphPtr Graph;
    AVFilterContext* InputFilter = nullptr;
    AVFilterContext* OutputFilter = nullptr;
    int GraphWidth = 0; // what the graph was built for
    int GraphHeight = 0;
    int GraphFormat = -1;
    bool GraphUpright = false; // the graph turns the pictures upright (for the frame hook)
    // Subtitle queue: the subtitle thread fills the slot at the write index; the refresh
    // frees the one at the read index when its time is over. All guarded by SubPictureMutex.
    std::array<TSubPicture, kSubPictureQueueSize> SubPictureQueue;
    int SubPictureCount = 0;
    int SubPictureReadIndex = 0;
    int SubPictureWriteIndex = 0;
    std::mutex SubPictureMutex;
    std::condition_variable SubPictureCond;
    // Set when the subtitle stream closes: the refresh empties the queue.
    bool SubtitleStreamChanged = false;
    // The seek whose flush packet is the last put in the subtitle queue (read thread, under
    // SubPictureMutex); subtitles queued with another number are from before it.
    std::atomic<int> SubtitleFlushSerial{0};
    int SubtitleSerial = 0; // subtitle thread only: SubtitleFlushSerial at its last flush packet

    // Frame skipping: written by the video thread and the refresh.
    std::atomic<float> SkipFrames{1};
    float SkipFramesIndex = 0;

    // Audio output. The device callback alone writes these, except where noted.
    std::uint32_t AudioDevice = 0; // SDL device id; 0 none
    int AudioRate = 0;             // device rate and channels, fixed while the device is open
    int AudioChannels = 0;
    std::array<std::uint8_t, kAudioBufferBytes> AudioBuffer1{};
    std::array<std::uint8_t, kAudioBufferBytes> AudioBuffer2{};
    const std::uint8_t* AudioData = nullptr;
    std::atomic<int> AudioDataSize{0};
    std::atomic<int> AudioDataIndex{0};
    std::atomic<double> AudioClock{0};
    int AudioDeviceSamples = 0; // samples the device holds per callback (SDL's obtained spec)
    TAudioClockStamp AudioStamp; // the callback's hand-over, for GetAudioClock
    TPacketPtr AudioPacket;  // the packet being decoded
    TFramePtr AudioFrame;    // the decoder's last frame
    bool AudioPacketPending = false; // AudioPacket still has to go to the decoder
    TSwrContextPtr SampleConverter;
    // What the converter was made for.
    int AudioSourceFormat = -1;
    int AudioSourceRate = 0;
    AVChannelLayout AudioSourceLayout{};
    std::atomic<int> AudioDisplayMode{0};
    // Without a sound device a file without pictures still plays: a thread of the playback
    // pulls the callback at the device's pace and its samples are dropped. SilentAudioAllowed
    // is set by the read thread before the audio stream opens.
    bool SilentAudioAllowed = false;
    std::thread SilentDevice;
    std::atomic<bool> SilentDeviceStop{false};
    // What the callback has to report: it never waits for the logger, the read thread reports
    // it. Taken by the callback only when free.
    std::mutex AudioNoteLock;
    std::string AudioNote; // guarded by AudioNoteLock
    bool AudioNoteIsError = false;
    std::array<std::atomic<std::int16_t>, kSampleArraySize> SampleArray{};
    std::atomic<int> SampleArrayIndex{0};
    int LastStartIndex = 0; // display only

    // The display area (video output).
    std::atomic<int> XLeft{0};
    std::atomic<int> YTop{0};
    std::atomic<int> Width{0};
    std::atomic<int> Height{0};

    TVideoState() = default;
    TVideoState(const TVideoState&) = delete;
    TVideoState& operator=(const TVideoState&) = delete;
    ~TVideoState();
};
