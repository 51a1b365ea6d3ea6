// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "jobs/BatchBuilder.h"
#include "jobs/FileRecord.h"
#include "jobs/ListStore.h"
#include "jobs/SizeEstimate.h"
#include "jobs/SourceFacts.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QWidget;
class TFileDialogs;
class TMediaConverter;
class TMessageBoxes;

// The columns of the file list.
enum TFileColumn { fcSource, fcLength, fcTrimmedLength, fcSize, fcDestination, fcProgress, fcCount };

// The Progress cell's outcome (an int of TRowOutcome), as the view's model gives it.
inline constexpr int kOutcomeRole = Qt::UserRole + 2;

// What a finished row's conversion wrote.
struct TRowDone {
    QString Output;    // the file written
    int64_t Size = -1; // its bytes; -1 unknown
    QString Warning;   // what the user should know about it (a source that ended early)
};

// A row of the file list; it owns the row's record.
class TFileListItem : public QTreeWidgetItem {
public:
    explicit TFileListItem(std::unique_ptr<TlvFilesRecord> record);
    TlvFilesRecord& Record() { return *m_record; }
    const TlvFilesRecord& Record() const { return *m_record; }
    // The source's whole path as the user reads it (the Source cell shows its file name).
    QString SourcePath() const;
    // What the probe told about the source when it was added (or what the kept list kept).
    const TSourceFacts& Source() const { return m_source; }
    void SetSource(const TSourceFacts& source) { m_source = source; }

    // A row restored for a file that is no longer there: shown greyed with the reason, never
    // checked or converted; it keeps what it was restored with to be kept again.
    bool Missing() const { return m_kept != nullptr; }
    void MarkMissing(const TStoredRow& kept);
    // What a missing row was restored with; the defaults for any other row.
    const TStoredRow& Kept() const;

    // What the row's last conversion came to; a done row knows what it wrote.
    TRowOutcome Outcome() const { return m_outcome; }
    const TRowDone* Done() const { return m_done.get(); }
    void SetOutcome(TRowOutcome outcome, const TRowDone* done = nullptr);

    // The folder the Destination cell's file goes to, as shown (ending in "/"); empty when the
    // row writes nothing. Rows of one folder should share its text.
    void SetDestinationFolder(const QString& folder) { m_destinationFolder = folder; }

    // The tooltips of the Source and Destination cells are made when asked for, from the
    // cells' texts: a long list holds no second copy of every name.
    QVariant data(int column, int role) const override;

private:
    std::unique_ptr<TlvFilesRecord> m_record;
    TSourceFacts m_source;
    QString m_destinationFolder;
    std::unique_ptr<TStoredRow> m_kept; // the check box and outcome of a missing row only
    TRowOutcome m_outcome = TRowOutcome::roNone;
    std::unique_ptr<TRowDone> m_done;   // a done row only
};

// The open dialog's filter of the MOV-to-FLV edition, and every file besides it.
inline const QString kOpenFilter = QStringLiteral("MOV files (*.mov)|*.mov|All files (*)|*");
// "Name|*.a;*.b|..." written as the Qt file dialog wants it: "Name (*.a *.b);;...".
QString QtFileFilter(const QString& filter);
// The Add dialog's filter: "Media files" (every media extension) first, then kOpenFilter's.
QString AddDialogFilter();

// What the file list works with besides its view.
struct TFileListContext {
    TMediaConverter* Converter = nullptr;  // probes the added files
    QString LibraryFolder;                 // "LibAV" beside the program
    std::function<QString()> SettingsPath; // the settings file
    std::function<QString()> FormatPath;   // the profile parameter file
    std::shared_ptr<TFileDialogs> Dialogs;
    std::shared_ptr<TMessageBoxes> Messages;
    QWidget* Parent = nullptr;             // of the dialogs
    std::function<void()> StopPreview;     // the preview's Stop
    std::function<void()> Play;            // plays the selected row in the preview
    std::function<void()> RowsAdded;       // enables the commands that need rows
};

// The batch's list of source files over its view: adding files (probed through the
// converter, named for output), removing them, the check commands, the menu enabling and the
// rows as the batch builder takes them. The view shows; this class decides. Main thread only.
class TFileList {
    Q_DECLARE_TR_FUNCTIONS(TFileList)
public:
    TFileList(QTreeWidget* view, TFileListContext context);

    // Sets up the view (columns, check boxes, selection, the drawing of rows).
    void Setup(std::function<int()> themeIndex);
    void CreateColumns();

    // Asks for files (or a folder, for its media files) and adds the new ones; false when the
    // libraries or the dialog gave none. The dialog opens in the last folder (else the home
    // folder) with the filter last left shown (else "Media files").
    bool Add();
    // Adds files as if they were chosen in the dialog; the number of rows added. Files that
    // cannot be added are skipped and named, with the reason, in one message at the end.
    // A file whose restored row is greyed as gone takes that row back, with its edits.
    int AddFiles(const QStringList& files);
    // Adds files named outside the dialog (the program's command line), loading the
    // libraries first as Add does; relative names are taken from the current folder, and a
    // folder gives its media files.
    int AddGivenFiles(const QStringList& files);
    // Adds what was dropped: files as Add does, folders by the media files in them.
    int AddDropped(const QList<QUrl>& urls);
    // Names in the Destination column what Start would write now, in row order, for the
    // profile and output folder of the settings file.
    void RefreshDestinations();
    // Shows in the Size column what each row's conversion would write with the profile and
    // option values of the settings file, as Start reads them, and the row's trim. Reads the
    // settings once; the rows are not opened again.
    void RefreshSizes();
    // RefreshSizes on the next turn of the event loop, once however often it is asked.
    void RefreshSizesLater();
    void Remove();
    void Clear();
    void CheckAll();
    void UncheckAll();
    void ReverseCheck();
    void CheckSelected(bool checked);
    void DoubleClick();

    // The list has rows and one of them is selected: the row commands are enabled.
    bool RowCommandsEnabled() const;

    int RowCount() const;
    int CheckedCount() const;
    TFileListItem* Row(int index) const;
    TFileListItem* SelectedRow() const;
    std::vector<TBatchRow> BatchRows() const;
    // The Progress cell's text, and the reason behind it as the cell's tooltip; the row has
    // no outcome (being converted, not yet converted, stopped).
    void SetProgressText(int row, const QString& text, const QString& reason = QString());
    // The row failed: "Error", and why as the tooltip.
    void SetFailed(int row, const QString& reason);
    // The row is converted: "100%" with a tick (a warning sign when done has a warning), the
    // output and its size in the tooltip, and the Size cell says what was written.
    void SetDone(int row, const TRowDone& done);
    // A row's Size cell: what it is expected to come to (a batch's share changes as it runs).
    void SetSizeEstimate(int row, const TSizeEstimate& estimate);
    // Checked rows Start would convert: not gone, and not done unless again.
    int PendingCount() const;
    // What the row wrote is no longer what Start would make of it (its edits changed, or the
    // profile did): it loses its done mark, its written size and warning, and Start converts
    // it again without asking.
    void ForgetDone(TFileListItem& item);
    void ForgetAllDone();

    // A row as it is kept between runs.
    TStoredRow StoredRow(int index) const;
    // Appends kept rows without probing them; a row whose file is gone is restored greyed
    // with the reason in its Progress cell. The number of rows restored.
    int RestoreRows(const std::vector<TStoredRow>& rows);

    // Set by the preview's Play on an empty list: the files of the next Add play at once.
    bool PlayAfterAdd = false;

    // The folder the next Add dialog opens in: that of the last file added.
    const QString& LastFolder() const { return m_lastFolder; }

private:
    void SelectRow(int index);
    // The names with each folder replaced by the media files under it.
    static QStringList WithFoldersExpanded(const QStringList& names);

    QTreeWidget* m_view;
    TFileListContext m_context;
    QString m_lastFolder;
    QString m_lastFilter; // the Add dialog's filter entry left shown
    std::unique_ptr<QObject> m_input; // drops and keys on the view
    bool m_sizesDue = false;          // RefreshSizesLater is pending
};

// Watches a row over an editing dialog: when the dialog leaves the row's edits other than they
// were, the row is to be converted again (TFileList::ForgetDone).
class TRowEditWatch {
public:
    TRowEditWatch(TFileList& files, TFileListItem& row);
    ~TRowEditWatch();
    TRowEditWatch(const TRowEditWatch&) = delete;
    TRowEditWatch& operator=(const TRowEditWatch&) = delete;

private:
    TFileList& m_files;
    TFileListItem& m_row;
    const TlvFilesRecord m_before;
};

// The extensions a folder's files are added by (a dropped one, or one chosen or given), lower
// case without the dot, and the test of a name against them.
const QStringList& MediaExtensions();
bool HasMediaExtension(const QString& path);
