#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

class QTcpServer;

// A small HTTP/1.1 (or HTTPS) server on 127.0.0.1 for tests, answering from its own
// thread (so that a program the test runs and waits for can reach it). Each
// path gets a prepared response; unknown paths get 404.
class TestHttpServer
{
public:
    struct Response {
        enum class Mode {
            Whole,  // status, headers and body, then the connection closes
            CutOff, // announces the body's length, sends half of it, closes
            Held,   // sends the headers and half the body, the rest on release()
            Drip,   // announces the body's length, then sends one byte every 100 ms
            Flood,  // announces no length and sends the body over and over, as fast
                    // as the client reads, up to `floodBytes` or until it hangs up
        };
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        Mode mode = Mode::Whole;
        qint64 floodBytes = 0;
    };

    enum class Transport { Plain, Tls };

    // With Tls the server speaks HTTPS with the certificate of testtls.h;
    // a client trusts it after trustTestCertificate().
    explicit TestHttpServer(Transport transport = Transport::Plain);
    ~TestHttpServer();

    // Adds the test certificate to the default TLS configuration of the
    // process; false when the process has no TLS.
    static bool trustTestCertificate();

    bool isListening() const { return m_port != 0; }
    QString url(const QString &path) const;
    void setResponse(const QString &path, const Response &response);
    void setBody(const QString &path, const QByteArray &body) { setResponse(path, {200, body, {}, {}}); }
    // Sends the rest of held responses and closes them.
    void release();
    // The request heads received so far, in order.
    QList<QByteArray> requests() const;
    // Body bytes sent by Drip and Flood responses so far, and whether the
    // client of the last one hung up.
    qint64 streamedBytes() const;
    bool streamClosed() const;

private:
    friend class TestHttpWorker;
    Response responseFor(const QString &path) const;
    void recordRequest(const QByteArray &head);

    QThread m_thread;
    class TestHttpWorker *m_worker = nullptr;
    quint16 m_port = 0;
    Transport m_transport = Transport::Plain;
    mutable QMutex m_mutex;
    QHash<QString, Response> m_responses;
    QList<QByteArray> m_requests;
    qint64 m_streamed = 0;
    bool m_streamClosed = false;
};
