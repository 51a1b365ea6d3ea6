// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/SizeEstimate.h"

#include "core/IniFile.h"
#include "jobs/BatchBudget.h"
#include "platform/Dialogs.h"
#include "profiles/ProfileValues.h"

#include <stdexcept>

namespace {

// Building the rates asks nothing; should it ever, the answer is no.
class TNoQuestions : public TMessageBoxes {
public:
    TMsgResult Show(QWidget*, const QString&, const QString&, TMsgButtons, TMsgIcon) override
    {
        // Every question gets no, whatever its buttons.
        return TMsgResult::mrNo;
    }
};

// What the option builder is told of a row's source: its facts and the trimmed length.
TSourcePicture PictureOf(const TSourceFacts& source, int64_t trimStart, int64_t trimLength)
{
    // Only the facts that rates and lengths follow from are set; the geometry stays at the
    // defaults, which BuildRates does not read.
    TSourcePicture picture;
    picture.VideoStreamCount = source.VideoStreams;
    picture.VideoBitRate = source.VideoBitRate;
    picture.FrameRate = source.FrameRate;
    picture.Duration = TrimmedDuration(source.Duration, trimStart, trimLength);
    return picture;
}

TSizeEstimate NoFigure(const QString& reason)
{
    // Zero bytes with the reason that is shown in place of a figure.
    return {TEstimateKind::ekNone, 0, reason};
}

} // namespace

QString TSizeEstimate::Text() const
{
    switch (Kind) {
    case TEstimateKind::ekAbout:
        return QCoreApplication::translate("TSizeEstimator", "~%1").arg(SizeText(Bytes));
    case TEstimateKind::ekLimit:
        return QCoreApplication::translate("TSizeEstimator", "≤ %1").arg(SizeText(Bytes));
    case TEstimateKind::ekNone:
        break;
    }
    // A figure-less estimate with a reason shows a dash, and one with no reason, such as a row
    // that is not converted, shows nothing.
    return Reason.isEmpty() ? QString() : QStringLiteral("\u2013");
}

QString TSizeEstimate::Hint() const
{
    switch (Kind) {
    case TEstimateKind::ekAbout:
        return QCoreApplication::translate("TSizeEstimator", "Expected size at the profile's bit rates");
    case TEstimateKind::ekLimit:
        return QCoreApplication::translate("TSizeEstimator", "The file is fitted under this size");
    case TEstimateKind::ekNone:
        break;
    }
    return Reason;
}

TSizeEstimator::TSizeEstimator(const TProfileValues& values, const TIniFile& profiles)
    : m_noQuestions(std::make_unique<TNoQuestions>())
    , m_builder(std::make_unique<TOptionBuilder>(values, profiles, *m_noQuestions))
{
    m_mode = m_builder->RateMode();
    m_limitText = values.Value(kParaTargetSize, QString());
    m_limit = ParseSizeText(m_limitText);
    m_forBatch = SizeIsForBatch(values);
    const int code = values.Code().toInt();
    try {
        TSourcePicture picture;
        // One set of options for a source with a picture, one for a source without (the default
        // picture counts no videos); Estimate picks between them by OptionsFor.
        picture.VideoStreamCount = 1;
        m_builder->BuildRates(code, picture, m_withPicture);
        m_builder->BuildRates(code, TSourcePicture(), m_soundOnly);
    } catch (const std::exception& error) {
        // A profile whose rates cannot be built does not fail here: every Estimate returns this
        // text as its reason.
        m_error = QString::fromUtf8(error.what());
    }
}

TSizeEstimator::~TSizeEstimator() = default;

const TOutputOptions& TSizeEstimator::OptionsFor(const TSourceFacts& source) const
{
    return source.VideoStreams > 0 ? m_withPicture : m_soundOnly;
}

TSizeEstimate TSizeEstimator::Estimate(const TSourceFacts& source, int64_t trimStart, int64_t trimLength) const
{
    if (!source.Known())
        return NoFigure(tr("The source was not read since the list was restored; add the file again for an estimate."));
    if (!m_error.isEmpty())
        return NoFigure(m_error);
    const TOutputOptions& out = OptionsFor(source);
    const bool video = !out.DisableVideo;
    // Sound counts only when the profile keeps it and the source has an audio stream.
    const bool sound = !out.DisableAudio && source.AudioStreams > 0;
    if (!video && !sound)
        return NoFigure(tr("The profile takes nothing from this source."));

    const TSourcePicture picture = PictureOf(source, trimStart, trimLength);

    // The file size mode fits the file under its size, unless the plan is refused (then Start
    // skips the row with the same words).
    if (video && m_mode == TRateMode::rmFileSize) {
        if (!m_limit)
            return NoFigure(QCoreApplication::translate("OptionBuilder", "'%1' is not a file size (such as 25M or 4.7G)")
                                .arg(m_limitText));
        const TSizePlan plan = PlanSize(m_builder->SizeRequest(out, picture, *m_limit));
        if (!plan.Possible)
            return NoFigure(plan.Refusal);
        return {TEstimateKind::ekLimit, *m_limit, QString()};
    }
    // Checked only after the file size branch, where the plan itself decides what an unknown
    // length allows.
    if (picture.Duration <= 0)
        return NoFigure(tr("The length of the source is unknown."));
    if (video && m_mode == TRateMode::rmQuality)
        return NoFigure(tr("In the quality mode the size follows the pictures; there is no bit rate to count on."));

    int64_t videoRate = 0;
    if (video) {
        if (!KeepsVideoBitRate(QString::fromStdString(out.VideoCodec)))
            return NoFigure(tr("The video encoder keeps to no bit rate."));
        // No rate of the profile's own: the source's ("as source").
        videoRate = out.VideoBitrate > 0 ? out.VideoBitrate : source.VideoBitRate;
        if (videoRate <= 0)
            return NoFigure(tr("The video's bit rate is that of the source, which is unknown."));
    }
    // Zero without sound; nullopt when the rate is not fixed, which leaves no figure.
    const std::optional<int64_t> soundRate = sound ? SoundBitRate(out, source.SampleRate, source.Channels) : 0;
    if (!soundRate)
        return NoFigure(tr("The sound has no fixed bit rate (lossless, or left to the encoder)."));

    TSizeRequest request = m_builder->SizeRequest(out, picture, 0);
    // The request's sound rate is replaced by the one computed from the source's own sample rate
    // and channels.
    request.AudioBitRate = *soundRate;
    if (!video)
        request.FrameRate = 0;
    return {TEstimateKind::ekAbout, EstimateBytes(request, videoRate), QString()};
}

std::vector<TSizeEstimate> TSizeEstimator::EstimateRows(const std::vector<TRow>& rows) const
{
    std::vector<TSizeEstimate> estimates;
    estimates.reserve(rows.size());
    for (const TRow& row : rows)
        estimates.push_back(Estimate(*row.Source, row.TrimStart, row.TrimLength));
    // Shares of one size are handed out only when the file size mode's limit holds for the whole
    // batch and parses.
    if (m_mode != TRateMode::rmFileSize || !m_forBatch || !m_limit)
        return estimates;

    TBatchBudget budget(*m_limit);
    std::vector<std::optional<size_t>> shares(rows.size());
    QString refusal;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TRow& row = rows[i];
        TSizeEstimate& estimate = estimates[i];
        if (!row.Converted) {
            // A row that will not be converted gets a blank estimate and takes nothing from the
            // budget.
            estimate = TSizeEstimate();
            continue;
        }
        if (estimate.Kind == TEstimateKind::ekAbout) { // no picture: it writes what it writes
            // A row without a picture spends its estimated bytes from the budget, since it cannot
            // be fitted.
            budget.Spend(estimate.Bytes);
        } else if (estimate.Kind == TEstimateKind::ekLimit) {
            const TSourcePicture picture = PictureOf(*row.Source, row.TrimStart, row.TrimLength);
            // A row with a picture joins the budget; the returned index later fetches its share.
            shares[i] = budget.Add(row.Name, m_builder->SizeRequest(OptionsFor(*row.Source), picture, *m_limit));
        } else if (refusal.isEmpty() && !estimate.Reason.isEmpty() && row.Source->VideoStreams > 0) {
            // A file that cannot be made small enough alone cannot be with a share either.
            refusal = row.Name + QStringLiteral(": ") + estimate.Reason;
        }
    }
    if (refusal.isEmpty())
        refusal = budget.Refusal();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Only rows that joined the budget are rewritten: all get their share as the limit, or all
        // get the same refusal.
        if (!shares[i])
            continue;
        estimates[i] = refusal.isEmpty()
            ? TSizeEstimate{TEstimateKind::ekLimit, budget.ShareOf(*shares[i]), QString()}
            : NoFigure(QCoreApplication::translate("TBatchRun", "The files cannot be made to fit the size for the whole batch:")
                       + u'\n' + refusal);
    }
    return estimates;
}
