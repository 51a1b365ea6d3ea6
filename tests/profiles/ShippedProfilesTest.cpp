// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegLoader.h"
#include "profiles/CatalogueModel.h"
#include "profiles/OptionRules.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks both shipped profile files, one per test parameter, against the audio/video library
// loaded once in SetUpTestSuite. Profiles() maps each code to a display name: the MovFlv file uses
// a catalogue model, the other file two catalogue editions. Codes are category times 100 plus
// index. For each profile the tests check that the section exists, that the container and encoders
// are ones the library can write, that the default choices form a usable set, and that defaults
// computed in memory equal what seeding the settings file writes.
const QString kDataDir = QStringLiteral(QUOBO_DATA_DIR);

// The profiles each shipped file serves: code and display name.
std::map<int, QString> MovFlvProfiles()
{
    // The file in effect serves what the catalogue can pick once both editions are filled.
    QTemporaryDir dir;
    TCatalogueModel model;
    // The settings path lies in a fresh, empty temporary directory, so no file exists there when
    // Fill reads it.
    model.Fill(TIniFile(dir.filePath("none.ini")));
    std::map<int, QString> profiles;
    // Each non-empty name becomes code category*100+index; category 3, index 7 gives 307.
    for (int category = 0; category < TCatalogueModel::kTableSize; ++category)
        for (int index = 0; index < TCatalogueModel::kTableSize; ++index)
            if (const QString name = model.ProfileName(category, index); !name.isEmpty())
                profiles[category * 100 + index] = name;
    return profiles;
}

std::map<int, QString> VideoConverterProfiles()
{
    // Its own edition and the modern formats, which both files serve.
    std::map<int, QString> profiles;
    // Both editions write into one map, so if the modern formats reuse a category number and
    // index, the later edition's name replaces the earlier one.
    for (const TCatalogueEdition* edition : {&VideoConverterCatalogue(), &ModernFormatsCatalogue()})
        for (const TCatalogueCategory& category : edition->Categories)
            for (int index = 0; index < category.Profiles.size(); ++index)
                profiles[category.Number * 100 + index] = category.Profiles[index];
    return profiles;
}

// Names the engine gives the encoders of the older library generation.
QString EncoderAlias(const QString& name)
{
    // Built once on first call; a name not listed is returned as it is, so "libx264" stays
    // "libx264" while "libfaac" becomes "aac".
    static const std::map<QString, QString> aliases{
        {"libfaac", "aac"}, {"libflac", "flac"}, {"vorbis", "libvorbis"}};
    const auto it = aliases.find(name);
    return it == aliases.end() ? name : it->second;
}

// Format names the option builder hands to the engine as the container; any other format
// leaves the container to the output file's extension.
bool NamesContainer(const QString& format)
{
    static const QStringList containers{"ipod", "3gp", "3g2", "avi", "psp", "mov", "vcd", "flv", "mpegts", "vob"};
    // The format is lowered before the check, so "FLV" counts as a container name just as "flv"
    // does.
    return containers.contains(format.toLower());
}

class ShippedProfilesTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        // Loaded once for the whole suite, before either parameter's tests run, because every
        // lav:: call below needs the library; on failure the loader's last error is printed.
        ASSERT_TRUE(LoadAVLib(ConverterLibraries, QDir::tempPath().toStdString() + "/no-such-folder/LibAV"))
            << FFLoader().LastError();
    }

    std::map<int, QString> Profiles() const
    {
        // Only the exact MovFlv file name selects the catalogue model; any other parameter gets
        // the VideoConverter map.
        return QString(GetParam()) == "quobomovflvformat.ini" ? MovFlvProfiles() : VideoConverterProfiles();
    }
};

// Every entry of a list must be something the panel can store and the library can do.
void CheckEncoders(const TProfileFile& profile, const QString& key, const AVOutputFormat* container,
                   const std::function<std::optional<QString>(const QString&)>& map, const QString& where)
{
    const auto entries = profile.Choices(key);
    // No list for this key means the profile does not offer it, so there is nothing to check.
    if (!entries)
        return;
    for (const QString& entry : *entries) {
        const auto name = map(entry);
        ASSERT_TRUE(name) << qPrintable(where) << ": " << qPrintable(entry) << " has no encoder name";
        // The panel name is translated to the engine's name before lookup, so an older-generation
        // name like "libflac" is looked up as "flac".
        const AVCodec* encoder = lav::avcodec_find_encoder_by_name(qPrintable(EncoderAlias(*name)));
        ASSERT_NE(encoder, nullptr) << qPrintable(where) << ": no encoder " << qPrintable(*name);
        // 0 is a definite no; a negative answer means the container keeps no codec list.
        EXPECT_NE(lav::avformat_query_codec(container, encoder->id, FF_COMPLIANCE_NORMAL), 0)
            << qPrintable(where) << ": " << container->name << " cannot hold " << encoder->name;
    }
}

TEST_P(ShippedProfilesTest, EveryProfileNamesAWritableContainerAndEncodersTheLibraryHas)
{
    const QString file = kDataDir + "/" + GetParam();
    ASSERT_TRUE(QFile::exists(file));
    // Captures the extension from a name ending in "(*.mp4)" as "mp4"; a name without that ending
    // yields an empty string, which FileExt must then match.
    static const QRegularExpression bracketed(QStringLiteral("\\(\\*\\.([a-z0-9]+)\\)$"));
    const auto profiles = Profiles();
    // Guards against an empty or nearly empty map making the loop below pass without checking
    // anything.
    ASSERT_GT(profiles.size(), 100u);
    for (const auto& [code, name] : profiles) {
        const QString where = QStringLiteral("%1 (%2)").arg(name).arg(code);
        const TProfileFile profile(file, QString::number(code));
        ASSERT_TRUE(TIniFile(file).SectionExists(profile.Section())) << qPrintable(where);

        const QString ext = bracketed.match(name).captured(1);
        EXPECT_EQ(profile.FileExt(), ext) << qPrintable(where);
        const QString format = profile.Format();
        // A format such as "flv" is looked up by name; a format such as "mp4" is not in the
        // container list, so the container is guessed from "out.mp4".
        const AVOutputFormat* container =
            NamesContainer(format) ? lav::av_guess_format(qPrintable(format), nullptr, nullptr)
                                   : lav::av_guess_format(nullptr, qPrintable("out." + ext), nullptr);
        ASSERT_NE(container, nullptr) << qPrintable(where) << ": no container for " << qPrintable(format);

        CheckEncoders(profile, profilekeys::kVideoEncoder, container, MapVideoEncoder, where);
        CheckEncoders(profile, profilekeys::kAudioEncoder, container, MapAudioEncoder, where);
        const bool hasVideo = profile.Choices(profilekeys::kVideoEncoder).has_value();
        EXPECT_TRUE(profile.Choices(profilekeys::kAudioEncoder).has_value()) << qPrintable(where);
        // A profile with video offers every video list, and audio-only profiles none.
        for (const QString& key : {profilekeys::kVideoSize, profilekeys::kVideoBitRate, profilekeys::kFrameRate})
            EXPECT_EQ(profile.Choices(key).has_value(), hasVideo) << qPrintable(where) << " " << qPrintable(key);
    }
}

TEST_P(ShippedProfilesTest, DefaultChoicesFormAValidSet)
{
    const QString file = kDataDir + "/" + GetParam();
    for (const auto& [code, name] : Profiles()) {
        const QString where = QStringLiteral("%1 (%2)").arg(name).arg(code);
        const TProfileFile profile(file, QString::number(code));
        // Returns the entry at the default index, or nullopt when the key has no list or the index
        // is out of range; an out-of-range index also records a failure.
        auto chosen = [&](const QString& key) -> std::optional<QString> {
            const auto entries = profile.Choices(key);
            if (!entries)
                return std::nullopt;
            const int index = profile.DefaultIndex(key);
            EXPECT_TRUE(index >= 0 && index < entries->size()) << qPrintable(where) << " " << qPrintable(key);
            return index >= 0 && index < entries->size() ? std::optional<QString>(entries->at(index)) : std::nullopt;
        };
        // Accepts the as-source marker or a whole number, and a decimal only when allowed, so
        // "12.2" passes for audio bit rate but not for sample rate.
        auto rateOk = [](const std::optional<QString>& v, bool decimals) {
            return v && (*v == profilekeys::kAsSource || IsWholeNumber(*v) || (decimals && IsDecimalNumber(*v)));
        };

        // A chosen frame size marks a video profile, so the other video checks run only then.
        if (const auto size = chosen(profilekeys::kVideoSize)) {
            const auto verdict = CheckFrameSizeText(*size).Verdict;
            EXPECT_TRUE(verdict == TFrameSizeVerdict::fvValid || verdict == TFrameSizeVerdict::fvAsSource)
                << qPrintable(where) << " " << qPrintable(*size);
            EXPECT_TRUE(rateOk(chosen(profilekeys::kVideoBitRate), false)) << qPrintable(where);
            const auto frameRate = chosen(profilekeys::kFrameRate);
            EXPECT_TRUE(frameRate && (*frameRate == profilekeys::kAsSource || IsDecimalNumber(*frameRate)))
                << qPrintable(where);
            EXPECT_TRUE(chosen(profilekeys::kVideoEncoder)) << qPrintable(where);
        }
        EXPECT_TRUE(chosen(profilekeys::kAudioEncoder)) << qPrintable(where);
        EXPECT_TRUE(rateOk(chosen(profilekeys::kSampleRate), false)) << qPrintable(where);
        EXPECT_TRUE(rateOk(chosen(profilekeys::kAudioBitRate), true)) << qPrintable(where);
        const auto channel = chosen(profilekeys::kChannel);
        EXPECT_TRUE(channel && MapChannel(*channel)) << qPrintable(where);
        const auto volume = chosen(profilekeys::kVolume);
        // The default volume must map to "256".
        EXPECT_TRUE(volume && MapVolume(*volume) == QString("256")) << qPrintable(where);
    }
}

TEST_P(ShippedProfilesTest, DefaultValuesInMemoryAreWhatTheSettingsFileWouldGet)
{
    // The values a conversion takes without writing anything are, pair for pair, what seeding
    // the settings file writes; once the file holds the section, its values win.
    const QString file = kDataDir + "/" + GetParam();
    QTemporaryDir dir;
    TIniFile settings(dir.filePath("settings.ini"));
    for (const auto& [code, name] : Profiles()) {
        // Removing the file gives each profile a settings file with no sections, so the defaults
        // below come from the profile file alone.
        QFile::remove(settings.FileName());
        const QString c = QString::number(code);
        // Taken before seeding, so no section for this code exists yet in the settings file.
        const TProfileValues defaults = ConversionValues(settings, file, c);
        ASSERT_TRUE(SeedProfileDefaults(settings, file, c)) << qPrintable(name);
        EXPECT_EQ(TProfileValues::Read(settings, c).Pairs(), defaults.Pairs()) << qPrintable(name);
        QStringList told; // every shipped default is a value a conversion can use
        // After seeding, reading back must give the same pairs, and the told list must stay empty.
        EXPECT_EQ(ConversionValues(settings, file, c, &told).Pairs(), defaults.Pairs()) << qPrintable(name);
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(" | "));
        settings.WriteString(FormatSection(c), "paraAudioBitRate", "72");
        // A stored value must win over the profile's default; the key is written in mixed case and
        // read in upper case.
        EXPECT_EQ(ConversionValues(settings, file, c).Value("PARAAUDIOBITRATE", ""), "72") << qPrintable(name);
    }
}

// The generator names the instances by index, giving readable suffixes instead of the file names.
INSTANTIATE_TEST_SUITE_P(BothEditions, ShippedProfilesTest,
                         ::testing::Values("quobomovflvformat.ini", "quobovideoformat.ini"),
                         [](const auto& info) { return std::string(info.index == 0 ? "MovFlv" : "VideoConverter"); });

} // namespace
