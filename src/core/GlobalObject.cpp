// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/GlobalObject.h"

#include "platform/FileNames.h"
#include "version.h"

#include <QDir>

#include <unistd.h>

namespace {
// Holds whatever SetGlobalObject last stored; null before the first call.
TGlobalObject* g_globalObject = nullptr;

// A value shorter than minLength leaves the field as it was, so an empty or too short value never
// clears a setting.
void SetIfLonger(QString& field, const QString& value, int minLength)
{
    if (value.size() >= minLength)
        field = value;
}
} // namespace

const TProductEdition kVideoConverterEdition = {
    "Quobo Video Converter", " ver 1.70 ", "quobovideoconverter.ini", "quobovideoformat.ini",
    "/video-converter-help.htm", "/video-converter.htm", "/download/videoconverter.exe",
};

const TProductEdition kMovFlvEdition = {
    "Quobo MOV to FLV Converter", " ver 1.20 ", "quobomovflvconverter.ini", "quobomovflvformat.ini",
    "/mov-to-flv-converter-help.htm", "/", "/download/movflvconverter.exe",
};

void TGlobalObject::SetHelpPageUrl(const QString& value) { SetIfLonger(m_helpPageUrl, value, 1); }
// The two ini paths need at least four characters; the other setters take any non-empty value.
void TGlobalObject::SetSettingsIniPath(const QString& value) { SetIfLonger(m_settingsIniPath, value, 4); }
void TGlobalObject::SetFormatIniPath(const QString& value) { SetIfLonger(m_formatIniPath, value, 4); }
void TGlobalObject::SetProductTitle(const QString& value) { SetIfLonger(m_productTitle, value, 1); }
void TGlobalObject::SetVersionText(const QString& value) { SetIfLonger(m_versionText, value, 1); }
void TGlobalObject::SetInstallerUrl(const QString& value) { SetIfLonger(m_installerUrl, value, 1); }
void TGlobalObject::SetWebSiteUrl(const QString& value) { SetIfLonger(m_webSiteUrl, value, 1); }

QString FormatFileVersion(int major, int minor, int release, int build)
{
    // Release and build follow the minor number with no separator, so 1, 7, 0, 0 gives " 1.700 ",
    // padded with spaces like the editions' version texts.
    return QStringLiteral(" %1.%2%3%4 ").arg(major).arg(minor).arg(release).arg(build);
}

QString TGlobalObject::GetFileVersionText()
{
    return FormatFileVersion(QUOBO_VERSION_MAJOR, QUOBO_VERSION_MINOR, QUOBO_VERSION_PATCH,
                             QUOBO_VERSION_TWEAK);
}

// Returns the last n characters; a text of n or fewer is returned whole, and n of zero or less
// gives an empty string.
QString TGlobalObject::RightText(const QString& text, int n)
{
    if (n <= 0)
        return QString();
    return text.size() <= n ? text : text.right(n);
}

TAppFolders TAppFolders::ForProgram(const QString& programDir)
{
    // The trailing slash lets callers append a file name directly.
    const QString dir = QDir(programDir).absolutePath() + u'/';
    // An installed program keeps its profiles in <prefix>/share/quobo beside <prefix>/bin and
    // never writes beside its binaries, even where it could (a root install, a DESTDIR).
    const QString shared = QDir::cleanPath(QDir(programDir).absoluteFilePath(QStringLiteral("../share/quobo"))) + u'/';
    // Checked by the names' bytes: the program's folder need not be named in UTF-8.
    const bool installed = FileNameExists(shared + QString::fromUtf8(kMovFlvEdition.FormatFileName));
    TAppFolders folders{dir, installed ? shared : dir};
    // A program that is not installed and can write to its own folder keeps its settings there;
    // any other program keeps them in the user's config folder.
    if (!installed && ::access(FileNameBytes(programDir).constData(), W_OK) == 0)
        return folders;
    // The folder's own bytes: QStandardPaths decodes $HOME and $XDG_CONFIG_HOME lossily.
    folders.SettingsDir = ConfigFolder() + QStringLiteral("/quobo/");
    MakeFolderPath(folders.SettingsDir);
    return folders;
}

void ApplyEdition(TGlobalObject& global, const TProductEdition& edition, const TAppFolders& folders)
{
    const QString host = QString::fromLatin1(kMakerHost);
    global.SetProductTitle(QString::fromUtf8(edition.ProductTitle));
    global.SetVersionText(QString::fromUtf8(edition.VersionText));
    global.SetSettingsIniPath(folders.SettingsDir + QString::fromUtf8(edition.SettingsFileName));
    global.SetFormatIniPath(folders.DataDir + QString::fromUtf8(edition.FormatFileName));
    global.SetHelpPageUrl(host + QString::fromUtf8(edition.HelpPagePath));
    global.SetWebSiteUrl(host + QString::fromUtf8(edition.WebSitePath));
    global.SetInstallerUrl(host + QString::fromUtf8(edition.InstallerPath));
}

// Each value set here is long enough for its setter, so the second edition overwrites every field
// and the MOV to FLV edition's title, version, paths and addresses are what remain.
void ApplyProductEditions(TGlobalObject& global, const TAppFolders& folders)
{
    ApplyEdition(global, kVideoConverterEdition, folders);
    ApplyEdition(global, kMovFlvEdition, folders);
}

// Returns the pointer as stored, with no check and no locking.
TGlobalObject* GlobalObject()
{
    return g_globalObject;
}

void SetGlobalObject(TGlobalObject* global)
{
    g_globalObject = global;
}
