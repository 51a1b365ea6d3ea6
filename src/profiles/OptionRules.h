// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// The rules of the option panel that need no control: number checks, the frame-size check,
// and the translation of list entries into the values a conversion uses.

// The number parser's error for a text that is not a whole number; its message is what the
// user is shown.
class TConversionError : public std::runtime_error {
public:
    explicit TConversionError(const QString& text);
};

// The whole text is a signed decimal integer that fits 32 bits.
bool IsWholeNumber(const QString& text);
// A decimal number with "." as decimal point, or a whole number.
bool IsDecimalNumber(const QString& text);
// StrToInt: the value of a whole number; throws TConversionError otherwise.
int ToInteger(const QString& text);

enum class TFrameSizeVerdict {
    fvAsSource,  // contains "as source" in any letter case: accepted unchanged, nothing stored
    fvValid,     // width x height, both even and above 0
    fvCorrected, // odd or zero sides: Corrected holds the even size to use instead
    fvInvalid,   // not a frame size at all
};

struct TFrameSizeCheck {
    TFrameSizeVerdict Verdict = TFrameSizeVerdict::fvInvalid;
    QString Corrected; // fvCorrected only: "w'xh'"
};

// Splits the text at its last lower-case "x"; each side must be digits only (a typed minus
// sign does not make a frame size). Odd sides are rounded down to even, 0 becomes 2.
TFrameSizeCheck CheckFrameSizeText(const QString& text);

// Encoder names of the list entries (letter case of the entry ignored); nullopt: no match.
std::optional<QString> MapVideoEncoder(const QString& entry);
std::optional<QString> MapAudioEncoder(const QString& entry);
inline const QString kH264EncoderName = QStringLiteral("libx264");

// "as source", "mono 1 channel", "stereo 2 channels" (exact) give "as source", "1", "2".
std::optional<QString> MapChannel(const QString& entry);
// "100%" gives "256": the entry without its last character is a percentage among
// 25..400 (the mapped steps). Other percentages give nullopt; a text that is not a whole
// number throws TConversionError.
std::optional<QString> MapVolume(const QString& entry);

// Zoom modes by list index: 0 "full", 1 "lbox", 2 "pan"; nullopt for other indexes.
std::optional<QString> ZoomValue(int index);
// The list index a stored zoom mode asks for: "full" 0, "lbox" 1, "pan" 2, "center" 3;
// -1 for anything else.
int ZoomIndex(const QString& value);

// The zoom list's entries before a profile is loaded, and after.
QStringList InitialZoomEntries();
QStringList LoadedZoomEntries();
