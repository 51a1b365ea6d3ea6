// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <span>
#include <string>
#include <vector>

// The built-in encoder presets: a name and its option lines ("key=value", one per line).
struct TOptionsPreset {
    const char* Name;
    const char* Text;
};

// The 40 built-in presets in lookup order.
std::span<const TOptionsPreset> BuiltInPresets();

// The text of the built-in preset of that name, compared without regard to case; nullptr when
// there is none.
const char* FindBuiltInPreset(const std::string& name);

// One option line of a preset after translation.
struct TPresetOption {
    std::string Key;
    std::string Value;
};

// Preset lines written for the older codec library name some encoder settings differently
// ("directpred", "flags2=+dct8x8", "partitions=+parti4x4"...). Returns the same settings under
// today's names; words with no counterpart are left out and named in dropped. Lines that need
// no translation come back unchanged. Needs the codec library bound (it asks which flag words
// the library still knows).
std::vector<TPresetOption> TranslatePresetOption(const std::string& key, const std::string& value,
                                                 std::vector<std::string>& dropped);
