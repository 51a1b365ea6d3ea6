// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QCoreApplication>
#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class TFolderChooser;
class TShellOpener;

// What the preferences dialog works with.
struct TPreferenceContext {
    std::function<QString()> SettingsPath;
    std::shared_ptr<TShellOpener> Shell;       // "&Open"
    std::shared_ptr<TFolderChooser> Chooser;   // "&Brows"
};

// The preferences dialog: the snapshot folder, sizes, formats and JPEG quality, the
// conversion's work priority and its preferred sound languages, all in section "settings" of
// the settings file. Nothing is written before "&Ok", except a folder chosen with "&Brows".
// At least one size and one format stay checked; "&Ok" keeps the dialog open while the sound
// languages are not a list of language codes. Main thread only.
class TfrmPreference : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmPreference)
public:
    TfrmPreference(TPreferenceContext context, QWidget* parent = nullptr);

    // The show step: the controls from the settings file.
    void FormShow();
    // FormShow, then shown modally.
    int ShowPreferences();
    // The size shown: 480 by 418, or more where the texts need it (a translation's).
    QSize DefaultSize() const;

    // The selected priority (0 idle, 1 normal, 2 lower, 3 lowest), -1 when none is.
    int PriorityIndex() const;
    void SetPriorityIndex(int index);

    QLineEdit* edtSnapDirectory;
    QPushButton* btnOpen;
    QPushButton* btnBrows;
    QGroupBox* grpSnapshot;
    QCheckBox* ckSmallSize;
    QCheckBox* ckFullSize;
    QCheckBox* ckBmp;
    QCheckBox* ckJpg;
    QSpinBox* spedCmp;
    QSlider* trcCmp;
    QGroupBox* rdGrpPriority;
    QLineEdit* edtAudioLanguage;
    QLabel* lblAudioLanguageHint; // an example, or what is wrong with the text
    QCheckBox* ckCheckUpdates;    // the update check at start, on by default
    QPushButton* btnDefault;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // Handlers, public so tests drive them as a click would.
    void btnOpenClick();
    void btnBrowsClick();
    void btnDefaultClick();
    void btnOkClick();
    void btnCancelClick();

private:
    // A click that would leave both boxes of a pair unchecked checks the clicked box again.
    void KeepOneChecked(QCheckBox* clicked, QCheckBox* other);
    void SetQualityEnabled(bool enabled);
    void ShowAudioLanguageHint(bool wrong);

    TPreferenceContext m_context;
    QButtonGroup* m_priority;
};
