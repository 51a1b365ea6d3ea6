// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
}

#include "avlibs/AVResources.h"

#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct SwsContext;

// The libraries' own options given to a job by name ("b", "flags", "sws_flags", "preset"...).
//
// Generic options are tried on default contexts (a codec context per media type, a format
// context and a scaler context) so that a bad value is refused when it is given; the names
// that were set are copied later into each real context of the matching kind. Options that
// only a particular codec or format knows (private options) are kept in dictionaries that
// the job hands to the open calls.
class TGenericOptions {
public:
    TGenericOptions();
    ~TGenericOptions();
    TGenericOptions(const TGenericOptions&) = delete;
    TGenericOptions& operator=(const TGenericOptions&) = delete;

    // Frees everything and creates the default contexts afresh (scaler with these flags).
    void Reset(int swsFlags);

    // Sets one option; true when an option of that name was found and took the value.
    bool Set(const std::string& name, const std::string& value);

    // The default codec context of a media type (video, audio, data, subtitle, attachment).
    AVCodecContext* DefaultCodec(AVMediaType type) const;
    AVFormatContext* DefaultFormat() const;

    // Sets again on ctx, in the order given, every generic option that was set on that kind's
    // default context and that carries all of flags (AV_OPT_FLAG_*_PARAM |
    // AV_OPT_FLAG_ENCODING_PARAM / DECODING_PARAM), so relative values ("flags=+loop") add to
    // the codec's own defaults. A name given with a kind prefix ("abt") counts for that kind.
    void CopyToCodec(AVCodecContext* ctx, AVMediaType type, int flags) const;
    void CopyToFormat(AVFormatContext* ctx, int flags) const;

    // Private options of codecs and formats, copied for an open call.
    TDictionaryPtr CodecPrivateOptions() const;
    TDictionaryPtr FormatPrivateOptions() const;

    // The scaler flags in force ("sws_flags"; bicubic by default).
    int SwsFlags() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
};
