// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "support/MediaOracle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace oracle {

// Gives the first stream whose Type equals type, in the order Streams holds them, or null when no
// stream matches.
const TStream* TFile::First(const std::string& type) const
{
    for (const TStream& s : Streams)
        if (s.Type == type)
            return &s;
    return nullptr;
}

// Collects every stream of the given type, keeping their order in Streams; the result is empty
// when none matches.
std::vector<const TStream*> TFile::All(const std::string& type) const
{
    std::vector<const TStream*> streams;
    for (const TStream& s : Streams)
        if (s.Type == type)
            streams.push_back(&s);
    return streams;
}

// The picture's shown width over its height: stored width times the sample aspect, over height.
// For example, 720x576 with SampleAspect "16:15" gives 720 * 16 / 15 / 576 = 1.333. A zero or
// negative height gives 0.
double TStream::ShownAspect() const
{
    if (Height <= 0)
        return 0;
    // The sample aspect stays 1 when SampleAspect has no colon or either side is not positive.
    double sar = 1;
    if (const size_t colon = SampleAspect.find(':'); colon != std::string::npos) {
        // atof stops at the colon, so the first call reads only the part before it.
        const double num = std::atof(SampleAspect.c_str()), den = std::atof(SampleAspect.c_str() + colon + 1);
        if (num > 0 && den > 0)
            sar = num / den;
    }
    return Width * sar / Height;
}

// Turns an ffprobe rate such as "30000/1001" into 29.97. A zero denominator, as in "0/0", falls
// through to reading the whole text, which gives 0 for such a fraction.
static double Rate(const QString& text)
{
    const QStringList parts = text.split('/');
    if (parts.size() == 2 && parts[1].toDouble() != 0)
        return parts[0].toDouble() / parts[1].toDouble();
    return text.toDouble();
}

// A tag by its name in any case (Matroska writes some in capitals).
static QString Tag(const QJsonObject& owner, const QString& name)
{
    const QJsonObject tags = owner["tags"].toObject();
    // The first key that matches in any case wins; an owner without "tags" gives an empty string.
    for (auto it = tags.begin(); it != tags.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return {};
}

// "HH:MM:SS.fraction" (a Matroska stream's DURATION tag) in seconds, -1 when it is not one.
static double ClockSeconds(const QString& text)
{
    // For example, "00:01:02.500" gives 0 * 3600 + 1 * 60 + 2.5 = 62.5. An empty or colon-less
    // text splits into one part and gives -1.
    const QStringList parts = text.split(':');
    if (parts.size() != 3)
        return -1;
    return parts[0].toDouble() * 3600 + parts[1].toDouble() * 60 + parts[2].toDouble();
}

// A colour property as ffprobe states it; "unknown" and "reserved" say nothing.
static std::string ColourValue(const QJsonObject& stream, const char* key)
{
    // A missing key also reads as an empty string.
    const QString value = stream[key].toString();
    return value == "unknown" || value == "reserved" ? std::string() : value.toStdString();
}

// Runs ffprobe with JSON output and fills a TFile from it. On a timeout of 60 s or a nonzero exit,
// only Error is filled, with ffprobe's error output. Ok is set only after all the output has been
// read.
TFile Probe(const QString& path, bool countFrames)
{
    TFile file;
    QStringList args{"-v", "error", "-of", "json", "-show_format", "-show_streams", "-show_chapters"};
    // -count_frames makes ffprobe read the whole file to report nb_read_frames, which is read
    // further down; it is slower.
    if (countFrames)
        args << "-count_frames";
    args << path;
    QProcess process;
    process.start("ffprobe", args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        file.Error = QString::fromUtf8(process.readAllStandardError()).toStdString();
        return file;
    }
    // ffprobe gives numbers such as duration and bit_rate as JSON strings, so they are read as
    // text first. A missing duration becomes -1 and a missing bit rate 0.
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    const QJsonObject format = root["format"].toObject();
    file.Format = format["format_name"].toString().toStdString();
    file.Duration = format["duration"].toString("-1").toDouble();
    file.BitRate = format["bit_rate"].toString("0").toLongLong();
    file.Title = Tag(format, "title").toStdString();
    file.CreationTime = Tag(format, "creation_time").toStdString();
    for (const QJsonValue& v : root["chapters"].toArray()) {
        const QJsonObject c = v.toObject();
        file.Chapters.push_back({c["start_time"].toString().toDouble(), c["end_time"].toString().toDouble(),
                                 Tag(c, "title").toStdString()});
    }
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
        // Streams without their own duration, such as Matroska ones, fall back to the DURATION
        // tag. With neither, ClockSeconds gets an empty text and the duration is -1.
        stream.Duration = s.contains("duration") ? s["duration"].toString().toDouble()
                                                 : ClockSeconds(Tag(s, "DURATION"));
        stream.Profile = s["profile"].toString().toStdString();
        stream.Level = s["level"].toInt(-1);
        stream.PixFmt = s["pix_fmt"].toString().toStdString();
        // "0:1" is how ffprobe states an unknown ratio, so it leaves the field as it was, as an
        // absent ratio does.
        if (const QString sar = s["sample_aspect_ratio"].toString(); !sar.isEmpty() && sar != "0:1")
            stream.SampleAspect = sar.toStdString();
        if (const QString dar = s["display_aspect_ratio"].toString(); !dar.isEmpty() && dar != "0:1")
            stream.DisplayAspect = dar.toStdString();
        stream.ColorSpace = ColourValue(s, "color_space");
        stream.ColorPrimaries = ColourValue(s, "color_primaries");
        stream.ColorTransfer = ColourValue(s, "color_transfer");
        stream.ColorRange = ColourValue(s, "color_range");
        // A display matrix in the side data wins over the rotate tag, because the tag is used only
        // when HasDisplayMatrix is still false.
        for (const QJsonValue& sd : s["side_data_list"].toArray())
            if (sd.toObject()["side_data_type"].toString() == "Display Matrix") {
                stream.HasDisplayMatrix = true;
                stream.Rotation = sd.toObject()["rotation"].toDouble();
            }
        // For example, a rotate tag of "90" gives a Rotation of -90, on the same counting as a
        // display matrix.
        if (const QString rotate = Tag(s, "rotate"); !rotate.isEmpty() && !stream.HasDisplayMatrix)
            stream.Rotation = -rotate.toDouble(); // the tag counts clockwise
        const QJsonObject disposition = s["disposition"].toObject();
        stream.Default = disposition["default"].toInt() != 0;
        stream.AttachedPic = disposition["attached_pic"].toInt() != 0;
        stream.Language = Tag(s, "language").toStdString();
        // nb_read_frames is present only when countFrames asked ffprobe to count.
        if (s.contains("nb_read_frames"))
            stream.Frames = s["nb_read_frames"].toString("-1").toLongLong();
        file.Streams.push_back(stream);
    }
    file.Ok = true;
    return file;
}

// Sums the packet sizes of the first stream of the given type, such as "a", which becomes the
// specifier "a:0". Failure gives -1, and a stream without packets gives 0.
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

// Decodes the one picture at seconds as bare rgb24 bytes: three a pixel, row after row, with no
// header. Failure gives an empty array.
QByteArray DecodeRgb(const QString& path, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-ss", QString::number(seconds), "-i", path, "-frames:v", "1", "-f",
                            "rawvideo", "-pix_fmt", "rgb24", "-"});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return ffmpeg.readAllStandardOutput();
}

// Averages the half-open rectangle [x0, x1) by [y0, y1) after clamping it to the frame. For
// example, Mean(-5, 0, 10, 10) on an 8x8 frame averages all 64 pixels. A rectangle that is empty
// after clamping gives -1.
double TGrayFrame::Mean(int x0, int y0, int x1, int y1) const
{
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, Width), y1 = std::min(y1, Height);
    if (x0 >= x1 || y0 >= y1)
        return -1;
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            sum += uint8_t(Pixels[y * Width + x]);
    return sum / ((x1 - x0) * (y1 - y0));
}

// With turnByDisplayMatrix false, -noautorotate keeps the picture as stored rather than turned for
// display. Any failure returns the frame as default-constructed.
TGrayFrame DecodeGray(const QString& path, double seconds, bool turnByDisplayMatrix)
{
    TGrayFrame frame;
    QStringList args{"-v", "error"};
    if (!turnByDisplayMatrix)
        args << "-noautorotate";
    args << "-ss" << QString::number(seconds) << "-i" << path << "-map" << "0:v:0" << "-frames:v" << "1" << "-f"
         << "image2pipe" << "-c:v" << "pgm" << "-pix_fmt" << "gray" << "-";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return frame;
    // A binary grey map: "P5", width, height and the largest level, then the pixels.
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    QList<QByteArray> header;
    qsizetype at = 0;
    // Reads the four whitespace-separated header tokens.
    while (header.size() < 4 && at < bytes.size()) {
        while (at < bytes.size() && std::isspace(uint8_t(bytes[at])))
            ++at;
        const qsizetype start = at;
        while (at < bytes.size() && !std::isspace(uint8_t(bytes[at])))
            ++at;
        header << bytes.mid(start, at - start);
    }
    // Exactly one byte is skipped, because a pixel of value 10 or 32 would also count as
    // whitespace if the skip went further.
    ++at; // the one blank after the largest level
    // Only a largest level of 255 is accepted, so each pixel is one byte.
    if (header.size() < 4 || header[0] != "P5" || header[3] != "255")
        return frame;
    const int width = header[1].toInt(), height = header[2].toInt();
    // Output shorter than width * height pixels after the header is rejected.
    if (width <= 0 || height <= 0 || bytes.size() - at < qsizetype(width) * height)
        return frame;
    frame.Width = width;
    frame.Height = height;
    frame.Pixels = bytes.mid(at, qsizetype(width) * height);
    return frame;
}

// Measures from the earliest shown picture to the end of the last one. Pictures at 0, 0.04 and
// 0.08 without durations take the step 0.04 and give 0.12. A single picture without a duration
// gives 0, and a failed run or no timed pictures give -1.
double VideoSpan(const QString& path)
{
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                              "frame=best_effort_timestamp_time,pkt_duration_time", "-of", "json", path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    std::vector<std::pair<double, double>> frames; // time, duration (-1 unknown)
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (const QJsonValue& v : root["frames"].toArray()) {
        const QJsonObject f = v.toObject();
        if (!f.contains("best_effort_timestamp_time"))
            continue;
        frames.emplace_back(f["best_effort_timestamp_time"].toString().toDouble(),
                            f["pkt_duration_time"].toString("-1").toDouble());
    }
    if (frames.empty())
        return -1;
    // Sorting by time makes front() the earliest picture and the steps those between neighbours in
    // time; equal times give no step.
    std::sort(frames.begin(), frames.end());
    // A picture without a duration lasts as long as the shortest step between pictures.
    double step = std::numeric_limits<double>::max();
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].first > frames[i - 1].first)
            step = std::min(step, frames[i].first - frames[i - 1].first);
    double end = 0;
    for (const auto& [time, duration] : frames)
        end = std::max(end, time + (duration > 0 ? duration : step == std::numeric_limits<double>::max() ? 0 : step));
    return end - frames.front().first;
}

// Estimates the pitch of the audioIndex-th audio stream from its first second, decoded as mono
// 16-bit at 48 kHz. Samples within ±64 are a dead band, and each sign change outside it is a
// crossing, with two crossings to a cycle. For example, a 440 Hz tone gives about 792 crossings
// over the 0.9 s left after skipping, and 792 / 2 / 0.9 = 440.
double ToneHz(const QString& path, int audioIndex)
{
    constexpr int kRate = 48000;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-map", QStringLiteral("0:a:%1").arg(audioIndex), "-t", "1",
                            "-ac", "1", "-ar", QString::number(kRate), "-f", "s16le", "-"});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return -1;
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    // Past the encoder's start-up silence; quiet samples do not count as crossings.
    const qsizetype first = kRate / 10;
    // At least a quarter second must remain after the skip, that is 4800 + 12000 = 16800 samples;
    // otherwise the result is -1.
    if (count < first + kRate / 4)
        return -1;
    int crossings = 0, sign = 0;
    for (qsizetype i = first; i < count; ++i) {
        const int s = samples[i] > 64 ? 1 : samples[i] < -64 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign)
            ++crossings;
        if (s != 0)
            sign = s;
    }
    return crossings / 2.0 / (double(count - first) / kRate);
}

} // namespace oracle
