// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/WideFileName.h"
#include "platform/FileNames.h"

#include <gtest/gtest.h>

TEST(WideFileName, DecidesWhichNamesNeedTheWideForm)
{
    const std::pair<const char*, bool> cases[] = {
        {"/home/user/video.avi", false},
        {"/home/user/Grüße 日本.mkv", false},   // UTF-8 is what the library opens natively
        {"/home/user/a:b.avi", false},          // ":" after the first "/"
        {"clip:1.avi", true},                   // would be taken for protocol "clip"
        {"C:\\x.avi", true},                    // no drive letters here: a colon in a name
        {"http://example.invalid/a.flv", false},
        {"udp://239.0.0.1:1234", false},
        {"pipe:0", false},
        {"unicode:utf8:/tmp/x.avi", false},     // already in the wide form
        {"HTTP://example.invalid/a.flv", true}, // schemes compare case-sensitively
        {"https://example.invalid/a.flv", true},
        {"http:日本.flv", false},               // listed scheme: passed unchanged
        {"", false},
    };
    for (const auto& [name, wide] : cases)
        EXPECT_EQ(NeedsWideName(QString::fromUtf8(name)), wide) << name;
}

TEST(WideFileName, RoundTripsThroughTheLibraryForm)
{
    for (const char* raw : {"clip:1.avi", "./Grüße: 日本/a:b.mkv", "/tmp/plain.avi",
                            "rel:ative/ü.mp4"}) {
        const QString name = QString::fromUtf8(raw);
        const std::string library = WideNameForLibrary(name);
        if (NeedsWideName(name))
            EXPECT_EQ(library, std::string("unicode:utf8:") + raw);
        else
            EXPECT_EQ(library, raw);
        EXPECT_EQ(WideNameFromLibrary(library.c_str()), name) << raw;
    }
}

TEST(WideFileName, ReadsBackTextsStoredByTheLibrary)
{
    EXPECT_EQ(WideNameFromLibrary("unicode:utf8:C:\\x.avi"), QStringLiteral("C:\\x.avi"));
    // The bare prefix is a plain name.
    EXPECT_EQ(WideNameFromLibrary("unicode:utf8:"), QStringLiteral("unicode:utf8:"));
    EXPECT_EQ(WideNameFromLibrary("unicode:utf16:x"), QStringLiteral("unicode:utf16:x"));
    EXPECT_EQ(WideNameFromLibrary(nullptr), QString());
    EXPECT_FALSE(IsWideForm("unicode:utf8:"));
    EXPECT_TRUE(IsWideForm("unicode:utf8:a"));
}

TEST(WideFileName, NamesThatAreNotUtf8PassAsTheirBytes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/tmp/caf\xe9.avi", "/tmp/caf\xe9.avi"},                    // Latin-1 byte: as it stands
        {"/tmp/a:\xff.avi", "/tmp/a:\xff.avi"},                      // ":" after the first "/"
        {"x:\xfe.avi", "unicode:utf8:x:\xfe.avi"},                   // would be taken for protocol "x"
        {"pipe:\xff", "pipe:\xff"},                                  // a library protocol
        {"clip:1.avi", "unicode:utf8:clip:1.avi"},                   // valid UTF-8: as before
        {"/home/user/Gr\xc3\xbc\xc3\x9f" "e.mkv", "/home/user/Gr\xc3\xbc\xc3\x9f" "e.mkv"},
    };
    for (const auto& [name, library] : cases)
        EXPECT_EQ(LibraryNameOfBytes(name), library) << name;
}

TEST(WideFileName, NamesCarryingBytesGoToTheLibraryAsThoseBytesAndComeBack)
{
    for (const std::string bytes : {"/tmp/caf\xe9.avi", "x:\xfe.avi", "\xff"}) {
        const QString name = FileNameFromBytes(bytes);
        const std::string library = WideNameForLibrary(name);
        EXPECT_EQ(library, LibraryNameOfBytes(bytes)) << bytes;
        EXPECT_EQ(NeedsWideName(name), library != bytes) << bytes;
        EXPECT_EQ(WideNameFromLibrary(library.c_str()), name) << bytes;
    }
}
