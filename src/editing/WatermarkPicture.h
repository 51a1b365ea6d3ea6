// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "editing/FrameDrawing.h"

#include <QString>

#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>

// A picture file that cannot be read; the message names the file and the reader's reason.
class TPictureLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most pixels a watermark picture may have (an 8K frame's worth).
constexpr long long kMostPicturePixels = 7680LL * 4320;

// Reads a picture file (any format Qt Gui reads: BMP, PNG, JPEG, ...) as 24-bit pixels, with
// the opacity of each pixel when the file has an alpha channel. Only a regular file is opened
// (a pipe or device would block the reader), and one of more than kMostPicturePixels is not
// read. Throws TPictureLoadError.
TOverlayPicture LoadOverlayPicture(const QString& path);
// Why the file cannot serve as a watermark picture (not a regular file, cannot be opened, not a
// picture, too large), checked without decoding its pixels; empty when it can.
QString WatermarkPictureProblem(const QString& path);
// The open dialog's filter of the picture types Qt Gui reads, all of them first.
QString WatermarkPictureFilter();

// The watermark pictures of the jobs: a picture is read from its file once and handed out again
// while the file's path, modification time and size stay the same. Keeps the few pictures used
// last. Thread-safe; the pictures handed out are never changed.
class TWatermarkPictures {
public:
    // The picture of path, read now when it is not held or its file changed. Throws
    // TPictureLoadError.
    std::shared_ptr<const TOverlayPicture> Get(const QString& path);

    // Number of file reads so far.
    int Reads() const;

private:
    struct TEntry {
        QString Path;
        std::filesystem::file_time_type Modified;
        uintmax_t Size = 0;
        std::shared_ptr<const TOverlayPicture> Picture;
    };
    static constexpr size_t kKept = 4;

    mutable std::mutex m_lock;
    std::list<TEntry> m_entries; // guarded by m_lock; most recently used first
    int m_reads = 0;             // guarded by m_lock
};
