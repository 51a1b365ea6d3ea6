// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "core/MessageText.h"

#include <QApplication>

#include <exception>
#include <memory>

class TMessageBoxes;


// Shows an exception that reached the event loop: an engine error with the warning icon,
// anything else with the error icon, the application title as caption.
class TExceptionHandler {
public:
    explicit TExceptionHandler(std::shared_ptr<TMessageBoxes> messages);
    void Handle(const std::exception_ptr& error, QWidget* parent, const QString& caption);

private:
    std::shared_ptr<TMessageBoxes> m_messages;
};

// The application object: once the handler is installed, an exception thrown by an event
// handler is shown and the program goes on. A crash (a signal) is not caught here.
class TQuoboApplication : public QApplication {
public:
    TQuoboApplication(int& argc, char** argv);

    void SetExceptionHandler(std::shared_ptr<TMessageBoxes> messages);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<TExceptionHandler> m_handler;
};
