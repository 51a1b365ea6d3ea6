// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "probe/frmFileInfo.h"

#include "engine/MediaConverter.h"
#include "avlibs/MainThread.h"
#include "probe/FileInfoText.h"

#include "platform/FileNames.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

namespace {
// This is the dialog's smallest default size; DefaultSize widens it to the layout's size hint when
// a translation needs more.
constexpr int kWidth = 420;
constexpr int kHeight = 460;

constexpr int kNameWidth = 270; // the room of the file's name

// A caption and its read-only box, as the next row of a group's grid.
QLineEdit* MakeBox(QGroupBox* group, QGridLayout* grid, const QString& caption)
{
    auto* label = new QLabel(caption, group);
    auto* box = new QLineEdit(group);
    box->setReadOnly(true);
    box->setMinimumWidth(250);
    label->setBuddy(box);
    // Each row holds two items, caption and box, so half the grid's item count is the next free
    // row; this holds only while the grid contains nothing but these pairs.
    const int row = grid->count() / 2;
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}
} // namespace

TfrmFileInfo::TfrmFileInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_converter(std::make_unique<TMediaConverter>())
{
    setObjectName(QStringLiteral("frmFileInfo"));
    setWindowTitle(tr("File infomation"));

    // Rows of a caption and its value: a translation's longer captions widen the dialog rather
    // than being cut or running into the value. The English texts fit the default size.
    auto* facts = new QGridLayout;
    facts->setContentsMargins(8, 0, 0, 0);
    facts->addWidget(new QLabel(tr("File Name:"), this), 0, 0);
    lblSourceName = new QLabel(this);
    // The name is cut to its room, never the room widened to the name.
    lblSourceName->setFixedWidth(kNameWidth);
    facts->addWidget(lblSourceName, 0, 1);
    facts->addWidget(new QLabel(tr("Duration:"), this), 1, 0);
    lblFileLength = new QLabel(this);
    facts->addWidget(lblFileLength, 1, 1);
    facts->setColumnStretch(1, 1);

    grpVideo = new QGroupBox(tr("Video "), this);
    auto* video = new QGridLayout(grpVideo);
    edtFormat = MakeBox(grpVideo, video, tr("Format:"));
    edtResloution = MakeBox(grpVideo, video, tr("Resloution:"));
    edtFrameRate = MakeBox(grpVideo, video, tr("Frame Rate:"));
    edtTotalFrame = MakeBox(grpVideo, video, tr("Total Frame:"));
    edtBitRate = MakeBox(grpVideo, video, tr("Bit Rate:"));

    grpAudio = new QGroupBox(tr("Audio"), this);
    auto* audio = new QGridLayout(grpAudio);
    edtAudioForamt = MakeBox(grpAudio, audio, tr("Format:"));
    edtSampleRate = MakeBox(grpAudio, audio, tr("Sample Rate:"));
    edtChannel = MakeBox(grpAudio, audio, tr("Channel:"));
    edtAudioBitRate = MakeBox(grpAudio, audio, tr("Bit Rate:"));

    btnOk = new QPushButton(tr("&Ok"), this);
    btnOk->setMinimumWidth(80);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(facts);
    layout->addWidget(grpVideo);
    layout->addWidget(grpAudio);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

QSize TfrmFileInfo::DefaultSize() const
{
    // The size is never smaller than kWidth by kHeight and never smaller than the layout needs.
    return QSize(kWidth, kHeight).expandedTo(sizeHint());
}

TfrmFileInfo::~TfrmFileInfo() = default;

void TfrmFileInfo::FormShow(const QString& sourceFile)
{
    resize(DefaultSize());
    // The rows take their places now: the name below is cut to the room it gets.
    layout()->activate();
    // Nothing of an earlier file may stand for this one.
    lblSourceName->clear();
    lblSourceName->setToolTip(QString());
    lblFileLength->clear();
    // Every read-only box, the format box included, is emptied, so a failed open leaves the dialog
    // blank.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    if (sourceFile.isEmpty())
        return;

    // Earlier tasks are dropped before the new one is added for this file.
    m_converter->ClearTasks();
    TInputOptions options;
    TAVProbe& probe = m_converter->Probe();
    // A slow or network file is opened on a thread of its own; the window keeps running.
    int taskIndex = -1;
    bool opened = false;
    std::atomic<bool> done{false};
    // The thread captures the locals by reference; they stay alive because the thread is joined
    // before FormShow goes on. Only the atomic flag is read while it runs; taskIndex and opened
    // are read after the join.
    std::thread opener([&] {
        taskIndex = m_converter->AddTask(NativeFileName(sourceFile), &options);
        opened = probe.OpenFile(sourceFile);
        done = true;
    });
    WaitPumping([&done] { return done.load(); });
    opener.join();
    // A file that could not be opened leaves only the cleared boxes; the probe's LastError is not
    // shown here.
    if (!opened)
        return;

    const QString name = DisplayFileName(sourceFile);
    // The label has a fixed width, so the name is cut to that width, while the tool tip keeps the
    // whole name.
    lblSourceName->setText(ShortInfoFileName(name, lblSourceName->fontMetrics(), lblSourceName->width()));
    lblSourceName->setToolTip(name);
    TFileStreamInfo file;
    probe.GetFileStreamInfo(file);
    lblFileLength->setText(InfoDurationText(file.Duration));
    // The container's name goes into the video group's Format box, and FillVideo leaves that box
    // alone.
    edtFormat->setText(ReadableFormatName(probe.FormatName(), sourceFile));
    FillVideo(taskIndex);
    FillAudio(taskIndex);
}

void TfrmFileInfo::FillVideo(int taskIndex)
{
    TAVProbe& probe = m_converter->Probe();
    // The stream index and kind come from the dialog's probe, and the stream facts from the probe
    // of the task added in FormShow; a missing task probe counts as no video.
    TAVProbe* taskProbe = m_converter->AVProbe(taskIndex, 0);
    const int index = probe.FirstVideoStreamIndex();
    TVideoStreamInfo video;
    if (probe.IsVideoStream(index) && taskProbe && taskProbe->GetVideoStreamInfo(index, video)) {
        edtResloution->setText(ResolutionText(video.Width, video.Height, video.Rotation, video.Mirrored));
        edtBitRate->setText(QString::number(video.BitRate));
        edtFrameRate->setText(FrameRateBoxText(video.FrameRateNum, video.FrameRateDen));
        edtTotalFrame->setText(TotalFramesText(video.FrameCount));
        return;
    }
    // The four video value boxes are emptied, but not the Format box, which holds the container
    // name.
    for (QLineEdit* box : {edtResloution, edtBitRate, edtFrameRate, edtTotalFrame})
        box->clear();
}

void TfrmFileInfo::FillAudio(int taskIndex)
{
    TAVProbe& probe = m_converter->Probe();
    TAVProbe* taskProbe = m_converter->AVProbe(taskIndex, 0);
    const int index = probe.FirstAudioStreamIndex();
    TAudioStreamInfo audio;
    // No audio stream, no task probe or a failed read empties all four audio boxes.
    if (!probe.IsAudioStream(index) || !taskProbe || !taskProbe->GetAudioStreamInfo(index, audio)) {
        for (QLineEdit* box : {edtAudioBitRate, edtSampleRate, edtChannel, edtAudioForamt})
            box->clear();
        return;
    }
    edtAudioBitRate->setText(QString::number(audio.BitRate));
    edtSampleRate->setText(QString::number(audio.SampleRate));
    edtChannel->setText(QString::number(audio.Channels));
    // The codec name is cut from the probe's description text rather than read from the stream
    // facts.
    edtAudioForamt->setText(AudioFormatFromInfoText(probe.GetInfoText()));
}

int TfrmFileInfo::ShowFile(const QString& sourceFile)
{
    FormShow(sourceFile);
    btnOk->setFocus();
    // The dialog is centred on the parent's geometry; without a parent the window system places
    // it.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // The dialog is modal: this returns the QDialog result once it is closed.
    return exec();
}

void TfrmFileInfo::done(int result)
{
    // Every way of closing passes through done, so the tasks and the opened file are released
    // before the dialog hides.
    m_converter->ClearTasks();
    m_converter->Probe().CloseFile();
    QDialog::done(result);
}
