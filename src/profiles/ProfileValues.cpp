// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "profiles/ProfileValues.h"

#include "core/IniFile.h"
#include "profiles/ProfileFile.h"

TProfileValues::TProfileValues(QString code)
    : m_code(std::move(code))
{
}

QString TProfileValues::Section() const
{
    return FormatSection(m_code);
}

qsizetype TProfileValues::IndexOf(const QString& key) const
{
    // The search is linear, and the first pair whose key matches in any letter case wins.
    for (qsizetype i = 0; i < m_pairs.size(); ++i)
        if (m_pairs[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TProfileValues::Value(const QString& key, const QString& def) const
{
    const qsizetype i = IndexOf(key);
    return i < 0 ? def : m_pairs[i].second;
}

int TProfileValues::Integer(const QString& key, int def) const
{
    const qsizetype i = IndexOf(key);
    int value = def;
    // The parse is left to TIniFile, so the forms accepted match those of the settings file. A
    // failed parse returns def.
    if (i < 0 || !TIniFile::ParseInteger(m_pairs[i].second, value))
        return def;
    return value;
}

bool TProfileValues::Contains(const QString& key) const
{
    return IndexOf(key) >= 0;
}

void TProfileValues::Set(const QString& key, const QString& value)
{
    // Replacing a value keeps the key spelling that is already stored. For example, setting
    // "paraZoom" over an existing "ParaZoom" keeps "ParaZoom".
    const qsizetype i = IndexOf(key);
    if (i < 0)
        m_pairs.append({key, value});
    else
        m_pairs[i].second = value;
}

void TProfileValues::SetInteger(const QString& key, int value)
{
    Set(key, QString::number(value));
}

void TProfileValues::Remove(const QString& key)
{
    const qsizetype i = IndexOf(key);
    if (i >= 0)
        m_pairs.removeAt(i);
}

TProfileValues TProfileValues::Read(const TIniFile& settings, const QString& code)
{
    TProfileValues values(code);
    values.m_pairs = settings.ReadSectionValues(values.Section());
    return values;
}

bool TProfileValues::WriteTo(TIniFile& settings) const
{
    // An empty set returns true without touching the file, so it never creates an empty section.
    return m_pairs.isEmpty() || settings.WriteSectionValues(Section(), m_pairs);
}
