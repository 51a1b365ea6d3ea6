// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/ListStore.h"

#include "platform/FileNames.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file and an
// empty one compare alike.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT_TRUE can only return from this helper, so a failed open is reported but the calling
// test goes on. Truncate drops the previous case's content when a shorter one is written over it.
void Put(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// A row with every field away from its default; names with bytes that are not UTF-8.
TStoredRow EditedRow()
{
    TStoredRow row;
    TlvFilesRecord& r = row.Record;
    // Mixes a byte that is not valid UTF-8 with valid UTF-8 sequences, so only a store that keeps
    // the raw bytes gives this name back unchanged.
    r.SourceFile = FileNameFromBytes(QByteArray("/media/clips/f\xe9te \xc3\xa9t\xc3\xa9.mov"));
    r.TrimStart = 1'234'567;
    // 9,007,199,254 is more than 4,294,967,296, so any 32-bit step between saving and loading
    // would change it.
    r.TrimLength = 9'007'199'254; // past 32 bits
    r.ZoomMode = QStringLiteral("pan");
    r.CropTop = 4, r.CropLeft = 6, r.CropBottom = 8, r.CropRight = 10;
    r.CropTopShown = 2, r.CropLeftShown = 3, r.CropBottomShown = 4, r.CropRightShown = 5;
    // A newline, double quotes and characters outside ASCII all need escaping in JSON, so a writer
    // that skips escaping breaks this text or the file.
    r.WatermarkText = QStringLiteral("Line one\n\"two\" \u00e9\u4e2d");
    r.WatermarkFont = QFont(QStringLiteral("DejaVu Serif"), 17, QFont::Bold, true);
    r.WatermarkColor = QColor(12, 34, 56, 78);
    r.TextX = -15, r.TextY = 22, r.TextHorzPos = 40, r.TextVertPos = 60;
    r.WatermarkImage = FileNameFromBytes(QByteArray("/pics/logo\xff.png"));
    r.ImageX = 7, r.ImageY = -9, r.ImageHorzPos = 80, r.ImageVertPos = 90;
    r.ImageAlpha = 200;
    r.TransparentStyle = 2;
    r.Brightness = 300, r.Contrast = -40, r.Saturation = 100, r.Exposure = -200;
    r.ProcessText = true;
    r.ProcessImage = true;
    row.Checked = false;
    row.Length = QStringLiteral("00:01:02");
    row.TrimmedLength = QStringLiteral("9007");
    row.Outcome = TRowOutcome::roFailed;
    row.FailReason = QStringLiteral("Cannot open the encoder");
    row.Source.Duration = 62'345'678;
    row.Source.VideoStreams = 2;
    row.Source.AudioStreams = 3;
    row.Source.VideoBitRate = 4'500'000;
    // 30000/1001 has no short decimal form; the Source field prints it with 17 significant digits,
    // so the loaded value must match to the last bit.
    row.Source.FrameRate = 30000.0 / 1001;
    row.Source.SampleRate = 48000;
    row.Source.Channels = 6;
    return row;
}

// Each field of a kept row as text, to compare one by one.
struct TField {
    const char* Name;
    std::function<QString(const TStoredRow&)> Text;
};

// Compares file names by their raw bytes as hex, so two names that differ only in bytes that are
// not UTF-8 still compare unequal.
QString Hex(const QString& name) { return QString::fromLatin1(FileNameBytes(name).toHex()); }

const std::vector<TField>& Fields()
{
    // Built once on first call; some entries join related members into one string, so a mismatch
    // is reported under the group's name.
    static const std::vector<TField> fields = {
        {"SourceFile", [](const TStoredRow& s) { return Hex(s.Record.SourceFile); }},
        {"Checked", [](const TStoredRow& s) { return QString::number(s.Checked); }},
        {"Length", [](const TStoredRow& s) { return s.Length; }},
        {"TrimmedLength", [](const TStoredRow& s) { return s.TrimmedLength; }},
        {"Outcome", [](const TStoredRow& s) { return QString::number(int(s.Outcome)); }},
        {"FailReason", [](const TStoredRow& s) { return s.FailReason; }},
        {"TrimStart", [](const TStoredRow& s) { return QString::number(s.Record.TrimStart); }},
        {"TrimLength", [](const TStoredRow& s) { return QString::number(s.Record.TrimLength); }},
        {"ZoomMode", [](const TStoredRow& s) { return s.Record.ZoomMode; }},
        {"Crop", [](const TStoredRow& s) {
             const TlvFilesRecord& r = s.Record;
             return QStringLiteral("%1 %2 %3 %4").arg(r.CropTop).arg(r.CropLeft).arg(r.CropBottom).arg(r.CropRight);
         }},
        {"CropShown", [](const TStoredRow& s) {
             const TlvFilesRecord& r = s.Record;
             return QStringLiteral("%1 %2 %3 %4")
                 .arg(r.CropTopShown).arg(r.CropLeftShown).arg(r.CropBottomShown).arg(r.CropRightShown);
         }},
        {"WatermarkText", [](const TStoredRow& s) { return s.Record.WatermarkText; }},
        {"WatermarkFont", [](const TStoredRow& s) { return s.Record.WatermarkFont.toString(); }},
        {"WatermarkColor", [](const TStoredRow& s) { return s.Record.WatermarkColor.name(QColor::HexArgb); }},
        {"TextPlace", [](const TStoredRow& s) {
             const TlvFilesRecord& r = s.Record;
             return QStringLiteral("%1 %2 %3 %4").arg(r.TextX).arg(r.TextY).arg(r.TextHorzPos).arg(r.TextVertPos);
         }},
        {"WatermarkImage", [](const TStoredRow& s) { return Hex(s.Record.WatermarkImage); }},
        {"ImagePlace", [](const TStoredRow& s) {
             const TlvFilesRecord& r = s.Record;
             return QStringLiteral("%1 %2 %3 %4").arg(r.ImageX).arg(r.ImageY).arg(r.ImageHorzPos).arg(r.ImageVertPos);
         }},
        {"ImageAlpha", [](const TStoredRow& s) { return QString::number(s.Record.ImageAlpha); }},
        {"TransparentStyle", [](const TStoredRow& s) { return QString::number(s.Record.TransparentStyle); }},
        {"Effects", [](const TStoredRow& s) {
             const TlvFilesRecord& r = s.Record;
             return QStringLiteral("%1 %2 %3 %4").arg(r.Brightness).arg(r.Contrast).arg(r.Saturation).arg(r.Exposure);
         }},
        {"ProcessText", [](const TStoredRow& s) { return QString::number(s.Record.ProcessText); }},
        {"ProcessImage", [](const TStoredRow& s) { return QString::number(s.Record.ProcessImage); }},
        {"Source", [](const TStoredRow& s) {
             const TSourceFacts& f = s.Source;
             return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg(f.Duration).arg(f.VideoStreams).arg(f.AudioStreams).arg(f.VideoBitRate)
                 .arg(f.FrameRate, 0, 'g', 17).arg(f.SampleRate).arg(f.Channels);
         }},
    };
    return fields;
}

// Each test gets a fresh temporary folder, removed with the fixture, so no list carries over
// between tests.
class ListStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path() const { return dir.filePath("quobomovflvconverter-list.json"); }
};

TEST_F(ListStoreTest, KeptBesideTheSettingsFile)
{
    // The list takes the settings file's folder and base name, with "-list.json" in place of
    // ".ini".
    EXPECT_EQ(TListStore::PathBeside("/home/u/.config/quobo/quobomovflvconverter.ini"),
              "/home/u/.config/quobo/quobomovflvconverter-list.json");
}

TEST_F(ListStoreTest, EveryFieldOfAnEditedRowComesBack)
{
    const TStoredRow edited = EditedRow();
    TStoredRow done;
    // A second row that is mostly default, so row order and the roDone outcome are checked beside
    // the edited row.
    done.Record.SourceFile = QStringLiteral("/media/b.mov");
    done.Record.ZoomMode = QStringLiteral("lbox");
    done.Outcome = TRowOutcome::roDone;
    ASSERT_TRUE(TListStore(Path()).Save({edited, done}));

    // A separate store instance loads what the first one saved, so the round trip goes through the
    // file and not through anything kept in the object.
    TListStore store(Path());
    const std::vector<TStoredRow> rows = store.Load();
    EXPECT_TRUE(store.Warning().isEmpty()) << store.Warning().toStdString();
    ASSERT_EQ(rows.size(), 2u);
    const TStoredRow defaults;
    for (const TField& field : Fields()) {
        // The edited value differs from the default, so a field that is not kept shows.
        if (std::string(field.Name) != "Outcome" && std::string(field.Name) != "Checked") {
            // Skipped for Outcome and Checked; for every other field the edited value must differ
            // from the default, or a field the store drops would still compare equal after
            // loading.
            EXPECT_NE(field.Text(edited), field.Text(defaults)) << field.Name;
        }
        EXPECT_EQ(field.Text(rows[0]), field.Text(edited)) << field.Name;
        EXPECT_EQ(field.Text(rows[1]), field.Text(done)) << field.Name;
    }
}

TEST_F(ListStoreTest, UnusableFilesGiveAnEmptyListAndSayWhy)
{
    // Encode gives the bytes without writing a file, so the cases below can cut them at chosen
    // points.
    const QByteArray good = TListStore::Encode({EditedRow(), EditedRow()});
    const struct {
        const char* Name;
        QByteArray Content;
    } cases[] = {
        {"empty", ""},
        {"blank", "  \n\n"},
        {"truncated", good.left(good.size() / 2)},
        {"cut after the last row", good.left(good.lastIndexOf(']'))},
        {"binary", QByteArray("\x00\xff\x10garbage", 10)},
        {"array at the top", "[1, 2, 3]"},
        {"another program's JSON", R"({"Format": "something", "Version": 1, "Rows": []})"},
        {"no version", R"({"Format": "quobo-file-list", "Rows": []})"},
        {"version as text", R"({"Format": "quobo-file-list", "Version": "1", "Rows": []})"},
        {"version 0", R"({"Format": "quobo-file-list", "Version": 0, "Rows": []})"},
        {"rows not a list", R"({"Format": "quobo-file-list", "Version": 1, "Rows": {}})"},
    };
    // Each case overwrites the same path and uses a new store, so one case's warning cannot leak
    // into the next.
    for (const auto& c : cases) {
        Put(Path(), c.Content);
        TListStore store(Path());
        EXPECT_TRUE(store.Load().empty()) << c.Name;
        EXPECT_FALSE(store.Warning().isEmpty()) << c.Name;
    }

    // No file yet is the first run: empty, and nothing to warn about.
    QFile::remove(Path());
    // A missing file is kept apart from an unusable one: both load empty, but only the unusable
    // one sets a warning.
    TListStore first(Path());
    EXPECT_TRUE(first.Load().empty());
    EXPECT_TRUE(first.Warning().isEmpty());
}

TEST_F(ListStoreTest, BadValuesFallBackToEachFieldsDefaultAndUnknownKeysAreIgnored)
{
    // Version 7 and the unknown top-level key still load. Of the four entries, the one without
    // "Source" and the plain string are dropped, which leaves two rows.
    Put(Path(), R"({"Format": "quobo-file-list", "Version": 7, "Added later": true, "Rows": [
        {"Source": "/a.mov", "Checked": "yes", "TrimStart": -5, "TrimLength": 1.5, "ZoomMode": "stretch",
         "CropTop": -1, "CropLeft": "4", "CropBottom": 12, "ImageAlpha": 999, "TransparentStyle": 3,
         "Brightness": 100, "Contrast": 1000, "WatermarkColor": "no colour", "WatermarkFont": 5,
         "ProcessText": 1, "Output": "exploded", "SourceBytes": "%%%", "Future": [1, 2],
         "Duration": -3, "VideoStreams": 1.5, "AudioStreams": 2, "FrameRate": "25", "SampleRate": 0},
        {"Checked": true},
        "not a row",
        {"Source": "/b.mov", "Output": "done"}
    ]})");
    TListStore store(Path());
    const std::vector<TStoredRow> rows = store.Load();
    ASSERT_EQ(rows.size(), 2u);
    // The warning counts the two dropped entries rather than failing the whole list.
    EXPECT_TRUE(store.Warning().contains("2 row(s)")) << store.Warning().toStdString();

    const TStoredRow defaults;
    const TlvFilesRecord& r = rows[0].Record;
    // "%%%" cannot be read as source bytes, so the row keeps the "Source" text as its file name.
    EXPECT_EQ(r.SourceFile, "/a.mov"); // bad bytes fall back to the text
    EXPECT_EQ(rows[0].Checked, defaults.Checked);
    // -5 is negative and, on the next line, 1.5 is not a whole number; both fall back to zero.
    EXPECT_EQ(r.TrimStart, 0);
    EXPECT_EQ(r.TrimLength, 0);
    EXPECT_EQ(r.ZoomMode, defaults.Record.ZoomMode);
    EXPECT_EQ(r.CropTop, 0);
    // "4" is text, not a number, so it is rejected even though the value itself would fit.
    EXPECT_EQ(r.CropLeft, 0);
    EXPECT_EQ(r.CropBottom, 12); // a good value beside bad ones stays
    EXPECT_EQ(r.ImageAlpha, defaults.Record.ImageAlpha);
    EXPECT_EQ(r.TransparentStyle, defaults.Record.TransparentStyle);
    EXPECT_EQ(r.Brightness, 100);
    // Brightness 100 is kept but Contrast 1000 is not, so each field is checked against its own
    // range.
    EXPECT_EQ(r.Contrast, defaults.Record.Contrast);
    EXPECT_EQ(r.WatermarkColor, defaults.Record.WatermarkColor);
    EXPECT_EQ(r.WatermarkFont, defaults.Record.WatermarkFont);
    // The number 1 is not taken as a boolean; only true or false would set the flag.
    EXPECT_EQ(r.ProcessText, false);
    // An unknown "Output" word gives no outcome, while "done" on the second row maps to roDone.
    EXPECT_EQ(rows[0].Outcome, TRowOutcome::roNone);
    EXPECT_EQ(rows[0].Source.Duration, defaults.Source.Duration);
    // The facts still count as unknown although AudioStreams 2 is kept, because the other fact
    // values were rejected.
    EXPECT_FALSE(rows[0].Source.Known());
    EXPECT_EQ(rows[0].Source.AudioStreams, 2);
    EXPECT_EQ(rows[0].Source.FrameRate, defaults.Source.FrameRate);
    EXPECT_EQ(rows[0].Source.SampleRate, defaults.Source.SampleRate);
    EXPECT_EQ(rows[1].Record.SourceFile, "/b.mov");
    EXPECT_EQ(rows[1].Outcome, TRowOutcome::roDone);
}

// A list of the first version kept no source facts: its rows come back without them (and
// show no size estimate); a row's unknown facts are left out of the file.
TEST_F(ListStoreTest, AFirstVersionListHasNoSourceFacts)
{
    // A version-1 file with no fact keys loads without any warning; its rows just lack source
    // facts.
    Put(Path(), R"({"Format": "quobo-file-list", "Version": 1, "Rows": [
        {"Source": "/a.mov", "Checked": true, "Length": "60", "TrimmedLength": "60"}]})");
    TListStore store(Path());
    const std::vector<TStoredRow> rows = store.Load();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(store.Warning().isEmpty());
    EXPECT_EQ(rows[0].Source, TSourceFacts());
    EXPECT_EQ(rows[0].Length, "60");

    // Encode always writes the current version and leaves unknown facts out, so a version-1 list
    // saved again stays free of fact keys.
    const QByteArray data = TListStore::Encode(rows);
    EXPECT_TRUE(data.contains("\"Version\": 2"));
    for (const char* key : {"Duration", "VideoStreams", "AudioStreams", "VideoBitRate", "FrameRate", "SampleRate", "Channels"})
        EXPECT_FALSE(data.contains(key)) << key;
}

TEST_F(ListStoreTest, AFailedWriteLeavesTheOldListWhole)
{
    TListStore store(Path());
    ASSERT_TRUE(store.Save({EditedRow()}));
    const QByteArray old = Bytes(Path());
    // Fifty edited rows make a file far larger than the old one, so the size limit below is
    // crossed partway through writing.
    const std::vector<TStoredRow> longer(50, EditedRow());

    {
        // The limit lasts only for this block; the object restores normal writing when it goes out
        // of scope.
        const TFileSizeLimit full(rlim_t(old.size()) + 10); // the disk fills mid-write
        EXPECT_FALSE(store.Save(longer));
    }
    EXPECT_EQ(Bytes(Path()), old);
    // Only the list file may remain in the folder, so a failed save must leave no partly written
    // side file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"quobomovflvconverter-list.json"})
        << "no temporary file is left behind";

    // Without write permission on the folder no new file can be made there; root ignores that, so
    // the check would not fail for root and is skipped.
    if (::geteuid() != 0) { // root writes into any folder
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_FALSE(store.Save(longer));
        // Write permission comes back so the later load works and the temporary folder can be
        // removed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(Bytes(Path()), old);
    }
    // A brand-new store still reads the single row saved first, so the old list survived both
    // failed saves.
    ASSERT_EQ(TListStore(Path()).Load().size(), 1u);
}

} // namespace
