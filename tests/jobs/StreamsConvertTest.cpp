// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// End to end through the batch path with a fresh profile: which source streams an output is
// made of and what it takes from them. "As source" sound from the track that is converted, a
// trimmed range's sound cut where the range is, music's cover picture and tags kept, fonts of
// Matroska subtitles kept, a spliced transport stream kept whole. The ffmpeg program makes the
// sources and ffprobe reads the outputs.
#include "avlibs/FFmpegLoader.h"
#include "jobs/ProfileJob.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileFile.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// The ffmpeg program's arguments that make each source.
const std::map<QString, QStringList> kSources = {
    // A film: picture, a 5.1 48 kHz main track (default, first) and a mono 22.05 kHz commentary.
    {"film.mkv",
     {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
      "aevalsrc=0.3*sin(300*2*PI*t)|0.3*sin(400*2*PI*t)|0.3*sin(500*2*PI*t)|0.3*sin(60*2*PI*t)"
      "|0.3*sin(600*2*PI*t)|0.3*sin(700*2*PI*t):c=5.1:s=48000:d=2",
      "-f", "lavfi", "-i", "sine=frequency=880:sample_rate=22050:duration=2", "-map", "0", "-map", "1", "-map", "2",
      "-c:v", "libx264", "-preset", "ultrafast", "-c:a:0", "ac3", "-c:a:1", "aac", "-disposition:a:0", "default",
      "-disposition:a:1", "0", "-metadata:s:a:0", "title=Surround 5.1", "-metadata:s:a:1", "title=Commentary"}},
    // The same with the commentary first and the 5.1 track the default.
    {"film-second.mkv",
     {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
      "sine=frequency=880:sample_rate=22050:duration=2", "-f", "lavfi", "-i",
      "aevalsrc=0.3*sin(300*2*PI*t)|0.3*sin(400*2*PI*t)|0.3*sin(500*2*PI*t)|0.3*sin(60*2*PI*t)"
      "|0.3*sin(600*2*PI*t)|0.3*sin(700*2*PI*t):c=5.1:s=48000:d=2",
      "-map", "0", "-map", "1", "-map", "2", "-c:v", "libx264", "-preset", "ultrafast", "-c:a:0", "aac", "-c:a:1",
      "ac3", "-disposition:a:0", "0", "-disposition:a:1", "default"}},
    // A clip to trim: pictures and a tone, 2 s, a key frame every second.
    {"clip.mp4",
     {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
      "sine=frequency=440:sample_rate=44100:duration=2", "-c:v", "libx264", "-preset", "ultrafast", "-g", "25",
      "-c:a", "aac"}},
    // Music with a cover: MP3 with a JPEG (ID3 APIC), FLAC with a PNG picture block.
    {"cover.mp3",
     {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-f", "lavfi", "-i",
      "color=c=red:s=64x64:d=1", "-map", "0", "-map", "1", "-frames:v", "1", "-c:a", "libmp3lame", "-c:v", "mjpeg",
      "-disposition:v", "attached_pic", "-metadata", "title=Song", "-metadata", "artist=Band", "-id3v2_version", "3"}},
    {"cover.flac",
     {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-f", "lavfi", "-i",
      "color=c=blue:s=64x64:d=1", "-map", "0", "-map", "1", "-frames:v", "1", "-c:a", "flac", "-c:v", "png",
      "-disposition:v", "attached_pic", "-metadata", "title=Song", "-metadata", "artist=Band"}},
    // Ogg music: Vorbis and Opus keep their tags with the stream.
    {"tags.ogg",
     {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-c:a", "libvorbis", "-metadata",
      "title=Song", "-metadata", "artist=Band"}},
    {"tags.opus",
     {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2", "-c:a", "libopus", "-metadata",
      "title=Song", "-metadata", "artist=Band"}},
};

class StreamsConvertTest : public ::testing::Test {
protected:
    static inline QTemporaryDir* sourceDir = nullptr;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "the ffmpeg program makes the sources";
        sourceDir = new QTemporaryDir;
    }
    static void TearDownTestSuite()
    {
        delete sourceDir;
        sourceDir = nullptr;
    }

    // The source of the name, made on first use.
    static QString Source(const QString& name)
    {
        const QString path = sourceDir->filePath(name);
        if (QFile::exists(path))
            return path;
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"} + kSources.at(name) + QStringList{path});
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
            ADD_FAILURE() << name.toStdString() << ": " << ffmpeg.readAllStandardError().toStdString();
            return {};
        }
        return path;
    }

    // Converts the source with the profile as a fresh settings file gives it (the panel's
    // defaults, nothing else); the output's path, empty when the job failed.
    QString Convert(const QString& source, const QString& code, int64_t trimStart = 0, int64_t trimLength = 0)
    {
        TIniFile settings(m_work.filePath(code + "-settings.ini"));
        settings.WriteString("settings", "FormatCode", code);
        settings.WriteString("settings", "OutPutDir", m_work.filePath(code));
        const TIniFile profiles(QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini"));
        SeedProfileDefaults(settings, profiles.FileName(), code);
        TlvFilesRecord record;
        record.SourceFile = source;
        record.TrimStart = trimStart;
        record.TrimLength = trimLength;
        const profilejob::TRun run = profilejob::Convert(settings, profiles, code, record);
        if (run.Batch.Jobs.size() != 1) {
            ADD_FAILURE() << "no job: "
                          << (run.Batch.Skipped.empty() ? "" : run.Batch.Skipped[0].Error.toStdString());
            return {};
        }
        if (!run.Ended.Finished) {
            ADD_FAILURE() << "the job failed: " << run.Ended.ExceptionMsg;
            return {};
        }
        return run.Batch.Jobs[0].Output;
    }

    QTemporaryDir m_work;
};

// ffprobe's JSON of a file: format and streams with their tags.
QJsonObject ProbeJson(const QString& path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-of", "json", "-show_format", "-show_streams", path});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
}

QString TagOf(const QJsonObject& owner, const QString& name)
{
    const QJsonObject tags = owner["tags"].toObject();
    for (auto it = tags.begin(); it != tags.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return {};
}

TEST_F(StreamsConvertTest, AsSourceSoundIsThatOfTheConvertedTrack)
{
    // Profiles 2500 (H.264 MKV) and 2805 (FLAC) keep channels and rate "as source" by default.
    for (const char* film : {"film.mkv", "film-second.mkv"})
        for (const char* code : {"2500", "2805"}) {
            SCOPED_TRACE(std::string(film) + " into " + code);
            const QString output = Convert(Source(film), code);
            ASSERT_FALSE(output.isEmpty());
            const oracle::TFile file = oracle::Probe(output);
            ASSERT_TRUE(file.Ok) << file.Error;
            const std::vector<const oracle::TStream*> sound = file.All("audio");
            ASSERT_EQ(sound.size(), 1u);
            EXPECT_EQ(sound[0]->Channels, 6);
            EXPECT_EQ(sound[0]->SampleRate, 48000);
        }
}

// The audio packets' span of a file as ffprobe reads them, in seconds.
struct TSoundSpan {
    double Start = 1e300, End = -1e300;
};

TSoundSpan SoundSpan(const QString& path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries", "packet=pts_time,duration_time",
                            "-of", "csv=p=0", path});
    probe.waitForFinished(60000);
    TSoundSpan span;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(',');
        bool ok = false;
        const double pts = fields.value(0).toDouble(&ok);
        if (!ok)
            continue;
        span.Start = std::min(span.Start, pts);
        span.End = std::max(span.End, pts + fields.value(1).toDouble());
    }
    return span;
}

TEST_F(StreamsConvertTest, TrimmedSoundStartsAndEndsWithTheRange)
{
    // 0.12 s to 1.44 s: the seek lands on the key frame at 0, 0.12 s before the range.
    const QString source = Source("clip.mp4");
    ASSERT_FALSE(source.isEmpty());
    {
        SCOPED_TRACE("WAV (204)");
        const QString output = Convert(source, "204", 120000, 1320000);
        ASSERT_FALSE(output.isEmpty());
        const oracle::TFile file = oracle::Probe(output);
        ASSERT_TRUE(file.Ok) << file.Error;
        // Sample-exact: 1.32 s of samples at any rate the profile picks.
        EXPECT_NEAR(file.Duration, 1.32, 0.0005);
    }
    {
        SCOPED_TRACE("MP4 (2102)");
        const QString output = Convert(source, "2102", 120000, 1320000);
        ASSERT_FALSE(output.isEmpty());
        const QJsonObject probe = ProbeJson(output);
        double soundStart = -1;
        for (const QJsonValue& s : probe["streams"].toArray())
            if (s.toObject()["codec_type"].toString() == "audio")
                soundStart = s.toObject()["start_time"].toString("-1").toDouble();
        EXPECT_NEAR(soundStart, 0.0, 0.001);
        const TSoundSpan span = SoundSpan(output);
        // The encoder's priming lies before 0 and is cut by the file's edit list.
        EXPECT_GT(span.Start, -0.03);
        EXPECT_NEAR(span.End, 1.32, 0.03);
    }
}

TEST_F(StreamsConvertTest, MusicKeepsItsCoverAsAPicture)
{
    // MP3 (200), M4A (202) and FLAC (2805) store a cover: an attached picture, never a video.
    for (const char* music : {"cover.mp3", "cover.flac"})
        for (const char* code : {"200", "202", "2805"}) {
            SCOPED_TRACE(std::string(music) + " into " + code);
            const QString output = Convert(Source(music), code);
            ASSERT_FALSE(output.isEmpty());
            const oracle::TFile file = oracle::Probe(output);
            ASSERT_TRUE(file.Ok) << file.Error;
            ASSERT_EQ(file.All("audio").size(), 1u);
            const std::vector<const oracle::TStream*> pictures = file.All("video");
            ASSERT_EQ(pictures.size(), 1u);
            EXPECT_TRUE(pictures[0]->AttachedPic);
            EXPECT_EQ(pictures[0]->Width, 64);
            // The sound is as long as the source's: the picture paces nothing.
            EXPECT_NEAR(file.Duration, 2.0, 0.1);
        }
    // Trimmed, the cover still comes along.
    const QString output = Convert(Source("cover.mp3"), "2805", 500000, 1000000);
    ASSERT_FALSE(output.isEmpty());
    const oracle::TFile file = oracle::Probe(output);
    ASSERT_EQ(file.All("video").size(), 1u);
    EXPECT_TRUE(file.All("video")[0]->AttachedPic);
}

TEST_F(StreamsConvertTest, OggMusicKeepsItsTags)
{
    // Vorbis and Opus comments belong to the stream; MP3 and M4A name the recording in the file.
    for (const char* music : {"tags.ogg", "tags.opus"})
        for (const char* code : {"200", "202"}) {
            SCOPED_TRACE(std::string(music) + " into " + code);
            const QString output = Convert(Source(music), code);
            ASSERT_FALSE(output.isEmpty());
            const QJsonObject format = ProbeJson(output)["format"].toObject();
            EXPECT_EQ(TagOf(format, "title").toStdString(), "Song");
            EXPECT_EQ(TagOf(format, "artist").toStdString(), "Band");
        }
}

TEST_F(StreamsConvertTest, MatroskaKeepsTheFontsOfItsSubtitles)
{
    // Styled subtitles and the font their style names, attached to the file.
    const QString ass = sourceDir->filePath("styled.ass");
    const QString font = sourceDir->filePath("Quobo Sans.ttf");
    QFile assFile(ass), fontFile(font);
    ASSERT_TRUE(assFile.open(QIODevice::WriteOnly) && fontFile.open(QIODevice::WriteOnly));
    assFile.write("[Script Info]\nScriptType: v4.00+\nPlayResX: 320\nPlayResY: 240\n\n[V4+ Styles]\n"
                  "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
                  "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
                  "Alignment, MarginL, MarginR, MarginV, Encoding\n"
                  "Style: Default,Quobo Sans,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,1,0,"
                  "2,10,10,10,1\n\n[Events]\n"
                  "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                  "Dialogue: 0,0:00:00.20,0:00:01.50,Default,,0,0,0,,Hello\n");
    fontFile.write(QByteArray(4096, 'F'));
    assFile.close();
    fontFile.close();
    const QString source = sourceDir->filePath("fonts.mkv");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2",
                            "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2", "-i", ass, "-map", "0",
                            "-map", "1", "-map", "2", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-c:s", "ass",
                            "-attach", font, "-metadata:s:t", "mimetype=application/x-truetype-font", source});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();

    for (const char* code : {"2500", "2803"}) {
        SCOPED_TRACE(code);
        const QString output = Convert(source, code);
        ASSERT_FALSE(output.isEmpty());
        int fonts = 0, subtitles = 0;
        for (const QJsonValue& s : ProbeJson(output)["streams"].toArray()) {
            const QJsonObject stream = s.toObject();
            if (stream["codec_type"].toString() == "subtitle")
                ++subtitles;
            if (stream["codec_type"].toString() == "attachment") {
                ++fonts;
                EXPECT_EQ(TagOf(stream, "filename").toStdString(), "Quobo Sans.ttf");
                EXPECT_EQ(TagOf(stream, "mimetype").toStdString(), "application/x-truetype-font");
                EXPECT_EQ(stream["extradata_size"].toInt(), 4096);
            }
        }
        EXPECT_EQ(subtitles, 1);
        EXPECT_EQ(fonts, 1);
    }
    // MP4 has no place for them, and the job does not fail for it.
    EXPECT_FALSE(Convert(source, "2102").isEmpty());
}

// Two recordings whose clocks lie 17.5 hours apart, one after the other in one transport
// stream: its length read from the time stamps is 17:30:50, of 4 s of pictures and sound. The
// first is a test picture with a tone, the second a white picture in silence, so where each
// stream turns to the second recording can be found in an output.
QString SplicedSource(const QString& dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("spliced.ts"));
    if (QFile::exists(path))
        return path;
    QByteArray spliced;
    for (const char* offset : {"10", "63057"}) {
        const bool first = std::strcmp(offset, "10") == 0;
        const QString part = QDir(dir).filePath(QStringLiteral("part%1.ts").arg(offset));
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                first ? "testsrc2=size=320x240:rate=25:duration=2" : "color=c=white:size=320x240:rate=25:duration=2",
                                "-f", "lavfi", "-t", "2", "-i",
                                first ? "sine=frequency=440:sample_rate=48000" : "anullsrc=r=48000:cl=mono", "-c:v",
                                "libx264", "-preset", "ultrafast", "-c:a", "aac", "-output_ts_offset", offset, part});
        QFile file(part);
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0 || !file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << ffmpeg.readAllStandardError().toStdString();
            return {};
        }
        spliced += file.readAll();
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(spliced) != spliced.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    return path;
}

// The output lines of ffprobe or ffmpeg (standard output, then standard error).
QStringList ToolLines(const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.start(program, args);
    tool.waitForFinished(120000);
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
}

TEST_F(StreamsConvertTest, SplicedTransportStreamKeepsEveryFrame)
{
    const QString source = SplicedSource(sourceDir->path());
    ASSERT_FALSE(source.isEmpty());
    const oracle::TFile in = oracle::Probe(source, true);
    ASSERT_TRUE(in.Ok && in.First("video")) << in.Error;
    ASSERT_GT(in.Duration, 17 * 3600.0);

    // H.264 in Matroska, rate and sound "as source".
    const QString output = Convert(source, "2500");
    ASSERT_FALSE(output.isEmpty());
    const oracle::TFile out = oracle::Probe(output, true);
    ASSERT_TRUE(out.Ok && out.First("video")) << out.Error;
    EXPECT_EQ(out.First("video")->Frames, in.First("video")->Frames);

    // The pictures follow on at 25 a second across the splice.
    std::vector<double> times;
    for (const QString& line : ToolLines("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                     "frame=pts_time", "-of", "csv=p=0", output})) {
        bool ok = false;
        const double time = line.trimmed().toDouble(&ok);
        if (ok)
            times.push_back(time);
    }
    ASSERT_GE(times.size(), 90u);
    double widest = 0;
    for (size_t i = 1; i < times.size(); ++i)
        widest = std::max(widest, times[i] - times[i - 1]);
    EXPECT_LT(widest, 0.05);

    // The picture turns white where the tone stops, within a frame (judged in the middle of
    // the frame: the profile's frame is wider than the source, which keeps its shape).
    double white = -1;
    for (const QString& line : ToolLines("ffprobe", {"-v", "error", "-f", "lavfi", "-i",
                                                     QStringLiteral("movie='%1',crop=iw/2:ih/2,signalstats").arg(output),
                                                     "-show_entries", "frame=pts_time:frame_tags=lavfi.signalstats.YAVG",
                                                     "-of", "csv=p=0"})) {
        const QStringList fields = line.split(',');
        if (fields.size() >= 2 && fields[1].toDouble() > 200) {
            white = fields[0].toDouble();
            break;
        }
    }
    double silent = -1;
    for (const QString& line : ToolLines("ffmpeg", {"-nostdin", "-v", "info", "-i", output, "-map", "0:a:0", "-af",
                                                    "silencedetect=n=-50dB:d=0.1", "-f", "null", "-"}))
        if (const int at = line.indexOf("silence_start: "); at >= 0 && silent < 0)
            silent = line.mid(at + 15).split(' ').value(0).toDouble();
    ASSERT_GT(white, 1.5);
    ASSERT_GT(silent, 1.5);
    EXPECT_NEAR(silent, white, 0.04);
}

TEST_F(StreamsConvertTest, SplicedTransportStreamShowsProgressAsItGoes)
{
    const QString source = SplicedSource(sourceDir->path());
    ASSERT_FALSE(source.isEmpty());
    ASSERT_GT(oracle::Probe(source).Duration, 17 * 3600.0);

    // Converted at the source's own pace, reported every 100 ms.
    TMediaConverter converter;
    std::vector<double> percents;
    bool ended = false, finished = false;
    converter.OnProgress = [&](TCustomMediaConverter*, PProgressInfo info) {
        if (info->TotalDuration > 0)
            percents.push_back(100.0 * static_cast<double>(info->CurrentDuration) / static_cast<double>(info->TotalDuration));
    };
    converter.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
        if (info.TaskIndex >= 0)
            finished = info.Finished;
        else
            ended = true;
    };
    converter.SetProgressInterval(100);
    TInputOptions in;
    in.ExtOptions = "re=1";
    const int task = converter.AddTask(source.toStdString(), &in);
    ASSERT_GE(task, 0) << converter.LastErrMsg();
    TOutputOptions out;
    out.VideoCodec = "mpeg4";
    out.AudioCodec = "aac";
    ASSERT_TRUE(converter.SetOutputFile(task, m_work.filePath("spliced.mkv").toStdString(), &out)) << converter.LastErrMsg();
    converter.StartTask(0); // on this thread, to the end
    EXPECT_TRUE(ended);
    EXPECT_TRUE(finished);
    ASSERT_GE(percents.size(), 5u);
    // It moves before the end, never back, and ends at 100.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    const auto midway = std::count_if(percents.begin(), percents.end(), [](double p) { return p > 5 && p < 95; });
    EXPECT_GE(midway, 3) << "percents: " << percents.front() << " ... " << percents.back();
    EXPECT_NEAR(percents.back(), 100.0, 0.5);
}

} // namespace
