// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QDBusConnection;

// Desktop notifications through the freedesktop notification service on the session bus. The
// call is asynchronous and never waits: without a bus or a notification server nothing
// happens. A click on a notification (its default action) runs what was given with it.
class TDesktopNotifier : public QObject {
    Q_OBJECT
public:
    // busAddress: the bus to use; empty, the session bus.
    explicit TDesktopNotifier(QObject* parent = nullptr, QString busAddress = QString());

    // Sends a notification; false when there is no session bus to send it on.
    bool Notify(const QString& summary, const QString& body, std::function<void()> clicked);

    // What the last Notify was asked to show, sent or not.
    QString LastSummary;
    QString LastBody;

public slots:
    // The service's signals: an action of notification id was invoked, or it was closed.
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    bool Listen();
    QDBusConnection Bus() const;

    QString m_busAddress;
    bool m_listening = false;
    QHash<uint, std::function<void()>> m_clicks; // by notification id, until it closes
};
