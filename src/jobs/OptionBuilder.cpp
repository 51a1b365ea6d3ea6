// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/OptionBuilder.h"

#include "core/IniFile.h"
#include "platform/Dialogs.h"
#include "jobs/SizeTarget.h"
#include "profiles/OptionRules.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace {

const QString kAsSource = QStringLiteral("as source");

// Rounding of the size arithmetic: to the nearest integer, halves to even.
int RoundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

const QStringList kNamedVideoEncoders = {
    "mpeg4", "libxvid", "mpeg1video", "mpeg2video", "msmpeg4", "msmpeg4v1", "msmpeg4v2", "huffyuv",
    "dvvideo", "rawvideo", "h263p", "h263", "rv10", "rv20", "ljpeg", "mjpeg", "svq1", "zlib", "wmv1",
    "wmv2", "libx264", "libx265", "libvpx-vp9", "libsvtav1",
};

// Encoders that keep the source's pictures as they are (lossless or raw); every other one gets
// 8-bit 4:2:0 pictures, the only kind every device decoder plays (a 10-bit or 4:2:2 source
// would otherwise give a High 10 or 4:2:2 stream that no phone or player takes).
const QStringList kPictureKeepingEncoders = {"huffyuv", "rawvideo", "ljpeg", "zlib"};

// Settings of the modern formats' video encoders: speeds that keep a 720p job within about
// three times the H.264 profile's time on a two-core machine (the encoders' own defaults
// take far longer).
struct TVideoEncoderSettings {
    const char* Encoder;
    const char* Lines;
};
constexpr TVideoEncoderSettings kModernVideoEncoders[] = {
    // The encoder prints its own information lines unless told not to.
    {"libx265", "preset=fast\nx265-params=log-level=error"},
    {"libvpx-vp9", "deadline=good\ncpu-used=5\nrow-mt=1"},
    {"libsvtav1", "preset=7"},
};

// The sample rates Opus codes; any other rate is coded at the first, full-band one.
constexpr int kOpusSampleRates[] = {48000, 24000, 16000, 12000, 8000};

// Lossless sound: a bit rate means nothing to it.
bool IsLosslessAudio(const QString& encoder)
{
    return encoder == QLatin1String("libflac") || encoder == QLatin1String("flac");
}

void AppendLines(std::string& lines, const std::string& more)
{
    lines = lines.empty() ? more : lines + "\n" + more;
}

const QStringList kContainers = {"ipod", "3gp", "3g2", "avi", "psp", "mov", "vcd", "flv", "mpegts", "vob"};

int64_t Gcd(int64_t a, int64_t b)
{
    while (b != 0) {
        const int64_t t = a % b;
        a = b;
        b = t;
    }
    return a < 0 ? -a : a;
}

// "a:b" in lowest terms.
std::string RatioText(int64_t a, int64_t b)
{
    const int64_t g = Gcd(a, b);
    return g > 0 ? std::to_string(a / g) + ":" + std::to_string(b / g) : "0:1";
}

int EvenDown(int value)
{
    return value / 2 * 2;
}

} // namespace

TOptionBuilder::TOptionBuilder(TProfileValues values, const TIniFile& profiles, TMessageBoxes& messages,
                               QWidget* parent)
    : m_values(std::move(values))
    , m_profiles(profiles)
    , m_messages(messages)
    , m_parent(parent)
{
}

void TOptionBuilder::BuildInputOptions(TInputOptions& in) const
{
    if (Para(QStringLiteral("paraVideoEncoder"), QString()).trimmed().isEmpty())
        in.ExtOptions = "vn=1";
}

QString TOptionBuilder::Para(const QString& key, const QString& def) const
{
    return m_values.Value(key, def);
}

namespace {

struct TDiscTarget {
    const char* Format;
    int Type, Norm;
    const char* WideSize; // the size that makes the picture 16:9
    int WideMinWidth;     // frames at least this wide may be flagged 16:9; 0: never
};

const TDiscTarget* DiscTargetOf(const QString& formatLower)
{
    static const TDiscTarget targets[] = {
        {"ntsc-dvd", 3, 2, "720x480", 704}, {"pal-dvd", 3, 1, "720x576", 704}, {"ntsc-vcd", 1, 2, nullptr, 0},
        {"pal-vcd", 1, 1, nullptr, 0},      {"ntsc-svcd", 2, 2, nullptr, 480}, {"pal-svcd", 2, 1, nullptr, 480},
    };
    for (const TDiscTarget& t : targets)
        if (formatLower == QLatin1String(t.Format))
            return &t;
    return nullptr;
}

// Sound coded as plain samples, by its bits per sample; 0 for any other coding.
int PcmBitsOf(const QString& encoder)
{
    if (!encoder.startsWith(QLatin1String("pcm_")))
        return 0;
    if (encoder == QLatin1String("pcm_alaw") || encoder == QLatin1String("pcm_mulaw")
        || encoder.startsWith(QLatin1String("pcm_s8")) || encoder.startsWith(QLatin1String("pcm_u8")))
        return 8;
    if (encoder.contains(QLatin1String("24")))
        return 24;
    if (encoder.contains(QLatin1String("32")) || encoder.startsWith(QLatin1String("pcm_f32")))
        return 32;
    if (encoder.startsWith(QLatin1String("pcm_f64")))
        return 64;
    return 16;
}

} // namespace

std::optional<int64_t> SoundBitRate(const TOutputOptions& out, int sourceSampleRate, int sourceChannels)
{
    if (out.DisableAudio)
        return 0;
    const QString encoder = QString::fromStdString(out.AudioCodec);
    if (const int bits = PcmBitsOf(encoder)) {
        const int rate = out.AudioSampleRate > 0 ? out.AudioSampleRate : sourceSampleRate;
        const int channels = out.AudioChannels > 0 ? out.AudioChannels : sourceChannels;
        if (rate <= 0 || channels <= 0)
            return std::nullopt;
        return int64_t{bits} * rate * channels;
    }
    if (IsLosslessAudio(encoder) || out.AudioBitrate <= 0)
        return std::nullopt;
    return out.AudioBitrate;
}

bool KeepsVideoBitRate(const QString& encoder)
{
    // Lossless and raw pictures, and DV's fixed frames, take no bit rate.
    return !kPictureKeepingEncoders.contains(encoder) && encoder != QLatin1String("dvvideo");
}

void TOptionBuilder::BuildRates(int profileCode, const TSourcePicture& source, TOutputOptions& out)
{
    const QString section = QStringLiteral("formatInfo%1").arg(profileCode);
    if (section != m_section || m_format.isNull()) {
        m_section = section;
        m_format = m_profiles.ReadString(m_section, QStringLiteral("Format"), QStringLiteral("null"));
        m_fileExt = m_profiles.ReadString(m_section, QStringLiteral("FileExt"), QStringLiteral("mp4"));
    }
    const QString format = m_format;
    const QString formatLower = format.toLower();
    const QString size = Para(QStringLiteral("paraVideoSize"), QStringLiteral("null"));

    if (const TDiscTarget* disc = DiscTargetOf(formatLower)) {
        out.TargetType = disc->Type;
        out.NormType = disc->Norm;
        out.FrameAspectRatio = disc->WideSize && size == QLatin1String(disc->WideSize) ? "16:9" : "4:3";
    }

    const QString videoEncoder = Para(QStringLiteral("paraVideoEncoder"), QString());
    if (videoEncoder.trimmed().isEmpty()) {
        BuildAudio(out, true);
        out.DisableVideo = true;
        out.DisableSubtitle = true;
        return;
    }

    if (kNamedVideoEncoders.contains(videoEncoder)) {
        out.VideoCodec = videoEncoder.toStdString();
        if (videoEncoder == QLatin1String("mpeg2video"))
            out.TargetType = 3;
        if (videoEncoder == QLatin1String("libx264")) {
            out.VideoPreset = formatLower == "psp" ? "libx264-psp"
                : formatLower == "ipod"            ? "libx264-ipod"
                : formatLower == "ps3"             ? "libx264-ps3"
                                                   : "libx264-mp4";
        }
    }

    // The sound first: a file size is shared out after the sound's rate is known.
    BuildAudio(out, false);
    if (source.VideoStreamCount < 1) {
        out.DisableVideo = true;
        return;
    }
    const QString bitRate = Para(QStringLiteral("paraVideoBitRate"), QStringLiteral("512"));
    if (bitRate != kAsSource && IsWholeNumber(bitRate)) {
        // In bits per second the value may pass what 32 bits hold; the engine takes no more.
        const qint64 bits = bitRate.toLongLong() * 1000;
        if (bits > 0)
            out.VideoBitrate = static_cast<int32_t>(std::min<qint64>(bits, INT32_MAX));
    } else {
        out.VideoBitrate = static_cast<int32_t>(std::min<int64_t>(source.VideoBitRate, INT32_MAX));
    }
    const QString rate = Para(QStringLiteral("paraFrameRate"), QStringLiteral("29.97"));
    if (rate != kAsSource && IsDecimalNumber(rate) && rate.toDouble() > 0)
        out.FrameRate = rate.toStdString();
    if (kContainers.contains(formatLower))
        out.FileFormat = format.toStdString();
}

TRateMode TOptionBuilder::RateMode() const
{
    return RateModeFromText(Para(kParaRateMode, QString()));
}

void TOptionBuilder::BuildJobOptions(const TlvFilesRecord& row, int profileCode, TOutputOptions& out,
                                     const TSourcePicture& source, TInputOptions& in)
{
    m_sizePlan.reset();
    BuildRates(profileCode, source, out);
    const QString videoEncoder = Para(QStringLiteral("paraVideoEncoder"), QString());
    if (videoEncoder.trimmed().isEmpty()) {
        BuildInputOptions(in);
        return;
    }
    if (source.VideoStreamCount >= 1) {
        const TDiscTarget* disc = DiscTargetOf(m_format.toLower());
        const QString size = Para(QStringLiteral("paraVideoSize"), QStringLiteral("null"));
        BuildRateMode(source, out);

        // The picture as it is shown: a turned one trades width and height (and its pixels'
        // shape); "as source" is its display size in square pixels, even for 4:2:0.
        const bool turned = source.Rotation == 90 || source.Rotation == 270;
        const int w = turned ? source.Height : source.Width, h = turned ? source.Width : source.Height;
        double sar = source.SampleAspect > 0 ? source.SampleAspect : 1.0;
        if (turned)
            sar = 1.0 / sar;
        int W = w, H = h;
        QString s = size;
        const int x = s.indexOf(u'x');
        if (s != kAsSource && x > 0 && x < s.size() - 1) {
            const QString left = s.left(x), right = s.mid(x + 1);
            W = IsWholeNumber(left) ? left.toInt() : w;
            H = IsWholeNumber(right) ? right.toInt() : h;
            if (QString::fromStdString(out.VideoCodec).toLower() == QLatin1String("h263")
                && !QStringLiteral("704x576,352x288,176x144,160x120,128x96").contains(s)) {
                if (W > 176 && W <= 352) {
                    W = 352;
                    H = 288;
                } else if (W > 352) {
                    W = 704;
                    H = 576;
                }
            }
        } else if (s != kAsSource) {
            const TMsgResult answer = m_messages.Show(
                m_parent, QCoreApplication::translate("TOptionBuilder", "Error output Video Size.Use the default size 320x240?"),
                QCoreApplication::translate("TOptionBuilder", "Warning"), TMsgButtons::mbYesNo, TMsgIcon::miQuestion);
            if (answer == TMsgResult::mrYes) {
                W = 320;
                H = 240;
            } else {
                s = kAsSource;
            }
        }
        if (s == kAsSource) {
            W = std::max(2, EvenDown(RoundEven(w * sar)));
            H = std::max(2, EvenDown(h));
        }
        // A disc's frame is shown at 4:3 or 16:9 whatever its size: the one nearer the
        // picture's own shape, where the disc allows it (the wide one on full-width frames).
        TPixelAspect par;
        if (disc != nullptr && W > 0 && H > 0) {
            const double cw = w - (row.CropSet() ? row.CropLeft + row.CropRight : 0);
            const double ch = h - (row.CropSet() ? row.CropTop + row.CropBottom : 0);
            const double shape = ch > 0 ? cw * sar / ch : 4.0 / 3.0;
            const bool wide = disc->WideMinWidth > 0 && W >= disc->WideMinWidth && shape > std::sqrt(4.0 / 3.0 * 16.0 / 9.0);
            const int64_t an = wide ? 16 : 4, ad = wide ? 9 : 3;
            const int64_t g = Gcd(an * H, ad * W);
            par = {an * H / g, ad * W / g};
            out.FrameAspectRatio = wide ? "16:9" : "4:3";
        }
        for (int32_t* crop : {&out.CropTop, &out.CropBottom, &out.CropLeft, &out.CropRight})
            if (*crop == -1)
                *crop = 0;
        BuildZoom(row, w, h, sar, W, H, par, out);
        if (!kPictureKeepingEncoders.contains(videoEncoder))
            AppendLines(out.ExtOptions, "pix_fmt=yuv420p");
        if (out.VideoCodec == "libx264")
            BuildH264Extras(out);
        else if (out.VideoBitrate > 0)
            // The library's default tolerance (4 Mbit) lets a short file miss a lower target
            // by far; one second's worth of the target keeps the average near it.
            out.VideoBitrateTolerance = out.VideoBitrate;
        for (const TVideoEncoderSettings& settings : kModernVideoEncoders)
            if (out.VideoCodec == settings.Encoder)
                AppendLines(out.ExtOptions, settings.Lines);
        // Players of MP4 and QuickTime files look for H.265 under the tag that keeps the
        // parameter sets in the file's header.
        const QString ext = m_fileExt.toLower();
        if (out.VideoCodec == "libx265" && (ext == "mp4" || ext == "mov" || ext == "m4v"))
            out.VideoTag = "hvc1";
    }
}

void TOptionBuilder::BuildRateMode(const TSourcePicture& source, TOutputOptions& out)
{
    m_sizePlan.reset();
    const TRateMode mode = RateMode();
    if (mode == TRateMode::rmBitRate)
        return;
    const QString encoder = QString::fromStdString(out.VideoCodec);
    if (mode == TRateMode::rmQuality) {
        const TQualityScale scale = QualityScaleOf(encoder);
        const int quality = std::clamp(m_values.Integer(kParaQuality, scale.Default), scale.Low, scale.High);
        out.VideoBitrate = -1;
        AppendLines(out.ExtOptions, QStringLiteral("%1=%2").arg(scale.Option).arg(quality).toStdString());
        // The VP9 encoder caps a quality at the library's default bit rate unless told none.
        if (encoder == QLatin1String("libvpx-vp9"))
            AppendLines(out.ExtOptions, "b=0");
        return;
    }
    const std::optional<int64_t> limit = ParseSizeText(Para(kParaTargetSize, QString()));
    if (!limit)
        throw TSizeRefusal(QCoreApplication::translate("OptionBuilder", "'%1' is not a file size (such as 25M or 4.7G)")
                               .arg(Para(kParaTargetSize, QString()))
                               .toStdString());
    const TSizeRequest request = SizeRequest(out, source, *limit);
    const TSizePlan plan = PlanSize(request);
    if (!plan.Possible)
        throw TSizeRefusal(plan.Refusal.toStdString());
    out.VideoBitrate = static_cast<int32_t>(std::min<int64_t>(plan.VideoBitRate, INT32_MAX));
    m_sizePlan = plan;
}

TSizeRequest TOptionBuilder::SizeRequest(const TOutputOptions& out, const TSourcePicture& source, int64_t limit) const
{
    TSizeRequest request;
    request.LimitBytes = limit;
    request.Duration = source.Duration;
    // Sound without a fixed rate counts at its worst case: lossless and plain samples at 16
    // bits, any other coding at the usual 128 kbit/s.
    const int channels = out.AudioChannels > 0 ? out.AudioChannels : 2;
    const int sampleRate = out.AudioSampleRate > 0 ? out.AudioSampleRate : 48000;
    const QString encoder = QString::fromStdString(out.AudioCodec);
    request.AudioBitRate = SoundBitRate(out).value_or(
        IsLosslessAudio(encoder) || PcmBitsOf(encoder) > 0 ? int64_t{16} * channels * sampleRate : 128000);
    // A source without sound writes none.
    if (source.AudioStreamCount == 0)
        request.AudioBitRate = 0;
    request.FrameRate = !out.FrameRate.empty() ? QString::fromStdString(out.FrameRate).toDouble()
        : source.FrameRate > 0                 ? source.FrameRate
                                               : 30.0;
    request.Container = m_fileExt;
    // The disc targets' encoders refuse a rate above the target's cap (their presets' maxrate),
    // and the VCD's one other than its constant rate.
    request.MaxVideoBitRate = out.TargetType == 1 ? 1150000 : out.TargetType == 2 ? 2516000 : out.TargetType == 3 ? 9000000 : 0;
    request.MinVideoBitRate = out.TargetType == 1 ? 1150000 : 0;
    // The AV1 encoder refuses to open above 100 Mbit/s.
    if (out.VideoCodec == "libsvtav1")
        request.MaxVideoBitRate = 100'000'000;
    return request;
}

void TOptionBuilder::BuildH264Extras(TOutputOptions& out) const
{
    // The encoder's extras of the profile, applied after its preset so that they win over the
    // preset's own level, coder and rate limits.
    auto positive = [this](const char* key) {
        const QString text = Para(QLatin1String(key), QString()).trimmed();
        return IsWholeNumber(text) && text.toLongLong() > 0 ? text.toLongLong() : 0LL;
    };
    // The encoder's own parameters take the level and coder: they reach only the H.264
    // encoder (a generic "profile" or "level" would reach the sound encoder too) and are
    // applied after its preset.
    QStringList params;
    if (const qint64 level = positive("paraLevel"))
        params << QStringLiteral("level=%1").arg(level);
    const QString coder = Para(QStringLiteral("paraCoder"), QString()).trimmed();
    if (IsWholeNumber(coder) && coder.toInt() >= 0) {
        // Without the arithmetic coder the stream is one that the simplest decoders play:
        // the baseline profile, which also leaves out B-frames, the 8x8 transform and
        // weighted prediction.
        if (coder.toInt() == 0)
            params << QStringLiteral("cabac=0") << QStringLiteral("bframes=0") << QStringLiteral("8x8dct=0")
                   << QStringLiteral("weightp=0");
        else
            params << QStringLiteral("cabac=1");
    }
    std::string lines;
    if (!params.isEmpty())
        lines = "x264-params=" + params.join(u':').toStdString();
    if (Para(QStringLiteral("paraBitExact"), QString()).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        lines += std::string(lines.empty() ? "" : "\n") + "flags=+bitexact";
    if (const qint64 gop = positive("paraGop"))
        out.GOPSize = static_cast<int32_t>(std::min<qint64>(gop, INT32_MAX));

    // A rate cap below the target would keep the target out of reach: raise the cap (and the
    // buffer with it) to 1.5 times the target when it is lower.
    if (out.VideoBitrate > 0) {
        const qint64 target = out.VideoBitrate;
        qint64 maxRate = positive("paraMaxBitrate") * 1000;
        qint64 bufSize = positive("paraBufferSize") * 1000;
        const qint64 floor = target * 3 / 2;
        if (maxRate < floor) {
            if (maxRate > 0 && bufSize > 0)
                bufSize = bufSize * floor / maxRate;
            maxRate = floor;
        }
        if (bufSize <= 0)
            bufSize = maxRate * 2;
        out.VideoMaxRate = static_cast<int32_t>(std::min<qint64>(maxRate, INT32_MAX));
        out.VideoBufSize = static_cast<int32_t>(std::min<qint64>(bufSize, INT32_MAX));
    }
    if (!lines.empty())
        AppendLines(out.ExtOptions, lines);
}

void TOptionBuilder::BuildZoom(const TlvFilesRecord& row, int w, int h, double sar, int W, int H, TPixelAspect par,
                              TOutputOptions& out) const
{
    const QString mode = row.ZoomMode;
    if (mode != "full" && mode != "lbox" && mode != "pan" && mode != "center")
        return;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) {
        // No usable size on either side: the picture keeps its own.
        out.FrameSize.clear();
        return;
    }
    const bool cropSet = row.CropSet();
    const int cw = cropSet ? w - row.CropLeft - row.CropRight : w;
    const int ch = cropSet ? h - row.CropTop - row.CropBottom : h;
    // Every fit is made by the shapes as shown: a source pixel is sar wide, an output pixel
    // par; fitW is the source's width counted in output pixels at the source's height.
    const double toOutput = sar * static_cast<double>(par.Den) / static_cast<double>(par.Num);
    const bool fitsCropped = mode == "lbox" && cropSet && cw > 0 && ch > 0;
    const double fitW = (fitsCropped ? cw : w) * toOutput;
    const double fitH = fitsCropped ? ch : h;
    const double rw = fitW / W;
    const double rh = fitH / H;
    const int barV = 2 * static_cast<int>((H - 2 * (RoundEven(fitH / rw) / 2)) / 4.0);
    const int barH = 2 * static_cast<int>((W - 2 * (RoundEven(fitW / rh) / 2)) / 4.0);
    auto sizeText = [](int a, int b, char sep) { return std::to_string(a) + sep + std::to_string(b); };
    // The shape of a picture of a x b output pixels.
    auto aspectText = [&par](int a, int b) {
        return par.Num == par.Den ? std::to_string(a) + ":" + std::to_string(b) : RatioText(a * par.Num, b * par.Den);
    };
    std::string filter;

    if (mode == "full") {
        if (cropSet) {
            out.CropTop = row.CropTop;
            out.CropBottom = row.CropBottom;
            out.CropLeft = row.CropLeft;
            out.CropRight = row.CropRight;
        }
        out.FrameSize = sizeText(W, H, 'x');
        out.FrameAspectRatio = aspectText(W, H);
    } else if (mode == "lbox") {
        int top = 0, left = 0;
        if (rw > rh)
            top = barV;
        else if (rw < rh)
            left = barH;
        const int iW = W - 2 * left, iH = H - 2 * top;
        out.FrameAspectRatio = aspectText(iW, iH);
        if (cropSet) {
            filter = "crop=" + std::to_string(row.CropLeft) + ":" + std::to_string(row.CropTop) + ":"
                + std::to_string(cw) + ":" + std::to_string(ch) + ",scale=" + sizeText(iW, iH, ':') + ",pad="
                + sizeText(W, H, ':') + ":" + sizeText(left, top, ':');
        } else {
            out.FrameSize = sizeText(iW, iH, 'x');
            filter = "pad=" + sizeText(W, H, ':') + ":" + sizeText(left, top, ':');
        }
    } else if (mode == "pan") {
        // Cut to the frame's own shape (4:3 for the 4:3 frames of most devices), half of
        // the excess from each side, on top of the row's crop.
        const double frameShape = static_cast<double>(W) * par.Num / (static_cast<double>(H) * par.Den);
        const double shape = cw * sar / ch;
        auto even = [](int c) { return (c / 2) * 2; };
        out.CropLeft = cropSet ? row.CropLeft : 0;
        out.CropRight = cropSet ? row.CropRight : 0;
        out.CropTop = cropSet ? row.CropTop : 0;
        out.CropBottom = cropSet ? row.CropBottom : 0;
        if (shape > frameShape) {
            const int c = even(RoundEven((cw - ch * frameShape / sar) / 2));
            out.CropLeft += c;
            out.CropRight += c;
        } else if (shape < frameShape) {
            const int c = even(RoundEven((ch - cw * sar / frameShape) / 2));
            out.CropTop += c;
            out.CropBottom += c;
        }
        out.FrameSize = sizeText(W, H, 'x');
        out.FrameAspectRatio = aspectText(W, H);
    } else { // center
        // The whole picture, fitted and centred between black bars in the output frame.
        char text[96];
        if (rw > rh) {
            out.FrameSize = sizeText(W, H - 2 * barV, 'x');
            out.FrameAspectRatio = aspectText(W, H);
            std::snprintf(text, sizeof text, "pad=%d:%d:%d:%d:black", W, H, 0, barV);
        } else if (rw < rh) {
            out.FrameSize = sizeText(W - 2 * barH, H, 'x');
            out.FrameAspectRatio = aspectText(W, H);
            std::snprintf(text, sizeof text, "pad=%d:%d:%d:%d:black", W, H, barH, 0);
        } else {
            out.FrameSize = sizeText(W, H, 'x');
            out.FrameAspectRatio = aspectText(W, H);
            std::snprintf(text, sizeof text, "pad=%d:%d:%d:%d:black", W, H, 0, 0);
        }
        filter = text;
    }
    // The output's pixels are of the frame's shape whatever the scaling did to them, so the
    // picture is shown as fitted.
    filter += (filter.empty() ? "" : ",") + std::string("setsar=") + std::to_string(par.Num) + "/"
        + std::to_string(par.Den);
    out.VideoFilters = out.VideoFilters.empty() ? filter : out.VideoFilters + "," + filter;
}

void TOptionBuilder::BuildAudio(TOutputOptions& out, bool audioOnly) const
{
    QString encoder = Para(QStringLiteral("paraAudioEncoder"), audioOnly ? QStringLiteral("libfaac") : QString());
    if (!audioOnly && encoder == QLatin1String("libamr_nb"))
        encoder = QStringLiteral("libopencore_amrnb");
    out.AudioCodec = encoder.toStdString();
    if (!audioOnly && encoder.trimmed().isEmpty())
        out.DisableAudio = true;

    const QString channels = Para(QStringLiteral("paraChannel"), QStringLiteral("2"));
    if (channels != kAsSource && IsWholeNumber(channels) && (!audioOnly || channels.toInt() > 0))
        out.AudioChannels = channels.toInt();
    // A missing volume keeps the sound as it is (256), not nearly silent.
    const QString volume = Para(QStringLiteral("paraVolume"), QStringLiteral("256"));
    if (volume != QLatin1String("256")) {
        if (!IsWholeNumber(volume))
            throw std::runtime_error(QStringLiteral("'%1' is not a valid volume (section %2, key paraVolume)")
                                         .arg(volume, m_section)
                                         .toStdString());
        out.AudioVolume = volume.toInt();
    }
    const QString rate = Para(QStringLiteral("paraSampleRate"), QStringLiteral("44100"));
    if (rate != kAsSource && IsWholeNumber(rate) && rate.toInt() > 0)
        out.AudioSampleRate = rate.toInt();
    if (encoder == QLatin1String("libopus")
        && std::find(std::begin(kOpusSampleRates), std::end(kOpusSampleRates), out.AudioSampleRate)
            == std::end(kOpusSampleRates))
        // The source's rate or one Opus does not code: the library would take the nearest,
        // coding 32000 Hz sound at 24000; full band is what the format is made for.
        out.AudioSampleRate = kOpusSampleRates[0];
    if (IsLosslessAudio(encoder))
        return;
    const QString bitRate = Para(QStringLiteral("paraAudioBitRate"), QStringLiteral("128"));
    if (bitRate != kAsSource && IsDecimalNumber(bitRate)) {
        const double bits = bitRate.toDouble() * 1000;
        if (bits > 0)
            out.AudioBitrate = static_cast<int32_t>(std::nearbyint(std::min<double>(bits, INT32_MAX)));
    }
}
