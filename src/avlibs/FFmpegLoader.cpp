// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/FFmpegLoader.h"

#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLogger.h"

#include <cassert>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <map>

namespace {
// Binds one symbol into its slot, or throws naming the symbol and the library.
template <class TSlot>
void BindFunction(TSlot& slot, const char* name, const std::string& fileName, void* handle)
{
    // Clears any earlier error so that the dlerror read after a null result reports this lookup
    // only. The slot takes the address even when it is null, so a failed lookup leaves that slot
    // empty.
    dlerror();
    void* address = dlsym(handle, name);
    slot = reinterpret_cast<TSlot>(address);
    if (address == nullptr) {
        const char* reason = dlerror();
        throw FFmpegException("Load function " + std::string(name) + "@" + fileName + " error: "
                              + (reason ? reason : "symbol is null"));
    }
}

// One row per library kind: Bind fills every slot of that library and throws at the first symbol
// it cannot find, and Unbind sets them all back to null.
struct TLibraryItem {
    TLibraryKind Kind;
    const char* Name;
    int Version;         // file name suffix
    int RequiredMajor;   // major version the headers were written for; -1: no check
    void (*Bind)(const std::string& fileName, void* handle);
    void (*Unbind)();
    int (*Major)();      // major version of the bound library
};

// Each list macro applies its argument to every function name of one library. LAV_BINDERS(Id,
// LIST) therefore defines two functions: BindId binds each name through BindFunction, passing the
// name's string, and UnbindId nulls each slot.
#define LAV_BIND(name) BindFunction(lav::name, #name, fileName, handle);
#define LAV_UNBIND(name) lav::name = nullptr;
#define LAV_BINDERS(Id, LIST) \
    void Bind##Id([[maybe_unused]] const std::string& fileName, [[maybe_unused]] void* handle) \
    { \
        LIST(LAV_BIND) \
    } \
    void Unbind##Id() { LIST(LAV_UNBIND) }

LAV_BINDERS(AVCodec, LAV_AVCODEC_FUNCTIONS)
LAV_BINDERS(AVDevice, LAV_AVDEVICE_FUNCTIONS)
LAV_BINDERS(AVFilter, LAV_AVFILTER_FUNCTIONS)
LAV_BINDERS(AVFormat, LAV_AVFORMAT_FUNCTIONS)
LAV_BINDERS(AVUtil, LAV_AVUTIL_FUNCTIONS)
LAV_BINDERS(SWScale, LAV_SWSCALE_FUNCTIONS)
LAV_BINDERS(SWResample, LAV_SWRESAMPLE_FUNCTIONS)
LAV_BINDERS(LibC, LAV_LIBC_FUNCTIONS)
LAV_BINDERS(SDL, LAV_SDL_FUNCTIONS)
#undef LAV_BINDERS
#undef LAV_UNBIND
#undef LAV_BIND

int SDLMajor()
{
    // Asks the bound library for its own version at run time, not the header's SDL_MAJOR_VERSION,
    // so the check in LoadLib compares the two.
    SDL_version version{};
    lav::SDL_GetVersion(&version);
    return version.major;
}

// Item indexes this table by enumeration ordinal, so its rows must stay in TLibraryKind order. The
// version functions return a packed major<<16 | minor<<8 | micro value, so shifting by 16 gives
// the major: 59.37.100 yields 59. A RequiredMajor of -1 or a null Major skips the check.
const TLibraryItem kLibraries[kLibraryKindCount] = {
    {TLibraryKind::lkAVCodec, "avcodec", 59, LIBAVCODEC_VERSION_MAJOR, BindAVCodec,
     UnbindAVCodec, [] { return static_cast<int>(lav::avcodec_version() >> 16); }},
    {TLibraryKind::lkAVDevice, "avdevice", 59, -1, BindAVDevice, UnbindAVDevice, nullptr},
    {TLibraryKind::lkAVFilter, "avfilter", 8, LIBAVFILTER_VERSION_MAJOR, BindAVFilter,
     UnbindAVFilter, [] { return static_cast<int>(lav::avfilter_version() >> 16); }},
    {TLibraryKind::lkAVFormat, "avformat", 59, LIBAVFORMAT_VERSION_MAJOR, BindAVFormat,
     UnbindAVFormat, [] { return static_cast<int>(lav::avformat_version() >> 16); }},
    {TLibraryKind::lkAVUtil, "avutil", 57, LIBAVUTIL_VERSION_MAJOR, BindAVUtil, UnbindAVUtil,
     [] { return static_cast<int>(lav::avutil_version() >> 16); }},
    {TLibraryKind::lkSWScale, "swscale", 6, LIBSWSCALE_VERSION_MAJOR, BindSWScale,
     UnbindSWScale, [] { return static_cast<int>(lav::swscale_version() >> 16); }},
    {TLibraryKind::lkSWResample, "swresample", 4, LIBSWRESAMPLE_VERSION_MAJOR, BindSWResample,
     UnbindSWResample, [] { return static_cast<int>(lav::swresample_version() >> 16); }},
    {TLibraryKind::lkMSVCRT, "c", 6, -1, BindLibC, UnbindLibC, nullptr},
    {TLibraryKind::lkSDL, "SDL2-2.0", 0, SDL_MAJOR_VERSION, BindSDL, UnbindSDL, SDLMajor},
};

const TLibraryItem& Item(TLibraryKind kind)
{
    return kLibraries[static_cast<int>(kind)];
}

// The libraries of the library folder in the order they depend on each other; when one of them
// is loaded from the folder, the folder's copies of those before it are opened first so that
// its dependencies resolve to them and not to the copies on the ordinary search path.
const char* const kDependencyChain[] = {"libavutil.so.57",    "libswresample.so.4",
                                        "libswscale.so.6",    "libpostproc.so.56",
                                        "libavcodec.so.59",   "libavformat.so.59",
                                        "libavfilter.so.8",   "libavdevice.so.59"};

// The error_code overload makes a missing or unreadable path yield false instead of throwing.
bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// An empty folder stays empty, so it keeps meaning that only the ordinary search order is used.
std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Handles of dependencies opened from the library folder; they stay open for the run.
std::map<std::string, void*>& DependencyHandles()
{
    // Keyed by full path, so a dependency is opened at most once however many libraries need it.
    static std::map<std::string, void*> handles;
    return handles;
}
} // namespace

// Example: lkAVFilter gives "lib" + "avfilter" + ".so" + ".8", that is libavfilter.so.8.
std::string TFFmpegLoader::LibFileName(TLibraryKind kind)
{
    const TLibraryItem& item = Item(kind);
    std::string name = "lib" + std::string(item.Name) + ".so";
    if (item.Version >= 0)
        name += "." + std::to_string(item.Version);
    return name;
}

void TFFmpegLoader::SetLibraryPath(const std::string& folder)
{
    m_libraryPath = WithSlash(folder);
}

// Walks the chain until it reaches the library's own file name, opening each earlier entry that
// exists in the folder and is not open yet. Returns null on success and the non-null sentinel -1
// on failure, with error set. A library absent from the chain, such as SDL, walks it to the end.
void* TFFmpegLoader::PreloadDependencies(const std::string& folder, TLibraryKind kind,
                                         std::string& error)
{
    const std::string own = LibFileName(kind);
    for (const char* dependency : kDependencyChain) {
        if (own == dependency)
            return nullptr;
        const std::string path = folder + dependency;
        if (!IsRegularFile(path) || DependencyHandles().count(path) != 0)
            continue;
        // RTLD_NOW resolves every symbol at open, so a broken dependency fails here and not at a
        // later call.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            error = reason ? reason : "cannot open " + path;
            return reinterpret_cast<void*>(-1);
        }
        DependencyHandles()[path] = handle;
    }
    return nullptr;
}

void* TFFmpegLoader::LoadLibraryFrom(const std::string& folder, const std::string& fileName,
                                     std::string& error)
{
    // The C runtime is the one the process already runs on; a second copy would be fatal.
    const bool useFolder = !folder.empty() && fileName != LibFileName(TLibraryKind::lkMSVCRT)
                           && IsRegularFile(folder + fileName);
    void* handle = nullptr;
    if (useFolder) {
        // Only the kind whose file name matches gets its dependencies preloaded; any failure there
        // ends the load with error already filled.
        for (int i = 0; i < kLibraryKindCount; ++i) {
            if (LibFileName(static_cast<TLibraryKind>(i)) != fileName)
                continue;
            if (PreloadDependencies(folder, static_cast<TLibraryKind>(i), error) != nullptr)
                return nullptr;
        }
        handle = dlopen((folder + fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    } else {
        // A bare file name makes dlopen use the ordinary search order.
        handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason ? reason : "cannot open " + fileName;
    }
    return handle;
}

// Opening and binding are tracked separately, so a repeated call on a loaded library does neither
// again; for avutil it only reinstalls the log hook.
bool TFFmpegLoader::LoadLib(TLibraryKind kind)
{
    const TLibraryItem& item = Item(kind);
    TStatus& status = m_status[static_cast<int>(kind)];
    const std::string fileName = LibFileName(kind);
    if (status.Handle == nullptr) {
        std::string error;
        void* handle = LoadLibraryFrom(m_libraryPath, fileName, error);
        if (handle == nullptr) {
            m_lastError = "Load library " + m_libraryPath + fileName + " error: " + error;
            return false;
        }
        status.Handle = handle;
    }
    if (!status.Bound) {
        try {
            // Bind may throw after filling some slots; the Unbind below clears those too.
            item.Bind(fileName, status.Handle);
            // The version is checked after binding because Major itself calls a bound slot.
            if (item.RequiredMajor >= 0 && item.Major != nullptr) {
                const int found = item.Major();
                if (found != item.RequiredMajor)
                    throw FFmpegException("Load library " + m_libraryPath + fileName
                                          + " error: version " + std::to_string(found)
                                          + " found, " + std::to_string(item.RequiredMajor)
                                          + " required");
            }
            status.Bound = true;
        } catch (const FFmpegException& e) {
            m_lastError = e.what();
        }
    }
    if (!status.Bound) {
        item.Unbind();
        // Bound is false here, so UnloadLib only closes the handle.
        UnloadLib(kind);
        return false;
    }
    // Runs on every successful call for avutil, including one that found it already loaded.
    if (kind == TLibraryKind::lkAVUtil)
        FFLogger().InstallLibraryLogHook();
    return true;
}

void TFFmpegLoader::UnloadLib(TLibraryKind kind)
{
    TStatus& status = m_status[static_cast<int>(kind)];
    if (status.Bound) {
        // Puts the library's default log callback back before the avutil slots are cleared, so
        // later library output no longer reaches the logger's callback.
        if (kind == TLibraryKind::lkAVUtil && lav::av_log_set_callback != nullptr)
            lav::av_log_set_callback(lav::av_log_default_callback);
        Item(kind).Unbind();
        status.Bound = false;
    }
    if (status.Handle != nullptr) {
        dlclose(status.Handle);
        status.Handle = nullptr;
    }
}

bool TFFmpegLoader::LoadLibraries(TLibraryKinds kinds)
{
    assert(!kinds.Empty());
    // Loads in enumeration order and stops at the first failure.
    for (int i = 0; i < kLibraryKindCount; ++i) {
        const auto kind = static_cast<TLibraryKind>(i);
        if (kinds.Contains(kind) && !LoadLib(kind)) {
            // Rolls back the whole requested set, including kinds that were loaded before this
            // call.
            UnloadLibraries(kinds);
            return false;
        }
    }
    return true;
}

void TFFmpegLoader::UnloadLibraries(TLibraryKinds kinds)
{
    assert(!kinds.Empty());
    for (int i = 0; i < kLibraryKindCount; ++i) {
        const auto kind = static_cast<TLibraryKind>(i);
        if (kinds.Contains(kind))
            UnloadLib(kind);
    }
}

bool TFFmpegLoader::LibLoaded(TLibraryKind kind) const
{
    const TStatus& status = m_status[static_cast<int>(kind)];
    // A kind counts as loaded only when it is both open and bound.
    return status.Handle != nullptr && status.Bound;
}

bool TFFmpegLoader::LibrariesLoaded(TLibraryKinds kinds) const
{
    assert(!kinds.Empty());
    for (int i = 0; i < kLibraryKindCount; ++i) {
        const auto kind = static_cast<TLibraryKind>(i);
        if (kinds.Contains(kind) && !LibLoaded(kind))
            return false;
    }
    return true;
}

TFFmpegLoader& FFLoader()
{
    static TFFmpegLoader loader;
    return loader;
}

// Each call replaces the folder used by every later load.
bool LoadAVLib(TLibraryKinds kinds, const std::string& folder)
{
    TFFmpegLoader& loader = FFLoader();
    loader.SetLibraryPath(folder);
    return loader.LoadLibraries(kinds);
}

bool AVLibLoaded(TLibraryKinds kinds)
{
    return FFLoader().LibrariesLoaded(kinds);
}
