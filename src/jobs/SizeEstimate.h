// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "jobs/OptionBuilder.h"
#include "jobs/SourceFacts.h"
#include "profiles/RateModes.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TIniFile;
class TProfileValues;

// What a row's output is expected to come to.
enum class TEstimateKind {
    ekNone,  // no honest figure: Reason says why (empty for a row that converts nothing)
    ekAbout, // the rates times the length, and the container's share
    ekLimit  // the file size mode: the output is fitted under Bytes
};

struct TSizeEstimate {
    TEstimateKind Kind = TEstimateKind::ekNone;
    int64_t Bytes = 0;
    QString Reason;

    // "~12.4 MB", "≤ 25.0 MB", or a dash when there is a reason and no figure.
    QString Text() const;
    // What the figure means, or why there is none.
    QString Hint() const;
};

// The size a conversion with a profile writes for each row, by the rules Start converts with:
// the option builder's rates for the profile's values, the rate mode, the row's trimmed
// length and the container's overhead. The profile is read once; each row is arithmetic only.
// No figure where none would be honest: the quality mode, encoders that keep to no bit rate,
// sound of no fixed rate, an unknown length. Keeps a reference to profiles.
class TSizeEstimator {
    Q_DECLARE_TR_FUNCTIONS(TSizeEstimator)
public:
    // values as ConversionValues gives them (what Start converts with); profiles is the
    // profile parameter file.
    TSizeEstimator(const TProfileValues& values, const TIniFile& profiles);
    ~TSizeEstimator();

    TSizeEstimate Estimate(const TSourceFacts& source, int64_t trimStart, int64_t trimLength) const;

    // A row of the list as the estimates of a whole list take it.
    struct TRow {
        const TSourceFacts* Source = nullptr;
        int64_t TrimStart = 0;
        int64_t TrimLength = 0;
        bool Converted = true; // checked and there: Start converts it
        QString Name;          // for the words of a refused batch
    };
    // Each row's estimate, as Estimate gives it; but when the file size is for the whole
    // batch, the rows Start converts share it as Start shares it (the rows without a picture
    // take what they write, the others the rest by their length), and the other rows get no
    // figure.
    std::vector<TSizeEstimate> EstimateRows(const std::vector<TRow>& rows) const;

private:
    const TOutputOptions& OptionsFor(const TSourceFacts& source) const;

    std::unique_ptr<TMessageBoxes> m_noQuestions; // the builder's, never asked
    std::unique_ptr<TOptionBuilder> m_builder;
    TRateMode m_mode = TRateMode::rmBitRate;
    std::optional<int64_t> m_limit;  // the file size mode's size per file
    bool m_forBatch = false;         // or for the whole batch
    QString m_limitText;
    TOutputOptions m_withPicture;    // a job of a source with a picture
    TOutputOptions m_soundOnly;      // and of one without
    QString m_error;                 // the profile's values cannot be converted with
};
