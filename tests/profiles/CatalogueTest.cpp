// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "profiles/CatalogueBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class CatalogueModelTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TCatalogueModel model;

    TIniFile Settings() const { return TIniFile(dir.filePath("settings.ini")); }

    QStringList Texts() const
    {
        QStringList texts;
        for (int i = 0; i < model.Count(); ++i)
            texts << model.Text(i);
        return texts;
    }
    int LastRow(const QString& text) const
    {
        int last = -1;
        for (int i = 0; i < model.Count(); ++i)
            if (model.Text(i) == text)
                last = i;
        return last;
    }
    // The rows below header row as (text, code) until the next header.
    std::vector<std::pair<QString, int>> ProfilesBelow(int row) const
    {
        std::vector<std::pair<QString, int>> rows;
        for (int i = row + 1; i < model.Count() && model.Info(i).IsProfile; ++i)
            rows.emplace_back(model.Text(i), model.Info(i).Code);
        return rows;
    }
};

const QStringList kGeneralVideo{"MPEG-1 Video (*.mpg)", "MPEG-2 Video (*.mpg)", "MPEG-4 Video (*.mp4)",
                                "H.264/MPEG-4 AVC Video (*.mp4)", "AVI Video (*.avi)", "WMV Video (*.wmv)",
                                "Divx Video (*.avi)", "Xvid Video (*.avi)",
                                "DV - NTSC -Digital Video Format (*.dv)", "DV - PAL -Digital Video Format (*.dv)"};

TEST_F(CatalogueModelTest, FirstFillShowsBothEditionsHeadersCollapsedThenTheModernFormats)
{
    model.Fill(Settings());
    ASSERT_EQ(model.Count(), 32);
    for (int i = 0; i < 32; ++i) {
        EXPECT_TRUE(model.Info(i).IsCategory) << i;
        EXPECT_TRUE(model.Info(i).Collapsed) << i;
        EXPECT_EQ(model.Info(i).Code, i < 28 ? i : i < 31 ? i - 28 : 28) << i;
    }
    EXPECT_EQ(model.Text(0), "Apple iPod");
    EXPECT_EQ(model.Text(13), "Nitendeo WII");
    EXPECT_EQ(model.Text(27), "General Audio formates");
    EXPECT_EQ(Texts().mid(28),
              (QStringList{"Flash Video", "General Video formates", "General Audio formates", "Modern formats"}));
    // Icons come from the edition filled last: only codes 0 to 2 have one, besides the modern
    // formats' own picture.
    EXPECT_EQ(model.data(model.index(1), TCatalogueModel::kIconIndexRole).toInt(), 1);
    EXPECT_EQ(model.data(model.index(3), TCatalogueModel::kIconIndexRole).toInt(), -1);
    EXPECT_EQ(model.data(model.index(30), TCatalogueModel::kIconIndexRole).toInt(), 2);
    EXPECT_EQ(model.data(model.index(31), TCatalogueModel::kIconIndexRole).toInt(), kModernFormatsIcon);
}

TEST_F(CatalogueModelTest, ModernFormatsFollowEveryOtherCategoryWithNewCodes)
{
    TIniFile settings = Settings();
    settings.WriteBool("lstformat", "28", false);
    model.Fill(settings);
    const int header = model.FindRow("Modern formats");
    ASSERT_EQ(header, 31);
    EXPECT_FALSE(model.Info(header).Collapsed);
    const auto modern = ProfilesBelow(header);
    ASSERT_EQ(modern.size(), 6u);
    EXPECT_EQ(modern.front(), std::make_pair(QString("H.265/HEVC Video (*.mp4)"), 2800));
    EXPECT_EQ(modern.back(), std::make_pair(QString("FLAC Lossless Audio (*.flac)"), 2805));
    EXPECT_EQ(header + 7, model.Count()); // nothing after it
    // Collapsing it and saving keeps its state under its own key.
    ASSERT_TRUE(model.Collapse(header));
    model.SaveCategoryStates(settings);
    EXPECT_EQ(settings.ReadString("lstformat", "28", ""), "1");
}

TEST_F(CatalogueModelTest, OverlappingCategoriesShowTheLaterEditionsNames)
{
    model.Fill(Settings());
    // Expanding the second "Flash Video" (row 28) first keeps rows 0..27 where they are.
    ASSERT_TRUE(model.Expand(28));
    const auto flash = ProfilesBelow(28);
    ASSERT_TRUE(model.Expand(2));  // Apple TV
    ASSERT_TRUE(model.Expand(1));  // Apple iPhone
    ASSERT_TRUE(model.Expand(0));  // Apple iPod

    const auto ipod = ProfilesBelow(0);
    ASSERT_EQ(ipod.size(), 9u);
    EXPECT_EQ(ipod[0], std::make_pair(QString("Flash Video Format (*.flv)"), 0));
    EXPECT_EQ(ipod[1], std::make_pair(QString("iPod Video H.264 (*.mp4)"), 1));
    EXPECT_EQ(ipod[8], std::make_pair(QString("iPod Touch MPEG-4 Wide Screen (*.mp4)"), 8));
    EXPECT_EQ(flash, ipod);

    const int iphone = model.FindRow("Apple iPhone");
    const auto general = ProfilesBelow(iphone);
    ASSERT_EQ(general.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(general[i], std::make_pair(kGeneralVideo[i], 100 + i));
    const auto audio = ProfilesBelow(model.FindRow("Apple TV"));
    ASSERT_EQ(audio.size(), 7u);
    EXPECT_EQ(audio.front(), std::make_pair(QString("MP3 MPEG Layer-3 Audio (*.mp3)"), 200));
    EXPECT_EQ(audio.back(), std::make_pair(QString("AC-3 Audio Codec (*.ac3)"), 206));
}

TEST_F(CatalogueModelTest, StoredStatesExpandDuringTheFillWithTheSameNamesAsAClick)
{
    TIniFile settings = Settings();
    settings.WriteBool("lstformat", "0", false);
    settings.WriteBool("LSTFORMAT", "27", false);
    model.Fill(settings);

    // Key 0 is shared by "Apple iPod" and the later "Flash Video": both open. A header opened
    // during the fill shows the names a click would show, so a name always matches its code.
    const auto ipod = ProfilesBelow(0);
    ASSERT_EQ(ipod.size(), 9u);
    EXPECT_EQ(ipod[0].first, "Flash Video Format (*.flv)");
    EXPECT_FALSE(model.Info(0).Collapsed);
    const int audio = model.FindRow("General Audio formates");
    const auto general = ProfilesBelow(audio);
    ASSERT_EQ(general.size(), 7u);
    EXPECT_EQ(general.back(), std::make_pair(QString("AC-3 Audio Codec (*.ac3)"), 2706));
    EXPECT_EQ(ProfilesBelow(LastRow("Flash Video")), ipod);
    EXPECT_EQ(model.Count(), 32 + 9 + 7 + 9);
}

TEST_F(CatalogueModelTest, SavedStatesOfSharedCodesFollowTheLaterHeader)
{
    model.Fill(Settings());
    model.Expand(0); // "Apple iPod"; the later "Flash Video" stays collapsed
    ASSERT_EQ(model.Text(36), "General Audio formates"); // category 27, after 9 profile rows
    model.Expand(36);
    TIniFile settings = Settings();
    model.SaveCategoryStates(settings);

    EXPECT_EQ(settings.ReadString("lstformat", "0", ""), "1"); // the later header wins
    EXPECT_EQ(settings.ReadString("lstformat", "1", ""), "1");
    EXPECT_EQ(settings.ReadString("lstformat", "27", ""), "0");
    EXPECT_EQ(settings.ReadString("lstformat", "5", ""), "1");

    TCatalogueModel again;
    again.Fill(settings);
    EXPECT_TRUE(again.Info(0).Collapsed);
    EXPECT_EQ(again.Count(), 32 + 7);
}

TEST_F(CatalogueModelTest, CollapseRemovesOnlyTheRunBelowItsHeader)
{
    model.Fill(Settings());
    model.Expand(4);  // Sony PSP, 5 profiles
    model.Expand(3);  // GPhone, 1 profile
    ASSERT_EQ(model.Count(), 38);
    const int psp = model.FindRow("Sony PSP");
    EXPECT_EQ(psp, 5);
    EXPECT_EQ(model.Info(psp + 4).Code, 403);
    EXPECT_EQ(model.Text(psp + 4), "PSP H.264/AVC Video (*.mp4)");

    ASSERT_TRUE(model.Collapse(3));
    EXPECT_EQ(model.Count(), 37);
    EXPECT_TRUE(model.Info(3).Collapsed);
    EXPECT_FALSE(model.Info(4).Collapsed);
    EXPECT_EQ(model.Info(5).Code, 400);
    // Profiles and out-of-range rows are not headers.
    EXPECT_FALSE(model.Toggle(5));
    EXPECT_FALSE(model.Expand(-1));
    EXPECT_FALSE(model.Collapse(model.Count()));
    ASSERT_TRUE(model.Toggle(4));
    EXPECT_EQ(model.Count(), 32);
}

TEST(CatalogueGeometryTest, HeightsFollowTheRowCountUpToTheirLimits)
{
    using namespace cataloguegeometry;
    const std::tuple<int, int, int> cases[] = {
        // rows, fill height, fit height
        {0, 20, 20}, {1, 40, 40}, {18, 380, 380}, {19, 362, 400}, {20, 362, 386}, {31, 362, 386}, {100, 362, 386},
    };
    for (const auto& [rows, fill, fit] : cases) {
        EXPECT_EQ(FillHeight(rows), fill) << rows;
        EXPECT_EQ(FitHeight(rows), fit) << rows;
    }
    // Both grow upwards from the bottom edge; the fill sits 36 pixels higher.
    EXPECT_EQ(FitTop(431, FitHeight(31)), 45);
    EXPECT_EQ(FillTop(431, FillHeight(31)), 431 - 36 - 362);
}

// The profile box with its three controls and one other control, as in the main window.
class CatalogueBoxTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QWidget window;
    QLineEdit* edt1 = new QLineEdit(&window);
    QToolButton* imgbtn1 = new QToolButton(&window);
    QPushButton* other = new QPushButton(QStringLiteral("other"), &window);
    TCatalogueList* lst1 = new TCatalogueList(&window);
    std::unique_ptr<TCatalogueBox> box;
    std::vector<std::pair<QString, QString>> picks;

    void SetUp() override
    {
        window.resize(600, 500);
        edt1->setGeometry(10, 450, 400, 22);
        imgbtn1->setGeometry(410, 450, 22, 22);
        other->setGeometry(450, 450, 80, 22);
        lst1->setGeometry(10, 0, 422, 0);
        box = std::make_unique<TCatalogueBox>(edt1, imgbtn1, lst1, [this] { return SettingsPath(); });
        box->SetBottomEdge(450);
        box->OnPick = [this](const QString& name, const QString& code) { picks.emplace_back(name, code); };
        window.show();
        box->FillCatalogue();
    }
    void TearDown() override { box.reset(); }

    QString SettingsPath() const { return dir.filePath("settings.ini"); }
    TIniFile Settings() const { return TIniFile(SettingsPath()); }
    QPoint RowPoint(int row, int x = -1) const
    {
        const QRect r = lst1->visualRect(box->Model().index(row));
        return QPoint(x < 0 ? r.center().x() : x, r.center().y());
    }
};

TEST_F(CatalogueBoxTest, FillShowsTheStoredNameAndHidesTheList)
{
    EXPECT_FALSE(lst1->isVisible());
    EXPECT_EQ(edt1->text(), "Apple iPod Video MPEG-4 Movie (*.mp4)");
    EXPECT_FALSE(lst1->currentIndex().isValid());
    EXPECT_EQ(lst1->height(), 362);
    EXPECT_EQ(lst1->y(), 450 - 36 - 362);

    Settings().WriteString("settings", "FormatName", "  Sony PSP ");
    box->FillCatalogue();
    EXPECT_EQ(lst1->currentIndex().row(), box->Model().FindRow("Sony PSP"));
}

TEST_F(CatalogueBoxTest, GlyphColumnTogglesAndAProfilePicks)
{
    box->imgbtn1Click();
    ASSERT_TRUE(lst1->isVisible());
    EXPECT_EQ(lst1->height(), 386);
    const int zune = box->Model().FindRow("Microsoft Zune");
    lst1->scrollTo(box->Model().index(zune));

    // On the header's text: neither a toggle nor a pick.
    box->lst1MouseDown(RowPoint(zune, 40));
    EXPECT_TRUE(box->Model().Info(zune).Collapsed);
    // On the glyph column: expands.
    QTest::mouseClick(lst1->viewport(), Qt::LeftButton, {}, RowPoint(zune, 5));
    EXPECT_FALSE(box->Model().Info(zune).Collapsed);
    EXPECT_TRUE(lst1->isVisible());
    EXPECT_EQ(lst1->height(), 386);

    QTest::mouseClick(lst1->viewport(), Qt::LeftButton, {}, RowPoint(zune + 3));
    EXPECT_FALSE(lst1->isVisible());
    EXPECT_EQ(edt1->text(), "Microsoft Zune Windows Media Video (*.wmv)");
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].second, "602");
    EXPECT_EQ(Settings().ReadString("settings", "FormatName", ""), "Microsoft Zune Windows Media Video (*.wmv)");
    EXPECT_EQ(Settings().ReadString("settings", "FormatCode", ""), "602");

    // A double click on a header's text toggles it.
    box->imgbtn1Click();
    lst1->scrollTo(box->Model().index(zune));
    box->lst1DblClick(RowPoint(zune, 60));
    EXPECT_TRUE(box->Model().Info(zune).Collapsed);
}

TEST_F(CatalogueBoxTest, TwoCodesOfOneNameBothReachTheSettings)
{
    box->Model().Expand(box->Model().FindRow("General Video formates")); // category 26
    box->imgbtn1Click();
    const int mpeg1 = box->Model().FindRow("MPEG-1 Video (*.mpg)");
    lst1->scrollTo(box->Model().index(mpeg1));
    box->lst1MouseDown(RowPoint(mpeg1));
    ASSERT_EQ(Settings().ReadString("settings", "FormatCode", ""), "2600");

    QSignalSpy changed(edt1, &QLineEdit::textChanged);
    box->Model().Expand(1); // "Apple iPhone" shows the general video names under codes 100..
    box->imgbtn1Click();
    lst1->scrollTo(box->Model().index(2));
    box->lst1MouseDown(RowPoint(2));
    EXPECT_EQ(Settings().ReadString("settings", "FormatCode", ""), "100");
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[1], std::make_pair(QString("MPEG-1 Video (*.mpg)"), QString("100")));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(CatalogueBoxTest, ClicksOutsideAndDeactivationClose)
{
    box->imgbtn1Click();
    ASSERT_TRUE(lst1->isVisible());
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(lst1->isVisible());

    // A click in the box opens the list, a second one closes it.
    QTest::mouseClick(edt1, Qt::LeftButton);
    EXPECT_TRUE(lst1->isVisible());
    QTest::mouseClick(edt1, Qt::LeftButton);
    EXPECT_FALSE(lst1->isVisible());

    // The button does the same; a press in the list itself keeps it open.
    QTest::mouseClick(imgbtn1, Qt::LeftButton);
    EXPECT_TRUE(lst1->isVisible());
    QTest::mousePress(lst1->viewport(), Qt::LeftButton, {}, RowPoint(0, 40));
    EXPECT_TRUE(lst1->isVisible());
    QTest::mouseClick(imgbtn1, Qt::LeftButton);
    EXPECT_FALSE(lst1->isVisible());

    box->imgbtn1Click();
    box->ApplicationDeactivate();
    EXPECT_FALSE(lst1->isVisible());
}

} // namespace

namespace {

// The keyboard in the open list: the arrows move the highlight, Enter on a header opens it and
// on a profile picks it, Escape closes the list and keeps the profile.
TEST_F(CatalogueBoxTest, EnterPicksTheHighlightedProfileAndEscapeCloses)
{
    const QString before = edt1->text();
    box->imgbtn1Click();
    ASSERT_TRUE(lst1->isVisible());
    QTest::keyClick(lst1, Qt::Key_Escape);
    EXPECT_FALSE(lst1->isVisible());
    EXPECT_EQ(edt1->text(), before);
    EXPECT_TRUE(picks.empty());

    box->imgbtn1Click();
    const int zune = box->Model().FindRow("Microsoft Zune");
    lst1->setCurrentIndex(box->Model().index(zune));
    QTest::keyClick(lst1, Qt::Key_Return);
    EXPECT_FALSE(box->Model().Info(zune).Collapsed);
    EXPECT_TRUE(lst1->isVisible());
    QTest::keyClick(lst1, Qt::Key_Down);
    QTest::keyClick(lst1, Qt::Key_Enter);
    EXPECT_FALSE(lst1->isVisible());
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].second, "600");
    EXPECT_EQ(Settings().ReadString("settings", "FormatCode", ""), "600");
}

} // namespace
