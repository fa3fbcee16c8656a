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

HttpTransfer::HttpTransfer(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
}

HttpTransfer::~HttpTransfer()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpTransfer::start(const QUrl &url, qint64 limit, QIODevice *sink)
{
    cancel();
    m_body.clear();
    m_received = 0;
    m_limit = limit;
    m_sink = sink;
    m_error.clear();
    m_cancelled = false;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s)) {
        m_error = u"Geçersiz adres: %1"_s.arg(url.toString());
        QMetaObject::invokeMethod(this, [this] { Q_EMIT finished(false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(StallTimeoutMs);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpTransfer::readAvailable);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 read, qint64 total) {
        if (total > m_limit)
            fail(u"Dosya izin verilen boyuttan büyük."_s);
        else
            Q_EMIT progress(total, read);
    });
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::done);
}

void HttpTransfer::readAvailable()
{
    if (!m_reply || !m_error.isEmpty())
        return;
    const QString problem = consume(m_reply->readAll());
    if (!problem.isEmpty())
        fail(problem);
}

QString HttpTransfer::consume(const QByteArray &chunk)
{
    m_received += chunk.size();
    if (m_received > m_limit)
        return u"Dosya izin verilen boyuttan büyük."_s;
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
    m_reply = nullptr;
    reply->deleteLater();
    if (m_error.isEmpty())
        m_error = consume(reply->readAll());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (m_error.isEmpty()) {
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
