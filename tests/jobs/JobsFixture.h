// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "app/frmMain.h"
#include "core/IniFile.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/MainThread.h"
#include "support/FakePlatform.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace jobstest {

// A 160x120 clip with sound, mpeg4 and AAC in a .mov file.
inline void WriteClip(const QString& path, int frames = 25)
{
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mov", "mpeg4", "aac");
    spec.Video->Frames = frames;
    // Sound lasts as long as the video at 25 frames a second: the default 25 frames give one
    // second, and 100 frames give four.
    spec.Audio->Seconds = frames / 25.0;
    testmedia::WriteMediaFile(path, spec);
}

inline QByteArray Bytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so callers cannot tell it apart from
    // an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pumps the main thread until done() holds; a hang guard, not a timing check.
template <class Pred>
bool WaitFor(Pred done, int seconds = 120)
{
    // The steady clock keeps a change of the wall clock from stretching or cutting the limit.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // done() is checked before each pump, so a condition already true returns at once without
    // pumping.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        PumpMessages();
        // The short sleep keeps the loop from spinning a core while work finishes on other
        // threads.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Pumps the main thread for a while.
inline void PumpFor(int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The main window beside the shipped profiles, with its output going to a folder of the test.
class MainWindowJobsTest : public ::testing::Test {
protected:
    // Runs once per suite; without the converter libraries every test here fails, and the loader's
    // last error says why.
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }

    QTemporaryDir programDir;
    QTemporaryDir sourceDir;
    TFakePlatform fakes;
    std::unique_ptr<TfrmMain> window;

    void SetUp() override
    {
        // The window reads its profiles from the program folder, so the shipped format file is
        // copied there first.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini"),
                                programDir.filePath("quobomovflvformat.ini")));
        Settings().WriteString("settings", "OutPutDir", OutDir());
        QDir().mkpath(OutDir());
    }
    void TearDown() override
    {
        if (window) {
            // A single Yes answers the question that closing the window may ask.
            fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
            window->close();
            window.reset();
        }
    }
    QString OutDir() const { return programDir.filePath("out"); }
    QString Source(const QString& name) const { return sourceDir.filePath(name); }
    TIniFile Settings() const { return TIniFile(programDir.filePath("quobomovflvconverter.ini")); }

    TfrmMain& Open()
    {
        TMainWindowContext context;
        context.ProgramDir = programDir.path();
        context.Services = fakes.Services();
        window = std::make_unique<TfrmMain>(std::move(context));
        window->show();
        return *window;
    }
    void AddFiles(const QStringList& files)
    {
        // The fake dialog hands these paths to the Add button; an empty list acts as a cancelled
        // dialog.
        fakes.Dialogs->FilesToOpen = files;
        window->btnAdd->click();
    }
};

} // namespace jobstest
