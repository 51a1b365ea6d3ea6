// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "jobs/FileRecord.h"
#include "jobs/SourceFacts.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// What a row's last conversion came to, as its Progress column shows it.
enum class TRowOutcome { roNone, roDone, roFailed };

// One row of the file list as it is kept between runs: the record with its edits and what the
// row shows besides (check box, lengths, the outcome of its last conversion).
struct TStoredRow {
    TlvFilesRecord Record;
    bool Checked = true;
    QString Length;        // the Length column's text
    QString TrimmedLength; // the Trimmed Length column's text
    TRowOutcome Outcome = TRowOutcome::roNone;
    QString FailReason;    // why it failed (the Progress cell's tooltip)
    QString OutputFile;    // a done row: the file it wrote
    int64_t OutputSize = -1; // and its bytes (-1 unknown)
    QString Warning;       // and what the user should know about it
    TSourceFacts Source;   // what the probe told when the file was added
};

// The file list kept in a JSON file beside the settings file. Writing replaces the file
// atomically, so a crash or a failed write leaves the previous list whole. Reading is
// defensive: a missing, empty, truncated or corrupt file gives an empty list and a warning,
// unknown keys are ignored and a value of the wrong kind or out of range falls back to the
// field's default. Main thread only.
class TListStore {
public:
    // 2: rows keep their source facts (the length in microseconds, the streams and rates).
    static constexpr int kVersion = 2;

    explicit TListStore(QString fileName);
    // The list's file for a settings file: "<settings name without .ini>-list.json".
    static QString PathBeside(const QString& settingsPath);

    const QString& FileName() const { return m_fileName; }

    // Writes the rows; false, with the old file untouched, when the write fails.
    bool Save(const std::vector<TStoredRow>& rows) const;
    // Writes what Encode made, as Save does.
    bool Write(const QByteArray& data) const;
    // The rows kept; empty, with Warning() saying why, when the file is missing or unusable.
    std::vector<TStoredRow> Load();
    // Why the last Load gave less than the file promised (empty when it read cleanly or the
    // file did not exist yet).
    const QString& Warning() const { return m_warning; }

    static QByteArray Encode(const std::vector<TStoredRow>& rows);
    // The same text, given piece by piece to put as the rows are taken one at a time.
    static void Encode(size_t count, const std::function<TStoredRow(size_t)>& rowAt,
                       const std::function<void(const QByteArray&)>& put);
    // The rows of data; warning gets what was wrong with it.
    static std::vector<TStoredRow> Decode(const QByteArray& data, QString& warning);

private:
    QString m_fileName;
    QString m_warning;
};
