// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// Names of the two-pass files. Pass 1 and pass 2 are separate jobs on the same input: both
// must arrive at the same names, and no other job at the same time may.

#include <string>

namespace passlog {

// The prefix when "passlogfile" gives none: "ffmpeg2pass-" and a key of the input's absolute
// name, in a folder of this user's own in the temporary folder (TMPDIR, else /tmp), made when
// missing. Throws FFmpegException when that folder is not a folder only this user can write.
std::string DefaultPrefix(const std::string& inputName);

// "<prefix>-<stream index>.log", cut to 1023 characters.
std::string LogFileName(const std::string& prefix, int streamIndex);

// Where the H.264 encoder keeps its own statistics (it adds ".mbtree" and, while writing,
// ".temp"), beside the job's pass log; empty for an encoder that keeps none.
std::string EncoderStatsFileName(const std::string& encoderName, const std::string& logName);

} // namespace passlog
