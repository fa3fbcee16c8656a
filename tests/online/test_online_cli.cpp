/*
 * Tests the HTTP side of the online features against a local plain server and a TLS one: single
 * transfers with their size, time and redirect limits, cancellation, fetching and showing the
 * index through the command-line tool, and downloading update packages. Tool runs work in a DATA
 * folder under the temporary directory, which several tests empty before use. The TLS server's
 * certificate must be trusted before a transfer reaches it, so each https case asks for that
 * first. Tests that hold a response release the server at their end so later requests are
 * answered.
 */
#include "foundation/settings.h"
#include "online/httptransfer.h"
#include "online/updatedownload.h"
#include "onlinefixture.h"
#include "support/fakedialogs.h"
#include "support/testhttpserver.h"
#include "support/toolrun.h"
#include "updatefixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace testonline;
using Response = TestHttpServer::Response;
using online::HttpTransfer;
using online::UpdateDownload;

// Lets server responses be columns of data-driven tests.
Q_DECLARE_METATYPE(Response)

// Transfers from a local HTTP server: the index fetched through orvak-cli, the
// limits and failures of a transfer, and update packages downloaded.
class TestOnlineCli : public QObject
{
    Q_OBJECT

    TestHttpServer m_server;
    // A second server speaking TLS, for redirects to https and for a package that moved there.
    TestHttpServer m_tls{TestHttpServer::Transport::Tls};
    QByteArray m_package; // the package the https server holds
    QTemporaryDir m_tmp;

    QString data() const { return m_tmp.path() + u"/DATA"_s; }
    // Runs the tool's online command with the data folder above.
    ToolRun online(const QStringList &args)
    {
        return runTool(u"orvak-cli"_s, QStringList{u"--data"_s, data(), u"online"_s} + args);
    }
    static QJsonObject json(const ToolRun &run)
    {
        // The tool prints its result as JSON on standard output; output that is not a JSON object
        // gives an empty object.
        return QJsonDocument::fromJson(run.out).object();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.isListening()); }

    // A status other than 200, a redirect to a scheme other than http or https, a body cut off
    // before its end and a body past the limit must each fail with an error text.
    void transfer_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("ok");
        QTest::newRow("whole") << Response{200, "abc\r\ndef", {}, {}} << qint64(1 << 20) << true;
        QTest::newRow("empty") << Response{200, "", {}, {}} << qint64(1 << 20) << true;
        QTest::newRow("server error") << Response{500, "hata", {}, {}} << qint64(1 << 20) << false;
        QTest::newRow("not found") << Response{404, "yok", {}, {}} << qint64(1 << 20) << false;
        QTest::newRow("redirect elsewhere") << Response{302, "", {{"Location", "ftp://example.invalid/x"}}, {}}
                                            << qint64(1 << 20) << false;
        QTest::newRow("cut off") << Response{200, QByteArray(20000, 'x'), {}, Response::Mode::CutOff}
                                 << qint64(1 << 20) << false;
        QTest::newRow("past the limit") << Response{200, QByteArray(5000, 'x'), {}, {}} << qint64(1000) << false;
    }
    void transfer()
    {
        QFETCH(Response, response);
        QFETCH(qint64, limit);
        QFETCH(bool, ok);
        m_server.setResponse(u"/t"_s, response);
        HttpTransfer transfer;
        QCOMPARE(transfer.run(QUrl(m_server.url(u"/t"_s)), limit), ok);
        if (ok)
            QCOMPARE(transfer.body(), response.body);
        else
            QVERIFY(!transfer.errorText().isEmpty());
        // The last request must carry these headers whether or not the transfer succeeded.
        const QByteArray head = m_server.requests().last();
        QVERIFY(head.contains("User-Agent: ORVAK HTTPGet"));
        QVERIFY(head.contains("Accept: */*"));
        QVERIFY(head.contains("Cache-Control: no-cache"));
    }

    // Redirects are followed up to five times, only to http and https, never
    // from https back to http; the HTTPS server makes the https rows.
    void redirects_data()
    {
        QTest::addColumn<int>("hops");       // redirects before the body
        QTest::addColumn<QString>("last");   // where the last one leads: "http", "https", or an address
        QTest::addColumn<QString>("error");  // empty: the body arrives
        QTest::newRow("one") << 1 << u"http"_s << QString();
        QTest::newRow("five") << 5 << u"http"_s << QString();
        // Six redirects are one more than allowed.
        QTest::newRow("six") << 6 << u"http"_s << HttpTransfer::TooManyRedirects;
        QTest::newRow("to https") << 1 << u"https"_s << QString();
        QTest::newRow("five, the last to https") << 5 << u"https"_s << QString();
        QTest::newRow("to ftp") << 1 << u"ftp://127.0.0.1/x"_s
                                << HttpTransfer::RedirectRefused.arg(u"ftp://127.0.0.1/x"_s);
        // Refused on the second hop as well as on the first.
        QTest::newRow("to a file") << 2 << u"file:///etc/passwd"_s
                                   << HttpTransfer::RedirectRefused.arg(u"file:///etc/passwd"_s);
    }
    void redirects()
    {
        QFETCH(int, hops);
        QFETCH(QString, last);
        QFETCH(QString, error);
        QVERIFY(TestHttpServer::trustTestCertificate());
        QVERIFY(m_tls.isListening());
        const QByteArray body = "sonunda";
        m_server.setBody(u"/son"_s, body);
        m_tls.setBody(u"/son"_s, body);
        const QString end = last == u"http"_s    ? m_server.url(u"/son"_s)
                            : last == u"https"_s ? m_tls.url(u"/son"_s)
                                                 : last;
        // Chains /y1 to /y2 and so on on the plain server, alternating 302 and 301; the last hop
        // leads to the chosen end. With two hops and https, /y1 answers 302 to /y2 and /y2 answers
        // 301 to the https /son.
        for (int i = 1; i <= hops; ++i) {
            const QString next = i == hops ? end : m_server.url(u"/y%1"_s.arg(i + 1));
            m_server.setResponse(u"/y%1"_s.arg(i), Response{i % 2 ? 302 : 301, "", {{"Location", next.toUtf8()}}, {}});
        }
        HttpTransfer transfer;
        const bool ok = transfer.run(QUrl(m_server.url(u"/y1"_s)), HttpTransfer::IndexLimit);
        QCOMPARE(transfer.errorText(), error);
        QCOMPARE(ok, error.isEmpty());
        if (ok)
            QCOMPARE(transfer.body(), body);
    }

    // From https back to http is never followed.
    void httpsToHttpRefused()
    {
        QVERIFY(TestHttpServer::trustTestCertificate());
        m_server.setBody(u"/duz"_s, "duz");
        m_tls.setResponse(u"/geri"_s, Response{302, "", {{"Location", m_server.url(u"/duz"_s).toUtf8()}}, {}});
        // The plain server must get no request: the redirect is refused before it is followed.
        const qsizetype plain = m_server.requests().size();
        HttpTransfer transfer;
        QVERIFY(!transfer.run(QUrl(m_tls.url(u"/geri"_s)), HttpTransfer::IndexLimit));
        QCOMPARE(transfer.errorText(), HttpTransfer::RedirectRefused.arg(m_server.url(u"/duz"_s)));
        QCOMPARE(m_server.requests().size(), plain);
    }

    void cancelledTransfer()
    {
        // Held keeps the response from completing, so the transfer is still running when
        // cancelled.
        m_server.setResponse(u"/held"_s, Response{200, QByteArray(200000, 'h'), {}, Response::Mode::Held});
        HttpTransfer transfer;
        QSignalSpy finished(&transfer, &HttpTransfer::finished);
        const qsizetype requests = m_server.requests().size();
        transfer.start(QUrl(m_server.url(u"/held"_s)), HttpTransfer::PackageLimit);
        QTRY_VERIFY(m_server.requests().size() > requests);
        QVERIFY(transfer.isRunning());
        transfer.cancel();
        // finished may already have come during cancel(); otherwise it is waited for, and either
        // way it reports failure.
        QVERIFY(finished.count() == 1 || finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        m_server.release();
    }

    // A server that sends far more than the limit, as fast as it is read: the
    // transfer reads through its small buffer and stops right after the
    // limit, so that what the server got out stays near the limit too.
    void floodStopsAtTheLimit()
    {
        // Floods up to one GiB, far past the index limit.
        m_server.setResponse(u"/flood"_s, Response{200, QByteArray(64 * 1024, 'f'), {}, Response::Mode::Flood,
                                                   qint64(1) << 30});
        HttpTransfer transfer;
        QVERIFY(!transfer.run(QUrl(m_server.url(u"/flood"_s)), HttpTransfer::IndexLimit));
        QCOMPARE(transfer.errorText(), HttpTransfer::TooLarge);
        // received() may pass the limit by at most one read buffer; the kept body never does.
        QVERIFY(transfer.received() <= HttpTransfer::IndexLimit + HttpTransfer::ReadBufferSize);
        QVERIFY(transfer.body().size() <= HttpTransfer::IndexLimit);
        QTRY_VERIFY(m_server.streamClosed());
        // The limit plus what the buffers of the network hold on the way.
        QVERIFY2(m_server.streamedBytes() < (qint64(48) << 20),
                 qPrintable(QString::number(m_server.streamedBytes())));
    }

    // A length announced past the limit stops the transfer before any of
    // the body is taken.
    void announcedLengthPastTheLimit()
    {
        m_server.setResponse(u"/huge"_s, Response{200, QByteArray(64 * 1024, 'h'), {{"Content-Length", "1073741824"}},
                                                  Response::Mode::Flood, qint64(1) << 30});
        HttpTransfer transfer;
        QVERIFY(!transfer.run(QUrl(m_server.url(u"/huge"_s)), HttpTransfer::IndexLimit));
        QCOMPARE(transfer.errorText(), HttpTransfer::TooLarge);
        // The refusal comes from the announced length, so no body byte is counted.
        QCOMPARE(transfer.received(), 0);
    }

    // A server that drips a byte every 100 ms never stalls, so only the
    // overall time limit ends the transfer.
    void drippingServerMeetsTheTimeLimit()
    {
        m_server.setResponse(u"/drip"_s, Response{200, QByteArray(100000, 'd'), {}, Response::Mode::Drip});
        HttpTransfer transfer;
        // 1.5 seconds overall; a stall timer alone would not end a transfer fed by the drip.
        transfer.setTimeLimit(1500);
        QVERIFY(!transfer.run(QUrl(m_server.url(u"/drip"_s)), HttpTransfer::IndexLimit));
        QCOMPARE(transfer.errorText(), HttpTransfer::TimedOut);
        QVERIFY(transfer.received() > 0 && transfer.received() < 100000);
        QTRY_VERIFY(m_server.streamClosed());
    }

    void fetchThroughCli()
    {
        QDir(data()).removeRecursively();
        QVERIFY(QDir().mkpath(data()));
        // The F and B offers become objects, the B text keeping its inner '|'; the M offer becomes
        // the message; the X offer, with too few fields, is left out of the offers.
        const QStringList offers{u"F|127.0.0.1/f.upz|02.03.2024|Fiyatlar"_s, u"B|b.upz|03.03.2024|Tüm | veriler"_s,
                                 u"M||clYellow,Merhaba¶dünya"_s, u"X|yok"_s};
        m_server.setBody(u"/online/ov2005.ini"_s, indexBytes(signedIndex(u"7"_s, offers)));
        const ToolRun run = online({u"fetch"_s, m_server.url(u"/online/ov2005.ini"_s)});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QJsonObject o = json(run);
        QCOMPARE(o.value(u"date"_s).toString(), u"01.03.2024"_s);
        QCOMPARE(o.value(u"number"_s).toString(), u"7"_s);
        const QJsonArray news = o.value(u"news"_s).toArray();
        QCOMPARE(news.size(), 2);
        QCOMPARE(news.at(0).toObject().value(u"entries"_s).toArray().at(2).toObject(),
                 (QJsonObject{{u"text"_s, u"[04.03.2024] :Paket"_s}, {u"link"_s, u"orvak.test/paket/tum.upz"_s},
                              {u"image"_s, 8}}));
        const QJsonArray ticker = o.value(u"ticker"_s).toArray();
        QCOMPARE(ticker.size(), 3);
        // The tags are taken out of the first ticker line and the double space is made single; the
        // trailing tag supplies image 2 and link G01.
        QCOMPARE(ticker.at(0).toObject(), (QJsonObject{{u"text"_s, u"Havuz Pompaları"_s}, {u"link"_s, u"G01"_s},
                                                       {u"image"_s, 2}}));
        // The second ticker line has no link tag, so its link is null.
        QVERIFY(ticker.at(1).toObject().value(u"link"_s).isNull());
        QCOMPARE(o.value(u"offers"_s).toArray(),
                 (QJsonArray{QJsonObject{{u"type"_s, u"F"_s}, {u"link"_s, u"127.0.0.1/f.upz"_s},
                                         {u"date"_s, u"02.03.2024"_s}, {u"text"_s, u"Fiyatlar"_s}},
                             QJsonObject{{u"type"_s, u"B"_s}, {u"link"_s, u"b.upz"_s},
                                         {u"date"_s, u"03.03.2024"_s}, {u"text"_s, u"Tüm | veriler"_s}}}));
        QCOMPARE(o.value(u"message"_s).toString(), u"clYellow,Merhaba¶dünya"_s);
        AppSettings s;
        loadSettings(data() + u"/ayarlar.gms"_s, s);
        // A good fetch also stores the index number in the settings file.
        QCOMPARE(s.lastNewsNumber, u"7"_s);

        // What was fetched is shown from the local copy.
        const ToolRun show = online({u"show"_s});
        QCOMPARE(show.exitCode, 0);
        // show must print exactly what fetch printed, read back from the local copy.
        QCOMPARE(json(show), o);
    }

    // Each row is a fetch that must fail after a good one, leaving the local copy byte for byte.
    // An answer that is not a signed index reports that the previous information was kept; a
    // failed transfer reports no connection.
    void failedFetchKeepsCopy_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<QString>("message");
        const QString noConnection = u"Bağlantı kurulamadı."_s;
        QTest::newRow("unsigned") << Response{200, "W=ORVAK Fiyat Listesi \r\nN=99\r\n", {}, {}}
                                  << u"önceki bilgiler korundu"_s;
        QTest::newRow("empty body") << Response{200, "", {}, {}} << u"önceki bilgiler korundu"_s;
        QTest::newRow("server error") << Response{503, "", {}, {}} << noConnection;
        QTest::newRow("cut off") << Response{200, indexBytes(signedIndex(u"8"_s)), {}, Response::Mode::CutOff}
                                 << noConnection;
        QByteArray huge = indexBytes(signedIndex(u"9"_s));
        // Two MiB of extra text on a valid index make the body too big.
        huge += QByteArray("M9-1=") + QByteArray(2 << 20, 'x');
        QTest::newRow("too big") << Response{200, huge, {}, {}} << noConnection;
    }
    void failedFetchKeepsCopy()
    {
        QFETCH(Response, response);
        QFETCH(QString, message);
        QDir(data()).removeRecursively();
        QVERIFY(QDir().mkpath(data()));
        m_server.setBody(u"/ok"_s, indexBytes(signedIndex(u"5"_s)));
        QCOMPARE(online({u"fetch"_s, m_server.url(u"/ok"_s)}).exitCode, 0);
        const QByteArray copy = testpkg::readFile(data() + u"/ORVAK.onl"_s);
        m_server.setResponse(u"/bad"_s, response);
        const ToolRun run = online({u"fetch"_s, m_server.url(u"/bad"_s)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(testpkg::readFile(data() + u"/ORVAK.onl"_s), copy);
    }

    // With no local copy, show prints built-in content: 17 ticker lines, a first news menu
    // captioned Duyurular and no message, and no local file is created.
    void showBuiltIn()
    {
        QDir(data()).removeRecursively();
        QVERIFY(QDir().mkpath(data()));
        const ToolRun run = online({u"show"_s});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject o = json(run);
        QCOMPARE(o.value(u"ticker"_s).toArray().size(), 17);
        QCOMPARE(o.value(u"news"_s).toArray().at(0).toObject().value(u"caption"_s).toString(), u"Duyurular"_s);
        QVERIFY(o.value(u"message"_s).isNull());
        QVERIFY(!QFile::exists(data() + u"/ORVAK.onl"_s));
    }

    void packageDownload_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("message");
        const QByteArray package = testpkg::archive("05.05.2025", {testpkg::fileEntry("DATA\\a.txt", "a")});
        const QByteArray price = testpkg::priceHeaderText("05.05.2025");
        const QString failed = u"Güncelleme dosyası indirilemedi.\r\n\r\nLütfen tekrar deneyiniz."_s;
        QTest::newRow("package") << Response{200, package, {}, {}} << true
                                 << u"Güncelleme Dosyası başarıyla indirildi.\r\n\r\nŞimdi tüm veriler güncelleştirilecek."_s;
        // A package address that has moved to https.
        QVERIFY(TestHttpServer::trustTestCertificate());
        // Kept for the moved row, whose own response body is empty.
        m_package = package;
        m_tls.setBody(u"/guvenli/tum.upz"_s, package);
        QTest::newRow("moved to https")
            << Response{301, "", {{"Location", m_tls.url(u"/guvenli/tum.upz"_s).toUtf8()}}, {}} << true
            << u"Güncelleme Dosyası başarıyla indirildi.\r\n\r\nŞimdi tüm veriler güncelleştirilecek."_s;
        QTest::newRow("no bytes") << Response{200, "", {}, {}} << false << failed;
        QTest::newRow("missing") << Response{404, "yok", {}, {}} << false << failed;
        QTest::newRow("cut off") << Response{200, package, {}, Response::Mode::CutOff} << false << failed;
        // A price header where a full package is expected fails the format check.
        QTest::newRow("other format") << Response{200, testpkg::le16(price.size()) + price + "xxxxxxxxxxxx", {}, {}}
                                      << false
                                      << u"İndirilen güncelleştirme dosyasının formatı uygun değil.\r\n\r\nLütfen tekrar deneyiniz."_s;
    }
    void packageDownload()
    {
        QFETCH(Response, response);
        QFETCH(bool, applied);
        QFETCH(QString, message);
        // The link's last segment names no file: the download goes into a
        // fresh file of the temporary folder.
        m_server.setResponse(u"/paket/.."_s, response);
        m_server.setResponse(u"/paket/tum.upz"_s, response);
        const QString temp = m_tmp.path() + u"/gecici"_s;
        QVERIFY(QDir().mkpath(temp));
        const QString link = m_server.url(u"/paket/tum.upz"_s).mid(7); // without "http://"
        UpdateDownload download(online::PackageKind::Full, link, temp);
        QSignalSpy ended(&download, &UpdateDownload::ended);
        download.start();
        QVERIFY(ended.wait());
        // The file lies directly in the temporary folder.
        QCOMPARE(QFileInfo(download.filePath()).absolutePath(), QFileInfo(temp).absoluteFilePath());
        FakeDialogs dialogs;
        QString appliedFile;
        QByteArray appliedBytes;
        // conclude shows exactly one dialog and calls the apply callback only on success; the
        // callback reads the file while it still exists.
        download.conclude(dialogs, [&](const QString &file) {
            appliedFile = file;
            appliedBytes = testpkg::readFile(file);
        });
        QCOMPARE(dialogs.allTexts(), QStringList{message});
        QCOMPARE(!appliedFile.isEmpty(), applied);
        if (applied)
            QCOMPARE(appliedBytes, response.status == 200 ? response.body : m_package);
    }

    void cancelledDownload()
    {
        m_server.setResponse(u"/yavas.upz"_s, Response{200, QByteArray(300000, 'p'), {}, Response::Mode::Held});
        UpdateDownload download(online::PackageKind::Price, m_server.url(u"/yavas.upz"_s), m_tmp.path());
        const qsizetype requests = m_server.requests().size();
        download.start();
        QTRY_VERIFY(m_server.requests().size() > requests);
        download.cancel();
        // cancel() sets the outcome at once, with no wait for a signal.
        QCOMPARE(download.outcome(), UpdateDownload::Outcome::Cancelled);
        FakeDialogs dialogs;
        bool called = false;
        // A cancelled download concludes with false, shows no dialog and applies nothing.
        QVERIFY(!download.conclude(dialogs, [&](const QString &) { called = true; }));
        QVERIFY(dialogs.log.isEmpty());
        QVERIFY(!called);
        m_server.release();
    }

    void sizeLine()
    {
        // Sizes below one kilobyte give the same line, here 0 and 1023.
        QCOMPARE(UpdateDownload::sizeLine(0, 0), UpdateDownload::sizeLine(1023, 1023));
        QVERIFY(UpdateDownload::sizeLine(2048, 4096).endsWith(u" KB"_s));
        QCOMPARE(UpdateDownload::packageUrl(u"s.test/a.upz"_s).toString(), u"http://s.test/a.upz"_s);
        QCOMPARE(UpdateDownload::packageUrl(u"https://s.test/a.upz"_s).toString(), u"https://s.test/a.upz"_s);
    }
};

QTEST_GUILESS_MAIN(TestOnlineCli)
#include "test_online_cli.moc"
