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
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;
class TBitmap24;
class TEditPreview;
class TFileDialogs;
class TSeekBar;
// The video effect and watermark dialog: text, picture and colour effects of one row, previewed
// live by a player of its own. "&Ok" writes the row's record; "&Cancel" leaves it. The preview
// hook runs on the player's video thread and draws from a copy of the chosen values that the
// controls' handlers keep up to date under a lock, so it never reads a control.
class TfrmWaterMark : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmWaterMark)
public:
    // record: the row's record, which must outlive the dialog.
    TfrmWaterMark(TlvFilesRecord& record, QString libraryFolder, TFileDialogs* fileDialogs,
                  QWidget* parent);
    ~TfrmWaterMark() override;

    QTabWidget* pages;
    // "Add Text"
    QFontComboBox* cmbFont;
    QComboBox* cmbFontSize;
    QComboBox* cmbColorBox;
    QCheckBox *ckBold, *ckItalic, *ckUnderline, *ckStrikeOut;
    QLineEdit* edtFont;
    QSlider *trcTextHoriz, *trcTextVert;
    QLineEdit *edtTextHoriz, *edtTextVert;
    QPushButton* btnClearText;
    // "Add Image"
    QLineEdit* edtAddImage;
    QPushButton* btnBrows;
    QLabel* lblImageProblem; // why the picture last chosen cannot be used
    QSlider *trcImageHoriz, *trcImageVert, *trcImageAlpha;
    QLineEdit *edtImageHoriz, *edtImageVert, *edtImageAlpha;
    QRadioButton *rbTransparent1, *rbTransparent2;
    QPushButton* btnClearImage;
    // "Effect"
    QSlider *trcBrightness, *trcContrast, *trcSaturation, *trcExposure;
    QSpinBox *spedtBrightness, *spedtContrast, *spedtSaturation, *spedtExposure;
    QCheckBox *chkProcessText, *chkProcessImage;
    QPushButton* btnReset;
    // "Source Preview"
    QWidget* imgPreview;
    QLabel *lblPTS, *lblLength;
    QToolButton *spdBtnPlay, *spdBtnPause;
    QSlider* trcPreview;
    QPushButton *btnOk, *btnCancel;

    // Reads the row into the controls and starts playing it.
    void ShowRow();
    void btnOkClick();
    void btnCancelClick();
    void btnClearTextClick();
    void btnClearImageClick();
    void btnBrowsClick();
    void btnResetClick();
    void spdBtnPlayClick();
    void spdBtnPauseClick();
    // The live preview of one picture (the player's video thread).
    void PreviewPlayerHook(TBitmap24& bitmap, std::int64_t pts = -1);
    bool Playing() const { return m_playing; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTextPage(QWidget* page);
    void BuildImagePage(QWidget* page);
    void BuildEffectPage(QWidget* page);
    void BuildPreview(QWidget* group);
    void edtFontChange();
    void edtAddImageChange();
    // The picture's name, with its bytes; the box shows it with U+FFFD for bytes not UTF-8.
    void SetImageName(const QString& name);
    // Shows why name cannot serve as the picture, or hides the reason; true when it can.
    bool ShowPictureProblem(const QString& name);
    void ApplyEditFont();
    QColor SelectedColor() const;
    void SelectColor(const QColor& color);
    // Copies the controls' values for the hook.
    void UpdateLive();
    // Draws the live values into bitmap.
    void DrawLive(TBitmap24& bitmap);
    // While paused: the picture on screen again, drawn afresh from its undrawn copy.
    void RedrawPaused();
    void ClosePlayer(bool wait);

    TlvFilesRecord& m_record;
    TFileDialogs* m_fileDialogs;
    QString m_imageName; // the picture edtAddImage shows
    std::unique_ptr<TEditPreview> m_preview;
    TSeekBar* m_seekBar = nullptr; // child of trcPreview
    std::int64_t m_duration = 0;
    bool m_playing = false;
    bool m_closed = false;
    bool m_built = false;
    QFont m_editFont;
    std::mutex m_liveLock;
    TlvFilesRecord m_live; // guarded by m_liveLock; text and picture positions in percent
    TWatermarkPictures m_pictures;
    // The last pictures as decoded, before any drawing, with their times: a paused picture is
    // drawn again from here when a value changes.
    struct TCleanPicture {
        std::int64_t Pts = -1;
        std::shared_ptr<TBitmap24> Pixels;
    };
    static constexpr int kCleanKept = 4;
    std::mutex m_cleanLock;
    TCleanPicture m_clean[kCleanKept]; // guarded by m_cleanLock
    int m_cleanNext = 0;               // guarded by m_cleanLock
    std::atomic<int> m_textPosX{0}, m_textPosY{0}, m_imagePosX{0}, m_imagePosY{0};
};
