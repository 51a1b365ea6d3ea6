// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "../jobs/JobsFixture.h"
#include "editing/EditDialogs.h"
#include "editing/frmWaterMark.h"
#include "jobs/FileList.h"
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <cstdlib>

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

} // namespace
