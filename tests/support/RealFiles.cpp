// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "support/RealFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace realfiles {

namespace {

// The same bytes on every run.
const QStringList kExact = {"-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact"};

// Every clip is this size except the DVD ones. The turned clips swap the two numbers for their
// upright picture, and ColumnsPicture, Column and the columns graph all divide kWidth into thirds.
constexpr int kWidth = 320, kHeight = 180; // of every clip but the DVD ones
// Each clip, each tone and the last chapter end after this many seconds.
constexpr double kSeconds = 2;

// Each call adds one ffmpeg input, so the input numbers in "-map" follow the order in which these
// lists are joined.
QStringList Lavfi(const QString& graph)
{
    return {"-f", "lavfi", "-i", graph};
}

// For example, Tone(440) gives "sine=f=440:sample_rate=48000:d=2", a two-second sine that is one
// input.
QStringList Tone(double hz, int rate = 48000)
{
    return Lavfi(QStringLiteral("sine=f=%1:sample_rate=%2:d=%3").arg(hz).arg(rate).arg(kSeconds));
}

// The three columns of the HDR and 10-bit clips: the column of pixel x.
int Column(int x)
{
    // With kWidth 320, x*3/320 puts x 0..106 in column 0, 107..213 in column 1 and 214..319 in
    // column 2. The min keeps any x at or past the width in column 2.
    return std::min(2, x * 3 / kWidth);
}

// One 4:2:0 10-bit picture of three grey columns with these luma codes.
QByteArray ColumnsPicture(const int codes[3])
{
    // The layout ffmpeg reads as raw yuv420p10le: the full luma plane, then two chroma planes of
    // half width and half height, two bytes a sample. One picture is (320*180 + 2*160*90)*2 =
    // 172800 bytes.
    QByteArray bytes;
    // Writes the low byte first, since the "le" pixel format is little-endian.
    const auto put = [&bytes](uint16_t v) {
        bytes.append(char(v & 0xff));
        bytes.append(char(v >> 8));
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            put(uint16_t(codes[Column(x)]));
    // 512 is the middle of the 10-bit range, so chroma stays neutral and the columns stay grey.
    for (int plane = 0; plane < 2; ++plane)
        for (int i = 0; i < kWidth / 2 * kHeight / 2; ++i)
            put(512);
    return bytes;
}

// A DVD subtitle unit showing a solid rectangle of palette colour 1 for seconds: the picture in
// two fields of run-length lines (each line one code: colour 1 to the end of the line), then a
// control sequence that shows it and one that hides it.
QByteArray SubpictureUnit(int x, int y, int width, int height, double seconds)
{
    // Writes two bytes, high byte first, which is the order the subtitle unit uses for its size
    // and offsets.
    const auto u16 = [](QByteArray& b, int v) {
        b.append(char((v >> 8) & 0xff));
        b.append(char(v & 0xff));
    };
    QByteArray lines;
    // Lines alternate between two fields, and an odd height gives the top field the extra line. A
    // height of 20 gives 10 and 10.
    const int topLines = (height + 1) / 2, bottomLines = height / 2;
    for (int i = 0; i < topLines + bottomLines; ++i)
        lines.append("\x00\x01", 2);
    // The lines follow the 4-byte header of size and control offset. For a height of 20 they take
    // 40 bytes, so showAt is 44.
    const int showAt = 4 + int(lines.size());
    QByteArray show;
    show.append("\x03\x00\x10", 3); // colours: background 0, pattern 1
    show.append("\x04\x00\xf0", 3); // pattern opaque, background clear
    // Command 05 packs the first and last column into three bytes as two 12-bit values, then the
    // rows the same way. For x 100 and width 120, x2 is 219 and the bytes are 0x06, 0x40, 0xdb.
    const int x2 = x + width - 1, y2 = y + height - 1;
    show.append(char(0x05));
    show.append(char(x >> 4));
    show.append(char(((x & 15) << 4) | (x2 >> 8)));
    show.append(char(x2 & 0xff));
    show.append(char(y >> 4));
    show.append(char(((y & 15) << 4) | (y2 >> 8)));
    show.append(char(y2 & 0xff));
    // Command 06 gives where each field's lines start. The top field is at byte 4, and because
    // each line is two bytes the bottom field is at 4 + 2*topLines.
    show.append(char(0x06));
    u16(show, 4);
    u16(show, 4 + topLines * 2);
    // 01 starts the display and ff ends this control sequence.
    show.append("\x01\xff", 2);
    // The show sequence starts at showAt with its own 4 bytes of delay and next offset, so the
    // hide sequence begins right after that header and the show commands.
    const int hideAt = showAt + 4 + int(show.size());
    QByteArray unit;
    // The first two bytes stay zero until the unit is whole, then hold its total length.
    u16(unit, 0); // size, set below
    u16(unit, showAt);
    unit += lines;
    // The show sequence: no delay, then a link on to the hide sequence.
    u16(unit, 0);
    u16(unit, hideAt);
    unit += show;
    // The delay counts units of 1024/90000 s. For example, 0.6 s gives 0.6*90000/1024 = 52.7,
    // which rounds to 53.
    u16(unit, int(std::lround(seconds * 90000 / 1024)));
    // The hide sequence links to its own offset, which marks it as the last one.
    u16(unit, hideAt);
    unit.append("\x02\xff", 2);
    unit[0] = char(unit.size() >> 8);
    unit[1] = char(unit.size() & 0xff);
    return unit;
}

// One 2048-byte programme stream pack carrying a subtitle unit at a time (90 kHz clock).
QByteArray SubtitlePack(int64_t pts, const QByteArray& unit)
{
    // The same fixed 14-byte pack header opens every pack. Only the PES timestamp below differs
    // between packs.
    QByteArray pack("\x00\x00\x01\xba\x44\x00\x04\x00\x04\x01\x01\x89\xc3\xf8", 14);
    // PES header flags saying that only a presentation time follows, in 5 header bytes.
    QByteArray data("\x81\x80\x05", 3);
    // The 33-bit pts is spread over five bytes as bits 32-30, 29-15 and 14-0, each group followed
    // by a marker bit set to 1.
    data.append(char(0x21 | ((pts >> 29) & 0x0e)));
    data.append(char((pts >> 22) & 0xff));
    data.append(char(0x01 | ((pts >> 14) & 0xfe)));
    data.append(char((pts >> 7) & 0xff));
    data.append(char(0x01 | ((pts << 1) & 0xfe)));
    data.append(char(0x20)); // the first subtitle sub-stream
    data += unit;
    // A private stream 1 packet, with a 16-bit length of everything after the length field.
    pack.append("\x00\x00\x01\xbd", 4);
    pack.append(char(data.size() >> 8));
    pack.append(char(data.size() & 0xff));
    pack += data;
    // A padding packet fills the pack to exactly 2048 bytes, and the 6 bytes are its own start
    // code and length. The unit has to leave room for those 6 bytes. That fixed size is why the
    // second pack starts at filepos 0x800 in the index.
    const int padding = 2048 - int(pack.size()) - 6;
    pack.append("\x00\x00\x01\xbe", 4);
    pack.append(char(padding >> 8));
    pack.append(char(padding & 0xff));
    pack.append(QByteArray(padding, char(0xff)));
    return pack;
}

// Truncates any existing file. Returns true only when the file opened and every byte was written.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// A readable name for each source. "?" comes back only for a value outside the enum.
const char* Name(TSource source)
{
    switch (source) {
    case TSource::soTurned90: return "phone clip turned 90";
    case TSource::soTurned180: return "phone clip turned 180";
    case TSource::soTurned270: return "phone clip turned 270";
    case TSource::soHdr10: return "HDR10 (PQ) HEVC clip";
    case TSource::soHlg: return "HLG HEVC clip";
    case TSource::soTenBit: return "10-bit H.264 clip";
    case TSource::soFourTwoTwo: return "4:2:2 H.264 clip";
    case TSource::soDvdWide: return "16:9 NTSC DVD";
    case TSource::soDvdNarrow: return "4:3 NTSC DVD";
    case TSource::soCoverMp3: return "MP3 with cover";
    case TSource::soChapters: return "MKV with chapters";
    case TSource::soTracks: return "MKV with two sound tracks and subtitles";
    }
    return "?";
}

// The ST 2084 inverse EOTF on nits/10000, scaled into the limited range 64..940 (876 steps). 10000
// nits gives a ratio of 1 and code 940. 100 nits gives y near 0.480 and a signal near 0.508, so
// the code is 509.
int PqCode(double nits)
{
    const double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128;
    const double c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
    const double y = std::pow(nits / 10000, m1);
    return int(std::lround(64 + 876 * std::pow((c1 + c2 * y) / (1 + c3 * y), m2)));
}

int HlgCode(double nits)
{
    // The scene light that a 1000-nit display shows at nits, then the HLG curve.
    const double e = std::pow(nits / 1000, 1 / 1.2);
    // Only a is a free constant; b and c follow from it, so the two segments of the curve meet at
    // e = 1/12.
    const double a = 0.17883277, b = 1 - 4 * a, c = 0.5 - a * std::log(4 * a);
    // A square-root segment for low light and a logarithmic one above it.
    const double v = e <= 1.0 / 12 ? std::sqrt(3 * e) : a * std::log(12 * e - b) + c;
    return int(std::lround(64 + 876 * v));
}

TRealFiles::TRealFiles(QString folder)
    : m_folder(std::move(folder))
{
}

// Every made file, helper file and temporary input lives in the one folder.
QString TRealFiles::File(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

// A program that does not start, does not finish within 30 s, or exits non-zero ends the check and
// is named on its own. The encoders are all checked, and every missing one is listed.
QString TRealFiles::Missing()
{
    QProcess probe;
    probe.start("ffprobe", {"-version"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return "the ffprobe program";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-encoders"});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return "the ffmpeg program";
    const QString encoders = QString::fromUtf8(ffmpeg.readAllStandardOutput());
    QStringList missing;
    // The spaces around the name keep a longer encoder name that contains it, such as one
    // beginning "aac_", from counting as a match.
    for (const char* encoder : {"libx264", "libx265", "aac", "ac3", "libmp3lame", "mjpeg", "mpeg2video", "subrip"})
        if (!encoders.contains(QStringLiteral(" %1 ").arg(encoder)))
            missing << QStringLiteral("the %1 encoder").arg(encoder);
    return missing.join(", ");
}

// Repeated calls return the cached path without running ffmpeg again.
QString TRealFiles::Path(TSource source)
{
    if (const auto it = m_made.find(source); it != m_made.end())
        return it->second;
    static const std::map<TSource, const char*> files = {
        {TSource::soTurned90, "turned90.mp4"},    {TSource::soTurned180, "turned180.mp4"},
        {TSource::soTurned270, "turned270.mp4"},  {TSource::soHdr10, "hdr10.mp4"},
        {TSource::soHlg, "hlg.mkv"},              {TSource::soTenBit, "tenbit.mp4"},
        {TSource::soFourTwoTwo, "422.mp4"},       {TSource::soDvdWide, "dvd-wide.mpg"},
        {TSource::soDvdNarrow, "dvd-narrow.mpg"}, {TSource::soCoverMp3, "cover.mp3"},
        {TSource::soChapters, "chapters.mkv"},    {TSource::soTracks, "tracks.mkv"},
    };
    // files.at throws for a source without a file name, so a new TSource also needs an entry here.
    const QString path = File(files.at(source));
    // A failed source is not cached, so the next call tries again. Error keeps the reason from the
    // last failure.
    if (!Make(source, path))
        return {};
    m_made[source] = path;
    return path;
}

bool TRealFiles::Fail(const QString& error)
{
    m_error = error;
    return false;
}

// Each prepend puts its argument first, so the command starts "-v error -y": only errors go to
// stderr, and existing outputs are overwritten without a prompt.
bool TRealFiles::Ffmpeg(QStringList args)
{
    args.prepend("-y");
    args.prepend("error");
    args.prepend("-v");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    // A timeout of two minutes, a crash or a non-zero exit all fail. The error keeps the full
    // command and ffmpeg's stderr.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        return Fail(QStringLiteral("ffmpeg %1: %2")
                        .arg(args.join(' '), QString::fromUtf8(ffmpeg.readAllStandardError())));
    }
    return true;
}

bool TRealFiles::Make(TSource source, const QString& path)
{
    const QString size = QStringLiteral("%1x%2").arg(kWidth).arg(kHeight);
    // Black, mid grey and white columns for the SDR pixel-format clips.
    const QString columns = QStringLiteral("color=c=0x808080:s=%1:r=25:d=%2,"
                                           "drawbox=x=0:y=0:w=%3:h=%4:color=black:t=fill,"
                                           "drawbox=x=%5:y=0:w=%3:h=%4:color=white:t=fill")
                                .arg(size).arg(kSeconds).arg(kWidth / 3 + 1).arg(kHeight).arg(kWidth * 2 / 3);
    switch (source) {
    case TSource::soTurned90: return MakeTurned(90, path);
    case TSource::soTurned180: return MakeTurned(180, path);
    case TSource::soTurned270: return MakeTurned(270, path);
    case TSource::soHdr10: return MakeHdr(false, path);
    case TSource::soHlg: return MakeHdr(true, path);
    case TSource::soTenBit:
        // The format filter gives the encoder 10-bit input for high10. The colour options tag the
        // stream so a reader reports BT.709 and limited range.
        return Ffmpeg(Lavfi(columns + ",format=yuv420p10le") + Tone(440)
                      + QStringList{"-c:v", "libx264", "-preset", "veryfast", "-profile:v", "high10", "-pix_fmt",
                                    "yuv420p10le", "-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace",
                                    "bt709", "-color_range", "tv", "-c:a", "aac"}
                      + kExact + QStringList{path});
    case TSource::soFourTwoTwo:
        return Ffmpeg(Lavfi(columns + ",format=yuv422p") + Tone(440)
                      + QStringList{"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv422p", "-c:a", "aac"}
                      + kExact + QStringList{path});
    case TSource::soDvdWide: return MakeDvd(true, path);
    case TSource::soDvdNarrow: return MakeDvd(false, path);
    case TSource::soCoverMp3:
        // Input 0 is a 44.1 kHz tone and input 1 a red 64x64 picture. Only one video frame is
        // kept, and it is marked as the attached picture.
        return Ffmpeg(Tone(440, 44100) + Lavfi("color=c=red:s=64x64:d=1")
                      + QStringList{"-map", "0:a", "-map", "1:v", "-frames:v", "1", "-c:a", "libmp3lame", "-b:a",
                                    "64k", "-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-disposition:v",
                                    "attached_pic", "-metadata:s:v", "title=Album cover", "-metadata:s:v",
                                    "comment=Cover (front)", "-id3v2_version", "3"}
                      + kExact + QStringList{path});
    case TSource::soChapters: {
        // An ffmetadata file. Its global title and creation_time become container tags through
        // "-map_metadata".
        QString meta = QStringLiteral(";FFMETADATA1\ntitle=%1\ncreation_time=%2.000000Z\n").arg(kTitle, kCreationTime);
        const char* titles[] = {"Arrival", "Beach", "Home"};
        // Each chapter ends where the next starts and the last ends at kSeconds. In milliseconds
        // they are 0-700, 700-1400 and 1400-2000.
        for (int i = 0; i < 3; ++i)
            meta += QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=%3\n")
                        .arg(std::lround(kChapterStarts[i] * 1000))
                        .arg(i < 2 ? std::lround(kChapterStarts[i + 1] * 1000) : std::lround(kSeconds * 1000))
                        .arg(titles[i]);
        if (!WriteFile(File("chapters.txt"), meta.toUtf8()))
            return Fail("cannot write the chapter list");
        // The inputs are 0 the test pattern, 1 the tone and 2 the metadata file, which supplies
        // both the tags and the chapters.
        return Ffmpeg(Lavfi(QStringLiteral("testsrc2=s=%1:r=25:d=%2").arg(size).arg(kSeconds)) + Tone(440)
                      + QStringList{"-i", File("chapters.txt"), "-map", "0:v", "-map", "1:a", "-map_metadata", "2",
                                    "-map_chapters", "2", "-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac"}
                      + kExact + QStringList{path});
    }
    case TSource::soTracks: return MakeTracks(path);
    }
    // Reached only for a value that no case covers.
    return false;
}

bool TRealFiles::MakeTurned(int degrees, const QString& path)
{
    // The upright picture, then turned the other way for storing: a player turns it back by
    // the display matrix.
    const bool sideways = degrees != 180;
    // The upright picture is 180x320 for 90 and 270, and 320x180 for 180.
    const int w = sideways ? kHeight : kWidth, h = sideways ? kWidth : kHeight;
    // The band height is 80 rows when upright 320 high, and 45 rows for the 180 clip.
    const int band = int(h * kBandHeight);
    // Each filter is the opposite of the turn the display matrix asks for, so a player that
    // applies the matrix shows the upright picture.
    const QString turn = degrees == 90 ? "transpose=cclock" : degrees == 270 ? "transpose=clock" : "hflip,vflip";
    // The 0x505050 body, white left band and 0xB0B0B0 right band match kBody, kBandWhite and
    // kBandLight.
    const QString graph = QStringLiteral("color=c=0x505050:s=%1x%2:r=25:d=%3,"
                                         "drawbox=x=0:y=0:w=%4:h=%5:color=white:t=fill,"
                                         "drawbox=x=%4:y=0:w=%4:h=%5:color=0xB0B0B0:t=fill,%6")
                              .arg(w).arg(h).arg(kSeconds).arg(w / 2).arg(band).arg(turn);
    // First the stored picture is encoded. A second, copying pass then adds the rotation, since
    // the rotate value only reaches the matrix when copying.
    const QString stored = File(QStringLiteral("turned%1-stored.mp4").arg(degrees));
    if (!Ffmpeg(Lavfi(graph) + Tone(440, 44100)
                + QStringList{"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac"} + kExact
                + QStringList{stored}))
        return false;
    // This program's "rotate" value is the anticlockwise turn it writes into the matrix (only
    // when copying the stream).
    return Ffmpeg({"-i", stored, "-map", "0", "-c", "copy", "-metadata:s:v:0",
                   QStringLiteral("rotate=%1").arg((360 - degrees) % 360), "-fflags", "+bitexact", path});
}

bool TRealFiles::MakeHdr(bool hlg, const QString& path)
{
    // Code 64 is limited-range black, followed by the codes for 100 and 1000 nits under the chosen
    // curve.
    const int codes[3] = {64, hlg ? HlgCode(100) : PqCode(100), hlg ? HlgCode(1000) : PqCode(1000)};
    const QString picture = File(hlg ? "hlg.yuv" : "pq.yuv");
    if (!WriteFile(picture, ColumnsPicture(codes)))
        return Fail("cannot write " + picture);
    const QString transfer = hlg ? "arib-std-b67" : "smpte2084";
    // These parameters put the colour description into the HEVC bitstream itself. HDR10 also adds
    // mastering display and content light level values.
    QString params = QStringLiteral("log-level=error:colorprim=bt2020:transfer=%1:colormatrix=bt2020nc:range=limited")
                         .arg(transfer);
    if (!hlg)
        params += ":hdr10=1:master-display=G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)L(10000000,1)"
                  ":max-cll=1000,400";
    // The one raw picture is read 1 + 49 times, giving 50 frames, which is two seconds at 25
    // frames a second.
    QStringList args{"-f", "rawvideo", "-pix_fmt", "yuv420p10le", "-s",
                     QStringLiteral("%1x%2").arg(kWidth).arg(kHeight),
                     "-framerate", "25", "-stream_loop", QString::number(int(kSeconds * 25) - 1), "-i", picture};
    args += Tone(440);
    args += {"-map", "0:v", "-map", "1:a", "-c:v", "libx265", "-preset", "ultrafast", "-x265-params", params,
             "-pix_fmt", "yuv420p10le", "-color_primaries", "bt2020", "-color_trc", transfer, "-colorspace",
             "bt2020nc", "-color_range", "tv", "-c:a", "aac"};
    if (!hlg)
        args += {"-tag:v", "hvc1"};
    return Ffmpeg(args + kExact + QStringList{path});
}

bool TRealFiles::MakeDvd(bool wide, const QString& path)
{
    // The 0xB4B4B4 grey matches kDvdGrey. "-target ntsc-dvd" sets the MPEG-2 programme stream, and
    // "-aspect" only flags the display shape of the 720x480 picture.
    return Ffmpeg(Lavfi(QStringLiteral("color=c=0xB4B4B4:s=720x480:r=30000/1001:d=%1").arg(kSeconds)) + Tone(440)
                  + QStringList{"-target", "ntsc-dvd", "-aspect", wide ? "16:9" : "4:3", "-b:v", "3000k", "-c:a",
                                "ac3", "-b:a", "192k"}
                  + kExact + QStringList{path});
}

bool TRealFiles::MakeTracks(const QString& path)
{
    const QString srt = File("tracks.srt");
    // Two text cues: 0.2-0.9 s and 1.0-1.8 s.
    if (!WriteFile(srt, "1\n00:00:00,200 --> 00:00:00,900\nHello there\n\n2\n00:00:01,000 --> 00:00:01,800\nGoodbye\n"))
        return Fail("cannot write " + srt);
    // Bitmap subtitles as a disc rip keeps them: an index naming the picture size, palette and
    // where each unit lies in the programme stream beside it.
    const QString idx = File("tracks.idx");
    // One unit at 0.2 s (18000 ticks) and one at 1.0 s (90000 ticks), each shown for 0.6 s. Each
    // sits in its own 2048-byte pack, at file offsets 0 and 0x800.
    const QByteArray sub = SubtitlePack(int64_t(0.2 * 90000), SubpictureUnit(100, 140, 120, 20, 0.6))
        + SubtitlePack(int64_t(1.0 * 90000), SubpictureUnit(120, 140, 80, 20, 0.6));
    // The first line has to stay exactly as written for the index to be read as a VobSub index.
    QByteArray index = "# VobSub index file, v7 (do not modify this line!)\n";
    index += QStringLiteral("size: %1x%2\n").arg(kWidth).arg(kHeight).toUtf8();
    // Sixteen palette entries. SubpictureUnit draws with entry 1, so its rectangles are white.
    index += "palette: 000000, ffffff, 808080";
    for (int i = 3; i < 16; ++i)
        index += ", 000000";
    // The filepos values are hexadecimal byte offsets into tracks.sub and match the two packs
    // above.
    index += "\nid: en, index: 0\n"
             "timestamp: 00:00:00:200, filepos: 000000000\n"
             "timestamp: 00:00:01:000, filepos: 000000800\n";
    if (!WriteFile(File("tracks.sub"), sub) || !WriteFile(idx, index))
        return Fail("cannot write the subtitle index");
    // The inputs are 0 the pattern, 1 the English tone, 2 the German tone, 3 the SRT and 4 the
    // index. The text subtitles are re-encoded and the bitmaps copied. The German track is the
    // only default audio, and neither subtitle is a default.
    return Ffmpeg(Lavfi(QStringLiteral("testsrc2=s=%1x%2:r=25:d=%3").arg(kWidth).arg(kHeight).arg(kSeconds))
                  + Tone(kEnglishHz) + Tone(kGermanHz)
                  + QStringList{"-i", srt, "-i", idx, "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3:s",
                                "-map", "4:s", "-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac", "-c:s:0",
                                "subrip", "-c:s:1", "copy", "-metadata:s:a:0", "language=eng", "-metadata:s:a:1",
                                "language=ger", "-metadata:s:s:0", "language=eng", "-metadata:s:s:1", "language=eng",
                                "-disposition:v:0", "default", "-disposition:a:0", "0", "-disposition:a:1",
                                "default", "-disposition:s:0", "0", "-disposition:s:1", "0"}
                  + kExact + QStringList{path});
}

} // namespace realfiles
