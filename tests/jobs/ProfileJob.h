// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "core/IniFile.h"
#include "engine/MediaConverter.h"
#include "jobs/BatchBuilder.h"
#include "support/FakePlatform.h"

#include <vector>

namespace profilejob {

// One row converted the way Start converts it: the batch builder makes its job from the profile's
// values in the settings and the converter runs it on this thread.
struct TRun {
    TBatchBuilder::TResult Batch;
    TTerminateInfo Ended;                       // of the job, when it ran
    std::vector<TFakeMessageBoxes::TShown> Shown; // messages while the job was built
};

inline TRun Convert(TIniFile& settings, const TIniFile& profiles, const QString& code, TlvFilesRecord& record)
{
    TRun run;
    TFakeMessageBoxes messages;
    TMediaConverter converter;
    converter.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
        if (info.TaskIndex >= 0)
            run.Ended = info;
    };
    TOutputNamer namer(settings, messages);
    TBatchBuilder builder(converter, TProfileValues::Read(settings, code), profiles, namer, messages);
    builder.SetAudioLanguage(ReadBatchAudioLanguage(settings));
    run.Batch = builder.Build({{0, &record, true}});
    run.Shown = messages.Shown;
    if (run.Batch.Jobs.size() == 1)
        converter.StartTask(0);
    return run;
}

} // namespace profilejob
