// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/FFmpegJob.h"
#include "engine/PictureConverter.h"
#include "engine/Previewer.h"
#include "probe/AVProbe.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A conversion job as the converter component keeps it: the engine job plus a probe for each
// opened input, the option records it was set up with, and the picture side of the run: the
// frame hook's 24-bit round trip and the preview (bitmap event or preview window).
//
// Set-up calls run on the main thread before the run; the hook and preview run on the job's
// run thread; the preview flags may be changed from any thread at any time.
class TFFmpeg : public TCustomFFmpeg {
public:
    // The frame hook handler: the frame as a bitmap (draw into it), then the flags: stopHook
    // (in false) ends the hook for this job, update (in true) writes the bitmap back.
    using THookHandler = std::function<void(TBitmap24& bitmap, bool& stopHook, bool& update, int64_t pts,
                                            int frameNumber)>;
    // The preview-bitmap handler: the picture just sent to the encoder.
    using TPreviewHandler = std::function<void(const TBitmap24& bitmap, int frameNumber, int64_t pts)>;

    static constexpr int kPreviewWindow = 1; // flag bits
    static constexpr int kPreviewBitmap = 2;

    TFFmpeg() = default;
    ~TFFmpeg() override;

    // The probe of an opened input, made on first use; null for an index without an input.
    // Valid until ReleaseInputs or the end of the run (both close the inputs).
    TAVProbe* InputProbe(int fileIndex);

    // Records by file index, holding room only for the indexes used (a record is about a
    // kilobyte, and a long batch keeps one job per file).
    template <class T>
    class TRecordTable {
    public:
        std::optional<T>& operator[](int index)
        {
            if (index >= static_cast<int>(m_items.size()))
                m_items.resize(static_cast<size_t>(index) + 1);
            return m_items[static_cast<size_t>(index)];
        }

    private:
        std::vector<std::optional<T>> m_items;
    };
    // The option records the job was set up with (copies), by input and output index.
    TRecordTable<TInputOptions> InputRecords;
    TRecordTable<TOutputOptions> OutputRecords;

    // Routes every decoded video frame through handler as a bitmap (the handler may be empty:
    // the frames then still make the round trip).
    void RegisterHook(THookHandler handler);
    // Makes the preview step call handler while the preview-bitmap flag is set.
    void RegisterPreview(TPreviewHandler handler);

    void ReleaseInputs() override;

    void SetPreviewFlag(int flag, bool on);
    int PreviewFlags() const { return m_previewFlags.load(); }
    bool PreviewOn() const override;

    // The end of the run: frees the preview window, the probes' view of the closed inputs and
    // the conversion buffers. Run thread, after the engine's clean-up.
    void ReleaseRunResources();

private:
    bool CallCustomHook(AVFrame* frame, int64_t pts, int frameNumber);
    void DoPreview(const AVFrame* picture, int64_t pts, int frameNumber);

    std::array<std::unique_ptr<TAVProbe>, kMaxFiles> m_probes; // main thread

    // Fixed before the run.
    THookHandler m_hookHandler;
    TPreviewHandler m_previewHandler;

    std::atomic<int> m_previewFlags{0};

    // Run thread only.
    TPictureConverter m_hookConverter;
    TPictureConverter m_previewConverter;
    std::unique_ptr<TPreviewer> m_previewer;
    int64_t m_lastPreviewTime = 0;
};
