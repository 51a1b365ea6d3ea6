// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "profiles/ProfileDefaults.h"

#include "core/IniFile.h"
#include "profiles/OptionRules.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileValues.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace pk = profilekeys;

// Each number is stored as the profile spells it, and only when ToInteger gives a value above 0;
// the coder also takes 0. ToInteger throws on the first value that is not a whole number, which
// ends the copy. Keys stored before it stay set and later keys are never read. For example, with
// paraMaxBitrate "5000" and paraBufferSize "abc", only paraMaxBitrate is stored.
void CopyH264Extras(TProfileValues& values, const TProfileFile& profile)
{
    const QString bitExact = profile.ReadString(pk::kParaBitExact);
    // The flag is copied only when it reads "true" in any letter case, and it keeps the profile's
    // own spelling. Any other text leaves the key out.
    if (!bitExact.isEmpty() && bitExact.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        values.Set(pk::kParaBitExact, bitExact);
    for (const QString& key : {pk::kParaMaxBitrate, pk::kParaBufferSize, pk::kParaLevel, pk::kParaQscale, pk::kParaGop}) {
        const QString value = profile.ReadString(key);
        // A value of "0" or a negative one such as "-1" is left out, and the conversion does
        // without that key.
        if (!value.isEmpty() && ToInteger(value) > 0)
            values.Set(key, value);
    }
    const QString coder = profile.ReadString(pk::kParaCoder);
    // Unlike the other numbers, a coder of 0 is kept, so only negative coders are dropped.
    if (!coder.isEmpty() && ToInteger(coder) >= 0)
        values.Set(pk::kParaCoder, coder);
}

namespace {

// One list of the profile with its default entry; Entry is empty when the default index lies
// beyond the list (nothing is selected then).
struct TListDefault {
    QStringList Entries;
    // Index stays -1 both when the list is missing and when the profile's default index falls
    // outside it.
    int Index = -1;
    QString Entry;
    bool Offered = false; // the list has entries and its group has an encoder
};

// Builds one profile's default values into the caller's TProfileValues, which must outlive the
// writer. The profile file is read once, by the constructor. Run hands its issues out by move, so
// it is meant to be called once.
class TDefaultWriter {
public:
    TDefaultWriter(TProfileValues& values, const QString& profileFile, const QString& code)
        : m_values(values)
        , m_profile(profileFile, code)
    {
        // A group counts only when its encoder list is offered and has at least one entry. An
        // empty encoder value already parses to nullopt, so a value of "," still counts, because
        // it gives one empty entry.
        const auto encoders = m_profile.Choices(pk::kVideoEncoder);
        m_videoGroup = encoders && !encoders->isEmpty();
        const auto audioEncoders = m_profile.Choices(pk::kAudioEncoder);
        m_audioGroup = audioEncoders && !audioEncoders->isEmpty();
    }

    std::vector<TDefaultIssue> Run()
    {
        // The calls run in list order, and that order is the order of the returned issues.
        VideoEncoder();
        FrameSize();
        // Frame rate entries are stored unchanged, so the identity map never fails.
        Pick(pk::kFrameRate, m_videoGroup, [](const QString& entry) { return std::optional<QString>(entry); });
        // The video bit rate accepts whole numbers only, while the audio bit rate below also
        // accepts decimals.
        Rate(pk::kVideoBitRate, m_videoGroup, false);
        // The zoom is only set for a profile with a video encoder, so audio-only profiles get no
        // zoom key.
        if (m_videoGroup)
            m_values.Set(pk::kParaZoom, kDefaultZoom);
        Pick(pk::kAudioEncoder, m_audioGroup, MapAudioEncoder);
        Rate(pk::kAudioBitRate, m_audioGroup, true);
        Rate(pk::kSampleRate, m_audioGroup, false);
        Pick(pk::kChannel, m_audioGroup, MapChannel);
        Pick(pk::kVolume, m_audioGroup, MapVolume);
        return std::move(m_issues);
    }

private:
    TListDefault List(const QString& key, bool group) const
    {
        // When the key is not offered at all, the list is returned empty with Offered false.
        TListDefault list;
        const auto entries = m_profile.Choices(key);
        if (!entries)
            return list;
        list.Entries = *entries;
        list.Offered = group && !entries->isEmpty();
        // A missing or non-numeric "i" key gives 0, which selects the first entry. For example,
        // entries "a,b" with index 5 give Index -1, an empty Entry and Offered still true.
        const int index = m_profile.DefaultIndex(key);
        if (index >= 0 && index < entries->size()) {
            list.Index = index;
            list.Entry = entries->at(index);
        }
        return list;
    }

    void Issue(const QString& key, TDefaultIssueKind kind, const QString& text = {})
    {
        m_issues.push_back({key, kind, text});
    }

    // A pick-only list: its index, and the value its entry maps to.
    bool Pick(const QString& key, bool group, const std::function<std::optional<QString>(const QString&)>& map)
    {
        const TListDefault list = List(key, group);
        // Returning false tells VideoEncoder that nothing was stored, so it skips the H.264
        // extras.
        if (!list.Offered || list.Index < 0)
            return false;
        // The index is stored before the entry is mapped. When the map gives nullopt, or throws,
        // the index key stays without a value key. For example, a volume percentage outside the
        // mapped steps is stored by index only.
        m_values.SetInteger(pk::IndexKey(key), list.Index);
        try {
            if (const auto value = map(list.Entry))
                m_values.Set(pk::ValueKey(key), *value);
        } catch (const TConversionError& error) {
            // A thrown conversion error becomes an issue, and Pick still returns true because the
            // index was stored.
            Issue(key, TDefaultIssueKind::dkConversion, QString::fromUtf8(error.what()));
        }
        return true;
    }

    void VideoEncoder()
    {
        if (!Pick(pk::kVideoEncoder, m_videoGroup, MapVideoEncoder))
            return;
        // The entry is mapped a second time to compare it with the H.264 encoder name. An entry
        // without a mapping yields nullopt, which never equals the name.
        if (MapVideoEncoder(List(pk::kVideoEncoder, m_videoGroup).Entry) != kH264EncoderName)
            return;
        try {
            CopyH264Extras(m_values, m_profile);
        } catch (const TConversionError& error) {
            // A bad H.264 number is reported under the video encoder's key. Extras stored before
            // the throw remain.
            Issue(pk::kVideoEncoder, TDefaultIssueKind::dkConversion, QString::fromUtf8(error.what()));
        }
    }

    void FrameSize()
    {
        const TListDefault list = List(pk::kVideoSize, m_videoGroup);
        if (!list.Offered)
            return;
        const TFrameSizeCheck check = CheckFrameSizeText(list.Entry);
        QString value = list.Entry;
        switch (check.Verdict) {
        // "as source" stores nothing, not even the index, so the conversion keeps the source size.
        case TFrameSizeVerdict::fvAsSource:
            return;
        case TFrameSizeVerdict::fvInvalid:
            Issue(pk::kVideoSize, TDefaultIssueKind::dkFrameSizeInvalid);
            return;
        case TFrameSizeVerdict::fvCorrected:
            // The corrected size is both reported and stored. For example, "721x480" would be
            // stored as "720x480".
            Issue(pk::kVideoSize, TDefaultIssueKind::dkFrameSizeCorrected, check.Corrected);
            value = check.Corrected;
            break;
        case TFrameSizeVerdict::fvValid:
            break;
        }
        // The index is looked up again by entry text, which finds the first entry with that text.
        // max clamps a failed lookup (-1) to 0.
        m_values.SetInteger(pk::IndexKey(pk::kVideoSize), std::max<int>(list.Entries.indexOf(list.Entry), 0));
        m_values.Set(pk::ValueKey(pk::kVideoSize), value);
    }

    // An editable rate list: a whole number (or a decimal one), or "as source".
    void Rate(const QString& key, bool group, bool decimals)
    {
        const TListDefault list = List(key, group);
        if (!list.Offered)
            return;
        const QString& text = list.Entry;
        // "as source" must match exactly here, with letter case significant, unlike the frame size
        // check. Anything else that is not a number is reported and stores nothing.
        if (!(IsWholeNumber(text) || (decimals && IsDecimalNumber(text)) || text == pk::kAsSource)) {
            Issue(key, TDefaultIssueKind::dkRateInvalid);
            return;
        }
        // The stored index is the profile's own index, not a lookup by text as in FrameSize.
        m_values.SetInteger(pk::IndexKey(key), list.Index);
        m_values.Set(pk::ValueKey(key), text);
    }

    TProfileValues& m_values;
    // Holds the profile's values as read in the constructor. Later changes to the file are not
    // seen.
    const TProfileFile m_profile;
    bool m_videoGroup = false;
    bool m_audioGroup = false;
    std::vector<TDefaultIssue> m_issues;
};

} // namespace

TProfileValues ProfileDefaultValues(const QString& profileFile, const QString& code, std::vector<TDefaultIssue>* issues)
{
    TProfileValues values(code);
    // The writer is a temporary, so its issues are moved out before it is destroyed.
    std::vector<TDefaultIssue> found = TDefaultWriter(values, profileFile, code).Run();
    if (issues)
        *issues = std::move(found);
    return values;
}

std::vector<TDefaultIssue> WriteProfileDefaults(TIniFile& settings, const QString& profileFile, const QString& code)
{
    std::vector<TDefaultIssue> issues;
    // The defaults are written in one replacement of the section. When no list is offered there
    // are no pairs and the file is left untouched.
    ProfileDefaultValues(profileFile, code, &issues).WriteTo(settings);
    return issues;
}

bool SeedProfileDefaults(TIniFile& settings, const QString& profileFile, const QString& code)
{
    // Any existing section, even one the user emptied, counts as already seeded. The issues of the
    // write are discarded.
    if (settings.SectionExists(FormatSection(code)))
        return false;
    WriteProfileDefaults(settings, profileFile, code);
    return true;
}

namespace {

bool InRange(const QString& text, double low, double high, bool decimals)
{
    // "as source" passes every range. Other text must be a whole number, or a decimal where
    // allowed, before it is converted.
    if (text == pk::kAsSource)
        return true;
    if (!(IsWholeNumber(text) || (decimals && IsDecimalNumber(text))))
        return false;
    const double value = text.toDouble();
    // Both bounds are inclusive. For example, a frame rate of "29.97" lies within 1..120, while a
    // sample rate of "44100.5" fails because sample rates allow no decimals.
    return value >= low && value <= high;
}

bool FrameSizeUsable(const QString& text)
{
    const TFrameSizeCheck check = CheckFrameSizeText(text);
    if (check.Verdict == TFrameSizeVerdict::fvAsSource)
        return true;
    if (check.Verdict == TFrameSizeVerdict::fvInvalid)
        return false;
    // A corrected size is checked after rounding. For example, "4097x2160" rounds to "4096x2160"
    // and is usable.
    const QString size = check.Verdict == TFrameSizeVerdict::fvCorrected ? check.Corrected : text;
    // The text is split at the last "x", as CheckFrameSizeText splits it.
    const qsizetype x = size.lastIndexOf(u'x');
    return size.left(x).toInt() <= 4096 && size.mid(x + 1).toInt() <= 4096;
}

struct TValueRule {
    QString Key;
    std::function<bool(const QString&)> Usable;
};

const std::vector<TValueRule>& ValueRules()
{
    // Built once. The order of the rules is the order of the corrections.
    static const std::vector<TValueRule> rules = {
        {pk::ValueKey(pk::kVideoSize), FrameSizeUsable},
        {pk::ValueKey(pk::kVideoBitRate), [](const QString& v) { return InRange(v, 0, 100000, false); }},
        {pk::ValueKey(pk::kFrameRate), [](const QString& v) { return InRange(v, 1, 120, true); }},
        {pk::ValueKey(pk::kSampleRate), [](const QString& v) { return InRange(v, 8000, 192000, false); }},
        {pk::ValueKey(pk::kAudioBitRate), [](const QString& v) { return InRange(v, 8, 640, true); }},
    };
    return rules;
}

} // namespace

TProfileValues ConversionValues(const TIniFile& settings, const QString& profileFile, const QString& code,
                                QStringList* corrections)
{
    // The defaults are computed on every call, because they serve both as the fallback and as the
    // filler for missing keys.
    const TProfileValues defaults = ProfileDefaultValues(profileFile, code);
    if (!settings.SectionExists(FormatSection(code)))
        return defaults;
    TProfileValues values = TProfileValues::Read(settings, code);
    // A truncated or hand-edited section must not turn the profile into another one (a
    // video profile without its encoder would convert to sound only).
    for (const auto& [key, value] : defaults.Pairs())
        if (!values.Contains(key))
            values.Set(key, value);
    for (const TValueRule& rule : ValueRules()) {
        // A key that neither the user's section nor the defaults hold is not checked.
        if (!values.Contains(rule.Key))
            continue;
        const QString value = values.Value(rule.Key, QString());
        if (rule.Usable(value))
            continue;
        // The fallback is empty when the profile has no default for this key, and the message then
        // shows ''.
        const QString fallback = defaults.Value(rule.Key, QString());
        if (corrections)
            corrections->append(QStringLiteral("%1 '%2' of profile %3 cannot be used; the profile's default '%4' is used")
                                    .arg(rule.Key, value, code, fallback));
        // With no default at all the bad value is removed, so the conversion does without that
        // key. For example, a text video bit rate in a profile whose video group has no encoder is
        // removed.
        if (defaults.Contains(rule.Key))
            values.Set(rule.Key, fallback);
        else
            values.Remove(rule.Key);
    }
    return values;
}
