// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/WideFileName.h"
#include "probe/AVProbe.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <unistd.h>

using namespace testmedia;

namespace {
// Every test needs the converter libraries and a usable temporary folder; a failed ASSERT in SetUp
// skips the test body. Path joins a name onto that folder.
class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RequireConverterLibraries()) << FFLoader().LastError();
        ASSERT_TRUE(m_dir.isValid());
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// The container duration as the installed command-line prober reads it, in seconds.
double OracleDuration(const QString& path)
{
    // Runs the installed ffprobe and asks only for the container duration, printed as a bare
    // number.
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("format=duration"), QStringLiteral("-of"),
                   QStringLiteral("csv=p=0"), path});
    // A timeout after 20 seconds, or a process that never starts, returns -1, which cannot lie
    // within 0.001 of a real duration.
    if (!process.waitForFinished(20000))
        return -1;
    // Non-numeric output converts to 0.
    return process.readAllStandardOutput().trimmed().toDouble();
}

// One row per container written and read back: the encoders to write with, and what the probe
// should report.
struct TContainerCase {
    const char* File;
    // The muxer name passed to the writer.
    const char* Container;
    const char* Video; // encoder, or nullptr
    // The audio encoder, or nullptr for a file without sound.
    const char* Audio;
    const char* FormatName; // as the probe reports it
    // Decoder names are checked as a prefix of the reported codec name.
    const char* VideoDecoder;
    const char* AudioDecoder;
    bool Tags; // the container keeps a title
};
} // namespace

TEST_F(ProbeTest, ReadsWhatWasWrittenInEachContainer)
{
    // The writer's encoder can differ from the reported decoder: libmp3lame is read as "mp3",
    // libx264 as "h264", and "vob" written to .mpg is reported as "mpeg".
    const TContainerCase cases[] = {
        {"a.mp4", "mp4", "mpeg4", "aac", "mov,mp4,m4a,3gp,3g2,mj2", "mpeg4", "aac", true},
        {"a.avi", "avi", "mpeg4", "mp2", "avi", "mpeg4", "mp2", true},
        {"a.mkv", "matroska", "libx264", "aac", "matroska,webm", "h264", "aac", true},
        {"a.flv", "flv", "flv", "libmp3lame", "flv", "flv", "mp3", false},
        {"a.mpg", "vob", "mpeg2video", "mp2", "mpeg", "mpeg2video", "mp2", false},
        {"a.wav", "wav", nullptr, "pcm_s16le", "wav", nullptr, "pcm_s16le", false},
        {"a.mp3", "mp3", nullptr, "libmp3lame", "mp3", nullptr, "mp3", true},
        {"v.mkv", "matroska", "mpeg4", nullptr, "matroska,webm", "mpeg4", nullptr, true},
    };
    for (const TContainerCase& c : cases) {
        SCOPED_TRACE(c.File);
        TMediaSpec spec;
        spec.Container = c.Container;
        if (c.Video) {
            // 50 frames at the 25 fps checked below make 2 seconds, the same length as the audio.
            spec.Video = TVideoSpec{};
            spec.Video->Codec = c.Video;
            spec.Video->Width = 176;
            spec.Video->Height = 144;
            spec.Video->Frames = 50;
            spec.Video->Language = "eng";
        }
        if (c.Audio) {
            spec.Audio = TAudioSpec{};
            spec.Audio->Codec = c.Audio;
            spec.Audio->SampleRate = 48000;
            // Stereo beside video and mono alone; the same rule is repeated in the check below.
            spec.Audio->Channels = c.Video ? 2 : 1;
            spec.Audio->Seconds = 2.0;
            spec.Audio->Language = "ger";
        }
        // Tags are written for every case but checked only where the row says the container keeps
        // them.
        spec.Tags = {{"title", "Test Pattern"}, {"album", "Fixtures"}};
        const QString path = Path(QString::fromUtf8(c.File));
        // If the writer throws, the test ends here.
        ASSERT_NO_THROW(WriteMediaFile(path, spec));

        TAVProbe probe;
        ASSERT_TRUE(probe.OpenFile(path)) << probe.LastError();
        EXPECT_EQ(probe.FormatName(), c.FormatName);
        EXPECT_EQ(probe.FileName(), path);
        EXPECT_EQ(probe.FileSize(), QFileInfo(path).size());
        EXPECT_EQ(probe.VideoStreamCount(), c.Video ? 1 : 0);
        EXPECT_EQ(probe.AudioStreamCount(), c.Audio ? 1 : 0);
        EXPECT_EQ(probe.StreamCount(), (c.Video ? 1 : 0) + (c.Audio ? 1 : 0));
        // Some demuxers create streams in the order packets arrive: check the set, not the order.
        EXPECT_EQ(probe.FirstVideoStreamIndex() >= 0, c.Video != nullptr);
        EXPECT_EQ(probe.FirstAudioStreamIndex() >= 0, c.Audio != nullptr);
        // Each row has at least one stream, so a missing kind's -1 always differs from the other
        // kind's index.
        EXPECT_NE(probe.FirstVideoStreamIndex(), probe.FirstAudioStreamIndex());
        // The preferred stream is the video one when there is video, otherwise the audio one.
        EXPECT_EQ(probe.PreferredStream(),
                  c.Video ? probe.FirstVideoStreamIndex() : probe.FirstAudioStreamIndex());

        TFileStreamInfo file;
        ASSERT_TRUE(probe.GetFileStreamInfo(file));
        // Duration is in microseconds: it must be within 0.1 s of 2 and within 1 ms of ffprobe.
        EXPECT_NEAR(file.Duration / 1e6, 2.0, 0.1);
        EXPECT_NEAR(file.Duration / 1e6, OracleDuration(path), 0.001);
        EXPECT_GT(file.BitRate, 0);
        if (c.Tags) {
            EXPECT_EQ(file.Title, "Test Pattern");
        }

        if (c.Video) {
            TVideoStreamInfo video;
            // Index -1 asks for the first stream of that kind.
            ASSERT_TRUE(probe.GetVideoStreamInfo(-1, video)) << probe.LastError();
            EXPECT_EQ(video.Width, 176);
            EXPECT_EQ(video.Height, 144);
            // Exact comparison: the ratio must be exactly 25.
            EXPECT_EQ(video.FrameRateNum * 1.0 / video.FrameRateDen, 25.0);
            // rfind at position 0 is a starts-with test, so a longer codec description still
            // matches.
            EXPECT_EQ(video.CodecName.rfind(c.VideoDecoder, 0), 0u) << video.CodecName;
            EXPECT_EQ(video.PixelFormat, AV_PIX_FMT_YUV420P);
            if (std::string(c.Container) == "matroska") {
                EXPECT_EQ(video.Language, "eng");
            }
        }
        if (c.Audio) {
            TAudioStreamInfo audio;
            ASSERT_TRUE(probe.GetAudioStreamInfo(-1, audio)) << probe.LastError();
            EXPECT_EQ(audio.SampleRate, 48000);
            EXPECT_EQ(audio.Channels, c.Video ? 2 : 1);
            EXPECT_EQ(audio.CodecName.rfind(c.AudioDecoder, 0), 0u) << audio.CodecName;
            if (std::string(c.Container) == "matroska") {
                EXPECT_EQ(audio.Language, "ger");
            }
            // A negative duration means it is unknown, so it is checked only when known.
            if (audio.Duration >= 0) {
                EXPECT_NEAR(audio.Duration / 1e6, 2.0, 0.1);
            }
        }
        const std::string text = probe.GetInfoText();
        EXPECT_NE(text.find("Format Name: " + std::string(c.FormatName) + "\n"), std::string::npos)
            << text;
        // The text must mention the last stream, numbered StreamCount() - 1.
        EXPECT_NE(text.find("Stream #" + std::to_string(probe.StreamCount() - 1)), std::string::npos);
    }
}

TEST_F(ProbeTest, InfoTextDescribesContainerAndStreams)
{
    TMediaSpec spec = VideoWithTone("matroska", "mpeg4", "aac");
    spec.Video->Language = "eng";
    spec.Tags = {{"title", "Pattern"}};
    const QString path = Path(QStringLiteral("info.mkv"));
    WriteMediaFile(path, spec);

    TAVProbe probe;
    ASSERT_TRUE(probe.OpenFile(path)) << probe.LastError();
    const std::string text = probe.GetInfoText();
    const std::string expectedStart = "File Name: " + path.toStdString()
                                      + "\nFormat Name: matroska,webm\n"
                                        "Format Long Name: Matroska / WebM\nFile Size: ";
    // rfind at position 0 checks that the text starts with this header.
    EXPECT_EQ(text.rfind(expectedStart, 0), 0u) << text;
    EXPECT_NE(text.find("\nDuration: 00:00:01.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\nMetadata:\n  title           : Pattern\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nStream #0(eng), 1/1000: Video: mpeg4"), std::string::npos) << text;
    EXPECT_NE(text.find(", 25 fps, 25 tbr, 1k tbn"), std::string::npos) << text;
    EXPECT_NE(text.find("\nStream #1, 1/1000: Audio: aac"), std::string::npos) << text;
    // A stream block without "language" but with other tags is printed; "language" never is.
    EXPECT_EQ(text.find(": eng\n"), std::string::npos) << text;
    // The text ends with a newline.
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(ProbeTest, StreamRequestsOfTheWrongKind)
{
    const QString path = Path(QStringLiteral("tone.wav"));
    WriteMediaFile(path, ToneOnly("wav", "pcm_s16le"));
    TAVProbe probe;
    ASSERT_TRUE(probe.OpenFile(path));

    TVideoStreamInfo video;
    // Asking for video in a WAV file fails, and the output struct keeps its empty values: -1, -1.0
    // and an empty name.
    EXPECT_FALSE(probe.GetVideoStreamInfo(-1, video));
    EXPECT_EQ(probe.LastError(), "no video stream.");
    EXPECT_EQ(video.Width, -1);
    EXPECT_EQ(video.AspectRatio, -1.0f);
    EXPECT_TRUE(video.CodecName.empty());

    // FirstVideoStreamIndex is -1 here, so the failure is an invalid index, not a wrong kind.
    EXPECT_FALSE(probe.IsVideoStream(probe.FirstVideoStreamIndex()));
    EXPECT_EQ(probe.LastError(), "stream index #-1 is invalid.");
    TAudioStreamInfo audio;
    // StreamCount() is 1, so index 1 is one past the last stream.
    EXPECT_FALSE(probe.GetAudioStreamInfo(probe.StreamCount(), audio));
    EXPECT_EQ(probe.LastError(), "stream index #1 is invalid.");
    EXPECT_EQ(audio.SampleRate, -1);
    // Index 0 exists but holds audio.
    EXPECT_FALSE(probe.GetVideoStreamInfo(0, video));
    EXPECT_EQ(probe.LastError(), "stream #0 is not video stream.");
    EXPECT_TRUE(probe.IsAudioStream(0));

    const QString videoPath = Path(QStringLiteral("video.avi"));
    WriteMediaFile(videoPath, VideoOnly("avi", "mpeg4"));
    // The same probe opens a second file, replacing the first.
    ASSERT_TRUE(probe.OpenFile(videoPath));
    EXPECT_FALSE(probe.GetAudioStreamInfo(0, audio));
    EXPECT_EQ(probe.LastError(), "stream #0 is not audio stream.");
    EXPECT_FALSE(probe.GetAudioStreamInfo(-1, audio));
    EXPECT_EQ(probe.LastError(), "no audio stream.");
}

TEST_F(ProbeTest, WithoutAFileEverythingIsEmpty)
{
    std::vector<std::pair<TLogLevel, std::string>> logged;
    // Captures every log line; OnLog is cleared before the assertions so the lambda, which holds a
    // reference to the local list, is not left installed.
    FFLogger().OnLog = [&](TFFBaseComponent*, std::uint32_t, TLogLevel level, const std::string& text) {
        logged.emplace_back(level, text);
    };
    TAVProbe probe;
    // -1 means no file is loaded.
    EXPECT_EQ(probe.StreamCount(), -1);
    EXPECT_EQ(probe.FileSize(), -1);
    EXPECT_EQ(probe.FirstAudioStreamIndex(), -1);
    TFileStreamInfo file;
    EXPECT_FALSE(probe.GetFileStreamInfo(file));
    EXPECT_EQ(file.Duration, -1);
    EXPECT_EQ(file.Timestamp, -1);
    EXPECT_EQ(file.Year, -1);
    EXPECT_TRUE(file.Title.empty());
    EXPECT_EQ(probe.LastError(), "file not loaded.");
    EXPECT_EQ(probe.GetInfoText(), "");
    EXPECT_FALSE(probe.IsAudioStream(0));
    FFLogger().OnLog = nullptr;
    ASSERT_FALSE(logged.empty());
    // The error is also logged, as a warning.
    EXPECT_EQ(logged.back(), std::make_pair(TLogLevel::llWarning, std::string("file not loaded.")));
}

TEST_F(ProbeTest, BadInputGetsAClearErrorAndNoFile)
{
    const QString missing = Path(QStringLiteral("missing.avi"));
    const QString empty = Path(QStringLiteral("empty.avi"));
    // The temporary QFile creates an empty file and closes at the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString text = Path(QStringLiteral("notes.mp4"));
    {
        QFile file(text);
        file.open(QIODevice::WriteOnly);
        // About 2 KB of plain words under a .mp4 name.
        file.write(QByteArray("This is not a media file, only some words.\n").repeated(50));
    }
    const QString good = Path(QStringLiteral("good.mp4"));
    WriteMediaFile(good, VideoWithTone("mp4", "mpeg4", "aac"));
    const QString truncated = Path(QStringLiteral("truncated.mp4"));
    {
        QFile source(good);
        source.open(QIODevice::ReadOnly);
        QFile target(truncated);
        target.open(QIODevice::WriteOnly);
        // Only the first third of a valid file is copied.
        target.write(source.read(source.size() / 3));
    }
    const QString folder = Path(QStringLiteral("folder.avi"));
    // A directory whose name looks like a media file.
    QDir().mkdir(folder);
    // A named pipe nobody writes would keep the library waiting for ever.
    const QString pipe = Path(QStringLiteral("pipe.mp4"));
    // Read-write for the owner only; if the pipe cannot be made, the test stops.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    // Each bad path with the suffix LastError must append to it.
    const std::pair<QString, std::string> cases[] = {
        {missing, ": No such file or directory"},
        {pipe, ": not a regular file or a device"},
        {empty, ": Invalid data found when processing input"},
        {text, ": Invalid data found when processing input"},
        {folder, ": Error number -21 occurred (Is a directory)"},
        {Path(QStringLiteral("gone: 日本.avi")), ": No such file or directory"},
    };
    TAVProbe probe;
    for (const auto& [path, error] : cases) {
        // A good file is opened first, so each case proves that a failed open drops the previous
        // file: Context() is null and StreamCount() is -1.
        ASSERT_TRUE(probe.OpenFile(good));
        EXPECT_FALSE(probe.OpenFile(path)) << path.toStdString();
        EXPECT_EQ(probe.LastError(), path.toStdString() + error);
        EXPECT_EQ(probe.Context(), nullptr);
        EXPECT_EQ(probe.StreamCount(), -1);
    }

    // A truncated file still opens (its header is there) or fails cleanly; it never crashes.
    if (probe.OpenFile(truncated)) {
        EXPECT_GE(probe.StreamCount(), 1);
        EXPECT_FALSE(probe.GetInfoText().empty());
    } else {
        EXPECT_FALSE(probe.LastError().empty());
    }

    // An unknown forced format fails before the file is read, and no context is kept.
    EXPECT_FALSE(probe.OpenFile(good, "no-such-format"));
    EXPECT_EQ(probe.LastError(), "Unknown input format: no-such-format");
    EXPECT_EQ(probe.Context(), nullptr);
    // A forced format that does not fit the file.
    EXPECT_FALSE(probe.OpenFile(text, "mpegts"));
    EXPECT_EQ(probe.Context(), nullptr);
}

TEST_F(ProbeTest, UnreadableFileIsRefused)
{
    // Permission bits do not stop root, so the test cannot fail the open and is skipped.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString path = Path(QStringLiteral("locked.avi"));
    WriteMediaFile(path, VideoOnly("avi", "mpeg4"));
    // With only the owner's write bit set, the file cannot be read.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    TAVProbe probe;
    EXPECT_FALSE(probe.OpenFile(path));
    EXPECT_EQ(probe.LastError(), path.toStdString() + ": Error number -13 occurred (Permission denied)");
}

TEST_F(ProbeTest, AwkwardNamesAreWrittenAndReadThroughTheWideForm)
{
    // The test first confirms the name really needs the wide form.
    const QString name = AwkwardFileName(QStringLiteral("mkv"));
    ASSERT_TRUE(NeedsWideName(name));
    const QString cwd = QDir::currentPath();
    // The name is relative, so it is written in the temporary folder; the current folder is
    // restored before any ASSERT can end the test.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // Relative, so the ":" comes before any "/".
    WriteMediaFile(name, VideoWithTone("matroska", "mpeg4", "aac"));
    TAVProbe probe;
    const bool opened = probe.OpenFile(name);
    QDir::setCurrent(cwd);
    ASSERT_TRUE(opened) << probe.LastError();
    EXPECT_EQ(probe.FileName(), name);
    // The library is given the name with the "unicode:utf8:" prefix.
    EXPECT_EQ(std::string(probe.Context()->url), "unicode:utf8:" + name.toStdString());
    // FileName() is relative, so the size is checked through the full path.
    EXPECT_EQ(probe.FileSize(), QFileInfo(Path(name)).size());
    EXPECT_EQ(probe.StreamCount(), 2);
    TFileStreamInfo file;
    probe.GetFileStreamInfo(file);
    EXPECT_NEAR(file.Duration / 1e6, 1.0, 0.1);

    // Writing again over the same name truncates.
    QFile(Path(name)).resize(50 * 1024 * 1024);
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    WriteMediaFile(name, VideoOnly("matroska", "mpeg4"));
    QDir::setCurrent(cwd);
    EXPECT_LT(QFileInfo(Path(name)).size(), 1024 * 1024);
}

TEST_F(ProbeTest, AssignedContextIsDescribedButNotClosed)
{
    const QString path = Path(QStringLiteral("assigned.mp4"));
    WriteMediaFile(path, VideoWithTone("mp4", "mpeg4", "aac"));
    AVFormatContext* context = nullptr;
    // The context is opened and filled outside the probe, so this test owns it.
    ASSERT_EQ(OpenInputContext(&context, WideNameForLibrary(path), nullptr, nullptr), 0);
    ASSERT_GE(lav::avformat_find_stream_info(context, nullptr), 0);
    {
        TAVProbe probe;
        // The probe describes a context it did not open.
        probe.AssignContext(context);
        EXPECT_EQ(probe.StreamCount(), 2);
        EXPECT_EQ(probe.FileSize(), QFileInfo(path).size());
        // CloseFile makes the probe forget the context.
        probe.CloseFile();
        EXPECT_EQ(probe.StreamCount(), -1);
        // Assigned again, so the probe's destructor at the end of the block sees it.
        probe.AssignContext(context);
    }
    // Still ours and intact.
    EXPECT_EQ(context->nb_streams, 2u);
    CloseInputContext(&context);
    // CloseInputContext sets the pointer to null.
    EXPECT_EQ(context, nullptr);
}

TEST(ProbeLibraries, OpeningWithoutLibrariesThrows)
{
    // With the player libraries unloaded, opening a file throws and names LibAVCodec.
    FFLoader().UnloadLibraries(PlayerLibraries);
    TAVProbe probe;
    try {
        probe.OpenFile(QStringLiteral("/tmp/x.avi"));
        ADD_FAILURE() << "no exception";
    } catch (const FFmpegException& e) {
        EXPECT_STREQ(e.what(), "LibAVCodec not loaded.");
    }
    FFLoader().SetLibraryPath("");
    // Three libraries are loaded, but not LibSwScale.
    ASSERT_TRUE(FFLoader().LoadLibraries({TLibraryKind::lkAVCodec, TLibraryKind::lkAVFormat,
                                          TLibraryKind::lkAVUtil}));
    try {
        // AssignContext throws and names LibSwScale, which is still missing.
        probe.AssignContext(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const FFmpegException& e) {
        EXPECT_STREQ(e.what(), "LibSwScale not loaded.");
    }
}

TEST_F(ProbeTest, CommandLineToolReportsEachFile)
{
    const QString good = Path(QStringLiteral("tool.avi"));
    TMediaSpec spec = VideoWithTone("avi", "mpeg4", "mp2");
    spec.Tags = {{"title", "Tool"}};
    WriteMediaFile(good, spec);
    const QString missing = Path(QStringLiteral("missing.avi"));

    QProcess tool;
    // A string literal macro naming the tool's executable; one good file and one missing file are
    // passed.
    tool.start(QStringLiteral(QUOBO_PROBE_TOOL), {good, missing});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // One failed file makes the exit status 1, while the good file is still reported on stdout.
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(out.startsWith(good + QStringLiteral("\n  Container: avi\n  Duration: 00:00:01."))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("  Title: Tool\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("video: mpeg4(MPEG-4 part 2), 160x120, 25/1 fps"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("audio: mp2"))) << out.toStdString();
    // stderr holds only the missing file's line.
    EXPECT_EQ(err, missing + QStringLiteral(": No such file or directory\n"));

    // The same QProcess is reused; with every file readable, the status is 0.
    tool.start(QStringLiteral(QUOBO_PROBE_TOOL), {good});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0);
}

namespace {

// The switches of the tool: help and version on stdout with status 0, an unknown switch is a
// usage error, and "--" makes a name that begins with "-" a file name.
TEST(ProbeToolSwitches, HelpVersionUnknownAndFileNamesWithADash)
{
    // Out and Err are substrings expected in each stream; Status is the expected exit code.
    struct TCase {
        QStringList Arguments;
        int Status;
        const char* Out;
        const char* Err;
    };
    // Status 2 marks a usage error (an unknown switch, or no arguments) and 1 a file that fails;
    // "--" makes "--help" a file name.
    const TCase cases[] = {
        {{"--help"}, 0, "usage: quobo-probe", ""},
        {{"-h"}, 0, "--version", ""},
        {{"--version"}, 0, "quobo-probe 1.", ""},
        {{"--bogus", "x.avi"}, 2, "", "unknown option --bogus"},
        {{}, 2, "", "usage"},
        {{"--", "--help"}, 1, "", "--help: No such file or directory\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        QProcess tool;
        // The relative name "--help" is looked up in the temporary folder.
        tool.setWorkingDirectory(QDir::tempPath());
        tool.start(QStringLiteral(QUOBO_PROBE_TOOL), c.Arguments);
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), c.Status);
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        EXPECT_TRUE(out.contains(QLatin1String(c.Out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.Err))) << err.toStdString();
        // Successful runs must write nothing to stderr.
        if (c.Status == 0) {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        }
    }
}

} // namespace
