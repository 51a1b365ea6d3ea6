// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/EngineText.h"

#include "avlibs/AVError.h"
#include "avlibs/EntryPoints.h"

#include <cerrno>
#include <chrono>

// Common codes get fixed wording here; any other code falls through to the library's own
// description.
std::string LibraryErrorText(int code)
{
    switch (code) {
    case AVERROR_PATCHWELCOME: return "Not yet implemented in FFmpeg";
    case AVERROR_PROTOCOL_NOT_FOUND: return "Unsupported network protocol";
    case AVERROR(EILSEQ): return "Unknown format";
    case AVERROR(EDOM): return "Number syntax expected in filename";
    case AVERROR_EOF: return "End of file";
    // EINVAL and invalid-data codes share one message, so both read to the user as bad input.
    case AVERROR(EINVAL):
    case AVERROR_INVALIDDATA: return "Invalid data found when processing input";
    case AVERROR(ENOMEM): return "Not enough memory";
    case AVERROR(EIO): return "I/O error";
    case AVERROR(ENOENT): return "No such file or directory";
    default: break;
    }
    return AVErrorText(code);
}

const char* MediaTypeName(int type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO: return "Video";
    case AVMEDIA_TYPE_AUDIO: return "Audio";
    case AVMEDIA_TYPE_DATA: return "Data";
    case AVMEDIA_TYPE_SUBTITLE: return "Subtitle";
    case AVMEDIA_TYPE_ATTACHMENT: return "Attachment";
    // Any value outside the five listed types, including a negative one, gives "Unknown".
    default: return "Unknown";
    }
}

int64_t WallClockMicroseconds()
{
    using namespace std::chrono;
    // steady_clock is monotonic, so the difference of two readings (as the preview throttle's
    // 100000 µs check uses) stays valid if the system time is changed; its epoch is unspecified,
    // so one reading alone means nothing.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
