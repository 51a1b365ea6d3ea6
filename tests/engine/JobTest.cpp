// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/FFmpegJob.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"
#include "support/WorkFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <unistd.h>

namespace {

// Fixture for the job tests: gtest builds a new object for each test, so each test gets its own
// temporary folder, while SetUpTestSuite runs once before every test in the suite.
class JobTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A fatal check here marks the suite as failed when the converter libraries cannot be
        // loaded, and it prints the loader's last error with the failure.
        ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
        // QUOBO_TEST_LOG=1 shows the engine's and the libraries' messages.
        if (qEnvironmentVariableIsSet("QUOBO_TEST_LOG")) {
            FFLogger().TriggerEventInMainThread = false;
            // The callback receives the level and text of each message and ignores the other
            // arguments.
            FFLogger().OnLog = [](TFFBaseComponent*, std::uint32_t, TLogLevel level, const std::string& text) {
                // This prints only levels that compare at or below llWarning in the enum's order,
                // so less severe messages are dropped.
                if (level <= TLogLevel::llWarning)
                    std::fprintf(stderr, "log: %s\n", text.c_str());
            };
            // The library hook is installed last, after the callback it feeds is already in place.
            FFLogger().InstallLibraryLogHook();
        }
    }

    // All sources and outputs of a test live here, and the folder is removed together with the
    // fixture object.
    QTemporaryDir dir;

    // This only joins the name onto the temporary folder; it creates nothing on disk.
    QString Path(const QString& name) const { return dir.filePath(name); }

    // A 2 s source: 160x120 at 25 fps with a stereo tone, in an MP4.
    QString Source(const QString& name = "source.mp4")
    {
        const QString path = Path(name);
        // The source is generated only when it is missing, so repeated calls within one test reuse
        // the same file.
        if (!QFile::exists(path)) {
            testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
            // 50 frames at 25 fps last 2 s, which matches the 2.0 s of audio; the tests expect
            // durations near 2.0 from this.
            spec.Video->Frames = 50;
            spec.Audio->Seconds = 2.0;
            testmedia::WriteMediaFile(path, spec);
        }
        return path;
    }
};

// One row of the conversion table holds the options handed to the job and what probing the output
// must then show.
struct TConversionCase {
    const char* Name;
    const char* File;
    const char* VideoCodec;
    const char* AudioCodec;
    // "WxH" text, or empty for rows without video; the test parses it back with sscanf to check
    // the probed width and height.
    const char* Size;
    // A whole number or "num/den", both handled by the sscanf in the test; it is empty for
    // audio-only rows.
    const char* Rate;
    // The same values are compared exactly with the probed audio stream.
    int SampleRate;
    int Channels;
    // Matched as a substring of the probed format name, so "mp4" also accepts a longer combined
    // name.
    const char* ExpectFormat;  // part of the format name
    // An empty value also makes the test set DisableVideo for that row.
    const char* ExpectVideo;   // codec name, or "" for no video
    const char* ExpectAudio;
};

// Expected names are the probed codec names, not the encoder names, so libx264 gives h264, flv
// gives flv1, libmp3lame gives mp3 and libvorbis gives vorbis; the wmv row expects "asf" and the
// m4a row expects "mp4".
const TConversionCase kConversions[] = {
    {"mp4", "out.mp4", "mpeg4", "aac", "320x240", "25", 44100, 2, "mp4", "mpeg4", "aac"},
    {"h264_mp4", "out2.mp4", "libx264", "aac", "176x144", "15", 22050, 1, "mp4", "h264", "aac"},
    {"flv", "out.flv", "flv", "libmp3lame", "320x240", "25", 22050, 2, "flv", "flv1", "mp3"},
    {"avi", "out.avi", "mpeg4", "libmp3lame", "160x120", "25", 44100, 2, "avi", "mpeg4", "mp3"},
    {"mkv", "out.mkv", "libx264", "libvorbis", "160x120", "30", 48000, 2, "matroska", "h264", "vorbis"},
    {"3gp", "out.3gp", "h263", "aac", "176x144", "15", 8000, 1, "3gp", "h263", "aac"},
    {"wmv", "out.wmv", "wmv2", "wmav2", "320x240", "25", 44100, 2, "asf", "wmv2", "wmav2"},
    {"mpegts", "out.ts", "mpeg2video", "mp2", "320x240", "25", 48000, 2, "mpegts", "mpeg2video", "mp2"},
    {"mov", "out.mov", "mjpeg", "pcm_s16le", "160x120", "25", 44100, 2, "mov", "mjpeg", "pcm_s16le"},
    {"dv_ntsc", "out.dv", "dvvideo", "pcm_s16le", "720x480", "30000/1001", 48000, 2, "dv", "dvvideo", "pcm_s16le"},
    {"mp3", "out.mp3", "", "libmp3lame", "", "", 44100, 2, "mp3", "", "mp3"},
    {"wav", "out.wav", "", "pcm_s16le", "", "", 22050, 1, "wav", "", "pcm_s16le"},
    {"ogg", "out.ogg", "", "libvorbis", "", "", 44100, 2, "ogg", "", "vorbis"},
    {"ac3", "out.ac3", "", "ac3", "", "", 48000, 2, "ac3", "", "ac3"},
    {"m4a", "out.m4a", "", "aac", "", "", 44100, 2, "mp4", "", "aac"},
};

// Every row runs a separate job on the same 2 s source and then probes the written file.
TEST_F(JobTest, ConvertsToEachContainerWithTheAskedParameters)
{
    const QString source = Source();
    for (const TConversionCase& c : kConversions) {
        // Failures inside the loop are tagged with the row's name.
        SCOPED_TRACE(c.Name);
        TCustomFFmpeg job;
        ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr)) << job.LastError();
        TOutputOptions out;
        out.VideoCodec = c.VideoCodec;
        out.AudioCodec = c.AudioCodec;
        out.FrameSize = c.Size;
        out.FrameRate = c.Rate;
        out.AudioSampleRate = c.SampleRate;
        out.AudioChannels = c.Channels;
        // Video is switched off exactly for the rows that expect no video stream.
        out.DisableVideo = std::string(c.ExpectVideo).empty();
        const QString output = Path(c.File);
        ASSERT_TRUE(job.AddOutput(output.toStdString(), &out)) << job.LastError();
        // The checks that follow assume Start(false) returns only after the run has ended.
        ASSERT_TRUE(job.Start(false));
        EXPECT_TRUE(job.Finished()) << job.LastError();
        EXPECT_FALSE(job.Failed()) << job.LastError();

        const oracle::TFile file = oracle::Probe(output);
        ASSERT_TRUE(file.Ok) << file.Error;
        EXPECT_NE(file.Format.find(c.ExpectFormat), std::string::npos) << file.Format;
        EXPECT_NEAR(file.Duration, 2.0, 0.15);
        const oracle::TStream* video = file.First("video");
        if (std::string(c.ExpectVideo).empty()) {
            EXPECT_EQ(video, nullptr);
        } else {
            ASSERT_NE(video, nullptr);
            EXPECT_EQ(video->Codec, c.ExpectVideo);
            int w = 0, h = 0;
            // For example, "320x240" gives w = 320 and h = 240.
            std::sscanf(c.Size, "%dx%d", &w, &h);
            EXPECT_EQ(video->Width, w);
            EXPECT_EQ(video->Height, h);
            int num = 0, den = 1;
            // For "30000/1001" sscanf fills both values and the expected rate is 29.97; for "25"
            // it fills one value, den stays 1 and the expected rate is 25.
            if (std::sscanf(c.Rate, "%d/%d", &num, &den) < 1)
                den = 1;
            EXPECT_NEAR(video->FrameRate, static_cast<double>(num) / den, 0.01);
        }
        const oracle::TStream* audio = file.First("audio");
        // Every row expects an audio stream, including the rows without video.
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->Codec, c.ExpectAudio);
        EXPECT_EQ(audio->SampleRate, c.SampleRate);
        EXPECT_EQ(audio->Channels, c.Channels);
    }
}

} // namespace

namespace {

// Runs one job from source to output with the given output record; the job is returned
// so the test can read its state.
std::unique_ptr<TCustomFFmpeg> Convert(const QString& source, const QString& output, const TOutputOptions& out,
                                       const TInputOptions* in = nullptr)
{
    // EXPECT is used rather than ASSERT because gtest's fatal assertions cannot be used in a
    // function that returns a value; a failed step is recorded and the job is still returned, so
    // callers check Finished themselves.
    auto job = std::make_unique<TCustomFFmpeg>();
    EXPECT_TRUE(job->AddInput(source.toStdString(), in)) << job->LastError();
    EXPECT_TRUE(job->AddOutput(output.toStdString(), &out)) << job->LastError();
    EXPECT_TRUE(job->Start(false));
    return job;
}

// Only TargetType and NormType are set here, with no codec, size or rate given, so every expected
// value must come from the target.
TEST_F(JobTest, DiscTargetsWriteTheirMuxersWithTheTargetValues)
{
    const QString source = Source();
    struct TTarget {
        int Type, Norm;
        const char* File;
        const char* Format;
        const char* Video;
        const char* Audio;
        int Width, Height;
        double Rate;
        int SampleRate;
    };
    // In these expectations Norm 1 pairs with 25 fps and Norm 2 with 30000/1001, and every row
    // expects the "mpeg" muxer.
    const TTarget targets[] = {
        {3, 1, "pal.vob", "mpeg", "mpeg2video", "ac3", 720, 576, 25.0, 48000},
        {3, 2, "ntsc.vob", "mpeg", "mpeg2video", "ac3", 720, 480, 30000.0 / 1001, 48000},
        {2, 1, "svcd.mpg", "mpeg", "mpeg2video", "mp2", 480, 576, 25.0, 44100},
        {1, 2, "vcd.mpg", "mpeg", "mpeg1video", "mp2", 352, 240, 30000.0 / 1001, 44100},
    };
    for (const TTarget& t : targets) {
        SCOPED_TRACE(t.File);
        TOutputOptions out;
        out.TargetType = t.Type;
        out.NormType = t.Norm;
        const auto job = Convert(source, Path(t.File), out);
        ASSERT_TRUE(job->Finished()) << job->LastError();
        const oracle::TFile file = oracle::Probe(Path(t.File));
        ASSERT_TRUE(file.Ok) << file.Error;
        EXPECT_NE(file.Format.find(t.Format), std::string::npos) << file.Format;
        const oracle::TStream* video = file.First("video");
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->Codec, t.Video);
        EXPECT_EQ(video->Width, t.Width);
        EXPECT_EQ(video->Height, t.Height);
        EXPECT_NEAR(video->FrameRate, t.Rate, 0.01);
        const oracle::TStream* audio = file.First("audio");
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->Codec, t.Audio);
        EXPECT_EQ(audio->SampleRate, t.SampleRate);
        // The tolerance is looser than the 0.15 s used in the plain conversions.
        EXPECT_NEAR(file.Duration, 2.0, 0.2);
    }
}

TEST_F(JobTest, StartAndRecordingTimeCutWhereAsked)
{
    const QString source = Source();
    TOutputOptions out;
    out.VideoCodec = "mpeg4";
    out.AudioCodec = "aac";
    // The values are in microseconds: the output starts 0.5 s into the source and lasts 1.0 s.
    out.StartTime = 500000;
    out.RecordingTime = 1000000;
    const auto job = Convert(source, Path("cut.mp4"), out);
    ASSERT_TRUE(job->Finished()) << job->LastError();
    // The frame count checked below is read from this probe, which is called with true.
    const oracle::TFile file = oracle::Probe(Path("cut.mp4"), true);
    ASSERT_TRUE(file.Ok) << file.Error;
    EXPECT_NEAR(file.Duration, 1.0, 0.1);
    ASSERT_NE(file.First("video"), nullptr);
    // One second at the source's 25 fps gives about 25 pictures, with one picture of slack.
    EXPECT_NEAR(static_cast<double>(file.First("video")->Frames), 25, 1);

    // "ss" given for the input seeks it instead.
    TInputOptions in;
    // Seeking the input past its first second leaves 1.0 s of the 2 s source, with no output times
    // set.
    in.StartTime = 1000000;
    TOutputOptions whole;
    whole.VideoCodec = "mpeg4";
    whole.AudioCodec = "aac";
    const auto seeked = Convert(source, Path("seeked.mp4"), whole, &in);
    ASSERT_TRUE(seeked->Finished()) << seeked->LastError();
    const oracle::TFile rest = oracle::Probe(Path("seeked.mp4"));
    EXPECT_NEAR(rest.Duration, 1.0, 0.15);
}

// A seek by the input's "ss" starts the output at the first picture at or after the mark,
// not at the picture before it: the white picture of second 2 (picture 50 of 25 a second)
// comes first exactly when the mark is after picture 49's time, at any output rate.
TEST_F(JobTest, AnInputSeekStartsAtTheFirstPictureAtOrAfterTheMark)
{
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mov", "mpeg4", "aac");
    // 75 frames at 25 fps give 3 s of video, which matches the 3.0 s of audio, so picture 50
    // exists with a full second after it.
    spec.Video->Frames = 75;
    spec.Video->FlashEachSecond = true;
    spec.Audio->Seconds = 3.0;
    const QString source = Path("flash.mov");
    testmedia::WriteMediaFile(source, spec);
    // Picture 49 lies at 49/25 = 1.96 s = 1960000 µs, so a mark of 1960000 still starts on picture
    // 49 (dark), while 1960001 or 2000000 starts on picture 50 (white).
    const struct {
        std::int64_t Mark;
        const char* Rate;
        bool White; // the first picture is picture 50
    } cases[] = {
        {2000000, "30000/1001", true}, {1960001, "30000/1001", true}, {1960000, "30000/1001", false},
        {2000000, "25", true},         {1960001, "25", true},         {1960000, "25", false},
    };
    int n = 0;
    for (const auto& k : cases) {
        TInputOptions in;
        in.StartTime = k.Mark;
        TOutputOptions out;
        out.VideoCodec = "mpeg4";
        out.AudioCodec = "aac";
        // The same three marks are repeated at two output rates to show that the result does not
        // depend on the rate.
        out.FrameRate = k.Rate;
        // A high bit rate keeps the white picture bright enough after encoding to clear the
        // threshold of 200.
        out.VideoBitrate = 2000000;
        // Each case writes its own file, start0.mp4 to start5.mp4.
        const QString output = Path(QStringLiteral("start%1.mp4").arg(n++));
        const auto job = Convert(source, output, out, &in);
        ASSERT_TRUE(job->Finished()) << job->LastError();
        const oracle::TGrayFrame first = oracle::DecodeGray(output, 0);
        ASSERT_FALSE(first.Empty());
        // The mean is taken over the whole picture, and a mean above 200 counts as white.
        const double mean = first.Mean(0, 0, first.Width, first.Height);
        EXPECT_EQ(mean > 200, k.White) << "mark " << k.Mark << " at " << k.Rate << ": mean " << mean;
    }
}

TEST_F(JobTest, TwoPassHitsTheAskedBitRate)
{
    // A busier, longer source so the rate control has something to do.
    const QString source = Path("busy.mp4");
    // This source has no audio, and its larger size and frame count give the rate control more to
    // work with.
    testmedia::TMediaSpec spec = testmedia::VideoOnly("mp4", "mpeg4");
    spec.Video->Width = 320;
    spec.Video->Height = 240;
    spec.Video->Frames = 125;
    testmedia::WriteMediaFile(source, spec);
    for (const char* codec : {"mpeg4", "libx264"}) {
        SCOPED_TRACE(codec);
        // Both passes of one codec share this log prefix, and each codec gets its own prefix.
        const std::string log = Path(QString("pass-") + codec).toStdString();
        for (int pass = 1; pass <= 2; ++pass) {
            TOutputOptions out;
            out.VideoCodec = codec;
            out.VideoBitrate = 200000;
            // Extra options are newline-separated key=value lines; pass 1 writes the log that pass
            // 2 then reads.
            out.ExtOptions = "pass=" + std::to_string(pass) + "\npasslogfile=" + log;
            const QString output = Path(QString("twopass-%1-%2.mp4").arg(codec).arg(pass));
            const auto job = Convert(source, output, out);
            ASSERT_TRUE(job->Finished()) << job->LastError();
        }
        // Only the pass-2 file is checked, against 200000 bit/s with a 10% margin.
        const oracle::TFile file = oracle::Probe(Path(QString("twopass-%1-2.mp4").arg(codec)));
        ASSERT_TRUE(file.Ok) << file.Error;
        EXPECT_NEAR(static_cast<double>(file.BitRate), 200000, 20000);
    }
}

TEST_F(JobTest, TwoPassX264KeepsItsStatisticsBesideThePassLogAndNothingInTheCurrentFolder)
{
    // The encoder writes statistics files of its own; they go with the job's pass log, named
    // ("passlogfile") or by default in the temporary folder, never the current folder.
    const QString source = Source();
    // Every folder used below is placed under the test's temporary folder.
    const std::filesystem::path root = dir.path().toStdString();
    struct TCase {
        const char* Name;
        std::string Prefix; // "passlogfile", empty for the default
        std::filesystem::path LogFolder;
    };
    // The named case expects files under root/logs; the default case expects them under the
    // temporary folder given to TScopedWorkFolders.
    const TCase cases[] = {
        {"named", (root / "logs" / "clip").string(), root / "logs"},
        {"default", "", root / "tmp"},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        // A separate current folder for each case lets the check below tell which run left files
        // there.
        const std::filesystem::path cwd = root / (std::string("cwd-") + t.Name);
        std::filesystem::create_directories(t.LogFolder);
        {
            // The block scope ends this object's lifetime after both passes, before the folders
            // are inspected.
            const TScopedWorkFolders folders(cwd, root / "tmp");
            for (int pass = 1; pass <= 2; ++pass) {
                TOutputOptions out;
                out.VideoCodec = "libx264";
                out.DisableAudio = true;
                out.VideoBitrate = 100000;
                out.ExtOptions = "pass=" + std::to_string(pass);
                if (!t.Prefix.empty())
                    out.ExtOptions += "\npasslogfile=" + t.Prefix;
                const auto job = Convert(source, Path(QString("x264-%1-%2.mp4").arg(t.Name).arg(pass)), out);
                ASSERT_TRUE(job->Finished()) << job->LastError();
            }
        }
        // Neither pass may leave any file in the current folder.
        EXPECT_EQ(FilesUnder(cwd), std::vector<std::string>{});
        const std::vector<std::string> logs = FilesUnder(t.LogFolder);
        // Exactly three files must be found: anything more, such as a temporary file, fails here,
        // and the list is printed.
        ASSERT_EQ(logs.size(), 3u) << ::testing::PrintToString(logs);
        // The pass log, the encoder's statistics and its macroblock tree beside it, no temporaries.
        const std::string log = logs[0];
        // The pass log's name must end in "-0.log".
        EXPECT_EQ(log.substr(log.size() - 6), "-0.log");
        // The two encoder files are named as the full pass-log name plus ".x264" and
        // ".x264.mbtree".
        EXPECT_EQ(logs[1], log + ".x264");
        EXPECT_EQ(logs[2], log + ".x264.mbtree");
        // Removing the folder lets the next case start without these files; in the default case
        // the folder removed is the temporary folder itself.
        std::filesystem::remove_all(t.LogFolder);
        const oracle::TFile file = oracle::Probe(Path(QString("x264-%1-2.mp4").arg(t.Name)));
        ASSERT_TRUE(file.Ok) << file.Error;
        ASSERT_NE(file.First("video"), nullptr);
        EXPECT_EQ(file.First("video")->Codec, "h264");
    }
}

TEST_F(JobTest, DefaultPassLogsRefuseAFolderOthersCouldWrite)
{
    // The default logs' folder in the temporary folder is this user's alone: a link put there
    // (by another user) or a folder others may write fails the pass-1 job before it writes.
    const QString source = Source();
    const std::filesystem::path root = dir.path().toStdString();
    // This is the default logs folder the test expects the job to use, named with the effective
    // user id inside the temporary folder.
    const std::filesystem::path own = root / "tmp" / ("quobo-" + std::to_string(::geteuid()));
    const std::filesystem::path elsewhere = root / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // Each case makes that folder unsafe before the job runs: one turns it into a symlink to
    // another folder, the other creates a real folder with all permission bits, so others may
    // write to it.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"link", [&] { std::filesystem::create_directory_symlink(elsewhere, own); }},
        {"open to others", [&] {
             std::filesystem::create_directories(own);
             std::filesystem::permissions(own, std::filesystem::perms::all);
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Fresh work folders are set up for each case before the folder is spoiled.
        const TScopedWorkFolders folders(root / "cwd", root / "tmp");
        make();
        TOutputOptions out;
        out.VideoCodec = "libx264";
        out.DisableAudio = true;
        // Pass 1 alone is enough, because the refusal must come before anything is written.
        out.ExtOptions = "pass=1";
        const auto job = Convert(source, Path("refused.mp4"), out);
        EXPECT_FALSE(job->Finished());
        EXPECT_NE(job->LastError().find("is not a private folder of this user"), std::string::npos) << job->LastError();
        // Nothing may arrive through the link or inside the folder.
        EXPECT_EQ(FilesUnder(elsewhere), std::vector<std::string>{});
        EXPECT_EQ(FilesUnder(own), std::vector<std::string>{});
        // remove_all deletes a symlink itself without following it, so the elsewhere folder stays
        // in place for the next case.
        std::filesystem::remove_all(own);
    }
}

TEST_F(JobTest, AudioSyncPadsALateAudioStartWithSilence)
{
    // Audio that starts half a second after the video.
    const QString source = Source();
    TOutputOptions out;
    out.DisableVideo = true;
    out.AudioCodec = "pcm_s16le";
    out.AudioSyncMethod = 1;
    TInputOptions in;
    // Shifting the input by 0.5 s in front of the 2 s source gives the expected 2.5 s of output.
    in.ExtOptions = "itsoffset=0.5";
    auto job = std::make_unique<TCustomFFmpeg>();
    ASSERT_TRUE(job->AddInput(source.toStdString(), &in)) << job->LastError();
    ASSERT_TRUE(job->AddOutput(Path("late.wav").toStdString(), &out)) << job->LastError();
    ASSERT_TRUE(job->Start(false));
    ASSERT_TRUE(job->Finished()) << job->LastError();
    const oracle::TFile file = oracle::Probe(Path("late.wav"));
    EXPECT_NEAR(file.Duration, 2.5, 0.05);

    // The first 0.5 s are silent, the tone follows.
    QFile wav(Path("late.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray all = wav.readAll();
    // This skips the "data" tag and its 4-byte size field to reach the first sample; the search
    // takes the first "data" found in the file.
    const QByteArray data = all.mid(all.indexOf("data") + 8);
    const int16_t* samples = reinterpret_cast<const int16_t*>(data.constData());
    // Each stereo frame of 16-bit samples takes 4 bytes; the lambda below counts 44100 frames a
    // second and reads only the left, even-indexed sample.
    const int frames = static_cast<int>(data.size() / 4);
    auto peak = [&](double from, double to) {
        int p = 0;
        for (int i = static_cast<int>(from * 44100); i < std::min(frames, static_cast<int>(to * 44100)); ++i)
            p = std::max(p, std::abs(static_cast<int>(samples[2 * i])));
        return p;
    };
    // The 0.45 s and 0.6 s bounds leave a margin on both sides of the 0.5 s start of the tone.
    EXPECT_LT(peak(0.0, 0.45), 10);
    EXPECT_GT(peak(0.6, 1.0), 1000);
}

TEST_F(JobTest, ProgressNeverGoesBackAndEndsWithFileIndexMinusOne)
{
    const QString source = Source();
    for (const bool audioOnly : {false, true}) {
        SCOPED_TRACE(audioOnly ? "audio only" : "video");
        TCustomFFmpeg job;
        // With an interval of 0, a 2 s run is expected to produce at least three reports.
        job.ProgressInterval = 0;
        std::vector<TProgressInfo> reports;
        job.Callbacks.Progress = [&](const TProgressInfo& info) { reports.push_back(info); };
        ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr));
        TOutputOptions out;
        out.VideoCodec = "mpeg4";
        out.AudioCodec = "aac";
        out.DisableVideo = audioOnly;
        ASSERT_TRUE(job.AddOutput(Path(audioOnly ? "p.m4a" : "p.mp4").toStdString(), &out));
        ASSERT_TRUE(job.Start(false));
        ASSERT_GE(reports.size(), 3u);
        // Duration, size and frame number may stay the same between reports but must never
        // decrease.
        for (size_t i = 1; i < reports.size(); ++i) {
            EXPECT_GE(reports[i].CurrentDuration, reports[i - 1].CurrentDuration);
            EXPECT_GE(reports[i].CurrentSize, reports[i - 1].CurrentSize);
            EXPECT_GE(reports[i].FrameNumber, reports[i - 1].FrameNumber);
        }
        // The final report carries FileIndex -1 and a total of about 2000000 µs, the 2 s source.
        EXPECT_EQ(reports.back().FileIndex, -1);
        EXPECT_NEAR(reports.back().TotalDuration, 2000000, 100000);
        if (audioOnly) {
            // Without video, the frame number, rate and quality of the last report are all -1.
            EXPECT_EQ(reports.back().FrameNumber, -1);
            EXPECT_EQ(reports.back().FPS, -1);
            EXPECT_EQ(reports.back().Quality, -1.0f);
        } else {
            // 2 s at 25 fps gives 50 pictures.
            EXPECT_EQ(reports.back().FrameNumber, 50);
        }
    }
}

TEST_F(JobTest, StopEndsTheRunQuicklyWithAReadableShorterOutput)
{
    // A long source, so the run is still going when the stop comes.
    const QString source = Path("long.mp4");
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
    spec.Video->Width = 320;
    spec.Video->Height = 240;
    // 750 frames at 25 fps and 30 s of audio: a run long enough that it is still going when the
    // stop arrives.
    spec.Video->Frames = 750;
    spec.Audio->Seconds = 30;
    testmedia::WriteMediaFile(source, spec);
    // The source's bytes are kept to prove later that the stopped run left it unchanged.
    const QByteArray before = [&] {
        QFile f(source);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    TCustomFFmpeg job;
    // This counter is atomic because the test thread polls it while the run started with
    // Start(true) keeps reporting.
    std::atomic<int> reports{0};
    job.ProgressInterval = 0;
    job.Callbacks.Progress = [&](const TProgressInfo&) { ++reports; };
    ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr));
    TOutputOptions out;
    out.VideoCodec = "libx264";
    out.AudioCodec = "aac";
    // The slow preset makes encoding take longer, so the stop lands well before the end.
    out.VideoPreset = "slow";
    ASSERT_TRUE(job.AddOutput(Path("stopped.mp4").toStdString(), &out)) << job.LastError();
    ASSERT_TRUE(job.Start(true));
    // The test waits for five reports so the stop comes mid-run; there is no timeout on this wait.
    while (reports < 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto asked = std::chrono::steady_clock::now();
    job.StopJob(true);
    const auto took = std::chrono::steady_clock::now() - asked;
    // Not a timing test: a stop that waited for the whole source would take many seconds.
    const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    RecordProperty("stop_ms", static_cast<int>(tookMs));
    std::printf("stop took %lld ms\n", static_cast<long long>(tookMs));
    EXPECT_LT(tookMs, 5000);
    EXPECT_FALSE(job.Running());
    // A stopped run counts as neither finished nor failed.
    EXPECT_FALSE(job.Finished());
    EXPECT_FALSE(job.Failed()) << job.LastError();
    // What was written stays readable, under a name that says it is unfinished; the finished
    // file's name stays free.
    EXPECT_FALSE(QFileInfo::exists(Path("stopped.mp4")));
    // The partial file is named with "_(partial)" before the extension.
    const oracle::TFile file = oracle::Probe(Path("stopped_(partial).mp4"));
    ASSERT_TRUE(file.Ok) << file.Error;
    EXPECT_GT(file.Duration, 0.0);
    // The file must be shorter than the 30 s source, which shows the run really was cut short.
    EXPECT_LT(file.Duration, 29.0);
    QFile after(source);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    // No hidden or plain "*.quobo-part*" working file may be left in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.quobo-part*"}, QDir::Hidden | QDir::Files).isEmpty());
}

TEST_F(JobTest, BadInputsFailCleanly)
{
    // A truncated file converts as far as it can be read, or fails with a message; never a crash.
    const QString source = Source();
    QFile whole(source);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // These values keep 30% and then 70% of the source's bytes.
    for (const double keep : {0.3, 0.7}) {
        QFile cut(Path(QString("cut%1.mp4").arg(keep)));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(static_cast<int>(bytes.size() * keep)));
        cut.close();
        TCustomFFmpeg job;
        // A refused input must at least give a message.
        if (!job.AddInput(cut.fileName().toStdString(), nullptr)) {
            EXPECT_FALSE(job.LastError().empty());
            continue;
        }
        TOutputOptions out;
        out.VideoCodec = "mpeg4";
        // If the output cannot be added, the case is skipped without further checks.
        if (!job.AddOutput(Path("fromcut.avi").toStdString(), &out))
            continue;
        // The return value of Start is ignored; the run must either finish or leave a message.
        job.Start(false);
        EXPECT_TRUE(job.Finished() || !job.LastError().empty());
    }

    TCustomFFmpeg missing;
    EXPECT_FALSE(missing.AddInput(Path("nothing.mp4").toStdString(), nullptr));
    // The message must be exactly the path followed by the system's text for a missing file.
    EXPECT_EQ(missing.LastError(), Path("nothing.mp4").toStdString() + ": No such file or directory");

    QFile text(Path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some words, not a media file\n");
    text.close();
    TCustomFFmpeg notMedia;
    EXPECT_FALSE(notMedia.AddInput(text.fileName().toStdString(), nullptr));
    EXPECT_FALSE(notMedia.LastError().empty());
}

TEST_F(JobTest, OutputFailuresNameTheProblemAndSpareTheSource)
{
    const QString source = Source();
    const struct {
        std::string Output;
        std::string Format;
        std::string Expected;
    } cases[] = {
        {Path("x.unknownext").toStdString(), "", "Unable to find a suitable output format for '" + Path("x.unknownext").toStdString() + "'"},
        {Path("x.bin").toStdString(), "nosuchformat", "Requested output format 'nosuchformat' is not a suitable output format"},
        {Path("no/such/folder/x.mp4").toStdString(), "", Path("no/such/folder/x.mp4").toStdString() + ": No such file or directory"},
        {source.toStdString(), "", "Output file '" + source.toStdString() + "' is the same as the input file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Output);
        TCustomFFmpeg job;
        ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr));
        TOutputOptions out;
        out.FileFormat = c.Format;
        EXPECT_FALSE(job.AddOutput(c.Output, &out));
        EXPECT_EQ(job.LastError(), c.Expected);
    }
    // After the attempt to write onto it, the source must still probe at its full length of about
    // 2 s.
    EXPECT_EQ(oracle::Probe(source).Duration > 1.9, true);

    // An unknown encoder is refused with the engine's message.
    TCustomFFmpeg job;
    ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr));
    TOutputOptions out;
    out.VideoCodec = "wmv3";
    // The unknown encoder is refused when the output is added, before any run.
    EXPECT_FALSE(job.AddOutput(Path("x.wmv").toStdString(), &out));
    EXPECT_NE(job.LastError().find("Unknown encoder 'wmv3'"), std::string::npos) << job.LastError();
}

TEST_F(JobTest, AFailedRunKeepsTheFileThatWasThere)
{
    const QString source = Source();
    // This file holds known bytes, so the test can tell whether the failed run replaced them.
    const QString output = Path("kept.3gp");
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier result");
    old.close();
    TCustomFFmpeg job;
    ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr));
    TOutputOptions out;
    out.VideoCodec = "h263"; // refuses 320x240 when it opens, after the output was created
    out.FrameSize = "320x240";
    out.AudioCodec = "aac";
    ASSERT_TRUE(job.AddOutput(output.toStdString(), &out)) << job.LastError();
    job.Start(false);
    // The failure must come from the run, not from AddOutput, which succeeded above.
    ASSERT_TRUE(job.Failed()) << job.Finished() << " " << job.LastError();
    QFile after(output);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The earlier content must be byte for byte what was written before the run.
    EXPECT_EQ(after.readAll(), "an earlier result");
}

TEST_F(JobTest, StreamCopyAndHookAreIncompatible)
{
    const QString source = Source();
    TCustomFFmpeg job;
    // Setting a video frame hook is what makes stream copy invalid in the run below.
    job.Callbacks.VideoFrame = [](AVFrame*, int64_t, int) { return true; };
    ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr));
    TOutputOptions out;
    out.VideoCodec = "copy";
    out.AudioCodec = "copy";
    ASSERT_TRUE(job.AddOutput(Path("copy.mp4").toStdString(), &out)) << job.LastError();
    job.Start(false);
    EXPECT_TRUE(job.Failed());
    // The run fails at Start, not at AddOutput, and the message must match exactly.
    EXPECT_EQ(job.LastError(), "-vcodec copy and CustomHook are incompatible (frames are not decoded)");

    // Without a hook, stream copy writes the same streams.
    TOutputOptions copy;
    copy.VideoCodec = "copy";
    copy.AudioCodec = "copy";
    const auto copied = Convert(source, Path("copied.mkv"), copy);
    ASSERT_TRUE(copied->Finished()) << copied->LastError();
    const oracle::TFile file = oracle::Probe(Path("copied.mkv"));
    ASSERT_NE(file.First("video"), nullptr);
    // The stream keeps the source's mpeg4 codec, which shows it was copied rather than re-encoded.
    EXPECT_EQ(file.First("video")->Codec, "mpeg4");
    EXPECT_NEAR(file.Duration, 2.0, 0.1);
}

} // namespace

namespace {

TEST_F(JobTest, VideoSyncDuplicatesAndDropsToHoldTheRate)
{
    const QString source = Source();
    const struct {
        const char* Rate;
        int Frames;
    } cases[] = {{"50", 100}, {"25/2", 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rate);
        TOutputOptions out;
        out.VideoCodec = "mpeg4";
        out.DisableAudio = true;
        out.FrameRate = c.Rate;
        out.VideoSyncMethod = 1;
        const QString output = Path(QString("sync%1.avi").arg(c.Frames));
        const auto job = Convert(source, output, out);
        ASSERT_TRUE(job->Finished()) << job->LastError();
        const oracle::TFile file = oracle::Probe(output, true);
        ASSERT_NE(file.First("video"), nullptr);
        EXPECT_NEAR(static_cast<double>(file.First("video")->Frames), c.Frames, 2);
    }
}

TEST_F(JobTest, SizeLimitEndsTheOutputSoonAfterTheLimit)
{
    const QString source = Source();
    TOutputOptions out;
    out.VideoCodec = "mpeg4";
    // A high bit rate makes the file reach the limit well before the 2 s end.
    out.VideoBitrate = 2000000;
    out.AudioCodec = "aac";
    out.ExtOptions = "fs=30000";
    const auto job = Convert(source, Path("limited.mp4"), out);
    ASSERT_TRUE(job->Finished()) << job->LastError();
    const qint64 size = QFileInfo(Path("limited.mp4")).size();
    // The output may pass the 30000-byte limit but must stay under 70000 bytes and end before the
    // 1.9 s mark.
    EXPECT_GT(size, 30000);
    EXPECT_LT(size, 70000);
    EXPECT_LT(oracle::Probe(Path("limited.mp4")).Duration, 1.9);
}

} // namespace

namespace {

TEST_F(JobTest, CropTextOfFourNumbersMeansXYWidthHeight)
{
    const QString source = Source();
    TOutputOptions out;
    out.VideoCodec = "mpeg4";
    out.DisableAudio = true;
    // On the 160x120 source this cuts a 100x60 picture starting at x = 10, y = 20.
    out.VideoFilters = "crop=10:20:100:60";
    const auto job = Convert(source, Path("crop.avi"), out);
    ASSERT_TRUE(job->Finished()) << job->LastError();
    const oracle::TFile file = oracle::Probe(Path("crop.avi"));
    ASSERT_NE(file.First("video"), nullptr);
    EXPECT_EQ(file.First("video")->Width, 100);
    EXPECT_EQ(file.First("video")->Height, 60);
}

TEST_F(JobTest, BadValuesAreRefusedWithTheirMessage)
{
    const QString source = Source();
    const struct {
        const char* Size;
        const char* Rate;
        const char* Ext;
        std::string Expected;
    } cases[] = {
        {"huge", "", "", "Incorrect frame size"},
        {"", "fast", "", "Incorrect frame rate"},
        {"", "", "vframes=many", "'many' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        TCustomFFmpeg job;
        ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr));
        TOutputOptions out;
        out.FrameSize = c.Size;
        out.FrameRate = c.Rate;
        out.ExtOptions = c.Ext;
        const bool added = job.AddOutput(Path("bad.mp4").toStdString(), &out);
        if (added) {
            job.Start(false);
            EXPECT_TRUE(job.Failed());
        }
        EXPECT_NE(job.LastError().find(c.Expected), std::string::npos) << job.LastError();
    }
}

TEST_F(JobTest, ReadOnlyOutputFolderIsReported)
{
    // Running as root would ignore the folder's permissions, so the test is skipped.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into every folder";
    const QString source = Source();
    QDir().mkpath(Path("locked"));
    // The owner keeps read and search rights but loses write, so nothing can be created inside.
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    TCustomFFmpeg job;
    ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr));
    TOutputOptions out;
    // The refusal comes from AddOutput itself, before any run.
    EXPECT_FALSE(job.AddOutput(Path("locked/x.mp4").toStdString(), &out));
    EXPECT_NE(job.LastError().find("Permission denied"), std::string::npos) << job.LastError();
}

} // namespace

namespace {

// Every picture lasts one frame, the last one too: 60 frames at 29.97 fps last 2.002 s, so a
// reader computes the frame rate it was given.
TEST_F(JobTest, TheLastPictureGetsItsDuration)
{
    testmedia::TMediaSpec spec = testmedia::VideoOnly("mp4", "mpeg4");
    spec.Video->Frames = 60;
    spec.Video->RateNum = 30000;
    spec.Video->RateDen = 1001;
    const QString source = Path("ntsc.mp4");
    testmedia::WriteMediaFile(source, spec);
    const struct {
        const char* File;
        const char* Codec;
    } cases[] = {{"last.mp4", "libx264"}, {"last2.mp4", "mpeg4"}, {"last.mov", "mjpeg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TCustomFFmpeg job;
        ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr)) << job.LastError();
        TOutputOptions out;
        out.VideoCodec = c.Codec;
        const QString output = Path(c.File);
        ASSERT_TRUE(job.AddOutput(output.toStdString(), &out)) << job.LastError();
        ASSERT_TRUE(job.Start(false));
        EXPECT_TRUE(job.Finished()) << job.LastError();
        const oracle::TFile file = oracle::Probe(output);
        ASSERT_TRUE(file.Ok) << file.Error;
        ASSERT_NE(file.First("video"), nullptr);
        // The 0.5 ms tolerance is far below one frame's 33.4 ms, so a last picture with no
        // duration (59 × 1001/30000 ≈ 1.969 s) fails.
        EXPECT_NEAR(file.First("video")->Duration, 60 * 1001 / 30000.0, 0.0005);
    }
}

} // namespace

namespace {

// The edge of a grey picture that carries the white band ('t', 'b', 'l', 'r'), '?' when not one.
char BandEdge(const oracle::TGrayFrame& f)
{
    // Each strip covers the outer tenth of one side, passed to Mean as corner coordinates; on a
    // 96-pixel side a tenth is 9 pixels.
    const int w = f.Width, h = f.Height;
    const std::pair<char, double> strips[] = {{'t', f.Mean(0, 0, w, h / 10)},
                                              {'b', f.Mean(0, h - h / 10, w, h)},
                                              {'l', f.Mean(0, 0, w / 10, h)},
                                              {'r', f.Mean(w - w / 10, 0, w, h)}};
    char found = '?';
    for (const auto& [edge, mean] : strips)
        if (mean > 200)
            found = found == '?' ? edge : '!';
    return found == '!' ? '?' : found;
}

} // namespace

// A stream shown turned or mirrored is written upright, with no turn left in the file, the
// way an independent reader turns the source; a frame hook sees the upright picture too.
TEST_F(JobTest, TurnedAndMirroredPicturesAreWrittenUpright)
{
    const struct {
        int Rotation;
        bool Mirror;
    } cases[] = {{90, false}, {180, false}, {270, false}, {0, true}, {90, true}};
    for (const auto& c : cases) {
        for (const bool hooked : {false, true}) {
            SCOPED_TRACE(std::to_string(c.Rotation) + (c.Mirror ? " mirrored" : "") + (hooked ? " hooked" : ""));
            testmedia::TMediaSpec spec = testmedia::VideoOnly("mp4", "mpeg4");
            spec.Video->Width = 160;
            spec.Video->Height = 96;
            spec.Video->Frames = 5;
            spec.Video->Rotation = c.Rotation;
            spec.Video->Mirror = c.Mirror;
            // This sets the band that BandEdge looks for in the pictures.
            spec.Video->LeftBand = 16;
            const QString source = Path("turned.mp4");
            // Both files are removed before reuse, so no earlier case's file can be probed by
            // mistake.
            QFile::remove(source);
            testmedia::WriteMediaFile(source, spec);

            TCustomFFmpeg job;
            int hookWidth = 0, hookHeight = 0;
            if (hooked)
                job.Callbacks.VideoFrame = [&](AVFrame* frame, int64_t, int) {
                    hookWidth = frame->width;
                    hookHeight = frame->height;
                    return true;
                };
            ASSERT_TRUE(job.AddInput(source.toStdString(), nullptr)) << job.LastError();
            TOutputOptions out;
            out.VideoCodec = "mpeg4";
            const QString output = Path("upright.mp4");
            QFile::remove(output);
            ASSERT_TRUE(job.AddOutput(output.toStdString(), &out)) << job.LastError();
            ASSERT_TRUE(job.Start(false));
            ASSERT_TRUE(job.Finished()) << job.LastError();

            // The source is decoded with true and the output with false, so the output's stored
            // picture must match the source as it is shown.
            const oracle::TGrayFrame shown = oracle::DecodeGray(source, 0.1, true);
            const oracle::TGrayFrame written = oracle::DecodeGray(output, 0.1, false);
            ASSERT_FALSE(shown.Empty());
            ASSERT_FALSE(written.Empty());
            EXPECT_EQ(written.Width, shown.Width);
            EXPECT_EQ(written.Height, shown.Height);
            // This guards that the band is seen in the source at all, so the comparison below
            // cannot pass with '?' on both sides.
            EXPECT_NE(BandEdge(shown), '?');
            EXPECT_EQ(BandEdge(written), BandEdge(shown));
            const oracle::TFile file = oracle::Probe(output);
            ASSERT_TRUE(file.Ok) << file.Error;
            const oracle::TStream* video = file.First("video");
            ASSERT_NE(video, nullptr);
            EXPECT_EQ(video->Rotation, 0);
            if (hooked) {
                // The hook must see the upright size; for a 90° turn of 160x96 that is 96x160.
                EXPECT_EQ(hookWidth, shown.Width);
                EXPECT_EQ(hookHeight, shown.Height);
            }
        }
    }
}
