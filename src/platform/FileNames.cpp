// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/FileNames.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only the bytes 0x80..0xFF are ever escaped, because every byte below 0x80 is valid UTF-8 on its
// own. The escapes land on lone low surrogates, which valid decoding never yields, so an escape
// can't be confused with a decoded character; for example, byte 0xFF becomes U+DCFF.
constexpr char16_t kEscapeBase = 0xDC00; // an escaped byte b (0x80..0xFF) is kEscapeBase + b
// Shown in place of each lone surrogate, and written as its UTF-8 when FileNameBytes meets a lone
// surrogate that is not an escape.
constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte)
{
    // A UTF-8 continuation byte has the form 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at data[0..size), or 0 when data[0] starts none.
// Overlong forms, encoded surrogates and code points above U+10FFFF are not valid.
int ValidSequenceLength(const unsigned char* data, qsizetype size, char32_t& codePoint)
{
    const unsigned char lead = data[0];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length = 0;
    // Narrowing the second byte's range per lead rejects the invalid forms: E0 needs A0.. (lower
    // gives overlong forms below U+0800), ED stops at 9F (higher gives surrogates D800..DFFF), F0
    // needs 90 (lower is below U+10000) and F4 stops at 8F (higher is above U+10FFFF).
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // Leads C0 and C1 are left out, because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        // Continuation bytes 0x80..0xBF, C0, C1 and F5..FF start no sequence.
        return 0;
    }
    // The size check comes first, so a lead cut off at the end is never read past: a final lone C3
    // has size 1 < 2 and gives 0.
    if (size < length || data[1] < low || data[1] > high)
        return 0;
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(data[i]))
            return 0;
        // Worked example: C3 A9 starts at 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9,
        // which is é.
        codePoint = (codePoint << 6) | (data[i] & 0x3F);
    }
    return length;
}

// Standard UTF-8 encoding. For example, U+20AC becomes E2 82 AC.
void AppendUtf8(QByteArray& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool IsEscape(char16_t unit)
{
    // Only U+DC80..U+DCFF are escapes; other lone surrogates, such as U+DC00..U+DC7F or any high
    // one, are not.
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

void SortByShownName(QStringList& names)
{
    // The sort compares the shown text case-insensitively. Ties, such as names that differ only in
    // case or in invalid bytes that both show as U+FFFD, are broken by the raw bytes, so the order
    // is total.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = QString::compare(DisplayFileName(a), DisplayFileName(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : FileNameBytes(a) < FileNameBytes(b);
    });
}

QString ChildName(const QString& folder, const QString& name)
{
    // The trailing-slash check keeps "/" from giving "//etc".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

std::filesystem::path PathOf(const QString& name)
{
    // Built from the raw bytes, so std::filesystem sees the exact stored name.
    return std::filesystem::path(NativeFileName(name));
}

} // namespace

QString FileNameFromBytes(const char* data, qsizetype size)
{
    QString name;
    // Each byte adds at most one UTF-16 unit (a 4-byte sequence adds two), so the byte count is an
    // upper bound.
    name.reserve(size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size;) {
        char32_t codePoint = 0;
        const int length = ValidSequenceLength(bytes + i, size - i, codePoint);
        if (length == 0) {
            // Bytes that start no valid sequence are escaped one at a time and decoding resumes at
            // the next byte: "C3 41" gives U+DCC3 and then "A".
            name += QChar(static_cast<char16_t>(kEscapeBase + bytes[i]));
            ++i;
            continue;
        }
        if (codePoint >= 0x10000) {
            // Characters above the BMP need a surrogate pair in a QString.
            name += QChar(QChar::highSurrogate(codePoint));
            name += QChar(QChar::lowSurrogate(codePoint));
        } else {
            name += QChar(static_cast<char16_t>(codePoint));
        }
        i += length;
    }
    return name;
}

QByteArray FileNameBytes(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = name[i].unicode();
        // A proper pair must be tested before IsEscape: the low half of a real character can fall
        // in the escape range, as U+10080 is D800 DC80, and would otherwise turn into the byte
        // 0x80.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(name[i + 1].unicode())) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            ++i;
        } else if (IsEscape(unit)) {
            // Subtracting the base gives back the original byte 0x80..0xFF.
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(bytes, kReplacement); // a lone surrogate no decoding made
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QString DisplayFileName(const QString& name)
{
    // This fast path returns an unchanged copy when the name holds no lone surrogate of any kind.
    if (!HasEscapedBytes(name))
        return name;
    QString shown = name;
    // Valid pairs are stepped over whole. Every lone surrogate (escape or not) becomes U+FFFD.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t unit = shown[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < shown.size() && QChar::isLowSurrogate(shown[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(unit))
            shown[i] = QChar(kReplacement);
    }
    return shown;
}

std::string DisplayText(const std::string& bytes)
{
    // For example, bytes "a\xFFb" decode to a, U+DCFF, b; they are shown as a, U+FFFD, b and come
    // out as the UTF-8 bytes 61 EF BF BD 62.
    return DisplayFileName(FileNameFromBytes(bytes)).toStdString();
}

bool HasEscapedBytes(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // Any lone surrogate counts, not only the escapes.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(unit))
            return true;
    }
    return false;
}

QStringList FileNamesOfArguments(int argc, char** argv, int first)
{
    QStringList names;
    for (int i = first; i < argc; ++i)
        names << FileNameFromBytes(QByteArray(argv[i]));
    return names;
}

QString AbsoluteFileName(const QString& name)
{
    if (name.isEmpty())
        return name;
    // An absolute name is only cleaned; the current folder is not consulted.
    if (name.startsWith(u'/'))
        return QDir::cleanPath(name);
    std::vector<char> buffer(4096);
    // The buffer starts at 4096 bytes and doubles on each ERANGE until the current folder fits.
    // Any other error returns the name cleaned but still relative.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return QDir::cleanPath(name);
        buffer.resize(buffer.size() * 2);
    }
    // cleanPath removes ".." as text, without following symbolic links, so "/a/link/.." becomes
    // "/a".
    return QDir::cleanPath(FileNameFromBytes(QByteArray(buffer.data())) + u'/' + name);
}

TFileKind FileKindOf(const QString& name)
{
    struct stat info {};
    // An empty name is reported missing without calling stat. Because stat follows links, a broken
    // link is also missing.
    if (name.isEmpty() || ::stat(FileNameBytes(name).constData(), &info) != 0)
        return TFileKind::fkMissing;
    if (S_ISREG(info.st_mode))
        return TFileKind::fkFile;
    if (S_ISDIR(info.st_mode))
        return TFileKind::fkFolder;
    return TFileKind::fkOther;
}

std::int64_t FileSizeOf(const QString& name)
{
    struct stat info {};
    // Missing names, folders and other non-regular files all give -1.
    if (name.isEmpty() || ::stat(FileNameBytes(name).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_size;
}

bool MakeFolderPath(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    std::error_code error;
    // Errors from create_directories are ignored; success is judged by checking afterwards, so an
    // already existing folder counts as success.
    std::filesystem::create_directories(PathOf(folder), error);
    return FileKindOf(folder) == TFileKind::fkFolder;
}

bool ReadFileBytes(const QString& name, QByteArray& data)
{
    data.clear();
    // Non-blocking, so that a named pipe put there after a check cannot stall the open.
    const int fd = ::open(FileNameBytes(name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    // fstat checks the descriptor that was actually opened, so the checked file is the one read;
    // anything but a regular file is refused before any read.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried. A read of 0 marks the end and means success; a negative
        // read is a failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        data.append(buffer, got);
    }
    ::close(fd);
    if (!ok)
        data.clear();
    return ok;
}

namespace {

bool WriteAll(int fd, const QByteArray& data)
{
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, at, static_cast<size_t>(left));
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure, so the loop can't spin forever.
        if (put <= 0)
            return false;
        at += put;
        left -= put;
    }
    return true;
}

} // namespace

bool ReplaceFileBytes(const QString& name, const QByteArray& data)
{
    TFileReplacement file(name);
    file.Write(data);
    // Commit is false when the constructor had already failed, so this covers every failing step.
    return file.Commit();
}

TFileReplacement::TFileReplacement(const QString& name)
{
    // Every early return in the constructor leaves m_fd at -1, so Ok is false and Commit fails.
    if (name.isEmpty())
        return;
    m_target = NativeFileName(name);
    struct stat info {};
    if (::lstat(m_target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code error;
        // Resolving a link chain makes the rename replace the link's target while the link itself
        // stays in place.
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(m_target, error);
        if (error)
            return;
        m_target = resolved.native();
    }
    // When the target is missing, m_exists stays false and a new file is made. m_mode is only
    // applied when m_exists is true.
    m_exists = ::stat(m_target.c_str(), &info) == 0;
    if (m_exists && !S_ISREG(info.st_mode))
        return;
    // The mask keeps the permission bits together with setuid, setgid and sticky.
    m_mode = info.st_mode & 07777;
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        // The temporary file sits beside the target, so the final rename stays within one file
        // system. Its random base-36 suffix is retried up to 100 times.
        m_temporary = m_target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36).toStdString();
        // O_EXCL makes a taken name fail with EEXIST, which leads to another try; any other error
        // gives up. The mode 0666 is reduced by the umask.
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            return;
    }
}

TFileReplacement::~TFileReplacement()
{
    // After a Commit m_fd is -1, so this only removes a temporary file that was never committed.
    Fail();
}

void TFileReplacement::Fail()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    ::unlink(m_temporary.c_str());
    // Setting -1 makes later Write, Commit and Fail calls do nothing.
    m_fd = -1;
}

void TFileReplacement::Write(const QByteArray& piece)
{
    if (m_fd < 0)
        return;
    constexpr qsizetype kBlock = 64 * 1024;
    m_buffer += piece;
    // Pieces collect until 64 KiB: a 40 KiB piece waits; a second one makes 80 KiB, and all of it
    // is written at once.
    if (m_buffer.size() < kBlock)
        return;
    if (!WriteAll(m_fd, m_buffer))
        Fail();
    // The buffer is cleared after a failure too, so nothing more is held.
    m_buffer.clear();
}

bool TFileReplacement::Commit()
{
    if (m_fd < 0)
        return false;
    bool ok = WriteAll(m_fd, m_buffer);
    m_buffer.clear();
    // The mode is set explicitly because the temporary file was created with umask-reduced 0666.
    if (ok && m_exists)
        ok = ::fchmod(m_fd, m_mode) == 0;
    // fsync and close run even after an earlier failure, so the descriptor is always closed. The
    // target is only replaced by content that has reached the disk.
    ok = ::fsync(m_fd) == 0 && ok;
    ok = ::close(m_fd) == 0 && ok;
    // m_fd is set to -1 so the destructor won't close or unlink again.
    m_fd = -1;
    if (ok)
        ok = ::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    if (!ok)
        ::unlink(m_temporary.c_str());
    return ok;
}

QString HomeFolder()
{
    const QString home = FileNameFromBytes(qgetenv("HOME"));
    return home.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(home);
}

QString ConfigFolder()
{
    const QString config = FileNameFromBytes(qgetenv("XDG_CONFIG_HOME"));
    // A relative XDG_CONFIG_HOME is ignored.
    if (config.startsWith(u'/'))
        return QDir::cleanPath(config);
    const QString home = HomeFolder();
    // The root home case avoids "//.config".
    return home == QStringLiteral("/") ? QStringLiteral("/.config") : home + QStringLiteral("/.config");
}

QStringList FolderEntries(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(FileNameBytes(folder).constData());
    if (dir == nullptr)
        return names;
    // Entries come in readdir order; only "." and ".." are dropped, so hidden names stay.
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << FileNameFromBytes(name);
    }
    ::closedir(dir);
    return names;
}

QStringList FilesUnder(const QString& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    fs::recursive_directory_iterator it(PathOf(folder), fs::directory_options::skip_permission_denied, error);
    // An error at any step stops the walk, and what was found so far is returned. is_regular_file
    // follows links, so a link to a file is listed.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        if (it->is_regular_file(kindError))
            found.push_back(it->path().native());
    }
    // Sorting std::string compares bytes, which gives the byte order the header promises.
    std::sort(found.begin(), found.end());
    QStringList names;
    for (const std::string& name : found)
        names << FileNameFromBytes(name);
    return names;
}

QStringList FilterPatterns(const QString& entry)
{
    QString patterns = entry;
    // The last "(" is used, so "A (b) files (*.x)" gives "*.x". An entry that ends in ")" but has
    // no "(" is split whole.
    const qsizetype open = entry.lastIndexOf(u'(');
    if (open >= 0 && entry.endsWith(u')'))
        patterns = entry.mid(open + 1, entry.size() - open - 2);
    return patterns.split(u' ', Qt::SkipEmptyParts);
}

TFolderListing ListFolder(const QString& folder, const QStringList& patterns)
{
    QList<QRegularExpression> matchers;
    for (const QString& pattern : patterns)
        matchers << QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                       QRegularExpression::CaseInsensitiveOption);
    TFolderListing listing;
    for (const QString& name : FolderEntries(folder)) {
        // Hidden names are skipped before any stat.
        if (name.startsWith(u'.'))
            continue;
        const QString full = ChildName(folder, name);
        // FileKindOf follows links, so a link to a folder is listed as a folder. A broken link is
        // left out, and devices or pipes count as files.
        const TFileKind kind = FileKindOf(full);
        if (kind == TFileKind::fkFolder) {
            listing.Folders << full;
        } else if (kind != TFileKind::fkMissing) {
            // Patterns match the shown text, where each invalid byte is U+FFFD.
            const QString shown = DisplayFileName(name);
            if (matchers.isEmpty()
                || std::any_of(matchers.cbegin(), matchers.cend(),
                               [&](const QRegularExpression& m) { return m.match(shown).hasMatch(); }))
                listing.Files << full;
        }
    }
    SortByShownName(listing.Folders);
    SortByShownName(listing.Files);
    return listing;
}

QUrl LocalFileUrl(const QString& name)
{
    // toPercentEncoding("/") keeps slashes and unreserved ASCII and escapes every other byte, so
    // 0xFF becomes "%FF". StrictMode then takes these bytes as they stand.
    const QByteArray path = FileNameBytes(AbsoluteFileName(name)).toPercentEncoding("/");
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + path, QUrl::StrictMode);
}
