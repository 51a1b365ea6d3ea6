// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/Settings.h"

#include "platform/Dialogs.h"
#include "platform/FileNames.h"

#include <QDir>

namespace settings {

QString DefaultFolder()
{
    // $HOME's own bytes: QDir::homePath() decodes them lossily.
    const QString home = HomeFolder();
    return (home == QStringLiteral("/") ? QString() : home) + QStringLiteral("/videoconverter");
}

QString ReadFolder(const TIniFile& ini, const QString& key)
{
    const QString folder = ini.ReadString(kSection, key, QString());
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return DefaultFolder();
    return folder;
}

int ReadVolume(const TIniFile& ini)
{
    const int volume = ini.ReadInteger(kSection, kVolume, kVolumeDefault);
    return (volume < 0 || volume > kVolumeMax) ? kVolumeOutOfRange : volume;
}

} // namespace settings

bool EnsureFolderOrFallback(TIniFile& ini, const QString& key, const QString& folder,
                            TMessageBoxes& messages, QWidget* parent)
{
    if (!folder.isEmpty() && (FileKindOf(folder) == TFileKind::fkFolder || MakeFolderPath(folder)))
        return true;
    const QString fallback = settings::DefaultFolder();
    messages.Show(parent,
                  QStringLiteral("Cannot create output directory:") + DisplayFileName(folder)
                      + QStringLiteral(".It will create default directory ") + DisplayFileName(fallback)
                      + QStringLiteral("!"),
                  QStringLiteral("Warning"), TMsgButtons::mbOK, TMsgIcon::miWarning);
    MakeFolderPath(fallback);
    ini.WriteString(settings::kSection, key, fallback);
    return false;
}
