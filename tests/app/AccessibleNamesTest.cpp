// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// Every control that takes the focus says what it is: a screen reader reads its accessible
// name, its own text or the text of the label that names it.
#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "editing/frmCrop.h"
#include "editing/frmTrim.h"
#include "editing/frmWaterMark.h"
#include "jobs/FileRecord.h"
#include "jobs/frmProgress.h"
#include "platform/FolderDialog.h"
#include "platform/OpenFilesDialog.h"
#include "prefs/frmDirectory.h"
#include "prefs/frmPreference.h"
#include "probe/frmFileInfo.h"
#include "support/FakePlatform.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Focusable controls of window (and of the widgets inside it) that have no name a screen
// reader could read, on the tab pages shown.
QStringList NamelessShown(QWidget* window)
{
    QSet<const QWidget*> labelled;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() && !label->text().isEmpty())
            labelled.insert(label->buddy());
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Controls never shown (a hidden log, say) are not there for anyone.
        if (w->isWindow() || w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(window))
            continue;
        // The parts of a combo box or a spin box, scroll bars and tabs speak for themselves.
        QWidget* parent = w->parentWidget();
        bool part = qobject_cast<QScrollBar*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<QTabWidget*>(w)
            || (parent != nullptr && parent->focusProxy() == w);
        for (QWidget* up = parent; up && !part; up = up->parentWidget())
            part = qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up);
        if (part)
            continue;
        if (!w->accessibleName().trimmed().isEmpty() || labelled.contains(w))
            continue;
        if (const auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().remove(u'&').trimmed().isEmpty())
            continue;
        faults << QStringLiteral("%1 %2 in %3")
                      .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                           parent ? QString::fromLatin1(parent->metaObject()->className()) + u'/' + parent->objectName()
                                  : QString());
    }
    return faults;
}

// The same on every page of the window's tabs.
QStringList Nameless(QWidget* window)
{
    QStringList faults = NamelessShown(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            faults += NamelessShown(window);
        }
    faults.removeDuplicates();
    return faults;
}

// What a screen reader reads for the lists, text fields and progress bars of window: a fault
// for each that has no name, or that is named by its value (a list by its current entry).
QStringList SpokenFaults(QWidget* window)
{
    QStringList faults;
    auto check = [&](QWidget* w, const QString& kind) {
        if (!w->isVisibleTo(window))
            return;
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(w);
        const QString name = spoken ? spoken->text(QAccessible::Name) : QString();
        const QString value = spoken ? spoken->text(QAccessible::Value) : QString();
        const QString where = kind + u' ' + w->objectName() + QStringLiteral(" in ") + w->parentWidget()->objectName();
        if (name.trimmed().isEmpty())
            faults << where + QStringLiteral(": no name");
        else if (name == value && qobject_cast<QComboBox*>(w))
            faults << where + QStringLiteral(": named by its value \"") + value + u'"';
    };
    for (QComboBox* list : window->findChildren<QComboBox*>())
        check(list, QStringLiteral("list"));
    // A spin box's own text field is read as part of the box, which is named.
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
            check(field, QStringLiteral("field"));
    for (QAbstractSpinBox* box : window->findChildren<QAbstractSpinBox*>())
        check(box, QStringLiteral("number box"));
    for (QProgressBar* bar : window->findChildren<QProgressBar*>())
        check(bar, QStringLiteral("progress bar"));
    return faults;
}

// The option panel's lists by the names a screen reader gives them: each its own, the video
// and the audio group's lists of one caption told apart, whatever entry is current.
TEST(AccessibleNamesTest, ListsAndFieldsAreNamedByWhatTheyAreNotByTheirValue)
{
    QTemporaryDir programDir;
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    TFakePlatform fakes;
    {
        TMainWindowContext context;
        context.ProgramDir = programDir.path();
        context.Services = fakes.Services();
        TfrmMain main(std::move(context));
        main.show();
        EXPECT_EQ(SpokenFaults(&main).join(u'\n').toStdString(), "") << "main window";

        const std::pair<QComboBox*, const char*> named[] = {
            {main.cmbVideoEncoder, "Video encoder"}, {main.cmbAudioEncoder, "Audio encoder"},
            {main.cmbVideoBitRate, "Video bit rate"}, {main.cmbAudioBitRate, "Audio bit rate"}};
        for (const auto& [list, name] : named) {
            // An entry as a profile gives one: the name does not follow it.
            if (list->isEditable())
                list->setEditText(QStringLiteral("800"));
            else
                list->addItem(QStringLiteral("H264"));
            list->setCurrentIndex(list->count() - 1);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), name);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Value), list->currentText());
        }
        // An editable list's text field, where typing goes, carries the list's name.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(main.cmbVideoBitRate->lineEdit())->text(QAccessible::Name),
                  "Video bit rate");
        QStringList names;
        for (QComboBox* list : main.findChildren<QComboBox*>())
            if (list->isVisibleTo(&main))
                names << QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name);
        EXPECT_EQ(names.size(), 11);
        names.removeDuplicates();
        EXPECT_EQ(names.size(), 11) << names.join(u',').toStdString();

        TPreferenceContext prefs;
        prefs.SettingsPath = [&] { return main.SettingsPath(); };
        TDirectoryContext folders;
        folders.Messages = fakes.Messages;
        std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> windows;
        windows.emplace_back("preference", std::make_unique<TfrmPreference>(std::move(prefs)));
        windows.emplace_back("progress", std::make_unique<TfrmProgress>(*main.CCAVC, TProgressContext{}, nullptr));
        windows.emplace_back("file info", std::make_unique<TfrmFileInfo>());
        windows.emplace_back("folder", std::make_unique<TfmDirectory>(folders));
        windows.emplace_back("open files", std::make_unique<TfrmOpenFiles>(nullptr, "Open", home.path(), "All (*)"));
        for (const auto& [name, window] : windows)
            EXPECT_EQ(SpokenFaults(window.get()).join(u'\n').toStdString(), "") << name;
        windows.clear();
        fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
        main.close();
    }
    qputenv("HOME", oldHome);
}

TEST(AccessibleNamesTest, EveryFocusableControlOfEveryWindowHasAName)
{
    QTemporaryDir programDir;
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    TFakePlatform fakes;
    {
        TMainWindowContext context;
        context.ProgramDir = programDir.path();
        context.Services = fakes.Services();
        TfrmMain main(std::move(context));
        main.show();
        const QString library = programDir.filePath("LibAV");
        TlvFilesRecord record;

        TPreferenceContext prefs;
        prefs.SettingsPath = [&] { return main.SettingsPath(); };
        TDirectoryContext folders;
        folders.Messages = fakes.Messages;
        std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> windows;
        windows.emplace_back("preference", std::make_unique<TfrmPreference>(std::move(prefs)));
        windows.emplace_back("progress", std::make_unique<TfrmProgress>(*main.CCAVC, TProgressContext{}, nullptr));
        windows.emplace_back("trim", std::make_unique<TfrmTrim>(library, nullptr));
        windows.emplace_back("crop", std::make_unique<TfrmCrop>(record, library, nullptr));
        windows.emplace_back("watermark", std::make_unique<TfrmWaterMark>(record, library, fakes.Dialogs.get(), nullptr));
        windows.emplace_back("file info", std::make_unique<TfrmFileInfo>());
        windows.emplace_back("about", std::make_unique<TfrmAbout>(*fakes.Shell));
        windows.emplace_back("folder", std::make_unique<TfmDirectory>(folders));
        windows.emplace_back("open files", std::make_unique<TfrmOpenFiles>(nullptr, "Open", home.path(), "All (*)"));
        windows.emplace_back("choose folder", std::make_unique<TfrmChooseFolder>(nullptr, "Folder", home.path()));

        EXPECT_EQ(Nameless(&main).join(u'\n').toStdString(), "") << "main window";
        for (const auto& [name, window] : windows)
            EXPECT_EQ(Nameless(window.get()).join(u'\n').toStdString(), "") << name;
        windows.clear();
        fakes.Messages->Answers.assign(1, TMsgResult::mrYes);
        main.close();
    }
    qputenv("HOME", oldHome);
}

} // namespace
