// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "JobsFixture.h"

#include "engine/MediaConverter.h"
#include "jobs/BatchRun.h"
#include "jobs/FileList.h"
#include "jobs/FileRowDelegate.h"
#include "jobs/ProgressText.h"
#include "platform/FileNames.h"
#include "profiles/CatalogueBox.h"
#include "support/ByteNames.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

using jobstest::MainWindowJobsTest;

class FileListTest : public MainWindowJobsTest {
protected:
    void SetUp() override
    {
        MainWindowJobsTest::SetUp();
        for (const char* name : {"a.mov", "b.mov", "c.mov", "CLIP.mov", "clip.mov"})
            jobstest::WriteClip(Source(name));
        QFile text(Source("notes.mov"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a movie");
    }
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
    QList<bool> Checks() const
    {
        QList<bool> checks;
        for (int row = 0; row < window->lvFiles->topLevelItemCount(); ++row)
            checks << (window->lvFiles->topLevelItem(row)->checkState(0) == Qt::Checked);
        return checks;
    }
};

TEST_F(FileListTest, AddProbesNamesAndKeepsOneRowPerExactPath)
{
    TfrmMain& w = Open();
    EXPECT_FALSE(w.btnStart->isEnabled());
    AddFiles({Source("clip.mov"), Source("clip.mov"), Source("CLIP.mov"), Source("gone.mov"), Source("notes.mov"),
              Source("a.mov")});
    // Every media file first, then the edition's filter, and every file besides it.
    EXPECT_EQ(fakes.Dialogs->LastFilter, AddDialogFilter());
    EXPECT_TRUE(AddDialogFilter().startsWith("Media files (*.3g2 *.3gp ")) << AddDialogFilter().toStdString();
    EXPECT_TRUE(AddDialogFilter().endsWith(" *.xvid);;MOV files (*.mov);;All files (*)"));

    EXPECT_EQ(Column(fcSource), FileNames({Source("clip.mov"), Source("CLIP.mov"), Source("a.mov")}));
    EXPECT_EQ(Column(fcLength), QStringList({"1", "1", "1"}));
    EXPECT_EQ(Column(fcTrimmedLength), QStringList({"1", "1", "1"}));
    // The names Start writes.
    EXPECT_EQ(Column(fcDestination), QStringList({"clip_(new).mp4", "CLIP_(new).mp4", "a_(new).mp4"}));
    EXPECT_EQ(Column(fcProgress), QStringList({"", "", ""}));
    EXPECT_EQ(Checks(), QList<bool>({true, true, true}));
    EXPECT_EQ(w.Files().Row(0)->Record().SourceFile, Source("clip.mov"));
    EXPECT_EQ(w.Files().Row(0)->Record().ZoomMode, "lbox");
    EXPECT_EQ(w.CCAVC->TasksCount(), 0); // the converter only probed
    EXPECT_EQ(w.Files().SelectedRow(), w.Files().Row(0));
    for (QToolButton* button : {w.btnStart, w.SpeedButton1, w.btnRemove, w.btnClear})
        EXPECT_TRUE(button->isEnabled());
    // One message names every file left out and why; a second copy of a listed file is no
    // failure.
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    const QString skipped = fakes.Messages->Shown[0].Text;
    EXPECT_EQ(fakes.Messages->Shown[0].Caption, "Warning");
    EXPECT_TRUE(skipped.startsWith("These files were not added:\n")) << skipped.toStdString();
    EXPECT_TRUE(skipped.contains(Source("gone.mov") + ": the file does not exist")) << skipped.toStdString();
    EXPECT_TRUE(skipped.contains(Source("notes.mov") + ": ")) << skipped.toStdString();
    EXPECT_EQ(skipped.count(Source("notes.mov")), 1) << skipped.toStdString();
    EXPECT_FALSE(skipped.contains("clip.mov")) << skipped.toStdString();
    fakes.Messages->Shown.clear();

    // A second Add of a listed file adds nothing; the first row is selected again.
    w.lvFiles->setCurrentItem(w.Files().Row(2));
    AddFiles({Source("a.mov"), Source("b.mov"), Source("c.mov")});
    EXPECT_EQ(Column(fcDestination).mid(3), QStringList({"b_(new).mp4", "c_(new).mp4"}));
    EXPECT_TRUE(fakes.Messages->Shown.empty());
    // The dialog opened in the folder of the last file added.
    EXPECT_EQ(fakes.Dialogs->LastFolder, sourceDir.path());
    EXPECT_EQ(w.Files().SelectedRow(), w.Files().Row(0));

    // A cancelled dialog changes nothing.
    AddFiles({});
    EXPECT_EQ(w.lvFiles->topLevelItemCount(), 5);
}

// The Source column names the file, its tooltip the whole path; at the window's first size
// every column is in sight, and a wider window widens the names.
TEST_F(FileListTest, ColumnsShowFileNamesAndShareTheWidth)
{
    const QString deep = Source("a folder with a rather long name/and another one below it/clip720.mp4");
    QDir().mkpath(QFileInfo(deep).path());
    ASSERT_TRUE(QFile::copy(Source("a.mov"), deep));
    TfrmMain& w = Open();
    AddFiles({deep});
    ASSERT_EQ(w.lvFiles->topLevelItemCount(), 1);
    EXPECT_EQ(Column(fcSource), QStringList{"clip720.mp4"});
    EXPECT_EQ(w.Files().Row(0)->toolTip(fcSource), deep);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    QHeaderView* header = w.lvFiles->header();
    const auto rightOf = [&](int column) { return header->sectionViewportPosition(column) + header->sectionSize(column); };
    EXPECT_LE(rightOf(fcProgress), w.lvFiles->viewport()->width());
    EXPECT_GE(header->sectionSize(fcProgress), header->sectionSizeHint(fcProgress));
    const int source = header->sectionSize(fcSource), destination = header->sectionSize(fcDestination);
    EXPECT_GE(source, 60);

    w.resize(w.width() + 400, w.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->sectionSize(fcSource) > source; }));
    EXPECT_GT(header->sectionSize(fcDestination), destination);
    EXPECT_LE(rightOf(fcProgress), w.lvFiles->viewport()->width());
}

// The Add dialog starts in the home folder, then in the last one; it shows "Media files"
// first, then the filter last left shown; a folder chosen in it, or given on the command
// line, adds the media files under it.
TEST_F(FileListTest, AddDialogStartsAtHomeRemembersItsFilterAndTakesFolders)
{
    QDir(sourceDir.path()).mkpath("folder/inner");
    jobstest::WriteClip(Source("folder/inner/deep.mov"));
    jobstest::WriteClip(Source("folder/top.mp4"));
    QFile note(Source("folder/readme.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    TfrmMain& w = Open();

    fakes.Dialogs->FilterToLeave = "All files (*)";
    AddFiles({Source("folder")});
    EXPECT_EQ(fakes.Dialogs->LastFolder, HomeFolder());
    EXPECT_TRUE(fakes.Dialogs->LastSelectedFilter.startsWith("Media files (")) << fakes.Dialogs->LastSelectedFilter.toStdString();
    EXPECT_TRUE(fakes.Dialogs->LastAllowedFolders);
    EXPECT_EQ(Column(fcSource), FileNames({Source("folder/inner/deep.mov"), Source("folder/top.mp4")}));
    EXPECT_TRUE(fakes.Messages->Shown.empty());

    AddFiles({});
    EXPECT_EQ(fakes.Dialogs->LastSelectedFilter, "All files (*)");
    EXPECT_EQ(fakes.Dialogs->LastFolder, Source("folder")); // that of the last file added

    w.Files().Clear();
    const QString before = QDir::currentPath();
    QDir::setCurrent(sourceDir.path());
    EXPECT_EQ(w.Files().AddGivenFiles({"folder"}), 2);
    QDir::setCurrent(before);
}

TEST_F(FileListTest, FilesGivenOnTheCommandLineAreAddedAsAddWouldAddThem)
{
    TfrmMain& w = Open();
    const QString before = QDir::currentPath();
    QDir::setCurrent(sourceDir.path());
    EXPECT_EQ(w.Files().AddGivenFiles({"a.mov", Source("b.mov"), "gone.mov"}), 2);
    QDir::setCurrent(before);
    EXPECT_EQ(Column(fcSource), FileNames({Source("a.mov"), Source("b.mov")}));
    EXPECT_EQ(w.Files().AddGivenFiles({}), 0);
}

// Names need not be UTF-8: the command line and a dropped folder give their bytes, the list
// shows them with U+FFFD, and the outputs are written under names that keep them.
TEST_F(FileListTest, NamesOfAnyBytesKeepTheirBytesFromCommandLineAndDropToTheOutput)
{
    const std::string root = QFile::encodeName(sourceDir.path()).toStdString();
    const bytenames::TRemoveTree cleanup{root}, cleanupOut{QFile::encodeName(OutDir()).toStdString()};
    const std::string folder = root + "/d\xe9";
    ASSERT_TRUE(MakeFolderPath(FileNameFromBytes(folder)));
    const std::string given[] = {"caf\xe9.mov", root + "/Gr\xc3\xbc\xc3\x9f" "e.mov"};
    const std::string dropped = folder + "/\xff\xfe.mov";
    for (const std::string& name : {root + "/" + given[0], given[1], dropped})
        jobstest::WriteClip(FileNameFromBytes(name));
    TfrmMain& w = Open();

    const QString before = QDir::currentPath();
    ASSERT_EQ(::chdir(root.c_str()), 0);
    const char* argv[] = {"quobo", given[0].c_str(), given[1].c_str()};
    EXPECT_EQ(w.Files().AddGivenFiles(FileNamesOfArguments(3, const_cast<char**>(argv))), 2);
    QDir::setCurrent(before);
    QMimeData data;
    data.setUrls({QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(folder).toPercentEncoding("/"))});
    const QPoint at = w.lvFiles->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.lvFiles->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.lvFiles->viewport(), &drop);
    ASSERT_EQ(w.lvFiles->topLevelItemCount(), 3) << (fakes.Messages->Shown.empty() ? "" : fakes.Messages->Shown[0].Text.toStdString());

    const std::string sources[] = {root + "/" + given[0], given[1], dropped};
    const std::string outputs[] = {"caf\xe9_(new).mp4", "Gr\xc3\xbc\xc3\x9f" "e_(new).mp4", "\xff\xfe_(new).mp4"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(NativeFileName(w.Files().Row(row)->Record().SourceFile), sources[row]);
        EXPECT_EQ(w.Files().Row(row)->toolTip(fcSource), QString::fromUtf8(sources[row].c_str()));
        EXPECT_EQ(Column(fcSource)[row], FileNames({QString::fromUtf8(sources[row].c_str())})[0]);
        EXPECT_EQ(Column(fcDestination)[row], QString::fromUtf8(outputs[row].c_str()));
    }
    EXPECT_EQ(Column(fcDestination)[0], QStringLiteral("caf\uFFFD_(new).mp4"));
    EXPECT_EQ(Column(fcLength), QStringList({"1", "1", "1"}));

    w.btnStart->click();
    ASSERT_TRUE(jobstest::WaitFor([&] { return !w.Batch().Running(); }, 540));
    EXPECT_EQ(Column(fcProgress), QStringList({"100%", "100%", "100%"}));
    const std::string out = QFile::encodeName(OutDir()).toStdString();
    for (const std::string& output : outputs)
        EXPECT_GT(FileSizeOf(FileNameFromBytes(out + "/" + output)), 1000) << output;
    EXPECT_EQ(FolderEntries(OutDir()).size(), 3) << "no part file is left";
    // The outputs exist now: the next names count up, keeping the bytes.
    EXPECT_EQ(NativeFileName(w.Files().Row(0)->toolTip(fcDestination)), out + "/caf\xef\xbf\xbd_(new_1).mp4");
}

TEST_F(FileListTest, CheckCommandsAndMenuEnabling)
{
    TfrmMain& w = Open();
    auto popupEnabled = [&] {
        emit w.mnuListPopup->aboutToShow();
        return QList<bool>{w.actPopupAdd->isEnabled(), w.actPopupRemove->isEnabled(), w.actPopupClear->isEnabled(),
                           w.actPopupStart->isEnabled(), w.actCheckAll->isEnabled(), w.actCheck->isEnabled()};
    };
    EXPECT_EQ(popupEnabled(), QList<bool>({true, false, false, false, false, false}));

    AddFiles({Source("a.mov"), Source("b.mov"), Source("c.mov")});
    EXPECT_EQ(popupEnabled(), QList<bool>({true, true, true, true, true, true}));
    w.lvFiles->clearSelection();
    emit w.mnuEdit->aboutToShow();
    EXPECT_FALSE(w.actReverseCheck->isEnabled());
    EXPECT_EQ(popupEnabled(), QList<bool>({true, false, false, false, false, false}));

    w.mnuUncheckAllClick();
    EXPECT_EQ(Checks(), QList<bool>({false, false, false}));
    w.lvFiles->setCurrentItem(w.Files().Row(1));
    w.mnuCheckClick();
    EXPECT_EQ(Checks(), QList<bool>({false, true, false}));
    w.mnuReverseCheckClick();
    EXPECT_EQ(Checks(), QList<bool>({true, false, true}));
    w.mnuUncheckClick(); // the selected row only
    w.mnuReverseCheckClick();
    EXPECT_EQ(Checks(), QList<bool>({false, true, false}));
    w.mnuCheckAllClick();
    EXPECT_EQ(Checks(), QList<bool>({true, true, true}));

    // Start with rows but none checked asks for a check mark and queues nothing.
    w.mnuUncheckAllClick();
    w.btnStart->click();
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    EXPECT_EQ(fakes.Messages->Shown[0].Text, "Please select a file by clicking the check box!");
    EXPECT_EQ(fakes.Messages->Shown[0].Caption, "Warning");
    EXPECT_EQ(w.CCAVC->TasksCount(), 0);
    EXPECT_FALSE(w.Batch().Running());
}

// The list on its own view, with the preview's Stop counted.
TEST_F(FileListTest, RemoveAndClearFollowTheSelection)
{
    TMediaConverter converter;
    QTreeWidget view;
    int stops = 0;
    TFileListContext context;
    context.Converter = &converter;
    context.SettingsPath = [this] { return Settings().FileName(); };
    context.FormatPath = [this] { return programDir.filePath("quobomovflvformat.ini"); };
    context.Messages = fakes.Messages;
    context.StopPreview = [&] { ++stops; };
    TFileList list(&view, std::move(context));
    list.Setup([] { return 0; });
    EXPECT_EQ(view.columnCount(), 6);
    EXPECT_EQ(view.headerItem()->text(fcDestination), "Destination File");
    // Every figure's caption shows whole ("Trimmed Length" needs more than its 90 pixels); the
    // names share what is left.
    for (const int column : {fcLength, fcTrimmedLength, fcSize, fcProgress})
        EXPECT_GE(view.columnWidth(column), view.header()->sectionSizeHint(column)) << column;
    EXPECT_GT(view.columnWidth(fcTrimmedLength), 90);

    list.Clear(); // an empty list: nothing at all happens
    EXPECT_EQ(stops, 0);
    ASSERT_EQ(list.AddFiles({Source("a.mov"), Source("b.mov"), Source("c.mov")}), 3);

    list.Remove(); // row 0 selected: the row now at 0 is selected
    EXPECT_EQ(list.SelectedRow()->text(fcSource), "b.mov");
    view.setCurrentItem(list.Row(1));
    list.Remove(); // the last row: the new last row is selected
    EXPECT_EQ(list.SelectedRow()->text(fcSource), "b.mov");
    view.clearSelection();
    list.Remove(); // no selection: nothing happens
    EXPECT_EQ(list.RowCount(), 1);
    view.setCurrentItem(list.Row(0));
    list.Remove(); // the only row: the preview stops
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(stops, 1);

    list.AddFiles({Source("a.mov"), Source("b.mov")});
    list.Clear();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(stops, 2);
}

TEST(ProgressTextTest, LabelsPercentAndPictureFit)
{
    const QString folder = "/media/clips/";
    const QString fifty = folder + QString(50 - folder.size() - 4, u'x') + ".mov";
    const QString fiftyOne = folder + QString(51 - folder.size() - 4, u'x') + ".mov";
    ASSERT_EQ(fifty.size(), 50);
    EXPECT_EQ(ShortSourceCaption(fifty), fifty);
    EXPECT_EQ(ShortSourceCaption(fiftyOne), fiftyOne.left(44) + "...mov");
    EXPECT_EQ(ShortSourceCaption("/a.b/" + QString(60, u'y')), ("/a.b/" + QString(60, u'y')).left(44) + "..");

    auto percent = [](int64_t current, int64_t total) {
        TProgressInfo info;
        info.CurrentDuration = current;
        info.TotalDuration = total;
        return ProgressPercent(info);
    };
    EXPECT_EQ(percent(500000, 0), 0);
    EXPECT_EQ(percent(500000, -1), 0);
    EXPECT_EQ(percent(2999999, 3000000), 99);
    EXPECT_EQ(percent(3100000, 3000000), 100);
    // A job's length: the source from the trim's start, cut to the trim's length.
    const struct {
        int64_t Total, Start, Length, Expected;
    } lengths[] = {
        {120000000, 0, 0, 120000000},        {120000000, 10000000, 0, 110000000},
        {120000000, 10000000, 40000000, 40000000}, {120000000, 100000000, 40000000, 20000000},
        {-1, 10000000, 40000000, 40000000},  {-1, 10000000, 0, -1},
        {120000000, 130000000, 0, -1},
    };
    for (const auto& l : lengths)
        EXPECT_EQ(JobLength(l.Total, l.Start, l.Length), l.Expected) << l.Total << " " << l.Start << " " << l.Length;

    // Wide pictures take the full width, tall ones the full height; the rest is centred.
    // Halves round to even.
    EXPECT_EQ(FitPicture({640, 360}, {389, 210}), QRect(8, 0, 373, 210));
    EXPECT_EQ(FitPicture({320, 240}, {389, 210}), QRect(54, 0, 280, 210));
    EXPECT_EQ(FitPicture({778, 210}, {389, 210}), QRect(0, 52, 389, 105));

    EXPECT_EQ(ColorFromBGR(16180962), QColor(0xE2, 0xE6, 0xF6));
    EXPECT_EQ(filerows::OddRowColor(6), QColor(0xE1, 0xF0, 0xF7));
    EXPECT_EQ(filerows::OddRowColor(-1), ColorFromBGR(15461355));
    EXPECT_EQ(LengthText(-1), "N/A");
    EXPECT_EQ(LengthText(2999999), "2");
}

} // namespace

namespace {

// What a file manager and the keyboard do to the list: a drop of files and a folder adds them
// as Add does (the folder by its media files), Delete removes the selected row, and the
// Destination column follows the profile and the output folder.
TEST_F(FileListTest, DropDeleteAndDestinationsFollowProfileAndFolder)
{
    QDir(sourceDir.path()).mkpath("folder/inner");
    jobstest::WriteClip(Source("folder/inner/deep.mov"));
    QFile note(Source("folder/readme.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("text");
    note.close();
    TfrmMain& w = Open();
    w.resize(800, 600);

    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QWidget* target = w.lvFiles->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    };
    drop({QUrl::fromLocalFile(Source("a.mov")), QUrl::fromLocalFile(Source("b.mov")),
          QUrl::fromLocalFile(Source("folder"))});
    EXPECT_EQ(Column(fcSource), FileNames({Source("a.mov"), Source("b.mov"), Source("folder/inner/deep.mov")}));
    EXPECT_TRUE(fakes.Messages->Shown.empty()) << "a folder's other files are not media";
    EXPECT_EQ(Column(fcDestination), QStringList({"a_(new).mp4", "b_(new).mp4", "deep_(new).mp4"}));

    // Whole paths as tooltips; long texts lose their middle, not their end.
    EXPECT_EQ(w.Files().Row(2)->toolTip(fcSource), Source("folder/inner/deep.mov"));
    EXPECT_EQ(w.Files().Row(0)->toolTip(fcDestination), OutDir() + "/a_(new).mp4");
    EXPECT_EQ(w.lvFiles->textElideMode(), Qt::ElideMiddle);
    EXPECT_TRUE(w.edDirectory->isReadOnly());
    EXPECT_NE(w.edDirectory->palette().color(QPalette::Base), w.edt1->palette().color(QPalette::Base));

    // Another profile and another folder: the column follows.
    w.Catalogue().Model().Expand(w.Catalogue().Model().FindRow("Flash Video"));
    const int flv = w.Catalogue().Model().FindRow("Flash Video Format (*.flv)");
    ASSERT_GE(flv, 0);
    w.Catalogue().imgbtn1Click();
    w.lst1->setCurrentIndex(w.Catalogue().Model().index(flv));
    QTest::keyClick(w.lst1, Qt::Key_Return);
    EXPECT_EQ(Column(fcDestination)[0], "a_(new).flv");
    const QString other = programDir.filePath("other");
    QDir().mkpath(other);
    QFile taken(other + "/a_(new).flv");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    w.edDirectory->setText(other);
    EXPECT_EQ(Column(fcDestination)[0], "a_(new_1).flv");
    EXPECT_EQ(w.Files().Row(0)->toolTip(fcDestination), other + "/a_(new_1).flv");

    // Delete removes the selected row.
    w.lvFiles->setCurrentItem(w.Files().Row(1));
    w.lvFiles->setFocus();
    QTest::keyClick(w.lvFiles, Qt::Key_Delete);
    EXPECT_EQ(Column(fcSource), FileNames({Source("a.mov"), Source("folder/inner/deep.mov")}));

    // A drop of something that is not a file adds nothing.
    drop({QUrl("https://example.invalid/clip.mov")});
    EXPECT_EQ(w.lvFiles->topLevelItemCount(), 2);
}

} // namespace
