// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/ListKeeper.h"

#include "jobs/FileList.h"
#include "platform/FileNames.h"

#include <QAbstractItemModel>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <QtDebug>

namespace {

// What is compared with the next write: a long list's text is not held twice for that.
QByteArray Digest(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

} // namespace

TListKeeper::TListKeeper(TFileList& files, QTreeWidget* view, QString fileName, QObject* parent)
    : QObject(parent)
    , m_files(files)
    , m_store(std::move(fileName))
{
    QAbstractItemModel* model = view->model();
    const auto changed = [this] { Changed(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // The Size and Destination columns are worked out from the rest and never kept:
                // their refresh on every option or profile change need not encode the list again.
                static_assert(fcDestination == fcSize + 1, "the columns never kept stand together");
                if (topLeft.column() >= fcSize && bottomRight.column() <= fcDestination)
                    return;
                // A row done or failed is kept at once. The Progress cell's other texts on the
                // way (percentages, a stop) are not kept and write nothing. A cell emptied
                // (Start clears every row it takes) is written with the burst.
                const bool progress = topLeft.column() <= fcProgress && fcProgress <= bottomRight.column();
                bool cleared = false;
                if (progress)
                    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                        const QModelIndex cell = topLeft.model()->index(row, fcProgress);
                        if (cell.data(kOutcomeRole).toInt() != int(TRowOutcome::roNone)) {
                            OutcomeChanged();
                            return;
                        }
                        cleared = cleared || cell.data().toString().isEmpty();
                    }
                if (cleared || !progress || topLeft.column() != bottomRight.column())
                    Changed();
            });
}

TListKeeper::~TListKeeper()
{
    Flush();
}

int TListKeeper::Restore()
{
    std::vector<TStoredRow> rows = m_store.Load();
    if (!m_store.Warning().isEmpty())
        Warn(QStringLiteral("The file list %1 was not restored whole: %2")
                 .arg(DisplayFileName(m_store.FileName()), m_store.Warning()));
    m_restoring = true;
    const int restored = m_files.RestoreRows(rows);
    m_restoring = false;
    m_pending = false;
    // A list restored as it was needs no write; one that lost rows is written at the next change.
    QByteArray kept;
    ReadFileBytes(m_store.FileName(), kept);
    m_written = Digest(kept);
    return restored;
}

void TListKeeper::Changed()
{
    if (m_restoring || m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            SaveNow();
    });
}

void TListKeeper::OutcomeChanged()
{
    if (m_restoring)
        return;
    const qint64 since = m_lastSave.isValid() ? m_lastSave.elapsed() : m_gap;
    if (m_files.RowCount() < kLongList || since >= m_gap) {
        SaveNow();
        return;
    }
    if (m_outcomeDue)
        return;
    m_outcomeDue = true;
    QTimer::singleShot(static_cast<int>(m_gap - since), this, [this] {
        if (m_outcomeDue)
            SaveNow();
    });
}

void TListKeeper::Flush()
{
    if (m_pending || m_outcomeDue)
        SaveNow();
}

void TListKeeper::SaveNow()
{
    if (m_restoring)
        return;
    m_pending = false;
    m_outcomeDue = false;
    QElapsedTimer took;
    took.start();
    const auto timed = qScopeGuard([&] {
        m_lastSave.start();
        m_gap = 10 * took.elapsed();
    });
    // Written as it is encoded (a long list is rewritten when any row ends) and compared by its
    // digest: an unchanged list leaves the file as it was.
    TFileReplacement file(m_store.FileName());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    TListStore::Encode(
        static_cast<size_t>(m_files.RowCount()), [this](size_t row) { return m_files.StoredRow(static_cast<int>(row)); },
        [&](const QByteArray& piece) {
            hash.addData(piece);
            file.Write(piece);
        });
    const QByteArray digest = hash.result();
    if (digest == m_written)
        return;
    if (!file.Commit()) {
        if (!m_writeFailed)
            Warn(QStringLiteral("The file list cannot be written to %1").arg(DisplayFileName(m_store.FileName())));
        m_writeFailed = true;
        return;
    }
    m_writeFailed = false;
    m_written = digest;
}

void TListKeeper::Warn(const QString& text)
{
    if (Log)
        Log(text);
    else
        qWarning().noquote() << text;
}
