// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/SourceFacts.h"

#include "jobs/OptionBuilder.h"
#include "probe/AVProbe.h"

#include <algorithm>

// Looks at every stream and counts each video that is not an attached cover picture, but takes
// width, height, bit rate, rotation, aspect and frame rate from the first such video alone. The
// whole-file duration comes from the file info, and the audio count from the probe.
TSourcePicture ReadSourcePicture(TAVProbe& probe)
{
    TSourcePicture picture;
    // A cover picture is no video: a song with one converts as sound alone.
    for (int i = 0; i < probe.StreamCount(); ++i) {
        TVideoStreamInfo video;
        if (!probe.IsVideoStream(i) || !probe.GetVideoStreamInfo(i, video) || video.AttachedPicture)
            continue;
        // The post-increment counts every video, but only the first one finds the count at 0 and
        // falls through to fill the fields. A second video only raises VideoStreamCount.
        if (picture.VideoStreamCount++ > 0)
            continue;
        picture.Width = video.Width;
        picture.Height = video.Height;
        picture.VideoBitRate = video.BitRate;
        picture.Rotation = video.Rotation;
        if (video.AspectRatio > 0 && video.Width > 0 && video.Height > 0)
            picture.SampleAspect = video.AspectRatio * video.Height / video.Width;
        if (video.FrameRateNum > 0 && video.FrameRateDen > 0)
            picture.FrameRate = static_cast<double>(video.FrameRateNum) / video.FrameRateDen;
    }
    picture.AudioStreamCount = std::max(probe.AudioStreamCount(), 0);
    if (TFileStreamInfo file; probe.GetFileStreamInfo(file))
        picture.Duration = file.Duration;
    return picture;
}

// Maps "not known" readings to the TSourceFacts sentinels: a duration or bit rate of 0 or less
// becomes -1, and a negative frame rate becomes 0.
TSourceFacts ReadSourceFacts(TAVProbe& probe)
{
    const TSourcePicture picture = ReadSourcePicture(probe);
    TSourceFacts facts;
    facts.Duration = picture.Duration > 0 ? picture.Duration : -1;
    facts.VideoStreams = picture.VideoStreamCount;
    facts.VideoBitRate = picture.VideoBitRate > 0 ? picture.VideoBitRate : -1;
    facts.FrameRate = std::max(picture.FrameRate, 0.0);
    facts.AudioStreams = picture.AudioStreamCount;
    // Sound details are asked for only when at least one audio stream was counted. Without sound,
    // or when the query fails, SampleRate and Channels stay 0 (unknown).
    if (TAudioStreamInfo audio; facts.AudioStreams > 0 && probe.GetAudioStreamInfo(-1, audio)) {
        facts.SampleRate = std::max(audio.SampleRate, 0);
        facts.Channels = std::max(audio.Channels, 0);
    }
    return facts;
}
