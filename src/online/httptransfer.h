#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;


namespace online
{

// One HTTP GET of the index or of a package: the user agent "ORVAK HTTPGet",
// any type accepted, never from a cache. Redirects are followed, at most
// MaxRedirects of them, only to http or https addresses and never from https
// back to http. The transfer
// stops as failed past its size limit (a length announced beyond it stops it
// before the body is read; the body is read through a small buffer, so that
// what is held never grows far past the limit), on an HTTP error status,
// when the server stops before the length it announced, when nothing arrives
// for a while, and when the whole transfer takes longer than its time limit.
class HttpTransfer : public QObject
{
    Q_OBJECT
public:
    static const QByteArray UserAgent;
    static constexpr qint64 IndexLimit = 1 << 20;          // 1 MB
    static constexpr qint64 PackageLimit = qint64(512) << 20; // 512 MB
    static constexpr int StallTimeoutMs = 60000;
    static constexpr int IndexTimeLimitMs = 120000;        // 2 minutes
    static constexpr int PackageTimeLimitMs = 3 * 3600000; // 3 hours
    static constexpr qint64 ReadBufferSize = 64 * 1024;
    static constexpr int MaxRedirects = 5;
    static const QString TooLarge;  // "Dosya izin verilen boyuttan büyük."
    static const QString TimedOut;
    static const QString TooManyRedirects;
    static const QString RedirectRefused; // to another scheme, or from https to http

    explicit HttpTransfer(QObject *parent = nullptr);
    ~HttpTransfer() override;

    // Starts the transfer; the body goes to `sink` when given (it must stay
    // open until finished), else it is kept (body()).
    void start(const QUrl &url, qint64 limit, QIODevice *sink = nullptr);
    // The time limit of the next transfers; by default the one of the size
    // limit's kind (the index or a package).
    void setTimeLimit(int ms) { m_timeLimitMs = ms; }
    void cancel();
    bool isRunning() const { return m_reply; }

    QByteArray body() const { return m_body; }
    qint64 received() const { return m_received; }
    QString errorText() const { return m_error; }

    // Runs a transfer to its end in a local event loop; true when it
    // succeeded.
    bool run(const QUrl &url, qint64 limit, QIODevice *sink = nullptr);

Q_SIGNALS:
    void progress(qint64 total, qint64 received);
    // `ok` false on any failure or cancel (errorText() says which).
    void finished(bool ok);

private:
    void readAvailable();
    // One GET of the transfer (the first, or one after a redirect).
    void get(const QUrl &url);
    // Why a redirect from `from` to `to` is not followed; empty when it is.
    QString redirectProblem(const QUrl &from, const QUrl &to) const;
    // Takes a piece of the body; a text when it cannot be taken.
    QString consume(const QByteArray &chunk);
    void done();
    void fail(const QString &text);

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QIODevice *m_sink = nullptr;
    QTimer *m_deadline;
    int m_timeLimitMs = 0;
    QByteArray m_body;
    qint64 m_received = 0;
    qint64 m_limit = 0;
    QString m_error;
    bool m_cancelled = false;
    int m_redirects = 0;
};

} // namespace online
