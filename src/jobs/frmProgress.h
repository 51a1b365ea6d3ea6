// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "core/AdvertList.h"
#include "engine/JobRecords.h"

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TBitmap24;
class TMediaConverter;
class TMessageBoxes;
class TShellOpener;
class TAdvertBox;

// The preview picture of the progress window: shows what the window last drew into it.
class TPreviewImage : public QWidget {
public:
    explicit TPreviewImage(QWidget* parent);
    QImage& Picture() { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

// What the progress window works with besides the converter.
struct TProgressContext {
    std::function<QString()> SettingsPath; // snapshot settings and folder
    std::shared_ptr<TMessageBoxes> Messages;
    const TBitmap24* Preview = nullptr;    // the last frame the converter sent, owned by the batch
    std::function<void()> Closing;         // the window is about to close (before the stop)
    std::function<void()> Closed;          // the jobs are stopped and the window is closed
    std::function<TAdvertList()> Adverts;  // the update check's advertisement list
    std::shared_ptr<TShellOpener> Shell;   // opens a clicked advertisement's page
};

// The batch's progress window: the current file's labels and bar, the live preview, Pause,
// Resume and Cancel, the end-of-batch options and the snapshot button. Closing it in any way
// stops the converter. It shows what the batch hands it; the batch decides. Main thread.
class TfrmProgress : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmProgress)
public:
    static constexpr uint32_t kPreviewBackground = 15780518; // light blue, blue in the high byte

    TfrmProgress(TMediaConverter& converter, TProgressContext context, QWidget* parent);

    // Shows the window in its starting state, modal for the whole program.
    void ShowProgress();
    // A progress report of the current job; caption is its source.
    void ShowJobProgress(const TProgressInfo& info, const QString& caption, int ordinal, int count);
    void SetFilePercent(int percent);
    // The pace: the current file's time left and speed (seconds, -1 unknown; media seconds per
    // second), and the whole batch's share done and time left.
    void ShowPace(double fileLeft, double speed, int batchPercent, double batchLeft);
    // True while the window's close is stopping the jobs.
    bool Stopping() const { return m_stopping; }

    TAdvertBox* edtAdvert;
    TPreviewImage* imgPreview;
    QLabel* lblTime;
    QLabel* lblLength;
    QLabel* lblSize;
    QLabel* lblProgress;
    QLabel* lblOutput;
    QProgressBar* progbarFile;
    QProgressBar* progbarBatch; // the whole batch
    QPushButton* btnPause;
    QPushButton* btnResume;
    QPushButton* btnCancel;
    QCheckBox* ckShutDown;
    QCheckBox* ckOpen;
    QToolButton* imgbtnSnap;
    QTimer Timer1;

    // Handlers, public so tests drive them as a click would.
    void btnPauseClick();
    void btnResumeClick();
    void btnCancelClick();
    void imgbtnSnapClick();
    void Timer1Timer();

    void done(int result) override;

private:
    void ClearPreview();

    TMediaConverter& m_converter;
    TProgressContext m_context;
    bool m_stopping = false;
};
