#pragma once
// An HTTP/1.1 server on the loopback interface for tests of network clients:
// one response per connection, chosen by path; responses can be held back,
// stalled or malformed.

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace sw::test {

// A minimal HTTP/1.1 server: one response per connection, by path.
class LoopbackServer : public QObject
{
public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        QByteArray headers; // extra header lines, each ending in \r\n
        bool stall = false; // send the head and part of the body, then nothing
        bool hold = false;  // answer only when released
        qint64 declaredLength = -1;
        bool undeclared = false; // no Content-Length: the body ends when the connection closes
        int trickleMs = 0;       // after the head, one byte of the body this often, never the end

        static Route answer(int status, const QByteArray& body)
        {
            Route route;
            route.status = status;
            route.body = body;
            return route;
        }
    };

    LoopbackServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    ~LoopbackServer() override
    {
        for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
            socket->disconnect(); // they must not call back while the server goes
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    QHash<QString, Route> routes;
    QHash<QString, int> hits;
    QStringList requests; // every request target (path and query), in order of arrival
    std::function<void(const QString& target)> onRequest;
    int closedWhileStalled = 0;

    void release()
    {
        for (const auto& [socket, path] : std::as_const(m_held))
            if (socket)
                respond(socket, routes.value(path));
        m_held.clear();
    }

private:
    void serve(QTcpSocket* socket)
    {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            m_requests[socket] += socket->readAll();
            const QByteArray& request = m_requests[socket];
            if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            const QString target = QString::fromLatin1(request.split(' ').value(1));
            // A route may name the path alone, whatever the query.
            const QString path = routes.contains(target) ? target : target.section(u'?', 0, 0);
            ++hits[path];
            requests.append(target);
            if (onRequest)
                onRequest(target);
            const Route route = routes.value(path, Route::answer(404, "not here"));
            if (route.hold)
                m_held.append({QPointer<QTcpSocket>(socket), path});
            else
                respond(socket, route);
        });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            if (socket->property("stalled").toBool())
                ++closedWhileStalled;
            m_requests.remove(socket);
            socket->deleteLater();
        });
    }

    void respond(QTcpSocket* socket, const Route& route)
    {
        const qint64 length = route.declaredLength >= 0 ? route.declaredLength : route.body.size();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\n";
        if (!route.undeclared)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        head += "Connection: close\r\n" + route.headers + "\r\n";
        if (route.trickleMs > 0) {
            socket->write(head);
            socket->setProperty("stalled", true);
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            drip->start(route.trickleMs);
            return;
        }
        socket->write(head + route.body);
        if (route.stall)
            socket->setProperty("stalled", true);
        else
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_requests;
    QList<QPair<QPointer<QTcpSocket>, QString>> m_held;
};

} // namespace sw::test
