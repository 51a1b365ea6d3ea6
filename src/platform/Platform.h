// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "platform/Dialogs.h"
#include "platform/Power.h"
#include "platform/Shell.h"

#include <memory>

// The platform services a window needs, passed in so that tests can replace each one.
struct TPlatformServices {
    std::shared_ptr<TMessageBoxes> MessageBoxes;
    std::shared_ptr<TFileDialogs> FileDialogs;
    std::shared_ptr<TShellOpener> Shell;
    std::shared_ptr<TPowerControl> Power;

};
