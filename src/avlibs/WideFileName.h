// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"

#include <QString>

#include <string>

// File names between the program and the format library. A name is handed over as the bytes
// the system stores (a QString name carries them as platform/FileNames.h describes), except a
// name the library would misread: one with a ":" before its first "/", which it takes for a
// protocol, is handed over as "unicode:utf8:" + its bytes and opened through our own I/O
// context. Names whose scheme is a library protocol (http:, pipe:, ...) are always passed
// unchanged.

inline constexpr char kWideNamePrefix[] = "unicode:utf8:";

bool NeedsWideName(const QString& name);
// The text to hand to the library for name.
std::string WideNameForLibrary(const QString& name);
// The text to hand to the library for a file name given as the bytes the system stores (a
// name need not be valid UTF-8): the bytes as they stand, or after the wide prefix where a ":"
// before the first "/" would read as a protocol.
std::string LibraryNameOfBytes(const std::string& name);
// The name for a text stored in a library context (its url field, for example), its bytes
// kept as platform/FileNames.h carries them.
QString WideNameFromLibrary(const char* text);
// True for the "unicode:utf8:<name>" form with a non-empty name.
bool IsWideForm(const char* text);

// avformat_open_input for a library name from WideNameForLibrary: the wide form is opened
// through our I/O context (AVFMT_FLAG_CUSTOM_IO). Returns 0 or a negative error code; on
// failure *context is null and nothing is left open. *context may hold a context allocated by
// the caller, which is then used (and freed on failure). Close with CloseInputContext.
int OpenInputContext(AVFormatContext** context, const std::string& libraryName,
                     const AVInputFormat* format, AVDictionary** options);
// As OpenInputContext, for a file name given as the bytes the system stores; a regular file is
// then read through our I/O context, whose descriptor ParkInputIO can close between set-up and
// run (anything else is opened as OpenInputContext opens it, and is never parked).
int OpenParkableInputContext(AVFormatContext** context, const std::string& fileName,
                             const std::string& libraryName, const AVInputFormat* format, AVDictionary** options);
// Closes the file descriptor under an input opened by OpenParkableInputContext, keeping the
// place reached; false when the input cannot be parked (it then stays open).
bool ParkInputIO(AVFormatContext* context);
// Opens a parked input again where it stood: 0, a negative error code, or kInputChanged when
// the file is no longer the one that was read (replaced or resized). Inputs never parked: 0.
int ResumeInputIO(AVFormatContext* context);
inline constexpr int kInputChanged = -0x7143424e;

// Which file an input read through our I/O context is: it is the same file as long as these
// stay the same.
struct TFileIdentity {
    std::string Path; // as the system stores it
    unsigned long long Device = 0, Inode = 0;
    long long Size = 0, ModifiedNs = 0;
    bool operator==(const TFileIdentity& other) const
    {
        return Path == other.Path && Device == other.Device && Inode == other.Inode && Size == other.Size
            && ModifiedNs == other.ModifiedNs;
    }
};
// The identity of the file under an input opened by OpenParkableInputContext (parked or not);
// false for any other input.
bool InputFileIdentity(const AVFormatContext* context, TFileIdentity& identity);
// The identity of the file at path now; false when there is none.
bool FileIdentityOf(const std::string& path, TFileIdentity& identity);

// avformat_close_input, also releasing our I/O context when the input has one.
void CloseInputContext(AVFormatContext** context);

// Opens context->pb for writing (truncating an existing file): our I/O context for the wide
// form, avio_open otherwise. Returns 0 or a negative error code.
int OpenOutputIO(AVFormatContext* context, const std::string& libraryName);
// Flushes and closes context->pb as OpenOutputIO opened it; pb is null afterwards.
void CloseOutputIO(AVFormatContext* context);

// True when pb is one of our I/O contexts.
bool IsWideIO(const AVIOContext* pb);
