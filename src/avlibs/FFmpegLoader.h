// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// The loadable libraries, in loading order.
enum class TLibraryKind {
    lkAVCodec,
    lkAVDevice, // described, never loaded
    lkAVFilter,
    lkAVFormat,
    lkAVUtil,
    lkSWScale,
    lkSWResample,
    lkMSVCRT, // the platform's C runtime; binds nothing
    lkSDL,
};
inline constexpr int kLibraryKindCount = 9;

// A set of library kinds.
class TLibraryKinds {
public:
    constexpr TLibraryKinds() = default;
    constexpr TLibraryKinds(std::initializer_list<TLibraryKind> kinds)
    {
        for (TLibraryKind kind : kinds)
            m_bits |= Bit(kind);
    }
    constexpr bool Contains(TLibraryKind kind) const { return (m_bits & Bit(kind)) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr TLibraryKinds operator|(TLibraryKinds other) const
    {
        TLibraryKinds result;
        result.m_bits = m_bits | other.m_bits;
        return result;
    }

private:
    static constexpr std::uint32_t Bit(TLibraryKind kind)
    {
        return 1u << static_cast<unsigned>(kind);
    }
    std::uint32_t m_bits = 0;
};

inline constexpr TLibraryKinds ConverterLibraries{
    TLibraryKind::lkAVCodec,  TLibraryKind::lkAVFilter,    TLibraryKind::lkAVFormat,
    TLibraryKind::lkAVUtil,   TLibraryKind::lkSWScale,     TLibraryKind::lkSWResample,
    TLibraryKind::lkMSVCRT};
inline constexpr TLibraryKinds PlayerLibraries =
    ConverterLibraries | TLibraryKinds{TLibraryKind::lkSDL};

// Loads the codec and SDL libraries at run time and binds their entry points into the lav::
// slots (EntryPoints.h). A library in LibraryPath is preferred, the ordinary search order is the
// fallback. Libraries stay loaded for the run; only a failed LoadLibraries unloads its set.
// Main thread only: the status table has no lock.
class TFFmpegLoader {
public:
    // "lib<base>.so.<major>", e.g. libavcodec.so.59, libSDL2-2.0.so.0, libc.so.6.
    static std::string LibFileName(TLibraryKind kind);

    bool LoadLib(TLibraryKind kind);
    void UnloadLib(TLibraryKind kind);
    // All or nothing: on the first failure the whole set is unloaded, including members loaded
    // earlier by someone else.
    bool LoadLibraries(TLibraryKinds kinds);
    void UnloadLibraries(TLibraryKinds kinds);
    bool LibLoaded(TLibraryKind kind) const;
    bool LibrariesLoaded(TLibraryKinds kinds) const;

    // The message of the last failure; a success does not clear it.
    const std::string& LastError() const { return m_lastError; }
    // Folder looked at first; a trailing "/" is added when missing.
    void SetLibraryPath(const std::string& folder);
    const std::string& LibraryPath() const { return m_libraryPath; }

private:
    struct TStatus {
        void* Handle = nullptr;
        bool Bound = false;
    };
    void* LoadLibraryFrom(const std::string& folder, const std::string& fileName,
                          std::string& error);
    void* PreloadDependencies(const std::string& folder, TLibraryKind kind, std::string& error);

    std::string m_lastError;
    std::string m_libraryPath;
    TStatus m_status[kLibraryKindCount];
};

// The process-wide loader.
TFFmpegLoader& FFLoader();

// What a component does to get its library set: sets the library folder and loads the set.
// On false, FFLoader().LastError() holds the reason.
bool LoadAVLib(TLibraryKinds kinds, const std::string& folder);
bool AVLibLoaded(TLibraryKinds kinds);
