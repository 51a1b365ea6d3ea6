// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;
class TFolderTreeModel;
class TMessageBoxes;

// What the folder chooser works with.
struct TDirectoryContext {
    std::shared_ptr<TMessageBoxes> Messages;
    QString MountTable = QStringLiteral("/proc/self/mounts"); // for the optical-disc refusal
    QString RootPath;                    // empty: the whole file system, "/" its one top node
    QString StartFolder = QStringLiteral("/"); // selected when shown
};

// The output-folder chooser ("Brows"): a folder tree, a path box that follows the tree and
// takes a typed path, "New folder", "Ok" and "Cancel". It opens at the folder it is given (or
// the nearest one of its parents that exists). It keeps one text, the chosen folder, empty
// when nothing was chosen; "Cancel" and a refused "Ok" clear it, closing by the title bar
// leaves it as it was. A folder that does not exist or is on an optical disc is refused with
// a message. The tree lists folders by their bytes, so a folder whose name is not UTF-8 can
// be chosen and the chosen path carries those bytes (see platform/FileNames.h). Main thread
// only.
class TfmDirectory : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfmDirectory)
public:
    TfmDirectory(TDirectoryContext context, QWidget* parent = nullptr);

    const QString& ChosenPath() const { return m_chosenPath; }

    // The show step: size, and start selected (or its nearest existing parent); empty: the
    // context's start folder.
    void FormShow(const QString& start = QString());
    // Selects the node of a folder (as a click would) and applies the "Ok" rule.
    void SelectFolder(const QString& folder);
    QString SelectedFolder() const;
    // The folder the path box names: the selected one while the box shows it, else the
    // typed path made absolute.
    QString TypedFolder() const;
    TFolderTreeModel& Model() { return *m_model; }

    QLabel* lblCaption;
    QTreeView* stview_selectdir;
    QLineEdit* edtPath;
    QPushButton* btnNewFolder;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // Handlers, public so tests drive them as a click would.
    void stview_selectdirClick();
    void btnOkClick();
    void btnCancelClick();
    // Makes the typed folder when it does not exist yet, else a "New folder" inside it, and
    // selects it.
    void btnNewFolderClick();

private:

    TDirectoryContext m_context;
    TFolderTreeModel* m_model;
    QString m_chosenPath;
};

// The one folder chooser of the program: created on first use by whichever window asks first
// (that window owns it) and kept; every caller shows it modally and reads the chosen folder.
class TFolderChooser {
public:
    explicit TFolderChooser(TDirectoryContext context);

    // Shows the chooser modally, opened at start (see FormShow); the chosen folder, empty for none.
    QString Choose(QWidget* asker, const QString& start = QString());
    // The chooser once made, for callers that drive it (tests).
    TfmDirectory* Dialog() const { return m_dialog; }
    TfmDirectory& Create(QWidget* asker);

private:
    TDirectoryContext m_context;
    QPointer<TfmDirectory> m_dialog;
};
