// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/FileNames.h"
#include "platform/FolderDialog.h"
#include "platform/OpenFilesDialog.h"
#include "support/ByteNames.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class OpenFilesDialogTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string root = QFile::encodeName(dir.path()).toStdString();
    bytenames::TRemoveTree cleanup{root};

    void SetUp() override
    {
        for (const char* folder : {"/d\xe9", "/.hidden"})
            ASSERT_EQ(::mkdir((root + folder).c_str(), 0755), 0);
        for (const char* file : {"/caf\xe9.MOV", "/caf\xe8.mov", "/b.mov", "/notes.txt", "/d\xe9/inner.mov"})
            ::close(::open((root + file).c_str(), O_WRONLY | O_CREAT, 0644));
    }
    QString Name(const std::string& bytes) const { return FileNameFromBytes(root + bytes); }
    static QStringList Shown(const QListWidget* list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    static void Select(QListWidget* list, const QStringList& texts)
    {
        list->clearSelection();
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(texts.contains(list->item(row)->text()));
    }
};

TEST_F(OpenFilesDialogTest, ListsFoldersThenMatchingFilesByTheirBytes)
{
    EXPECT_EQ(FilterPatterns("MOV files (*.mov *.qt)"), QStringList({"*.mov", "*.qt"}));
    EXPECT_EQ(FilterPatterns("*.bmp"), QStringList({"*.bmp"}));
    const TFolderListing movies = ListFolder(Name(""), {"*.mov"});
    EXPECT_EQ(movies.Folders, QStringList({Name("/d\xe9")}));
    // Sorted by the text shown, the bytes deciding between equal texts; the case of the
    // suffix does not matter.
    EXPECT_EQ(movies.Files, QStringList({Name("/b.mov"), Name("/caf\xe8.mov"), Name("/caf\xe9.MOV")}));
    EXPECT_EQ(ListFolder(Name(""), {}).Files.size(), 4);
    EXPECT_TRUE(ListFolder(Name("/gone"), {}).Files.isEmpty());
}

TEST_F(OpenFilesDialogTest, ChosenFilesComeBackWithTheirBytes)
{
    TfrmOpenFiles dialog(nullptr, "Open", Name(""), "MOV files (*.mov);;All files (*)");
    const QString shown = QStringLiteral("caf\uFFFD");
    EXPECT_EQ(dialog.edtFolder->text(), dir.path());
    EXPECT_EQ(Shown(dialog.lstFiles), QStringList({"d\uFFFD", "b.mov", shown + ".mov", shown + ".MOV"}));
    dialog.cmbFilter->setCurrentIndex(1);
    EXPECT_TRUE(Shown(dialog.lstFiles).contains("notes.txt"));
    dialog.cmbFilter->setCurrentIndex(0);

    // Two files that show alike are still two files.
    Select(dialog.lstFiles, {shown + ".mov", shown + ".MOV"});
    dialog.btnOpen->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedFiles(), QStringList({Name("/caf\xe8.mov"), Name("/caf\xe9.MOV")}));

    // Into a folder whose name is not UTF-8 and back up; a typed folder that does not exist
    // leaves the dialog where it was.
    Select(dialog.lstFiles, {"d\uFFFD"});
    dialog.btnOpen->click();
    EXPECT_EQ(dialog.Folder(), Name("/d\xe9"));
    EXPECT_EQ(Shown(dialog.lstFiles), QStringList({"inner.mov"}));
    dialog.edtFolder->setText(dir.filePath("gone"));
    emit dialog.edtFolder->returnPressed();
    EXPECT_EQ(dialog.Folder(), Name("/d\xe9"));
    emit dialog.lstFiles->itemActivated(dialog.lstFiles->item(0));
    EXPECT_EQ(dialog.SelectedFiles(), QStringList({Name("/d\xe9/inner.mov")}));
    dialog.btnUp->click();
    EXPECT_EQ(dialog.Folder(), Name(""));

    // A typed file name, whole or in the folder shown, opens that file.
    dialog.setResult(QDialog::Rejected);
    dialog.edtFolder->setText("b.mov");
    emit dialog.edtFolder->returnPressed();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedFiles(), QStringList({Name("/b.mov")}));
    dialog.btnUp->click();
    dialog.edtFolder->setText(dir.filePath("b.mov"));
    emit dialog.edtFolder->returnPressed();
    EXPECT_EQ(dialog.SelectedFiles(), QStringList({Name("/b.mov")}));

    // Open with nothing chosen does nothing.
    dialog.setResult(QDialog::Rejected);
    dialog.lstFiles->clearSelection();
    dialog.btnOpen->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Typing goes to the name box: a name in the folder shown, a path, several quoted names, a
// folder to go into. Choosing files fills the box; "Add folder" gives a folder itself.
TEST_F(OpenFilesDialogTest, NameBoxHasTheFocusAndTakesNamesPathsAndFolders)
{
    const QString filters = "MOV files (*.mov);;All files (*)";
    TfrmOpenFiles dialog(nullptr, "Open", Name(""), filters);
    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), dialog.edtName);
    EXPECT_EQ(dialog.btnAddFolder, nullptr);
    Select(dialog.lstFiles, {"b.mov"});
    EXPECT_EQ(dialog.edtName->text(), "b.mov");

    const struct {
        QString Typed;
        QStringList Files; // empty: the dialog stays open
        QString Folder;    // shown afterwards
    } cases[] = {
        {"notes.txt", {Name("/notes.txt")}, Name("")},
        {dir.filePath("b.mov"), {Name("/b.mov")}, Name("")},
        {"\"b.mov\" \"notes.txt\"", {Name("/b.mov"), Name("/notes.txt")}, Name("")},
        {".hidden", {}, Name("/.hidden")},
        {"gone.mov", {}, Name("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        dialog.OpenFolder(Name(""));
        dialog.setResult(QDialog::Rejected);
        dialog.edtName->setText(c.Typed);
        dialog.btnOpen->click();
        EXPECT_EQ(dialog.result(), c.Files.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        if (!c.Files.isEmpty()) {
            EXPECT_EQ(dialog.SelectedFiles(), c.Files);
        }
        EXPECT_EQ(dialog.Folder(), c.Folder);
    }

    // The filter shown can be set and read; no folder given: the home folder.
    TfrmOpenFiles folders(nullptr, "Open", QString(), filters, true);
    EXPECT_EQ(folders.Folder(), HomeFolder());
    folders.SelectFilter("All files (*)");
    EXPECT_EQ(folders.SelectedFilter(), "All files (*)");
    folders.OpenFolder(Name(""));
    Select(folders.lstFiles, {"d\uFFFD"});
    ASSERT_NE(folders.btnAddFolder, nullptr);
    folders.btnAddFolder->click();
    EXPECT_EQ(folders.SelectedFiles(), QStringList({Name("/d\xe9")}));
    folders.lstFiles->clearSelection();
    folders.btnAddFolder->click();
    EXPECT_EQ(folders.SelectedFiles(), QStringList({Name("")}));
}

// Keyboard only: Ctrl+A in the list and Enter open every file chosen, as the Open button does.
TEST_F(OpenFilesDialogTest, EnterOpensEveryChosenFile)
{
    for (int i = 0; i < 30; ++i)
        ::close(::open((root + "/clip" + std::to_string(10 + i) + ".mov").c_str(), O_WRONLY | O_CREAT, 0644));
    const QString filters = "MOV files (*.mov);;All files (*)";
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "Open button" : "Enter");
        TfrmOpenFiles dialog(nullptr, "Open", Name(""), filters);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.lstFiles->setFocus();
        // The folder first: the current row is a file, as after the arrow keys.
        dialog.lstFiles->setCurrentRow(1);
        QTest::keyClick(dialog.lstFiles, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(dialog.lstFiles->selectedItems().size(), 34); // the folder and 33 files
        if (byButton)
            dialog.btnOpen->click();
        else
            QTest::keyClick(dialog.lstFiles, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.SelectedFiles().size(), 33);
        EXPECT_TRUE(dialog.SelectedFiles().contains(Name("/clip39.mov")));
    }
    // Enter on one file chosen alone (a double click chooses it first) opens that one.
    TfrmOpenFiles dialog(nullptr, "Open", Name(""), filters);
    dialog.show();
    dialog.lstFiles->setFocus();
    dialog.lstFiles->setCurrentRow(1);
    QTest::keyClick(dialog.lstFiles, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedFiles(), QStringList({Name("/b.mov")}));
}

// A long filter (every media extension) neither widens the dialog nor hides its entries.
TEST_F(OpenFilesDialogTest, ALongFilterKeepsTheDialogItsSize)
{
    QStringList patterns;
    for (int i = 0; i < 45; ++i)
        patterns << QStringLiteral("*.ext%1").arg(i);
    const QString longEntry = QStringLiteral("Media files (%1)").arg(patterns.join(u' '));
    TfrmOpenFiles dialog(nullptr, "Open", Name(""), longEntry + ";;MOV files (*.mov);;All files (*)");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_LE(dialog.width(), 700);
    EXPECT_LE(dialog.sizeHint().width(), 700);
    EXPECT_EQ(dialog.cmbFilter->currentText(), longEntry);
    // The whole text is still there to read, in the tooltip and the open list.
    EXPECT_EQ(dialog.cmbFilter->toolTip(), longEntry);
}

} // namespace

namespace {

TEST_F(OpenFilesDialogTest, FolderDialogListsAndChoosesFoldersOfAnyBytes)
{
    TfrmChooseFolder dialog(nullptr, QString(), Name(""));
    EXPECT_EQ(dialog.SelectedFolder(), Name("")); // the given folder is selected and open
    const QModelIndex start = dialog.tvFolders->currentIndex();
    const QAbstractItemModel& model = *dialog.tvFolders->model();
    ASSERT_EQ(model.rowCount(start), 1); // the hidden folder is left out
    const QModelIndex folder = model.index(0, 0, start);
    EXPECT_EQ(folder.data().toString(), QString::fromUtf8("d\xef\xbf\xbd"));
    dialog.tvFolders->setCurrentIndex(folder);
    dialog.btnChoose->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(FileNameBytes(dialog.SelectedFolder()).toStdString(), root + "/d\xe9");
}

} // namespace
