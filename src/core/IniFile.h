// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <utility>

// An INI file read and written in place: bracketed section lines and key=value lines.
//
// Every call opens the file, reads or writes, and closes it again; nothing is cached, so the
// file is the live state. Section and key names match without regard to case; values are
// trimmed and one pair of enclosing quotes is stripped. Integers are decimal or 0x hex.
// A write replaces the file atomically (temporary file + rename) and keeps every other byte
// as it was, including lines it cannot parse. A file that exists but cannot be read is never
// overwritten: the write fails and returns false.
//
// Not thread-safe across writers to the same file; every user runs on the main thread.
class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // Key names of a section in file order (the first of duplicate keys only).
    QStringList ReadSection(const QString& section) const;
    // Key and value pairs of a section in file order (the first of duplicate keys only), in
    // one reading of the file; empty when the section is missing.
    QList<std::pair<QString, QString>> ReadSectionValues(const QString& section) const;

    bool WriteString(const QString& section, const QString& key, const QString& value);
    // Writes several keys of a section in one replacement of the file, with the same result
    // as writing them one after another.
    bool WriteSectionValues(const QString& section, const QList<std::pair<QString, QString>>& pairs);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool DeleteKey(const QString& section, const QString& key);

    // The integer forms a reader accepts ("12", "-3", "0x1F"); nullopt-like false on failure.
    static bool ParseInteger(const QString& text, int& value);

private:
    QString m_fileName;
};
