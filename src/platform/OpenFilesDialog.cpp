// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/OpenFilesDialog.h"

#include "platform/FileNames.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

// Data stored on each list row, so the handlers tell folders from files and get the full name back
// instead of the shown text.
constexpr int kFolderRole = Qt::UserRole + 1; // true for a folder row
constexpr int kNameRole = Qt::UserRole;       // the full name, with its bytes
constexpr int kFilterShownChars = 24;         // what the filter box asks room for

} // namespace

// Builds the rows top to bottom: folder, list, name, filter with buttons. Widgets added with
// stretch 1 take the spare width or height.
TfrmOpenFiles::TfrmOpenFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                             bool allowFolders)
    : QDialog(parent)
{
    setWindowTitle(caption.isEmpty() ? tr("Open") : caption);
    resize(560, 400);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Look in:"), this));
    edtFolder = new QLineEdit(this);
    top->addWidget(edtFolder, 1);
    edtFolder->setAccessibleName(tr("Look in"));
    btnUp = new QToolButton(this);
    btnUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    btnUp->setToolTip(tr("Parent folder"));
    btnUp->setAccessibleName(tr("Parent folder"));
    top->addWidget(btnUp);
    layout->addLayout(top);
    lstFiles = new QListWidget(this);
    lstFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFiles->setAccessibleName(tr("Files"));
    layout->addWidget(lstFiles, 1);
    auto* name = new QHBoxLayout;
    auto* nameLabel = new QLabel(tr("File &name:"), this);
    edtName = new QLineEdit(this);
    nameLabel->setBuddy(edtName);
    name->addWidget(nameLabel);
    name->addWidget(edtName, 1);
    // btnAddFolder stays null without allowFolders, and the connection below checks for that.
    if (allowFolders) {
        btnAddFolder = new QPushButton(tr("Add &folder"), this);
        // Not auto-default, so it never takes over Enter while it has the focus; Enter keeps going
        // to Open.
        btnAddFolder->setAutoDefault(false);
        btnAddFolder->setToolTip(tr("Add the media files in the selected folder, or in the folder shown"));
        name->addWidget(btnAddFolder);
    }
    layout->addLayout(name);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tr("Files of type:"), this));
    cmbFilter = new QComboBox(this);
    cmbFilter->setAccessibleName(tr("Files of type"));
    // An entry that names every media extension is far wider than the dialog: the box takes the
    // room the row leaves it, and the whole entry is in its tooltip.
    cmbFilter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFilter->setMinimumContentsLength(kFilterShownChars);
    // Entries are split on ";;" with empty parts dropped. "Video (*.mp4);;All files (*)" gives two
    // entries, and the first is the current one.
    for (const QString& entry : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts))
        cmbFilter->addItem(entry);
    // An empty filter string still leaves one entry matching every file.
    if (cmbFilter->count() == 0)
        cmbFilter->addItem(tr("All files (*)"));
    // The box may show an entry cut short, so each entry's full text becomes its tooltip.
    for (int i = 0; i < cmbFilter->count(); ++i)
        cmbFilter->setItemData(i, cmbFilter->itemText(i), Qt::ToolTipRole);
    cmbFilter->setToolTip(cmbFilter->currentText());
    bottom->addWidget(cmbFilter, 1);
    btnOpen = new QPushButton(tr("&Open"), this);
    btnOpen->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    bottom->addWidget(btnOpen);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    connect(btnOpen, &QPushButton::clicked, this, &TfrmOpenFiles::btnOpenClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnUp, &QToolButton::clicked, this, &TfrmOpenFiles::btnUpClick);
    connect(edtFolder, &QLineEdit::returnPressed, this, &TfrmOpenFiles::edtFolderReturn);
    connect(lstFiles, &QListWidget::itemActivated, this, &TfrmOpenFiles::lstFilesActivated);
    // Changing the entry lists the folder again with its patterns; the next connection keeps the
    // box's tooltip on the entry shown.
    connect(cmbFilter, &QComboBox::currentIndexChanged, this, &TfrmOpenFiles::Refill);
    connect(cmbFilter, &QComboBox::currentTextChanged, cmbFilter, &QWidget::setToolTip);
    connect(lstFiles, &QListWidget::itemSelectionChanged, this, &TfrmOpenFiles::lstFilesSelectionChanged);
    if (btnAddFolder)
        connect(btnAddFolder, &QPushButton::clicked, this, &TfrmOpenFiles::btnAddFolderClick);

    // Starts at the home folder, so a given folder that is missing or unreadable leaves the dialog
    // there.
    m_folder = HomeFolder();
    OpenFolder(folder.isEmpty() ? m_folder : folder);
    Refill();
    // Typing starts in the name box, as in every open dialog.
    edtName->setFocus();
}

QString TfrmOpenFiles::SelectedFilter() const
{
    return cmbFilter->currentText();
}

void TfrmOpenFiles::SelectFilter(const QString& entry)
{
    const int index = cmbFilter->findText(entry);
    if (index >= 0)
        cmbFilter->setCurrentIndex(index);
}

// Only file rows count, by their shown text. One name stays bare; several are each quoted and
// joined by spaces: a.mov and b c.mov give "a.mov" "b c.mov".
QString TfrmOpenFiles::SelectionText() const
{
    QStringList names;
    for (const QListWidgetItem* item : lstFiles->selectedItems())
        if (!item->data(kFolderRole).toBool())
            names << item->text();
    if (names.size() == 1)
        return names.first();
    for (QString& name : names)
        name = u'"' + name + u'"';
    return names.join(u' ');
}

void TfrmOpenFiles::lstFilesSelectionChanged()
{
    // Every selection change rewrites the name box, which lets btnOpenClick tell a typed name from
    // one the selection put there.
    edtName->setText(SelectionText());
}

bool TfrmOpenFiles::OpenTyped(const QString& typed)
{
    // Several names come quoted; one may come bare, blanks and all.
    QStringList names;
    // Splitting "a.mov" "b.mov" on quotes gives "", a.mov, a blank, b.mov and ""; the blank and
    // empty parts are dropped.
    if (typed.startsWith(u'"')) {
        for (const QString& part : typed.split(u'"'))
            if (!part.trimmed().isEmpty())
                names << part;
    } else {
        names << typed;
    }
    QStringList files;
    for (const QString& name : names) {
        // A name without a leading slash is taken in the folder shown.
        const QString path = AbsoluteFileName(name.startsWith(u'/') ? name : m_folder + u'/' + name);
        const TFileKind kind = FileKindOf(path);
        // A folder opens in the dialog only when it is the single name; among several names,
        // folders are skipped.
        if (kind == TFileKind::fkFolder && names.size() == 1) {
            OpenFolder(path);
            edtName->clear();
            return true;
        }
        // Names that do not exist, or are neither file nor folder, are dropped without a word;
        // false only when no file is left.
        if (kind == TFileKind::fkFile)
            files << path;
    }
    if (files.isEmpty())
        return false;
    m_selected = files;
    accept();
    return true;
}

void TfrmOpenFiles::btnAddFolderClick()
{
    const QList<QListWidgetItem*> chosen = lstFiles->selectedItems();
    // Returns the selected row only when it is the single selected row and a folder. Any other
    // selection, files included, returns the folder shown.
    const bool folderChosen = chosen.size() == 1 && chosen[0]->data(kFolderRole).toBool();
    m_selected = {folderChosen ? chosen[0]->data(kNameRole).toString() : m_folder};
    accept();
}

void TfrmOpenFiles::OpenFolder(const QString& folder)
{
    const QString absolute = AbsoluteFileName(folder);
    // The folder must also be readable and searchable, checked on its bytes, or m_folder stays as
    // it was. Refill runs either way, so the path box is reset to the folder still open.
    if (FileKindOf(absolute) == TFileKind::fkFolder && ::access(FileNameBytes(absolute).constData(), R_OK | X_OK) == 0)
        m_folder = absolute;
    Refill();
}

void TfrmOpenFiles::Refill()
{
    // The box shows the display form, with U+FFFD for bad bytes, while m_folder keeps the real
    // name.
    edtFolder->setText(DisplayFileName(m_folder));
    lstFiles->clear();
    // Lists m_folder with the patterns of the current filter entry; folders are added first, then
    // files.
    const TFolderListing listing = ListFolder(m_folder, FilterPatterns(cmbFilter->currentText()));
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    auto add = [&](const QString& name, bool isFolder) {
        // The row shows the part after the last slash. With no slash, lastIndexOf gives -1 and
        // mid(0) is the whole name.
        const qsizetype slash = name.lastIndexOf(u'/');
        auto* item = new QListWidgetItem(isFolder ? folderIcon : fileIcon, DisplayFileName(name.mid(slash + 1)), lstFiles);
        item->setData(kNameRole, name);
        item->setData(kFolderRole, isFolder);
    };
    for (const QString& name : listing.Folders)
        add(name, true);
    for (const QString& name : listing.Files)
        add(name, false);
}

void TfrmOpenFiles::btnOpenClick()
{
    // A typed name wins over the selection it replaced.
    const QString typed = edtName->text().trimmed();
    // Text that differs from what the selection wrote was typed. OpenTyped's result is not used,
    // so a name that names nothing leaves the dialog open.
    if (!typed.isEmpty() && typed != SelectionText()) {
        OpenTyped(typed);
        return;
    }
    const QList<QListWidgetItem*> chosen = lstFiles->selectedItems();
    // A single selected folder opens in the dialog instead of being returned.
    if (chosen.size() == 1 && chosen[0]->data(kFolderRole).toBool()) {
        OpenFolder(chosen[0]->data(kNameRole).toString());
        return;
    }
    QStringList files;
    // Walks the rows in list order rather than selection order, so files come back in the order
    // shown.
    for (int row = 0; row < lstFiles->count(); ++row) {
        const QListWidgetItem* item = lstFiles->item(row);
        if (item->isSelected() && !item->data(kFolderRole).toBool())
            files << item->data(kNameRole).toString();
    }
    // Nothing selected, or only folders among several rows: the dialog stays open.
    if (files.isEmpty())
        return;
    m_selected = files;
    accept();
}

void TfrmOpenFiles::btnUpClick()
{
    // /home/a goes up to /home. For /home the slash is at 0, so it goes to "/", and "/" stays "/".
    const qsizetype slash = m_folder.lastIndexOf(u'/');
    OpenFolder(slash > 0 ? m_folder.left(slash) : QStringLiteral("/"));
}

void TfrmOpenFiles::edtFolderReturn()
{
    // A typed name is text; the shown one (with U+FFFD) stands for the folder already open.
    const QString typed = edtFolder->text();
    // The display form of a name with bad bytes does not name the folder, so unchanged text only
    // lists the folder again.
    if (typed == DisplayFileName(m_folder)) {
        Refill();
        return;
    }
    // A name without a leading "/" is taken in the folder shown; a file's name opens the file.
    const QString name = typed.startsWith(u'/') ? typed : m_folder + u'/' + typed;
    // A file's name accepts the dialog with that one file. Anything else goes to OpenFolder, which
    // ignores what is not a readable folder.
    if (FileKindOf(name) == TFileKind::fkFile) {
        m_selected = {AbsoluteFileName(name)};
        accept();
        return;
    }
    OpenFolder(name);
}

void TfrmOpenFiles::lstFilesActivated(QListWidgetItem* item)
{
    // Enter on a row of a larger choice (Ctrl+A, Shift+arrows) opens the whole choice, as the
    // Open button does; a double click has made its row the only one chosen already.
    if (item->isSelected()) {
        btnOpenClick();
        return;
    }
    // A row activated while not selected: a folder opens, and a file becomes the only selection
    // and opens through btnOpenClick.
    if (item->data(kFolderRole).toBool()) {
        OpenFolder(item->data(kNameRole).toString());
        return;
    }
    // The selection change rewrites the name box to this file's name, so btnOpenClick sees no
    // typed text and takes the list path.
    lstFiles->clearSelection();
    item->setSelected(true);
    btnOpenClick();
}
