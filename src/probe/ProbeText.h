// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <cstdint>
#include <string>

// Texts the probe writes; also used by the file list and the dialogs.

// "hh:mm:ss.mmm" of microseconds (hours not limited); "N/A" for the no-value time stamp.
std::string FormatDuration(std::int64_t microseconds);
// "%.2f GB" / "MB" / "KB" above each unit, else "%d Byte".
std::string FormatFileSize(std::int64_t bytes);
// ", 29.97 fps", ", 25 tbr", ", 1k tbn": a rate after a comma, shortest exact form.
std::string FormatRate(double value, const std::string& unit);
// The user's text for an error code of opening an input.
std::string OpenErrorText(int code);
// The name shown for a metadata key (ID3v2 frame names become words).
std::string MetadataDisplayKey(const std::string& key);
