// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "player/MediaPlayer.h"
#include "player/PreviewText.h"
#include "player/Snapshot.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QSlider;
class QToolButton;
class QWidget;
class TMessageBoxes;
class TSeekBar;
class TVideoSinkWidget;

// The main window's controls of the preview box; the window creates and places them.
struct TPreviewControls {
    QWidget* pan1 = nullptr; // the player's pictures are drawn into it
    QSlider* trcPreview = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblPTS = nullptr;
    QToolButton* imgbtnPlay = nullptr;
    QToolButton* imgbtnPause = nullptr;
    QToolButton* imgbtnStop = nullptr;
    QToolButton* imgbtnSnap = nullptr;
    QCheckBox* ckMute = nullptr;
    QSlider* trcVolume = nullptr;
};

// What the box needs from the window around it.
struct TPreviewServices {
    // The file to play: the selected row (selecting the first when none is); empty when there
    // is none, after starting the Add command that plays its first file.
    std::function<QString()> FileToPlay;
    std::function<void(const QString& line)> Log;
    // Stores the "volume" and "mute" settings.
    std::function<void(int volume)> StoreVolume;
    std::function<void(bool mute)> StoreMute;
    // The settings file, whose snapshot settings the Snap button follows (SaveSnapshot); the
    // message boxes that warn about the folder and report a file that cannot be written. A
    // snapshot written whole is then shown with OpenFolder.
    std::function<QString()> SettingsPath;
    std::shared_ptr<TMessageBoxes> Messages;
    std::function<void(const QString& folder)> OpenFolder;
    // The library folder (the program folder's "LibAV").
    QString LibraryFolder;
};

// The preview box: Play, Pause, Stop, the seek bar (seeking on a release, a click on its track
// and the keys; its thumb follows the playing position), the time labels,
// volume and mute, and the snapshot, around the window's player. Main thread.
class TPreviewBox : public QObject {
    Q_DECLARE_TR_FUNCTIONS(TPreviewBox)
public:
    TPreviewBox(const TPreviewControls& controls, TPreviewServices services, QObject* parent);
    ~TPreviewBox() override;

    TMediaPlayer& PreviewPlayer() { return *m_player; }
    bool PreviewPaused() const { return m_paused; }
    bool PreviewStopped() const { return m_stopped; }
    std::int64_t Duration() const { return m_duration; }

    void imgbtnPlayClick();
    void imgbtnPauseClick();
    void imgbtnStopClick();
    void ckMuteClick();
    void trcVolumeChange();
    void trcVolumeMouseUp();
    void trcPreviewRelease();
    void imgbtnSnapClick();

    // Written files of the last snapshot.
    const QStringList& LastSnapshot() const { return m_lastSnapshot; }

private:
    void PreviewPlayerFileOpen(std::int64_t duration, int frameWidth, int frameHeight,
                               int& screenWidth, int& screenHeight);
    void PreviewPlayerPosition(std::int64_t pts);
    void PreviewPlayerState(TPlayState state);
    void SetButtons(bool play, bool pause, bool stop, bool snap);
    void StoreVolume(int volume);
    void ResetBar();

    TPreviewControls m_c;
    TPreviewServices m_services;
    TVideoSinkWidget* m_sink = nullptr; // child of pan1
    QPointer<TSeekBar> m_seekBar;       // child of trcPreview, which may go first
    std::unique_ptr<TMediaPlayer> m_player;
    bool m_paused = false;
    bool m_stopped = true;
    bool m_panelSet = false;
    bool m_opening = false; // inside the player's Open
    std::int64_t m_duration = 0;
    QStringList m_lastSnapshot;
};
