// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/DriveType.h"
#include "platform/FileNames.h"
#include "platform/FolderTreeModel.h"
#include "prefs/frmDirectory.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

TEST(DriveTypeTest, TheMountHoldingThePathDecides)
{
    const QString mounts = QStringLiteral(
        "/dev/sda1 / ext4 rw 0 0\n"
        "/dev/sr0 /media/cd iso9660 ro 0 0\n"
        "/dev/loop3 /mnt/dvd udf ro 0 0\n"
        "/dev/sr1 /mnt/usb\\040stick vfat ro 0 0\n"
        "tmpfs /media/cd/inner tmpfs rw 0 0\n"
        "/dev/sr0 /hidden iso9660 ro 0 0\n"
        "tmpfs /hidden tmpfs rw 0 0\n");
    const std::pair<const char*, bool> cases[] = {
        {"/home/user", false},
        {"/media/cd", true},
        {"/media/cd/films", true},
        {"/media/cdrom", false},        // a longer name is not under the mount point
        {"/media/cd/inner/x", false},   // a mount inside the disc's folder
        {"/mnt/dvd/VIDEO_TS", true},    // udf
        {"/mnt/usb stick/a", true},     // an optical device, escaped blank in the table
        {"/hidden/a", false},           // a later mount on the same point hides the disc
    };
    for (const auto& [path, cdrom] : cases)
        EXPECT_EQ(IsCdromPath(mounts, path), cdrom) << path;
    EXPECT_FALSE(IsCdromFolder("/tmp", "/no/such/table"));
}

class DirectoryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TFakePlatform fakes;

    std::unique_ptr<TfmDirectory> Make(const QString& root = QString())
    {
        TDirectoryContext context;
        context.Messages = fakes.Messages;
        context.MountTable = dir.filePath("mounts");
        context.RootPath = root;
        context.StartFolder = root.isEmpty() ? QStringLiteral("/") : root;
        auto chooser = std::make_unique<TfmDirectory>(context);
        chooser->FormShow();
        chooser->show();
        return chooser;
    }
    void WriteMounts(const QString& text)
    {
        QFile file(dir.filePath("mounts"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
};

TEST_F(DirectoryTest, FolderOnAnOpticalDiscIsRefused)
{
    const QString disc = dir.filePath("disc");
    const QString plain = dir.filePath("plain");
    QDir().mkpath(disc + "/films");
    QDir().mkpath(plain);
    WriteMounts("/dev/sda1 / ext4 rw 0 0\n/dev/loop0 " + disc + " iso9660 ro 0 0\n");
    auto chooser = Make();
    EXPECT_EQ(chooser->size(), QSize(322, 384));
    EXPECT_EQ(chooser->SelectedFolder(), "/");
    EXPECT_TRUE(chooser->btnOk->isEnabled());

    chooser->SelectFolder(plain);
    chooser->btnOk->click();
    EXPECT_EQ(chooser->ChosenPath(), plain);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(fakes.Messages->Shown.empty());

    chooser->show();
    chooser->SelectFolder(disc + "/films");
    chooser->btnOk->click();
    EXPECT_TRUE(chooser->isVisible()); // stays open
    EXPECT_EQ(chooser->ChosenPath(), ""); // the earlier choice is gone too
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    EXPECT_EQ(fakes.Messages->Shown[0].Text, "Output folder cannot be located in CD-ROM.Please select another folder.");
    EXPECT_EQ(fakes.Messages->Shown[0].Caption, QApplication::applicationName());
    EXPECT_EQ(fakes.Messages->Shown[0].Icon, TMsgIcon::miInformation);
}

TEST_F(DirectoryTest, CancelClearsTheChoiceTheTitleBarKeepsIt)
{
    auto chooser = Make();
    chooser->SelectFolder(dir.path());
    chooser->btnOk->click();
    EXPECT_EQ(chooser->ChosenPath(), dir.path());
    chooser->show();
    chooser->close();
    EXPECT_EQ(chooser->ChosenPath(), dir.path());
    chooser->show();
    chooser->btnCancel->click();
    EXPECT_EQ(chooser->ChosenPath(), "");
}

// "Ok" is on for every folder: no rule of another system greys any of them.
TEST_F(DirectoryTest, OkIsOnForEveryFolder)
{
    const QString root = dir.filePath("tree");
    for (int i = 0; i < 6; ++i)
        QDir().mkpath(QStringLiteral("%1/a/%2/deeper").arg(root).arg(i));
    auto chooser = Make(root);
    chooser->stview_selectdir->expand(chooser->Model().IndexOf(root + "/a"));
    for (int i = 0; i < 6; ++i) {
        for (const QString& folder : {QStringLiteral("%1/a/%2").arg(root).arg(i), QStringLiteral("%1/a/%2/deeper").arg(root).arg(i)}) {
            chooser->SelectFolder(folder);
            EXPECT_TRUE(chooser->btnOk->isEnabled()) << folder.toStdString();
        }
    }
}

// The chooser opens at the folder it is given, or the nearest of its parents that exists.
TEST_F(DirectoryTest, OpensAtTheGivenFolderOrItsNearestExistingParent)
{
    const QString deep = dir.filePath("a/b/c");
    QDir().mkpath(deep);
    const struct {
        QString Given, Selected;
    } cases[] = {
        {deep, deep},
        {deep + "/", deep},
        {dir.filePath("a/b/gone/too"), dir.filePath("a/b")},
        {"/no such folder/at all", "/"},
        {QString(), "/"}, // the context's start
    };
    auto chooser = Make();
    for (const auto& c : cases) {
        chooser->FormShow(c.Given);
        EXPECT_EQ(chooser->SelectedFolder(), c.Selected) << c.Given.toStdString();
        EXPECT_EQ(chooser->edtPath->text(), c.Selected);
    }
}

// A typed path is chosen with Ok when it exists and refused when it does not; "New folder"
// makes the typed folder, or a "New folder" inside an existing one.
TEST_F(DirectoryTest, PathBoxAndNewFolder)
{
    const QString there = dir.filePath("there");
    QDir().mkpath(there);
    auto chooser = Make();
    chooser->edtPath->setText(there);
    chooser->btnOk->click();
    EXPECT_EQ(chooser->ChosenPath(), there);

    chooser->show();
    const QString missing = dir.filePath("made/by/typing");
    chooser->edtPath->setText(missing);
    chooser->btnOk->click();
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->ChosenPath(), "");
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    EXPECT_TRUE(fakes.Messages->Shown[0].Text.contains("does not exist")) << fakes.Messages->Shown[0].Text.toStdString();

    chooser->btnNewFolder->click();
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_EQ(chooser->SelectedFolder(), missing);
    for (const char* made : {"New folder", "New folder 2"}) {
        chooser->SelectFolder(there);
        chooser->btnNewFolder->click();
        EXPECT_EQ(chooser->SelectedFolder(), there + "/" + made);
        EXPECT_TRUE(QFileInfo(there + "/" + made).isDir());
    }
    chooser->btnOk->click();
    EXPECT_EQ(chooser->ChosenPath(), there + "/New folder 2");
}

TEST_F(DirectoryTest, FolderThatIsNotUtf8IsListedAndChosenWithItsBytes)
{
    const QByteArray root = QFile::encodeName(dir.path()) + "/tree";
    for (const QByteArray& folder : {root, root + "/d\xe9", root + "/d\xe9/in\xff", root + "/plain"})
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    auto chooser = Make(QString::fromUtf8(root));
    // Through the view, as the user sees it: the name shows with U+FFFD, and clicking it
    // chooses the real bytes.
    QTreeView& view = *chooser->stview_selectdir;
    const QAbstractItemModel& model = *view.model();
    QStringList shown;
    for (int row = 0; row < model.rowCount(view.rootIndex()); ++row)
        shown << model.index(row, 0, view.rootIndex()).data().toString();
    ASSERT_EQ(shown, (QStringList{QString::fromUtf8("d\xef\xbf\xbd"), "plain"}));
    const QModelIndex folder = model.index(0, 0, view.rootIndex());
    view.expand(folder);
    ASSERT_EQ(model.rowCount(folder), 1);
    view.setCurrentIndex(model.index(0, 0, folder));
    chooser->btnOk->click();
    EXPECT_EQ(FileNameBytes(chooser->ChosenPath()), root + "/d\xe9/in\xff");

    // A stored folder of such bytes is found and selected when shown again.
    chooser->show();
    chooser->SelectFolder(FileNameFromBytes(root + "/d\xe9"));
    EXPECT_EQ(FileNameBytes(chooser->SelectedFolder()), root + "/d\xe9");
    chooser->btnOk->click();
    EXPECT_EQ(FileNameBytes(chooser->ChosenPath()), root + "/d\xe9");
    std::filesystem::remove_all(root.toStdString());
}

} // namespace
