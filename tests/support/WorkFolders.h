// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// For tests of what a job leaves behind: runs the scope with the process's current folder and
// temporary folder (TMPDIR) set to folders of the test's own, and puts both back on leaving.
// The current folder is process-wide: only for a scope in which no other test runs.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct TScopedWorkFolders {
    std::filesystem::path OldCurrent = std::filesystem::current_path();
    std::optional<std::string> OldTemp;

    TScopedWorkFolders(const std::filesystem::path& current, const std::filesystem::path& temp)
    {
        if (const char* value = std::getenv("TMPDIR"))
            OldTemp = value;
        std::filesystem::create_directories(current);
        std::filesystem::create_directories(temp);
        std::filesystem::current_path(current);
        ::setenv("TMPDIR", temp.c_str(), 1);
    }
    ~TScopedWorkFolders()
    {
        std::error_code ec;
        std::filesystem::current_path(OldCurrent, ec);
        if (OldTemp)
            ::setenv("TMPDIR", OldTemp->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TScopedWorkFolders(const TScopedWorkFolders&) = delete;
    TScopedWorkFolders& operator=(const TScopedWorkFolders&) = delete;
};

// Every file under folder, by its path relative to folder, sorted.
inline std::vector<std::string> FilesUnder(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            names.push_back(std::filesystem::relative(it->path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}
