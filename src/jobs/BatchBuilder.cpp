// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/BatchBuilder.h"

#include "app/IniFile.h"
#include "app/Settings.h"
#include "engine/MediaConverter.h"
#include "profiles/ProfileDefaults.h"

TBatchBuilder::TBatchBuilder(TMediaConverter& converter, TIniFile& settings, const TIniFile& profiles,
                             TMessageBoxes& messages, QWidget* parent)
    : m_converter(converter)
    , m_settings(settings)
    , m_profiles(profiles)
    , m_messages(messages)
    , m_parent(parent)
{
}

int TBatchBuilder::ProfileCode() const
{
    return m_settings.ReadInteger(settings::kSection, settings::kFormatCode, settings::kFormatCodeDefault);
}

QString TBatchBuilder::OutputSuffix(int code) const
{
    return u'.' + m_profiles.ReadString(QStringLiteral("formatInfo%1").arg(code), QStringLiteral("FileExt"),
                                        QStringLiteral("mp4"));
}

bool NeedsFrameDrawing(const TlvFilesRecord& r)
{
    return !r.WatermarkText.isEmpty() || !r.WatermarkImage.isEmpty() || r.Brightness != 255 || r.Contrast != 0
        || r.Saturation != 255 || r.Exposure != 0;
}

TBatchBuilder::TResult TBatchBuilder::Build(const std::vector<TBatchRow>& rows)
{
    TResult result;
    m_converter.ClearTasks();
    // A profile the user never adjusted converts with its own defaults, not the engine's.
    SeedProfileDefaults(m_settings, m_profiles.FileName(), QString::number(ProfileCode()));
    TOutputNamer namer(m_settings, m_messages, m_parent);
    TOptionBuilder builder(m_settings, m_profiles, m_messages, m_parent);
    TAVProbe& probe = m_converter.Probe();
    for (const TBatchRow& row : rows) {
        if (!row.Checked)
            continue;
        TlvFilesRecord& record = *row.Record;
        auto skip = [&](const QString& error) { result.Skipped.push_back({row.RowIndex, error}); };

        TInputOptions in;
        in.FileName = record.SourceFile.toStdString();
        if (!probe.OpenFile(record.SourceFile)) {
            skip(QString::fromStdString(probe.LastError()));
            continue;
        }
        in.FileFormat = probe.InputFormatName();
        if (record.TrimStart >= 0)
            in.StartTime = record.TrimStart;

        const int code = ProfileCode();
        const QString output = namer.MakeOutputFileName(probe.FileName(), OutputSuffix(code));
        namer.Reserve(output);
        record.ZoomMode = m_settings.ReadString(QStringLiteral("formatInfo%1").arg(code), QStringLiteral("parazoom"),
                                                QStringLiteral("lbox"));
        TOutputOptions out;
        out.FileName = output.toStdString();

        TSourcePicture picture;
        picture.VideoStreamCount = probe.VideoStreamCount();
        TVideoStreamInfo video;
        if (picture.VideoStreamCount > 0 && probe.GetVideoStreamInfo(-1, video)) {
            picture.Width = video.Width;
            picture.Height = video.Height;
            picture.VideoBitRate = video.BitRate;
        }
        probe.CloseFile();
        builder.BuildJobOptions(record, code, out, picture, in);

        const int task = m_converter.AddTask(in.FileName, &in);
        if (task < 0) {
            skip(QString::fromStdString(m_converter.LastErrMsg()));
            continue;
        }
        // Frames go through the drawing hook only when there is something to draw.
        out.CustomHook = NeedsFrameDrawing(record);
        if (!m_converter.SetOutputFile(task, out.FileName, &out)) {
            const QString error = QString::fromStdString(m_converter.LastErrMsg());
            m_converter.RemoveTask(task);
            skip(error);
            continue;
        }
        result.Jobs.push_back({row.RowIndex, task, output});
    }
    return result;
}
