// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>

namespace {
// Service name, object path and interface of the freedesktop notification service; signals are
// matched on the same three.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kServerTimeout = -1; // the server decides how long it stays
} // namespace

TDesktopNotifier::TDesktopNotifier(QObject* parent, QString busAddress)
    : QObject(parent)
    , m_busAddress(std::move(busAddress))
{
}

QDBusConnection TDesktopNotifier::Bus() const
{
    // An empty address means the session bus. Otherwise Qt opens, or reuses by its fixed name, a
    // connection to that address.
    if (m_busAddress.isEmpty())
        return QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(m_busAddress, QStringLiteral("quobo-notifier"));
}

bool TDesktopNotifier::Listen()
{
    // Subscribes to the service's signals once. m_listening is set only after the bus connected,
    // so a failed attempt is tried again on the next Notify.
    if (m_listening)
        return true;
    QDBusConnection bus = Bus();
    if (!bus.isConnected())
        return false;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(NotificationClosed(uint, uint)));
    m_listening = true;
    return true;
}

bool TDesktopNotifier::Notify(const QString& summary, const QString& body, std::function<void()> clicked)
{
    // Recorded before any bus check, so they hold the request even when nothing is sent.
    LastSummary = summary;
    LastBody = body;
    if (!Listen())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Only a notification with a click handler offers the "default" action (key, then label),
    // which is the one ActionInvoked reacts to.
    const QStringList actions = clicked ? QStringList{QStringLiteral("default"), tr("Open")} : QStringList();
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    // Arguments in the order the service's Notify takes them: application name, id to replace (0
    // for a new one), icon (none), summary, body, actions, hints, timeout.
    call << QGuiApplication::applicationName() << uint(0) << QString() << summary << body << actions << hints
         << kServerTimeout;
    // asyncCall returns at once; the watcher, owned by this, reports the reply later.
    auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, clicked = std::move(clicked)] {
                // No server answers with an error: that is the end of it.
                const QDBusPendingReply<uint> reply = *watcher;
                // The handler is stored under the id the server answered with, which is the id its
                // later signals carry.
                if (!reply.isError() && clicked)
                    m_clicks.insert(reply.value(), clicked);
                // Deleted later rather than at once, because the watcher is the sender of the
                // signal being handled.
                watcher->deleteLater();
            });
    return true;
}

void TDesktopNotifier::ActionInvoked(uint id, const QString& action)
{
    const auto found = m_clicks.constFind(id);
    // Ids not in the table (other programs' notifications, or ones without a handler) and actions
    // other than "default" are ignored.
    if (found == m_clicks.constEnd() || action != QLatin1String("default"))
        return;
    // Copied first, so the function object stays alive even if the entry is removed while it runs.
    const std::function<void()> clicked = found.value();
    clicked();
}

void TDesktopNotifier::NotificationClosed(uint id, uint)
{
    // A notification closed for any reason drops its handler; a later signal for that id finds
    // nothing.
    m_clicks.remove(id);
}
