// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "JobsFixture.h"

#include "engine/MediaConverter.h"
#include "avlibs/FFmpegLogger.h"
#include "editing/EditDialogs.h"
#include "editing/frmTrim.h"
#include "jobs/BatchRun.h"
#include "jobs/FileList.h"
#include "jobs/ProgressText.h"
#include "jobs/SizeEstimate.h"
#include "jobs/SizeTarget.h"
#include "jobs/frmProgress.h"
#include "platform/Notifier.h"
#include "profiles/CatalogueBox.h"
#include "profiles/CatalogueModel.h"
#include "jobs/FileRowDelegate.h"
#include "profiles/RateModes.h"
#include "support/FileSizeLimit.h"
#include "support/MediaOracle.h"
#include "support/WidgetChecks.h"
#include <QTest>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace {

// End actions that note what the list showed when they ran.
class TRecordingShell : public TFakeShell {
public:
    std::function<QStringList()> Progress;
    QList<QStringList> ProgressAtOpen;
    bool OpenFolder(const QString& folder) override
    {
        ProgressAtOpen << Progress();
        return TFakeShell::OpenFolder(folder);
    }
};
class TRecordingPower : public TFakePower {
public:
    std::function<QStringList()> Progress;
    QList<QStringList> ProgressAtPowerOff;
    bool PowerOff() override
    {
        ProgressAtPowerOff << Progress();
        return TFakePower::PowerOff();
    }
};

class BatchRunTest : public jobstest::MainWindowJobsTest {
protected:
    std::shared_ptr<TRecordingShell> shell = std::make_shared<TRecordingShell>();
    std::shared_ptr<TRecordingPower> power = std::make_shared<TRecordingPower>();

    void SetUp() override
    {
        MainWindowJobsTest::SetUp();
        fakes.Shell = shell;
        fakes.Power = power;
        shell->Progress = power->Progress = [this] { return ProgressColumn(); };
    }
    QStringList ProgressColumn() const
    {
        QStringList texts;
        for (int row = 0; row < window->lvFiles->topLevelItemCount(); ++row)
            texts << window->lvFiles->topLevelItem(row)->text(fcProgress);
        return texts;
    }
    // A hang guard only: under the thread sanitizer a 20 s clip takes minutes.
    bool WaitForEnd() { return jobstest::WaitFor([this] { return !window->Batch().Running(); }, 540); }
    QString Out(const QString& name) const { return QDir(OutDir()).filePath(name); }
    // Every file of the output folder, hidden ones too.
    QStringList OutFiles() const { return QDir(OutDir()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(BatchRunTest, ProgressWindowGrowsItsPicture)
{
    TfrmMain& w = Open();
    TfrmProgress progress(*w.CCAVC, TProgressContext{}, &w);
    progress.show();
    EXPECT_EQ(progress.minimumSize(), QSize(450, 490));
    const QSize picture = progress.imgPreview->size();
    progress.resize(900, 900);
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.size() == QSize(900, 900); }));
    EXPECT_EQ(progress.imgPreview->size(), picture + QSize(450, 410));
    EXPECT_EQ(progress.imgPreview->Picture().size(), picture); // snapshots keep their size
    EXPECT_EQ(widgetchecks::Overlaps(&progress), QStringList());
}

TEST_F(BatchRunTest, ThreeFilesRunWithTheProgressWindowAndEndActionsAfterTheLast)
{
    for (const char* name : {"a.mov", "b.mov", "c.mov"})
        jobstest::WriteClip(Source(name));
    const QByteArray before = jobstest::Bytes(Source("b.mov"));
    TfrmMain& w = Open();
    AddFiles({Source("a.mov"), Source("b.mov"), Source("c.mov")});

    w.btnStart->click();
    ASSERT_TRUE(w.Batch().Running());
    TfrmProgress* progress = w.Batch().ProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowTitle(), "Progress");
    EXPECT_EQ(progress->size(), QSize(450, 490));
    EXPECT_TRUE(progress->ckOpen->isChecked());
    EXPECT_FALSE(progress->ckShutDown->isChecked());
    EXPECT_FALSE(progress->btnResume->isEnabled());
    EXPECT_FALSE(w.btnAdd->isEnabled());
    progress->ckShutDown->setChecked(true);

    ASSERT_TRUE(WaitForEnd());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(ProgressColumn(), QStringList({"100%", "100%", "100%"}));
    EXPECT_EQ(progress->lblProgress->text(), "[3/3]");
    EXPECT_TRUE(progress->lblTime->text().endsWith(" Second"));
    EXPECT_TRUE(progress->lblSize->text().endsWith(" kb"));
    EXPECT_EQ(progress->lblOutput->text(), ShortSourceCaption(Source("c.mov")));
    EXPECT_GT(w.Batch().PreviewBitmap().Width(), 0); // the live preview had frames
    EXPECT_TRUE(w.btnAdd->isEnabled());
    EXPECT_EQ(w.CCAVC->TasksCount(), 0);

    // Once, after the last file.
    EXPECT_EQ(shell->ProgressAtOpen, QList<QStringList>({{"100%", "100%", "100%"}}));
    EXPECT_EQ(shell->Folders, QStringList({OutDir()}));
    EXPECT_EQ(power->ProgressAtPowerOff, QList<QStringList>({{"100%", "100%", "100%"}}));

    for (const char* name : {"a_(new).mp4", "b_(new).mp4", "c_(new).mp4"}) {
        const oracle::TFile file = oracle::Probe(Out(name));
        ASSERT_TRUE(file.Ok) << name << file.Error;
        ASSERT_NE(file.First("video"), nullptr);
        EXPECT_EQ(file.First("video")->Codec, "h264"); // profile 1, its defaults seeded at Start
    }
    EXPECT_EQ(jobstest::Bytes(Source("b.mov")), before);
    EXPECT_TRUE(fakes.Messages->Shown.empty());

    // The snapshot button writes the four pictures; the second snapshot numbers its own.
    Settings().WriteString("settings", "SnapOutPutDir", programDir.filePath("snaps"));
    for (int pass = 0; pass < 2; ++pass)
        progress->imgbtnSnap->click();
    for (const char* name : {"Snapshot_full.bmp", "Snapshot_small.bmp", "Snapshot_full.jpg", "Snapshot_small.jpg",
                             "Snapshot_full_1.bmp", "Snapshot_small_1.jpg"})
        EXPECT_FALSE(QImage(programDir.filePath(QStringLiteral("snaps/") + name)).isNull()) << name;
    EXPECT_EQ(QImage(programDir.filePath("snaps/Snapshot_small.bmp")).size(), QSize(389, 210));
    EXPECT_EQ(QImage(programDir.filePath("snaps/Snapshot_full.bmp")).size(),
              QSize(w.Batch().PreviewBitmap().Width(), w.Batch().PreviewBitmap().Height()));

    // Both formats off in a hand-edited file: a picture all the same, or the user is told.
    Settings().WriteString("settings", "SnapOutPutDir", programDir.filePath("snaps2"));
    Settings().WriteInteger("settings", "snapBmp", 0);
    Settings().WriteInteger("settings", "snapJpg", 0);
    progress->imgbtnSnap->click();
    EXPECT_TRUE(!QDir(programDir.filePath("snaps2")).isEmpty() || fakes.Messages->Shown.size() == 1);
}

TEST_F(BatchRunTest, SharedBaseNamesGetTheirOwnOutputsAndAVanishedSourceIsSkipped)
{
    QDir(sourceDir.path()).mkpath("one");
    QDir(sourceDir.path()).mkpath("two");
    jobstest::WriteClip(Source("one/clip.mov"));
    jobstest::WriteClip(Source("two/clip.mov"), 50);
    jobstest::WriteClip(Source("gone.mov"));
    TfrmMain& w = Open();
    AddFiles({Source("one/clip.mov"), Source("two/clip.mov"), Source("gone.mov")});
    ASSERT_TRUE(QFile::remove(Source("gone.mov")));
    auto destination = [&](int row) { return w.Files().Row(row)->text(fcDestination); };
    EXPECT_EQ(destination(0), "clip_(new).mp4");
    EXPECT_EQ(destination(1), "clip_(new_1).mp4"); // the name Start gives the second

    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    // Told when its turn came, and the others ran.
    EXPECT_EQ(ProgressColumn(), QStringList({"100%", "100%", "Error"}));
    EXPECT_TRUE(w.Files().Row(2)->toolTip(fcProgress).contains("No such file")) << w.Files().Row(2)->toolTip(fcProgress).toStdString();
    // Only the rows that ran are counted.
    EXPECT_EQ(w.Batch().ProgressWindow()->lblProgress->text(), "[2/2]");
    // The outputs now exist: the column names what the next Start writes.
    EXPECT_EQ(destination(0), "clip_(new_2).mp4");
    EXPECT_EQ(w.Files().Row(0)->toolTip(fcDestination), Out("clip_(new_2).mp4"));
    const oracle::TFile first = oracle::Probe(Out("clip_(new).mp4"));
    const oracle::TFile second = oracle::Probe(Out("clip_(new_1).mp4"));
    ASSERT_TRUE(first.Ok && second.Ok);
    EXPECT_NEAR(first.Duration, 1.0, 0.3);
    EXPECT_NEAR(second.Duration, 2.0, 0.3);
    // The skipped last row does not cost the user the end of the batch.
    EXPECT_EQ(shell->Folders, QStringList({OutDir()}));
}

// Each row becomes a job shortly before its turn and each job is freed once it ended: however
// long the list, the converter holds the job converting, the one set up after it and at most
// one that just ended. A row that cannot run is told when its turn comes and costs no job.
TEST_F(BatchRunTest, JobsAreSetUpJustBeforeTheirTurnAndFreedAsTheyEnd)
{
    QStringList sources;
    for (int i = 0; i < 8; ++i) {
        sources << Source(QStringLiteral("clip%1.mov").arg(i));
        jobstest::WriteClip(sources.back(), 5);
    }
    TfrmMain& w = Open();
    AddFiles(sources);
    ASSERT_TRUE(QFile::remove(sources[4]));
    int most = 0;
    auto note = [&] { most = std::max(most, w.CCAVC->LiveTasks()); };
    const QMetaObject::Connection noting = QObject::connect(w.lvFiles->model(), &QAbstractItemModel::dataChanged, note);
    w.btnStart->click();
    ASSERT_TRUE(w.Batch().Running());
    EXPECT_LE(w.CCAVC->LiveTasks(), 2) << "only the first rows are set up at Start";
    EXPECT_EQ(ProgressColumn()[7], QString());
    ASSERT_TRUE(jobstest::WaitFor([&] { note(); return !w.Batch().Running(); }, 540));
    QObject::disconnect(noting);
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 3);
    EXPECT_EQ(ProgressColumn(),
              QStringList({"100%", "100%", "100%", "100%", "Error", "100%", "100%", "100%"}));
    EXPECT_EQ(w.Batch().ProgressWindow()->lblProgress->text(), "[7/7]");
    EXPECT_EQ(w.CCAVC->TasksCount(), 0);
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u); // the row that was not converted
    EXPECT_TRUE(fakes.Messages->Shown[0].Text.contains(sources[4]));
}

TEST_F(BatchRunTest, StoredAudioLanguageThatIsNoListIsOnlyWarnedAbout)
{
    jobstest::WriteClip(Source("a.mov"));
    Settings().WriteString("settings", "AudioLanguage", "english");
    TfrmMain& w = Open();
    // After the window, which sets a handler of its own.
    std::mutex lock;
    std::vector<std::string> warnings;
    FFLogger().TriggerEventInMainThread = false;
    FFLogger().OnLog = [&](TFFBaseComponent*, std::uint32_t, TLogLevel level, const std::string& text) {
        std::lock_guard<std::mutex> guard(lock);
        if (level == TLogLevel::llWarning)
            warnings.push_back(text);
    };
    AddFiles({Source("a.mov")});
    w.btnStart->click();
    const bool ended = WaitForEnd();
    FFLogger().OnLog = nullptr;
    FFLogger().TriggerEventInMainThread = true;
    ASSERT_TRUE(ended);
    EXPECT_EQ(ProgressColumn(), QStringList{"100%"});
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& text) {
        return text.rfind("Settings: AudioLanguage=english is ignored", 0) == 0;
    }));
    EXPECT_TRUE(fakes.Messages->Shown.empty());
}

TEST_F(BatchRunTest, PauseHoldsTheJobAndCancelStopsItAndClosesTheWindow)
{
    jobstest::WriteClip(Source("long.mov"), 25 * 20);
    jobstest::WriteClip(Source("next.mov"));
    const QByteArray before = jobstest::Bytes(Source("long.mov"));
    TfrmMain& w = Open();
    AddFiles({Source("long.mov"), Source("next.mov")});
    w.btnStart->click();
    TfrmProgress* progress = w.Batch().ProgressWindow();
    ASSERT_TRUE(jobstest::WaitFor([&] { return !progress->lblSize->text().isEmpty(); }));
    // The file's and the whole batch's progress, each with the time left; the batch's 21 s are
    // mostly this file's 20.
    ASSERT_TRUE(jobstest::WaitFor([&] {
        return (progress->progbarFile->text().contains(" left") && progress->progbarBatch->text().contains(" left"))
            || !w.Batch().Running();
    }));
    ASSERT_TRUE(w.Batch().Running()) << "the source is too short to see its pace";
    EXPECT_TRUE(progress->progbarFile->text().contains("x)")) << progress->progbarFile->text().toStdString();
    EXPECT_TRUE(progress->progbarBatch->text().startsWith("Batch: ")) << progress->progbarBatch->text().toStdString();
    EXPECT_LE(progress->progbarBatch->value(), progress->progbarFile->value());
    EXPECT_EQ(progress->focusWidget(), progress->btnPause) << "not the news line";

    progress->btnPause->click();
    EXPECT_FALSE(progress->btnPause->isEnabled());
    EXPECT_TRUE(progress->btnResume->isEnabled());
    jobstest::PumpFor(700); // a report under way when the pause came still arrives
    const QString held = progress->lblSize->text();
    const QString heldColumn = ProgressColumn()[0];
    jobstest::PumpFor(1500);
    EXPECT_EQ(progress->lblSize->text(), held);
    EXPECT_EQ(ProgressColumn()[0], heldColumn);
    EXPECT_TRUE(w.Batch().Running());

    progress->btnResume->click();
    ASSERT_TRUE(jobstest::WaitFor([&] { return progress->lblSize->text() != held || !w.Batch().Running(); }));
    ASSERT_TRUE(w.Batch().Running()) << "the source is too short to cancel it";
    progress->btnCancel->click();
    EXPECT_FALSE(progress->isVisible());
    ASSERT_TRUE(WaitForEnd());
    // The cancelled file leaves nothing: no file under the name a finished one would have,
    // no hidden part file.
    EXPECT_EQ(ProgressColumn(), QStringList({"Cancelled", ""})); // the second was set up, never started
    EXPECT_TRUE(w.Files().Row(0)->toolTip(fcProgress).contains("removed")) << w.Files().Row(0)->toolTip(fcProgress).toStdString();
    EXPECT_EQ(OutFiles(), QStringList());
    EXPECT_TRUE(shell->Folders.isEmpty());
    EXPECT_EQ(power->PowerOffCalls, 0);
    EXPECT_TRUE(w.findChild<TDesktopNotifier*>()->LastBody.isEmpty()); // no notice for a cancel
    EXPECT_TRUE(w.btnStart->isEnabled());
    EXPECT_EQ(jobstest::Bytes(Source("long.mov")), before);

    // The next Start shows the window afresh and runs to its end, under the names the
    // cancelled run would have written.
    w.btnStart->click();
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->btnPause->isEnabled());
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ProgressColumn(), QStringList({"100%", "100%"}));
    EXPECT_EQ(OutFiles(), QStringList({"long_(new).mp4", "next_(new).mp4"}));
}

// Every way a running file can end early leaves no file under its output's name and no part
// file, and its row says it stopped: the progress window's close button, the main window
// closed mid-batch, a file that fails while it writes.
TEST_F(BatchRunTest, AFileEndedEarlyLeavesNoOutputAndItsRowSaysSo)
{
    jobstest::WriteClip(Source("long.mov"), 25 * 20);
    const struct {
        const char* Name;
        std::function<void(TfrmMain&)> End;
        QString Column; // the row's Progress cell afterwards (none: the window is gone)
    } cases[] = {
        {"progress window closed", [](TfrmMain& w) { w.Batch().ProgressWindow()->close(); }, "Cancelled"},
        {"main window closed", [this](TfrmMain&) {
             fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
             window->close();
             window.reset();
         }, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        window.reset();
        QDir(OutDir()).removeRecursively();
        QDir().mkpath(OutDir());
        TfrmMain& w = Open();
        AddFiles({Source("long.mov")});
        w.btnStart->click();
        // Well into the file: its part file holds data.
        ASSERT_TRUE(jobstest::WaitFor([&] {
            return w.Batch().ProgressWindow()->progbarFile->value() >= 5 || !w.Batch().Running();
        }));
        ASSERT_TRUE(w.Batch().Running()) << "the source is too short to stop it";
        c.End(w);
        if (window) {
            ASSERT_TRUE(WaitForEnd());
            EXPECT_EQ(ProgressColumn(), QStringList{c.Column});
        }
        jobstest::PumpFor(200);
        EXPECT_EQ(OutFiles(), QStringList());
    }

    // A disc that fills up mid-file: the row fails, and the unfinished output goes.
    window.reset();
    QDir(OutDir()).removeRecursively();
    QDir().mkpath(OutDir());
    TfrmMain& w = Open();
    AddFiles({Source("long.mov")});
    {
        const TFileSizeLimit limit(100000);
        w.btnStart->click();
        ASSERT_TRUE(WaitForEnd());
    }
    EXPECT_EQ(ProgressColumn(), QStringList{"Error"});
    EXPECT_TRUE(w.Files().Row(0)->toolTip(fcProgress).contains("removed")) << w.Files().Row(0)->toolTip(fcProgress).toStdString();
    EXPECT_EQ(OutFiles(), QStringList());
}

// A source whose header promises more than it holds converts what it holds; its row is done,
// and says where the source ended.
TEST_F(BatchRunTest, ASourceThatEndsEarlyIsDoneWithAWarning)
{
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("matroska", "mpeg4", "aac");
    spec.Video->Frames = 25 * 20;
    spec.Audio->Seconds = 20.0;
    testmedia::WriteMediaFile(Source("whole.mkv"), spec);
    const QByteArray whole = jobstest::Bytes(Source("whole.mkv"));
    {
        QFile cut(Source("cut.mkv"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(whole.left(whole.size() / 2));
    }
    TfrmMain& w = Open();
    AddFiles({Source("cut.mkv"), Source("whole.mkv")});
    ASSERT_EQ(w.lvFiles->topLevelItemCount(), 2);
    EXPECT_EQ(w.Files().Row(0)->text(fcLength), "20") << "the header's length";
    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ProgressColumn(), QStringList({"100%", "100%"}));
    const TFileListItem* cut = w.Files().Row(0);
    EXPECT_EQ(cut->Outcome(), TRowOutcome::roDone);
    EXPECT_EQ(cut->data(fcProgress, filerows::kMarkRole).toInt(), filerows::mkDoneWithWarning);
    EXPECT_TRUE(cut->toolTip(fcProgress).startsWith("The source ended at 0:")) << cut->toolTip(fcProgress).toStdString();
    EXPECT_TRUE(cut->toolTip(fcProgress).contains(" of its 0:20.0")) << cut->toolTip(fcProgress).toStdString();
    const oracle::TFile file = oracle::Probe(Out("cut_(new).mp4"));
    ASSERT_TRUE(file.Ok) << file.Error;
    EXPECT_LT(file.Duration, 15.0);
    // The whole file says nothing of the kind.
    EXPECT_EQ(w.Files().Row(1)->data(fcProgress, filerows::kMarkRole).toInt(), filerows::mkDone);
}

// A converted row shows it is done and what it wrote, and Start leaves it alone: it converts
// the checked rows not yet done, and asks before it converts done ones again.
TEST_F(BatchRunTest, StartConvertsTheRowsNotDoneAndAsksBeforeDoingDoneOnesAgain)
{
    jobstest::WriteClip(Source("a.mov"));
    jobstest::WriteClip(Source("b.mov"));
    TfrmMain& w = Open();
    AddFiles({Source("a.mov")});
    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    const TFileListItem* a = w.Files().Row(0);
    EXPECT_EQ(a->Outcome(), TRowOutcome::roDone);
    EXPECT_EQ(a->data(fcProgress, filerows::kMarkRole).toInt(), filerows::mkDone);
    EXPECT_EQ(a->text(fcSize), SizeText(QFileInfo(Out("a_(new).mp4")).size()));
    EXPECT_TRUE(a->toolTip(fcProgress).contains(Out("a_(new).mp4"))) << a->toolTip(fcProgress).toStdString();
    EXPECT_EQ(a->checkState(fcSource), Qt::Checked);

    // A second file: Start converts it alone.
    AddFiles({Source("b.mov")});
    fakes.Messages->Shown.clear();
    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(fakes.Messages->Shown.empty());
    EXPECT_EQ(ProgressColumn(), QStringList({"100%", "100%"}));
    EXPECT_EQ(OutFiles(), QStringList({"a_(new).mp4", "b_(new).mp4"}));

    // Nothing left to do: Start asks; No does nothing, Yes converts them again.
    fakes.Messages->Answers.assign(1, TMsgResult::mrNo);
    w.btnStart->click();
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    EXPECT_EQ(fakes.Messages->Shown[0].Buttons, TMsgButtons::mbYesNo);
    EXPECT_FALSE(w.Batch().Running());
    EXPECT_EQ(OutFiles(), QStringList({"a_(new).mp4", "b_(new).mp4"}));
    fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(OutFiles(), QStringList({"a_(new).mp4", "a_(new_1).mp4", "b_(new).mp4", "b_(new_1).mp4"}));
}

// A done row that the user changes is converted again: its trim made in the Trim dialog, a
// new profile or a new output folder clear its mark, and Start takes it without asking. A
// dialog closed without a change leaves the mark.
TEST_F(BatchRunTest, ADoneRowWhoseEditsOrProfileChangeIsConvertedAgain)
{
    jobstest::WriteClip(Source("a.mov"), 75); // 3 s
    jobstest::WriteClip(Source("b.mov"));
    TfrmMain& w = Open();
    AddFiles({Source("a.mov"), Source("b.mov")});
    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    ASSERT_EQ(OutFiles(), QStringList({"a_(new).mp4", "b_(new).mp4"}));
    const auto outcomes = [&] {
        return std::vector<TRowOutcome>{w.Files().Row(0)->Outcome(), w.Files().Row(1)->Outcome()};
    };
    const std::vector<TRowOutcome> bothDone{TRowOutcome::roDone, TRowOutcome::roDone};

    // Crop opened and closed: nothing changed.
    w.lvFiles->setCurrentItem(w.Files().Row(0));
    w.EditDialogs().OnShown = [&](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); };
    w.actCrop->trigger();
    EXPECT_EQ(outcomes(), bothDone);

    // A trim from a mark taken while playing to the end of row a.
    bool driven = false;
    w.EditDialogs().OnShown = [&](QWidget* shown) {
        auto& dialog = *static_cast<TfrmTrim*>(shown);
        ASSERT_TRUE(jobstest::WaitFor([&] { return dialog.lblPTS->text() >= "Time:    00:00:01.000"; }, 60));
        dialog.imgbtnpause->click();
        dialog.btnOk1->click();
        dialog.btnOk->click();
        driven = true;
    };
    w.mnuEdit->aboutToShow();
    w.actTrim->trigger();
    ASSERT_TRUE(driven);
    ASSERT_GT(w.Files().Row(0)->Record().TrimStart, 900'000);
    EXPECT_EQ(outcomes(), std::vector<TRowOutcome>({TRowOutcome::roNone, TRowOutcome::roDone}));
    EXPECT_EQ(w.Files().Row(0)->data(fcProgress, filerows::kMarkRole).toInt(), filerows::mkNone);
    EXPECT_EQ(w.Files().Row(0)->text(fcProgress), QString());
    EXPECT_TRUE(w.Files().Row(0)->toolTip(fcProgress).isEmpty());
    // The Size cell is an estimate again, not what was written.
    EXPECT_TRUE(jobstest::WaitFor([&] { return !w.Files().Row(0)->toolTip(fcSize).contains(Out("a_(new).mp4")); }, 10));
    fakes.Messages->Shown.clear();
    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(fakes.Messages->Shown.empty());
    EXPECT_EQ(OutFiles(), QStringList({"a_(new).mp4", "a_(new_1).mp4", "b_(new).mp4"}));
    EXPECT_EQ(outcomes(), bothDone);

    // Another profile: both are converted again, without a question.
    TCatalogueModel& model = w.Catalogue().Model();
    model.Expand(model.FindRow("Flash Video"));
    const int flv = model.FindRow("Flash Video Format (*.flv)");
    ASSERT_GE(flv, 0);
    w.Catalogue().imgbtn1Click();
    w.lst1->setCurrentIndex(model.index(flv));
    QTest::keyClick(w.lst1, Qt::Key_Return);
    EXPECT_EQ(outcomes(), std::vector<TRowOutcome>({TRowOutcome::roNone, TRowOutcome::roNone}));
    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(fakes.Messages->Shown.empty());
    EXPECT_EQ(OutFiles(), QStringList({"a_(new).flv", "a_(new).mp4", "a_(new_1).mp4", "b_(new).flv", "b_(new).mp4"}));
    EXPECT_EQ(outcomes(), bothDone);

    // Another output folder: what was written is not there.
    const QString other = programDir.filePath("other");
    QDir().mkpath(other);
    w.edDirectory->setText(other);
    EXPECT_EQ(outcomes(), std::vector<TRowOutcome>({TRowOutcome::roNone, TRowOutcome::roNone}));
}

// A trimmed row is measured against its part of the source, and a row whose job fails says
// so in its cell and in a summary; a batch that wrote nothing leaves the folder shut.
TEST_F(BatchRunTest, TrimmedRowsReachTheirLengthAndFailedRowsAreNamed)
{
    jobstest::WriteClip(Source("long.mov"), 25 * 20);
    jobstest::WriteClip(Source("short.mov"));
    TfrmMain& w = Open();
    w.CCAVC->SetProgressInterval(100);
    const struct {
        const char* Name;
        int64_t TrimStart, TrimLength;
        QString Column;   // at the end
        bool Written;
        QString Notice;   // the desktop notification's text
    } cases[] = {
        {"long.mov", 5000000, 10000000, "100%", true, "1 file converted, none failed."},
        {"short.mov", 5000000, 1000000, "Error", false, "0 files converted, 1 failed."}, // starts past its end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        w.Files().Clear();
        AddFiles({Source(c.Name)});
        w.Files().Row(0)->Record().TrimStart = c.TrimStart;
        w.Files().Row(0)->Record().TrimLength = c.TrimLength;
        QStringList shown;
        const QMetaObject::Connection noting = QObject::connect(
            w.lvFiles->model(), &QAbstractItemModel::dataChanged, [&] { shown << ProgressColumn()[0]; });
        shell->Folders.clear();
        fakes.Messages->Shown.clear();
        w.btnStart->click();
        ASSERT_TRUE(WaitForEnd());
        QObject::disconnect(noting);
        EXPECT_EQ(ProgressColumn(), QStringList{c.Column});
        EXPECT_EQ(w.findChild<TDesktopNotifier*>()->LastBody, c.Notice);
        EXPECT_EQ(shell->Folders.size(), c.Written ? 1 : 0);
        if (c.Written) {
            // Reports measure the 10 s part, not the 20 s file (which stopped them at 50%).
            shown.removeAll("100%");
            shown.removeAll(QString());
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(w.Batch().ProgressWindow()->lblLength->text(), "10 Second") << shown.join(' ').toStdString();
            EXPECT_TRUE(fakes.Messages->Shown.empty());
        } else {
            EXPECT_FALSE(w.Files().Row(0)->toolTip(fcProgress).isEmpty());
            ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
            EXPECT_TRUE(fakes.Messages->Shown[0].Text.contains(Source(c.Name)))
                << fakes.Messages->Shown[0].Text.toStdString();
        }
    }
}

// A row in the file size mode runs its checked encodes through the window's converter: what
// stays is at most the limit, and no trial file or pass log is left, whether the fit kept a
// file, kept none or was cancelled.
class BatchRunSizeFitTest : public BatchRunTest {
protected:
    std::atomic<int> encodes{0};

    // Profile 1 in the file size mode; counts the converter's ended encodes.
    TfrmMain& OpenInFileSizeMode(const QString& encoder, const QString& size)
    {
        const std::map<QString, QString> values = {
            {"paraVideoEncoder", encoder}, {"paraVideoSize", "320x240"}, {"paraFrameRate", "25"},
            {"paraAudioEncoder", "aac"},   {"paraAudioBitRate", "64"},   {"paraSampleRate", "44100"},
            {"paraRateMode", "size"},      {"paraTargetSize", size},     {"parazoom", "full"},
        };
        for (const auto& [key, value] : values)
            Settings().WriteString("formatInfo1", key, value);
        TfrmMain& w = Open();
        w.Files().Clear(); // not the rows a window before kept, done already
        const auto terminate = w.CCAVC->OnTerminate;
        w.CCAVC->OnTerminate = [this, terminate](TCustomMediaConverter* sender, const TTerminateInfo& info) {
            if (info.TaskIndex >= 0)
                ++encodes;
            terminate(sender, info);
        };
        return w;
    }
};

// Two rows of the same clip: the second row's fit follows the first one's and ends alike. The
// MPEG-4 encoder is fitted with a first pass; the encodes after it decide nothing the test
// relies on but what stays: at most the limit, and the row's tooltip saying so when the kept
// file is far under it.
TEST_F(BatchRunSizeFitTest, EncodesAreCheckedAndNothingOverTheLimitStays)
{
    testmedia::WriteMediaFile(Source("a.mov"), testmedia::GrainClip(4));
    ASSERT_TRUE(QFile::copy(Source("a.mov"), Source("b.mov")));
    const QStringList outputs = {"a_(new).mp4", "b_(new).mp4"};
    const struct {
        const char* Size;
        int64_t Limit;       // bytes: k is a thousand
        const char* Failure; // what the tooltip of a row with no file says; empty when kept
    } cases[] = {
        {"500k", 500000, ""},
        {"400k", 400000, ""},
        {"450k", 450000, ""},
        // Under the encoder's floor: its second pass is refused after the first pass.
        {"55k", 55000, "too low for a second pass"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        window.reset();
        QDir(OutDir()).removeRecursively();
        QDir().mkpath(OutDir());
        encodes = 0;
        fakes.Messages->Shown.clear();
        TfrmMain& w = OpenInFileSizeMode("mpeg4", c.Size);
        AddFiles({Source("a.mov"), Source("b.mov")});
        w.btnStart->click();
        ASSERT_TRUE(WaitForEnd());
        EXPECT_GE(encodes, 2 * 2); // a first pass and an encode each
        EXPECT_LE(encodes, 2 * (2 + kMaxExtraEncodes));
        EXPECT_EQ(w.Batch().ProgressWindow()->lblProgress->text(), "[2/2]");
        if (*c.Failure == '\0') {
            EXPECT_EQ(ProgressColumn(), QStringList({"100%", "100%"}));
            EXPECT_EQ(OutFiles(), outputs);
            for (int row = 0; row < 2; ++row) {
                const QString name = outputs[row];
                const int64_t size = QFileInfo(Out(name)).size();
                EXPECT_LE(size, c.Limit) << name.toStdString();
                const QString tip = w.Files().Row(row)->toolTip(fcProgress);
                EXPECT_EQ(tip.contains("under the limit of"), size < kLowShare * c.Limit)
                    << size << " " << tip.toStdString();
                const oracle::TFile file = oracle::Probe(Out(name));
                ASSERT_TRUE(file.Ok) << file.Error;
                EXPECT_NE(file.First("video"), nullptr);
            }
        } else {
            EXPECT_EQ(ProgressColumn(), QStringList({"Error", "Error"}));
            EXPECT_TRUE(w.Files().Row(0)->toolTip(fcProgress).contains(c.Failure))
                << w.Files().Row(0)->toolTip(fcProgress).toStdString();
            EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(", ").toStdString();
            EXPECT_EQ(fakes.Messages->Shown.size(), 1u); // the rows that were not converted
        }
    }
}

TEST_F(BatchRunSizeFitTest, CancelDuringAFitLeavesNoTrialFile)
{
    testmedia::WriteMediaFile(Source("long.mov"), testmedia::GrainClip(12));
    TfrmMain& w = OpenInFileSizeMode("libx264", "200k");
    w.CCAVC->SetProgressInterval(100);
    AddFiles({Source("long.mov")});
    w.btnStart->click();
    TfrmProgress* progress = w.Batch().ProgressWindow();
    // Past the first pass, into the checked encode.
    ASSERT_TRUE(jobstest::WaitFor([&] { return encodes >= 1 || !w.Batch().Running(); }));
    ASSERT_TRUE(w.Batch().Running()) << "the source is too short to cancel it";
    ASSERT_TRUE(jobstest::WaitFor([&] {
        return !OutFiles().filter("quobo-fit").isEmpty() || !w.Batch().Running();
    }));
    ASSERT_TRUE(w.Batch().Running()) << "the source is too short to cancel it";
    progress->btnCancel->click();
    ASSERT_TRUE(WaitForEnd());
    jobstest::PumpFor(200); // the stopped encode's report, if it comes after the end
    EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(", ").toStdString();
    EXPECT_EQ(ProgressColumn(), QStringList{"Cancelled"});
}

// A size for the whole batch: the rows of 2 and 4 s share it by length, one after the other, and
// the files together stay under it; a size their sound fills is refused before any encode.
TEST_F(BatchRunSizeFitTest, AWholeBatchSizeIsSharedByLength)
{
    testmedia::WriteMediaFile(Source("short.mov"), testmedia::GrainClip(2));
    testmedia::WriteMediaFile(Source("long.mov"), testmedia::GrainClip(4));
    Settings().WriteString("formatInfo1", "paraSizeForBatch", "true");
    TfrmMain& w = OpenInFileSizeMode("mpeg4", "1500k");
    AddFiles({Source("short.mov"), Source("long.mov")});
    // The second file's Size cell when its turn comes: its share of what the first left.
    QString secondShare;
    QObject::connect(w.lvFiles->model(), &QAbstractItemModel::dataChanged, &w, [&] {
        if (secondShare.isEmpty() && w.Files().Row(0)->text(fcProgress) == "100%"
            && w.Files().Row(1)->text(fcProgress).endsWith('%'))
            secondShare = w.Files().Row(1)->text(fcSize);
    });
    w.btnStart->click();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ProgressColumn(), QStringList({"100%", "100%"}));
    EXPECT_EQ(OutFiles(), QStringList({"long_(new).mp4", "short_(new).mp4"})) << w.Files().Row(0)->toolTip(fcProgress).toStdString();
    const qint64 first = QFileInfo(Out("short_(new).mp4")).size(), second = QFileInfo(Out("long_(new).mp4")).size();
    EXPECT_LE(first + second, 1'500'000);
    EXPECT_NEAR(first, 500'000, 100'000);   // a third of the size
    EXPECT_NEAR(second, 1'000'000, 200'000); // the rest, with what the first left
    EXPECT_EQ(secondShare, TSizeEstimate({TEstimateKind::ekLimit, 1'500'000 - first, QString()}).Text());
    // Done rows say what they wrote.
    EXPECT_EQ(w.Files().Row(0)->text(fcSize), SizeText(first));
    EXPECT_EQ(w.Files().Row(1)->text(fcSize), SizeText(second));

    window.reset();
    QDir(OutDir()).removeRecursively();
    QDir().mkpath(OutDir());
    fakes.Messages->Shown.clear();
    encodes = 0;
    TfrmMain& refused = OpenInFileSizeMode("mpeg4", "40k"); // 6 s of 64 kbit/s sound are 48 kB
    AddFiles({Source("short.mov"), Source("long.mov")});
    refused.btnStart->click();
    jobstest::PumpFor(200);
    EXPECT_FALSE(refused.Batch().Running());
    EXPECT_EQ(encodes, 0);
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    EXPECT_TRUE(fakes.Messages->Shown[0].Text.contains("whole batch")) << fakes.Messages->Shown[0].Text.toStdString();
    EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(", ").toStdString();
}

} // namespace
