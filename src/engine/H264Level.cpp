// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/H264Level.h"

#include "avlibs/EntryPoints.h"
#include "avlibs/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>

namespace {

// Checks and raises H.264 levels against a table of frame-size and macroblock-rate limits.
// Pictures are counted in 16-pixel macroblocks, rounded up. A level fits when the frame's
// macroblocks, each side and the macroblocks a second all stay within its row. FitH264Level reads
// the level the x264 encoder is asked for and tests it with Fits. When it is too low, it writes
// the lowest fitting level from H264LevelFor back where it was asked and into the codec context.
struct TLevelLimits {
    int Level;
    long MaxMbPerSecond;
    long MaxFrameMbs;
};

// The frame-size and macroblock-rate limits of the levels (ITU-T H.264 table A-1).
constexpr TLevelLimits kLevels[] = {
    {10, 1485, 99},       {11, 3000, 396},      {12, 6000, 396},      {13, 11880, 396},
    {20, 11880, 396},     {21, 19800, 792},     {22, 20250, 1620},    {30, 40500, 1620},
    {31, 108000, 3600},   {32, 216000, 5120},   {40, 245760, 8192},   {41, 245760, 8192},
    {42, 522240, 8704},   {50, 589824, 22080},  {51, 983040, 36864},  {52, 2073600, 36864},
};

bool Fits(const TLevelLimits& limits, long widthMbs, long heightMbs, double rate)
{
    const long frameMbs = widthMbs * heightMbs;
    // Neither side may be longer than the square root of eight times the frame size.
    const long side = static_cast<long>(std::sqrt(8.0 * static_cast<double>(limits.MaxFrameMbs)));
    // The rate has one part in ten thousand of slack, so a rate that lands exactly on the limit
    // after floating-point division still fits.
    return frameMbs <= limits.MaxFrameMbs && widthMbs <= side && heightMbs <= side
        && static_cast<double>(frameMbs) * rate <= static_cast<double>(limits.MaxMbPerSecond) * 1.0001;
}

const TLevelLimits* Limits(int level)
{
    if (level == 9)
        level = 10; // 1b: the sizes of 1
    for (const TLevelLimits& limits : kLevels)
        if (limits.Level == level)
            return &limits;
    return nullptr;
}

std::string LevelName(int level)
{
    return level == 9 ? std::string("1b") : Format("%d.%d", level / 10, level % 10);
}

// Group 1 keeps the separator before "level=" (empty at the start) and group 2 holds its value up
// to the next colon: in "ref=4:level=3.1:bframes=3" they are ":" and "3.1".
const std::regex kParamLevel(R"((^|:)level=([^:]*))");

} // namespace

int H264LevelFor(int width, int height, double rate)
{
    if (width <= 0 || height <= 0 || !(rate > 0))
        return 0;
    const long widthMbs = (width + 15) / 16, heightMbs = (height + 15) / 16;
    // The rows ascend, so the first that fits is the lowest. For 1920x1080 at 30: 120x68 = 8160
    // macroblocks is too many for 3.2's 5120 but within 4.0's 8192, and 244800 a second is under
    // 245760, so the result is 40.
    for (const TLevelLimits& limits : kLevels)
        if (Fits(limits, widthMbs, heightMbs, rate))
            return limits.Level;
    return 0;
}

int ParseH264Level(const std::string& text)
{
    if (text == "1b" || text == "1B")
        return 9;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0' || !(value > 0))
        return 0;
    // A dotted text is read as tenths ("3.1" gives 31), any other as the stored number itself, so
    // "3" gives 3, which has no row and is refused.
    const int level = text.find('.') != std::string::npos ? static_cast<int>(std::lround(value * 10))
                                                          : static_cast<int>(std::lround(value));
    return Limits(level) ? level : 0;
}

std::string FitH264Level(AVCodecContext* enc, AVDictionary** privateOptions)
{
    // What the encoder will take: its parameter list wins over its "level" option, which wins
    // over the context's level.
    const AVDictionaryEntry* params = lav::av_dict_get(*privateOptions, "x264-params", nullptr, 0);
    const AVDictionaryEntry* option = lav::av_dict_get(*privateOptions, "level", nullptr, 0);
    std::string paramText = params ? params->value : "";
    std::smatch match;
    const bool inParams = std::regex_search(paramText, match, kParamLevel);
    int asked = 0;
    // An unreadable level in the parameter list gives 0 and ends the call; the "level" option and
    // the context are then not consulted.
    if (inParams)
        asked = ParseH264Level(match[2].str());
    else if (option)
        asked = ParseH264Level(option->value);
    else if (enc->level > 0)
        asked = enc->level;
    if (asked <= 0)
        return {};
    // The frame rate when known, else the inverse of the time base (1/25 gives 25).
    const AVRational rate = enc->framerate.num > 0 && enc->framerate.den > 0 ? enc->framerate
                                                                             : AVRational{enc->time_base.den, enc->time_base.num};
    if (rate.num <= 0 || rate.den <= 0)
        return {};
    const double fps = static_cast<double>(rate.num) / rate.den;
    const TLevelLimits* limits = Limits(asked);
    if (limits && Fits(*limits, (enc->width + 15) / 16, (enc->height + 15) / 16, fps))
        return {};
    const int level = H264LevelFor(enc->width, enc->height, fps);
    // Also ends the call when no level fits at all (0).
    if (level <= asked)
        return {};
    const std::string name = Format("%d", level);
    if (inParams) {
        // Only the matched value changes: "ref=4:level=3.1:bframes=3" becomes
        // "ref=4:level=40:bframes=3".
        paramText = match.prefix().str() + match[1].str() + "level=" + name + match.suffix().str();
        lav::av_dict_set(privateOptions, "x264-params", paramText.c_str(), 0);
    }
    if (option)
        lav::av_dict_set(privateOptions, "level", name.c_str(), 0);
    enc->level = level;
    return Format("Level %s does not take %dx%d pictures at %.3g a second: level %s written", LevelName(asked).c_str(),
                  enc->width, enc->height, fps, LevelName(level).c_str());
}
