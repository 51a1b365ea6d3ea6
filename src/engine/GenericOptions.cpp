// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/GenericOptions.h"

#include "engine/EngineText.h"
#include "engine/OptionSupport.h"
#include "avlibs/AVError.h"
#include "avlibs/AVResources.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegException.h"
#include "avlibs/FFmpegLogger.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace {

// The default format context and the muxer probes have no file: the output deleter only
// frees them.
using TFormatPtr = TOutputContextPtr;

constexpr int kCodecTypes = 5; // video, audio, data, subtitle, attachment
constexpr unsigned kFormatTarget = 1u << kCodecTypes;
constexpr unsigned kScalerTarget = 1u << (kCodecTypes + 1);

unsigned CodecTarget(int type)
{
    return 1u << type;
}

// The media types in lookup order with the option flag that selects their options.
struct TTypeFlag {
    AVMediaType Type;
    int Flag;
};
constexpr std::array<TTypeFlag, kCodecTypes> kTypeFlags{{
    {AVMEDIA_TYPE_VIDEO, AV_OPT_FLAG_VIDEO_PARAM},
    {AVMEDIA_TYPE_AUDIO, AV_OPT_FLAG_AUDIO_PARAM},
    {AVMEDIA_TYPE_DATA, 0},
    {AVMEDIA_TYPE_SUBTITLE, AV_OPT_FLAG_SUBTITLE_PARAM},
    {AVMEDIA_TYPE_ATTACHMENT, 0},
}};

TDictionaryPtr CopyDictionary(const TDictionaryPtr& source)
{
    TDictionaryPtr copy;
    if (source)
        CheckAV(lav::av_dict_copy(InOut(copy), source.get(), 0), "av_dict_copy");
    return copy;
}

} // namespace

struct TGenericOptions::TImpl {
    // One option that was set, in the order given: the real contexts see the same sequence,
    // so relative values such as "flags=+loop" add to each codec's own defaults.
    struct TSetValue {
        std::string Name;  // the option's own name ("b" for "vb")
        std::string Value;
        unsigned Targets = 0; // codec types, format, scaler the value was set on
        bool KindByName = false; // "vb", "abt": meant for that kind whatever the option's flags
    };

    std::array<TCodecContextPtr, kCodecTypes> Codecs;
    TFormatPtr Format;
    TSwsContextPtr Scaler;
    int InitialSwsFlags = SWS_BICUBIC;
    std::vector<TSetValue> SetValues;
    TDictionaryPtr CodecPrivate;
    TDictionaryPtr FormatPrivate;

    void Create();
    void CreateScaler();
    int SetCodecPrivate(const std::string& name, const std::string& value);
    int SetFormatPrivate(const std::string& name, const std::string& value);
};

// "profile=baseline", "level=high": the generic option takes numbers and its own named
// values; a word it does not know is meant for an encoder's private option of that name.
static bool EncoderWordFor(AVCodecContext* video, const std::string& name,
                           const std::string& value)
{
    const AVOption* generic = lav::av_opt_find(video, name.c_str(), nullptr, 0, 0);
    if (!generic || !generic->unit || generic->type == AV_OPT_TYPE_FLAGS)
        return false;
    // Only a single plain word: numbers and expressions such as "+chroma" are the generic
    // option's.
    if (!std::isalpha(static_cast<unsigned char>(value[0])) ||
        value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.") !=
            std::string::npos)
        return false;
    if (lav::av_opt_find(video, value.c_str(), generic->unit, 0, 0))
        return false;
    const AVClass* codecClass = lav::avcodec_get_class();
    return lav::av_opt_find(&codecClass, name.c_str(), nullptr, 0,
                            AV_OPT_SEARCH_CHILDREN | AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}

// Whether the scaler has an option of that name, asked of its class (every AVOption object
// starts with its class), without keeping a scaler context for it.
static bool ScalerHasOption(const char* name)
{
    static const AVClass* const scalerClass = [] {
        SwsContext* probe = lav::sws_alloc_context();
        const AVClass* found = probe ? *reinterpret_cast<const AVClass* const*>(probe) : nullptr;
        lav::sws_freeContext(probe);
        return found;
    }();
    return scalerClass && lav::av_opt_find(const_cast<const AVClass**>(&scalerClass), name, nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}

static bool LibrariesBound()
{
    return lav::avcodec_alloc_context3 && lav::avformat_alloc_context && lav::sws_alloc_context;
}

void TGenericOptions::TImpl::Create()
{
    if (!LibrariesBound())
        throw FFmpegException("The codec libraries are not loaded");
    for (int type = 0; type < kCodecTypes; ++type) {
        Codecs[type].reset(lav::avcodec_alloc_context3(nullptr));
        if (!Codecs[type])
            throw FFmpegException(AVErrorText(AVERROR(ENOMEM)));
        Codecs[type]->codec_type = static_cast<AVMediaType>(type);
    }
    Format.reset(lav::avformat_alloc_context());
    if (!Format)
        throw FFmpegException(AVErrorText(AVERROR(ENOMEM)));
}

void TGenericOptions::TImpl::CreateScaler()
{
    // Tens of kilobytes, and few jobs set a scaler option: made for the first option tried on it.
    if (Scaler)
        return;
    Scaler.reset(lav::sws_alloc_context());
    if (!Scaler)
        throw FFmpegException(AVErrorText(AVERROR(ENOMEM)));
    CheckAV(lav::av_opt_set_int(Scaler.get(), "sws_flags", InitialSwsFlags, 0), "sws_flags");
}

static void AddToDictionary(TDictionaryPtr& dict, const std::string& name, const std::string& value)
{
    CheckAV(lav::av_dict_set(InOut(dict), name.c_str(), value.c_str(), 0), name);
}

// Private options of codecs and muxers cannot be set on a default context. When some owner
// (codec or muxer) takes the option as free text the value is kept as it is; otherwise it is
// tried on a fresh object of each owner that has the option until one takes it, so a bad
// number or word is refused now. Kept values go to the open call. 1 = kept, 0 = known but
// refused, -1 = unknown. keepUnowned: an option no owner of that kind has (one only demuxers
// or protocols know) is kept unchecked.
template <class TOwner, class TNext, class TAccepts>
static int SetPrivateOption(const AVClass* ownerClass, const std::string& name, const std::string& value,
                            TNext next, TAccepts accepts, bool keepUnowned, TDictionaryPtr& dict)
{
    if (!lav::av_opt_find(&ownerClass, name.c_str(), nullptr, 0, AV_OPT_SEARCH_CHILDREN | AV_OPT_SEARCH_FAKE_OBJ))
        return -1;
    std::vector<const TOwner*> typed;
    void* iterator = nullptr;
    while (const TOwner* owner = next(&iterator)) {
        const AVClass* privClass = owner->priv_class;
        const AVOption* option =
            privClass ? lav::av_opt_find(&privClass, name.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) : nullptr;
        if (!option)
            continue;
        if (option->type == AV_OPT_TYPE_STRING) {
            AddToDictionary(dict, name, value);
            return 1;
        }
        typed.push_back(owner);
    }
    const bool taken = std::any_of(typed.begin(), typed.end(), accepts) || (typed.empty() && keepUnowned);
    if (taken)
        AddToDictionary(dict, name, value);
    return taken ? 1 : 0;
}

int TGenericOptions::TImpl::SetCodecPrivate(const std::string& name, const std::string& value)
{
    auto accepts = [&](const AVCodec* codec) {
        TCodecContextPtr probe(lav::avcodec_alloc_context3(codec));
        return probe && probe->priv_data && lav::av_opt_set(probe->priv_data, name.c_str(), value.c_str(), 0) >= 0;
    };
    return SetPrivateOption<AVCodec>(lav::avcodec_get_class(), name, value, lav::av_codec_iterate, accepts, false,
                                     CodecPrivate);
}

int TGenericOptions::TImpl::SetFormatPrivate(const std::string& name, const std::string& value)
{
    auto accepts = [&](const AVOutputFormat* muxer) {
        AVFormatContext* raw = nullptr;
        if (lav::avformat_alloc_output_context2(&raw, muxer, nullptr, nullptr) < 0 || !raw)
            return false;
        TFormatPtr probe(raw);
        return probe->priv_data && lav::av_opt_set(probe->priv_data, name.c_str(), value.c_str(), 0) >= 0;
    };
    return SetPrivateOption<AVOutputFormat>(lav::avformat_get_class(), name, value, lav::av_muxer_iterate, accepts,
                                            true, FormatPrivate);
}

TGenericOptions::TGenericOptions()
    : m_impl(std::make_unique<TImpl>())
{
}

TGenericOptions::~TGenericOptions() = default;

void TGenericOptions::Reset(int swsFlags)
{
    auto fresh = std::make_unique<TImpl>();
    fresh->InitialSwsFlags = swsFlags;
    // A job made before the libraries were loaded gets its contexts with its first option.
    if (LibrariesBound())
        fresh->Create();
    m_impl = std::move(fresh);
}

bool TGenericOptions::Set(const std::string& name, const std::string& value)
{
    if (options::Trim(name).empty() || options::Trim(value).empty())
        return false;
    TImpl& d = *m_impl;
    if (!d.Format)
        d.Create();
    AVCodecContext* video = d.Codecs[AVMEDIA_TYPE_VIDEO].get();
    const char* key = name.c_str();

    const AVOption* found = nullptr;
    unsigned targets = 0;
    bool kindByName = false;
    int ret = 0;
    if (EncoderWordFor(video, name, value)) {
        // Left to the encoder's own option of that name below, without a failed attempt here.
    } else if (name == "b") {
        // The video bit rate. The library's "b" also carries the audio flag, which would hand
        // the video rate to every audio encoder; "ab" is the audio one.
        found = lav::av_opt_find(video, key, nullptr, 0, 0);
        if (found) {
            ret = lav::av_opt_set(video, key, value.c_str(), 0);
            targets = CodecTarget(AVMEDIA_TYPE_VIDEO);
        }
    } else {
        for (const TTypeFlag& kind : kTypeFlags) {
            const AVOption* option = lav::av_opt_find(video, key, nullptr, kind.Flag, 0);
            if (!option)
                continue;
            found = option;
            ret = lav::av_opt_set(d.Codecs[kind.Type].get(), key, value.c_str(), 0);
            if (ret < 0)
                break;
            targets |= CodecTarget(kind.Type);
        }
    }
    if (!found) {
        found = lav::av_opt_find(d.Format.get(), key, nullptr, 0, 0);
        if (found) {
            ret = lav::av_opt_set(d.Format.get(), key, value.c_str(), 0);
            targets = kFormatTarget;
        }
    }
    if (!found && ScalerHasOption(key)) {
        d.CreateScaler();
        found = lav::av_opt_find(d.Scaler.get(), key, nullptr, 0, 0);
        if (found) {
            ret = lav::av_opt_set(d.Scaler.get(), key, value.c_str(), 0);
            targets = kScalerTarget;
        }
    }
    if (!found && name.size() > 1 && std::strchr("avs", name[0]) != nullptr) {
        // "vb", "abt", "vlevel"...: the rest of the name on that kind's context.
        const AVMediaType type = name[0] == 'a'   ? AVMEDIA_TYPE_AUDIO
                                 : name[0] == 'v' ? AVMEDIA_TYPE_VIDEO
                                                  : AVMEDIA_TYPE_SUBTITLE;
        found = lav::av_opt_find(d.Codecs[type].get(), key + 1, nullptr, 0, 0);
        if (found) {
            ret = lav::av_opt_set(d.Codecs[type].get(), key + 1, value.c_str(), 0);
            targets = CodecTarget(type);
            kindByName = true;
        }
    }
    bool known = found != nullptr;
    if (!found || ret < 0) {
        // Not generic, or refused there ("profile=baseline" is the encoder's own option).
        int privateResult = d.SetCodecPrivate(name, value);
        if (privateResult < 0)
            privateResult = d.SetFormatPrivate(name, value);
        if (privateResult > 0)
            return true;
        if (privateResult == 0) {
            known = true;
            if (!found)
                ret = AVERROR(EINVAL);
        }
    }
    if (!known)
        return false;
    if (ret < 0) {
        lav::av_log(nullptr, AV_LOG_ERROR, "Invalid value \"%s\" for option \"%s\"\n",
                    value.c_str(), name.c_str());
        return false;
    }
    d.SetValues.push_back({found->name, value, targets, kindByName});
    if (video->debug != 0 || d.Format->debug != 0)
        FFLogger().SetLogLevel(TLogLevel::llDebug);
    return true;
}

AVCodecContext* TGenericOptions::DefaultCodec(AVMediaType type) const
{
    if (type < 0 || type >= kCodecTypes)
        return nullptr;
    return m_impl->Codecs[type].get();
}

AVFormatContext* TGenericOptions::DefaultFormat() const
{
    return m_impl->Format.get();
}

void TGenericOptions::CopyToCodec(AVCodecContext* ctx, AVMediaType type, int flags) const
{
    AVCodecContext* source = DefaultCodec(type);
    if (!ctx || !source)
        return;
    constexpr int kKindFlags =
        AV_OPT_FLAG_VIDEO_PARAM | AV_OPT_FLAG_AUDIO_PARAM | AV_OPT_FLAG_SUBTITLE_PARAM;
    for (const TImpl::TSetValue& entry : m_impl->SetValues) {
        if ((entry.Targets & CodecTarget(type)) == 0)
            continue;
        const int wanted = entry.KindByName ? flags & ~kKindFlags : flags;
        if (!lav::av_opt_find(source, entry.Name.c_str(), nullptr, wanted, 0))
            continue;
        const int ret = lav::av_opt_set(ctx, entry.Name.c_str(), entry.Value.c_str(), 0);
        if (ret < 0)
            options::Log(TLogLevel::llWarning,
                         Format("Option \"%s\" not applied to the codec: %s",
                                             entry.Name.c_str(), AVErrorText(ret).c_str()));
    }
}

void TGenericOptions::CopyToFormat(AVFormatContext* ctx, int flags) const
{
    AVFormatContext* source = m_impl->Format.get();
    if (!ctx || !source)
        return;
    for (const TImpl::TSetValue& entry : m_impl->SetValues) {
        if ((entry.Targets & kFormatTarget) == 0 ||
            !lav::av_opt_find(source, entry.Name.c_str(), nullptr, flags, 0))
            continue;
        const int ret = lav::av_opt_set(ctx, entry.Name.c_str(), entry.Value.c_str(), 0);
        if (ret < 0)
            options::Log(TLogLevel::llWarning,
                         Format("Option \"%s\" not applied to the format: %s",
                                             entry.Name.c_str(), AVErrorText(ret).c_str()));
    }
}

TDictionaryPtr TGenericOptions::CodecPrivateOptions() const
{
    return CopyDictionary(m_impl->CodecPrivate);
}

TDictionaryPtr TGenericOptions::FormatPrivateOptions() const
{
    return CopyDictionary(m_impl->FormatPrivate);
}

int TGenericOptions::SwsFlags() const
{
    if (!m_impl->Scaler)
        return m_impl->InitialSwsFlags;
    int64_t flags = 0;
    if (lav::av_opt_get_int(m_impl->Scaler.get(), "sws_flags", 0, &flags) < 0)
        return m_impl->InitialSwsFlags;
    return static_cast<int>(flags);
}
