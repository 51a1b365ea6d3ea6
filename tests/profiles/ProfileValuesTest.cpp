// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kProfiles = QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini");

// Profile 1 (iPod H.264, 320x240 at 768 kbit/s and 29.97 fps, AAC 44100 Hz at 128 kbit/s)
// with a hand-edited or truncated user section.
TEST(ProfileValuesTest, UnusableOrMissingStoredValuesTakeTheProfilesDefault)
{
    struct TCase {
        const char* Key;
        const char* Stored; // nullptr: the key is missing from the section
        const char* Used;
        bool Told;
    };
    const TCase cases[] = {
        {"paraVideoEncoder", nullptr, "libx264", false}, // a truncated section stays a video profile
        {"paraVideoBitRate", "2147484", "768", true},    // kbit/s whose bits overflow 32 bits
        {"paraVideoBitRate", "1500", "1500", false},
        {"paraVideoBitRate", "as source", "as source", false},
        {"paraVideoSize", "8192x8192", "320x240", true},
        {"paraVideoSize", "abc", "320x240", true},
        {"paraVideoSize", "1280x720", "1280x720", false},
        {"paraFrameRate", "100000", "29.97", true},
        {"paraFrameRate", "0.0001", "29.97", true},
        {"paraFrameRate", "25", "25", false},
        {"paraSampleRate", "1", "44100", true},
        {"paraAudioBitRate", "12.2", "12.2", false},
        {"paraAudioBitRate", "99999", "128", true},
    };
    for (const TCase& c : cases) {
        QTemporaryDir dir;
        TIniFile settings(dir.filePath("settings.ini"));
        SeedProfileDefaults(settings, kProfiles, "1");
        if (c.Stored)
            settings.WriteString("formatInfo1", c.Key, c.Stored);
        else
            settings.DeleteKey("formatInfo1", c.Key);
        QStringList told;
        const TProfileValues values = ConversionValues(settings, kProfiles, "1", &told);
        EXPECT_EQ(values.Value(c.Key, "<none>"), c.Used) << c.Key << "=" << (c.Stored ? c.Stored : "<missing>");
        EXPECT_EQ(told.size(), c.Told ? 1 : 0) << c.Key << " " << told.join(" | ").toStdString();
    }
}

} // namespace
