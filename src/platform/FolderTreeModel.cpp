// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/FolderTreeModel.h"

#include "platform/FileNames.h"

#include <QDir>

namespace {

constexpr int kNameRole = Qt::UserRole;       // the full name, with its bytes
constexpr int kFilledRole = Qt::UserRole + 1; // true once the sub-folders are listed

QString ChildOf(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

TFolderTreeModel::TFolderTreeModel(QObject* parent)
    : QStandardItemModel(parent)
{
    // An empty root gives the whole file system under one "/" node.
    SetRoot(QString());
}

void TFolderTreeModel::SetRoot(const QString& root)
{
    clear();
    m_root = root;
    m_rootFilled = false;
    if (m_root.isEmpty()) {
        QStandardItem* top = AddFolder(invisibleRootItem(), QStringLiteral("/"));
        // AddFolder shows the part after the last "/", which is empty for "/", so the text is set
        // by hand.
        top->setText(QStringLiteral("/"));
        // The invisible root holds only the "/" node, so it counts as already listed.
        m_rootFilled = true;
    } else {
        Fill(invisibleRootItem());
    }
}

QStandardItem* TFolderTreeModel::AddFolder(QStandardItem* parent, const QString& folder)
{
    auto* item = new QStandardItem(DisplayFileName(folder.mid(folder.lastIndexOf(u'/') + 1)));
    item->setEditable(false);
    item->setData(folder, kNameRole);
    item->setData(false, kFilledRole);
    parent->appendRow(item);
    return item;
}

bool TFolderTreeModel::Filled(const QStandardItem* item) const
{
    // The invisible root carries no data roles, so its state is kept in m_rootFilled.
    return item == invisibleRootItem() ? m_rootFilled : item->data(kFilledRole).toBool();
}

void TFolderTreeModel::Fill(QStandardItem* item)
{
    if (Filled(item))
        return;
    const QString folder = item == invisibleRootItem() ? m_root : item->data(kNameRole).toString();
    // The item is marked before listing, so a folder that can't be read is not listed again on
    // every expand.
    if (item == invisibleRootItem())
        m_rootFilled = true;
    else
        item->setData(true, kFilledRole);
    // No patterns are given and only sub-folders are used; hidden ones are left out by ListFolder.
    for (const QString& child : ListFolder(folder, {}).Folders)
        AddFolder(item, child);
}

QModelIndex TFolderTreeModel::IndexOf(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    QStandardItem* item = invisibleRootItem();
    QString rest;
    if (m_root.isEmpty()) {
        if (!path.startsWith(u'/'))
            return {};
        // With an empty root the walk starts at the "/" node. For example, "/usr/lib" fills "/",
        // finds "/usr", fills it, then finds "/usr/lib".
        item = item->child(0);
        rest = path.mid(1);
    } else {
        const QString root = QDir::cleanPath(m_root);
        // The trailing "/" keeps root "/home/a" from matching "/home/ab". A path equal to the root
        // itself fails here and gives an invalid index.
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        if (!path.startsWith(prefix))
            return {};
        rest = path.mid(prefix.size());
    }
    for (const QString& part : rest.split(u'/', Qt::SkipEmptyParts)) {
        Fill(item);
        // Children are matched by full name with bytes, not by shown text, since two names can
        // show alike.
        const QString name = ChildOf(item == invisibleRootItem() ? m_root : item->data(kNameRole).toString(), part);
        QStandardItem* found = nullptr;
        for (int row = 0; row < item->rowCount() && !found; ++row)
            if (item->child(row)->data(kNameRole).toString() == name)
                found = item->child(row);
        if (!found) {
            // Hidden folders are absent after Fill, so an existing one gets its own node here.
            if (FileKindOf(name) != TFileKind::fkFolder)
                return {};
            found = AddFolder(item, name);
        }
        item = found;
    }
    return item == invisibleRootItem() ? QModelIndex() : item->index();
}

QString TFolderTreeModel::FolderOf(const QModelIndex& index) const
{
    return index.isValid() ? index.data(kNameRole).toString() : QString();
}

bool TFolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    // A folder not listed yet may have sub-folders: the view offers to expand it.
    if (parent.isValid() && !Filled(itemFromIndex(parent)))
        return true;
    return QStandardItemModel::hasChildren(parent);
}

bool TFolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    // Asked by the view on expand; an unlisted node can fetch, and fetchMore then fills it.
    const QStandardItem* item = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
    return !Filled(item);
}

void TFolderTreeModel::fetchMore(const QModelIndex& parent)
{
    Fill(parent.isValid() ? itemFromIndex(parent) : invisibleRootItem());
}
