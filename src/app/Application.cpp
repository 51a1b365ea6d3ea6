// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/Application.h"

#include "avlibs/FFmpegException.h"
#include "platform/AccessibleCombo.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>

// Turns an exception that escaped an event handler into a message box. TQuoboApplication::notify
// catches it and passes it on as a std::exception_ptr to Handle. Handle rethrows it only to find
// out its kind, and then picks the text and the icon for the box. The handler holds the shared
// message-box service for as long as it lives.
TExceptionHandler::TExceptionHandler(std::shared_ptr<TMessageBoxes> messages)
    : m_messages(std::move(messages))
{
}

void TExceptionHandler::Handle(const std::exception_ptr& error, QWidget* parent, const QString& caption)
{
    QString text;
    TMsgIcon icon = TMsgIcon::miError;
    try {
        // Rethrowing lets the catch clauses below sort the error. They are tried in order, so an
        // FFmpegException is matched before the general std::exception clause.
        std::rethrow_exception(error);
    } catch (const FFmpegException& e) {
        text = QString::fromUtf8(e.what());
        icon = TMsgIcon::miWarning;
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QCoreApplication::translate("TExceptionHandler", "Unknown error");
    }
    m_messages->Show(parent, ExceptionMessageText(text), caption, TMsgButtons::mbOK, icon);
}

TQuoboApplication::TQuoboApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    InstallAccessibleComboNames();
}

void TQuoboApplication::SetExceptionHandler(std::shared_ptr<TMessageBoxes> messages)
{
    m_handler = std::make_unique<TExceptionHandler>(std::move(messages));
}

bool TQuoboApplication::notify(QObject* receiver, QEvent* event)
{
    // With no handler installed, exceptions pass through as in a plain QApplication.
    if (!m_handler)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        m_handler->Handle(std::current_exception(), activeWindow(), applicationName());
        // After the error is shown, the event counts as not handled and the loop carries on.
        return false;
    }
}
