// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once
#include "editing/CropGeometry.h"
#include "editing/WatermarkPicture.h"
#include "engine/Bitmap24.h"
#include "jobs/FileRecord.h"
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;
class QWidget;
class TEditPreview;
class TRectTracker;
class TSeekBar;
// The picture the crop dialog shows: sky blue with the last previewed frame fitted into it.
class TCropPicture : public QWidget {
public:
    explicit TCropPicture(QWidget* parent);
    void SetPicture(QImage image);
    bool HasPicture() const { return !m_image.isNull(); }
    const QImage& Picture() const { return m_image; }
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    QImage m_image;
};
// The crop dialog: a tracker over a preview picture of the row's file, and four margin boxes
// in the source's pixels (typed or stepped; the tracker follows them and they follow the
// tracker). "Ok" stores the margins made even and the tracker's margins on the picture as the
// shown ones, and the zoom mode. A video
// stored sideways (a display matrix) is shown and measured upright, as the conversion turns it
// before it crops: the margins are those of the upright picture, in its pixels. The
// player's pictures reach the dialog through one bitmap: the hook copies each drawn frame into
// it on the video thread and a 100 ms timer draws it on the main thread, both under one lock.
class TfrmCrop : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmCrop)
public:
    TfrmCrop(TlvFilesRecord& record, QString libraryFolder, QWidget* parent);
    ~TfrmCrop() override;

    QSpinBox *spedUp, *spedLeft, *spedRight, *spedDown;
    QPushButton* btnReset;
    QLabel* lblZoom;
    QComboBox* cmbZoom;
    QLabel *lblSourceName, *lblPTS, *lblLength;
    TCropPicture* imgPreview;
    TRectTracker* RectTracker;
    QToolButton *imgbtnPlay, *imgbtnpause;
    QSlider* trcPreview;
    QPushButton *btnDefault, *btnOk, *btnCancel;
    QWidget* pan1;
    QTimer* Timer;

    void ShowRow();
    void btnResetClick();
    void btnOkClick();
    void imgbtnPlayClick();
    void imgbtnpauseClick();
    void TimerTimer();
    // The preview of one picture (the player's video thread).
    void PreviewPlayerHook(TBitmap24& bitmap);
    bool PreviewPaused() const { return m_previewPaused; }
    bool PreviewStopped() const { return m_previewStopped; }
    const TCropBox& Box() const { return m_box; }

    void done(int result) override;

private:
    void SpinChange(TCropBox::TSide side, QSpinBox* box);
    void RectTrackerMouseMove();
    // The boxes show the source margins, the tracker the box's rectangle.
    void ShowBox();
    // A margin on the picture as source pixels, and back (rounded to nearest).
    int SourceMargin(int onPicture, bool vertical) const;
    int PictureMargin(int source, bool vertical) const;
    bool OpenSource();

    TlvFilesRecord& m_record;
    TlvFilesRecord m_edits; // the row's edits as the preview draws them; set before playing
    std::unique_ptr<TEditPreview> m_preview;
    TSeekBar* m_seekBar = nullptr; // child of trcPreview
    TWatermarkPictures m_pictures;
    TCropBox m_box;               // the tracker's rules, on the picture
    TCropMargins m_sourceMargins; // what the boxes show: source pixels
    QSize m_source; // the source picture's size, upright
    std::int64_t m_duration = 0;
    bool m_trackerUpdating = false;
    bool m_barResetting = false;
    std::atomic<bool> m_previewPaused{true};
    std::atomic<bool> m_previewStopped{true};
    std::mutex m_pictureLock;
    TBitmap24 m_previewPicture; // guarded by m_pictureLock
    bool m_pictureNew = false;  // guarded by m_pictureLock
};
