// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "JobsFixture.h"

#include "app/UpdatePrompt.h"
#include "engine/MediaConverter.h"
#include "jobs/AdvertBox.h"
#include "jobs/BatchRun.h"
#include "jobs/FileList.h"
#include "jobs/frmProgress.h"
#include "prefs/frmPreference.h"
#include "probe/FileInfoText.h"
#include "probe/frmFileInfo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using ListDialogsTest = jobstest::MainWindowJobsTest;

// "Video Infomation" follows the list's row commands and shows the selected row's file.
TEST_F(ListDialogsTest, VideoInfomationShowsTheSelectedRow)
{
    jobstest::WriteClip(Source("a.mov"));
    TfrmMain& w = Open();
    w.mnuListPopupPopup();
    EXPECT_FALSE(w.actPopupInfo->isEnabled());
    AddFiles({Source("a.mov")});
    w.lvFiles->setCurrentItem(w.lvFiles->topLevelItem(0));
    w.mnuListPopupPopup();
    EXPECT_TRUE(w.actPopupInfo->isEnabled());

    QString shownName, shownSize;
    // The dialog opens the file while the window keeps running: act once it is shown.
    std::function<void()> answer = [&] {
        TfrmFileInfo* info = w.FileInfoDialog();
        if (info == nullptr || !info->isVisible()) {
            QTimer::singleShot(10, answer);
            return;
        }
        shownName = info->lblSourceName->toolTip(); // whole; the label may leave out its middle
        EXPECT_TRUE(info->lblSourceName->text().endsWith("a.mov"));
        shownSize = info->edtResloution->text();
        info->btnOk->click();
    };
    QTimer::singleShot(0, answer);
    w.actPopupInfo->trigger();
    EXPECT_EQ(shownName, Source("a.mov"));
    EXPECT_EQ(shownSize, "160x120");
    EXPECT_EQ(w.FileInfoDialog()->Converter().TasksCount(), 0); // closing clears its task
}

// The priority chosen in the preferences reaches the converter at Start, and the progress
// window shows the advertisement list (the built-in one: this window has no update host).
TEST_F(ListDialogsTest, PreferencePriorityReachesTheConverterAtStart)
{
    jobstest::WriteClip(Source("a.mov"));
    TfrmMain& w = Open();
    AddFiles({Source("a.mov")});
    ASSERT_TRUE(jobstest::WaitFor([&] { return w.UpdateCheck() && w.UpdateCheck()->Check().Done(); }, 20));

    QTimer::singleShot(0, [&] {
        TfrmPreference* prefs = w.PreferenceDialog();
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->PriorityIndex(), 1);
        prefs->SetPriorityIndex(3); // "Lowest"
        prefs->btnOk->click();
    });
    w.actPreference->trigger();
    EXPECT_EQ(Settings().ReadInteger("settings", "priority", -1), 3);

    w.btnStart->click();
    ASSERT_TRUE(w.Batch().Running());
    EXPECT_EQ(w.CCAVC->ThreadPriority(), TThreadPriority::tpLowest);
    TfrmProgress* progress = w.Batch().ProgressWindow();
    QStringList builtIn;
    for (const TAdvert& advert : update::BuiltInAdverts())
        builtIn << advert.Text;
    EXPECT_TRUE(builtIn.contains(progress->edtAdvert->text()));
    QTest::mouseClick(progress->edtAdvert, Qt::LeftButton);
    ASSERT_EQ(fakes.Shell->Urls.size(), 1);
    EXPECT_EQ(fakes.Shell->Urls[0], update::BuiltInAdverts()[progress->edtAdvert->CurrentEntry()].Url);
    ASSERT_TRUE(jobstest::WaitFor([&] { return !w.Batch().Running(); }, 540));

    // The snapshot button saves what the preferences ask for: "&Default" is BMP at full size.
    const QString snaps = programDir.filePath("snaps");
    QTimer::singleShot(0, [&] {
        TfrmPreference* prefs = w.PreferenceDialog();
        prefs->btnDefault->click();
        prefs->edtSnapDirectory->setText(snaps);
        prefs->btnOk->click();
    });
    w.actPreference->trigger();
    progress->imgbtnSnap->click();
    EXPECT_EQ(QDir(snaps).entryList(QDir::Files), QStringList{"Snapshot_full.bmp"});
}

TEST(AdvertBoxTest, OnlyWebAddressesAreOpened)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/page", true}, {"http://example.org", true}, {" HTTP://example.org/x ", true},
        {"file:///etc/passwd", false},      {"javascript:alert(1)", false}, {"/usr/bin/xterm", false},
        {"ftp://example.org", false},       {"https://", false},            {"", false},
    };
    for (const auto& [url, web] : cases)
        EXPECT_EQ(TAdvertBox::IsWebAddress(url), web) << url;

    auto shell = std::make_shared<TFakeShell>();
    TAdvertBox box(shell, nullptr);
    box.ShowList({{"local", "file:///etc/passwd"}});
    EXPECT_EQ(box.text(), "local");
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(shell->Urls.isEmpty());
    box.ShowList({});
    EXPECT_TRUE(box.text().isEmpty());
}

} // namespace
