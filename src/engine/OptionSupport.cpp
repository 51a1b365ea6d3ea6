// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/OptionSupport.h"

#include "avlibs/FFmpegException.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace options {

// Every byte at or below a space counts as blank: space, tab, line breaks and the other control
// characters. The unsigned cast keeps bytes above 127 from counting.
static bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string Trim(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    // An empty or all-blank text gives an empty string, because first reaches last. For example, "
    // \tab\n" gives "ab".
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string LowerCase(std::string text)
{
    // The lambda takes unsigned char so that bytes above 127 never reach tolower as negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool SameText(const std::string& a, const std::string& b)
{
    // Compares lowercased copies, so "MP4" and "mp4" match.
    return LowerCase(a) == LowerCase(b);
}

std::string NormaliseLineBreaks(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair becomes one LF and a lone CR becomes LF. For example, "a\r\nb\rc" gives
        // "a\nb\nc".
        if (text[i] == '\r') {
            result += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

template <typename T>
static bool ParseInteger(const std::string& value, T& out)
{
    const char* first = value.data();
    const char* last = first + value.size();
    // from_chars takes a leading '-' but not '+', so '+' is skipped here. A lone "+" is then empty
    // and fails.
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    const auto [end, error] = std::from_chars(first, last, out, 10);
    // No whitespace is skipped and the whole text must be used, so " 12" and "12x" fail. A value
    // outside T's range gives result_out_of_range and fails too.
    return error == std::errc() && end == last;
}

static bool ParseFloating(const std::string& value, double& out)
{
    // strtod would also take hexadecimal, "inf" and "nan"; only plain decimals convert here.
    if (value.empty() || value.find_first_not_of("+-.0123456789eE") != std::string::npos)
        return false;
    const char* first = value.data();
    const char* last = first + value.size();
    if (*first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, out, std::chars_format::general);
    return error == std::errc() && end == last && std::isfinite(out);
}

int ToInt(const std::string& value)
{
    int result = 0;
    // Out-of-range text such as "3000000000" raises the same error as text that is not a number.
    if (!ParseInteger(value, result))
        throw FFmpegException("'" + value + "' is not a valid integer value");
    return result;
}

int64_t ToInt64(const std::string& value)
{
    int64_t result = 0;
    if (!ParseInteger(value, result))
        throw FFmpegException("'" + value + "' is not a valid integer value");
    return result;
}

double ToFloat(const std::string& value)
{
    double result = 0;
    if (!ParseFloating(value, result))
        throw FFmpegException("'" + value + "' is not a valid floating point value");
    return result;
}

int ToIntDef(const std::string& value, int fallback)
{
    int result = 0;
    return ParseInteger(value, result) ? result : fallback;
}

double ToFloatDef(const std::string& value, double fallback)
{
    double result = 0;
    return ParseFloating(value, result) ? result : fallback;
}

bool ToBool(const std::string& value)
{
    // Only exact "0" is false; "", "false" and " 0" are all true.
    return value != "0";
}

std::string NumberText(double value)
{
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back to the same value, so
    // 0.44 gives "0.44".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return "0";
    return std::string(buffer, end);
}

std::string NumberText(float value)
{
    char buffer[64];
    // The float overload is shortest for float, so 0.44f gives "0.44", not the digits of its
    // widened double.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return "0";
    return std::string(buffer, end);
}

void Log(TLogLevel level, const std::string& text)
{
    FFLogger().Log(nullptr, level, text);
}

} // namespace options
