// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/frmCrop.h"
#include "editing/EditPreview.h"
#include "editing/FrameDrawing.h"
#include "editing/RectTracker.h"
#include "avlibs/MainThread.h"
#include "player/PreviewText.h"
#include "player/SeekBar.h"
#include "player/UprightPicture.h"
#include "probe/AVProbe.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <thread>

namespace {

// A crop dialog: a preview of the row's source file with a draggable crop rectangle over it and
// four margin boxes, kept in step both ways. Margins are held in two scales. m_sourceMargins and
// the spin boxes use source pixels, while m_box and RectTracker use pixels of the fitted picture
// on screen; ScaleMargin, SourceMargin and PictureMargin convert between them. ShowBox writes both
// to the widgets with m_trackerUpdating set, so the boxes' change signals do not come back through
// SpinChange. ShowRow opens the preview and measures the source, and btnOkClick writes the margins
// into the record. The player's hook draws into m_previewPicture under a lock, and a 100 ms timer
// copies it to the TCropPicture.
const QColor kSkyBlue(166, 202, 240);
// The preview's place in the dialog; ShowRow also uses it to move the fitted picture into dialog
// coordinates, where the tracker lives.
const QPoint kPreviewAt(213, 66);
const QSize kPreviewSize(370, 253);

// A margin box in source pixels: typed or stepped by 1; its range is set once the picture is
// measured. A typed number counts when Enter is pressed or the box is left.
class TMarginSpin : public QSpinBox {
public:
    explicit TMarginSpin(QWidget* parent) : QSpinBox(parent)
    {
        // A wide placeholder range; ShowRow narrows it to the source's size.
        setRange(0, INT_MAX / 2);
        setKeyboardTracking(false);
    }
};

// A margin in pixels of one size as pixels of another, rounded to nearest (halves to even);
// kept when either size is unknown.
int ScaleMargin(int margin, int from, int to)
{
    if (from <= 0 || to <= 0 || from == to)
        return margin;
    // Example: a margin of 100 on a 1080-high source shown 240 high gives 22.2, so 22; 5 x 3 / 2 =
    // 7.5 gives 8.
    return static_cast<int>(std::nearbyint(double(margin) * to / from));
}

} // namespace

TCropPicture::TCropPicture(QWidget* parent) : QWidget(parent)
{
}

void TCropPicture::SetPicture(QImage image)
{
    m_image = std::move(image);
    update();
}

void TCropPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kSkyBlue);
    // The picture is drawn scaled into FitPreviewPicture's rectangle over the sky-blue fill; when
    // that rectangle is empty, only the fill shows.
    const QRect fitted = FitPreviewPicture(size(), m_image.size());
    if (!fitted.isEmpty())
        painter.drawImage(fitted, m_image);
}

// Builds the widgets at fixed positions, creates the preview on pan1 and sets up the player's
// callbacks and the signals. Nothing is opened until ShowRow.
TfrmCrop::TfrmCrop(TlvFilesRecord& record, QString libraryFolder, QWidget* parent)
    : QDialog(parent), m_record(record)
{
    setWindowTitle(tr("Crop"));
    setFixedSize(615, 435);
    pan1 = new QWidget(this);
    pan1->setGeometry(144, 240, 33, 41);
    auto* pageEdit = new QTabWidget(this);
    pageEdit->setGeometry(8, 8, 198, 380);
    auto* page = new QWidget;
    pageEdit->addTab(page, tr("Crop"));
    // A single page: its tab is no stop of the Tab key.
    pageEdit->setFocusPolicy(Qt::NoFocus);
    pageEdit->findChild<QTabBar*>()->setFocusPolicy(Qt::NoFocus);
    lblZoom = new QLabel(tr("Zoom"), page);
    lblZoom->setGeometry(8, 8, 60, 20);
    // The zoom label and list stay hidden, yet ShowRow sets the list from the record and Ok reads
    // it back, so ZoomMode passes through the dialog.
    lblZoom->hide();
    cmbZoom = new QComboBox(page);
    cmbZoom->addItems({tr("Full screen"), tr("Letterbox")});
    cmbZoom->setGeometry(70, 8, 110, 22);
    cmbZoom->hide();
    auto* grpbxCrop = new QGroupBox(tr("Crop Size"), page);
    grpbxCrop->setGeometry(6, 40, 180, 200);
    // Each caption is marked with QT_TR_NOOP and translated here by tr. The label is the box's
    // buddy, so its mnemonic moves focus to the box.
    auto place = [&](QSpinBox*& box, const char* caption, int x, int y) {
        box = new TMarginSpin(grpbxCrop);
        auto* label = new QLabel(tr(caption), grpbxCrop);
        label->setGeometry(x, y, 60, 18);
        box->setGeometry(x, y + 18, 60, 24);
        label->setBuddy(box);
    };
    place(spedUp, QT_TR_NOOP("Up"), 60, 22);
    place(spedLeft, QT_TR_NOOP("Left"), 8, 72);
    place(spedRight, QT_TR_NOOP("Right"), 112, 72);
    place(spedDown, QT_TR_NOOP("Down"), 60, 122);
    btnReset = new QPushButton(tr("Reset"), grpbxCrop);
    btnReset->setGeometry(60, 166, 60, 26);

    auto* sourceCaption = new QLabel(tr("Source File:"), this);
    sourceCaption->setGeometry(213, 40, 80, 20);
    lblSourceName = new QLabel(this);
    lblSourceName->setGeometry(293, 40, 290, 20);
    imgPreview = new TCropPicture(this);
    imgPreview->setGeometry(QRect(kPreviewAt, kPreviewSize));
    // The tracker is a child of the dialog, not of the preview, so its geometry is in dialog
    // coordinates. It stays hidden until ShowRow finds a video.
    RectTracker = new TRectTracker(this);
    RectTracker->hide();
    (new QLabel(tr("Time:"), this))->setGeometry(213, 324, 40, 20);
    lblPTS = new QLabel(this);
    lblPTS->setGeometry(253, 324, 120, 20);
    (new QLabel(tr("Length:"), this))->setGeometry(400, 324, 50, 20);
    lblLength = new QLabel(this);
    lblLength->setGeometry(450, 324, 130, 20);
    imgbtnPlay = new QToolButton(this);
    imgbtnPlay->setText(QStringLiteral("\u25b6"));
    imgbtnPlay->setToolTip(tr("play"));
    imgbtnPlay->setGeometry(213, 346, 26, 24);
    imgbtnpause = new QToolButton(this);
    imgbtnpause->setText(QStringLiteral("\u2016"));
    imgbtnpause->setToolTip(tr("pause"));
    imgbtnpause->setGeometry(241, 346, 26, 24);
    NamePlayButtons(imgbtnPlay, imgbtnpause);
    trcPreview = new QSlider(Qt::Horizontal, this);
    trcPreview->setAccessibleName(tr("Position"));
    trcPreview->setObjectName(QStringLiteral("trcPreview"));
    trcPreview->setGeometry(207, 372, 376, 22);
    btnDefault = new QPushButton(tr("&Default"), this);
    btnDefault->setGeometry(8, 400, 80, 28);
    btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setGeometry(440, 400, 80, 28);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setGeometry(527, 400, 80, 28);
    Timer = new QTimer(this);
    Timer->setInterval(100);

    m_preview = std::make_unique<TEditPreview>(pan1, std::move(libraryFolder));
    TMediaPlayer& player = m_preview->Player();
    m_seekBar = new TSeekBar(trcPreview, player, kSeekExact);
    // The bar's maximum is its width, so one step is one pixel. m_barResetting is set around
    // setValue(0) so SeekAllowed refuses, and the reset does not seek the player.
    player.OnFileOpen = [this](TCustomPlayer*, std::int64_t duration, int, int, int&, int&) {
        m_duration = duration;
        m_seekBar->SetDuration(duration);
        lblLength->setText(PreviewDurationText(duration));
        lblPTS->setText(QStringLiteral("0.0"));
        trcPreview->setTickPosition(QSlider::NoTicks);
        trcPreview->setPageStep(5);
        trcPreview->setMaximum(trcPreview->width());
        trcPreview->setVisible(duration > 0);
        m_barResetting = true;
        trcPreview->setValue(0);
        m_barResetting = false;
    };
    player.OnPosition = [this](TCustomPlayer*, std::int64_t pts) {
        lblPTS->setText(PreviewDurationText(pts));
        m_seekBar->ShowPosition(pts);
    };
    // At the end the preview rewinds and pauses. Marking it stopped also makes the hook draw
    // nothing.
    player.OnState = [this](TCustomPlayer*, TPlayState state) {
        if (state == TPlayState::psPause) {
            m_previewPaused = true;
            m_previewStopped = false;
            imgbtnPlay->setEnabled(true);
            imgbtnpause->setEnabled(false);
        } else if (state == TPlayState::psEnd) {
            imgbtnPlay->setEnabled(true);
            imgbtnpause->setEnabled(false);
            m_previewStopped = true;
            m_preview->Player().Seek(0, 0, false);
            m_preview->Player().Pause();
        }
    };
    // The hook draws on each frame in the player's video thread, not the GUI thread.
    player.OnHook = [this](TCustomPlayer*, TBitmap24& bitmap, std::int64_t) { PreviewPlayerHook(bitmap); };

    // Each box passes its own side to SpinChange; with keyboard tracking off, a typed number
    // arrives once, when it is committed.
    connect(spedUp, &QSpinBox::valueChanged, this, [this] { SpinChange(TCropBox::TSide::csUp, spedUp); });
    connect(spedDown, &QSpinBox::valueChanged, this, [this] { SpinChange(TCropBox::TSide::csDown, spedDown); });
    connect(spedLeft, &QSpinBox::valueChanged, this, [this] { SpinChange(TCropBox::TSide::csLeft, spedLeft); });
    connect(spedRight, &QSpinBox::valueChanged, this, [this] { SpinChange(TCropBox::TSide::csRight, spedRight); });
    // Repaint and let m_box note where the drag starts.
    RectTracker->OnMouseDown = [this] {
        RectTracker->update();
        m_box.MouseDown();
    };
    RectTracker->OnMouseMove = [this] { RectTrackerMouseMove(); };
    // Enter in a margin box takes the number typed: it presses no button.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(btnReset, &QPushButton::clicked, this, &TfrmCrop::btnResetClick);
    // Default does the same as Reset.
    connect(btnDefault, &QPushButton::clicked, this, &TfrmCrop::btnResetClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmCrop::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(imgbtnPlay, &QToolButton::clicked, this, &TfrmCrop::imgbtnPlayClick);
    connect(imgbtnpause, &QToolButton::clicked, this, &TfrmCrop::imgbtnpauseClick);
    connect(Timer, &QTimer::timeout, this, &TfrmCrop::TimerTimer);
    m_seekBar->SeekAllowed = [this] { return !m_barResetting; };
    Timer->start();
}

TfrmCrop::~TfrmCrop()
{
    // Stopped before the members go, so TimerTimer cannot tick during destruction.
    Timer->stop();
    delete m_seekBar; // it seeks the player, which goes before the bar
    // Released here, while the members its player's callbacks use still exist.
    m_preview.reset();
}

bool TfrmCrop::OpenSource()
{
    return m_preview->Open(m_record.SourceFile);
}

// Clears the labels, copies the record for the hook, and opens the preview. It then probes the
// file on a thread and either places the tracker over the measured picture, or zeroes and disables
// the margins when there is no video.
void TfrmCrop::ShowRow()
{
    lblSourceName->clear();
    lblPTS->clear();
    lblLength->clear();
    // Both flags are set so the hook draws nothing while the file opens.
    m_previewPaused = true;
    m_previewStopped = true;
    const TlvFilesRecord& r = m_record;
    cmbZoom->setCurrentIndex(ZoomEntry(r.ZoomMode));
    m_edits = r; // before any playback: the video thread reads it without a lock
    // On failure both play buttons stay disabled; the tracker and boxes keep their previous state.
    if (!OpenSource()) {
        imgbtnPlay->setEnabled(false);
        imgbtnpause->setEnabled(false);
        return;
    }
    m_previewPaused = false;
    m_previewStopped = false;
    imgbtnPlay->setEnabled(false);
    imgbtnpause->setEnabled(true);

    TAVProbe probe;
    TVideoStreamInfo video;
    // A slow or network file is opened on a thread of its own; the window keeps running.
    bool opened = false;
    std::atomic<bool> done{false};
    // The thread captures the locals by reference. opened is written before done is set, and join
    // waits for the thread to end, so probe and opened are read only after the thread has
    // finished.
    std::thread opener([&] {
        opened = probe.OpenFile(r.SourceFile);
        done = true;
    });
    WaitPumping([&done] { return done.load(); });
    opener.join();
    const bool hasVideo = opened && probe.VideoStreamCount() > 0
                          && probe.GetVideoStreamInfo(probe.FirstVideoStreamIndex(), video);
    if (!hasVideo) {
        RectTracker->hide();
        RectTracker->setEnabled(false);
        // Set around the zeroing so SpinChange ignores the boxes' change signals.
        m_trackerUpdating = true;
        for (QSpinBox* box : {spedUp, spedLeft, spedRight, spedDown}) {
            box->setValue(0);
            box->setEnabled(false);
        }
        m_trackerUpdating = false;
    } else {
        // The source's size as it is shown upright, from the stream's size, rotation and
        // mirroring.
        m_source = UprightSize(video.Width, video.Height, {video.Rotation, video.Mirrored});
        std::int64_t pts = 0;
        const TBitmap24& frame = m_preview->Player().CurrentFrame(pts);
        // The size of a frame already decoded, or the source's size when none has arrived yet.
        const QSize shown = frame.Width() > 0 ? QSize(frame.Width(), frame.Height()) : m_source;
        const QRect area = PictureArea(FitPreviewPicture(kPreviewSize, shown)).translated(kPreviewAt);
        m_box.SetLeastSize(LeastCropBox(m_source, area.size()));
        spedUp->setRange(0, std::max(0, m_source.height()));
        spedDown->setRange(0, std::max(0, m_source.height()));
        spedLeft->setRange(0, std::max(0, m_source.width()));
        spedRight->setRange(0, std::max(0, m_source.width()));
        // The stored margins are the source's; the tracker shows them on the picture.
        const TCropMargins stored{std::max(0, r.CropTop), std::max(0, r.CropBottom), std::max(0, r.CropLeft),
                                  std::max(0, r.CropRight)};
        // Example: CropTop 100 on a 1080-high source with a 240-high picture gives 22.
        const TCropMargins onPicture{ScaleMargin(stored.Up, m_source.height(), area.height()),
                                     ScaleMargin(stored.Down, m_source.height(), area.height()),
                                     ScaleMargin(stored.Left, m_source.width(), area.width()),
                                     ScaleMargin(stored.Right, m_source.width(), area.width())};
        m_box.Begin(area, onPicture);
        // Margins the tracker's rules changed are taken from the tracker.
        const TCropMargins kept = m_box.Margins();
        // A side the tracker left alone keeps its stored source value rather than a scaled-back
        // one. Stored 100 shows as 22, and 22 x 1080 / 240 would give 99.
        m_sourceMargins = {kept.Up == onPicture.Up ? stored.Up : SourceMargin(kept.Up, true),
                           kept.Down == onPicture.Down ? stored.Down : SourceMargin(kept.Down, true),
                           kept.Left == onPicture.Left ? stored.Left : SourceMargin(kept.Left, false),
                           kept.Right == onPicture.Right ? stored.Right : SourceMargin(kept.Right, false)};
        ShowBox();
        RectTracker->setEnabled(true);
        RectTracker->show();
        // Raised above the preview so it gets the mouse and is painted on top.
        RectTracker->raise();
        for (QSpinBox* box : {spedUp, spedLeft, spedRight, spedDown})
            box->setEnabled(true);
    }
    lblSourceName->setText(ShortSourceName(r.SourceFile, 51, 44));
    TFileStreamInfo info;
    // 0 when the probe failed or reported no duration, so the label reads 0.000.
    const std::int64_t duration = probe.GetFileStreamInfo(info) && info.Duration > 0 ? info.Duration : 0;
    lblLength->setText(
        tr("%1 Second").arg(QString::asprintf("%d.%.3d", int(duration / 1000000), int(duration / 1000 % 1000))));
    RectTracker->update();
}

// Picture-to-source conversion using m_box's current picture; when no picture is measured,
// ScaleMargin returns the margin unchanged.
int TfrmCrop::SourceMargin(int onPicture, bool vertical) const
{
    const QSize picture = m_box.Picture().size();
    return vertical ? ScaleMargin(onPicture, picture.height(), m_source.height())
                    : ScaleMargin(onPicture, picture.width(), m_source.width());
}

int TfrmCrop::PictureMargin(int source, bool vertical) const
{
    const QSize picture = m_box.Picture().size();
    return vertical ? ScaleMargin(source, m_source.height(), picture.height())
                    : ScaleMargin(source, m_source.width(), picture.width());
}

void TfrmCrop::ShowBox()
{
    // setValue emits valueChanged only on a real change; the flag makes SpinChange return at once,
    // so no feedback loop arises.
    m_trackerUpdating = true;
    const TCropMargins margins = m_sourceMargins;
    spedUp->setValue(margins.Up);
    spedDown->setValue(margins.Down);
    spedLeft->setValue(margins.Left);
    spedRight->setValue(margins.Right);
    // The tracker takes m_box's rectangle, which is how m_box's corrections reach the widget.
    RectTracker->setGeometry(m_box.Tracker());
    m_trackerUpdating = false;
}

void TfrmCrop::SpinChange(TCropBox::TSide side, QSpinBox* box)
{
    if (m_trackerUpdating)
        return;
    const bool vertical = side == TCropBox::TSide::csUp || side == TCropBox::TSide::csDown;
    // A negative value counts as 0.
    const int value = std::max(0, box->value());
    const int onPicture = PictureMargin(value, vertical);
    m_box.SpinChanged(side, onPicture);
    const TCropMargins kept = m_box.Margins();
    const int accepted = side == TCropBox::TSide::csUp     ? kept.Up
                         : side == TCropBox::TSide::csDown ? kept.Down
                         : side == TCropBox::TSide::csLeft ? kept.Left
                                                           : kept.Right;
    // The box keeps the number typed unless the tracker's rules moved the side elsewhere.
    const int source = accepted == onPicture ? value : SourceMargin(accepted, vertical);
    switch (side) {
    case TCropBox::TSide::csUp: m_sourceMargins.Up = source; break;
    case TCropBox::TSide::csDown: m_sourceMargins.Down = source; break;
    case TCropBox::TSide::csLeft: m_sourceMargins.Left = source; break;
    case TCropBox::TSide::csRight: m_sourceMargins.Right = source; break;
    }
    ShowBox();
}

void TfrmCrop::RectTrackerMouseMove()
{
    // The tracker has already moved itself; m_box checks the new rectangle and may correct it.
    // ShowBox then puts the tracker back to m_box's rectangle.
    m_box.TrackerMoved(RectTracker->geometry());
    const TCropMargins kept = m_box.Margins();
    // All four margins are rescaled from the picture, so exact typed values give way to scaled
    // ones after a drag.
    m_sourceMargins = {SourceMargin(kept.Up, true), SourceMargin(kept.Down, true), SourceMargin(kept.Left, false),
                       SourceMargin(kept.Right, false)};
    ShowBox();
}

void TfrmCrop::btnResetClick()
{
    m_box.Reset();
    // Zero margins in source pixels to go with the reset box.
    m_sourceMargins = {};
    ShowBox();
}

void TfrmCrop::btnOkClick()
{
    // The boxes are in source pixels: stored as they are, made even downwards for the
    // conversion; the tracker's margins on the picture are stored as the shown ones.
    TlvFilesRecord& r = m_record;
    // No video was measured: every margin is stored as 0.
    const bool measured = !m_box.Picture().isEmpty();
    const TCropMargins shown = measured ? m_box.Margins() : TCropMargins{};
    r.CropTopShown = shown.Up;
    r.CropLeftShown = shown.Left;
    r.CropBottomShown = shown.Down;
    r.CropRightShown = shown.Right;
    // Rounds down to an even number: 101 stores 100; with no measurement, 0.
    auto even = [measured](int value) { return measured ? 2 * (std::max(0, value) / 2) : 0; };
    r.CropTop = even(spedUp->value());
    r.CropBottom = even(spedDown->value());
    r.CropLeft = even(spedLeft->value());
    r.CropRight = even(spedRight->value());
    r.ZoomMode = ZoomModeOfEntry(cmbZoom->currentIndex(), r.ZoomMode);
    accept();
}

void TfrmCrop::imgbtnPlayClick()
{
    // Paused: resume. Stopped: reopen the source from its start. Playing: nothing.
    if (m_previewPaused) {
        m_preview->Player().Resume();
        m_previewStopped = false;
        m_previewPaused = false;
        SwitchButtons(imgbtnpause, imgbtnPlay);
    } else if (m_previewStopped) {
        const bool opened = OpenSource();
        if (opened) {
            m_previewPaused = false;
            m_previewStopped = false;
        }
        imgbtnPlay->setEnabled(false);
        // Pause is enabled only when the source opened.
        imgbtnpause->setEnabled(opened);
    }
}

void TfrmCrop::imgbtnpauseClick()
{
    m_previewPaused = true;
    m_previewStopped = false;
    m_preview->Player().Pause();
    SwitchButtons(imgbtnPlay, imgbtnpause);
}

void TfrmCrop::PreviewPlayerHook(TBitmap24& bitmap)
{
    // Frames are not drawn while paused or stopped, so the last picture stays on screen.
    if (m_previewPaused || m_previewStopped)
        return;
    std::shared_ptr<const TOverlayPicture> picture;
    if (!m_edits.WatermarkImage.isEmpty())
        picture = m_pictures.Get(m_edits.WatermarkImage); // throws: the player reports it
    // The crop frame is drawn over the edits. m_edits holds the copy taken in ShowRow, so the
    // frame shows the row's stored margins in the frame's pixels.
    DrawEdits(bitmap, m_edits, picture.get());
    DrawCropFrame(bitmap, m_edits.CropLeft, m_edits.CropTop, bitmap.Width() - m_edits.CropRight,
                  bitmap.Height() - m_edits.CropBottom);
    // Only the hand-over is locked; TimerTimer takes the same lock to read the picture.
    std::lock_guard lock(m_pictureLock);
    m_previewPicture = bitmap;
    m_pictureNew = true;
}

void TfrmCrop::TimerTimer()
{
    QImage image;
    {
        std::lock_guard lock(m_pictureLock);
        // No new frame, or an empty one: nothing to repaint.
        if (!m_pictureNew || m_previewPicture.Width() <= 0)
            return;
        m_pictureNew = false;
        // The QImage wraps the bitmap's buffer with its row stride; copy() makes an owned image
        // before the lock is released and the video thread can overwrite the buffer.
        image = QImage(m_previewPicture.Bits(), m_previewPicture.Width(), m_previewPicture.Height(),
                       m_previewPicture.BytesPerLine(), QImage::Format_BGR888)
                    .copy();
    }
    // Repainting happens outside the lock, so the hook is never held up by it.
    imgPreview->SetPicture(std::move(image));
}

void TfrmCrop::done(int result)
{
    // Runs for both Ok and Cancel. The timer and player are stopped and the callbacks cleared, so
    // none of them reaches the dialog after it closes.
    Timer->stop();
    m_preview->Player().Stop(true);
    m_preview->Player().OnPosition = nullptr;
    m_preview->Player().OnState = nullptr;
    m_preview->Player().OnHook = nullptr;
    // Marked stopped so a hook call already in progress draws nothing.
    m_previewStopped = true;
    QDialog::done(result);
}
