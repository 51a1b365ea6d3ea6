// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "platform/Platform.h"

#include <QStringList>

#include <deque>
#include <memory>

// Message boxes that record what was asked and answer from a script (default: Yes / OK).
class TFakeMessageBoxes : public TMessageBoxes {
public:
    struct TShown {
        QString Text;
        QString Caption;
        TMsgButtons Buttons;
        TMsgIcon Icon;
    };
    std::vector<TShown> Shown;
    std::deque<TMsgResult> Answers;

    TMsgResult Show(QWidget*, const QString& text, const QString& caption, TMsgButtons buttons,
                    TMsgIcon icon) override
    {
        Shown.push_back({text, caption, buttons, icon});
        if (!Answers.empty()) {
            const TMsgResult answer = Answers.front();
            Answers.pop_front();
            return answer;
        }
        return buttons == TMsgButtons::mbYesNo ? TMsgResult::mrYes : TMsgResult::mrOK;
    }
};

class TFakeFileDialogs : public TFileDialogs {
public:
    QStringList FilesToOpen;
    QString DirectoryToChoose;
    QString LastFilter;
    QString LastFolder; // the folder the last open dialog started in
    QString LastSelectedFilter; // the entry the caller asked to show first
    QString FilterToLeave;      // the entry the user leaves shown; empty: the one asked for
    bool LastAllowedFolders = false;
    int Calls = 0;

    QStringList GetOpenFileNames(QWidget*, const QString&, const QString& folder, const QString& filter,
                                 QString* selectedFilter = nullptr, bool allowFolders = false) override
    {
        ++Calls;
        LastFilter = filter;
        LastFolder = folder;
        LastAllowedFolders = allowFolders;
        LastSelectedFilter = selectedFilter ? *selectedFilter : QString();
        if (selectedFilter && !FilterToLeave.isEmpty())
            *selectedFilter = FilterToLeave;
        return FilesToOpen;
    }
    QString GetExistingDirectory(QWidget*, const QString&, const QString&) override
    {
        ++Calls;
        return DirectoryToChoose;
    }
};

class TFakeShell : public TShellOpener {
public:
    QStringList Urls;
    QStringList Folders;

    bool OpenUrl(const QString& url) override
    {
        Urls << url;
        return true;
    }
    bool OpenFolder(const QString& folder) override
    {
        Folders << folder;
        return true;
    }
};

// Records power-off requests; never powers anything off.
class TFakePower : public TPowerControl {
public:
    int PowerOffCalls = 0;
    bool PowerOff() override
    {
        ++PowerOffCalls;
        return true;
    }
};

// A full set of fakes, kept reachable by their concrete types.
struct TFakePlatform {
    std::shared_ptr<TFakeMessageBoxes> Messages = std::make_shared<TFakeMessageBoxes>();
    std::shared_ptr<TFakeFileDialogs> Dialogs = std::make_shared<TFakeFileDialogs>();
    std::shared_ptr<TFakeShell> Shell = std::make_shared<TFakeShell>();
    std::shared_ptr<TFakePower> Power = std::make_shared<TFakePower>();

    TPlatformServices Services() const
    {
        TPlatformServices services;
        services.MessageBoxes = Messages;
        services.FileDialogs = Dialogs;
        services.Shell = Shell;
        services.Power = Power;
        return services;
    }
};
