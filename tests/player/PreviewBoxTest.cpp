// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "avlibs/FFmpegLoader.h"
#include "player/PreviewBox.h"
#include "player/PreviewText.h"
#include "player/VideoState.h"
#include "support/FakePlatform.h"
#include "support/TestMedia.h"

#include "PlayerTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace playertest;

namespace {

// The preview box on controls of its own, as the main window places them.
class PreviewBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadAVLib(PlayerLibraries, "")) << FFLoader().LastError();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        testmedia::TMediaSpec spec = testmedia::VideoWithTone("matroska", "mpeg4", "aac");
        spec.Video->Frames = 50;
        spec.Audio->Seconds = 2;
        m_clip = m_dir.filePath("clip.mkv");
        testmedia::WriteMediaFile(m_clip, spec);

        m_window.resize(253, 253);
        m_controls.pan1 = new QWidget(&m_window);
        m_controls.pan1->setGeometry(5, 11, 243, 171);
        m_controls.trcPreview = new QSlider(Qt::Horizontal, &m_window);
        m_controls.trcPreview->setGeometry(4, 200, 193, 25);
        m_controls.lblTime = new QLabel(&m_window);
        m_controls.lblPTS = new QLabel(&m_window);
        m_controls.imgbtnPlay = new QToolButton(&m_window);
        m_controls.imgbtnPause = new QToolButton(&m_window);
        m_controls.imgbtnStop = new QToolButton(&m_window);
        m_controls.imgbtnSnap = new QToolButton(&m_window);
        m_controls.ckMute = new QCheckBox(&m_window);
        m_controls.trcVolume = new QSlider(Qt::Horizontal, &m_window);
        TPreviewServices services;
        services.FileToPlay = [this] { return m_clip; };
        services.Log = [this](const QString& line) { m_log << line; };
        services.StoreVolume = [this](int volume) { m_storedVolume = volume; };
        services.StoreMute = [this](bool mute) { m_storedMute = mute; };
        // Snapshots: the JPEG pair only, into the test's folder.
        const QString settingsPath = m_dir.filePath("settings.ini");
        TIniFile(settingsPath).WriteString("settings", "SnapOutPutDir", m_dir.path());
        TIniFile(settingsPath).WriteInteger("settings", "snapBmp", 0);
        services.SettingsPath = [settingsPath] { return settingsPath; };
        services.Messages = m_messages;
        services.OpenFolder = [this](const QString& folder) { m_opened = folder; };
        m_box = new TPreviewBox(m_controls, std::move(services), &m_window);
        m_window.show();
    }

    bool Enabled(QToolButton* button) const { return button->isEnabled(); }

    QTemporaryDir m_dir;
    QString m_clip;
    QWidget m_window;
    TPreviewControls m_controls;
    TPreviewBox* m_box = nullptr;
    QStringList m_log;
    int m_storedVolume = -1;
    bool m_storedMute = false;
    QString m_opened;
    std::shared_ptr<TFakeMessageBoxes> m_messages = std::make_shared<TFakeMessageBoxes>();
};

TEST_F(PreviewBoxTest, PlayShowsTimesSnapsAndTheEndRewindsToAStoppedBox)
{
    m_controls.imgbtnPlay->click();
    EXPECT_FALSE(Enabled(m_controls.imgbtnPlay));
    EXPECT_TRUE(Enabled(m_controls.imgbtnPause));
    EXPECT_TRUE(Enabled(m_controls.imgbtnStop));
    EXPECT_EQ(m_controls.lblPTS->text(), QStringLiteral("0:00:02"));
    EXPECT_EQ(m_controls.trcPreview->maximum(), 193);
    EXPECT_TRUE(m_log.join('\n').contains(QStringLiteral("frame size: 160x120")));
    ASSERT_TRUE(WaitUntil([&] { return m_controls.lblTime->text() > QStringLiteral("00:00:00.300"); }, 5000));

    m_controls.imgbtnPause->click();
    EXPECT_TRUE(Enabled(m_controls.imgbtnPlay));
    EXPECT_FALSE(Enabled(m_controls.imgbtnPause));
    m_controls.imgbtnSnap->click();
    EXPECT_EQ(m_box->LastSnapshot().size(), 2); // the JPEG pair only
    EXPECT_EQ(m_opened, m_dir.path());
    EXPECT_TRUE(m_messages->Shown.empty());
    EXPECT_EQ(QImage(m_dir.filePath("Snapshot_small.jpg")).size(), QSize(243, 171));
    EXPECT_EQ(QImage(m_dir.filePath("Snapshot_full.jpg")).size(), QSize(160, 120));

    m_controls.imgbtnPlay->click(); // resumes
    EXPECT_FALSE(m_box->PreviewPaused());
    TVideoState* playback = m_box->PreviewPlayer().Playback.load();
    // The end: paused at the start of the open file, the duration still shown and the bar usable.
    ASSERT_TRUE(WaitUntil([&] { return m_box->PreviewPaused(); }, 6000));
    EXPECT_TRUE(Enabled(m_controls.imgbtnPlay));
    EXPECT_FALSE(Enabled(m_controls.imgbtnPause));
    EXPECT_TRUE(Enabled(m_controls.imgbtnStop));
    EXPECT_EQ(m_controls.lblPTS->text(), QStringLiteral("0:00:02"));
    EXPECT_TRUE(m_controls.trcPreview->isEnabled());
    EXPECT_TRUE(WaitUntil([&] { return m_controls.lblTime->text().startsWith(QStringLiteral("00:00:00")); }, 2000))
        << m_controls.lblTime->text().toStdString();
    ASSERT_EQ(m_box->PreviewPlayer().Playback.load(), playback); // open, paused
    EXPECT_TRUE(playback->Paused);
    // The bar still seeks, and Play goes on from there in the same playback.
    QSlider* bar = m_controls.trcPreview;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    EXPECT_TRUE(WaitUntil([&] { return LabelTime(m_controls.lblTime->text()) >= 800000; }, 20000))
        << m_controls.lblTime->text().toStdString();
    m_controls.imgbtnPlay->click();
    EXPECT_FALSE(m_box->PreviewPaused());
    EXPECT_EQ(m_box->PreviewPlayer().Playback.load(), playback);
    m_controls.imgbtnStop->click();
    EXPECT_EQ(m_box->PreviewPlayer().Playback.load(), nullptr);
    EXPECT_TRUE(Enabled(m_controls.imgbtnPlay));
    EXPECT_TRUE(m_box->PreviewStopped());
}

TEST_F(PreviewBoxTest, VolumeAndMuteReachThePlayerAndTheSettings)
{
    // The player plays at the volume the bar shows, before any change too.
    EXPECT_EQ(m_box->PreviewPlayer().AudioVolume, m_controls.trcVolume->value());
    // A stored "mute=1" shown by the window mutes the player.
    m_controls.ckMute->setChecked(true);
    EXPECT_TRUE(m_box->PreviewPlayer().Mute);
    m_controls.ckMute->setChecked(false);
    EXPECT_FALSE(m_box->PreviewPlayer().Mute);

    // A key and a click on the track change the volume and store it.
    m_controls.trcVolume->setFocus();
    QTest::keyClick(m_controls.trcVolume, Qt::Key_PageUp);
    EXPECT_GT(m_controls.trcVolume->value(), 0);
    EXPECT_EQ(m_storedVolume, m_controls.trcVolume->value());
    QTest::mouseClick(m_controls.trcVolume, Qt::LeftButton, {},
                      QPoint(m_controls.trcVolume->width() - 3, m_controls.trcVolume->height() / 2));
    EXPECT_EQ(m_storedVolume, m_controls.trcVolume->value());
    EXPECT_EQ(m_box->PreviewPlayer().AudioVolume, m_controls.trcVolume->value());

    m_controls.trcVolume->setValue(40);
    EXPECT_EQ(m_box->PreviewPlayer().AudioVolume, 40);
    emit m_controls.trcVolume->sliderReleased();
    EXPECT_EQ(m_storedVolume, 40);
    m_controls.ckMute->click();
    EXPECT_TRUE(m_box->PreviewPlayer().Mute);
    EXPECT_TRUE(m_storedMute);
}

TEST_F(PreviewBoxTest, PlayWhileTheFileOpensStartsNoSecondPlayback)
{
    // A second Play inside the opening wait (a double click on the list runs it too).
    bool insideWait = false;
    QTimer::singleShot(0, m_box, [&] {
        insideWait = m_box->PreviewPlayer().Playback.load() == nullptr;
        m_box->imgbtnPlayClick();
    });
    m_box->imgbtnPlayClick();
    ASSERT_TRUE(insideWait);
    PumpFor(300);
    m_controls.imgbtnStop->click();
    EXPECT_TRUE(WaitUntil([] { return QuoboThreads() == 0; }, 3000)) << QuoboThreads();
}

TEST_F(PreviewBoxTest, ClickOnTheTrackAndKeysSeekAndTheThumbFollowsThePlay)
{
    m_controls.imgbtnPlay->click();
    TMediaPlayer& player = m_box->PreviewPlayer();
    ASSERT_NE(player.Playback.load(), nullptr);
    QSlider* bar = m_controls.trcPreview;
    ASSERT_TRUE(WaitUntil([&] { return bar->value() > 0; }, 3000));
    m_controls.imgbtnPause->click();
    auto seekDone = [&] { return player.Playback.load()->SeekRequest == 0; };
    const int before = player.Playback.load()->SeekSerial;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    EXPECT_EQ(player.Playback.load()->SeekSerial, before + 1);
    ASSERT_TRUE(WaitUntil(seekDone, 2000));
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(player.Playback.load()->SeekSerial, before + 2);
    m_controls.imgbtnStop->click();
}

// A 10 s clip whose only key frame is its first picture: a seek that goes to the key frame
// before its target shows 0:00 whatever the target. Played idle and beside two busy threads.
class PreviewBoxSeekTest : public PreviewBoxTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PreviewBoxSeekTest, KeysAndClicksSeekThePictureToWhereTheBarSays)
{
    std::optional<TBusyThreads> load;
    if (GetParam())
        load.emplace();
    testmedia::TMediaSpec spec = testmedia::VideoWithTone("matroska", "mpeg4", "aac");
    spec.Video->Frames = 250;
    spec.Video->KeyFrameInterval = 250;
    spec.Audio->Seconds = 10;
    m_clip = m_dir.filePath("long.mkv");
    testmedia::WriteMediaFile(m_clip, spec);
    QSlider* bar = m_controls.trcPreview;
    TMediaPlayer& player = m_box->PreviewPlayer();
    auto shown = [&] { return LabelTime(m_controls.lblTime->text()); };
    auto targetOf = [&] { return PreviewSeekTarget(bar->value(), bar->maximum(), m_box->Duration()); };

    m_controls.imgbtnPlay->click();
    ASSERT_NE(player.Playback.load(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return shown() >= 1000000; }, 30000)) << shown();
    // The thumb follows the playing position.
    EXPECT_TRUE(WaitUntil([&] { return bar->value() >= bar->maximum() / 10; }, 30000)) << bar->value();

    // Paused: each page key moves the picture on from where it is, as far as the thumb moves.
    m_controls.imgbtnPause->click();
    bar->setFocus();
    for (int press = 0; press < 2; ++press) {
        const int from = bar->value();
        QTest::keyClick(bar, Qt::Key_PageDown);
        EXPECT_EQ(bar->value(), from + bar->pageStep());
        const std::int64_t target = targetOf();
        ASSERT_TRUE(WaitUntil([&] { return std::llabs(shown() - target) <= 100000; }, 30000))
            << "press " << press << ": shown " << shown() << ", target " << target;
        EXPECT_LE(std::llabs(player.CurrentPosition - target), 100000);
        // No older position pulled it back: it shows the picture's time, a frame at most before
        // the target.
        EXPECT_GE(bar->value(), from + bar->pageStep() - 1);
    }

    // Playing: a click at three quarters of the track goes there, not a page towards it; the
    // first new time shown is the target's.
    m_controls.imgbtnPlay->click();
    const std::int64_t before = shown();
    const auto clicked = std::chrono::steady_clock::now();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() * 3 / 4, bar->height() / 2));
    EXPECT_NEAR(bar->value(), bar->maximum() * 3 / 4, 8);
    const std::int64_t target = targetOf();
    std::int64_t first = -1;
    ASSERT_TRUE(WaitUntil([&] {
        const std::int64_t now = shown();
        // Until the seek's picture the clock of the picture before it still runs.
        const auto running = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - clicked).count();
        if (now >= before && now <= before + running + 300000)
            return false;
        first = now;
        return true;
    }, 30000));
    EXPECT_GE(first, target - 150000) << "target " << target;
    EXPECT_LE(first, target + 1000000) << "target " << target;
    EXPECT_TRUE(WaitUntil([&] { return bar->value() > bar->maximum() * 3 / 4 + 2; }, 30000)) << bar->value();
    m_controls.imgbtnStop->click();
}

INSTANTIATE_TEST_SUITE_P(Load, PreviewBoxSeekTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UnderLoad" : "Idle"; });

TEST_F(PreviewBoxTest, AFileThatCannotBePlayedIsSaidAndTheBoxStaysStopped)
{
    m_clip = m_dir.filePath("gone.mkv");
    m_controls.imgbtnPlay->click();
    ASSERT_EQ(m_messages->Shown.size(), 1u);
    EXPECT_TRUE(m_messages->Shown[0].Text.contains(QStringLiteral("gone.mkv")));
    EXPECT_TRUE(m_box->PreviewStopped());
    EXPECT_TRUE(Enabled(m_controls.imgbtnPlay));
    EXPECT_FALSE(Enabled(m_controls.imgbtnStop));
}

} // namespace
