// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>

// The application-wide identity texts and file paths.
//
// Each setter stores a value only when it is long enough (see the setters); a shorter value
// leaves the field as it was. Applying the editions one after another relies on that: the
// edition applied last wins for every field it fills.
class TGlobalObject {
public:
    const QString& HelpPageUrl() const { return m_helpPageUrl; }
    const QString& SettingsIniPath() const { return m_settingsIniPath; }
    const QString& FormatIniPath() const { return m_formatIniPath; }
    const QString& ProductTitle() const { return m_productTitle; }
    const QString& VersionText() const { return m_versionText; }
    const QString& InstallerUrl() const { return m_installerUrl; }
    const QString& WebSiteUrl() const { return m_webSiteUrl; }

    void SetHelpPageUrl(const QString& value);     // at least 1 character
    void SetSettingsIniPath(const QString& value); // more than 3 characters
    void SetFormatIniPath(const QString& value);   // more than 3 characters
    void SetProductTitle(const QString& value);    // at least 1 character
    void SetVersionText(const QString& value);     // at least 1 character
    void SetInstallerUrl(const QString& value);    // at least 1 character
    void SetWebSiteUrl(const QString& value);      // at least 1 character

    // The program's own version as " <major>.<minor><release><build> ".
    static QString GetFileVersionText();
    // The last n characters of text, or all of it when it is shorter.
    static QString RightText(const QString& text, int n);

private:
    QString m_helpPageUrl;
    QString m_settingsIniPath;
    QString m_formatIniPath;
    QString m_productTitle;
    QString m_versionText;
    QString m_installerUrl;
    QString m_webSiteUrl;
};

// " 1.200 " for 1.2.0.0, " 1.2104 " for 1.2.10.4: minor, release and build run together.
QString FormatFileVersion(int major, int minor, int release, int build);

// The maker's web host, for the help, web-site and installer addresses.
inline constexpr const char* kMakerHost = "https://www.quobo.example";

// One product edition's values for every field of TGlobalObject.
struct TProductEdition {
    const char* ProductTitle;
    const char* VersionText;
    const char* SettingsFileName;
    const char* FormatFileName;
    const char* HelpPagePath;
    const char* WebSitePath;
    const char* InstallerPath;
};

extern const TProductEdition kVideoConverterEdition;
extern const TProductEdition kMovFlvEdition;

// Where the settings file and the profile parameter file live.
struct TAppFolders {
    QString SettingsDir; // folder of the settings file, with its trailing "/"
    QString DataDir;     // folder of the profile parameter files, with its trailing "/"

    // An installed program (its profiles in <prefix>/share/quobo beside <prefix>/bin): profiles
    // from there, settings under the user's configuration folder. Otherwise both beside the
    // program when its folder is writable, else settings under the configuration folder.
    static TAppFolders ForProgram(const QString& programDir);
};

void ApplyEdition(TGlobalObject& global, const TProductEdition& edition, const TAppFolders& folders);
// Applies the video-converter edition, then the MOV-to-FLV edition, which is in effect.
void ApplyProductEditions(TGlobalObject& global, const TAppFolders& folders);

// The single object, created by the main window and freed when it closes; null outside.
TGlobalObject* GlobalObject();
void SetGlobalObject(TGlobalObject* global);
