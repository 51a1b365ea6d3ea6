// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <stdexcept>
#include <string>

// The engine's exception: its message is the text shown to the user as it stands.
class FFmpegException : public std::runtime_error {
public:
    explicit FFmpegException(const std::string& message)
        : std::runtime_error(message)
    {
    }
};
