// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/Presets.h"

#include "engine/OptionSupport.h"
#include "avlibs/EntryPoints.h"

#include <array>

namespace {

// The x264 presets keep the intent of their names with the encoder's own options: a speed name
// is the encoder preset of that speed ("hq" slow, "normal" and "default" medium, "max"
// placebo), "_firstpass" asks for the fast first pass, "lossless_" is quantiser 0 at that
// speed. "baseline" and "main" name the profile. The lines written in the older option names
// are translated when the preset is applied (TranslatePresetOption).
#define X264_PSP_COMMON                                                                        \
    "coder=1\nflags=+loop\nlevel=30\ncmp=+chroma\n"                                            \
    "partitions=+parti4x4+parti8x8+partp8x8+partb8x8\nme_method=umh\nsubq=7\nme_range=16\n"    \
    "g=250\nkeyint_min=25\nsc_threshold=40\ni_qfactor=0.71\nb_strategy=1\nqcomp=0.6\n"         \
    "qmin=10\nqmax=51\nqdiff=4\nbf=3\nrefs=1\ndirectpred=1\ntrellis=2\n"

// FindBuiltInPreset scans this table in order. Lines in older option names (coder, flags2,
// directpred, partitions with part words) stay as written here and are translated when applied.
// "slowfirstpass" sets fastfirstpass=0, while the other firstpass names set it to 1.
constexpr std::array<TOptionsPreset, 40> kPresets{{
    {"libx264-baseline", "coder=0\nbf=0\nflags2=-wpred-dct8x8\nwpredp=0\nprofile=baseline"},
    {"libx264-default", "preset=medium"},
    {"libx264-fast", "preset=fast"},
    {"libx264-fast_firstpass", "preset=fast\nfastfirstpass=1"},
    {"libx264-faster", "preset=faster"},
    {"libx264-faster_firstpass", "preset=faster\nfastfirstpass=1"},
    {"libx264-fastfirstpass", "preset=medium\nfastfirstpass=1"},
    {"libx264-hq", "preset=slow"},
    {"libx264-ipod320", "profile=baseline\nlevel=13"},
    {"libx264-ipod640", "profile=baseline\nlevel=30"},
    {"libx264-lossless_fast", "preset=fast\nqp=0"},
    {"libx264-lossless_max", "preset=placebo\nqp=0"},
    {"libx264-lossless_medium", "preset=medium\nqp=0"},
    {"libx264-lossless_slow", "preset=slow\nqp=0"},
    {"libx264-lossless_slower", "preset=slower\nqp=0"},
    {"libx264-lossless_ultrafast", "preset=ultrafast\nqp=0"},
    {"libx264-main", "flags2=-dct8x8\nprofile=main"},
    {"libx264-max", "preset=placebo"},
    {"libx264-medium", "preset=medium"},
    {"libx264-medium_firstpass", "preset=medium\nfastfirstpass=1"},
    {"libx264-normal", "preset=medium"},
    {"libx264-placebo", "preset=placebo"},
    {"libx264-placebo_firstpass", "preset=placebo\nfastfirstpass=1"},
    {"libx264-slow", "preset=slow"},
    {"libx264-slow_firstpass", "preset=slow\nfastfirstpass=1"},
    {"libx264-slower", "preset=slower"},
    {"libx264-slower_firstpass", "preset=slower\nfastfirstpass=1"},
    {"libx264-slowfirstpass", "preset=medium\nfastfirstpass=0"},
    {"libx264-superfast", "preset=superfast"},
    {"libx264-superfast_firstpass", "preset=superfast\nfastfirstpass=1"},
    {"libx264-ultrafast", "preset=ultrafast"},
    {"libx264-ultrafast_firstpass", "preset=ultrafast\nfastfirstpass=1"},
    {"libx264-veryfast", "preset=veryfast"},
    {"libx264-veryfast_firstpass", "preset=veryfast\nfastfirstpass=1"},
    {"libx264-veryslow", "preset=veryslow"},
    {"libx264-veryslow_firstpass", "preset=veryslow\nfastfirstpass=1"},
    {"libx264-psp", X264_PSP_COMMON
     "b=1250000\nmaxrate=1500000\nbufsize=4000000\nbt=256000\nsc_threshold=40"},
    {"libx264-ps3", X264_PSP_COMMON "maxrate=3500000\nbufsize=4000000\nbt=256000\nsc_threshold=40"},
    {"libx264-ipod",
     "coder=0\nflags=+loop\nlevel=30\ncmp=+chroma\n"
     "partitions=+parti4x4+parti8x8+partp8x8\nme_method=umh\nsubq=7\nme_range=16\n"
     "g=250\nkeyint_min=25\nsc_threshold=40\ni_qfactor=0.71\nb_strategy=1\nqcomp=0.6\n"
     "qmin=10\nqmax=51\nqdiff=4\nrefs=1\ndirectpred=1\ntrellis=2\n"
     "b=1000000\nmaxrate=1250000\nbufsize=4000000\nbt=256000\nsc_threshold=40"},
    {"libx264-mp4", X264_PSP_COMMON
     "b=1250000\nmaxrate=1500000\nbufsize=4000000\nbt=256000\nsc_threshold=40"},
}};

#undef X264_PSP_COMMON

// Flag words of the older library that became options of their own. Value 1 for "+", 0 for
// "-", unless a pair of values is given.
struct TFlagWord {
    // Unit is the flags option the word belonged to ("flags" or "flags2"), and Word is the word
    // without its sign.
    const char* Unit;
    const char* Word;
    // Key is the option that replaces the word. OnValue is used for a "+" or unsigned word,
    // OffValue for a "-" word.
    const char* Key;
    const char* OnValue;
    const char* OffValue;
};
// Consulted only for words the bound library no longer knows. For example "flags2=-dct8x8" becomes
// 8x8dct=0, and "+bpyramid" becomes b-pyramid=normal.
constexpr std::array<TFlagWord, 11> kFlagWords{{
    {"flags2", "dct8x8", "8x8dct", "1", "0"},
    {"flags2", "wpred", "weightb", "1", "0"},
    {"flags2", "mixed_refs", "mixed-refs", "1", "0"},
    {"flags2", "fastpskip", "fast-pskip", "1", "0"},
    {"flags2", "mbtree", "mbtree", "1", "0"},
    {"flags2", "aud", "aud", "1", "0"},
    {"flags2", "ssim", "ssim", "1", "0"},
    {"flags2", "psy", "psy", "1", "0"},
    {"flags2", "intra_refresh", "intra-refresh", "1", "0"},
    {"flags2", "bpyramid", "b-pyramid", "normal", "none"},
    {"flags", "scan_offset", "scan_offset", "1", "0"},
}};

// Renamed keys whose values kept their meaning.
struct TRenamedKey {
    const char* OldKey;
    const char* NewKey;
};
// Used only when the library no longer knows the old key; for example "directpred=1" becomes
// "direct-pred=1".
constexpr std::array<TRenamedKey, 2> kRenamedKeys{{
    {"directpred", "direct-pred"},
    {"wpredp", "weightp"},
}};

// Partition words of the older "partitions" flags and the encoder's names for them.
constexpr std::array<std::array<const char*, 2>, 5> kPartitionWords{{
    {"parti4x4", "i4x4"},
    {"parti8x8", "i8x8"},
    {"partp4x4", "p4x4"},
    {"partp8x8", "p8x8"},
    {"partb8x8", "b8x8"},
}};

bool LibraryKnowsFlag(const char* unit, const std::string& word)
{
    // The fake-object search reads the codec context's class without a context existing. It looks
    // for word as a named constant of unit.
    const AVClass* codecClass = lav::avcodec_get_class();
    return lav::av_opt_find(&codecClass, word.c_str(), unit, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}

bool LibraryKnowsCodecOption(const char* name)
{
    // Without a unit, this matches any codec option named name.
    const AVClass* codecClass = lav::avcodec_get_class();
    return lav::av_opt_find(&codecClass, name, nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}

// "+a-b+c" -> {"+a", "-b", "+c"}; a first word without a sign keeps none.
std::vector<std::string> SplitFlagWords(const std::string& value)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < value.size()) {
        // The search starts one past start, so a sign at start belongs to the current word. For
        // "+a-b": from 1 it finds 2 and yields "+a"; from 3 it finds nothing and yields "-b". An
        // empty value yields no words. No piece is ever empty, which lets callers read token[0].
        size_t end = value.find_first_of("+-", start + 1);
        if (end == std::string::npos)
            end = value.size();
        words.push_back(value.substr(start, end - start));
        start = end;
    }
    return words;
}

void TranslateFlags(const char* unit, const std::string& value, std::vector<TPresetOption>& out,
                    std::vector<std::string>& dropped)
{
    // Collects the words the library still knows, with their signs, to be written back as one line
    // of unit.
    std::string kept;
    for (const std::string& token : SplitFlagWords(value)) {
        const bool hasSign = token[0] == '+' || token[0] == '-';
        const std::string word = hasSign ? token.substr(1) : token;
        if (word.empty())
            continue;
        // A word the library knows is kept even if kFlagWords lists it, so translation happens
        // only for words it dropped.
        if (LibraryKnowsFlag(unit, word)) {
            kept += token;
            continue;
        }
        bool translated = false;
        for (const TFlagWord& entry : kFlagWords) {
            if (word == entry.Word && std::string(unit) == entry.Unit) {
                // An unsigned word counts as on.
                out.push_back({entry.Key, token[0] == '-' ? entry.OffValue : entry.OnValue});
                translated = true;
                break;
            }
        }
        // Example: "flags2=+foo" with "foo" unknown to both the library and the table adds
        // "flags2=+foo" to dropped.
        if (!translated)
            dropped.push_back(std::string(unit) + "=" + token);
    }
    // The kept words come first, ahead of the options split out of the same line. Example:
    // "flags2=+known-wpred" gives flags2=+known, then weightb=0.
    if (!kept.empty())
        out.insert(out.begin(), TPresetOption{unit, kept});
}

} // namespace

std::span<const TOptionsPreset> BuiltInPresets()
{
    // Points into the static table, so the span stays valid for the whole program.
    return kPresets;
}

const char* FindBuiltInPreset(const std::string& name)
{
    for (const TOptionsPreset& preset : kPresets) {
        // The first entry whose name matches without regard to case wins.
        if (options::SameText(name, preset.Name))
            return preset.Text;
    }
    return nullptr;
}

std::vector<TPresetOption> TranslatePresetOption(const std::string& key, const std::string& value,
                                                 std::vector<std::string>& dropped)
{
    std::vector<TPresetOption> out;
    if (key == "flags" || key == "flags2") {
        // Passes a string literal, because the unit is needed as a C string for the option search.
        TranslateFlags(key == "flags" ? "flags" : "flags2", value, out, dropped);
        return out;
    }
    for (const TRenamedKey& entry : kRenamedKeys) {
        // Example: "wpredp=0" becomes "weightp=0" when the library lacks "wpredp". Otherwise the
        // line falls through and comes back unchanged.
        if (key == entry.OldKey && !LibraryKnowsCodecOption(entry.OldKey)) {
            out.push_back({entry.NewKey, value});
            return out;
        }
    }
    // Taken only when the library lacks "partitions" and the value uses the old part words.
    if (key == "partitions" && !LibraryKnowsCodecOption("partitions") &&
        value.find("part") != std::string::npos) {
        // The encoder takes a list of the partitions to use; "-" words only leave one out.
        std::string list;
        // Example: "+parti4x4+parti8x8+partp8x8+partb8x8" gives "i4x4,i8x8,p8x8,b8x8". "-parti4x4"
        // alone leaves the list empty and gives "none".
        for (const std::string& token : SplitFlagWords(value)) {
            if (token[0] == '-')
                continue;
            const std::string word = token[0] == '+' ? token.substr(1) : token;
            bool known = false;
            // The old words are distinct, so at most one entry matches.
            for (const auto& [oldWord, newWord] : kPartitionWords) {
                if (word == oldWord) {
                    list += (list.empty() ? "" : ",") + std::string(newWord);
                    known = true;
                }
            }
            if (!known)
                dropped.push_back("partitions=" + token);
        }
        out.push_back({"partitions", list.empty() ? "none" : list});
        return out;
    }
    // Every other key passes through with its value.
    out.push_back({key, value});
    return out;
}
