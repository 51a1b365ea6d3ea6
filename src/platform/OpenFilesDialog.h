// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// Chooses files to open, listing folders by their bytes: Qt's own file dialog leaves out the
// names that are not valid UTF-8 and could not give them back. Names are shown with U+FFFD
// for such bytes and returned as platform/FileNames.h carries them. Several files can be
// chosen in one folder. The "File name" box has the focus: a typed name or path (in the folder
// shown, or whole) opens that file, or that folder in the dialog; choosing files fills it.
// With folders allowed, "Add folder" returns the selected folder (or the one shown) itself.
class TfrmOpenFiles : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmOpenFiles)
public:
    // folder empty: the home folder. filter: entries separated by ";;", the first shown.
    TfrmOpenFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                  bool allowFolders = false);

    // The chosen files, after the dialog was accepted.
    QStringList SelectedFiles() const { return m_selected; }
    QString Folder() const { return m_folder; }
    // The filter entry shown; SelectFilter shows the entry of that text (others are ignored).
    QString SelectedFilter() const;
    void SelectFilter(const QString& entry);
    // Shows folder (a missing or unreadable one leaves the dialog where it was).
    void OpenFolder(const QString& folder);

    QLineEdit* edtFolder = nullptr;
    QToolButton* btnUp = nullptr;
    QListWidget* lstFiles = nullptr;
    QLineEdit* edtName = nullptr;
    QComboBox* cmbFilter = nullptr;
    QPushButton* btnAddFolder = nullptr; // only with folders allowed
    QPushButton* btnOpen = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void Refill();
    void btnOpenClick();
    void btnUpClick();
    void edtFolderReturn();
    void lstFilesActivated(QListWidgetItem* item);
    void lstFilesSelectionChanged();
    void btnAddFolderClick();
    // The typed name or names ("a.mov" "b.mov" for several): files open, a folder is shown.
    // False when the box names nothing that exists.
    bool OpenTyped(const QString& typed);
    // What the name box shows for the selected files.
    QString SelectionText() const;

    QString m_folder;
    QStringList m_selected;
};
