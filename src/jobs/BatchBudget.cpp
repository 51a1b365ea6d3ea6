// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/BatchBudget.h"

#include <QCoreApplication>

#include <algorithm>

TBatchBudget::TBatchBudget(int64_t limitBytes)
    : m_limit(limitBytes)
{
}

size_t TBatchBudget::Add(const QString& name, const TSizeRequest& request)
{
    m_files.push_back({name, request, false});
    return m_files.size() - 1;
}

int64_t TBatchBudget::ShareOf(size_t file) const
{
    // A file that ended has no share; the last one takes all that is left.
    const TFile& own = m_files.at(file);
    if (own.Ended || Left() <= 0)
        return 0;
    double remaining = 0;
    for (const TFile& f : m_files)
        if (!f.Ended)
            remaining += static_cast<double>(std::max<int64_t>(f.Request.Duration, 0));
    const double length = static_cast<double>(std::max<int64_t>(own.Request.Duration, 0));
    if (remaining <= 0)
        return 0;
    return static_cast<int64_t>(static_cast<double>(Left()) * length / remaining);
}

TSizePlan TBatchBudget::PlanOf(size_t file) const
{
    TSizeRequest request = m_files.at(file).Request;
    request.LimitBytes = ShareOf(file);
    return PlanSize(request);
}

void TBatchBudget::Ended(size_t file, int64_t writtenBytes)
{
    TFile& own = m_files.at(file);
    if (own.Ended)
        return;
    own.Ended = true;
    m_written += std::max<int64_t>(writtenBytes, 0);
}

void TBatchBudget::Spend(int64_t bytes)
{
    m_written += std::max<int64_t>(bytes, 0);
}

QString TBatchBudget::Refusal() const
{
    if (m_files.empty())
        return QString();
    // The sound and the containers of all files against the whole limit: a plan of one file
    // as long as all of them would say the same with a length-weighted sound rate, but the
    // files may differ in sound rate and container, so their fixed parts are added up.
    int64_t fixed = 0;
    int64_t sound = 0;
    for (const TFile& f : m_files) {
        TSizeRequest alone = f.Request;
        alone.LimitBytes = INT64_MAX / 4;
        const TSizePlan plan = PlanSize(alone);
        fixed += plan.FixedBytes;
        sound += static_cast<int64_t>(static_cast<double>(f.Request.AudioBitRate) / 8 * static_cast<double>(std::max<int64_t>(f.Request.Duration, 0)) / 1e6);
    }
    if (static_cast<double>(fixed) >= static_cast<double>(Left()) * kAimShare)
        return QCoreApplication::translate("SizeTarget", "The sound of the batch's files alone needs %1 (%2 with the containers), more than the batch limit of %3. "
                                                         "Choose a lower sound bit rate, a larger size or fewer files.")
            .arg(SizeText(sound), SizeText(fixed), SizeText(m_limit));
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].Ended)
            continue;
        const TSizePlan plan = PlanOf(i);
        if (plan.Possible)
            continue;
        const double seconds = static_cast<double>(m_files[i].Request.Duration) / 1e6;
        if (m_files[i].Request.Duration <= 0)
            return m_files[i].Name + QStringLiteral(": ") + plan.Refusal;
        // The picture's rate at this share, for the text (negative when the sound fills it).
        const double fixedBytes = static_cast<double>(plan.FixedBytes);
        const double payload = static_cast<double>(ShareOf(i)) * kAimShare * (1 - ContainerOverheadOf(plan.Request.Container).Share);
        const double videoRate = std::max(0.0, (payload - fixedBytes) * 8 / seconds);
        return QCoreApplication::translate("SizeTarget", "The batch limit of %1 gives %2 (%3 s) a share of %4, which leaves only %5 kbit/s for its picture; "
                                                         "at least %6 kbit/s are needed. Choose a larger size, a lower sound bit rate or fewer or shorter files.")
            .arg(SizeText(m_limit), m_files[i].Name)
            .arg(seconds, 0, 'f', 1)
            .arg(SizeText(ShareOf(i)))
            .arg(static_cast<int>(videoRate / 1000))
            .arg(std::max(kMinVideoBitRate, m_files[i].Request.MinVideoBitRate) / 1000);
    }
    return QString();
}
