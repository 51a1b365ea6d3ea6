// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "jobs/ListStore.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QTreeWidget;
class TFileList;

// Keeps the file list in its store: restores it once at start and writes it after every
// change. Changes to the rows (added, removed, moved, check boxes, texts) are seen on the
// view's model; edits to a row's record are reported with Changed(). A burst of changes is
// written once, on the next turn of the event loop; a row's outcome is written at once, so a
// crash mid-batch keeps the rows finished so far. A long list, whose every write holds the
// main thread a while, has its outcomes written at most once in ten times that while: a
// batch of thousands of short files is not spent rewriting the list. Nothing is written when
// the list is as last written. Main thread only.
class TListKeeper : public QObject {
public:
    TListKeeper(TFileList& files, QTreeWidget* view, QString fileName, QObject* parent = nullptr);
    // Writes a change still waiting.
    ~TListKeeper() override;

    // Fills the list from the store; a file that cannot be used is logged and left as it is
    // until the list is next written. The number of rows restored.
    int Restore();
    // A row's record was edited: writes the list on the next turn of the event loop.
    void Changed();
    // Writes a change still waiting now (closing the program).
    void Flush();
    // Writes the list now, if it differs from what was last written.
    void SaveNow();
    // A row's outcome changed: written now, or for a long list written lately, once that
    // write's cost has been made up by ten times its while.
    void OutcomeChanged();

    // Rows from which outcomes are written no more often than that.
    static constexpr int kLongList = 1000;

    const TListStore& Store() const { return m_store; }
    // Where warnings go (the program's log); qWarning when unset.
    std::function<void(const QString&)> Log;

private:
    void Warn(const QString& text);

    TFileList& m_files;
    TListStore m_store;
    QByteArray m_written; // a digest of the file's content as last written or read
    bool m_pending = false;
    bool m_outcomeDue = false;  // an outcome waits for the gap after the last write
    QElapsedTimer m_lastSave;
    qint64 m_gap = 0;           // milliseconds: ten times what the last write took
    bool m_restoring = false;
    bool m_writeFailed = false; // warned once until a write succeeds again
};
