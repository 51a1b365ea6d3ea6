// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The main window on the desktop: the System theme on a dark palette, a window that grows.
#include "app/frmMain.h"
#include "jobs/BatchRun.h"
#include "jobs/FileList.h"
#include "jobs/AdvertBox.h"
#include "jobs/frmProgress.h"
#include "engine/MediaConverter.h"
#include "profiles/OptionPanel.h"
#include "platform/Notifier.h"
#include "profiles/CatalogueBox.h"
#include "support/FakePlatform.h"
#include "support/MainWindowFixture.h"
#include "support/WidgetChecks.h"

#include <QApplication>
#include <QGroupBox>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DesktopTest : public TMainWindowFixture {
protected:
    QPalette oldPalette = QApplication::palette();

    void TearDown() override
    {
        TMainWindowFixture::TearDown();
        QApplication::setPalette(oldPalette);
    }
};

// A dark palette as a dark desktop gives.
QPalette DarkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

double Luminance(QRgb c)
{
    return (0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)) / 255.0;
}

// In a band of a rendered picture: the luminance of its background (the colour near its right
// end, past the text) and the greatest difference of any pixel from it (the text drawn on it).
struct TBandTone {
    double Background = 0;
    double Contrast = 0;
};

TBandTone Tone(const QImage& image, const QRect& band)
{
    TBandTone tone;
    tone.Background = Luminance(image.pixel(band.right() - 4, band.center().y()));
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            tone.Contrast = std::max(tone.Contrast, std::abs(Luminance(image.pixel(x, y)) - tone.Background));
    return tone;
}

TEST_F(DesktopTest, SystemThemeKeepsDarkPaletteAndListsStayReadable)
{
    QApplication::setPalette(DarkPalette());
    TfrmMain& w = Open();
    EXPECT_EQ(themes->Current(), TThemeManager::kSystem);
    EXPECT_EQ(w.palette().color(QPalette::Window), DarkPalette().color(QPalette::Window));
    EXPECT_EQ(w.lvFiles->palette().color(QPalette::Base), DarkPalette().color(QPalette::Base));

    // The file list's rows, odd and even, one of them selected.
    for (const char* name : {"first.mov", "second.mov", "third.mov"}) {
        auto record = std::make_unique<TlvFilesRecord>();
        record->SourceFile = QString::fromLatin1(name);
        auto* row = new TFileListItem(std::move(record));
        row->setText(0, QString::fromLatin1(name));
        row->setCheckState(0, Qt::Checked);
        w.lvFiles->addTopLevelItem(row);
    }
    w.lvFiles->setCurrentItem(w.lvFiles->topLevelItem(2));
    QImage rows(w.lvFiles->viewport()->size(), QImage::Format_RGB32);
    w.lvFiles->viewport()->render(&rows);
    for (int i = 0; i < 3; ++i) {
        const QRect band = w.lvFiles->visualItemRect(w.lvFiles->topLevelItem(i)).intersected(rows.rect());
        const TBandTone tone = Tone(rows, band);
        EXPECT_LT(tone.Background, 0.6) << "row " << i << " keeps a light face";
        EXPECT_GT(tone.Contrast, 0.5) << "row " << i;
    }

    // The catalogue's headers and profiles.
    w.lst1->setGeometry(0, 0, 400, 200);
    w.lst1->show();
    QCoreApplication::processEvents();
    QImage catalogue(w.lst1->viewport()->size(), QImage::Format_RGB32);
    w.lst1->viewport()->render(&catalogue);
    ASSERT_GE(w.lst1->model()->rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QRect band = w.lst1->visualRect(w.lst1->model()->index(i, 0)).intersected(catalogue.rect());
        ASSERT_FALSE(band.isEmpty());
        const TBandTone tone = Tone(catalogue, band.adjusted(40, 0, 0, 0));
        EXPECT_LT(tone.Background, 0.4) << "catalogue row " << i;
        EXPECT_GT(tone.Contrast, 0.5) << "catalogue row " << i;
    }
    // The profile box shows its text on the palette's own face.
    EXPECT_EQ(w.edt1->palette().color(QPalette::Base), DarkPalette().color(QPalette::Base));
}

TEST_F(DesktopTest, WindowGrowsFromItsDefaultSize)
{
    TfrmMain& w = Open();
    EXPECT_EQ(w.size(), QSize(786, 522));
    EXPECT_EQ(w.minimumSize(), QSize(786, 522));
    EXPECT_EQ(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    const QRect list = w.lvFiles->geometry();
    const QSize preview = w.pnlPreview->size();
    EXPECT_EQ(list, QRect(8, 52, 495, 213)); // the default look

    w.resize(1600, 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() == QSize(1600, 1000); }));
    EXPECT_GT(w.lvFiles->width(), list.width() + 300);
    EXPECT_GT(w.lvFiles->height(), list.height() + 300);
    EXPECT_GT(w.pnlPreview->width(), preview.width() + 300);
    EXPECT_GT(w.pnlPreview->height(), preview.height() + 300);
    for (QWidget* container : {w.centralWidget(), static_cast<QWidget*>(w.grpPlayer),
                               static_cast<QWidget*>(w.grpOutput)})
        EXPECT_EQ(widgetchecks::Overlaps(container), QStringList()) << container->metaObject()->className();
    // The output group reaches the window's right side; the catalogue follows the profile box.
    EXPECT_EQ(w.grpOutput->geometry().right(), w.grpPlayer->geometry().right());
    EXPECT_EQ(w.lst1->width(), w.edt1->width() + w.imgbtn1->width());

    // Smaller again: everything back where the default size puts it.
    w.resize(786, 522);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() == QSize(786, 522); }));
    EXPECT_EQ(w.lvFiles->geometry(), list);
    EXPECT_EQ(w.pnlPreview->size(), preview);
}

TEST_F(DesktopTest, CommandKeys)
{
    TfrmMain& w = Open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.lvFiles->setFocus();

    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(fakes.Dialogs->Calls, 1); // Add asked for files

    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(fakes.Shell->Urls, QStringList{w.Global().HelpPageUrl()});

    // Remove and Start wait for rows; with their commands on, the keys run them.
    QSignalSpy removed(w.actRemove, &QAction::triggered);
    QSignalSpy started(w.actStart, &QAction::triggered);
    QTest::keyClick(w.lvFiles, Qt::Key_Delete);
    EXPECT_EQ(removed.count(), 0);
    w.actRemove->setEnabled(true);
    w.actStart->setEnabled(true);
    QTest::keyClick(w.lvFiles, Qt::Key_Delete);
    QTest::keyClick(w.lvFiles, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(w.lvFiles, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(started.count(), 2);

    // Ctrl+Q is Exit: the close question, answered No.
    fakes.Messages->Shown.clear();
    fakes.Messages->Answers.assign(1, TMsgResult::mrNo);
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    EXPECT_EQ(fakes.Messages->Shown[0].Text, "Do you really want to exit?");
    EXPECT_TRUE(w.isVisible());
}

TEST_F(DesktopTest, PreviewKeysPlayPauseAndSeek)
{
    TfrmMain& w = Open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.pnlPreview->setFocus();
    ASSERT_TRUE(w.pnlPreview->hasFocus());

    QSignalSpy play(w.imgbtnPlay, &QToolButton::clicked);
    QSignalSpy pause(w.imgbtnPause, &QToolButton::clicked);
    QTest::keyClick(w.pnlPreview, Qt::Key_Space);
    EXPECT_EQ(play.count(), 1);
    w.imgbtnPause->setEnabled(true); // as while playing
    QTest::keyClick(w.pnlPreview, Qt::Key_Space);
    EXPECT_EQ(pause.count(), 1);
    EXPECT_EQ(play.count(), 1);

    // The bar moves, and so seeks, on the arrows and page keys.
    w.trcPreview->setEnabled(true);
    w.trcPreview->setRange(0, 200);
    w.trcPreview->setPageStep(10);
    w.trcPreview->setValue(100);
    QSignalSpy moved(w.trcPreview, &QSlider::actionTriggered);
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Right, 101}, {Qt::Key_Left, 100}, {Qt::Key_PageDown, 110}, {Qt::Key_PageUp, 100}};
    for (const auto& [key, position] : keys) {
        QTest::keyClick(w.pnlPreview, key);
        EXPECT_EQ(w.trcPreview->sliderPosition(), position) << key;
    }
    EXPECT_EQ(moved.count(), 4);
}

TEST_F(DesktopTest, TabOrderRunsListOptionsOutputStartToolbar)
{
    TfrmMain& w = Open();
    const QList<QWidget*> expected{w.lvFiles, w.cmbVideoSize, w.cmbVideoEncoder};
    QWidget* next = w.lvFiles;
    QList<QWidget*> seen;
    for (int i = 0; i < 40 && !seen.contains(next); ++i) {
        seen << next;
        next = next->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || next->focusProxy() || !next->isVisible())
            next = next->nextInFocusChain();
    }
    const auto at = [&](QWidget* widget) { return seen.indexOf(widget); };
    EXPECT_EQ(at(w.lvFiles), 0);
    EXPECT_LT(at(w.lvFiles), at(w.cmbVideoSize));
    EXPECT_LT(at(w.cmbVolume), at(w.edt1));
    // The rate list where it sits, under Zoom, before the audio group; not after the player.
    QComboBox* rate = w.OptionPanel().Controls().cmbRateMode;
    EXPECT_LT(at(w.cmbZoom), at(rate));
    EXPECT_LT(at(rate), at(w.cmbSamplerate));
    EXPECT_LT(at(w.edt1), at(w.SpeedButton1));
    EXPECT_LT(at(w.SpeedButton1), at(w.btnAdd));
    EXPECT_LT(at(w.btnAdd), at(w.btnExit));
    EXPECT_LT(at(w.btnExit), at(w.pnlPreview));
    EXPECT_GT(at(w.trcVolume), at(w.pnlPreview));
}

// Choosing a profile from the catalogue, by keys or by a click, leaves the focus on the
// profile box it was opened from, not on the file list that follows it.
TEST_F(DesktopTest, APickedProfileKeepsTheFocusOnTheProfileBox)
{
    TfrmMain& w = Open();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QString before = w.edt1->text();
    w.edt1->setFocus();
    w.imgbtn1->click();
    ASSERT_TRUE(w.lst1->isVisible());
    ASSERT_TRUE(w.lst1->hasFocus());
    // Down to a profile other than the current one (Enter on a category opens or closes it).
    for (int i = 0; i < 40 && w.lst1->isVisible(); ++i) {
        QTest::keyClick(w.lst1, Qt::Key_Down);
        const QString shown = w.lst1->currentIndex().data().toString();
        if (shown != before)
            QTest::keyClick(w.lst1, Qt::Key_Return);
    }
    ASSERT_FALSE(w.lst1->isVisible());
    EXPECT_NE(w.edt1->text(), before);
    EXPECT_EQ(QApplication::focusWidget(), w.edt1);
}

// The contrast ratio of two colours as the accessibility guidelines define it, 1 to 21.
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The progress window's advertisement line stays readable: at least 4.5:1 against its face, on
// a dark desktop (whose link colour, if it gives one, may be too dark) and on the themes.
TEST_F(DesktopTest, TheAdvertLineReadsOnDarkAndLightPalettes)
{
    QPalette grey = DarkPalette();
    grey.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    grey.setColor(QPalette::Link, QColor(0x09, 0x09, 0xe1));
    const std::pair<const char*, QPalette> palettes[] = {
        {"dark", DarkPalette()}, {"dark grey with a dark link", grey}, {"Default theme", TThemeManager::Palette(0)},
        {"Light blue theme", TThemeManager::Palette(6)}};
    TMediaConverter converter;
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        TfrmProgress progress(converter, TProgressContext{}, nullptr);
        const QPalette shown = progress.edtAdvert->palette();
        EXPECT_GE(Contrast(shown.color(QPalette::Text), shown.color(QPalette::Base)), 4.5)
            << shown.color(QPalette::Text).name().toStdString() << " on " << shown.color(QPalette::Base).name().toStdString();
        // A palette that changes while the window lives is followed.
        QApplication::setPalette(grey);
        QCoreApplication::processEvents();
        const QPalette changed = progress.edtAdvert->palette();
        EXPECT_GE(Contrast(changed.color(QPalette::Text), changed.color(QPalette::Base)), 4.5);
    }
}

TEST(BatchNoticeTest, TextSaysHowManyConvertedAndFailed)
{
    const struct {
        int Converted, Failed;
        const char* Text;
    } cases[] = {
        {3, 0, "3 files converted, none failed."},
        {1, 2, "1 file converted, 2 failed."},
        {0, 1, "0 files converted, 1 failed."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBatchRun::EndText(c.Converted, c.Failed), c.Text);
}

// Without a notification server (or a session bus) a notice is dropped at once, quietly,
// and a click signal for a notification we never sent does nothing.
TEST(BatchNoticeTest, NoServerDropsTheNoticeQuietly)
{
    TDesktopNotifier notifier;
    int clicks = 0;
    QElapsedTimer clock;
    clock.start();
    notifier.Notify("Quobo", "1 file converted, none failed.", [&] { ++clicks; });
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(notifier.LastBody, "1 file converted, none failed.");
    QTest::qWait(200); // a failed answer arrives and is dropped
    notifier.ActionInvoked(1, "default");
    notifier.ActionInvoked(0, "default");
    EXPECT_EQ(clicks, 0);
}

} // namespace
