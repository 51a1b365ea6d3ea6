// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/AVError.h"

#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"

std::string AVErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // The library's text is used only when av_strerror is bound and reports success; otherwise the
    // text is built from the number, e.g. code -1 gives "Error number -1 occurred".
    if (lav::av_strerror != nullptr && lav::av_strerror(code, text, sizeof text) == 0)
        return text;
    return "Error number " + std::to_string(code) + " occurred";
}

int CheckAV(int code, const std::string& what)
{
    // Zero and positive codes pass through as results.
    if (code < 0)
        throw FFmpegException(what + ": " + AVErrorText(code));
    return code;
}
