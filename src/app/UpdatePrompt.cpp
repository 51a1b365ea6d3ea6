// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/UpdatePrompt.h"

#include "core/GlobalObject.h"

#include <QWidget>

// The check calls this callback when the fresh file announces a newer version; it captures this,
// which owns m_check, so it cannot outlive the prompt. Its result decides whether the check stops
// there or goes on to build the list.
TUpdatePrompt::TUpdatePrompt(TUpdateConfig config, const TGlobalObject& global, TPlatformServices services,
                             QWidget* window, std::function<void()> accepted)
    : QObject(window)
    , m_check(std::move(config))
    , m_global(global)
    , m_services(std::move(services))
    , m_window(window)
    , m_accepted(std::move(accepted))
{
    m_check.AskUpgrade = [this](const QString& version) { return AskUpgrade(version); };
}

bool TUpdatePrompt::AskUpgrade(const QString& announcedVersion)
{
    const TMsgResult answer = m_services.MessageBoxes->Show(
        m_window,
        tr("Do you want to upgrade to %1 now?").arg(m_global.ProductTitle() + u' ' + announcedVersion),
        tr("Warning - New Version Available for Download."), TMsgButtons::mbYesNo, TMsgIcon::miQuestion);
    // Any answer other than Yes leaves the check running on to the advertisement list.
    if (answer != TMsgResult::mrYes)
        return false;
    m_services.Shell->OpenUrl(m_global.InstallerUrl());
    // accepted may be empty; the installer page is opened either way.
    if (m_accepted)
        m_accepted();
    return true;
}
