// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "prefs/frmPreference.h"

#include "core/IniFile.h"
#include "core/Settings.h"
#include "platform/Shell.h"
#include "prefs/frmDirectory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

namespace {
constexpr int kWidth = 480;
constexpr int kHeight = 418;
constexpr int kQualityMin = 1;
constexpr int kQualityMax = 100;
constexpr int kDefaultQuality = 20; // what "&Default" sets
} // namespace

TfrmPreference::TfrmPreference(TPreferenceContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmPreference"));
    setWindowTitle(tr("Preference"));
    setFixedSize(kWidth, kHeight);

    grpSnapshot = new QGroupBox(tr("Snapshot"), this);
    grpSnapshot->setGeometry(12, 8, kWidth - 24, 222);
    auto* lblFolder = new QLabel(tr("Snapshot folder:"), grpSnapshot);
    lblFolder->setGeometry(12, 24, 120, 18);
    edtSnapDirectory = new QLineEdit(grpSnapshot);
    edtSnapDirectory->setGeometry(12, 44, 268, 24);
    lblFolder->setBuddy(edtSnapDirectory);
    btnOpen = new QPushButton(tr("&Open"), grpSnapshot);
    btnOpen->setGeometry(288, 43, 76, 26);
    btnBrows = new QPushButton(tr("&Brows"), grpSnapshot);
    btnBrows->setGeometry(370, 43, 76, 26);

    auto* grpSize = new QGroupBox(tr("Snapshot size:"), grpSnapshot);
    grpSize->setGeometry(12, 78, 212, 56);
    ckSmallSize = new QCheckBox(tr("Small Size"), grpSize);
    ckSmallSize->setGeometry(12, 24, 96, 20);
    ckFullSize = new QCheckBox(tr("Full Size"), grpSize);
    ckFullSize->setGeometry(112, 24, 90, 20);
    auto* grpFormat = new QGroupBox(tr("Snapshot format:"), grpSnapshot);
    grpFormat->setGeometry(234, 78, 212, 56);
    ckBmp = new QCheckBox(QStringLiteral("BMP"), grpFormat);
    ckBmp->setGeometry(12, 24, 80, 20);
    ckJpg = new QCheckBox(QStringLiteral("JPG"), grpFormat);
    ckJpg->setGeometry(112, 24, 80, 20);

    auto* lblQuality = new QLabel(tr("Jpg Compression Quality:"), grpSnapshot);
    lblQuality->setGeometry(12, 146, 170, 18);
    spedCmp = new QSpinBox(grpSnapshot);
    spedCmp->setGeometry(182, 143, 60, 24);
    lblQuality->setBuddy(spedCmp);
    trcCmp = new QSlider(Qt::Horizontal, grpSnapshot);
    trcCmp->setAccessibleName(tr("Jpg Compression Quality"));
    trcCmp->setGeometry(250, 145, 196, 20);
    auto* lblNote = new QLabel(tr("(The higher the value, the better the image quality.)"), grpSnapshot);
    lblNote->setGeometry(12, 176, 430, 18);
    for (QSpinBox* box : {spedCmp})
        box->setRange(kQualityMin, kQualityMax);
    trcCmp->setRange(kQualityMin, kQualityMax);

    rdGrpPriority = new QGroupBox(tr("Work priority"), this);
    rdGrpPriority->setGeometry(12, 238, kWidth - 24, 56);
    m_priority = new QButtonGroup(this);
    const char* names[] = {QT_TR_NOOP("Idle"), QT_TR_NOOP("Normal"), QT_TR_NOOP("Lower"), QT_TR_NOOP("Lowest")};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(tr(names[i]), rdGrpPriority);
        button->setGeometry(12 + i * 110, 24, 100, 20);
        m_priority->addButton(button, i);
    }

    // Between the priority group and the buttons.
    auto* lblAudioLanguage = new QLabel(tr("&Audio language:"), this);
    lblAudioLanguage->setGeometry(24, 306, 110, 24);
    edtAudioLanguage = new QLineEdit(this);
    edtAudioLanguage->setGeometry(136, 306, 120, 24);
    edtAudioLanguage->setAccessibleName(tr("Audio language"));
    edtAudioLanguage->setToolTip(
        tr("The sound track to convert when a file has several: language codes of two or three "
                       "letters, in order of preference, e.g. \"eng\" or \"ger,eng\". Empty: the file's default "
                       "track."));
    lblAudioLanguage->setBuddy(edtAudioLanguage);
    lblAudioLanguageHint = new QLabel(this);
    lblAudioLanguageHint->setGeometry(264, 306, kWidth - 276, 24);
    ShowAudioLanguageHint(false);

    ckCheckUpdates = new QCheckBox(tr("Check for &updates at start"), this);
    ckCheckUpdates->setGeometry(24, 338, kWidth - 48, 22);

    btnDefault = new QPushButton(tr("&Default"), this);
    btnDefault->setGeometry(12, kHeight - 48, 84, 28);
    btnOk = new QPushButton(tr("&Ok"), this);
    btnOk->setGeometry(kWidth - 192, kHeight - 48, 84, 28);
    btnCancel = new QPushButton(tr("&Cancel"), this);
    btnCancel->setGeometry(kWidth - 96, kHeight - 48, 84, 28);
    btnOk->setDefault(true);

    connect(ckFullSize, &QCheckBox::clicked, this, [this] { KeepOneChecked(ckFullSize, ckSmallSize); });
    connect(ckSmallSize, &QCheckBox::clicked, this, [this] { KeepOneChecked(ckSmallSize, ckFullSize); });
    connect(ckBmp, &QCheckBox::clicked, this, [this] { KeepOneChecked(ckBmp, ckJpg); });
    connect(ckJpg, &QCheckBox::clicked, this, [this] {
        KeepOneChecked(ckJpg, ckBmp);
        SetQualityEnabled(ckJpg->isChecked());
    });
    // The box clamps what is typed into 1..100; the slider has the same range.
    connect(trcCmp, &QSlider::valueChanged, spedCmp, &QSpinBox::setValue);
    connect(spedCmp, &QSpinBox::valueChanged, trcCmp, &QSlider::setValue);
    connect(edtAudioLanguage, &QLineEdit::textEdited, this, [this] { ShowAudioLanguageHint(false); });
    connect(btnOpen, &QPushButton::clicked, this, &TfrmPreference::btnOpenClick);
    connect(btnBrows, &QPushButton::clicked, this, &TfrmPreference::btnBrowsClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmPreference::btnDefaultClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmPreference::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPreference::btnCancelClick);
}

void TfrmPreference::FormShow()
{
    resize(kWidth, kHeight);
    spedCmp->setRange(kQualityMin, kQualityMax);
    trcCmp->setRange(kQualityMin, kQualityMax);

    const TIniFile ini(m_context.SettingsPath());
    edtSnapDirectory->setText(ini.ReadString(settings::kSection, settings::kSnapOutPutDir, settings::DefaultFolder()));
    QPalette light = edtSnapDirectory->palette();
    light.setColor(QPalette::Base, palette().color(QPalette::Midlight));
    edtSnapDirectory->setPalette(light);

    // Each box shows what is stored: a box left checked from an earlier showing must not
    // stand for a stored 0, or "&Ok" would write 1 back without the user asking.
    auto flag = [&ini](const QString& key, bool def) {
        return ini.ReadInteger(settings::kSection, key, def ? 1 : 0) == 1;
    };
    ckFullSize->setChecked(flag(settings::kSnapFullSize, settings::kSnapFullSizeDefault));
    ckSmallSize->setChecked(flag(settings::kSnapSmallSize, settings::kSnapSmallSizeDefault));
    ckBmp->setChecked(flag(settings::kSnapBmp, settings::kSnapBmpDefault));
    const bool jpg = flag(settings::kSnapJpg, settings::kSnapJpgDefault);
    ckJpg->setChecked(jpg);
    SetQualityEnabled(jpg);
    // A hand-edited file may turn both of a pair off, which would save no snapshot at all:
    // the dialog shows the full size and BMP on then, as the snapshot itself falls back.
    if (!ckFullSize->isChecked() && !ckSmallSize->isChecked())
        ckFullSize->setChecked(true);
    if (!ckBmp->isChecked() && !ckJpg->isChecked())
        ckBmp->setChecked(true);

    spedCmp->setValue(ini.ReadInteger(settings::kSection, settings::kJpgCmp, settings::kJpgCmpDefault));
    trcCmp->setValue(spedCmp->value());
    SetPriorityIndex(ini.ReadInteger(settings::kSection, settings::kPriority, settings::kPriorityDefault));
    // A stored value that is not a list shows as it is, for the user to mend.
    edtAudioLanguage->setText(ini.ReadString(settings::kSection, settings::kAudioLanguage, QString()));
    ShowAudioLanguageHint(false);
    ckCheckUpdates->setChecked(flag(settings::kCheckUpdates, settings::kCheckUpdatesDefault));
}

int TfrmPreference::ShowPreferences()
{
    FormShow();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    return exec();
}

int TfrmPreference::PriorityIndex() const
{
    return m_priority->checkedId();
}

void TfrmPreference::SetPriorityIndex(int index)
{
    if (QAbstractButton* button = m_priority->button(index)) {
        button->setChecked(true);
        return;
    }
    // A stored value outside 0..3 selects nothing (the batch leaves the priority as it is).
    m_priority->setExclusive(false);
    for (QAbstractButton* button : m_priority->buttons())
        button->setChecked(false);
    m_priority->setExclusive(true);
}

void TfrmPreference::KeepOneChecked(QCheckBox* clicked, QCheckBox* other)
{
    if (!clicked->isChecked() && !other->isChecked())
        clicked->setChecked(true);
}

void TfrmPreference::SetQualityEnabled(bool enabled)
{
    spedCmp->setEnabled(enabled);
    trcCmp->setEnabled(enabled);
}

void TfrmPreference::ShowAudioLanguageHint(bool wrong)
{
    lblAudioLanguageHint->setText(wrong ? tr("Use codes like eng or ger,eng")
                                        : tr("e.g. eng or ger,eng"));
    QPalette colours = palette();
    if (wrong)
        colours.setColor(QPalette::WindowText, Qt::red);
    lblAudioLanguageHint->setPalette(colours);
}

void TfrmPreference::btnOpenClick()
{
    const QString folder = TIniFile(m_context.SettingsPath())
                               .ReadString(settings::kSection, settings::kSnapOutPutDir, settings::DefaultFolder());
    if (edtSnapDirectory->text().size() > 2 && m_context.Shell)
        m_context.Shell->OpenFolder(folder);
}

void TfrmPreference::btnBrowsClick()
{
    if (!m_context.Chooser)
        return;
    const QString folder = m_context.Chooser->Choose(this, edtSnapDirectory->text());
    if (folder.isEmpty() || folder == edtSnapDirectory->text())
        return;
    TIniFile(m_context.SettingsPath()).WriteString(settings::kSection, settings::kSnapOutPutDir, folder);
    edtSnapDirectory->setText(folder);
}

void TfrmPreference::btnDefaultClick()
{
    edtSnapDirectory->setText(settings::DefaultFolder());
    ckBmp->setChecked(true);
    ckJpg->setChecked(false);
    ckFullSize->setChecked(true);
    ckSmallSize->setChecked(false);
    SetPriorityIndex(settings::kPriorityDefault);
    spedCmp->setValue(kDefaultQuality);
    trcCmp->setValue(kDefaultQuality);
    edtAudioLanguage->clear();
    ShowAudioLanguageHint(false);
    ckCheckUpdates->setChecked(settings::kCheckUpdatesDefault);
}

void TfrmPreference::btnOkClick()
{
    QString audioLanguage;
    if (!settings::NormalizeAudioLanguages(edtAudioLanguage->text(), audioLanguage)) {
        ShowAudioLanguageHint(true);
        edtAudioLanguage->setFocus();
        edtAudioLanguage->selectAll();
        return;
    }
    TIniFile ini(m_context.SettingsPath());
    const QString folder = edtSnapDirectory->text();
    // The same key as "SnapOutPutDir": names match without regard to case.
    ini.WriteString(settings::kSection, QStringLiteral("snapOutPutDir"), folder.isEmpty() ? settings::DefaultFolder() : folder);
    ini.WriteInteger(settings::kSection, settings::kSnapBmp, ckBmp->isChecked() ? 1 : 0);
    ini.WriteInteger(settings::kSection, settings::kSnapJpg, ckJpg->isChecked() ? 1 : 0);
    ini.WriteInteger(settings::kSection, settings::kSnapFullSize, ckFullSize->isChecked() ? 1 : 0);
    ini.WriteInteger(settings::kSection, settings::kSnapSmallSize, ckSmallSize->isChecked() ? 1 : 0);
    if (spedCmp->value() > 0)
        ini.WriteInteger(settings::kSection, settings::kJpgCmp, spedCmp->value());
    if (PriorityIndex() >= 0)
        ini.WriteInteger(settings::kSection, settings::kPriority, PriorityIndex());
    ini.WriteString(settings::kSection, settings::kAudioLanguage, audioLanguage);
    ini.WriteInteger(settings::kSection, settings::kCheckUpdates, ckCheckUpdates->isChecked() ? 1 : 0);
    accept();
}

void TfrmPreference::btnCancelClick()
{
    reject();
}
