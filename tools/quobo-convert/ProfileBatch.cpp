// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "ProfileBatch.h"

#include "BatchLanes.h"
#include "ConsoleRun.h"
#include "core/GlobalObject.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "engine/MediaConverter.h"
#include "avlibs/FFmpegLogger.h"
#include "jobs/BatchBuilder.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "profiles/RateModes.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// Questions have nobody to answer them: each is printed and answered with its suggestion.
class TConsoleMessages : public TMessageBoxes {
public:
    // Nothing waits for input. A Yes/No box is printed with " (yes)" and answered Yes. Every other
    // button set is answered OK, whatever buttons it offers.
    TMsgResult Show(QWidget*, const QString& text, const QString& caption, TMsgButtons buttons, TMsgIcon) override
    {
        const bool question = buttons == TMsgButtons::mbYesNo;
        std::fprintf(stderr, "%s: %s%s\n", qPrintable(caption), qPrintable(text), question ? " (yes)" : "");
        return question ? TMsgResult::mrYes : TMsgResult::mrOK;
    }
};

} // namespace

// Walks argv once from index 1, and after "--" every argument is a file. A repeated option mostly
// replaces its earlier value. Returning false with error still empty means the code or the files
// were missing, so the caller prints only the usage.
bool ParseProfileArguments(int argc, char** argv, TProfileArguments& args, std::string& error)
{
    // Code defaults to 0, which is itself a profile (FLV), so whether --profile was given is kept
    // apart.
    bool haveCode = false, optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnd) {
            args.Files.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--skip-existing") {
            args.SkipExisting = true;
        } else if (arg == "--profile" || arg == "--outdir" || arg == "--settings" || arg == "--jobs"
                   || arg == "--output-name" || arg == "--quality"
                   || arg == "--target-size" || arg == "--batch-size") {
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
            if (arg == "--output-name") {
                if (value.find("{base}") == std::string::npos || value.find('/') != std::string::npos) {
                    error = "--output-name " + value + ": the name needs {base} and no \"/\"";
                    return false;
                }
                args.OutputName = value;
                continue;
            }
            if (arg == "--target-size" || arg == "--batch-size") {
                // The text is only checked here. It is stored as given and read again when the
                // profile's target size is set.
                if (!ParseSizeText(QString::fromLocal8Bit(value.c_str()))) {
                    error = arg + " " + value + ": give a size such as 25M, 700MB, 4.7G or 1.5GiB (a bare number is megabytes)";
                    return false;
                }
                // Mixing the two size options is refused, while repeating the same one keeps the
                // last. --target-size 25M --batch-size 4.7G fails, and --target-size 25M
                // --target-size 30M keeps 30M.
                if (args.TargetSize && args.SizeForBatch != (arg == "--batch-size")) {
                    error = "--target-size and --batch-size: give one of them";
                    return false;
                }
                args.TargetSize = value;
                args.SizeForBatch = arg == "--batch-size";
                continue;
            }
            bool ok = false;
            // One conversion serves --quality, --jobs and --profile. ok is false for text such as
            // "2a".
            const int number = QString::fromStdString(value).toInt(&ok);
            if (arg == "--quality") {
                if (!ok || number < 0) {
                    error = "--quality " + value + ": the quality must be a whole number on the encoder's scale (e.g. 23 for H.264)";
                    return false;
                }
                args.Quality = number;
                continue;
            }
            if (arg == "--jobs") {
                if (!ok || number < 1) {
                    error = "--jobs " + value + ": the count must be a whole number of 1 or more";
                    return false;
                }
                args.Jobs = number;
                continue;
            }
            // Every other value option has already continued, so only --profile reaches this
            // point.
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
    // These checks run after the loop, so the order of the options on the line does not matter.
    if (args.SkipExisting && args.OutputName.empty()) {
        error = "--skip-existing needs --output-name: the usual names never collide";
        return false;
    }
    if (args.Quality && args.TargetSize) {
        error = std::string("--quality and ") + (args.SizeForBatch ? "--batch-size" : "--target-size") + ": give one of them";
        return false;
    }
    return haveCode && !args.Files.empty();
}

// Finds the profile and settings files, loads the libraries, builds the profile's values with the
// command line's rate control over them, then runs the lanes and counts their result lines. It
// returns 1 for a missing profile file, unreadable settings, a library that will not load or an
// exception from the run. It returns 2 for an unknown profile code.
int RunProfileBatch(const TProfileArguments& args)
{
    // The same lock goes to the logger and to the lanes. It lives until the function returns.
    std::mutex printLock;
    console::InstallLogger(printLock, args.Verbose);

    // The settings and profile files the window would use.
    TGlobalObject global;
    ApplyProductEditions(global, TAppFolders::ForProgram(FileNameFromBytes(console::ProgramFolder())));
    const TIniFile profiles(global.FormatIniPath());
    if (!FileNameExists(profiles.FileName())) {
        std::fprintf(stderr, "quobo-convert: no profile file %s\n", qPrintable(profiles.FileName()));
        return 1;
    }
    // The section is "formatInfo" followed by the code, e.g. formatInfo2700 for code 2700.
    if (!profiles.SectionExists(QStringLiteral("formatInfo%1").arg(args.Code))) {
        std::fprintf(stderr, "quobo-convert: profile %d does not exist in %s\n", args.Code,
                     qPrintable(profiles.FileName()));
        return 2;
    }
    const QString userSettings = args.SettingsFile.empty() ? global.SettingsIniPath()
                                                           : FileNameFromBytes(args.SettingsFile);
    // A missing settings file is accepted. An existing one must be a regular file that access()
    // finds readable; a directory, for example, is reported as "not a regular file".
    const TFileKind settingsKind = FileKindOf(userSettings);
    if (settingsKind != TFileKind::fkMissing
        && (settingsKind != TFileKind::fkFile || ::access(FileNameBytes(userSettings).constData(), R_OK) != 0)) {
        std::fprintf(stderr, "quobo-convert: cannot read %s: %s\n", qPrintable(DisplayFileName(userSettings)),
                     settingsKind == TFileKind::fkFile ? "permission denied" : "not a regular file");
        return 1;
    }
    // The settings are only read: the profile's values (or its own defaults when the user
    // never adjusted it), the output folder and the sound languages.
    const TIniFile settings(userSettings);
    const QString code = QString::number(args.Code);
    const QString outputFolder = args.OutputFolder.empty()
        ? settings::ReadFolder(settings, settings::kOutPutDir)
        : AbsoluteFileName(FileNameFromBytes(args.OutputFolder));

    // The loader lives only inside the if. The libraries are loaded before the log hook is
    // installed and before any lane runs.
    if (TMediaConverter loader; !loader.LoadAVLib(console::ProgramFolder() + "/LibAV")) {
        std::fprintf(stderr, "%s\n", loader.LastErrMsg().c_str());
        return 1;
    }
    FFLogger().InstallLibraryLogHook();
    FFLogger().ApplyLogLevel();

    TConsoleMessages messages;
    // A language from the command line wins even when it is empty, which picks each file's default
    // track.
    const QString audioLanguage = args.AudioLanguage ? QString::fromStdString(*args.AudioLanguage)
                                                     : ReadBatchAudioLanguage(settings);
    TProfileValues profile = ReadBatchProfile(settings, profiles.FileName(), code);
    // The parser lets at most one of Quality and TargetSize through. Each one switches the rate
    // mode and sets its own values; the batch flag is stored as the text "true" or "false".
    if (args.Quality) {
        profile.Set(kParaRateMode, RateModeText(TRateMode::rmQuality));
        profile.SetInteger(kParaQuality, *args.Quality);
    } else if (args.TargetSize) {
        profile.Set(kParaRateMode, RateModeText(TRateMode::rmFileSize));
        profile.Set(kParaTargetSize, QString::fromLocal8Bit(args.TargetSize->c_str()));
        profile.Set(kParaSizeForBatch, args.SizeForBatch ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // Read after the overrides and before the profile is moved into the lanes. A disc profile in
    // file size mode from the settings can therefore share its size without --batch-size.
    const bool sizeForBatch = SizeIsForBatch(profile);
    TBatchLanes lanes(args.Files, std::move(profile), audioLanguage, profiles, outputFolder, messages, printLock);
    lanes.ShareSizeAmongFiles(sizeForBatch);
    if (!args.OutputName.empty()) {
        QString nameTemplate = QString::fromStdString(args.OutputName);
        // Only {profile} is filled in here, leaving {base} and {ext} for the lanes. With code 1,
        // "{base}-{profile}.{ext}" becomes "{base}-1.{ext}".
        lanes.NameExactly(nameTemplate.replace(QStringLiteral("{profile}"), code), args.SkipExisting);
    }
    console::InstallInterruptHandler();
    // An exception from the run ends with 1 before any result line is counted.
    try {
        lanes.Run(args.Jobs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quobo-convert: %s\n", e.what());
        return 1;
    }

    lanes.PrintUnstarted();
    int failures = 0;
    // rfind(prefix, 0) == 0 tests whether the line starts with the prefix. Lines reading done,
    // skipped and stopped give one failure and exit status 1.
    for (size_t i = 0; i < args.Files.size(); ++i)
        if (lanes.ResultLine(i).rfind("done: ", 0) != 0 && lanes.ResultLine(i).rfind("skipped: ", 0) != 0)
            ++failures;
    return failures == 0 ? 0 : 1;
}
