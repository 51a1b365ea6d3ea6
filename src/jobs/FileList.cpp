// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/FileList.h"

#include "core/IniFile.h"
#include "core/Settings.h"
#include "engine/MediaConverter.h"
#include "jobs/FileRowDelegate.h"
#include "jobs/OutputNaming.h"
#include "jobs/ProgressText.h"
#include "jobs/SizeEstimate.h"
#include "profiles/RateModes.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileFile.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace pk = profilekeys;

namespace {

// A list row for a file: checkable, its name shown, its lengths.
TFileListItem* NewRow(std::unique_ptr<TlvFilesRecord> record, const TSourceFacts& source, const QString& length,
                      const QString& trimmedLength, bool checked)
{
    const QString path = DisplayFileName(record->SourceFile);
    // DisplayFileName turns the byte-carrying name into text; the cell shows only what follows the
    // last slash, so "/a/b/clip.mp4" shows "clip.mp4", and a name with no slash (lastIndexOf gives
    // -1, plus 1 is 0) is shown whole.
    const QString shown = path.mid(path.lastIndexOf(u'/') + 1);
    // The item takes the record over, so the path above is read before the move and the record is
    // not touched after it.
    auto* item = new TFileListItem(std::move(record));
    item->SetSource(source);
    // No ItemIsEditable, so cells are never edited in place; the check box lives on the Source
    // column only.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setText(fcSource, shown);
    item->setText(fcLength, length);
    item->setText(fcTrimmedLength, trimmedLength);
    item->setCheckState(fcSource, checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Drops of files and folders on the list, and the Delete key.
class TFileListInput : public QObject {
public:
    // The filter has no QObject parent; TFileList owns it through m_input, created in Setup.
    TFileListInput(TFileList& list, QTreeWidget* view)
        : QObject(nullptr)
        , m_list(list)
        , m_view(view)
    {
        // An item view receives drops on its viewport, so both the view and its viewport accept
        // them and are filtered; key presses arrive at the view itself.
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Qt's drag enter and drag move events derive from QDropEvent, so one cast reads the
            // data of both; data without URLs returns false and is left to the view.
            auto* drag = static_cast<QDropEvent*>(event);
            if (!drag->mimeData()->hasUrls())
                return false;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasUrls())
                return false;
            // A copy action, so the dragging application keeps its files.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            m_list.AddDropped(drop->mimeData()->urls());
            return true;
        }
        case QEvent::KeyPress:
            // Only the Delete key on the view acts, and it removes just the selected row.
            if (watched == m_view && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
                m_list.Remove();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    TFileList& m_list;
    QTreeWidget* m_view;
};

} // namespace

const QStringList& MediaExtensions()
{
    // Lower-case suffixes without the dot, built once; HasMediaExtension lowers the file's suffix
    // before the look-up.
    static const QStringList extensions = {
        "3g2", "3gp", "aac", "ac3", "amr", "asf", "avi", "dat", "divx", "dv",   "f4v", "flac", "flv",  "m2ts",
        "m2v", "m4a", "m4v", "mkv", "mod", "mov", "mp2", "mp3",  "mp4", "mpeg", "mpg", "mts",  "ogg",  "ogv",
        "qt",  "ra",  "rm",  "rmvb", "swf", "tod", "ts", "vob",  "wav", "webm", "wma", "wmv",  "xvid",
    };
    return extensions;
}

bool HasMediaExtension(const QString& path)
{
    // QFileInfo::suffix is what follows the last dot, so "a.tar.MP4" gives "mp4" and matches; a
    // name without a dot gives an empty suffix, which never matches.
    return MediaExtensions().contains(QFileInfo(path).suffix().toLower());
}

QString AddDialogFilter()
{
    QStringList patterns;
    for (const QString& extension : MediaExtensions())
        patterns << QStringLiteral("*.") + extension;
    // The first entry lists each extension as "*.ext", e.g. "Media files (*.3g2 *.3gp …)", then
    // ";;" and the open filter turned into Qt's form; Add preselects this first entry.
    return QCoreApplication::translate("TFileList", "Media files (%1)").arg(patterns.join(u' ')) + QStringLiteral(";;")
           + QtFileFilter(kOpenFilter);
}
TFileListItem::TFileListItem(std::unique_ptr<TlvFilesRecord> record)
    : m_record(std::move(record))
{
}

QString TFileListItem::SourcePath() const
{
    return DisplayFileName(m_record->SourceFile);
}

void TFileListItem::SetOutcome(TRowOutcome outcome, const TRowDone* done)
{
    m_outcome = outcome;
    // Details are kept only for a done outcome given with details; any other outcome drops them,
    // so Done() is null on every row that is not done.
    m_done = outcome == TRowOutcome::roDone && done ? std::make_unique<TRowDone>(*done) : nullptr;
}

QVariant TFileListItem::data(int column, int role) const
{
    // The outcome is reported for the Progress column only; every other column answers roNone.
    if (role == kOutcomeRole)
        return column == fcProgress ? int(m_outcome) : int(TRowOutcome::roNone);
    if (role == filerows::kMarkRole) {
        if (column != fcProgress || m_outcome != TRowOutcome::roDone)
            return int(filerows::mkNone);
        // A done row with a non-empty Warning gets the warning mark, any other done row the plain
        // one.
        return int(m_done && !m_done->Warning.isEmpty() ? filerows::mkDoneWithWarning : filerows::mkDone);
    }
    if (role == Qt::ToolTipRole) {
        if (column == fcSource)
            return SourcePath();
        if (column == fcDestination)
            return m_destinationFolder.isEmpty() ? QString() : m_destinationFolder + text(fcDestination);
    }
    return QTreeWidgetItem::data(column, role);
}

const TStoredRow& TFileListItem::Kept() const
{
    // Callers always get a reference: a shared empty row when nothing was kept.
    static const TStoredRow none;
    return m_kept ? *m_kept : none;
}

void TFileListItem::MarkMissing(const TStoredRow& kept)
{
    // The stored row is copied so that StoredRow can write it back with its earlier check and
    // outcome.
    m_kept = std::make_unique<TStoredRow>(kept);
    SetOutcome(TRowOutcome::roNone); // kept with the rest, shown as gone
    setText(fcSize, QString());
    setToolTip(fcSize, QString());
    // Without ItemIsUserCheckable the user cannot check it, and being unchecked keeps it out of
    // the checked and pending counts.
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setCheckState(fcSource, Qt::Unchecked);
    const QString reason = QCoreApplication::translate("TFileList", "File not found");
    setText(fcProgress, reason);
    setToolTip(fcProgress, reason);
    for (int column = 0; column < fcCount; ++column)
        setForeground(column, QBrush(Qt::gray));
}

QString QtFileFilter(const QString& filter)
{
    // Turns "Name|*.a;*.b|Other|*.*" pairs into Qt's "Name (*.a *.b);;Other (*)"; a trailing name
    // without patterns is dropped, since each pass needs i + 1.
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        // The description may name its patterns itself; Qt reads the last "(...)" as them.
        if (name.endsWith(u')') && name.contains(u'('))
            name = name.left(name.lastIndexOf(u'(')).trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // Only a lone "*.*" becomes "*", so names without a dot match too.
        if (patterns == QStringList{QStringLiteral("*.*")})
            patterns = {QStringLiteral("*")};
        entries << name + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

TFileList::TFileList(QTreeWidget* view, TFileListContext context)
    : m_view(view)
    , m_context(std::move(context))
{
}

void TFileList::Setup(std::function<int()> themeIndex)
{
    // Rows are addressed by position (BatchRows, SetDone, SetProgressText), so their order stays
    // fixed: no sorting, no movable or clickable sections.
    m_view->setRootIsDecorated(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSortingEnabled(false);
    m_view->setAllColumnsShowFocus(true);
    m_view->setUniformRowHeights(true);
    m_view->header()->setSectionsClickable(false);
    m_view->header()->setSectionsMovable(false);
    m_view->header()->setStretchLastSection(false);
    m_view->setItemDelegate(new TFileRowDelegate(m_view, std::move(themeIndex)));
    // Rows of one folder differ at the end of their paths: keep both ends in sight.
    m_view->setTextElideMode(Qt::ElideMiddle);
    // Setup must run before rows are added: the itemChanged connection and RefreshSizesLater's
    // timer both use m_input as their context.
    m_input = std::make_unique<TFileListInput>(*this, m_view);
    // A size for the whole batch is shared by the checked rows: a check box changes the rest.
    QObject::connect(m_view, &QTreeWidget::itemChanged, m_input.get(), [this](QTreeWidgetItem*, int column) {
        // itemChanged also fires for text changes; only the Source column, which holds the check
        // box, matters here.
        if (column == fcSource)
            RefreshSizesLater();
    });
    CreateColumns();
}

void TFileList::RefreshSizesLater()
{
    // The first call schedules a refresh and later calls in the same turn return here; the flag is
    // cleared before RefreshSizes, so changes during it schedule another.
    if (m_sizesDue)
        return;
    m_sizesDue = true;
    // Once for every check box the same turn changes (Check All on a long list).
    QTimer::singleShot(0, m_input.get(), [this] {
        m_sizesDue = false;
        RefreshSizes();
    });
}

// Run again when an empty list gets its first row and after a restore, setting captions and widths
// afresh.
void TFileList::CreateColumns()
{
    m_view->setColumnCount(fcCount);
    m_view->setHeaderLabels({tr("Source"), tr("Length"), tr("Trimmed Length"), tr("Size"),
                             tr("Destination File"), tr("Progress")});
    m_view->headerItem()->setToolTip(fcSize, tr("The size each file is expected to come to"));
    m_view->headerItem()->setTextAlignment(fcSize, Qt::AlignRight | Qt::AlignVCenter);
    // The names share what the figures leave, so that every column is in sight at the
    // window's first size and a wider window widens the names. A figure's column is never
    // narrower than its caption (the font decides how wide that is).
    QHeaderView* header = m_view->header();
    // Stretched columns ignore their entries; e.g. a caption hint of 96 for Trimmed Length gives
    // max(90, 96) = 96.
    const int widths[fcCount] = {0, 55, 90, 75, 0, 80};
    for (int column = 0; column < fcCount; ++column) {
        if (column == fcSource || column == fcDestination) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
            continue;
        }
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        m_view->setColumnWidth(column, std::max(widths[column], header->sectionSizeHint(column)));
    }
}

bool TFileList::Add()
{
    TMediaConverter& converter = *m_context.Converter;
    // The media libraries are loaded on first use; on failure nothing is shown here.
    if (!converter.AVLibLoaded() && !converter.LoadAVLib(QFile::encodeName(m_context.LibraryFolder).toStdString()))
        return false; // the loader keeps the reason
    const QString filter = AddDialogFilter();
    // The filter the user last chose is offered again, or the media entry at first; the folder
    // falls back to the home folder.
    QString shown = m_lastFilter.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : m_lastFilter;
    const QStringList chosen = m_context.Dialogs->GetOpenFileNames(
        m_context.Parent, tr("Open"), m_lastFolder.isEmpty() ? HomeFolder() : m_lastFolder, filter,
        &shown, true);
    // Kept even when the dialog is cancelled.
    m_lastFilter = shown;
    if (chosen.isEmpty())
        return false;
    // Only folders are searched by extension; chosen files pass on as they are.
    const QStringList files = WithFoldersExpanded(chosen);
    if (files.isEmpty()) {
        m_context.Messages->Show(m_context.Parent,
                                 tr("There are no media files in:\n") + DisplayFileName(chosen.join(u'\n')),
                                 tr("Warning"), TMsgButtons::mbOK, TMsgIcon::miWarning);
        return false;
    }
    // Add returns true even if AddFiles then skipped every file.
    AddFiles(files);
    if (PlayAfterAdd) {
        // PlayAfterAdd is one-shot: cleared before Play, so a later Add does not play.
        PlayAfterAdd = false;
        if (m_context.Play)
            m_context.Play();
    }
    return true;
}

int TFileList::AddGivenFiles(const QStringList& files)
{
    TMediaConverter& converter = *m_context.Converter;
    // An empty list returns 0 without loading the libraries.
    if (files.isEmpty()
        || (!converter.AVLibLoaded() && !converter.LoadAVLib(QFile::encodeName(m_context.LibraryFolder).toStdString())))
        return 0;
    QStringList absolute;
    for (const QString& file : files)
        absolute << AbsoluteFileName(file);
    return AddFiles(WithFoldersExpanded(absolute));
}

QStringList TFileList::WithFoldersExpanded(const QStringList& names)
{
    QStringList files;
    for (const QString& name : names) {
        // Anything that is not a folder, missing names included, passes on for AddFiles to report.
        if (FileKindOf(name) != TFileKind::fkFolder) {
            files << name;
            continue;
        }
        // Qt's folder listing leaves out names that are not UTF-8: list the bytes.
        for (const QString& file : FilesUnder(name))
            if (HasMediaExtension(file))
                files << file;
    }
    return files;
}

int TFileList::AddFiles(const QStringList& files)
{
    TMediaConverter& converter = *m_context.Converter;
    if (!converter.AVLibLoaded() && !converter.LoadAVLib(QFile::encodeName(m_context.LibraryFolder).toStdString()))
        return 0;
    // The converter is emptied first so it holds only the probe task of the file at hand.
    converter.ClearTasks();
    TIniFile settings(m_context.SettingsPath());
    const QString code = QString::number(
        settings.ReadInteger(settings::kSection, settings::kFormatCode, settings::kFormatCodeDefault));
    // Zoom is read from the current format's section and given to new rows only.
    const QString zoom = settings.ReadString(FormatSection(code), QStringLiteral("parazoom"), kDefaultZoom);

    int added = 0;
    QStringList skipped; // "name: reason"
    // Looked up by name: a thousand files added to a thousand rows stay a thousand look-ups.
    QHash<QString, TFileListItem*> rowsBySource;
    // Seeded with the existing rows and filled as rows are added, so a file named twice in one
    // call is added once.
    rowsBySource.reserve(RowCount() + files.size());
    for (int row = 0; row < RowCount(); ++row)
        rowsBySource.insert(Row(row)->Record().SourceFile, Row(row));
    for (const QString& file : files) {
        // Names carry the file's bytes (see platform/FileNames.h); the user sees them shown.
        const QString shown = DisplayFileName(file);
        const TFileKind kind = FileKindOf(file);
        if (kind == TFileKind::fkMissing) {
            skipped << shown + tr(": the file does not exist");
            continue;
        }
        if (kind == TFileKind::fkFolder) {
            skipped << shown + tr(": a folder, not a file");
            continue;
        }
        // Case matters: two names, two files. A restored row of this file, greyed when it was
        // gone, takes the file back.
        TFileListItem* vanished = rowsBySource.value(file);
        // A file already listed and present is skipped silently, not reported.
        if (vanished && !vanished->Missing())
            continue;

        TInputOptions in;
        in.FileName = NativeFileName(file);
        // AddTask opens and probes the file; a negative number means it could not.
        const int task = converter.AddTask(in.FileName, &in);
        if (task < 0) {
            // Not a media file the libraries can open; the reason without the name again.
            QString reason = QString::fromStdString(converter.LastErrMsg());
            if (reason.startsWith(shown + QStringLiteral(": ")))
                reason = reason.mid(shown.size() + 2);
            skipped << shown + QStringLiteral(": ") + (reason.isEmpty() ? tr("not a media file") : reason);
            continue;
        }
        TSourceFacts source;
        if (TAVProbe* probe = converter.AVProbe(task, 0))
            source = ReadSourceFacts(*probe);

        auto record = std::make_unique<TlvFilesRecord>();
        record->SourceFile = file;
        record->ZoomMode = zoom;
        if (vanished)
            *record = vanished->Record(); // the file is back: its row takes it with its edits
        const bool trimmed = record->TrimStart > 0 || record->TrimLength > 0;
        const QString length = LengthText(source.Duration); // one text for both cells
        auto* item = NewRow(std::move(record), source, length,
                            vanished && trimmed ? vanished->text(fcTrimmedLength) : length, true);
        if (vanished) {
            // The new row takes the old one's place, so row positions stay; deleting an item
            // removes it from the view first.
            const int at = m_view->indexOfTopLevelItem(vanished);
            delete vanished;
            m_view->insertTopLevelItem(at, item);
        } else {
            m_view->addTopLevelItem(item);
        }
        rowsBySource.insert(file, item);
        const QString absolute = AbsoluteFileName(file);
        // The folder part, at least one character: "/home/u/clip.mp4" gives "/home/u", "/clip.mp4"
        // gives "/".
        m_lastFolder = absolute.left(std::max<qsizetype>(1, absolute.lastIndexOf(u'/')));
        ++added;
        if (RowCount() == 1)
            CreateColumns();
        if (m_context.RowsAdded)
            m_context.RowsAdded();

        // The probed facts are already copied, so the task goes and the converter is empty between
        // files.
        converter.RemoveTask(task);
        converter.ClearTasks();
    }
    if (added > 0) {
        // Once for the lot: each selection lays the whole list out again.
        SelectRow(0);
        m_view->setFocus();
        m_view->viewport()->update();
        RefreshDestinations();
        RefreshSizes();
    }
    if (!skipped.isEmpty())
        m_context.Messages->Show(m_context.Parent,
                                 tr("These files were not added:\n") + skipped.join(u'\n'),
                                 tr("Warning"), TMsgButtons::mbOK, TMsgIcon::miWarning);
    return added;
}

int TFileList::AddDropped(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls) {
        // Non-local addresses are ignored without a message.
        if (!url.isLocalFile())
            continue;
        // The address carries the name's bytes percent-encoded; toLocalFile would decode them
        // as UTF-8 and lose those that are not.
        files << AbsoluteFileName(
            FileNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())));
    }
    files = WithFoldersExpanded(files);
    if (files.isEmpty())
        return 0;
    return AddFiles(files);
}

void TFileList::RefreshDestinations()
{
    if (RowCount() == 0)
        return;
    TIniFile settings(m_context.SettingsPath());
    const QString code = QString::number(
        settings.ReadInteger(settings::kSection, settings::kFormatCode, settings::kFormatCodeDefault));
    // The suffix comes from the current format's profile, with a dot in front.
    const QString suffix = u'.' + TProfileFile(m_context.FormatPath(), code).FileExt();
    // Start names the checked rows in order, each name taken for the rows after it.
    TOutputNamer namer(settings, *m_context.Messages, m_context.Parent);
    QSet<QString> folders; // one text for the rows of a folder
    for (int row = 0; row < RowCount(); ++row) {
        TFileListItem* item = Row(row);
        if (item->Missing()) { // never converted: it writes nothing
            item->setText(fcDestination, QString());
            item->SetDestinationFolder(QString());
            continue;
        }
        const QString output = namer.MakeOutputFileName(item->Record().SourceFile, suffix);
        // Only checked rows reserve their names; an unchecked row sees the name it would get
        // without taking it from later rows.
        if (item->checkState(fcSource) == Qt::Checked)
            namer.Reserve(output);
        // A done row whose file Start would now write to another folder is to be written there.
        if (const TRowDone* done = item->Done(); done && !done->Output.isEmpty()
            && QFileInfo(done->Output).absolutePath() != QFileInfo(output).absolutePath())
            ForgetDone(*item);
        // No slash gives -1: the whole name is the file and the folder text is empty.
        const qsizetype slash = output.lastIndexOf(u'/');
        item->setText(fcDestination, DisplayFileName(output.mid(slash + 1)));
        // QSet::insert returns the stored equal string, so rows of one folder share one text.
        item->SetDestinationFolder(*folders.insert(DisplayFileName(output.left(slash + 1))));
    }
}

void TFileList::RefreshSizes()
{
    if (RowCount() == 0)
        return;
    const TIniFile settings(m_context.SettingsPath());
    const QString code = QString::number(
        settings.ReadInteger(settings::kSection, settings::kFormatCode, settings::kFormatCodeDefault));
    const TIniFile profiles(m_context.FormatPath());
    // All rows are estimated together because the batch's size is shared among the rows converted.
    const TSizeEstimator estimator(ConversionValues(settings, m_context.FormatPath(), code), profiles);
    std::vector<TSizeEstimator::TRow> rows(static_cast<size_t>(RowCount()));
    for (int row = 0; row < RowCount(); ++row) {
        const TFileListItem* item = Row(row);
        TSizeEstimator::TRow& r = rows[static_cast<size_t>(row)];
        // The pointer to the row's facts is used only within this call, while every row still
        // exists.
        r.Source = &item->Source();
        r.TrimStart = item->Record().TrimStart;
        r.TrimLength = item->Record().TrimLength;
        // Unchecked, missing and done rows convert nothing; they are still passed so each row
        // keeps its place in the results.
        r.Converted = item->checkState(fcSource) == Qt::Checked && !item->Missing()
            && item->Outcome() != TRowOutcome::roDone;
        r.Name = item->SourcePath();
    }
    const std::vector<TSizeEstimate> estimates = estimator.EstimateRows(rows);
    // Rows of one figure or one reason share its text: a long list holds few distinct ones.
    QSet<QString> texts;
    // Returns the set's copy of an equal text, so equal cells share one string.
    const auto shared = [&texts](const QString& text) { return *texts.insert(text); };
    for (int row = 0; row < RowCount(); ++row) {
        TFileListItem* item = Row(row);
        if (item->Done()) // what it wrote, not what it would
            continue;
        // A row that is gone converts nothing: an empty cell.
        const TSizeEstimate estimate = item->Missing() ? TSizeEstimate() : estimates[static_cast<size_t>(row)];
        // Only what changed: every text set is a change the view and the kept list hear of.
        if (const QString text = estimate.Text(); item->text(fcSize) != text)
            item->setText(fcSize, shared(text));
        if (const QString hint = estimate.Hint(); item->toolTip(fcSize) != hint)
            item->setToolTip(fcSize, shared(hint));
    }
}

void TFileList::Remove()
{
    // Only the selected row is removed; without one nothing happens.
    TFileListItem* item = SelectedRow();
    if (!item)
        return;
    const int index = m_view->indexOfTopLevelItem(item);
    delete item; // and its record with it
    if (RowCount() > 0)
        SelectRow(std::min(index, RowCount() - 1));
    else if (m_context.StopPreview)
        m_context.StopPreview();
    m_view->viewport()->update();
}

void TFileList::Clear()
{
    if (RowCount() == 0)
        return;
    // Converter tasks go with the rows; an empty list returns before either.
    m_context.Converter->ClearTasks();
    m_view->clear();
    if (m_context.StopPreview)
        m_context.StopPreview();
}

void TFileList::CheckAll()
{
    // Missing rows stay unchecked; each change fires itemChanged, and RefreshSizesLater turns them
    // into one size refresh.
    for (int row = 0; row < RowCount(); ++row)
        if (!Row(row)->Missing())
            Row(row)->setCheckState(fcSource, Qt::Checked);
}

void TFileList::UncheckAll()
{
    // Missing rows are included, and they are unchecked already.
    for (int row = 0; row < RowCount(); ++row)
        Row(row)->setCheckState(fcSource, Qt::Unchecked);
}

void TFileList::ReverseCheck()
{
    for (int row = 0; row < RowCount(); ++row) {
        TFileListItem* item = Row(row);
        if (item->Missing())
            continue;
        // Flips each present row; missing ones stay as they are.
        item->setCheckState(fcSource, item->checkState(fcSource) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TFileList::CheckSelected(bool checked)
{
    // A missing row keeps its unchecked state.
    if (TFileListItem* item = SelectedRow(); item && !item->Missing())
        item->setCheckState(fcSource, checked ? Qt::Checked : Qt::Unchecked);
}

void TFileList::DoubleClick()
{
    if (SelectedRow() && m_context.Play)
        m_context.Play();
}

bool TFileList::RowCommandsEnabled() const
{
    // True only when some row is selected.
    return RowCount() > 0 && SelectedRow() != nullptr;
}

int TFileList::RowCount() const
{
    return m_view->topLevelItemCount();
}

int TFileList::CheckedCount() const
{
    int count = 0;
    for (int row = 0; row < RowCount(); ++row)
        count += Row(row)->checkState(fcSource) == Qt::Checked && !Row(row)->Missing() ? 1 : 0;
    return count;
}

TFileListItem* TFileList::Row(int index) const
{
    // Every top-level item is made by NewRow, so the cast holds; an index out of range gives null
    // from Qt.
    return static_cast<TFileListItem*>(m_view->topLevelItem(index));
}

TFileListItem* TFileList::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_view->selectedItems();
    // Single selection: at most one item, the first taken.
    return selected.isEmpty() ? nullptr : static_cast<TFileListItem*>(selected.front());
}

std::vector<TBatchRow> TFileList::BatchRows() const
{
    std::vector<TBatchRow> rows;
    for (int row = 0; row < RowCount(); ++row) {
        TFileListItem* item = Row(row);
        // Each row goes in with its position and a pointer to its record, valid while the row
        // lives; missing rows go in as unchecked.
        rows.push_back({row, &item->Record(), item->checkState(fcSource) == Qt::Checked && !item->Missing()});
    }
    return rows;
}

void TFileList::SetProgressText(int row, const QString& text, const QString& reason)
{
    if (TFileListItem* item = Row(row)) {
        const bool wasDone = item->Outcome() == TRowOutcome::roDone;
        // Any progress text means the row is neither done nor failed, so the outcome is reset and
        // done details dropped.
        item->SetOutcome(TRowOutcome::roNone);
        // No reason and none before: no tooltip entry, which every finished row would keep.
        if (!reason.isEmpty() || !item->toolTip(fcProgress).isEmpty())
            item->setToolTip(fcProgress, reason);
        item->setText(fcProgress, text);
        if (wasDone) // its Size cell showed what was written: the estimate again
            RefreshSizesLater();
    }
}

void TFileList::SetFailed(int row, const QString& reason)
{
    if (TFileListItem* item = Row(row)) {
        item->SetOutcome(TRowOutcome::roFailed);
        // The reason lives in the tooltip and the cell shows "Error"; the Size cell keeps its
        // estimate.
        item->setToolTip(fcProgress, reason);
        item->setText(fcProgress, QCoreApplication::translate("TBatchRun", "Error"));
    }
}

namespace {
// A done row's Size cell: what was written, and where.
void ShowWritten(TFileListItem& item, const TRowDone& done)
{
    const QString shown = DisplayFileName(done.Output);
    // A negative size means it is unknown: an empty cell.
    item.setText(fcSize, done.Size >= 0 ? SizeText(done.Size) : QString());
    item.setToolTip(fcSize, shown.isEmpty() ? QString()
                                            : QCoreApplication::translate("TFileList", "Written: %1").arg(shown));
}

QString DoneTip(const TRowDone& done)
{
    // E.g. "Converted: /out/a.mp4 (size)", with a warning, if any, on a line above it.
    QString tip = DisplayFileName(done.Output);
    if (done.Size >= 0)
        tip += QStringLiteral(" (") + SizeText(done.Size) + u')';
    tip = QCoreApplication::translate("TFileList", "Converted: %1").arg(tip);
    return done.Warning.isEmpty() ? tip : done.Warning + u'\n' + tip;
}
} // namespace

void TFileList::SetDone(int row, const TRowDone& done)
{
    if (TFileListItem* item = Row(row)) {
        // The outcome first: the Progress cell's change tells the kept list to write the row
        // at once.
        item->SetOutcome(TRowOutcome::roDone, &done);
        item->setToolTip(fcProgress, DoneTip(done));
        item->setText(fcProgress, QStringLiteral("100%"));
        ShowWritten(*item, done);
        // The mark is drawn from the outcome: a row already at "100%" is drawn again.
        m_view->viewport()->update();
    }
}

void TFileList::SetSizeEstimate(int row, const TSizeEstimate& estimate)
{
    // Done rows keep what they wrote; an index out of range is ignored.
    if (TFileListItem* item = Row(row); item && !item->Done()) {
        item->setText(fcSize, estimate.Text());
        item->setToolTip(fcSize, estimate.Hint());
    }
}

int TFileList::PendingCount() const
{
    int count = 0;
    for (int row = 0; row < RowCount(); ++row) {
        const TFileListItem* item = Row(row);
        // The same rows RefreshSizes marks as converted: checked, present and not done.
        count += item->checkState(fcSource) == Qt::Checked && !item->Missing()
                && item->Outcome() != TRowOutcome::roDone ? 1 : 0;
    }
    return count;
}

void TFileList::ForgetDone(TFileListItem& item)
{
    // Only done rows are reset; failed and stopped rows keep their text.
    if (item.Outcome() != TRowOutcome::roDone)
        return;
    // An empty Progress cell: not yet converted, and the Size cell's estimate again.
    SetProgressText(m_view->indexOfTopLevelItem(&item), QString());
}

void TFileList::ForgetAllDone()
{
    for (int row = 0; row < RowCount(); ++row)
        ForgetDone(*Row(row));
}

// Copies the record on entry; the watch holds references, so it must not outlive the list or the
// row.
TRowEditWatch::TRowEditWatch(TFileList& files, TFileListItem& row)
    : m_files(files), m_row(row), m_before(row.Record())
{
}

TRowEditWatch::~TRowEditWatch()
{
    // Any change to the record makes a done row pending again, with its estimate back.
    if (m_row.Record() != m_before)
        m_files.ForgetDone(m_row);
}

TStoredRow TFileList::StoredRow(int index) const
{
    const TFileListItem* item = Row(index);
    // A missing row starts from what was stored, so its check, outcome and output are saved again
    // though the row shows none of them; the fields below are always taken from the row.
    TStoredRow row = item->Missing() ? item->Kept() : TStoredRow();
    row.Record = item->Record();
    row.Length = item->text(fcLength);
    row.TrimmedLength = item->text(fcTrimmedLength);
    row.Source = item->Source();
    if (!item->Missing()) {
        // Present rows give their live check and outcome.
        row.Checked = item->checkState(fcSource) == Qt::Checked;
        // A stopped row's percentage or word is not an outcome.
        row.Outcome = item->Outcome();
        if (row.Outcome == TRowOutcome::roFailed)
            row.FailReason = item->toolTip(fcProgress);
        if (const TRowDone* done = item->Done()) {
            row.OutputFile = done->Output;
            row.OutputSize = done->Size;
            row.Warning = done->Warning;
        }
    }
    return row;
}

int TFileList::RestoreRows(const std::vector<TStoredRow>& rows)
{
    int restored = 0;
    // Holds the files already listed and those added below, so a file listed twice in rows is
    // restored once.
    QSet<QString> listed;
    for (int index = 0; index < RowCount(); ++index)
        listed.insert(Row(index)->Record().SourceFile);
    for (const TStoredRow& row : rows) {
        if (listed.contains(row.Record.SourceFile))
            continue;
        listed.insert(row.Record.SourceFile);
        auto* item = NewRow(std::make_unique<TlvFilesRecord>(row.Record), row.Source, row.Length, row.TrimmedLength,
                            row.Checked);
        // The stored outcome is drawn again as SetDone and SetFailed draw it.
        if (row.Outcome == TRowOutcome::roDone) {
            const TRowDone done{row.OutputFile, row.OutputSize, row.Warning};
            item->SetOutcome(TRowOutcome::roDone, &done);
            ShowWritten(*item, done);
            item->setToolTip(fcProgress, DoneTip(done));
            item->setText(fcProgress, QStringLiteral("100%"));
        } else if (row.Outcome == TRowOutcome::roFailed) {
            item->SetOutcome(TRowOutcome::roFailed);
            item->setText(fcProgress, QCoreApplication::translate("TBatchRun", "Error"));
            item->setToolTip(fcProgress, row.FailReason);
        }
        // A folder counts as missing too; MarkMissing greys the row after its outcome is set, and
        // it keeps the stored row.
        if (FileKindOf(row.Record.SourceFile) != TFileKind::fkFile)
            item->MarkMissing(row);
        m_view->addTopLevelItem(item);
        ++restored;
    }
    if (restored == 0)
        return 0;
    // Unlike AddFiles, RowsAdded is told once for the whole restore.
    CreateColumns();
    if (m_context.RowsAdded)
        m_context.RowsAdded();
    SelectRow(0);
    RefreshDestinations();
    RefreshSizes();
    return restored;
}

void TFileList::SelectRow(int index)
{
    QTreeWidgetItem* item = m_view->topLevelItem(index);
    // An index out of range selects nothing.
    if (!item)
        return;
    m_view->setCurrentItem(item);
    item->setSelected(true);
    m_view->scrollToItem(item);
}
