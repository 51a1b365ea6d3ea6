// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/WideFileName.h"

#include "avlibs/Compat.h"
#include "avlibs/EntryPoints.h"
#include "platform/FileNames.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kPrefixLength = sizeof(kWideNamePrefix) - 1;
constexpr int kBufferSize = 64 * 1024;

// Schemes the library serves itself; such addresses are never file names.
constexpr char kLibraryProtocols[] = ":unicode:stream:gopher:http:pipe:rtp:tcp:udp:";

// The open file behind one of our I/O contexts. A parked file has its descriptor closed and
// remembers where reading stood, the file it was and its size, so that it can go on there.
struct TWideFile {
    int Fd = -1;
    std::string Path;
    off_t Offset = 0;
    off_t Size = 0;
    dev_t Device = 0;
    ino_t Inode = 0;
    long long ModifiedNs = 0;
};

long long ModifiedNsOf(const struct stat& info)
{
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

int WideRead(void* opaque, std::uint8_t* buffer, int size)
{
    auto* file = static_cast<TWideFile*>(opaque);
    for (;;) {
        const ssize_t count = ::read(file->Fd, buffer, static_cast<std::size_t>(size));
        if (count > 0)
            return static_cast<int>(count);
        if (count == 0)
            return AVERROR_EOF;
        if (errno != EINTR)
            return AVERROR(errno);
    }
}

int WideWrite(void* opaque, TAVIOWriteBuffer buffer, int size)
{
    auto* file = static_cast<TWideFile*>(opaque);
    int written = 0;
    while (written < size) {
        const ssize_t count =
            ::write(file->Fd, buffer + written, static_cast<std::size_t>(size - written));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return AVERROR(errno);
        }
        written += static_cast<int>(count);
    }
    return written;
}

std::int64_t WideSeek(void* opaque, std::int64_t position, int whence)
{
    auto* file = static_cast<TWideFile*>(opaque);
    if ((whence & AVSEEK_SIZE) && file->Fd < 0)
        return file->Size;
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        if (fstat(file->Fd, &info) != 0)
            return AVERROR(errno);
        return info.st_size;
    }
    const off_t result = lseek(file->Fd, position, whence & ~AVSEEK_FORCE);
    return result < 0 ? AVERROR(errno) : result;
}

// Decoded file name of a wide form: everything after the prefix.
QString NameOfWideForm(const char* text)
{
    return FileNameFromBytes(QByteArray(text + kPrefixLength));
}

// An I/O context over a newly opened file (path as the system stores it), or a negative
// error code.
int CreateFileIO(const char* path, bool writing, AVIOContext** pb)
{
    *pb = nullptr;
    const int flags = writing ? (O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC) : (O_RDONLY | O_CLOEXEC);
    const int fd = ::open(path, flags, 0666);
    if (fd < 0)
        return AVERROR(errno);
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return AVERROR(EISDIR);
    }
    auto* file = new TWideFile{fd, path};
    auto* buffer = static_cast<unsigned char*>(lav::av_malloc(kBufferSize));
    AVIOContext* context = buffer ? lav::avio_alloc_context(buffer, kBufferSize, writing ? 1 : 0,
                                                            file, WideRead, WideWrite, WideSeek)
                                  : nullptr;
    if (context == nullptr) {
        lav::av_free(buffer);
        ::close(fd);
        delete file;
        return AVERROR(ENOMEM);
    }
    *pb = context;
    return 0;
}

// The bytes after the prefix are the name as the system stores it.
int CreateWideIO(const char* libraryName, bool writing, AVIOContext** pb)
{
    return CreateFileIO(libraryName + kPrefixLength, writing, pb);
}

void FreeWideIO(AVIOContext** pb)
{
    if (*pb == nullptr)
        return;
    auto* file = static_cast<TWideFile*>((*pb)->opaque);
    lav::av_freep(&(*pb)->buffer);
    lav::avio_context_free(pb);
    if (file != nullptr) {
        if (file->Fd >= 0)
            ::close(file->Fd);
        delete file;
    }
}
} // namespace

bool NeedsWideName(const QString& name)
{
    const std::string bytes = NativeFileName(name);
    return LibraryNameOfBytes(bytes) != bytes;
}

std::string WideNameForLibrary(const QString& name)
{
    return LibraryNameOfBytes(NativeFileName(name));
}

bool IsWideForm(const char* text)
{
    return text != nullptr && std::strlen(text) > kPrefixLength
           && std::strncmp(text, kWideNamePrefix, kPrefixLength) == 0;
}

std::string LibraryNameOfBytes(const std::string& name)
{
    // The library reads "<scheme>:" before any "/" as a protocol; other names are files.
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos || name.find('/') < colon)
        return name;
    const std::string scheme = ":" + name.substr(0, colon) + ":";
    if (std::strstr(kLibraryProtocols, scheme.c_str()) != nullptr)
        return name;
    return std::string(kWideNamePrefix) + name;
}

QString WideNameFromLibrary(const char* text)
{
    if (text == nullptr)
        return {};
    if (IsWideForm(text))
        return NameOfWideForm(text);
    return FileNameFromBytes(QByteArray(text));
}

bool IsWideIO(const AVIOContext* pb)
{
    return pb != nullptr && pb->read_packet == WideRead;
}

namespace {

// Opens libraryName on a custom I/O context that makeIO creates. A context the caller
// allocated (with its own settings) is used and, on failure, freed.
template <typename TMakeIO>
int OpenOnOwnIO(AVFormatContext** context, const std::string& libraryName, const AVInputFormat* format,
                AVDictionary** options, TMakeIO makeIO)
{
    AVIOContext* pb = nullptr;
    int result = makeIO(&pb);
    if (result < 0) {
        lav::avformat_free_context(*context);
        *context = nullptr;
        return result;
    }
    AVFormatContext* input = *context != nullptr ? *context : lav::avformat_alloc_context();
    *context = nullptr;
    if (input == nullptr) {
        FreeWideIO(&pb);
        return AVERROR(ENOMEM);
    }
    input->pb = pb;
    input->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure the library frees the format context but leaves a custom pb to its owner.
    result = lav::avformat_open_input(&input, libraryName.c_str(), format, options);
    if (result < 0) {
        FreeWideIO(&pb);
        return result;
    }
    *context = input;
    return 0;
}

} // namespace

int OpenInputContext(AVFormatContext** context, const std::string& libraryName,
                     const AVInputFormat* format, AVDictionary** options)
{
    // A context the caller allocated (with its own settings) is used and, on failure, freed.
    if (!IsWideForm(libraryName.c_str()))
        return lav::avformat_open_input(context, libraryName.c_str(), format, options);
    return OpenOnOwnIO(context, libraryName, format, options,
                       [&](AVIOContext** pb) { return CreateWideIO(libraryName.c_str(), false, pb); });
}

int OpenParkableInputContext(AVFormatContext** context, const std::string& fileName,
                             const std::string& libraryName, const AVInputFormat* format, AVDictionary** options)
{
    // Only a plain file can be closed and opened again where it was; anything else (a pattern
    // of numbered pictures, a device, a protocol, a format without a file) goes the usual way.
    struct stat info {};
    const bool plainFile = (format == nullptr || !(format->flags & AVFMT_NOFILE))
        && ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (!plainFile)
        return OpenInputContext(context, libraryName, format, options);
    return OpenOnOwnIO(context, libraryName, format, options,
                       [&](AVIOContext** pb) { return CreateFileIO(fileName.c_str(), false, pb); });
}

bool ParkInputIO(AVFormatContext* context)
{
    if (context == nullptr || !(context->flags & AVFMT_FLAG_CUSTOM_IO) || !IsWideIO(context->pb))
        return false;
    auto* file = static_cast<TWideFile*>(context->pb->opaque);
    if (file->Fd < 0)
        return true;
    struct stat info {};
    const off_t offset = lseek(file->Fd, 0, SEEK_CUR);
    if (offset < 0 || fstat(file->Fd, &info) != 0)
        return false;
    file->Offset = offset;
    file->Size = info.st_size;
    file->Device = info.st_dev;
    file->Inode = info.st_ino;
    file->ModifiedNs = ModifiedNsOf(info);
    ::close(file->Fd);
    file->Fd = -1;
    return true;
}

int ResumeInputIO(AVFormatContext* context)
{
    if (context == nullptr || !(context->flags & AVFMT_FLAG_CUSTOM_IO) || !IsWideIO(context->pb))
        return 0;
    auto* file = static_cast<TWideFile*>(context->pb->opaque);
    if (file->Fd >= 0)
        return 0;
    const int fd = ::open(file->Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return AVERROR(errno);
    struct stat info {};
    // What was read from the file so far describes that file only.
    if (fstat(fd, &info) != 0 || info.st_dev != file->Device || info.st_ino != file->Inode
        || info.st_size != file->Size || ModifiedNsOf(info) != file->ModifiedNs) {
        ::close(fd);
        return kInputChanged;
    }
    if (lseek(fd, file->Offset, SEEK_SET) != file->Offset) {
        const int error = AVERROR(errno);
        ::close(fd);
        return error;
    }
    file->Fd = fd;
    return 0;
}

bool InputFileIdentity(const AVFormatContext* context, TFileIdentity& identity)
{
    if (context == nullptr || !(context->flags & AVFMT_FLAG_CUSTOM_IO) || !IsWideIO(context->pb))
        return false;
    const auto* file = static_cast<const TWideFile*>(context->pb->opaque);
    identity.Path = file->Path;
    if (file->Fd < 0) {
        identity.Device = file->Device;
        identity.Inode = file->Inode;
        identity.Size = file->Size;
        identity.ModifiedNs = file->ModifiedNs;
        return true;
    }
    struct stat info {};
    if (fstat(file->Fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    identity.Device = info.st_dev;
    identity.Inode = info.st_ino;
    identity.Size = info.st_size;
    identity.ModifiedNs = ModifiedNsOf(info);
    return true;
}

bool FileIdentityOf(const std::string& path, TFileIdentity& identity)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    identity.Path = path;
    identity.Device = info.st_dev;
    identity.Inode = info.st_ino;
    identity.Size = info.st_size;
    identity.ModifiedNs = ModifiedNsOf(info);
    return true;
}

void CloseInputContext(AVFormatContext** context)
{
    if (*context == nullptr)
        return;
    AVIOContext* pb = (*context)->pb;
    const bool ours = ((*context)->flags & AVFMT_FLAG_CUSTOM_IO) && IsWideIO(pb);
    lav::avformat_close_input(context);
    if (ours)
        FreeWideIO(&pb);
}

int OpenOutputIO(AVFormatContext* context, const std::string& libraryName)
{
    if (IsWideForm(libraryName.c_str()))
        return CreateWideIO(libraryName.c_str(), true, &context->pb);
    return lav::avio_open(&context->pb, libraryName.c_str(), AVIO_FLAG_WRITE);
}

void CloseOutputIO(AVFormatContext* context)
{
    if (context->pb == nullptr)
        return;
    if (IsWideIO(context->pb)) {
        lav::avio_flush(context->pb);
        FreeWideIO(&context->pb);
    } else {
        lav::avio_closep(&context->pb);
    }
}
