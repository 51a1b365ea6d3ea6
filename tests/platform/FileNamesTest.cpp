// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/FileNames.h"
#include "support/ByteNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

// Checks both directions for one byte string, and that the text shown is what Qt's own
// decoding shows (messages built by the engine reach the window through Qt's decoding).
void ExpectLossless(const QByteArray& bytes)
{
    const QString name = FileNameFromBytes(bytes);
    EXPECT_EQ(FileNameBytes(name), bytes) << bytes.toHex().toStdString();
    EXPECT_EQ(DisplayFileName(name), QFile::decodeName(bytes)) << bytes.toHex().toStdString();
    EXPECT_EQ(DisplayFileName(name), QString::fromUtf8(bytes)) << bytes.toHex().toStdString();
    EXPECT_EQ(HasEscapedBytes(name), QString::fromUtf8(bytes).toUtf8() != bytes) << bytes.toHex().toStdString();
}

void WriteFile(const QByteArray& path, const char* content = "x")
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.toHex().toStdString();
    ASSERT_EQ(::write(fd, content, std::strlen(content)), static_cast<ssize_t>(std::strlen(content)));
    ::close(fd);
}

} // namespace

TEST(FileNames, EveryByteAndRandomByteStringsRoundTrip)
{
    for (int byte = 0; byte < 256; ++byte)
        ExpectLossless(QByteArray(1, static_cast<char>(byte)));
    // Mostly bytes that start or continue UTF-8 sequences, so that valid, truncated,
    // overlong and surrogate sequences all occur.
    std::mt19937 random(12);
    const unsigned char pool[] = {'a', '/', '.', 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF,
                                  0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes;
        const int length = static_cast<int>(random() % 10);
        for (int j = 0; j < length; ++j)
            bytes += static_cast<char>(random() % 3 == 0 ? random() % 256 : pool[random() % sizeof pool]);
        ExpectLossless(bytes);
        if (HasFailure())
            break;
    }
}

TEST(FileNames, ValidUtf8DecodesAsTextAndEachOtherByteAsOneEscape)
{
    const struct {
        std::string Bytes;
        std::u16string Text;
    } cases[] = {
        {"Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5.mkv", u"Grüße 日.mkv"},
        {"\xf0\x9f\x8e\xac\xf0\x90\x82\x80", u"\U0001F3AC\U00010080"},      // pairs; the second's low half is U+DC80
        {"caf\xe9.wav", u"caf\xdce9.wav"},                               // a Latin-1 byte
        {"\xff\xfe.mp4", u"\xdcff\xdcfe.mp4"},
        {"\xe2\x82", u"\xdce2\xdc82"},                                   // a sequence cut short
        {"\xc0\xaf", u"\xdcc0\xdcaf"},                                   // overlong "/"
        {"\xed\xb2\x80", u"\xdced\xdcb2\xdc80"},                         // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"},               // above U+10FFFF
        {"\xf0\x90\x82\x80\xe9", u"\U00010080\xdce9"},                   // a pair, then an escape
    };
    for (const auto& c : cases) {
        const QString name = FileNameFromBytes(c.Bytes);
        EXPECT_EQ(name, QString::fromStdU16String(c.Text)) << c.Bytes;
        EXPECT_EQ(NativeFileName(name), c.Bytes);
    }
    // A lone surrogate no decoding made (typed text, say) is written as U+FFFD.
    EXPECT_EQ(FileNameBytes(QString(QChar(0xD800)) + u'a'), QByteArray("\xef\xbf\xbd" "a"));
    EXPECT_EQ(DisplayText("caf\xe9 -> x\xff"), "caf\xef\xbf\xbd -> x\xef\xbf\xbd");
    const char* argv[] = {"quobo", "caf\xe9.wav", "b.mov"};
    EXPECT_EQ(FileNamesOfArguments(3, const_cast<char**>(argv)),
              QStringList({FileNameFromBytes(std::string("caf\xe9.wav")), QStringLiteral("b.mov")}));
}

// Qt leaves names that are not UTF-8 out of its folder listings and re-encodes a QString
// lossily: the checks and listings here work on the bytes.
TEST(FileNames, FileSystemChecksAndListingsUseTheBytes)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const bytenames::TRemoveTree cleanup{root.toStdString()};
    ASSERT_EQ(::mkdir(root + "/d\xe9", 0755), 0);
    WriteFile(root + "/d\xe9/caf\xe9.wav", "four");
    WriteFile(root + "/d\xe9/caf\xe8.wav");
    WriteFile(root + "/\xff\xfe.mp4");
    WriteFile(root + "/plain.mp4");
    const QString folder = FileNameFromBytes(root + "/d\xe9");
    const QString file = FileNameFromBytes(root + "/d\xe9/caf\xe9.wav");

    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files).contains(DisplayFileName(FileNameFromBytes(QByteArray("\xff\xfe.mp4")))));
    EXPECT_FALSE(QFile::exists(file));

    EXPECT_EQ(FileKindOf(file), TFileKind::fkFile);
    EXPECT_EQ(FileKindOf(folder), TFileKind::fkFolder);
    EXPECT_EQ(FileKindOf(DisplayFileName(file)), TFileKind::fkMissing);
    EXPECT_EQ(FileKindOf(QStringLiteral("/dev/null")), TFileKind::fkOther);
    EXPECT_EQ(FileSizeOf(file), 4);
    EXPECT_EQ(FileSizeOf(folder), -1);

    QStringList entries = FolderEntries(folder);
    entries.sort();
    EXPECT_EQ(entries, QStringList({FileNameFromBytes(QByteArray("caf\xe8.wav")), FileNameFromBytes(QByteArray("caf\xe9.wav"))}));
    EXPECT_EQ(FilesUnder(dir.path()),
              QStringList({FileNameFromBytes(root + "/d\xe9/caf\xe8.wav"), file, FileNameFromBytes(root + "/plain.mp4"),
                           FileNameFromBytes(root + "/\xff\xfe.mp4")}));

    const QString made = FileNameFromBytes(root + "/out\xff/sub");
    EXPECT_TRUE(MakeFolderPath(made));
    struct stat info {};
    EXPECT_EQ(::stat(root + "/out\xff/sub", &info), 0);
    EXPECT_FALSE(MakeFolderPath(file)) << "a file is in the way";

    // Relative names are made absolute against the current folder, whose name keeps its bytes.
    const QString before = QDir::currentPath();
    ASSERT_EQ(::chdir(root + "/d\xe9"), 0);
    EXPECT_EQ(AbsoluteFileName(FileNameFromBytes(QByteArray("./x/../caf\xe9.wav"))), file);
    ASSERT_TRUE(QDir::setCurrent(before));
    EXPECT_EQ(AbsoluteFileName(QStringLiteral("/a//b/../c")), QStringLiteral("/a/c"));
}

namespace {

TEST(FileNames, HomeAndConfigFoldersComeFromTheVariablesBytes)
{
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const struct {
        const char* Home;
        const char* Config; // nullptr: unset
        QByteArray ExpectedHome;
        QByteArray ExpectedConfig;
    } cases[] = {
        {"/home/h\xe9/", nullptr, "/home/h\xe9", "/home/h\xe9/.config"},
        {"/home/a", "/cfg/\xff//", "/home/a", "/cfg/\xff"},
        {"/home/a", "relative", "/home/a", "/home/a/.config"}, // a relative one is ignored
        {"", "", "/", "/.config"},
    };
    for (const auto& c : cases) {
        qputenv("HOME", c.Home);
        if (c.Config)
            qputenv("XDG_CONFIG_HOME", c.Config);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(FileNameBytes(HomeFolder()), c.ExpectedHome) << c.Home;
        EXPECT_EQ(FileNameBytes(ConfigFolder()), c.ExpectedConfig) << c.Home;
    }
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace

namespace {

// The file manager gets the name's own bytes, percent-encoded.
TEST(FileNames, LocalFileUrlsEncodeTheNamesBytes)
{
    const struct {
        QByteArray Bytes;
        QByteArray Url;
    } cases[] = {
        {"/tmp/plain", "file:///tmp/plain"},
        {"/tmp/caf\xe9", "file:///tmp/caf%E9"},
        {"/tmp/caf\xc3\xa9", "file:///tmp/caf%C3%A9"},
        {"/tmp/a b#%?", "file:///tmp/a%20b%23%25%3F"},
    };
    for (const auto& c : cases) {
        const QUrl url = LocalFileUrl(FileNameFromBytes(c.Bytes));
        EXPECT_TRUE(url.isValid()) << c.Url.constData();
        EXPECT_EQ(url.toEncoded(), c.Url);
        EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()), c.Bytes);
    }
}

} // namespace

// A file replaced piece by piece: the old content stays whole until Commit, pieces past a block
// arrive in order, and a replacement left uncommitted leaves nothing behind.
TEST(FileNames, AReplacementWrittenInPiecesTakesThePlaceOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("list.json"));
    ASSERT_TRUE(ReplaceFileBytes(name, "old"));
    QByteArray expected;
    {
        TFileReplacement file(name);
        ASSERT_TRUE(file.Ok());
        for (int piece = 0; piece < 3000; ++piece) { // past several blocks
            const QByteArray text = QByteArray::number(piece) + QByteArray(40, 'x') + '\n';
            file.Write(text);
            expected += text;
        }
        QByteArray now;
        ASSERT_TRUE(ReadFileBytes(name, now));
        EXPECT_EQ(now, "old");
    } // dropped uncommitted
    QByteArray data;
    ASSERT_TRUE(ReadFileBytes(name, data));
    EXPECT_EQ(data, "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"list.json"}));

    TFileReplacement file(name);
    for (qsizetype at = 0; at < expected.size(); at += 1000)
        file.Write(expected.mid(at, 1000));
    ASSERT_TRUE(file.Commit());
    ASSERT_TRUE(ReadFileBytes(name, data));
    EXPECT_EQ(data, expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"list.json"}));

    // Nowhere to write: it fails at once and Commit says so.
    TFileReplacement nowhere(dir.filePath(QStringLiteral("no/such/folder/list.json")));
    EXPECT_FALSE(nowhere.Ok());
    nowhere.Write("x");
    EXPECT_FALSE(nowhere.Commit());
}
