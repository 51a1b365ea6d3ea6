// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/MainKeys.h"

#include "app/frmMain.h"
#include "profiles/OptionPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The preview picture's keys, as a player's: Space plays or pauses, the arrows and the page
// keys move the seek bar (which seeks as it does for its own keys).
class TPreviewKeys : public QObject {
public:
    // The controls are kept by pointer: the filter still sees events (children leaving) while
    // the window is being destroyed, when the window is no longer a TfrmMain.
    explicit TPreviewKeys(TfrmMain& window)
        : QObject(&window)
        , m_preview(window.pnlPreview)
        , m_bar(window.trcPreview)
        , m_play(window.imgbtnPlay)
        , m_pause(window.imgbtnPause)
    {
        m_preview->setFocusPolicy(Qt::StrongFocus);
        m_preview->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_preview || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        QSlider* bar = m_bar;
        switch (key->key()) {
        case Qt::Key_Space:
            if (m_pause->isEnabled())
                m_pause->click();
            else if (m_play->isEnabled())
                m_play->click();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            if (!bar->isEnabled())
                return true;
            const bool back = key->key() == Qt::Key_Left || key->key() == Qt::Key_PageUp;
            const bool page = key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
            bar->triggerAction(page ? (back ? QSlider::SliderPageStepSub : QSlider::SliderPageStepAdd)
                                    : (back ? QSlider::SliderSingleStepSub : QSlider::SliderSingleStepAdd));
            return true;
        }
        default:
            return false;
        }
    }

private:
    QWidget* m_preview;
    QSlider* m_bar;
    QToolButton* m_play;
    QToolButton* m_pause;
};

} // namespace

void InstallMainKeys(TfrmMain& w)
{
    w.actAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    w.actRemove->setShortcut(QKeySequence(Qt::Key_Delete));
    w.actStart->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    w.actExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    w.actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    for (QAction* action : {w.actAdd, w.actRemove, w.actStart, w.actExit, w.actHelp})
        action->setShortcutContext(Qt::WindowShortcut);

    new TPreviewKeys(w);

    // The list first, then the options (the rate controls where they sit, under Zoom), the output
    // and Start; the toolbar and the player after.
    const TOptionControls& rate = w.OptionPanel().Controls();
    QList<QWidget*> order{w.lvFiles, w.cmbVideoSize, w.cmbVideoEncoder, w.cmbVideoBitRate, w.cmbFrameRate,
                          w.cmbZoom, rate.cmbRateMode, rate.edtRateValue, rate.ckSizeForBatch, w.cmbSamplerate,
                          w.cmbAudioEncoder, w.cmbChannel, w.cmbAudioBitRate, w.cmbVolume, w.edt1, w.imgbtn1,
                          w.btnDefault, w.btnBrows, w.btnOpen, w.SpeedButton1, w.btnAdd, w.btnRemove, w.btnClear,
                          w.btnEdit, w.btnStart, w.btnExit, w.pnlPreview, w.trcPreview, w.imgbtnPlay,
                          w.imgbtnPause, w.imgbtnStop, w.imgbtnSnapshot, w.ckMute, w.trcVolume};
    order.removeAll(nullptr);
    for (QToolButton* button : {w.btnAdd, w.btnRemove, w.btnClear, w.btnEdit, w.btnStart, w.btnExit, w.SpeedButton1,
                                w.imgbtn1, w.imgbtnPlay, w.imgbtnPause, w.imgbtnStop, w.imgbtnSnapshot})
        button->setFocusPolicy(Qt::StrongFocus);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
