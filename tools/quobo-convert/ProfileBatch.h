// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <optional>
#include <string>
#include <vector>

// quobo-convert --profile CODE [--outdir DIR] [--settings FILE] [--jobs N]
//               [--quality N | --target-size SIZE | --batch-size SIZE] [--output-name TEMPLATE [--skip-existing]]
//               FILE...
// (--audio-lang, common to both forms, is read before.)
struct TProfileArguments {
    int Code = 0;
    int Jobs = 1;             // files converted at once
    bool Verbose = false;     // the libraries' information lines too
    std::string OutputFolder; // empty: the folder of the settings file ("OutPutDir")
    std::string SettingsFile; // empty: the program's own settings file
    std::vector<std::string> Files;
    // Each output named exactly by this ({base} {ext} {profile}); empty: NAME_(new).EXT.
    std::string OutputName;
    bool SkipExisting = false; // with OutputName: a file whose output exists is skipped
    // The profile's rate control for this run in place of the settings' one: a quality on the
    // encoder's scale, or a size per file (its text, as ParseSizeText reads it).
    std::optional<int> Quality;
    std::optional<std::string> TargetSize;
    bool SizeForBatch = false; // TargetSize is for all files together (--batch-size)
    // The sound languages the files prefer, normalized; unset: the settings' "AudioLanguage".
    std::optional<std::string> AudioLanguage;
};

// False with a text for the user in error ("" when only the usage applies).
bool ParseProfileArguments(int argc, char** argv, TProfileArguments& args, std::string& error);

// Converts the files with a profile of the catalogue the way the window does: the same rows,
// option builder and converter, with the profile's values from the settings file (its
// defaults when the user never changed them). The user's settings file is only read: the run
// works on a copy. Prints a line per file with its result; 0 only when every file converted.
int RunProfileBatch(const TProfileArguments& args);
