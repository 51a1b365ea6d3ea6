// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QCoreApplication>
#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMediaConverter;

// The file information dialog: name, duration and the first video and audio stream's facts of
// one source file. It describes the file with a converter of its own (its probe opens the
// file, a task added for it reads the streams); the codec libraries must already be loaded.
// Every showing starts from empty boxes: a file that cannot be opened shows nothing, and a
// file without video or sound leaves those boxes empty. Main thread only.
class TfrmFileInfo : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmFileInfo)
public:
    explicit TfrmFileInfo(QWidget* parent = nullptr);
    ~TfrmFileInfo() override;

    // The show step: fills the boxes from sourceFile; an empty name means no row is selected.
    void FormShow(const QString& sourceFile);
    // FormShow, then shown modally.
    int ShowFile(const QString& sourceFile);
    // The size shown: 420 by 460, or more where the texts need it (a translation's).
    QSize DefaultSize() const;

    TMediaConverter& Converter() { return *m_converter; }

    QLabel* lblSourceName;
    QLabel* lblFileLength;
    QGroupBox* grpVideo;
    QLineEdit* edtFormat;
    QLineEdit* edtResloution;
    QLineEdit* edtFrameRate;
    QLineEdit* edtTotalFrame;
    QLineEdit* edtBitRate;
    QGroupBox* grpAudio;
    QLineEdit* edtAudioForamt;
    QLineEdit* edtSampleRate;
    QLineEdit* edtChannel;
    QLineEdit* edtAudioBitRate;
    QPushButton* btnOk;

    void done(int result) override;

private:
    void FillVideo(int taskIndex);
    void FillAudio(int taskIndex);

    std::unique_ptr<TMediaConverter> m_converter;
};
