// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// The footprint of the window's batch: ROWS rows of one short WAV file (hard links of one
// source) converted to MP3 (profile 2700) by Start in a headless main window. Prints the
// resident size once the rows are in, the peak during the batch, the most jobs the converter
// held at once and the time taken. Usage: quobo-bench-batch-window WORKDIR ROWS
// Without a display the offscreen platform is used.

#include "app/frmMain.h"
#include "core/IniFile.h"
#include "engine/MediaConverter.h"
#include "avlibs/MainThread.h"
#include "jobs/BatchRun.h"
#include "jobs/FileList.h"
#include "support/FakePlatform.h"
#include "support/TestMedia.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

namespace {

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long StatusKB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the peak resident size afresh from the current one.
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WORKDIR ROWS\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int rows = std::max(1, std::atoi(argv[2]));
    if (!testmedia::RequireConverterLibraries()) {
        std::fprintf(stderr, "quobo-bench-batch-window: the converter libraries did not load\n");
        return 1;
    }
    const QString work = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath(QStringLiteral("batch-window"));
    QDir(work).removeRecursively();
    const QDir dir(work);
    for (const char* sub : {"program", "src", "out"})
        QDir().mkpath(dir.filePath(QString::fromLatin1(sub)));
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/quobomovflvformat.ini"),
                dir.filePath(QStringLiteral("program/quobomovflvformat.ini")));
    {
        TIniFile settings(dir.filePath(QStringLiteral("program/quobomovflvconverter.ini")));
        settings.WriteString(QStringLiteral("settings"), QStringLiteral("OutPutDir"), dir.filePath(QStringLiteral("out")));
        settings.WriteInteger(QStringLiteral("settings"), QStringLiteral("FormatCode"), 2700);
    }
    const QString seed = dir.filePath(QStringLiteral("src/seed.wav"));
    testmedia::TMediaSpec spec = testmedia::ToneOnly("wav", "pcm_s16le");
    spec.Audio->Seconds = 0.2;
    testmedia::WriteMediaFile(seed, spec);
    QStringList sources;
    for (int i = 0; i < rows; ++i) {
        sources << dir.filePath(QStringLiteral("src/f%1.wav").arg(i));
        if (::link(QFile::encodeName(seed).constData(), QFile::encodeName(sources.back()).constData()) != 0) {
            std::perror("link");
            return 1;
        }
    }

    TFakePlatform fakes;
    TMainWindowContext context;
    context.ProgramDir = dir.filePath(QStringLiteral("program"));
    context.Services = fakes.Services();
    auto window = std::make_unique<TfrmMain>(std::move(context));
    window->show();
    QElapsedTimer timer;
    timer.start();
    window->Files().AddFiles(sources);
    const double addSeconds = timer.elapsed() / 1000.0;
    sources = QStringList(); // the bench's own names are no part of the window's footprint
    const long listed = StatusKB("VmRSS");

    ResetPeak();
    timer.restart();
    window->btnStart->click();
    int mostJobs = 0;
    // BENCH_STOP_AFTER=N: the peak of the first N outputs (a long list's whole batch takes long).
    const int stopAfter = qEnvironmentVariableIntValue("BENCH_STOP_AFTER");
    QElapsedTimer counted;
    counted.start();
    while (window->Batch().Running()) {
        mostJobs = std::max(mostJobs, window->CCAVC->LiveTasks());
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (stopAfter > 0 && counted.elapsed() > 500) {
            counted.restart();
            if (QDir(dir.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.mp3")}, QDir::Files).size() >= stopAfter)
                break;
        }
    }
    const double runSeconds = timer.elapsed() / 1000.0;
    const long peak = StatusKB("VmHWM");
    const int made = int(QDir(dir.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.mp3")}, QDir::Files).size());
    std::printf("  %6d rows: RSS with the rows in %7ld KB, peak during the batch %7ld KB (+%ld KB), "
                "most jobs held %d, %d outputs, add %.1f s, batch %.1f s\n",
                rows, listed, peak, peak - listed, mostJobs, made, addSeconds, runSeconds);
    fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
    window->close();
    window.reset();
    QDir(work).removeRecursively();
    return 0;
}
