// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "version.h"

#include <cctype>
#include <string>

// Texts both headless tools print the same way.
namespace tooltext {

inline std::string VersionLine(const char* program)
{
    return std::string(program) + " " + std::to_string(QUOBO_VERSION_MAJOR) + "." + std::to_string(QUOBO_VERSION_MINOR)
        + "." + std::to_string(QUOBO_VERSION_PATCH);
}

// The engine's text without a lead that repeats the file name or names an internal step
// ("new_video_stream fail: "), so that a tool prints it once after the file name.
inline std::string WithoutLead(const std::string& file, std::string text)
{
    auto dropFile = [&] {
        if (!file.empty() && text.compare(0, file.size() + 2, file + ": ") == 0)
            text.erase(0, file.size() + 2);
    };
    dropFile();
    const size_t lead = text.find(" fail: ");
    if (lead != std::string::npos && lead > 0) {
        bool internal = true;
        for (size_t i = 0; i < lead; ++i)
            internal = internal && (std::islower(static_cast<unsigned char>(text[i])) || text[i] == '_');
        if (internal)
            text.erase(0, lead + 7);
    }
    dropFile();
    return text;
}

// "FILE: TEXT" with the engine's text once.
inline std::string FileMessage(const std::string& file, const std::string& text)
{
    return file + ": " + WithoutLead(file, text);
}

} // namespace tooltext
