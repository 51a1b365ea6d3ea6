// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "OptionNames.h"

#include "avlibs/EntryPoints.h"

#include <array>
#include <cstring>

namespace {

// The names the engine acts on itself rather than handing them to the libraries.
constexpr std::array kEngineNames = {
    "L", "h", "version", "formats", "codecs", "bsfs", "protocols", "filters", "i", "y", "benchmark",
    "ab", "absf", "ac", "acodec", "adrift_threshold", "aframes", "alang", "an", "apre", "aq", "ar",
    "aspect", "async", "atag", "b", "copyinkf", "copyts", "cropbottom", "cropleft", "cropright",
    "croptop", "dc", "deinterlace", "dframes", "dts_delta_threshold", "dump", "f", "force_fps", "fpre",
    "fs", "hex", "inter_matrix", "intra", "intra_matrix", "isync", "itsoffset", "itsscale", "loglevel",
    "loop_input", "loop_output", "map", "map_meta_data", "me_threshold", "metadata", "muxdelay",
    "muxpreload", "newaudio", "newsubtitle", "newvideo", "padbottom", "padcolor", "padleft",
    "padright", "padtop", "pass", "passlogfile", "pix_fmt", "programid", "psnr", "qphist", "qscale",
    "r", "rc_override", "re", "s", "sameq", "sample_fmt", "sbsf", "scodec", "shortest", "slang", "sn",
    "spre", "ss", "stag", "streamid", "t", "target", "threads", "timelimit", "timestamp", "top",
    "tvstd", "v", "vb", "vbsf", "vc", "vcodec", "vdt", "vf", "vfilters", "vframes", "vglobal", "vhook",
    "vlang", "vn", "vol", "vpre", "vstats", "vstats_file", "vsync", "vtag", "xerror", "sws_flags",
};

// Asks the codec and the format option classes for the name. With AV_OPT_SEARCH_FAKE_OBJ the
// search runs on the address of a class pointer, without any allocated context.
// AV_OPT_SEARCH_CHILDREN also searches their child classes, so the private options of single
// codecs and formats count too.
bool LibrariesKnow(const char* name)
{
    const int flags = AV_OPT_SEARCH_CHILDREN | AV_OPT_SEARCH_FAKE_OBJ;
    const AVClass* codec = lav::avcodec_get_class();
    const AVClass* format = lav::avformat_get_class();
    return lav::av_opt_find(&codec, name, nullptr, 0, flags) || lav::av_opt_find(&format, name, nullptr, 0, flags);
}

} // namespace

bool IsKnownOptionName(const std::string& name)
{
    // An empty name is never known; an option line such as "=5" has one.
    if (name.empty())
        return false;
    // Exact, case-sensitive match against the engine's own names, tried before the libraries are
    // asked.
    for (const char* known : kEngineNames)
        if (name == known)
            return true;
    if (LibrariesKnow(name.c_str()))
        return true;
    // A kind prefix is tried last: for "abt" the rest "bt" is looked up. The size check keeps a
    // lone "a", "v" or "s" from being looked up as an empty name.
    return name.size() > 1 && std::strchr("avs", name[0]) != nullptr && LibrariesKnow(name.c_str() + 1);
}
