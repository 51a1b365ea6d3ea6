// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"
#include "avlibs/FFBaseComponent.h"

#include <QString>

#include <cstdint>
#include <string>

// Container facts. Times in microseconds, -1 when unknown.
struct TFileStreamInfo {
    std::int64_t StartTime = -1;
    std::int64_t Duration = -1;
    std::int32_t BitRate = -1;
    std::int64_t Timestamp = -1; // creation time, seconds since 1970 UTC; 0 when absent
    std::int32_t Year = -1;
    std::int32_t Track = -1;
    std::string Title, Author, Copyright, Comment, Album, Genre;
};

// Facts of one audio stream; numbers -1 and texts empty when not read.
struct TAudioStreamInfo {
    std::string Language;
    std::string CodecName;
    std::int64_t StartTS = -1;   // stream time base, the no-value marker as the library has it
    std::int64_t StartTime = -1; // microseconds
    std::int64_t DurationTS = -1;
    std::int64_t Duration = -1;
    std::int32_t BitRate = -1;
    std::int32_t Channels = -1;
    std::int32_t SampleRate = -1;
    std::int32_t SampleFormat = -1;
};

// Facts of one video stream; numbers -1 and texts empty when not read.
struct TVideoStreamInfo {
    std::string Language;
    std::string CodecName;
    std::int64_t StartTS = -1;
    std::int64_t StartTime = -1;
    std::int64_t DurationTS = -1;
    std::int64_t Duration = -1;
    std::int32_t BitRate = -1;
    std::int32_t Height = -1;
    std::int32_t Width = -1;
    float AspectRatio = -1.0f; // display aspect ratio; 0 when the sample aspect is unknown
    std::int32_t PixelFormat = -1;
    std::int32_t FrameRateNum = -1;
    std::int32_t FrameRateDen = -1;
    std::int32_t Rotation = 0;     // clockwise turn that shows the picture upright: 0, 90, 180, 270
    bool Mirrored = false;         // flipped left to right before that turn
    bool AttachedPicture = false;  // a cover picture, not a video
    // Frames the container counts, else its length at the frame rate (rounded); -1 unknown.
    std::int64_t FrameCount = -1;
    // Shape of a stored pixel and of the shown picture (before the turn); 0/0 when unstated.
    std::int32_t SampleAspectNum = 0, SampleAspectDen = 0;
    std::int32_t DisplayAspectNum = 0, DisplayAspectDen = 0;
    std::int32_t FieldOrder = 0;      // AVFieldOrder: 0 unknown, 1 progressive, 2.. interlaced
    std::int32_t ColourPrimaries = 2; // AVColorPrimaries, AVColorTransferCharacteristic,
    std::int32_t ColourTransfer = 2;  // AVColorSpace (the matrix) and AVColorRange values;
    std::int32_t ColourMatrix = 2;    // 2, 2, 2 and 0 are "unspecified"
    std::int32_t ColourRange = 0;
    bool MasteringDisplay = false;    // HDR mastering display colour volume stated
    bool ContentLightLevel = false;   // HDR content light levels stated
};

// Describes a media file: opens it itself (OpenFile) or describes a format context opened
// elsewhere (AssignContext, not closed by the probe). Answers container and stream questions
// and writes a readable description. It never decodes. Failures leave a text in LastError
// (most are logged too) and a false / empty / cleared result. Main thread.
class TCustomAVProbe : public TFFBaseComponent {
public:
    TCustomAVProbe();
    ~TCustomAVProbe() override;

    // Throws an FFmpegException when a needed library is not loaded. An empty format name
    // lets the library detect the container.
    bool OpenFile(const QString& fileName, const std::string& formatName = {});
    virtual void AssignContext(AVFormatContext* context);
    virtual void CloseFile();
    virtual void RefreshInfo();

    bool GetFileStreamInfo(TFileStreamInfo& info);
    // index < 0: the first stream of that kind.
    bool GetAudioStreamInfo(int index, TAudioStreamInfo& info);
    bool GetVideoStreamInfo(int index, TVideoStreamInfo& info);
    // Lines ended by "\n"; empty when no file is described.
    std::string GetInfoText();
    bool IsAudioStream(int index);
    bool IsVideoStream(int index);

    QString FileName() const;
    std::string FormatName() const;
    AVFormatContext* Context() const { return m_context; }

    const std::string& LastError() const { return m_lastError; }
    const std::string& InputFormatName() const { return m_inputFormatName; }
    std::int64_t FileSize() const { return m_fileSize; }
    int StreamCount() const { return m_streamCount; }
    int ProgramCount() const { return m_programCount; }
    int AudioStreamCount() const { return m_audioStreamCount; }
    int VideoStreamCount() const { return m_videoStreamCount; }
    int SubtitleStreamCount() const { return m_subtitleStreamCount; }
    int FirstAudioStreamIndex() const { return m_firstAudioStreamIndex; }
    int FirstVideoStreamIndex() const { return m_firstVideoStreamIndex; }
    int FirstSubtitleStreamIndex() const { return m_firstSubtitleStreamIndex; }

protected:
    void ReportError(int libraryLevel, const std::string& text);

private:
    void CheckLibraries() const;
    void ReleaseContext();
    bool RequireContext();
    // Index of the stream of the given kind to read, or -1 after reporting why not.
    int StreamFor(int index, AVMediaType type, const char* noneText, const char* kindText);
    std::string StreamLine(int index) const;

    AVFormatContext* m_context = nullptr;
    bool m_ownsContext = false;
    std::string m_lastError;
    std::string m_inputFormatName;
    std::int64_t m_fileSize = -1;
    int m_streamCount = -1;
    int m_programCount = -1;
    int m_audioStreamCount = -1;
    int m_videoStreamCount = -1;
    int m_subtitleStreamCount = -1;
    int m_firstAudioStreamIndex = -1;
    int m_firstVideoStreamIndex = -1;
    int m_firstSubtitleStreamIndex = -1;
};

// The probe as placed by its users: also remembers the preferred stream (first video, else
// first audio) and its start time.
class TAVProbe : public TCustomAVProbe {
public:
    ~TAVProbe() override;
    void RefreshInfo() override;
    void CloseFile() override;

    int PreferredStream() const { return m_preferredStream; }
    std::int64_t PreferredStartTime() const { return m_preferredStartTime; }

private:
    int m_preferredStream = -1;
    std::int64_t m_preferredStartTime = AV_NOPTS_VALUE;
};
