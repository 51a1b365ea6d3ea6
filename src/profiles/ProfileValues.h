// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QList>
#include <QString>

#include <utility>

class TIniFile;

// One profile's values as a conversion uses them: the key and value pairs of its
// "formatInfo" section, read from the settings file in one call and handed on by value.
// Keys match without regard to case, as they do in the file. Nothing here touches a file
// except Read and WriteTo.
class TProfileValues {
public:
    TProfileValues() = default;
    explicit TProfileValues(QString code);

    const QString& Code() const { return m_code; }
    QString Section() const;

    QString Value(const QString& key, const QString& def) const;
    // The integer forms the settings file accepts; def when missing or not a number.
    int Integer(const QString& key, int def) const;
    bool Contains(const QString& key) const;
    bool IsEmpty() const { return m_pairs.isEmpty(); }
    const QList<std::pair<QString, QString>>& Pairs() const { return m_pairs; }

    // Replaces the value of key, or appends the pair.
    void Set(const QString& key, const QString& value);
    void SetInteger(const QString& key, int value);
    void Remove(const QString& key);

    // The profile's section of the settings file; empty when the section is missing.
    static TProfileValues Read(const TIniFile& settings, const QString& code);
    // Writes every pair into the profile's section, in order, in one replacement of the
    // file; false when the write failed.
    bool WriteTo(TIniFile& settings) const;

private:
    qsizetype IndexOf(const QString& key) const;

    QString m_code;
    QList<std::pair<QString, QString>> m_pairs;
};
