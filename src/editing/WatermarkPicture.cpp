// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/WatermarkPicture.h"

#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads watermark picture files and keeps the last few of them. OpenRegularFile opens a path and
// refuses empty names, unopenable files, folders and other files that are not regular files.
// CheckPictureHeader then lets QImageReader refuse unreadable formats and oversized pictures
// before any pixel is decoded. WatermarkPictureProblem stops at that point and returns the reason.
// LoadOverlayPicture goes on to decode into 24-bit rows plus an opacity plane, and turns each
// failure into a TPictureLoadError through Fail, whose translated message names the file.
// TWatermarkPictures::Get puts a short most-recently-used list, keyed by path, modification time
// and size, in front of LoadOverlayPicture.
[[noreturn]] void Fail(const QString& path, const QString& reason)
{
    throw TPictureLoadError(
        QCoreApplication::translate("TWatermarkPicture", "Cannot load the picture \"%1\": %2").arg(path, reason).toStdString());
}

// Opens a regular file by its name's bytes (QImageReader would re-encode the name lossily)
// without blocking on a pipe or device; the reason in why when it cannot.
bool OpenRegularFile(const QString& path, QFile& file, QString& why)
{
    if (path.isEmpty()) {
        why = QCoreApplication::translate("TWatermarkPicture", "no file name");
        return false;
    }
    // O_NONBLOCK makes opening a FIFO that has no writer return at once instead of waiting.
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(FileNameBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        // The reason is read from errno before close, so it reports the failing open or fstat.
        why = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // The check runs on the open descriptor, so the file checked is the file that gets read.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        why = S_ISDIR(info.st_mode) ? QCoreApplication::translate("TWatermarkPicture", "it is a folder")
                                      : QCoreApplication::translate("TWatermarkPicture", "it is not a regular file");
        return false;
    }
    // With AutoCloseHandle, QFile takes over the descriptor and closes it when the file is closed
    // or destroyed.
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    return true;
}

// Checks the header: a picture Qt reads, of at most kMostPicturePixels.
bool CheckPictureHeader(QImageReader& reader, QString& why)
{
    if (!reader.canRead()) {
        why = QCoreApplication::translate("TWatermarkPicture", "it is not a picture that can be read");
        return false;
    }
    const QSize size = reader.size();
    // The product is taken in long long so huge dimensions cannot overflow int. 7680 x 4320
    // passes, and one more row is refused. A header that gives no size passes this check.
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > kMostPicturePixels) {
        why = QCoreApplication::translate("TWatermarkPicture", "it is too large (%1 x %2 pixels; at most %3 pixels)")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(kMostPicturePixels);
        return false;
    }
    return true;
}

} // namespace

QString WatermarkPictureProblem(const QString& path)
{
    QFile file;
    QString why;
    if (!OpenRegularFile(path, file, why))
        return why;
    QImageReader reader(&file);
    // The result is not needed: why is set only when a check fails, and stays empty otherwise.
    CheckPictureHeader(reader, why);
    return why;
}

QString WatermarkPictureFilter()
{
    QStringList patterns;
    // One pattern per format name Qt reports, giving a filter such as "Picture files (*.bmp
    // *.png);;All files (*)".
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    return QCoreApplication::translate("TWatermarkPicture", "Picture files (%1);;All files (*)")
        .arg(patterns.join(QLatin1Char(' ')));
}

TOverlayPicture LoadOverlayPicture(const QString& path)
{
    QFile file;
    QString why;
    if (!OpenRegularFile(path, file, why))
        Fail(DisplayFileName(path), why);
    QImageReader reader(&file);
    if (!CheckPictureHeader(reader, why))
        Fail(DisplayFileName(path), why);
    // Decoding happens only here; a null image reports the reader's own error text.
    QImage image = reader.read();
    if (image.isNull())
        Fail(DisplayFileName(path), reader.errorString());

    TOverlayPicture picture;
    const int width = image.width(), height = image.height();
    // Buffers for a large picture may fail to allocate; that is reported as a load error rather
    // than thrown on as std::bad_alloc.
    try {
        picture.Pixels.SetSize(width, height);
        // Without an alpha channel the opacity plane stays empty, which OverlayPicture takes as
        // every pixel opaque.
        if (image.hasAlphaChannel())
            picture.Opacity.resize(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        Fail(DisplayFileName(path), QCoreApplication::translate("TWatermarkPicture", "out of memory"));
    }
    if (!picture.Opacity.empty()) {
        // Straight (not premultiplied) colours: a half-transparent pixel keeps its own colour.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            uint8_t* dst = picture.Pixels.ScanLine(y);
            uint8_t* alpha = picture.Opacity.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                // Bytes go blue, green, red, the same order as the BGR888 rows copied in the other
                // branch.
                dst[x * 3] = static_cast<uint8_t>(qBlue(src[x]));
                dst[x * 3 + 1] = static_cast<uint8_t>(qGreen(src[x]));
                dst[x * 3 + 2] = static_cast<uint8_t>(qRed(src[x]));
                alpha[x] = static_cast<uint8_t>(qAlpha(src[x]));
            }
        }
    } else {
        // Each row is copied at width x 3 bytes, not bytesPerLine, because QImage pads rows to 4
        // bytes. A width of 5 holds 15 bytes of data in a 16-byte line.
        const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
        for (int y = 0; y < height; ++y)
            std::memcpy(picture.Pixels.ScanLine(y), bgr.constScanLine(y), static_cast<size_t>(width) * 3);
    }
    return picture;
}

std::shared_ptr<const TOverlayPicture> TWatermarkPictures::Get(const QString& path)
{
    namespace fs = std::filesystem;
    const fs::path file(NativeFileName(path));
    std::error_code error;
    // The file is measured before the lock is taken, so a slow file system does not hold up other
    // callers. The size is read only when the time could be read.
    const fs::file_time_type modified = fs::last_write_time(file, error);
    const uintmax_t size = error ? 0 : fs::file_size(file, error);

    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->Path != path)
            continue;
        // When the file cannot be measured, no entry matches, so a missing file is read (and
        // fails) on every call.
        if (!error && it->Modified == modified && it->Size == size) {
            // splice moves the entry to the front without invalidating it, keeping the list in
            // most-recently-used order.
            m_entries.splice(m_entries.begin(), m_entries, it);
            return it->Picture;
        }
        m_entries.erase(it); // the file changed or went away: read it afresh below
        break;
    }
    // Reads are counted before loading, so attempts that throw count too.
    ++m_reads;
    // Loading runs under the lock, so concurrent callers wait for it. When it throws, the lock is
    // released and no entry remains for the path.
    auto picture = std::make_shared<const TOverlayPicture>(LoadOverlayPicture(path));
    // The entry keeps the time and size measured before the read. If the file changed between the
    // two, the next call sees a different time or size and reads it again.
    m_entries.push_front({path, modified, size, picture});
    // The least recently used entry is dropped past kKept; callers still holding its shared_ptr
    // keep that picture alive.
    if (m_entries.size() > kKept)
        m_entries.pop_back();
    return picture;
}

int TWatermarkPictures::Reads() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_reads;
}
