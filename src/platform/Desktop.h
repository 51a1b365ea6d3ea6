// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "platform/Platform.h"

// The real desktop implementations of the platform seams. Only the windows library links
// them; logic and headless tools see the interfaces alone.

class TQtMessageBoxes : public TMessageBoxes {
public:
    TMsgResult Show(QWidget* parent, const QString& text, const QString& caption,
                    TMsgButtons buttons, TMsgIcon icon) override;
};

class TQtFileDialogs : public TFileDialogs {
public:
    QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, QString* selectedFilter = nullptr,
                                 bool allowFolders = false) override;
    QString GetExistingDirectory(QWidget* parent, const QString& caption,
                                 const QString& folder) override;
};

class TDesktopShellOpener : public TShellOpener {
public:
    bool OpenUrl(const QString& url) override;
    bool OpenFolder(const QString& folder) override;
};

// The login manager's PowerOff over the system bus; when that is refused or not there, a
// forced "systemctl poweroff -i".
class TSystemPowerControl : public TPowerControl {
public:
    bool PowerOff() override;
};

// Every seam with its desktop implementation.
TPlatformServices DesktopServices();
