// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

// Runs a program to its end and keeps what it printed.
namespace toolrun {

struct TRun {
    bool Crashed = false; // ended by a signal
    int Status = -1;
    QString Out, Err;
    QByteArray OutBytes;
};

inline TRun RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    TRun run;
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.Err = "did not finish";
        return run;
    }
    run.Crashed = process.exitStatus() == QProcess::CrashExit;
    run.Status = process.exitCode();
    run.OutBytes = process.readAllStandardOutput();
    run.Out = QString::fromUtf8(run.OutBytes);
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A bash script; "$Q" is quobo-convert in it.
inline TRun Shell(const QString& script, const QString& folder)
{
    return RunTool("bash", {"-c", "cd '" + folder + "' && Q='" QUOBO_CONVERT_TOOL "' && " + script});
}

// The hidden part files left in a folder.
inline QStringList PartFiles(const QString& folder)
{
    return QDir(folder).entryList({"*.quobo-part*"}, QDir::Hidden | QDir::Files);
}

// A clip of video and sound, frames/25 seconds long.
inline QString Clip(const QString& path, int frames = 50)
{
    if (!QFile::exists(path)) {
        testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
        spec.Video->Frames = frames;
        spec.Audio->Seconds = frames / 25.0;
        testmedia::WriteMediaFile(path, spec);
    }
    return path;
}

} // namespace toolrun
