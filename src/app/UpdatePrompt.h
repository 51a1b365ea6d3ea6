// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "app/UpdateCheck.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QObject>

#include <functional>

class QWidget;
class TGlobalObject;

// The main window's side of the update check: asks the upgrade question, opens the installer
// and has the window closed when the user accepts, and keeps the advertisement list for the
// progress window. Main thread only.
class TUpdatePrompt : public QObject {
    Q_DECLARE_TR_FUNCTIONS(TUpdatePrompt)
public:
    // accepted: the user chose the upgrade; the window closes without its exit question.
    TUpdatePrompt(TUpdateConfig config, const TGlobalObject& global, TPlatformServices services,
                  QWidget* window, std::function<void()> accepted);

    void Start() { m_check.Start(); }
    TUpdateCheck& Check() { return m_check; }
    const TAdvertList& Adverts() const { return m_check.Adverts(); }
    const QString& AnnouncedVersion() const { return m_check.AnnouncedVersion(); }

private:
    bool AskUpgrade(const QString& announcedVersion);

    TUpdateCheck m_check;
    const TGlobalObject& m_global;
    TPlatformServices m_services;
    QWidget* m_window;
    std::function<void()> m_accepted;
};
