// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "prefs/frmDirectory.h"

#include "platform/Dialogs.h"
#include "platform/DriveType.h"
#include "platform/FolderTreeModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace {
constexpr int kWidth = 322;
constexpr int kHeight = 351;
} // namespace

TfmDirectory::TfmDirectory(TDirectoryContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(std::move(context))
    , m_model(new TFolderTreeModel(this))
{
    setObjectName(QStringLiteral("fmDirectory"));
    setWindowTitle(QStringLiteral("Brows"));
    setFixedSize(kWidth, kHeight);

    lblCaption = new QLabel(QStringLiteral("Please select an output directory:"), this);
    lblCaption->setGeometry(12, 8, kWidth - 24, 18);

    m_model->SetRoot(m_context.RootPath);

    stview_selectdir = new QTreeView(this);
    stview_selectdir->setGeometry(12, 30, kWidth - 24, kHeight - 80);
    stview_selectdir->setModel(m_model);
    stview_selectdir->setHeaderHidden(true);
    stview_selectdir->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree's root itself is not shown: the model's top nodes are its children.

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setGeometry(kWidth - 184, kHeight - 40, 80, 26);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(kWidth - 96, kHeight - 40, 80, 26);
    btnOk->setDefault(true);

    connect(stview_selectdir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfmDirectory::stview_selectdirClick);
    connect(btnOk, &QPushButton::clicked, this, &TfmDirectory::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmDirectory::btnCancelClick);
}

void TfmDirectory::FormShow()
{
    resize(kWidth, kHeight);
    // Listed afresh at each showing, so folders made since the last one are there.
    m_model->SetRoot(m_context.RootPath);
    SelectFolder(m_context.StartFolder);
    stview_selectdir->expand(stview_selectdir->currentIndex());
}

void TfmDirectory::SelectFolder(const QString& folder)
{
    const QModelIndex index = m_model->IndexOf(folder);
    stview_selectdir->setCurrentIndex(index);
    stview_selectdir->scrollTo(index);
    stview_selectdirClick();
}

QString TfmDirectory::SelectedFolder() const
{
    const QModelIndex index = stview_selectdir->currentIndex();
    return m_model->FolderOf(index);
}

bool TfmDirectory::OkAllowed(const QModelIndex& index) const
{
    if (!index.isValid())
        return false;
    const QModelIndex parent = index.parent();
    const bool secondLevel = parent.isValid() && parent.parent() == stview_selectdir->rootIndex();
    return !(secondLevel && index.row() >= 1 && index.row() <= 4);
}

void TfmDirectory::stview_selectdirClick()
{
    btnOk->setEnabled(OkAllowed(stview_selectdir->currentIndex()));
}

void TfmDirectory::btnOkClick()
{
    const QString folder = SelectedFolder();
    if (folder.isEmpty())
        return;
    if (IsCdromFolder(folder, m_context.MountTable)) {
        m_chosenPath.clear();
        m_context.Messages->Show(this, QStringLiteral("Output folder cannot be located in CD-ROM.Please select another folder."),
                                 QApplication::applicationName(), TMsgButtons::mbOK, TMsgIcon::miInformation);
        return;
    }
    m_chosenPath = folder;
    accept();
}

void TfmDirectory::btnCancelClick()
{
    m_chosenPath.clear();
    reject();
}

TFolderChooser::TFolderChooser(TDirectoryContext context)
    : m_context(std::move(context))
{
}

TfmDirectory& TFolderChooser::Create(QWidget* asker)
{
    if (!m_dialog)
        m_dialog = new TfmDirectory(m_context, asker);
    return *m_dialog;
}

QString TFolderChooser::Choose(QWidget* asker)
{
    TfmDirectory& dialog = Create(asker);
    dialog.FormShow();
    if (QWidget* owner = asker ? asker : dialog.parentWidget())
        dialog.move(owner->geometry().center() - dialog.rect().center());
    dialog.exec();
    return dialog.ChosenPath();
}
