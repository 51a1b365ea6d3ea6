// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/Bitmap24.h"

#include <cstdint>
#include <functional>
#include <memory>

// A window that shows the pictures of one running job, provided by the GUI (the engine links
// no window toolkit). Created, called and destroyed on the main thread only.
class TPreviewWindow {
public:
    virtual ~TPreviewWindow() = default;
    // Shows the picture (time in microseconds, kNoTime when unknown, for the caption); false
    // once the user has closed the window.
    virtual bool Show(const TBitmap24& bitmap, int frameNumber, int64_t pts) = 0;
};

using TPreviewWindowFactory = std::function<std::unique_ptr<TPreviewWindow>()>;

// The GUI registers how preview windows are made; without a factory a preview shows nothing
// and switches itself off. Safe from any thread.
void SetPreviewWindowFactory(TPreviewWindowFactory factory);

// The preview of one job: makes its window on first use and passes every picture to it on the
// main thread (the calling thread waits). Used by the job's run thread.
class TPreviewer {
public:
    TPreviewer() = default;
    TPreviewer(const TPreviewer&) = delete;
    TPreviewer& operator=(const TPreviewer&) = delete;
    // Destroys the window on the main thread.
    ~TPreviewer();

    // False once the window is closed (or none could be made).
    bool Show(const TBitmap24& bitmap, int frameNumber, int64_t pts);

private:
    std::unique_ptr<TPreviewWindow> m_window; // main thread only
    bool m_closed = false;                    // main thread only
};
