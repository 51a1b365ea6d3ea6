// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVResources.h"

#include <string>

// A filter graph for pictures: a buffer source, the filters of a text, a buffer sink.
struct TPictureGraph {
    TFilterGraphPtr Graph;
    AVFilterContext* Source = nullptr;
    AVFilterContext* Sink = nullptr;
};

// What the pictures entering a graph are like.
struct TPictureInput {
    int Width = 0, Height = 0, Format = -1;
    AVRational TimeBase{1, 1};
    AVRational SampleAspect{0, 1};
};

// Builds graph for input with the filters of description ("null" when empty); the sink takes
// sinkFormat only, unless it is AV_PIX_FMT_NONE. swsFlags are the scaler's flags for every
// scaling the graph does; threads its thread count (0: the library's, one a core). Throws an
// FFmpegException "Error opening filters: ..." on failure.
void BuildPictureGraph(TPictureGraph& graph, const TPictureInput& input, const std::string& description,
                       AVPixelFormat sinkFormat, int swsFlags, int threads = 0);

// Runs the decoded pictures of one input stream through a fixed filter text (turning them
// upright, mapping their colours) before anything else sees them, rebuilding itself when the
// pictures change size or format. One picture in, one out. Run thread only.
class TPictureStage {
public:
    TPictureStage(std::string description, AVRational timeBase, int swsFlags);
    // The picture that comes out for frame; valid until the next call. Throws on failure.
    AVFrame* Run(AVFrame* frame);

private:
    std::string m_description;
    AVRational m_timeBase;
    int m_swsFlags;
    TPictureGraph m_graph;
    TPictureInput m_input;
    TFramePtr m_output;
};
