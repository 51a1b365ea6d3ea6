// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

// Puts the program's texts and Qt's own dialog texts into the user's language: the program's
// translation (quobo_<language>.qm) from the folders beside the program, Qt's (qtbase_<language>.qm)
// from Qt's translations folder. Both are installed into the application while this object lives.
class TTranslations {
public:
    TTranslations() = default;
    ~TTranslations();
    TTranslations(const TTranslations&) = delete;
    TTranslations& operator=(const TTranslations&) = delete;

    // The folders searched for the program's .qm files, first match wins: "translations" beside
    // the program (the build tree) and "../share/quobo/translations" (an installed program).
    static QStringList SearchFolders(const QString& programDir);
    // The locale for a language setting ("de", "zh_CN", ...): the system's when it is empty.
    static QLocale LocaleFor(const QString& language);
    // The stored "language" of the settings file the program in programDir uses; empty when unset.
    static QString StoredLanguage(const QString& programDir);

    // Loads and installs the translations for locale. Returns whether the program's own was
    // found (English, the source language, never has one).
    bool Install(const QString& programDir, const QLocale& locale);

private:
    QTranslator m_program;
    QTranslator m_qt;
    bool m_programInstalled = false;
    bool m_qtInstalled = false;
};
