// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/AVHeaders.h"
#include "probe/ProbeText.h"

#include <gtest/gtest.h>

TEST(ProbeText, Durations)
{
    // Inputs are microseconds: 4000 shows as .004, while 999 and 59999999 show truncated, not
    // rounded, milliseconds. Hours above 99 are not wrapped, and AV_NOPTS_VALUE gives "N/A".
    const std::pair<std::int64_t, const char*> cases[] = {
        {((1 * 60 + 2) * 60 + 3) * 1000000LL + 4000, "01:02:03.004"},
        {100LL * 3600 * 1000000, "100:00:00.000"},
        {0, "00:00:00.000"},
        {999, "00:00:00.000"},
        {59999999, "00:00:59.999"},
        {AV_NOPTS_VALUE, "N/A"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatDuration(value), text) << value;
}

TEST(ProbeText, FileSizes)
{
    // The unit changes only above a full 1024 of the smaller one. 1024 stays "1024 Byte" and
    // 1048576 is "1024.00 KB", while 1025 becomes "1.00 KB". Negative sizes stay in bytes.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1024, "1024 Byte"},         {1025, "1.00 KB"},   {1048576, "1024.00 KB"},
        {1048577, "1.00 MB"},        {-1, "-1 Byte"},     {0, "0 Byte"},
        {5LL * 1073741824, "5.00 GB"}, {1073741824, "1024.00 MB"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatFileSize(value), text) << value;
}

TEST(ProbeText, Rates)
{
    EXPECT_EQ(FormatRate(25, "fps"), ", 25 fps");
    EXPECT_EQ(FormatRate(29.97, "fps"), ", 29.97 fps");
    // Whole thousands get a "k" suffix: 1000 gives "1k" and 90000 gives "90k", while 50 stays
    // "50".
    EXPECT_EQ(FormatRate(1000, "tbn"), ", 1k tbn");
    EXPECT_EQ(FormatRate(90000, "tbn"), ", 90k tbn");
    EXPECT_EQ(FormatRate(50, "tbr"), ", 50 tbr");
    // 30000/1001 is 29.97002997..., which shows with two decimals as 29.97.
    EXPECT_EQ(FormatRate(30000.0 / 1001, "fps"), ", 29.97 fps");
}

TEST(ProbeText, OpenErrorsByCode)
{
    EXPECT_EQ(OpenErrorText(AVERROR(ENOENT)), "No such file or directory");
    EXPECT_EQ(OpenErrorText(AVERROR_INVALIDDATA), "Invalid data found when processing input");
    EXPECT_EQ(OpenErrorText(AVERROR_EOF), "End of file");
    EXPECT_EQ(OpenErrorText(AVERROR_PROTOCOL_NOT_FOUND), "Unsupported network protocol");
    EXPECT_EQ(OpenErrorText(AVERROR_PATCHWELCOME), "Not yet implemented in FFmpeg");
    EXPECT_EQ(OpenErrorText(AVERROR(EIO)), "I/O error");
    // A code with no known text falls back to a message that starts with its number. rfind at
    // position 0 checks only that prefix.
    EXPECT_EQ(OpenErrorText(-123456).rfind("Error number -123456 occurred", 0), 0u);
}

TEST(ProbeText, MetadataKeys)
{
    EXPECT_EQ(MetadataDisplayKey("TIT2"), "title");
    EXPECT_EQ(MetadataDisplayKey("TPE1"), "artist");
    // The lookup is case-sensitive, and keys it does not know, such as "encoder", come back
    // unchanged.
    EXPECT_EQ(MetadataDisplayKey("tit2"), "tit2");
    EXPECT_EQ(MetadataDisplayKey("encoder"), "encoder");
}
