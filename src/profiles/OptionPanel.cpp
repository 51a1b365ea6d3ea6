// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "profiles/OptionPanel.h"

#include "core/IniFile.h"
#include "core/MessageText.h"
#include "platform/AccessibleCombo.h"
#include "platform/Dialogs.h"
#include "profiles/CatalogueDelegate.h"
#include "profiles/OptionRules.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileFile.h"
#include "profiles/RateModePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace pk = profilekeys;

namespace {

// Shared by every label, list and edit in both groups; the video group's rows are 36 pixels apart
// and the audio group's 25.
constexpr int kRowHeight = 22;

// spoken: the name a screen reader reads for the list (and the text inside an editable one),
// which tells the video and the audio group's lists of one caption apart.
QComboBox* MakeList(QWidget* group, const QString& caption, QRect labelRect, QRect listRect,
                    bool editable, const QString& name, const QString& spoken)
{
    auto* label = new QLabel(caption, group);
    label->setGeometry(labelRect);
    auto* combo = new QComboBox(group);
    combo->setObjectName(name);
    combo->setGeometry(listRect);
    combo->setAccessibleName(spoken);
    // The buddy link lets the label's shortcut move focus to the list, and FitToEntries finds a
    // list's label by this link alone.
    label->setBuddy(combo);
    if (editable) {
        combo->setEditable(true);
        combo->lineEdit()->setAccessibleName(spoken);
        // Typed values are checked and stored by the panel; the list itself never grows,
        // and it must not complete a typed value into an entry behind the user's back.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Without a completer, typing the start of an entry leaves the typed text as it is, so
        // StoreRate and CheckFrameSize judge exactly what the user wrote.
        combo->setCompleter(nullptr);
    } else {
        // Only pick-only lists get the drop-down delegate; editable ones keep the default one.
        combo->setItemDelegate(new TDropDownDelegate(combo));
    }
    return combo;
}

// Widens a list to its longest entry, to the left into the room its label leaves: whatever is
// to its right keeps its place. A list wide enough already stays as it is.
void FitToEntries(QComboBox* list)
{
    // The last direct child label whose buddy is this list wins; with none, leftmost below is the
    // list's own left edge, so the list cannot widen at all.
    QLabel* label = nullptr;
    for (QLabel* candidate : list->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (candidate->buddy() == list)
            label = candidate;
    // Measured as a list that fits its contents; left so, it would resize itself on a timer.
    const QComboBox::SizeAdjustPolicy policy = list->sizeAdjustPolicy();
    // Example: under AdjustToContents a list whose longest entry needs 160 pixels reports a size
    // hint width of 160, whatever its current width.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int wanted = list->sizeHint().width();
    list->setSizeAdjustPolicy(policy);
    const QRect box = list->geometry();
    const int leftmost = label ? label->x() + label->sizeHint().width() + 4 : box.left();
    // Example: label at x 10 wanting 80 gives leftmost 94; list 106..239 wanting 160 gives 240 -
    // 160 = 80, min(106, 80) = 80, max(94, 80) = 94.
    const int left = std::max(leftmost, std::min(box.left(), box.right() + 1 - wanted));
    // The right edge stays at box.right(); only the left edge moves, so the example list becomes
    // 146 wide starting at 94.
    list->setGeometry(left, box.top(), box.right() + 1 - left, box.height());
    if (label)
        label->resize(std::max(0, left - 4 - label->x()), label->height());
}

} // namespace

TOptionControls CreateOptionControls(QGroupBox* video, QGroupBox* audio)
{
    // The lists are read by their names, not their entries (Qt keeps the first description
    // made of a widget, so this comes before the lists).
    InstallAccessibleComboNames();
    TOptionControls c;
    // Video group: two columns of label and list, row r at y = 22 + 36r, so row 2 sits at y 94.
    auto left = [](int row) { return QRect(10, 22 + row * 36, 96, kRowHeight); };
    auto leftList = [](int row) { return QRect(106, 22 + row * 36, 134, kRowHeight); };
    auto right = [](int row) { return QRect(256, 22 + row * 36, 104, kRowHeight); };
    auto rightList = [](int row) { return QRect(360, 22 + row * 36, 124, kRowHeight); };
    c.cmbVideoSize = MakeList(video, TOptionPanel::tr("Frame Size:"), left(0), leftList(0), true,
                              QStringLiteral("cmbVideoSize"), TOptionPanel::tr("Frame size"));
    c.cmbVideoEncoder = MakeList(video, TOptionPanel::tr("Encoder:"), left(1), leftList(1), false,
                                 QStringLiteral("cmbVideoEncoder"), TOptionPanel::tr("Video encoder"));
    c.cmbVideoBitRate = MakeList(video, TOptionPanel::tr("BitRate (Kbps):"), left(2), leftList(2), true,
                                 QStringLiteral("cmbVideoBitRate"), TOptionPanel::tr("Video bit rate"));
    c.cmbFrameRate = MakeList(video, TOptionPanel::tr("FrameRate (Fps):"), right(0), rightList(0), false,
                              QStringLiteral("cmbFrameRate"), TOptionPanel::tr("Frame rate"));
    c.cmbZoom = MakeList(video, TOptionPanel::tr("Zoom:"), right(1), rightList(1), false,
                         QStringLiteral("cmbZoom"), TOptionPanel::tr("Zoom"));
    // Fitted to the entries of both sets it shows (translations run long), then given the first.
    c.cmbZoom->addItems(InitialZoomEntries() + LoadedZoomEntries());
    FitToEntries(c.cmbZoom);
    c.cmbZoom->clear();
    c.cmbZoom->addItems(InitialZoomEntries());
    // The rate list takes only 72 of the column's 124 pixels; the rate edit takes the rest.
    c.cmbRateMode = MakeList(video, QCoreApplication::translate("TOptionPanel", "Rate:"), right(2),
                             QRect(rightList(2).x(), rightList(2).y(), 72, kRowHeight), false,
                             QStringLiteral("cmbRateMode"), TOptionPanel::tr("Rate"));
    c.edtRateValue = new QLineEdit(video);
    c.edtRateValue->setObjectName(QStringLiteral("edtRateValue"));
    c.edtRateValue->setAccessibleName(QCoreApplication::translate("TOptionPanel", "Quality or file size"));
    // Starts 4 pixels after the 72-wide rate list: x 360 + 76 = 436, width 124 - 76 = 48.
    c.edtRateValue->setGeometry(rightList(2).x() + 76, rightList(2).y(), rightList(2).width() - 76, kRowHeight);
    c.ckSizeForBatch = new QCheckBox(QCoreApplication::translate("TOptionPanel", "Whole batch"), video);
    c.ckSizeForBatch->setObjectName(QStringLiteral("ckSizeForBatch"));
    // Placed 2 pixels under the rate row: the row's bottom is 94 + 22 - 1 = 115, so the box sits
    // at y 117.
    c.ckSizeForBatch->setGeometry(rightList(2).x(), rightList(2).bottom() + 2, rightList(2).width(), 18);

    // Audio group: one column, row r at y = 20 + 25r.
    auto label = [](int row) { return QRect(8, 20 + row * 25, 104, kRowHeight); };
    auto list = [](int row) { return QRect(112, 20 + row * 25, 133, kRowHeight); };
    c.cmbSamplerate = MakeList(audio, TOptionPanel::tr("SampleRate (Hz):"), label(0), list(0), true,
                               QStringLiteral("cmbSamplerate"), TOptionPanel::tr("Sample rate"));
    c.cmbAudioEncoder = MakeList(audio, TOptionPanel::tr("Encoder:"), label(1), list(1), false,
                                 QStringLiteral("cmbAudioEncoder"), TOptionPanel::tr("Audio encoder"));
    c.cmbChannel = MakeList(audio, TOptionPanel::tr("Channel:"), label(2), list(2), false,
                            QStringLiteral("cmbChannel"), TOptionPanel::tr("Channel"));
    c.cmbAudioBitRate = MakeList(audio, TOptionPanel::tr("BitRate (Kbps):"), label(3), list(3), true,
                                 QStringLiteral("cmbAudioBitRate"), TOptionPanel::tr("Audio bit rate"));
    c.cmbVolume = MakeList(audio, TOptionPanel::tr("Volume:"), label(4), list(4), false,
                           QStringLiteral("cmbVolume"), TOptionPanel::tr("Audio volume"));
    return c;
}

// m_context is declared before m_rate, so it is already built when the rate panel receives its
// fields; the Section lambda is evaluated on each call, so the rate panel always writes to the
// profile currently shown.
TOptionPanel::TOptionPanel(const TOptionControls& controls, TOptionPanelContext context, QObject* parent)
    : QObject(parent)
    , m_c(controls)
    , m_context(std::move(context))
    , m_rate(new TRateModePanel(m_c.cmbRateMode, m_c.edtRateValue, m_c.ckSizeForBatch, m_c.cmbVideoBitRate,
                                {m_context.Messages, m_context.SettingsPath, [this] { return Section(); }, m_context.Parent},
                                this))
{
    // The rate panel has filled its list of modes: it fits them, and the box under it follows.
    FitToEntries(m_c.cmbRateMode);
    // The batch box is optional; when present it follows the rate list's new left edge from
    // FitToEntries.
    if (m_c.ckSizeForBatch)
        m_c.ckSizeForBatch->move(m_c.cmbRateMode->x(), m_c.ckSizeForBatch->y());
    // The user's actions only: a selection made by the program itself writes nothing.
    connect(m_c.cmbVideoSize, &QComboBox::activated, this, &TOptionPanel::cmbVideoSizeSelect);
    connect(m_c.cmbVideoEncoder, &QComboBox::activated, this, &TOptionPanel::cmbVideoEncoderChange);
    connect(m_c.cmbFrameRate, &QComboBox::activated, this, &TOptionPanel::cmbFrameRateChange);
    connect(m_c.cmbZoom, &QComboBox::activated, this, &TOptionPanel::cmbZoomChange);
    connect(m_c.cmbAudioEncoder, &QComboBox::activated, this, &TOptionPanel::cmbAudioEncoderChange);
    connect(m_c.cmbChannel, &QComboBox::activated, this, &TOptionPanel::cmbChannelChange);
    connect(m_c.cmbVolume, &QComboBox::activated, this, &TOptionPanel::cmbVolumeChange);
    // Editable lists store on every keystroke as well as on a selection.
    connect(m_c.cmbVideoBitRate, &QComboBox::activated, this, &TOptionPanel::cmbVideoBitRateChange);
    connect(m_c.cmbVideoBitRate->lineEdit(), &QLineEdit::textEdited, this, &TOptionPanel::cmbVideoBitRateChange);
    connect(m_c.cmbSamplerate, &QComboBox::activated, this, &TOptionPanel::cmbSamplerateChange);
    connect(m_c.cmbSamplerate->lineEdit(), &QLineEdit::textEdited, this, &TOptionPanel::cmbSamplerateChange);
    connect(m_c.cmbAudioBitRate, &QComboBox::activated, this, &TOptionPanel::cmbAudioBitRateChange);
    connect(m_c.cmbAudioBitRate->lineEdit(), &QLineEdit::textEdited, this, &TOptionPanel::cmbAudioBitRateChange);

    // Told after the handlers above (and the rate panel's, connected before) have stored it.
    const auto changed = [this] {
        if (OnChanged)
            OnChanged();
    };
    // The rate-mode list is included here although its own handler lives in the rate panel.
    for (QComboBox* combo : {m_c.cmbVideoSize, m_c.cmbVideoEncoder, m_c.cmbVideoBitRate, m_c.cmbFrameRate, m_c.cmbZoom,
                             m_c.cmbSamplerate, m_c.cmbAudioEncoder, m_c.cmbChannel, m_c.cmbAudioBitRate,
                             m_c.cmbVolume, m_c.cmbRateMode})
        connect(combo, &QComboBox::activated, this, changed);
    for (QComboBox* combo : {m_c.cmbVideoBitRate, m_c.cmbSamplerate, m_c.cmbAudioBitRate})
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, changed);
    // The rate value reports a change only when editing finishes, not on each keystroke.
    connect(m_c.edtRateValue, &QLineEdit::editingFinished, this, changed);
    if (m_c.ckSizeForBatch)
        connect(m_c.ckSizeForBatch, &QCheckBox::clicked, this, changed);

    // The line edits are watched for key presses, which FilterKey may swallow.
    for (QComboBox* combo : {m_c.cmbVideoSize, m_c.cmbVideoBitRate, m_c.cmbSamplerate, m_c.cmbAudioBitRate})
        combo->lineEdit()->installEventFilter(this);
    // The frame-size combo itself is watched for losing focus, which runs the frame-size check.
    m_c.cmbVideoSize->installEventFilter(this);
}

QString TOptionPanel::Section() const
{
    // CurrentCode is read on every call, so after another profile is picked every later write
    // lands in that profile's section.
    return FormatSection(m_context.CurrentCode());
}

TIniFile TOptionPanel::Settings() const
{
    // A fresh TIniFile on the current settings path on each call; nothing is cached between
    // writes.
    return TIniFile(m_context.SettingsPath());
}

void TOptionPanel::ShowMessage(const QString& text)
{
    m_context.Messages->Show(m_context.Parent, text, QApplication::applicationName(), TMsgButtons::mbOK,
                             TMsgIcon::miNone);
}

void TOptionPanel::ReportError(const std::exception& error)
{
    // Shown as the application's exception handler shows an error; the program goes on.
    m_context.Messages->Show(m_context.Parent, ExceptionMessageText(QString::fromUtf8(error.what())),
                             QApplication::applicationName(), TMsgButtons::mbOK, TMsgIcon::miError);
}

void TOptionPanel::FillList(QComboBox* combo, const std::optional<QStringList>& entries)
{
    combo->clear();
    // No entries (nullopt) clears and disables the list; an empty list of entries leaves it
    // enabled but empty.
    if (!entries) {
        combo->setEnabled(false);
        return;
    }
    combo->addItems(*entries);
    combo->setEnabled(true);
}

namespace {

// Selects the entry equal to text, or shows text in the edit field when there is none.
void SelectOrType(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    // Clearing the selection first makes currentIndex -1, so SelectedIndex later reports the shown
    // text as typed, not as an entry.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

// Selects entry index; an index beyond the list selects nothing.
void SelectIndex(QComboBox* combo, int index)
{
    // Example: index 5 on a three-entry list, or any negative index, leaves nothing selected.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// The selected entry of a list, -1 for a typed value that is not the selected entry.
int SelectedIndex(const QComboBox* combo)
{
    const int index = combo->currentIndex();
    // Typing in an editable list keeps its current index, so the text is compared with that entry:
    // "700" typed over a selected "768" gives -1.
    if (index < 0 || combo->currentText() != combo->itemText(index))
        return -1;
    return index;
}

} // namespace

void TOptionPanel::LoadProfilePanel()
{
    // The profile file is read once here and serves all nine lists.
    const TProfileFile profile(m_context.FormatPath(), m_context.CurrentCode());
    FillList(m_c.cmbVideoSize, profile.Choices(pk::kVideoSize));
    FillList(m_c.cmbVideoBitRate, profile.Choices(pk::kVideoBitRate));
    FillList(m_c.cmbFrameRate, profile.Choices(pk::kFrameRate));
    FillList(m_c.cmbVideoEncoder, profile.Choices(pk::kVideoEncoder));
    FillList(m_c.cmbAudioBitRate, profile.Choices(pk::kAudioBitRate));
    FillList(m_c.cmbSamplerate, profile.Choices(pk::kSampleRate));
    FillList(m_c.cmbAudioEncoder, profile.Choices(pk::kAudioEncoder));
    FillList(m_c.cmbChannel, profile.Choices(pk::kChannel));
    FillList(m_c.cmbVolume, profile.Choices(pk::kVolume));

    // A profile the user never adjusted shows the choices a conversion with it would use:
    // its own defaults (showing writes nothing to the settings).
    const TProfileValues values = ConversionValues(Settings(), m_context.FormatPath(), m_context.CurrentCode());
    const QString zoom = values.Value(pk::kParaZoom, kDefaultZoom);
    // A zoom of pk::kNull or an empty string disables the zoom list and keeps whatever entries it
    // had.
    if (zoom != pk::kNull && !zoom.isEmpty()) {
        m_c.cmbZoom->clear();
        // The captions set at creation are replaced by the loaded set before the stored zoom is
        // selected.
        m_c.cmbZoom->addItems(LoadedZoomEntries());
        SelectIndex(m_c.cmbZoom, ZoomIndex(zoom));
        m_c.cmbZoom->setEnabled(true);
    } else {
        m_c.cmbZoom->setEnabled(false);
    }

    // The literal fallbacks apply only when the values hold no such key.
    SelectOrType(m_c.cmbVideoSize, values.Value(pk::ValueKey(pk::kVideoSize), QStringLiteral("320x240")));
    SelectOrType(m_c.cmbVideoBitRate, values.Value(pk::ValueKey(pk::kVideoBitRate), QStringLiteral("768")));
    SelectOrType(m_c.cmbSamplerate, values.Value(pk::ValueKey(pk::kSampleRate), QStringLiteral("44100")));
    SelectOrType(m_c.cmbAudioBitRate, values.Value(pk::ValueKey(pk::kAudioBitRate), QStringLiteral("96")));
    // The pick-only lists are restored by stored index, which SelectIndex bounds to the list's
    // size.
    SelectIndex(m_c.cmbFrameRate, values.Integer(pk::IndexKey(pk::kFrameRate), 0));
    SelectIndex(m_c.cmbVideoEncoder, values.Integer(pk::IndexKey(pk::kVideoEncoder), 0));
    SelectIndex(m_c.cmbChannel, values.Integer(pk::IndexKey(pk::kChannel), 0));
    SelectIndex(m_c.cmbVolume, values.Integer(pk::IndexKey(pk::kVolume), 0));
    SelectIndex(m_c.cmbAudioEncoder, values.Integer(pk::IndexKey(pk::kAudioEncoder), 0));

    for (QComboBox* combo : {m_c.cmbVideoSize, m_c.cmbVideoEncoder, m_c.cmbVideoBitRate, m_c.cmbFrameRate,
                             m_c.cmbZoom, m_c.cmbSamplerate, m_c.cmbAudioEncoder, m_c.cmbChannel,
                             m_c.cmbAudioBitRate, m_c.cmbVolume})
        combo->setMaxVisibleItems(std::max(1, combo->count()));

    // The rate panel loads after the video bit rate list it shares has been filled and selected.
    m_rate->Load(values);
    // Runs last because FillList and the zoom branch enabled or disabled single lists; this then
    // sets each whole group.
    ApplyGroupEnabling();
}

void TOptionPanel::ApplyGroupEnabling()
{
    // A group is enabled exactly when its encoder list has entries, which overrides a single
    // list's own enabling from FillList or the zoom branch.
    SetVideoGroupEnabled(m_c.cmbVideoEncoder->count() > 0);
    m_rate->ApplyEnabling(m_c.cmbVideoEncoder->count() > 0);
    SetAudioGroupEnabled(m_c.cmbAudioEncoder->count() > 0);
}

void TOptionPanel::SetVideoGroupEnabled(bool enabled)
{
    // A disabled list draws its text in the palette's grey, an enabled one in black.
    for (QComboBox* combo : {m_c.cmbVideoSize, m_c.cmbVideoEncoder, m_c.cmbVideoBitRate, m_c.cmbFrameRate, m_c.cmbZoom})
        combo->setEnabled(enabled);
}

void TOptionPanel::SetAudioGroupEnabled(bool enabled)
{
    for (QComboBox* combo : {m_c.cmbSamplerate, m_c.cmbAudioEncoder, m_c.cmbChannel, m_c.cmbAudioBitRate, m_c.cmbVolume})
        combo->setEnabled(enabled);
}

void TOptionPanel::ResetToProfileDefaults()
{
    // Only the four editable lists are refilled; the pick-only lists keep their entries and only
    // have their selection reset.
    const TProfileFile profile(m_context.FormatPath(), m_context.CurrentCode());
    FillList(m_c.cmbVideoSize, profile.Choices(pk::kVideoSize));
    FillList(m_c.cmbVideoBitRate, profile.Choices(pk::kVideoBitRate));
    FillList(m_c.cmbAudioBitRate, profile.Choices(pk::kAudioBitRate));
    FillList(m_c.cmbSamplerate, profile.Choices(pk::kSampleRate));
    // Refilling enables a list; the groups keep the enabling their encoders decide.
    ApplyGroupEnabling();

    // The key strings are held by reference, so each pair reads the profilekeys constant directly.
    const std::pair<QComboBox*, const QString&> lists[] = {
        {m_c.cmbVideoSize, pk::kVideoSize},       {m_c.cmbVideoBitRate, pk::kVideoBitRate},
        {m_c.cmbFrameRate, pk::kFrameRate},       {m_c.cmbVideoEncoder, pk::kVideoEncoder},
        {m_c.cmbAudioBitRate, pk::kAudioBitRate}, {m_c.cmbSamplerate, pk::kSampleRate},
        {m_c.cmbChannel, pk::kChannel},           {m_c.cmbVolume, pk::kVolume},
        {m_c.cmbAudioEncoder, pk::kAudioEncoder},
    };
    for (const auto& [combo, key] : lists)
        SelectIndex(combo, profile.DefaultIndex(key));
    // The zoom selection comes from kDefaultZoom, not from the profile file.
    SelectIndex(m_c.cmbZoom, ZoomIndex(kDefaultZoom));

    // The values themselves are written by the same rule the batch uses to seed a profile;
    // what could not be stored is told here, and the list shows what the user must fix.
    TIniFile settings = Settings();
    // WriteProfileDefaults writes the settings first; each issue it returns only adjusts the panel
    // or informs the user.
    for (const TDefaultIssue& issue : WriteProfileDefaults(settings, m_context.FormatPath(), m_context.CurrentCode())) {
        switch (issue.Kind) {
        case TDefaultIssueKind::dkFrameSizeInvalid:
            ShowMessage(tr("Frame Size is not a valid value!"));
            // The list then shows its second entry; a list with one entry or none keeps the
            // selection made above.
            if (m_c.cmbVideoSize->count() > 1)
                m_c.cmbVideoSize->setCurrentIndex(1);
            break;
        case TDefaultIssueKind::dkFrameSizeCorrected:
            ShowCorrectedFrameSize(issue.Text);
            break;
        case TDefaultIssueKind::dkRateInvalid: {
            // Any list key other than the two bit rates is taken to be the sample rate.
            QComboBox* combo = issue.ListKey == pk::kVideoBitRate ? m_c.cmbVideoBitRate
                : issue.ListKey == pk::kAudioBitRate               ? m_c.cmbAudioBitRate
                                                                   : m_c.cmbSamplerate;
            ShowMessage(RateMessage(combo));
            if (combo->count() > 1)
                combo->setCurrentIndex(1);
            break;
        }
        case TDefaultIssueKind::dkConversion:
            // Wrapped in TConversionError, the text is shown as "'text' is not a valid integer
            // value".
            ReportError(TConversionError(issue.Text));
            break;
        }
    }
    // Called after the settings were written, so the rate panel resets on top of the stored
    // defaults.
    m_rate->ResetToBitRate();
    // Fires once after all writes and messages, not per list.
    if (OnChanged)
        OnChanged();
}

void TOptionPanel::SeedNewProfile()
{
    // Only a profile with no section at all is seeded; a section holding even one key is left as
    // it is.
    if (!Settings().SectionExists(Section()))
        ResetToProfileDefaults();
}

bool TOptionPanel::CheckFrameSize()
{
    QComboBox* combo = m_c.cmbVideoSize;
    // The guard stops a nested check: a message box shown below takes focus from the list, whose
    // focus-out runs this check again.
    if (!combo->isEnabled() || m_checkingFrameSize)
        return true;
    m_checkingFrameSize = true;
    const QString text = combo->currentText();
    const TFrameSizeCheck check = CheckFrameSizeText(text);
    bool valid = true;
    switch (check.Verdict) {
    // A size equal to the source writes nothing and counts as valid.
    case TFrameSizeVerdict::fvAsSource:
        break;
    // An invalid size writes nothing; the list falls back to its second entry when it has one.
    case TFrameSizeVerdict::fvInvalid:
        ShowMessage(tr("Frame Size is not a valid value!"));
        if (combo->count() > 1)
            combo->setCurrentIndex(1);
        valid = false;
        break;
    case TFrameSizeVerdict::fvCorrected:
        // The corrected value replaces the typed one in the edit field, and is then stored as a
        // valid size.
        ShowCorrectedFrameSize(check.Corrected);
        [[fallthrough]];
    case TFrameSizeVerdict::fvValid: {
        // The index is searched with the text as typed; example: "641x480" is no entry, -1 becomes
        // index 0, while the value written is the edit's current "640x480".
        const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        TIniFile settings = Settings();
        settings.WriteInteger(Section(), pk::IndexKey(pk::kVideoSize), std::max(index, 0));
        settings.WriteString(Section(), pk::ValueKey(pk::kVideoSize), combo->currentText());
        break;
    }
    }
    // Cleared on the single exit path, after every message box has closed.
    m_checkingFrameSize = false;
    return valid;
}

void TOptionPanel::ShowCorrectedFrameSize(const QString& corrected)
{
    m_context.Messages->Show(m_context.Parent,
                             tr("Frame Size must be a multiple of 2.\nThe correct value:") + corrected,
                             tr("Input Error!"), TMsgButtons::mbOK, TMsgIcon::miNone);
    // Clearing the selection first keeps the corrected text from being read as the previously
    // selected entry.
    m_c.cmbVideoSize->setCurrentIndex(-1);
    m_c.cmbVideoSize->setEditText(corrected);
}

QString TOptionPanel::RateMessage(const QComboBox* combo) const
{
    // Any list other than video bit rate and sample rate gets the audio bit rate message.
    if (combo == m_c.cmbVideoBitRate)
        return tr("Video BitRate is not a valid value!");
    if (combo == m_c.cmbSamplerate)
        return tr("Audio SampleRate is not a valid value!");
    return tr("Audio BitRate is not a valid value!");
}

void TOptionPanel::cmbVideoSizeSelect()
{
    const int index = m_c.cmbVideoSize->currentIndex();
    // Programmatic clearing to -1 writes nothing.
    if (index < 0)
        return;
    TIniFile settings = Settings();
    settings.WriteInteger(Section(), pk::IndexKey(pk::kVideoSize), index);
    // Stores the entry's text, not anything typed into the edit field.
    settings.WriteString(Section(), pk::ValueKey(pk::kVideoSize), m_c.cmbVideoSize->itemText(index));
}

void TOptionPanel::cmbVideoSizeExit()
{
    // The verdict is discarded; the check's own message and storing are what matter on leaving the
    // list.
    CheckFrameSize();
}

void TOptionPanel::StorePick(QComboBox* combo, const QString& listKey,
                             const std::function<std::optional<QString>(const QString&)>& map)
{
    const int index = combo->currentIndex();
    if (index < 0)
        return; // no selected entry: nothing to store
    TIniFile settings = Settings();
    // The index is written before mapping, so it stays stored even when map throws or finds no
    // value.
    settings.WriteInteger(Section(), pk::IndexKey(listKey), index);
    try {
        // A nullopt from map leaves the previous value key as it was; TConversionError from map
        // (MapVolume via ToInteger) is reported instead of propagating.
        if (const auto value = map(combo->itemText(index)))
            settings.WriteString(Section(), pk::ValueKey(listKey), *value);
    } catch (const TConversionError& error) {
        ReportError(error);
    }
}

void TOptionPanel::cmbVideoEncoderChange()
{
    StorePick(m_c.cmbVideoEncoder, pk::kVideoEncoder, MapVideoEncoder);
    // The rate panel is told after the encoder pick is stored.
    m_rate->VideoEncoderChanged();
    const int index = m_c.cmbVideoEncoder->currentIndex();
    // The entry is mapped again to decide on the H.264 extras; an unmapped entry gives nullopt and
    // never matches.
    if (index >= 0 && MapVideoEncoder(m_c.cmbVideoEncoder->itemText(index)) == kH264EncoderName) {
        try {
            // An error from copying is reported, after the encoder pick above is already stored.
            CopyH264Extras();
        } catch (const TConversionError& error) {
            ReportError(error);
        }
    }
}

void TOptionPanel::CopyH264Extras()
{
    // The values taken before a malformed one stay stored, as they would key by key.
    TProfileValues extras(m_context.CurrentCode());
    TIniFile settings = Settings();
    try {
        ::CopyH264Extras(extras, TProfileFile(m_context.FormatPath(), m_context.CurrentCode()));
    } catch (...) {
        // On a throw, the extras gathered so far are written before the error goes on to the
        // caller.
        extras.WriteTo(settings);
        throw;
    }
    extras.WriteTo(settings);
}

void TOptionPanel::StoreRate(QComboBox* combo, const QString& listKey, bool decimals)
{
    const QString text = combo->currentText();
    // Accepted: a whole number within int, a decimal such as "12.5" or "1e3" only when decimals is
    // set, or exactly pk::kAsSource.
    const bool accepted = IsWholeNumber(text) || (decimals && IsDecimalNumber(text)) || text == pk::kAsSource;
    if (!accepted) {
        // A rejected text writes nothing; runs on each keystroke, so an emptied field also shows
        // the message.
        ShowMessage(RateMessage(combo));
        if (combo->count() > 1)
            combo->setCurrentIndex(1);
        return;
    }
    TIniFile settings = Settings();
    // A typed value that is not the selected entry stores index -1 with its text.
    settings.WriteInteger(Section(), pk::IndexKey(listKey), SelectedIndex(combo));
    settings.WriteString(Section(), pk::ValueKey(listKey), text);
}

void TOptionPanel::cmbVideoBitRateChange()
{
    StoreRate(m_c.cmbVideoBitRate, pk::kVideoBitRate, false);
}

void TOptionPanel::cmbSamplerateChange()
{
    StoreRate(m_c.cmbSamplerate, pk::kSampleRate, false);
}

void TOptionPanel::cmbAudioBitRateChange()
{
    // Only the audio bit rate accepts decimals.
    StoreRate(m_c.cmbAudioBitRate, pk::kAudioBitRate, true);
}

void TOptionPanel::cmbFrameRateChange()
{
    // The identity map stores the frame rate entry's text unchanged as the value.
    StorePick(m_c.cmbFrameRate, pk::kFrameRate, [](const QString& entry) { return std::optional<QString>(entry); });
}

void TOptionPanel::cmbZoomChange()
{
    // Only the value key is written for zoom; index -1 or any index past 2 writes nothing.
    if (const auto value = ZoomValue(m_c.cmbZoom->currentIndex()))
        Settings().WriteString(Section(), pk::kParaZoom, *value);
}

void TOptionPanel::cmbAudioEncoderChange()
{
    StorePick(m_c.cmbAudioEncoder, pk::kAudioEncoder, MapAudioEncoder);
}

void TOptionPanel::cmbChannelChange()
{
    StorePick(m_c.cmbChannel, pk::kChannel, MapChannel);
}

void TOptionPanel::cmbVolumeChange()
{
    StorePick(m_c.cmbVolume, pk::kVolume, MapVolume);
}

bool TOptionPanel::FilterKey(QComboBox* combo, TKeyFilter filter, const QString& key)
{
    // eventFilter passes only non-empty text, so front() has a character.
    const QChar c = key.front();
    const bool digit = c >= u'0' && c <= u'9';
    if (c == u'\b' || digit)
        return false;
    if (filter == TKeyFilter::kfFrameSize) {
        const QString text = combo->currentText();
        // Any key passes while the field is empty, and 'x' passes once: "640" then 'x' passes,
        // "640x" then 'x' beeps. The text is read before the key applies.
        if (text.isEmpty() || (c == u'x' && !text.contains(u'x')))
            return false;
        QApplication::beep();
        return true;
    }
    // Number lists refuse every other printable key, '.' included, with a message and a beep.
    ShowMessage(tr("Please enter numerical."));
    QApplication::beep();
    return true;
}

bool TOptionPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == m_c.cmbVideoSize) {
        // Opening the list's own drop-down is not leaving the control.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            cmbVideoSizeExit();
        // Returned false so the list still handles its own focus loss.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Printable characters and backspace are filtered; moving keys and shortcuts are not.
    const QString text = key->text();
    // Keys with Ctrl or Alt, and control characters other than backspace (Enter, Tab, Escape),
    // reach the edit unfiltered.
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        || (text.front() < u' ' && text.front() != u'\b'))
        return false;
    if (watched == m_c.cmbVideoSize->lineEdit())
        return FilterKey(m_c.cmbVideoSize, TKeyFilter::kfFrameSize, text);
    for (QComboBox* combo : {m_c.cmbVideoBitRate, m_c.cmbSamplerate, m_c.cmbAudioBitRate})
        if (watched == combo->lineEdit())
            return FilterKey(combo, TKeyFilter::kfNumber, text);
    return false;
}
