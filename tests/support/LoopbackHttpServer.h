// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>
#include <map>
#include <memory>

// A tiny HTTP server on the loopback interface for tests of network code. Each GET is
// counted and answered as Mode says; it runs on the calling thread's event loop.
class TLoopbackHttpServer : public QObject {
public:
    enum class TMode {
        Serve,           // Status and Body, with a Content-Length
        ServeUnsized,    // Body without a Content-Length, the end marked by closing
        Silent,          // accepts, reads the request, never answers
        Drip,            // Status and the size of Body, then Body one byte every DripMs
    };

    TMode Mode = TMode::Serve;
    int Status = 200;
    QByteArray Body;
    std::deque<QByteArray> NextBodies; // served in turn before Body, one a request
    int DripMs = 100;
    int Requests = 0;
    int Connections = 0; // connections accepted, a request sent on them or not
    int Closed = 0;      // connections that ended, closed or reset by either side

    TLoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++Connections;
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this] { ++Closed; });
            }
        });
    }

    QUrl Url(const QString& path = QStringLiteral("/quobo/quobonet.xml"), const QString& scheme = QStringLiteral("http")) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_server.serverPort()).arg(path));
    }

private:
    void Read(QTcpSocket* socket)
    {
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        request.clear();
        ++Requests;
        if (Mode == TMode::Silent)
            return;
        QByteArray body = Body;
        if (!NextBodies.empty()) {
            body = NextBodies.front();
            NextBodies.pop_front();
        }
        const QByteArray reason = Status == 200 ? "OK" : "Error";
        QByteArray head = "HTTP/1.1 " + QByteArray::number(Status) + ' ' + reason + "\r\nConnection: close\r\n";
        if (Mode != TMode::ServeUnsized)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        socket->write(head + "\r\n");
        if (Mode == TMode::Drip) {
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket, body, sent = qsizetype(0)]() mutable {
                if (sent < body.size())
                    socket->write(body.mid(sent++, 1));
            });
            timer->start(DripMs);
            return;
        }
        socket->write(body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_requests;
};

// Runs the calling thread's event loop (where the server answers) until done() holds; false
// after the time limit.
inline bool WaitForEvents(const std::function<bool()>& done, int milliseconds = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
