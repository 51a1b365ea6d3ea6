// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/FFmpeg.h"

#include "engine/EngineText.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/VectorState.h"

namespace {

constexpr int64_t kPreviewPeriod = 100000; // microseconds between two previews of a job

} // namespace

TFFmpeg::~TFFmpeg()
{
    // The run, and a notification under way, must be over before the members they use go.
    StopJob(true);
    WaitForTerminateThread();
}

TAVProbe* TFFmpeg::InputProbe(int fileIndex)
{
    if (fileIndex < 0 || fileIndex >= kMaxFiles)
        return nullptr;
    AVFormatContext* context = fileIndex < InputCount() ? InputContext(fileIndex) : nullptr;
    if (context == nullptr)
        return nullptr;
    if (!m_probes[fileIndex]) {
        m_probes[fileIndex] = std::make_unique<TAVProbe>();
        m_probes[fileIndex]->AssignContext(context);
    }
    return m_probes[fileIndex].get();
}

void TFFmpeg::ReleaseInputs()
{
    TCustomFFmpeg::ReleaseInputs();
    // A probe only holds the context it was given: drop those of the closed inputs.
    for (int i = 0; i < kMaxFiles; ++i)
        if (m_probes[i] && InputContext(i) == nullptr)
            m_probes[i].reset();
}

void TFFmpeg::RegisterHook(THookHandler handler)
{
    m_hookHandler = std::move(handler);
    Callbacks.VideoFrame = [this](AVFrame* frame, int64_t pts, int frameNumber) {
        return CallCustomHook(frame, pts, frameNumber);
    };
}

void TFFmpeg::RegisterPreview(TPreviewHandler handler)
{
    m_previewHandler = std::move(handler);
    Callbacks.Preview = [this](const AVFrame* picture, int64_t pts, int frameNumber) {
        DoPreview(picture, pts, frameNumber);
    };
}

void TFFmpeg::SetPreviewFlag(int flag, bool on)
{
    if (on)
        m_previewFlags.fetch_or(flag);
    else
        m_previewFlags.fetch_and(~flag);
}

bool TFFmpeg::PreviewOn() const
{
    return Callbacks.Preview && (m_previewFlags.load() & (kPreviewWindow | kPreviewBitmap)) != 0;
}

bool TFFmpeg::CallCustomHook(AVFrame* frame, int64_t pts, int frameNumber)
{
    // The handler draws in the colours a player shows, and what it drew must come back in the
    // matrix and range the output is tagged with (BT.709 for HD), not the scaler's BT.601.
    m_hookConverter.FollowPictureColours(true);
    if (!m_hookConverter.ToBitmap(frame)) {
        FFLogger().Log(this, TLogLevel::llError, "Cannot initialize the toRGB conversion context");
        return false;
    }
    bool update = true, stopHook = false;
    if (m_hookHandler) {
        try {
            m_hookHandler(m_hookConverter.Bitmap(), stopHook, update, pts, frameNumber);
        } catch (const THookJobError&) {
            throw; // ends the job with its message
        } catch (const std::exception& e) {
            FFLogger().Log(this, TLogLevel::llError, std::string("Error occurs OnCustomHook: ") + e.what());
            update = false;
        } catch (...) {
            FFLogger().Log(this, TLogLevel::llError, "Error occurs OnCustomHook: unknown exception");
            update = false;
        }
        CleanVectorState(); // the handler draws with Qt
    }
    // Without an update the frame stays exactly as decoded: no way back through the scaler.
    if (update && !m_hookConverter.FromBitmap(frame)) {
        FFLogger().Log(this, TLogLevel::llError, "Cannot initialize the fromRGB conversion context");
        return false;
    }
    return !stopHook;
}

void TFFmpeg::DoPreview(const AVFrame* picture, int64_t pts, int frameNumber)
{
    const int flags = m_previewFlags.load();
    if (!(flags & kPreviewWindow) && m_previewer)
        m_previewer.reset(); // switched off since the last picture
    if ((flags & kPreviewBitmap) && m_previewHandler) {
        const int64_t now = WallClockMicroseconds();
        if (now - m_lastPreviewTime <= kPreviewPeriod)
            return;
        if (m_previewConverter.ToBitmap(picture)) {
            m_previewHandler(m_previewConverter.Bitmap(), frameNumber, pts);
        } else {
            FFLogger().Log(this, TLogLevel::llError, "Cannot initialize the toRGB conversion context");
            SetPreviewFlag(kPreviewBitmap, false);
        }
        m_lastPreviewTime = now;
    } else if (flags & kPreviewWindow) {
        const int64_t now = WallClockMicroseconds();
        if (now - m_lastPreviewTime <= kPreviewPeriod)
            return;
        bool shown = false;
        if (m_previewConverter.ToBitmap(picture)) {
            if (!m_previewer)
                m_previewer = std::make_unique<TPreviewer>();
            try {
                shown = m_previewer->Show(m_previewConverter.Bitmap(), frameNumber, pts);
            } catch (const std::exception& e) {
                FFLogger().Log(this, TLogLevel::llError, e.what());
            }
        } else {
            FFLogger().Log(this, TLogLevel::llError, "Cannot initialize the toRGB conversion context");
        }
        if (!shown) {
            SetPreviewFlag(kPreviewWindow, false);
            m_previewer.reset();
        }
        m_lastPreviewTime = now;
    }
}

void TFFmpeg::ReleaseRunResources()
{
    m_previewer.reset();
    for (auto& probe : m_probes)
        if (probe)
            probe->CloseFile();
    m_hookConverter.Reset();
    m_previewConverter.Reset();
}
