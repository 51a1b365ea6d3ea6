// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "profiles/ProfileFile.h"

#include "core/IniFile.h"

// The code is appended as it is, so the same code names the same section in the profile parameter
// file and in the settings file.
QString FormatSection(const QString& code)
{
    return QStringLiteral("formatInfo") + code;
}

std::optional<QStringList> ParseChoiceList(const QString& value, bool emptyIsNull)
{
    // "null" must match exactly, with letter case significant. An empty value on a list where
    // empty is not null gives an offered list with no entries.
    if (value == profilekeys::kNull || (emptyIsNull && value.isEmpty()))
        return std::nullopt;
    QStringList entries;
    if (value.isEmpty())
        return entries;
    // Qt keeps empty parts, so "a,,b," gives "a", "", "b", "".
    return value.split(u',', Qt::KeepEmptyParts);
}

bool EmptyListIsNull(const QString& listKey)
{
    // The list key is compared without regard to letter case, as keys are matched in the file.
    return listKey.compare(profilekeys::kVideoSize, Qt::CaseInsensitive) != 0
        && listKey.compare(profilekeys::kVideoBitRate, Qt::CaseInsensitive) != 0
        && listKey.compare(profilekeys::kFrameRate, Qt::CaseInsensitive) != 0;
}

TProfileFile::TProfileFile(const QString& fileName, const QString& code)
    : m_section(FormatSection(code))
    , m_values(TProfileValues::Read(TIniFile(fileName), code))
{
}

QString TProfileFile::FileExt() const
{
    return m_values.Value(profilekeys::kFileExt, profilekeys::kFileExtDefault);
}

QString TProfileFile::Format() const
{
    return m_values.Value(profilekeys::kFormat, profilekeys::kNull);
}

QString TProfileFile::ListValue(const QString& listKey) const
{
    return m_values.Value(listKey, profilekeys::kNull);
}

std::optional<QStringList> TProfileFile::Choices(const QString& listKey) const
{
    return ParseChoiceList(ListValue(listKey), EmptyListIsNull(listKey));
}

int TProfileFile::DefaultIndex(const QString& listKey) const
{
    // A missing key and a value that is not a number both give 0.
    return m_values.Integer(profilekeys::IndexKey(listKey), 0);
}

QString TProfileFile::ReadString(const QString& key, const QString& def) const
{
    return m_values.Value(key, def);
}
