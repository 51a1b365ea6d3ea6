// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "profiles/RateModes.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;
class TMessageBoxes;
class TProfileValues;

// The rate control of a video profile in the option panel: a list of the three modes ("Bit
// rate", "Quality", "File size") and a field for the quality or the size per file, with, in the
// file size mode, a check box that makes the size one for the whole batch (a disc). Stores the
// user's changes at once in the profile's section ("paraRateMode", "paraQuality",
// "paraTargetSize", "paraSizeForBatch"); the bit rate list is used only in the bit rate mode.
// Main thread only.
class TRateModePanel : public QObject {
public:
    struct TContext {
        std::shared_ptr<TMessageBoxes> Messages;
        std::function<QString()> SettingsPath;
        std::function<QString()> Section; // "formatInfo" + the current profile's code
        QWidget* Parent = nullptr;
    };

    // modes, value and forBatch are the panel's own; bitRate is the option panel's bit rate list.
    TRateModePanel(QComboBox* modes, QLineEdit* value, QCheckBox* forBatch, QComboBox* bitRate, TContext context,
                   QObject* parent = nullptr);

    // Shows the profile's values (programmatic: writes nothing).
    void Load(const TProfileValues& values);
    // Enables the controls for a video profile (video true) by the mode shown.
    void ApplyEnabling(bool video);
    // Back to the bit rate mode ("Default"), written to the settings file.
    void ResetToBitRate();
    TRateMode Mode() const;

    // Handlers of the user's actions, public so tests drive them as the user would.
    void cmbRateModeChange();
    void edtRateValueExit();
    void ckSizeForBatchClick();
    // The video encoder changed: a quality is shown on the new encoder's scale.
    void VideoEncoderChanged();

private:
    QString StoredValue(TRateMode mode) const;
    void ShowValue();
    QString Encoder() const;

    QComboBox* m_modes;
    QLineEdit* m_value;
    QCheckBox* m_forBatch;
    QComboBox* m_bitRate;
    TContext m_context;
    bool m_video = false;
    QString m_loadedEncoder; // of the values Load showed
};
