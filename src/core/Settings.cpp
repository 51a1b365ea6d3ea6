// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/Settings.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace settings {

QString DefaultFolder()
{
    return QDir::homePath() + QStringLiteral("/videoconverter");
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
    if (!folder.isEmpty() && (QFileInfo(folder).isDir() || QDir().mkpath(folder)))
        return true;
    const QString fallback = settings::DefaultFolder();
    messages.Show(parent,
                  QStringLiteral("Cannot create output directory:") + folder
                      + QStringLiteral(".It will create default directory ") + fallback
                      + QStringLiteral("!"),
                  QStringLiteral("Warning"), TMsgButtons::mbOK, TMsgIcon::miWarning);
    QDir().mkpath(fallback);
    ini.WriteString(settings::kSection, key, fallback);
    return false;
}
