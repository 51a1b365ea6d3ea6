// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "prefs/frmDirectory.h"
#include "prefs/frmPreference.h"
#include "support/ChooserScript.h"
#include "support/FakePlatform.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder that serves both as HOME and as the home of the settings
// file, along with fake platform services and one dialog built from them. Tests call FormShow
// several times on that same dialog to check that each showing reads the file again.
class PreferenceTest : public ::testing::Test {
protected:
    // The folder is removed with the fixture, so every test starts with no settings file at all.
    QTemporaryDir dir;
    // This is read when the fixture is constructed, before SetUp replaces HOME, so TearDown can
    // put the caller's value back.
    QByteArray oldHome = qgetenv("HOME");
    // Supplies the message and shell services; the fake shell records in Folders every folder it
    // was asked to open.
    TFakePlatform fakes;
    std::shared_ptr<TFolderChooser> chooser;
    std::unique_ptr<TfrmPreference> dialog;

    void SetUp() override
    {
        // HOME points into the temporary folder, so the default snapshot folder the tests expect,
        // dir.path() + "/videoconverter", lands inside it.
        qputenv("HOME", dir.path().toLocal8Bit());
        TDirectoryContext context;
        context.Messages = fakes.Messages;
        context.MountTable = dir.filePath("mounts"); // none: nothing is an optical disc
        // The fixture keeps its own reference to the chooser so that AnswerChooser can script it
        // while the dialog uses the same object.
        chooser = std::make_shared<TFolderChooser>(context);
        TPreferenceContext prefs;
        // The dialog receives a callable rather than a string; it captures this, so it always
        // yields the fixture's own settings path.
        prefs.SettingsPath = [this] { return SettingsPath(); };
        prefs.Shell = fakes.Shell;
        prefs.Chooser = chooser;
        // The dialog is built once per test, and the context is moved into it.
        dialog = std::make_unique<TfrmPreference>(std::move(prefs));
    }
    // HOME is restored so that later tests in the same process see the caller's environment.
    void TearDown() override { qputenv("HOME", oldHome); }

    // Every read and write in these tests goes through this one file in the temporary folder.
    QString SettingsPath() const { return dir.filePath("quobomovflvconverter.ini"); }
    // Returns a new TIniFile over the settings path on each call, so a test never holds one object
    // across dialog actions.
    TIniFile Ini() const { return TIniFile(SettingsPath()); }
    QByteArray Bytes() const
    {
        QFile file(SettingsPath());
        // An unopenable file, such as one not yet written, reads as an empty array; tests compare
        // these bytes to prove an action left the file untouched.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(PreferenceTest, FirstShowUsesTheDefaults)
{
    dialog->FormShow();
    EXPECT_EQ(dialog->size(), QSize(480, 418));
    EXPECT_EQ(dialog->windowTitle(), "Preference");
    EXPECT_EQ(dialog->edtSnapDirectory->text(), dir.path() + "/videoconverter");
    for (QCheckBox* box : {dialog->ckFullSize, dialog->ckSmallSize, dialog->ckBmp, dialog->ckJpg})
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    // The first-show quality is 30, whereas btnDefault gives 20 (see
    // DefaultThenCancelWritesNothing).
    EXPECT_EQ(dialog->spedCmp->value(), 30);
    EXPECT_EQ(dialog->trcCmp->value(), 30);
    EXPECT_EQ(dialog->PriorityIndex(), 1);
    EXPECT_TRUE(dialog->ckCheckUpdates->isChecked());
    // Showing the dialog only reads; it must not create the settings file.
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(PreferenceTest, UpdateCheckSettingIsStoredAndShown)
{
    dialog->FormShow();
    dialog->ckCheckUpdates->click();
    dialog->btnOk->click();
    // The fallback of -1 makes a missing key fail the check, so only a written 0 passes.
    EXPECT_EQ(Ini().ReadInteger("settings", "CheckUpdates", -1), 0);
    // The second showing reads the stored 0 back into the box.
    dialog->FormShow();
    EXPECT_FALSE(dialog->ckCheckUpdates->isChecked());
    // Default turns the box back on, and the following Ok stores 1.
    dialog->btnDefault->click();
    EXPECT_TRUE(dialog->ckCheckUpdates->isChecked());
    dialog->btnOk->click();
    EXPECT_EQ(Ini().ReadInteger("settings", "CheckUpdates", -1), 1);
}

TEST_F(PreferenceTest, QualityControlsFollowJpg)
{
    // Only snapJpg is stored; every other value comes from the defaults.
    Ini().WriteInteger("settings", "snapJpg", 0);
    dialog->FormShow();
    EXPECT_FALSE(dialog->ckJpg->isChecked());
    EXPECT_FALSE(dialog->spedCmp->isEnabled());
    EXPECT_FALSE(dialog->trcCmp->isEnabled());
    dialog->ckJpg->click();
    EXPECT_TRUE(dialog->ckJpg->isChecked());
    EXPECT_TRUE(dialog->spedCmp->isEnabled());
    EXPECT_TRUE(dialog->trcCmp->isEnabled());
    dialog->ckJpg->click(); // BMP is still checked, so JPG may go
    EXPECT_FALSE(dialog->ckJpg->isChecked());
    EXPECT_FALSE(dialog->trcCmp->isEnabled());

    // A stored 0 shows unchecked even after a showing that left the box checked.
    dialog->ckJpg->click();
    // FormShow reads the file again and overrides the state the earlier click left behind.
    dialog->FormShow();
    EXPECT_FALSE(dialog->ckJpg->isChecked());

    // The two quality controls move together within 1..100.
    dialog->trcCmp->setValue(77);
    EXPECT_EQ(dialog->spedCmp->value(), 77);
    dialog->spedCmp->setValue(5);
    EXPECT_EQ(dialog->trcCmp->value(), 5);
    // 300 lies outside the 1..100 range, so the spin box clamps it to 100, and the slider follows
    // the clamped value.
    dialog->spedCmp->setValue(300);
    EXPECT_EQ(dialog->trcCmp->value(), 100);
}

TEST_F(PreferenceTest, PairsKeepOneBoxChecked)
{
    dialog->FormShow();
    // Each pair is listed in both orders, so every box is tried as the clicked one.
    const std::pair<QCheckBox*, QCheckBox*> pairs[] = {
        {dialog->ckFullSize, dialog->ckSmallSize}, {dialog->ckSmallSize, dialog->ckFullSize},
        {dialog->ckBmp, dialog->ckJpg}, {dialog->ckJpg, dialog->ckBmp}};
    for (const auto& [clicked, other] : pairs) {
        SCOPED_TRACE(clicked->text().toStdString());
        // The starting state is arranged directly; only the click below goes through the pairing
        // rule.
        clicked->setChecked(true);
        other->setChecked(false);
        clicked->click(); // would leave both unchecked
        EXPECT_TRUE(clicked->isChecked());
        other->setChecked(true);
        clicked->click(); // the other one stays
        EXPECT_FALSE(clicked->isChecked());
    }
}

// A file with both of a pair off shows the full size and BMP on, and Ok stores them.
TEST_F(PreferenceTest, StoredPairsBothOffShowFullSizeAndBmp)
{
    // Both boxes of each pair are stored off, a state the dialog does not allow on screen.
    for (const char* key : {"snapFullSize", "snapSmallSize", "snapBmp", "snapJpg"})
        Ini().WriteInteger("settings", key, 0);
    dialog->FormShow();
    EXPECT_TRUE(dialog->ckFullSize->isChecked());
    EXPECT_FALSE(dialog->ckSmallSize->isChecked());
    EXPECT_TRUE(dialog->ckBmp->isChecked());
    EXPECT_FALSE(dialog->ckJpg->isChecked());
    dialog->btnOk->click();
    // The fallback of 0 means only a written 1 passes.
    EXPECT_EQ(TIniFile(SettingsPath()).ReadInteger("settings", "snapBmp", 0), 1);
    EXPECT_EQ(TIniFile(SettingsPath()).ReadInteger("settings", "snapFullSize", 0), 1);
}

TEST_F(PreferenceTest, DefaultThenCancelWritesNothing)
{
    // One object is used for all the writes; these stored values all differ from the defaults, so
    // a reset shows on every control.
    TIniFile ini = Ini();
    ini.WriteString("settings", "SnapOutPutDir", "/snaps");
    ini.WriteInteger("settings", "snapJpg", 1);
    ini.WriteInteger("settings", "snapSmallSize", 1);
    ini.WriteInteger("settings", "jpgCmp", 80);
    ini.WriteInteger("settings", "priority", 3);
    // The snapshot is taken after the writes and before the dialog touches anything.
    const QByteArray before = Bytes();
    dialog->FormShow();
    dialog->btnDefaultClick();
    EXPECT_EQ(dialog->edtSnapDirectory->text(), dir.path() + "/videoconverter");
    EXPECT_TRUE(dialog->ckBmp->isChecked());
    // Default turns JPG off even though the stored value was 1.
    EXPECT_FALSE(dialog->ckJpg->isChecked());
    EXPECT_TRUE(dialog->ckFullSize->isChecked());
    EXPECT_FALSE(dialog->ckSmallSize->isChecked());
    EXPECT_EQ(dialog->PriorityIndex(), 1);
    // The reset quality is 20, not the 30 shown on a first show without a file.
    EXPECT_EQ(dialog->spedCmp->value(), 20);
    EXPECT_EQ(dialog->trcCmp->value(), 20);
    EXPECT_TRUE(dialog->spedCmp->isEnabled()); // Default leaves the enabled state alone
    // Cancel must discard everything Default changed on screen, leaving the file byte for byte as
    // before.
    dialog->btnCancelClick();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(PreferenceTest, StoredPriorityIsSelectedAndOkWritesEveryValue)
{
    // The key is written as "Priority" and read below as "priority"; the test relies on keys
    // matching regardless of case.
    Ini().WriteInteger("settings", "Priority", 2);
    dialog->FormShow();
    EXPECT_EQ(dialog->PriorityIndex(), 2); // "Lower"
    dialog->btnOkClick();
    EXPECT_EQ(Ini().ReadInteger("settings", "priority", -1), 2);

    dialog->FormShow();
    dialog->SetPriorityIndex(0);
    // An emptied folder box is stored as the default folder under HOME (checked below).
    dialog->edtSnapDirectory->clear();
    // SmallSize and JPG start checked here, so these clicks turn them off while FullSize and BMP
    // stay on, keeping each pair valid.
    dialog->ckSmallSize->click();
    dialog->ckJpg->click();
    // Set through the spin box while JPG is off; Ok still stores it as jpgCmp = 64.
    dialog->spedCmp->setValue(64);
    dialog->btnOkClick();
    const TIniFile ini = Ini();
    EXPECT_EQ(ini.ReadInteger("settings", "priority", -1), 0);
    EXPECT_EQ(ini.ReadString("settings", "SnapOutPutDir", ""), dir.path() + "/videoconverter");
    EXPECT_EQ(ini.ReadInteger("settings", "snapFullSize", -1), 1);
    EXPECT_EQ(ini.ReadInteger("settings", "snapSmallSize", -1), 0);
    EXPECT_EQ(ini.ReadInteger("settings", "snapBmp", -1), 1);
    EXPECT_EQ(ini.ReadInteger("settings", "snapJpg", -1), 0);
    EXPECT_EQ(ini.ReadInteger("settings", "jpgCmp", -1), 64);
    // One key, whatever the case it was written in.
    EXPECT_EQ(ini.ReadSection("settings").filter("snapoutputdir", Qt::CaseInsensitive).size(), 1);
}

TEST_F(PreferenceTest, AudioLanguageIsShownStoredOnOkAndRefusedWhenNoList)
{
    // The accessible name and tooltip are set at construction, before any FormShow.
    EXPECT_EQ(dialog->edtAudioLanguage->accessibleName(), "Audio language");
    EXPECT_TRUE(dialog->edtAudioLanguage->toolTip().contains("ger,eng"));
    dialog->FormShow();
    // With no stored key, the box is empty.
    EXPECT_EQ(dialog->edtAudioLanguage->text(), "");

    Ini().WriteString("settings", "AudioLanguage", "ger,eng");
    dialog->FormShow();
    EXPECT_EQ(dialog->edtAudioLanguage->text(), "ger,eng");
    // Mixed case and spaces: Ok stores the list lower-cased with the spaces dropped, so " FRE,
    // eng" becomes "fre,eng".
    dialog->edtAudioLanguage->setText(" FRE, eng");
    dialog->btnOkClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Ini().ReadString("settings", "AudioLanguage", "?"), "fre,eng");

    // Text that is not a list keeps the dialog open and writes nothing, not even the other values.
    dialog->setResult(QDialog::Rejected);
    dialog->FormShow();
    // The hint text is captured before the bad input so the test can see it change on refusal.
    const QString example = dialog->lblAudioLanguageHint->text();
    // A second pending change, used to prove that a refused Ok writes none of the values.
    dialog->SetPriorityIndex(3);
    dialog->edtAudioLanguage->setText("english");
    const QByteArray before = Bytes();
    dialog->btnOkClick();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Bytes(), before);
    // A refused Ok replaces the hint text.
    EXPECT_NE(dialog->lblAudioLanguageHint->text(), example);
    // Emptied: the file's default track again.
    dialog->edtAudioLanguage->clear();
    // Empty text is accepted, and the priority of 3 set before the refused Ok is written now.
    dialog->btnOkClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Ini().ReadString("settings", "AudioLanguage", "?"), "");
    EXPECT_EQ(Ini().ReadInteger("settings", "priority", -1), 3);

    // A stored value that is no list shows as it is, for the user to mend; Default empties it.
    Ini().WriteString("settings", "AudioLanguage", "german");
    dialog->FormShow();
    EXPECT_EQ(dialog->edtAudioLanguage->text(), "german");
    // Showing does not check the stored value, so the hint keeps its example text.
    EXPECT_EQ(dialog->lblAudioLanguageHint->text(), example);
    dialog->btnDefaultClick();
    EXPECT_EQ(dialog->edtAudioLanguage->text(), "");
}

TEST_F(PreferenceTest, OpenShowsTheStoredFolderNotTheBox)
{
    Ini().WriteString("settings", "SnapOutPutDir", "/stored/snaps");
    dialog->FormShow();
    // The test expects nothing to be opened while the box reads "/c".
    dialog->edtSnapDirectory->setText("/c");
    dialog->btnOpenClick();
    EXPECT_TRUE(fakes.Shell->Folders.isEmpty());
    dialog->edtSnapDirectory->setText("/typed/elsewhere");
    dialog->btnOpenClick();
    // With other text in the box, the shell is asked for the stored folder, not the typed one.
    EXPECT_EQ(fakes.Shell->Folders, QStringList{"/stored/snaps"});
}

TEST_F(PreferenceTest, BrowsWritesANewFolderAtOnce)
{
    const QString shown = dir.path() + "/shown";
    const QString other = dir.path() + "/other";
    // Both folders exist on disk before either is offered through the chooser.
    QDir().mkpath(shown);
    QDir().mkpath(other);
    Ini().WriteString("settings", "SnapOutPutDir", shown);
    dialog->FormShow();
    // The snapshot is taken after FormShow, so only browsing could change the file.
    const QByteArray before = Bytes();
    AnswerChooser(*chooser, shown); // the folder already shown: nothing written
    dialog->btnBrowsClick();
    EXPECT_EQ(Bytes(), before);

    // Scripted answer for the next browse: a folder different from the one shown.
    AnswerChooser(*chooser, other);
    dialog->btnBrowsClick();
    dialog->btnCancelClick(); // the chosen folder is already stored
    // The box keeps the chosen folder after Cancel, and the file holds it too.
    EXPECT_EQ(dialog->edtSnapDirectory->text(), other);
    EXPECT_EQ(Ini().ReadString("settings", "SnapOutPutDir", ""), other);
}

} // namespace
