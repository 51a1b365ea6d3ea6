// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "profiles/RateModes.h"

#include "profiles/CatalogueEditions.h"
#include "profiles/ProfileValues.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// Trims and lower-cases the text before matching, so " Quality " gives rmQuality; the empty text,
// "bitrate" and any unknown word all give the bit rate mode.
TRateMode RateModeFromText(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("quality"))
        return TRateMode::rmQuality;
    if (t == QLatin1String("size"))
        return TRateMode::rmFileSize;
    return TRateMode::rmBitRate;
}

QString RateModeText(TRateMode mode)
{
    switch (mode) {
    case TRateMode::rmQuality:
        return QStringLiteral("quality");
    case TRateMode::rmFileSize:
        return QStringLiteral("size");
    case TRateMode::rmBitRate:
        // rmBitRate leaves the switch for the "bitrate" return below. Each of the three modes
        // comes back unchanged through RateModeFromText.
        break;
    }
    return QStringLiteral("bitrate");
}

bool SizeIsForBatch(const TProfileValues& values)
{
    // A stored "true"/"1" or "false"/"0" (any case, trimmed) decides. Any other value, including
    // none, leaves the choice to the profile's code, and a code that is not a number gives false.
    const QString stored = values.Value(kParaSizeForBatch, QString()).trimmed().toLower();
    if (stored == QLatin1String("true") || stored == QLatin1String("1"))
        return true;
    if (stored == QLatin1String("false") || stored == QLatin1String("0"))
        return false;
    bool ok = false;
    const int code = values.Code().toInt(&ok);
    return ok && IsDiscProfile(code);
}

std::optional<int64_t> ParseSizeText(const QString& text)
{
    // A number with an optional fraction (or starting at the point), an optional unit letter, an
    // optional "i" and an optional "b", each with blanks allowed around it.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+(?:\\.\\d*)?|\\.\\d+)\\s*([kmgt]?)(i?)(b?)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double number = match.captured(1).toDouble();
    const QString unit = match.captured(2).toLower();
    const bool binary = !match.captured(3).isEmpty();
    // "1.5Gi" and "25iB" are no sizes: the binary mark needs a unit before it and a "B" after.
    if (binary && (unit.isEmpty() || match.captured(4).isEmpty()))
        return std::nullopt;
    if (unit.isEmpty() && !match.captured(4).isEmpty())
        return std::nullopt; // "25B": bytes are too small to mean anything here
    // A bare number counts as megabytes (power 2); otherwise k to t give powers 1 to 4. For
    // example, "1.5GiB" is 1.5 × 1024³ = 1610612736 bytes.
    const int power = unit.isEmpty() ? 2 : QStringLiteral("kmgt").indexOf(unit) + 1;
    const double bytes = number * std::pow(binary ? 1024.0 : 1000.0, power);
    // "0.5k" (500 bytes) is refused as below 1 kB. The upper bound keeps the rounded value inside
    // int64_t.
    if (!std::isfinite(bytes) || bytes < 1000 || bytes > 9.0e18)
        return std::nullopt;
    return static_cast<int64_t>(std::llround(bytes));
}

QString SizeText(int64_t bytes)
{
    static const char* const units[] = {"B", "kB", "MB", "GB", "TB"};
    // Negative byte counts show as "0 B".
    double value = static_cast<double>(std::max<int64_t>(bytes, 0));
    int unit = 0;
    // Steps up at 999.5 so that rounding never shows "1000". For example, 999600 bytes becomes
    // 0.9996 MB and shows as "1.00 MB". The largest unit is TB.
    while (value >= 999.5 && unit < 4) {
        value /= 1000;
        ++unit;
    }
    if (unit == 0)
        return QStringLiteral("%1 B").arg(static_cast<qint64>(value));
    // The number of decimals keeps three significant digits. For example, 12400000 bytes is 12.4,
    // which gets 1 decimal and shows as "12.4 MB".
    const int decimals = value < 9.995 ? 2 : value < 99.95 ? 1 : 0;
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(QLatin1String(units[unit]));
}

TQualityScale QualityScaleOf(const QString& encoder)
{
    // Any encoder name not matched here, including the empty one, gets the qscale scale at the
    // end.
    const QString e = encoder.trimmed().toLower();
    if (e == QLatin1String("libx264"))
        return {QStringLiteral("crf"), 0, 51, 23};
    if (e == QLatin1String("libx265"))
        return {QStringLiteral("crf"), 0, 51, 28};
    if (e == QLatin1String("libvpx-vp9") || e == QLatin1String("libvpx"))
        return {QStringLiteral("crf"), 0, 63, 33};
    if (e == QLatin1String("libsvtav1"))
        return {QStringLiteral("crf"), 1, 63, 35};
    // The quantiser of the older encoders (MPEG-1/2/4, H.263, Motion JPEG).
    return {QStringLiteral("qscale"), 1, 31, 4};
}

