// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "jobs/FileRecord.h"
#include "jobs/OptionBuilder.h"
#include "jobs/OutputNaming.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TIniFile;
class TMediaConverter;
class TMessageBoxes;
class QWidget;

// One row of the batch as the list holds it.
struct TBatchRow {
    int RowIndex = 0;
    TlvFilesRecord* Record = nullptr; // ZoomMode is replaced by the profile's zoom
    bool Checked = true;
};

// A row that became a job, and a row that could not.
struct TQueuedJob {
    int RowIndex = 0;
    int TaskIndex = 0;
    QString Output;
    // The file size mode's plan; the job's options then stay for its further encodes (and
    // with KeepOptions for every job).
    std::optional<TSizePlan> SizePlan;
    TInputOptions In;
    TOutputOptions Out;
};
struct TSkippedRow {
    int RowIndex = 0;
    QString Error;
    bool SizeRefused = false; // the file size mode's limit cannot be reached (TSizeRefusal)
};

// Turns the checked rows of a batch into jobs of the converter: opens each source on the
// converter's probe, names the output, fills the options with the option builder and queues
// the job with its output. A row whose source cannot be opened, or whose job cannot be set
// up, is reported and skipped; the others are queued. The window and the headless converter
// both use it. A builder is used on its converter's thread; builders of several converters
// on threads of their own may share one namer.
//
// The profile comes as values (its code and the user's values, read by the caller), so the
// builder itself reads the settings file only through the namer's output folder.
class TBatchBuilder {
public:
    TBatchBuilder(TMediaConverter& converter, TProfileValues profile, const TIniFile& profiles,
                  TOutputNamer& namer, TMessageBoxes& messages, QWidget* parent = nullptr);

    struct TResult {
        std::vector<TQueuedJob> Jobs;
        std::vector<TSkippedRow> Skipped;
    };
    // Clears the converter's jobs first. Throws what the option builder throws for a stored
    // value it cannot use.
    TResult Build(const std::vector<TBatchRow>& rows);
    // Queues the job of one checked row (an unchecked one is left out) after the converter's
    // jobs, into result: for a batch built and run a row at a time. Throws like Build.
    void AddRow(const TBatchRow& row, TResult& result);

    // Every job keeps its options (In, Out), not only those of the file size mode: for a batch
    // that is set up whole before its jobs run again from them.
    void KeepOptions(bool keep) { m_keepOptions = keep; }

    // The suffix of the profile's outputs ("." FileExt).
    QString OutputSuffix() const;

    // The sound languages every job's input prefers, normalized (see
    // settings::NormalizeAudioLanguages); empty, the default: the file's default track.
    void SetAudioLanguage(const QString& languages) { m_audioLanguage = languages.toStdString(); }

private:
    TMediaConverter& m_converter;
    const TProfileValues m_profile;
    const TIniFile& m_profiles;
    TOutputNamer& m_namer;
    TOptionBuilder m_builder;
    const int m_code;
    const QString m_suffix;
    const QString m_zoom;
    std::string m_audioLanguage;
    bool m_keepOptions = false;
};

// The profile values a batch converts with (see ConversionValues); each stored value that had
// to be replaced by the profile's default is logged as a warning.
TProfileValues ReadBatchProfile(const TIniFile& settings, const QString& profileFile, const QString& code);

// The stored "AudioLanguage" a batch converts with; a value that cannot be used is logged as
// a warning and converts the files' default tracks.
QString ReadBatchAudioLanguage(const TIniFile& settings);

// A row whose frames need drawing: it has a watermark or an effect.
bool NeedsFrameDrawing(const TlvFilesRecord& record);
