// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "app/Themes.h"
#include "app/frmMain.h"
#include "support/FakePlatform.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

// A main window on the fake platform with its own program folder and home: Open() shows it,
// and the end of the test closes it (answering Yes should it ask) and puts HOME back.
class TMainWindowFixture : public ::testing::Test {
protected:
    QTemporaryDir programDir;
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    TFakePlatform fakes;
    std::shared_ptr<TThemeManager> themes = std::make_shared<TThemeManager>();
    std::unique_ptr<TfrmMain> window;

    void SetUp() override { qputenv("HOME", home.path().toLocal8Bit()); }
    void TearDown() override
    {
        if (window) {
            fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
            window->close();
            window.reset();
        }
        qputenv("HOME", oldHome);
    }

    TfrmMain& Open()
    {
        TMainWindowContext context;
        context.ProgramDir = programDir.path();
        context.Services = fakes.Services();
        context.Themes = themes;
        window = std::make_unique<TfrmMain>(std::move(context));
        window->show();
        return *window;
    }
};
