// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// The kept file list: how long writing and reading a long list takes, the cost the window
// pays on each change (a row's outcome writes at once). Prints one line per step.
// Usage: quobo-bench-list [ROWS]

#include "jobs/ListStore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // QFont needs it
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::vector<TStoredRow> rows(size_t(std::max(count, 1)));
    for (size_t i = 0; i < rows.size(); ++i) {
        TlvFilesRecord& r = rows[i].Record;
        r.SourceFile = QStringLiteral("/home/user/Videos/holiday/clip %1.mov").arg(i);
        r.ZoomMode = QStringLiteral("lbox");
        r.TrimStart = 1'000'000, r.TrimLength = 5'000'000;
        r.CropTop = r.CropBottom = 8;
        r.WatermarkText = QStringLiteral("Holiday");
        r.ProcessText = true;
        rows[i].Length = QStringLiteral("00:03:00");
        rows[i].Outcome = i % 2 ? TRowOutcome::roDone : TRowOutcome::roNone;
    }
    QTemporaryDir dir;
    TListStore store(dir.filePath(QStringLiteral("list.json")));
    constexpr int kRounds = 20;
    QElapsedTimer timer;

    timer.start();
    QByteArray data;
    for (int i = 0; i < kRounds; ++i)
        data = TListStore::Encode(rows);
    std::printf("encode %d rows: %.2f ms (%lld bytes)\n", count, timer.nsecsElapsed() / 1e6 / kRounds,
                static_cast<long long>(data.size()));

    timer.restart();
    for (int i = 0; i < kRounds; ++i)
        store.Write(data);
    std::printf("write %d rows (atomic, fsync): %.2f ms\n", count, timer.nsecsElapsed() / 1e6 / kRounds);

    timer.restart();
    size_t loaded = 0;
    for (int i = 0; i < kRounds; ++i)
        loaded = store.Load().size();
    std::printf("load %zu rows: %.2f ms\n", loaded, timer.nsecsElapsed() / 1e6 / kRounds);
    return loaded == rows.size() ? 0 : 1;
}
