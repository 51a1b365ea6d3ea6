// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "probe/ProbeText.h"

#include "avlibs/AVError.h"
#include "avlibs/AVHeaders.h"
#include "avlibs/Format.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>

std::string FormatDuration(std::int64_t t)
{
    if (t == AV_NOPTS_VALUE)
        return "N/A";
    // 3723456789 microseconds is 3723 seconds, giving 01:02:03.456; the last part is the remainder
    // scaled to milliseconds and truncated.
    const std::int64_t seconds = t / 1000000;
    return Format("%.2lld:%.2d:%.2d.%.3d", static_cast<long long>(seconds / 60 / 60),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                  static_cast<int>(t % 1000000 * 1000 / 1000000));
}

std::string FormatFileSize(std::int64_t bytes)
{
    // Each test is strictly above the unit, so exactly 1024 bytes is "1024 Byte" and 1536 is "1.50
    // KB".
    if (bytes > 1073741824)
        return Format("%.2f GB", bytes / 1073741824.0);
    if (bytes > 1048576)
        return Format("%.2f MB", bytes / 1048576.0);
    if (bytes > 1024)
        return Format("%.2f KB", bytes / 1024.0);
    return Format("%lld Byte", static_cast<long long>(bytes));
}

std::string FormatRate(double value, const std::string& unit)
{
    // The value in hundredths, rounded, picks the form: 2997 has a fraction and gives ", 29.97
    // fps"; 2500 is whole and gives ", 25 tbr"; 9000000 is a whole multiple of 1000 and gives ",
    // 90k tbn".
    const auto v = static_cast<long long>(std::nearbyint(value * 100));
    if (v % 100 != 0)
        return Format(", %3.2f ", value) + unit;
    if (v % 100000 != 0)
        return Format(", %1.0f ", value) + unit;
    return Format(", %1.0fk ", value / 1000) + unit;
}

std::string OpenErrorText(int code)
{
    // The common codes get fixed English texts; EINVAL shares the invalid-data wording and EILSEQ
    // the unknown-format one.
    switch (code) {
    case AVERROR(ENOENT):
        return "No such file or directory";
    case AVERROR(EIO):
        return "I/O error";
    case AVERROR(ENOMEM):
        return "Not enough memory";
    case AVERROR(EINVAL):
    case AVERROR_INVALIDDATA:
        return "Invalid data found when processing input";
    case AVERROR_EOF:
        return "End of file";
    case AVERROR(EDOM):
        return "Number syntax expected in filename";
    case AVERROR(EILSEQ):
    case AVERROR_DEMUXER_NOT_FOUND:
        return "Unknown format";
    case AVERROR_PROTOCOL_NOT_FOUND:
        return "Unsupported network protocol";
    case AVERROR_PATCHWELCOME:
        return "Not yet implemented in FFmpeg";
    default:
        break;
    }
    // A bare number tells the user nothing; the library's wording follows it.
    std::string text = "Error number " + std::to_string(code) + " occurred";
    // The library's text is added only when it says more than this generic wording, so the number
    // is not written twice.
    const std::string reason = AVErrorText(code);
    if (reason != text)
        text += " (" + reason + ")";
    return text;
}

std::string MetadataDisplayKey(const std::string& key)
{
    // The map is built once on first use; ID3v2.2 three-letter names and ID3v2.3/2.4 four-letter
    // names map to the same words.
    static const std::map<std::string, std::string> kNames = {
        {"TALB", "album"},    {"TAL", "album"},     {"TCOM", "composer"}, {"TCON", "genre"},
        {"TCO", "genre"},     {"TCOP", "copyright"}, {"TDRL", "date"},    {"TENC", "encoder"},
        {"TEN", "encoder"},   {"TIT2", "title"},    {"TT2", "title"},     {"TLAN", "language"},
        {"TPE1", "artist"},   {"TP1", "artist"},    {"TPOS", "disc"},     {"TPUB", "publisher"},
        {"TRCK", "track"},    {"TRK", "track"},     {"TSOA", "albumsort"}, {"TSOP", "authorsort"},
        {"TSOT", "titlesort"}, {"TYER", "year"}};
    const auto found = kNames.find(key);
    // An unknown key, including any name that is not an ID3 frame, is shown as it is.
    return found == kNames.end() ? key : found->second;
}
