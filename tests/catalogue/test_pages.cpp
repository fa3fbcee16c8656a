/*
 * Tests the HTML pages built from the catalogue: group pages, the all-products page, product
 * pages, picture blocks, image paths and document pictures. Each test fills a CatalogueFixture,
 * opens a source and compares the built lines with expected lines assembled from the helpers
 * below. Because lines are compared exactly, any change of spacing or letter case in a builder
 * fails a test. Numbers appear as in 1.234,50 because of the separators fixed for the whole test
 * case. Where progress reporting matters, a callback passed in PageContext records its positions,
 * maxima or visibility.
 */
#include "cataloguefixture.h"

#include "catalogue/documentpicture.h"
#include "catalogue/pages.h"
#include "foundation/cp1254.h"
#include "foundation/numfmt.h"

#include <QTest>

using namespace catalogue;

namespace
{

// Compares page lines one by one, naming the first line that differs.
bool sameLines(const QStringList &actual, const QStringList &expected)
{
    // The lines both lists share are compared first, so the warning names the first differing line
    // before any difference in length is reported.
    const qsizetype n = std::min(actual.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (actual.at(i) != expected.at(i)) {
            qWarning("line %d:\n  actual:   %s\n  expected: %s", int(i), qPrintable(actual.at(i)),
                     qPrintable(expected.at(i)));
            return false;
        }
    }
    if (actual.size() != expected.size()) {
        qWarning("%d lines, expected %d; next: %s", int(actual.size()), int(expected.size()),
                 qPrintable(actual.size() > n ? actual.at(n) : expected.at(n)));
        return false;
    }
    return true;
}

// The seven lines every page opens with. The charset defaults to the one the Turkish pages write.
QStringList head(const QString &title, const QString &css, const QString &data,
                 const QString &charset = "windows-1254")
{
    return {"<HTML>",
            "<HEAD>",
            title,
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\">",
            "<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"" + data + css + "\">",
            "</HEAD>",
            "<BODY>"};
}

// Turns a group list into "code:level" strings such as "1010:1", so that order and levels are
// checked in one comparison.
QStringList codes(const GroupList &list)
{
    QStringList out;
    for (const GroupEntry &e : list.entries)
        out << e.code + ':' + QString::number(e.level);
    return out;
}

// A baseline JPEG header: start marker, optional JFIF block, a comment, the
// frame header with the size.
QByteArray jpeg(int width, int height, int unit, int density, bool jfif = true)
{
    QByteArray b("\xFF\xD8", 2);
    if (jfif) {
        b += QByteArray("\xFF\xE0\x00\x10JFIF\x00\x01\x01", 11);
        // The unit goes in as one byte, then the density twice, high byte first each time.
        b += char(unit);
        b += char(density >> 8);
        b += char(density & 0xFF);
        b += char(density >> 8);
        b += char(density & 0xFF);
        b += QByteArray("\x00\x00", 2);
    }
    b += QByteArray("\xFF\xFE\x00\x05"
                    "abc",
                    7); // comment
    // The frame header carries the height before the width, each high byte first, followed by 12
    // zero bytes.
    b += QByteArray("\xFF\xC0\x00\x11\x08", 5);
    b += char(height >> 8);
    b += char(height & 0xFF);
    b += char(width >> 8);
    b += char(width & 0xFF);
    b += QByteArray(12, '\0');
    return b;
}

// The three lines of one description block, with paragraph class p followed by the given number.
QStringList blocks(int p, const QString &text)
{
    return {"<BR><BR>", QString("<p class=\"p%1\" ALIGN=\"center\">%2</p><br>").arg(p).arg(text),
            "<BR><BR>"};
}

// Gives an anchor named n and a heading paragraph for the level: heading(2, 1, "A") gives anchor
// "2" with class heading1.
QString heading(int n, int level, const QString &name)
{
    return QString("<a name=\"%1\"></a><p CLASS=\"heading%2\">%3</p>").arg(n).arg(level).arg(name);
}

} // namespace

class TestPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the separators so that 1234.5 comes out as 1.234,50 whatever the machine's locale.
    // cleanupTestCase switches back to the system's separators.
    void initTestCase() { num::setSeparators(',', '.'); }
    void cleanupTestCase() { num::useSystemSeparators(); }

    void subtreeOrderAndLanguageFilter();
    void groupPathFromTheTop();
    void groupPageBlockOrder();
    void singleGroupClimbsOneLevel();
    void groupPageContentLines();
    void manyPictureLookups();
    void groupLayoutCodes_data();
    void groupLayoutCodes();
    void pictureBlocksPicturesFragmentsAndNotes();
    void allProductsPage();
    void productPage();
    void productPageMissingOrHidden();
    void productCodesAreEscaped();
    void imagePathForms_data();
    void imagePathForms();
    void documentPictureClimbAndOncePerDocument();
    void documentPictureSize_data();
    void documentPictureSize();
};

// P(10) > A(1010) > A1(101010); P > B(1020); Q(20) > C > C1 > C2; Q > D;
// T(30) > X(3010, not Turkish) > X1(301010, Turkish); T > Y(3020).
struct Tree {
    // Group IDs as returned by the fixture, all filled in by the constructor.
    int p, a, a1, b, q, c, c1, c2, d, t, x, x1, y;
    explicit Tree(CatalogueFixture &f)
    {
        p = f.group(0, "10", "P");
        q = f.group(0, "20", "Q");
        t = f.group(0, "30", "T", {{"ETANIM", "T en"}});
        // Inserted out of code order: the walk orders siblings by code.
        b = f.group(p, "1020", "B");
        a = f.group(p, "1010", "A");
        a1 = f.group(a, "101010", "A1");
        c = f.group(q, "2010", "C");
        c1 = f.group(c, "201010", "C1");
        c2 = f.group(c1, "20101010", "C2");
        d = f.group(q, "2020", "D");
        x = f.group(t, "3010", "X", {{"TURK", false}, {"ETANIM", "X en"}});
        x1 = f.group(x, "301010", "X1", {{"ETANIM", "X1 en"}});
        y = f.group(t, "3020", "Y", {{"ENG", false}});
        // Every group under P and Q gets one picture row with SUBID 1, described as "blok" plus
        // the group's name. The groups under T get none.
        for (auto [id, text] : {std::pair{p, "blok P"},
                                {a, "blok A"},
                                {a1, "blok A1"},
                                {b, "blok B"},
                                {q, "blok Q"},
                                {c, "blok C"},
                                {c1, "blok C1"},
                                {c2, "blok C2"},
                                {d, "blok D"}})
            f.groupPicture(id, 1, {{"ACIKLAMA", text}});
    }
};

// The status line's path of a group: the Turkish names from the top down; a
// parent that does not exist ends the climb.
void TestPages::groupPathFromTheTop()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    Tree t(f);
    // Parent 999 does not exist, so the climb stops at the orphan and its path is its own name.
    const int orphan = f.group(999, "90", "Yetim");
    CatalogueSource &s = f.source();
    QCOMPARE(s.groupPath(*s.groupById(t.c2)), QString("Q / C / C1 / C2"));
    QCOMPARE(s.groupPath(*s.groupById(t.p)), QString("P"));
    QCOMPARE(s.groupPath(*s.groupById(orphan)), QString("Yetim"));
}

void TestPages::subtreeOrderAndLanguageFilter()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    Tree t(f);
    CatalogueSource &s = f.source();

    // The walk is depth-first with siblings sorted by code, so A (1010) comes before B (1020)
    // although B was inserted first. Levels are counted from the start group.
    QCOMPARE(codes(collectSubtree(s, 0)),
             QStringList({"10:0", "1010:1", "101010:2", "1020:1", "20:0", "2010:1", "201010:2",
                          "20101010:3", "2020:1", "30:0", "3010:1", "301010:2", "3020:1"}));
    // C2, four groups down under Q, is the deepest at level 3.
    QCOMPARE(collectSubtree(s, 0).deepestLevel, 3);
    // Starting from A, A is at level 0 and only its own subtree is included.
    QCOMPARE(codes(collectSubtree(s, t.a)), QStringList({"1010:0", "101010:1"}));
    // An ID that does not exist gives an empty list.
    QVERIFY(collectSubtree(s, 999).entries.isEmpty());

    // A group left out of a language takes its subtree along.
    const GroupList all = collectSubtree(s, t.t);
    const GroupList turkish = filterByLanguage(all, Turkish);
    // X is not Turkish, so X1 is dropped with it although X1 is Turkish. The deepest remaining
    // level drops to 1.
    QCOMPARE(codes(turkish), QStringList({"30:0", "3020:1"}));
    QCOMPARE(turkish.deepestLevel, 1);
    // Y has ENG set to false, so it is left out of the English list.
    QCOMPARE(codes(filterByLanguage(all, English)), QStringList({"30:0", "3010:1", "301010:2"}));
    QCOMPARE(filterByLanguage(collectSubtree(s, t.x), Turkish).entries.size(), 0);
    // When the start group itself is filtered out nothing is left, and deepestLevel is then 0.
    QCOMPARE(filterByLanguage(collectSubtree(s, t.x), Turkish).deepestLevel, 0);
}

void TestPages::groupPageBlockOrder()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    Tree t(f);
    CatalogueSource &s = f.source();
    // The fields are the data folder, the language, export prices switched off, and no progress
    // callback.
    const PageContext ctx{f.dataFolder(), Turkish, false, {}};

    // Blocks of a group follow its content; the parent's follow once its last
    // child is done.
    QStringList expected =
        head("<title>ORVAK Ürün Grupları : 10</title>", "grupurun.css", f.dataFolder());
    // Headings are numbered 1, 2, 3 and so on in page order. A block's paragraph class is its
    // group's level plus one, so A1 at level 2 gets p3 and P at level 0 gets p1.
    expected << heading(1, 0, "P") << heading(2, 1, "A") << heading(3, 2, "A1")
             << blocks(3, "blok A1") << blocks(2, "blok A") << heading(4, 1, "B")
             << blocks(2, "blok B") << blocks(1, "blok P") << "</BODY>"
             << "</HTML>";
    // sameLines prints the first differing line, so a failure here points at the exact spot.
    QVERIFY(sameLines(buildGroupPage(s, ctx, t.p), expected));

    // One level deeper: C1 gets its blocks through the climb from C2, and C
    // gets none.
    expected = head("<title>ORVAK Ürün Grupları : 20</title>", "grupurun.css", f.dataFolder());
    expected << heading(1, 0, "Q") << heading(2, 1, "C") << heading(3, 2, "C1")
             << heading(4, 3, "C2") << blocks(4, "blok C2") << blocks(3, "blok C1")
             << heading(5, 1, "D") << blocks(2, "blok D") << blocks(1, "blok Q") << "</BODY>"
             << "</HTML>";
    QVERIFY(sameLines(buildGroupPage(s, ctx, t.q), expected));

    // English: the group left out of Turkish is shown, with its English name.
    const QStringList english = buildGroupPage(s, {f.dataFolder(), English, false, {}}, t.t);
    QVERIFY(english.contains(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"));
    QVERIFY(english.contains(heading(2, 1, "X en")));
    QVERIFY(english.contains(heading(3, 2, "X1 en")));
    // The Turkish page of T shows neither X nor X1.
    QVERIFY(!buildGroupPage(s, ctx, t.t).join('\n').contains(">X"));

    // A group that does not exist: head and body, no content; the id stands
    // in for the code.
    expected = head("<title>ORVAK Ürün Grupları : 999</title>", "grupurun.css", f.dataFolder());
    expected << "</BODY>"
             << "</HTML>";
    // Only the head and the closing lines remain; the title shows 999 where a code would stand.
    QVERIFY(sameLines(buildGroupPage(s, ctx, 999), expected));
}

void TestPages::singleGroupClimbsOneLevel()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    Tree t(f);
    const int leaf = f.group(0, "40", "L");
    f.groupPicture(leaf, 1, {{"ACIKLAMA", "blok L"}});
    CatalogueSource &s = f.source();
    const PageContext ctx{f.dataFolder(), Turkish, false, {}};

    // Records each progress call as (position, maximum, visible), with visible stored as 1 or 0.
    QList<std::tuple<int, int, int>> steps;
    const PageContext tracked{f.dataFolder(), Turkish, false,
                              [&steps](int pos, int max, bool visible) {
                                  steps.append({pos, max, visible ? 1 : 0});
                              }};
    // A leaf shows its own blocks, then its parent's with class 1.
    QStringList expected =
        head("<title>ORVAK Ürün Grupları : 101010</title>", "grupurun.css", f.dataFolder());
    expected << heading(1, 0, "A1") << blocks(1, "blok A1") << blocks(1, "blok A") << "</BODY>"
             << "</HTML>";
    QVERIFY(sameLines(buildGroupPage(s, tracked, t.a1), expected));
    // The bar shows at 0 of 1, then 1 of 1, and is hidden again at the end.
    QCOMPARE(steps, (QList<std::tuple<int, int, int>>{{0, 1, 1}, {1, 1, 1}, {1, 1, 0}}));

    // A top-level leaf has no parent: its own blocks stand in for it.
    expected = head("<title>ORVAK Ürün Grupları : 40</title>", "grupurun.css", f.dataFolder());
    // Both blocks use class 1, and the second one repeats L's own text.
    expected << heading(1, 0, "L") << blocks(1, "blok L") << blocks(1, "blok L") << "</BODY>"
             << "</HTML>";
    QVERIFY(sameLines(buildGroupPage(s, ctx, leaf), expected));
}

void TestPages::groupPageContentLines()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    // Layout 1 with a picture and a description puts the picture cell and the description cell
    // ahead of the product table. The stored name G.JPG is found as the file g.jpg.
    const int g = f.group(0, "50", "Ekipman",
                          {{"YERLESIM", 1}, {"RESIM", "G.JPG"}, {"ACIKLAMA", "Açıklama <yeni>"}});
    // P1 has layout 2, so its name, description and picture sit in a table nested inside the model
    // cell.
    f.product("P1", "Pompa 1",
              {{"ACIKLAMA", "Güçlü"},
               {"FIYAT", 1234.5},
               {"FIYATENG", 1300.0},
               {"PAKET", 2.0},
               {"AGIRLIK", 0.0},
               {"HACIM", 0.125},
               {"RESIM", "alt\\p1.jpg"},
               {"YERLESIM", 2}});
    // P2 has no layout and its picture file does not exist, so its cell holds only the name.
    f.product("P2", "Filtre",
              {{"FIYAT", 0.0},
               {"FIYATENG", 0.0},
               {"PAKET", 1.5},
               {"AGIRLIK", 12.25},
               {"RESIM", "yok.jpg"}});
    f.link("P1", g);
    f.link("P2", g);
    // A link to a product that does not exist adds no row.
    f.link("GONE", g); // a link to a product that no longer exists
    QVERIFY(f.writeFile("DATARSM/g.jpg", "x"));
    QVERIFY(f.writeFile("DATARSM/alt/p1.jpg", "x"));
    CatalogueSource &s = f.source();
    // Stored names are matched to the files without regard to case.
    const QString pics = f.pictures();

    QStringList expected =
        head("<title>ORVAK Ürün Grupları : 50</title>", "grupurun.css", f.dataFolder());
    // The description is escaped, so <yeni> becomes &lt;yeni&gt;. For P1, the price 1234.5 shows
    // as 1.234,50, PAKET 2.0 as 2, AGIRLIK 0 as &nbsp; and HACIM 0.125 with three decimals as
    // 0,125. For P2, the zero price reads Sorunuz, PAKET 1.5 shows as 1,5, AGIRLIK 12.25 as 12,25,
    // and the missing HACIM as &nbsp;.
    expected << heading(1, 0, "Ekipman")
             << "<TABLE class=\"table1\" BORDER=\"0\" CELLPADDING=\"5\">"
             << "  <tr class=\"trl\">"
             << "<TD width=\"175\"><img src=\"" + pics + "g.jpg\" border=\"0\" alt=\"\"></TD>"
             << "<TD class=\"grupack\">Açıklama &lt;yeni&gt;<br><br>"
             << "<TABLE width=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"
             << "  <tr bgcolor=\"#EFF3FF\">"
             << "    <TH class=\"THL\" width=\"45%\">Model</th>"
             << "    <Th width=\"15%\">Kod</th>"
             << "    <Th width=\"10%\">Fiyat<Br>Euro</th>"
             << "    <Th width=\"10%\">Standart<br>Paket</th>"
             << "    <Th width=\"10%\">Ağırlık<br>Kg</th>"
             << "    <Th width=\"10%\">Hacim<BR>m<sup>3</sup></th>"
             << "  </TR>"
             << "  <tr>"
             << "    <TD class=\"tdl\">"
             << "<TABLE width=\"100%\" BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"
             << "<tr><td class=\"tdl\"><font class=\"uruntanim\">Pompa 1 : </font><font "
                "class=\"urunack\">Güçlü</font></td>"
             << "<td class=\"tdl\" width=\"125\"><img src=\"" + pics +
                    "alt/p1.jpg\" border=\"0\" alt=\"\"></td></tr></table>"
             << "</TD>"
             << "    <TD class=\"tdn\" NOWRAP><font class=\"urunkod\"><a href=\"[U]P1\">P1</a></font></TD>"
             << "    <TD class=\"tdn\">1.234,50</TD>"
             << "    <TD class=\"tdn\">2</TD>"
             << "    <TD class=\"tdn\">&nbsp;</TD>"
             << "    <TD class=\"tdn\">0,125</TD>"
             << " </tr>"
             << "  <tr>"
             << "    <TD class=\"tdl\">"
             << "<font class=\"uruntanim\">Filtre</font>"
             << "</TD>"
             << "    <TD class=\"tdn\" NOWRAP><font class=\"urunkod\"><a href=\"[U]P2\">P2</a></font></TD>"
             << "    <TD class=\"tdn\">Sorunuz</TD>"
             << "    <TD class=\"tdn\">1,5</TD>"
             << "    <TD class=\"tdn\">12,25</TD>"
             << "    <TD class=\"tdn\">&nbsp;</TD>"
             << " </tr>"
             << "</TABLE>"
             << "</TD>"
             << "</TR>"
             << "</TABLE>"
             << "</BODY>"
             << "</HTML>";
    QVERIFY(sameLines(buildGroupPage(s, {f.dataFolder(), Turkish, false, {}}, g), expected));

    // Export prices come from FIYATENG; a zero one asks in English.
    const QStringList exportPage = buildGroupPage(s, {f.dataFolder(), Turkish, true, {}}, g);
    // Export pages take prices from FIYATENG, so 1300 gives 1.300,00 and P2's zero gives Ask in
    // place of Sorunuz.
    QVERIFY(exportPage.contains("    <TD class=\"tdn\">1.300,00</TD>"));
    QVERIFY(exportPage.contains("    <TD class=\"tdn\">Ask</TD>"));
}

void TestPages::manyPictureLookups()
{
    // Enough pictures that the later ones are answered from one listing of
    // the picture folder: both ways find the same files.
    CatalogueFixture f;
    QVERIFY(f.isValid());
    const int g = f.group(0, "60", "Resimli");
    const int count = 40;
    QStringList expected; // the picture of each product's row, empty when none
    for (int i = 0; i < count; ++i) {
        // The codes run from R00 to R39. Padding to two digits keeps their text order the same as
        // the order of i.
        const QString code = QString("R%1").arg(i, 2, 10, QChar('0'));
        QString stored;
        QString shown;
        // i % 4 cycles through the four cases, so each case covers ten products.
        switch (i % 4) {
        case 0: // exact spelling
            stored = QString("p%1.jpg").arg(i);
            QVERIFY(f.writeFile("DATARSM/" + stored, "x"));
            shown = f.pictures() + stored;
            break;
        case 1: // stored in capitals, saved in small letters
            stored = QString("P%1.JPG").arg(i);
            QVERIFY(f.writeFile(QString("DATARSM/p%1.jpg").arg(i), "x"));
            shown = f.pictures() + QString("p%1.jpg").arg(i);
            break;
        case 2: // missing
            stored = QString("yok%1.jpg").arg(i);
            break;
        default: // in a folder below
            stored = QString("alt\\q%1.jpg").arg(i);
            QVERIFY(f.writeFile(QString("DATARSM/alt/q%1.jpg").arg(i), "x"));
            shown = f.pictures() + QString("alt/q%1.jpg").arg(i);
            break;
        }
        f.product(code, "Ürün " + code, {{"RESIM", stored}, {"YERLESIM", 1}});
        f.link(code, g);
        // There is one expected entry per product, in the order the rows should appear; the entry
        // is empty when the picture is missing.
        expected << shown;
    }
    const QStringList page = buildGroupPage(f.source(), {f.dataFolder(), Turkish, false, {}}, g);
    QStringList shown;
    for (qsizetype i = 0; i < page.size(); ++i) {
        // Each product row's first cell opens with exactly this line. The line after it holds the
        // picture, when there is one.
        if (page.at(i) != "    <TD class=\"tdl\">")
            continue;
        const QString next = page.value(i + 1);
        const QString prefix = "<img src=\"";
        // Takes the src text up to its closing quote, or an empty string when the next line is not
        // a picture.
        shown << (next.startsWith(prefix)
                      ? next.mid(prefix.size(), next.indexOf('"', prefix.size()) - prefix.size())
                      : QString());
    }
    QCOMPARE(shown, expected);
}

void TestPages::groupLayoutCodes_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("products");
    QTest::addColumn<bool>("description");
    QTest::addColumn<QStringList>("lines"); // after the heading, before the product table

    const QString t0 = "<TABLE class=\"table1\" BORDER=\"0\" CELLPADDING=\"5\">";
    const QString r = "  <tr class=\"trl\">";
    const QString p = "<TD width=\"175\"><img src=\"PIC\" border=\"0\" alt=\"\"></TD>";
    const QString descP = "<p class=\"p1\"><font class=\"grupack\">Metin</font></p>";
    // With no product table to follow, the description cell closes the row and the table on the
    // same line.
    QTest::newRow("1 without products: 11")
        << 1 << true << false << true
        << QStringList{t0, r, p, "<TD class=\"grupack\">Metin</TD></TR></TABLE>"};
    QTest::newRow("1 without description: 12")
        << 1 << true << true << false << QStringList{t0, r, p, "<TD>"};
    // Layout 2 puts the description paragraph before the picture table.
    QTest::newRow("2 all") << 2 << true << true << true << QStringList{descP, t0, r, p, "<TD>"};
    QTest::newRow("3 all") << 3 << true << true << true
                           << QStringList{t0, r, p,
                                          "<TD class=\"grupack\">Metin</TD></TR></TABLE>"};
    QTest::newRow("4 all") << 4 << true << true << true
                           << QStringList{t0, r,
                                          "<TD class=\"grupack\" width=\"175\">Metin<br><br>",
                                          "<img src=\"PIC\" border=\"0\" alt=\"\"></TD>", "<TD>"};
    QTest::newRow("4 without picture: 13")
        << 4 << false << true << true
        << QStringList{t0, r, "<TD class=\"grupack\">Metin<br><br>", "<TD>"};
    // Layout 3 without a picture file leaves only the description paragraph, and no cell for the
    // product table.
    QTest::newRow("3 without picture: 0") << 3 << false << true << true << QStringList{descP};
    // Layout 0 puts the description and then the picture in paragraphs of their own.
    QTest::newRow("0 picture and description")
        << 0 << true << false << true
        << QStringList{descP, "<p class=\"p1\"><img src=\"PIC\" border=\"0\" alt=\"\"></p><br>"};
    // Layout 5 shows nothing between the heading and the product table.
    QTest::newRow("5 all: nothing") << 5 << true << true << true << QStringList{};
}

void TestPages::groupLayoutCodes()
{
    QFETCH(int, layout);
    QFETCH(bool, picture);
    QFETCH(bool, products);
    QFETCH(bool, description);
    QFETCH(QStringList, lines);

    CatalogueFixture f;
    QVERIFY(f.isValid());
    // RESIM is set in every row; the picture column only decides whether the file exists.
    QVariantMap more{{"YERLESIM", layout}, {"RESIM", "g.jpg"}};
    if (description)
        more.insert("ACIKLAMA", "Metin");
    const int g = f.group(0, "50", "G", more);
    if (picture)
        QVERIFY(f.writeFile("DATARSM/g.jpg", "x"));
    if (products) {
        f.product("P1", "Pompa");
        f.link("P1", g);
    }
    const QStringList page = buildGroupPage(f.source(), {f.dataFolder(), Turkish, false, {}}, g);
    // from is the line after the heading. to stops at the product table, recognised by BORDER="1",
    // or at the end of the body.
    const qsizetype from = page.indexOf(heading(1, 0, "G")) + 1;
    qsizetype to = from;
    while (to < page.size() && !page.at(to).contains("BORDER=\"1\"") && page.at(to) != "</BODY>")
        ++to;
    QStringList got = page.mid(from, to - from);
    // The full picture path is replaced so that the rows can write PIC.
    got.replaceInStrings(f.pictures() + "g.jpg", "PIC");
    QVERIFY(sameLines(got, lines));
    // A product table is expected only when there are products and the expected lines leave a cell
    // open: a bare <TD>, or a description that ends in <br><br>. For example, the row "3 without
    // picture: 0" has products but no open cell, so it gets no table.
    const bool open =
        lines.contains("<TD>") || (!lines.isEmpty() && lines.last().endsWith("<br><br>"));
    QCOMPARE(page.contains("<TABLE width=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" "
                           "CELLPADDING=\"5\">"),
             products && open);
}

void TestPages::pictureBlocksPicturesFragmentsAndNotes()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    // NOTLAR and ENOTLAR are the Turkish and English notes, which are shown after the picture
    // rows.
    const int g = f.group(0, "60", "H", {{"NOTLAR", "Not metni"}, {"ENOTLAR", "Note text"}});
    // The rows are inserted with SUBID 2, 1 and 3, and the blocks come out in SUBID order.
    f.groupPicture(g, 2, {{"TANIM", "Tablo"}, {"ETANIM", "Table"}, {"RESIM", "tablo.htm"}});
    f.groupPicture(g, 1,
                   {{"TANIM", "Şema"},
                    {"ETANIM", "Scheme"},
                    {"RESIM", "sema.jpg"},
                    {"ACIKLAMA", "Alt yazı"},
                    {"EACK", "Caption"}});
    f.groupPicture(g, 3, {{"RESIM", "yok.htm"}, {"ACIKLAMA", "Eksik"}, {"EACK", "Missing"}});
    // Only the English picture file exists, yet the Turkish block still shows sema.jpg.
    QVERIFY(f.writeFile("DATARSM/sema_eng.jpg", "x"));
    // The file is written in cp1254, so İ has to survive reading. [RPATH] becomes the picture
    // folder, and the tc and pc attributes become class="Table2" and class="p2" at level 2.
    QVERIFY(f.writeFile("DATARSM/tablo.htm",
                        cp1254::encode("<table tc=\"x\"><tr><td pc=\"x\">[RPATH]a.jpg</td></tr>"
                                       "</table>\r\nİkinci satır [RPATH]\r\n")));
    QVERIFY(f.writeFile("DATARSM/tablo_eng.htm", "<p pc=\"x\">English</p>\n"));
    CatalogueSource &s = f.source();
    const Group *group = s.groupById(g);
    QVERIFY(group);
    const QString pics = f.pictures();

    GroupEntry entry;
    const QStringList turkish =
        pictureBlocks(s, {f.dataFolder(), Turkish, false, {}}, *group, 2, &entry);
    QVERIFY(sameLines(
        turkish,
        {"<BR><BR>", "<p class=\"p2\" ALIGN=\"center\"><b>Şema</b></p><br>",
         "<p class=\"p2\" ALIGN=\"center\"><img src=\"" + pics +
             "sema.jpg\" border=\"0\" alt=\"\"><br></p>",
         "<p class=\"p2\" ALIGN=\"center\">Alt yazı</p><br>",
         "<p class=\"p2\"><b>Tablo</b></p><br>",
         "<table class=\"Table2\"><tr><td class=\"p2\">" + pics + "a.jpg</td></tr></table>",
         "İkinci satır " + pics, "<p class=\"p2\" ALIGN=\"center\">Eksik</p><br>",
         "<p class=\"p2\"><b>Not : </b><br>Not metni</p>", "<BR><BR>"}));
    QVERIFY(entry.blocksDone);
    // Once blocksDone is set, a second call for the same entry returns nothing.
    QVERIFY(pictureBlocks(s, {f.dataFolder(), Turkish, false, {}}, *group, 2, &entry).isEmpty());

    const QStringList english =
        pictureBlocks(s, {f.dataFolder(), English, false, {}}, *group, 1, nullptr);
    QVERIFY(
        sameLines(english, {"<BR><BR>", "<p class=\"p1\" ALIGN=\"center\"><b>Scheme</b></p><br>",
                            "<p class=\"p1\" ALIGN=\"center\"><img src=\"" + pics +
                                "sema_eng.jpg\" border=\"0\" alt=\"\"><br></p>",
                            "<p class=\"p1\" ALIGN=\"center\">Caption</p><br>",
                            "<p class=\"p1\"><b>Table</b></p><br>", "<p class=\"p1\">English</p>",
                            "<p class=\"p1\" ALIGN=\"center\">Missing</p><br>",
                            "<p class=\"p1\"><b>Note : </b><br>Note text</p>", "<BR><BR>"}));

    // Without picture rows the notes are not shown either.
    const int bare = f.group(0, "70", "N", {{"NOTLAR", "Not"}});
    // A new source is needed to see the group added above. This call destroys s, so only s2 is
    // used from here on.
    CatalogueSource &s2 = f.source();
    QVERIFY(pictureBlocks(s2, {f.dataFolder(), Turkish, false, {}}, *s2.groupById(bare), 1, nullptr)
                .isEmpty());
}

void TestPages::allProductsPage()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    // "\r\n" in a description shows as a single space on this page.
    const int pumps = f.group(0, "10", "Pompalar", {{"ACIKLAMA", "Havuz\r\npompaları"}});
    const int small = f.group(pumps, "1010", "Küçük");
    const int deep = f.group(small, "101010", "Derin", {{"ACIKLAMA", "Alt"}});
    const int filters = f.group(0, "20", "Filtreler");
    // The hidden group and its product H1 do not appear on the Turkish page.
    const int hidden = f.group(0, "30", "Gizli", {{"TURK", false}});
    Q_UNUSED(deep);
    f.product("A1", "Pompa", {{"ACIKLAMA", "Güçlü\r\nsessiz"}, {"FIYAT", 1234.5}});
    // A2 has no name, so its text cell is &nbsp;. Its zero price reads Sorunuz.
    f.product("A2", QString(), {{"FIYAT", 0.0}, {"FIYATENG", 99.0}});
    // 1234567.891 is shown with two decimals, as 1.234.567,89.
    f.product("F1", "Filtre", {{"FIYAT", 1234567.891}});
    f.product("H1", "Gizli ürün", {{"FIYAT", 1.0}});
    f.link("A1", pumps);
    f.link("A2", pumps);
    f.link("F1", filters);
    f.link("H1", hidden);
    CatalogueSource &s = f.source();

    // The first group spans three rows: its own row with the description, then A1 and A2.
    // Filtreler has no description, so it spans one row and its product shares that row. Subgroups
    // show as single rows with class tr1 or tr2, and Derin's description follows its name.
    QStringList expected =
        head("<title>ORVAK Ürün Grupları : 10</title>", "grup.css", f.dataFolder());
    expected << "<TABLE border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
             << "<tr><td scope=col rowspan=3 class=\"tdg\">Pompalar</td>"
             << "<td scope=colgroup colspan=3 class=\"tdgack\">Havuz pompaları</td></tr>"
             << "<tr><td class=\"tdk\"><a href=\"[U]A1\">A1</a></td>"
             << "<td><font class=\"uruntanim\">Pompa :</font><font class=\"urunack\"> Güçlü "
                "sessiz</font></td>"
             << "<TD class=\"tdf\">1.234,50&nbsp;€</TD></tr>"
             << "<tr><td class=\"tdk\"><a href=\"[U]A2\">A2</a></td>"
             << "<td>&nbsp;</td>"
             << "<TD class=\"tdf\">Sorunuz</TD></tr>"
             << "<tr class=\"tr1\"><td colspan=4>Küçük</td></tr>"
             << "<tr class=\"tr2\"><td colspan=4>Derin<font class=\"grupack\"><br><br>Alt</font>"
                "</td></tr>"
             << "<tr><td scope=col rowspan=1 class=\"tdg\">Filtreler</td>"
             << "<td class=\"tdk\"><a href=\"[U]F1\">F1</a></td>"
             << "<td><font class=\"uruntanim\">Filtre</font></td>"
             << "<TD class=\"tdf\">1.234.567,89&nbsp;€</TD></tr>"
             << "</TABLE>"
             << "</BODY>"
             << "</HTML>";
    QList<int> positions;
    const QStringList page = buildAllProductsPage(
        s, {f.dataFolder(), Turkish, false, [&](int pos, int, bool) { positions << pos; }});
    QVERIFY(sameLines(page, expected));
    // The callback sees each position from 0 up to 4, the last one twice.
    QCOMPARE(positions, (QList<int>{0, 1, 2, 3, 4, 4}));

    const QStringList exported = buildAllProductsPage(s, {f.dataFolder(), Turkish, true, {}});
    // Export takes FIYATENG: 99 for A2, and Ask for A1 and F1, which have none.
    QVERIFY(exported.contains("<TD class=\"tdf\">99,00&nbsp;€</TD></tr>"));
    QVERIFY(exported.contains("<TD class=\"tdf\">Ask</TD></tr>"));
}

void TestPages::productPage()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    // mid has no picture, so the product page uses the picture of top, its parent.
    const int top = f.group(0, "10", "Pompalar", {{"ACIKLAMA", "Üst"}, {"RESIM", "top.jpg"}});
    const int mid = f.group(top, "1010", "Santrifüj", {{"ACIKLAMA", "Orta"}});
    const int other = f.group(0, "20", "Yedek");
    f.group(0, "30", "Gizli", {{"TURK", false}});
    f.groupPicture(mid, 1, {{"ACIKLAMA", "blok orta"}});
    f.groupPicture(top, 1, {{"ACIKLAMA", "blok üst"}});
    f.groupPicture(other, 1, {{"ACIKLAMA", "blok yedek"}});
    f.product("P1", "Pompa",
              {{"ACIKLAMA", "Güçlü"}, {"FIYAT", 10.0}, {"PAKET", 1.0}, {"HACIM", 0.5}});
    // P1 is linked to Yedek first, yet the Pompalar entry comes first on the page.
    f.link("P1", other);
    f.link("P1", mid);
    f.product("P2", "Resimli", {{"RESIM", "p2.jpg"}});
    f.link("P2", mid);
    QVERIFY(f.writeFile("DATARSM/top.jpg", "x"));
    QVERIFY(f.writeFile("DATARSM/p2.jpg", "x"));
    CatalogueSource &s = f.source();

    // Each linked group gets a path line, with each level in its own lv font, and a description
    // line that joins the descriptions along the path and the product's own with <br><br>. Blocks
    // follow for mid with class 2, its parent top with class 1, and Yedek with class 1.
    QStringList expected = head("<title>ORVAK Ürünler : P1</title>", "urun.css", f.dataFolder());
    expected << "<TABLE width=\"100%\" BORDER=\"0\" CELLPADDING=\"15\">"
             << "<TR class=\"baslik\">"
             << "<TD class=\"tdl\"><font class=\"urunkod\">P1</font><br><font "
                "class=\"urun\">Pompa</font></TD>"
             << "</TR>"
             << "<TR><TD class=\"tdl\">"
             << "<p class=\"pgrup\"><font class=\"lv0\">Pompalar</font>, <font "
                "class=\"lv1\">Santrifüj</font></p>"
             << "<p class=\"pgrupack\">Üst<br><br>Orta<br><br>Güçlü</p>"
             << "<p class=\"pgrup\"><font class=\"lv0\">Yedek</font></p>"
             << "<p class=\"pgrupack\">Güçlü</p>"
             << "<TABLE class=\"maintable\" BORDER=\"0\" CELLPADDING=\"5\">"
             << "  <tr class=\"trl\">"
             << "<TD width=\"175\"><img src=\"" + f.pictures() +
                    "top.jpg\" border=\"0\" alt=\"\"></TD>"
             << "<TD>"
             << "<br>"
             << "<TABLE width=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"
             << "  <tr bgcolor=\"#EFF3FF\">"
             << "    <Th>Fiyat<Br>Euro</th>"
             << "    <Th>Standart<br>Paket</th>"
             << "    <Th>Ağırlık<br>Kg</th>"
             << "    <Th>Hacim<BR>m<sup>3</sup></th>"
             << "  </TR>"
             << "  <TR>"
             << "    <TD class=\"tdn\">10,00</TD>"
             << "    <TD class=\"tdn\">1</TD>"
             << "    <TD class=\"tdn\">&nbsp;</TD>"
             << "    <TD class=\"tdn\">0,500</TD>"
             << " </tr>"
             << "</table>"
             << "</td></tr></table>"
             << "</td></tr></table>" << blocks(2, "blok orta") << blocks(1, "blok üst")
             << blocks(1, "blok yedek") << "</BODY>"
             << "</HTML>";
    QList<int> maxima;
    const QStringList page = buildProductPage(
        s, {f.dataFolder(), Turkish, false, [&](int, int max, bool) { maxima << max; }}, "P1");
    QVERIFY(sameLines(page, expected));
    QCOMPARE(maxima.first(), 4); // three groups and one more step

    // With a product picture it takes the place of the group's, 125 wide;
    // without any, the price table is the main table.
    QVERIFY(buildProductPage(s, {f.dataFolder(), Turkish, false, {}}, "P2")
                .contains("<TD width=\"125\"><img src=\"" + f.pictures() +
                          "p2.jpg\" border=\"0\" alt=\"\"></TD>"));
    // Without top.jpg no group picture is left, so the price table itself becomes the main table
    // and only one closing line remains.
    QVERIFY(QFile::remove(f.root() + "DATARSM/top.jpg"));
    const QStringList bare =
        buildProductPage(f.source(), {f.dataFolder(), Turkish, false, {}}, "P1");
    QVERIFY(bare.contains(
        "<TABLE class=\"maintable\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"));
    QCOMPARE(bare.count("</td></tr></table>"), 1);
}

void TestPages::productPageMissingOrHidden()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    const int hidden = f.group(0, "30", "Gizli", {{"TURK", false}});
    f.product("H1", "Gizli ürün");
    f.link("H1", hidden);
    f.product("N1", "Grupsuz");
    CatalogueSource &s = f.source();
    QList<bool> visible;
    const PageContext ctx{f.dataFolder(), Turkish, false, [&](int, int, bool v) { visible << v; }};
    // A code that does not exist, a product linked only to a hidden group and a product in no
    // group all give empty pages.
    QVERIFY(buildProductPage(s, ctx, "YOK").isEmpty());
    QVERIFY(buildProductPage(s, ctx, "H1").isEmpty());
    QVERIFY(buildProductPage(s, ctx, "N1").isEmpty());
    // The group is hidden only in Turkish, so the English page of H1 is built.
    QVERIFY(!buildProductPage(s, {f.dataFolder(), English, false, {}}, "H1").isEmpty());
    // The bar is hidden again whenever the build stops.
    QVERIFY(!visible.isEmpty());
    // Whichever way the build stops, the last progress call hides the bar.
    QCOMPARE(visible.last(), false);
}

// A product code is text wherever a page shows it: in its link, its cell
// and the product page's title and heading.
void TestPages::productCodesAreEscaped()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    const int group = f.group(0, "10", "Vanalar");
    // The code holds &, <, > and a double quote, and escaped holds the entity for each.
    const QString code = u"V&<b>\"1"_s;
    const QString escaped = u"V&amp;&lt;b&gt;&quot;1"_s;
    f.product(code, "Küresel vana");
    f.link(code, group);
    CatalogueSource &s = f.source();
    const PageContext ctx{f.dataFolder(), Turkish, false, {}};
    const QString link = u"<a href=\"[U]"_s + escaped + u"\">"_s + escaped + u"</a>"_s;
    QVERIFY(buildGroupPage(s, ctx, group).join(u'\n').contains(link));
    QVERIFY(buildAllProductsPage(s, ctx).join(u'\n').contains(link));
    const QString page = buildProductPage(s, ctx, code).join(u'\n');
    QVERIFY(page.contains(u"<title>ORVAK Ürünler : "_s + escaped + u"</title>"_s));
    QVERIFY(page.contains(u"<font class=\"urunkod\">"_s + escaped + u"</font>"_s));
    // The <b> from the code must appear nowhere on the page unescaped.
    QVERIFY(!page.contains(u"<b>"_s));
}

void TestPages::imagePathForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // "@" stands for the picture folder
    QTest::newRow("relative") << "pompa.jpg"
                              << "@pompa.jpg";
    QTest::newRow("backslashes") << "alt\\klasor\\p.jpg"
                                 << "@alt/klasor/p.jpg";
    QTest::newRow("trimmed") << "  p.jpg "
                             << "@p.jpg";
    QTest::newRow("drive") << "C:\\resim\\p.jpg"
                           << "C:\\resim\\p.jpg";
    QTest::newRow("network") << "\\\\sunucu\\p.jpg"
                             << "\\\\sunucu\\p.jpg";
    QTest::newRow("one character") << "p"
                                   << "p";
}

void TestPages::imagePathForms()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath("data")));
    const QString data = root.path() + "/data/";
    // The exact spelling when it exists, else the folder under another case.
    QCOMPARE(imagePath(data, name), QString(expected).replace("@", data + "../DATARSM/"));
    // With only the lower-case folder present, its spelling is used.
    QVERIFY(QDir().mkpath(root.filePath("datarsm")));
    QCOMPARE(imagePath(data, name), QString(expected).replace("@", data + "../datarsm/"));
    // With both spellings present, the exact one wins again.
    QVERIFY(QDir().mkpath(root.filePath("DATARSM")));
    QCOMPARE(imagePath(data, name), QString(expected).replace("@", data + "../DATARSM/"));
}

void TestPages::documentPictureClimbAndOncePerDocument()
{
    CatalogueFixture f;
    QVERIFY(f.isValid());
    f.group(0, "10", "Üst", {{"RESIM", "ust.jpg"}});
    f.group(0, "1020", "Dört", {{"RESIM", "dort.jpg"}});
    f.group(0, "102030", "Altı"); // no picture
    f.group(0, "Z", "Z", {{"RESIM", "z.jpg"}});
    f.product("P1", "Resimsiz");
    f.product("P2", "Resimli", {{"RESIM", "p2.jpg"}});
    CatalogueSource &s = f.source();
    // The fields are the data folder, an empty list of used pictures and the resolution 300 that
    // the size rows rely on.
    PictureDocument doc{f.dataFolder(), {}, 300};
    const QString pics = f.pictures();

    // No file needs to exist: the path is all the document needs.
    QCOMPARE(documentPicture(s, doc, false, "P1", "1020304050", 800).path, pics + "dort.jpg");
    // dort.jpg is already used in this document, so the same call now returns no path.
    QCOMPARE(documentPicture(s, doc, false, "P1", "1020304050", 800).path, QString());
    // A product with its own picture uses that picture before any group's.
    QCOMPARE(documentPicture(s, doc, false, "P2", "1020304050", 800).path, pics + "p2.jpg");
    // An unknown product falls back to its group's picture.
    QCOMPARE(documentPicture(s, doc, false, "YOK", "10", 800).path, pics + "ust.jpg");
    QCOMPARE(documentPicture(s, doc, false, "YOK", "Z", 800).path, QString());
    QCOMPARE(documentPicture(s, doc, false, "", "1020", 800).path, QString());
    // usedPictures holds each returned path in the order of the calls.
    QCOMPARE(doc.usedPictures, QStringList({pics + "dort.jpg", pics + "p2.jpg", pics + "ust.jpg"}));
    doc.usedPictures.clear();
    // After the list is cleared, dort.jpg is returned again.
    QCOMPARE(documentPicture(s, doc, false, "P1", "1020", 800).path, pics + "dort.jpg");
}

void TestPages::documentPictureSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<QString>("sizeText");

    // Resolution 300: s = width * 300 / density; a = page width / 4.
    QTest::newRow("fits") << jpeg(100, 50, 1, 300) << 800 << "width=\"100\" height=\"50\" ";
    QTest::newRow("scaled down") << jpeg(400, 300, 1, 150) << 800 << "width=\"100\" height=\"75\" ";
    QTest::newRow("dots per centimetre")
        << jpeg(236, 118, 2, 118) << 400 << "width=\"100\" height=\"50\" ";
    QTest::newRow("no JFIF block: 96 dpi")
        << jpeg(96, 48, 0, 0, false) << 1200 << "width=\"96\" height=\"48\" ";
    QTest::newRow("density 0: 96 dpi")
        << jpeg(96, 48, 1, 0) << 600 << "width=\"48\" height=\"24\" ";
    QTest::newRow("not a JPEG") << QByteArray("GIF89a") << 800 << "";
    QTest::newRow("no frame header") << QByteArray("\xFF\xD8\xFF\xD9", 4) << 800 << "";
    // The header writes 2 bytes, then 18 for the JFIF block, so a cut after 24 bytes falls inside
    // the 7-byte comment, before the frame header.
    QTest::newRow("cut short") << jpeg(100, 50, 1, 300).left(24) << 800 << "";
}

void TestPages::documentPictureSize()
{
    QFETCH(QByteArray, file);
    QFETCH(int, pageWidth);
    QFETCH(QString, sizeText);
    CatalogueFixture f;
    QVERIFY(f.isValid());
    f.product("P1", "Pompa", {{"RESIM", "p.jpg"}});
    QVERIFY(f.writeFile("DATARSM/p.jpg", file));
    PictureDocument doc{f.dataFolder(), {}, 300};
    // With an empty group code, only the product's own picture is in play.
    const DocumentPicture pic = documentPicture(f.source(), doc, true, "P1", "", pageWidth);
    // The path is returned even when no size can be read from the file.
    QCOMPARE(pic.path, f.pictures() + "p.jpg");
    QCOMPARE(pic.sizeText, sizeText);
}

QTEST_GUILESS_MAIN(TestPages)
#include "test_pages.moc"
