// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/PictureStage.h"

#include "engine/EngineText.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/Format.h"

// Every failure throws through fail, so the function returns only with a configured graph. The
// steps are: a buffer source described by input, a buffer sink (optionally held to one format),
// the parsed filter text between them, then configuration.
void BuildPictureGraph(TPictureGraph& graph, const TPictureInput& input, const std::string& description,
                       AVPixelFormat sinkFormat, int swsFlags, int threads)
{
    auto fail = [](const std::string& detail) {
        throw FFmpegException(detail.empty() ? std::string("Error opening filters!") : "Error opening filters: " + detail);
    };
    // Cleared before the reset on the next line frees the old graph. Source and Sink point into
    // that graph, so a throw later on must not leave them pointing at freed filters.
    graph.Source = graph.Sink = nullptr;
    graph.Graph.reset(lav::avfilter_graph_alloc());
    if (!graph.Graph)
        fail("Not enough memory");
    AVFilterGraph* g = graph.Graph.get();
    g->nb_threads = threads;
    // A zero in either part becomes 0/1. For example {1, 0} is passed as 0/1, so the source is
    // never given a zero denominator.
    const AVRational sar = input.SampleAspect.num && input.SampleAspect.den ? input.SampleAspect : AVRational{0, 1};
    // Example: 720x576, format 0, time base 1/25 and aspect 16/15 give
    // "video_size=720x576:pix_fmt=0:time_base=1/25:pixel_aspect=16/15". The format is passed as
    // its number.
    const std::string args = Format("video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d", input.Width,
                                    input.Height, input.Format, input.TimeBase.num, input.TimeBase.den, sar.num, sar.den);
    int ret = lav::avfilter_graph_create_filter(&graph.Source, lav::avfilter_get_by_name("buffer"), "src",
                                                args.c_str(), nullptr, g);
    if (ret < 0)
        fail(LibraryErrorText(ret));
    ret = lav::avfilter_graph_create_filter(&graph.Sink, lav::avfilter_get_by_name("buffersink"), "out", nullptr,
                                            nullptr, g);
    if (ret < 0)
        fail(LibraryErrorText(ret));
    if (sinkFormat != AV_PIX_FMT_NONE) {
        const AVPixelFormat formats[] = {sinkFormat, AV_PIX_FMT_NONE};
        // The length covers only the first element, not the AV_PIX_FMT_NONE after it. The sink
        // therefore accepts exactly sinkFormat, and format negotiation makes the graph convert to
        // it.
        ret = lav::av_opt_set_bin(graph.Sink, "pix_fmts", reinterpret_cast<const uint8_t*>(formats),
                                  sizeof(AVPixelFormat), AV_OPT_SEARCH_CHILDREN);
        if (ret < 0)
            fail(LibraryErrorText(ret));
    }
    // The scalers the graph inserts take these flags in hex; for example flags 4 become
    // "flags=0x4".
    g->scale_sws_opts = lav::av_strdup(Format("flags=0x%X", swsFlags).c_str());

    TFilterInOutPtr outputs(lav::avfilter_inout_alloc());
    TFilterInOutPtr inputs(lav::avfilter_inout_alloc());
    if (!outputs || !inputs)
        fail("Not enough memory");
    // The text's open "in" label joins the source's output pad, and its "out" label joins the
    // sink's input pad.
    outputs->name = lav::av_strdup("in");
    outputs->filter_ctx = graph.Source;
    outputs->pad_idx = 0;
    inputs->name = lav::av_strdup("out");
    inputs->filter_ctx = graph.Sink;
    inputs->pad_idx = 0;
    // "null" passes pictures through unchanged, so an empty description still links source to
    // sink.
    ret = lav::avfilter_graph_parse_ptr(g, description.empty() ? "null" : description.c_str(), InOut(inputs),
                                        InOut(outputs), nullptr);
    if (ret < 0)
        fail(LibraryErrorText(ret));
    // Links and formats are settled only here; no picture may be pushed before this succeeds.
    ret = lav::avfilter_graph_config(g, nullptr);
    if (ret < 0)
        fail(LibraryErrorText(ret));
}

TPictureStage::TPictureStage(std::string description, AVRational timeBase, int swsFlags)
    : m_description(std::move(description))
    , m_timeBase(timeBase)
    , m_swsFlags(swsFlags)
{
}

// The graph is built on the first call and rebuilt when size or format changes. A change of sample
// aspect alone keeps the old graph. One sink read per picture means a filter that holds a picture
// back makes the read fail, and that failure throws.
AVFrame* TPictureStage::Run(AVFrame* frame)
{
    if (!m_graph.Graph || frame->width != m_input.Width || frame->height != m_input.Height
        || frame->format != m_input.Format) {
        m_input = {frame->width, frame->height, frame->format, m_timeBase, frame->sample_aspect_ratio};
        BuildPictureGraph(m_graph, m_input, m_description, AV_PIX_FMT_NONE, m_swsFlags);
    }
    if (!m_output)
        m_output.reset(lav::av_frame_alloc());
    if (!m_output)
        throw FFmpegException("Not enough memory");
    // Drops the picture returned by the previous call, which is why a result is valid only until
    // the next call.
    lav::av_frame_unref(m_output.get());
    // KEEP_REF makes the source take its own reference, so frame stays the caller's and is left
    // unchanged.
    int ret = lav::av_buffersrc_add_frame_flags(m_graph.Source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
    if (ret >= 0)
        ret = lav::av_buffersink_get_frame(m_graph.Sink, m_output.get());
    if (ret < 0)
        throw FFmpegException("Error while feeding the filtergraph: " + LibraryErrorText(ret));
    return m_output.get();
}
