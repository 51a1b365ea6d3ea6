// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "profiles/OptionRules.h"

#include "profiles/ProfileFile.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>
#include <utility>

// The message always reads "'text' is not a valid integer value", with the offending text quoted.
TConversionError::TConversionError(const QString& text)
    : std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString())
{
}

bool IsWholeNumber(const QString& text)
{
    // Optional sign, then digits only: "+5" and "-12" match, "5.0", " 5" and "" do not.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return false;
    bool ok = false;
    // The conversion rejects what the pattern allows but int cannot hold, such as "99999999999".
    text.toInt(&ok, 10);
    return ok;
}

bool IsDecimalNumber(const QString& text)
{
    // Accepts "1.", ".5", "-2.5e3"; rejects "", ".", "e3" and any space.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

int ToInteger(const QString& text)
{
    // Same test as IsWholeNumber, so the toInt below cannot overflow.
    if (!IsWholeNumber(text))
        throw TConversionError(text);
    return text.toInt();
}

namespace {

// A side of a frame size: digits only, within int.
std::optional<int> FrameSide(const QString& text)
{
    // No sign is allowed in a frame side, unlike IsWholeNumber.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int EvenSide(int value)
{
    // Clearing the low bit rounds down to even: 641 becomes 640; 1 and 0 become 0, which is then
    // replaced by 2.
    const int even = value & ~1;
    return even == 0 ? 2 : even;
}

} // namespace

TFrameSizeCheck CheckFrameSizeText(const QString& text)
{
    TFrameSizeCheck check;
    // Matches the as-source key anywhere in the text, in any letter case.
    if (text.toLower().contains(profilekeys::kAsSource)) {
        check.Verdict = TFrameSizeVerdict::fvAsSource;
        return check;
    }
    // Only a lowercase 'x' separates the sides; "1920X1080" has none and returns the check as
    // constructed.
    const qsizetype x = text.lastIndexOf(u'x');
    if (x < 0)
        return check;
    // Splitting at the last 'x' puts any earlier 'x' in the width, which FrameSide then rejects.
    const auto w = FrameSide(text.left(x));
    const auto h = FrameSide(text.mid(x + 1));
    if (!w || !h)
        return check;
    // Both sides even and non-zero: "1920x1080" is valid.
    if (*w % 2 == 0 && *h % 2 == 0 && *w != 0 && *h != 0) {
        check.Verdict = TFrameSizeVerdict::fvValid;
        return check;
    }
    check.Verdict = TFrameSizeVerdict::fvCorrected;
    // Example: "641x0" becomes "640x2", and "1x1" becomes "2x2".
    check.Corrected = QStringLiteral("%1x%2").arg(EvenSide(*w)).arg(EvenSide(*h));
    return check;
}

namespace {

template <size_t N>
std::optional<QString> Lookup(const std::array<std::pair<const char*, const char*>, N>& table,
                              const QString& entry)
{
    // Entries are lowercased before comparison, so "H264" and "h264" both find the same row; the
    // first matching row wins.
    const QString key = entry.toLower();
    for (const auto& [name, encoder] : table)
        if (key == QLatin1String(name))
            return QString::fromLatin1(encoder);
    return std::nullopt;
}

// Left: the list entry in lowercase; right: the encoder name stored as the value.
constexpr std::array<std::pair<const char*, const char*>, 30> kVideoEncoders{{
    {"mpeg-4", "mpeg4"},   {"3gp", "3gp"},         {"3g2", "3g2"},
    {"xvid", "libxvid"},   {"mov", "mov"},         {"wmv1", "wmv1"},
    {"wmv2", "wmv2"},      {"wmv3", "wmv3"},       {"flv", "flv"},
    {"swf", "swf"},        {"msmpeg4", "msmpeg4"}, {"msmpeg4v1", "msmpeg4v1"},
    {"msmpeg4v2", "msmpeg4v2"}, {"mpeg1video", "mpeg1video"}, {"mpeg2video", "mpeg2video"},
    {"h263", "h263"},      {"h263p", "h263p"},     {"rawvideo", "rawvideo"},
    {"rv10", "rv10"},      {"rv20", "rv20"},       {"dvvideo", "dvvideo"},
    {"huffyuv", "huffyuv"}, {"ljpeg", "ljpeg"},    {"mjpeg", "mjpeg"},
    {"svq1", "svq1"},      {"zlib", "zlib"},       {"h264", "libx264"},
    // The modern formats' encoders.
    {"h265", "libx265"},   {"vp9", "libvpx-vp9"},  {"av1", "libsvtav1"},
}};

constexpr std::array<std::pair<const char*, const char*>, 16> kAudioEncoders{{
    {"mp3", "libmp3lame"},   {"ogg", "vorbis"},         {"mp2", "mp2"},
    {"aac", "libfaac"},      {"ac-3", "ac3"},           {"flac", "libflac"},
    {"amr_nb", "libopencore_amrnb"}, {"pcm_s16", "pcm_s16le"}, {"pcm_u16", "pcm_u16le"},
    {"pcm_alaw", "pcm_alaw"}, {"pcm_mulaw", "pcm_mulaw"}, {"adpcm_ms", "adpcm_ms"},
    {"adpcm_ima_wav", "adpcm_ima_wav"}, {"wma1", "wmav1"}, {"wma2", "wmav2"},
    {"opus", "libopus"},
}};

} // namespace

std::optional<QString> MapVideoEncoder(const QString& entry)
{
    return Lookup(kVideoEncoders, entry);
}

std::optional<QString> MapAudioEncoder(const QString& entry)
{
    return Lookup(kAudioEncoders, entry);
}

std::optional<QString> MapChannel(const QString& entry)
{
    // Unlike the encoder lookups, channel entries are compared case-sensitively.
    if (entry == profilekeys::kAsSource)
        return entry;
    if (entry == QLatin1String("mono 1 channel"))
        return QStringLiteral("1");
    if (entry == QLatin1String("stereo 2 channels"))
        return QStringLiteral("2");
    // Any other entry gives nullopt, so StorePick writes only the index.
    return std::nullopt;
}

std::optional<QString> MapVolume(const QString& entry)
{
    // The last character is dropped before conversion: "150%" gives 150, and "" or a non-number
    // throws TConversionError.
    const int percent = ToInteger(entry.left(entry.size() - 1));
    static constexpr std::array<int, 12> kSteps{25, 50, 75, 100, 125, 150, 175, 200, 250, 300, 350, 400};
    for (int step : kSteps)
        if (percent == step)
            return QString::number(percent * 256 / 100);
    return std::nullopt;
}

std::optional<QString> ZoomValue(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("full");
    case 1:
        return QStringLiteral("lbox");
    case 2:
        return QStringLiteral("pan");
    default:
        // Any index outside 0..2, -1 included, has no value.
        return std::nullopt;
    }
}

int ZoomIndex(const QString& value)
{
    if (value == QLatin1String("full"))
        return 0;
    if (value == QLatin1String("lbox"))
        return 1;
    if (value == QLatin1String("pan"))
        return 2;
    // "center" maps to 3, which the three-entry zoom lists have no entry for, so SelectIndex
    // selects nothing.
    if (value == QLatin1String("center"))
        return 3;
    return -1;
}

QStringList InitialZoomEntries()
{
    // The captions shown before any profile is loaded.
    return {QCoreApplication::translate("OptionRules", "Full screen"), QCoreApplication::translate("OptionRules", "Letterbox"),
            QCoreApplication::translate("OptionRules", "Pan and Scan")};
}

QStringList LoadedZoomEntries()
{
    // The captions a loaded profile shows; they differ from the initial set in letter case and
    // spacing.
    return {QCoreApplication::translate("OptionRules", "Full Screen"), QCoreApplication::translate("OptionRules", "Letter Box"),
            QCoreApplication::translate("OptionRules", "Pan and Scan")};
}
