// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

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

// Removes what a part file's name holds when it is a file or a link the engine may have left:
// never a folder, a device or a pipe that happens to have the name.
inline void RemovePartFile(const std::string& partName)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(partName, ec);
    if (!ec && (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)))
        std::filesystem::remove(partName, ec);
}
