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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// This size is only a floor: DefaultSize grows it to the layout's sizeHint.
constexpr int kWidth = 480;
constexpr int kHeight = 418;
constexpr int kQualityMin = 1;
constexpr int kQualityMax = 100;
constexpr int kDefaultQuality = 20; // what "&Default" sets
} // namespace

TfrmPreference::TfrmPreference(TPreferenceContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmPreference"));
    setWindowTitle(tr("Preference"));

    // Laid out by rows that take their texts' room: a translation's longer captions widen the
    // dialog rather than being cut. The English texts fit the default size.
    grpSnapshot = new QGroupBox(tr("Snapshot"), this);
    auto* lblFolder = new QLabel(tr("Snapshot folder:"), grpSnapshot);
    edtSnapDirectory = new QLineEdit(grpSnapshot);
    lblFolder->setBuddy(edtSnapDirectory);
    // "O&pen": the "O" belongs to "&Ok".
    btnOpen = new QPushButton(tr("O&pen"), grpSnapshot);
    btnBrows = new QPushButton(tr("&Brows"), grpSnapshot);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(edtSnapDirectory, 1);
    folderRow->addWidget(btnOpen);
    folderRow->addWidget(btnBrows);

    // Size and format are pairs of check boxes, not radio buttons, so both of a pair may be on.
    // KeepOneChecked only stops the last one from being turned off.
    auto* grpSize = new QGroupBox(tr("Snapshot size:"), grpSnapshot);
    ckSmallSize = new QCheckBox(tr("Small Size"), grpSize);
    ckFullSize = new QCheckBox(tr("Full Size"), grpSize);
    auto* sizeRow = new QHBoxLayout(grpSize);
    sizeRow->addWidget(ckSmallSize);
    sizeRow->addWidget(ckFullSize);
    sizeRow->addStretch(1);
    auto* grpFormat = new QGroupBox(tr("Snapshot format:"), grpSnapshot);
    ckBmp = new QCheckBox(QStringLiteral("BMP"), grpFormat);
    ckJpg = new QCheckBox(QStringLiteral("JPG"), grpFormat);
    auto* formatRow = new QHBoxLayout(grpFormat);
    formatRow->addWidget(ckBmp);
    formatRow->addWidget(ckJpg);
    formatRow->addStretch(1);
    auto* groupsRow = new QHBoxLayout;
    groupsRow->addWidget(grpSize, 1);
    groupsRow->addWidget(grpFormat, 1);

    auto* lblQuality = new QLabel(tr("Jpg Compression Quality:"), grpSnapshot);
    spedCmp = new QSpinBox(grpSnapshot);
    lblQuality->setBuddy(spedCmp);
    trcCmp = new QSlider(Qt::Horizontal, grpSnapshot);
    trcCmp->setAccessibleName(tr("Jpg Compression Quality"));
    auto* qualityRow = new QHBoxLayout;
    qualityRow->addWidget(lblQuality);
    qualityRow->addWidget(spedCmp);
    qualityRow->addWidget(trcCmp, 1);
    auto* lblNote = new QLabel(tr("(The higher the value, the better the image quality.)"), grpSnapshot);
    lblNote->setWordWrap(true);
    for (QSpinBox* box : {spedCmp})
        box->setRange(kQualityMin, kQualityMax);
    // The ranges are set again in FormShow. The spin box and slider are linked both ways below.
    trcCmp->setRange(kQualityMin, kQualityMax);

    auto* snapshot = new QVBoxLayout(grpSnapshot);
    snapshot->addWidget(lblFolder);
    snapshot->addLayout(folderRow);
    snapshot->addLayout(groupsRow);
    snapshot->addLayout(qualityRow);
    snapshot->addWidget(lblNote);

    rdGrpPriority = new QGroupBox(tr("Work priority"), this);
    m_priority = new QButtonGroup(this);
    auto* priorityRow = new QHBoxLayout(rdGrpPriority);
    // QT_TR_NOOP only marks the texts, and tr translates each one as its button is made. Button
    // ids 0..3 follow this order and are the stored priority values: Idle 0, Normal 1, Lower 2,
    // Lowest 3.
    const char* names[] = {QT_TR_NOOP("Idle"), QT_TR_NOOP("Normal"), QT_TR_NOOP("Lower"), QT_TR_NOOP("Lowest")};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(tr(names[i]), rdGrpPriority);
        priorityRow->addWidget(button, 1);
        m_priority->addButton(button, i);
    }

    // Between the priority group and the buttons.
    auto* lblAudioLanguage = new QLabel(tr("&Audio language:"), this);
    edtAudioLanguage = new QLineEdit(this);
    edtAudioLanguage->setFixedWidth(120);
    edtAudioLanguage->setAccessibleName(tr("Audio language"));
    edtAudioLanguage->setToolTip(
        tr("The sound track to convert when a file has several: language codes of two or three "
                       "letters, in order of preference, e.g. \"eng\" or \"ger,eng\". Empty: the file's default "
                       "track."));
    lblAudioLanguage->setBuddy(edtAudioLanguage);
    lblAudioLanguageHint = new QLabel(this);
    auto* languageRow = new QHBoxLayout;
    languageRow->setContentsMargins(12, 0, 0, 0);
    languageRow->addWidget(lblAudioLanguage);
    languageRow->addWidget(edtAudioLanguage);
    languageRow->addWidget(lblAudioLanguageHint, 1);
    // The hint starts in its neutral form; ShowAudioLanguageHint(true) from btnOkClick turns it
    // red.
    ShowAudioLanguageHint(false);

    ckCheckUpdates = new QCheckBox(tr("Check for &updates at start"), this);

    btnDefault = new QPushButton(tr("&Default"), this);
    btnOk = new QPushButton(tr("&Ok"), this);
    btnCancel = new QPushButton(tr("&Cancel"), this);
    btnOk->setDefault(true);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(btnDefault);
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnOk);
    buttonRow->addWidget(btnCancel);
    for (QPushButton* button : {btnDefault, btnOk, btnCancel})
        button->setMinimumWidth(84);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grpSnapshot);
    layout->addWidget(rdGrpPriority);
    layout->addLayout(languageRow);
    auto* updatesRow = new QHBoxLayout;
    updatesRow->setContentsMargins(12, 0, 0, 0);
    updatesRow->addWidget(ckCheckUpdates);
    layout->addLayout(updatesRow);
    layout->addStretch(1);
    layout->addLayout(buttonRow);

    // The handlers run after the click has toggled the box. Unchecking the only checked box of a
    // pair checks it again.
    connect(ckFullSize, &QCheckBox::clicked, this, [this] { KeepOneChecked(ckFullSize, ckSmallSize); });
    connect(ckSmallSize, &QCheckBox::clicked, this, [this] { KeepOneChecked(ckSmallSize, ckFullSize); });
    connect(ckBmp, &QCheckBox::clicked, this, [this] { KeepOneChecked(ckBmp, ckJpg); });
    // The quality controls follow JPG's state after KeepOneChecked, so they are enabled only while
    // JPG is on.
    connect(ckJpg, &QCheckBox::clicked, this, [this] {
        KeepOneChecked(ckJpg, ckBmp);
        SetQualityEnabled(ckJpg->isChecked());
    });
    // The box clamps what is typed into 1..100; the slider has the same range.
    connect(trcCmp, &QSlider::valueChanged, spedCmp, &QSpinBox::setValue);
    connect(spedCmp, &QSpinBox::valueChanged, trcCmp, &QSlider::setValue);
    // Any edit by the user puts a red hint back to neutral.
    connect(edtAudioLanguage, &QLineEdit::textEdited, this, [this] { ShowAudioLanguageHint(false); });
    connect(btnOpen, &QPushButton::clicked, this, &TfrmPreference::btnOpenClick);
    connect(btnBrows, &QPushButton::clicked, this, &TfrmPreference::btnBrowsClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmPreference::btnDefaultClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmPreference::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPreference::btnCancelClick);
}

QSize TfrmPreference::DefaultSize() const
{
    // expandedTo takes the larger value for each side. For example, a sizeHint of 520x400 gives
    // 520x418.
    return QSize(kWidth, kHeight).expandedTo(sizeHint());
}

void TfrmPreference::FormShow()
{
    resize(DefaultSize());
    spedCmp->setRange(kQualityMin, kQualityMax);
    trcCmp->setRange(kQualityMin, kQualityMax);

    // Every control is reloaded from the settings file at each showing, so edits abandoned by
    // Cancel do not return next time.
    const TIniFile ini(m_context.SettingsPath());
    edtSnapDirectory->setText(ini.ReadString(settings::kSection, settings::kSnapOutPutDir, settings::DefaultFolder()));
    // The folder box is drawn with the window's Midlight colour as its background.
    QPalette light = edtSnapDirectory->palette();
    light.setColor(QPalette::Base, palette().color(QPalette::Midlight));
    edtSnapDirectory->setPalette(light);

    // Each box shows what is stored: a box left checked from an earlier showing must not
    // stand for a stored 0, or "&Ok" would write 1 back without the user asking.
    auto flag = [&ini](const QString& key, bool def) {
        // Only a stored 1 counts as on, so any other stored number shows as off. A missing key
        // takes the given default.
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
    // The box clamps an out-of-range stored value into 1..100, and the slider is set from the
    // clamped value.
    trcCmp->setValue(spedCmp->value());
    // A stored value outside 0..3 leaves every priority button unchecked (see SetPriorityIndex).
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
    // checkedId gives -1 when no button is checked, and btnOkClick then writes no priority.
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
    // The clicked box has already toggled. Full turned off while Small is off turns Full back on.
    // Full turned off while Small is on stays off.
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
    // The palette is rebuilt from the dialog's own each time, so the neutral hint drops the red of
    // an earlier wrong one.
    QPalette colours = palette();
    if (wrong)
        colours.setColor(QPalette::WindowText, Qt::red);
    lblAudioLanguageHint->setPalette(colours);
}

void TfrmPreference::btnOpenClick()
{
    // The stored folder is opened, not the text in the box. The box text only gates the call: a
    // path of two characters or fewer opens nothing, and nothing opens without a shell in the
    // context.
    const QString folder = TIniFile(m_context.SettingsPath())
                               .ReadString(settings::kSection, settings::kSnapOutPutDir, settings::DefaultFolder());
    if (edtSnapDirectory->text().size() > 2 && m_context.Shell)
        m_context.Shell->OpenFolder(folder);
}

void TfrmPreference::btnBrowsClick()
{
    if (!m_context.Chooser)
        return;
    // The chooser opens at the box's text, or at its nearest existing parent. A newly chosen
    // folder is written to the settings at once, before Ok, so Cancel does not undo it. An empty
    // or unchanged choice leaves both the box and the file alone.
    const QString folder = m_context.Chooser->Choose(this, edtSnapDirectory->text());
    if (folder.isEmpty() || folder == edtSnapDirectory->text())
        return;
    TIniFile(m_context.SettingsPath()).WriteString(settings::kSection, settings::kSnapOutPutDir, folder);
    edtSnapDirectory->setText(folder);
}

void TfrmPreference::btnDefaultClick()
{
    // Only the controls are reset; nothing is written until Ok.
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
    // The language list is checked first. On failure nothing is written, the hint turns red, and
    // the text is selected for retyping. On success audioLanguage holds the normalized list, and
    // that, not the raw text, is stored.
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
    // The box's range keeps this value within 1..100.
    if (spedCmp->value() > 0)
        ini.WriteInteger(settings::kSection, settings::kJpgCmp, spedCmp->value());
    // When no priority button is checked, nothing is written, so the stored value stays as it was.
    if (PriorityIndex() >= 0)
        ini.WriteInteger(settings::kSection, settings::kPriority, PriorityIndex());
    ini.WriteString(settings::kSection, settings::kAudioLanguage, audioLanguage);
    ini.WriteInteger(settings::kSection, settings::kCheckUpdates, ckCheckUpdates->isChecked() ? 1 : 0);
    accept();
}

void TfrmPreference::btnCancelClick()
{
    // Cancel writes nothing here, but a folder chosen through Brows is already stored.
    reject();
}
