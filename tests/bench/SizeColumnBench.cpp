// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// The Size column of a long list: how long one refresh of every row takes (it runs on each
// change of the profile, of an option value and of a trim), when every text changes and when
// none does. The rows are restored from kept facts, as after a start; nothing is probed.
// Usage: quobo-bench-sizes [ROWS]

#include "core/IniFile.h"
#include "core/Settings.h"
#include "jobs/FileList.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = std::max(argc > 1 ? std::atoi(argv[1]) : 10000, 1);

    QTemporaryDir dir;
    const QString profiles = dir.filePath(QStringLiteral("quobomovflvformat.ini"));
    QFile::copy(QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini"), profiles);
    const QString settingsPath = dir.filePath(QStringLiteral("settings.ini"));
    TIniFile settings(settingsPath);
    settings.WriteInteger(settings::kSection, settings::kFormatCode, 102); // MPEG-4 in MP4
    settings.WriteString(settings::kSection, settings::kOutPutDir, dir.filePath(QStringLiteral("out")));

    // Restored rows must name files that are there (an empty file is enough).
    QDir().mkpath(dir.filePath(QStringLiteral("src")));
    std::vector<TStoredRow> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TStoredRow& row = rows[size_t(i)];
        row.Record.SourceFile = dir.filePath(QStringLiteral("src/clip %1.mov").arg(i));
        QFile(row.Record.SourceFile).open(QIODevice::WriteOnly);
        row.Record.ZoomMode = QStringLiteral("lbox");
        if (i % 3 == 0)
            row.Record.TrimStart = 1'000'000, row.Record.TrimLength = 5'000'000;
        row.Source.Duration = 30'000'000 + int64_t(i) * 1'000'000;
        row.Source.VideoStreams = i % 10 == 0 ? 0 : 1;
        row.Source.AudioStreams = 1;
        row.Source.VideoBitRate = 2'000'000;
        row.Source.FrameRate = 25;
        row.Source.SampleRate = 48000;
        row.Source.Channels = 2;
        row.Length = QString::number(row.Source.Duration / 1'000'000);
        row.TrimmedLength = row.Length;
    }

    QTreeWidget view;
    view.resize(800, 400);
    view.show();
    TFileListContext context;
    context.SettingsPath = [&] { return settingsPath; };
    context.FormatPath = [&] { return profiles; };
    context.Messages = std::make_shared<TFakeMessageBoxes>();
    TFileList list(&view, std::move(context));
    list.Setup([] { return 0; });

    QElapsedTimer timer;
    timer.start();
    list.RestoreRows(rows);
    std::printf("restore %d rows (names, destinations, sizes): %.1f ms\n", list.RowCount(), timer.nsecsElapsed() / 1e6);
    app.processEvents();

    constexpr int kRounds = 10;
    timer.restart();
    for (int i = 0; i < kRounds; ++i)
        list.RefreshSizes();
    std::printf("refresh sizes of %d rows, nothing changed: %.1f ms\n", count, timer.nsecsElapsed() / 1e6 / kRounds);

    // Another video bit rate each round, as typing in the option panel stores it: every text changes.
    double changed = 0, painted = 0;
    for (int i = 0; i < kRounds; ++i) {
        settings.WriteString(QStringLiteral("formatInfo102"), QStringLiteral("paraVideoBitRate"), i % 2 ? "1000" : "2000");
        timer.restart();
        list.RefreshSizes();
        changed += timer.nsecsElapsed() / 1e6;
        timer.restart();
        app.processEvents(); // the view's repaint of what it shows
        painted += timer.nsecsElapsed() / 1e6;
    }
    std::printf("refresh sizes of %d rows, every text changed: %.1f ms (then the view's update: %.1f ms)\n", count,
                changed / kRounds, painted / kRounds);
    std::printf("first row: %s\n", qPrintable(list.Row(0)->text(fcSize)));
    std::fflush(stdout);
    return list.Row(1)->text(fcSize).startsWith(u'~') ? 0 : 1;
}
