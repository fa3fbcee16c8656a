// Long pages reach the viewer in parts: where they are cut, and that the
// viewer still shows, finds and prints the whole page.

#include "widgets/htmlviewer.h"
#include "widgets/viewerfeed.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

const QStringList kHead{u"<HTML>"_s, u"<HEAD>"_s, u"<title>ORVAK</title>"_s, u"</HEAD>"_s,
                        u"<BODY>"_s};
const QStringList kTail{u"</BODY>"_s, u"</HTML>"_s};

// The list of all products: one table, each group's name cell spanning its
// rows. Every third group has a description row of its own; the others
// continue the name cell's row with their first product.
QStringList allProductsPage(int groups, int products)
{
    QStringList lines = kHead;
    lines << u"<TABLE border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"_s;
    for (int g = 0; g < groups; ++g) {
        const QString name = u"G%1"_s.arg(g);
        const bool described = g % 3 == 0;
        lines << u"<tr><td scope=col rowspan=%1 class=\"tdg\">%2</td>"_s
                     .arg(described ? products + 1 : products)
                     .arg(name);
        if (described)
            lines << u"<td scope=colgroup colspan=3 class=\"tdgack\">açıklama</td></tr>"_s;
        for (int p = 0; p < products; ++p) {
            const QString code = u"<a href=\"[U]%1-%2\">%1-%2</a>"_s.arg(name).arg(p);
            lines << ((p == 0 && !described) ? u"<td class=\"tdk\">%1</td>"_s.arg(code)
                                             : u"<tr><td class=\"tdk\">%1</td>"_s.arg(code))
                  << u"<td><font class=\"uruntanim\">Ürün</font></td>"_s
                  << u"<td class=\"tdf\">1.250,00&nbsp;€</td></tr>"_s;
        }
    }
    lines << u"</TABLE>"_s << kTail;
    return lines;
}

// A group page: per group a heading and a layout table holding the product
// table in one of its cells.
QStringList groupPage(int groups, int products)
{
    QStringList lines = kHead;
    for (int g = 0; g < groups; ++g) {
        lines << u"<a name=\"%1\"></a><p CLASS=\"heading1\">G%1</p>"_s.arg(g)
              << u"<TABLE class=\"table2\" BORDER=\"0\" CELLPADDING=\"5\">"_s
              << u"  <tr class=\"trl\">"_s << u"<TD>"_s
              << u"<TABLE width=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s;
        for (int p = 0; p < products; ++p)
            lines << u"  <tr>"_s << u"    <TD class=\"tdl\">G%1-%2</TD>"_s.arg(g).arg(p)
                  << u" </tr>"_s;
        lines << u"</TABLE>"_s << u"</TD>"_s << u"</TR>"_s << u"</TABLE>"_s;
    }
    lines << kTail;
    return lines;
}

int tagCount(const QString &text, const QString &pattern)
{
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    int n = 0;
    for (auto it = re.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

// The viewer until it has every part of its page.
void waitLoaded(HtmlViewer &viewer)
{
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.isLoading(), 20000);
}

} // namespace

class TestViewerFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsKeepTablesAndRowsWhole_data();
    void cutsKeepTablesAndRowsWhole();
    void viewerShowsPrintsAndFindsTheWholePage();
    void newerPageEndsTheOlderOnesParts();
    void pageFoundUnbalancedLateIsShownWhole();
};

void TestViewerFeed::cutsKeepTablesAndRowsWhole_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("cut");
    QTest::newRow("all products") << allProductsPage(40, 6) << true;
    QTest::newRow("all products, one big group") << allProductsPage(1, 200) << false;
    QTest::newRow("group page") << groupPage(30, 8) << true;
    QTest::newRow("short page") << groupPage(1, 1) << false;
    QStringList unbalanced = groupPage(30, 8);
    unbalanced.removeAt(unbalanced.lastIndexOf(u"</TABLE>"_s));
    QTest::newRow("a table never closed") << unbalanced << false;
    QStringList bodiless = allProductsPage(40, 6);
    bodiless.removeAll(u"<BODY>"_s);
    QTest::newRow("no body") << bodiless << false;
}

void TestViewerFeed::cutsKeepTablesAndRowsWhole()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, cut);
    const ViewerFeed feed = cutForViewer(lines, ViewerFeedSizes{10, 40});
    QCOMPARE(feed.isCut(), cut);
    if (!cut) {
        QCOMPARE(feed.parts, QStringList{lines.join(u'\n')});
        return;
    }
    QCOMPARE(feed.head, kHead.join(u'\n'));
    QCOMPARE(feed.tail, kTail.join(u'\n'));
    QStringList rejoined;
    static const QRegularExpression product(u"\\[U\\](G\\d+)-"_s);
    for (const QString &part : feed.parts) {
        // Each part is a whole piece of HTML: its tables close in it.
        QCOMPARE(tagCount(part, u"<table\\b"_s), tagCount(part, u"</table>"_s));
        // A product row is never parted from its group's spanning name cell.
        for (auto it = product.globalMatch(part); it.hasNext();) {
            const QString group = it.next().captured(1);
            QVERIFY2(part.contains(u">"_s + group + u"</td>"_s), qPrintable(group));
        }
        rejoined << part.split(u'\n');
    }
    // Apart from the lines that close a cut table and open it again, the parts
    // are the body's own lines in order.
    const QStringList body = lines.mid(kHead.size(), lines.size() - kHead.size() - kTail.size());
    int b = 0;
    for (int i = 0; i < rejoined.size(); ++i) {
        if (b < body.size() && rejoined.at(i) == body.at(b)) {
            ++b;
            continue;
        }
        QCOMPARE(rejoined.at(i), u"</TABLE>"_s);
        QVERIFY(i + 1 < rejoined.size());
        QVERIFY(rejoined.at(i + 1).startsWith(u"<TABLE"_s));
        QVERIFY(body.mid(0, b).contains(rejoined.at(i + 1)));
        ++i;
    }
    QCOMPARE(b, body.size());
    // The first part is the small one.
    QVERIFY(feed.parts.first().count(u'\n') < feed.parts.at(1).count(u'\n'));
}

void TestViewerFeed::viewerShowsPrintsAndFindsTheWholePage()
{
    const QStringList page = allProductsPage(300, 5); // about 5 000 lines
    HtmlViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    viewer.setLines(page);
    QVERIFY(viewer.isLoading());
    QVERIFY(viewer.toPlainText().contains(u"G0-0"_s));
    QVERIFY(!viewer.toPlainText().contains(u"G299-4"_s));
    // Printing and export use the page's own lines at any time.
    QCOMPARE(viewer.lines(), page);
    QCOMPARE(viewer.printDocument().lines, page);
    // A search before the last part is in finishes the page first.
    QVERIFY(viewer.findText(u"G299-4"_s, true));
    QVERIFY(!viewer.isLoading());
    QCOMPARE(viewer.textCursor().selectedText(), u"G299-4"_s);

    viewer.setLines(page);
    waitLoaded(viewer);
    const QString text = viewer.toPlainText();
    int at = 0;
    for (int g = 0; g < 300; g += 37) {
        const int next = int(text.indexOf(u"G%1-4"_s.arg(g), at));
        QVERIFY2(next >= at, qPrintable(u"G%1"_s.arg(g)));
        at = next;
    }
    // Every product cell is there once, with its picture of the group's table.
    QCOMPARE(text.count(u"Ürün"_s), 300 * 5);
}

void TestViewerFeed::newerPageEndsTheOlderOnesParts()
{
    HtmlViewer viewer;
    viewer.setLines(allProductsPage(300, 5));
    QVERIFY(viewer.isLoading());
    viewer.setLines(groupPage(1, 1));
    QVERIFY(!viewer.isLoading());
    QTest::qWait(50);
    QVERIFY(!viewer.toPlainText().contains(u"G299"_s));
    QVERIFY(viewer.toPlainText().contains(u"G0-0"_s));
}

void TestViewerFeed::pageFoundUnbalancedLateIsShownWhole()
{
    // The first parts look sound; a table opened near the end never closes.
    QStringList page = groupPage(300, 5);
    page.insert(page.size() - kTail.size(), u"<TABLE><tr><td>son</td></tr>"_s);
    HtmlViewer viewer;
    viewer.setLines(page);
    QVERIFY(viewer.isLoading());
    waitLoaded(viewer);
    const QString text = viewer.toPlainText();
    QCOMPARE(text.count(u"G299-4"_s), 1);
    QCOMPARE(text.count(u"G0-0"_s), 1);
    QVERIFY(text.contains(u"son"_s));
}

QTEST_MAIN(TestViewerFeed)
#include "test_viewerfeed.moc"
