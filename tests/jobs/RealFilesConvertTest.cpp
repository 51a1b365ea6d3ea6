// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// End to end: files as phones, cameras, discs and downloads make them (turned pictures, HDR,
// 10-bit and 4:2:2, anamorphic DVDs, cover art, chapters, several sound and subtitle tracks)
// converted by shipped profiles, and the outputs checked the way a player reads them: stream
// properties through ffprobe, pictures decoded by the ffmpeg program.
#include "avlibs/FFmpegLoader.h"
#include "jobs/ProfileJob.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileFile.h"
#include "support/MediaOracle.h"
#include "support/RealFiles.h"
#include "support/TestMedia.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace realfiles {
// Names a source in test output (found by argument-dependent lookup).
void PrintTo(TSource source, std::ostream* os)
{
    *os << Name(source);
}
} // namespace realfiles

namespace {

using realfiles::TSource;

// The sources, made once for the whole run in one temporary folder.
class TSourcesEnvironment : public ::testing::Environment {
public:
    static realfiles::TRealFiles* Files() { return files.get(); }
    static const QString& Missing() { return missing; }

    void SetUp() override
    {
        missing = realfiles::TRealFiles::Missing();
        folder = std::make_unique<QTemporaryDir>();
        files = std::make_unique<realfiles::TRealFiles>(folder->path());
    }
    void TearDown() override
    {
        files.reset();
        folder.reset();
    }

private:
    static inline QString missing;
    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline std::unique_ptr<realfiles::TRealFiles> files;
};

[[maybe_unused]] ::testing::Environment* const kSources =
    ::testing::AddGlobalTestEnvironment(new TSourcesEnvironment);

// Where the source's picture lies in the output frame, in fractions of the frame.
struct TRect {
    double X0 = 0, Y0 = 0, X1 = 1, Y1 = 1;
};

// A picture of one shape centred in a frame of another, as large as fits.
TRect Fit(double picture, double frame)
{
    if (picture <= 0 || frame <= 0)
        return {};
    if (picture > frame) {
        const double h = frame / picture;
        return {0, (1 - h) / 2, 1, (1 + h) / 2};
    }
    const double w = picture / frame;
    return {(1 - w) / 2, 0, (1 + w) / 2, 1};
}

constexpr double kWide = 16.0 / 9, kNarrow = 4.0 / 3, kPortrait = 9.0 / 16;

// A place in the source's upright picture and the grey levels a viewer sees there.
struct TSpot {
    double X, Y;
    int Low, High;
    const char* What;
};

std::vector<TSpot> SpotsOf(TSource source)
{
    switch (source) {
    case TSource::soTurned90:
    case TSource::soTurned180:
    case TSource::soTurned270:
        return {{0.25, realfiles::kBandHeight / 2, 215, 255, "the white left half of the top band"},
                {0.75, realfiles::kBandHeight / 2, 140, 210, "the light grey right half of the top band"},
                {0.5, 0.7, 50, 115, "the dark grey body below the band"}};
    case TSource::soHdr10:
    case TSource::soHlg:
        // Calibrated on the ffmpeg program's own tone mapping (linear light at 100 nits, Hable
        // curve, BT.709): black 0, grey 156, white 255. Left as PQ-coded BT.709 (washed out) the
        // white column shows 191 and the grey 129; mapped by clipping the grey shows 254. HLG is
        // made to look right untouched (0, 160, 255 against 0, 157, 255 mapped): there these
        // levels tell only a broken mapping.
        return {{1 / 6.0, 0.5, 0, 40, "the black patch"},
                {0.5, 0.5, 64, 230, "the 100-nit grey patch"},
                {5 / 6.0, 0.5, 201, 255, "the 1000-nit white patch"}};
    case TSource::soTenBit:
    case TSource::soFourTwoTwo:
        return {{1 / 6.0, 0.5, 0, 30, "the black column"},
                {0.5, 0.5, realfiles::kMidGrey - 20, realfiles::kMidGrey + 20, "the mid grey column"},
                {5 / 6.0, 0.5, 225, 255, "the white column"}};
    case TSource::soDvdWide:
    case TSource::soDvdNarrow: {
        constexpr int lo = realfiles::kDvdGrey - 30, hi = realfiles::kDvdGrey + 30;
        return {{0.06, 0.5, lo, hi, "the grey picture at its left edge"},
                {0.94, 0.5, lo, hi, "the grey picture at its right edge"},
                {0.5, 0.06, lo, hi, "the grey picture at its top edge"},
                {0.5, 0.94, lo, hi, "the grey picture at its bottom edge"}};
    }
    default:
        return {};
    }
}

const char* ProfileName(int code)
{
    static const std::map<int, const char*> names = {
        {1, "iPod H.264 MP4"},  {2102, "HD H.264 MP4"},  {2200, "NTSC DVD"},      {2201, "PAL DVD"},
        {2400, "NTSC VCD"},     {2700, "MP3"},           {2800, "H.265 MP4"},     {2801, "VP9 WebM"},
        {2802, "AV1 WebM"},     {2803, "AV1 MKV"},
    };
    const auto it = names.find(code);
    return it == names.end() ? "?" : it->second;
}

// One conversion and what a player of its output must see.
struct TRow {
    TSource Input;
    int Code;
    const char* Size = nullptr;     // paraVideoSize over the profile's own; null keeps the profile's
    const char* Language = nullptr; // "AudioLanguage" of the settings; null writes none
    // The output frame: stored size (0: not checked), shown width over height (0: not checked)
    // and sample aspect ("1:1": square or unstated; null: not checked).
    int Width = 0, Height = 0;
    double Aspect = 0;
    const char* Sar = nullptr;
    double PictureAspect = 0; // of the upright source picture, fitted into the frame; 0 fills it
    bool Video = true;        // a moving picture; false: none (a kept cover picture is no video)
    bool SoundOnly = false;   // not even a cover picture
    // The sound track a player picks: its tone (0: not checked) and language tag (null: not
    // checked, as where the container has no place for one).
    const char* AudioLanguage = nullptr;
    double AudioHz = 0;
    bool CheckSubtitles = false;
    std::vector<std::string> Subtitles = {}; // codecs, sorted; "text" stands for any text codec
    bool Chapters = false; // chapters, title and creation time as the source has them
};

std::string ShortName(TSource source)
{
    static const std::map<TSource, const char*> names = {
        {TSource::soTurned90, "turned90"},  {TSource::soTurned180, "turned180"}, {TSource::soTurned270, "turned270"},
        {TSource::soHdr10, "hdr10"},        {TSource::soHlg, "hlg"},             {TSource::soTenBit, "tenbit"},
        {TSource::soFourTwoTwo, "yuv422"},  {TSource::soDvdWide, "dvd169"},      {TSource::soDvdNarrow, "dvd43"},
        {TSource::soCoverMp3, "covermp3"},  {TSource::soChapters, "chapters"},   {TSource::soTracks, "tracks"},
    };
    return names.at(source);
}

std::string RowName(const TRow& row)
{
    std::string name = ShortName(row.Input) + "_to_" + std::to_string(row.Code);
    if (row.Size)
        name += std::string("_") + (std::string(row.Size) == "as source" ? "assource" : row.Size);
    if (row.Language)
        name += std::string("_lang") + (*row.Language ? row.Language : "empty");
    return name;
}

void PrintTo(const TRow& row, std::ostream* os)
{
    *os << RowName(row);
}

std::string Describe(const TRow& row)
{
    std::ostringstream text;
    text << realfiles::Name(row.Input) << " converted with profile " << row.Code << " (" << ProfileName(row.Code)
         << ")";
    if (row.Size)
        text << " at size \"" << row.Size << "\"";
    if (row.Language)
        text << " with AudioLanguage=\"" << row.Language << "\"";
    return text.str();
}

// Colour description a player of an SD or HD picture expects: BT.709 above 576 lines, BT.601
// (the 525- or 625-line primaries) at or below, the BT.709 transfer and TV range on both.
struct TColours {
    const char* Space;
    const char* Primaries;
};

TColours ExpectedColours(int height)
{
    if (height > 576)
        return {"bt709", "bt709"};
    if (height == 576)
        return {"bt470bg", "bt470bg"};
    return {"smpte170m", "smpte170m"};
}

// Codecs whose streams carry a colour description ffprobe reads.
bool CarriesColours(const std::string& codec)
{
    static const std::set<std::string> codecs = {"h264", "hevc", "vp9", "mpeg2video", "av1"};
    return codecs.count(codec) > 0;
}

bool IsTextSubtitle(const std::string& codec)
{
    static const std::set<std::string> codecs = {"subrip", "ass", "ssa", "webvtt", "mov_text", "text"};
    return codecs.count(codec) > 0;
}

// What a player finds wrong in one output, gathered so that a row fails once, listing all.
class TFindings {
public:
    void Expect(bool ok, const std::string& what)
    {
        if (!ok)
            m_lines.push_back(what);
    }
    bool Empty() const { return m_lines.empty(); }
    std::string Text() const
    {
        std::string text;
        for (const std::string& line : m_lines)
            text += "\n  - " + line;
        return text;
    }

private:
    std::vector<std::string> m_lines;
};

template <typename... T>
std::string Str(const T&... parts)
{
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
}

class RealFilesConvertTest : public ::testing::TestWithParam<TRow> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
        if (!TSourcesEnvironment::Missing().isEmpty())
            GTEST_SKIP() << "making the sources needs " << TSourcesEnvironment::Missing().toStdString();
    }

    static QString Source(TSource source)
    {
        const QString path = TSourcesEnvironment::Files()->Path(source);
        EXPECT_FALSE(path.isEmpty()) << TSourcesEnvironment::Files()->Error().toStdString();
        return path;
    }

    // The source's own playing time, measured the same way as the output's.
    static double SourceSpan(TSource source)
    {
        static std::map<TSource, double> spans;
        if (!spans.count(source))
            spans[source] = oracle::VideoSpan(Source(source));
        return spans[source];
    }

    void CheckPicture(const TRow& row, const QString& output, const oracle::TStream& video);
    void CheckTracks(const TRow& row, const QString& output, const oracle::TFile& file);

    TFindings m_seen;
};

TEST_P(RealFilesConvertTest, PlayersSeeWhatTheSourceShows)
{
    const TRow& row = GetParam();
    const std::string where = Describe(row);
    const QString source = Source(row.Input);
    ASSERT_FALSE(source.isEmpty());

    QTemporaryDir work;
    // For a look at what a failing row wrote: QUOBO_KEEP_OUTPUTS=1 keeps the folder.
    if (qEnvironmentVariableIsSet("QUOBO_KEEP_OUTPUTS")) {
        work.setAutoRemove(false);
        std::cout << "output folder: " << work.path().toStdString() << std::endl;
    }
    const QString code = QString::number(row.Code);
    TIniFile settings(work.filePath("settings.ini"));
    settings.WriteString("settings", "FormatCode", code);
    settings.WriteString("settings", "OutPutDir", work.filePath("out"));
    if (row.Language)
        settings.WriteString("settings", "AudioLanguage", row.Language);
    const TIniFile profiles(QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini"));
    ASSERT_TRUE(SeedProfileDefaults(settings, profiles.FileName(), code));
    if (row.Size)
        settings.WriteString(FormatSection(code), "paraVideoSize", row.Size);
    // The zoom stays the profile's default: every row checks the shape a fresh profile gives.

    TlvFilesRecord record;
    record.SourceFile = source;
    const profilejob::TRun run = profilejob::Convert(settings, profiles, code, record);
    ASSERT_EQ(run.Batch.Jobs.size(), 1u)
        << where << ": no job (" << (run.Batch.Skipped.empty() ? "" : run.Batch.Skipped[0].Error.toStdString()) << ")";
    ASSERT_TRUE(run.Ended.Finished) << where << ": the job failed: " << run.Ended.ExceptionMsg;
    const QString output = run.Batch.Jobs[0].Output;
    const oracle::TFile file = oracle::Probe(output);
    ASSERT_TRUE(file.Ok) << where << ": a player cannot open the output: " << file.Error;

    std::vector<const oracle::TStream*> pictures;
    for (const oracle::TStream* s : file.All("video"))
        if (!s->AttachedPic)
            pictures.push_back(s);
    if (const oracle::TStream* any = file.First("video"); row.SoundOnly)
        m_seen.Expect(!any, Str("a picture stream (", any ? any->Codec : "", ") where the sound should be alone"));
    if (!row.Video) {
        m_seen.Expect(pictures.empty(), Str("a moving picture (", pictures.empty() ? "" : pictures[0]->Codec, ")"));
        const oracle::TFile original = oracle::Probe(source);
        m_seen.Expect(file.First("audio") != nullptr, "no sound");
        m_seen.Expect(std::abs(file.Duration - original.Duration) <= 0.1,
                      Str("sound for ", file.Duration, " s, the source's for ", original.Duration, " s"));
    } else if (pictures.size() != 1) {
        m_seen.Expect(false, Str(pictures.size(), " picture streams"));
    } else {
        CheckPicture(row, output, *pictures[0]);
    }
    CheckTracks(row, output, file);
    EXPECT_TRUE(m_seen.Empty()) << where << ", a player sees:" << m_seen.Text();
}

void RealFilesConvertTest::CheckPicture(const TRow& row, const QString& output, const oracle::TStream& video)
{
    // Every lossy profile writes what every player decodes.
    m_seen.Expect(video.PixFmt == "yuv420p", Str("pixel format ", video.PixFmt, " (", video.Codec, " profile ",
                                                 video.Profile, "), not 8-bit 4:2:0"));
    m_seen.Expect(!video.HasDisplayMatrix && video.Rotation == 0,
                  Str("a display matrix that turns the written pixels once more, by ", video.Rotation,
                      " degrees anticlockwise"));

    if (CarriesColours(video.Codec)) {
        const TColours colours = ExpectedColours(video.Height);
        const auto shown = [](const std::string& value) { return value.empty() ? std::string("unstated") : value; };
        m_seen.Expect(video.ColorSpace == colours.Space && video.ColorPrimaries == colours.Primaries
                          && video.ColorTransfer == "bt709" && video.ColorRange == "tv",
                      Str("colour space/primaries/transfer/range ", shown(video.ColorSpace), "/",
                          shown(video.ColorPrimaries), "/", shown(video.ColorTransfer), "/", shown(video.ColorRange),
                          ", not ", colours.Space, "/", colours.Primaries, "/bt709/tv"));
    }

    if (row.Width > 0)
        m_seen.Expect(video.Width == row.Width && video.Height == row.Height,
                      Str("a ", video.Width, "x", video.Height, " frame, not ", row.Width, "x", row.Height));
    const std::string sar = video.SampleAspect.empty() ? "1:1" : video.SampleAspect;
    if (row.Sar)
        m_seen.Expect(sar == row.Sar, Str("sample aspect ", sar, ", not ", row.Sar));
    if (row.Aspect > 0)
        m_seen.Expect(std::abs(video.ShownAspect() - row.Aspect) <= row.Aspect * 0.015,
                      Str("the frame shown at ", video.ShownAspect(), ":1 (", video.Width, "x", video.Height,
                          " at sample aspect ", sar, "), not ", row.Aspect, ":1"));

    // Playing time: within two of the output's frames of the source's.
    const double span = oracle::VideoSpan(output), sourceSpan = SourceSpan(row.Input);
    const double frame = video.FrameRate > 0 ? 1 / video.FrameRate : 0.04;
    m_seen.Expect(std::abs(span - sourceSpan) <= 2 * frame + 0.005,
                  Str("pictures for ", span, " s, the source's for ", sourceSpan, " s"));

    // The picture: where the source's marks land, and black bars around it when it is fitted.
    const std::vector<TSpot> spots = SpotsOf(row.Input);
    const TRect rect = row.PictureAspect > 0 && row.Aspect > 0 ? Fit(row.PictureAspect, row.Aspect) : TRect{};
    const bool barsAcross = rect.X0 > 0.02, barsAbove = rect.Y0 > 0.02;
    if (spots.empty() && !barsAcross && !barsAbove)
        return;
    const oracle::TGrayFrame picture = oracle::DecodeGray(output, 0.5);
    if (picture.Empty()) {
        m_seen.Expect(false, "no picture at 0.5 s");
        return;
    }
    const int w = picture.Width, h = picture.Height;
    const auto level = [&](double fx, double fy, double halfW, double halfH) {
        const int x = int(fx * w), y = int(fy * h);
        const int dx = std::max(2, int(halfW * w)), dy = std::max(2, int(halfH * h));
        return picture.Mean(x - dx, y - dy, x + dx, y + dy);
    };
    for (const TSpot& spot : spots) {
        const double fx = rect.X0 + spot.X * (rect.X1 - rect.X0), fy = rect.Y0 + spot.Y * (rect.Y1 - rect.Y0);
        const double seen = level(fx, fy, 0.02 * (rect.X1 - rect.X0), 0.02 * (rect.Y1 - rect.Y0));
        m_seen.Expect(seen >= spot.Low && seen <= spot.High,
                      Str("grey level ", int(seen), " at (", int(fx * w), ",", int(fy * h), ") of the ", w, "x", h,
                          " frame, where ", spot.What, " belongs (", spot.Low, "-", spot.High, ")"));
    }
    const auto bar = [&](double fx, double fy, const char* side) {
        const double seen = level(fx, fy, 0.01, 0.01);
        m_seen.Expect(seen < 30, Str("grey level ", int(seen), " at (", int(fx * w), ",", int(fy * h), ") where the ",
                                     side, " bar should be black"));
    };
    if (barsAcross) {
        bar(rect.X0 / 2, 0.5, "left");
        bar((1 + rect.X1) / 2, 0.5, "right");
    }
    if (barsAbove) {
        bar(0.5, rect.Y0 / 2, "top");
        bar(0.5, (1 + rect.Y1) / 2, "bottom");
    }
}

void RealFilesConvertTest::CheckTracks(const TRow& row, const QString& output, const oracle::TFile& file)
{
    if (row.AudioHz > 0) {
        const std::vector<const oracle::TStream*> audio = file.All("audio");
        if (audio.size() != 1) {
            m_seen.Expect(false, Str(audio.size(), " sound tracks, not one"));
            return;
        }
        const double hz = oracle::ToneHz(output);
        const std::string language = row.AudioLanguage ? row.AudioLanguage : audio[0]->Language;
        m_seen.Expect(audio[0]->Language == language && std::abs(hz - row.AudioHz) <= row.AudioHz * 0.05,
                      Str("the sound track \"", audio[0]->Language, "\" with a ", int(hz), " Hz tone, not \"",
                          language, "\" with ", row.AudioHz, " Hz"));
    }
    if (row.CheckSubtitles) {
        std::vector<std::string> codecs;
        std::string seen;
        for (const oracle::TStream* s : file.All("subtitle")) {
            const bool named = std::find(row.Subtitles.begin(), row.Subtitles.end(), s->Codec) != row.Subtitles.end();
            codecs.push_back(IsTextSubtitle(s->Codec) && !named ? "text" : s->Codec);
            seen += " " + s->Codec;
        }
        std::sort(codecs.begin(), codecs.end());
        std::string wanted;
        for (const std::string& c : row.Subtitles)
            wanted += " " + c;
        m_seen.Expect(codecs == row.Subtitles,
                      Str("subtitles:", seen.empty() ? " none" : seen, ", not", wanted.empty() ? " none" : wanted));
    }
    if (row.Chapters) {
        const oracle::TFile original = oracle::Probe(Source(row.Input));
        std::string starts, wanted;
        for (const oracle::TChapter& c : file.Chapters)
            starts += Str(" ", c.Start);
        for (const oracle::TChapter& c : original.Chapters)
            wanted += Str(" ", c.Start);
        bool same = file.Chapters.size() == original.Chapters.size();
        for (size_t i = 0; same && i < file.Chapters.size(); ++i)
            same = std::abs(file.Chapters[i].Start - original.Chapters[i].Start) <= 0.1;
        m_seen.Expect(same, Str(file.Chapters.size(), " chapters starting at", starts.empty() ? " -" : starts,
                                ", not ", original.Chapters.size(), " at", wanted));
        m_seen.Expect(file.Title == realfiles::kTitle, Str("the title \"", file.Title, "\""));
        m_seen.Expect(file.CreationTime.substr(0, 19) == realfiles::kCreationTime,
                      Str("the creation time \"", file.CreationTime, "\""));
    }
}

// The sources are what the rows assume, as the same oracle reads them: a failing row then
// points at the converter, not at its input.
class RealFilesSourcesTest : public ::testing::TestWithParam<TSource> {
protected:
    void SetUp() override
    {
        if (!TSourcesEnvironment::Missing().isEmpty())
            GTEST_SKIP() << "making the sources needs " << TSourcesEnvironment::Missing().toStdString();
    }
};

// The mean grey level around a place of a frame given in fractions.
double LevelAt(const oracle::TGrayFrame& frame, double fx, double fy)
{
    const int x = int(fx * frame.Width), y = int(fy * frame.Height);
    const int dx = std::max(2, frame.Width / 50), dy = std::max(2, frame.Height / 50);
    return frame.Mean(x - dx, y - dy, x + dx, y + dy);
}

void ExpectSpots(const oracle::TGrayFrame& frame, TSource source, int turn)
{
    ASSERT_FALSE(frame.Empty());
    for (const TSpot& spot : SpotsOf(source)) {
        // Where the upright picture's place lies in the picture as stored (turned back).
        const double u = spot.X, v = spot.Y;
        const double fx = turn == 90 ? v : turn == 270 ? 1 - v : turn == 180 ? 1 - u : u;
        const double fy = turn == 90 ? 1 - u : turn == 270 ? u : turn == 180 ? 1 - v : v;
        const double seen = LevelAt(frame, fx, fy);
        EXPECT_TRUE(seen >= spot.Low && seen <= spot.High) << spot.What << ": " << seen;
    }
}

TEST_P(RealFilesSourcesTest, SourceHasTheRowsProperties)
{
    const TSource source = GetParam();
    const QString path = TSourcesEnvironment::Files()->Path(source);
    ASSERT_FALSE(path.isEmpty()) << TSourcesEnvironment::Files()->Error().toStdString();
    const oracle::TFile file = oracle::Probe(path);
    ASSERT_TRUE(file.Ok) << file.Error;
    const oracle::TStream* video = file.First("video");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(file.First("audio"), nullptr);
    if (source != TSource::soCoverMp3) {
        EXPECT_NEAR(oracle::VideoSpan(path), 2.0, 0.05);
    }

    switch (source) {
    case TSource::soTurned90:
    case TSource::soTurned180:
    case TSource::soTurned270: {
        const int turn = source == TSource::soTurned90 ? 90 : source == TSource::soTurned180 ? 180 : 270;
        EXPECT_EQ(video->Codec, "h264");
        EXPECT_EQ(video->Width, 320);
        EXPECT_EQ(video->Height, 180);
        ASSERT_TRUE(video->HasDisplayMatrix);
        // ffprobe counts anticlockwise, from -180 to 180.
        EXPECT_EQ(std::lround(std::fmod(-video->Rotation + 360, 360)), turn);
        ExpectSpots(oracle::DecodeGray(path, 0.5), source, turn);
        // The ffmpeg program, which honours the matrix, shows the picture upright.
        ExpectSpots(oracle::DecodeGray(path, 0.5, true), source, 0);
        break;
    }
    case TSource::soHdr10:
    case TSource::soHlg: {
        const bool hlg = source == TSource::soHlg;
        EXPECT_EQ(video->Codec, "hevc");
        EXPECT_EQ(video->Profile, "Main 10");
        EXPECT_EQ(video->PixFmt, "yuv420p10le");
        EXPECT_EQ(video->ColorSpace, "bt2020nc");
        EXPECT_EQ(video->ColorPrimaries, "bt2020");
        EXPECT_EQ(video->ColorTransfer, hlg ? "arib-std-b67" : "smpte2084");
        EXPECT_EQ(video->ColorRange, "tv");
        // Read as plain levels (no curve applied): the codes written.
        const oracle::TGrayFrame frame = oracle::DecodeGray(path, 0.5);
        ASSERT_FALSE(frame.Empty());
        const int codes[] = {64, hlg ? realfiles::HlgCode(100) : realfiles::PqCode(100),
                             hlg ? realfiles::HlgCode(1000) : realfiles::PqCode(1000)};
        EXPECT_EQ(codes[1], hlg ? 616 : 509);
        EXPECT_EQ(codes[2], hlg ? 940 : 723);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(LevelAt(frame, (2 * i + 1) / 6.0, 0.5), (codes[i] - 64) * 255.0 / 876, 6) << "column " << i;
        break;
    }
    case TSource::soTenBit:
    case TSource::soFourTwoTwo: {
        const bool tenBit = source == TSource::soTenBit;
        EXPECT_EQ(video->Codec, "h264");
        EXPECT_EQ(video->Profile, tenBit ? "High 10" : "High 4:2:2");
        EXPECT_EQ(video->PixFmt, tenBit ? "yuv420p10le" : "yuv422p");
        ExpectSpots(oracle::DecodeGray(path, 0.5), source, 0);
        break;
    }
    case TSource::soDvdWide:
    case TSource::soDvdNarrow:
        EXPECT_NE(file.Format.find("mpeg"), std::string::npos) << file.Format;
        EXPECT_EQ(video->Codec, "mpeg2video");
        EXPECT_EQ(video->Width, 720);
        EXPECT_EQ(video->Height, 480);
        EXPECT_EQ(video->SampleAspect, source == TSource::soDvdWide ? "32:27" : "8:9");
        EXPECT_NEAR(video->ShownAspect(), source == TSource::soDvdWide ? kWide : kNarrow, 0.01);
        EXPECT_EQ(file.First("audio")->Codec, "ac3");
        ExpectSpots(oracle::DecodeGray(path, 0.5), source, 0);
        break;
    case TSource::soCoverMp3:
        EXPECT_EQ(file.First("audio")->Codec, "mp3");
        EXPECT_EQ(video->Codec, "mjpeg");
        EXPECT_TRUE(video->AttachedPic);
        EXPECT_NEAR(file.Duration, 2.0, 0.1);
        break;
    case TSource::soChapters:
        ASSERT_EQ(file.Chapters.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(file.Chapters[i].Start, realfiles::kChapterStarts[i], 0.001);
        EXPECT_EQ(file.Title, realfiles::kTitle);
        EXPECT_EQ(file.CreationTime.substr(0, 19), realfiles::kCreationTime);
        break;
    case TSource::soTracks: {
        const std::vector<const oracle::TStream*> audio = file.All("audio");
        ASSERT_EQ(audio.size(), 2u);
        EXPECT_EQ(audio[0]->Language, "eng");
        EXPECT_FALSE(audio[0]->Default);
        EXPECT_NEAR(oracle::ToneHz(path, 0), realfiles::kEnglishHz, 10);
        EXPECT_EQ(audio[1]->Language, "ger");
        EXPECT_TRUE(audio[1]->Default);
        EXPECT_NEAR(oracle::ToneHz(path, 1), realfiles::kGermanHz, 10);
        const std::vector<const oracle::TStream*> subtitles = file.All("subtitle");
        ASSERT_EQ(subtitles.size(), 2u);
        EXPECT_EQ(subtitles[0]->Codec, "subrip");
        EXPECT_EQ(subtitles[1]->Codec, "dvd_subtitle");
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RealFilesSourcesTest,
    ::testing::Values(TSource::soTurned90, TSource::soTurned180, TSource::soTurned270, TSource::soHdr10,
                      TSource::soHlg, TSource::soTenBit, TSource::soFourTwoTwo, TSource::soDvdWide,
                      TSource::soDvdNarrow, TSource::soCoverMp3, TSource::soChapters, TSource::soTracks),
    [](const ::testing::TestParamInfo<TSource>& info) { return ShortName(info.param); });



// A portrait clip is turned upright, the stored pixels hold it so and nothing asks a player to
// turn it again; fitted into a frame it sits between bars, "as source" it keeps its upright size.
const TRow kRotation[] = {
    {.Input = TSource::soTurned90, .Code = 1, .Width = 320, .Height = 240, .Aspect = kNarrow, .Sar = "1:1",
     .PictureAspect = kPortrait},
    {.Input = TSource::soTurned90, .Code = 1, .Size = "as source", .Width = 180, .Height = 320, .Aspect = kPortrait,
     .Sar = "1:1"},
    {.Input = TSource::soTurned180, .Code = 2801, .Size = "as source", .Width = 320, .Height = 180, .Aspect = kWide,
     .Sar = "1:1"},
    {.Input = TSource::soTurned270, .Code = 2800, .Size = "as source", .Width = 180, .Height = 320, .Aspect = kPortrait,
     .Sar = "1:1"},
    {.Input = TSource::soTurned270, .Code = 2102, .Width = 1280, .Height = 720, .Aspect = kWide, .Sar = "1:1",
     .PictureAspect = kPortrait},
    // A portrait picture is nearer 4:3 than 16:9: the disc frame is flagged 4:3.
    {.Input = TSource::soTurned90, .Code = 2200, .Width = 720, .Height = 480, .Aspect = kNarrow, .Sar = "8:9",
     .PictureAspect = kPortrait},
};

// 10-bit and 4:2:2 sources come out 8-bit 4:2:0 with their levels kept.
const TRow kPixelFormat[] = {
    {.Input = TSource::soTenBit, .Code = 1, .Width = 320, .Height = 240, .Aspect = kNarrow, .Sar = "1:1",
     .PictureAspect = kWide},
    {.Input = TSource::soTenBit, .Code = 2102, .Width = 1280, .Height = 720, .Aspect = kWide, .Sar = "1:1"},
    {.Input = TSource::soTenBit, .Code = 2801, .Size = "as source", .Width = 320, .Height = 180, .Aspect = kWide,
     .Sar = "1:1"},
    {.Input = TSource::soFourTwoTwo, .Code = 2800, .Size = "as source", .Width = 320, .Height = 180, .Aspect = kWide,
     .Sar = "1:1"},
    {.Input = TSource::soFourTwoTwo, .Code = 2200, .Width = 720, .Height = 480, .Aspect = kWide, .Sar = "32:27"},
};

// PQ and HLG sources are tone-mapped to SDR: white stays bright, black black, grey in between.
const TRow kHdr[] = {
    {.Input = TSource::soHdr10, .Code = 2102, .Width = 1280, .Height = 720, .Aspect = kWide, .Sar = "1:1"},
    {.Input = TSource::soHdr10, .Code = 1, .Width = 320, .Height = 240, .Aspect = kNarrow, .Sar = "1:1",
     .PictureAspect = kWide},
    {.Input = TSource::soHdr10, .Code = 2800, .Size = "as source", .Width = 320, .Height = 180, .Aspect = kWide,
     .Sar = "1:1"},
    {.Input = TSource::soHdr10, .Code = 2801, .Size = "as source", .Width = 320, .Height = 180, .Aspect = kWide,
     .Sar = "1:1"},
    {.Input = TSource::soHdr10, .Code = 2802, .Size = "as source", .Width = 320, .Height = 180, .Aspect = kWide,
     .Sar = "1:1"},
    {.Input = TSource::soHdr10, .Code = 2200, .Width = 720, .Height = 480, .Aspect = kWide, .Sar = "32:27"},
    {.Input = TSource::soHlg, .Code = 2102, .Width = 1280, .Height = 720, .Aspect = kWide, .Sar = "1:1"},
    {.Input = TSource::soHlg, .Code = 2803, .Size = "as source", .Width = 320, .Height = 180, .Aspect = kWide,
     .Sar = "1:1"},
    {.Input = TSource::soHlg, .Code = 2201, .Width = 720, .Height = 576, .Aspect = kWide, .Sar = "64:45"},
};

// Anamorphic discs are fitted by the shape they show; disc targets are flagged by the nearer of
// 4:3 and 16:9, a VCD always 4:3.
const TRow kAspect[] = {
    {.Input = TSource::soDvdWide, .Code = 1, .Width = 320, .Height = 240, .Aspect = kNarrow, .Sar = "1:1",
     .PictureAspect = kWide},
    {.Input = TSource::soDvdWide, .Code = 1, .Size = "as source", .Aspect = kWide, .Sar = "1:1"},
    {.Input = TSource::soDvdWide, .Code = 2102, .Width = 1280, .Height = 720, .Aspect = kWide, .Sar = "1:1"},
    {.Input = TSource::soDvdNarrow, .Code = 2102, .Width = 1280, .Height = 720, .Aspect = kWide, .Sar = "1:1",
     .PictureAspect = kNarrow},
    {.Input = TSource::soDvdNarrow, .Code = 1, .Width = 320, .Height = 240, .Aspect = kNarrow, .Sar = "1:1"},
    {.Input = TSource::soDvdWide, .Code = 2200, .Width = 720, .Height = 480, .Aspect = kWide, .Sar = "32:27"},
    {.Input = TSource::soDvdNarrow, .Code = 2200, .Width = 720, .Height = 480, .Aspect = kNarrow, .Sar = "8:9"},
    {.Input = TSource::soDvdWide, .Code = 2201, .Width = 720, .Height = 576, .Aspect = kWide, .Sar = "64:45"},
    {.Input = TSource::soDvdWide, .Code = 2400, .Width = 352, .Height = 240, .Aspect = kNarrow,
     .PictureAspect = kWide},
};

// A cover picture is no video: a video profile writes the sound alone.
const TRow kCoverArt[] = {
    {.Input = TSource::soCoverMp3, .Code = 1, .Video = false, .SoundOnly = true},
    {.Input = TSource::soCoverMp3, .Code = 2801, .Video = false, .SoundOnly = true},
    {.Input = TSource::soCoverMp3, .Code = 2700, .Video = false},
};

// Chapters, title and date kept; text subtitles in the container's text codec, DVD subtitles
// where the container takes them; the sound track by the preferred language, else the default.
const TRow kTracks[] = {
    {.Input = TSource::soChapters, .Code = 2102, .Size = "as source", .Chapters = true},
    {.Input = TSource::soChapters, .Code = 2801, .Size = "as source", .Chapters = true},
    {.Input = TSource::soChapters, .Code = 2803, .Size = "as source", .Chapters = true},
    {.Input = TSource::soTracks, .Code = 2102, .Size = "as source", .AudioLanguage = "ger",
     .AudioHz = realfiles::kGermanHz, .CheckSubtitles = true, .Subtitles = {"mov_text"}},
    {.Input = TSource::soTracks, .Code = 2801, .Size = "as source", .Language = "ger", .AudioLanguage = "ger",
     .AudioHz = realfiles::kGermanHz, .CheckSubtitles = true, .Subtitles = {"webvtt"}},
    {.Input = TSource::soTracks, .Code = 2803, .Size = "as source", .Language = "eng", .AudioLanguage = "eng",
     .AudioHz = realfiles::kEnglishHz, .CheckSubtitles = true, .Subtitles = {"dvd_subtitle", "text"}},
    // A programme stream has no place for a language: the tone tells the track.
    {.Input = TSource::soTracks, .Code = 2200, .Language = "", .AudioHz = realfiles::kGermanHz,
     .CheckSubtitles = true, .Subtitles = {"dvd_subtitle"}},
};

std::string NameOf(const ::testing::TestParamInfo<TRow>& info)
{
    std::string name = RowName(info.param);
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(uint8_t(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rotation, RealFilesConvertTest, ::testing::ValuesIn(kRotation), NameOf);
INSTANTIATE_TEST_SUITE_P(PixelFormat, RealFilesConvertTest, ::testing::ValuesIn(kPixelFormat), NameOf);
INSTANTIATE_TEST_SUITE_P(Hdr, RealFilesConvertTest, ::testing::ValuesIn(kHdr), NameOf);
INSTANTIATE_TEST_SUITE_P(Aspect, RealFilesConvertTest, ::testing::ValuesIn(kAspect), NameOf);
INSTANTIATE_TEST_SUITE_P(CoverArt, RealFilesConvertTest, ::testing::ValuesIn(kCoverArt), NameOf);
INSTANTIATE_TEST_SUITE_P(Tracks, RealFilesConvertTest, ::testing::ValuesIn(kTracks), NameOf);

} // namespace
