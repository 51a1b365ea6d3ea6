// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QSet>
#include <QString>

#include <mutex>

class TIniFile;
class TMessageBoxes;
class QWidget;

// Output file names: <folder>/<source base>_(new)<suffix>, or _(new_1), _(new_2) ... when
// that name is taken. A name is taken when a file of that name exists or when it was given
// to an earlier row of the same batch (Reserve), so no output of a batch overwrites another.
class TOutputNamer {
public:
    TOutputNamer(TIniFile& settings, TMessageBoxes& messages, QWidget* parent = nullptr);
    // Names outputs in a fixed folder instead (made with its parents when missing); reads and
    // writes no settings.
    explicit TOutputNamer(QString folder);

    // The folder comes from "OutPutDir"; a folder that cannot be made falls back to the
    // default folder for the next read, with a warning.
    QString MakeOutputFileName(const QString& source, const QString& suffix);
    // Counts name as taken for the rest of this namer's life.
    void Reserve(const QString& name);
    // MakeOutputFileName and Reserve in one step: threads that name outputs at once each get
    // a name of their own.
    QString ReserveOutputFileName(const QString& source, const QString& suffix);

    // Names every output exactly by nameTemplate instead: "{base}" is the source's name
    // without its extension, "{ext}" the output's extension without the dot. A taken name is
    // returned as it is: the caller decides what that means.
    void SetTemplate(QString nameTemplate) { m_template = std::move(nameTemplate); }

private:
    QString OutputFolder() const;
    // Caller holds m_reserving.
    QString FreeName(const QString& source, const QString& suffix);

    TIniFile* m_settings = nullptr;
    TMessageBoxes* m_messages = nullptr;
    QWidget* m_parent = nullptr;
    QString m_folder; // the fixed folder, when there are no settings
    std::mutex m_reserving; // guards m_reserved
    // The 64-bit hashes of the names given, not the names: a batch of many thousand rows
    // holds a few bytes for each. Two names of one hash would only make the later one pass
    // over a free name to the next number, never give a taken one.
    QSet<size_t> m_reserved;
    QString m_template; // empty: "<base>_(new)<suffix>" with a number when taken
};
