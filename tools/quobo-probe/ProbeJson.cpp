// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "ProbeJson.h"

#include "avlibs/EntryPoints.h"
#include "platform/FileNames.h"
#include "probe/AVProbe.h"
#include "probe/VideoFactsText.h"

#include <QJsonArray>

namespace {

// Converts a timestamp counted in units of timeBase to seconds. The product is done in double, so
// 180000 with a time base of 1/90000 gives 2.0. AV_NOPTS_VALUE, the "no timestamp" marker, and a
// zero denominator both yield JSON null instead of a number.
QJsonValue Seconds(int64_t value, AVRational timeBase)
{
    if (value == AV_NOPTS_VALUE || timeBase.den == 0)
        return QJsonValue();
    return static_cast<double>(value) * timeBase.num / timeBase.den;
}

// Sizes and bit rates of zero or below are reported as null. A JSON consumer then cannot mistake
// an unknown value for a real zero.
QJsonValue Positive(int64_t value)
{
    return value > 0 ? QJsonValue(static_cast<qint64>(value)) : QJsonValue();
}

// A null C string becomes empty before DisplayText converts it, so missing codec names or tag
// values never reach QString as a null pointer.
QString Text(const char* bytes)
{
    return QString::fromStdString(DisplayText(bytes ? bytes : ""));
}

QJsonObject Tags(const AVDictionary* metadata)
{
    QJsonObject tags;
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry. Passing the previous entry back
    // resumes after it, so the loop visits the whole dictionary and stops when av_dict_get returns
    // null. With duplicate keys, the later insert replaces the earlier value.
    while ((entry = lav::av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
        tags.insert(Text(entry->key), Text(entry->value));
    return tags;
}

QString Rate(AVRational rate)
{
    // Prints the rational unreduced, so 30000/1001 stays "30000/1001". A zero or negative part
    // means the rate is unknown.
    return rate.den > 0 && rate.num > 0 ? QStringLiteral("%1/%2").arg(rate.num).arg(rate.den) : QString();
}

QJsonValue Name(const std::string& name)
{
    // An empty name, as the name helpers give for unset values, becomes JSON null instead of "".
    return name.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(name));
}

QJsonObject Stream(const AVStream& stream, TAVProbe& probe)
{
    // The stream's codec parameters are dereferenced without a check, so every stream passed in
    // must carry them.
    const AVCodecParameters& par = *stream.codecpar;
    const char* type = lav::av_get_media_type_string(par.codec_type);
    QJsonObject object{{"index", stream.index},
                       {"type", type ? type : "unknown"},
                       {"codec", Text(lav::avcodec_get_name(par.codec_id))},
                       {"start_time", Seconds(stream.start_time, stream.time_base)},
                       {"duration", Seconds(stream.duration, stream.time_base)},
                       {"bit_rate", Positive(par.bit_rate)},
                       {"default", (stream.disposition & AV_DISPOSITION_DEFAULT) != 0},
                       {"tags", Tags(stream.metadata)}};
    if (par.codec_type == AVMEDIA_TYPE_VIDEO) {
        object.insert("width", par.width);
        object.insert("height", par.height);
        // avg_frame_rate is used when its numerator is set; otherwise the stream's r_frame_rate is
        // used.
        object.insert("frame_rate", Rate(stream.avg_frame_rate.num ? stream.avg_frame_rate : stream.r_frame_rate));
        object.insert("attached_picture", (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0);
        TVideoStreamInfo video;
        // The probe's decoded video facts are added only when it can describe this stream index.
        // Otherwise the object keeps just the generic fields above, and keys such as rotation and
        // hdr are absent, not null.
        if (probe.GetVideoStreamInfo(stream.index, video)) {
            object.insert("rotation", video.Rotation);
            object.insert("mirrored", video.Mirrored);
            object.insert("sample_aspect_ratio", Name(RatioText(video.SampleAspectNum, video.SampleAspectDen)));
            object.insert("display_aspect_ratio", Name(RatioText(video.DisplayAspectNum, video.DisplayAspectDen)));
            object.insert("field_order", Name(FieldOrderName(video.FieldOrder)));
            object.insert("color_primaries", Name(ColourPrimariesName(video.ColourPrimaries)));
            object.insert("color_transfer", Name(ColourTransferName(video.ColourTransfer)));
            object.insert("color_space", Name(ColourMatrixName(video.ColourMatrix)));
            object.insert("color_range", Name(ColourRangeName(video.ColourRange)));
            object.insert("hdr", Name(HdrName(video)));
            object.insert("mastering_display", video.MasteringDisplay);
            object.insert("content_light_level", video.ContentLightLevel);
        }
    } else if (par.codec_type == AVMEDIA_TYPE_AUDIO) {
        object.insert("sample_rate", par.sample_rate);
        object.insert("channels", par.ch_layout.nb_channels);
    }
    return object;
}

} // namespace

QJsonObject ProbeJson(const QString& file, TAVProbe& probe)
{
    const AVFormatContext* ctx = probe.Context();
    QJsonArray streams, chapters;
    // Streams keep the container's index order, so the array position matches each object's
    // "index".
    for (unsigned i = 0; i < ctx->nb_streams; ++i)
        streams.append(Stream(*ctx->streams[i], probe));
    for (unsigned i = 0; i < ctx->nb_chapters; ++i) {
        const AVChapter& chapter = *ctx->chapters[i];
        // Only an exact "title" key is looked up (flags 0). A chapter without one gets a null
        // title.
        const AVDictionaryEntry* title = lav::av_dict_get(chapter.metadata, "title", nullptr, 0);
        chapters.append(QJsonObject{{"start", Seconds(chapter.start, chapter.time_base)},
                                    {"end", Seconds(chapter.end, chapter.time_base)},
                                    {"title", title ? QJsonValue(Text(title->value)) : QJsonValue()}});
    }
    // The container's start time and duration are in AV_TIME_BASE units (microseconds), hence the
    // fixed 1/AV_TIME_BASE base, e.g. 2500000 becomes 2.5 seconds.
    return QJsonObject{{"file", DisplayFileName(file)},
                       {"format", QString::fromStdString(probe.FormatName())},
                       {"size", Positive(probe.FileSize())},
                       {"start_time", Seconds(ctx->start_time, AVRational{1, AV_TIME_BASE})},
                       {"duration", Seconds(ctx->duration, AVRational{1, AV_TIME_BASE})},
                       {"bit_rate", Positive(ctx->bit_rate)},
                       {"tags", Tags(ctx->metadata)},
                       {"streams", streams},
                       {"chapters", chapters}};
}
