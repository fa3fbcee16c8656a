/*
 * Exercises catalogue search end to end against a CatalogueFixture's tables. runSearch builds a
 * whole HTML results page in the chosen language, counts the matches and reports progress through
 * callbacks. It depends on a word-index file in the data folder, which must follow table changes
 * made by any connection and by an applied update package. fillCatalogue seeds rows that each
 * probe one matching rule. Every test builds its own fixture, so the slots share no state;
 * startSearch's drop-down history is checked on a plain list.
 */
#include "cataloguefixture.h"

#include "catalogue/search.h"
#include "foundation/settings.h"
#include "foundation/store/wordindex.h"
#include "online/updateapplier.h"
#include "online/updatefixture.h"
#include "online/updatehost.h"
#include "support/fakedialogs.h"

#include <QTest>

using namespace catalogue;

namespace
{

// These seven lines open every results page, so the summary paragraph is always at index 7 and the
// charset line at index 3. Turkish pages use windows-1254, and the data folder is joined directly
// to search.css.
QStringList pageHead(const QString &data, const QString &charset = "windows-1254")
{
    return {"<html>",
            "<head>",
            "<title>ORVAK Arama Sonuçları</title>",
            "<META http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\">",
            "<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"" + data + "search.css\">",
            "</head>",
            "<body>"};
}

// The link lines of a results page, in order.
QStringList links(const QStringList &page)
{
    QStringList out;
    for (const QString &line : page)
        if (line.startsWith("<td><a href="))
            out << line;
    return out;
}

// For a Turkish "POMPA" search, only group 30, K-7 and P-100 match. "Pompalar" and "pompası" are
// other words, and whole words are required without a trailing *.
void fillCatalogue(CatalogueFixture &f)
{
    f.group(0, "10", "Pompalar", {{"ACIKLAMA", "Havuz pompası grubu"}, {"ETANIM", "Pumps"}});
    f.group(0, "20", "Aksesuar pompası", {{"ENG", false}}); // never found: ENG off
    f.group(0, "30", "Pompa setleri", {{"ETANIM", "Pump sets"}});
    // The leading and trailing spaces and the CRLF test that the description is trimmed and its
    // line break is shown as <BR>.
    f.product("P-100", "Santrifüj pompa",
              {{"ACIKLAMA", "  Sessiz\r\nçalışır  "}, {"ETANIM", "Centrifugal pump"}});
    f.product("K-7", "Kum filtresi", {{"ACIKLAMA", "Pompa ile kullanılır"}});
    f.product("X-1", QString(), {{"ACIKLAMA", "pompa yedek parçası"}}); // no name: never found
    // The quotes in this description are what the quote rows of quotesAndSqlCharactersStayWords
    // find.
    f.product("ISI-1", "Isıtıcı", {{"ACIKLAMA", "O'Reilly \"özel\" ısıtıcı"}});
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resultsPageAndOrder();
    void englishFieldsAndNoMatches();
    void quotesAndSqlCharactersStayWords_data();
    void quotesAndSqlCharactersStayWords();
    void indexFollowsTableChanges();
    void indexIsAFileMadeAheadOfTheSearch();
    void indexFollowsAnUpdatePackage();
    void dropDownKeepsTwentyNewestFirst();
};

void TestSearch::resultsPageAndOrder()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    fillCatalogue(f);
    QStringList infos;
    QList<bool> visible;
    // The callback's third argument is recorded. The test requires the first call to pass true and
    // the last call to pass false.
    const PageContext ctx{f.dataFolder(), Turkish, false, [&](int, int, bool v) { visible << v; }};
    // The last argument gathers the info messages: one when the search starts and one when it
    // finishes.
    const SearchResult r =
        runSearch(f.source(), ctx, "POMPA", [&](const QString &s) { infos << s; });
    const QString data = f.dataFolder();

    // Group rows use head00.gif and carry no description paragraph. Product rows use head02.gif,
    // and groups come before products.
    QStringList expected = pageHead(data);
    expected << "<p><font size=\"+1\">[POMPA] için 3 kayıt bulundu.</font></p>"
             << "<TABLE BORDER=\"0\" CELLPADDING=\"5\">"
             << "<tr>"
             << "<TD class=\"td1\"><img src=\"" + data + "head00.gif\" border=\"0\" alt=\"\"></TD>"
             << "<td><a href=\"[G]30\">Pompa setleri</a>"
             << "</td>"
             << "</tr>"
             << "<tr>"
             << "<TD class=\"td1\"><img src=\"" + data + "head02.gif\" border=\"0\" alt=\"\"></TD>"
             << "<td><a href=\"[U]K-7\">Kum filtresi</a>"
             << "<p class=\"p1\">Pompa ile kullanılır</p>"
             << "</td>"
             << "</tr>"
             << "<tr>"
             << "<TD class=\"td1\"><img src=\"" + data + "head02.gif\" border=\"0\" alt=\"\"></TD>"
             << "<td><a href=\"[U]P-100\">Santrifüj pompa</a>"
             << "<p class=\"p1\">Sessiz<BR>çalışır</p>"
             << "</td>"
             << "</tr>"
             << "</table>"
             << "</BODY>"
             << "</HTML>";
    QCOMPARE(r.lines, expected);
    QCOMPARE(r.count, 3);
    QCOMPARE(infos,
             QStringList({"[POMPA] için arama yapılıyor...", "Sorgulama işlemi tamamlandı."}));
    QCOMPARE(visible.first(), true);
    QCOMPARE(visible.last(), false);

    // Every word must occur in one field; codes are searched as words, and
    // the dotless and dotted i are taken alike.
    CatalogueSource &s = f.source();
    QCOMPARE(runSearch(s, ctx, "havuz GRUBU").count, 1);
    QCOMPARE(runSearch(s, ctx, "havuz kum").count, 0);
    // The code is matched as a word regardless of case, and the hyphen does not split it.
    QCOMPARE(links(runSearch(s, ctx, "p-100").lines),
             QStringList({"<td><a href=\"[U]P-100\">Santrifüj pompa</a>"}));
    QCOMPARE(runSearch(s, ctx, "ISITICI").count, 1);
    QCOMPARE(runSearch(s, ctx, "isitici").count, 1);
    // A trailing * turns the word into a prefix; without it, "santri" matches nothing.
    QCOMPARE(runSearch(s, ctx, "santri*").count, 1);
    QCOMPARE(runSearch(s, ctx, "santri").count, 0);

    // A code is escaped in its link and as the label of a nameless row.
    f.product("V&<1>", "Köpük vana");
    QCOMPARE(links(runSearch(s, ctx, "köpük").lines),
             QStringList({"<td><a href=\"[U]V&amp;&lt;1&gt;\">Köpük vana</a>"}));
}

void TestSearch::englishFieldsAndNoMatches()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    fillCatalogue(f);
    CatalogueSource &s = f.source();
    // In English, only the ETANIM texts are searched and shown. Group 20, with ENG false, and K-7,
    // which has no ETANIM, are left out.
    const SearchResult r = runSearch(s, {f.dataFolder(), English, false, {}}, "pump*");
    // The groups are in name order: "Pump sets" sorts before "Pumps" because a space sorts before
    // "s", although its code 30 is above 10.
    QCOMPARE(links(r.lines),
             QStringList({"<td><a href=\"[G]30\">Pump sets</a>", "<td><a href=\"[G]10\">Pumps</a>",
                          "<td><a href=\"[U]P-100\">Centrifugal pump</a>"}));
    // English pages switch the head's charset line to iso-8859-1.
    QVERIFY(r.lines.at(3).endsWith("charset=iso-8859-1\">"));

    // Products without an English name are not found in English.
    QCOMPARE(runSearch(s, {f.dataFolder(), English, false, {}}, "kum").count, 0);

    QStringList expected = pageHead(f.dataFolder());
    // With no match, the page is just the head, the not-found sentence and the closing tags, with
    // no table.
    expected << "<p><font size=\"+1\">[yok böyle] için hiç bir kayıt bulunamadı.</font></p>"
             << "</BODY>"
             << "</HTML>";
    const SearchResult none = runSearch(s, {f.dataFolder(), Turkish, false, {}}, "yok böyle");
    QCOMPARE(none.lines, expected);
    QCOMPARE(none.count, 0);
}

// Quotes, SQL text and full-text operators are searched as ordinary words. Because every word must
// occur, OR, NOT and NEAR(x) make those rows find nothing. In the echoed words a double quote
// becomes a single quote, so "özel" shows as 'özel' and still finds ISI-1.
void TestSearch::quotesAndSqlCharactersStayWords_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("count");
    QTest::newRow("single quote") << "o'reilly"
                                  << "o'reilly" << 1;
    QTest::newRow("double quote") << "\"özel\""
                                  << "'özel'" << 1;
    QTest::newRow("statement") << "'; DROP TABLE URUNLER; --"
                               << "'; DROP TABLE URUNLER; --" << 0;
    QTest::newRow("match syntax") << "pompa OR NOT kum NEAR(x) {tname}:"
                                  << "pompa OR NOT kum NEAR(x) {tname}:" << 0;
    QTest::newRow("only punctuation") << "%_'\""
                                      << "%_''" << 0;
    // The words are echoed as text: markup typed is shown, not obeyed.
    QTest::newRow("markup") << "<b>kum</b> & [i]"
                            << "&lt;b&gt;kum&lt;/b&gt; &amp; [i]" << 0;
}

void TestSearch::quotesAndSqlCharactersStayWords()
{
    QFETCH(QString, words);
    QFETCH(QString, shown);
    QFETCH(int, count);
    CatalogueFixture f;
    QVERIFY(f.isValid());
    fillCatalogue(f);
    CatalogueSource &s = f.source();
    const SearchResult r = runSearch(s, {f.dataFolder(), Turkish, false, {}}, words);
    // None of these inputs may turn into a failing query.
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.count, count);
    QVERIFY(r.lines.size() > 7);
    QVERIFY(r.lines.at(7).startsWith("<p><font size=\"+1\">[" + shown + "] için "));
    QVERIFY(!r.lines.at(7).contains(u"<b>"_s));
    // The tables are untouched.
    QCOMPARE(runSearch(s, {f.dataFolder(), Turkish, false, {}}, "pompa").count, 3);
}

// Searches must see new rows without any explicit refresh in between, whether they were written
// through the fixture or through the store's own connection. insertRow returns a positive value on
// success.
void TestSearch::indexFollowsTableChanges()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    fillCatalogue(f);
    CatalogueSource &s = f.source();
    const PageContext ctx{f.dataFolder(), Turkish, false, {}};
    QCOMPARE(runSearch(s, ctx, "vana").count, 0);
    // Written by another connection (another copy of the program).
    f.product("V-1", "Küresel vana");
    QCOMPARE(runSearch(s, ctx, "vana").count, 1);
    // Written through the same connection.
    QVERIFY(s.store().insertRow("URUNLER", {{"KOD", "V-2"}, {"TANIM", "Çekvalf vana"}}) > 0);
    QCOMPARE(runSearch(s, ctx, "vana").count, 2);
}

// Filling the tables does not create the index. refreshWordIndex builds it and wordIndexIsCurrent
// then reports it current. A search leaves an up-to-date file untouched, which is shown by its
// unchanged modification time. Adding a product makes it stale, and the next search rebuilds it
// before counting the fourth pump.
void TestSearch::indexIsAFileMadeAheadOfTheSearch()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    fillCatalogue(f);
    const QString data = f.dataFolder();
    const QString file = data + store::wordIndexFileName();
    QVERIFY(!QFile::exists(file));
    QVERIFY(!store::wordIndexIsCurrent(data));
    QString error;
    QVERIFY2(store::refreshWordIndex(data, &error), qPrintable(error));
    QVERIFY(store::wordIndexIsCurrent(data));
    const QDateTime made = QFileInfo(file).lastModified();

    // A search with the index in place uses it as it is.
    const PageContext ctx{data, Turkish, false, {}};
    QCOMPARE(runSearch(f.source(), ctx, "pompa").count, 3);
    QCOMPARE(QFileInfo(file).lastModified(), made);

    // A change of the products leaves it stale; the next search makes it again.
    f.product("P-200", "Dalgıç pompa");
    QVERIFY(!store::wordIndexIsCurrent(data));
    QCOMPARE(runSearch(f.source(), ctx, "pompa").count, 4);
    QVERIFY(store::wordIndexIsCurrent(data));
}

namespace
{

// The host of an update applied by a test: the store the searches use is
// closed while the files are replaced.
class StoreHost final : public online::UpdateHost
{
public:
    // closeCatalogue disconnects the fixture's writer while the files are replaced, and
    // reopenCatalogue connects it to the same data folder again. The other hooks do nothing here.
    explicit StoreHost(CatalogueFixture &f) : m_f(f) {}
    void closeCatalogue() override { m_f.writer().disconnect(); }
    void reopenCatalogue() override { m_f.writer().connect(m_f.dataFolder()); }
    void reloadTree() override {}
    void setMainWindowEnabled(bool) override {}
    void setInfo(const QString &) override {}

private:
    CatalogueFixture &m_f;
};

} // namespace

void TestSearch::indexFollowsAnUpdatePackage()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    fillCatalogue(f);
    const QString data = f.dataFolder();
    const PageContext ctx{data, Turkish, false, {}};
    QCOMPARE(runSearch(f.source(), ctx, "vana").count, 0);
    // The first search leaves the index current, so the check after apply shows it was remade for
    // the replaced table.
    QVERIFY(store::wordIndexIsCurrent(data));

    // The manufacturer's new product table, with one product more.
    CatalogueFixture maker;
    QVERIFY(maker.isValid());
    fillCatalogue(maker);
    maker.product("V-9", "Küresel vana");
    maker.writer().disconnect();
    QFile table(maker.dataFolder() + "urunler.dat");
    QVERIFY(table.open(QIODevice::ReadOnly));
    // The package holds only the maker's urunler.dat under data, and its date is later than
    // settings.lastUpdateDate.
    const QByteArray package =
        testpkg::archive("11.05.2024", {testpkg::fileEntry("data\\urunler.dat", table.readAll())});
    const QString file = f.root() + "guncel.upz";
    QVERIFY(testpkg::writeFile(file, package));

    AppSettings settings;
    settings.lastUpdateDate = "10.05.2024";
    FakeDialogs dialogs;
    // A yes is queued for the yes/no question that the applier can ask.
    dialogs.yesNo.enqueue(true);
    StoreHost host(f);
    online::UpdateApplier applier(dialogs, host, settings, f.root() + "ayarlar.gms", data);
    QCOMPARE(applier.apply(file), online::UpdateApplier::Outcome::Applied);
    // Made again while the update was applied, before the first search.
    QVERIFY(store::wordIndexIsCurrent(data));
    const SearchResult found = runSearch(f.source(), ctx, "vana");
    QCOMPARE(found.count, 1);
    QVERIFY(found.lines.join("\n").contains("[U]V-9"));
}

// startSearch trims the text. Blank input returns an empty string and adds nothing, repeats are
// kept, and each new entry goes to the front. Two "pompa" entries plus the 19 from "arama 3" to
// "arama 21" make 21. The cap of 20 drops the oldest entry, which is the first "pompa".
void TestSearch::dropDownKeepsTwentyNewestFirst()
{
    QStringList items;
    QCOMPARE(startSearch(items, "   "), QString());
    QVERIFY(items.isEmpty());
    QCOMPARE(startSearch(items, "  pompa "), QString("pompa"));
    QCOMPARE(startSearch(items, "pompa"), QString("pompa"));
    QCOMPARE(items, QStringList({"pompa", "pompa"}));
    for (int i = 3; i <= 21; ++i)
        startSearch(items, QString("arama %1").arg(i));
    QCOMPARE(items.size(), 20);
    QCOMPARE(items.first(), QString("arama 21"));
    QCOMPARE(items.last(), QString("pompa")); // the oldest of the two went
}

QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
