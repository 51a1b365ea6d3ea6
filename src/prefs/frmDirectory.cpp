// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "prefs/frmDirectory.h"

#include "platform/Dialogs.h"
#include "platform/DriveType.h"
#include "platform/FileNames.h"
#include "platform/FolderTreeModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {
// The child geometries below are laid out from this fixed size.
constexpr int kWidth = 322;
constexpr int kHeight = 384;

// folder, or the nearest of its parents that exists.
QString NearestExistingFolder(QString folder)
{
    // The last path component is dropped until a folder is found, stopping at "/". For example,
    // "/a/b/c" with only "/a" existing gives "/a/b" and then "/a". A slash at index 0, or no slash
    // at all, gives "/".
    folder = AbsoluteFileName(folder);
    while (FileKindOf(folder) != TFileKind::fkFolder && folder != QStringLiteral("/")) {
        const qsizetype slash = folder.lastIndexOf(u'/');
        folder = slash <= 0 ? QStringLiteral("/") : folder.left(slash);
    }
    return folder;
}
} // namespace

TfmDirectory::TfmDirectory(TDirectoryContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(std::move(context))
    , m_model(new TFolderTreeModel(this))
{
    setObjectName(QStringLiteral("fmDirectory"));
    setWindowTitle(tr("Brows"));
    setFixedSize(kWidth, kHeight);

    lblCaption = new QLabel(tr("Please select an output directory:"), this);
    lblCaption->setGeometry(12, 8, kWidth - 24, 18);

    m_model->SetRoot(m_context.RootPath);

    stview_selectdir = new QTreeView(this);
    stview_selectdir->setGeometry(12, 30, kWidth - 24, kHeight - 112);
    stview_selectdir->setModel(m_model);
    stview_selectdir->setAccessibleName(tr("Folders"));
    stview_selectdir->setHeaderHidden(true);
    stview_selectdir->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree's root itself is not shown: the model's top nodes are its children.

    edtPath = new QLineEdit(this);
    edtPath->setGeometry(12, kHeight - 76, kWidth - 24, 24);
    edtPath->setPlaceholderText(tr("Folder"));
    edtPath->setAccessibleName(tr("Folder"));

    btnNewFolder = new QPushButton(tr("&New folder"), this);
    btnNewFolder->setGeometry(12, kHeight - 40, 96, 26);
    // Without this, New folder would become the default button while it has focus, and Enter would
    // go to it rather than to Ok.
    btnNewFolder->setAutoDefault(false);
    btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setGeometry(kWidth - 184, kHeight - 40, 80, 26);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setGeometry(kWidth - 96, kHeight - 40, 80, 26);
    btnOk->setDefault(true);

    // currentChanged fires for keyboard moves as well as clicks, so the path box follows every
    // change of the current node.
    connect(stview_selectdir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfmDirectory::stview_selectdirClick);
    connect(btnOk, &QPushButton::clicked, this, &TfmDirectory::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmDirectory::btnCancelClick);
    connect(btnNewFolder, &QPushButton::clicked, this, &TfmDirectory::btnNewFolderClick);
    // textEdited fires only for the user's edits, not for the setText in stview_selectdirClick, so
    // Ok follows the typed text until the tree selection changes again.
    connect(edtPath, &QLineEdit::textEdited, this, [this] { btnOk->setEnabled(!edtPath->text().trimmed().isEmpty()); });
}

void TfmDirectory::FormShow(const QString& start)
{
    resize(kWidth, kHeight);
    // Listed afresh at each showing, so folders made since the last one are there.
    m_model->SetRoot(m_context.RootPath);
    // An empty start takes StartFolder as it is. Otherwise the nearest existing parent is used,
    // and if that selection leaves no valid current index, the fallback below selects StartFolder.
    SelectFolder(start.isEmpty() ? m_context.StartFolder : NearestExistingFolder(start));
    if (!stview_selectdir->currentIndex().isValid())
        SelectFolder(m_context.StartFolder);
    // The selected node is expanded so its subfolders show.
    stview_selectdir->expand(stview_selectdir->currentIndex());
}

void TfmDirectory::SelectFolder(const QString& folder)
{
    const QModelIndex index = m_model->IndexOf(folder);
    stview_selectdir->setCurrentIndex(index);
    stview_selectdir->scrollTo(index);
    // setCurrentIndex emits no currentChanged when the index is already current, so the path box
    // and Ok are refreshed here in every case. When the index did change, this runs twice, which
    // does no harm.
    stview_selectdirClick();
}

QString TfmDirectory::SelectedFolder() const
{
    const QModelIndex index = stview_selectdir->currentIndex();
    return m_model->FolderOf(index);
}

QString TfmDirectory::TypedFolder() const
{
    const QString typed = edtPath->text().trimmed();
    const QString selected = SelectedFolder();
    // While the box still shows the selected folder's display name, the path is taken from the
    // model rather than rebuilt from the shown text.
    if (typed.isEmpty() || (!selected.isEmpty() && typed == DisplayFileName(selected)))
        return selected;
    QString folder = AbsoluteFileName(typed);
    // Trailing slashes are cut but a lone "/" is kept: "/tmp//" gives "/tmp", and "/" stays "/".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

void TfmDirectory::stview_selectdirClick()
{
    const QString folder = SelectedFolder();
    edtPath->setText(DisplayFileName(folder));
    btnOk->setEnabled(!folder.isEmpty());
}

void TfmDirectory::btnNewFolderClick()
{
    const QString typed = TypedFolder();
    if (typed.isEmpty())
        return;
    QString folder = typed;
    if (FileKindOf(typed) == TFileKind::fkFolder) {
        // For the root the base is "/New folder", not "//New folder". Names are tried as "New
        // folder", "New folder 2", "New folder 3" and so on, until one does not exist.
        const QString base = (typed == QStringLiteral("/") ? QString() : typed) + QStringLiteral("/New folder");
        folder = base;
        for (int n = 2; FileNameExists(folder); ++n)
            folder = base + QStringLiteral(" %1").arg(n);
    }
    // When the typed path names no folder, it is made as typed. When it names an existing folder,
    // the free name chosen above is made instead.
    if (!MakeFolderPath(folder)) {
        m_context.Messages->Show(this, tr("Cannot create the folder \"%1\".").arg(DisplayFileName(folder)),
                                 QApplication::applicationName(), TMsgButtons::mbOK, TMsgIcon::miWarning);
        return;
    }
    SelectFolder(folder);
    // The parent of the new node is expanded so the node shows in the tree. Focus moves to the
    // path box, which now names the new folder.
    stview_selectdir->expand(stview_selectdir->currentIndex().parent());
    edtPath->setFocus();
}

void TfmDirectory::btnOkClick()
{
    const QString folder = TypedFolder();
    if (folder.isEmpty())
        return;
    // The chosen path is cleared on each refusal, so the caller sees no folder even if the dialog
    // is later closed by the title bar.
    if (FileKindOf(folder) != TFileKind::fkFolder) {
        m_chosenPath.clear();
        m_context.Messages->Show(this,
                                 tr("The folder \"%1\" does not exist. \"New folder\" makes it.")
                                     .arg(DisplayFileName(folder)),
                                 QApplication::applicationName(), TMsgButtons::mbOK, TMsgIcon::miWarning);
        return;
    }
    // The context's mount table decides whether the folder lies on an optical disc.
    if (IsCdromFolder(folder, m_context.MountTable)) {
        m_chosenPath.clear();
        m_context.Messages->Show(this, tr("Output folder cannot be located in CD-ROM.Please select another folder."),
                                 QApplication::applicationName(), TMsgButtons::mbOK, TMsgIcon::miInformation);
        return;
    }
    // This is the only place the chosen path is set; accept then ends exec.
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
    // The dialog is made once, with the first asker as its parent, and then reused. m_dialog is a
    // QPointer, so if that parent deletes the dialog it reads null and the next call makes a new
    // one.
    if (!m_dialog)
        m_dialog = new TfmDirectory(m_context, asker);
    return *m_dialog;
}

QString TFolderChooser::Choose(QWidget* asker, const QString& start)
{
    TfmDirectory& dialog = Create(asker);
    dialog.FormShow(start);
    // The dialog is centred on the asker, or on its parent when no asker is given. With neither,
    // its position is left as it is.
    if (QWidget* owner = asker ? asker : dialog.parentWidget())
        dialog.move(owner->geometry().center() - dialog.rect().center());
    dialog.exec();
    // Cancel or a refused Ok gives an empty path. Closing by the title bar gives whatever the last
    // accepted Ok left, since FormShow does not clear it.
    return dialog.ChosenPath();
}
