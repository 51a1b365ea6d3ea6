// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/UpdatePrompt.h"
#include "app/frmMain.h"
#include "core/IniFile.h"
#include "support/FakePlatform.h"
#include "support/LoopbackHttpServer.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The main window's show step starts the update check against a loopback server.
class UpdateWindowTest : public ::testing::Test {
protected:
    QTemporaryDir programDir;
    QTemporaryDir home;
    // HOME is captured when the fixture is constructed, before SetUp changes it, so TearDown can
    // restore the caller's value.
    QByteArray oldHome = qgetenv("HOME");
    TFakePlatform fakes;
    TLoopbackHttpServer server;
    std::unique_ptr<TfrmMain> window;

    // HOME points at a temporary folder, so whatever the window does through HOME stays inside the
    // test.
    void SetUp() override { qputenv("HOME", home.path().toLocal8Bit()); }
    void TearDown() override
    {
        // Closing a visible window raises an exit question, so one Yes is queued to let the close
        // go through.
        if (window && window->isVisible()) {
            fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
            window->close();
        }
        window.reset();
        qputenv("HOME", oldHome);
    }

    // The window is owned by the fixture, so TearDown can close it if the test did not. Calling
    // show is what starts the update check.
    TfrmMain& Open(int timeoutMs = 5000)
    {
        TMainWindowContext context;
        context.ProgramDir = programDir.path();
        context.Services = fakes.Services();
        context.UpdateAddress = server.Url();
        context.UpdateReadTimeoutMs = timeoutMs;
        window = std::make_unique<TfrmMain>(std::move(context));
        window->show();
        return *window;
    }
    bool WaitForCheck()
    {
        // UpdateCheck() may be null until the show step has created it, so it is tested before
        // Done.
        return WaitForEvents([this] { return window->UpdateCheck() && window->UpdateCheck()->Check().Done(); });
    }
};

// "Check for updates at start" off: the program opens no connection at all.
TEST_F(UpdateWindowTest, CheckTurnedOffMakesNoRequest)
{
    for (const bool on : {false, true}) {
        // Each round writes the setting to the program folder's ini file, then opens a new window
        // that reads it.
        TIniFile(programDir.filePath("quobomovflvconverter.ini"))
            .WriteInteger("settings", "CheckUpdates", on ? 1 : 0);
        server.Body = "<XMLPackage><count number=\"0\"/><videoversion number=\"1.0\"/></XMLPackage>";
        // The counter is reset so the "off" round counts only its own connections.
        server.Connections = 0;
        TfrmMain& w = Open();
        ASSERT_TRUE(WaitForCheck()) << on;
        // Events are pumped briefly after Done, so that a late connection would still be counted.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (on) {
            EXPECT_GT(server.Connections, 0);
        } else {
            EXPECT_EQ(server.Connections, 0);
            EXPECT_FALSE(w.UpdateCheck()->Adverts().empty()); // the built-in list
        }
        // One Yes is queued for the exit question; the window is then released before the next
        // round.
        fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
        w.close();
        window.reset();
    }
}

// The file announces version 1.3, which the window tests below treat as newer than the program,
// and holds one row.
const QByteArray kNewer = "<XMLPackage><count number=\"1\"/><videoversion number=\"1.3\"/>"
                          "<row0 info=\"fresh\" url=\"https://example.org/\"/></XMLPackage>";

TEST_F(UpdateWindowTest, NoKeepsRunningWithTheFreshList)
{
    server.Body = kNewer;
    // Exactly one No is queued, for the upgrade question.
    fakes.Messages->Answers.assign(1, TMsgResult::mrNo);
    TfrmMain& w = Open();
    ASSERT_TRUE(WaitForCheck());
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    EXPECT_EQ(fakes.Messages->Shown[0].Text, "Do you want to upgrade to Quobo MOV to FLV Converter 1.3 now?");
    EXPECT_EQ(fakes.Messages->Shown[0].Caption, "Warning - New Version Available for Download.");
    EXPECT_EQ(fakes.Messages->Shown[0].Buttons, TMsgButtons::mbYesNo);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.UpgradeAccepted);
    ASSERT_EQ(w.UpdateCheck()->Adverts().size(), 1u);
    EXPECT_EQ(w.UpdateCheck()->Adverts()[0].Text, "fresh");
    EXPECT_EQ(w.UpdateCheck()->AnnouncedVersion(), "1.3");
    // Both copies live beside the settings file.
    EXPECT_TRUE(QFile::exists(programDir.filePath("quobonet.xml")));
    EXPECT_TRUE(QFile::exists(programDir.filePath("quobo.xml")));
}

TEST_F(UpdateWindowTest, YesOpensTheInstallerAndClosesWithoutTheExitQuestion)
{
    server.Body = kNewer;
    TfrmMain& w = Open();
    ASSERT_TRUE(WaitForCheck());
    // The shell receives exactly one url, the installer's, and the window closes without the exit
    // question.
    EXPECT_EQ(fakes.Shell->Urls, QStringList{w.Global().InstallerUrl()});
    EXPECT_TRUE(w.UpgradeAccepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(fakes.Messages->Shown.size(), 1u); // no "Do you really want to exit?"
}

TEST_F(UpdateWindowTest, SilentHostNeverDelaysTheWindow)
{
    server.Mode = TLoopbackHttpServer::TMode::Silent;
    // A 300 ms read time-out; show returns and the window is visible while the check is still
    // running.
    TfrmMain& w = Open(300);
    EXPECT_TRUE(w.isVisible());
    ASSERT_NE(w.UpdateCheck(), nullptr);
    EXPECT_FALSE(w.UpdateCheck()->Check().Done());
    ASSERT_TRUE(WaitForCheck());
    EXPECT_EQ(w.UpdateCheck()->Adverts().size(), 7u); // no copy kept yet: the built-in list
    EXPECT_TRUE(fakes.Messages->Shown.empty());
}

TEST_F(UpdateWindowTest, BrokenFileRaisesNoBox)
{
    // A count that is not an integer makes the file broken, even though it announces a newer
    // version.
    server.Body = "<XMLPackage><count number=\"one\"/><videoversion number=\"9\"/></XMLPackage>";
    TfrmMain& w = Open();
    ASSERT_TRUE(WaitForCheck());
    EXPECT_TRUE(fakes.Messages->Shown.empty());
    // The rejection is reported only in the log view, not in a message box.
    EXPECT_TRUE(w.mmoLog->toPlainText().contains("ignored"));
    EXPECT_EQ(w.UpdateCheck()->Adverts().size(), 7u);
}

} // namespace
