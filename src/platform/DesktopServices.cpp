// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/Desktop.h"

// Each call builds new instances of the four desktop seams, so callers that need to share them
// must pass on the same services.
TPlatformServices DesktopServices()
{
    TPlatformServices services;
    services.MessageBoxes = std::make_shared<TQtMessageBoxes>();
    services.FileDialogs = std::make_shared<TQtFileDialogs>();
    services.Shell = std::make_shared<TDesktopShellOpener>();
    services.Power = std::make_shared<TSystemPowerControl>();
    return services;
}
