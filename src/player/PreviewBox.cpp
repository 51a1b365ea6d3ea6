// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/PreviewBox.h"

#include "avlibs/FFmpegLoader.h"
#include "platform/Dialogs.h"
#include "player/SeekBar.h"
#include "player/VideoSinkWidget.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

TPreviewBox::TPreviewBox(const TPreviewControls& controls, TPreviewServices services,
                         QObject* parent)
    : QObject(parent), m_c(controls), m_services(std::move(services)),
      m_player(std::make_unique<TMediaPlayer>())
{
    EmbedVideoSink(m_c.pan1, *m_player, m_sink);

    m_player->OnFileOpen = [this](TCustomPlayer*, std::int64_t duration, int width, int height,
                                  int& screenWidth, int& screenHeight) {
        PreviewPlayerFileOpen(duration, width, height, screenWidth, screenHeight);
    };
    m_player->OnPosition = [this](TCustomPlayer*, std::int64_t pts) { PreviewPlayerPosition(pts); };
    m_player->OnState = [this](TCustomPlayer*, TPlayState state) { PreviewPlayerState(state); };

    connect(m_c.imgbtnPlay, &QToolButton::clicked, this, &TPreviewBox::imgbtnPlayClick);
    connect(m_c.imgbtnPause, &QToolButton::clicked, this, &TPreviewBox::imgbtnPauseClick);
    connect(m_c.imgbtnStop, &QToolButton::clicked, this, &TPreviewBox::imgbtnStopClick);
    connect(m_c.imgbtnSnap, &QToolButton::clicked, this, &TPreviewBox::imgbtnSnapClick);
    connect(m_c.ckMute, &QCheckBox::clicked, this, &TPreviewBox::ckMuteClick);
    // The player follows the box however it changes (a stored setting shown at start too).
    connect(m_c.ckMute, &QCheckBox::toggled, this, [this](bool checked) { m_player->Mute = checked; });
    connect(m_c.trcVolume, &QSlider::valueChanged, this, &TPreviewBox::trcVolumeChange);
    connect(m_c.trcVolume, &QSlider::sliderReleased, this, &TPreviewBox::trcVolumeMouseUp);
    // A click on the track, a key or the wheel changes the volume at once: stored as well. A
    // drag is stored when released.
    connect(m_c.trcVolume, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove || !m_c.trcVolume->isSliderDown())
            StoreVolume(m_c.trcVolume->sliderPosition());
    });
    // A release, a click on the track and the keys seek, to the picture at the bar's time.
    m_seekBar = new TSeekBar(m_c.trcPreview, *m_player, kSeekExact);
    m_c.trcPreview->setTickPosition(QSlider::NoTicks);
    m_c.trcVolume->setRange(0, 128);
    m_player->Mute = m_c.ckMute->isChecked();
    // The bar shows the volume that plays, from the start.
    m_player->AudioVolume = m_c.trcVolume->value();

    if (!AVLibLoaded(PlayerLibraries) && !LoadAVLib(PlayerLibraries, QFile::encodeName(m_services.LibraryFolder).toStdString()))
        m_services.Log(QString::fromStdString(FFLoader().LastError()));
}

TPreviewBox::~TPreviewBox()
{
    // The bar, the window's, may outlive the player: its seeking goes first. The player stops
    // before the widget it draws into goes.
    delete m_seekBar.data();
    m_player.reset();
    if (m_sink != nullptr)
        m_sink->OnDestroying = nullptr;
}

void TPreviewBox::SetButtons(bool play, bool pause, bool stop, bool snap)
{
    m_c.imgbtnPlay->setEnabled(play);
    m_c.imgbtnPause->setEnabled(pause);
    m_c.imgbtnStop->setEnabled(stop);
    m_c.imgbtnSnap->setEnabled(snap);
}

void TPreviewBox::ResetBar()
{
    m_c.trcPreview->setValue(0);
    m_c.trcPreview->setEnabled(false);
    m_c.lblTime->setText(QStringLiteral("00:00:00"));
    m_c.lblPTS->setText(QStringLiteral("00:00:00"));
}

void TPreviewBox::imgbtnPlayClick()
{
    // A click while the file is still opening (the wait runs the window's events) is ignored.
    if (m_opening)
        return;
    if (m_paused) {
        m_paused = false;
        m_stopped = false;
        m_c.imgbtnPause->setEnabled(true);
        m_c.imgbtnSnap->setEnabled(true);
        m_c.imgbtnPlay->setEnabled(false);
        m_player->Resume();
        return;
    }
    if (!AVLibLoaded(PlayerLibraries)
        && !LoadAVLib(PlayerLibraries, QFile::encodeName(m_services.LibraryFolder).toStdString())) {
        m_services.Log(QString::fromStdString(FFLoader().LastError()));
        return;
    }
    m_panelSet = true;
    const QString file = m_services.FileToPlay ? m_services.FileToPlay() : QString();
    if (file.isEmpty())
        return;
    m_opening = true;
    m_c.imgbtnPlay->setEnabled(false);
    const bool opened = m_sink != nullptr && m_player->Open(file, m_sink, false);
    m_opening = false;
    if (!opened) {
        // The box is stopped (a playback before is closed by the attempt) and says why.
        const QString reason = QString::fromStdString(m_player->LastErrMsg());
        m_services.Log(reason);
        m_stopped = true;
        m_paused = false;
        ResetBar();
        SetButtons(true, false, false, false);
        if (m_sink != nullptr)
            m_sink->Clear();
        if (m_services.Messages)
            m_services.Messages->Show(m_c.pan1->window(), tr("Cannot play this file:\n") + reason,
                                      tr("Preview"), TMsgButtons::mbOK, TMsgIcon::miError);
        return;
    }
    m_stopped = false;
    m_paused = false;
    m_c.trcPreview->setEnabled(true);
    SetButtons(false, true, true, true);
}

void TPreviewBox::imgbtnPauseClick()
{
    if (m_paused)
        return;
    m_player->Pause();
    m_paused = true;
    m_stopped = false;
    SetButtons(true, false, true, true);
}

void TPreviewBox::imgbtnStopClick()
{
    if (m_stopped)
        return;
    m_player->Stop(true);
    ResetBar();
    m_stopped = true;
    m_paused = false;
    SetButtons(true, false, false, false);
    if (m_sink != nullptr)
        m_sink->Clear();
}

void TPreviewBox::ckMuteClick()
{
    m_player->Mute = m_c.ckMute->isChecked();
    if (m_services.StoreMute)
        m_services.StoreMute(m_c.ckMute->isChecked());
}

void TPreviewBox::trcVolumeChange()
{
    m_player->AudioVolume = m_c.trcVolume->value();
}

void TPreviewBox::trcVolumeMouseUp()
{
    StoreVolume(m_c.trcVolume->value());
}

void TPreviewBox::StoreVolume(int volume)
{
    if (m_services.StoreVolume)
        m_services.StoreVolume(volume);
}

void TPreviewBox::trcPreviewRelease()
{
    m_seekBar->SeekTo(m_c.trcPreview->value());
}

void TPreviewBox::imgbtnSnapClick()
{
    const TBitmap24& frame = m_player->CurrentFrame();
    if (frame.Width() <= 0)
        return;
    const QImage full = SnapshotImage(frame);
    // The small picture is the panel's size, stretched without keeping the aspect.
    const QImage small = full.scaled(m_c.pan1->width(), m_c.pan1->height(), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    const TSnapshotResult result =
        SaveSnapshot(m_services.SettingsPath(), full, small, *m_services.Messages, m_c.pan1->window());
    m_lastSnapshot = result.Written;
    if (!result.Failed && !result.Written.isEmpty() && m_services.OpenFolder)
        m_services.OpenFolder(result.Folder);
}

void TPreviewBox::PreviewPlayerFileOpen(std::int64_t duration, int frameWidth, int frameHeight,
                                        int& screenWidth, int& screenHeight)
{
    m_services.Log(QString::fromStdString(m_player->AVProbe.GetInfoText()));
    m_services.Log(QString::asprintf("duration: %.2f, frame size: %dx%d", duration / 1000000.0,
                                     frameWidth, frameHeight));
    if (m_panelSet) {
        screenWidth = m_c.pan1->width();
        screenHeight = m_c.pan1->height();
    }
    m_duration = duration;
    m_seekBar->SetDuration(duration);
    m_c.lblPTS->setText(PreviewDurationText(duration));
    m_c.trcPreview->setSingleStep(1);
    m_c.trcPreview->setMaximum(std::max(1, m_c.trcPreview->width()));
    m_c.trcPreview->setValue(0);
    m_c.trcPreview->setEnabled(duration > 0);
}

void TPreviewBox::PreviewPlayerPosition(std::int64_t pts)
{
    m_c.lblTime->setText(PreviewPositionText(pts));
    if (m_c.trcPreview->isEnabled())
        m_seekBar->ShowPosition(pts);
}

void TPreviewBox::PreviewPlayerState(TPlayState state)
{
    if (state != TPlayState::psEnd)
        return;
    // The file stays open, paused at its start: the duration stays shown and the bar usable,
    // and Play goes on from wherever the bar was moved meanwhile.
    m_c.trcPreview->setValue(0);
    m_player->Seek(0, AVSEEK_FLAG_ANY, false);
    m_player->Pause();
    m_paused = true;
    m_stopped = false;
    SetButtons(true, false, true, true);
    m_c.lblTime->setText(PreviewPositionText(0));
}
