/*
 * Runs orvak-cli as a separate process against a catalogue fixture that holds one group "10" with
 * one product P1 linked to it, and checks the HTML pages, the search results and the failures it
 * prints. initTestCase builds that fixture once for every test and keeps its data folder as an
 * absolute path ending in "/", which pages() expects inside the stylesheet link. The failure tests
 * expect exit 1 for records or tables that are not found and exit 2 for bad usage, each with its
 * Turkish message on standard error and nothing on standard output.
 */
#include "catalogue/cataloguefixture.h"

#include "foundation/numfmt.h"
#include "support/toolrun.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// What one run leaves: the exit code, standard output split into lines, and standard error.
struct Run {
    int exitCode = -1;
    QStringList lines;
    QString err;
};

Run runCli(const QStringList &args)
{
    // Only the exit code, the output lines and the error text of the ToolRun are kept.
    const ToolRun t = runTool(u"orvak-cli"_s, args);
    return {t.exitCode, t.lines(), t.err};
}

} // namespace

class TestCliCatalogue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The runs need ORVAK_BINARY_DIR, and without it the test stops here with that message.
        QVERIFY2(!qEnvironmentVariableIsEmpty("ORVAK_BINARY_DIR"), "ORVAK_BINARY_DIR not set");
        QVERIFY(f.isValid());
        const int pumps = f.group(0, "10", "Pompalar", {{"ETANIM", "Pumps"}});
        // FIYAT 1234.5 is the price pages() expects, FIYATENG 2000 is the one --export-prices
        // shows, and ETANIM "Pump" is the name --english shows.
        f.product("P1", "Pompa", {{"ETANIM", "Pump"}, {"FIYAT", 1234.5}, {"FIYATENG", 2000.0}});
        f.link("P1", pumps);
        // The trailing "/" lets pages() append "grupurun.css" to build the expected HREF.
        data = QDir(f.dataFolder()).absolutePath() + "/";
    }

    void pages()
    {
        // Numbers follow the system locale's separators.
        const QString price = num::formatFloat("#,##0.00", 1234.5);
        Run r = runCli({"--data", f.dataFolder(), "page", "group", "10"});
        QCOMPARE(r.exitCode, 0);
        // Fixed line indexes tie these checks to the exact layout of the page.
        QCOMPARE(r.lines.first(), QString("<HTML>"));
        QCOMPARE(r.lines.at(2), QString("<title>ORVAK Ürün Grupları : 10</title>"));
        QCOMPARE(r.lines.at(4),
                 "<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"" + data + "grupurun.css\">");
        QVERIFY(r.lines.contains("    <TD class=\"tdn\">" + price + "</TD>"));
        QCOMPARE(r.lines.last(), QString("</HTML>"));

        r = runCli({"--data", f.dataFolder(), "page", "all", "--export-prices"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.lines.contains("<TD class=\"tdf\">" + num::formatFloat("#,##0.00", 2000) +
                                 "&nbsp;€</TD></tr>"));

        r = runCli({"--data", f.dataFolder(), "page", "product", "P1", "--english"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.lines.contains("<TD class=\"tdl\"><font class=\"urunkod\">P1</font><br><font "
                                 "class=\"urun\">Pump</font></TD>"));
        QVERIFY(r.lines.contains("    <Th>Price<Br>Euro</th>"));
    }

    void search()
    {
        // Both words together match nothing, and the not-found message repeats them inside
        // brackets, apostrophe included.
        const Run r = runCli({"--data", f.dataFolder(), "search", "Pompa", "'x"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.lines.contains("<p><font size=\"+1\">[Pompa 'x] için hiç bir kayıt "
                                 "bulunamadı.</font></p>"));
        const Run found = runCli({"--data", f.dataFolder(), "search", "pompa"});
        // The lowercase "pompa" still finds the product named "Pompa".
        QVERIFY(found.lines.contains("<td><a href=\"[U]P1\">Pompa</a>"));
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown group")
            << QStringList{"page", "group", "99"} << 1 << "\"99\" kodlu ürün grubu bulunamadı.";
        QTest::newRow("unknown product")
            << QStringList{"page", "product", "YOK"} << 1 << "\"YOK\" kodlu ürün bulunamadı";
        // Bad usage exits 2 and prints the usage text, while unknown codes exit 1.
        QTest::newRow("missing code") << QStringList{"page", "group"} << 2 << "Kullanım:";
        QTest::newRow("no words") << QStringList{"search", " "} << 2 << "Kullanım:";
    }

    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run r = runCli(QStringList{"--data", f.dataFolder()} + args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A failed run writes nothing to standard output.
        QVERIFY(r.lines.isEmpty());
    }

    void missingTableFile()
    {
        CatalogueFixture empty;
        // Removing one table file is enough to make the catalogue tables fail to open.
        QVERIFY(QFile::remove(empty.dataFolder() + "gruprsm.dat"));
        const Run r = runCli({"--data", empty.dataFolder(), "page", "all"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Katalog tabloları açılamadı"), qPrintable(r.err));
        // A data folder that does not exist also ends with exit 1.
        QCOMPARE(runCli({"--data", empty.root() + "yok", "search", "x"}).exitCode, 1);
    }

private:
    CatalogueFixture f;
    QString data;
};

QTEST_GUILESS_MAIN(TestCliCatalogue)
#include "test_cli_catalogue.moc"
