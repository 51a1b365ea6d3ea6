// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/IniFile.h"
#include "profiles/OptionPanel.h"
#include "profiles/OptionRules.h"
#include "support/FakePlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A profile with every list, H.264 among its encoders and a trailing comma in its sizes.
const char* const kProfile = R"([formatInfo7]
FileExt=mp4
VideoSize=as source,320x240,640x480,
iVideoSize=2
VideoEncoder=MPEG-4,H264,Mystery
iVideoEncoder=1
VideoBitRate=as source,512,768
iVideoBitRate=2
FrameRate=as source,25,29.97
iFrameRate=1
AudioEncoder=AAC,MP3,Mystery
iAudioEncoder=1
SampleRate=22050,44100
iSampleRate=1
AudioBitRate=64,96,12.2
iAudioBitRate=1
Channel=as source,mono 1 channel,stereo 2 channels,Stereo 2 Channels
iChannel=2
Volume=50%,100%,110%,abc%
iVolume=1
paraBitExact=TRUE
paraLevel=13
paraCoder=0
paraGop=250

[formatInfo8]
VideoSize=as source,320x240
iVideoSize=0
VideoEncoder=
VideoBitRate=512
FrameRate=25
AudioEncoder=
SampleRate=44100
Volume=100%

[formatInfo9]
VideoSize=
VideoEncoder=H264
iVideoEncoder=0
paraMaxBitrate=768
paraBufferSize=x12
paraGop=250
AudioEncoder=MP3
Volume=100%
iVolume=7

[formatInfo2200]
FileExt=mpg
Format=ntsc-dvd
VideoSize=720x480
iVideoSize=0
VideoEncoder=MPEG-2
iVideoEncoder=0
AudioEncoder=AC3
Volume=100%
)";

// A panel on real controls inside two group boxes that are never shown. It reads profiles from
// format.ini and stores choices in settings.ini, both in a temporary directory.
class OptionPanelTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QGroupBox video;
    QGroupBox audio;
    TFakePlatform fakes;
    // The panel asks for the current code through a callback each time. A test switches profiles
    // by assigning this and calling LoadProfilePanel again.
    QString code = QStringLiteral("7");
    // Declared before panel, so the controls exist when SetUp hands them to it.
    TOptionControls c = CreateOptionControls(&video, &audio);
    std::unique_ptr<TOptionPanel> panel;

    void SetUp() override
    {
        // The profile file must be written before the panel is built and loaded.
        QFile file(FormatPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kProfile);
        file.close();
        TOptionPanelContext context;
        context.Messages = fakes.Messages;
        context.SettingsPath = [this] { return dir.filePath("settings.ini"); };
        context.FormatPath = [this] { return FormatPath(); };
        context.CurrentCode = [this] { return code; };
        panel = std::make_unique<TOptionPanel>(c, std::move(context));
    }

    QString FormatPath() const { return dir.filePath("format.ini"); }
    TIniFile Settings() const { return TIniFile(dir.filePath("settings.ini")); }
    QString Stored(const QString& key) const { return Settings().ReadString("formatInfo" + code, key, "<none>"); }
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& shown : fakes.Messages->Shown)
            texts << shown.Text;
        return texts;
    }
    static QStringList Entries(const QComboBox* combo)
    {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        return entries;
    }
    // The user picks an entry of a list.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so the user's pick is imitated by emitting it.
        emit combo->activated(index);
    }
    // The user types text into an editable list.
    static void Type(QComboBox* combo, const QString& text)
    {
        combo->setEditText(text);
        // setEditText does not emit textEdited, which only a user's edit sends, so it is emitted
        // here.
        emit combo->lineEdit()->textEdited(text);
    }
};

TEST_F(OptionPanelTest, FreshSettingsShowTheDefaultsAndWriteNothing)
{
    // A profile the user never adjusted shows its own defaults: what "Default" would store
    // and what a conversion with it uses.
    panel->LoadProfilePanel();
    // The trailing comma in VideoSize yields an empty fourth entry.
    EXPECT_EQ(Entries(c.cmbVideoSize), (QStringList{"as source", "320x240", "640x480", ""}));
    EXPECT_EQ(Entries(c.cmbZoom), (QStringList{"Full Screen", "Letter Box", "Pan and Scan"}));
    // Letter Box: a fresh profile keeps every picture's shape.
    EXPECT_EQ(c.cmbZoom->currentText(), "Letter Box");
    const QList<QComboBox*> lists{c.cmbVideoSize, c.cmbVideoBitRate, c.cmbSamplerate, c.cmbAudioBitRate,
                                  c.cmbFrameRate, c.cmbVideoEncoder, c.cmbChannel, c.cmbVolume, c.cmbAudioEncoder};
    QStringList shown;
    for (QComboBox* combo : lists)
        shown << combo->currentText();
    for (QComboBox* combo : {c.cmbVideoSize, c.cmbVideoEncoder, c.cmbAudioBitRate, c.cmbVolume})
        EXPECT_TRUE(combo->isEnabled());
    EXPECT_GE(c.cmbVolume->maxVisibleItems(), 4);
    // Loading alone writes no settings file and shows no message.
    EXPECT_FALSE(QFile::exists(dir.filePath("settings.ini")));
    EXPECT_TRUE(fakes.Messages->Shown.empty());

    panel->ResetToProfileDefaults();
    panel->LoadProfilePanel();
    QStringList stored;
    for (QComboBox* combo : lists)
        stored << combo->currentText();
    // The texts shown before any setting existed equal those shown after the defaults are stored
    // and loaded again.
    EXPECT_EQ(shown, stored);
}

TEST_F(OptionPanelTest, StoredValuesAreSelectedOrTyped)
{
    TIniFile settings = Settings();
    // The section is written in lower case yet read by the panel, so section names are matched
    // without regard to case.
    settings.WriteString("formatinfo7", "paraVideoSize", "400x300");
    settings.WriteString("formatInfo7", "paraZoom", "center");
    settings.WriteInteger("formatInfo7", "iFrameRate", 2);
    settings.WriteInteger("formatInfo7", "iVolume", 9);
    panel->LoadProfilePanel();
    // A stored size that is not an entry of the list is shown as typed text with no selected
    // index.
    EXPECT_EQ(c.cmbVideoSize->currentIndex(), -1);
    EXPECT_EQ(c.cmbVideoSize->currentText(), "400x300");
    EXPECT_EQ(c.cmbZoom->currentIndex(), -1); // "center" asks for a fourth entry
    // iFrameRate 2 selects the third entry of "as source,25,29.97".
    EXPECT_EQ(c.cmbFrameRate->currentText(), "29.97");
    // Index 9 lies beyond the four volume entries, so nothing is selected.
    EXPECT_EQ(c.cmbVolume->currentIndex(), -1);

    // A pick-only list without a selected entry stores nothing.
    Choose(c.cmbVolume, -1);
    // The stored index 9 is left as it was.
    EXPECT_EQ(Stored("iVolume"), "9");
    EXPECT_TRUE(fakes.Messages->Shown.empty());
}

TEST_F(OptionPanelTest, EachChoiceWritesItsIndexAndValue)
{
    panel->LoadProfilePanel();
    struct TCase {
        QComboBox* Combo;
        int Index;
        const char* IndexKey;
        const char* ValueKey;
        const char* Value;
    };
    // Each entry is stored through a table: "MPEG-4" as mpeg4, "mono 1 channel" as 1, and "100%"
    // as 256, which is 100 * 256 / 100.
    const TCase cases[] = {
        {c.cmbVideoSize, 2, "iVideoSize", "paraVideoSize", "640x480"},
        {c.cmbVideoEncoder, 0, "iVideoEncoder", "paraVideoEncoder", "mpeg4"},
        {c.cmbVideoBitRate, 1, "iVideoBitRate", "paraVideoBitRate", "512"},
        {c.cmbFrameRate, 0, "iFrameRate", "paraFrameRate", "as source"},
        {c.cmbSamplerate, 0, "iSampleRate", "paraSampleRate", "22050"},
        {c.cmbAudioEncoder, 1, "iAudioEncoder", "paraAudioEncoder", "libmp3lame"},
        {c.cmbAudioBitRate, 2, "iAudioBitRate", "paraAudioBitRate", "12.2"},
        {c.cmbChannel, 1, "iChannel", "paraChannel", "1"},
        {c.cmbVolume, 1, "iVolume", "paraVolume", "256"},
    };
    for (const TCase& t : cases) {
        Choose(t.Combo, t.Index);
        EXPECT_EQ(Stored(t.IndexKey), QString::number(t.Index)) << t.IndexKey;
        EXPECT_EQ(Stored(t.ValueKey), t.Value) << t.ValueKey;
    }
    Choose(c.cmbZoom, 2);
    EXPECT_EQ(Stored("paraZoom"), "pan");
    // Reading with the key in lower case finds the same value, so keys are matched without regard
    // to case.
    EXPECT_EQ(Stored("parazoom"), "pan");

    // Entries the tables do not know keep the earlier value; the index still follows.
    Choose(c.cmbVideoEncoder, 2);
    Choose(c.cmbChannel, 3);
    Choose(c.cmbVolume, 2);
    EXPECT_EQ(Stored("iVideoEncoder"), "2");
    EXPECT_EQ(Stored("paraVideoEncoder"), "mpeg4");
    EXPECT_EQ(Stored("paraChannel"), "1");
    EXPECT_EQ(Stored("iVolume"), "2");
    EXPECT_EQ(Stored("paraVolume"), "256");
    EXPECT_TRUE(fakes.Messages->Shown.empty());

    // A typed bit rate is stored with index -1.
    Type(c.cmbVideoBitRate, "900");
    // A typed value has no list index, so -1 is stored beside it.
    EXPECT_EQ(Stored("iVideoBitRate"), "-1");
    EXPECT_EQ(Stored("paraVideoBitRate"), "900");
}

TEST_F(OptionPanelTest, H264CopiesItsExtrasAndSwitchingAwayKeepsThem)
{
    panel->LoadProfilePanel();
    // Index 1 is H264. Choosing it copies the profile's para keys into the settings section, and
    // paraQscale, absent from the profile, stays absent.
    Choose(c.cmbVideoEncoder, 1);
    EXPECT_EQ(Stored("paraVideoEncoder"), "libx264");
    EXPECT_EQ(Stored("paraBitExact"), "TRUE");
    EXPECT_EQ(Stored("paraLevel"), "13");
    EXPECT_EQ(Stored("paraCoder"), "0");
    EXPECT_EQ(Stored("paraGop"), "250");
    EXPECT_EQ(Stored("paraQscale"), "<none>");
    Choose(c.cmbVideoEncoder, 0);
    EXPECT_EQ(Stored("paraVideoEncoder"), "mpeg4");
    // Switching to another encoder does not remove the copied keys.
    EXPECT_EQ(Stored("paraLevel"), "13");
}

TEST_F(OptionPanelTest, MalformedNumbersAreReportedAndStopTheirStep)
{
    panel->LoadProfilePanel();
    Choose(c.cmbVolume, 3); // "abc%"
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    EXPECT_EQ(fakes.Messages->Shown[0].Text, "'abc' is not a valid integer value.");
    EXPECT_EQ(fakes.Messages->Shown[0].Icon, TMsgIcon::miError);
    // The index is stored before the value is converted, so the refused "abc" leaves iVolume at 3
    // and paraVolume absent.
    EXPECT_EQ(Stored("iVolume"), "3");
    EXPECT_EQ(Stored("paraVolume"), "<none>");

    code = "9"; // paraBufferSize=x12: the keys before it stay copied
    panel->LoadProfilePanel();
    // Profile 9 lists its para keys as paraMaxBitrate, paraBufferSize, paraGop. Copying stops at
    // the bad "x12", so only the first arrives.
    Choose(c.cmbVideoEncoder, 0);
    EXPECT_EQ(Stored("paraVideoEncoder"), "libx264");
    EXPECT_EQ(Stored("paraMaxBitrate"), "768");
    EXPECT_EQ(Stored("paraBufferSize"), "<none>");
    EXPECT_EQ(Stored("paraGop"), "<none>");
    EXPECT_EQ(fakes.Messages->Shown.back().Text, "'x12' is not a valid integer value.");
}

TEST(OptionRulesTest, EncoderChannelAndVolumeTables)
{
    const std::pair<const char*, const char*> video[] = {
        {"MPEG-4", "mpeg4"}, {"XVID", "libxvid"}, {"WMV2", "wmv2"}, {"flv", "flv"},
        {"MSMPEG4V2", "msmpeg4v2"}, {"MPEG1VIDEO", "mpeg1video"}, {"mpeg2video", "mpeg2video"},
        {"H263", "h263"}, {"DVVIDEO", "dvvideo"}, {"MJPEG", "mjpeg"}, {"H264", "libx264"}, {"h264", "libx264"},
        {"H265", "libx265"}, {"VP9", "libvpx-vp9"}, {"AV1", "libsvtav1"}};
    // Matching is exact: "H264" and "h264" are both table entries, while "H.264", "mpeg4 " and
    // "aac," are not.
    for (const auto& [entry, name] : video)
        EXPECT_EQ(MapVideoEncoder(entry), QString(name)) << entry;
    const std::pair<const char*, const char*> audio[] = {
        {"MP3", "libmp3lame"}, {"OGG", "vorbis"}, {"AAC", "libfaac"}, {"AC-3", "ac3"}, {"FLAC", "libflac"},
        {"PCM_S16", "pcm_s16le"}, {"ADPCM_IMA_WAV", "adpcm_ima_wav"}, {"WMA1", "wmav1"}, {"WMA2", "wmav2"},
        {"OPUS", "libopus"}};
    for (const auto& [entry, name] : audio)
        EXPECT_EQ(MapAudioEncoder(entry), QString(name)) << entry;
    for (const char* unknown : {"H.264", "mpeg4 ", "", "aac,"}) {
        // A name the tables lack gives an empty result rather than a guess.
        EXPECT_FALSE(MapVideoEncoder(unknown)) << unknown;
        EXPECT_FALSE(MapAudioEncoder(unknown)) << unknown;
    }

    EXPECT_EQ(MapChannel("as source"), QString("as source"));
    EXPECT_EQ(MapChannel("mono 1 channel"), QString("1"));
    EXPECT_EQ(MapChannel("stereo 2 channels"), QString("2"));
    // The channel table is case-sensitive, so capitals make "Stereo 2 Channels" unknown.
    EXPECT_FALSE(MapChannel("Stereo 2 Channels"));

    // A volume is stored as percent * 256 / 100, so 25% is 64 and 175% is 448. Only the listed
    // percentages map, and "100x" shows that the last character is dropped whatever it is.
    const std::pair<const char*, const char*> volumes[] = {
        {"25%", "64"}, {"100%", "256"}, {"175%", "448"}, {"250%", "640"}, {"400%", "1024"}, {"100x", "256"}};
    for (const auto& [entry, value] : volumes)
        EXPECT_EQ(MapVolume(entry), QString(value)) << entry;
    for (const char* other : {"110%", "0%", "-25%", "225%"})
        EXPECT_FALSE(MapVolume(other)) << other;
    for (const char* bad : {"abc%", "%", "", "1 0%"})
        EXPECT_THROW(MapVolume(bad), TConversionError) << bad;
}

TEST(OptionRulesTest, FrameSizeCheck)
{
    using V = TFrameSizeVerdict;
    // Odd dimensions are rounded down to even and those below 2 are raised to 2, so 641x481
    // becomes 640x480 and 1x1 becomes 2x2. "as source" in any case, anywhere in the text, means
    // the source size. An upper-case X, a missing or negative part, three parts or an overflowing
    // number are invalid.
    const std::tuple<const char*, V, const char*> cases[] = {
        {"640x480", V::fvValid, ""},
        {"641x481", V::fvCorrected, "640x480"},
        {"1x1", V::fvCorrected, "2x2"},
        {"0x480", V::fvCorrected, "2x480"},
        {"As Source", V::fvAsSource, ""},
        {"my AS SOURCE size", V::fvAsSource, ""},
        {"720X480", V::fvInvalid, ""},
        {"1x2x3", V::fvInvalid, ""},
        {"x480", V::fvInvalid, ""},
        {"640x", V::fvInvalid, ""},
        {"-640x480", V::fvInvalid, ""},
        {"99999999999x2", V::fvInvalid, ""},
        {"", V::fvInvalid, ""},
    };
    for (const auto& [text, verdict, corrected] : cases) {
        const TFrameSizeCheck check = CheckFrameSizeText(text);
        EXPECT_EQ(check.Verdict, verdict) << text;
        EXPECT_EQ(check.Corrected, corrected) << text;
    }
}

TEST_F(OptionPanelTest, TypedFrameSizesAreCheckedOnLeaving)
{
    panel->LoadProfilePanel();
    Type(c.cmbVideoSize, "641x481");
    // cmbVideoSizeExit runs the leaving check. The corrected size replaces the typed text and is
    // stored.
    panel->cmbVideoSizeExit();
    ASSERT_EQ(fakes.Messages->Shown.size(), 1u);
    EXPECT_EQ(fakes.Messages->Shown[0].Text, "Frame Size must be a multiple of 2.\nThe correct value:640x480");
    EXPECT_EQ(fakes.Messages->Shown[0].Caption, "Input Error!");
    EXPECT_EQ(c.cmbVideoSize->currentText(), "640x480");
    EXPECT_EQ(Stored("paraVideoSize"), "640x480");
    EXPECT_EQ(Stored("iVideoSize"), "0");

    Type(c.cmbVideoSize, "AS Source");
    // A typed "as source" is accepted without a message and stores nothing, leaving 640x480.
    panel->cmbVideoSizeExit();
    EXPECT_EQ(Stored("paraVideoSize"), "640x480");

    Type(c.cmbVideoSize, "720X480");
    panel->cmbVideoSizeExit();
    EXPECT_EQ(fakes.Messages->Shown.back().Text, "Frame Size is not a valid value!");
    // An invalid size is refused with a message. The list then shows index 1, and the stored size
    // stays.
    EXPECT_EQ(c.cmbVideoSize->currentIndex(), 1);
    EXPECT_EQ(Stored("paraVideoSize"), "640x480");
    EXPECT_EQ(fakes.Messages->Shown.size(), 2u);

    // Leaving the list is noticed by the panel itself.
    Type(c.cmbVideoSize, "320x240");
    // A FocusOut event sent straight to the list reaches the same check with no outside call. The
    // typed 320x240 matches entry 1, and that index is stored.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(c.cmbVideoSize, &leave);
    EXPECT_EQ(Stored("paraVideoSize"), "320x240");
    EXPECT_EQ(Stored("iVideoSize"), "1");
}

TEST_F(OptionPanelTest, TypedRatesAreValidatedOnEveryKeystroke)
{
    panel->LoadProfilePanel();
    Choose(c.cmbVideoBitRate, 2);
    // An empty bit rate is refused at once with one message, and the stored 768 stays.
    Type(c.cmbVideoBitRate, ""); // the last digit deleted
    EXPECT_EQ(Messages(), QStringList{"Video BitRate is not a valid value!"});
    EXPECT_EQ(c.cmbVideoBitRate->currentText(), "512");
    EXPECT_EQ(Stored("paraVideoBitRate"), "768");

    // The sample rate takes no decimal point, while the audio bit rate accepts "12.5" and "as
    // source". Only "1e" of the three audio bit rate texts is refused, making three messages in
    // all.
    Type(c.cmbSamplerate, "12.2");
    Type(c.cmbAudioBitRate, "12.5");
    Type(c.cmbAudioBitRate, "as source");
    Type(c.cmbAudioBitRate, "1e");
    EXPECT_EQ(Messages(), (QStringList{"Video BitRate is not a valid value!", "Audio SampleRate is not a valid value!",
                                       "Audio BitRate is not a valid value!"}));
    EXPECT_EQ(Stored("paraSampleRate"), "<none>");
    EXPECT_EQ(Stored("paraAudioBitRate"), "as source");
    // The typed audio bit rates are stored with index -1, the last accepted one being "as source".
    EXPECT_EQ(Stored("iAudioBitRate"), "-1");
}

TEST_F(OptionPanelTest, KeyFiltersOfTheEditableLists)
{
    panel->LoadProfilePanel();
    QLineEdit* rate = c.cmbAudioBitRate->lineEdit();
    rate->clear();
    QTest::keyClicks(rate, "12");
    // The key filter refuses '.' with a message even though a typed "12.5" passed validation,
    // because the filter acts only on keystrokes.
    QTest::keyClick(rate, '.');
    EXPECT_EQ(rate->text(), "12");
    EXPECT_EQ(Messages(), QStringList{"Please enter numerical."});
    QTest::keyClick(rate, Qt::Key_Backspace);
    EXPECT_EQ(rate->text(), "1");
    // Each accepted keystroke stores the field's text at once.
    EXPECT_EQ(Stored("paraAudioBitRate"), "1");

    QLineEdit* size = c.cmbVideoSize->lineEdit();
    size->clear();
    QTest::keyClicks(size, "a"); // an empty field takes any key
    EXPECT_EQ(size->text(), "a");
    size->clear();
    // In a non-empty size field, the second 'x' and the letters are dropped, so "640xx48a0y"
    // becomes "640x480".
    QTest::keyClicks(size, "640xx48a0y");
    EXPECT_EQ(size->text(), "640x480");
    EXPECT_EQ(Messages().size(), 1); // refused size keys only beep
}

TEST_F(OptionPanelTest, DefaultRestoresTheProfilesChoices)
{
    panel->LoadProfilePanel();
    Type(c.cmbVideoBitRate, "99");
    Choose(c.cmbVolume, 0);
    Choose(c.cmbZoom, 0);
    // Default stores the profile's indexed entries. iVideoSize 2 is 640x480, iVolume 1 is 100%
    // stored as 256, and iAudioBitRate 1 is 96. The H.264 extras such as paraLevel are copied
    // again.
    panel->ResetToProfileDefaults();
    EXPECT_EQ(c.cmbZoom->currentText(), "Letter Box");

    const std::pair<const char*, const char*> expected[] = {
        {"paraVideoEncoder", "libx264"}, {"paraVideoSize", "640x480"}, {"iVideoSize", "2"},
        {"paraFrameRate", "25"},         {"paraVideoBitRate", "768"},  {"paraZoom", "lbox"},
        {"paraAudioEncoder", "libmp3lame"}, {"paraAudioBitRate", "96"}, {"paraSampleRate", "44100"},
        {"paraChannel", "2"},            {"paraVolume", "256"},        {"paraLevel", "13"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Stored(key), value) << key;
    EXPECT_TRUE(fakes.Messages->Shown.empty());

    // A default frame size of "as source" leaves the stored one as it was.
    code = "8";
    Settings().WriteString("formatInfo8", "paraVideoSize", "352x288");
    panel->LoadProfilePanel();
    panel->ResetToProfileDefaults();
    // Profile 8's default size of "as source" does not overwrite the stored 352x288.
    EXPECT_EQ(Stored("paraVideoSize"), "352x288");
}

TEST_F(OptionPanelTest, EmptyEncoderListsDisableTheirGroups)
{
    code = "8"; // VideoEncoder and AudioEncoder are empty
    // With both encoder lists empty, every control of both groups is disabled, though the size
    // list is still filled.
    panel->LoadProfilePanel();
    for (QComboBox* combo : {c.cmbVideoSize, c.cmbVideoEncoder, c.cmbVideoBitRate, c.cmbFrameRate, c.cmbZoom,
                             c.cmbSamplerate, c.cmbAudioEncoder, c.cmbChannel, c.cmbAudioBitRate, c.cmbVolume})
        EXPECT_FALSE(combo->isEnabled()) << combo->objectName().toStdString();
    EXPECT_EQ(c.cmbVideoSize->count(), 2);
    // Nothing to restore, nothing to complain about, and Start's check passes.
    panel->ResetToProfileDefaults();
    // The frame size check still passes and shows nothing.
    EXPECT_TRUE(panel->CheckFrameSize());
    EXPECT_TRUE(fakes.Messages->Shown.empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("settings.ini")));

    code = "9"; // an empty "VideoSize" is a list without entries; missing lists are disabled
    panel->LoadProfilePanel();
    EXPECT_TRUE(c.cmbVideoSize->isEnabled());
    EXPECT_EQ(c.cmbVideoSize->count(), 0);
    EXPECT_TRUE(c.cmbChannel->isEnabled()); // the group's encoder list decides
    EXPECT_EQ(c.cmbChannel->count(), 0);
    // The profile's default volume index lies beyond its list: nothing is selected or stored.
    panel->ResetToProfileDefaults();
    EXPECT_EQ(c.cmbVolume->currentIndex(), -1);
    EXPECT_EQ(Stored("iVolume"), "<none>");
    // The unusable volume index does not stop the other defaults, so the H264 entry is still
    // stored as libx264.
    EXPECT_EQ(Stored("paraVideoEncoder"), "libx264");
}

TEST_F(OptionPanelTest, MissingOrUnreadableProfileFileDisablesEverything)
{
    // The first run has no file. The second writes malformed bytes, and the explicit length of 30
    // keeps the bytes after the embedded nulls.
    for (const QByteArray& content : {QByteArray(), QByteArray("\xff\xfe[formatInfo7\n=,,=\n\0\0garbage", 30)}) {
        QFile::remove(FormatPath());
        if (!content.isEmpty()) {
            QFile file(FormatPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        panel->LoadProfilePanel();
        for (QComboBox* combo : {c.cmbVideoSize, c.cmbVideoEncoder, c.cmbZoom, c.cmbAudioEncoder, c.cmbVolume}) {
            EXPECT_FALSE(combo->isEnabled()) << combo->objectName().toStdString();
            // The zoom list's count is not checked, while the other lists must be empty.
            EXPECT_EQ(combo == c.cmbZoom ? 0 : combo->count(), 0);
        }
        panel->ResetToProfileDefaults();
        // Neither loading nor Default shows a message for an unusable file.
        EXPECT_TRUE(fakes.Messages->Shown.empty());
    }
}

} // namespace

namespace {

// The rate control: bit rate by default; quality and file size stored per profile, the value
// shown on the encoder's own scale, a bad value refused with the stored one shown again, the
// bit rate list unused outside its mode, and "Default" back to the bit rate.
TEST_F(OptionPanelTest, RateModesAreStoredPerProfile)
{
    panel->LoadProfilePanel(); // never adjusted: its defaults choose H.264
    // Mode index 0 is bit rate: its value field stays disabled and the bit rate list stays in use.
    EXPECT_EQ(c.cmbRateMode->currentIndex(), 0);
    EXPECT_FALSE(c.edtRateValue->isEnabled());
    EXPECT_TRUE(c.cmbVideoBitRate->isEnabled());

    Choose(c.cmbRateMode, 1);
    // Index 1 stores "quality" and fills in a value at once.
    EXPECT_EQ(Stored("paraRateMode"), "quality");
    EXPECT_EQ(c.edtRateValue->text(), "23"); // the H.264 encoder's usual
    EXPECT_EQ(Stored("paraQuality"), "23");
    EXPECT_TRUE(c.edtRateValue->isEnabled());
    EXPECT_FALSE(c.cmbVideoBitRate->isEnabled());

    // Each edit gives the mode, the typed text, the key, the value stored after it, and whether a
    // message refused it. A refused text leaves the previous stored value.
    const struct {
        int Mode;
        const char* Typed;
        const char* Key;
        const char* Stored; // after the edit
        bool Refused;
    } edits[] = {
        {1, "18", "paraQuality", "18", false}, {1, "60", "paraQuality", "18", true},
        {1, "abc", "paraQuality", "18", true}, {2, "700M", "paraTargetSize", "700M", false},
        {2, "4.7 GB", "paraTargetSize", "4.7 GB", false}, {2, "lots", "paraTargetSize", "4.7 GB", true},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.Typed);
        // The mode is chosen only when it changes, which happens at the first file size edit.
        if (c.cmbRateMode->currentIndex() != e.Mode)
            Choose(c.cmbRateMode, e.Mode);
        const size_t before = fakes.Messages->Shown.size();
        c.edtRateValue->setText(e.Typed);
        // setText does not emit editingFinished, so the end of the edit is signalled by hand.
        emit c.edtRateValue->editingFinished();
        EXPECT_EQ(Stored(e.Key), e.Stored);
        EXPECT_EQ(fakes.Messages->Shown.size() > before, e.Refused);
        EXPECT_EQ(c.edtRateValue->text(), e.Stored); // a refused value gives way to the stored one
    }

    // Another profile keeps its own mode; coming back shows this one's.
    code = "9";
    panel->LoadProfilePanel();
    // Profile 9 has no stored mode, so it starts at bit rate.
    EXPECT_EQ(c.cmbRateMode->currentIndex(), 0);
    code = "7";
    panel->LoadProfilePanel();
    // Profile 7's stored file size mode and its value come back on reloading it.
    EXPECT_EQ(c.cmbRateMode->currentIndex(), 2);
    EXPECT_EQ(c.edtRateValue->text(), "4.7 GB");

    panel->ResetToProfileDefaults();
    EXPECT_EQ(Stored("paraRateMode"), "bitrate");
    EXPECT_EQ(c.cmbRateMode->currentIndex(), 0);
    EXPECT_TRUE(c.cmbVideoBitRate->isEnabled());

    // A sound profile has no rate control.
    code = "8";
    panel->LoadProfilePanel();
    // Profile 8 has no video encoders, so neither the mode list nor the value field can be used.
    EXPECT_FALSE(c.cmbRateMode->isEnabled());
    EXPECT_FALSE(c.edtRateValue->isEnabled());
}

} // namespace

namespace {

// In the file size mode a check box makes the size one for the whole batch: on by default for
// the disc profiles only, stored per profile once the user clicks it, and hidden in the other
// modes.
TEST_F(OptionPanelTest, TheSizeIsForTheWholeBatchOnDiscProfiles)
{
    panel->LoadProfilePanel();
    // The group box is never shown, so visibility is checked relative to it.
    EXPECT_FALSE(c.ckSizeForBatch->isVisibleTo(&video));
    Choose(c.cmbRateMode, 2);
    EXPECT_TRUE(c.ckSizeForBatch->isVisibleTo(&video));
    EXPECT_TRUE(c.ckSizeForBatch->isEnabled());
    EXPECT_FALSE(c.ckSizeForBatch->isChecked()); // a size per file
    c.ckSizeForBatch->click();
    // Profile 7 started unchecked with nothing stored, and the click stores "true".
    EXPECT_EQ(Stored("paraSizeForBatch"), "true");

    code = "2200";
    panel->LoadProfilePanel();
    Choose(c.cmbRateMode, 2);
    // Profile 2200 starts checked although nothing is stored for it.
    EXPECT_TRUE(c.ckSizeForBatch->isChecked()); // a disc's files go together
    EXPECT_EQ(Stored("paraSizeForBatch"), "<none>");
    c.ckSizeForBatch->click();
    EXPECT_EQ(Stored("paraSizeForBatch"), "false");
    panel->LoadProfilePanel();
    // Reloading shows the stored "false" instead of the profile's default.
    EXPECT_FALSE(c.ckSizeForBatch->isChecked());

    code = "7";
    panel->LoadProfilePanel();
    // Profile 7 shows the "true" stored earlier, and switching it to quality then hides the box.
    EXPECT_TRUE(c.ckSizeForBatch->isChecked());
    Choose(c.cmbRateMode, 1);
    EXPECT_FALSE(c.ckSizeForBatch->isVisibleTo(&video));
}

// However large the font (or long the translation), the lists of fixed entries show them in
// full: they grow into the room their labels leave, and what is right of them keeps its place.
TEST(OptionLayoutTest, FixedEntriesShowInFull)
{
    // Runs once at a normal font size and once at a large one.
    for (const int points : {9, 14}) {
        SCOPED_TRACE(points);
        QGroupBox video;
        QGroupBox audio;
        QFont font = video.font();
        font.setPointSize(points);
        video.setFont(font);
        const TOptionControls c = CreateOptionControls(&video, &audio);
        // Geometries are taken before the panel is built, to check that the panel's fitting moves
        // neither the value field nor the right edge of the zoom list.
        const QRect value = c.edtRateValue->geometry();
        const QRect zoomBefore = c.cmbZoom->geometry();
        // An empty context is enough, since nothing is loaded.
        TOptionPanel panel(c, {});
        video.show();
        // Finds the label whose buddy is the given list.
        const auto labelOf = [&video](const QComboBox* list) {
            for (QLabel* label : video.findChildren<QLabel*>())
                if (label->buddy() == list)
                    return label;
            return static_cast<QLabel*>(nullptr);
        };
        // Three checks are run: the zoom list with each of its two entry sets, then the rate mode
        // list with its own entries, marked by the empty list.
        for (const QStringList& entries : {InitialZoomEntries(), LoadedZoomEntries(), QStringList()}) {
            QComboBox* list = entries.isEmpty() ? c.cmbRateMode : c.cmbZoom;
            if (!entries.isEmpty()) {
                list->clear();
                list->addItems(entries);
            }
            SCOPED_TRACE(list->objectName().toStdString());
            QTest::qWait(50); // a list may resize itself on a timer after its entries change
            const QLabel* label = labelOf(list);
            ASSERT_NE(label, nullptr);
            // A separate list sized to its contents gives the width the entries need at this font.
            QComboBox measured;
            measured.setFont(list->font());
            measured.setSizeAdjustPolicy(QComboBox::AdjustToContents);
            for (int i = 0; i < list->count(); ++i)
                measured.addItem(list->itemText(i));
            EXPECT_GE(list->width(), measured.sizeHint().width()) << "an entry is cut";
            EXPECT_GE(label->width(), label->sizeHint().width());
            // The label ends left of the list, so the two do not overlap.
            EXPECT_LT(label->geometry().right(), list->x());
        }
        // The zoom list grew only to the left, so its right edge is unchanged.
        EXPECT_EQ(c.cmbZoom->geometry().right(), zoomBefore.right());
        EXPECT_LT(c.cmbRateMode->geometry().right(), value.left());
        EXPECT_EQ(c.edtRateValue->geometry(), value);
        // The batch check box lines up with the rate mode list.
        EXPECT_EQ(c.ckSizeForBatch->x(), c.cmbRateMode->x());
    }
}

} // namespace
