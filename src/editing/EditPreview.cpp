// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/EditPreview.h"
#include "avlibs/FFmpegLoader.h"
#include "jobs/FileList.h"
#include "player/VideoSinkWidget.h"
#include "platform/FileNames.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>
#include <QWidget>

TEditPreview::TEditPreview(QWidget* panel, QString libraryFolder)
    : m_libraryFolder(std::move(libraryFolder)), m_player(std::make_unique<TMediaPlayer>())
{
    EmbedVideoSink(panel, *m_player, m_sink);
    m_player->Hook = true;
}

TEditPreview::~TEditPreview()
{
    // Hook goes off and the player is freed while the sink still exists; the sink is not freed
    // here, so only its OnDestroying is emptied.
    m_player->Hook = false;
    m_player.reset();
    if (m_sink != nullptr)
        m_sink->OnDestroying = nullptr;
}

bool TEditPreview::Open(const QString& file)
{
    // The libraries load on the first Open that finds them missing; the folder is passed in the
    // file system's 8-bit encoding.
    if (!AVLibLoaded(PlayerLibraries)
        && !LoadAVLib(PlayerLibraries, QFile::encodeName(m_libraryFolder).toStdString()))
        return false;
    // Without a sink or a file name, the player is never asked to open anything.
    return m_sink != nullptr && !file.isEmpty() && m_player->Open(file, m_sink, false);
}

TFileListItem* EditRow(TFileList& files)
{
    if (files.RowCount() == 0)
        return nullptr;
    // SelectedRow is read again afterwards rather than returning first.
    if (files.SelectedRow() == nullptr) {
        TFileListItem* first = files.Row(0);
        first->treeWidget()->setCurrentItem(first);
        first->treeWidget()->setFocus();
    }
    return files.SelectedRow();
}

QString ShortSourceName(const QString& source, int limit, int keep)
{
    const QString path = DisplayFileName(source);
    // Example: with limit 20 and keep 10, a shown name C:\Videos\holiday.mp4 (21 characters)
    // becomes C:\Videos\...mp4 plus two spaces; a name without an extension gets no dot.
    if (path.size() < limit)
        return path;
    const QString suffix = QFileInfo(path).suffix();
    return path.left(keep) + QStringLiteral("..") + (suffix.isEmpty() ? QString() : "." + suffix)
           + QStringLiteral("  ");
}

void SwitchButtons(QAbstractButton* on, QAbstractButton* off)
{
    on->setEnabled(true);
    // The focus moves before off is disabled, because Qt would otherwise hand a disabled button's
    // focus to a widget of its own choosing.
    if (off->hasFocus())
        on->setFocus(Qt::OtherFocusReason);
    off->setEnabled(false);
}

void NamePlayButtons(QAbstractButton* play, QAbstractButton* pause)
{
    play->setAccessibleName(QCoreApplication::translate("TEditPreview", "Play"));
    pause->setAccessibleName(QCoreApplication::translate("TEditPreview", "Pause"));
}
