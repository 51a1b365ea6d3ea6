// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "probe/VideoFactsText.h"

#include "avlibs/EntryPoints.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Named(const char* name)
{
    // The library's name functions give null for a value they have no name for, and that becomes
    // an empty text.
    return name ? std::string(name) : std::string();
}

} // namespace

std::string FieldOrderName(int fieldOrder)
{
    // Any other value, the unknown order included, has no name.
    switch (fieldOrder) {
    case AV_FIELD_PROGRESSIVE: return "progressive";
    case AV_FIELD_TT: return "tt";
    case AV_FIELD_BB: return "bb";
    case AV_FIELD_TB: return "tb";
    case AV_FIELD_BT: return "bt";
    default: return {};
    }
}

std::string FieldOrderText(int fieldOrder)
{
    // The text follows the shown order, the second letter: "bt" is coded bottom first but shown
    // top first, so it reads as top field first.
    switch (fieldOrder) {
    case AV_FIELD_PROGRESSIVE: return "progressive";
    case AV_FIELD_TT:
    case AV_FIELD_BT: return "interlaced, top field first";
    case AV_FIELD_BB:
    case AV_FIELD_TB: return "interlaced, bottom field first";
    default: return {};
    }
}

std::string ColourPrimariesName(int value)
{
    // The unspecified and both reserved values state nothing and stay empty rather than getting
    // the library's names for them.
    if (value == AVCOL_PRI_UNSPECIFIED || value == AVCOL_PRI_RESERVED0 || value == AVCOL_PRI_RESERVED)
        return {};
    return Named(lav::av_color_primaries_name(static_cast<AVColorPrimaries>(value)));
}

std::string ColourTransferName(int value)
{
    if (value == AVCOL_TRC_UNSPECIFIED || value == AVCOL_TRC_RESERVED0 || value == AVCOL_TRC_RESERVED)
        return {};
    return Named(lav::av_color_transfer_name(static_cast<AVColorTransferCharacteristic>(value)));
}

std::string ColourMatrixName(int value)
{
    if (value == AVCOL_SPC_UNSPECIFIED || value == AVCOL_SPC_RESERVED)
        return {};
    return Named(lav::av_color_space_name(static_cast<AVColorSpace>(value)));
}

std::string ColourRangeName(int value)
{
    if (value == AVCOL_RANGE_UNSPECIFIED)
        return {};
    return Named(lav::av_color_range_name(static_cast<AVColorRange>(value)));
}

std::string HdrName(const TVideoStreamInfo& video)
{
    // Only the transfer decides; mastering and light-level metadata without a PQ or HLG transfer
    // give no HDR name.
    if (video.ColourTransfer == AVCOL_TRC_SMPTE2084)
        return "pq";
    if (video.ColourTransfer == AVCOL_TRC_ARIB_STD_B67)
        return "hlg";
    return {};
}

std::string RatioText(int num, int den)
{
    if (num <= 0 || den <= 0)
        return {};
    return std::to_string(num) + ":" + std::to_string(den);
}

std::string FrameRateText(int num, int den)
{
    if (num <= 0 || den <= 0)
        return {};
    // A whole quotient is written without decimals: 50/2 is "25".
    if (num % den == 0)
        return std::to_string(num / den);
    // Three decimals at most, without trailing zeros: 30000/1001 is 29.97, 24000/1001 23.976.
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(num) / den);
    std::string value = text;
    // Zeros after the point go, then a bare point: 10001/10000 prints "1.000" and ends as "1".
    while (!value.empty() && value.back() == '0')
        value.pop_back();
    if (!value.empty() && value.back() == '.')
        value.pop_back();
    return value;
}

std::string VideoFactsText(const TVideoStreamInfo& video)
{
    std::string text;
    // Every empty part is skipped, so the result begins with ", " when anything is added and is
    // empty otherwise.
    auto add = [&text](const std::string& part) {
        if (!part.empty())
            text += ", " + part;
    };
    // The pixel shape is shown only when the sample aspect ratio is known.
    if (const std::string sar = RatioText(video.SampleAspectNum, video.SampleAspectDen); !sar.empty())
        add("SAR " + sar + " DAR " + RatioText(video.DisplayAspectNum, video.DisplayAspectDen));
    // A mirror without a turn still reads "rotation 0 mirrored".
    if (video.Rotation != 0 || video.Mirrored)
        add("rotation " + std::to_string(video.Rotation) + (video.Mirrored ? " mirrored" : ""));
    add(FieldOrderText(video.FieldOrder));
    const std::string primaries = ColourPrimariesName(video.ColourPrimaries),
                      transfer = ColourTransferName(video.ColourTransfer), matrix = ColourMatrixName(video.ColourMatrix),
                      range = ColourRangeName(video.ColourRange);
    // The colour part appears when any one of the four is stated; a missing primaries, transfer or
    // matrix reads "unknown", as in "colour bt709/unknown/unknown", and a missing range is left
    // out.
    if (!primaries.empty() || !transfer.empty() || !matrix.empty() || !range.empty()) {
        auto orUnknown = [](const std::string& name) { return name.empty() ? std::string("unknown") : name; };
        add("colour " + orUnknown(primaries) + "/" + orUnknown(transfer) + "/" + orUnknown(matrix)
            + (range.empty() ? "" : " " + range));
    }
    if (const std::string hdr = HdrName(video); !hdr.empty())
        add("HDR " + hdr);
    if (video.MasteringDisplay)
        add("mastering display");
    if (video.ContentLightLevel)
        add("content light level");
    return text;
}
