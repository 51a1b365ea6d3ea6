// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// End to end: the picture of a conversion as a player shows it, through the path a new user
// takes (a fresh settings file, the profile's defaults) and through each choice: the shape a
// circle keeps, the fields of interlaced sources, the levels of HLG, the level an H.264 stream
// states, and the colours of what a frame hook draws into an HD picture. The sources are made
// by the ffmpeg program; the outputs are judged by it and by ffprobe.
#include "avlibs/FFmpegLoader.h"
#include "engine/H264Level.h"
#include "jobs/BatchBuilder.h"
#include "jobs/ProfileJob.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileFile.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

const QStringList kExact = {"-fflags", "+bitexact", "-flags:v", "+bitexact"};

bool Ffmpeg(const QStringList& args, QString* error = nullptr)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y"} + args);
    const bool ok = ffmpeg.waitForFinished(180000) && ffmpeg.exitStatus() == QProcess::NormalExit
        && ffmpeg.exitCode() == 0;
    if (!ok && error)
        *error = QString::fromUtf8(ffmpeg.readAllStandardError());
    return ok;
}

// A white disc on grey, round as shown: in a frame of stored pixels of the given sample aspect
// its width is the shown diameter over that aspect.
QString DiscGraph(int width, int height, double sampleAspect, int seconds, const QString& rate = "25")
{
    const double ry = height / 3.0, rx = ry / sampleAspect;
    return QStringLiteral("color=c=0x646464:s=%1x%2:r=%3:d=%4,format=yuv420p,"
                          "geq=lum='if(lt(pow((X-%5)/%6\\,2)+pow((Y-%7)/%8\\,2)\\,1)\\,235\\,100)':cb=128:cr=128")
        .arg(width).arg(height).arg(rate).arg(seconds).arg(width / 2.0).arg(rx).arg(height / 2.0).arg(ry);
}

// The sources, made once for the whole run.
class TPictureSources {
public:
    enum TSource {
        psWide,       // 640x360 square pixels, a disc
        psWideDv,     // 720x576 flagged 16:9 (pixels 64:45), a disc round as shown
        psPortrait,   // a phone clip: 640x360 stored, turned 90 degrees by its display matrix
        psDvPal,      // PAL DV, 576 lines, bottom field first, a moving pattern
        psNtscMpeg2,  // NTSC MPEG-2, 480 lines, top field first, stated in the stream
        psHlg,        // HEVC 10-bit HLG: columns of black, a grey, 75% and 100% signal
        psFullHd,     // 1920x1080 H.264 at 25 pictures a second
        psHdBlue,     // 1280x720 H.264 tagged BT.709, one flat colour
        psSdBlue,     // 640x360 H.264 without colour tags (BT.601 by its size), one flat colour
    };

    QString Path(TSource source)
    {
        if (const auto it = m_made.find(source); it != m_made.end())
            return it->second;
        const QString path = m_dir.filePath(QStringLiteral("source%1.%2").arg(int(source)).arg(Extension(source)));
        if (!Make(source, path)) {
            ADD_FAILURE() << "cannot make source " << int(source) << ": " << m_error.toStdString();
            return {};
        }
        m_made[source] = path;
        return path;
    }

private:
    static QString Extension(TSource source)
    {
        switch (source) {
        case psDvPal: return "dv";
        case psNtscMpeg2: return "mpg";
        case psHlg: return "mkv";
        default: return "mp4";
        }
    }

    bool Make(TSource source, const QString& path)
    {
        const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
        switch (source) {
        case psWide:
            return Ffmpeg(QStringList{"-f", "lavfi", "-i", DiscGraph(640, 360, 1, 1)} + h264 + kExact + QStringList{path},
                          &m_error);
        case psWideDv:
            return Ffmpeg(QStringList{"-f", "lavfi", "-i", DiscGraph(720, 576, 64.0 / 45, 1)} + h264
                              + QStringList{"-aspect", "16:9"} + kExact + QStringList{path},
                          &m_error);
        case psPortrait: {
            const QString stored = m_dir.filePath("portrait-stored.mp4");
            return Ffmpeg(QStringList{"-f", "lavfi", "-i", DiscGraph(640, 360, 1, 1)} + h264 + kExact
                              + QStringList{stored},
                          &m_error)
                && Ffmpeg({"-i", stored, "-map", "0", "-c", "copy", "-metadata:s:v:0", "rotate=270", "-fflags",
                           "+bitexact", path},
                          &m_error);
        }
        case psDvPal:
            // Fifty pictures a second woven into 25 interlaced ones: the two fields of a frame
            // show the pattern a 50th of a second apart.
            return Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=720x576:r=50:d=2", "-vf", "interlace=scan=bff",
                           "-c:v", "dvvideo", "-pix_fmt", "yuv420p", "-f", "dv", path},
                          &m_error);
        case psNtscMpeg2:
            return Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=720x480:r=60000/1001:d=2", "-vf", "interlace=scan=tff",
                           "-c:v", "mpeg2video", "-flags", "+ildct+ilme", "-top", "1", "-b:v", "6M", "-f", "vob",
                           path},
                          &m_error);
        case psHlg: return MakeHlg(path);
        case psFullHd:
            return Ffmpeg(QStringList{"-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=25:d=0.4"} + h264 + kExact
                              + QStringList{path},
                          &m_error);
        case psHdBlue:
            return Ffmpeg(QStringList{"-f", "lavfi", "-i", "color=c=0x3C78C8:s=1280x720:r=25:d=0.4", "-vf",
                                      "scale=out_color_matrix=bt709:out_range=tv"}
                              + h264
                              + QStringList{"-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace",
                                            "bt709", "-color_range", "tv"}
                              + kExact + QStringList{path},
                          &m_error);
        case psSdBlue:
            return Ffmpeg(QStringList{"-f", "lavfi", "-i", "color=c=0x3C78C8:s=640x360:r=25:d=0.4"} + h264 + kExact
                              + QStringList{path},
                          &m_error);
        }
        return false;
    }

    bool MakeHlg(const QString& path)
    {
        // 10-bit codes: black, the code a plain SDR reading shows as grey 126, 75% (HLG's
        // reference white) and 100% of the signal.
        constexpr int kW = 320, kH = 180;
        const int codes[4] = {64, 504, 721, 940};
        QByteArray picture;
        auto put = [&picture](int v) {
            picture.append(char(v & 0xff));
            picture.append(char(v >> 8));
        };
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                put(codes[std::min(3, x * 4 / kW)]);
        for (int i = 0; i < kW * kH / 2; ++i)
            put(512);
        const QString raw = m_dir.filePath("hlg.yuv");
        QFile file(raw);
        if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size())
            return false;
        file.close();
        return Ffmpeg({"-f", "rawvideo", "-pix_fmt", "yuv420p10le", "-s", "320x180", "-framerate", "25",
                       "-stream_loop", "9", "-i", raw, "-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
                       "log-level=error:colorprim=bt2020:transfer=arib-std-b67:colormatrix=bt2020nc:range=limited",
                       "-pix_fmt", "yuv420p10le", "-color_primaries", "bt2020", "-color_trc", "arib-std-b67",
                       "-colorspace", "bt2020nc", "-color_range", "tv", path},
                      &m_error);
    }

    QTemporaryDir m_dir;
    QString m_error;
    std::map<TSource, QString> m_made;
};

using TSource = TPictureSources::TSource;

class PictureConvertTest : public ::testing::Test {
protected:
    static inline std::unique_ptr<TPictureSources> sources;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty() || QStandardPaths::findExecutable("ffprobe").isEmpty())
            GTEST_SKIP() << "the ffmpeg and ffprobe programs make the sources and judge the outputs";
        sources = std::make_unique<TPictureSources>();
    }
    static void TearDownTestSuite() { sources.reset(); }

    void SetUp() override
    {
        if (!sources)
            GTEST_SKIP();
    }

    struct TOutcome {
        QString Output;
        std::string Error; // empty when the job finished
        std::vector<std::string> Log;
    };

    // Converts source with profile code as a fresh profile does: the settings file holds
    // nothing of the profile but what is written here (zoom and size null: the profile's own).
    // With hook, the frame hook draws with it.
    TOutcome Convert(TSource source, int code, const char* zoom = nullptr, const char* size = nullptr,
                     const TCustomHookEvent& hook = {})
    {
        TOutcome outcome;
        const QString path = sources->Path(source);
        if (path.isEmpty()) {
            outcome.Error = "no source";
            return outcome;
        }
        const QString codeText = QString::number(code);
        TIniFile settings(m_work.filePath(QStringLiteral("settings%1.ini").arg(++m_runs)));
        settings.WriteString("settings", "OutPutDir", m_work.filePath(QStringLiteral("out%1").arg(m_runs)));
        if (zoom)
            settings.WriteString(FormatSection(codeText), "parazoom", zoom);
        if (size)
            settings.WriteString(FormatSection(codeText), "paraVideoSize", size);
        const TIniFile profiles(QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini"));

        TFakeMessageBoxes messages;
        TMediaConverter converter;
        converter.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
            if (info.TaskIndex >= 0 && !info.Finished)
                outcome.Error = info.ExceptionMsg.empty() ? std::string("not finished") : info.ExceptionMsg;
        };
        converter.OnCustomHook = hook;
        TOutputNamer namer(settings, messages);
        // What Start and quobo-convert read: the user's values, else the profile's defaults.
        TBatchBuilder builder(converter, ReadBatchProfile(settings, profiles.FileName(), codeText), profiles, namer,
                              messages);
        TlvFilesRecord record;
        record.SourceFile = path;
        if (hook)
            record.WatermarkText = "hooked"; // asks for the frame hook; the test's handler draws
        const TBatchBuilder::TResult batch = builder.Build({{0, &record, true}});
        if (batch.Jobs.size() != 1) {
            outcome.Error = batch.Skipped.empty() ? "no job" : batch.Skipped[0].Error.toStdString();
            return outcome;
        }
        converter.StartTask(0);
        outcome.Output = batch.Jobs[0].Output;
        return outcome;
    }

    QTemporaryDir m_work;
    int m_runs = 0;
};

// ffprobe's view of the first video stream: one entry.
std::string StreamEntry(const QString& path, const char* entry)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", QString("stream=") + entry,
                            "-of", "default=nw=1:nk=1", path});
    probe.waitForFinished(60000);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Shape

// Width over height of the bright disc as shown (sample aspect applied); 0 when none is found.
double Roundness(const QString& path)
{
    const oracle::TFile file = oracle::Probe(path);
    const oracle::TStream* video = file.First("video");
    if (!video)
        return 0;
    double sar = 1;
    if (const size_t colon = video->SampleAspect.find(':'); colon != std::string::npos) {
        const double num = std::atof(video->SampleAspect.c_str()), den = std::atof(video->SampleAspect.c_str() + colon + 1);
        if (num > 0 && den > 0)
            sar = num / den;
    }
    const oracle::TGrayFrame frame = oracle::DecodeGray(path, 0.2);
    if (frame.Empty())
        return 0;
    int x0 = frame.Width, x1 = -1, y0 = frame.Height, y1 = -1;
    for (int y = 0; y < frame.Height; ++y)
        for (int x = 0; x < frame.Width; ++x)
            if (uint8_t(frame.Pixels[y * frame.Width + x]) > 180) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < x0 || y1 < y0)
        return 0;
    return (x1 - x0 + 1) * sar / (y1 - y0 + 1);
}

struct TShapeCase {
    TSource Source;
    int Code;
    const char* Zoom; // null: the fresh profile's own
    double Roundness;
};

void PrintTo(const TShapeCase& c, std::ostream* os)
{
    *os << "source " << int(c.Source) << " to profile " << c.Code << ", zoom " << (c.Zoom ? c.Zoom : "(default)");
}

class PictureShapeTest : public PictureConvertTest, public ::testing::WithParamInterface<TShapeCase> {};

TEST_P(PictureShapeTest, DiscKeepsItsShapeUnlessFullScreenIsChosen)
{
    const TShapeCase& c = GetParam();
    const TOutcome run = Convert(c.Source, c.Code, c.Zoom);
    ASSERT_EQ(run.Error, "");
    EXPECT_NEAR(Roundness(run.Output), c.Roundness, 0.04 * c.Roundness) << "disc width over height as shown";
}

// 640x360 into profile 1's 320x240, a portrait 360x640 into profile 2102's 1280x720, a 16:9
// PAL DV-sized picture of non-square pixels into profile 1. Full Screen stretches, as it says.
const TShapeCase kShapes[] = {
    {TSource::psWide, 1, nullptr, 1.0},
    {TSource::psWide, 1, "lbox", 1.0},
    {TSource::psWide, 1, "pan", 1.0},
    {TSource::psWide, 1, "center", 1.0},
    {TSource::psWide, 1, "full", 0.75},
    {TSource::psWideDv, 1, nullptr, 1.0},
    {TSource::psPortrait, 2102, nullptr, 1.0},
    {TSource::psPortrait, 2102, "full", 3.16},
};

std::string ShapeName(const ::testing::TestParamInfo<TShapeCase>& info)
{
    const char* source = info.param.Source == TSource::psWide ? "wide" : info.param.Source == TSource::psWideDv ? "widedv" : "portrait";
    return std::string(source) + "_to_" + std::to_string(info.param.Code) + "_"
        + (info.param.Zoom ? info.param.Zoom : "default");
}

INSTANTIATE_TEST_SUITE_P(Zoom, PictureShapeTest, ::testing::ValuesIn(kShapes), ShapeName);

} // namespace
