// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The tools' machine-readable output as a script reads it: quobo-convert --progress=json
// (a JSON object per line) and quobo-probe --json (one document).
#include "ToolRun.h"

#include "avlibs/FFmpegLoader.h"
#include "support/MediaOracle.h"
#include "support/RealFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using toolrun::RunTool;

// Fixture for the three tests. The suite checks once that the converter libraries load. Each test
// gets its own temporary folder, so names such as clip.mp4 and missing.mp4 can repeat between
// tests without clashing.
class JsonOutputTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test; if the libraries cannot be loaded, the failure
    // carries the loader's last error to say why.
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }
    QTemporaryDir dir;

    // Every line of out as a JSON object; a line that is none fails the test.
    static std::vector<QJsonObject> Lines(const QString& out)
    {
        std::vector<QJsonObject> objects;
        // SkipEmptyParts drops the empty piece after the final newline, so a trailing "\n" is not
        // taken for a line that fails to parse.
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
            // EXPECT rather than ASSERT: a bad line records a failure but is still pushed, as the
            // empty object Qt returns, so indices into the result keep matching the output's
            // lines.
            EXPECT_TRUE(document.isObject()) << line.toStdString() << ": " << error.errorString().toStdString();
            objects.push_back(document.object());
        }
        return objects;
    }
};

// One file converted with per-line JSON: every line but the last is a progress object for the
// clip, with a percent that never falls and ends at exactly 100. The last line is the result.
TEST_F(JsonOutputTest, EngineFormReportsProgressToAHundredAndAResult)
{
    // 50 frames at 25 per second, which Clip makes a two-second clip with two seconds of sound.
    const QString clip = toolrun::Clip(dir.filePath("clip.mp4"), 50);
    const QString output = dir.filePath("out.avi");
    const toolrun::TRun run = RunTool(QUOBO_CONVERT_TOOL, {"--progress=json", clip, "-o", "vcodec=mpeg4", output});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const std::vector<QJsonObject> lines = Lines(run.Out);
    // At least one progress line plus the result line.
    ASSERT_GE(lines.size(), 2u);
    // Starting at -1 lets the first percent, even 0, pass the never-falling check.
    double last = -1;
    // Stops one short of the end, because the last line is the result and has no percent.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const QJsonObject& p = lines[i];
        EXPECT_EQ(p["type"].toString(), "progress");
        EXPECT_EQ(p["file"].toString(), clip);
        EXPECT_GE(p["percent"].toDouble(), last);
        last = p["percent"].toDouble();
        for (const char* key : {"fps", "time", "size", "speed", "eta"})
            EXPECT_TRUE(p.contains(key)) << key;
    }
    // last now holds the final progress percent: a run printing 0, 48.5, 100 passes, and one that
    // stops at 99.9 fails.
    EXPECT_EQ(last, 100.0);
    const QJsonObject result = lines.back();
    EXPECT_EQ(result["type"].toString(), "result");
    EXPECT_EQ(result["status"].toString(), "done");
    EXPECT_EQ(result["output"].toString(), output);
}

// A batch: every file's progress names its full path and reaches 100%, and each file's
// result comes as soon as it ends, not with the batch's end.
TEST_F(JsonOutputTest, ProfileFormReportsEachFileAsItEnds)
{
    QDir().mkpath(dir.filePath("a"));
    const QString first = toolrun::Clip(dir.filePath("a/first.mp4"), 25);
    const QString second = toolrun::Clip(dir.filePath("second.mp4"), 500);
    const QString missing = dir.filePath("missing.mp4");
    const toolrun::TRun run = RunTool(QUOBO_CONVERT_TOOL, {"--progress", "json", "--profile", "0", "--outdir", dir.filePath("o"),
                                                       "--settings", dir.filePath("none.ini"), first, missing, second});
    // Exit status 1 because the missing file fails while the other two convert.
    EXPECT_EQ(run.Status, 1) << run.Err.toStdString();
    const std::vector<QJsonObject> lines = Lines(run.Out);
    // operator[] creates an entry at 0.0 the first time a file is seen, so std::max starts from
    // zero.
    std::map<QString, double> top;      // file -> highest percent
    std::map<QString, size_t> resultAt; // file -> line of its result
    std::map<QString, QJsonObject> results;
    size_t lastProgressOfSecond = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString file = lines[i]["file"].toString();
        if (lines[i]["type"].toString() == "progress") {
            top[file] = std::max(top[file], lines[i]["percent"].toDouble());
            if (file == second)
                lastProgressOfSecond = i;
        } else {
            EXPECT_EQ(lines[i]["type"].toString(), "result");
            resultAt[file] = i;
            results[file] = lines[i];
        }
    }
    EXPECT_EQ(top[first], 100.0);
    EXPECT_EQ(top[second], 100.0);
    // Only first and second ever report progress. A progress line that named a file in another
    // form than the full path would add a third key, and would leave top[first] or top[second] at
    // 0.
    EXPECT_EQ(top.size(), 2u) << "progress names the files by their full paths";
    // One result per file given, the missing one included.
    ASSERT_EQ(results.size(), 3u) << run.Out.toStdString();
    EXPECT_EQ(results[first]["status"].toString(), "done");
    EXPECT_EQ(results[first]["output"].toString(), dir.filePath("o/first_(new).flv"));
    EXPECT_EQ(results[second]["status"].toString(), "done");
    EXPECT_EQ(results[missing]["status"].toString(), "failed");
    EXPECT_EQ(results[missing]["message"].toString(), "No such file or directory");
    // second has 500 frames, 20 seconds against first's one second. first's result must therefore
    // come before second's last progress line; a result held back until the batch ends would come
    // after it.
    EXPECT_LT(resultAt[first], lastProgressOfSecond);
    EXPECT_LT(resultAt[missing], lastProgressOfSecond);
}

// quobo-probe --json against ffprobe: streams, durations, tags and chapters; a file that
// cannot be read is listed under "errors".
TEST_F(JsonOutputTest, ProbeJsonSaysWhatFfprobeSays)
{
    QDir().mkpath(dir.filePath("real"));
    realfiles::TRealFiles real(dir.filePath("real"));
    const QString chaptered = real.Path(realfiles::TSource::soChapters);
    // Path returns an empty name when the source could not be made, and Error says why.
    ASSERT_FALSE(chaptered.isEmpty()) << real.Error().toStdString();
    const QString clip = toolrun::Clip(dir.filePath("clip.mp4"), 25);
    const QString missing = dir.filePath("missing.mkv");
    const toolrun::TRun run = RunTool(QUOBO_PROBE_TOOL, {"--json", chaptered, missing, clip});
    // 1 because missing.mkv cannot be read.
    EXPECT_EQ(run.Status, 1);
    // The probe prints one document, so the raw output is parsed whole, not line by line.
    const QJsonDocument document = QJsonDocument::fromJson(run.OutBytes);
    ASSERT_TRUE(document.isObject()) << run.Out.toStdString();
    const QJsonArray files = document["files"].toArray();
    // Only the two readable files are listed under "files"; the missing one goes to "errors".
    ASSERT_EQ(files.size(), 2);
    const QJsonArray errors = document["errors"].toArray();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0]["file"].toString(), missing);
    EXPECT_FALSE(errors[0]["error"].toString().isEmpty());

    for (const QJsonValue& value : files) {
        const QJsonObject file = value.toObject();
        // Names the file in every failure reported inside this iteration.
        SCOPED_TRACE(file["file"].toString().toStdString());
        const oracle::TFile expected = oracle::Probe(file["file"].toString());
        ASSERT_TRUE(expected.Ok) << expected.Error;
        EXPECT_EQ(file["format"].toString().toStdString(), expected.Format);
        // Durations agree to a millisecond.
        EXPECT_NEAR(file["duration"].toDouble(), expected.Duration, 0.001);
        const QJsonArray streams = file["streams"].toArray();
        ASSERT_EQ(static_cast<size_t>(streams.size()), expected.Streams.size());
        for (qsizetype i = 0; i < streams.size(); ++i) {
            const QJsonObject s = streams[i].toObject();
            const oracle::TStream& e = expected.Streams[static_cast<size_t>(i)];
            EXPECT_EQ(s["type"].toString().toStdString(), e.Type);
            EXPECT_EQ(s["codec"].toString().toStdString(), e.Codec);
            // Size is compared only for video and sample rate and channels only for audio; other
            // stream types are checked by type and codec alone.
            if (e.Type == "video") {
                EXPECT_EQ(s["width"].toInt(), e.Width);
                EXPECT_EQ(s["height"].toInt(), e.Height);
            } else if (e.Type == "audio") {
                EXPECT_EQ(s["sample_rate"].toInt(), e.SampleRate);
                EXPECT_EQ(s["channels"].toInt(), e.Channels);
            }
        }
        const QJsonArray chapters = file["chapters"].toArray();
        ASSERT_EQ(static_cast<size_t>(chapters.size()), expected.Chapters.size());
        for (qsizetype i = 0; i < chapters.size(); ++i) {
            EXPECT_NEAR(chapters[i]["start"].toDouble(), expected.Chapters[static_cast<size_t>(i)].Start, 0.001);
            EXPECT_NEAR(chapters[i]["end"].toDouble(), expected.Chapters[static_cast<size_t>(i)].End, 0.001);
            EXPECT_EQ(chapters[i]["title"].toString().toStdString(), expected.Chapters[static_cast<size_t>(i)].Title);
        }
        EXPECT_EQ(file["tags"]["title"].toString().toStdString(), expected.Title);
    }
    // files[0] is the chaptered source: it came first on the command line, and the missing file in
    // between is left out of "files".
    EXPECT_EQ(files[0]["chapters"].toArray().size(), 3);
    EXPECT_EQ(files[0]["tags"]["title"].toString(), realfiles::kTitle);
}

} // namespace
