// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/Translations.h"

#include "core/GlobalObject.h"
#include "core/IniFile.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

// Loads the program's translation and Qt's own, and keeps both installed in the application for as
// long as the object lives. Each translator is removed only if installing it succeeded. The static
// helpers turn the stored language setting into a locale, which Install then uses.
TTranslations::~TTranslations()
{
    if (m_programInstalled)
        QCoreApplication::removeTranslator(&m_program);
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
}

// For example, a program dir of /usr/bin gives /usr/bin/translations and, once ".." is resolved by
// cleanPath, /usr/share/quobo/translations.
QStringList TTranslations::SearchFolders(const QString& programDir)
{
    const QDir dir(programDir);
    return {QDir::cleanPath(dir.filePath(QStringLiteral("translations"))),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/quobo/translations")))};
}

QLocale TTranslations::LocaleFor(const QString& language)
{
    const QString trimmed = language.trimmed();
    return trimmed.isEmpty() ? QLocale::system() : QLocale(trimmed);
}

QString TTranslations::StoredLanguage(const QString& programDir)
{
    TGlobalObject global;
    ApplyProductEditions(global, TAppFolders::ForProgram(programDir));
    return TIniFile(global.SettingsIniPath()).ReadString(settings::kSection, settings::kLanguage, QString()).trimmed();
}

bool TTranslations::Install(const QString& programDir, const QLocale& locale)
{
    // English is the language the texts are written in.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return false;
    for (const QString& folder : SearchFolders(programDir)) {
        // The locale overload of load tries the file names made from the locale's UI languages,
        // for example quobo_de_DE and then quobo_de. The first folder that has a match wins.
        if (m_program.load(locale, QStringLiteral("quobo"), QStringLiteral("_"), folder)) {
            m_programInstalled = QCoreApplication::installTranslator(&m_program);
            break;
        }
    }
    // Qt's own texts (standard buttons, file dialogs, context menus of edit boxes).
    if (m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
    // Only the program's own translation decides the result. Qt's texts are loaded and installed
    // independently of it.
    return m_programInstalled;
}
