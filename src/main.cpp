// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/Startup.h"
#include "version.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kUsage = "usage: quobo [OPTION]... [FILE]...\n";

// The manual page is made from this text at build time (cmake/HelpToMan.cmake).
const char* const kHelp =
    "Converts video and audio files in batches, with a window to pick files and profiles.\n"
    "\n"
    "Each FILE is added to the list of files to convert, as a file manager's \"Open with\" passes\n"
    "them. The headless tools quobo-convert and quobo-probe do the same work without a window.\n"
    "\n"
    "Options:\n"
    "  -h, --help   this text\n"
    "  --version    the program's version\n"
    "  --           what follows are file names, even when they begin with \"-\"\n"
    "\n"
    "The window toolkit's own options (-platform NAME, -style NAME and the like) are taken too.\n"
    "\n"
    "Exit status: 0 when the window was closed, 2 for a usage error.\n"
    "\n"
    "Files:\n"
    "  $XDG_CONFIG_HOME/quobo/   the settings file of an installed copy\n"
    "  PREFIX/share/quobo/       the profile parameter files of a copy installed in PREFIX\n";

// Answers --help and --version before the window toolkit starts, so that they need no
// display; -1 when the program is to start.
int AnswerProgramOptions(int argc, char** argv)
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quobo %d.%d.%d\n", QUOBO_VERSION_MAJOR, QUOBO_VERSION_MINOR, QUOBO_VERSION_PATCH);
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int status = AnswerProgramOptions(argc, argv); status >= 0)
        return status;
    return RunQuobo(argc, argv);
}
