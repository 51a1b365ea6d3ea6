// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// Every shipped profile converts a small generated source, and the output is what the
// profile's seeded defaults promise, as an independent reader sees it.
#include "core/IniFile.h"
#include "engine/MediaConverter.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegLoader.h"
#include "jobs/BatchBuilder.h"
#include "jobs/ProfileJob.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileFile.h"
#include "support/FakePlatform.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// One test parameter: the profile file it came from and the numeric code of one of its format
// sections.
struct TProfileCase {
    std::string File; // profile parameter file
    int Code;
};

// Google Test uses this overload to print the parameter in test names and failure messages as
// "file code N" instead of raw bytes.
void PrintTo(const TProfileCase& c, std::ostream* os)
{
    *os << c.File << " code " << c.Code;
}

// Each line that starts with "[formatInfo" yields a case whose code is std::stoi of the text after
// those 11 characters, so "[formatInfo12]" gives 12 because stoi stops at "]". A file that cannot
// be opened yields no cases. A section with no digits after the prefix makes stoi throw.
std::vector<TProfileCase> ProfileCases(const std::string& file)
{
    std::vector<TProfileCase> cases;
    std::ifstream in(std::string(QUOBO_DATA_DIR "/") + file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("[formatInfo", 0) == 0)
            cases.push_back({file, std::stoi(line.substr(11))});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<TProfileCase>& info)
{
    // Builds names such as "movflv_12" or "video_7". Two sections with the same code in one file
    // would give duplicate test names.
    return (info.param.File.find("movflv") != std::string::npos ? "movflv_" : "video_") + std::to_string(info.param.Code);
}

// The name a reader gives the codec an encoder writes.
std::string CodecOfEncoder(std::string encoder)
{
    // The profile's encoder name is swapped for the name looked up, where an alias exists. The
    // reader's codec name is then taken from the found encoder's codec id. An encoder that is not
    // found gives a marker string, which no probed codec equals, so the comparison fails and shows
    // the name.
    static const std::map<std::string, std::string> aliases = {
        {"libfaac", "aac"}, {"libflac", "flac"}, {"vorbis", "libvorbis"}};
    if (auto it = aliases.find(encoder); it != aliases.end())
        encoder = it->second;
    const AVCodec* codec = lav::avcodec_find_encoder_by_name(encoder.c_str());
    return codec ? lav::avcodec_get_name(codec->id) : "<no encoder " + encoder + ">";
}

// What a reader calls the container of each output extension.
std::string ContainerOfExtension(const QString& ext)
{
    // Keys are lowercase because the extension is lowered before lookup. The value is searched for
    // as a substring of the probed format name, so it also matches when the reader lists several
    // names for one format. An unknown extension gives a marker that will not be found.
    static const std::map<QString, std::string> containers = {
        {"mp4", "mp4"}, {"m4a", "mp4"}, {"3gp", "3gp"}, {"3g2", "3g2"}, {"mov", "mov"}, {"avi", "avi"},
        {"wmv", "asf"}, {"wma", "asf"}, {"mpg", "mpeg"}, {"vob", "mpeg"}, {"dv", "dv"}, {"flv", "flv"},
        {"wav", "wav"}, {"ogg", "ogg"}, {"mp3", "mp3"}, {"ac3", "ac3"}, {"aac", "aac"}, {"ts", "mpegts"},
        {"swf", "swf"}, {"mkv", "matroska"}, {"mp2", "mp3"}, {"flac", "flac"}, {"webm", "webm"},
        {"opus", "ogg"}};
    const auto it = containers.find(ext.toLower());
    return it == containers.end() ? "<unknown " + ext.toStdString() + ">" : it->second;
}

// The expected picture size whenever paraVideoSize is not of the form WxH.
constexpr int kSourceWidth = 320, kSourceHeight = 240;
// Duration of the source. It is also the divisor that turns written packet bytes into kbit/s.
constexpr double kSourceSeconds = 2.0;

// Encoders whose bit rate is a target they steer to (the others write what the picture needs).
// The AV1 encoder's variable rate settles only over clips far longer than these.
bool HasRateTarget(const std::string& encoder)
{
    static const std::set<std::string> steered = {"libx264", "mpeg4", "libxvid", "flv", "h263", "h263p",
                                                  "mpeg1video", "mpeg2video", "msmpeg4", "wmv1", "wmv2",
                                                  "libx265", "libvpx-vp9"};
    return steered.count(encoder) > 0;
}

// A whole or decimal number from the settings, or -1 ("as source", empty).
double Number(const TIniFile& settings, const QString& section, const char* key)
{
    bool ok = false;
    const double value = settings.ReadString(section, key, "").toDouble(&ok);
    return ok ? value : -1;
}

class ShippedProfilesConvertTest : public ::testing::TestWithParam<TProfileCase> {
protected:
    // Created once per suite, so every profile case converts the same source file.
    static inline QTemporaryDir* sourceDir = nullptr;

    static void SetUpTestSuite()
    {
        // The converter libraries must load before the source can be written; otherwise every case
        // in the suite fails here.
        ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
        sourceDir = new QTemporaryDir;
        // Grain that changes every picture gives rate control something to spend its bits on;
        // the small size keeps the profiles that keep the source's size quick.
        testmedia::TMediaSpec spec = testmedia::VideoWithTone("mov", "mpeg4", "aac");
        spec.Video->Width = kSourceWidth;
        spec.Video->Height = kSourceHeight;
        spec.Video->Grain = 8;
        spec.Video->BitRate = 8000000;
        // The frame count is kSourceSeconds times RateNum. For example, a RateNum of 25 gives 50
        // frames, so the video lasts as long as the 2-second tone.
        spec.Video->Frames = int(kSourceSeconds * spec.Video->RateNum);
        spec.Audio->Seconds = kSourceSeconds;
        testmedia::WriteMediaFile(sourceDir->filePath("clip.mov"), spec);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the source clip with it.
        delete sourceDir;
        sourceDir = nullptr;
    }
};

TEST_P(ShippedProfilesConvertTest, ConvertsToWhatTheProfilePromises)
{
    const TProfileCase& param = GetParam();
    QTemporaryDir work;
    const QString code = QString::number(param.Code);
    TIniFile settings(work.filePath("settings.ini"));
    // These settings are written before seeding, so the conversion finds its format code and
    // output folder.
    settings.WriteString("settings", "FormatCode", code);
    settings.WriteString("settings", "OutPutDir", work.filePath("out"));
    const TIniFile profiles(QStringLiteral(QUOBO_DATA_DIR "/") + QString::fromStdString(param.File));
    TlvFilesRecord record;
    record.SourceFile = sourceDir->filePath("clip.mov");
    // Seeding writes the profile's defaults into the settings. Every expectation below reads its
    // promised values back from these same settings.
    SeedProfileDefaults(settings, profiles.FileName(), code);
    const profilejob::TRun run = profilejob::Convert(settings, profiles, code, record);
    const TBatchBuilder::TResult& batch = run.Batch;
    // Exactly one job must be built. If the source was skipped, the first skip reason is shown.
    ASSERT_EQ(batch.Jobs.size(), 1u) << (batch.Skipped.empty() ? "" : batch.Skipped[0].Error.toStdString());
    // The streamed message is evaluated only when the expectation fails, which is when Shown is
    // not empty.
    EXPECT_TRUE(run.Shown.empty()) << run.Shown[0].Text.toStdString();
    ASSERT_TRUE(run.Ended.Finished) << run.Ended.ExceptionMsg;

    // The promise: the seeded defaults of the profile.
    const QString section = FormatSection(code);
    const std::string videoEncoder = settings.ReadString(section, "paraVideoEncoder", "").toStdString();
    const std::string audioEncoder = settings.ReadString(section, "paraAudioEncoder", "").toStdString();
    const QString size = settings.ReadString(section, "paraVideoSize", "as source");
    const QString output = batch.Jobs[0].Output;
    EXPECT_TRUE(output.endsWith(u'.' + TProfileFile(profiles.FileName(), code).FileExt()));

    const oracle::TFile file = oracle::Probe(output);
    ASSERT_TRUE(file.Ok) << file.Error;
    EXPECT_NE(file.Format.find(ContainerOfExtension(QFileInfo(output).suffix())), std::string::npos) << file.Format;
    // A negative Duration means the container gave no length. Probing again with the second
    // argument true gives a frame count instead: for example, 50 frames at 25 per second is 2.0 s.
    if (file.Duration >= 0) {
        EXPECT_NEAR(file.Duration, kSourceSeconds, 0.35);
    } else {
        // A container that does not tell its length (Flash): count the pictures.
        const oracle::TFile counted = oracle::Probe(output, true);
        ASSERT_NE(counted.First("video"), nullptr);
        EXPECT_NEAR(double(counted.First("video")->Frames) / counted.First("video")->FrameRate, kSourceSeconds, 0.35);
    }

    const oracle::TStream* video = file.First("video");
    if (videoEncoder.empty()) {
        EXPECT_EQ(video, nullptr);
    } else {
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->Codec, CodecOfEncoder(videoEncoder));
        // "640x480" gives 640 by 480. "as source", or anything else that does not match, falls
        // back to 320 by 240.
        static const QRegularExpression sizeText("^(\\d+)x(\\d+)$");
        const QRegularExpressionMatch match = sizeText.match(size);
        const int width = match.hasMatch() ? match.captured(1).toInt() : kSourceWidth;
        const int height = match.hasMatch() ? match.captured(2).toInt() : kSourceHeight;
        EXPECT_EQ(QSize(video->Width, video->Height), QSize(width, height)) << size.toStdString();
        if (const double rate = Number(settings, section, "paraFrameRate"); rate > 0) {
            EXPECT_NEAR(video->FrameRate, rate, 0.02);
        }
        const double kbits = Number(settings, section, "paraVideoBitRate");
        // The bit rate is checked only where the profile sets one and the encoder steers toward
        // it.
        if (kbits > 0 && HasRateTarget(videoEncoder)) {
            // Bytes are turned into kbit/s over the 2-second clip: 250000 bytes gives
            // 250000*8/2/1000 = 1000 kbit/s, which must lie within 25% of the target.
            const double written = oracle::PacketBytes(output, "v") * 8 / kSourceSeconds / 1000;
            EXPECT_NEAR(written, kbits, kbits * 0.25) << "video kbit/s";
        }
        if (videoEncoder == "libx264") {
            // The encoder names its settings in the stream: the entropy coder is one of them.
            QFile written(output);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            const QByteArray bytes = written.readAll();
            // The level from the settings is truncated to an integer before it is compared with
            // the probed level.
            const double level = Number(settings, section, "paraLevel");
            if (level > 0) {
                EXPECT_EQ(video->Level, int(level));
            }
            const double coder = Number(settings, section, "paraCoder");
            // An explicit coder of 0 must give cabac=0 and a Baseline profile. An unset coder (-1)
            // checks neither.
            if (coder == 0) {
                EXPECT_TRUE(bytes.contains("cabac=0"));
                EXPECT_NE(video->Profile.find("Baseline"), std::string::npos) << video->Profile;
            } else if (coder > 0) {
                EXPECT_TRUE(bytes.contains("cabac=1"));
            }
        }
    }
    const oracle::TStream* audio = file.First("audio");
    if (audioEncoder.empty()) {
        EXPECT_EQ(audio, nullptr);
    } else {
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->Codec, CodecOfEncoder(audioEncoder));
        if (const double rate = Number(settings, section, "paraSampleRate"); rate > 0) {
            EXPECT_EQ(audio->SampleRate, int(rate));
        }
        if (const double channels = Number(settings, section, "paraChannel"); channels > 0) {
            EXPECT_EQ(audio->Channels, int(channels));
        }
        // Variable-rate and lossless sound spends what a plain tone needs (Opus more than its
        // target on a short tone).
        static const std::set<std::string> variable = {"vorbis", "libvorbis", "flac", "libflac", "pcm_s16le",
                                                       "libopus"};
        // Constant-rate audio must land within 15%: a 128 kbit/s target accepts 108.8 to 147.2.
        if (const double kbits = Number(settings, section, "paraAudioBitRate"); kbits > 0 && !variable.count(audioEncoder)) {
            const double written = oracle::PacketBytes(output, "a") * 8 / kSourceSeconds / 1000;
            EXPECT_NEAR(written, kbits, kbits * 0.15) << "audio kbit/s";
        }
    }
}

// The profile file is read when the suite is registered, so each of its format sections becomes
// one test.
INSTANTIATE_TEST_SUITE_P(MovFlv, ShippedProfilesConvertTest,
                         ::testing::ValuesIn(ProfileCases("quobomovflvformat.ini")), CaseName);
INSTANTIATE_TEST_SUITE_P(Video, ShippedProfilesConvertTest,
                         ::testing::ValuesIn(ProfileCases("quobovideoformat.ini")), CaseName);

} // namespace
