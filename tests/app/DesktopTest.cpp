// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The main window on the desktop: the System theme on a dark palette, a window that grows.
#include "app/frmMain.h"
#include "profiles/CatalogueBox.h"
#include "support/FakePlatform.h"
#include "support/WidgetChecks.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class DesktopTest : public ::testing::Test {
protected:
    QTemporaryDir programDir;
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    QPalette oldPalette = QApplication::palette();
    TFakePlatform fakes;
    std::shared_ptr<TThemeManager> themes = std::make_shared<TThemeManager>();
    std::unique_ptr<TfrmMain> window;

    void SetUp() override { qputenv("HOME", home.path().toLocal8Bit()); }
    void TearDown() override
    {
        if (window) {
            fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
            window->close();
            window.reset();
        }
        QApplication::setPalette(oldPalette);
        qputenv("HOME", oldHome);
    }

    TfrmMain& Open()
    {
        TMainWindowContext context;
        context.ProgramDir = programDir.path();
        context.Services = fakes.Services();
        context.Themes = themes;
        window = std::make_unique<TfrmMain>(std::move(context));
        window->show();
        return *window;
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
        auto* row = new QTreeWidgetItem(w.lvFiles, {QString::fromLatin1(name)});
        row->setCheckState(0, Qt::Checked);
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

} // namespace
