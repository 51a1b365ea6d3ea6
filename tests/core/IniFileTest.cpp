// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "platform/FileNames.h"
#include "support/ByteNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("settings.ini"));

    void Write(const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read()
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndFirstWriteCreatesIt)
{
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("settings", "OutPutDir", "x"), "x");
    EXPECT_EQ(ini.ReadInteger("settings", "priority", 1), 1);
    EXPECT_FALSE(ini.SectionExists("settings"));
    EXPECT_TRUE(ini.WriteInteger("settings", "priority", 3));
    EXPECT_EQ(Read(), "[settings]\npriority=3\n");
    EXPECT_EQ(ini.ReadInteger("settings", "priority", 1), 3);
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase)
{
    Write("[Settings]\nPriority=2\nsnapOutPutDir=/tmp/a\n[formatInfo1]\nparaZoom=1\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("settings", "priority", 1), 2);
    EXPECT_EQ(ini.ReadString("SETTINGS", "SnapOutPutDir", ""), "/tmp/a");
    EXPECT_EQ(ini.ReadInteger("FORMATINFO1", "parazoom", 0), 1);
    // Writing through another spelling changes the stored key, not a new one.
    ASSERT_TRUE(ini.WriteInteger("settings", "PRIORITY", 0));
    EXPECT_EQ(Read(), "[Settings]\nPriority=0\nsnapOutPutDir=/tmp/a\n[formatInfo1]\nparaZoom=1\n");
}

TEST_F(IniFileTest, ValuesAreTrimmedAndLosePairOfQuotes)
{
    Write("[s]\n a =  spaced value  \nq=\"quoted \"\nsq='x'\nhalf=\"open\nhex=0x1F\nneg=-0x10\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("s", "a", ""), "spaced value");
    EXPECT_EQ(ini.ReadString("s", "q", ""), "quoted ");
    EXPECT_EQ(ini.ReadString("s", "sq", ""), "x");
    EXPECT_EQ(ini.ReadString("s", "half", ""), "\"open");
    EXPECT_EQ(ini.ReadInteger("s", "hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("s", "neg", 0), -16);
}

TEST_F(IniFileTest, BadNumbersGiveTheReadersDefault)
{
    Write("[s]\nv1=abc\nv2=12abc\nv3=\nv4=99999999999\nv5= 42 \n");
    TIniFile ini(path);
    for (const char* key : {"v1", "v2", "v3", "v4", "missing"})
        EXPECT_EQ(ini.ReadInteger("s", key, 7), 7) << key;
    EXPECT_EQ(ini.ReadInteger("s", "v5", 7), 42);
}

TEST_F(IniFileTest, WriteKeepsEveryOtherByte)
{
    const QByteArray before =
        "; a comment\r\n"
        "garbage line without equals\r\n"
        "[settings]\r\n"
        "OutPutDir = /old  \r\n"
        "\r\n"
        "[lstformat]\r\n"
        "0=1\r\n"
        "\xff\xfe binary junk\r\n"
        "[settings]\r\n"
        "OutPutDir=/second-section-is-ignored";
    Write(before);
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("settings", "OutPutDir", "/new"));
    QByteArray expected = before;
    expected.replace("OutPutDir = /old  ", "OutPutDir =/new");
    EXPECT_EQ(Read(), expected);

    // A new key lands after the section's last line, in the file's own line endings.
    ASSERT_TRUE(ini.WriteInteger("settings", "mute", 1));
    expected.replace("OutPutDir =/new\r\n", "OutPutDir =/new\r\nmute=1\r\n");
    EXPECT_EQ(Read(), expected);

    // A new section goes to the end; the unterminated last line gets its ending first.
    ASSERT_TRUE(ini.WriteString("formatInfo5", "para", "x"));
    expected += "\r\n[formatInfo5]\r\npara=x\r\n";
    EXPECT_EQ(Read(), expected);
    EXPECT_EQ(ini.ReadString("settings", "OutPutDir", ""), "/new");
}

TEST_F(IniFileTest, LineBreaksInValuesCannotSplitTheFile)
{
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("s", "k", "a\nb=c\r\n[x]"));
    EXPECT_EQ(ini.ReadSection("s"), QStringList{"k"});
    EXPECT_FALSE(ini.SectionExists("x"));
}

TEST_F(IniFileTest, UnreadableFileReadsDefaultsAndIsNeverReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    Write("[settings]\npriority=2\n");
    ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0), 0);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("settings", "priority", 1), 1);
    EXPECT_FALSE(ini.WriteInteger("settings", "priority", 3));
    chmod(path.toLocal8Bit().constData(), 0644);
    EXPECT_EQ(ini.ReadInteger("settings", "priority", 1), 2);
}

TEST_F(IniFileTest, DirectoryInPlaceOfFileIsHarmless)
{
    ASSERT_TRUE(QDir().mkpath(path));
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("settings", "priority", 1), 1);
    EXPECT_FALSE(ini.WriteInteger("settings", "priority", 3));
}

TEST_F(IniFileTest, ReadSectionListsFirstOfDuplicateKeys)
{
    Write("[s]\nb=1\nA=2\nB=3\n;c=4\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadSection("S"), (QStringList{"b", "A"}));
    EXPECT_EQ(ini.ReadInteger("s", "B", 0), 1);
    ASSERT_TRUE(ini.DeleteKey("s", "a"));
    EXPECT_FALSE(ini.ValueExists("s", "A"));
    EXPECT_EQ(Read(), "[s]\nb=1\nB=3\n;c=4\n");
}

TEST_F(IniFileTest, ByteOrderMarkAndEveryLineEndingAreRead)
{
    // Files written on Windows start with a byte-order mark; old Mac files end lines in CR.
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF[settings]\r\nOutPutDir=/a\r\n"),
                                    QByteArray("[settings]\rOutPutDir=/a\rmute=1"),
                                    QByteArray("\xEF\xBB\xBF[settings]\rOutPutDir=/a\n")}) {
        Write(bytes);
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("settings", "OutPutDir", "missing"), "/a") << bytes.toStdString();
        // A write changes the one value and keeps the mark and the line endings as they were.
        ASSERT_TRUE(ini.WriteString("settings", "OutPutDir", "/b"));
        QByteArray expected = bytes;
        expected.replace("OutPutDir=/a", "OutPutDir=/b");
        EXPECT_EQ(Read(), expected);
    }
}

TEST_F(IniFileTest, NamedPipeIsNeverOpened)
{
    // Opening a pipe nobody writes would block the reader for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("settings", "OutPutDir", "default"), "default");
    EXPECT_FALSE(ini.SectionExists("settings"));
    EXPECT_FALSE(ini.WriteString("settings", "OutPutDir", "/x"));
}

// Bytes of a file by its bytes' name (QFile would re-encode a name that is not UTF-8).
QByteArray ReadBytes(const QByteArray& name)
{
    QByteArray data;
    const int fd = ::open(name.constData(), O_RDONLY);
    EXPECT_GE(fd, 0) << name.toStdString();
    char buffer[4096];
    for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        data.append(buffer, got);
    if (fd >= 0)
        ::close(fd);
    return data;
}

TEST_F(IniFileTest, NamesAndValuesThatAreNotUtf8KeepTheirBytes)
{
    // A settings file in a folder whose name is Latin-1, holding a Latin-1 folder value.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/h\xe9";
    const bytenames::TRemoveTree cleanup{folder.toStdString()};
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray name = folder + "/s\xe9.ini";
    TIniFile ini(FileNameFromBytes(name));
    ASSERT_TRUE(ini.WriteString("settings", "OutPutDir", FileNameFromBytes(QByteArray("/tmp/d\xe9"))));
    ASSERT_TRUE(ini.WriteString("settings", "SnapOutPutDir", QString::fromUtf8("/tmp/s\xc3\xa9")));
    // The file has exactly the name given, and each value its own bytes: UTF-8 as UTF-8.
    const QByteArray written = "[settings]\nOutPutDir=/tmp/d\xe9\nSnapOutPutDir=/tmp/s\xc3\xa9\n";
    EXPECT_EQ(ReadBytes(name), written);

    // Read back, the values are the names that open those folders again.
    EXPECT_EQ(FileNameBytes(ini.ReadString("settings", "OutPutDir", "")), "/tmp/d\xe9");
    EXPECT_EQ(ini.ReadString("settings", "SnapOutPutDir", ""), QString::fromUtf8("/tmp/s\xc3\xa9"));
    // Writing a read value back, or another key, leaves the bytes as they were.
    ASSERT_TRUE(ini.WriteString("settings", "OutPutDir", ini.ReadString("settings", "OutPutDir", "")));
    ASSERT_TRUE(ini.WriteInteger("settings", "mute", 1));
    EXPECT_EQ(ReadBytes(name), written + "mute=1\n");
}

TEST_F(IniFileTest, ReplacementKeepsPermissionsAndFollowsLinks)
{
    Write("[settings]\nmute=0\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(TIniFile(link).WriteInteger("settings", "mute", 1));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(), "[settings]\nmute=1\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file stays behind";
}

} // namespace
