// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/SeekBar.h"

#include "player/MediaPlayer.h"
#include "player/PreviewText.h"
#include "player/VideoState.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace {

// The slider's style option, as the slider fills it for itself.
QStyleOptionSlider SliderOption(const QSlider* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.tickPosition = bar->tickPosition();
    option.tickInterval = bar->tickInterval();
    option.upsideDown = bar->orientation() == Qt::Horizontal
                            ? bar->invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !bar->invertedAppearance();
    option.direction = Qt::LeftToRight; // the layout direction is in upsideDown
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

} // namespace

TSeekBar::TSeekBar(QSlider* bar, TCustomPlayer& player, int flags)
    : QObject(bar), m_bar(bar), m_player(player), m_flags(flags)
{
    m_retry.setInterval(15);
    connect(&m_retry, &QTimer::timeout, this, &TSeekBar::Retry);
    connect(bar, &QSlider::actionTriggered, this, &TSeekBar::Action);
    connect(bar, &QSlider::sliderReleased, this, &TSeekBar::Released);
    bar->installEventFilter(this);
}

bool TSeekBar::eventFilter(QObject* watched, QEvent* event)
{
    // A press of the primary button on the track first puts the thumb under the pointer; the
    // slider then takes hold of the thumb as for a press on it (a drag, and a seek on the
    // release) instead of stepping a page towards the pointer.
    if (watched == m_bar && event->type() == QEvent::MouseButtonPress && m_bar->isEnabled()
        && m_bar->maximum() > m_bar->minimum()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QStyleOptionSlider option = SliderOption(m_bar);
            QStyle* style = m_bar->style();
            const QRect groove = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, m_bar);
            const QRect handle = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_bar);
            const QPoint at = mouse->position().toPoint();
            if (!handle.contains(at)) {
                const bool horizontal = m_bar->orientation() == Qt::Horizontal;
                const int length = horizontal ? handle.width() : handle.height();
                const int span = (horizontal ? groove.width() : groove.height()) - length;
                const int offset = horizontal ? at.x() - groove.x() : at.y() - groove.y();
                m_bar->setSliderPosition(QStyle::sliderValueFromPosition(
                    m_bar->minimum(), m_bar->maximum(), offset - length / 2, span, option.upsideDown));
            }
        }
    }
    // Page Down goes on in the file and Page Up back, as on the picture (a slider's own keys
    // have them the other way round).
    if (watched == m_bar && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp)
            && !(key->modifiers() & ~Qt::KeypadModifier)) {
            m_bar->triggerAction(key->key() == Qt::Key_PageDown ? QAbstractSlider::SliderPageStepAdd
                                                                 : QAbstractSlider::SliderPageStepSub);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

TSeekBar::~TSeekBar() = default;

bool TSeekBar::PlayerBusy() const
{
    const TVideoState* playback = m_player.Playback.load();
    return playback != nullptr && playback->SeekRequest.load() != 0;
}

bool TSeekBar::Seeking() const
{
    return m_waiting || m_player.Seeking.load();
}

std::int64_t TSeekBar::TimeOf(int position) const
{
    return PreviewSeekTarget(position, m_bar->maximum(), m_duration);
}

void TSeekBar::ShowPosition(std::int64_t pts)
{
    // A position from before the seek on its way would pull the thumb back.
    if (m_duration <= 0 || m_bar->isSliderDown() || Seeking())
        return;
    const QSignalBlocker block(m_bar);
    m_bar->setValue(static_cast<int>(std::clamp<std::int64_t>(pts, 0, m_duration) * m_bar->maximum() / m_duration));
}

void TSeekBar::Action(int action)
{
    // A drag (SliderMove) seeks when the thumb is let go; a click puts the thumb there with a
    // move and seeks on its release too.
    if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction)
        return;
    SeekTo(m_bar->sliderPosition());
}

void TSeekBar::Released()
{
    SeekTo(m_bar->sliderPosition());
}

void TSeekBar::SeekTo(int position)
{
    if (m_duration <= 0 || (SeekAllowed && !SeekAllowed()))
        return;
    Seek(TimeOf(position));
}

void TSeekBar::SeekToTime(std::int64_t target)
{
    if (m_duration <= 0 || (SeekAllowed && !SeekAllowed()))
        return;
    if (!m_bar->isSliderDown()) {
        const QSignalBlocker block(m_bar);
        m_bar->setValue(static_cast<int>(std::clamp<std::int64_t>(target, 0, m_duration) * m_bar->maximum() / m_duration));
    }
    Seek(target);
}

void TSeekBar::Seek(std::int64_t target)
{
    m_target = target;
    if (PlayerBusy()) {
        // The player takes one seek at a time: this one waits, replacing any that waited.
        m_waiting = true;
        m_retry.start();
    } else {
        m_waiting = false;
        m_retry.stop();
        m_player.Seek(m_target, m_flags, false);
    }
    if (OnSeek)
        OnSeek(m_target);
}

void TSeekBar::Retry()
{
    if (!m_waiting || m_player.Playback.load() == nullptr) {
        m_waiting = false;
        m_retry.stop();
        return;
    }
    if (PlayerBusy())
        return;
    m_waiting = false;
    m_retry.stop();
    m_player.Seek(m_target, m_flags, false);
}
