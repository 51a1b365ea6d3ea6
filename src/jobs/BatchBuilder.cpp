// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/BatchBuilder.h"

#include "core/IniFile.h"
#include "core/Settings.h"
#include "engine/MediaConverter.h"
#include "jobs/SizeTarget.h"
#include "jobs/SourceFacts.h"
#include "avlibs/FFmpegLogger.h"
#include "platform/FileNames.h"
#include "profiles/ProfileDefaults.h"

// m_builder, m_code, m_suffix and m_zoom read m_profile and m_profiles, so those two must stay
// declared before them.
TBatchBuilder::TBatchBuilder(TMediaConverter& converter, TProfileValues profile, const TIniFile& profiles,
                             TOutputNamer& namer, TMessageBoxes& messages, QWidget* parent)
    : m_converter(converter)
    , m_profile(std::move(profile))
    , m_profiles(profiles)
    , m_namer(namer)
    , m_builder(m_profile, profiles, messages, parent)
    , m_code(m_profile.Code().toInt())
    , m_suffix(OutputSuffix())
    , m_zoom(m_profile.Value(QStringLiteral("parazoom"), kDefaultZoom))
{
}

QString TBatchBuilder::OutputSuffix() const
{
    // A FileExt of "mkv" gives ".mkv"; a profile with no FileExt gives ".mp4".
    return u'.' + m_profiles.ReadString(m_profile.Section(), QStringLiteral("FileExt"), QStringLiteral("mp4"));
}

TProfileValues ReadBatchProfile(const TIniFile& settings, const QString& profileFile, const QString& code)
{
    QStringList corrections;
    TProfileValues values = ConversionValues(settings, profileFile, code, &corrections);
    for (const QString& text : corrections)
        FFLogger().Log(nullptr, TLogLevel::llWarning, "Settings: " + text.toStdString() + "\n");
    return values;
}

QString ReadBatchAudioLanguage(const TIniFile& settings)
{
    QString warning;
    const QString languages = settings::ReadAudioLanguage(settings, &warning);
    if (!warning.isEmpty())
        FFLogger().Log(nullptr, TLogLevel::llWarning, "Settings: " + warning.toStdString() + "\n");
    return languages;
}

bool NeedsFrameDrawing(const TlvFilesRecord& r)
{
    // Any value other than the ones tested here counts as an effect and sends the frames through
    // the drawing hook.
    return !r.WatermarkText.isEmpty() || !r.WatermarkImage.isEmpty() || r.Brightness != 255 || r.Contrast != 0
        || r.Saturation != 255 || r.Exposure != 0;
}

TBatchBuilder::TResult TBatchBuilder::Build(const std::vector<TBatchRow>& rows)
{
    TResult result;
    // Build starts from no tasks, while AddRow only appends, so a batch built row by row keeps the
    // converter's earlier jobs.
    m_converter.ClearTasks();
    for (const TBatchRow& row : rows)
        AddRow(row, result);
    return result;
}

void TBatchBuilder::AddRow(const TBatchRow& row, TResult& result)
{
    if (!row.Checked)
        return;
    TlvFilesRecord& record = *row.Record;
    auto skip = [&](const QString& error, bool sizeRefused = false) {
        result.Skipped.push_back({row.RowIndex, error, sizeRefused});
    };

    // The job's own opening of the source is the only one: it checks the file, and its
    // probe tells the option builder about the picture.
    TInputOptions in;
    in.FileName = NativeFileName(record.SourceFile);
    // A negative TrimStart means no start, so the input is read from its beginning.
    if (record.TrimStart >= 0)
        in.StartTime = record.TrimStart;
    in.PreferredAudioLanguage = m_audioLanguage;
    m_builder.BuildInputOptions(in);
    // A negative index means the converter could not open the source; its last error message
    // becomes the row's error.
    const int task = m_converter.AddTask(in.FileName, &in);
    if (task < 0) {
        skip(QString::fromStdString(m_converter.LastErrMsg()));
        return;
    }
    TSourcePicture picture; // from the probe, before SetOutputFile closes the input
    // With no probe the picture keeps its default values, and BuildJobOptions gets those.
    if (TAVProbe* probe = m_converter.AVProbe(task, 0)) {
        picture = ReadSourcePicture(*probe);
        // The length is cut to the trimmed part, so a size plan is made for what is actually
        // converted.
        picture.Duration = TrimmedDuration(picture.Duration, record.TrimStart, record.TrimLength);
    }

    const QString output = m_namer.ReserveOutputFileName(record.SourceFile, m_suffix);
    record.ZoomMode = m_zoom;
    TOutputOptions out;
    out.FileName = NativeFileName(output);
    try {
        m_builder.BuildJobOptions(record, m_code, out, picture, in);
    } catch (const TSizeRefusal& refusal) {
        m_converter.RemoveTask(task);
        skip(QString::fromStdString(refusal.what()), true);
        return;
    } catch (...) {
        m_converter.RemoveTask(task);
        throw;
    }
    // A trimmed row converts its marked part only: from TrimStart for TrimLength.
    if (record.TrimLength > 0)
        out.RecordingTime = record.TrimLength;

    // Frames go through the drawing hook only when there is something to draw.
    out.CustomHook = NeedsFrameDrawing(record);
    // A stopped or cancelled file leaves nothing: only a finished one is in the folder.
    out.KeepStoppedOutput = false;
    // The error message is read before the task is removed, so the message reported is the one
    // from this failure.
    if (!m_converter.SetOutputFile(task, out.FileName, &out)) {
        const QString error = QString::fromStdString(m_converter.LastErrMsg());
        m_converter.RemoveTask(task);
        skip(error);
        return;
    }
    // SizePlan is read after BuildJobOptions, which made it for this row.
    TQueuedJob job{row.RowIndex, task, output, m_builder.SizePlan(), {}, {}};
    // In and Out are copied only when later encodes need them: for a file size plan, or for every
    // job when KeepOptions is set.
    if (job.SizePlan || m_keepOptions) {
        job.In = in;
        job.Out = out;
    }
    result.Jobs.push_back(std::move(job));
}
