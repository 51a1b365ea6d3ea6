// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <string>

// Whether an option line's name means anything: a name of the engine's vocabulary, an option
// the codec or format libraries know (their private options included), or one of those
// with a kind prefix ("vb", "abt", "vlevel"). The engine passes an unknown name over in
// silence; the tool refuses it instead. The converter's libraries must be loaded.
bool IsKnownOptionName(const std::string& name);
