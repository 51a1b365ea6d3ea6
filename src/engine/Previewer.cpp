// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/Previewer.h"

#include "avlibs/MainThread.h"

#include <mutex>

namespace {

// g_factory is copied under this lock and the copy is called after the lock is released, so the
// lock is never held while a window is made.
std::mutex g_factoryLock;
TPreviewWindowFactory g_factory; // guarded by g_factoryLock

} // namespace

void SetPreviewWindowFactory(TPreviewWindowFactory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryLock);
    g_factory = std::move(factory);
}

// Windows must be destroyed on the main thread. Any exception from the hand-off is swallowed,
// because a destructor must not throw.
TPreviewer::~TPreviewer()
{
    if (!m_window)
        return;
    try {
        CallInMainThread([this] { m_window.reset(); });
    } catch (...) {
        // A window that cannot be destroyed cleanly is left to the toolkit.
    }
}

bool TPreviewer::Show(const TBitmap24& bitmap, int frameNumber, int64_t pts)
{
    bool shown = false;
    // The lambda runs on the main thread while this thread waits, so capturing by reference is
    // sound and m_window and m_closed are touched only there.
    CallInMainThread([&] {
        if (m_closed)
            return;
        if (!m_window) {
            TPreviewWindowFactory factory;
            {
                std::lock_guard<std::mutex> lock(g_factoryLock);
                factory = g_factory;
            }
            if (factory)
                m_window = factory();
            // With no factory, or a factory that returns null, the preview stays off. Every later
            // call returns false without asking again.
            if (!m_window) {
                m_closed = true;
                return;
            }
        }
        shown = m_window->Show(bitmap, frameNumber, pts);
        // Once Show returns false, the window is never called again. It is kept until the
        // destructor.
        m_closed = !shown;
    });
    return shown;
}
