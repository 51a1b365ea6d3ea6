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

// Raised by a frame hook handler when the rest of its job cannot be drawn as asked (a
// watermark picture that cannot be read): the job ends with this message. Any other exception
// from a hook handler loses only that frame's changes.
class THookJobError : public FFmpegException {
public:
    using FFmpegException::FFmpegException;
};
