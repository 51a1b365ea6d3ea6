// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// Helpers for tests of file names that are not valid UTF-8: Qt neither lists nor removes such
// files, and QProcess re-encodes its arguments lossily.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bytenames {

// Removes a folder and everything under it on leaving the scope (QTemporaryDir skips the
// names Qt cannot decode).
struct TRemoveTree {
    std::string Path;
    ~TRemoveTree()
    {
        std::error_code error;
        std::filesystem::remove_all(Path, error);
    }
};

struct TRun {
    int ExitCode = -1; // -1 when the program did not exit normally
    std::string Out;
    std::string Err;
};

// Runs program with arguments given as bytes and waits for it; its output is collected in
// files beside scratch (a folder of the test). Each "NAME=value" of environment replaces or
// adds that variable of the program's environment.
inline TRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& scratch, const std::vector<std::string>& environment = {})
{
    std::vector<std::string> variables(environment);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : environment)
            replaced = replaced || given.compare(0, name.size(), name) == 0;
        if (!replaced)
            variables.push_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    TRun run;
    const std::string out = scratch + "/.stdout", err = scratch + "/.stderr";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        run.ExitCode = WEXITSTATUS(status);
    auto read = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    run.Out = read(out);
    run.Err = read(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

} // namespace bytenames
