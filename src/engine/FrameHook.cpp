// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// The pre-processing stage of decoded video frames: deinterlacing, the frame hook and the
// frame-hook plug-ins.

#include "engine/FrameHook.h"

#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLogger.h"

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

// Upper bound on the plug-in path plus its arguments; SplitHookWords throws on a value that splits
// into 64 or more words.
constexpr size_t kMaxHookWords = 63;

// Loaded plug-in modules by path; they stay loaded until the process ends (a job's pictures
// may still hold code pointers into them while another job releases its list).
std::mutex g_moduleLock;
std::map<std::string, void*> g_modules; // guarded by g_moduleLock

// Each path is opened at most once per process: a repeated path returns the cached handle. The
// lookup and the dlopen happen under one lock, so two jobs cannot both load it. A failed load is
// logged and not cached, so a later call tries again.
void* LoadModule(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_moduleLock);
    auto found = g_modules.find(path);
    if (found != g_modules.end())
        return found->second;
    // A path with a "/" is loaded as named; its own dependencies are found through its
    // run path ($ORIGIN), the ordinary way on this platform.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        lav::av_log(nullptr, AV_LOG_ERROR, "%s\n", reason ? reason : "cannot load the module");
        return nullptr;
    }
    g_modules.emplace(path, module);
    return module;
}

// Null when the module does not export the name, which is how Add tells the optional entry points
// apart.
template <class T>
T Resolve(void* module, const char* name)
{
    return reinterpret_cast<T>(dlsym(module, name));
}

// Planar pictures whose every component is one byte in a plane of its own.
bool IsPlanar8Bit(const AVPixFmtDescriptor* d)
{
    // Hardware, bitstream and palette formats are refused because their data planes do not hold
    // rows of one-byte samples.
    if (d == nullptr || (d->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL)))
        return false;
    // A single-component (gray) format passes without the planar flag.
    if (d->nb_components > 1 && !(d->flags & AV_PIX_FMT_FLAG_PLANAR))
        return false;
    // yuv420p passes, since each component is 8 bits with step 1. A 10-bit component fails, and so
    // does one sharing a plane with another (step 2).
    for (int i = 0; i < d->nb_components; ++i)
        if (d->comp[i].depth != 8 || d->comp[i].step != 1 || d->comp[i].shift != 0 || d->comp[i].offset != 0)
            return false;
    return true;
}

} // namespace

std::vector<std::string> SplitHookWords(const std::string& value)
{
    // "a.so|x y|z" gives a.so, "x y" and z, while "a.so  x y" gives a.so, x and y.
    const char* separators = value.find('|') != std::string::npos ? "|" : " ";
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < value.size()) {
        // Skipping leading separators merges runs and drops empty words. An empty or all-separator
        // value yields no words, which Add rejects with -2.
        const size_t start = value.find_first_not_of(separators, pos);
        if (start == std::string::npos)
            break;
        size_t end = value.find_first_of(separators, start);
        if (end == std::string::npos)
            end = value.size();
        words.push_back(value.substr(start, end - start));
        pos = end;
    }
    if (words.size() > kMaxHookWords)
        throw FFmpegException("Too many words in video hook (at most 63): " + value);
    return words;
}

int TFrameHookList::Add(const std::vector<std::string>& words)
{
    if (words.empty())
        return -2;
    const std::string& path = words[0];
    void* module = LoadModule(path);
    if (module == nullptr)
        return -1;
    try {
        TEntry entry;
        // Configure and Release may stay null. Only Process is required.
        entry.Configure = Resolve<TFrameHookConfigure>(module, "Configure");
        entry.Process = Resolve<TFrameHookProcess>(module, "Process");
        entry.Release = Resolve<TFrameHookRelease>(module, "Release");
        if (entry.Process == nullptr) {
            lav::av_log(nullptr, AV_LOG_ERROR, "Failed to find Process entrypoint in %s\n", path.c_str());
            return -2;
        }
        // Without Configure the arguments would reach nothing, so a plug-in lacking it is accepted
        // only when the path is the sole word.
        if (entry.Configure == nullptr && words.size() > 1) {
            lav::av_log(nullptr, AV_LOG_ERROR, "Failed to find Configure entrypoint in %s\n", path.c_str());
            return -2;
        }
        // Reserving first means the push_back below needs no allocation, so it cannot fail once
        // Configure has set up the plug-in's state.
        m_entries.reserve(m_entries.size() + 1);
        // The plug-in may keep pointers to its arguments: they live as long as its entry.
        std::vector<char*> argv;
        for (const std::string& word : words) {
            auto copy = std::make_unique<char[]>(word.size() + 1);
            std::memcpy(copy.get(), word.c_str(), word.size() + 1);
            argv.push_back(copy.get());
            entry.Args.push_back(std::move(copy));
        }
        // argv is null-terminated like main's. argc counts the path but not the terminator.
        argv.push_back(nullptr);
        if (entry.Configure
            && entry.Configure(&entry.Context, static_cast<int>(words.size()), argv.data()) != 0) {
            lav::av_log(nullptr, AV_LOG_ERROR, "Failed to Configure %s\n", path.c_str());
            return -22;
        }
        // Moving the entry moves the unique_ptrs, not the characters, so the pointers handed to
        // Configure stay valid.
        m_entries.push_back(std::move(entry));
        return 0;
    } catch (const std::bad_alloc&) {
        return -12;
    }
}

// Each plug-in gets its own copy of the plane pointers, so one that rewrites them does not
// redirect the next. The pixels are shared, so changes accumulate in list order.
void TFrameHookList::Process(AVFrame* picture, int64_t pts)
{
    for (const TEntry& entry : m_entries) {
        TFrameHookPicture p{};
        for (int i = 0; i < 4; ++i) {
            p.data[i] = picture->data[i];
            p.linesize[i] = picture->linesize[i];
        }
        entry.Process(entry.Context, &p, picture->format, picture->width, picture->height, pts);
    }
}

// Runs in the order added. The destructor calls this again, which then finds the list empty.
void TFrameHookList::Release()
{
    for (const TEntry& entry : m_entries)
        if (entry.Release)
            entry.Release(entry.Context);
    m_entries.clear();
}

bool BlendFields(AVFrame* dst, const AVFrame* src)
{
    const AVPixFmtDescriptor* d = lav::av_pix_fmt_desc_get(static_cast<AVPixelFormat>(src->format));
    if (!IsPlanar8Bit(d) || dst->format != src->format || dst->width != src->width || dst->height != src->height)
        return false;
    const int planes = lav::av_pix_fmt_count_planes(static_cast<AVPixelFormat>(src->format));
    for (int plane = 0; plane < planes; ++plane) {
        // Planes 1 and 2 are chroma. Plane 0 and an alpha plane 3 have the full size.
        const bool chroma = plane == 1 || plane == 2;
        // Rounds up: width 5 with log2_chroma_w 1 gives -((-5) >> 1) = 3 chroma columns.
        const int width = chroma ? -((-src->width) >> d->log2_chroma_w) : src->width;
        const int height = chroma ? -((-src->height) >> d->log2_chroma_h) : src->height;
        for (int y = 0; y < height; ++y) {
            const uint8_t* above = src->data[plane] + static_cast<ptrdiff_t>(y > 0 ? y - 1 : y) * src->linesize[plane];
            const uint8_t* line = src->data[plane] + static_cast<ptrdiff_t>(y) * src->linesize[plane];
            const uint8_t* below = src->data[plane] + static_cast<ptrdiff_t>(y + 1 < height ? y + 1 : y) * src->linesize[plane];
            uint8_t* out = dst->data[plane] + static_cast<ptrdiff_t>(y) * dst->linesize[plane];
            // The +2 rounds to nearest. The largest sum, 1022, shifts down to 255, so the cast
            // never truncates.
            for (int x = 0; x < width; ++x)
                out[x] = static_cast<uint8_t>((above[x] + 2 * line[x] + below[x] + 2) >> 2);
        }
    }
    return true;
}

bool TFrameHookStage::PrepareBuffer(const AVFrame* frame)
{
    if (!m_storage)
        m_storage.reset(lav::av_frame_alloc());
    if (!m_output)
        m_output.reset(lav::av_frame_alloc());
    if (!m_storage || !m_output)
        return false;
    // Our last output may still be referenced downstream (filter graph, encoder): then its
    // memory is left to them and a fresh one is taken.
    lav::av_frame_unref(m_output.get());
    AVFrame* s = m_storage.get();
    // A frame of the same format and size that nothing else references is reused, avoiding an
    // allocation per frame.
    if (s->buf[0] && s->format == frame->format && s->width == frame->width && s->height == frame->height
        && lav::av_frame_is_writable(s))
        return true;
    // This drops only our reference: a downstream holder keeps the old pixels.
    lav::av_frame_unref(s);
    s->format = frame->format;
    s->width = frame->width;
    s->height = frame->height;
    // Alignment 0 lets the library choose its own.
    return lav::av_frame_get_buffer(s, 0) >= 0;
}

AVFrame* TFrameHookStage::PreProcess(TFFBaseComponent* owner, AVFrame* frame, int64_t pts, bool deinterlace,
                                     THook& hook)
{
    // Counted before the early return, so the hook's frame number counts every frame, including
    // those passed untouched.
    ++m_frameCount;
    const bool plugins = m_pluginsOn && !m_plugins.Empty();
    if (!deinterlace && !hook && !plugins)
        return frame;
    if (!PrepareBuffer(frame)) {
        FFLogger().Log(owner, TLogLevel::llError, "hook buf malloc error.");
        return frame;
    }
    AVFrame* storage = m_storage.get();
    bool filled = false;
    if (deinterlace) {
        filled = BlendFields(storage, frame);
        if (!filled)
            FFLogger().Log(owner, TLogLevel::llError, "Deinterlacing failed.");
    }
    // Without deinterlacing (or when it failed) the frame is copied all the same: the decoder
    // may still use its own frame as a reference.
    if (!filled && lav::av_frame_copy(storage, frame) < 0) {
        FFLogger().Log(owner, TLogLevel::llError, "hook buf malloc error.");
        return frame;
    }
    AVFrame* out = m_output.get();
    // out shares storage's pixels and takes the decoder frame's properties, such as timestamps.
    if (lav::av_frame_ref(out, storage) < 0 || lav::av_frame_copy_props(out, frame) < 0) {
        lav::av_frame_unref(out);
        FFLogger().Log(owner, TLogLevel::llError, "hook buf malloc error.");
        return frame;
    }
    // A hook takes precedence: plug-ins run only when no hook is set. After a hook returns false,
    // neither runs on later frames, but this frame is still returned processed.
    if (hook) {
        if (!hook(out, pts, m_frameCount)) {
            hook = nullptr;
            m_pluginsOn = false;
        }
    } else if (plugins) {
        m_plugins.Process(out, pts);
    }
    // Valid until the next PreProcess or Clear, which unreference it.
    return out;
}

void TFrameHookStage::AddPlugin(const std::string& value)
{
    const std::vector<std::string> words = SplitHookWords(value);
    // On failure no entry is added, but a module that loaded stays loaded.
    if (m_plugins.Add(words) != 0)
        throw FFmpegException("Failed to add video hook function: " + value);
    // Switches the plug-ins back on, even after a hook turned them off.
    m_pluginsOn = true;
}

void TFrameHookStage::Clear()
{
    // Plug-ins release their state before the buffers go.
    m_plugins.Release();
    m_pluginsOn = false;
    m_output.reset();
    m_storage.reset();
    // The next frame is number 1 again.
    m_frameCount = 0;
}
