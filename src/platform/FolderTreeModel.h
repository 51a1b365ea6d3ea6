// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QStandardItemModel>
#include <QString>

// A tree of folders listed by their bytes, one column: QFileSystemModel leaves out the names
// that are not valid UTF-8 and could not give them back. Names are shown with U+FFFD for such
// bytes (see platform/FileNames.h); FolderOf gives the full name with its bytes. A folder's
// sub-folders are listed the first time it is expanded or looked through; names starting
// with "." are left out of listings, as in the open dialog. Main thread only.
class TFolderTreeModel : public QStandardItemModel {
public:
    explicit TFolderTreeModel(QObject* parent = nullptr);

    // Lists afresh from root: empty means the whole file system with "/" its one top node,
    // otherwise the folders in root are the top nodes.
    void SetRoot(const QString& root);
    const QString& Root() const { return m_root; }

    // The node of folder, listing the folders on the way (a left-out or not yet listed folder
    // that exists gets a node of its own); invalid when folder is not below the root or does
    // not exist.
    QModelIndex IndexOf(const QString& folder);
    // The full name of a node's folder; empty for an invalid index.
    QString FolderOf(const QModelIndex& index) const;

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    QStandardItem* AddFolder(QStandardItem* parent, const QString& folder);
    void Fill(QStandardItem* item);
    bool Filled(const QStandardItem* item) const;

    QString m_root;
    bool m_rootFilled = false;
};
