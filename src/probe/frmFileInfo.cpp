// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "probe/frmFileInfo.h"

#include "engine/MediaConverter.h"
#include "avlibs/MainThread.h"
#include "probe/FileInfoText.h"

#include "platform/FileNames.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <atomic>
#include <thread>

namespace {
constexpr int kWidth = 420;
constexpr int kHeight = 460;

QLineEdit* MakeBox(QGroupBox* group, const QString& caption, int y)
{
    auto* label = new QLabel(caption, group);
    label->setGeometry(16, y + 3, 90, 18);
    auto* box = new QLineEdit(group);
    box->setReadOnly(true);
    box->setGeometry(110, y, 250, 22);
    label->setBuddy(box);
    return box;
}
} // namespace

TfrmFileInfo::TfrmFileInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_converter(std::make_unique<TMediaConverter>())
{
    setObjectName(QStringLiteral("frmFileInfo"));
    setWindowTitle(tr("File infomation"));
    setFixedSize(kWidth, kHeight);

    auto* caption = new QLabel(tr("File Name:"), this);
    caption->setGeometry(24, 16, 80, 18);
    lblSourceName = new QLabel(this);
    lblSourceName->setGeometry(110, 16, 270, 18);
    caption = new QLabel(tr("Duration:"), this);
    caption->setGeometry(24, 40, 80, 18);
    lblFileLength = new QLabel(this);
    lblFileLength->setGeometry(110, 40, 270, 18);

    grpVideo = new QGroupBox(tr("Video "), this);
    grpVideo->setGeometry(16, 68, 388, 170);
    edtFormat = MakeBox(grpVideo, tr("Format:"), 24);
    edtResloution = MakeBox(grpVideo, tr("Resloution:"), 52);
    edtFrameRate = MakeBox(grpVideo, tr("Frame Rate:"), 80);
    edtTotalFrame = MakeBox(grpVideo, tr("Total Frame:"), 108);
    edtBitRate = MakeBox(grpVideo, tr("Bit Rate:"), 136);

    grpAudio = new QGroupBox(tr("Audio"), this);
    grpAudio->setGeometry(16, 246, 388, 142);
    edtAudioForamt = MakeBox(grpAudio, tr("Format:"), 24);
    edtSampleRate = MakeBox(grpAudio, tr("Sample Rate:"), 52);
    edtChannel = MakeBox(grpAudio, tr("Channel:"), 80);
    edtAudioBitRate = MakeBox(grpAudio, tr("Bit Rate:"), 108);

    btnOk = new QPushButton(tr("&Ok"), this);
    btnOk->setGeometry(kWidth / 2 - 40, 404, 80, 28);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmFileInfo::~TfrmFileInfo() = default;

void TfrmFileInfo::FormShow(const QString& sourceFile)
{
    resize(kWidth, kHeight);
    // Nothing of an earlier file may stand for this one.
    lblSourceName->clear();
    lblSourceName->setToolTip(QString());
    lblFileLength->clear();
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    if (sourceFile.isEmpty())
        return;

    m_converter->ClearTasks();
    TInputOptions options;
    TAVProbe& probe = m_converter->Probe();
    // A slow or network file is opened on a thread of its own; the window keeps running.
    int taskIndex = -1;
    bool opened = false;
    std::atomic<bool> done{false};
    std::thread opener([&] {
        taskIndex = m_converter->AddTask(NativeFileName(sourceFile), &options);
        opened = probe.OpenFile(sourceFile);
        done = true;
    });
    WaitPumping([&done] { return done.load(); });
    opener.join();
    if (!opened)
        return;

    const QString name = DisplayFileName(sourceFile);
    lblSourceName->setText(ShortInfoFileName(name, lblSourceName->fontMetrics(), lblSourceName->width()));
    lblSourceName->setToolTip(name);
    TFileStreamInfo file;
    probe.GetFileStreamInfo(file);
    lblFileLength->setText(InfoDurationText(file.Duration));
    edtFormat->setText(ReadableFormatName(probe.FormatName(), sourceFile));
    FillVideo(taskIndex);
    FillAudio(taskIndex);
}

void TfrmFileInfo::FillVideo(int taskIndex)
{
    TAVProbe& probe = m_converter->Probe();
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
    for (QLineEdit* box : {edtResloution, edtBitRate, edtFrameRate, edtTotalFrame})
        box->clear();
}

void TfrmFileInfo::FillAudio(int taskIndex)
{
    TAVProbe& probe = m_converter->Probe();
    TAVProbe* taskProbe = m_converter->AVProbe(taskIndex, 0);
    const int index = probe.FirstAudioStreamIndex();
    TAudioStreamInfo audio;
    if (!probe.IsAudioStream(index) || !taskProbe || !taskProbe->GetAudioStreamInfo(index, audio)) {
        for (QLineEdit* box : {edtAudioBitRate, edtSampleRate, edtChannel, edtAudioForamt})
            box->clear();
        return;
    }
    edtAudioBitRate->setText(QString::number(audio.BitRate));
    edtSampleRate->setText(QString::number(audio.SampleRate));
    edtChannel->setText(QString::number(audio.Channels));
    edtAudioForamt->setText(AudioFormatFromInfoText(probe.GetInfoText()));
}

int TfrmFileInfo::ShowFile(const QString& sourceFile)
{
    FormShow(sourceFile);
    btnOk->setFocus();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    return exec();
}

void TfrmFileInfo::done(int result)
{
    m_converter->ClearTasks();
    m_converter->Probe().CloseFile();
    QDialog::done(result);
}
