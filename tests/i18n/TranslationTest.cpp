// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/Translations.h"
#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "core/IniFile.h"
#include "editing/frmCrop.h"
#include "editing/frmTrim.h"
#include "editing/frmWaterMark.h"
#include "engine/MediaConverter.h"
#include "jobs/FileRecord.h"
#include "jobs/frmProgress.h"
#include "platform/FolderDialog.h"
#include "platform/OpenFilesDialog.h"
#include "prefs/frmDirectory.h"
#include "prefs/frmPreference.h"
#include "probe/frmFileInfo.h"
#include "support/FakePlatform.h"
#include "support/MainWindowFixture.h"
#include "support/WidgetChecks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMultiMap>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

const char* const kLanguages[] = {"de", "fr", "es", "zh_CN"};

// Every text asked for comes back in brackets: a text shown without them never went through
// the translator.
class TBracketTranslator : public QTranslator {
public:
    // Without this override, a translator that loaded no file would report itself empty.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override
    {
        // Returning a null string counts as no translation, so an empty text stays empty instead
        // of becoming "[]".
        if (source == nullptr || *source == '\0')
            return QString();
        // For example "&File" comes back as "[&File]"; Untranslated passes any text holding '[' as
        // translated.
        return u'[' + QString::fromUtf8(source) + u']';
    }
};

// A list as lines, for readable failure messages.
std::string Lines(const QStringList& list)
{
    // An empty list joins to "", so comparing with "" passes only when nothing was reported, and a
    // failure prints one finding per line.
    return list.join(u'\n').toStdString();
}

// Texts that are data, not words to translate: numbers, times, sizes, product and format names.
bool IsData(const QString& text)
{
    // Anchored at both ends, so the whole text must be digits, spaces or these signs: "00:01:23",
    // "320x240" and "100%" match, and so does an empty text, which is why empty labels and
    // tooltips are never reported.
    static const QRegularExpression figures(QStringLiteral("^[\\d\\s:.,x%/*()\\-]*$"));
    // Compared with the trimmed text, so a name padded with spaces still counts as data.
    static const QStringList names = {QStringLiteral("Quobo Video Converter"), QStringLiteral("Quobo MOV to FLV Converter"),
                                      QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("\u25b6"),
                                      QStringLiteral("\u2016")};
    // A text starting with '/' is taken as a path and never reported.
    return figures.match(text).hasMatch() || names.contains(text.trimmed()) || text.startsWith(u'/');
}

// The visible texts of window and its children that were not translated, as "where: text".
QStringList Untranslated(QWidget* window, const QStringList& data = {})
{
    QStringList found;
    // Texts the caller passes as data and texts already bracketed are skipped; a finding names its
    // owner by object name, or by class name when it has none.
    auto check = [&](const QObject* owner, const QString& text) {
        if (IsData(text) || data.contains(text) || text.contains(u'['))
            return;
        found << (owner->objectName().isEmpty() ? QString::fromLatin1(owner->metaObject()->className()) : owner->objectName())
                     + QStringLiteral(": ") + text;
    };
    // The window's own title is checked apart, as findChildren lists only its children.
    check(window, window->windowTitle());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Widgets that would stay hidden when the window shows are skipped, so their texts are
        // never reported.
        if (!w->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            check(w, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            check(w, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            check(w, group->title());
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                check(w, tabs->tabText(i));
        // A header with no model has no texts to read; headerData gives the display text of each
        // section along the header's own orientation.
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                check(w, header->model()->headerData(i, header->orientation()).toString());
        // Every visible widget's tooltip is checked; an empty one passes as data.
        check(w, w->toolTip());
    }
    // Actions anywhere under the window are included, menu entries among them; separators carry no
    // text.
    for (QAction* action : window->findChildren<QAction*>())
        if (!action->isSeparator())
            check(action, action->text());
    return found;
}

using TranslationTest = TMainWindowFixture;

// The %n markers of a text, sorted.
QStringList Markers(const QString& text)
{
    // Only one digit is taken, so "%10" would count as "%1"; sorting lets a translation reorder
    // its markers.
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    QStringList markers;
    for (const auto& match : marker.globalMatch(text))
        markers << match.captured();
    markers.sort();
    return markers;
}

// The number of keyboard accelerators ("&x", not "&&") in a text.
int Accelerators(QString text)
{
    // Doubled ampersands are removed first: "Save && &Close" becomes "Save &Close" and counts 1.
    text.replace(QStringLiteral("&&"), QString());
    return int(text.count(u'&'));
}

TEST_F(TranslationTest, ShippedTranslationsKeepMarkersAndAccelerators)
{
    for (const char* language : kLanguages) {
        // QUOBO_TS_DIR comes from the build; each language's file is quobo_<code>.ts.
        QFile file(QStringLiteral(QUOBO_TS_DIR "/quobo_%1.ts").arg(QLatin1String(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QXmlStreamReader xml(&file);
        QString source;
        int messages = 0;
        while (!xml.atEnd()) {
            // Only opening elements matter; readElementText consumes each element's text and end
            // tag.
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // The source is remembered until the message's translation follows it, so each
            // translation is paired with the last source read.
            if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                const QString translation = xml.readElementText();
                ++messages;
                const std::string where = std::string(language) + ": " + source.toStdString();
                // An empty translation fails, unfinished messages included.
                EXPECT_FALSE(translation.isEmpty()) << where;
                EXPECT_EQ(Markers(translation), Markers(source)) << where;
                // Menus and buttons keep their keyboard letter; plain texts get none.
                EXPECT_EQ(Accelerators(translation), Accelerators(source)) << where << " -> " << translation.toStdString();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        // A floor of 200 messages catches a truncated file or a reader that stopped early.
        EXPECT_GT(messages, 200) << language;
    }
}

TEST_F(TranslationTest, EveryVisibleTextGoesThroughTheTranslator)
{
    TfrmMain& w = Open();
    // The walk sees the texts: untranslated, they are all reported.
    EXPECT_GT(Untranslated(&w, {w.windowTitle()}).size(), 40);
    // The first window is destroyed so the next one sets all its texts while the bracket
    // translator is installed.
    window.reset();
    TBracketTranslator brackets;
    // Installed for the rest of this test only; it lives on the stack and is removed before the
    // test returns.
    QCoreApplication::installTranslator(&brackets);
    TfrmMain& shown = Open(); // the first window is gone
    // The main window's title is the product's name.
    EXPECT_EQ(Lines(Untranslated(&shown, {shown.windowTitle()})), "");

    // The preference dialog reads its settings from the temporary program folder.
    TfrmPreference preference({[this] { return programDir.filePath("settings.ini"); }, fakes.Shell, nullptr}, &shown);
    EXPECT_EQ(Lines(Untranslated(&preference)), "");
    TfmDirectory directory({fakes.Messages, QStringLiteral("/proc/self/mounts"), programDir.path(), programDir.path()}, &shown);
    EXPECT_EQ(Lines(Untranslated(&directory)), "");
    TfrmFileInfo info(&shown);
    EXPECT_EQ(Lines(Untranslated(&info)), "");
    TfrmAbout about(*fakes.Shell, &shown);
    // The About dialog shows the product name, which is the main window's title, so that text
    // counts as data.
    EXPECT_EQ(Lines(Untranslated(&about, {shown.windowTitle()})), "");
    TfrmTrim trim(programDir.path(), &shown);
    EXPECT_EQ(Lines(Untranslated(&trim)), "");
    // One default record serves both the crop and the watermark dialog.
    TlvFilesRecord record;
    TfrmCrop crop(record, programDir.path(), &shown);
    EXPECT_EQ(Lines(Untranslated(&crop)), "");
    TfrmWaterMark watermark(record, programDir.path(), fakes.Dialogs.get(), &shown);
    EXPECT_EQ(Lines(Untranslated(&watermark)), "");
    TMediaConverter converter;
    TProgressContext progressContext;
    progressContext.SettingsPath = [this] { return programDir.filePath("settings.ini"); };
    progressContext.Messages = fakes.Messages;
    TfrmProgress progress(converter, std::move(progressContext), &shown);
    EXPECT_EQ(Lines(Untranslated(&progress)), "");
    // The file filter and the folder path are passed in by the caller, so they are data, not
    // words.
    TfrmOpenFiles open(&shown, QString(), programDir.path(), QStringLiteral("Media (*.mp4)"), true);
    EXPECT_EQ(Lines(Untranslated(&open, {QStringLiteral("Media (*.mp4)"), programDir.path()})), "");
    TfrmChooseFolder folder(&shown, QString(), programDir.path());
    EXPECT_EQ(Lines(Untranslated(&folder)), "");
    // Removed before the stack object dies, so later tests neither see brackets nor reach a
    // destroyed translator.
    QCoreApplication::removeTranslator(&brackets);
}

TEST_F(TranslationTest, GermanComesFromTheBuiltFiles)
{
    // The test runs beside the program, so it finds the .qm files where the program does.
    TTranslations german;
    // Install returns true only when it found and loaded a file for the locale.
    ASSERT_TRUE(german.Install(QCoreApplication::applicationDirPath(), QLocale(QStringLiteral("de_DE"))));
    TfrmMain& w = Open();
    EXPECT_EQ(w.btnStart->text(), "&Starten");
    EXPECT_EQ(w.mnuFile->title(), "&Datei");
    EXPECT_EQ(w.grpVideo->title(), "Videooptionen");
}

// "letter: text" for each keyboard letter that more than one of texts claims.
QStringList SharedLetters(const QStringList& texts)
{
    // Keyed by QKeySequence::mnemonic, e.g. "&File" gives Alt+F; texts without a letter give an
    // empty key and are left out.
    QMultiMap<QString, QString> owners;
    for (const QString& text : texts) {
        const QString letter = QKeySequence::mnemonic(text).toString();
        if (!letter.isEmpty())
            owners.insert(letter, text);
    }
    QStringList shared;
    // uniqueKeys is sorted, so the findings come in a steady order; a letter is reported only when
    // two or more texts claim it.
    for (const QString& letter : owners.uniqueKeys())
        if (owners.count(letter) > 1)
            shared << letter + QStringLiteral(": ") + QStringList(owners.values(letter)).join(QStringLiteral(", "));
    return shared;
}

TEST_F(TranslationTest, KeyboardLettersAreNotSharedInAnyLanguage)
{
    // Alt+letter must reach one thing: the menu bar's titles and the window's buttons share
    // one set of letters, each menu's entries another.
    for (const char* language : {"en", "de", "fr", "es", "zh_CN"}) {
        TTranslations translations;
        // For "en" no file exists and Install returns false; the source texts then stay, and the
        // check runs on them too.
        translations.Install(QCoreApplication::applicationDirPath(), QLocale(QString::fromLatin1(language)));
        TfrmMain& w = Open();
        QStringList reachable;
        // The menu bar's titles and the window's buttons are gathered into one list, as Alt
        // reaches both.
        for (const QAction* title : w.menuBar()->actions())
            reachable << title->text();
        for (const QAbstractButton* button : w.findChildren<QAbstractButton*>())
            reachable << button->text();
        EXPECT_EQ(Lines(SharedLetters(reachable)), "") << language;
        // findChildren also finds submenus, and each menu is checked on its own.
        for (const QMenu* menu : w.menuBar()->findChildren<QMenu*>()) {
            QStringList entries;
            for (const QAction* entry : menu->actions())
                entries << entry->text();
            EXPECT_EQ(Lines(SharedLetters(entries)), "") << language << " " << menu->title().toStdString();
        }
        // The window is destroyed so the next language's Open builds it afresh.
        window.reset();
    }
}

// The Alt letters of one dialog: its buttons' and its labelled controls' captions.
QStringList DialogLetters(QWidget* dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy())
            texts << label->text();
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

// In every language the dialogs' captions fit their room (a longer translation widens the
// dialog instead of being cut or running into its value), and no two controls of a dialog
// share an Alt letter.
TEST_F(TranslationTest, DialogTextsFitAndKeepTheirOwnLettersInEveryLanguage)
{
    for (const char* language : {"en", "de", "fr", "es", "zh_CN"}) {
        SCOPED_TRACE(language);
        TTranslations translations;
        translations.Install(QCoreApplication::applicationDirPath(), QLocale(QString::fromLatin1(language)));
        // Built without a parent, so each dialog is sized on its own.
        TfrmPreference preference({[this] { return programDir.filePath("settings.ini"); }, fakes.Shell, nullptr});
        // FormShow fills the dialog before show, so the texts are checked at their shown size.
        preference.FormShow();
        preference.show();
        TfrmFileInfo info;
        info.FormShow(QString());
        info.show();
        for (QDialog* dialog : std::initializer_list<QDialog*>{&preference, &info}) {
            SCOPED_TRACE(dialog->objectName().toStdString());
            EXPECT_EQ(Lines(widgetchecks::CutTexts(dialog)), "");
            EXPECT_EQ(Lines(SharedLetters(DialogLetters(dialog))), "");
        }
        // The English texts keep the default sizes.
        if (QLatin1String(language) == QLatin1String("en")) {
            // Exact sizes: English must not widen the default layout.
            EXPECT_EQ(preference.size(), QSize(480, 418));
            EXPECT_EQ(info.size(), QSize(420, 460));
        }
        // The main window's player and output groups likewise.
        TfrmMain& w = Open();
        for (QGroupBox* area : {w.grpPlayer, w.grpOutput})
            EXPECT_EQ(Lines(widgetchecks::CutTexts(area)), "") << area->metaObject()->className();
        EXPECT_EQ(Lines(widgetchecks::Overlaps(w.grpOutput)), "");
        window.reset();
    }
}

TEST_F(TranslationTest, InstalledProgramFindsItsTranslations)
{
    // <prefix>/bin/quobo reads <prefix>/share/quobo/translations.
    const QString prefix = programDir.path();
    // This builds a layout with bin and share/quobo/translations under one prefix.
    ASSERT_TRUE(QDir(prefix).mkpath("bin") && QDir(prefix).mkpath("share/quobo/translations"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/translations/quobo_fr.qm",
                            prefix + "/share/quobo/translations/quobo_fr.qm"));
    TTranslations french;
    // A fr_CA locale is served by quobo_fr.qm, found through the bin folder's sibling share path.
    ASSERT_TRUE(french.Install(prefix + "/bin", QLocale(QStringLiteral("fr_CA"))));
    // The translation is checked through QCoreApplication, with no window built.
    EXPECT_EQ(QCoreApplication::translate("TfrmMain", "&File"), "&Fichier");
}

TEST_F(TranslationTest, EnglishAndUnknownLanguagesKeepTheSourceTexts)
{
    for (const char* name : {"en_GB", "C", "xx"}) {
        TTranslations none;
        // British English, the C locale and an unknown code all load nothing.
        EXPECT_FALSE(none.Install(QCoreApplication::applicationDirPath(), QLocale(QString::fromLatin1(name)))) << name;
        EXPECT_EQ(QCoreApplication::translate("TfrmMain", "&Start"), "&Start") << name;
    }
}

TEST_F(TranslationTest, TheSettingsChooseTheLanguage)
{
    // An empty setting means the system locale; the spaces around " zh_CN " are ignored.
    EXPECT_EQ(TTranslations::LocaleFor(QString()), QLocale::system());
    EXPECT_EQ(TTranslations::LocaleFor(QStringLiteral(" zh_CN ")).name(), "zh_CN");
    // Without a settings file there is no stored language.
    EXPECT_EQ(TTranslations::StoredLanguage(programDir.path()), QString());
    // A writable program folder keeps its settings beside the program.
    TIniFile(programDir.filePath("quobomovflvconverter.ini")).WriteString("settings", "language", "es");
    // StoredLanguage reads the language key from quobomovflvconverter.ini in the given program
    // folder.
    EXPECT_EQ(TTranslations::StoredLanguage(programDir.path()), "es");
}

} // namespace
