// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <string>

// File names as the system stores them, carried in a QString without loss.
//
// A file name here is bytes and need not be valid UTF-8. Qt decodes names as UTF-8 and turns
// each byte it cannot decode into U+FFFD (and its folder listings leave such names out), so a
// name that went through Qt's own decoding cannot be opened again. Here valid UTF-8 decodes as
// usual and each byte outside a valid sequence is carried as the lone surrogate U+DC80..U+DCFF
// (a "surrogate escape"); encoding turns those back into the same bytes, so
// FileNameBytes(FileNameFromBytes(b)) == b for every b.
//
// Names read from the system (the command line, a folder listing, a dropped address) are
// decoded with FileNameFromBytes; names handed to the system or to a library are encoded with
// FileNameBytes / NativeFileName; text shown to the user goes through DisplayFileName, which
// shows each escaped byte as U+FFFD (the same text Qt's own decoding gives).

QString FileNameFromBytes(const char* data, qsizetype size);
inline QString FileNameFromBytes(const QByteArray& bytes) { return FileNameFromBytes(bytes.constData(), bytes.size()); }
inline QString FileNameFromBytes(const std::string& bytes)
{
    return FileNameFromBytes(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
QByteArray FileNameBytes(const QString& name);
inline std::string NativeFileName(const QString& name) { return FileNameBytes(name).toStdString(); }

// The name for the user: every escaped byte shows as U+FFFD.
QString DisplayFileName(const QString& name);
// Bytes (a message that may hold a file name) as text for the user: valid UTF-8 as it stands,
// every other byte as U+FFFD.
std::string DisplayText(const std::string& bytes);
// True when name carries bytes that are not valid UTF-8.
bool HasEscapedBytes(const QString& name);

// The arguments argv[first..argc) as file names (QCoreApplication::arguments() decodes them
// lossily).
QStringList FileNamesOfArguments(int argc, char** argv, int first = 1);

// The name made absolute against the current folder, with "." and ".." parts and doubled
// slashes removed as text (QFileInfo::absoluteFilePath would re-encode it lossily).
QString AbsoluteFileName(const QString& name);

// A "file://" address of the name made absolute, each byte that is not plain ASCII (and each
// character an address reserves) percent-encoded from the name's bytes: QUrl::fromLocalFile
// would encode the lossy UTF-8 of a name that is not UTF-8.
QUrl LocalFileUrl(const QString& name);

// Checks of the file system on the bytes of a name (QFileInfo would re-encode it lossily).
enum class TFileKind { fkMissing, fkFile, fkFolder, fkOther };
TFileKind FileKindOf(const QString& name); // follows symbolic links
inline bool FileNameExists(const QString& name) { return FileKindOf(name) != TFileKind::fkMissing; }
// The size of a regular file, or -1.
std::int64_t FileSizeOf(const QString& name);
// Makes the folder and its parents; true when it exists afterwards.
bool MakeFolderPath(const QString& folder);

// The whole content of a regular file into data; false when name is missing, is not a regular
// file (a named pipe is never waited on) or cannot be read.
bool ReadFileBytes(const QString& name, QByteArray& data);
// Replaces the content of name with data atomically (a temporary file in the same folder,
// renamed over it), as QSaveFile does: an existing file keeps its permissions, a symbolic
// link is followed to its target. False, with name untouched, when anything fails.
bool ReplaceFileBytes(const QString& name, const QByteArray& data);

// The content of a file replaced as ReplaceFileBytes does, written piece by piece: a long
// content never stands whole in memory. Until Commit, name is untouched; a replacement that is
// destroyed uncommitted (or failed) leaves no trace.
class TFileReplacement {
public:
    explicit TFileReplacement(const QString& name);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // False once anything has failed (then the rest is ignored and Commit fails).
    bool Ok() const { return m_fd >= 0; }
    void Write(const QByteArray& piece);
    // Puts the content in the place of name; false, with name untouched, when anything failed.
    bool Commit();

private:
    void Fail();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_exists = false;
    unsigned m_mode = 0;
    QByteArray m_buffer; // written when it grows past a block
};

// The user's home folder from $HOME ("/" when it is unset or empty), and the configuration
// folder from $XDG_CONFIG_HOME (when absolute) or else <home>/.config, without a trailing "/"
// (Qt decodes both lossily).
QString HomeFolder();
QString ConfigFolder();

// The names in folder (files and folders alike, without "." and ".."), in the order the
// system lists them; empty when the folder cannot be read.
QStringList FolderEntries(const QString& folder);
// Every regular file under folder, its sub-folders included, as full names, sorted by their
// bytes. Symbolic links to folders are not followed.
QStringList FilesUnder(const QString& folder);

// Patterns of one entry of a Qt-style filter ("MOV files (*.mov *.qt)" -> "*.mov", "*.qt";
// an entry without parentheses is a pattern list itself).
QStringList FilterPatterns(const QString& entry);

// What the open dialog lists of a folder: its sub-folders, then its files that match one of
// patterns (case-insensitive; none matches everything), each sorted by the text shown. Names
// starting with "." are left out. Full names, carrying their bytes.
struct TFolderListing {
    QStringList Folders;
    QStringList Files;
};
TFolderListing ListFolder(const QString& folder, const QStringList& patterns);
