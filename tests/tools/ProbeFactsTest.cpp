// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// quobo-probe on pictures whose shape, turn, interlacing and colours matter (a phone clip, HDR
// in PQ and HLG, anamorphic and interlaced discs): what it prints, text and JSON, against
// ffprobe.
#include "ToolRun.h"

#include "avlibs/FFmpegLoader.h"
#include "support/MediaOracle.h"
#include "support/RealFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

using realfiles::TSource;
using toolrun::RunTool;

// ffprobe's field order of the first video stream; empty when it states none.
QString FieldOrder(const QString& path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=field_order", "-of",
                            "default=noprint_wrappers=1:nokey=1", path});
    probe.waitForFinished(60000);
    const QString order = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    return order == "unknown" ? QString() : order;
}

QString Text(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined() ? QString() : value.toString();
}

TEST(ProbeFactsTest, ShapeTurnInterlacingAndColoursAsFfprobeReadsThem)
{
    ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError();
    if (!realfiles::TRealFiles::Missing().isEmpty())
        GTEST_SKIP() << "the sources need " << realfiles::TRealFiles::Missing().toStdString();
    QTemporaryDir dir;
    realfiles::TRealFiles real(dir.path());
    QStringList files;
    for (const TSource source : {TSource::soTurned90, TSource::soHdr10, TSource::soHlg, TSource::soDvdWide}) {
        files << real.Path(source);
        ASSERT_FALSE(files.back().isEmpty()) << real.Error().toStdString();
    }
    // A PAL disc picture coded interlaced, top field first.
    const QString interlaced = dir.filePath("interlaced.mpg");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=1",
                            "-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-top", "1", "-aspect", "4:3", interlaced});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    files << interlaced;

    const toolrun::TRun json = RunTool(QUOBO_PROBE_TOOL, QStringList{"--json"} + files);
    ASSERT_EQ(json.Status, 0) << json.Err.toStdString();
    const QJsonArray read = QJsonDocument::fromJson(json.OutBytes)["files"].toArray();
    ASSERT_EQ(read.size(), files.size());
    std::vector<QJsonObject> videos; // the first video stream of each file
    for (const QJsonValue& value : read) {
        const QString path = value["file"].toString();
        SCOPED_TRACE(path.toStdString());
        const oracle::TFile truth = oracle::Probe(path);
        ASSERT_TRUE(truth.Ok) << truth.Error;
        const oracle::TStream* expected = truth.First("video");
        ASSERT_NE(expected, nullptr);
        QJsonObject video;
        for (const QJsonValue& s : value["streams"].toArray())
            if (s["type"].toString() == "video") {
                video = s.toObject();
                break;
            }
        ASSERT_FALSE(video.isEmpty());
        videos.push_back(video);
        // ffprobe counts the display matrix's turn anticlockwise; the probe says the clockwise
        // turn that shows the picture upright.
        EXPECT_EQ(video["rotation"].toInt(), (360 - int(std::lround(expected->Rotation))) % 360);
        EXPECT_EQ(Text(video["sample_aspect_ratio"]).toStdString(), expected->SampleAspect);
        EXPECT_EQ(Text(video["display_aspect_ratio"]).toStdString(), expected->DisplayAspect);
        EXPECT_EQ(Text(video["color_primaries"]).toStdString(), expected->ColorPrimaries);
        EXPECT_EQ(Text(video["color_transfer"]).toStdString(), expected->ColorTransfer);
        EXPECT_EQ(Text(video["color_space"]).toStdString(), expected->ColorSpace);
        EXPECT_EQ(Text(video["color_range"]).toStdString(), expected->ColorRange);
        EXPECT_EQ(Text(video["field_order"]), FieldOrder(path));
    }
    // What a reader of the JSON looks for, file by file.
    EXPECT_EQ(videos[0]["rotation"].toInt(), 90);
    EXPECT_EQ(videos[1]["hdr"].toString(), "pq");
    EXPECT_EQ(videos[2]["hdr"].toString(), "hlg");
    EXPECT_EQ(videos[3]["display_aspect_ratio"].toString(), "16:9");
    EXPECT_EQ(videos[4]["field_order"].toString(), "tt");

    // The summary says the same in words.
    const toolrun::TRun text = RunTool(QUOBO_PROBE_TOOL, files);
    ASSERT_EQ(text.Status, 0) << text.Err.toStdString();
    for (const char* words : {"rotation 90", "HDR pq", "HDR hlg", "colour bt2020/smpte2084/bt2020nc tv",
                              "SAR 32:27 DAR 16:9", "interlaced, top field first"})
        EXPECT_TRUE(text.Out.contains(QString::fromLatin1(words))) << words << " in\n" << text.Out.toStdString();
}

} // namespace
