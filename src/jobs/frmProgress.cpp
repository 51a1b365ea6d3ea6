// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/frmProgress.h"

#include "engine/Bitmap24.h"
#include "engine/MediaConverter.h"
#include "jobs/AdvertBox.h"
#include "jobs/ProgressText.h"
#include "platform/Dialogs.h"
#include "platform/GrowLayout.h"
#include "player/Snapshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {
// The default window size is also the minimum. The preview's 389 pixels match the width of the
// news line, the bars and the check boxes.
constexpr int kWidth = 450;
constexpr int kHeight = 490;
constexpr QSize kPreviewSize(389, 210);

// A caption is 18 pixels high at a fixed place in the default-sized window. It is parented to the
// dialog, which then owns and deletes it.
QLabel* MakeCaption(QWidget* parent, const QString& text, int x, int y, int width)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, 18);
    return label;
}

} // namespace

// The picture is created at the preview's default size and filled with the background at once, so
// the first paint shows no uninitialised pixels.
TPreviewImage::TPreviewImage(QWidget* parent)
    : QWidget(parent)
    , m_picture(kPreviewSize, QImage::Format_RGB32)
{
    setMinimumSize(kPreviewSize);
    resize(kPreviewSize);
    m_picture.fill(ColorFromBGR(TfrmProgress::kPreviewBackground));
}

void TPreviewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // At the default size the picture fills the widget exactly and is drawn 1:1, with no scaling.
    if (size() == m_picture.size()) {
        painter.drawImage(0, 0, m_picture);
        return;
    }
    // A grown window shows the picture as large as fits, on the picture's background.
    painter.fillRect(rect(), ColorFromBGR(TfrmProgress::kPreviewBackground));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(FitPicture(m_picture.size(), size()), m_picture);
}

// Every control is first placed at fixed coordinates for the 450x490 window. TGrowLayout then
// shares out any extra room by each control's TShare, and the preview is the only control given a
// share in both of the last two fields.
TfrmProgress::TfrmProgress(TMediaConverter& converter, TProgressContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , m_converter(converter)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(tr("Progress"));
    // The default size is the least; a larger window gives the picture the room.
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);

    edtAdvert = new TAdvertBox(m_context.Shell, this);
    edtAdvert->setGeometry(30, 8, 389, 22);
    edtAdvert->setAccessibleName(tr("News"));

    imgPreview = new TPreviewImage(this);
    imgPreview->move(30, 36);
    imgbtnSnap = new QToolButton(this);
    imgbtnSnap->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    imgbtnSnap->setToolTip(tr("Save snapshot picture"));
    imgbtnSnap->setAccessibleName(tr("Save snapshot picture"));
    imgbtnSnap->setAutoRaise(true);
    imgbtnSnap->setGeometry(393, 250, 26, 24);

    MakeCaption(this, tr("Current Time:"), 30, 256, 90);
    lblTime = MakeCaption(this, QString(), 120, 256, 110);
    MakeCaption(this, tr("Length:"), 240, 256, 60);
    lblLength = MakeCaption(this, QString(), 300, 256, 90);
    MakeCaption(this, tr("File Size:"), 30, 280, 90);
    lblSize = MakeCaption(this, QString(), 120, 280, 110);
    MakeCaption(this, tr("Progress:"), 240, 280, 60);
    lblProgress = MakeCaption(this, QString(), 300, 280, 90);
    MakeCaption(this, tr("File:"), 30, 304, 90);
    lblOutput = MakeCaption(this, QString(), 120, 304, 299);

    progbarFile = new QProgressBar(this);
    progbarFile->setGeometry(30, 332, 389, 22);
    progbarFile->setRange(0, 100);
    progbarFile->setTextVisible(true);
    progbarFile->setAccessibleName(tr("File progress"));
    progbarBatch = new QProgressBar(this);
    progbarBatch->setGeometry(30, 358, 389, 22);
    progbarBatch->setRange(0, 100);
    progbarBatch->setTextVisible(true);
    progbarBatch->setAccessibleName(tr("Whole batch"));

    ckShutDown = new QCheckBox(tr("Shut down computer after conversion"), this);
    ckShutDown->setGeometry(30, 388, 389, 20);
    ckOpen = new QCheckBox(tr("Open the output folder after conversion"), this);
    ckOpen->setGeometry(30, 410, 389, 20);

    btnPause = new QPushButton(tr("Pause"), this);
    btnResume = new QPushButton(tr("Resume"), this);
    btnCancel = new QPushButton(tr("Cancel"), this);
    // The buttons sit at x 179, 261 and 343, each 76 wide with 6 pixels between. The last ends at
    // 419, the right edge of the 389-wide controls that start at 30.
    int x = 179;
    for (QPushButton* button : {btnPause, btnResume, btnCancel}) {
        button->setGeometry(x, 440, 76, 26);
        // No button becomes the dialog's default, so pressing Enter does not pause or cancel the
        // run by accident.
        button->setAutoDefault(false);
        x += 82;
    }

    using TShare = TGrowLayout::TShare;
    auto* grow = new TGrowLayout(this, QSize(kWidth, kHeight));
    grow->Add(edtAdvert, TShare{0, 0, 1, 0});
    grow->Add(imgPreview, TShare{0, 0, 1, 1});
    grow->Add(imgbtnSnap, TShare{1, 1, 0, 0});
    grow->Add(lblOutput, TShare{0, 1, 1, 0});
    grow->Add(progbarFile, TShare{0, 1, 1, 0});
    grow->Add(progbarBatch, TShare{0, 1, 1, 0});
    for (QPushButton* button : {btnPause, btnResume, btnCancel})
        grow->Add(button, TShare{0.5, 1, 0, 0});
    grow->AddRest(this, TShare{0, 1, 0, 0});

    // Every 100 ms the preview is redrawn from the converter's latest frame. The timer only runs
    // between ShowProgress and done.
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &TfrmProgress::Timer1Timer);
    connect(btnPause, &QPushButton::clicked, this, &TfrmProgress::btnPauseClick);
    connect(btnResume, &QPushButton::clicked, this, &TfrmProgress::btnResumeClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmProgress::btnCancelClick);
    connect(imgbtnSnap, &QToolButton::clicked, this, &TfrmProgress::imgbtnSnapClick);
}

// Resets the labels, both bars, Pause/Resume and the preview for a new batch. ckOpen is checked
// again each time, while ckShutDown keeps whatever it was last set to.
void TfrmProgress::ShowProgress()
{
    for (QLabel* label : {lblTime, lblSize, lblLength, lblProgress, lblOutput})
        label->clear();
    ckOpen->setChecked(true);
    btnPause->setEnabled(true);
    btnResume->setEnabled(false);
    ClearPreview();
    Timer1.start();
    progbarFile->setRange(0, 100);
    progbarFile->setValue(0);
    progbarFile->setFormat(QStringLiteral("%p%"));
    progbarBatch->setValue(0);
    progbarBatch->setFormat(tr("Batch: %p%"));
    // Without an Adverts callback the news line gets an empty list.
    edtAdvert->ShowList(m_context.Adverts ? m_context.Adverts() : TAdvertList());
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // The run's own controls take the keys first, not the news line above the picture.
    btnPause->setFocus(Qt::ActiveWindowFocusReason);
}

// Builds the bars' format text around QProgressBar's %p% placeholder. For example, fileLeft 90
// with speed 2.345 appends "<time> left" and "(2.3x)", and a speed of 12.6 shows "(13x)". A
// negative time left or a speed of 0 or less is left out.
void TfrmProgress::ShowPace(double fileLeft, double speed, int batchPercent, double batchLeft)
{
    QString file = QStringLiteral("%p%");
    if (fileLeft >= 0)
        file += QStringLiteral("  ") + tr("%1 left").arg(LeftTimeText(fileLeft));
    if (speed > 0)
        file += QStringLiteral("  ") + tr("(%1x)").arg(speed, 0, 'f', speed < 10 ? 1 : 0);
    progbarFile->setFormat(file);
    // The batch share is clamped to 0..100, so a miscounted batch cannot push the bar past its
    // range.
    progbarBatch->setValue(std::clamp(batchPercent, 0, 100));
    QString batch = tr("Batch: %p%");
    if (batchLeft >= 0)
        batch += QStringLiteral("  ") + tr("%1 left").arg(LeftTimeText(batchLeft));
    progbarBatch->setFormat(batch);
}

// Times are divided by 1,000,000 and the size by 1,000, with integer truncation. For example,
// 2,999,999 shows as "2 Second" and 1,999 bytes as "1 kb".
void TfrmProgress::ShowJobProgress(const TProgressInfo& info, const QString& caption, int ordinal, int count)
{
    SetFilePercent(ProgressPercent(info));
    lblTime->setText(QString::number(info.CurrentDuration / 1000000) + tr(" Second"));
    lblLength->setText(QString::number(info.TotalDuration / 1000000) + tr(" Second"));
    lblSize->setText(QString::number(info.CurrentSize / 1000) + tr(" kb"));
    lblProgress->setText(QStringLiteral("[%1/%2]").arg(ordinal).arg(count));
    lblOutput->setText(ShortSourceCaption(caption));
}

void TfrmProgress::SetFilePercent(int percent)
{
    progbarFile->setValue(percent);
}

void TfrmProgress::ClearPreview()
{
    imgPreview->Picture().fill(ColorFromBGR(kPreviewBackground));
    imgPreview->update();
}

// Reads the frame the batch keeps at Preview, wrapping its bytes in a QImage without copying them.
// The frame is fitted into the fixed-size picture, so the picture keeps kPreviewSize and
// TPreviewImage scales it again in a grown window. With no frame, or an empty one, the last
// picture stays as it is.
void TfrmProgress::Timer1Timer()
{
    const TBitmap24* bitmap = m_context.Preview;
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0)
        return;
    QImage& picture = imgPreview->Picture();
    picture.fill(ColorFromBGR(kPreviewBackground));
    const QImage frame(bitmap->Bits(), bitmap->Width(), bitmap->Height(), bitmap->BytesPerLine(), QImage::Format_BGR888);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(FitPicture(frame.size(), picture.size()), frame);
    // Painting into the picture is finished before the widget is asked to repaint from it.
    painter.end();
    imgPreview->update();
}

// Only one of Pause and Resume is enabled at a time, matching the converter's state.
void TfrmProgress::btnPauseClick()
{
    m_converter.PauseTask();
    btnPause->setEnabled(false);
    btnResume->setEnabled(true);
}

void TfrmProgress::btnResumeClick()
{
    m_converter.ResumeTask();
    btnPause->setEnabled(true);
    btnResume->setEnabled(false);
}

// QDialog turns a close into reject() and so into done(). Cancel, the title-bar close and Escape
// therefore all take the same stopping path.
void TfrmProgress::btnCancelClick()
{
    close();
}

// m_stopping guards against re-entry: a done() reached during the stop, or on a hidden window,
// just closes. The order is: Closing first, then the timer and news line halt, then the converter
// stops, then the dialog closes. The flag is cleared before Closed, so Stopping() reads false
// inside that callback.
void TfrmProgress::done(int result)
{
    if (m_stopping || !isVisible()) {
        QDialog::done(result);
        return;
    }
    m_stopping = true;
    if (m_context.Closing)
        m_context.Closing();
    Timer1.stop();
    edtAdvert->Stop();
    m_converter.StopTask(true);
    QDialog::done(result);
    m_stopping = false;
    if (m_context.Closed)
        m_context.Closed();
}

// Hands SaveSnapshot both the full-size frame (an empty image when there is no Preview) and a copy
// of the picture shown in the window.
void TfrmProgress::imgbtnSnapClick()
{
    const QImage full = m_context.Preview ? SnapshotImage(*m_context.Preview) : QImage();
    const TSnapshotResult result =
        SaveSnapshot(m_context.SettingsPath(), full, imgPreview->Picture().copy(), *m_context.Messages, this);
    // Settings that ask for no picture at all must not pass for a saved snapshot.
    if (!result.Failed && result.Written.isEmpty())
        m_context.Messages->Show(this,
                                 tr("No snapshot picture was saved: the settings ask for none. Turn on a "
                                                "size and a format (BMP or JPEG) in Tools > Preference."),
                                 QApplication::applicationName(), TMsgButtons::mbOK, TMsgIcon::miWarning);
}
