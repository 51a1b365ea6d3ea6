// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "ProfileBatch.h"

#include "ConsoleRun.h"
#include "core/GlobalObject.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "engine/MediaConverter.h"
#include "engine/libs/FFmpegLogger.h"
#include "jobs/BatchBuilder.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "ToolText.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// Questions have nobody to answer them: each is printed and answered with its suggestion.
class TConsoleMessages : public TMessageBoxes {
public:
    TMsgResult Show(QWidget*, const QString& text, const QString& caption, TMsgButtons buttons, TMsgIcon) override
    {
        const bool question = buttons == TMsgButtons::mbYesNo;
        std::fprintf(stderr, "%s: %s%s\n", qPrintable(caption), qPrintable(text), question ? " (yes)" : "");
        return question ? TMsgResult::mrYes : TMsgResult::mrOK;
    }
};

} // namespace

bool ParseProfileArguments(int argc, char** argv, TProfileArguments& args, std::string& error)
{
    bool haveCode = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--profile" || arg == "--outdir" || arg == "--settings" || arg == "--jobs") {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            const std::string value = argv[++i];
            if (arg == "--outdir") {
                args.OutputFolder = value;
                continue;
            }
            if (arg == "--settings") {
                args.SettingsFile = value;
                continue;
            }
            bool ok = false;
            const int number = QString::fromStdString(value).toInt(&ok);
            if (arg == "--jobs") {
                if (!ok || number < 1) {
                    error = "--jobs " + value + ": the count must be a whole number of 1 or more";
                    return false;
                }
                args.Jobs = number;
                continue;
            }
            if (!ok || number < 0) {
                error = "--profile " + value + ": the code must be a number (see the sections of the profile file)";
                return false;
            }
            args.Code = number;
            haveCode = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else {
            args.Files.push_back(arg);
        }
    }
    return haveCode && !args.Files.empty();
}

int RunProfileBatch(const TProfileArguments& args)
{
    std::mutex printLock;
    console::InstallLogger(printLock, args.Verbose);

    // The settings and profile files the window would use.
    TGlobalObject global;
    ApplyProductEditions(global, TAppFolders::ForProgram(QString::fromStdString(console::ProgramFolder())));
    const TIniFile profiles(global.FormatIniPath());
    if (!QFileInfo::exists(profiles.FileName())) {
        std::fprintf(stderr, "quobo-convert: no profile file %s\n", qPrintable(profiles.FileName()));
        return 1;
    }
    if (!profiles.SectionExists(QStringLiteral("formatInfo%1").arg(args.Code))) {
        std::fprintf(stderr, "quobo-convert: profile %d does not exist in %s\n", args.Code,
                     qPrintable(profiles.FileName()));
        return 2;
    }
    const QString userSettings = args.SettingsFile.empty() ? global.SettingsIniPath()
                                                           : FileNameFromBytes(args.SettingsFile);
    const TFileKind settingsKind = FileKindOf(userSettings);
    if (settingsKind != TFileKind::fkMissing
        && (settingsKind != TFileKind::fkFile || ::access(FileNameBytes(userSettings).constData(), R_OK) != 0)) {
        std::fprintf(stderr, "quobo-convert: cannot read %s: %s\n", qPrintable(DisplayFileName(userSettings)),
                     settingsKind == TFileKind::fkFile ? "permission denied" : "not a regular file");
        return 1;
    }
    // The settings are only read: the profile's values (or its own defaults when the user
    // never adjusted it) and the output folder.
    const TIniFile settings(userSettings);
    const QString code = QString::number(args.Code);
    const QString outputFolder = args.OutputFolder.empty()
        ? settings::ReadFolder(settings, settings::kOutPutDir)
        : AbsoluteFileName(FileNameFromBytes(args.OutputFolder));

    TMediaConverter converter;
    if (!converter.LoadAVLib(console::ProgramFolder() + "/LibAV")) {
        std::fprintf(stderr, "%s\n", converter.LastErrMsg().c_str());
        return 1;
    }
    FFLogger().InstallLibraryLogHook();
    FFLogger().ApplyLogLevel();

    std::vector<std::unique_ptr<TlvFilesRecord>> records;
    std::vector<TBatchRow> rows;
    for (size_t i = 0; i < args.Files.size(); ++i) {
        auto record = std::make_unique<TlvFilesRecord>();
        // The names' own bytes, which need not be UTF-8 (see platform/FileNames.h).
        record->SourceFile = AbsoluteFileName(FileNameFromBytes(args.Files[i]));
        rows.push_back({static_cast<int>(i), record.get(), true});
        records.push_back(std::move(record));
    }

    TConsoleMessages messages;
    TOutputNamer namer(outputFolder);
    TBatchBuilder builder(converter, ReadBatchProfile(settings, profiles.FileName(), code), profiles, namer, messages);
    TBatchBuilder::TResult batch;
    try {
        batch = builder.Build(rows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quobo-convert: %s\n", e.what());
        return 1;
    }
    std::map<int, std::string> results; // row -> result line
    for (const TSkippedRow& skipped : batch.Skipped)
        results[skipped.RowIndex] = "failed: " + tooltext::WithoutLead(DisplayFileName(records[skipped.RowIndex]->SourceFile).toStdString(),
                                                                   skipped.Error.toStdString());
    std::map<int, const TQueuedJob*> byTask;
    for (const TQueuedJob& job : batch.Jobs)
        byTask[job.TaskIndex] = &job;

    console::InstallInterruptHandler();
    const auto ended = batch.Jobs.empty()
        ? std::vector<TTerminateInfo>()
        : console::RunJobs(converter, printLock, [&](int task) {
              const auto it = byTask.find(task);
              return it == byTask.end() ? std::string() : DisplayFileName(QFileInfo(records[it->second->RowIndex]->SourceFile).fileName()).toStdString();
          }, args.Jobs);
    for (size_t task = 0; task < ended.size(); ++task) {
        const TQueuedJob& job = *byTask.at(static_cast<int>(task));
        const TTerminateInfo& info = ended[task];
        // The engine's messages carry the names' bytes; the line is shown as text at the end.
        const std::string output = NativeFileName(job.Output);
        results[job.RowIndex] = info.Finished ? "done: " + output
            : info.Exception                  ? "failed: " + tooltext::WithoutLead(output, info.ExceptionMsg)
                                              : "stopped: " + console::StoppedText(info, output);
    }
    int failures = 0;
    for (size_t i = 0; i < args.Files.size(); ++i) {
        const std::string& line = results[static_cast<int>(i)];
        if (line.rfind("done: ", 0) != 0)
            ++failures;
        std::printf("%s\n", DisplayText(args.Files[i] + " -> " + line).c_str());
    }
    return failures == 0 ? 0 : 1;
}
