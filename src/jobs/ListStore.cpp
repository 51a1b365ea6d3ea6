// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/ListStore.h"

#include "platform/FileNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Decode refuses any document whose top-level "Format" text differs from this name, and Encode
// writes it as the document's first key.
constexpr char kFormatName[] = "quobo-file-list";
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
// JSON numbers are doubles: microseconds stay exact up to 2^53 (about 285 years).
constexpr double kExactInteger = 9007199254740992.0;

// The whole-number fields of a record with the range a value must lie in to be taken.
struct TIntField {
    const char* Key;
    // A pointer to the record's member lets the one table drive both writing (RowObject) and
    // reading (DecodeRow), so a field added to kIntFields is saved and loaded under its Key with
    // no further code.
    int32_t TlvFilesRecord::*Member;
    // An inclusive range checked by IsWhole on reading; a value outside it leaves the member at
    // its default, so an ImageAlpha of 300 or a TransparentStyle of 0 in the file is ignored.
    int32_t Min, Max;
};

// Both bounds of every entry lie within int32_t, which is what lets DecodeRow cast the checked
// double straight to the member.
const TIntField kIntFields[] = {
    {"CropTop", &TlvFilesRecord::CropTop, 0, kIntMax},
    {"CropLeft", &TlvFilesRecord::CropLeft, 0, kIntMax},
    {"CropBottom", &TlvFilesRecord::CropBottom, 0, kIntMax},
    {"CropRight", &TlvFilesRecord::CropRight, 0, kIntMax},
    {"CropTopShown", &TlvFilesRecord::CropTopShown, 0, kIntMax},
    {"CropLeftShown", &TlvFilesRecord::CropLeftShown, 0, kIntMax},
    {"CropBottomShown", &TlvFilesRecord::CropBottomShown, 0, kIntMax},
    {"CropRightShown", &TlvFilesRecord::CropRightShown, 0, kIntMax},
    {"TextX", &TlvFilesRecord::TextX, kIntMin, kIntMax},
    {"TextY", &TlvFilesRecord::TextY, kIntMin, kIntMax},
    {"TextHorzPos", &TlvFilesRecord::TextHorzPos, kIntMin, kIntMax},
    {"TextVertPos", &TlvFilesRecord::TextVertPos, kIntMin, kIntMax},
    {"ImageX", &TlvFilesRecord::ImageX, kIntMin, kIntMax},
    {"ImageY", &TlvFilesRecord::ImageY, kIntMin, kIntMax},
    {"ImageHorzPos", &TlvFilesRecord::ImageHorzPos, kIntMin, kIntMax},
    {"ImageVertPos", &TlvFilesRecord::ImageVertPos, kIntMin, kIntMax},
    {"ImageAlpha", &TlvFilesRecord::ImageAlpha, 0, 256},
    {"TransparentStyle", &TlvFilesRecord::TransparentStyle, 1, 2},
    {"Brightness", &TlvFilesRecord::Brightness, 0, 512},
    {"Contrast", &TlvFilesRecord::Contrast, -100, 100},
    {"Saturation", &TlvFilesRecord::Saturation, 0, 512},
    {"Exposure", &TlvFilesRecord::Exposure, -255, 512},
};

struct TBoolField {
    const char* Key;
    bool TlvFilesRecord::*Member;
};

// Only a JSON true or false is taken back; a number or string under these keys leaves the record's
// default.
const TBoolField kBoolFields[] = {
    {"ProcessText", &TlvFilesRecord::ProcessText},
    {"ProcessImage", &TlvFilesRecord::ProcessImage},
};

// Built once on first call; DecodeRow takes a stored ZoomMode only when it is one of these four.
const QStringList& ZoomModes()
{
    static const QStringList modes = {QStringLiteral("full"), QStringLiteral("lbox"), QStringLiteral("center"),
                                      QStringLiteral("pan")};
    return modes;
}

// roNone maps to an empty string, which RowObject never writes; DecodeRow matches the text against
// these names, so a missing or unknown "Output" leaves the row at roNone.
QString OutcomeName(TRowOutcome outcome)
{
    switch (outcome) {
    case TRowOutcome::roDone:
        return QStringLiteral("done");
    case TRowOutcome::roFailed:
        return QStringLiteral("failed");
    case TRowOutcome::roNone:
        break;
    }
    return QString();
}

// A file name as text; one whose bytes are not UTF-8 also as those bytes, since JSON text
// cannot carry the escaped bytes (see platform/FileNames.h).
void PutFileName(QJsonObject& row, const QString& key, const QString& name)
{
    // The readable text is always written; the extra key is e.g. "SourceBytes" for key "Source",
    // holding the raw bytes in Base64.
    row.insert(key, DisplayFileName(name));
    if (HasEscapedBytes(name))
        row.insert(key + QStringLiteral("Bytes"), QString::fromLatin1(FileNameBytes(name).toBase64()));
}

// The Bytes key wins when it holds valid Base64; a string that fails to decode falls back to the
// text key, and a row with neither gives an empty name.
QString TakeFileName(const QJsonObject& row, const QString& key)
{
    const QJsonValue bytes = row.value(key + QStringLiteral("Bytes"));
    if (bytes.isString()) {
        // Aborting on errors makes a damaged Base64 string fail as a whole instead of yielding
        // partial bytes.
        const auto decoded = QByteArray::fromBase64Encoding(bytes.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return FileNameFromBytes(*decoded);
    }
    return row.value(key).toString();
}

// Only a JSON number passes: the string "5", a fraction like 2.5, and anything outside the
// inclusive min..max range are all rejected.
bool IsWhole(const QJsonValue& value, double min, double max)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && number == std::trunc(number) && number >= min && number <= max;
}

// The source facts of a row; a fact at its default (unknown) is left out.
void PutSourceFacts(QJsonObject& row, const TSourceFacts& facts)
{
    // A default-constructed TSourceFacts supplies the "unknown" value each fact is compared with.
    const TSourceFacts d;
    if (facts.Duration != d.Duration)
        row.insert(QStringLiteral("Duration"), double(facts.Duration));
    if (facts.VideoStreams != d.VideoStreams)
        row.insert(QStringLiteral("VideoStreams"), facts.VideoStreams);
    if (facts.AudioStreams != d.AudioStreams)
        row.insert(QStringLiteral("AudioStreams"), facts.AudioStreams);
    if (facts.VideoBitRate != d.VideoBitRate)
        row.insert(QStringLiteral("VideoBitRate"), double(facts.VideoBitRate));
    if (facts.FrameRate != d.FrameRate)
        row.insert(QStringLiteral("FrameRate"), facts.FrameRate);
    if (facts.SampleRate != d.SampleRate)
        row.insert(QStringLiteral("SampleRate"), facts.SampleRate);
    if (facts.Channels != d.Channels)
        row.insert(QStringLiteral("Channels"), facts.Channels);
}

// Each fact is read on its own, and one that is missing or out of range stays at its default.
// Duration, bit rate, sample rate and channels must be at least 1, while a stream count may be 0.
TSourceFacts TakeSourceFacts(const QJsonObject& row)
{
    TSourceFacts facts;
    if (const QJsonValue v = row.value(QStringLiteral("Duration")); IsWhole(v, 1, kExactInteger))
        facts.Duration = static_cast<int64_t>(v.toDouble());
    if (const QJsonValue v = row.value(QStringLiteral("VideoStreams")); IsWhole(v, 0, kIntMax))
        facts.VideoStreams = v.toInt();
    if (const QJsonValue v = row.value(QStringLiteral("AudioStreams")); IsWhole(v, 0, kIntMax))
        facts.AudioStreams = v.toInt();
    if (const QJsonValue v = row.value(QStringLiteral("VideoBitRate")); IsWhole(v, 1, kExactInteger))
        facts.VideoBitRate = static_cast<int64_t>(v.toDouble());
    // The frame rate may be fractional, so it is checked by hand: finite and in (0, 1000].
    if (const QJsonValue v = row.value(QStringLiteral("FrameRate"));
        v.isDouble() && std::isfinite(v.toDouble()) && v.toDouble() > 0 && v.toDouble() <= 1000)
        facts.FrameRate = v.toDouble();
    if (const QJsonValue v = row.value(QStringLiteral("SampleRate")); IsWhole(v, 1, kIntMax))
        facts.SampleRate = v.toInt();
    if (const QJsonValue v = row.value(QStringLiteral("Channels")); IsWhole(v, 1, kIntMax))
        facts.Channels = v.toInt();
    return facts;
}

// The row starts from TStoredRow's defaults and each key overrides its field only when the value
// is of the right kind and range, so one bad value never costs the rest of the row.
TStoredRow DecodeRow(const QJsonObject& row)
{
    TStoredRow stored;
    TlvFilesRecord& r = stored.Record;
    r.SourceFile = TakeFileName(row, QStringLiteral("Source"));
    // A missing or non-boolean "Checked" keeps the default of true.
    if (const QJsonValue checked = row.value(QStringLiteral("Checked")); checked.isBool())
        stored.Checked = checked.toBool();
    stored.Length = row.value(QStringLiteral("Length")).toString();
    stored.TrimmedLength = row.value(QStringLiteral("TrimmedLength")).toString();
    const QString outcome = row.value(QStringLiteral("Output")).toString();
    if (outcome == OutcomeName(TRowOutcome::roDone))
        stored.Outcome = TRowOutcome::roDone;
    else if (outcome == OutcomeName(TRowOutcome::roFailed))
        stored.Outcome = TRowOutcome::roFailed;
    // The outcome's extra fields are read only for the outcome that RowObject writes them for, so
    // a stray OutputFile on a failed row is ignored.
    if (stored.Outcome == TRowOutcome::roFailed)
        stored.FailReason = row.value(QStringLiteral("FailReason")).toString();
    if (stored.Outcome == TRowOutcome::roDone) {
        stored.OutputFile = TakeFileName(row, QStringLiteral("OutputFile"));
        // Without a valid size the field stays -1 (unknown).
        if (const QJsonValue v = row.value(QStringLiteral("OutputSize")); IsWhole(v, 0, kExactInteger))
            stored.OutputSize = static_cast<int64_t>(v.toDouble());
        stored.Warning = row.value(QStringLiteral("Warning")).toString();
    }

    if (const QJsonValue v = row.value(QStringLiteral("TrimStart")); IsWhole(v, 0, kExactInteger))
        r.TrimStart = static_cast<int64_t>(v.toDouble());
    if (const QJsonValue v = row.value(QStringLiteral("TrimLength")); IsWhole(v, 0, kExactInteger))
        r.TrimLength = static_cast<int64_t>(v.toDouble());
    if (const QString zoom = row.value(QStringLiteral("ZoomMode")).toString(); ZoomModes().contains(zoom))
        r.ZoomMode = zoom;
    for (const TIntField& field : kIntFields)
        if (const QJsonValue v = row.value(QLatin1String(field.Key)); IsWhole(v, field.Min, field.Max))
            r.*field.Member = static_cast<int32_t>(v.toDouble());
    for (const TBoolField& field : kBoolFields)
        if (const QJsonValue v = row.value(QLatin1String(field.Key)); v.isBool())
            r.*field.Member = v.toBool();
    r.WatermarkText = row.value(QStringLiteral("WatermarkText")).toString();
    if (const QJsonValue v = row.value(QStringLiteral("WatermarkFont")); v.isString()) {
        // A string QFont cannot parse leaves the record's default font.
        QFont font;
        if (font.fromString(v.toString()))
            r.WatermarkFont = font;
    }
    if (const QJsonValue v = row.value(QStringLiteral("WatermarkColor")); v.isString()) {
        // Reads the "#AARRGGBB" text RowObject writes; an invalid color text leaves the default.
        const QColor color = QColor::fromString(v.toString());
        if (color.isValid())
            r.WatermarkColor = color;
    }
    r.WatermarkImage = TakeFileName(row, QStringLiteral("WatermarkImage"));
    // A list of version 1 has none: its rows show no estimate until their files are added again.
    stored.Source = TakeSourceFacts(row);
    return stored;
}

} // namespace

// Nothing is read or written until Load, Save or Write is called.
TListStore::TListStore(QString fileName)
    : m_fileName(std::move(fileName))
{
}

// Example: "cfg/app.ini" or "cfg/app.INI" gives "cfg/app-list.json", while "cfg/app.conf" keeps
// its suffix and gives "cfg/app.conf-list.json".
QString TListStore::PathBeside(const QString& settingsPath)
{
    QString base = settingsPath;
    if (base.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("-list.json");
}

namespace {

// A row as a JSON object. A field at its default is left out (reading gives the default
// back): most rows carry few edits, and a long list is written on every change.
QJsonObject RowObject(const TStoredRow& stored, const TlvFilesRecord& d)
{
    // d is the default record, built once by Encode for the whole list rather than once per row.
    const TlvFilesRecord& r = stored.Record;
    QJsonObject row;
    PutFileName(row, QStringLiteral("Source"), r.SourceFile);
    // Checked is always written, unlike the other fields, which are left out at their defaults.
    row.insert(QStringLiteral("Checked"), stored.Checked);
    if (!stored.Length.isEmpty())
        row.insert(QStringLiteral("Length"), stored.Length);
    if (!stored.TrimmedLength.isEmpty())
        row.insert(QStringLiteral("TrimmedLength"), stored.TrimmedLength);
    if (stored.Outcome != TRowOutcome::roNone)
        row.insert(QStringLiteral("Output"), OutcomeName(stored.Outcome));
    if (stored.Outcome == TRowOutcome::roFailed)
        row.insert(QStringLiteral("FailReason"), stored.FailReason);
    if (stored.Outcome == TRowOutcome::roDone) {
        if (!stored.OutputFile.isEmpty())
            PutFileName(row, QStringLiteral("OutputFile"), stored.OutputFile);
        // -1 means unknown and is not written, so reading gives -1 back.
        if (stored.OutputSize >= 0)
            row.insert(QStringLiteral("OutputSize"), double(stored.OutputSize));
        if (!stored.Warning.isEmpty())
            row.insert(QStringLiteral("Warning"), stored.Warning);
    }
    if (r.TrimStart != d.TrimStart)
        row.insert(QStringLiteral("TrimStart"), double(r.TrimStart));
    if (r.TrimLength != d.TrimLength)
        row.insert(QStringLiteral("TrimLength"), double(r.TrimLength));
    // Any non-empty mode is written, but DecodeRow takes back only one listed in ZoomModes().
    if (!r.ZoomMode.isEmpty())
        row.insert(QStringLiteral("ZoomMode"), r.ZoomMode);
    for (const TIntField& field : kIntFields)
        if (r.*field.Member != d.*field.Member)
            row.insert(QLatin1String(field.Key), r.*field.Member);
    for (const TBoolField& field : kBoolFields)
        if (r.*field.Member != d.*field.Member)
            row.insert(QLatin1String(field.Key), r.*field.Member);
    if (!r.WatermarkText.isEmpty())
        row.insert(QStringLiteral("WatermarkText"), r.WatermarkText);
    if (r.WatermarkFont != d.WatermarkFont)
        row.insert(QStringLiteral("WatermarkFont"), r.WatermarkFont.toString());
    // HexArgb keeps the alpha channel, which the plain "#RRGGBB" name would lose.
    if (r.WatermarkColor != d.WatermarkColor)
        row.insert(QStringLiteral("WatermarkColor"), r.WatermarkColor.name(QColor::HexArgb));
    if (!r.WatermarkImage.isEmpty())
        PutFileName(row, QStringLiteral("WatermarkImage"), r.WatermarkImage);
    PutSourceFacts(row, stored.Source);
    return row;
}

} // namespace

void TListStore::Encode(size_t count, const std::function<TStoredRow(size_t)>& rowAt,
                        const std::function<void(const QByteArray&)>& put)
{
    // The text a whole document's toJson gives, made one row at a time: a long list never
    // stands as JSON objects all at once, nor whole as text.
    const TStoredRow defaults;
    // Gives `{`, then `"Format": "quobo-file-list",` and `"Rows": [` on their own lines, at the
    // four-space indent that Indented toJson uses for top-level keys.
    put(QByteArrayLiteral("{\n    \"Format\": \"") + kFormatName + QByteArrayLiteral("\",\n    \"Rows\": ["));
    for (size_t i = 0; i < count; ++i) {
        // Only one row's JSON object and text exist at a time; rowAt is called once per index, in
        // order.
        QByteArray row = QJsonDocument(RowObject(rowAt(i), defaults.Record)).toJson(QJsonDocument::Indented);
        row.chop(1); // its line feed
        // Every line of the row is shifted by eight spaces so it nests inside "Rows"; rows after
        // the first are preceded by a comma. E.g. "{\n    \"Checked\": true\n}" becomes "\n
        // {\n            \"Checked\": true\n        }".
        put((i == 0 ? QByteArrayLiteral("\n        ") : QByteArrayLiteral(",\n        "))
            + row.replace('\n', QByteArrayLiteral("\n        ")));
    }
    // Version comes after Rows because a QJsonObject, and so a whole document's toJson, orders its
    // keys alphabetically: Format, Rows, Version.
    put(QByteArrayLiteral("\n    ],\n    \"Version\": ") + QByteArray::number(kVersion) + QByteArrayLiteral("\n}\n"));
}

QByteArray TListStore::Encode(const std::vector<TStoredRow>& rows)
{
    QByteArray text;
    // The row source copies each row out of the vector; the sink appends every piece to one byte
    // array.
    Encode(rows.size(), [&](size_t i) { return rows[i]; }, [&](const QByteArray& piece) { text += piece; });
    return text;
}

std::vector<TStoredRow> TListStore::Decode(const QByteArray& data, QString& warning)
{
    // Cleared first so that a clean read reports no warning left over from a previous call.
    warning.clear();
    // Whitespace-only data counts as empty, which a truncated write of nothing would give.
    if (data.trimmed().isEmpty()) {
        warning = QStringLiteral("the file is empty");
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        // The offset is the position in data where the JSON parser stopped.
        warning = QStringLiteral("not readable at byte %1 (%2)").arg(error.offset).arg(error.errorString());
        return {};
    }
    // object() of a non-object document is empty, and the isObject test turns away a top-level
    // array.
    const QJsonObject top = document.object();
    if (!document.isObject() || top.value(QStringLiteral("Format")).toString() != QLatin1String(kFormatName)) {
        warning = QStringLiteral("not a file list");
        return {};
    }
    // A later version may add keys; the ones known here keep their meaning.
    if (!IsWhole(top.value(QStringLiteral("Version")), 1, kIntMax)) {
        // Any whole version from 1 up passes, including ones above kVersion, and their rows are
        // read by the keys known here.
        warning = QStringLiteral("no valid version");
        return {};
    }
    const QJsonValue list = top.value(QStringLiteral("Rows"));
    if (!list.isArray()) {
        warning = QStringLiteral("no rows");
        return {};
    }
    std::vector<TStoredRow> rows;
    int dropped = 0;
    // A non-object entry becomes a default row, whose empty source file gets it counted as dropped
    // below.
    for (const QJsonValue& value : list.toArray()) {
        TStoredRow row = value.isObject() ? DecodeRow(value.toObject()) : TStoredRow();
        if (row.Record.SourceFile.isEmpty()) {
            ++dropped;
            continue;
        }
        rows.push_back(std::move(row));
    }
    // Example: 10 entries, 2 of them without a source, return 8 rows and the warning "2 row(s)
    // without a source file left out".
    if (dropped > 0)
        warning = QStringLiteral("%1 row(s) without a source file left out").arg(dropped);
    return rows;
}

bool TListStore::Save(const std::vector<TStoredRow>& rows) const
{
    // Encodes the whole list into memory at once; callers wanting pieces use the streaming Encode
    // and then Write.
    return Write(Encode(rows));
}

bool TListStore::Write(const QByteArray& data) const
{
    return ReplaceFileBytes(m_fileName, data);
}

std::vector<TStoredRow> TListStore::Load()
{
    m_warning.clear();
    // A missing file is the first-run case: an empty list with an empty warning, not an error.
    if (!FileNameExists(m_fileName))
        return {};
    QByteArray data;
    if (!ReadFileBytes(m_fileName, data)) {
        m_warning = QStringLiteral("the file cannot be read");
        return {};
    }
    // Decode writes its reason straight into m_warning, which Warning() then reports.
    return Decode(data, m_warning);
}
