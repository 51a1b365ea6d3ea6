// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/FolderDialog.h"

#include "platform/FileNames.h"
#include "platform/FolderTreeModel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TfrmChooseFolder::TfrmChooseFolder(QWidget* parent, const QString& caption, const QString& folder)
    : QDialog(parent)
    , m_model(new TFolderTreeModel(this))
{
    // An empty caption falls back to the translated default title.
    setWindowTitle(caption.isEmpty() ? tr("Choose Folder") : caption);
    resize(420, 460);
    auto* layout = new QVBoxLayout(this);
    tvFolders = new QTreeView(this);
    tvFolders->setModel(m_model);
    tvFolders->setAccessibleName(tr("Folders"));
    tvFolders->setHeaderHidden(true);
    tvFolders->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(tvFolders, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnChoose = new QPushButton(tr("&Choose"), this);
    btnChoose->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(btnChoose);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(tvFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmChooseFolder::tvFoldersCurrentChanged);
    connect(btnChoose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // With no folder given, the tree opens at the current folder. An invalid index (the folder is
    // missing) leaves nothing current.
    const QModelIndex start = m_model->IndexOf(AbsoluteFileName(folder.isEmpty() ? QStringLiteral(".") : folder));
    tvFolders->setCurrentIndex(start);
    tvFolders->expand(start);
    tvFolders->scrollTo(start);
    // This call is made directly because no currentChanged fires when the start index is invalid;
    // the Choose button still gets its state.
    tvFoldersCurrentChanged();
}

QString TfrmChooseFolder::SelectedFolder() const
{
    // FolderOf returns the full name with its bytes, not the shown text.
    return m_model->FolderOf(tvFolders->currentIndex());
}

void TfrmChooseFolder::tvFoldersCurrentChanged()
{
    // Choose is enabled only while a node is current.
    btnChoose->setEnabled(tvFolders->currentIndex().isValid());
}
