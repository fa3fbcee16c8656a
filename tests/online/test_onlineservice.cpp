/*
 * Tests the online service end to end through its public calls: a fixture-built signed index goes
 * in with acceptFetched(), display() turns it into the IndexView the window shows, and idleStep()
 * hands out update offers and the personal message one at a time. Every service shares the
 * fixture's AppSettings and DATA folder, so news numbers, declined offers and the local copy
 * persist between calls. The static helpers for lines, messages, links and package dates are
 * checked on their own, and so is the fetch timer, which runs on an injected clock.
 */
#include "foundation/settings.h"
#include "online/fetchschedule.h"
#include "online/onlineservice.h"
#include "online/personalmessage.h"
#include "onlinefixture.h"
#include "updatefixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace testonline;
using online::IndexView;
using online::OnlineIndex;
using online::OnlineService;
using Action = online::OnlineService::IdleAction;

// The online index: reading and cleaning it, what the window shows of it, the
// local copy, update offers and the personal message.
class TestOnlineService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Fresh DATA folder under the temporary directory, emptied and recreated by init() before each
    // test; the service keeps its local copy here.
    QString m_data;
    // Reset before each test; popUpOncePerNumber shows the service reads and writes these settings
    // itself, since lastNewsNumber changes without being copied back.
    AppSettings m_settings;

    // The date, web address and e-mail passed to load() reappear in the built-in index:
    // builtInIndex finds the date in a news entry and the two addresses as ticker links.
    OnlineService service(const QString &id = u"BAYI7"_s)
    {
        OnlineService s(m_settings, m_data, id);
        s.load(u"14.12.2026"_s, u"https://web.test"_s, u"posta@orvak.test"_s);
        return s;
    }

private Q_SLOTS:
    void init()
    {
        // init() runs before every test, so each one starts with an empty folder and no local
        // copy.
        m_data = m_tmp.path() + u"/DATA"_s;
        QDir(m_data).removeRecursively();
        QVERIFY(QDir().mkpath(m_data));
        m_settings = AppSettings();
        // Update offers must be dated after this day and older news packages are measured against
        // it; viewOfIndex also sees it as the view's date.
        m_settings.lastUpdateDate = u"01.03.2024"_s;
    }

    void cleanLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("clean");
        // Blanks on either side of every '=' are dropped, including an '=' inside a value, but
        // other blanks stay.
        QTest::newRow("both sides") << "W = x" << "W=x";
        QTest::newRow("after") << "W= x" << "W=x";
        QTest::newRow("before") << "W =x" << "W=x";
        QTest::newRow("inside a value") << "M1-1=a = b" << "M1-1=a=b";
        QTest::newRow("double blanks") << "W  =  x" << "W=x";
    }
    void cleanLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, clean);
        QCOMPARE(OnlineIndex::cleanLine(line), clean);
    }

    void viewOfIndex()
    {
        OnlineService s = service();
        // signedIndex() and indexBytes() are fixture helpers that build an index whose first line
        // carries the signature, then encode it as fetched bytes.
        QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"12"_s))));
        s.display(false);
        const IndexView &v = s.view();
        QCOMPARE(v.date, u"01.03.2024"_s);
        QCOMPARE(v.number, u"12"_s);
        QCOMPARE(v.news.size(), 2);
        QCOMPARE(v.news.at(0).caption, u"Duyurular"_s);
        QStringList entries;
        for (const auto &e : v.news.at(0).entries)
            entries << u"%1 %2 %3"_s.arg(e.text, e.link).arg(e.image);
        QCOMPARE(entries, (QStringList{
                              u"[01.03.2024] :Yeni katalog http://orvak.test/katalog.ZIP?v=2 0"_s,
                              u"[03.03.2024] :Program http://orvak.test/kur.exe 3"_s,
                              u"[04.03.2024] :Paket orvak.test/paket/tum.upz 8"_s,
                              u"[05.03.2024] :Yazın bilgi@orvak.test 2"_s}));
        QCOMPARE(v.news.at(1).caption, u"Diğer"_s);
        // A section may exist with a caption and no entries.
        QVERIFY(v.news.at(1).entries.isEmpty());
        QVERIFY(v.tickerVisible);
        QStringList ticker;
        for (qsizetype i = 0; i < v.ticker.size(); ++i)
            ticker << v.ticker.at(i).item(int(i + 1)) + u'>' + v.ticker.at(i).link;
        QCOMPARE(ticker, (QStringList{u"\x02" "1\x01Havuz Pompaları>G01"_s, u"\x05" "2\x01" "Düz yazı>"_s,
                                      u"\x05" "3\x01" "Bağsız>"_s}));
        // The first news link, which names a ZIP file with a query, counts as a download while a
        // plain page does not.
        QVERIFY(IndexView::isDownloadLink(v.news.at(0).entries.at(0).link));
        QVERIFY(!IndexView::isDownloadLink(u"http://x.test/a.htm"_s));
    }

    void builtInIndex()
    {
        // No local copy: the built-in news and the seventeen ticker texts.
        OnlineService s = service();
        s.display(false);
        QCOMPARE(s.view().news.size(), 1);
        QCOMPARE(s.view().news.at(0).entries.size(), 2);
        QCOMPARE(s.view().news.at(0).entries.at(1).text, u"[14.12.2026] :ORVAK'a e-posta yollayın..."_s);
        // Seventeen texts exactly: a change to the built-in ticker list breaks this count and
        // unsignedCopyGivesBuiltIn.
        QCOMPARE(s.view().ticker.size(), 17);
        // Links get the same command prefixes as newsLinkCommand(): the web address one way, the
        // e-mail address the other.
        QCOMPARE(s.view().ticker.at(1).link, u"İhttps://web.test"_s);
        QCOMPARE(s.view().ticker.at(2).link, u"Pposta@orvak.test"_s);
        QCOMPARE(s.view().ticker.at(0).text, u"O R V A K   \" H a v u z  T e k n o l o j i s i \""_s);
    }

    void rejectedIndexes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n");
        // The signature line is compared as it stands, so one trailing blank is enough to reject
        // it.
        QTest::newRow("trailing blank in signature") << QByteArray("W=ORVAK Fiyat Listesi \r\nN=5\r\n");
        // The signature counts only on the first line, not further down.
        QTest::newRow("signature later") << QByteArray("W=x\r\nW=ORVAK Fiyat Listesi\r\n");
        // Five thousand high bytes stand for a body that is not text at all.
        QTest::newRow("garbage") << QByteArray(5000, '\x9f');
        QTest::newRow("html error page") << QByteArray("<html><body>404</body></html>");
    }
    void rejectedIndexes()
    {
        QFETCH(QByteArray, body);
        OnlineService s = service();
        // An accepted index comes first so each rejection can be shown to leave it untouched.
        QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"3"_s))));
        s.display(true);
        const QByteArray copy = testpkg::readFile(s.localCopyPath());
        // A rejected body must change neither the index held in memory (still number 3) nor the
        // bytes of the local copy.
        QVERIFY(!s.acceptFetched(body));
        QCOMPARE(s.index().value(u"N"_s), u"3"_s);
        QCOMPARE(testpkg::readFile(s.localCopyPath()), copy);
    }

    void badCounts()
    {
        // Counts that are no numbers or far too big neither fail nor loop.
        OnlineService s = service();
        // MA asks for a huge section count and M1 for a huge entry count, M2's count is not a
        // number and MO is negative; the view still holds only the two sections and one entry that
        // are present.
        QVERIFY(s.acceptFetched("W=ORVAK Fiyat Listesi\nMA=2147483647\nM1=D|A|99999999999\n"
                                "M1-1=2002|x|y|z\nM2=D|B|abc\nMO=-4\n"));
        s.display(true);
        QCOMPARE(s.view().news.size(), 2);
        QCOMPARE(s.view().news.at(0).entries.size(), 1);
        QVERIFY(s.view().news.at(1).entries.isEmpty());
        // A section count that is not a number gives no sections, even though an M1 line follows.
        QVERIFY(s.acceptFetched("W=ORVAK Fiyat Listesi\nMA=iki\nM1=D|A|1\n"));
        s.display(false);
        QVERIFY(s.view().news.isEmpty());
    }

    void popUpOncePerNumber()
    {
        OnlineService s = service();
        m_settings.lastNewsNumber = u"1"_s;
        QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"2"_s))));
        // Pops up because the number 2 differs from the stored 1, and the stored number then
        // becomes 2.
        QVERIFY(s.display(true));
        QCOMPARE(m_settings.lastNewsNumber, u"2"_s);
        QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"2"_s))));
        // The same number a second time no longer pops up.
        QVERIFY(!s.display(true));
        // A new number without news does not pop up either.
        QVERIFY(s.acceptFetched("W=ORVAK Fiyat Listesi\nN=3\nMA=1\nM1=K|T|1\nM1-1=a\n"));
        QVERIFY(!s.display(true));
        // The number is still recorded though nothing popped up, so a later index with the same
        // number stays quiet too.
        QCOMPARE(m_settings.lastNewsNumber, u"3"_s);
    }

    void updateOffers_data()
    {
        QTest::addColumn<QStringList>("offers");
        QTest::addColumn<QStringList>("declined"); // "F|link" or "B|link" declined before
        QTest::addColumn<QStringList>("actions");  // idle steps until Stop, with the offer's link
        // Offer fields are kind, link, date and text; the text keeps any further '|', as in the
        // second offer.
        QTest::newRow("later price and general")
            << QStringList{u"F|fiyat.upz|02.03.2024|Yeni fiyatlar"_s, u"B|tum.upz|05.03.2024|Tüm | veriler"_s}
            << QStringList{} << QStringList{u"price fiyat.upz"_s, u"full tum.upz"_s, u"stop"_s};
        QTest::newRow("same day") << QStringList{u"B|tum.upz|01.03.2024|x"_s} << QStringList{}
                                  << QStringList{u"stop"_s};
        // 31.02.2025 is not a real day and the second date is empty; neither offer is made.
        QTest::newRow("no date") << QStringList{u"F|f.upz|31.02.2025|x"_s, u"B|b.upz||x"_s} << QStringList{}
                                 << QStringList{u"stop"_s};
        QTest::newRow("declined link") << QStringList{u"F|f.upz|02.03.2024|x"_s} << QStringList{u"F|f.upz"_s}
                                       << QStringList{u"stop"_s};
        QTest::newRow("other link than the declined")
            << QStringList{u"F|f2.upz|02.03.2024|x"_s} << QStringList{u"F|f.upz"_s}
            << QStringList{u"price f2.upz"_s, u"stop"_s};
        // Only the last offer of a kind counts: b.upz replaces a.upz and is older than the last
        // update, so nothing is offered.
        QTest::newRow("later offer of the kind not newer")
            << QStringList{u"F|a.upz|02.03.2024|x"_s, u"F|b.upz|01.01.2020|x"_s} << QStringList{}
            << QStringList{u"stop"_s};
        // The message (kind M, empty recipient field) comes before the full update even though it
        // is listed after it.
        QTest::newRow("message first")
            << QStringList{u"B|tum.upz|05.03.2024|x"_s, u"M||clYellow,Merhaba"_s} << QStringList{}
            << QStringList{u"message"_s, u"full tum.upz"_s, u"stop"_s};
    }
    void updateOffers()
    {
        QFETCH(QStringList, offers);
        QFETCH(QStringList, declined);
        QFETCH(QStringList, actions);
        OnlineService s = service();
        for (const QString &d : declined) {
            online::OnlineService::UpdateOffer o;
            // Declined entries are "F|link" or "B|link"; the link starts after the two-character
            // prefix.
            o.kind = d.startsWith(u'F') ? online::PackageKind::Price : online::PackageKind::Full;
            o.link = d.mid(2);
            s.decline(o);
        }
        QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"4"_s, offers))));
        s.display(true);
        QStringList steps;
        // The guard caps the loop at ten steps, so an idleStep that never stops fails the
        // comparison instead of hanging.
        for (int guard = 0; guard < 10; ++guard) {
            OnlineService::UpdateOffer offer;
            const Action a = s.idleStep(&offer);
            if (a == Action::Stop) {
                steps << u"stop"_s;
                break;
            }
            if (a == Action::ShowMessage) {
                steps << u"message"_s;
                // The message is offered again until it is marked seen, so setMessageSeen() is
                // what lets the steps move on.
                s.setMessageSeen();
            } else {
                steps << (a == Action::TellPriceUpdate ? u"price "_s : u"full "_s) + offer.link;
            }
        }
        QCOMPARE(steps, actions);
        // Once Stop is returned the service wants no more idle steps.
        QVERIFY(!s.idleWanted());
    }

    void declinedNotOfferedAgain()
    {
        OnlineService s = service();
        const QStringList offers{u"F|f.upz|02.03.2024|x"_s};
        QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"4"_s, offers))));
        s.display(true);
        OnlineService::UpdateOffer offer;
        QCOMPARE(s.idleStep(&offer), Action::TellPriceUpdate);
        // A declined offer stays declined when the same index arrives again, so the next step is
        // Stop.
        s.decline(offer);
        QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"4"_s, offers))));
        s.display(true);
        QCOMPARE(s.idleStep(&offer), Action::Stop);
        // A new index with another link of the same kind is offered, and its fourth field becomes
        // the offer text.
        QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"5"_s, {u"F|f3.upz|03.03.2024|x"_s}))));
        s.display(true);
        QCOMPARE(s.idleStep(&offer), Action::TellPriceUpdate);
        QCOMPARE(offer.link, u"f3.upz"_s);
        QCOMPARE(offer.text, u"x"_s);
    }

    // A price update is told with the reason it is not downloaded; the text
    // stays a message (colour, comma, text).
    void priceUpdateNotice()
    {
        OnlineService::UpdateOffer offer;
        offer.kind = online::PackageKind::Price;
        offer.text = u"clYellow,Yeni fiyatlar"_s;
        const QString notice = OnlineService::priceUpdateNotice(offer);
        // The reason is joined after two '¶' marks, which labelText() turns into line breaks, so
        // the colour before the first comma still parses.
        QCOMPARE(notice, u"clYellow,Yeni fiyatlar¶¶"_s + OnlineService::PriceUpdateNotApplied);
        QCOMPARE(online::PersonalMessage::colourName(notice), u"clYellow"_s);
        offer.text = u"Yeni fiyatlar"_s;
        QVERIFY(online::PersonalMessage::labelText(OnlineService::priceUpdateNotice(offer))
                    .startsWith(u"Yeni fiyatlar"_s));
    }

    void messageRecipients_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<bool>("taken");
        // An empty or blank recipient field means everyone; otherwise the list must hold the exact
        // identifier, so BAYI70 does not reach BAYI7 and an empty identifier matches no list.
        QTest::newRow("everyone") << "BAYI7" << "" << true;
        QTest::newRow("blank field") << "BAYI7" << "  " << true;
        QTest::newRow("listed") << "BAYI7" << "BAYI1,BAYI7" << true;
        QTest::newRow("others only") << "BAYI7" << "BAYI1,BAYI2" << false;
        QTest::newRow("longer identifier") << "BAYI7" << "BAYI70" << false;
        QTest::newRow("no identifier") << "" << "BAYI1" << false;
    }
    void messageRecipients()
    {
        QFETCH(QString, id);
        QFETCH(QString, recipients);
        QFETCH(bool, taken);
        OnlineService s = service(id);
        // The message text keeps its own '|' and '¶', since only the first two '|' separate the
        // fields.
        QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"4"_s, {u"M|"_s + recipients + u"|clYellow,Size|özel¶mesaj"_s}))));
        s.display(true);
        QCOMPARE(s.message(), taken ? u"clYellow,Size|özel¶mesaj"_s : QString());
        // A message that is not for this identifier leaves no message at all, not just an unseen
        // one.
        QCOMPARE(s.messageState(), taken ? OnlineService::MessageState::New : OnlineService::MessageState::None);
    }

    void messageKeptInLocalCopy()
    {
        {
            OnlineService s = service();
            QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"4"_s, {u"M||clRed,İlk"_s}))));
            s.display(true);
            s.setMessageSeen();
            // The same message again is not new; a changed one is.
            s.display(true);
            QCOMPARE(s.messageState(), OnlineService::MessageState::Seen);
            QVERIFY(s.acceptFetched(indexBytes(signedIndex(u"4"_s, {u"M||clRed,İkinci"_s}))));
            s.display(true);
            QCOMPARE(s.messageState(), OnlineService::MessageState::New);
        }
        const QByteArray copy = testpkg::readFile(m_data + u"/ORVAK.onl"_s);
        // The copy ends with one MESAJ line holding the latest text; the expected bytes store İ as
        // a single byte rather than UTF-8.
        QVERIFY(copy.endsWith("\r\nMESAJ=clRed,\xddkinci\r\n"));
        QCOMPARE(copy.count("MESAJ="), 1);
        // A new service reading the copy gets back the message, its Seen state and the index
        // number.
        OnlineService again = service();
        QCOMPARE(again.message(), u"clRed,İkinci"_s);
        QCOMPARE(again.messageState(), OnlineService::MessageState::Seen);
        QCOMPARE(again.index().value(u"N"_s), u"4"_s);
        // Without a message the copy has no MESAJ line.
        QVERIFY(testpkg::writeFile(m_data + u"/ORVAK.onl"_s, indexBytes(signedIndex(u"6"_s))));
        OnlineService none = service();
        none.display(false);
        QVERIFY(!testpkg::readFile(m_data + u"/ORVAK.onl"_s).contains("MESAJ"));
        QCOMPARE(none.messageState(), OnlineService::MessageState::None);
    }

    void unsignedCopyGivesBuiltIn()
    {
        // The copy lacks the signature, so its index is replaced by the built-in one, yet its
        // MESAJ line is still read.
        QVERIFY(testpkg::writeFile(m_data + u"/ORVAK.onl"_s, "W=bozuk\r\nN=9\r\nMESAJ=clRed,x\r\n"));
        OnlineService s = service();
        s.display(false);
        QCOMPARE(s.view().ticker.size(), 17);
        QCOMPARE(s.view().number, u"1"_s);
        QCOMPARE(s.message(), u"clRed,x"_s);
    }

    void newsPackageDate_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("message"); // empty: downloaded
        // The wording, including its spelling, must match the service's message exactly; %1 is
        // filled with the node's date digits without dots.
        const QString older = u"Sisteminize en son 01.03.2024 tarihli güncelleme uygulanmış.\r\nŞu anda "
                              "uygulamak istediğiniz güncellemenin tarihi (%1) mecvut durumdan daha "
                              "ESKİ.\r\n\r\nBu dosyayı indirmenize gerek yok."_s;
        // Only a date after the last update gives no message, which means the package may be
        // downloaded.
        QTest::newRow("later") << "[02.03.2024] :Paket" << "";
        QTest::newRow("same day") << "[01.03.2024] :Paket" << older.arg(u"01032024"_s);
        QTest::newRow("earlier") << "[28.02.2024] :Paket" << older.arg(u"28022024"_s);
        // A date too short or not numeric leaves the date slot of the message empty, and the
        // package is still refused.
        QTest::newRow("short text") << "[01.03.24]" << older.arg(QString());
        QTest::newRow("no date") << "[aa.bb.cccc] :P" << older.arg(QString());
    }
    void newsPackageDate()
    {
        QFETCH(QString, node);
        QFETCH(QString, message);
        QCOMPARE(OnlineService::olderNewsPackageMessage(node, u"01.03.2024"_s).value_or(QString()), message);
    }

    void fetchTimer()
    {
        // Two hours between ticks, five minutes after a failed fetch, nothing
        // started while a fetch runs.
        qint64 now = 1000;
        // The clock is a lambda reading the captured now by reference, so the test moves time by
        // changing now.
        online::FetchSchedule schedule([&] { return now; });
        schedule.start();
        QCOMPARE(schedule.remaining(), online::FetchSchedule::NormalInterval);
        now += online::FetchSchedule::NormalInterval - 1;
        // One unit before the normal interval nothing is due; at the full interval tick() reports
        // a fetch.
        QVERIFY(!schedule.tick(false));
        now += 1;
        QVERIFY(schedule.tick(false));
        // true reports a failed fetch, which shortens the wait to the retry interval.
        schedule.fetchEnded(true);
        QCOMPARE(schedule.remaining(), online::FetchSchedule::RetryInterval);
        now += online::FetchSchedule::RetryInterval;
        // While a fetch runs (true) no fetch starts, and the wait starts over from the full retry
        // interval.
        QVERIFY(!schedule.tick(true));
        QCOMPARE(schedule.remaining(), online::FetchSchedule::RetryInterval);
        now += online::FetchSchedule::RetryInterval;
        QVERIFY(schedule.tick(false));
        // A fetch that succeeded brings back the normal interval.
        schedule.fetchEnded(false);
        QCOMPARE(schedule.remaining(), online::FetchSchedule::NormalInterval);
    }

    void personalMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QString>("label");
        QTest::newRow("two lines on yellow") << u"clYellow,ilk¶ikinci"_s << quint32(0xFFFF00) << u"ilk\nikinci"_s;
        // Without a comma the whole text is read as a colour name and the label is empty; an
        // unknown or empty name gives white.
        QTest::newRow("no comma") << u"merhaba"_s << quint32(0xFFFFFF) << QString();
        QTest::newRow("no comma, a colour") << u"clRed"_s << quint32(0xFF0000) << QString();
        QTest::newRow("unknown colour") << u"clNothing,x"_s << quint32(0xFFFFFF) << u"x"_s;
        // In the label '|' becomes the character 1, and commas after the first stay in the text.
        QTest::newRow("empty colour") << u",a|b,c"_s << quint32(0xFFFFFF) << u"a\1b,c"_s;
        // The $ form's byte order is reversed in the result: $0000FF gives 0xFF0000.
        QTest::newRow("hex colour") << u"$0000FF,x"_s << quint32(0xFF0000) << u"x"_s;
    }
    void personalMessage()
    {
        QFETCH(QString, message);
        QFETCH(quint32, colour);
        QFETCH(QString, label);
        using online::PersonalMessage;
        QCOMPARE(PersonalMessage::colourValue(PersonalMessage::colourName(message)), colour);
        QCOMPARE(PersonalMessage::labelText(message), label);
    }

    void linkCommandsAndAddress()
    {
        // An e-mail address is prefixed with P and a web address with İ.
        QCOMPARE(OnlineService::newsLinkCommand(u"a@b.test"_s), u"Pa@b.test"_s);
        QCOMPARE(OnlineService::newsLinkCommand(u"http://b.test"_s), u"İhttp://b.test"_s);
        // A base address ending in '/' gets the index path appended; an address that already names
        // an ini file is kept as it is.
        QCOMPARE(OnlineService::indexUrl(u"https://s.test/"_s).toString(), u"https://s.test/online/ov2005.ini"_s);
        QCOMPARE(OnlineService::indexUrl(u"http://s.test/x.ini"_s).toString(), u"http://s.test/x.ini"_s);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestOnlineService)
#include "test_onlineservice.moc"
