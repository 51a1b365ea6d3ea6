// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// End to end: the picture of a conversion as a player shows it, through the path a new user
// takes (a fresh settings file, the profile's defaults) and through each choice: the shape a
// circle keeps, the fields of interlaced sources, the levels of HLG, the level an H.264 stream
// states, and the colours of what a frame hook draws into an HD picture. The sources are made
// by the ffmpeg program; the outputs are judged by it and by ffprobe.
#include "avlibs/FFmpegLoader.h"
#include "engine/Bitmap24.h"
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

// Upright stripes, 64 pixels light and 64 dark, moving sideways at 960 pixels a second, for
// two seconds: a whole picture has no edge across its lines, and no level between the two
// but along the stripes' edges.
QString StripesGraph(int width, int height, const QString& rate)
{
    return QStringLiteral("color=c=gray:s=%1x%2:r=%3:d=2,format=yuv420p,"
                          "geq=lum='if(lt(mod(X+T*960\\,128)\\,64)\\,220\\,30)':cb=128:cr=128")
        .arg(width).arg(height).arg(rate);
}

// The sources, made once for the whole run.
class TPictureSources {
public:
    enum TSource {
        psWide,       // 640x360 square pixels, a disc
        psWideDv,     // 720x576 flagged 16:9 (pixels 64:45), a disc round as shown
        psPortrait,   // a phone clip: 640x360 stored, turned 90 degrees by its display matrix
        psDvPal,      // PAL DV, 576 lines, bottom field first, stripes moving sideways
        psNtscMpeg2,  // NTSC MPEG-2, 480 lines shown at 4:3, top field first, stated in the stream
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
            // show the stripes a 50th of a second, 19 pixels, apart.
            return Ffmpeg({"-f", "lavfi", "-i", StripesGraph(720, 576, "50"), "-vf", "interlace=scan=bff",
                           "-c:v", "dvvideo", "-pix_fmt", "yuv420p", "-f", "dv", path},
                          &m_error);
        case psNtscMpeg2:
            return Ffmpeg({"-f", "lavfi", "-i", StripesGraph(720, 480, "60000/1001"), "-vf", "interlace=scan=tff",
                           "-c:v", "mpeg2video", "-flags", "+ildct+ilme", "-top", "1", "-b:v", "6M", "-aspect", "4:3", "-f", "vob",
                           path},
                          &m_error);
        case psHlg: return MakeHlg(path);
        case psFullHd:
            return Ffmpeg(QStringList{"-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=25:d=0.4"} + h264 + kExact
                              + QStringList{path},
                          &m_error);
        case psHdBlue:
            return Ffmpeg(QStringList{"-f", "lavfi", "-i", "color=c=0x3C78C8:s=1280x720:r=25:d=0.4", "-vf",
                                      "format=rgb24,scale=out_color_matrix=bt709:out_range=tv,format=yuv420p"}
                              + h264
                              + QStringList{"-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace",
                                            "bt709", "-color_range", "tv"}
                              + kExact + QStringList{path},
                          &m_error);
        case psSdBlue:
            return Ffmpeg(QStringList{"-f", "lavfi", "-i", "color=c=0x3C78C8:s=640x360:r=25:d=0.4", "-vf",
                                      "format=rgb24,scale=out_color_matrix=bt601:out_range=tv,format=yuv420p"}
                              + h264 + kExact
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

// ---------------------------------------------------------------------------------------------
// Fields

// What the ffmpeg program's interlace detector finds over all pictures (its multi-frame count).
struct TFieldCount {
    int Tff = -1, Bff = 0, Progressive = 0, Undetermined = 0;
    int Total() const { return Tff + Bff + Progressive + Undetermined; }
};

TFieldCount DetectFields(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "info", "-nostats", "-i", path, "-map", "0:v:0", "-vf", "idet", "-f", "null", "-"});
    ffmpeg.waitForFinished(120000);
    const QString text = QString::fromUtf8(ffmpeg.readAllStandardError());
    static const QRegularExpression line(
        R"(Multi frame detection: TFF:\s*(\d+)\s*BFF:\s*(\d+)\s*Progressive:\s*(\d+)\s*Undetermined:\s*(\d+))");
    TFieldCount count;
    if (const QRegularExpressionMatch m = line.match(text); m.hasMatch())
        count = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
    return count;
}

// What is left of two fields a 50th of a second apart in one picture of the stripes, over
// the middle of the picture: the mean level jump from line to line (combs, where the lines
// are kept), and the share of pixels at levels between the stripes' (double edges, where
// the lines were scaled).
struct TCombing {
    double LineJump = -1, Between = -1;
};

TCombing Combing(const oracle::TGrayFrame& f)
{
    TCombing c;
    if (f.Empty())
        return c;
    const int x0 = f.Width / 4, x1 = f.Width * 3 / 4, y0 = f.Height / 4, y1 = f.Height * 3 / 4;
    int lo = 255, hi = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            lo = std::min<int>(lo, uint8_t(f.Pixels[y * f.Width + x]));
            hi = std::max<int>(hi, uint8_t(f.Pixels[y * f.Width + x]));
        }
    double jump = 0;
    long between = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const int v = uint8_t(f.Pixels[y * f.Width + x]);
            jump += std::abs(v - int(uint8_t(f.Pixels[(y + 1) * f.Width + x])));
            between += v > lo + (hi - lo) / 4 && v < hi - (hi - lo) / 4;
        }
    c.LineJump = jump / n;
    c.Between = double(between) / n;
    return c;
}

enum class TFields { fdProgressive, fdTopFirst, fdBottomFirst };

struct TFieldCase {
    TSource Source;
    int Code;
    const char* Size; // null: the profile's own
    TFields Expected;
};

void PrintTo(const TFieldCase& c, std::ostream* os)
{
    *os << (c.Source == TSource::psDvPal ? "PAL DV" : "NTSC MPEG-2") << " to profile " << c.Code;
    if (c.Size)
        *os << " at " << c.Size;
}

class PictureFieldsTest : public PictureConvertTest, public ::testing::WithParamInterface<TFieldCase> {};

TEST_P(PictureFieldsTest, InterlacedSourceIsDeinterlacedOrKeptAsTheOutputAllows)
{
    const TFieldCase& c = GetParam();
    const TOutcome run = Convert(c.Source, c.Code, nullptr, c.Size);
    ASSERT_EQ(run.Error, "");
    const TFieldCount fields = DetectFields(run.Output);
    ASSERT_GT(fields.Total(), 10);
    const std::string order = StreamEntry(run.Output, "field_order");
    // The pictures keep their pace: two seconds of them, none lost to a filter's delay.
    EXPECT_NEAR(oracle::VideoSpan(run.Output), 2.0, 0.1);
    switch (c.Expected) {
    case TFields::fdProgressive: {
        EXPECT_TRUE(order != "tt" && order != "bb" && order != "tb" && order != "bt") << "field order " << order;
        EXPECT_LE(fields.Tff + fields.Bff, fields.Total() / 10)
            << "interlaced pictures found: " << fields.Tff << " top first, " << fields.Bff << " bottom first, "
            << fields.Progressive << " progressive";
        const TCombing combing = Combing(oracle::DecodeGray(run.Output, 1.0));
        EXPECT_TRUE(combing.LineJump >= 0 && combing.LineJump < 8)
            << "combs: a mean jump of " << combing.LineJump << " levels from line to line";
        EXPECT_TRUE(combing.Between >= 0 && combing.Between < 0.08)
            << "double edges: " << combing.Between << " of the pixels between the stripes' levels";
        break;
    }
    case TFields::fdTopFirst:
    case TFields::fdBottomFirst: {
        const bool top = c.Expected == TFields::fdTopFirst;
        EXPECT_EQ(order, top ? "tt" : "bb");
        EXPECT_GE(top ? fields.Tff : fields.Bff, fields.Total() * 8 / 10)
            << fields.Tff << " top first, " << fields.Bff << " bottom first, " << fields.Progressive
            << " progressive";
        break;
    }
    }
}

// Profile 1 (H.264, 320x240), 2102 (H.264, 1280x720) and 2500 (H.264 in Matroska, here at the
// source's size: PAL DV's 768x576 as shown) are progressive; a DVD takes the source's fields
// when it keeps their lines and rate (PAL DV to a PAL DVD, NTSC to NTSC), and deinterlaced
// pictures when it does not (576 lines at 25 to 480 at 29.97).
const TFieldCase kFields[] = {
    {TSource::psDvPal, 1, nullptr, TFields::fdProgressive},
    {TSource::psDvPal, 2500, "as source", TFields::fdProgressive},
    {TSource::psNtscMpeg2, 2102, nullptr, TFields::fdProgressive},
    {TSource::psDvPal, 2201, nullptr, TFields::fdBottomFirst},
    {TSource::psNtscMpeg2, 2200, nullptr, TFields::fdTopFirst},
    {TSource::psDvPal, 2200, nullptr, TFields::fdProgressive},
};

std::string FieldName(const ::testing::TestParamInfo<TFieldCase>& info)
{
    return std::string(info.param.Source == TSource::psDvPal ? "dvpal" : "ntscmpeg2") + "_to_"
        + std::to_string(info.param.Code) + (info.param.Size ? "_assource" : "");
}

INSTANTIATE_TEST_SUITE_P(Interlaced, PictureFieldsTest, ::testing::ValuesIn(kFields), FieldName);

// ---------------------------------------------------------------------------------------------
// HLG

// The luma codes of the output's picture at seconds along a line across its middle, at the
// centres of count equal columns.
std::vector<int> LumaColumns(const QString& path, double seconds, int count)
{
    const oracle::TFile file = oracle::Probe(path);
    const oracle::TStream* video = file.First("video");
    if (!video)
        return {};
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-ss", QString::number(seconds), "-i", path, "-map", "0:v:0", "-frames:v",
                            "1", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-"});
    ffmpeg.waitForFinished(60000);
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    const int w = video->Width, h = video->Height;
    if (bytes.size() < qsizetype(w) * h)
        return {};
    std::vector<int> levels;
    for (int i = 0; i < count; ++i) {
        const int x = int((i + 0.5) * w / count), y = h / 2;
        double sum = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                sum += uint8_t(bytes[(y + dy) * w + x + dx]);
        levels.push_back(int(std::lround(sum / 25)));
    }
    return levels;
}

TEST_F(PictureConvertTest, HlgReferenceWhiteBecomesSdrWhite)
{
    for (const int code : {2102, 1}) {
        const TOutcome run = Convert(TSource::psHlg, code);
        ASSERT_EQ(run.Error, "") << "profile " << code;
        const std::vector<int> y = LumaColumns(run.Output, 0.2, 4);
        ASSERT_EQ(y.size(), 4u);
        EXPECT_LE(y[0], 24) << "black, profile " << code;
        EXPECT_TRUE(y[1] >= 110 && y[1] <= 150) << "the grey an SDR reading shows as 126 is " << y[1] << ", profile "
                                                << code;
        EXPECT_GE(y[2], 225) << "HLG reference white (75%), profile " << code;
        EXPECT_TRUE(y[3] >= 228 && y[3] <= 240) << "the HLG peak is " << y[3] << ", profile " << code;
    }
}

// ---------------------------------------------------------------------------------------------
// H.264 level

TEST(H264LevelTest, LowestLevelThatTakesTheSizeAndRate)
{
    EXPECT_EQ(H264LevelFor(320, 240, 29.97), 13);
    EXPECT_EQ(H264LevelFor(640, 480, 30), 30);
    EXPECT_EQ(H264LevelFor(1280, 720, 30), 31);
    EXPECT_EQ(H264LevelFor(1280, 720, 60), 32);
    EXPECT_EQ(H264LevelFor(1920, 1080, 25), 40);
    EXPECT_EQ(H264LevelFor(1920, 1080, 60), 42);
    EXPECT_EQ(H264LevelFor(3840, 2160, 30), 51);
    EXPECT_EQ(H264LevelFor(8192, 8192, 30), 0);
    EXPECT_EQ(ParseH264Level("31"), 31);
    EXPECT_EQ(ParseH264Level("3.1"), 31);
    EXPECT_EQ(ParseH264Level("1b"), 9);
    EXPECT_EQ(ParseH264Level("3.3"), 0);
    EXPECT_EQ(ParseH264Level("high"), 0);
}

TEST_F(PictureConvertTest, StatedLevelTakesTheOutputsSizeAndRate)
{
    // Profile 2500 names level 3.1; "as source" 1080p needs 4.0. Profile 1 names 1.3, which
    // its 320x240 takes: it stays.
    struct TCase {
        int Code;
        const char* Size;
        const char* Level;
    } const cases[] = {{2500, "as source", "40"}, {1, nullptr, "13"}};
    for (const TCase& c : cases) {
        const TOutcome run = Convert(TSource::psFullHd, c.Code, nullptr, c.Size);
        ASSERT_EQ(run.Error, "") << "profile " << c.Code;
        EXPECT_EQ(StreamEntry(run.Output, "level"), c.Level) << "profile " << c.Code << ", "
                                                             << StreamEntry(run.Output, "width") << "x"
                                                             << StreamEntry(run.Output, "height");
    }
}

// ---------------------------------------------------------------------------------------------
// Colours of what the frame hook draws

// The picture at seconds as RGB, decoded as BT.709 in TV range, what the output says it is.
QByteArray DecodeBt709(const QString& path, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-ss", QString::number(seconds), "-i", path, "-map", "0:v:0", "-frames:v",
                            "1", "-vf", "scale=in_color_matrix=bt709:in_range=tv", "-f", "rawvideo", "-pix_fmt",
                            "rgb24", "-"});
    ffmpeg.waitForFinished(60000);
    return ffmpeg.readAllStandardOutput();
}

struct TRgb {
    double R = 0, G = 0, B = 0;
};

TRgb MeanRgb(const QByteArray& rgb, int width, int x0, int y0, int x1, int y1)
{
    TRgb mean;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(rgb.constData()) + (qsizetype(y) * width + x) * 3;
            mean.R += p[0], mean.G += p[1], mean.B += p[2];
            ++n;
        }
    if (n > 0)
        mean.R /= n, mean.G /= n, mean.B /= n;
    return mean;
}

TEST_F(PictureConvertTest, DrawnColoursReachAnHdOutputAsDrawn)
{
    // The hook paints a green bar over the middle third of the picture; an HD output is BT.709,
    // and a player decoding it so must see the bar's green and the rest as the source shows.
    constexpr uint32_t kGreen = 0x00BB00; // 187
    const TCustomHookEvent paint = [](TCustomMediaConverter*, PHookInfo info) {
        TBitmap24& b = *info->Bitmap;
        b.FillRect(0, b.Height() / 3, b.Width(), b.Height() / 3, kGreen);
    };
    for (const TSource source : {TSource::psHdBlue, TSource::psSdBlue}) {
        const char* what = source == TSource::psHdBlue ? "BT.709 720p source" : "untagged 360p source";
        const TOutcome run = Convert(source, 2102, nullptr, nullptr, paint);
        ASSERT_EQ(run.Error, "") << what;
        EXPECT_EQ(StreamEntry(run.Output, "color_space"), "bt709") << what;
        const QByteArray out = DecodeBt709(run.Output, 0.2);
        ASSERT_EQ(out.size(), 1280 * 720 * 3) << what;
        const TRgb bar = MeanRgb(out, 1280, 400, 300, 880, 420);
        EXPECT_NEAR(bar.G, 187, 5) << what;
        EXPECT_LE(std::max(bar.R, bar.B), 8) << what;
        // Above the bar the source's own colour, 0x3C78C8 as its file says.
        const TRgb rest = MeanRgb(out, 1280, 400, 60, 880, 180);
        EXPECT_NEAR(rest.R, 0x3C, 6) << what;
        EXPECT_NEAR(rest.G, 0x78, 6) << what;
        EXPECT_NEAR(rest.B, 0xC8, 6) << what;
    }
}

} // namespace
