// Which link texts become web addresses, and the mail address a new mail is
// started with.
#include "platform/urlhandover.h"

#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

// Checks webAddressUrl, which turns a link text into an optional web address, and mailAddressUrl,
// which builds the mailto URL a new mail starts from.
class TestUrlHandOver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void webAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url"); // empty: not handed over
        QTest::newRow("bare host") << u"www.orvak.com.tr"_s << u"http://www.orvak.com.tr"_s;
        QTest::newRow("blanks around")
            << u"  https://orvak.com.tr/a  "_s << u"https://orvak.com.tr/a"_s;
        // The scheme comes back lower-cased.
        QTest::newRow("upper-case scheme") << u"HTTP://orvak.com.tr"_s << u"http://orvak.com.tr"_s;
        // The file, mailto and javascript schemes, a bare path and empty text each give no URL.
        QTest::newRow("local file") << u"file:///etc/passwd"_s << QString();
        QTest::newRow("absolute path") << u"/etc/passwd"_s << QString();
        QTest::newRow("mail") << u"mailto:a@b.c"_s << QString();
        QTest::newRow("program") << u"javascript:alert(1)"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void webAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        const std::optional<QUrl> got = webAddressUrl(text);
        // An empty expected string stands for no value at all, not for an empty URL.
        QCOMPARE(got.has_value(), !url.isEmpty());
        if (got)
            QCOMPARE(got->toString(), url);
    }

    void mailAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hasQuery");
        // The blanks around the address are trimmed, and with no subject the URL has no query.
        QTest::newRow("plain") << u" satis@orvak.com.tr "_s << QString() << u"satis@orvak.com.tr"_s
                               << false;
        // The address's own query adds no header fields: it stays in the path.
        QTest::newRow("address with a query")
            << u"satis@orvak.com.tr?attach=/etc/passwd"_s << QString()
            << u"satis@orvak.com.tr?attach=/etc/passwd"_s << false;
        // A subject with non-ASCII letters must come back unchanged from the query once fully
        // decoded.
        QTest::newRow("with subject") << u"bayi@orvak.com.tr"_s << u"ORVAK Ürün Kataloğu - 2008"_s
                                      << u"bayi@orvak.com.tr"_s << true;
    }
    void mailAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, subject);
        QFETCH(QString, path);
        QFETCH(bool, hasQuery);
        const QUrl url = mailAddressUrl(address, subject);
        QCOMPARE(url.scheme(), u"mailto"_s);
        QCOMPARE(url.path(), path);
        // Only a subject adds a query, so hasQuery tells whether a subject field was written.
        QCOMPARE(url.hasQuery(), hasQuery);
        if (hasQuery)
            QCOMPARE(QUrlQuery(url).queryItemValue(u"subject"_s, QUrl::FullyDecoded), subject);
    }
};

QTEST_GUILESS_MAIN(TestUrlHandOver)
#include "test_urlhandover.moc"
