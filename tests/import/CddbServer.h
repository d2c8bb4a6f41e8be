/*
 * Bytes from each connection gather in a buffer of their own until a request's head and declared
 * body are complete; the request is then recorded and the front of the response queue is sent
 * back, after which the connection closes unless the response is silent. The port is open from
 * construction, so the address can be handed out at once, but start() must run before connections
 * are picked up. Tests fill the queue before the client sends and read the record afterwards, with
 * the event loop turning in between.
 */
#pragma once
// An HTTP/1.1 server on 127.0.0.1 that answers each request with the next
// scripted response and records what it was sent.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class CddbServer : public QObject
{
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        qsizetype splitAt = -1;     // the body sent in two writes, the second a little later
        bool silent = false;        // never answers
        qint64 declaredLength = -1; // a Content-Length other than the body's (a cut reply)
        QByteArray headers;         // extra header lines, each ending in \r\n

        static Response with(int status, const QByteArray& body)
        {
            Response response;
            response.status = status;
            response.body = body;
            return response;
        }
        static Response ok(const QByteArray& body) { return with(200, body); }
    };
    struct Request
    {
        QByteArray head;
        QByteArray body;
    };

    CddbServer() { m_server.listen(QHostAddress::LocalHost, 0); }
    ~CddbServer() override
    {
        // Drops the signal connections, not the network ones. m_pending is destroyed before
        // m_server, whose children the sockets are, so a late readyRead could otherwise run read()
        // on a hash that is gone.
        for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
            socket->disconnect();
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    QList<Response> responses;
    QList<Request> requests;

    void start()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

private:
    void read(QTcpSocket* socket)
    {
        m_pending[socket] += socket->readAll();
        QByteArray& received = m_pending[socket];
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = received.left(headEnd);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank line's \r\n\r\n. A head of 120 bytes declaring a body of 60 is
        // complete at 184 bytes; until then the buffer waits for the next readyRead.
        if (received.size() < headEnd + 4 + length)
            return;
        requests.append({head, received.mid(headEnd + 4, length)});
        received.remove(0, headEnd + 4 + length);
        respond(socket, responses.isEmpty() ? Response::with(404, "no more") : responses.takeFirst());
    }

    void respond(QTcpSocket* socket, const Response& response)
    {
        if (response.silent)
            return;
        const qint64 length = response.declaredLength >= 0 ? response.declaredLength : response.body.size();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) +
                          (response.status == 200 ? " OK" : " Error") +
                          "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(length) +
                          "\r\nConnection: close\r\n" + response.headers + "\r\n";
        // A splitAt of 5 for a body of 20 bytes sends 5 now and 15 after 100 ms; at -1 the whole
        // body goes out here and the timer below only closes the connection.
        const qsizetype split = response.splitAt >= 0 ? response.splitAt : response.body.size();
        socket->write(head + response.body.left(split));
        socket->flush();
        const QByteArray rest = response.body.mid(split);
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(rest.isEmpty() ? 0 : 100, socket, [guard, rest] {
            if (!guard)
                return;
            guard->write(rest);
            guard->flush();
            guard->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
