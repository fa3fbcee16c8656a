/*
 * Runs a small HTTP server on its own thread. TestHttpServer owns the thread and, under m_mutex,
 * the shared state: prepared responses, recorded request heads and stream counters. TestHttpWorker
 * is moved onto that thread; it listens, collects each request head and writes the response in the
 * chosen mode. The constructor and release both block until the worker has done its part, so the
 * port is known as soon as the object exists.
 */
#include "support/testhttpserver.h"

#include "support/testtls.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

class TestHttpWorker : public QObject
{
public:
    explicit TestHttpWorker(TestHttpServer *owner) : m_owner(owner) {}

    // Port 0 lets the system pick a free port. A return value of 0 means listen failed, and
    // isListening is then false. The TLS variant uses the test certificate and key and does not
    // ask the client for a certificate.
    quint16 listen(bool tls)
    {
        if (tls) {
            auto *server = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(QByteArray(testtls::certificate)));
            config.setPrivateKey(QSslKey(QByteArray(testtls::privateKey), QSsl::Rsa));
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        // A TLS connection is pending once its handshake is done.
        const auto take = [this] {
            // Both signals run this, and it drains every pending socket. Data that arrived before
            // readyRead was connected is served at once.
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                if (socket->bytesAvailable() > 0)
                    serve(socket);
            }
        };
        connect(m_server, &QTcpServer::newConnection, this, take);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, take);
        return m_server->serverPort();
    }

    void release()
    {
        // QPointer reads as null for a socket that was already closed and deleted, so such a
        // socket is skipped.
        for (const auto &[socket, rest] : std::as_const(m_held)) {
            if (socket) {
                socket->write(rest);
                socket->disconnectFromHost();
            }
        }
        m_held.clear();
    }

private:
    void serve(QTcpSocket *socket)
    {
        // Bytes pile up per socket until the blank line that ends the head; the request body is
        // never read. The buffer is dropped once the head is complete.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        m_buffers.remove(socket);
        m_owner->recordRequest(head);
        // The path is the second word of the request line, so "GET /a HTTP/1.1" gives "/a". A line
        // with no second word gives an empty path.
        const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
        const QString path = QString::fromLatin1(first.value(1));
        const TestHttpServer::Response r = m_owner->responseFor(path);
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n";
        for (const auto &[name, value] : r.headers)
            out += name + ": " + value + "\r\n";
        using Mode = TestHttpServer::Response::Mode;
        // Flood sends no length, so the client can only tell where the body ends when the
        // connection closes.
        if (r.mode != Mode::Flood)
            out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        // half rounds down: a 5-byte body sends 2 bytes in CutOff and Held, and Held keeps the
        // other 3 for release.
        const qsizetype half = r.body.size() / 2;
        switch (r.mode) {
        case Mode::Whole:
            socket->write(out + r.body);
            socket->disconnectFromHost();
            break;
        case Mode::CutOff:
            socket->write(out + r.body.left(half));
            socket->disconnectFromHost();
            break;
        case Mode::Held:
            socket->write(out + r.body.left(half));
            socket->flush();
            m_held.append({QPointer<QTcpSocket>(socket), r.body.mid(half)});
            break;
        case Mode::Drip:
            stream(socket, out, r, false);
            break;
        case Mode::Flood:
            stream(socket, out, r, true);
            break;
        }
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    // Drip: a byte every 100 ms. Flood: the body again whenever less than
    // one copy waits to be sent.
    void stream(QTcpSocket *socket, const QByteArray &head, const TestHttpServer::Response &r,
                bool flood)
    {
        {
            // Each new stream resets the counters, so streamedBytes and streamClosed describe only
            // the latest Drip or Flood response.
            QMutexLocker lock(&m_owner->m_mutex);
            m_owner->m_streamed = 0;
            m_owner->m_streamClosed = false;
        }
        socket->write(head);
        const qint64 total = flood ? r.floodBytes : r.body.size();
        auto sent = std::make_shared<qint64>(0);
        // A flood with an empty body sends copies of a single byte, so each piece it writes is
        // non-empty.
        const QByteArray body = r.body.isEmpty() ? QByteArray(1, 'x') : r.body;
        auto more = [this, socket, body, total, sent, flood] {
            // Flood tops up only while less than one copy waits in the socket, which keeps pace
            // with the client. The last piece is cut to what remains: floodBytes 10 with a 4-byte
            // body sends 4, 4 and then 2. Drip writes one byte per call and then breaks out.
            while (*sent < total && socket->bytesToWrite() < body.size()) {
                const QByteArray piece = flood ? body.left(total - *sent) : body.mid(*sent, 1);
                socket->write(piece);
                *sent += piece.size();
                QMutexLocker lock(&m_owner->m_mutex);
                m_owner->m_streamed = *sent;
                if (!flood)
                    break;
            }
            // Closing once everything is sent is what ends the body for a Flood client that was
            // given no length.
            if (*sent >= total)
                socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            QMutexLocker lock(&m_owner->m_mutex);
            m_owner->m_streamClosed = true;
        });
        if (flood) {
            // bytesWritten drives the flood, because each chunk the socket passes on makes room
            // for the next; the direct call sends the first one.
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        } else {
            // The timer is a child of the socket, so it is deleted together with the socket.
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, more);
            timer->start(100);
        }
    }

    TestHttpServer *m_owner;
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_held;
};

TestHttpServer::TestHttpServer(Transport transport) : m_transport(transport)
{
    m_worker = new TestHttpWorker(this);
    // The worker lives on m_thread, so its sockets and timers run there. The finished connection
    // deletes it when the thread stops.
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    // tls is false both for Plain and for Tls in a process without TLS support; in the second case
    // the port is reported as 0.
    const bool tls = transport == Transport::Tls && QSslSocket::supportsSsl();
    // The blocking call runs listen on the worker thread and waits, so m_port is set before the
    // constructor returns.
    QMetaObject::invokeMethod(m_worker, [this, tls] { m_port = m_worker->listen(tls); },
                              Qt::BlockingQueuedConnection);
    if (transport == Transport::Tls && !tls)
        m_port = 0; // no TLS in this process: the server does not listen
}

TestHttpServer::~TestHttpServer()
{
    // quit and then wait, so the worker thread has stopped before the members it uses are
    // destroyed.
    m_thread.quit();
    m_thread.wait();
}

QString TestHttpServer::url(const QString &path) const
{
    const QString scheme = m_transport == Transport::Tls ? u"https"_s : u"http"_s;
    return u"%1://127.0.0.1:%2%3"_s.arg(scheme).arg(m_port).arg(path);
}

bool TestHttpServer::trustTestCertificate()
{
    if (!QSslSocket::supportsSsl())
        return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Sockets created later from the default configuration then accept the server's certificate.
    config.addCaCertificate(QSslCertificate(QByteArray(testtls::certificate)));
    QSslConfiguration::setDefaultConfiguration(config);
    return true;
}

void TestHttpServer::setResponse(const QString &path, const Response &response)
{
    QMutexLocker lock(&m_mutex);
    m_responses.insert(path, response);
}

TestHttpServer::Response TestHttpServer::responseFor(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    // A path with no prepared response gets 404 with a short fixed body, sent whole.
    return m_responses.value(path, Response{404, "yok", {}, Response::Mode::Whole});
}

void TestHttpServer::release()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->release(); }, Qt::BlockingQueuedConnection);
}

void TestHttpServer::recordRequest(const QByteArray &head)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(head);
}

QList<QByteArray> TestHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

qint64 TestHttpServer::streamedBytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_streamed;
}

bool TestHttpServer::streamClosed() const
{
    QMutexLocker lock(&m_mutex);
    return m_streamClosed;
}
