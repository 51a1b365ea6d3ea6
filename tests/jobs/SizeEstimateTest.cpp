// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "jobs/SizeEstimate.h"
#include "profiles/ProfileValues.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using TValues = std::map<QString, QString>;

const TValues kMpeg4Mp4 = {{"paraVideoEncoder", "mpeg4"}, {"paraVideoBitRate", "1000"}, {"paraFrameRate", "25"},
                           {"paraVideoSize", "320x240"},  {"paraAudioEncoder", "aac"},   {"paraAudioBitRate", "128"},
                           {"paraSampleRate", "44100"},   {"paraChannel", "2"}};

TValues With(TValues values, const TValues& changes)
{
    for (const auto& [key, value] : changes)
        values[key] = value;
    return values;
}

// A minute of picture and sound, as the probe reads a source.
TSourceFacts Minute()
{
    TSourceFacts facts;
    facts.Duration = 60'000'000;
    facts.VideoStreams = 1;
    facts.AudioStreams = 1;
    facts.VideoBitRate = 2'000'000;
    facts.FrameRate = 30;
    facts.SampleRate = 48000;
    facts.Channels = 1;
    return facts;
}

TSourceFacts Changed(TSourceFacts facts, void (*change)(TSourceFacts&))
{
    change(facts);
    return facts;
}

struct TCase {
    const char* Name;
    const char* FileExt;
    TValues Values;
    TSourceFacts Source;
    int64_t TrimStart, TrimLength;
    TEstimateKind Kind;
    int64_t Bytes;      // ekAbout and ekLimit
    const char* Reason; // ekNone: a part of the reason
};

class SizeEstimateTest : public ::testing::TestWithParam<TCase> {};

// The bytes below are worked out by hand: the rates times the seconds, plus the container's
// header and its bytes per packet (MP4: 4096 and 12 a packet; 25 pictures and 47 sound
// packets a second), a WAV file's 128 and an MP3 file's 512 bytes of header.
const TCase kCases[] = {
    // 7.5 MB of picture, 0.96 MB of sound, 4096 + 12 * 60 * 72 of container.
    {"bit rate, picture and sound", "mp4", kMpeg4Mp4, Minute(), 0, 0, TEstimateKind::ekAbout, 8'515'936, ""},
    // 20 s of the minute: 2.5 MB + 0.32 MB + 4096 + 12 * 20 * 72.
    {"trimmed part", "mp4", kMpeg4Mp4, Minute(), 10'000'000, 20'000'000, TEstimateKind::ekAbout, 2'841'376, ""},
    // From 50 s to the end: 10 s.
    {"trimmed start", "mp4", kMpeg4Mp4, Minute(), 50'000'000, 0, TEstimateKind::ekAbout, 1'422'736, ""},
    {"silent source", "mp4", kMpeg4Mp4, Changed(Minute(), [](TSourceFacts& f) { f.AudioStreams = 0; }), 0, 0,
     TEstimateKind::ekAbout, 7'522'096, ""},
    // A song through a video profile: its sound only, 47 packets a second.
    {"video profile, song", "mp4", kMpeg4Mp4, Changed(Minute(), [](TSourceFacts& f) { f.VideoStreams = 0; }), 0, 0,
     TEstimateKind::ekAbout, 997'936, ""},
    // The source's 2 Mbit/s.
    {"video rate as source", "mp4", With(kMpeg4Mp4, {{"paraVideoBitRate", "as source"}}), Minute(), 0, 0,
     TEstimateKind::ekAbout, 16'015'936, ""},
    {"video rate as unknown source", "mp4", With(kMpeg4Mp4, {{"paraVideoBitRate", "as source"}}),
     Changed(Minute(), [](TSourceFacts& f) { f.VideoBitRate = -1; }), 0, 0, TEstimateKind::ekNone, 0, "source"},
    // An audio profile takes the sound of a video: 3 minutes at 192 kbit/s.
    {"audio profile", "mp3",
     {{"paraAudioEncoder", "libmp3lame"}, {"paraAudioBitRate", "192"}, {"paraSampleRate", "44100"}, {"paraChannel", "2"}},
     Changed(Minute(), [](TSourceFacts& f) { f.Duration = 180'000'000; }), 0, 0, TEstimateKind::ekAbout, 4'320'512, ""},
    // Plain samples: 44100 * 2 * 2 bytes a second for 60 s, whatever the rate list says.
    {"PCM WAV", "wav",
     {{"paraAudioEncoder", "pcm_s16le"}, {"paraAudioBitRate", "as source"}, {"paraSampleRate", "44100"},
      {"paraChannel", "2"}},
     Minute(), 0, 0, TEstimateKind::ekAbout, 10'584'128, ""},
    // The source's 48000 Hz mono at 8 bits.
    {"PCM WAV as source", "wav",
     {{"paraAudioEncoder", "pcm_alaw"}, {"paraSampleRate", "as source"}, {"paraChannel", "as source"}}, Minute(), 0, 0,
     TEstimateKind::ekAbout, 2'880'128, ""},
    {"PCM of an unknown rate", "wav", {{"paraAudioEncoder", "pcm_s16le"}, {"paraSampleRate", "as source"}},
     Changed(Minute(), [](TSourceFacts& f) { f.SampleRate = 0; }), 0, 0, TEstimateKind::ekNone, 0, "no fixed bit rate"},
    {"lossless sound", "flac", {{"paraAudioEncoder", "flac"}, {"paraAudioBitRate", "128"}}, Minute(), 0, 0,
     TEstimateKind::ekNone, 0, "no fixed bit rate"},
    {"sound rate left to the encoder", "mp4", With(kMpeg4Mp4, {{"paraAudioBitRate", "as source"}}), Minute(), 0, 0,
     TEstimateKind::ekNone, 0, "no fixed bit rate"},
    {"lossless picture", "avi", With(kMpeg4Mp4, {{"paraVideoEncoder", "huffyuv"}}), Minute(), 0, 0,
     TEstimateKind::ekNone, 0, "no bit rate"},
    {"DV", "dv", With(kMpeg4Mp4, {{"paraVideoEncoder", "dvvideo"}}), Minute(), 0, 0, TEstimateKind::ekNone, 0,
     "no bit rate"},
    {"quality mode", "mp4", With(kMpeg4Mp4, {{"paraRateMode", "quality"}, {"paraQuality", "4"}}), Minute(), 0, 0,
     TEstimateKind::ekNone, 0, "quality"},
    // A song has no picture to take a quality: its sound is counted.
    {"quality mode, song", "mp4", With(kMpeg4Mp4, {{"paraRateMode", "quality"}}),
     Changed(Minute(), [](TSourceFacts& f) { f.VideoStreams = 0; }), 0, 0, TEstimateKind::ekAbout, 997'936, ""},
    // The file size mode writes at most its size, trimmed or not.
    {"file size", "mp4", With(kMpeg4Mp4, {{"paraRateMode", "size"}, {"paraTargetSize", "25M"}}), Minute(),
     10'000'000, 20'000'000, TEstimateKind::ekLimit, 25'000'000, ""},
    {"file size below the sound", "mp4", With(kMpeg4Mp4, {{"paraRateMode", "size"}, {"paraTargetSize", "1M"}}),
     Minute(), 0, 0, TEstimateKind::ekNone, 0, "The sound alone needs"},
    {"file size of no length", "mp4", With(kMpeg4Mp4, {{"paraRateMode", "size"}, {"paraTargetSize", "25M"}}),
     Changed(Minute(), [](TSourceFacts& f) { f.Duration = -1; }), 0, 0, TEstimateKind::ekNone, 0, "length"},
    {"unknown length", "mp4", kMpeg4Mp4, Changed(Minute(), [](TSourceFacts& f) { f.Duration = -1; }), 0, 0,
     TEstimateKind::ekNone, 0, "length"},
    {"trimmed past the end", "mp4", kMpeg4Mp4, Minute(), 70'000'000, 0, TEstimateKind::ekNone, 0, "length"},
    {"never read (an older kept list)", "mp4", kMpeg4Mp4, TSourceFacts(), 0, 0, TEstimateKind::ekNone, 0,
     "add the file again"},
};

TEST_P(SizeEstimateTest, Estimates)
{
    const TCase& c = GetParam();
    QTemporaryDir dir;
    TIniFile profiles(dir.filePath("profiles.ini"));
    profiles.WriteString("formatInfo7", "Format", "null");
    profiles.WriteString("formatInfo7", "FileExt", c.FileExt);
    TProfileValues values("7");
    for (const auto& [key, value] : c.Values)
        values.Set(key, value);

    const TSizeEstimate estimate = TSizeEstimator(values, profiles).Estimate(c.Source, c.TrimStart, c.TrimLength);
    EXPECT_EQ(estimate.Kind, c.Kind) << estimate.Reason.toStdString();
    if (c.Kind == TEstimateKind::ekNone) {
        EXPECT_TRUE(estimate.Reason.contains(QString::fromUtf8(c.Reason))) << estimate.Reason.toStdString();
        EXPECT_EQ(estimate.Text(), QStringLiteral("\u2013"));
        EXPECT_EQ(estimate.Hint(), estimate.Reason);
    } else {
        EXPECT_EQ(estimate.Bytes, c.Bytes);
        EXPECT_EQ(estimate.Text(), (c.Kind == TEstimateKind::ekLimit ? QStringLiteral("\u2264 ") : QStringLiteral("~"))
                                       + SizeText(c.Bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeEstimateTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& info) {
                             std::string name;
                             for (const char* p = info.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A row that converts nothing (its file is gone) shows an empty cell, not a dash.
TEST(SizeEstimateText, NothingToConvertIsAnEmptyCell)
{
    EXPECT_EQ(TSizeEstimate().Text(), QString());
    EXPECT_EQ(TSizeEstimate().Hint(), QString());
}

} // namespace
