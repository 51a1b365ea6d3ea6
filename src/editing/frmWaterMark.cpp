// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/frmWaterMark.h"
#include "editing/EditPreview.h"
#include "editing/FrameDrawing.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "player/PreviewText.h"
#include "player/SeekBar.h"
#include "player/VideoOutput.h"
#include "player/VideoSinkWidget.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The colour list's entries.
const struct {
    // Each name is marked for translation in the TfrmWaterMark context and translated when the
    // list is filled. The colour is stored as the item's data, which is what SelectColor searches.
    const char* Name;
    QRgb Rgb;
} kColors[] = {
    {QT_TRANSLATE_NOOP("TfrmWaterMark", "Black"), 0x000000}, {QT_TRANSLATE_NOOP("TfrmWaterMark", "Maroon"), 0x800000},
    {QT_TRANSLATE_NOOP("TfrmWaterMark", "Green"), 0x008000}, {QT_TRANSLATE_NOOP("TfrmWaterMark", "Olive"), 0x808000},
    {QT_TRANSLATE_NOOP("TfrmWaterMark", "Navy"), 0x000080}, {QT_TRANSLATE_NOOP("TfrmWaterMark", "Purple"), 0x800080},
    {QT_TRANSLATE_NOOP("TfrmWaterMark", "Teal"), 0x008080}, {QT_TRANSLATE_NOOP("TfrmWaterMark", "Gray"), 0x808080},
    {QT_TRANSLATE_NOOP("TfrmWaterMark", "Silver"), 0xc0c0c0}, {QT_TRANSLATE_NOOP("TfrmWaterMark", "Red"), 0xff0000},
    {QT_TRANSLATE_NOOP("TfrmWaterMark", "Lime"), 0x00ff00}, {QT_TRANSLATE_NOOP("TfrmWaterMark", "Yellow"), 0xffff00},
    {QT_TRANSLATE_NOOP("TfrmWaterMark", "Blue"), 0x0000ff}, {QT_TRANSLATE_NOOP("TfrmWaterMark", "Fuchsia"), 0xff00ff},
    {QT_TRANSLATE_NOOP("TfrmWaterMark", "Aqua"), 0x00ffff}, {QT_TRANSLATE_NOOP("TfrmWaterMark", "White"), 0xffffff}};

// The seek mode passed by the rewind at the end of play. The seek bar is made with kSeekExact
// instead.
constexpr int kAnyFrame = 4;

QSlider* Slider(int minimum, int maximum, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    return slider;
}

// These boxes only show a slider's value. They are read-only and written by the slider's
// valueChanged handlers.
QLineEdit* NumberBox(QWidget* parent)
{
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setReadOnly(true);
    box->setFixedWidth(40);
    return box;
}

// An effect's number box: typed or stepped. A typed number counts when Enter is pressed or the
// box is left, so the preview does not take each digit on the way.
QSpinBox* ArrowSpin(int minimum, int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setKeyboardTracking(false);
    return box;
}

// Stored positions and opacity below zero are shown as 0: for example, -5 gives 0 and 30 stays 30.
int AtLeastZero(int value)
{
    return value > 0 ? value : 0;
}

} // namespace

// Builds the three pages and the preview, then the player and its callbacks. m_built is set last,
// so UpdateLive does nothing until every widget it reads exists, even though widget signals reach
// it while the pages are being filled.
TfrmWaterMark::TfrmWaterMark(TlvFilesRecord& record, QString libraryFolder, TFileDialogs* fileDialogs,
                             QWidget* parent)
    : QDialog(parent), m_record(record), m_fileDialogs(fileDialogs)
{
    setWindowTitle(tr("Watermark"));
    // Closing leaves the object alive, so the destructor, not closing, frees the player.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* top = new QHBoxLayout;
    pages = new QTabWidget(this);
    auto* textPage = new QWidget;
    auto* imagePage = new QWidget;
    auto* effectPage = new QWidget;
    BuildTextPage(textPage);
    BuildImagePage(imagePage);
    BuildEffectPage(effectPage);
    pages->addTab(textPage, tr("Add Text"));
    pages->addTab(imagePage, tr("Add Image"));
    pages->addTab(effectPage, tr("Effect"));
    // The image page is the one shown first.
    pages->setCurrentIndex(1);
    pages->findChild<QTabBar*>()->setAccessibleName(tr("Pages"));
    top->addWidget(pages);
    auto* group = new QGroupBox(tr("Source Preview"), this);
    BuildPreview(group);
    top->addWidget(group);

    btnOk = new QPushButton(tr("&Ok"), this);
    btnCancel = new QPushButton(tr("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);

    m_preview = std::make_unique<TEditPreview>(imgPreview, std::move(libraryFolder));
    TMediaPlayer& player = m_preview->Player();
    // The seek bar is made before the callbacks, since OnFileOpen and OnPosition use m_seekBar.
    m_seekBar = new TSeekBar(trcPreview, player, kSeekExact);
    player.OnFileOpen = [this](TCustomPlayer*, std::int64_t duration, int, int, int& screenWidth,
                               int& screenHeight) {
        // The player is given the preview's fixed 364x236 as its screen size.
        screenWidth = imgPreview->width();
        screenHeight = imgPreview->height();
        m_duration = duration;
        m_seekBar->SetDuration(duration);
        lblLength->setText(tr("Duration:    ") + PreviewPositionText(duration));
        lblPTS->setText(QStringLiteral("0.0"));
        trcPreview->setTickPosition(QSlider::NoTicks);
        // One bar step per pixel, because the bar is fixed at 305 wide.
        trcPreview->setMaximum(trcPreview->width());
        trcPreview->setVisible(duration > 0);
        trcPreview->setValue(0);
    };
    player.OnPosition = [this](TCustomPlayer*, std::int64_t pts) {
        lblPTS->setText(tr("Time:    ") + PreviewPositionText(pts));
        m_seekBar->ShowPosition(pts);
    };
    player.OnState = [this](TCustomPlayer*, TPlayState state) {
        // After ClosePlayer, the end of play is ignored, so a player that is stopping is not
        // sought or paused again.
        if (state != TPlayState::psEnd || m_closed)
            return;
        trcPreview->setValue(0);
        m_preview->Player().Seek(0, kAnyFrame, false);
        m_preview->Player().Pause();
        spdBtnPlay->setEnabled(true);
        spdBtnPause->setEnabled(false);
        // With m_playing false, RedrawPaused redraws the resting picture when a setting changes.
        m_playing = false;
    };
    // Runs on the player's video thread.
    player.OnHook = [this](TCustomPlayer*, TBitmap24& bitmap, std::int64_t pts) { PreviewPlayerHook(bitmap, pts); };

    // Enter in the text or font box presses no button: none is the dialog's default.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(btnOk, &QPushButton::clicked, this, &TfrmWaterMark::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmWaterMark::btnCancelClick);
    connect(spdBtnPlay, &QToolButton::clicked, this, &TfrmWaterMark::spdBtnPlayClick);
    connect(spdBtnPause, &QToolButton::clicked, this, &TfrmWaterMark::spdBtnPauseClick);
    m_built = true;
}

TfrmWaterMark::~TfrmWaterMark()
{
    // The hook is turned off and the player stopped with wait set, before the members the hook
    // uses are destroyed.
    ClosePlayer(true);
    delete m_seekBar; // it seeks the player, which goes before the bar
    m_seekBar = nullptr;
}

// The font, size, colour and style controls all edit m_editFont. ApplyEditFont then shows it on
// the text box and passes it to the preview.
void TfrmWaterMark::BuildTextPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    cmbFont = new QFontComboBox(page);
    cmbFontSize = new QComboBox(page);
    cmbColorBox = new QComboBox(page);
    // Each colour gets a 12x12 swatch icon, a translated name and the colour itself as item data.
    for (const auto& color : kColors) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor::fromRgb(color.Rgb));
        cmbColorBox->addItem(QIcon(swatch), tr(color.Name), QColor::fromRgb(color.Rgb));
    }
    ckBold = new QCheckBox(tr("Bold"), page);
    ckItalic = new QCheckBox(tr("Italic"), page);
    ckUnderline = new QCheckBox(tr("Underline"), page);
    ckStrikeOut = new QCheckBox(tr("StrikeOut"), page);
    edtFont = new QLineEdit(page);
    trcTextHoriz = Slider(0, 100, page);
    trcTextVert = Slider(0, 100, page);
    edtTextHoriz = NumberBox(page);
    edtTextVert = NumberBox(page);
    edtFont->setAccessibleName(tr("Text"));
    cmbFont->setAccessibleName(tr("Font"));
    cmbFontSize->setAccessibleName(tr("Font size"));
    cmbColorBox->setAccessibleName(tr("Text colour"));
    // A slider and its number box share one accessible name, since they show one value.
    for (QWidget* w : std::initializer_list<QWidget*>{trcTextHoriz, edtTextHoriz})
        w->setAccessibleName(tr("Text horizontal position"));
    for (QWidget* w : std::initializer_list<QWidget*>{trcTextVert, edtTextVert})
        w->setAccessibleName(tr("Text vertical position"));
    btnClearText = new QPushButton(tr("Clear Text"), page);
    grid->addWidget(cmbFont, 0, 0, 1, 2);
    grid->addWidget(cmbFontSize, 0, 2);
    grid->addWidget(cmbColorBox, 0, 3);
    grid->addWidget(ckBold, 1, 0);
    grid->addWidget(ckItalic, 1, 1);
    grid->addWidget(ckUnderline, 1, 2);
    grid->addWidget(ckStrikeOut, 1, 3);
    grid->addWidget(edtFont, 2, 0, 1, 4);
    grid->addWidget(new QLabel(tr("Horizontal Position:"), page), 3, 0, 1, 4);
    grid->addWidget(trcTextHoriz, 4, 0, 1, 2);
    grid->addWidget(edtTextHoriz, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("%"), page), 4, 3);
    grid->addWidget(new QLabel(tr("Vertical Position:"), page), 5, 0, 1, 4);
    grid->addWidget(trcTextVert, 6, 0, 1, 2);
    grid->addWidget(edtTextVert, 6, 2);
    grid->addWidget(new QLabel(QStringLiteral("%"), page), 6, 3);
    grid->addWidget(btnClearText, 7, 3);
    grid->setRowStretch(8, 1);

    // Family, size and colour changes count only while there is text. With an empty box,
    // edtFontChange takes them up once text is typed.
    connect(cmbFont, &QFontComboBox::currentFontChanged, this, [this] {
        if (!edtFont->text().isEmpty()) {
            m_editFont.setFamily(cmbFont->currentFont().family());
            ApplyEditFont();
        }
    });
    connect(cmbFontSize, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // A size of 0, or text that is not a number, is ignored.
        if (!edtFont->text().isEmpty() && text.toInt() > 0) {
            m_editFont.setPointSize(text.toInt());
            ApplyEditFont();
        }
    });
    connect(cmbColorBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!edtFont->text().isEmpty())
            ApplyEditFont();
    });
    // The style checks change the font whether or not there is text.
    connect(ckBold, &QCheckBox::toggled, this, [this](bool on) { m_editFont.setBold(on); ApplyEditFont(); });
    connect(ckItalic, &QCheckBox::toggled, this, [this](bool on) { m_editFont.setItalic(on); ApplyEditFont(); });
    connect(ckUnderline, &QCheckBox::toggled, this, [this](bool on) { m_editFont.setUnderline(on); ApplyEditFont(); });
    connect(ckStrikeOut, &QCheckBox::toggled, this, [this](bool on) { m_editFont.setStrikeOut(on); ApplyEditFont(); });
    connect(edtFont, &QLineEdit::textChanged, this, &TfrmWaterMark::edtFontChange);
    // The receiver is edtTextHoriz, so the connection ends when that box is destroyed.
    connect(trcTextHoriz, &QSlider::valueChanged, edtTextHoriz, [this](int v) { edtTextHoriz->setText(QString::number(v)); UpdateLive(); });
    connect(trcTextVert, &QSlider::valueChanged, edtTextVert, [this](int v) { edtTextVert->setText(QString::number(v)); UpdateLive(); });
    connect(btnClearText, &QPushButton::clicked, this, &TfrmWaterMark::btnClearTextClick);
}

void TfrmWaterMark::BuildImagePage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    edtAddImage = new QLineEdit(page);
    // The box is filled by Browse or from the row, and it shows only DisplayFileName of the name.
    // m_imageName keeps the full name.
    edtAddImage->setReadOnly(true);
    btnBrows = new QPushButton(tr("&Brows"), page);
    trcImageHoriz = Slider(0, 100, page);
    trcImageVert = Slider(0, 100, page);
    // Opacity runs from 0 to 255.
    trcImageAlpha = Slider(0, 255, page);
    edtAddImage->setAccessibleName(tr("Picture file"));
    trcImageHoriz->setAccessibleName(tr("Picture horizontal position"));
    trcImageVert->setAccessibleName(tr("Picture vertical position"));
    trcImageAlpha->setAccessibleName(tr("Picture opacity"));
    edtImageHoriz = NumberBox(page);
    edtImageVert = NumberBox(page);
    edtImageAlpha = NumberBox(page);
    edtImageHoriz->setAccessibleName(trcImageHoriz->accessibleName());
    edtImageVert->setAccessibleName(trcImageVert->accessibleName());
    edtImageAlpha->setAccessibleName(trcImageAlpha->accessibleName());
    rbTransparent1 = new QRadioButton(tr("Transparent style 1"), page);
    rbTransparent2 = new QRadioButton(tr("Transparent style 2"), page);
    rbTransparent1->setChecked(true);
    btnClearImage = new QPushButton(tr("Clear Image"), page);
    // Shown only when ShowPictureProblem finds that the chosen or stored picture cannot be used.
    lblImageProblem = new QLabel(page);
    lblImageProblem->setWordWrap(true);
    lblImageProblem->hide();
    grid->addWidget(edtAddImage, 0, 0, 1, 2);
    grid->addWidget(btnBrows, 0, 2);
    // The problem label takes row 10 across all three columns, below the clear button. Row 11
    // stretches.
    grid->addWidget(lblImageProblem, 10, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Horizontal Position:"), page), 1, 0, 1, 3);
    grid->addWidget(trcImageHoriz, 2, 0);
    grid->addWidget(edtImageHoriz, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), page), 2, 2);
    grid->addWidget(new QLabel(tr("Vertical Position:"), page), 3, 0, 1, 3);
    grid->addWidget(trcImageVert, 4, 0);
    grid->addWidget(edtImageVert, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), page), 4, 2);
    grid->addWidget(new QLabel(tr("Transparency:"), page), 5, 0, 1, 3);
    grid->addWidget(trcImageAlpha, 6, 0);
    grid->addWidget(edtImageAlpha, 6, 1);
    grid->addWidget(rbTransparent1, 7, 0);
    grid->addWidget(rbTransparent2, 8, 0);
    grid->addWidget(btnClearImage, 9, 2);
    grid->setRowStretch(11, 1);
    connect(btnBrows, &QPushButton::clicked, this, &TfrmWaterMark::btnBrowsClick);
    connect(edtAddImage, &QLineEdit::textChanged, this, &TfrmWaterMark::edtAddImageChange);
    connect(trcImageHoriz, &QSlider::valueChanged, this, [this](int v) { edtImageHoriz->setText(QString::number(v)); UpdateLive(); });
    connect(trcImageVert, &QSlider::valueChanged, this, [this](int v) { edtImageVert->setText(QString::number(v)); UpdateLive(); });
    connect(trcImageAlpha, &QSlider::valueChanged, this, [this](int v) { edtImageAlpha->setText(QString::number(v)); UpdateLive(); });
    // Only the first radio button is watched. In an exclusive pair, checking either one toggles
    // it, so one signal covers both.
    connect(rbTransparent1, &QRadioButton::toggled, this, &TfrmWaterMark::UpdateLive);
    connect(btnClearImage, &QPushButton::clicked, this, &TfrmWaterMark::btnClearImageClick);
}

void TfrmWaterMark::BuildEffectPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    // Each row holds references, so the loop below assigns the class's own slider and spin box
    // members.
    struct TRow {
        const char* Caption;
        QSlider*& Slider_;
        QSpinBox*& Spin;
        int Min, Max;
    } rows[] = {{QT_TR_NOOP("Brightness:"), trcBrightness, spedtBrightness, 0, 512},
                {QT_TR_NOOP("Contrast:"), trcContrast, spedtContrast, -100, 100},
                {QT_TR_NOOP("Saturation:"), trcSaturation, spedtSaturation, 0, 512},
                {QT_TR_NOOP("Exposure:"), trcExposure, spedtExposure, -255, 512}};
    int line = 0;
    for (TRow& row : rows) {
        row.Slider_ = Slider(row.Min, row.Max, page);
        row.Spin = ArrowSpin(row.Min, row.Max, page);
        auto* label = new QLabel(tr(row.Caption), page);
        label->setBuddy(row.Slider_);
        row.Spin->setAccessibleName(label->text());
        grid->addWidget(label, line++, 0, 1, 2);
        grid->addWidget(row.Slider_, line, 0);
        grid->addWidget(row.Spin, line++, 1);
        QSlider* slider = row.Slider_;
        QSpinBox* spin = row.Spin;
        // The slider drives the spin box and the preview, and the spin box drives the slider back.
        // This loop ends because setValue signals only on a change: typing 300 sets the slider to
        // 300, whose signal sets the spin box to 300 again, which is no change.
        connect(slider, &QSlider::valueChanged, spin, [this, spin](int v) { spin->setValue(v); UpdateLive(); });
        connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    }
    chkProcessText = new QCheckBox(tr("Process  Added Text"), page);
    chkProcessImage = new QCheckBox(tr("Process  Added Image"), page);
    btnReset = new QPushButton(tr("Reset"), page);
    grid->addWidget(chkProcessText, line++, 0);
    grid->addWidget(chkProcessImage, line++, 0);
    grid->addWidget(btnReset, line++, 1);
    grid->setRowStretch(line, 1);
    connect(chkProcessText, &QCheckBox::toggled, this, &TfrmWaterMark::UpdateLive);
    connect(chkProcessImage, &QCheckBox::toggled, this, &TfrmWaterMark::UpdateLive);
    connect(btnReset, &QPushButton::clicked, this, &TfrmWaterMark::btnResetClick);
}

void TfrmWaterMark::BuildPreview(QWidget* group)
{
    auto* box = new QVBoxLayout(group);
    // A fixed-size black area that TEditPreview draws the player's pictures into.
    imgPreview = new QWidget(group);
    imgPreview->setFixedSize(364, 236);
    imgPreview->setAutoFillBackground(true);
    QPalette black = imgPreview->palette();
    black.setColor(QPalette::Window, Qt::black);
    imgPreview->setPalette(black);
    lblPTS = new QLabel(group);
    lblLength = new QLabel(group);
    spdBtnPlay = new QToolButton(group);
    spdBtnPlay->setText(QStringLiteral("\u25b6"));
    spdBtnPlay->setToolTip(tr("play"));
    spdBtnPause = new QToolButton(group);
    spdBtnPause->setText(QStringLiteral("\u2016"));
    spdBtnPause->setToolTip(tr("pause"));
    NamePlayButtons(spdBtnPlay, spdBtnPause);
    trcPreview = new QSlider(Qt::Horizontal, group);
    trcPreview->setAccessibleName(tr("Position"));
    trcPreview->setObjectName(QStringLiteral("trcPreview"));
    trcPreview->setFixedWidth(305);
    auto* times = new QHBoxLayout;
    times->addWidget(lblPTS);
    times->addStretch();
    times->addWidget(lblLength);
    auto* controls = new QHBoxLayout;
    controls->addWidget(spdBtnPlay);
    controls->addWidget(spdBtnPause);
    controls->addWidget(trcPreview);
    box->addWidget(imgPreview);
    box->addLayout(times);
    box->addLayout(controls);
    box->addStretch();
}

// Fills every control from m_record, then opens its file. Widget signals call UpdateLive along the
// way, so the live record ends up matching the controls.
void TfrmWaterMark::ShowRow()
{
    const TlvFilesRecord& r = m_record;
    trcTextHoriz->setValue(AtLeastZero(r.TextHorzPos));
    trcTextVert->setValue(AtLeastZero(r.TextVertPos));
    trcImageHoriz->setValue(AtLeastZero(r.ImageHorzPos));
    trcImageVert->setValue(AtLeastZero(r.ImageVertPos));
    trcImageAlpha->setValue(AtLeastZero(r.ImageAlpha));
    // Set directly because setValue emits nothing when the slider already holds that value, which
    // would leave the box showing an old number.
    edtImageAlpha->setText(QString::number(trcImageAlpha->value()));
    (r.TransparentStyle == 1 ? rbTransparent1 : rbTransparent2)->setChecked(true);
    trcBrightness->setValue(r.Brightness);
    trcContrast->setValue(r.Contrast);
    trcSaturation->setValue(r.Saturation);
    trcExposure->setValue(r.Exposure);
    chkProcessText->setChecked(r.ProcessText);
    chkProcessImage->setChecked(r.ProcessImage);

    // The size list is rebuilt on each showing: 7 to 70 points, 64 entries.
    cmbFontSize->clear();
    for (int size = 7; size <= 70; ++size)
        cmbFontSize->addItem(QString::number(size));
    if (!r.WatermarkText.isEmpty()) {
        m_editFont = r.WatermarkFont;
        cmbFont->setCurrentFont(r.WatermarkFont);
        const int size = cmbFontSize->findText(QString::number(r.WatermarkFont.pointSize()));
        // A stored size that is not in the list falls back to the first entry, 7.
        cmbFontSize->setCurrentIndex(size >= 0 ? size : 0);
        // A colour that is not in the list is added as a new entry named by its hex form.
        SelectColor(r.WatermarkColor);
        ckBold->setChecked(r.WatermarkFont.bold());
        ckItalic->setChecked(r.WatermarkFont.italic());
        ckUnderline->setChecked(r.WatermarkFont.underline());
        ckStrikeOut->setChecked(r.WatermarkFont.strikeOut());
        // Setting the text runs edtFontChange, which rebuilds m_editFont from the family and size
        // boxes. The stored font is put back after it.
        edtFont->setText(r.WatermarkText);
        m_editFont = r.WatermarkFont;
        ApplyEditFont();
    } else {
        // With no stored text, font, size and colour lists start at their first entries.
        cmbFont->setCurrentIndex(0);
        cmbFontSize->setCurrentIndex(0);
        cmbColorBox->setCurrentIndex(0);
    }
    if (!r.WatermarkImage.isEmpty()) {
        ShowPictureProblem(r.WatermarkImage); // kept, but the user learns why it will fail
        SetImageName(r.WatermarkImage);
        trcImageAlpha->setValue(r.ImageAlpha);
    }
    // Both handlers are called directly, because setting a box to the text it already holds emits
    // no textChanged. This keeps the sliders' enabled state in step with the boxes.
    edtAddImageChange();
    edtFontChange();
    setWindowTitle(tr("Water Mark  ") + ShortSourceName(r.SourceFile, 56, 50));
    UpdateLive();

    spdBtnPlay->setEnabled(true);
    spdBtnPause->setEnabled(false);
    // A file that opens is treated as playing, so pause is offered. If it fails to open, play
    // stays enabled.
    if (m_preview->Open(r.SourceFile)) {
        m_playing = true;
        spdBtnPlay->setEnabled(false);
        spdBtnPause->setEnabled(true);
    }
}

QColor TfrmWaterMark::SelectedColor() const
{
    // With no current entry the data is invalid, and black is used.
    const QVariant data = cmbColorBox->currentData();
    return data.isValid() ? data.value<QColor>() : QColor(Qt::black);
}

void TfrmWaterMark::SelectColor(const QColor& color)
{
    // Colours are matched by their QColor data. An unknown colour is appended, named by
    // QColor::name, and then selected.
    int index = cmbColorBox->findData(color);
    if (index < 0) {
        cmbColorBox->addItem(color.name(), color);
        index = cmbColorBox->count() - 1;
    }
    cmbColorBox->setCurrentIndex(index);
}

void TfrmWaterMark::ApplyEditFont()
{
    // The font and ink are shown on the text box itself, then the preview is updated.
    edtFont->setFont(m_editFont);
    QPalette palette = edtFont->palette();
    const QColor ink = SelectedColor();
    palette.setColor(QPalette::Text, ink);
    // The box's ground stays readable under the ink: dark behind light ink, light behind dark.
    const double luminance = 0.299 * ink.redF() + 0.587 * ink.greenF() + 0.114 * ink.blueF();
    palette.setColor(QPalette::Base, luminance > 0.55 ? QColor(Qt::black) : QColor(Qt::white));
    edtFont->setPalette(palette);
    UpdateLive();
}

void TfrmWaterMark::edtFontChange()
{
    // The position sliders work only while there is text. When there is text, the font takes the
    // values of the family and size boxes, and a size that is not a positive number becomes 7.
    const bool hasText = !edtFont->text().isEmpty();
    trcTextHoriz->setEnabled(hasText);
    trcTextVert->setEnabled(hasText);
    if (hasText) {
        m_editFont.setFamily(cmbFont->currentFont().family());
        const int size = cmbFontSize->currentText().toInt();
        m_editFont.setPointSize(size > 0 ? size : 7);
        ApplyEditFont();
    }
    UpdateLive();
}

void TfrmWaterMark::SetImageName(const QString& name)
{
    // m_imageName holds the full name, and the box shows DisplayFileName of it.
    m_imageName = name;
    edtAddImage->setText(DisplayFileName(name));
}

void TfrmWaterMark::edtAddImageChange()
{
    // The box shows the name; a text put there otherwise is the name itself.
    if (edtAddImage->text() != DisplayFileName(m_imageName))
        m_imageName = edtAddImage->text();
    // The picture's sliders work only while a name is set.
    const bool hasPath = !edtAddImage->text().isEmpty();
    for (QSlider* slider : {trcImageHoriz, trcImageVert, trcImageAlpha})
        slider->setEnabled(hasPath);
    UpdateLive();
}

void TfrmWaterMark::UpdateLive()
{
    // Copies every control into m_live under m_liveLock, for DrawLive on the video thread. The
    // crop margins come from m_record, since this dialog does not edit them.
    if (!m_built)
        return;
    {
        std::lock_guard lock(m_liveLock);
        TlvFilesRecord& live = m_live;
        live.WatermarkText = edtFont->text();
        live.WatermarkFont = m_editFont;
        live.WatermarkColor = SelectedColor();
        live.TextHorzPos = trcTextHoriz->value();
        live.TextVertPos = trcTextVert->value();
        live.WatermarkImage = m_imageName;
        live.ImageHorzPos = trcImageHoriz->value();
        live.ImageVertPos = trcImageVert->value();
        live.ImageAlpha = trcImageAlpha->value();
        live.TransparentStyle = rbTransparent1->isChecked() ? 1 : 2;
        live.Brightness = trcBrightness->value();
        live.Contrast = trcContrast->value();
        live.Saturation = trcSaturation->value();
        live.Exposure = trcExposure->value();
        live.ProcessText = chkProcessText->isChecked();
        live.ProcessImage = chkProcessImage->isChecked();
        live.CropTop = m_record.CropTop;
        live.CropLeft = m_record.CropLeft;
        live.CropBottom = m_record.CropBottom;
        live.CropRight = m_record.CropRight;
    }
    // While paused no new picture comes through the hook, so the change is drawn onto a kept copy
    // instead.
    RedrawPaused();
}

void TfrmWaterMark::PreviewPlayerHook(TBitmap24& bitmap, std::int64_t pts)
{
    // Every picture with a known pts is copied before anything is drawn on it, into a ring of
    // kCleanKept slots. RedrawPaused can then draw new settings onto a picture without the old
    // ones. The index wraps to 0 after the last slot, overwriting the oldest copy.
    if (pts >= 0) {
        auto copy = std::make_shared<TBitmap24>(bitmap);
        std::lock_guard lock(m_cleanLock);
        m_clean[m_cleanNext] = {pts, std::move(copy)};
        m_cleanNext = (m_cleanNext + 1) % kCleanKept;
    }
    DrawLive(bitmap);
}

void TfrmWaterMark::RedrawPaused()
{
    TVideoSinkWidget* sink = m_preview ? m_preview->Sink() : nullptr;
    // Runs on the main thread. Nothing is done while playing, after closing, without a sink, or
    // while the player is stopped.
    if (m_playing || m_closed || sink == nullptr || m_preview->Player().CurrentState() == TPlayState::psStop)
        return;
    std::int64_t shownPts = -1;
    m_preview->Player().CurrentFrame(shownPts);
    std::shared_ptr<TBitmap24> clean;
    {
        // The picture on screen; the newest when it is no longer held.
        std::lock_guard lock(m_cleanLock);
        // The newest slot is the one before m_cleanNext: when m_cleanNext is 0, that is slot
        // kCleanKept - 1.
        const TCleanPicture& newest = m_clean[(m_cleanNext + kCleanKept - 1) % kCleanKept];
        clean = newest.Pixels;
        for (const TCleanPicture& kept : m_clean)
            if (kept.Pixels && kept.Pts == shownPts)
                clean = kept.Pixels;
    }
    if (!clean || clean->Width() <= 0 || clean->Height() <= 0)
        return;
    // Drawn on a copy, so the kept picture stays free of overlays for the next redraw.
    TBitmap24 picture(*clean);
    try {
        DrawLive(picture);
    } catch (const std::exception&) {
        return; // a picture that cannot be read: the player's next hook reports it
    }
    const QSize area = sink->AreaSize();
    const TFitRect fit = FitPicture(area.width(), area.height(), picture.Width(), picture.Height(), {1, 1},
                                    m_preview->Player().AspectRatio);
    // An empty fit, for example from a zero-sized area, shows nothing.
    if (fit.Width <= 0 || fit.Height <= 0)
        return;
    // The image wraps the bitmap's bytes as BGR rows of BytesPerLine without copying them. scaled
    // makes the copy the sink receives, before picture goes out of scope.
    const QImage image(picture.Bits(), picture.Width(), picture.Height(), picture.BytesPerLine(),
                       QImage::Format_BGR888);
    sink->ShowImage(image.scaled(fit.Width, fit.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32),
                    QRect(fit.X, fit.Y, fit.Width, fit.Height), double(shownPts) / 1000000);
}

void TfrmWaterMark::DrawLive(TBitmap24& bitmap)
{
    // Works from a copy of m_live taken under the lock, so the main thread can change settings
    // while a picture is drawn.
    TlvFilesRecord live;
    {
        std::lock_guard lock(m_liveLock);
        live = m_live;
    }
    const int w = bitmap.Width(), h = bitmap.Height();
    // Positions are percentages of the picture: 50% of 640 wide gives x 320, and 25% of 360 high
    // gives y 90. With no text, the text position keeps its last value.
    if (!live.WatermarkText.isEmpty()) {
        m_textPosX = int(std::trunc(double(w) * live.TextHorzPos / 100));
        m_textPosY = int(std::trunc(double(h) * live.TextVertPos / 100));
    }
    m_imagePosX = int(std::trunc(double(w) * live.ImageHorzPos / 100));
    m_imagePosY = int(std::trunc(double(h) * live.ImageVertPos / 100));
    live.TextX = m_textPosX;
    live.TextY = m_textPosY;
    live.ImageX = m_imagePosX;
    live.ImageY = m_imagePosY;
    std::shared_ptr<const TOverlayPicture> picture;
    if (!live.WatermarkImage.isEmpty())
        picture = m_pictures.Get(live.WatermarkImage); // throws: the player reports it
    DrawEdits(bitmap, live, picture.get());
    // The frame sits one pixel inside each crop edge. For example, width 640 with no crop gives
    // left 1 and right 638.
    DrawCropFrame(bitmap, live.CropLeft + 1, live.CropTop + 1, w - live.CropRight - 2, h - live.CropBottom - 2);
}

void TfrmWaterMark::btnClearTextClick()
{
    // Clearing the text runs edtFontChange, which turns the text position sliders off.
    edtFont->clear();
    m_textPosX = 0;
    m_textPosY = 0;
    trcTextHoriz->setValue(0);
    trcTextVert->setValue(0);
    edtTextHoriz->setText(QStringLiteral("0"));
    edtTextVert->setText(QStringLiteral("0"));
}

void TfrmWaterMark::btnClearImageClick()
{
    m_preview->Player().Hook = false;
    // Clearing the box runs edtAddImageChange, which takes the now empty text as the name and
    // turns the picture sliders off.
    edtAddImage->clear();
    lblImageProblem->hide();
    m_imagePosX = 0;
    m_imagePosY = 0;
    trcImageHoriz->setValue(0);
    trcImageVert->setValue(0);
    trcImageAlpha->setValue(125);
    m_preview->Player().Hook = true;
}

void TfrmWaterMark::btnBrowsClick()
{
    // Without a dialog provider, Browse does nothing. Only the first chosen file is used, and only
    // if it can be used, in which case the problem label is hidden.
    if (m_fileDialogs == nullptr)
        return;
    const QStringList files = m_fileDialogs->GetOpenFileNames(this, QString(), QString(), WatermarkPictureFilter());
    if (files.isEmpty())
        return;
    // Checked now, not when the preview or the conversion first reads it.
    if (ShowPictureProblem(files.first()))
        SetImageName(files.first());
}

bool TfrmWaterMark::ShowPictureProblem(const QString& name)
{
    // Shows why a picture cannot be used, or hides the label. Returns true when the picture can be
    // used.
    const QString why = WatermarkPictureProblem(name);
    lblImageProblem->setText(why.isEmpty() ? QString()
                                           : tr("\"%1\" cannot be used: %2.").arg(DisplayFileName(name), why));
    lblImageProblem->setVisible(!why.isEmpty());
    return why.isEmpty();
}

void TfrmWaterMark::btnResetClick()
{
    // Brightness and saturation go back to 255, contrast and exposure to 0, and neither added item
    // is processed.
    trcBrightness->setValue(255);
    trcContrast->setValue(0);
    trcSaturation->setValue(255);
    trcExposure->setValue(0);
    chkProcessText->setChecked(false);
    chkProcessImage->setChecked(false);
}

void TfrmWaterMark::spdBtnPlayClick()
{
    m_preview->Player().Resume();
    // m_playing decides whether RedrawPaused redraws a change of settings.
    m_playing = true;
    SwitchButtons(spdBtnPause, spdBtnPlay);
    trcPreview->setEnabled(true);
}

void TfrmWaterMark::spdBtnPauseClick()
{
    m_preview->Player().Pause();
    m_playing = false;
    SwitchButtons(spdBtnPlay, spdBtnPause);
}

void TfrmWaterMark::btnOkClick()
{
    // Every control is written into m_record.
    TlvFilesRecord& r = m_record;
    r.WatermarkText = edtFont->text();
    QFont font = m_editFont;
    r.WatermarkFont = font;
    r.WatermarkColor = SelectedColor();
    // The pixel positions are the ones DrawLive last computed from a preview picture. A negative
    // position stores 0 for both the pixel value and the percentage.
    const int textX = m_textPosX, textY = m_textPosY, imageX = m_imagePosX, imageY = m_imagePosY;
    r.TextX = textX < 0 ? 0 : textX;
    r.TextHorzPos = textX < 0 ? 0 : trcTextHoriz->value();
    r.TextY = textY < 0 ? 0 : textY;
    r.TextVertPos = textY < 0 ? 0 : trcTextVert->value();
    r.ImageX = imageX < 0 ? 0 : imageX;
    r.ImageHorzPos = imageX < 0 ? 0 : trcImageHoriz->value();
    r.ImageY = imageY < 0 ? 0 : imageY;
    r.ImageVertPos = imageY < 0 ? 0 : trcImageVert->value();
    r.WatermarkImage = m_imageName;
    r.ImageAlpha = trcImageAlpha->value();
    r.TransparentStyle = rbTransparent1->isChecked() ? 1 : 2;
    r.Brightness = trcBrightness->value();
    r.Contrast = trcContrast->value();
    r.Saturation = trcSaturation->value();
    r.Exposure = trcExposure->value();
    r.ProcessText = chkProcessText->isChecked();
    r.ProcessImage = chkProcessImage->isChecked();
    // The player is stopped before accept, so no hook runs after the dialog has closed.
    ClosePlayer(true);
    accept();
}

void TfrmWaterMark::btnCancelClick()
{
    ClosePlayer(true);
    reject();
}

void TfrmWaterMark::ClosePlayer(bool wait)
{
    // m_closed silences the end-of-play handler and RedrawPaused. The hook is turned off before
    // the player is stopped.
    if (!m_preview)
        return;
    m_closed = true;
    m_preview->Player().Hook = false;
    m_preview->Player().Stop(wait);
    m_playing = false;
}

void TfrmWaterMark::closeEvent(QCloseEvent* event)
{
    // Here wait is false, while Ok, Cancel and the destructor pass true.
    ClosePlayer(false);
    QDialog::closeEvent(event);
}
