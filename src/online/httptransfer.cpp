/*
 * Runs one HTTP GET at a time and streams its body into a sink device or an in-memory buffer,
 * following redirects by hand. start() resets the per-transfer state, arms the whole-transfer
 * deadline and calls get(). The reply's signals then drive the rest: readAvailable() passes pieces
 * of the body to consume(), and done() either issues the next get() for an accepted redirect or
 * settles the error and emits finished(). Every failure goes through fail(), which keeps the first
 * error text and aborts the reply so that done() still runs. run() drives the same path inside a
 * local event loop.
 */
#include "online/httptransfer.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

namespace online
{

const QByteArray HttpTransfer::UserAgent = "ORVAK HTTPGet";
const QString HttpTransfer::TooLarge = u"Dosya izin verilen boyuttan büyük."_s;
const QString HttpTransfer::TimedOut = u"Aktarım izin verilen sürede tamamlanamadı."_s;
const QString HttpTransfer::TooManyRedirects =
    u"Sunucu adresi çok fazla yönlendirdi (en çok %1 yönlendirme izlenir)."_s.arg(MaxRedirects);
const QString HttpTransfer::RedirectRefused =
    u"Sunucu güvenli olmayan ya da desteklenmeyen bir adrese yönlendirdi: %1"_s;

HttpTransfer::HttpTransfer(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    // The deadline runs from start() across all redirects and only aborts through fail(), so
    // done() still reports the failure.
    connect(m_deadline, &QTimer::timeout, this, [this] { fail(TimedOut); });
}

HttpTransfer::~HttpTransfer()
{
    // Disconnecting first keeps the finished signal raised by abort from calling done() on an
    // object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpTransfer::start(const QUrl &url, qint64 limit, QIODevice *sink)
{
    // A transfer still running is aborted with the cancel text before its state is reset below.
    cancel();
    m_body.clear();
    m_received = 0;
    m_limit = limit;
    m_sink = sink;
    m_error.clear();
    m_cancelled = false;
    m_redirects = 0;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s)) {
        m_error = u"Geçersiz adres: %1"_s.arg(url.toString());
        // Queued so the signal arrives after run() has entered its loop; a direct emit would call
        // quit() before exec() and leave the loop waiting.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT finished(false); }, Qt::QueuedConnection);
        return;
    }
    // An explicit time limit wins; otherwise the size limit picks one, e.g. IndexLimit (1 MB) gets
    // 2 minutes and PackageLimit (512 MB) gets 3 hours.
    m_deadline->start(m_timeLimitMs > 0 ? m_timeLimitMs
                      : limit <= IndexLimit ? IndexTimeLimitMs
                                            : PackageTimeLimitMs);
    get(url);
}

namespace
{
// A response that sends the client on: its body is not the transfer's.
bool isRedirect(const QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
           reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid();
}
} // namespace

void HttpTransfer::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed here, each one checked (done()).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // When no data moves for StallTimeoutMs the reply ends with a network error, which done()
    // reports.
    request.setTransferTimeout(StallTimeoutMs);
    m_reply = m_manager->get(request);
    // The network thread reads no further than this ahead of the program.
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // A redirect's announced length belongs to its own body, so it is not held against the
        // limit.
        if (!m_reply || isRedirect(m_reply))
            return;
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // Stops the transfer before any body is read, e.g. a Content-Length of 2 MB against the 1
        // MB index limit.
        if (length.isValid() && length.toLongLong() > m_limit)
            fail(TooLarge);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpTransfer::readAvailable);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 read, qint64 total) {
        if (!m_reply || isRedirect(m_reply))
            return;
        // total is -1 while the length is unknown and so never exceeds the limit; received bytes
        // are checked in consume().
        if (total > m_limit)
            fail(TooLarge);
        else
            Q_EMIT progress(total, read);
    });
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::done);
}

QString HttpTransfer::redirectProblem(const QUrl &from, const QUrl &to) const
{
    // m_redirects counts redirects already followed, so with MaxRedirects 5 the sixth is refused.
    if (m_redirects >= MaxRedirects)
        return TooManyRedirects;
    const QString fromScheme = from.scheme().toLower();
    const QString toScheme = to.scheme().toLower();
    // http to https is allowed, but https to http is not; user info is dropped from the address
    // shown.
    if (!to.isValid() || (toScheme != u"http"_s && toScheme != u"https"_s) ||
        (fromScheme == u"https"_s && toScheme == u"http"_s))
        return RedirectRefused.arg(to.toString(QUrl::RemoveUserInfo));
    return {};
}

void HttpTransfer::readAvailable()
{
    if (!m_reply || !m_error.isEmpty())
        return;
    if (isRedirect(m_reply)) {
        m_reply->readAll(); // the body of a redirect is passed over
        return;
    }
    // In pieces no larger than the buffer, the limit checked after each.
    while (m_reply && m_error.isEmpty() && m_reply->bytesAvailable() > 0) {
        // Each read takes at most one buffer; a problem aborts the reply and ends the loop through
        // m_error.
        const QString problem = consume(m_reply->read(ReadBufferSize));
        if (!problem.isEmpty())
            fail(problem);
    }
}

QString HttpTransfer::consume(const QByteArray &chunk)
{
    m_received += chunk.size();
    // The chunk that crosses the limit is counted but neither written nor kept, so the sink or
    // body never holds more than m_limit bytes.
    if (m_received > m_limit)
        return TooLarge;
    if (m_sink) {
        if (m_sink->write(chunk) != chunk.size())
            return u"İndirilen dosya yazılamadı."_s;
    } else {
        m_body += chunk;
    }
    return {};
}

void HttpTransfer::fail(const QString &text)
{
    // Only the first error is kept, so the abort's own network error or a later cancel does not
    // replace TooLarge or TimedOut.
    if (m_error.isEmpty())
        m_error = text;
    if (m_reply)
        m_reply->abort(); // finished() follows
}

void HttpTransfer::cancel()
{
    if (!m_reply)
        return;
    m_cancelled = true;
    fail(u"İptal edildi."_s);
}

void HttpTransfer::done()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Cleared first so that signals raised during this call see no reply and get() can set the
    // next one; deleteLater keeps the reply readable until this function returns.
    m_reply = nullptr;
    reply->deleteLater();
    if (m_error.isEmpty() && reply->error() == QNetworkReply::NoError && isRedirect(reply)) {
        const QUrl next = reply->url().resolved(
            reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        // A refused redirect leaves its text in m_error and falls through to finish as failed.
        m_error = redirectProblem(reply->url(), next);
        if (m_error.isEmpty()) {
            ++m_redirects;
            get(next);
            return;
        }
    }
    m_deadline->stop();
    // Takes bytes that arrived after the last readyRead, under the same limit check.
    while (m_error.isEmpty() && reply->bytesAvailable() > 0)
        m_error = consume(reply->read(ReadBufferSize));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (m_error.isEmpty()) {
        // The first cause wins: the transfer's own error, then the network error, then a status
        // outside 200-299, then a length mismatch such as 1000 bytes announced and 800 received.
        if (reply->error() != QNetworkReply::NoError)
            m_error = reply->errorString();
        else if (status < 200 || status > 299)
            m_error = u"HTTP %1"_s.arg(status);
        else if (length.isValid() && length.toLongLong() != m_received)
            m_error = u"Aktarım yarıda kesildi."_s;
    }
    Q_EMIT finished(m_error.isEmpty());
}

bool HttpTransfer::run(const QUrl &url, qint64 limit, QIODevice *sink)
{
    QEventLoop loop;
    bool ok = false;
    const QMetaObject::Connection c = connect(this, &HttpTransfer::finished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    start(url, limit, sink);
    loop.exec();
    disconnect(c);
    return ok;
}

} // namespace online
