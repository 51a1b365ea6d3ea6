// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/Application.h"
#include "app/frmCover.h"
#include "core/GlobalObject.h"
#include "core/Settings.h"
#include "avlibs/FFmpegException.h"
#include "platform/FileNames.h"
#include "support/FakePlatform.h"
#include "support/ByteNames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A too-short value is refused and the previous one kept. For the settings path, "/ab" with 3
// characters is refused and "/abc" with 4 is taken. An empty string is refused for the format path
// and for the title. For VersionText the test only shows that it reads back empty after an empty
// set.
TEST(GlobalObjectTest, SettersKeepOldValueWhenTooShort)
{
    TGlobalObject g;
    g.SetSettingsIniPath("/a/b.ini");
    g.SetSettingsIniPath("/ab"); // 3 characters: refused
    EXPECT_EQ(g.SettingsIniPath(), "/a/b.ini");
    g.SetSettingsIniPath("/abc");
    EXPECT_EQ(g.SettingsIniPath(), "/abc");
    g.SetFormatIniPath("/f.ini");
    g.SetFormatIniPath("");
    EXPECT_EQ(g.FormatIniPath(), "/f.ini");
    g.SetProductTitle("T");
    g.SetProductTitle("");
    EXPECT_EQ(g.ProductTitle(), "T");
    g.SetVersionText("");
    EXPECT_EQ(g.VersionText(), "");
}

// ApplyProductEditions fills every product field from the folder pair. The ini names are joined
// straight onto the folders, so the folders must already end in "/", as "/opt/q/" does here.
TEST(GlobalObjectTest, MovToFlvEditionIsInEffect)
{
    TGlobalObject g;
    ApplyProductEditions(g, TAppFolders{"/opt/q/", "/opt/q/"});
    EXPECT_EQ(g.ProductTitle(), "Quobo MOV to FLV Converter");
    // The version text carries one space on each side. The window title in MainWindowTest is the
    // product title followed by this text.
    EXPECT_EQ(g.VersionText(), " ver 1.20 ");
    EXPECT_EQ(g.SettingsIniPath(), "/opt/q/quobomovflvconverter.ini");
    EXPECT_EQ(g.FormatIniPath(), "/opt/q/quobomovflvformat.ini");
    EXPECT_TRUE(g.HelpPageUrl().endsWith("/mov-to-flv-converter-help.htm"));
    EXPECT_TRUE(g.InstallerUrl().endsWith("/download/movflvconverter.exe"));
    EXPECT_EQ(g.WebSiteUrl(), QString::fromLatin1(kMakerHost) + "/");
}

TEST(GlobalObjectTest, InstalledProgramReadsShareAndWritesTheConfigFolder)
{
    // Only the installed layout gets a share/quobo folder holding the format file; the build
    // folder has nothing beside it.
    QTemporaryDir dir;
    // The old value is saved so it can be put back. Pointing XDG_CONFIG_HOME into the temporary
    // folder keeps the test out of the real user configuration.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    QDir().mkpath(dir.filePath("build"));
    QDir().mkpath(dir.filePath("usr/bin"));
    QDir().mkpath(dir.filePath("usr/share/quobo"));
    // Opening for writing creates an empty file; the temporary QFile closes it when the statement
    // ends.
    QFile(dir.filePath("usr/share/quobo/quobomovflvformat.ini")).open(QIODevice::WriteOnly);

    // A build folder keeps everything beside the program; an installed copy, even in a
    // folder it could write, never writes beside its binaries.
    const TAppFolders build = TAppFolders::ForProgram(dir.filePath("build"));
    EXPECT_EQ(build.SettingsDir, dir.filePath("build/"));
    EXPECT_EQ(build.DataDir, dir.filePath("build/"));
    const TAppFolders installed = TAppFolders::ForProgram(dir.filePath("usr/bin"));
    EXPECT_EQ(installed.DataDir, dir.filePath("usr/share/quobo/"));
    // Settings of an installed copy go to $XDG_CONFIG_HOME/quobo/. The next line shows that
    // ForProgram itself creates that folder.
    EXPECT_EQ(installed.SettingsDir, dir.filePath("config/quobo/"));
    EXPECT_TRUE(QDir(installed.SettingsDir).exists());
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(GlobalObjectTest, HomeThatIsNotUtf8GivesFoldersOfItsBytes)
{
    // The settings file of an installed program and the default output folder live under
    // $HOME, whose name need not be UTF-8.
    QTemporaryDir dir;
    // The last byte of this name is not valid UTF-8 on its own, so a trip through QString as UTF-8
    // would change it. The checks compare raw bytes from FileNameBytes.
    const QByteArray home = QFile::encodeName(dir.path()) + "/h\xe9";
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home);
    // With XDG_CONFIG_HOME unset, the config folder falls back to $HOME/.config. The expected
    // value below is built from the home bytes on that basis.
    qunsetenv("XDG_CONFIG_HOME");
    QDir().mkpath(dir.filePath("usr/bin"));
    QDir().mkpath(dir.filePath("usr/share/quobo"));
    QFile(dir.filePath("usr/share/quobo/quobomovflvformat.ini")).open(QIODevice::WriteOnly);
    const TAppFolders installed = TAppFolders::ForProgram(dir.filePath("usr/bin"));
    EXPECT_EQ(FileNameBytes(installed.SettingsDir), home + "/.config/quobo/");
    // FileKindOf shows that the settings folder was actually made on disk under its byte name, not
    // just computed.
    EXPECT_EQ(FileKindOf(installed.SettingsDir), TFileKind::fkFolder);
    // The default output folder is $HOME/videoconverter, again compared as bytes.
    EXPECT_EQ(FileNameBytes(settings::DefaultFolder()), home + "/videoconverter");
    qputenv("HOME", oldHome);
    // XDG_CONFIG_HOME is restored only when it had a value, because the test unset it above.
    if (!oldConfig.isEmpty())
        qputenv("XDG_CONFIG_HOME", oldConfig);
    // The home tree is removed through std::filesystem by its bytes; the QTemporaryDir then clears
    // what is left.
    std::filesystem::remove_all(home.toStdString());
}

TEST(GlobalObjectTest, ProgramFolderThatIsNotUtf8IsFoundByItsBytes)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path()) + "/p\xe9";
    // The cleanup object is declared before the ASSERTs, so it is already in scope whichever
    // assertion ends the test early.
    const bytenames::TRemoveTree cleanup{root.toStdString()};
    for (const char* sub : {"/build", "/usr/bin", "/usr/share/quobo"})
        ASSERT_TRUE(MakeFolderPath(FileNameFromBytes(root + sub)));
    // The format file gets one minimal ini section; its existence under usr/share/quobo is what
    // the installed layout is laid out around.
    ASSERT_TRUE(ReplaceFileBytes(FileNameFromBytes(root + "/usr/share/quobo/quobomovflvformat.ini"), "[formatInfo0]\n"));
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    const TAppFolders build = TAppFolders::ForProgram(FileNameFromBytes(root + "/build"));
    // Even when its path has bytes that are not UTF-8, a writable build folder keeps the settings
    // beside the program.
    EXPECT_EQ(FileNameBytes(build.SettingsDir), root + "/build/") << "a writable build folder keeps its settings";
    const TAppFolders installed = TAppFolders::ForProgram(FileNameFromBytes(root + "/usr/bin"));
    EXPECT_EQ(FileNameBytes(installed.DataDir), root + "/usr/share/quobo/");
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(GlobalObjectTest, VersionTextLayout)
{
    // After the dot come the second, third and fourth numbers, written one after another with no
    // separator. For example, (1, 2, 10, 4) gives "2", "10", "4", which makes "1.2104"; (3, 3, 0,
    // 0) gives "3.300". The result is padded with one space on each side.
    EXPECT_EQ(FormatFileVersion(3, 3, 0, 0), " 3.300 ");
    EXPECT_EQ(FormatFileVersion(1, 2, 10, 4), " 1.2104 ");
    EXPECT_EQ(TGlobalObject::GetFileVersionText(), " 1.200 ");
}

TEST(GlobalObjectTest, RightText)
{
    // RightText returns the last n characters, the whole string when n exceeds its length, and an
    // empty string for 0.
    EXPECT_EQ(TGlobalObject::RightText("abcdef", 2), "ef");
    EXPECT_EQ(TGlobalObject::RightText("ab", 5), "ab");
    EXPECT_EQ(TGlobalObject::RightText("ab", 0), "");
}

TEST(SettingsTest, VolumeOutsideRangeGives64)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("s.ini"));
    // The preview plays at the slider's volume: a first start is heard, at full volume.
    EXPECT_EQ(settings::ReadVolume(ini), 128);
    // The range 0..128 is inclusive: 0 and 128 are kept, while 200 and -1 become 64. A stored
    // value that is not a number ("x") reads as 128, the same as a missing key.
    for (const auto& [stored, expected] : {std::pair{"200", 64}, {"-1", 64}, {"128", 128}, {"0", 0}, {"x", 128}}) {
        ini.WriteString("settings", "volume", stored);
        EXPECT_EQ(settings::ReadVolume(ini), expected) << stored;
    }
}

TEST(SettingsTest, EmptyOrRelativeFolderMeansTheDefaultFolder)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("s.ini"));
    // Empty and relative values, including "./x/.." which only looks like a path, fall back to the
    // default folder. Only an absolute path is returned as stored.
    for (const auto& [stored, expected] : {std::pair{"", settings::DefaultFolder()}, {"out", settings::DefaultFolder()},
                                           {"./x/..", settings::DefaultFolder()}, {"/data/out", QString("/data/out")}}) {
        ini.WriteString("settings", "OutPutDir", stored);
        EXPECT_EQ(settings::ReadFolder(ini, "OutPutDir"), expected) << stored;
    }
    // A key that was never written also gives the default folder.
    EXPECT_EQ(settings::ReadFolder(ini, "SnapOutPutDir"), settings::DefaultFolder());
}

TEST(SettingsTest, FolderFallbackWarnsCreatesDefaultAndStoresIt)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME is pointed at the temporary folder so that the fallback folder is made there.
    qputenv("HOME", home.path().toLocal8Bit());
    TIniFile ini(home.filePath("s.ini"));
    TFakeMessageBoxes messages;

    // A folder under a regular file can never be created.
    QFile blocker(home.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString bad = home.filePath("file/out");
    // False means the requested folder could not be made and the fallback was used instead.
    // Exactly one warning is shown, the fallback folder is created, and its path is written under
    // settings/OutPutDir.
    EXPECT_FALSE(EnsureFolderOrFallback(ini, settings::kOutPutDir, bad, messages));
    ASSERT_EQ(messages.Shown.size(), 1u);
    const QString fallback = home.path() + "/videoconverter";
    EXPECT_EQ(messages.Shown[0].Text,
              "Cannot create output directory:" + bad + ".It will create default directory " + fallback + "!");
    EXPECT_EQ(messages.Shown[0].Caption, "Warning");
    EXPECT_TRUE(QDir(fallback).exists());
    EXPECT_EQ(ini.ReadString("settings", "OutPutDir", ""), fallback);

    // A missing folder that can be made is made, with its parents, and nothing is asked.
    EXPECT_TRUE(EnsureFolderOrFallback(ini, settings::kOutPutDir, home.filePath("a/b/c"), messages));
    EXPECT_TRUE(QDir(home.filePath("a/b/c")).exists());
    EXPECT_EQ(messages.Shown.size(), 1u);
    qputenv("HOME", oldHome);
}

TEST(ExceptionHandlerTest, MessageGetsFullStop)
{
    // A full stop is added only when the last character sorts after "."; "e" does, while "." and
    // "!" do not. An empty message stays empty.
    EXPECT_EQ(ExceptionMessageText("Cannot open file"), "Cannot open file.");
    EXPECT_EQ(ExceptionMessageText("Done."), "Done.");
    EXPECT_EQ(ExceptionMessageText("Really!"), "Really!"); // "!" sorts before "."
    EXPECT_EQ(ExceptionMessageText(""), "");
}

// FFmpegException messages are shown with a warning icon and anything else with an error icon.
// Both pass through ExceptionMessageText and use the caption handed to Handle.
TEST(ExceptionHandlerTest, EngineErrorsWarnOthersShowError)
{
    auto messages = std::make_shared<TFakeMessageBoxes>();
    TExceptionHandler handler(messages);
    handler.Handle(std::make_exception_ptr(FFmpegException("Cannot open input file")), nullptr, "Title");
    handler.Handle(std::make_exception_ptr(std::runtime_error("bad value")), nullptr, "Title");
    ASSERT_EQ(messages->Shown.size(), 2u);
    EXPECT_EQ(messages->Shown[0].Text, "Cannot open input file.");
    EXPECT_EQ(messages->Shown[0].Icon, TMsgIcon::miWarning);
    EXPECT_EQ(messages->Shown[0].Caption, "Title");
    EXPECT_EQ(messages->Shown[1].Text, "bad value.");
    EXPECT_EQ(messages->Shown[1].Icon, TMsgIcon::miError);
}

// Each picture has its own size, so the size tells which file was loaded. With no skin folder, the
// built-in picture is 399 by 239. skin/videocover.jpg is used when present, and
// skin/movflvcover.jpg is preferred over it.
TEST(SplashTest, SecondPictureWinsAndBuiltInIsTheFallback)
{
    QTemporaryDir dir;
    EXPECT_EQ(TfrmCover(dir.path()).Picture().size(), QSize(399, 239));
    ASSERT_TRUE(QDir(dir.path()).mkpath("skin"));
    QImage first(10, 20, QImage::Format_RGB32);
    first.fill(Qt::red);
    ASSERT_TRUE(first.save(dir.filePath("skin/videocover.jpg"), "JPG"));
    EXPECT_EQ(TfrmCover(dir.path()).Picture().size(), QSize(10, 20));
    QImage second(30, 40, QImage::Format_RGB32);
    second.fill(Qt::blue);
    ASSERT_TRUE(second.save(dir.filePath("skin/movflvcover.jpg"), "JPG"));
    EXPECT_EQ(TfrmCover(dir.path()).Picture().size(), QSize(30, 40));
}

} // namespace
