// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QCheckBox;
class TRateModePanel;
class QWidget;
class TIniFile;
class TMessageBoxes;

// The ten drop-down lists of the "Video Options" and "Audio Options" groups.
struct TOptionControls {
    QComboBox* cmbVideoSize = nullptr;    // editable
    QComboBox* cmbVideoEncoder = nullptr; // pick only
    QComboBox* cmbVideoBitRate = nullptr; // editable
    QComboBox* cmbFrameRate = nullptr;    // pick only
    QComboBox* cmbZoom = nullptr;         // pick only, fixed entries
    QComboBox* cmbSamplerate = nullptr;   // editable
    QComboBox* cmbAudioEncoder = nullptr; // pick only
    QComboBox* cmbChannel = nullptr;      // pick only
    QComboBox* cmbAudioBitRate = nullptr; // editable
    QComboBox* cmbVolume = nullptr;       // pick only
    QComboBox* cmbRateMode = nullptr;     // pick only: bit rate, quality, file size
    QLineEdit* edtRateValue = nullptr;    // the quality or the size per file
    QCheckBox* ckSizeForBatch = nullptr;  // file size mode: the size is for the whole batch
};

// Creates the ten lists and the rate control with their captions inside the two groups.
TOptionControls CreateOptionControls(QGroupBox* videoGroup, QGroupBox* audioGroup);

// Where the option panel reads and writes, and how it talks to the user.
struct TOptionPanelContext {
    std::shared_ptr<TMessageBoxes> Messages;
    std::function<QString()> SettingsPath; // the settings file
    std::function<QString()> FormatPath;   // the profile parameter file
    std::function<QString()> CurrentCode;  // code of the profile the panel shows
    QWidget* Parent = nullptr;             // parent of the message boxes
};

// The option panel: fills the ten lists from the current profile's section of the profile
// parameter file, selects the user's values from the settings file, and writes every change
// of the user at once (index key and value key of section "formatInfo" + code). Checks typed
// sizes and rates, filters keys of the editable lists, and restores the profile's defaults.
// Programmatic selections write nothing; only the user's actions and "Default" do.
// Main thread only.
class TOptionPanel : public QObject {
    Q_DECLARE_TR_FUNCTIONS(TOptionPanel)
public:
    TOptionPanel(const TOptionControls& controls, TOptionPanelContext context, QObject* parent = nullptr);

    const TOptionControls& Controls() const { return m_c; }
    TRateModePanel& RateMode() { return *m_rate; }

    // Shows the current profile: its lists, the user's selections, the groups' enabling.
    void LoadProfilePanel();
    // "Default": the profile's own choices, written to the settings file.
    void ResetToProfileDefaults();
    // After a pick: a profile the settings file holds nothing for gets its defaults written,
    // so that converting with it does what its name says without the user pressing Default.
    void SeedNewProfile();
    // Checks (and stores) the typed frame size; false when it is not a frame size. A
    // disabled frame-size list has nothing to check.
    bool CheckFrameSize();

    // Main thread, after the panel stored a change of the user's (or "Default" stored the
    // profile's own values). May read the settings file; must not change the panel.
    std::function<void()> OnChanged;

    // Handlers of the user's actions, public so tests drive them as the user would.
    void cmbVideoSizeSelect();
    void cmbVideoSizeExit();
    void cmbVideoEncoderChange();
    void cmbVideoBitRateChange();
    void cmbFrameRateChange();
    void cmbZoomChange();
    void cmbSamplerateChange();
    void cmbAudioEncoderChange();
    void cmbAudioBitRateChange();
    void cmbChannelChange();
    void cmbVolumeChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TKeyFilter { kfFrameSize, kfNumber };

    QString Section() const;
    TIniFile Settings() const;
    void ShowMessage(const QString& text);
    void ReportError(const std::exception& error);
    bool FilterKey(QComboBox* combo, TKeyFilter filter, const QString& key);

    void FillList(QComboBox* combo, const std::optional<QStringList>& entries);
    void SetVideoGroupEnabled(bool enabled);
    void SetAudioGroupEnabled(bool enabled);
    void ApplyGroupEnabling();
    // Stores a typed or selected rate: "i" + key and "para" + key, or the message.
    void StoreRate(QComboBox* combo, const QString& listKey, bool decimals);
    QString RateMessage(const QComboBox* combo) const;
    void ShowCorrectedFrameSize(const QString& corrected);
    void StorePick(QComboBox* combo, const QString& listKey,
                   const std::function<std::optional<QString>(const QString&)>& map);
    void CopyH264Extras();

    TOptionControls m_c;
    TOptionPanelContext m_context;
    TRateModePanel* m_rate; // child of this panel
    bool m_checkingFrameSize = false; // a message box during the check must not re-enter it
};
