// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/FrameHookPlugin.h"
#include "avlibs/AVResources.h"
#include "avlibs/FFBaseComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Splits a "vhook" value into the plug-in path and its arguments: at "|" when the value
// contains one (arguments keep their spaces), else at spaces; runs of separators count as one.
// More than 63 words raise an FFmpegException.
std::vector<std::string> SplitHookWords(const std::string& value);

// The frame-hook plug-ins of one job, in the order added. Loaded modules stay loaded for the
// life of the process and are shared between jobs. Set up on the thread that sets up the job;
// Process runs on the job's run thread.
class TFrameHookList {
public:
    TFrameHookList() = default;
    TFrameHookList(const TFrameHookList&) = delete;
    TFrameHookList& operator=(const TFrameHookList&) = delete;
    ~TFrameHookList() { Release(); }

    // words[0] is the module path. 0 on success; -1 the module cannot be loaded; -2 no words,
    // no "Process", or arguments without "Configure"; -12 out of memory; -22 "Configure" failed.
    int Add(const std::vector<std::string>& words);
    // Every plug-in's "Process" in order, on the picture in place.
    void Process(AVFrame* picture, int64_t pts);
    // Every plug-in's "Release"; the list becomes empty.
    void Release();
    bool Empty() const { return m_entries.empty(); }

private:
    struct TEntry {
        TFrameHookConfigure Configure = nullptr;
        TFrameHookProcess Process = nullptr;
        TFrameHookRelease Release = nullptr;
        void* Context = nullptr;
        std::vector<std::unique_ptr<char[]>> Args; // the words handed to Configure
    };
    std::vector<TEntry> m_entries;
};

// The stage every decoded video frame of a job passes before it is filtered and encoded: it
// counts the frame, and when deinterlacing, the frame hook or plug-ins are on, it copies the
// frame into a buffer of its own (the decoder's frame is never written), deinterlaces it and
// hands it to the hook or else the plug-ins. Without any of them the frame passes untouched
// and uncopied. Runs on the job's run thread; AddPlugin and Clear while the job is idle.
class TFrameHookStage {
public:
    // The frame hook: the writable frame, its time in microseconds and the frame count;
    // returns false to be called no more in this job.
    using THook = std::function<bool(AVFrame* frame, int64_t pts, int frameNumber)>;

    // The frame to pass on: frame itself, or the stage's buffer holding the processed copy.
    // A hook that returns false is cleared, and the plug-ins are switched off with it.
    AVFrame* PreProcess(TFFBaseComponent* owner, AVFrame* frame, int64_t pts, bool deinterlace, THook& hook);

    // Frames that reached the stage in this job; the first frame is number 1.
    int FrameCount() const { return m_frameCount; }

    // A "vhook" value: loads and configures the plug-in. Throws FFmpegException
    // "Failed to add video hook function: " followed by the value when that fails.
    void AddPlugin(const std::string& value);
    bool PluginsOn() const { return m_pluginsOn; }

    // Releases the plug-ins, frees the buffer and restarts the count.
    void Clear();

private:
    // Makes m_storage a writable frame of frame's format and size, and clears m_output.
    bool PrepareBuffer(const AVFrame* frame);

    int m_frameCount = 0;
    bool m_pluginsOn = false;
    TFrameHookList m_plugins;
    TFramePtr m_storage; // the pixels; reused while nothing downstream holds them
    TFramePtr m_output;  // m_storage's pixels with the current frame's properties
};

// A field blend of every plane of a planar 8-bit picture: each line becomes (above + 2 x line +
// below) / 4, the edge lines repeating themselves. dst and src have the same format and size.
// False for formats it cannot handle.
bool BlendFields(AVFrame* dst, const AVFrame* src);
