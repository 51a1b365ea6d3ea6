// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The words of a video profile's rate control as the settings file keeps them: the mode, the
// quality scale of each encoder, and sizes as the user types them.

inline const QString kParaRateMode = QStringLiteral("paraRateMode");
inline const QString kParaQuality = QStringLiteral("paraQuality");
inline const QString kParaTargetSize = QStringLiteral("paraTargetSize");
inline const QString kParaSizeForBatch = QStringLiteral("paraSizeForBatch");

class TProfileValues;

// How a video profile sets the encoder's rate ("paraRateMode" of the settings file).
enum class TRateMode {
    rmBitRate, // the profile's bit rate list (the default)
    rmQuality, // a constant quality (CRF or the encoder's quantiser)
    rmFileSize // a size per file, reached by the computed rate
};

// "bitrate", "quality", "size"; anything else is the bit rate mode.
TRateMode RateModeFromText(const QString& text);
QString RateModeText(TRateMode mode);

// In the file size mode, whether the size is for the whole batch ("paraSizeForBatch" "true")
// rather than for each file; by default for the disc profiles.
bool SizeIsForBatch(const TProfileValues& values);

// A size for the user: "25M", "25 MB", "4.7G", "700MB", "500k", "1.5GiB", "25" (megabytes).
// K, M, G and T with or without "B" are powers of 1000 (as discs and file hosts count);
// KiB, MiB, GiB and TiB powers of 1024. Letter case and blanks between number and unit do
// not matter; the number may have a decimal point. A bare number is megabytes. Nullopt for
// anything else and for sizes below 1 kB.
std::optional<int64_t> ParseSizeText(const QString& text);
// "12.4 MB": bytes in decimal units with three significant digits.
QString SizeText(int64_t bytes);

// The quality scale of a video encoder for the quality mode: its option, range and default.
struct TQualityScale {
    QString Option;  // "crf" or "qscale"
    int Low = 0;     // best quality
    int High = 51;   // smallest file
    int Default = 23;
};
// The scale of the encoder named in the profile ("libx264", "libvpx-vp9", "mpeg4", ...).
TQualityScale QualityScaleOf(const QString& encoder);

