// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/frmTrim.h"
#include "editing/EditPreview.h"
#include "editing/FrameDrawing.h"
#include "editing/SelectionSlider.h"
#include "editing/TrimRules.h"
#include "player/PreviewText.h"
#include "player/SeekBar.h"
#include "player/VideoSinkWidget.h"
#include "jobs/FileList.h"
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kAnyFrame = 4;

QString TimeText(std::int64_t us)
{
    return PreviewPositionText(us);
}

} // namespace

// Builds the widgets first, then the preview player and its callbacks. The seek bar comes last
// because it needs both trcPreview and the player to exist.
TfrmTrim::TfrmTrim(QString libraryFolder, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Trim"));
    auto* pageEdit = new QTabWidget(this);
    auto* page = new QWidget;
    pageEdit->addTab(page, tr("Trim"));
    // A single page: its tab is no stop of the Tab key.
    pageEdit->setFocusPolicy(Qt::NoFocus);
    pageEdit->findChild<QTabBar*>()->setFocusPolicy(Qt::NoFocus);
    auto* grid = new QGridLayout(page);
    edtStart = new QLineEdit(page);
    edtEnd = new QLineEdit(page);
    edtTrimLength = new QLineEdit(page);
    // The start and the end can be typed (a time, as shown); the length is shown only.
    edtTrimLength->setEnabled(false);
    btnOk1 = new QPushButton(tr("&Ok"), page);
    btnOk2 = new QPushButton(tr("&Ok"), page);
    btnReset = new QPushButton(tr("&Reset"), page);
    // Three buttons read "Ok": their names tell them apart.
    btnOk1->setAccessibleName(tr("Set start time"));
    btnOk2->setAccessibleName(tr("Set end time"));
    // line counts grid rows as timeRow adds them. Each call takes two rows, caption over box, so
    // the three calls leave line at 6.
    int line = 0;
    // The caption arrives untranslated, marked with QT_TR_NOOP, and is translated here with tr.
    // That way the translation tools find the strings, and they are translated in this class's
    // context.
    auto timeRow = [&](const char* caption, QLineEdit* box, QPushButton* ok) {
        auto* label = new QLabel(tr(caption), page);
        label->setBuddy(box);
        grid->addWidget(label, line, 0);
        grid->addWidget(new QLabel(tr("(HH:MM:SS)"), page), line++, 1);
        grid->addWidget(box, line, 0);
        if (ok != nullptr)
            grid->addWidget(ok, line, 1);
        ++line;
    };
    timeRow(QT_TR_NOOP("Set Start Time:"), edtStart, btnOk1);
    timeRow(QT_TR_NOOP("Set End Time:"), edtEnd, btnOk2);
    timeRow(QT_TR_NOOP("Trim Length:"), edtTrimLength, nullptr);
    // Reset takes row 6, column 1. Row 7 stretches so the time rows stay at the top.
    grid->addWidget(btnReset, line++, 1);
    grid->setRowStretch(line, 1);

    auto* right = new QVBoxLayout;
    auto* source = new QHBoxLayout;
    source->addWidget(new QLabel(tr("Source Name:"), this));
    lblSourceName = new QLabel(this);
    lblSourceName->setMaximumWidth(290);
    source->addWidget(lblSourceName, 1);
    right->addLayout(source);
    imgPreview = new QWidget(this);
    // The size is fixed because PreviewPlayerFileOpen hands this width and height to the player as
    // its screen size.
    imgPreview->setFixedSize(372, 260);
    imgPreview->setAutoFillBackground(true);
    QPalette black = imgPreview->palette();
    black.setColor(QPalette::Window, Qt::black);
    imgPreview->setPalette(black);
    right->addWidget(imgPreview);
    lblPTS = new QLabel(this);
    lblLength = new QLabel(this);
    auto* times = new QHBoxLayout;
    times->addWidget(lblPTS);
    times->addStretch();
    times->addWidget(lblLength);
    right->addLayout(times);
    imgbtnPlay = new QToolButton(this);
    imgbtnPlay->setText(QStringLiteral("\u25b6"));
    imgbtnPlay->setToolTip(tr("play"));
    imgbtnpause = new QToolButton(this);
    imgbtnpause->setText(QStringLiteral("\u2016"));
    imgbtnpause->setToolTip(tr("pause"));
    NamePlayButtons(imgbtnPlay, imgbtnpause);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(imgbtnPlay);
    buttons->addWidget(imgbtnpause);
    buttons->addStretch();
    right->addLayout(buttons);
    // Its maximum is later set to its own fixed width of 372, so one step is one pixel.
    // TrimBarMark maps times onto that range.
    trcPreview = new TSelectionSlider(this);
    trcPreview->setAccessibleName(tr("Position"));
    trcPreview->setAccessibleDescription(tr("The part between the marks is kept"));
    trcPreview->setObjectName(QStringLiteral("trcPreview"));
    trcPreview->setFixedWidth(372);
    right->addWidget(trcPreview);
    right->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(pageEdit);
    top->addLayout(right);
    btnDefault = new QPushButton(tr("&Default"), this);
    btnOk = new QPushButton(tr("Ok"), this);
    btnCancel = new QPushButton(tr("Cancel"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnDefault);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(bottom);

    m_preview = std::make_unique<TEditPreview>(imgPreview, std::move(libraryFolder));
    TMediaPlayer& player = m_preview->Player();
    // The player asks for a screen size when a file opens. The answer is the preview's size, and
    // the marks and the bar are reset.
    player.OnFileOpen = [this](TCustomPlayer*, std::int64_t duration, int, int, int& screenWidth,
                               int& screenHeight) { PreviewPlayerFileOpen(duration, screenWidth, screenHeight); };
    player.OnPosition = [this](TCustomPlayer*, std::int64_t pts) {
        lblPTS->setText(tr("Time:    ") + TimeText(pts));
        m_seekBar->ShowPosition(pts);
    };
    // Only the end of play is handled; other state changes leave the dialog as it is.
    player.OnState = [this](TCustomPlayer*, TPlayState state) {
        if (state == TPlayState::psEnd)
            PreviewPlayerState();
    };
    // Runs on the player's video thread, so it may touch only locked or atomic state.
    player.OnHook = [this](TCustomPlayer*, TBitmap24& bitmap, std::int64_t) { PreviewPlayerHook(bitmap); };

    // Enter in a time box takes the time typed: it presses no button.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(edtStart, &QLineEdit::editingFinished, this, [this] { TypedMark(true); });
    connect(edtEnd, &QLineEdit::editingFinished, this, [this] { TypedMark(false); });
    connect(btnOk1, &QPushButton::clicked, this, &TfrmTrim::btnOk1Click);
    connect(btnOk2, &QPushButton::clicked, this, &TfrmTrim::btnOk2Click);
    connect(btnReset, &QPushButton::clicked, this, &TfrmTrim::btnResetClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmTrim::btnResetClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmTrim::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(imgbtnPlay, &QToolButton::clicked, this, &TfrmTrim::imgbtnPlayClick);
    connect(imgbtnpause, &QToolButton::clicked, this, &TfrmTrim::imgbtnpauseClick);
    // Marks are taken from the position shown: a seek lands on the picture aimed at, not on
    // the key frame before it.
    m_seekBar = new TSeekBar(trcPreview, player, kSeekExact);
}

TfrmTrim::~TfrmTrim()
{
    delete m_seekBar; // it seeks the player, which goes before the bar
    m_preview.reset();
}

// Shows again the row set by SetRow, and does nothing when none is set.
void TfrmTrim::ShowRow()
{
    if (m_row != nullptr)
        ShowRow(*m_row);
}

void TfrmTrim::ShowRow(TFileListItem& row)
{
    m_row = &row;
    // Each showing starts at the same size, whatever size the dialog was left at before.
    resize(615, 435);
    // Taken from the dialog's current palette on each showing, so the Light ground follows the
    // theme in use.
    QPalette light = edtTrimLength->palette();
    light.setColor(QPalette::Base, palette().color(QPalette::Light));
    // Read-only but not greyed: the palette's own text colour (black on the built-in themes).
    light.setColor(QPalette::Disabled, QPalette::Text, palette().color(QPalette::Active, QPalette::Text));
    edtTrimLength->setPalette(light);
    lblSourceName->clear();
    lblPTS->clear();
    lblLength->clear();
    const TlvFilesRecord& r = row.Record();
    {
        // PreviewPlayerHook reads m_rowEdits on the video thread. So it is replaced under
        // m_rowLock, and before the new file opens.
        std::lock_guard lock(m_rowLock);
        m_rowEdits = r;
    }
    // Cleared so the hook draws again. PreviewPlayerState sets it once play reaches the end.
    m_previewStopped = false;
    // Nothing of the row shown before may stay: its marks would be stored for this row and
    // its picture shown over a file that does not open.
    m_opened = false;
    m_duration = 0;
    m_markStart = 0;
    m_markEnd = 0;
    for (QLineEdit* box : {edtStart, edtEnd, edtTrimLength})
        box->setText(QStringLiteral("00:00:00"));
    trcPreview->SetSelection(0, 0);
    trcPreview->setValue(0);
    // The sink may not exist yet. When it does, the previous row's picture is wiped before the new
    // file opens.
    if (m_preview->Sink() != nullptr)
        m_preview->Sink()->Clear();
    // The row shows the name for the user; the record holds the file's own bytes.
    if (!m_preview->Open(r.SourceFile.isEmpty() ? row.text(fcSource) : r.SourceFile)) {
        // With no file, neither play nor pause is offered. m_opened stays false, so Ok leaves the
        // row unchanged.
        imgbtnPlay->setEnabled(false);
        imgbtnpause->setEnabled(false);
        return;
    }
    m_opened = true;
    lblSourceName->setText(ShortSourceName(r.SourceFile, 51, 44));
    // The row's stored TrimStart and TrimLength become the two marks, measured against m_duration.
    const TTrimMarks marks = TrimMarksOfRow(r.TrimStart, r.TrimLength, m_duration);
    // A negative TrimStart leaves the start mark at 0. The end mark is taken in every case.
    if (r.TrimStart >= 0)
        m_markStart = marks.Start;
    m_markEnd = marks.End;
    // The buttons are set as for playing: pause on, play off.
    imgbtnPlay->setEnabled(false);
    imgbtnpause->setEnabled(true);
    edtStart->setText(TimeText(m_markStart));
    edtEnd->setText(TimeText(m_markEnd));
    edtTrimLength->setText(TimeText(m_markEnd - m_markStart));
    // Both marks are placed on the slider's 0..maximum scale through TrimBarMark, the same mapping
    // TypedMark uses.
    trcPreview->SetSelection(TrimBarMark(trcPreview->maximum(), m_markStart, m_duration),
                             TrimBarMark(trcPreview->maximum(), m_markEnd, m_duration));
}

// The player calls this when a file opens. The sizes given back are the preview's, so pictures are
// fitted to it. Every mark is zeroed until ShowRow fills them from the row.
void TfrmTrim::PreviewPlayerFileOpen(std::int64_t duration, int& screenWidth, int& screenHeight)
{
    screenWidth = imgPreview->width();
    screenHeight = imgPreview->height();
    m_duration = duration;
    m_seekBar->SetDuration(duration);
    const QString zero = QStringLiteral("00:00:00");
    edtStart->setText(zero);
    edtEnd->setText(zero);
    edtTrimLength->setText(zero);
    m_markStart = 0;
    m_markEnd = 0;
    lblLength->setText(tr("Duration:    ") + TimeText(duration));
    lblPTS->setText(QStringLiteral("0.0"));
    trcPreview->setTickPosition(QSlider::NoTicks);
    trcPreview->setMaximum(trcPreview->width());
    trcPreview->SetSelection(0, 0);
    // A file with no duration shows no bar, since no mark could be placed on it.
    trcPreview->setVisible(duration > 0);
    trcPreview->setValue(0);
    trcPreview->setEnabled(true);
}

void TfrmTrim::PreviewPlayerState()
{
    // Rewound and paused at the start; the duration, the marks and the bar stay usable.
    trcPreview->setValue(0);
    m_preview->Player().Seek(0, kAnyFrame, false);
    m_preview->Player().Pause();
    // The hook stops drawing edits until play is pressed, which clears this flag again.
    m_previewStopped = true;
    SwitchButtons(imgbtnPlay, imgbtnpause);
    lblPTS->setText(tr("Time:    ") + TimeText(0));
}

// Clearing m_previewStopped makes the hook draw the edits again after an end-of-play stop.
void TfrmTrim::imgbtnPlayClick()
{
    m_preview->Player().Resume();
    m_previewStopped = false;
    SwitchButtons(imgbtnpause, imgbtnPlay);
    trcPreview->setEnabled(true);
}

void TfrmTrim::imgbtnpauseClick()
{
    m_preview->Player().Pause();
    SwitchButtons(imgbtnPlay, imgbtnpause);
}

void TfrmTrim::btnOk1Click()
{
    // The mark is the player's position now. A position of 0 or less is ignored, so a start at the
    // very beginning comes only from Reset or from typing.
    const std::int64_t position = m_preview->Player().CurrentPosition;
    if (position <= 0)
        return;
    m_markStart = position;
    edtStart->setText(TimeText(position));
    // The bar mark is the slider's own value rather than one computed from the time, so it sits
    // where the seek bar shows the position.
    trcPreview->SetSelStart(trcPreview->value());
}

void TfrmTrim::btnOk2Click()
{
    const std::int64_t position = m_preview->Player().CurrentPosition;
    if (position <= 0)
        return;
    m_markEnd = position;
    edtEnd->setText(TimeText(position));
    // The length is shown only while the end is after the start; otherwise the box keeps its
    // former text.
    if (m_markStart < m_markEnd)
        edtTrimLength->setText(TimeText(m_markEnd - m_markStart));
    trcPreview->SetSelEnd(trcPreview->value());
}

void TfrmTrim::TypedMark(bool start)
{
    QLineEdit* box = start ? edtStart : edtEnd;
    std::int64_t& mark = start ? m_markStart : m_markEnd;
    const std::int64_t typed = ParseTrimTime(box->text().toStdString());
    // Also rejected: any time when no file is open or its duration is unknown, and a time past the
    // end. A time equal to the duration is accepted.
    if (typed < 0 || !m_opened || m_duration <= 0 || typed > m_duration) {
        box->setText(TimeText(mark)); // not a time of this file: the mark stays
        return;
    }
    mark = typed;
    // The box is rewritten from the parsed value, in the same form the other boxes show.
    box->setText(TimeText(typed));
    if (m_markStart < m_markEnd)
        edtTrimLength->setText(TimeText(m_markEnd - m_markStart));
    const int at = TrimBarMark(trcPreview->maximum(), typed, m_duration);
    if (start)
        trcPreview->SetSelStart(at);
    else
        trcPreview->SetSelEnd(at);
    // The picture at the mark is shown.
    m_seekBar->SeekToTime(typed);
}

// Reset and Default both do this. The whole file is kept, from 0 to the duration, and the bar
// selects its full range.
void TfrmTrim::btnResetClick()
{
    m_markStart = 0;
    m_markEnd = m_duration;
    edtStart->setText(QStringLiteral("00:00:00"));
    edtEnd->setText(TimeText(m_duration));
    edtTrimLength->setText(TimeText(m_duration));
    trcPreview->SetSelection(0, trcPreview->maximum());
}

void TfrmTrim::btnOkClick()
{
    // Without an opened file Ok only closes. Otherwise TrimOk turns the marks into the row's start
    // and length. The Trimmed Length column is rewritten only when TrimOk reports the row changed.
    if (m_row != nullptr && m_opened) {
        const TTrimResult result = TrimOk(m_markStart, m_markEnd, m_duration);
        TlvFilesRecord& r = m_row->Record();
        r.TrimStart = result.TrimStart;
        r.TrimLength = result.TrimLength;
        if (result.RowTouched)
            m_row->setText(fcTrimmedLength, QString::number(result.ShownSeconds));
    }
    accept();
}

// Ok, Cancel and Escape all end the dialog through done, so the player is stopped however it
// closes.
void TfrmTrim::done(int result)
{
    m_preview->Player().Stop(false);
    QDialog::done(result);
}

// Runs on the player's video thread and draws the row's edits and crop frame over each picture. It
// works on a copy of m_rowEdits taken under the lock, so ShowRow can replace the edits meanwhile.
void TfrmTrim::PreviewPlayerHook(TBitmap24& bitmap)
{
    // After the end of play, pictures pass through without the edits drawn on them.
    if (m_previewStopped)
        return;
    TlvFilesRecord edits;
    {
        std::lock_guard lock(m_rowLock);
        edits = m_rowEdits;
    }
    std::shared_ptr<const TOverlayPicture> picture;
    if (!edits.WatermarkImage.isEmpty())
        picture = m_pictures.Get(edits.WatermarkImage); // throws: the player reports it
    DrawEdits(bitmap, edits, picture.get());
    // The frame runs from the left and top margins to the picture's far edges minus the right and
    // bottom margins. For example, a 640-wide picture with CropRight 20 ends the frame at x 620.
    DrawCropFrame(bitmap, edits.CropLeft, edits.CropTop, bitmap.Width() - edits.CropRight,
                  bitmap.Height() - edits.CropBottom);
}
