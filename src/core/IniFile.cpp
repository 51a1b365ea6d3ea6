// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"

#include "platform/FileNames.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace {

// One physical line of the file: its bytes without the line ending, and the ending itself,
// so that a rewrite reproduces every untouched line exactly.
struct TLine {
    QByteArray text;
    QByteArray ending;
};

enum class TReadResult { rrMissing, rrRead, rrUnreadable };

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

TReadResult ReadLines(const QString& fileName, std::vector<TLine>& lines)
{
    // The name's own bytes (see platform/FileNames.h): QFile would re-encode it lossily.
    const TFileKind kind = FileKindOf(fileName);
    if (kind == TFileKind::fkMissing)
        return TReadResult::rrMissing;
    // A named pipe or a device would block the reader or never end; only files are settings.
    QByteArray data;
    if (kind != TFileKind::fkFile || !ReadFileBytes(fileName, data))
        return TReadResult::rrUnreadable;
    qsizetype start = 0;
    // A byte-order mark (files written on Windows start with one) is kept as a line of its
    // own without an ending, so it is written back where it was and never read as content.
    if (data.startsWith(kByteOrderMark)) {
        lines.push_back(TLine{kByteOrderMark, {}});
        start = kByteOrderMark.size();
    }
    // A line ends at "\r\n", "\n" or a lone "\r"; the ending is kept as it was.
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        TLine line;
        line.text = data.mid(start, end - start);
        qsizetype next = end;
        if (next < data.size())
            next += data[next] == '\r' && next + 1 < data.size() && data[next + 1] == '\n' ? 2 : 1;
        line.ending = data.mid(end, next - end);
        start = next;
        lines.push_back(std::move(line));
    }
    return TReadResult::rrRead;
}

// Text of the file: UTF-8, and every byte that is not as the lone surrogate that
// FileNameBytes writes back as that byte, so a value such as a folder whose name is not
// UTF-8 survives a read and a write unchanged.
QString Decode(const QByteArray& bytes)
{
    return FileNameFromBytes(bytes);
}

QByteArray Encode(const QString& text)
{
    return FileNameBytes(text);
}

// The section name of a "[name]" line, or nullopt when the line is not a section header.
std::optional<QString> SectionName(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return Decode(t.mid(1, close - 1)).trimmed();
}

bool IsComment(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    return t.startsWith(';') || t.startsWith('#');
}

// Splits "key=value"; false for lines without "=" and comment lines.
bool SplitPair(const QByteArray& text, QString& key, QString& value)
{
    if (IsComment(text))
        return false;
    const qsizetype eq = text.indexOf('=');
    if (eq < 0)
        return false;
    key = Decode(text.left(eq)).trimmed();
    if (key.isEmpty())
        return false;
    value = Decode(text.mid(eq + 1)).trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return true;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section and a key sit in the line list.
struct TLocation {
    std::optional<size_t> sectionLine; // the "[section]" line
    std::optional<size_t> keyLine;     // the first "key=" line within it
    size_t lastContentLine = 0;        // last non-blank line of the section (or its header)
};

TLocation Locate(const std::vector<TLine>& lines, const QString& section, const QString& key)
{
    TLocation loc;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionName(lines[i].text)) {
            if (inside)
                break; // the first section of that name is the one that counts
            inside = SameName(*name, section);
            if (inside) {
                loc.sectionLine = i;
                loc.lastContentLine = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!lines[i].text.trimmed().isEmpty())
            loc.lastContentLine = i;
        QString k, v;
        if (!loc.keyLine && !key.isEmpty() && SplitPair(lines[i].text, k, v) && SameName(k, key))
            loc.keyLine = i;
    }
    return loc;
}

std::optional<QString> ReadValue(const QString& fileName, const QString& section, const QString& key)
{
    std::vector<TLine> lines;
    if (ReadLines(fileName, lines) != TReadResult::rrRead)
        return std::nullopt;
    const TLocation loc = Locate(lines, section, key);
    if (!loc.keyLine)
        return std::nullopt;
    QString k, v;
    SplitPair(lines[*loc.keyLine].text, k, v);
    return v;
}

// The line ending the file already uses, so added lines match it.
QByteArray LineEnding(const std::vector<TLine>& lines)
{
    for (const TLine& line : lines)
        if (!line.ending.isEmpty())
            return line.ending;
    return "\n";
}

bool WriteLines(const QString& fileName, const std::vector<TLine>& lines)
{
    QByteArray data;
    for (const TLine& line : lines) {
        data += line.text;
        data += line.ending;
    }
    return ReplaceFileBytes(fileName, data);
}

} // namespace

TIniFile::TIniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

bool TIniFile::ParseInteger(const QString& text, int& value)
{
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(u"0x", Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(u"-0x", Qt::CaseInsensitive))
        v = -t.mid(3).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return ReadValue(m_fileName, section, key).value_or(def);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const auto text = ReadValue(m_fileName, section, key);
    int value = def;
    if (!text || !ParseInteger(*text, value))
        return def;
    return value;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const
{
    std::vector<TLine> lines;
    if (ReadLines(m_fileName, lines) != TReadResult::rrRead)
        return false;
    return Locate(lines, section, QString()).sectionLine.has_value();
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return ReadValue(m_fileName, section, key).has_value();
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    for (const auto& pair : ReadSectionValues(section))
        keys << pair.first;
    return keys;
}

QList<std::pair<QString, QString>> TIniFile::ReadSectionValues(const QString& section) const
{
    QList<std::pair<QString, QString>> pairs;
    std::vector<TLine> lines;
    if (ReadLines(m_fileName, lines) != TReadResult::rrRead)
        return pairs;
    const TLocation loc = Locate(lines, section, QString());
    if (!loc.sectionLine)
        return pairs;
    for (size_t i = *loc.sectionLine + 1; i < lines.size(); ++i) {
        if (SectionName(lines[i].text))
            break;
        QString k, v;
        if (SplitPair(lines[i].text, k, v)
            && std::none_of(pairs.begin(), pairs.end(), [&](const auto& p) { return SameName(p.first, k); }))
            pairs.append({k, v});
    }
    return pairs;
}

namespace {

// Sets key in the line list as a write of that one key would.
void SetInLines(std::vector<TLine>& lines, const QString& section, const QString& key, const QString& value)
{
    const QByteArray eol = LineEnding(lines);
    // A line break inside a value would split it into lines of its own.
    QByteArray bytes = Encode(value);
    bytes.replace('\r', ' ').replace('\n', ' ');
    const QByteArray pair = Encode(key) + '=' + bytes;
    const TLocation loc = Locate(lines, section, key);
    if (loc.keyLine) {
        // Keep the stored spelling of the key; only the value changes.
        const QByteArray& old = lines[*loc.keyLine].text;
        lines[*loc.keyLine].text = old.left(old.indexOf('=') + 1) + bytes;
    } else if (loc.sectionLine) {
        const size_t at = loc.lastContentLine;
        if (lines[at].ending.isEmpty())
            lines[at].ending = eol;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at + 1), TLine{pair, eol});
    } else {
        if (!lines.empty() && lines.back().ending.isEmpty() && lines.back().text != kByteOrderMark)
            lines.back().ending = eol;
        lines.push_back(TLine{'[' + Encode(section) + ']', eol});
        lines.push_back(TLine{pair, eol});
    }
}

} // namespace

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    return WriteSectionValues(section, {{key, value}});
}

bool TIniFile::WriteSectionValues(const QString& section, const QList<std::pair<QString, QString>>& pairs)
{
    std::vector<TLine> lines;
    if (ReadLines(m_fileName, lines) == TReadResult::rrUnreadable)
        return false;
    for (const auto& [key, value] : pairs)
        SetInLines(lines, section, key, value);
    return WriteLines(m_fileName, lines);
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::DeleteKey(const QString& section, const QString& key)
{
    std::vector<TLine> lines;
    if (ReadLines(m_fileName, lines) != TReadResult::rrRead)
        return false;
    const TLocation loc = Locate(lines, section, key);
    if (!loc.keyLine)
        return true;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*loc.keyLine));
    return WriteLines(m_fileName, lines);
}
