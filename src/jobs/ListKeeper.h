// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "jobs/ListStore.h"

#include <QByteArray>
#include <QObject>

#include <functional>

class QTreeWidget;
class TFileList;

// Keeps the file list in its store: restores it once at start and writes it after every
// change. Changes to the rows (added, removed, moved, check boxes, texts) are seen on the
// view's model; edits to a row's record are reported with Changed(). A burst of changes is
// written once, on the next turn of the event loop; a row's outcome is written at once, so a
// crash mid-batch keeps the rows finished so far. Nothing is written when the list is as
// last written. Main thread only.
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

    const TListStore& Store() const { return m_store; }
    // Where warnings go (the program's log); qWarning when unset.
    std::function<void(const QString&)> Log;

private:
    void Warn(const QString& text);

    TFileList& m_files;
    TListStore m_store;
    QByteArray m_written; // a digest of the file's content as last written or read
    bool m_pending = false;
    bool m_restoring = false;
    bool m_writeFailed = false; // warned once until a write succeeds again
};
