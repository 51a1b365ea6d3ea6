// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>

class QPushButton;
class QTreeView;
class TFolderTreeModel;

// Chooses one existing folder from a tree listed by its bytes: Qt's own folder dialog leaves
// out the names that are not valid UTF-8 and could not give them back. Names are shown with
// U+FFFD for such bytes; the chosen folder is returned as platform/FileNames.h carries it.
class TfrmChooseFolder : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmChooseFolder)
public:
    TfrmChooseFolder(QWidget* parent, const QString& caption, const QString& folder);

    // The folder selected in the tree; empty when none is.
    QString SelectedFolder() const;

    QTreeView* tvFolders = nullptr;
    QPushButton* btnChoose = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void tvFoldersCurrentChanged();

    TFolderTreeModel* m_model = nullptr;
};
