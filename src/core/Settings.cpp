// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/Settings.h"

#include "platform/Dialogs.h"
#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace settings {

QString DefaultFolder()
{
    // $HOME's own bytes: QDir::homePath() decodes them lossily.
    const QString home = HomeFolder();
    // A home of "/" gives "/videoconverter" rather than "//videoconverter", and an empty home
    // gives the same result.
    return (home == QStringLiteral("/") ? QString() : home) + QStringLiteral("/videoconverter");
}

QString ReadFolder(const TIniFile& ini, const QString& key)
{
    const QString folder = ini.ReadString(kSection, key, QString());
    // The default is only returned, never written back, so the file keeps its unusable value.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return DefaultFolder();
    return folder;
}

int ReadVolume(const TIniFile& ini)
{
    const int volume = ini.ReadInteger(kSection, kVolume, kVolumeDefault);
    // Values out of range are replaced, not clamped: 200 and -5 both give 64. A missing or
    // unparsable value gives the default of 128.
    return (volume < 0 || volume > kVolumeMax) ? kVolumeOutOfRange : volume;
}

bool NormalizeAudioLanguages(const QString& text, QString& normalized)
{
    // Blank text returns before splitting. Splitting it would give one empty item, which the
    // length check below would reject.
    if (text.trimmed().isEmpty()) {
        normalized.clear();
        return true;
    }
    QStringList codes;
    // Each item is trimmed and lower-cased, then must be two or three letters a to z: "ger,,eng"
    // fails on its empty item and "de-at" on its length.
    for (const QString& item : text.split(u',')) {
        const QString code = item.trimmed().toLower();
        if (code.size() < 2 || code.size() > 3)
            return false;
        for (const QChar c : code)
            if (c < u'a' || c > u'z')
                return false;
        codes << code;
    }
    normalized = codes.join(u',');
    return true;
}

QString ReadAudioLanguage(const TIniFile& ini, QString* warning)
{
    if (warning)
        warning->clear();
    const QString stored = ini.ReadString(kSection, kAudioLanguage, QString());
    QString languages;
    // On failure languages stays empty, because NormalizeAudioLanguages leaves it untouched, so
    // the caller gets the empty list with or without a warning.
    if (!NormalizeAudioLanguages(stored, languages) && warning)
        *warning = kAudioLanguage + QStringLiteral("=") + stored
            + QStringLiteral(" is ignored: it is not a list of language codes of two or three letters"
                             " separated by commas (e.g. ger,eng); the files' default tracks are converted");
    return languages;
}

} // namespace settings

bool EnsureFolderOrFallback(TIniFile& ini, const QString& key, const QString& folder,
                            TMessageBoxes& messages, QWidget* parent)
{
    // An empty folder skips both tests and goes straight to the fallback.
    if (!folder.isEmpty() && (FileKindOf(folder) == TFileKind::fkFolder || MakeFolderPath(folder)))
        return true;
    const QString fallback = settings::DefaultFolder();
    messages.Show(parent,
                  QCoreApplication::translate("Settings", "Cannot create output directory:%1.It will create default "
                                                          "directory %2!")
                      .arg(DisplayFileName(folder), DisplayFileName(fallback)),
                  QCoreApplication::translate("Settings", "Warning"), TMsgButtons::mbOK, TMsgIcon::miWarning);
    MakeFolderPath(fallback);
    ini.WriteString(settings::kSection, key, fallback);
    return false;
}
