// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <string>
#include <vector>

// Language codes as streams carry them: two-letter (ISO 639-1) or three-letter (639-2, in
// either its bibliographic or terminology form, "ger" or "deu"). Compared without case.

// One form of a code, so that "de", "ger" and "DEU" compare equal; codes it does not know
// stay as they are, in lower case.
std::string CanonicalLanguage(const std::string& code);
// A comma-separated list of codes, in order, canonical; blanks and empty items dropped.
std::vector<std::string> LanguageList(const std::string& text);
