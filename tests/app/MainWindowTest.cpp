// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "app/SignalQuit.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "avlibs/FFmpegLogger.h"
#include "platform/FileNames.h"
#include "support/ChooserScript.h"
#include "support/FakePlatform.h"
#include "support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <csignal>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

class MainWindowTest : public TMainWindowFixture {
protected:
    // The settings file sits in the fixture's program folder. Ini() opens it afresh on each call,
    // so reads see what the window has just written.
    QString SettingsPath() const { return programDir.filePath("quobomovflvconverter.ini"); }
    TIniFile Ini() const { return TIniFile(SettingsPath()); }
};

QStringList Captions(const QMenu* menu)
{
    // Separators are listed as "-" so that expected lists show the menu's layout.
    QStringList captions;
    for (const QAction* a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

TEST_F(MainWindowTest, FirstStartUsesDefaults)
{
    TfrmMain& w = Open();
    // The title is the product title followed by the version text " 1.200 ", which yields the
    // trailing space.
    EXPECT_EQ(w.windowTitle(), "Quobo MOV to FLV Converter 1.200 ");
    EXPECT_EQ(w.size(), QSize(786, 522));
    EXPECT_EQ(themes->Current(), TThemeManager::kSystem);
    EXPECT_EQ(w.trcVolume->value(), 128); // what the preview plays at
    EXPECT_EQ(w.trcVolume->maximum(), 128);
    EXPECT_FALSE(w.ckMute->isChecked());
    EXPECT_EQ(w.edDirectory->text(), home.path() + "/videoconverter");
    EXPECT_EQ(w.CurrentFormatCode, "1");
    EXPECT_EQ(w.CurrentFormatName, "iPod Video MPEG-4");
    EXPECT_EQ(w.Global().SettingsIniPath(), SettingsPath());
    // Showing reads the settings but writes nothing.
    EXPECT_FALSE(QFile::exists(SettingsPath()));
    // No skin item is checked until the skin menu is about to show; see mnuSkinPopup in the skin
    // test.
    for (QAction* item : w.SkinItems)
        EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(w.actSkinSystem->isChecked());
    // Play starts enabled, while pause and the preview slider stay disabled until something plays.
    EXPECT_TRUE(w.imgbtnPlay->isEnabled());
    EXPECT_FALSE(w.imgbtnPause->isEnabled());
    EXPECT_FALSE(w.trcPreview->isEnabled());
}

TEST_F(MainWindowTest, StoredValuesAreShown)
{
    TIniFile ini = Ini();
    ini.WriteInteger("settings", "volume", 200);
    // Mute is written under "Settings" and "MUTE", with capitals, and is still read as checked.
    ini.WriteInteger("Settings", "MUTE", 1);
    ini.WriteInteger("settings", "skinIndex", 5);
    ini.WriteString("settings", "OutPutDir", "/data/out");
    ini.WriteInteger("settings", "FormatCode", 203);
    TfrmMain& w = Open();
    // The stored 200 is outside 0..128, so the slider shows 64.
    EXPECT_EQ(w.trcVolume->value(), 64);
    EXPECT_TRUE(w.ckMute->isChecked());
    EXPECT_EQ(themes->Current(), 5);
    EXPECT_EQ(w.edDirectory->text(), "/data/out");
    EXPECT_EQ(w.CurrentFormatCode, "203");
}

TEST_F(MainWindowTest, MenusHaveEveryItemWithItsMnemonic)
{
    TfrmMain& w = Open();
    QStringList top;
    for (const QAction* a : w.menuBar()->actions())
        top << a->text();
    // "&&" shows a literal "&", as in "Video Effect && Water Mark".
    EXPECT_EQ(top, (QStringList{"&File", "&Edit", "&Tools", "&Help", "Related Software"}));
    EXPECT_EQ(Captions(w.mnuFile), (QStringList{"&Add", "&Remove", "&Clear", "&Start", "-", "&Exit"}));
    EXPECT_EQ(Captions(w.mnuEdit),
              (QStringList{"Cro&p", "&Trim", "&Video Effect && Water Mark", "-", "&Check All",
                           "&Uncheck All", "&Reverse Check", "-", "C&heck", "U&ncheck"}));
    EXPECT_EQ(Captions(w.mnuTools), (QStringList{"&Preference", "&Skin"}));
    EXPECT_EQ(Captions(w.mnuSkin),
              (QStringList{"System", "-", "Default", "Gray", "Orange", "Purple", "Red", "Green", "Light blue"}));
    EXPECT_EQ(Captions(w.mnuHelp),
              (QStringList{"&Help", "-", "&Web Site", "&Support and Contact", "&About"}));
    EXPECT_EQ(Captions(w.mnuListPopup),
              (QStringList{"Cro&p", "&Trim", "&Video Effect && Water Mark", "-", "Add", "Remove",
                           "Clear", "Start", "-", "Video Infomation"}));
}

// The letter after a single "&", lower case; none without one.
QChar Mnemonic(const QString& text)
{
    // A doubled "&&" is stepped over by the ++i below, so "Video Effect && Water Mark" has no
    // letter, while "Cro&p" gives 'p'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}

// Expects every caption's letter to be its own; names the captions that share one.
void ExpectDistinctMnemonics(const QStringList& captions, const char* where)
{
    // Captions are grouped by letter. Any letter held by more than one caption fails, with those
    // captions named; captions without a letter are skipped.
    QMap<QChar, QStringList> byLetter;
    for (const QString& caption : captions)
        if (!Mnemonic(caption).isNull())
            byLetter[Mnemonic(caption)] << caption;
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << where << ": " << it.value().join(", ").toStdString();
}

// One press of Alt and a letter does one thing: the menu bar's titles and the window's buttons
// share no letter, nor do the items of one menu.
TEST_F(MainWindowTest, EveryAltLetterIsOwnedByOneControl)
{
    TfrmMain& w = Open();
    QStringList window;
    for (const QAction* a : w.menuBar()->actions())
        window << a->text();
    // Only buttons visible within the window are counted; hidden ones are left out.
    for (const QAbstractButton* button : w.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&w))
            window << button->text();
    ExpectDistinctMnemonics(window, "main window");
    // Each menu is checked on its own, so items in different menus may share a letter.
    for (const QMenu* menu : w.findChildren<QMenu*>())
        ExpectDistinctMnemonics(Captions(menu), qPrintable(menu->title()));
}

TEST_F(MainWindowTest, SkinMenuChecksStoredThemeAndIgnoresCheckedItem)
{
    TfrmMain& w = Open();
    const QPalette desktop = QApplication::palette();
    // mnuSkinPopup sets the check marks from the current theme, as the menu does before it opens.
    w.mnuSkinPopup();
    // No stored index yet: the desktop's own theme, "System".
    EXPECT_TRUE(w.actSkinSystem->isChecked());
    for (QAction* item : w.SkinItems)
        EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(themes->Current(), TThemeManager::kSystem);

    w.actSkinSystem->trigger(); // the checked item: nothing happens
    EXPECT_TRUE(w.actSkinSystem->isChecked());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(SettingsPath()));
    EXPECT_EQ(themes->Current(), TThemeManager::kSystem);

    // The item index is the theme number: item 4 applies theme 4, stores skinIndex=4 and takes its
    // highlight colour from TThemeManager::Palette(4).
    w.SkinItems[4]->trigger();
    EXPECT_EQ(themes->Current(), 4);
    EXPECT_EQ(Ini().ReadInteger("settings", "skinIndex", -1), 4);
    EXPECT_TRUE(w.isVisible());
    for (int i = 0; i < w.SkinItems.size(); ++i)
        EXPECT_EQ(w.SkinItems[i]->isChecked(), i == 4) << i;
    EXPECT_FALSE(w.actSkinSystem->isChecked());
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), TThemeManager::Palette(4).color(QPalette::Highlight));

    // Back to System: the desktop's palette again, stored as -1.
    w.actSkinSystem->trigger();
    EXPECT_EQ(themes->Current(), TThemeManager::kSystem);
    // The default read here is 0, so -1 must really have been written.
    EXPECT_EQ(Ini().ReadInteger("settings", "skinIndex", 0), -1);
    EXPECT_TRUE(w.actSkinSystem->isChecked());
    EXPECT_FALSE(w.SkinItems[4]->isChecked());
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), desktop.color(QPalette::Highlight));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktop.color(QPalette::Window));
}

TEST_F(MainWindowTest, UnknownStoredThemeIsSystem)
{
    // 12 is not a known theme, so the window starts with the system theme.
    Ini().WriteString("settings", "skinIndex", "12");
    TfrmMain& w = Open();
    EXPECT_EQ(themes->Current(), TThemeManager::kSystem);
    w.mnuSkinPopup();
    EXPECT_TRUE(w.actSkinSystem->isChecked());
}

TEST_F(MainWindowTest, CloseQueryAnsweredNoKeepsWindow)
{
    TfrmMain& w = Open();
    w.edDirectory->setText("/kept");
    // Each queued answer is used by one message box; mrNo makes close() return false.
    fakes.Messages->Answers.assign(1, TMsgResult::mrNo);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    EXPECT_EQ(fakes.Messages->Shown[0].Text, "Do you really want to exit?");
    EXPECT_EQ(fakes.Messages->Shown[0].Caption, "Warning");
    EXPECT_EQ(fakes.Messages->Shown[0].Buttons, TMsgButtons::mbYesNo);
    EXPECT_EQ(w.edDirectory->text(), "/kept");

    fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
    EXPECT_TRUE(w.close());
    // The window is closed, so the test releases it itself.
    window.reset();
}

TEST_F(MainWindowTest, AcceptedUpgradeClosesWithoutAsking)
{
    TfrmMain& w = Open();
    // With an accepted upgrade, close() skips the question entirely.
    w.UpgradeAccepted = true;
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(fakes.Messages->Shown.empty());
    window.reset();
}

// Runs the main loop's events until pred holds or about two seconds have passed.
template <class Pred>
bool PumpUntil(Pred pred)
{
    // 400 rounds of 5 ms come to about two seconds. The loop returns pred's final value, so the
    // caller sees a timeout as false.
    for (int i = 0; i < 400 && !pred(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

TEST_F(MainWindowTest, TermAndInterruptSignalsEndTheProgramWithoutAsking)
{
    // A fresh window is opened for each signal because the previous one is closed and released at
    // the end of its round.
    for (const int signal : {SIGTERM, SIGINT}) {
        TfrmMain& w = Open();
        TSignalQuit quit([&w] { w.QuitOnSignal(); });
        // The signal is raised from a zero timer so that it arrives while exec() is running.
        QTimer::singleShot(0, &w, [signal] { std::raise(signal); });
        QTimer guard;
        guard.setSingleShot(true);
        // If the signal never ends the loop, the guard exits it with 1 after five seconds, so the
        // test fails instead of hanging. A result of 0 means the window ended the loop.
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << "signal " << signal;
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(fakes.Messages->Shown.empty());
        window.reset();
    }
}

TEST_F(MainWindowTest, LogLinesReachTheHiddenLogWithoutMakingTheLoggerWait)
{
    TfrmMain& w = Open();
    std::atomic<bool> logged{false};
    std::thread worker([&logged] {
        FFLogger().Log(nullptr, TLogLevel::llError, "clip.mkv: error while seeking\n");
        logged = true;
    });
    // The main thread does not run its events meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(logged);
    PumpUntil([&logged] { return logged.load(); });
    worker.join();
    // The line's trailing newline does not appear in the log text; the wait continues until the
    // posted lines are shown.
    EXPECT_TRUE(PumpUntil([&w] {
        return w.mmoLog->toPlainText().endsWith(QStringLiteral("clip.mkv: error while seeking"));
    })) << w.mmoLog->toPlainText().toStdString();
}

TEST_F(MainWindowTest, OutputFolderControls)
{
    TfrmMain& w = Open();
    w.edDirectory->setText("/typed");
    // Typing into the folder field stores the value at once.
    EXPECT_EQ(Ini().ReadString("settings", "OutPutDir", ""), "/typed");

    // "Brows" asks the program's folder chooser.
    const QString chosen = home.path() + "/chosen";
    QDir().mkpath(chosen);
    AnswerChooser(w.Chooser(), chosen);
    w.btnBrowsClick();
    EXPECT_EQ(w.edDirectory->text(), chosen);
    EXPECT_EQ(Ini().ReadString("settings", "OutPutDir", ""), chosen);

    // An empty answer is a cancelled choice and leaves the field as it was.
    AnswerChooser(w.Chooser(), ""); // cancelled
    w.btnBrowsClick();
    EXPECT_EQ(w.edDirectory->text(), chosen);

    w.btnOpenClick();
    // Open hands the folder to the shell fake, which records it.
    EXPECT_EQ(fakes.Shell->Folders, QStringList{chosen});
    w.edDirectory->setText("/a"); // two characters or fewer: nothing opens
    w.btnOpenClick();
    EXPECT_EQ(fakes.Shell->Folders.size(), 1);

    // A folder whose name is not UTF-8 is stored as its own bytes and read back as them.
    const QByteArray latin = QFile::encodeName(home.path()) + "/out\xe9";
    // The folder is made with ::mkdir from raw bytes, so its name is not converted on the way.
    ASSERT_EQ(::mkdir(latin.constData(), 0755), 0);
    AnswerChooser(w.Chooser(), FileNameFromBytes(latin));
    w.btnBrowsClick();
    EXPECT_EQ(FileNameBytes(w.edDirectory->text()), latin);
    QFile stored(SettingsPath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The settings file on disk holds the exact bytes of the name, not a re-encoded form.
    EXPECT_TRUE(stored.readAll().contains("OutPutDir=" + latin + "\n"));
    EXPECT_EQ(FileNameBytes(settings::ReadFolder(Ini(), settings::kOutPutDir)), latin);
    ::rmdir(latin.constData());
}

TEST_F(MainWindowTest, HelpLinksAndAbout)
{
    TfrmMain& w = Open();
    w.actHelp->trigger();
    w.actWebSite->trigger();
    w.actSupport->trigger();
    const QString host = QString::fromLatin1(kMakerHost);
    // Web Site and Support both open the maker's home page.
    EXPECT_EQ(fakes.Shell->Urls, (QStringList{host + "/mov-to-flv-converter-help.htm", host + "/", host + "/"}));

    // The zero timer fires once the about box's own event loop runs, accepting it so that
    // mnuAboutClick returns. The box is then still reachable for the checks.
    QTimer::singleShot(0, [&w] { w.AboutBox()->accept(); });
    w.mnuAboutClick();
    EXPECT_EQ(w.AboutBox()->lblTitle->text(), "Quobo MOV to FLV Converter 1.200 ");
    EXPECT_TRUE(w.AboutBox()->lblWebSite->text().contains(host + "/"));
}

} // namespace
