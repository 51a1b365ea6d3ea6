// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/LanguageCodes.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// The languages met most often, with each of their codes (the first is the canonical one).
struct TLanguage {
    const char* Codes[3];
};
constexpr TLanguage kLanguages[] = {
    {{"eng", "en", nullptr}}, {{"deu", "de", "ger"}}, {{"fra", "fr", "fre"}}, {{"spa", "es", nullptr}},
    {{"ita", "it", nullptr}}, {{"por", "pt", nullptr}}, {{"nld", "nl", "dut"}}, {{"zho", "zh", "chi"}},
    {{"jpn", "ja", nullptr}}, {{"kor", "ko", nullptr}}, {{"rus", "ru", nullptr}}, {{"pol", "pl", nullptr}},
    {{"ces", "cs", "cze"}}, {{"slk", "sk", "slo"}}, {{"ell", "el", "gre"}}, {{"ron", "ro", "rum"}},
    {{"swe", "sv", nullptr}}, {{"dan", "da", nullptr}}, {{"nor", "no", nullptr}}, {{"fin", "fi", nullptr}},
    {{"hun", "hu", nullptr}}, {{"tur", "tr", nullptr}}, {{"ara", "ar", nullptr}}, {{"heb", "he", nullptr}},
    {{"hin", "hi", nullptr}}, {{"fas", "fa", "per"}}, {{"ukr", "uk", nullptr}}, {{"vie", "vi", nullptr}},
    {{"tha", "th", nullptr}}, {{"ind", "id", nullptr}}, {{"msa", "ms", "may"}}, {{"isl", "is", "ice"}},
    {{"cat", "ca", nullptr}}, {{"hrv", "hr", nullptr}}, {{"srp", "sr", nullptr}}, {{"bul", "bg", nullptr}},
};

std::string Lower(const std::string& text)
{
    std::string result;
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), std::back_inserter(result),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string Trimmed(const std::string& text)
{
    // Only spaces and tabs count as blanks; text made only of them gives an empty string.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // For "  de\t", first is 2 and the last non-blank is 3, so the length is 2 and "de" is
    // returned.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::string CanonicalLanguage(const std::string& code)
{
    // Trimming comes first, so " GER " becomes "ger", matches the third form of the "deu" row and
    // gives "deu".
    const std::string lower = Lower(Trimmed(code));
    for (const TLanguage& language : kLanguages)
        for (const char* form : language.Codes)
            if (form && lower == form)
                return language.Codes[0];
    // A code no row knows comes back trimmed and in lower case.
    return lower;
}

std::vector<std::string> LanguageList(const std::string& text)
{
    std::vector<std::string> list;
    size_t start = 0;
    // The "<=" also visits the item after a final comma; for "en,,fr" the items are "en", "" and
    // "fr", giving "eng" and "fra".
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        // Trimmed here so that an item of blanks only counts as empty and is dropped.
        const std::string item = Trimmed(text.substr(start, end - start));
        if (!item.empty())
            list.push_back(CanonicalLanguage(item));
        start = end + 1;
    }
    return list;
}
