// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// End to end: sources that real files bring and generated clips do not (a varying frame rate,
// many channels, 96 kHz 24-bit sound, odd and huge sizes, a clock starting ten hours in, sound
// that starts after the picture, a file cut off) convert with device profiles through the batch
// path and through quobo-convert --profile; the ffmpeg program makes the sources and ffprobe
// reads what came out.
#include "avlibs/FFmpegLoader.h"
#include "jobs/ProfileJob.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileFile.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

namespace {

// A source and the ffmpeg program's arguments that make it; KeepPercent cuts the made file to
// that share of its bytes.
struct TOddSource {
    const char* File;
    const char* Arguments;
    int KeepPercent = 100;
};

const TOddSource kSources[] = {
    // Pictures lasting 1/25 and 1/10 s in turn, 2.8 s; sound all along.
    {"vfr.mkv", "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1.6 "
                "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2.8 "
                "-vf settb=1/1000,setpts='(floor(N/2)*0.14+mod(N,2)*0.04)/TB' -fps_mode vfr -enc_time_base 1/1000 "
                "-c:v libx264 -preset ultrafast -bf 0 -c:a aac"},
    {"ac3-51.mkv", "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 "
                   "-f lavfi -i aevalsrc=0.3*sin(300*2*PI*t)|0.3*sin(400*2*PI*t)|0.3*sin(500*2*PI*t)|0.3*sin(60*2*PI*t)"
                   "|0.3*sin(600*2*PI*t)|0.3*sin(700*2*PI*t):c=5.1:s=48000:d=2 "
                   "-c:v libx264 -preset ultrafast -c:a ac3"},
    {"aac-71.m4a", "-f lavfi -i aevalsrc=0.3*sin(300*2*PI*t)|0.3*sin(400*2*PI*t)|0.3*sin(500*2*PI*t)|0.3*sin(60*2*PI*t)"
                   "|0.3*sin(600*2*PI*t)|0.3*sin(700*2*PI*t)|0.3*sin(800*2*PI*t)|0.3*sin(900*2*PI*t):c=7.1:s=48000:d=2 "
                   "-c:a aac"},
    {"hires.flac", "-f lavfi -i sine=frequency=1000:sample_rate=96000:duration=2 -ac 2 -c:a flac -sample_fmt s32"},
    {"odd.mkv", "-f lavfi -i testsrc2=size=1920x1080:rate=25:duration=1 "
                "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 "
                "-vf scale=1917:1079 -c:v mpeg4 -q:v 5 -c:a aac"},
    {"tiny.mp4", "-f lavfi -i testsrc2=size=32x32:rate=25:duration=2 "
                 "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 -c:v libx264 -preset ultrafast -c:a aac"},
    {"uhd.mp4", "-f lavfi -i testsrc2=size=3840x2160:rate=10:duration=1 "
                "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 -c:v libx264 -preset ultrafast -c:a aac"},
    {"offset.ts", "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 "
                  "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 "
                  "-c:v libx264 -preset ultrafast -c:a aac -output_ts_offset 36000"},
    {"late.mkv", "-f lavfi -i testsrc2=size=320x240:rate=25:duration=3 "
                 "-itsoffset 1 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 "
                 "-c:v libx264 -preset ultrafast -c:a aac"},
    {"cut.mkv", "-f lavfi -i testsrc2=size=320x240:rate=25:duration=4 "
                "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=4 -c:v libx264 -preset ultrafast -c:a aac",
     55},
};

struct TOddCase {
    const char* Name;
    const char* Source;
    const char* Code;       // profile: 1 iPod H.264 MP4, 2102 HD H.264 MP4, 803 MPEG-4 AVI, 200 MP3
    QSize Size;             // of the output picture; empty for sound alone
    bool AsSource = false;  // the profile's size set to "as source"
    bool ToneInPlace = false; // the sound starts where it starts in the source, seen in the output's sound
};

void PrintTo(const TOddCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TOddCase kCases[] = {
    {"VfrToIpod", "vfr.mkv", "1", {320, 240}},
    {"VfrToAvi", "vfr.mkv", "803", {320, 240}},
    {"Ac3FiveOneToIpod", "ac3-51.mkv", "1", {320, 240}},
    {"AacSevenOneToMp3", "aac-71.m4a", "200", {}},
    {"Flac96kTwentyFourBitToMp3", "hires.flac", "200", {}},
    {"OddSizeToHd", "odd.mkv", "2102", {1280, 720}},
    {"OddSizeAsSourceIsEven", "odd.mkv", "2102", {1916, 1078}, true},
    {"TinyToIpod", "tiny.mp4", "1", {320, 240}},
    {"UhdToIpod", "uhd.mp4", "1", {320, 240}},
    {"TsTenHoursInToHd", "offset.ts", "2102", {1280, 720}},
    {"LateSoundToIpod", "late.mkv", "1", {320, 240}, false, true},
    {"LateSoundToAvi", "late.mkv", "803", {320, 240}, false, true},
    {"CutMatroskaToIpod", "cut.mkv", "1", {320, 240}},
};

// Where a stream's packets start and end, in seconds of the file's clock, and their times.
struct TSpan {
    double Start = 1e300, End = -1e300;
    std::vector<double> Times;
};

// The packets of each stream type ("video", "audio") as ffprobe reads them; it stops where a
// cut file ends.
std::map<std::string, TSpan> PacketSpans(const QString& path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "quiet", "-show_entries", "packet=codec_type,pts_time,duration_time", "-of",
                            "csv=p=0", path});
    probe.waitForFinished(60000);
    std::map<std::string, TSpan> spans;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(',');
        bool ok = false;
        const double pts = fields.value(1).toDouble(&ok);
        if (!ok)
            continue;
        TSpan& span = spans[fields[0].toStdString()];
        span.Start = std::min(span.Start, pts);
        span.End = std::max(span.End, pts + std::max(fields.value(2).toDouble(), 0.0));
        span.Times.push_back(pts);
    }
    return spans;
}

// The second at which the sound first rises above a murmur, on the file's time line (time-stamps
// honoured, gaps filled); -1 when it cannot be read.
double SoundOnset(const QString& path)
{
    constexpr int kRate = 8000;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-map", "0:a:0", "-af", "aresample=async=1:first_pts=0", "-ac",
                            "1", "-ar", QString::number(kRate), "-f", "s16le", "-"});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return -1;
    const QByteArray pcm = ffmpeg.readAllStandardOutput();
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.constData());
    for (qsizetype i = 0; i < pcm.size() / 2; ++i)
        if (std::abs(samples[i]) > 1000)
            return double(i) / kRate;
    return -1;
}

class OddSourcesConvertTest : public ::testing::TestWithParam<TOddCase> {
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
    static QString Source(const char* name)
    {
        const QString path = sourceDir->filePath(QString::fromLatin1(name));
        if (QFile::exists(path))
            return path;
        const auto it = std::find_if(std::begin(kSources), std::end(kSources),
                                     [name](const TOddSource& s) { return !std::strcmp(s.File, name); });
        if (it == std::end(kSources))
            return {};
        const QString made = it->KeepPercent < 100 ? path + ".whole.mkv" : path;
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"}
                                   + QString::fromLatin1(it->Arguments).split(' ', Qt::SkipEmptyParts) + QStringList{made});
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
            ADD_FAILURE() << name << ": " << ffmpeg.readAllStandardError().toStdString();
            return {};
        }
        if (made != path) {
            QFile whole(made), cut(path);
            if (!whole.open(QIODevice::ReadOnly) || !cut.open(QIODevice::WriteOnly))
                return {};
            cut.write(whole.read(whole.size() * it->KeepPercent / 100));
        }
        return path;
    }

    // What both ways of converting must give for the case.
    void CheckOutput(const TOddCase& c, const TIniFile& settings, const QString& source, const QString& output)
    {
        SCOPED_TRACE(output.toStdString());
        const oracle::TFile file = oracle::Probe(output);
        ASSERT_TRUE(file.Ok) << file.Error;
        const std::map<std::string, TSpan> in = PacketSpans(source), out = PacketSpans(output);
        double sourceStart = 1e300;
        for (const auto& [type, span] : in)
            sourceStart = std::min(sourceStart, span.Start);

        const oracle::TStream* video = file.First("video");
        double frame = 0;
        if (c.Size.isEmpty()) {
            EXPECT_EQ(video, nullptr);
        } else {
            ASSERT_NE(video, nullptr);
            ASSERT_TRUE(out.count("video") && in.count("video"));
            EXPECT_EQ(QSize(video->Width, video->Height), c.Size);
            ASSERT_GT(video->FrameRate, 0);
            frame = 1 / video->FrameRate;
            // A constant rate: every picture one frame after the one before.
            std::vector<double> times = out.at("video").Times;
            std::sort(times.begin(), times.end());
            double worst = 0;
            for (size_t i = 1; i < times.size(); ++i)
                worst = std::max(worst, std::fabs(times[i] - times[i - 1] - frame));
            EXPECT_LT(worst, 0.002) << "pictures not one frame apart";
            // The picture lasts as long as in the source, within two frames.
            EXPECT_NEAR(out.at("video").End, in.at("video").End - sourceStart, 2 * frame + 0.005);
        }

        const QString section = FormatSection(QString::fromLatin1(c.Code));
        const oracle::TStream* audio = file.First("audio");
        ASSERT_NE(audio, nullptr);
        ASSERT_TRUE(out.count("audio") && in.count("audio"));
        EXPECT_EQ(audio->Channels, settings.ReadString(section, "paraChannel", "").toInt());
        EXPECT_EQ(audio->SampleRate, settings.ReadString(section, "paraSampleRate", "").toInt());
        EXPECT_NEAR(out.at("audio").End, in.at("audio").End - sourceStart, 0.06);
        if (video) {
            // Sound and picture end together: no drift between them.
            EXPECT_NEAR(out.at("audio").End, out.at("video").End, 2 * frame + 0.06);
        }
        if (c.ToneInPlace) {
            const double expected = SoundOnset(source);
            ASSERT_GT(expected, 0.5);
            EXPECT_NEAR(SoundOnset(output), expected, 0.05);
        }
    }
};

TEST_P(OddSourcesConvertTest, ConvertsWithTheProfileThroughTheBatchAndTheTool)
{
    const TOddCase& c = GetParam();
    const QString source = Source(c.Source);
    ASSERT_FALSE(source.isEmpty());
    QTemporaryDir work;
    const QString code = QString::fromLatin1(c.Code);
    TIniFile settings(work.filePath("settings.ini"));
    settings.WriteString("settings", "FormatCode", code);
    settings.WriteString("settings", "OutPutDir", work.filePath("batch"));
    const TIniFile profiles(QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini"));
    SeedProfileDefaults(settings, profiles.FileName(), code);
    if (c.AsSource)
        settings.WriteString(FormatSection(code), "paraVideoSize", "as source");

    {
        SCOPED_TRACE("batch");
        TlvFilesRecord record;
        record.SourceFile = source;
        const profilejob::TRun run = profilejob::Convert(settings, profiles, code, record);
        ASSERT_EQ(run.Batch.Jobs.size(), 1u) << (run.Batch.Skipped.empty() ? "" : run.Batch.Skipped[0].Error.toStdString());
        EXPECT_TRUE(run.Ended.Finished) << run.Ended.ExceptionMsg;
        if (run.Ended.Finished)
            CheckOutput(c, settings, source, run.Batch.Jobs[0].Output);
    }
    {
        SCOPED_TRACE("quobo-convert");
        QProcess tool;
        tool.start(QUOBO_CONVERT_TOOL, {"--profile", code, "--outdir", work.filePath("tool"), "--settings",
                                        settings.FileName(), source});
        ASSERT_TRUE(tool.waitForFinished(180000));
        const QString printed = QString::fromUtf8(tool.readAllStandardOutput());
        ASSERT_EQ(tool.exitCode(), 0) << printed.toStdString() << tool.readAllStandardError().toStdString();
        const QRegularExpressionMatch done = QRegularExpression(" -> done: (.+)$", QRegularExpression::MultilineOption)
                                                 .match(printed);
        ASSERT_TRUE(done.hasMatch()) << printed.toStdString();
        CheckOutput(c, settings, source, done.captured(1));
        // The last progress counts against the source's own length (a cut file's header
        // promises more than it holds).
        if (std::strcmp(c.Source, "cut.mkv")) {
            double last = -1;
            auto percents = QRegularExpression("([0-9.]+)%").globalMatch(printed);
            while (percents.hasNext())
                last = percents.next().captured(1).toDouble();
            EXPECT_GE(last, 98.0) << printed.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Odd, OddSourcesConvertTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TOddCase>& info) { return std::string(info.param.Name); });

} // namespace
