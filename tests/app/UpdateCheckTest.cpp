// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/UpdateCheck.h"
#include "platform/FileNames.h"
#include "support/LoopbackHttpServer.h"
#include "support/ByteNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds an update file in the shape the check reads: a root element (default "XMLPackage")
// holding a row count, the announced version, then one row element per text. For example, version
// "3.4" with rows {"first", "second"} gives count 2, row0 and row1, and row1's url ends in "/1".
QByteArray UpdateFile(const QString& version, const QStringList& rows, const QString& root = QStringLiteral("XMLPackage"))
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<%1>\n  <count number=\"%2\"/>\n  <videoversion number=\"%3\"/>\n")
                      .arg(root)
                      .arg(rows.size())
                      .arg(version);
    // Rows are numbered from zero, and each row's url is built from that same index, so a test can
    // predict any row's url.
    for (int n = 0; n < rows.size(); ++n)
        xml += QStringLiteral("  <row%1 info=\"%2\" url=\"https://example.org/%1\"/>\n").arg(n).arg(rows[n]);
    xml += QStringLiteral("</%1>\n").arg(root);
    return xml.toUtf8();
}

// Opening WriteOnly truncates an existing file, so the bytes become the whole file. ASSERT_TRUE
// inside this void helper ends only the helper, not the calling test.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reduces adverts to their texts so that a whole list can be compared with a QStringList in one
// EXPECT_EQ.
QStringList Texts(const TAdvertList& adverts)
{
    QStringList texts;
    for (const TAdvert& advert : adverts)
        texts << advert.Text;
    return texts;
}

// Each test gets a fresh temporary folder and loopback server. The callbacks installed by Run
// record what the check asks, logs and reports, while `answer` decides its reply to the upgrade
// question.
class UpdateCheckTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Members are constructed in declaration order, so folder already exists when this initializer
    // reads its path. A test may point configFolder elsewhere before calling Run.
    QString configFolder = folder.path(); // where the check keeps its files
    TLoopbackHttpServer server;
    // Each version the check offered for upgrade, in the order it was asked.
    QStringList asked;
    QStringList logged;
    bool answer = false;
    // Counts OnFinished calls; a check that ends on a Yes leaves it at zero.
    int finished = 0;

    // The callbacks are set before Start so that nothing the check reports goes unrecorded. The
    // check is returned once Done so tests can read its results. The default own version " 3.300 "
    // keeps its spaces, matching the comparisons tested in VersionsCompareAsDecimalNumbers.
    std::unique_ptr<TUpdateCheck> Run(const QString& ownVersion = QStringLiteral(" 3.300 "), int timeoutMs = 5000,
                                      qint64 maxBytes = update::kMaxDownloadBytes)
    {
        auto check = std::make_unique<TUpdateCheck>(TUpdateConfig{server.Url(), configFolder, ownVersion, timeoutMs, maxBytes});
        check->AskUpgrade = [this](const QString& version) {
            asked << version;
            return answer;
        };
        check->OnFinished = [this](const TAdvertList&) { ++finished; };
        check->Log = [this](const QString& line) { logged << line; };
        check->Start();
        // EXPECT rather than ASSERT, because ASSERT_* cannot be used in a function that returns a
        // value. A check that never finishes is reported, and the check is still returned.
        EXPECT_TRUE(WaitForEvents([&] { return check->Done(); }));
        return check;
    }
    // quobo.xml is the kept copy. These tests also check for quobonet.xml, which appears after a
    // download the check accepted.
    QString Kept() const { return folder.filePath("quobo.xml"); }
};

TEST(XmlValueTest, ReadsAlongThePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("u.xml");
    // Both row1 elements share one name, so the lookup must pick between them; the count element
    // carries text as well as an attribute.
    WriteFile(path, "<XMLPackage><count number=\"2\">text</count><row1 info=\"a\"/><row1 info=\"b\"/></XMLPackage>");
    EXPECT_EQ(ReadXmlValue(path, "XMLPackage.count", "number"), "2");
    EXPECT_EQ(ReadXmlValue(path, "XMLPackage.count", "  "), "text");      // blank attribute: the text
    EXPECT_EQ(ReadXmlValue(path, "XMLPackage.row1", "info"), "a");         // the first of that name
    EXPECT_EQ(ReadXmlValue(path, "XMLPackage.row2", "info"), "");          // missing element
    EXPECT_EQ(ReadXmlValue(path, "xmlpackage.count", "number"), "");       // names compared exactly
    // A missing file and truncated XML both give "error" rather than an empty string. That lets
    // callers tell a failed read from an absent element.
    EXPECT_EQ(ReadXmlValue(dir.filePath("none.xml"), "XMLPackage.count", "number"), "error");
    WriteFile(path, "<XMLPackage><count");
    EXPECT_EQ(ReadXmlValue(path, "XMLPackage.count", "number"), "error");
}

// Versions are trimmed and compared as single decimal numbers, not part by part. So "3.30" and
// "3.3" both equal " 3.300 " and are not newer, while " 1.21 " is 1.21 against 1.2 and is newer.
TEST(XmlValueTest, VersionsCompareAsDecimalNumbers)
{
    EXPECT_EQ(update::IsNewerVersion("3.4", " 3.300 "), true);
    EXPECT_EQ(update::IsNewerVersion("3.3", " 3.300 "), false);
    EXPECT_EQ(update::IsNewerVersion("3.30", " 3.300 "), false);
    EXPECT_EQ(update::IsNewerVersion(" 1.21 ", " 1.200 "), true);
    // A string that does not parse gives nullopt, not false, so the caller can tell "not newer"
    // from "unreadable".
    EXPECT_EQ(update::IsNewerVersion("3,4", " 3.300 "), std::nullopt); // "." is the decimal point
    EXPECT_EQ(update::IsNewerVersion("error", " 3.300 "), std::nullopt);
}

TEST_F(UpdateCheckTest, NewerVersionAsksAndNoKeepsTheFreshList)
{
    server.Body = UpdateFile("3.4", {"first", "second"});
    const auto check = Run();
    // The announced version reaches AskUpgrade exactly once, with the text as it appears in the
    // file.
    EXPECT_EQ(asked, QStringList{"3.4"});
    EXPECT_EQ(check->AnnouncedVersion(), "3.4");
    // No: the check goes on, keeps a copy and builds the list from the fresh file.
    EXPECT_EQ(server.Requests, 2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Texts(check->Adverts()), (QStringList{"first", "second"}));
    // Row 1's url is the one UpdateFile derived from index 1, so each row's url stays paired with
    // its own text.
    EXPECT_EQ(check->Adverts()[1].Url, "https://example.org/1");
    EXPECT_TRUE(QFile::exists(Kept()));
    EXPECT_TRUE(QFile::exists(folder.filePath("quobonet.xml")));
}

TEST_F(UpdateCheckTest, AFolderWhoseNameIsNotUtf8KeepsTheFilesUnderItsBytes)
{
    // The folder name is made of raw bytes that do not form valid UTF-8 on their own.
    const QByteArray bytes = QFile::encodeName(folder.path()) + "/u\xe9";
    const bytenames::TRemoveTree cleanup{bytes.toStdString()};
    ASSERT_EQ(::mkdir(bytes.constData(), 0700), 0);
    // The check receives the folder only as a QString. The assertions below use ::access on the
    // raw byte path, so the files must land under those exact bytes, not under a re-encoded name.
    configFolder = FileNameFromBytes(bytes);
    server.Body = UpdateFile("3.3", {"kept"});
    const auto check = Run();
    EXPECT_EQ(Texts(check->Adverts()), QStringList{"kept"});
    for (const char* name : {"/quobo.xml", "/quobonet.xml"})
        EXPECT_EQ(::access((bytes + name).constData(), R_OK), 0) << name;
    // The next check without the network reads the copy kept there.
    server.Status = 500;
    // A new check is built here, so with the server failing, the list can come only from the file
    // left in the byte-named folder.
    EXPECT_EQ(Texts(Run()->Adverts()), QStringList{"kept"});
}

// Versions that are equal, equal after trailing zeros, older or not a number raise no question,
// and the file's rows still become the list.
TEST_F(UpdateCheckTest, EqualOrOlderVersionAsksNothing)
{
    for (const QString version : {"3.3", "3.30", "3.2", ""}) {
        server.Body = UpdateFile(version, {"only"});
        // The fixture persists through the loop, so the record from the previous version is
        // cleared first.
        asked.clear();
        const auto check = Run();
        EXPECT_TRUE(asked.isEmpty()) << version.toStdString();
        EXPECT_EQ(Texts(check->Adverts()), QStringList{"only"});
    }
}

// With the answer Yes, the check stops after the first fetch: there is no second request and
// OnFinished is never called. Code waiting on OnFinished after a Yes would wait forever.
TEST_F(UpdateCheckTest, YesEndsTheCheck)
{
    server.Body = UpdateFile("9.0", {"first"});
    answer = true;
    const auto check = Run();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(server.Requests, 1);
    EXPECT_EQ(finished, 0);
}

// An answer that is not the update file (a network's sign-in page, well-formed or not) is
// logged and never replaces the kept copy, whichever of the two fetches gets it.
TEST_F(UpdateCheckTest, AnotherPageNeverReplacesTheKeptCopy)
{
    const QByteArray page = "<html><body><p>Sign in to use this network</p></body></html>";
    const QByteArray kept = UpdateFile("1.0", {"kept"});
    // The cases cover a sign-in page at once; a file with the right shape but a different root,
    // which is rejected even though it announces 9.0; and a good fresh file followed by a page on
    // the second fetch, which still yields the fresh rows with nothing logged.
    const struct {
        const char* Name;
        std::deque<QByteArray> Bodies; // the fresh fetch's answer, then the kept copy's
        QStringList Texts;
        int Logged;
    } cases[] = {
        {"page at once", {page, page}, {"kept"}, 1},
        {"another root", {UpdateFile("9.0", {"x"}, "Package"), page}, {"kept"}, 1},
        {"page on the second fetch", {UpdateFile("1.0", {"fresh"}), page}, {"fresh"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The kept copy is rewritten before each case, so any case that replaced it fails the byte
        // comparison at the end.
        WriteFile(Kept(), kept);
        // Bodies are served in order, one per request.
        server.NextBodies = c.Bodies;
        logged.clear();
        const auto check = Run();
        EXPECT_EQ(Texts(check->Adverts()), c.Texts);
        EXPECT_EQ(logged.size(), c.Logged) << logged.join('|').toStdString();
        QFile file(Kept());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Comparing the exact bytes shows that the kept file was neither replaced nor rewritten
        // with the same content in a different form.
        EXPECT_EQ(file.readAll(), kept);
    }
}

// A server that sends a byte now and then never trips the read time-out; the total one ends
// the check with the kept copy.
TEST_F(UpdateCheckTest, ADrippingServerEndsAtTheTotalTimeOut)
{
    // The kept copy is what the check must fall back to once the total limit ends the download.
    WriteFile(Kept(), UpdateFile("1.0", {"kept"}));
    server.Mode = TLoopbackHttpServer::TMode::Drip;
    // One byte every 100 ms stays under the 400 ms read time-out, so that timer never fires. Only
    // the 1500 ms total limit, the last config value, can end the download.
    server.DripMs = 100;
    server.Body = UpdateFile("1.0", {"a row long enough to take many seconds at a byte a tick"});
    auto check = std::make_unique<TUpdateCheck>(TUpdateConfig{server.Url(), configFolder, " 3.300 ", 400,
                                                              update::kMaxDownloadBytes, 1500});
    check->Start();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitForEvents([&] { return check->Done(); }, 15000));
    // The 6000 ms bound leaves slack for slow machines, but it is far below the time the whole
    // dripped body would take.
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_EQ(Texts(check->Adverts()), QStringList{"kept"});
}

// When a limit passes, the connection ends with the download: a server that accepts and never
// answers, or one that keeps dripping, is not left holding an open socket.
TEST_F(UpdateCheckTest, ATimeOutClosesTheConnection)
{
    const struct {
        const char* Name;
        TLoopbackHttpServer::TMode Mode;
        const char* Scheme;
    } cases[] = {
        {"never answers: the read time-out", TLoopbackHttpServer::TMode::Silent, "http"},
        {"drips: the total time-out", TLoopbackHttpServer::TMode::Drip, "http"},
        // The maker's address is https: the server never answers the secure handshake.
        {"never answers the handshake", TLoopbackHttpServer::TMode::Silent, "https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own server, so Connections and Closed count only that case's sockets.
        TLoopbackHttpServer quiet;
        quiet.Mode = c.Mode;
        quiet.DripMs = 50;
        // At one byte every 50 ms, 4096 bytes would take about 205 seconds, far beyond the 1200 ms
        // total limit.
        quiet.Body = QByteArray(4096, 'x');
        TUpdateCheck check(TUpdateConfig{quiet.Url(update::kRemotePath, QString::fromLatin1(c.Scheme)), configFolder, " 3.300 ", 300, update::kMaxDownloadBytes, 1200});
        check.Start();
        ASSERT_TRUE(WaitForEvents([&] { return check.Done(); }, 15000));
        // At least one connection shows that the check reached the server before its limit passed.
        EXPECT_GE(quiet.Connections, 1);
        // The check object lives on (the main window keeps it): the socket must close anyway.
        EXPECT_TRUE(WaitForEvents([&] { return quiet.Closed == quiet.Connections; }, 10000))
            << quiet.Closed << " of " << quiet.Connections << " connections closed";
    }
}

// A server that fails in any way leaves the kept copy or, without one, the built-in list.
TEST_F(UpdateCheckTest, FailedDownloadFallsBack)
{
    struct TCase {
        const char* Name;
        TLoopbackHttpServer::TMode Mode;
        int Status;
        QByteArray Body;
    };
    // 10 << 20 is 10,485,760 bytes. The cases rely on this being over the download cap, once
    // announced through the size and once only as bytes arrive.
    const QByteArray huge(10 << 20, 'x');
    const TCase cases[] = {
        {"never answers", TLoopbackHttpServer::TMode::Silent, 200, {}},
        {"HTTP error", TLoopbackHttpServer::TMode::Serve, 404, UpdateFile("9.0", {"not found page"})},
        {"10 MiB with its size", TLoopbackHttpServer::TMode::Serve, 200, huge},
        {"10 MiB without its size", TLoopbackHttpServer::TMode::ServeUnsized, 200, huge},
    };
    for (const TCase& c : cases) {
        // Each failure runs twice, without and with a kept copy, since the two fallbacks differ.
        for (const bool kept : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (kept ? ", kept copy" : ", no copy"));
            // Both files are removed so that nothing from the previous round can satisfy this one.
            QFile::remove(Kept());
            QFile::remove(folder.filePath("quobonet.xml"));
            if (kept)
                WriteFile(Kept(), UpdateFile("9.0", {"kept one", "kept two"}));
            server.Mode = c.Mode;
            server.Status = c.Status;
            server.Body = c.Body;
            asked.clear();
            QElapsedTimer clock;
            clock.start();
            // The 400 ms read time-out ends the silent case quickly; the 10 s bound catches a
            // check that waits much longer.
            const auto check = Run(QStringLiteral(" 3.300 "), 400);
            EXPECT_LT(clock.elapsed(), 10000);
            EXPECT_TRUE(asked.isEmpty()); // the kept copy never asks
            EXPECT_FALSE(QFile::exists(folder.filePath("quobonet.xml")));
            if (kept) {
                EXPECT_EQ(Texts(check->Adverts()), (QStringList{"kept one", "kept two"}));
                // With the download failed, the announced version comes from the kept copy.
                EXPECT_EQ(check->AnnouncedVersion(), "9.0");
            } else {
                // Without a kept copy, the list is the built-in one, which has seven entries.
                EXPECT_EQ(check->Adverts().size(), 7u);
                EXPECT_EQ(Texts(check->Adverts()), Texts(update::BuiltInAdverts()));
            }
        }
    }
}

TEST_F(UpdateCheckTest, MalformedFileIsLoggedAndIgnored)
{
    // The cases are a count that is not an integer, a version that is not a number, and a
    // truncated HTML page. Each must be logged once and then ignored.
    const QByteArray broken[] = {
        "<XMLPackage><count number=\"two\"/><videoversion number=\"9.0\"/></XMLPackage>",
        "<XMLPackage><count number=\"1\"/><videoversion number=\"new\"/></XMLPackage>",
        "<html><body>Service unavailable",
    };
    WriteFile(Kept(), UpdateFile("1.0", {"kept"}));
    for (const QByteArray& body : broken) {
        SCOPED_TRACE(body.toStdString());
        server.Body = body;
        logged.clear();
        const auto check = Run();
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(logged.size(), 1);
        // A single request shows that the check never moved on to keep the broken file.
        EXPECT_EQ(server.Requests, 1) << "a broken file is not kept";
        // The server persists across the loop, so its request count is reset for the next body.
        server.Requests = 0;
        EXPECT_EQ(Texts(check->Adverts()), QStringList{"kept"});
    }
}

TEST_F(UpdateCheckTest, CountIsBounded)
{
    QByteArray body = UpdateFile("1.0", {"a"});
    // This relies on UpdateFile writing count number="1" for a single row. The replacement sets
    // the count to the largest 32-bit signed value.
    body.replace("count number=\"1\"", "count number=\"2147483647\"");
    server.Body = body;
    const auto check = Run();
    // The list is capped at kMaxAdvertRows rather than taken from the count. Rows absent from the
    // file still take a slot, with empty text.
    ASSERT_EQ(check->Adverts().size(), size_t(update::kMaxAdvertRows));
    EXPECT_EQ(check->Adverts()[0].Text, "a");
    EXPECT_EQ(check->Adverts()[1].Text, "");
}

TEST_F(UpdateCheckTest, NoAddressGivesTheBuiltInList)
{
    // No address: the check has nothing to fetch, and only the folder and own version matter.
    TUpdateCheck check(TUpdateConfig{QUrl(), folder.path(), " 1.200 "});
    check.Start();
    // Done is true right after Start, with no events pumped, so this path finishes synchronously.
    EXPECT_TRUE(check.Done());
    EXPECT_EQ(check.Adverts().size(), 7u);
    // An empty folder shows that the built-in list is never written out as a kept copy.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace
