// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/frmMain.h"
#include "core/IniFile.h"
#include "profiles/CatalogueBox.h"
#include "support/FakePlatform.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The main window with the shipped profile parameter file beside it.
class MainWindowProfilesTest : public ::testing::Test {
protected:
    // Serves as the program directory. It holds the copied profile parameter file and the settings
    // file the window writes.
    QTemporaryDir programDir;
    // Supplies the window's services. Its message box records what is shown and replies from a
    // queue of scripted answers.
    TFakePlatform fakes;
    std::unique_ptr<TfrmMain> window;

    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUOBO_DATA_DIR "/quobomovflvformat.ini"),
                                programDir.filePath("quobomovflvformat.ini")));
    }
    void TearDown() override
    {
        // Closing asks a question, as the close test below shows, so one Yes answer is queued
        // before the window is closed.
        if (window) {
            fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
            window->close();
        }
    }
    TIniFile Settings() const { return TIniFile(programDir.filePath("quobomovflvconverter.ini")); }
    // The window takes its program directory and services from the context, so each test's
    // settings land in its own temporary directory.
    TfrmMain& Open()
    {
        TMainWindowContext context;
        context.ProgramDir = programDir.path();
        context.Services = fakes.Services();
        window = std::make_unique<TfrmMain>(std::move(context));
        window->show();
        return *window;
    }
    // The list is opened first so the row gets a real rectangle, and scrolling makes the row
    // visible. A press at the row's centre lies right of the glyph column, so a profile row is
    // picked rather than toggled.
    void PickRow(TfrmMain& w, int row)
    {
        w.Catalogue().imgbtn1Click();
        const QModelIndex index = w.Catalogue().Model().index(row);
        w.lst1->scrollTo(index);
        w.Catalogue().lst1MouseDown(w.lst1->visualRect(index).center());
    }
};

TEST_F(MainWindowProfilesTest, ShowLoadsTheCurrentProfileWithoutWriting)
{
    TfrmMain& w = Open();
    EXPECT_EQ(w.edt1->text(), "Apple iPod Video MPEG-4 Movie (*.mp4)");
    EXPECT_FALSE(w.lst1->isVisible());
    EXPECT_TRUE(w.cmbVideoEncoder->isEnabled());
    EXPECT_EQ(w.cmbVideoEncoder->currentText(), "H264"); // code 1: iPod Video H.264
    EXPECT_EQ(w.cmbVideoSize->currentText(), "320x240");
    // Opening only reads: the settings file does not exist until something is stored.
    EXPECT_FALSE(QFile::exists(Settings().FileName()));
}

TEST_F(MainWindowProfilesTest, APickLoadsAndSeedsTheProfileAndCloseSavesTheCategories)
{
    TfrmMain& w = Open();
    auto& model = w.Catalogue().Model();
    const int audio = model.FindRow("General Audio formates");
    model.Expand(audio);
    // The header row is followed by its seven profiles, so the seventh below it is the last. Its
    // code is the category times 100 plus its index: 27 * 100 + 6 = 2706.
    PickRow(w, audio + 7); // AC-3 Audio Codec (*.ac3)
    EXPECT_EQ(w.CurrentFormatCode, "2706");
    EXPECT_EQ(w.CurrentFormatName, "AC-3 Audio Codec (*.ac3)");
    EXPECT_FALSE(w.cmbVideoSize->isEnabled());
    EXPECT_EQ(w.cmbAudioEncoder->currentText(), "AC-3");
    // A profile new to the settings file is written with its defaults at once.
    EXPECT_EQ(Settings().ReadString("formatInfo2706", "paraAudioEncoder", ""), "ac3");
    EXPECT_EQ(Settings().ReadString("formatInfo2706", "paraSampleRate", ""), "48000");
    EXPECT_EQ(Settings().ReadString("formatInfo2706", "paraVideoEncoder", "<none>"), "<none>");
    EXPECT_TRUE(fakes.Messages->Shown.empty());

    // The user's own values are kept on the next pick of the profile.
    w.cmbSamplerate->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the test emits it.
    emit w.cmbSamplerate->activated(1);
    EXPECT_EQ(Settings().ReadString("formatInfo2706", "paraSampleRate", ""), "44100");

    // Answering No keeps the window open, and the category states are not saved.
    fakes.Messages->Answers.assign(1, TMsgResult::mrNo);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(Settings().ReadString("lstformat", "27", "<none>"), "<none>");
    fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
    EXPECT_TRUE(w.close());
    // After the window is destroyed, the expanded category 27 is stored as "0" (not collapsed) and
    // category 26 as "1".
    window.reset();
    EXPECT_EQ(Settings().ReadString("lstformat", "27", ""), "0");
    EXPECT_EQ(Settings().ReadString("lstformat", "26", ""), "1");
}

TEST_F(MainWindowProfilesTest, ModernFormatsLoadAndStoreLikeTheOthers)
{
    TfrmMain& w = Open();
    auto& model = w.Catalogue().Model();
    const int modern = model.FindRow("Modern formats");
    ASSERT_GE(modern, 0);
    model.Expand(modern);
    PickRow(w, model.FindRow("WebM VP9 + Opus Video (*.webm)"));
    // Modern formats are category 28, so the second profile below its header has code 2801.
    EXPECT_EQ(w.CurrentFormatCode, "2801");
    EXPECT_EQ(w.cmbVideoEncoder->currentText(), "VP9");
    EXPECT_EQ(w.cmbVideoSize->currentText(), "1280x720");
    EXPECT_EQ(w.cmbAudioEncoder->currentText(), "OPUS");
    const QString section = "formatInfo2801";
    EXPECT_EQ(Settings().ReadString(section, "paraVideoEncoder", ""), "libvpx-vp9");
    EXPECT_EQ(Settings().ReadString(section, "paraVideoBitRate", ""), "2000");
    EXPECT_EQ(Settings().ReadString(section, "paraAudioEncoder", ""), "libopus");
    EXPECT_EQ(Settings().ReadString(section, "paraSampleRate", ""), "48000");
    EXPECT_EQ(Settings().ReadString(section, "paraChannel", ""), "2");

    // The other encoder of the list is stored under its library name.
    const int av1 = w.cmbVideoEncoder->findText("AV1");
    ASSERT_GE(av1, 0);
    w.cmbVideoEncoder->setCurrentIndex(av1);
    emit w.cmbVideoEncoder->activated(av1);
    EXPECT_EQ(Settings().ReadString(section, "paraVideoEncoder", ""), "libsvtav1");

    // Lossless audio: no video controls, and no bit rate but the source's.
    PickRow(w, model.FindRow("FLAC Lossless Audio (*.flac)"));
    EXPECT_EQ(w.CurrentFormatCode, "2805");
    EXPECT_FALSE(w.cmbVideoEncoder->isEnabled());
    EXPECT_EQ(Settings().ReadString("formatInfo2805", "paraAudioEncoder", ""), "libflac");
    EXPECT_EQ(Settings().ReadString("formatInfo2805", "paraAudioBitRate", ""), "as source");
    EXPECT_TRUE(fakes.Messages->Shown.empty());
}

TEST_F(MainWindowProfilesTest, TheOtherCodeOfASharedNameReloadsThePanel)
{
    TfrmMain& w = Open();
    auto& model = w.Catalogue().Model();
    model.Expand(model.FindRow("General Video formates")); // category 26
    PickRow(w, model.FindRow("MPEG-1 Video (*.mpg)"));
    ASSERT_EQ(w.CurrentFormatCode, "2600");
    // This value is written behind the window's back, so it shows whether the panel reads code
    // 100's section on the next pick.
    Settings().WriteString("formatInfo100", "paraVideoBitRate", "3000");

    // Rows 0 and 1 are the first two headers and category 0 is still collapsed. Row 2 is therefore
    // the first profile under "Apple iPhone", code 100, whose text equals the name already shown.
    model.Expand(1); // "Apple iPhone": the general video names under codes 100..109
    PickRow(w, 2);
    EXPECT_EQ(w.edt1->text(), "MPEG-1 Video (*.mpg)");
    EXPECT_EQ(w.CurrentFormatCode, "100");
    EXPECT_EQ(Settings().ReadString("settings", "FormatCode", ""), "100");
    EXPECT_EQ(w.cmbVideoBitRate->currentText(), "3000");
}

TEST_F(MainWindowProfilesTest, DefaultButtonWritesTheProfile)
{
    TfrmMain& w = Open();
    // Code 1 is the profile loaded at start, so the button writes that profile's defaults under
    // "formatInfo1".
    w.btnDefault->click();
    EXPECT_EQ(Settings().ReadString("formatInfo1", "paraVideoEncoder", ""), "libx264");
    EXPECT_EQ(Settings().ReadString("formatInfo1", "paraVideoSize", ""), "320x240");
    EXPECT_EQ(Settings().ReadString("formatInfo1", "paraLevel", ""), "13");
}

} // namespace
