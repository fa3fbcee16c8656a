/*
 * Turns user text into URLs for the desktop. Web text is accepted only when its final scheme is
 * http or https. A mail address becomes a mailto URL, with an optional subject.
 */
#include "platform/urlhandover.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

std::optional<QUrl> webAddressUrl(const QString &address)
{
    // fromUserInput adds a scheme to bare text such as a host name, so the check below sees the
    // scheme that will actually be used.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s))
        return std::nullopt;
    return url;
}

QUrl mailAddressUrl(const QString &address, const QString &subject)
{
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(address.trimmed(), QUrl::DecodedMode);
    if (!subject.isEmpty()) {
        QUrlQuery query;
        // The subject is percent-encoded first, so its own characters stay inside the value.
        query.addQueryItem(u"subject"_s, QString::fromLatin1(QUrl::toPercentEncoding(subject)));
        url.setQuery(query);
    }
    return url;
}
