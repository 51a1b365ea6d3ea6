// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "core/IniFile.h"
#include "profiles/ProfileValues.h"

#include <QString>
#include <QStringList>

#include <optional>

// Key names of the "formatInfo" sections, shared by the profile parameter file (what a
// profile offers) and the settings file (what the user chose).
namespace profilekeys {
inline const QString kFileExt = QStringLiteral("FileExt");
inline const QString kFormat = QStringLiteral("Format");

inline const QString kVideoSize = QStringLiteral("VideoSize");
inline const QString kVideoBitRate = QStringLiteral("VideoBitRate");
inline const QString kFrameRate = QStringLiteral("FrameRate");
inline const QString kVideoEncoder = QStringLiteral("VideoEncoder");
inline const QString kAudioBitRate = QStringLiteral("AudioBitRate");
inline const QString kSampleRate = QStringLiteral("SampleRate");
inline const QString kAudioEncoder = QStringLiteral("AudioEncoder");
inline const QString kChannel = QStringLiteral("Channel");
inline const QString kVolume = QStringLiteral("Volume");

// The index key ("i" + list key) and the value key ("para" + list key) of a parameter.
inline QString IndexKey(const QString& listKey) { return QStringLiteral("i") + listKey; }
inline QString ValueKey(const QString& listKey) { return QStringLiteral("para") + listKey; }

inline const QString kParaZoom = QStringLiteral("paraZoom");

// Extra parameters of the H.264 encoder, copied from the profile when it is chosen.
inline const QString kParaBitExact = QStringLiteral("paraBitExact");
inline const QString kParaMaxBitrate = QStringLiteral("paraMaxBitrate");
inline const QString kParaBufferSize = QStringLiteral("paraBufferSize");
inline const QString kParaLevel = QStringLiteral("paraLevel");
inline const QString kParaQscale = QStringLiteral("paraQscale");
inline const QString kParaGop = QStringLiteral("paraGop");
inline const QString kParaCoder = QStringLiteral("paraCoder");

// Reserved values of profile data.
inline const QString kNull = QStringLiteral("null");
inline const QString kAsSource = QStringLiteral("as source");

inline const QString kFileExtDefault = QStringLiteral("mp4");
} // namespace profilekeys

// "formatInfo" followed by the profile code.
QString FormatSection(const QString& code);

// Splits a choice list at every ","; nothing is trimmed, so blanks belong to the entries and
// adjacent or trailing commas give empty entries. nullopt when the list is not offered:
// "null", or an empty value for the lists where empty means the same (emptyIsNull).
std::optional<QStringList> ParseChoiceList(const QString& value, bool emptyIsNull);

// For "VideoSize", "VideoBitRate" and "FrameRate" only "null" means not offered.
bool EmptyListIsNull(const QString& listKey);

// Read-only access to one profile's section of the profile parameter file, read once when
// the object is made (the file is never written while the program runs). A missing file
// reads as empty: every list "null", extension "mp4", format "null".
class TProfileFile {
public:
    TProfileFile(const QString& fileName, const QString& code);

    QString FileExt() const;
    QString Format() const;
    // The raw value of a list key ("null" when missing).
    QString ListValue(const QString& listKey) const;
    // The entries of a list key, nullopt when it is not offered.
    std::optional<QStringList> Choices(const QString& listKey) const;
    // The profile's default choice of a list (its "i" key), 0 when missing.
    int DefaultIndex(const QString& listKey) const;
    QString ReadString(const QString& key, const QString& def = QString()) const;

    const QString& Section() const { return m_section; }

private:
    QString m_section;
    TProfileValues m_values;
};
