// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once
#include "player/MediaPlayer.h"
#include <QString>
#include <memory>
class QAbstractButton;
class QWidget;
class TVideoSinkWidget;
class TFileList;
class TFileListItem;
// The player of an editing dialog: a picture widget filling panel and a player of its own with
// Hook on. The player stops before the widget it draws into goes. Main thread.
class TEditPreview {
public:
    TEditPreview(QWidget* panel, QString libraryFolder);
    ~TEditPreview();
    TEditPreview(const TEditPreview&) = delete;
    TEditPreview& operator=(const TEditPreview&) = delete;
    TMediaPlayer& Player() { return *m_player; }
    // Loads the player's libraries when they are not loaded, then opens file playing. False
    // when the libraries or the file cannot be opened.
    bool Open(const QString& file);
    TVideoSinkWidget* Sink() const { return m_sink; }
private:
    QString m_libraryFolder;
    TVideoSinkWidget* m_sink = nullptr;
    std::unique_ptr<TMediaPlayer> m_player;
};
// The row an editing dialog works on: the selected row, or the first row (then selected) when
// the list has rows but none is selected; null for an empty list.
TFileListItem* EditRow(TFileList& files);
// A window title of a prefix and a source path: the whole path when shorter than limit
// characters, otherwise its first keep characters, "..", its extension and two spaces.
QString ShortSourceName(const QString& path, int limit, int keep);
// Enables on and disables off (Play and Pause); the keyboard focus on off moves to on first, so
// that a button pressed by key leaves the focus beside it rather than elsewhere in the window.
void SwitchButtons(QAbstractButton* on, QAbstractButton* off);
// Names Play and Pause by words for screen readers.
void NamePlayButtons(QAbstractButton* play, QAbstractButton* pause);
