// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers

#include "engine/PassLogNames.h"

#include "engine/EngineText.h"
#include "avlibs/FFmpegException.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace passlog {

namespace {

// 64-bit FNV-1a: the same key in every process, so the pass-2 job finds the pass-1 log.
uint64_t NameKey(const std::string& text)
{
    uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace

std::string DefaultPrefix(const std::string& inputName)
{
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec)
        temp = "/tmp";
    const std::filesystem::path folder = temp / Format("quobo-%u", static_cast<unsigned>(::geteuid()));
    // Made private; one found already must be a real folder of this user that no other can
    // write, or another user could put links where the logs go.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw FFmpegException(Format("Cannot make the folder %s for the two-pass log files", folder.c_str()));
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw FFmpegException(
            Format("The folder %s for the two-pass log files is not a private folder of this user", folder.c_str()));
    const std::filesystem::path absolute = std::filesystem::absolute(inputName, ec).lexically_normal();
    const uint64_t key = NameKey(ec ? inputName : absolute.string());
    return (folder / Format("ffmpeg2pass-%016llx", static_cast<unsigned long long>(key))).string();
}

std::string LogFileName(const std::string& prefix, int streamIndex)
{
    std::string name = prefix + Format("-%d.log", streamIndex);
    if (name.size() > 1023)
        name.resize(1023);
    return name;
}

std::string EncoderStatsFileName(const std::string& encoderName, const std::string& logName)
{
    if (encoderName != "libx264" && encoderName != "libx264rgb")
        return {};
    return logName + ".x264";
}

} // namespace passlog
