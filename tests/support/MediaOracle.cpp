// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "support/MediaOracle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace oracle {

const TStream* TFile::First(const std::string& type) const
{
    for (const TStream& s : Streams)
        if (s.Type == type)
            return &s;
    return nullptr;
}

static double Rate(const QString& text)
{
    const QStringList parts = text.split('/');
    if (parts.size() == 2 && parts[1].toDouble() != 0)
        return parts[0].toDouble() / parts[1].toDouble();
    return text.toDouble();
}

TFile Probe(const QString& path, bool countFrames)
{
    TFile file;
    QStringList args{"-v", "error", "-of", "json", "-show_format", "-show_streams"};
    if (countFrames)
        args << "-count_frames";
    args << path;
    QProcess process;
    process.start("ffprobe", args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        file.Error = QString::fromUtf8(process.readAllStandardError()).toStdString();
        return file;
    }
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    const QJsonObject format = root["format"].toObject();
    file.Format = format["format_name"].toString().toStdString();
    file.Duration = format["duration"].toString("-1").toDouble();
    file.BitRate = format["bit_rate"].toString("0").toLongLong();
    for (const QJsonValue& v : root["streams"].toArray()) {
        const QJsonObject s = v.toObject();
        TStream stream;
        stream.Type = s["codec_type"].toString().toStdString();
        stream.Codec = s["codec_name"].toString().toStdString();
        stream.Width = s["width"].toInt();
        stream.Height = s["height"].toInt();
        stream.FrameRate = Rate(s["r_frame_rate"].toString());
        stream.SampleRate = s["sample_rate"].toString("0").toInt();
        stream.Channels = s["channels"].toInt();
        stream.Duration = s["duration"].toString("-1").toDouble();
        stream.Profile = s["profile"].toString().toStdString();
        stream.Level = s["level"].toInt(-1);
        if (s.contains("nb_read_frames"))
            stream.Frames = s["nb_read_frames"].toString("-1").toLongLong();
        file.Streams.push_back(stream);
    }
    file.Ok = true;
    return file;
}

int64_t PacketBytes(const QString& path, const char* type)
{
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-select_streams", QStringLiteral("%1:0").arg(type), "-show_entries",
                              "packet=size", "-of", "json", path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    int64_t bytes = 0;
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (const QJsonValue& packet : root["packets"].toArray())
        bytes += packet.toObject()["size"].toString("0").toLongLong();
    return bytes;
}

QByteArray DecodeRgb(const QString& path, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-ss", QString::number(seconds), "-i", path, "-frames:v", "1", "-f",
                            "rawvideo", "-pix_fmt", "rgb24", "-"});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return ffmpeg.readAllStandardOutput();
}

} // namespace oracle
