// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// The desktop notification against a notification service of our own on a private bus.
#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

// These are the object path and interface at which the desktop notification service is found.
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";

// Takes Notify calls as a desktop's notification service does and numbers them from 7.
class TFakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QString Summary, Body;
    QStringList Actions;
    // Starting at 6 makes the first Notify return id 7, which the signals below then refer to.
    uint LastId = 6;

public slots:
    // The arguments follow Notify's order: application name, id to replace, icon, summary, body,
    // actions, hints and timeout. Only Q_SCRIPTABLE slots are exported, because of
    // ExportScriptableSlots.
    Q_SCRIPTABLE uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                             const QStringList& actions, const QVariantMap&, int)
    {
        Summary = summary;
        Body = body;
        Actions = actions;
        return ++LastId;
    }
};

TEST(NotifierTest, NoticeReachesTheServiceAndItsClickRunsTheAction)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QProcess bus;
    // --print-address=1 writes the new bus's address to standard output, and that first line is
    // read next.
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    {
        // A named connection can be dropped by name once the server object is gone.
        QDBusConnection serverBus = QDBusConnection::connectToBus(address, QStringLiteral("fake-server"));
        ASSERT_TRUE(serverBus.isConnected());
        TFakeNotificationServer server;
        ASSERT_TRUE(serverBus.registerService(QString::fromLatin1(kInterface)));
        ASSERT_TRUE(serverBus.registerObject(QString::fromLatin1(kPath), &server, QDBusConnection::ExportScriptableSlots));

        // The notifier connects to the private bus by its address; its connection is dropped below
        // under the name "quobo-notifier".
        TDesktopNotifier notifier(nullptr, address);
        int clicks = 0;
        ASSERT_TRUE(notifier.Notify("Quobo", "2 files converted, none failed.", [&] { ++clicks; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.LastId == 7; }, 5000));
        EXPECT_EQ(server.Summary, "Quobo");
        EXPECT_EQ(server.Body, "2 files converted, none failed.");
        // "default" as the first action makes a click on the notice itself invoke it.
        EXPECT_EQ(server.Actions.value(0), "default");
        QTest::qWait(100); // the answer with the id comes back

        const auto send = [&](const char* name, const QVariantList& arguments) {
            QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                                             QString::fromLatin1(name));
            signal.setArguments(arguments);
            serverBus.send(signal);
        };
        // Id 99 is not the notifier's notice and must be ignored.
        send("ActionInvoked", {uint(99), QStringLiteral("default")}); // another program's notice
        send("ActionInvoked", {uint(7), QStringLiteral("default")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, 5000));
        // Once closed, a late click does nothing.
        send("NotificationClosed", {uint(7), uint(2)});
        send("ActionInvoked", {uint(7), QStringLiteral("default")});
        QTest::qWait(300);
        EXPECT_EQ(clicks, 1);
        serverBus.unregisterObject(QString::fromLatin1(kPath));
    }
    // The connections are dropped only after the block ends, once the server object and the
    // connection copy are gone.
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("quobo-notifier"));
    bus.kill();
    bus.waitForFinished();
}

} // namespace

#include "NotifierTest.moc"
