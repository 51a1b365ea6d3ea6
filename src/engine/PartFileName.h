// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <filesystem>
#include <string>

// Where the engine writes an output until its run ends: a hidden name beside the final one,
// with the final extension (some muxers look at it). A name of the "pipe:" protocol is a
// stream, written as it goes, and has none (empty).
inline bool IsStreamOutputName(const std::string& name)
{
    return name.rfind("pipe:", 0) == 0;
}

inline std::string PartFileName(const std::string& name)
{
    if (IsStreamOutputName(name))
        return {};
    const std::filesystem::path path(name);
    const std::string partName = "." + path.stem().string() + ".quobo-part" + path.extension().string();
    return path.has_parent_path() ? (path.parent_path() / partName).string() : partName;
}
