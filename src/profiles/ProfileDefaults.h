// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "profiles/ProfileValues.h"

#include <QString>
#include <QStringList>

#include <vector>

class TIniFile;
class TProfileFile;

// The zoom of a profile the user has not set one for: Letter Box, which keeps the picture's
// shape whatever the frame's. ("Full Screen" stretches every source whose shape differs from
// the frame's; it stays a choice.)
inline const QString kDefaultZoom = QStringLiteral("lbox");

// A default of the profile that could not be stored as it is.
enum class TDefaultIssueKind {
    dkFrameSizeInvalid,   // not a frame size: nothing stored
    dkFrameSizeCorrected, // odd sides: Text holds the even size that was stored
    dkRateInvalid,        // a rate list's default is not a number: nothing stored
    dkConversion,         // a stored number that the profile gives is not one: Text is the error
};

struct TDefaultIssue {
    QString ListKey; // the list the default belongs to
    TDefaultIssueKind Kind;
    QString Text;
};

// A profile's own choices (its "i" keys in the profile parameter file) as the values a
// conversion with it uses, computed without touching any file: index and value key of every
// offered list, the zoom kDefaultZoom, the extra values of the H.264 encoder. A list whose group has
// no encoder, or that has no entries, is left out. What could not be taken goes to issues.
TProfileValues ProfileDefaultValues(const QString& profileFile, const QString& code,
                                    std::vector<TDefaultIssue>* issues = nullptr);

// Writes a profile's own choices (its "i" keys in the profile parameter file) into the user's
// section "formatInfo<code>" of the settings file, as the option panel's "Default" does:
// index and value key of every offered list, the zoom kDefaultZoom, the extra values of the H.264
// encoder. A list whose group has no encoder, or that has no entries, is left alone.
// Returns what could not be stored, in list order, for the caller to tell the user.
std::vector<TDefaultIssue> WriteProfileDefaults(TIniFile& settings, const QString& profileFile,
                                                const QString& code);

// The profile's defaults when the settings file holds nothing for it yet; true when written.
bool SeedProfileDefaults(TIniFile& settings, const QString& profileFile, const QString& code);

// The extra values of the H.264 encoder (bit-exact flag, rates, level, quantiser, GOP, coder)
// copied from the profile into values when that encoder is chosen.
// Throws TConversionError for a number that is not one.
void CopyH264Extras(TProfileValues& values, const TProfileFile& profile);

// The values a conversion with the profile uses: the user's section when the settings file
// holds one, else the profile's own defaults. A key the user's section lacks, and a number
// the option panel would not accept or that lies outside what a conversion can use (frame
// sides up to 4096, video bit rate up to 100000 kbit/s, frame rate 1 to 120, sample rate
// 8000 to 192000, audio bit rate 8 to 640 kbit/s), take the profile's default; each value
// replaced is told in corrections. Writes nothing.
TProfileValues ConversionValues(const TIniFile& settings, const QString& profileFile, const QString& code,
                                QStringList* corrections = nullptr);
