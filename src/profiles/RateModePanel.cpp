// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "profiles/RateModePanel.h"

#include "core/IniFile.h"
#include "platform/Dialogs.h"
#include "profiles/ProfileValues.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Used when no target size is stored, or when the stored text is not one that ParseSizeText
// accepts.
const QString kDefaultSize = QStringLiteral("25M");

} // namespace

TRateModePanel::TRateModePanel(QComboBox* modes, QLineEdit* value, QCheckBox* forBatch, QComboBox* bitRate,
                               TContext context, QObject* parent)
    : QObject(parent)
    , m_modes(modes)
    , m_value(value)
    , m_forBatch(forBatch)
    , m_bitRate(bitRate)
    , m_context(std::move(context))
{
    m_modes->clear();
    // The order of these items must follow TRateMode, because Mode casts the current index
    // directly to it.
    m_modes->addItems({QCoreApplication::translate("TRateModePanel", "Bit rate"),
                       QCoreApplication::translate("TRateModePanel", "Quality"),
                       QCoreApplication::translate("TRateModePanel", "File size")});
    m_modes->setCurrentIndex(0);
    // QComboBox::activated fires only on a user choice, so the setCurrentIndex calls in Load and
    // ResetToBitRate write nothing through this slot.
    connect(m_modes, &QComboBox::activated, this, &TRateModePanel::cmbRateModeChange);
    connect(m_value, &QLineEdit::editingFinished, this, &TRateModePanel::edtRateValueExit);
    m_forBatch->setToolTip(QCoreApplication::translate("TRateModePanel", "The size is for all checked files together (one disc): "
                                                                         "it is shared among them by their length"));
    // The checkbox stays hidden until ApplyEnabling finds the file size mode.
    m_forBatch->hide();
    connect(m_forBatch, &QCheckBox::clicked, this, &TRateModePanel::ckSizeForBatchClick);
}

TRateMode TRateModePanel::Mode() const
{
    // An index of -1, from an empty list, is read as the bit rate mode.
    return static_cast<TRateMode>(std::max(0, m_modes->currentIndex()));
}

QString TRateModePanel::Encoder() const
{
    // A profile the user never adjusted converts with the encoder its defaults name.
    return TIniFile(m_context.SettingsPath()).ReadString(m_context.Section(), QStringLiteral("paraVideoEncoder"), m_loadedEncoder);
}

QString TRateModePanel::StoredValue(TRateMode mode) const
{
    const TIniFile settings(m_context.SettingsPath());
    if (mode == TRateMode::rmFileSize) {
        const QString size = settings.ReadString(m_context.Section(), kParaTargetSize, kDefaultSize);
        // A stored size that does not parse gives the default, so the field never shows unusable
        // text.
        return ParseSizeText(size) ? size : kDefaultSize;
    }
    const TQualityScale scale = QualityScaleOf(Encoder());
    bool ok = false;
    const int quality = settings.ReadString(m_context.Section(), kParaQuality, QString()).toInt(&ok);
    // A stored quality outside the encoder's scale, or one that is not a number, gives the scale's
    // default. For example, "abc" fails toInt and shows the default.
    return QString::number(ok && quality >= scale.Low && quality <= scale.High ? quality : scale.Default);
}

void TRateModePanel::ShowValue()
{
    const TRateMode mode = Mode();
    if (mode == TRateMode::rmBitRate) {
        // In bit rate mode the field is emptied, because the rate is taken from the bit rate list
        // instead.
        m_value->clear();
        m_value->setToolTip(QString());
        return;
    }
    m_value->setText(StoredValue(mode));
    if (mode == TRateMode::rmFileSize) {
        m_value->setToolTip(m_forBatch->isChecked()
                                ? QCoreApplication::translate("TRateModePanel", "Size of all output files together, such as 700M or 4.7G")
                                : QCoreApplication::translate("TRateModePanel", "Size of each output file, such as 25 (MB), 700M, 4.7G or 1.5GiB"));
    } else {
        const TQualityScale scale = QualityScaleOf(Encoder());
        m_value->setToolTip(QCoreApplication::translate("TRateModePanel", "Quality from %1 (best) to %2 (smallest); %3 is the encoder's usual")
                                .arg(scale.Low)
                                .arg(scale.High)
                                .arg(scale.Default));
    }
}

void TRateModePanel::Load(const TProfileValues& values)
{
    // The encoder must be set before ShowValue runs, because the quality scale depends on it.
    m_loadedEncoder = values.Value(QStringLiteral("paraVideoEncoder"), QString());
    m_modes->setCurrentIndex(static_cast<int>(RateModeFromText(values.Value(kParaRateMode, QString()))));
    // setCurrentIndex does not emit activated, so loading writes nothing back.
    m_forBatch->setChecked(SizeIsForBatch(values));
    ShowValue();
}

void TRateModePanel::ApplyEnabling(bool video)
{
    // The flag is kept so that later mode changes can re-enable controls without being told about
    // video again.
    m_video = video;
    const TRateMode mode = Mode();
    m_modes->setEnabled(video);
    m_value->setEnabled(video && mode != TRateMode::rmBitRate);
    m_forBatch->setVisible(mode == TRateMode::rmFileSize);
    m_forBatch->setEnabled(video && mode == TRateMode::rmFileSize);
    // Other modes disable the bit rate list. In bit rate mode without video, its enabling is left
    // as it was.
    if (mode != TRateMode::rmBitRate)
        m_bitRate->setEnabled(false);
    else if (video)
        m_bitRate->setEnabled(true);
}

void TRateModePanel::ResetToBitRate()
{
    m_modes->setCurrentIndex(0);
    // Only a profile that left the bit rate mode has anything to write back.
    TIniFile settings(m_context.SettingsPath());
    if (RateModeFromText(settings.ReadString(m_context.Section(), kParaRateMode, QString())) != TRateMode::rmBitRate)
        settings.WriteString(m_context.Section(), kParaRateMode, RateModeText(TRateMode::rmBitRate));
    ShowValue();
    ApplyEnabling(m_video);
}

void TRateModePanel::cmbRateModeChange()
{
    TIniFile settings(m_context.SettingsPath());
    const TRateMode mode = Mode();
    settings.WriteString(m_context.Section(), kParaRateMode, RateModeText(mode));
    // ShowValue must run before the writes below, because the text written is the stored value or
    // the default it put in the field.
    ShowValue();
    // What is shown is what converts: a mode taken without typing keeps the value it shows.
    if (mode == TRateMode::rmQuality)
        settings.WriteString(m_context.Section(), kParaQuality, m_value->text());
    else if (mode == TRateMode::rmFileSize)
        settings.WriteString(m_context.Section(), kParaTargetSize, m_value->text());
    ApplyEnabling(m_video);
}

void TRateModePanel::edtRateValueExit()
{
    const TRateMode mode = Mode();
    // The text is trimmed, so blanks typed around a value do not make it fail. In bit rate mode
    // nothing is checked or written.
    const QString text = m_value->text().trimmed();
    TIniFile settings(m_context.SettingsPath());
    QString error;
    if (mode == TRateMode::rmFileSize) {
        if (ParseSizeText(text))
            settings.WriteString(m_context.Section(), kParaTargetSize, text);
        else
            error = QCoreApplication::translate("TRateModePanel", "'%1' is not a file size. Type megabytes (25) or a size with its unit (700M, 4.7G, 1.5GiB).").arg(text);
    } else if (mode == TRateMode::rmQuality) {
        const TQualityScale scale = QualityScaleOf(Encoder());
        bool ok = false;
        const int quality = text.toInt(&ok);
        // For example, a quality of "abc", or one above the scale's High, shows the message and
        // writes nothing.
        if (ok && quality >= scale.Low && quality <= scale.High)
            settings.WriteString(m_context.Section(), kParaQuality, QString::number(quality));
        else
            error = QCoreApplication::translate("TRateModePanel", "The quality must be a whole number from %1 to %2.").arg(scale.Low).arg(scale.High);
    }
    if (error.isEmpty())
        return;
    m_context.Messages->Show(m_context.Parent, error, QApplication::applicationName(), TMsgButtons::mbOK,
                             TMsgIcon::miNone);
    // The field is reset to the stored value or its default, discarding the rejected text.
    ShowValue();
}

void TRateModePanel::ckSizeForBatchClick()
{
    TIniFile settings(m_context.SettingsPath());
    settings.WriteString(m_context.Section(), kParaSizeForBatch,
                         m_forBatch->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    // The tooltip depends on the checkbox, so it is refreshed after each click.
    ShowValue();
}

void TRateModePanel::VideoEncoderChanged()
{
    // Only the quality scale depends on the encoder. Encoder reads it from the settings file, so
    // this should be called after the new encoder has been stored.
    if (Mode() == TRateMode::rmQuality)
        ShowValue();
}
