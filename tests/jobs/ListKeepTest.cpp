// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "JobsFixture.h"

#include "jobs/FileRowDelegate.h"
#include "profiles/RateModes.h"

#include "avlibs/MainThread.h"
#include "editing/EditDialogs.h"
#include "jobs/BatchRun.h"
#include "jobs/FileList.h"
#include "jobs/ListKeeper.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

class ListKeepTest : public jobstest::MainWindowJobsTest {
protected:
    // What the Source column shows of each path: its file name.
    static QStringList FileNames(const QStringList& paths)
    {
        QStringList names;
        for (const QString& path : paths)
            names << path.mid(path.lastIndexOf(u'/') + 1);
        return names;
    }
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < window->lvFiles->topLevelItemCount(); ++row)
            texts << window->lvFiles->topLevelItem(row)->text(column);
        return texts;
    }
    QString StorePath() const { return window->ListKeeper().Store().FileName(); }
    // What the file holds now, as the next start would read it.
    std::vector<TStoredRow> OnDisk() const { return TListStore(StorePath()).Load(); }
    // Closes the program as the user does (answering Yes) and starts it again.
    TfrmMain& Restart()
    {
        fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
        window->close();
        window.reset();
        return Open();
    }
    bool WaitForEnd() { return jobstest::WaitFor([this] { return !window->Batch().Running(); }, 540); }
};

TEST_F(ListKeepTest, RowsChecksAndEditsComeBackAfterARestart)
{
    for (const char* name : {"a.mov", "b.mov", "c.mov"})
        jobstest::WriteClip(Source(name));
    TfrmMain& w = Open();
    AddFiles({Source("a.mov"), Source("b.mov"), Source("c.mov")});
    PumpMessages();
    ASSERT_EQ(OnDisk().size(), 3u) << "added rows are written on the next turn of the event loop";

    // An edit made while a dialog is open is written once the dialog closes.
    w.lvFiles->setCurrentItem(w.lvFiles->topLevelItem(1));
    w.EditDialogs().OnShown = [&](QWidget* dialog) {
        TlvFilesRecord& r = w.Files().Row(1)->Record();
        r.CropTop = 8, r.CropLeft = 4, r.ZoomMode = QStringLiteral("center");
        r.TrimStart = 200'000, r.TrimLength = 500'000;
        r.WatermarkText = QStringLiteral("kept"), r.ProcessText = true, r.Brightness = 300;
        static_cast<QDialog*>(dialog)->reject();
    };
    w.actCrop->trigger();
    PumpMessages();
    std::vector<TStoredRow> rows = OnDisk();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Record.CropTop, 8);
    EXPECT_EQ(rows[1].Record.WatermarkText, "kept");

    w.mnuUncheckClick(); // row 1, still selected
    w.lvFiles->setCurrentItem(w.lvFiles->topLevelItem(0));
    w.btnRemoveClick();
    // The last change, made just before closing, is not lost to the coalescing.
    w.Files().Row(1)->Record().Exposure = -100;
    w.ListKeeper().Changed();
    const QStringList lengths = Column(fcLength);

    TfrmMain& again = Restart();
    ASSERT_EQ(again.Files().RowCount(), 2);
    EXPECT_EQ(Column(fcSource), FileNames({Source("b.mov"), Source("c.mov")}));
    EXPECT_EQ(Column(fcLength), lengths);
    EXPECT_EQ(again.Files().Row(0)->checkState(fcSource), Qt::Unchecked);
    EXPECT_EQ(again.Files().Row(1)->checkState(fcSource), Qt::Checked);
    const TlvFilesRecord& b = again.Files().Row(0)->Record();
    EXPECT_EQ(b.CropTop, 8);
    EXPECT_EQ(b.CropLeft, 4);
    EXPECT_EQ(b.ZoomMode, "center");
    EXPECT_EQ(b.TrimStart, 200'000);
    EXPECT_EQ(b.TrimLength, 500'000);
    EXPECT_EQ(b.WatermarkText, "kept");
    EXPECT_TRUE(b.ProcessText);
    EXPECT_EQ(b.Brightness, 300);
    EXPECT_EQ(again.Files().Row(1)->Record().Exposure, -100);
    EXPECT_TRUE(again.btnStart->isEnabled()) << "a restored list can be started";
    EXPECT_FALSE(Column(fcDestination).contains(QString())) << "destinations are named again";
}

TEST_F(ListKeepTest, ARowWhoseFileVanishedComesBackGreyedAndIsNotConverted)
{
    for (const char* name : {"a.mov", "b.mov"})
        jobstest::WriteClip(Source(name));
    Open();
    AddFiles({Source("a.mov"), Source("b.mov")});
    window->Files().SetDone(0, TRowDone{}); // converted in an earlier run
    ASSERT_TRUE(QFile::remove(Source("a.mov")));

    TfrmMain& w = Restart();
    ASSERT_EQ(w.Files().RowCount(), 2);
    TFileListItem* gone = w.Files().Row(0);
    EXPECT_TRUE(gone->Missing());
    EXPECT_EQ(gone->text(fcProgress), "File not found");
    EXPECT_EQ(gone->toolTip(fcProgress), "File not found");
    EXPECT_EQ(gone->foreground(fcSource).color(), QColor(Qt::gray));
    EXPECT_EQ(gone->checkState(fcSource), Qt::Unchecked);
    EXPECT_FALSE(gone->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(Column(fcDestination), QStringList({"", "b_(new).mp4"})) << "it names no output";
    w.mnuCheckAllClick();
    w.mnuReverseCheckClick();
    w.mnuReverseCheckClick();
    EXPECT_EQ(gone->checkState(fcSource), Qt::Unchecked) << "the check commands pass it by";
    EXPECT_EQ(w.Files().CheckedCount(), 1);

    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Column(fcProgress), QStringList({"File not found", "100%"}));
    EXPECT_EQ(QDir(OutDir()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(OnDisk()[0].Outcome, TRowOutcome::roDone) << "the greyed row is written as it was restored";

    // The file is back: adding it again gives its row back, with the row's edits.
    jobstest::WriteClip(Source("a.mov"));
    gone->Record().CropTop = 6;
    AddFiles({Source("a.mov")});
    ASSERT_EQ(w.Files().RowCount(), 2);
    EXPECT_FALSE(w.Files().Row(0)->Missing());
    EXPECT_EQ(w.Files().Row(0)->Record().CropTop, 6);
    EXPECT_EQ(w.Files().Row(0)->checkState(fcSource), Qt::Checked);
    EXPECT_EQ(Column(fcProgress), QStringList({"", "100%"}));

    // The next start finds it too.
    TfrmMain& back = Restart();
    ASSERT_EQ(back.Files().RowCount(), 2);
    EXPECT_FALSE(back.Files().Row(0)->Missing());
    EXPECT_EQ(back.Files().Row(0)->checkState(fcSource), Qt::Checked);
    EXPECT_EQ(Column(fcProgress), QStringList({"", "100%"}));
}

TEST_F(ListKeepTest, AFinishedRowIsKeptAtOnceSoACrashMidBatchKeepsIt)
{
    jobstest::WriteClip(Source("a.mov"));
    jobstest::WriteClip(Source("b.mov"), 100);
    TfrmMain& w = Open();
    AddFiles({Source("a.mov"), Source("b.mov")});

    // The moment the first row is done, before anything else runs, the file already says so.
    QByteArray atFirstDone;
    QStringList progressAtFirstDone;
    QObject::connect(w.lvFiles->model(), &QAbstractItemModel::dataChanged, &w, [&] {
        if (atFirstDone.isEmpty() && w.Files().Row(0)->Outcome() == TRowOutcome::roDone) {
            atFirstDone = jobstest::Bytes(StorePath());
            progressAtFirstDone = Column(fcProgress);
        }
    });
    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    ASSERT_FALSE(atFirstDone.isEmpty());
    ASSERT_NE(progressAtFirstDone[1], "100%") << "the second, longer file finished first";

    // The program dies there: the next start finds the list as the file had it then.
    const QString path = StorePath();
    fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
    window->close();
    window.reset();
    QFile::remove(path);
    QFile crashed(path);
    ASSERT_TRUE(crashed.open(QIODevice::WriteOnly));
    crashed.write(atFirstDone);
    crashed.close();

    TfrmMain& again = Open();
    ASSERT_EQ(again.Files().RowCount(), 2);
    EXPECT_EQ(Column(fcProgress), QStringList({"100%", ""}));
    EXPECT_EQ(again.Files().CheckedCount(), 2);
    // The finished row comes back marked, with what it wrote.
    const TFileListItem* done = again.Files().Row(0);
    EXPECT_EQ(done->Outcome(), TRowOutcome::roDone);
    EXPECT_EQ(done->data(fcProgress, filerows::kMarkRole).toInt(), filerows::mkDone);
    EXPECT_EQ(done->text(fcSize), SizeText(QFileInfo(QDir(OutDir()).filePath("a_(new).mp4")).size()));
    EXPECT_TRUE(done->toolTip(fcProgress).contains("a_(new).mp4")) << done->toolTip(fcProgress).toStdString();

    // Start converts the row that was not done, and that one only.
    const QStringList before = QDir(OutDir()).entryList(QDir::Files);
    fakes.Messages->Shown.clear();
    again.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(fakes.Messages->Shown.empty());
    EXPECT_EQ(QDir(OutDir()).entryList(QDir::Files), before + QStringList{"b_(new_1).mp4"});
    EXPECT_EQ(Column(fcProgress), QStringList({"100%", "100%"}));
}

TEST_F(ListKeepTest, OutcomesClearedTogetherAreWrittenOnceOnTheNextTurn)
{
    for (const char* name : {"a.mov", "b.mov"})
        jobstest::WriteClip(Source(name));
    TfrmMain& w = Open();
    AddFiles({Source("a.mov"), Source("b.mov")});
    for (const int row : {0, 1})
        w.Files().SetDone(row, TRowDone{});
    ASSERT_EQ(OnDisk()[1].Outcome, TRowOutcome::roDone) << "an outcome is written at once";

    // Start empties the Progress cell of every row it takes: a long list is not written
    // again for each of them.
    for (const int row : {0, 1})
        w.Files().SetProgressText(row, QString());
    EXPECT_EQ(OnDisk()[0].Outcome, TRowOutcome::roDone);
    PumpMessages();
    for (const TStoredRow& row : OnDisk())
        EXPECT_EQ(row.Outcome, TRowOutcome::roNone);
}

// A long list costs the main thread a while to write: outcomes that end close together are
// written together once that while has been made up, and closing writes what still waits.
TEST_F(ListKeepTest, ALongListWritesOutcomesThatEndCloseTogetherOnce)
{
    jobstest::WriteClip(Source("a.mov"));
    std::vector<TStoredRow> rows(TListKeeper::kLongList + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].Record.SourceFile = Source(QStringLiteral("f%1.mov").arg(i));
        ASSERT_TRUE(QFile::link(Source("a.mov"), rows[i].Record.SourceFile));
    }
    TfrmMain& w = Open();
    ASSERT_EQ(w.Files().RestoreRows(rows), int(rows.size()));
    w.ListKeeper().SaveNow();
    ASSERT_EQ(OnDisk().size(), rows.size());

    w.Files().SetDone(0, TRowDone{});
    w.Files().SetFailed(1, QStringLiteral("broken"));
    EXPECT_EQ(OnDisk()[0].Outcome, TRowOutcome::roNone) << "written again at once";
    ASSERT_TRUE(jobstest::WaitFor([&] { return OnDisk()[1].Outcome == TRowOutcome::roFailed; }, 60));
    EXPECT_EQ(OnDisk()[0].Outcome, TRowOutcome::roDone);

    w.Files().SetDone(2, TRowDone{});
    w.ListKeeper().Flush();
    EXPECT_EQ(OnDisk()[2].Outcome, TRowOutcome::roDone);
}

TEST_F(ListKeepTest, AnUnusableListFileStartsEmptyWithALogLineAndLeavesTheSettingsAlone)
{
    const QString settings = programDir.filePath("quobomovflvconverter.ini");
    const QByteArray settingsBefore = jobstest::Bytes(settings);
    QFile broken(TListStore::PathBeside(settings));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(R"({"Format": "quobo-file-list", "Version": 1, "Rows": [{"Source": "/a.m)");
    broken.close();

    TfrmMain& w = Open();
    EXPECT_EQ(w.Files().RowCount(), 0);
    EXPECT_TRUE(w.mmoLog->toPlainText().contains("The file list")) << w.mmoLog->toPlainText().toStdString();
    EXPECT_EQ(jobstest::Bytes(settings), settingsBefore);
}

} // namespace
