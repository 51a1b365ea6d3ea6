// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "../jobs/JobsFixture.h"
#include "../player/PlayerTestSupport.h"
#include "editing/EditDialogs.h"
#include "editing/RectTracker.h"
#include "editing/SelectionSlider.h"
#include "editing/frmCrop.h"
#include "editing/frmTrim.h"
#include "editing/frmWaterMark.h"
#include "jobs/FileList.h"
#include "platform/FileNames.h"
#include "support/BandEdge.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestMedia.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QApplication>
#include <sys/stat.h>
#include <unistd.h>
#include <QKeyEvent>
#include <cmath>
#include <QMouseEvent>
#include <cstdlib>
#include <optional>
#include <QTest>

using namespace jobstest;

namespace {

// The main window with one 160x120 clip in its list; the editing commands are run through its
// menus and each dialog is driven from inside its modal loop.
class EditDialogsTest : public MainWindowJobsTest {
protected:
    void SetUp() override
    {
        MainWindowJobsTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WriteClip(Source("clip.mov"), 75);
        Open();
        AddFiles({Source("clip.mov")});
        ASSERT_EQ(window->Files().RowCount(), 1);
    }
    TlvFilesRecord& Record() { return window->Files().Row(0)->Record(); }
    // Runs the command with drive called inside the dialog's modal loop.
    template <typename TDialog, typename TDrive>
    void Run(QAction* command, TDrive drive)
    {
        bool driven = false;
        window->EditDialogs().OnShown = [&](QWidget* dialog) {
            drive(*static_cast<TDialog*>(dialog));
            driven = true;
        };
        window->mnuEdit->aboutToShow();
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        EXPECT_TRUE(driven);
    }
};

// A dialog's seek bar with what it drives.
struct TBarUnderTest {
    QSlider* Bar;
    QLabel* Time;           // the playing position
    QAbstractButton* Pause;
    std::int64_t Tolerance; // how near the label shows a position (microseconds)
    std::int64_t Duration;
};

// The position a time label shows: "hh:mm:ss.mmm" at its end, or the crop dialog's "h:mm:ss".
std::int64_t ShownTime(const QLabel* label)
{
    const std::int64_t exact = playertest::LabelTime(label->text());
    if (exact >= 0)
        return exact;
    const QStringList parts = label->text().trimmed().split(u':');
    if (parts.size() != 3)
        return -1;
    return (parts[0].toLongLong() * 3600 + parts[1].toLongLong() * 60 + parts[2].toLongLong()) * 1000000;
}

std::int64_t BarTime(const QSlider* bar, std::int64_t duration)
{
    return std::int64_t(double(bar->value()) / bar->maximum() * double(duration));
}

// Presses the bar at x, moves to toX and lets go there.
void DragBar(QSlider* bar, int x, int toX)
{
    const int y = bar->height() / 2;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(x, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(toX, y), bar->mapToGlobal(QPointF(toX, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(toX, y));
}

// While playing the thumb follows the time; paused, a click, a page key and a drag move the
// thumb where asked and the picture (the time shown) with it.
void CheckSeekBar(const TBarUnderTest& t)
{
    QSlider* bar = t.Bar;
    auto near = [&](std::int64_t target) {
        return WaitFor([&] { return std::llabs(ShownTime(t.Time) - target) <= t.Tolerance; }, 60);
    };
    ASSERT_TRUE(WaitFor([&] { return ShownTime(t.Time) >= 400000; }, 60)) << t.Time->text().toStdString();
    EXPECT_TRUE(WaitFor([&] { return bar->value() >= bar->maximum() / 10; }, 60)) << bar->value();
    t.Pause->click();
    ASSERT_TRUE(bar->isEnabled());

    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() * 3 / 4, bar->height() / 2));
    EXPECT_NEAR(bar->value(), bar->maximum() * 3 / 4, 8);
    EXPECT_TRUE(near(BarTime(bar, t.Duration))) << t.Time->text().toStdString() << " for " << bar->value();

    bar->setFocus();
    const int from = bar->value();
    QTest::keyClick(bar, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), from - bar->pageStep());
    EXPECT_TRUE(near(BarTime(bar, t.Duration))) << t.Time->text().toStdString() << " for " << bar->value();

    DragBar(bar, bar->width() / 4, bar->width() / 2);
    EXPECT_NEAR(bar->value(), bar->maximum() / 2, 8);
    EXPECT_TRUE(near(BarTime(bar, t.Duration))) << t.Time->text().toStdString() << " for " << bar->value();
}

TEST_F(EditDialogsTest, EditingCommandsNeedASelectedRow)
{
    window->lvFiles->clearSelection();
    window->lvFiles->setCurrentItem(nullptr);
    window->mnuEdit->aboutToShow();
    for (QAction* action : {window->actCrop, window->actTrim, window->actEffect})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    window->lvFiles->setCurrentItem(window->Files().Row(0));
    window->mnuListPopup->aboutToShow();
    for (QAction* action : {window->actCrop, window->actTrim, window->actEffect})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(EditDialogsTest, WaterMarkOkStoresTheChosenEditsAndReopeningShowsThem)
{
    QImage picture(16, 16, QImage::Format_RGB888);
    picture.fill(Qt::white);
    const QString bmp = Source("mark.bmp");
    ASSERT_TRUE(picture.save(bmp));
    Record().CropLeft = 10;
    window->lvFiles->setCurrentItem(window->Files().Row(0));

    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        EXPECT_EQ(dialog.pages->currentIndex(), 1);
        EXPECT_EQ(dialog.cmbFontSize->count(), 64);
        EXPECT_TRUE(dialog.windowTitle().startsWith("Water Mark  "));
        EXPECT_FALSE(dialog.trcTextHoriz->isEnabled()); // no text yet
        EXPECT_TRUE(WaitFor([&] { return dialog.Playing(); }, 30));
        EXPECT_FALSE(dialog.spdBtnPlay->isEnabled());
        dialog.edtFont->setText("Quobo");
        EXPECT_TRUE(dialog.trcTextHoriz->isEnabled());
        dialog.cmbFontSize->setCurrentText("20");
        dialog.cmbColorBox->setCurrentIndex(dialog.cmbColorBox->findText("Red"));
        dialog.ckBold->setChecked(true);
        dialog.trcTextHoriz->setValue(50);
        dialog.trcTextVert->setValue(25);
        EXPECT_EQ(dialog.edtTextHoriz->text(), "50");
        dialog.edtAddImage->setText(bmp);
        dialog.trcImageHoriz->setValue(10);
        dialog.trcImageVert->setValue(100);
        dialog.trcImageAlpha->setValue(200);
        dialog.rbTransparent2->setChecked(true);
        // An effect's box takes typed digits and Backspace.
        dialog.pages->setCurrentIndex(2);
        dialog.spedtContrast->setFocus();
        dialog.spedtContrast->selectAll();
        QTest::keyClicks(dialog.spedtContrast, "-25");
        QTest::keyClick(dialog.spedtContrast, Qt::Key_Backspace);
        QTest::keyClick(dialog.spedtContrast, Qt::Key_Return);
        EXPECT_EQ(dialog.trcContrast->value(), -2);
        dialog.pages->setCurrentIndex(1);
        dialog.spedtContrast->setValue(40); // the spin box moves its slider
        EXPECT_EQ(dialog.trcContrast->value(), 40);
        dialog.chkProcessImage->setChecked(true);
        // The pixel positions are those of the next previewed frame.
        PumpFor(600);
        dialog.btnOk->click();
    });
    const TlvFilesRecord& r = Record();
    EXPECT_EQ(r.WatermarkText, "Quobo");
    EXPECT_EQ(r.WatermarkFont.pointSize(), 20);
    EXPECT_TRUE(r.WatermarkFont.bold());
    EXPECT_EQ(r.WatermarkColor, QColor(Qt::red));
    EXPECT_EQ(r.TextHorzPos, 50);
    EXPECT_EQ(r.TextVertPos, 25);
    EXPECT_EQ(r.TextX, 80); // 160 x 50 %
    EXPECT_EQ(r.TextY, 30); // 120 x 25 %
    EXPECT_EQ(r.ImageX, 16);
    EXPECT_EQ(r.ImageY, 120);
    EXPECT_EQ(r.WatermarkImage, bmp);
    EXPECT_EQ(r.ImageAlpha, 200);
    EXPECT_EQ(r.TransparentStyle, 2);
    EXPECT_EQ(r.Contrast, 40);
    EXPECT_EQ(r.Brightness, 255);
    EXPECT_TRUE(r.ProcessImage);
    EXPECT_FALSE(r.ProcessText);

    // A new dialog shows the stored values; Reset then Cancel leaves the record.
    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        EXPECT_EQ(dialog.edtFont->text(), "Quobo");
        EXPECT_EQ(dialog.cmbFontSize->currentText(), "20");
        EXPECT_EQ(dialog.cmbColorBox->currentText(), "Red");
        EXPECT_TRUE(dialog.ckBold->isChecked());
        EXPECT_EQ(dialog.trcTextHoriz->value(), 50);
        EXPECT_EQ(dialog.trcImageVert->value(), 100);
        EXPECT_EQ(dialog.trcImageAlpha->value(), 200);
        EXPECT_TRUE(dialog.rbTransparent2->isChecked());
        EXPECT_EQ(dialog.edtAddImage->text(), bmp);
        EXPECT_EQ(dialog.trcContrast->value(), 40);
        dialog.btnResetClick();
        EXPECT_EQ(dialog.spedtContrast->value(), 0);
        EXPECT_FALSE(dialog.chkProcessImage->isChecked());
        dialog.btnClearImageClick();
        EXPECT_EQ(dialog.trcImageAlpha->value(), 125);
        dialog.btnCancel->click();
    });
    EXPECT_EQ(Record().Contrast, 40);
    EXPECT_EQ(Record().WatermarkImage, bmp);

    // Reset then Ok stores the no-change values.
    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        dialog.btnResetClick();
        dialog.btnOk->click();
    });
    EXPECT_EQ(Record().Brightness, 255);
    EXPECT_EQ(Record().Contrast, 0);
    EXPECT_EQ(Record().Saturation, 255);
    EXPECT_EQ(Record().Exposure, 0);
    EXPECT_FALSE(Record().ProcessImage);

    // A picture whose name is not UTF-8: shown with U+FFFD, stored with its bytes.
    const std::string byteName = QFile::encodeName(Source("mark")).toStdString() + "\xe9.bmp";
    ASSERT_EQ(::rename(QFile::encodeName(bmp).constData(), byteName.c_str()), 0);
    fakes.Dialogs->FilesToOpen = {FileNameFromBytes(byteName)};
    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        dialog.btnBrows->click();
        EXPECT_EQ(dialog.edtAddImage->text(), Source("mark\uFFFD.bmp"));
        dialog.btnOk->click();
    });
    EXPECT_EQ(NativeFileName(Record().WatermarkImage), byteName);
    ::unlink(byteName.c_str());
}

TEST_F(EditDialogsTest, WaterMarkPreviewDrawsTheTextAtItsPercentAndTheCropFrame)
{
    Record().CropLeft = 20;
    Record().CropTop = 10;
    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        dialog.btnCancelClick(); // the player stops; the hook is driven by hand below
        dialog.edtFont->setText("MMMM");
        dialog.cmbFontSize->setCurrentText("30");
        dialog.trcTextHoriz->setValue(50);
        dialog.trcTextVert->setValue(50);
        TBitmap24 frame;
        frame.SetSize(640, 480);
        frame.FillRect(0, 0, 640, 480, 0xffffff);
        dialog.PreviewPlayerHook(frame);
        // Text: black ink right of and below (320, 240), none left of or above it.
        bool ink = false, inkBefore = false;
        for (int y = 200; y < 300; ++y)
            for (int x = 250; x < 450; ++x) {
                const bool dark = frame.Pixel(x, y) == 0;
                if (x >= 320 && y >= 240)
                    ink = ink || dark;
                else
                    inkBefore = inkBefore || dark;
            }
        EXPECT_TRUE(ink);
        EXPECT_FALSE(inkBefore);
        // The crop frame, green, along the crop area's top-left inside corner.
        EXPECT_EQ(frame.Pixel(21, 100), 0x008000u);
        EXPECT_EQ(frame.Pixel(100, 11), 0x008000u);
        EXPECT_EQ(frame.Pixel(18, 100), 0xffffffu);
    });
    EXPECT_TRUE(Record().WatermarkText.isEmpty()); // Cancel
}

TEST_F(EditDialogsTest, TrimShowsTheStoredMarksAndOkStoresMarksTakenWhilePlaying)
{
    Record().TrimStart = 1000000;
    Record().TrimLength = 1000000;
    TfrmTrim* first = nullptr;
    Run<TfrmTrim>(window->actTrim, [&](TfrmTrim& dialog) {
        first = &dialog;
        EXPECT_EQ(dialog.windowTitle(), "Trim");
        ASSERT_GT(dialog.Duration(), 2900000);
        EXPECT_EQ(dialog.edtStart->text(), "00:00:01.000");
        EXPECT_EQ(dialog.edtEnd->text(), "00:00:02.000");
        EXPECT_EQ(dialog.edtTrimLength->text(), "00:00:01.000");
        EXPECT_EQ(dialog.trcPreview->maximum(), 372);
        EXPECT_EQ(dialog.trcPreview->SelStart(), int(372 * 1000000 / dialog.Duration()));
        EXPECT_EQ(dialog.trcPreview->SelEnd(), int(372 * 2000000 / dialog.Duration()));
        EXPECT_FALSE(dialog.imgbtnPlay->isEnabled());
        // Marks from the playing position.
        ASSERT_TRUE(WaitFor([&] { return dialog.lblPTS->text() >= "Time:    00:00:00.400"; }, 30));
        dialog.imgbtnpause->click();
        dialog.btnOk1->click();
        const std::int64_t start = dialog.MarkStart();
        EXPECT_GT(start, 300000);
        dialog.imgbtnPlay->click();
        ASSERT_TRUE(WaitFor([&] { return dialog.lblPTS->text() >= "Time:    00:00:01.500"; }, 30));
        dialog.imgbtnpause->click();
        dialog.btnOk2->click();
        EXPECT_GT(dialog.MarkEnd(), start + 1000000);
        dialog.btnOk->click();
        EXPECT_EQ(Record().TrimStart, start);
        EXPECT_EQ(Record().TrimLength, dialog.MarkEnd() - start);
    });
    EXPECT_EQ(window->Files().Row(0)->text(fcTrimmedLength), "1");

    // The same dialog again: Reset (the whole file) stores no trim; Cancel changes nothing.
    Run<TfrmTrim>(window->actTrim, [&](TfrmTrim& dialog) {
        EXPECT_EQ(&dialog, first);
        dialog.btnResetClick();
        EXPECT_EQ(dialog.trcPreview->SelEnd(), 372);
        dialog.btnCancel->click();
    });
    EXPECT_GT(Record().TrimLength, 0);
    Run<TfrmTrim>(window->actTrim, [&](TfrmTrim& dialog) {
        dialog.btnDefault->click();
        dialog.btnOk->click();
    });
    EXPECT_EQ(Record().TrimStart, 0);
    EXPECT_EQ(Record().TrimLength, 0);
}

TEST_F(EditDialogsTest, TrimPreviewRewindsAtTheEndAndDrawsTheRowsEditsAndCropFrame)
{
    Record().CropLeft = 10;
    Record().Brightness = 0;
    Run<TfrmTrim>(window->actTrim, [&](TfrmTrim& dialog) {
        ASSERT_TRUE(WaitFor([&] { return dialog.PreviewStopped(); }, 60));
        EXPECT_TRUE(dialog.imgbtnPlay->isEnabled());
        // Paused at the start; the duration, the marks and the bar stay.
        EXPECT_TRUE(dialog.trcPreview->isEnabled());
        EXPECT_EQ(dialog.trcPreview->SelEnd(), 372);
        EXPECT_EQ(dialog.lblLength->text(), "Duration:    00:00:03.000");
        TBitmap24 frame;
        frame.SetSize(100, 100);
        frame.FillRect(0, 0, 100, 100, 0x808080);
        dialog.PreviewPlayerHook(frame);
        EXPECT_EQ(frame.Pixel(50, 50), 0x808080u); // stopped: no edits
        dialog.imgbtnPlay->click();
        EXPECT_FALSE(dialog.PreviewStopped());
        dialog.PreviewPlayerHook(frame);
        EXPECT_NE(frame.Pixel(50, 50), 0x808080u); // brightness 0 darkens
        EXPECT_EQ(frame.Pixel(10, 50), 0x008000u);
        EXPECT_EQ(frame.Pixel(11, 50), 0x008000u);
        EXPECT_NE(frame.Pixel(9, 50), 0x008000u);
        dialog.btnCancel->click();
    });
}

// The seek bars of the three dialogs, idle and beside two busy threads.
TEST_F(EditDialogsTest, EachDialogsBarFollowsThePlayAndSeeksWhereClickedKeyedOrDragged)
{
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "under load" : "idle");
        std::optional<playertest::TBusyThreads> load;
        if (loaded)
            load.emplace();
        Run<TfrmTrim>(window->actTrim, [&](TfrmTrim& dialog) {
            CheckSeekBar({dialog.trcPreview, dialog.lblPTS, dialog.imgbtnpause, 100000, dialog.Duration()});
            // The end keeps the duration shown and the bar usable.
            dialog.imgbtnPlay->click();
            ASSERT_TRUE(WaitFor([&] { return dialog.PreviewStopped(); }, 60));
            EXPECT_EQ(dialog.lblLength->text(), "Duration:    00:00:03.000");
            EXPECT_TRUE(dialog.trcPreview->isEnabled());
            dialog.btnCancel->click();
        });
        Run<TfrmCrop>(window->actCrop, [&](TfrmCrop& dialog) {
            CheckSeekBar({dialog.trcPreview, dialog.lblPTS, dialog.imgbtnpause, 600000, 3000000});
            dialog.btnCancel->click();
        });
        Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
            CheckSeekBar({dialog.trcPreview, dialog.lblPTS, dialog.spdBtnPause, 100000, 3000000});
            dialog.btnCancel->click();
        });
    }
}

// Trimming by keyboard: times typed into the start and end boxes become the marks (shown on the
// bar and stored by Ok); text that is not a time of the file leaves the mark.
TEST_F(EditDialogsTest, TrimMarksCanBeTypedAndTheFocusStaysOnPlayAndPause)
{
    Run<TfrmTrim>(window->actTrim, [&](TfrmTrim& dialog) {
        ASSERT_GT(dialog.Duration(), 2900000);
        dialog.imgbtnpause->click();
        EXPECT_TRUE(dialog.edtStart->isEnabled());
        auto type = [&](QLineEdit* box, const QString& text) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        };
        type(dialog.edtStart, "0:00:00.800");
        EXPECT_EQ(dialog.MarkStart(), 800000);
        EXPECT_EQ(dialog.edtStart->text(), "00:00:00.800");
        EXPECT_TRUE(dialog.isVisible()); // Enter pressed no button
        EXPECT_EQ(dialog.trcPreview->SelStart(), int(372 * 800000 / dialog.Duration()));
        type(dialog.edtEnd, "2.4");
        EXPECT_EQ(dialog.MarkEnd(), 2400000);
        EXPECT_EQ(dialog.edtTrimLength->text(), "00:00:01.600");
        EXPECT_EQ(dialog.trcPreview->SelEnd(), int(372 * 2400000 / dialog.Duration()));
        // The picture goes to the mark typed last.
        EXPECT_TRUE(WaitFor([&] { return std::llabs(playertest::LabelTime(dialog.lblPTS->text()) - 2400000) <= 100000; }, 60))
            << dialog.lblPTS->text().toStdString();
        type(dialog.edtEnd, "0:00:09"); // past the end
        EXPECT_EQ(dialog.MarkEnd(), 2400000);
        EXPECT_EQ(dialog.edtEnd->text(), "00:00:02.400");
        type(dialog.edtStart, "x1");
        EXPECT_EQ(dialog.MarkStart(), 800000);
        // Backspace edits a box as anywhere else.
        dialog.edtStart->setFocus();
        dialog.edtStart->end(false);
        QTest::keyClick(dialog.edtStart, Qt::Key_Backspace);
        QTest::keyClicks(dialog.edtStart, "5");
        QTest::keyClick(dialog.edtStart, Qt::Key_Return);
        EXPECT_EQ(dialog.MarkStart(), 805000);

        // Play and Pause pressed by key: the focus goes to the other one, not elsewhere.
        dialog.imgbtnPlay->setFocus();
        QTest::keyClick(dialog.imgbtnPlay, Qt::Key_Space);
        EXPECT_TRUE(dialog.imgbtnpause->hasFocus());
        QTest::keyClick(dialog.imgbtnpause, Qt::Key_Space);
        EXPECT_TRUE(dialog.imgbtnPlay->hasFocus());
        // Screen readers tell the three "Ok" buttons and Play and Pause apart by words.
        EXPECT_EQ(dialog.btnOk1->accessibleName(), "Set start time");
        EXPECT_EQ(dialog.btnOk2->accessibleName(), "Set end time");
        EXPECT_EQ(dialog.imgbtnPlay->accessibleName(), "Play");
        EXPECT_EQ(dialog.imgbtnpause->accessibleName(), "Pause");
        dialog.btnOk->click();
    });
    EXPECT_EQ(Record().TrimStart, 805000);
    EXPECT_EQ(Record().TrimLength, 2400000 - 805000);
}

// What a screen reader names a control that the Tab key reaches: its accessible name, its text
// or the label it is the buddy of; empty for an unnamed stop.
QStringList UnnamedFocusStops(QWidget& dialog)
{
    QStringList unnamed;
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(&dialog) || widget->focusProxy() != nullptr)
            continue;
        bool named = !widget->accessibleName().isEmpty();
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            named = named || !button->text().isEmpty();
        for (const QLabel* label : labels)
            named = named || (label->buddy() == widget && !label->text().isEmpty());
        if (!named)
            unnamed << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
    }
    return unnamed;
}

TEST_F(EditDialogsTest, EveryFocusStopOfTheEditingDialogsHasAName)
{
    Run<TfrmTrim>(window->actTrim, [&](TfrmTrim& dialog) {
        EXPECT_EQ(UnnamedFocusStops(dialog).join(", ").toStdString(), "");
        dialog.btnCancel->click();
    });
    Run<TfrmCrop>(window->actCrop, [&](TfrmCrop& dialog) {
        EXPECT_EQ(UnnamedFocusStops(dialog).join(", ").toStdString(), "");
        dialog.btnCancel->click();
    });
    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        EXPECT_EQ(UnnamedFocusStops(dialog).join(", ").toStdString(), "");
        dialog.btnCancel->click();
    });
}

// A row whose file no longer opens: the trim dialog shown before for another row leaves
// neither its marks (Ok stores nothing) nor its picture behind.
TEST_F(EditDialogsTest, TrimOfARowWhoseFileDoesNotOpenStoresNothingAndShowsNoOldPicture)
{
    WriteClip(Source("gone.mov"), 25);
    AddFiles({Source("gone.mov")});
    ASSERT_EQ(window->Files().RowCount(), 2);
    ASSERT_TRUE(QFile::remove(Source("gone.mov")));
    Record().TrimStart = 1000000;
    Record().TrimLength = 1000000;
    TlvFilesRecord& gone = window->Files().Row(1)->Record();
    gone.TrimStart = 500000;
    gone.TrimLength = 700000;
    Run<TfrmTrim>(window->actTrim, [&](TfrmTrim& dialog) {
        ASSERT_TRUE(dialog.Opened());
        ASSERT_TRUE(WaitFor([&] { return dialog.lblPTS->text() >= "Time:    00:00:00.300"; }, 30));
        dialog.btnCancel->click();
    });
    window->lvFiles->setCurrentItem(window->Files().Row(1));
    Run<TfrmTrim>(window->actTrim, [&](TfrmTrim& dialog) {
        EXPECT_FALSE(dialog.Opened());
        EXPECT_EQ(dialog.edtStart->text(), "00:00:00");
        EXPECT_EQ(dialog.edtEnd->text(), "00:00:00");
        EXPECT_EQ(dialog.MarkEnd(), 0);
        PumpFor(100);
        const QImage shown = dialog.imgPreview->grab().toImage();
        int lit = 0;
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4)
                lit += qGray(shown.pixel(x, y)) > 16;
        EXPECT_EQ(lit, 0) << "the other file's picture is still shown";
        dialog.btnOk->click();
    });
    EXPECT_EQ(gone.TrimStart, 500000);
    EXPECT_EQ(gone.TrimLength, 700000);
}

// Enter in the text box or the font box presses no button: the text and its place stay.
TEST_F(EditDialogsTest, EnterInTheWaterMarkTextOrFontBoxKeepsTheText)
{
    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        dialog.pages->setCurrentIndex(0);
        dialog.edtFont->setText("Quobo");
        dialog.trcTextHoriz->setValue(40);
        for (QWidget* box : {static_cast<QWidget*>(dialog.edtFont), static_cast<QWidget*>(dialog.cmbFont)}) {
            QWidget* target = box == dialog.cmbFont && dialog.cmbFont->lineEdit() ? dialog.cmbFont->lineEdit() : box;
            target->setFocus();
            for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                QApplication::sendEvent(target, &release);
            }
            EXPECT_EQ(dialog.edtFont->text(), "Quobo") << box->metaObject()->className();
            EXPECT_EQ(dialog.trcTextHoriz->value(), 40);
            EXPECT_TRUE(dialog.isVisible());
        }
        dialog.btnCancel->click();
    });
}

// The text box stays readable in every ink of the colour list, white and yellow too.
TEST_F(EditDialogsTest, WaterMarkTextBoxIsReadableInEveryColour)
{
    auto luminance = [](const QColor& c) { return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF(); };
    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        dialog.edtFont->setText("Quobo");
        for (int i = 0; i < dialog.cmbColorBox->count(); ++i) {
            dialog.cmbColorBox->setCurrentIndex(i);
            const QPalette p = dialog.edtFont->palette();
            EXPECT_GE(std::abs(luminance(p.color(QPalette::Text)) - luminance(p.color(QPalette::Base))), 0.4)
                << dialog.cmbColorBox->currentText().toStdString();
        }
        dialog.btnCancel->click();
    });
}

// Brows offers the picture types Qt reads and checks the chosen file at once: a named pipe
// or a file that is no picture is refused with the reason; a PNG is taken. A pipe never
// holds up the preview or Ok.
TEST_F(EditDialogsTest, WaterMarkPictureIsCheckedWhenChosen)
{
    const QString fifo = Source("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString text = Source("text.jpg");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture");
    file.close();
    const QString png = Source("mark.png");
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(png));
    // A pipe stored before: the dialog says so, and its preview reads past it without waiting.
    Record().WatermarkImage = fifo;
    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        EXPECT_TRUE(dialog.lblImageProblem->text().contains("not a regular file"));
        EXPECT_TRUE(WaitFor([&] { return dialog.lblPTS->text() >= "Time:    00:00:00.300"; }, 30));
        dialog.btnClearImageClick();
        EXPECT_TRUE(dialog.lblImageProblem->isHidden());
        const struct {
            QString File;
            const char* Reason; // empty: taken
        } cases[] = {{fifo, "not a regular file"}, {text, "not a picture"}, {png, ""}};
        for (const auto& k : cases) {
            fakes.Dialogs->FilesToOpen = {k.File};
            dialog.btnBrows->click();
            EXPECT_TRUE(fakes.Dialogs->LastFilter.contains("*.png"));
            EXPECT_TRUE(fakes.Dialogs->LastFilter.contains("*.jpg"));
            if (*k.Reason == 0) {
                EXPECT_EQ(dialog.edtAddImage->text(), png);
                EXPECT_TRUE(dialog.lblImageProblem->isHidden());
            } else {
                EXPECT_TRUE(dialog.edtAddImage->text().isEmpty()) << k.File.toStdString();
                EXPECT_FALSE(dialog.lblImageProblem->isHidden());
                EXPECT_TRUE(dialog.lblImageProblem->text().contains(k.Reason))
                    << dialog.lblImageProblem->text().toStdString();
            }
        }
        dialog.btnOk->click();
    });
    EXPECT_EQ(Record().WatermarkImage, png);
}

// An effect changed while the preview is paused shows on the paused picture at once.
TEST_F(EditDialogsTest, AnEffectChangedWhilePausedRedrawsThePausedPicture)
{
    auto meanGrey = [](const QImage& image) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2, ++count)
                sum += qGray(image.pixel(x, y));
        return count > 0 ? sum / count : 0;
    };
    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        ASSERT_TRUE(WaitFor([&] { return dialog.lblPTS->text() >= "Time:    00:00:00.300"; }, 30));
        dialog.spdBtnPauseClick();
        PumpFor(300);
        const double before = meanGrey(dialog.imgPreview->grab().toImage());
        ASSERT_GT(before, 20);
        dialog.trcBrightness->setValue(0); // black
        PumpFor(200);
        EXPECT_LT(meanGrey(dialog.imgPreview->grab().toImage()), before / 3);
        dialog.trcBrightness->setValue(255);
        PumpFor(200);
        EXPECT_NEAR(meanGrey(dialog.imgPreview->grab().toImage()), before, before / 10);
        dialog.btnCancel->click();
    });
}

// Drags the tracker with the left button from one of its own points by delta.
void DragTracker(TRectTracker& tracker, QPoint from, QPoint delta)
{
    const QPoint global = tracker.mapToGlobal(from);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&tracker, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + delta), QPointF(global + delta), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tracker, &move);
    const QPoint to = tracker.mapFromGlobal(global + delta);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), QPointF(global + delta), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&tracker, &release);
}

TEST_F(EditDialogsTest, CropBoxesAreInSourcePixelsTypedOrSteppedAndStoredEven)
{
    Record().ZoomMode = "pan";
    // A 160x120 clip fits the preview like a 640x480 one: a picture area of 336 x 251 at (230, 67).
    const QRect area(230, 67, 336, 251);
    auto type = [](QSpinBox* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, "0");
        QTest::keyClick(box, Qt::Key_Return);
    };
    Run<TfrmCrop>(window->actCrop, [&](TfrmCrop& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Crop");
        EXPECT_EQ(dialog.cmbZoom->currentIndex(), 0);
        EXPECT_TRUE(dialog.RectTracker->isVisible());
        EXPECT_EQ(dialog.RectTracker->geometry(), area);
        EXPECT_EQ(dialog.spedUp->value(), 0);
        EXPECT_EQ(dialog.spedUp->maximum(), 120);
        EXPECT_EQ(dialog.spedLeft->maximum(), 160);
        EXPECT_TRUE(dialog.lblLength->text().endsWith(" Second"));
        // The timer shows the previewed pictures.
        EXPECT_TRUE(WaitFor([&] { return dialog.imgPreview->HasPicture(); }, 30));
        // Typed digits and Backspace: 11, less its last digit, then 0: 10 rows of the source.
        type(dialog.spedUp, "11");
        EXPECT_EQ(dialog.spedUp->value(), 10);
        type(dialog.spedLeft, "21");
        EXPECT_EQ(dialog.spedLeft->value(), 20);
        // On the picture: 10 x 251 / 120 = 20.9 and 20 x 336 / 160 = 42 pixels.
        EXPECT_EQ(dialog.RectTracker->geometry(), QRect(272, 88, 294, 230));
        dialog.spedDown->stepUp(); // an arrow: one source row
        EXPECT_EQ(dialog.spedDown->value(), 1);
        dialog.btnOk->click();
    });
    EXPECT_EQ(Record().CropTop, 10);
    EXPECT_EQ(Record().CropLeft, 20);
    EXPECT_EQ(Record().CropBottom, 0); // 1 made even
    EXPECT_EQ(Record().CropTopShown, 21);
    EXPECT_EQ(Record().CropLeftShown, 42);
    EXPECT_EQ(Record().ZoomMode, "full");

    // Reopened: the stored margins; dragging with the mouse follows the tracker's rules and the
    // boxes show its margins in source pixels.
    Record().ZoomMode = "lbox";
    Run<TfrmCrop>(window->actCrop, [&](TfrmCrop& dialog) {
        EXPECT_EQ(dialog.cmbZoom->currentIndex(), 1);
        EXPECT_EQ(dialog.spedUp->value(), 10);
        EXPECT_EQ(dialog.spedLeft->value(), 20);
        TRectTracker& tracker = *dialog.RectTracker;
        EXPECT_EQ(tracker.geometry(), QRect(272, 88, 294, 230));
        // The left handle past the picture's left edge: back at the last left margin.
        DragTracker(tracker, QPoint(2, tracker.height() / 2), QPoint(-60, 0));
        EXPECT_EQ(tracker.geometry().left(), 272);
        EXPECT_EQ(dialog.spedLeft->value(), 20);
        // The bottom handle up by 30 picture rows: 30 x 120 / 251 = 14.3 source rows.
        DragTracker(tracker, QPoint(tracker.width() / 2, tracker.height() - 3), QPoint(0, -30));
        EXPECT_EQ(dialog.spedDown->value(), 14);
        // The whole box moved right past the edge: its left where the drag began, its right at the edge.
        DragTracker(tracker, QPoint(100, 100), QPoint(60, 0));
        EXPECT_EQ(tracker.geometry().left(), 272);
        EXPECT_EQ(tracker.geometry().right(), area.right());
        EXPECT_EQ(dialog.spedRight->value(), 0);
        dialog.btnCancel->click();
    });
    EXPECT_EQ(Record().CropBottom, 0);

    // Reset, then Ok: eight zeros, and a letterbox row stays letterbox.
    Run<TfrmCrop>(window->actCrop, [&](TfrmCrop& dialog) {
        dialog.btnReset->click();
        EXPECT_EQ(dialog.RectTracker->geometry(), area);
        EXPECT_EQ(dialog.spedLeft->value(), 0);
        dialog.btnOk->click();
    });
    EXPECT_EQ(Record().CropTopShown + Record().CropLeftShown + Record().CropTop + Record().CropLeft, 0);
    EXPECT_EQ(Record().ZoomMode, "lbox");
}

// The boxes count the source's pixels whatever its size: 80 and 40 typed on a 640x360 source
// are 80 and 40 columns and rows of it.
TEST_F(EditDialogsTest, CropOfAWideSourceStoresTheTypedSourcePixels)
{
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mov", "mpeg4", "aac");
    spec.Video->Width = 640;
    spec.Video->Height = 360;
    spec.Video->Frames = 25;
    testmedia::WriteMediaFile(Source("wide.mov"), spec);
    Record().SourceFile = Source("wide.mov");
    Run<TfrmCrop>(window->actCrop, [&](TfrmCrop& dialog) {
        for (QSpinBox* box : {dialog.spedLeft, dialog.spedUp}) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, box == dialog.spedLeft ? "80" : "40");
            QTest::keyClick(box, Qt::Key_Tab);
        }
        EXPECT_EQ(dialog.spedLeft->value(), 80);
        EXPECT_EQ(dialog.spedUp->value(), 40);
        dialog.btnOk->click();
    });
    EXPECT_EQ(Record().CropLeft, 80);
    EXPECT_EQ(Record().CropTop, 40);
}

// A phone-style clip, stored 160x120 and turned a quarter clockwise to be shown: the crop
// dialog shows and measures it upright (120x160), and the watermark dialog places its text in
// the upright picture, where the conversion draws it once it has turned the frame.
TEST_F(EditDialogsTest, CropOpensANetworkFileWhileTheWindowRuns)
{
    // The server answers on the main thread's event loop: the dialog only gets the file when
    // the window keeps running while the file opens.
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mpegts", "mpeg2video", "mp2");
    spec.Video->Frames = 10;
    testmedia::WriteMediaFile(Source("clip.ts"), spec);
    QFile clip(Source("clip.ts"));
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    TLoopbackHttpServer server;
    server.Body = clip.readAll();
    Record().SourceFile = server.Url(QStringLiteral("/clip.ts")).toString();
    Run<TfrmCrop>(window->actCrop, [&](TfrmCrop& dialog) {
        EXPECT_TRUE(dialog.RectTracker->isEnabled());
        dialog.btnCancel->click();
    });
    EXPECT_GE(server.Requests, 2); // the preview's and the picture size's
}

TEST_F(EditDialogsTest, ASidewaysClipIsCroppedAndWatermarkedUpright)
{
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("mov", "mpeg4", "aac");
    spec.Video->Frames = 75;
    spec.Audio->Seconds = 3;
    spec.Video->Rotation = 90;
    spec.Video->LeftBand = 16; // shown along the top
    testmedia::WriteMediaFile(Source("turned.mov"), spec);
    AddFiles({Source("turned.mov")});
    ASSERT_EQ(window->Files().RowCount(), 2);
    window->lvFiles->setCurrentItem(window->Files().Row(1));
    TlvFilesRecord& r = window->Files().Row(1)->Record();

    // 120x160 fits the preview as a tall picture area of 188 x 251 at (304, 67).
    const QRect area(304, 67, 188, 251);
    Run<TfrmCrop>(window->actCrop, [&](TfrmCrop& dialog) {
        EXPECT_EQ(dialog.RectTracker->geometry(), area);
        EXPECT_TRUE(WaitFor([&] { return dialog.imgPreview->HasPicture(); }, 30));
        EXPECT_EQ(dialog.imgPreview->Picture().size(), QSize(120, 160));
        EXPECT_EQ(testmedia::WhiteEdge(dialog.imgPreview->Picture()), 't');
        dialog.spedUp->setValue(10);
        dialog.spedLeft->setValue(20);
        dialog.spedRight->setValue(30);
        // The boxes count pixels of the upright picture: 10 x 251 / 160 = 15.7, 20 x 188 / 120
        // = 31.3 and 30 x 188 / 120 = 47 on the preview.
        EXPECT_EQ(dialog.spedUp->maximum(), 160);
        EXPECT_EQ(dialog.RectTracker->geometry(), QRect(335, 83, 110, 235));
        dialog.btnOk->click();
    });
    EXPECT_EQ(r.CropTop, 10);
    EXPECT_EQ(r.CropLeft, 20);
    EXPECT_EQ(r.CropRight, 30);
    EXPECT_EQ(r.CropBottom, 0);
    EXPECT_EQ(Record().CropLeft, 0); // the other row keeps its own

    Run<TfrmWaterMark>(window->actEffect, [&](TfrmWaterMark& dialog) {
        EXPECT_TRUE(WaitFor([&] { return dialog.Playing(); }, 30));
        dialog.edtFont->setText("Quobo");
        dialog.trcTextHoriz->setValue(50);
        dialog.trcTextVert->setValue(25);
        PumpFor(600); // the pixel positions are those of the next previewed frame
        dialog.btnOk->click();
    });
    EXPECT_EQ(r.TextX, 60); // 120 x 50 %
    EXPECT_EQ(r.TextY, 40); // 160 x 25 %
}

} // namespace
