// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The Size column of the main window's list: what it shows for the profile and option values
// Start would convert with, and that it follows each change of them and of a row's trim.
#include "JobsFixture.h"

#include "editing/EditDialogs.h"
#include "editing/frmTrim.h"
#include "jobs/FileList.h"
#include "jobs/SizeTarget.h"
#include "profiles/CatalogueBox.h"
#include "profiles/CatalogueModel.h"
#include "profiles/OptionPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>

namespace {

using jobstest::MainWindowJobsTest;

// What a file of these rates comes to over seconds, worked out as a user would: the rates, and
// for MP4 its 4096-byte header and 12 bytes for each picture and each of 47 sound packets a
// second, for MP3 its 512 bytes of tag and header.
QString Mp4(double videoKbps, double audioKbps, double fps, double seconds)
{
    return "~" + SizeText(int64_t((videoKbps + audioKbps) * 125 * seconds + 4096 + 12 * seconds * (fps + 47)));
}
QString Mp3(double audioKbps, double seconds)
{
    return "~" + SizeText(int64_t(audioKbps * 125 * seconds + 512));
}

class SizeColumnTest : public MainWindowJobsTest {
protected:
    void SetUp() override
    {
        MainWindowJobsTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        jobstest::WriteClip(Source("clip.mov"), 75); // 3 s of picture and sound
    }
    QString Shown() const { return window->Files().Row(0)->text(fcSize); }
    QString Hint() const { return window->Files().Row(0)->toolTip(fcSize); }
    // The seconds the row converts, by the probe's length and its trim.
    double Seconds() const
    {
        const TFileListItem* row = window->Files().Row(0);
        return TrimmedDuration(row->Source().Duration, row->Record().TrimStart, row->Record().TrimLength) / 1e6;
    }
    void Pick(const QString& category, const QString& name)
    {
        TfrmMain& w = *window;
        TCatalogueModel& model = w.Catalogue().Model();
        model.Expand(model.FindRow(category));
        const int row = model.FindRow(name);
        ASSERT_GE(row, 0) << name.toStdString();
        w.Catalogue().imgbtn1Click();
        w.lst1->setCurrentIndex(model.index(row));
        QTest::keyClick(w.lst1, Qt::Key_Return);
        ASSERT_EQ(w.edt1->text(), name);
    }
    // Picks entry text of a list as the user does.
    static void Choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};

TEST_F(SizeColumnTest, FollowsTheProfileItsOptionsAndTheRateMode)
{
    TfrmMain& w = Open();
    AddFiles({Source("clip.mov")});
    ASSERT_EQ(w.Files().RowCount(), 1);
    EXPECT_EQ(w.lvFiles->headerItem()->text(fcSize), "Size");
    const double seconds = Seconds();
    ASSERT_GT(seconds, 2.9);
    // The first profile's own values (H.264 at 768 kbit/s, AAC at 128, 29.97 pictures).
    EXPECT_EQ(Shown(), Mp4(768, 128, 29.97, seconds));
    EXPECT_EQ(Hint(), "Expected size at the profile's bit rates");

    // Another profile: an MP3 at its 128 kbit/s, the clip's picture left out.
    Pick("General Audio formates", "MP3 MPEG Layer-3 Audio (*.mp3)");
    EXPECT_EQ(Shown(), Mp3(128, seconds));
    // An option of it: the sound's rate list.
    Choose(w.cmbAudioBitRate, "320");
    EXPECT_EQ(Shown(), Mp3(320, seconds));
    // A typed rate is stored, and shown, on every key.
    w.cmbAudioBitRate->lineEdit()->selectAll();
    QTest::keyClicks(w.cmbAudioBitRate->lineEdit(), "64");
    EXPECT_EQ(Shown(), Mp3(64, seconds));

    // A video profile (MPEG-4 at 1200 kbit/s), then its rate modes.
    Pick("General Video formates", "MPEG-4 Video (*.mp4)");
    EXPECT_EQ(Shown(), Mp4(1200, 128, 29.97, seconds));
    Choose(w.cmbVideoBitRate, "2000");
    EXPECT_EQ(Shown(), Mp4(2000, 128, 29.97, seconds));
    Choose(w.cmbFrameRate, "25");
    EXPECT_EQ(Shown(), Mp4(2000, 128, 25, seconds));

    QComboBox* mode = w.OptionPanel().Controls().cmbRateMode;
    QLineEdit* value = w.OptionPanel().Controls().edtRateValue;
    Choose(mode, "File size");
    EXPECT_EQ(Shown(), "\u2264 25.0 MB");
    EXPECT_EQ(Hint(), "The file is fitted under this size");
    value->setText("5M");
    emit value->editingFinished();
    EXPECT_EQ(Shown(), "\u2264 5.00 MB");
    // A size the sound alone fills: Start would skip the row, the cell says why.
    value->setText("40k");
    emit value->editingFinished();
    EXPECT_EQ(Shown(), "\u2013");
    EXPECT_TRUE(Hint().startsWith("The sound alone needs")) << Hint().toStdString();

    Choose(mode, "Quality");
    EXPECT_EQ(Shown(), "\u2013");
    EXPECT_TRUE(Hint().contains("quality mode")) << Hint().toStdString();
    Choose(mode, "Bit rate");
    EXPECT_EQ(Shown(), Mp4(2000, 128, 25, seconds));

    // "Default" puts the profile's own values back.
    w.btnDefault->click();
    EXPECT_EQ(Shown(), Mp4(1200, 128, 29.97, seconds));

    // The rows' facts are kept: after a restart the column shows the same without probing.
    const QString before = Shown();
    fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
    window->close();
    window.reset();
    Open();
    ASSERT_EQ(window->Files().RowCount(), 1);
    EXPECT_EQ(Shown(), before);
}

TEST_F(SizeColumnTest, FollowsATrimMadeInTheTrimDialog)
{
    TfrmMain& w = Open();
    AddFiles({Source("clip.mov")});
    ASSERT_EQ(w.Files().RowCount(), 1);
    const double whole = Seconds();
    EXPECT_EQ(Shown(), Mp4(768, 128, 29.97, whole));

    // The part from a mark taken while playing to the end.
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
    const double part = Seconds();
    ASSERT_GT(w.Files().Row(0)->Record().TrimStart, 900'000);
    ASSERT_LT(part, whole - 0.9);
    EXPECT_EQ(Shown(), Mp4(768, 128, 29.97, part));
}

// A size for the whole batch: the checked rows share it by their length, as Start shares it;
// a check box changes the shares of the rest, and a size the batch cannot be made to fit says so.
TEST_F(SizeColumnTest, AWholeBatchSizeIsSharedByTheCheckedRows)
{
    jobstest::WriteClip(Source("long.mov"), 150); // 6 s
    TfrmMain& w = Open();
    AddFiles({Source("clip.mov"), Source("long.mov")});
    ASSERT_EQ(w.Files().RowCount(), 2);
    const auto shown = [&](int row) { return w.Files().Row(row)->text(fcSize); };
    // "≤ 3.00 MB" -> 3.00
    const auto megabytes = [&](int row) { return shown(row).mid(2).section(u' ', 0, 0).toDouble(); };

    Choose(w.OptionPanel().Controls().cmbRateMode, "File size");
    QLineEdit* value = w.OptionPanel().Controls().edtRateValue;
    value->setText("9M");
    emit value->editingFinished();
    EXPECT_EQ(shown(0), "\u2264 9.00 MB");
    EXPECT_EQ(shown(1), "\u2264 9.00 MB");

    w.OptionPanel().Controls().ckSizeForBatch->click();
    ASSERT_TRUE(w.OptionPanel().Controls().ckSizeForBatch->isChecked());
    EXPECT_LE(megabytes(0) + megabytes(1), 9.0) << shown(0).toStdString() << " " << shown(1).toStdString();
    EXPECT_GT(megabytes(0) + megabytes(1), 8.9);
    EXPECT_NEAR(megabytes(1) / megabytes(0), 2.0, 0.1); // twice the length, twice the share

    // An unchecked row is not in the batch: the other one has it all.
    w.Files().Row(1)->setCheckState(fcSource, Qt::Unchecked);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(0), "\u2264 9.00 MB");
    EXPECT_EQ(shown(1), "");
    w.Files().Row(1)->setCheckState(fcSource, Qt::Checked);
    QCoreApplication::processEvents();
    EXPECT_NEAR(megabytes(1) / megabytes(0), 2.0, 0.1);

    // Too small for the long row alone: it says why, and the other row that the batch is
    // refused for it.
    value->setText("100k");
    emit value->editingFinished();
    EXPECT_EQ(shown(0), "\u2013");
    EXPECT_EQ(shown(1), "\u2013");
    const QString batch = w.Files().Row(0)->toolTip(fcSize);
    EXPECT_TRUE(batch.startsWith("The files cannot be made to fit the size for the whole batch:")) << batch.toStdString();
    EXPECT_TRUE(batch.contains("long.mov")) << batch.toStdString();
    EXPECT_TRUE(w.Files().Row(1)->toolTip(fcSize).startsWith("The sound alone needs"))
        << w.Files().Row(1)->toolTip(fcSize).toStdString();
}

} // namespace
