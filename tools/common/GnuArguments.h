// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace tooltext {

// A command line read the GNU way for parsers that take "--name value": "--name=value" of an
// option that takes a value becomes "--name" "value"; "--flag=value" of one that takes none
// is an error. "--" and what follows it are kept as they are: the parsers read "--" as the
// end of the options. Abbreviated names are not completed (they are unknown options).
class TGnuArguments {
public:
    // valued: the long options that take a value; flags: those that take none.
    TGnuArguments(int argc, char** argv, const std::vector<std::string>& valued, const std::vector<std::string>& flags)
    {
        m_words.emplace_back(argc > 0 ? argv[0] : "");
        bool optionsEnd = false;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            optionsEnd = optionsEnd || arg == "--";
            const size_t equals = arg.find('=');
            if (optionsEnd || arg.rfind("--", 0) != 0 || equals == std::string::npos) {
                m_words.push_back(arg);
                continue;
            }
            const std::string name = arg.substr(0, equals);
            if (std::find(flags.begin(), flags.end(), name) != flags.end() && m_error.empty())
                m_error = name + " takes no value";
            if (std::find(valued.begin(), valued.end(), name) == valued.end()) {
                m_words.push_back(arg);
                continue;
            }
            m_words.push_back(name);
            m_words.push_back(arg.substr(equals + 1));
        }
        for (std::string& word : m_words)
            m_argv.push_back(word.data());
        m_argv.push_back(nullptr);
    }
    TGnuArguments(const TGnuArguments&) = delete;
    TGnuArguments& operator=(const TGnuArguments&) = delete;

    int Count() const { return static_cast<int>(m_words.size()); }
    char** Values() { return m_argv.data(); }
    // Not empty when a switch was given a value.
    const std::string& Error() const { return m_error; }

private:
    std::vector<std::string> m_words;
    std::vector<char*> m_argv;
    std::string m_error;
};

} // namespace tooltext
