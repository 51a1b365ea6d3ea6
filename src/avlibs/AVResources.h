// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/EntryPoints.h"
#include "avlibs/WideFileName.h"

#include <cstdio>
#include <memory>

// One owner per library resource: a unique_ptr with a deleter that calls the library's own
// free function through the slots. Input and output format contexts differ: an input is closed
// (with its I/O), an output has its I/O closed and is then freed.

struct TInputContextDeleter {
    void operator()(AVFormatContext* context) const { CloseInputContext(&context); }
};
struct TOutputContextDeleter {
    void operator()(AVFormatContext* context) const
    {
        if (context->oformat != nullptr && !(context->oformat->flags & AVFMT_NOFILE))
            CloseOutputIO(context);
        lav::avformat_free_context(context);
    }
};
struct TCodecContextDeleter {
    void operator()(AVCodecContext* context) const { lav::avcodec_free_context(&context); }
};
struct TCodecParametersDeleter {
    void operator()(AVCodecParameters* parameters) const
    {
        lav::avcodec_parameters_free(&parameters);
    }
};
struct TFrameDeleter {
    void operator()(AVFrame* frame) const { lav::av_frame_free(&frame); }
};
struct TPacketDeleter {
    void operator()(AVPacket* packet) const { lav::av_packet_free(&packet); }
};
struct TSwsContextDeleter {
    void operator()(SwsContext* context) const { lav::sws_freeContext(context); }
};
struct TSwrContextDeleter {
    void operator()(SwrContext* context) const { lav::swr_free(&context); }
};
struct TFilterGraphDeleter {
    void operator()(AVFilterGraph* graph) const { lav::avfilter_graph_free(&graph); }
};
struct TFilterInOutDeleter {
    void operator()(AVFilterInOut* inOut) const { lav::avfilter_inout_free(&inOut); }
};
struct TAudioFifoDeleter {
    void operator()(AVAudioFifo* fifo) const { lav::av_audio_fifo_free(fifo); }
};
struct TBsfContextDeleter {
    void operator()(AVBSFContext* context) const { lav::av_bsf_free(&context); }
};
struct TDictionaryDeleter {
    void operator()(AVDictionary* dictionary) const { lav::av_dict_free(&dictionary); }
};
// A subtitle the decoder filled: its rectangles go with avsubtitle_free, the record itself
// was allocated with new.
struct TSubtitleDeleter {
    void operator()(AVSubtitle* subtitle) const
    {
        lav::avsubtitle_free(subtitle);
        delete subtitle;
    }
};
struct TStdFileDeleter {
    void operator()(FILE* file) const { std::fclose(file); }
};
struct TAVMemoryDeleter {
    void operator()(void* memory) const { lav::av_free(memory); }
};

using TInputContextPtr = std::unique_ptr<AVFormatContext, TInputContextDeleter>;
using TOutputContextPtr = std::unique_ptr<AVFormatContext, TOutputContextDeleter>;
using TCodecContextPtr = std::unique_ptr<AVCodecContext, TCodecContextDeleter>;
using TCodecParametersPtr = std::unique_ptr<AVCodecParameters, TCodecParametersDeleter>;
using TFramePtr = std::unique_ptr<AVFrame, TFrameDeleter>;
using TPacketPtr = std::unique_ptr<AVPacket, TPacketDeleter>;
using TSwsContextPtr = std::unique_ptr<SwsContext, TSwsContextDeleter>;
using TSwrContextPtr = std::unique_ptr<SwrContext, TSwrContextDeleter>;
using TFilterGraphPtr = std::unique_ptr<AVFilterGraph, TFilterGraphDeleter>;
using TFilterInOutPtr = std::unique_ptr<AVFilterInOut, TFilterInOutDeleter>;
using TAudioFifoPtr = std::unique_ptr<AVAudioFifo, TAudioFifoDeleter>;
using TBsfContextPtr = std::unique_ptr<AVBSFContext, TBsfContextDeleter>;
using TDictionaryPtr = std::unique_ptr<AVDictionary, TDictionaryDeleter>;
using TSubtitlePtr = std::unique_ptr<AVSubtitle, TSubtitleDeleter>;
template <class T>
using TAVMemoryPtr = std::unique_ptr<T, TAVMemoryDeleter>;
// A file of the C library (the two-pass log, the video statistics).
using TStdFilePtr = std::unique_ptr<FILE, TStdFileDeleter>;

// Lends an owned resource to a call that takes its address and may replace or free it
// (av_dict_set, avcodec_open2, avfilter_graph_parse_ptr, ...): the owner takes back whatever
// the call left when the full expression ends. Use as lav::av_dict_set(InOut(dict), ...).
template <class TPtr>
class TInOut {
public:
    using TRaw = typename TPtr::pointer;
    explicit TInOut(TPtr& owner) : m_owner(owner), m_raw(owner.release()) {}
    ~TInOut() { m_owner.reset(m_raw); }
    TInOut(const TInOut&) = delete;
    TInOut& operator=(const TInOut&) = delete;
    operator TRaw*() { return &m_raw; }

private:
    TPtr& m_owner;
    TRaw m_raw;
};
template <class TPtr>
TInOut<TPtr> InOut(TPtr& owner)
{
    return TInOut<TPtr>(owner);
}
