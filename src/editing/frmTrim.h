// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once
#include "editing/WatermarkPicture.h"
#include "jobs/FileRecord.h"
#include <QCoreApplication>
#include <QDialog>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TBitmap24;
class TEditPreview;
class TFileListItem;
class TSeekBar;
class TSelectionSlider;
// The trim dialog: marks the start and end of the part of a row's file to convert, from the
// position of a player of its own that shows the row's edits and crop frame. Made once and
// shown again for each row; "Ok" writes the row's trim and its "Trimmed Length" column.
class TfrmTrim : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmTrim)
public:
    TfrmTrim(QString libraryFolder, QWidget* parent);
    ~TfrmTrim() override;

    QLineEdit *edtStart, *edtEnd, *edtTrimLength;
    QPushButton *btnOk1, *btnOk2, *btnReset;
    QLabel *lblSourceName, *lblPTS, *lblLength;
    QWidget* imgPreview;
    QToolButton *imgbtnPlay, *imgbtnpause;
    TSelectionSlider* trcPreview;
    QPushButton *btnDefault, *btnOk, *btnCancel;

    // Reads row (which must outlive the showing) and plays its file.
    void ShowRow(TFileListItem& row);
    void ShowRow();
    void btnOk1Click();
    void btnOk2Click();
    void btnResetClick();
    void btnOkClick();
    void imgbtnPlayClick();
    void imgbtnpauseClick();
    std::int64_t MarkStart() const { return m_markStart; }
    std::int64_t MarkEnd() const { return m_markEnd; }
    std::int64_t Duration() const { return m_duration; }
    bool PreviewStopped() const { return m_previewStopped; }
    // The shown row's file opened; otherwise "Ok" leaves the row as it is.
    bool Opened() const { return m_opened; }
    // The preview drawing of one picture (the player's video thread).
    void PreviewPlayerHook(TBitmap24& bitmap);
    // The row the next ShowRow() opens.
    void SetRow(TFileListItem* row) { m_row = row; }

    void done(int result) override;

private:
    void PreviewPlayerFileOpen(std::int64_t duration, int& screenWidth, int& screenHeight);
    void PreviewPlayerState();
    // A time typed into the start (or end) box becomes the mark when it is a time of the file;
    // otherwise the box shows the mark again.
    void TypedMark(bool start);

    std::unique_ptr<TEditPreview> m_preview;
    TSeekBar* m_seekBar = nullptr; // child of trcPreview
    TFileListItem* m_row = nullptr;
    std::int64_t m_markStart = 0;
    std::int64_t m_markEnd = 0;
    std::int64_t m_duration = 0;
    bool m_opened = false; // the row's file opened: "Ok" stores the marks
    std::atomic<bool> m_previewStopped{false};
    std::mutex m_rowLock;
    TlvFilesRecord m_rowEdits; // guarded by m_rowLock: what the preview draws
    TWatermarkPictures m_pictures;
};
