// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "core/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each case checks two things: the return value says whether the text was accepted, and on refusal
// the output must still read "untouched", so a refused list never overwrites the caller's value.
TEST(AudioLanguageTest, ListsOfTwoOrThreeLetterCodesAreNormalizedAndNothingElsePasses)
{
    const struct {
        const char* Text;
        // Null marks text that must be refused; an empty string is a valid result, since blank
        // input normalizes to nothing.
        const char* Normalized; // null: refused
    } cases[] = {
        {"eng", "eng"},
        {"ger,eng", "ger,eng"},
        {" GER , En ", "ger,en"},
        {"", ""},
        {"   ", ""},
        {"e", nullptr},
        {"engl", nullptr},
        {"ger,,eng", nullptr},
        {"ger,", nullptr},
        {",eng", nullptr},
        {"en1", nullptr},
        {"de-DE", nullptr},
        {"ger;eng", nullptr},
        {"ger eng", nullptr},
        {"d\u00e9u", nullptr},
    };
    for (const auto& c : cases) {
        // Tags any failure with the input text, which the loop would not otherwise report.
        SCOPED_TRACE(c.Text);
        QString normalized = QStringLiteral("untouched");
        EXPECT_EQ(settings::NormalizeAudioLanguages(QString::fromUtf8(c.Text), normalized), c.Normalized != nullptr);
        EXPECT_EQ(normalized, c.Normalized ? QString::fromUtf8(c.Normalized) : QStringLiteral("untouched"));
    }
}

TEST(AudioLanguageTest, StoredValueIsReadAndABadOneIgnoredWithAWarning)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("settings.ini"));
    QString warning = QStringLiteral("stale");
    // The settings file does not exist yet, so there is no key: the language is empty and the
    // stale warning must be cleared.
    EXPECT_EQ(settings::ReadAudioLanguage(ini, &warning), "");
    EXPECT_TRUE(warning.isEmpty());

    ASSERT_TRUE(ini.WriteString("settings", "audiolanguage", "Fre, eng"));
    EXPECT_EQ(settings::ReadAudioLanguage(ini, &warning), "fre,eng");
    EXPECT_TRUE(warning.isEmpty());

    // Keys match without regard to case, so this replaces the earlier value rather than adding a
    // second key.
    ASSERT_TRUE(ini.WriteString("settings", "AudioLanguage", "english"));
    EXPECT_EQ(settings::ReadAudioLanguage(ini, &warning), "");
    EXPECT_TRUE(warning.startsWith("AudioLanguage=english is ignored")) << warning.toStdString();
    // The warning pointer is optional; without it a bad value still reads as empty.
    EXPECT_EQ(settings::ReadAudioLanguage(ini), ""); // without a warning wanted
}

} // namespace
