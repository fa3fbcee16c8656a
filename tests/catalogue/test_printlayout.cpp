/*
 * Tests the pure page-layout helpers with table-driven cases. They cover how a print dialog's page
 * choice becomes a range and is cut to the document's length, and how header and footer patterns
 * expand. They also cover which HTML lines count as forced page breaks and where each printed page
 * starts. Each _data slot adds named rows, and the matching slot reads them back with QFETCH by
 * the same names and types.
 */
#include "catalogue/printlayout.h"

#include <QTest>

using namespace printlayout;

// Page ranges, header/footer slots, page-break lines and where pages are cut.
class TestPrintLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When chosen is false, the from and to values are ignored and the range is 1..9999. A chosen
    // start below 1 is raised to 1, so 0..2 gives 1..2.
    void requestedRange_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("wantFrom");
        QTest::addColumn<int>("wantTo");
        QTest::addColumn<bool>("empty");
        // The dialog opens on 1..1: its default choice still prints everything.
        QTest::newRow("default choice") << false << 1 << 1 << 1 << 9999 << false;
        QTest::newRow("chosen range") << true << 2 << 3 << 2 << 3 << false;
        QTest::newRow("start below 1") << true << 0 << 2 << 1 << 2 << false;
        // An end before its start is not swapped: 5..3 keeps both ends and reports itself empty.
        QTest::newRow("end before start") << true << 5 << 3 << 5 << 3 << true;
        QTest::newRow("one page") << true << 4 << 4 << 4 << 4 << false;
    }
    void requestedRange()
    {
        QFETCH(bool, chosen);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, wantFrom);
        QFETCH(int, wantTo);
        QFETCH(bool, empty);
        const PageRange r = printlayout::requestedRange(chosen, from, to);
        QCOMPARE(r.from, wantFrom);
        QCOMPARE(r.to, wantTo);
        QCOMPARE(r.isEmpty(), empty);
    }

    // The end is cut to the page count, so 1..9999 on 3 pages becomes 1..3. A start past the last
    // page, 4 on 3 pages, leaves an empty range, while 3..3 still prints one page.
    void clampToDocument()
    {
        QCOMPARE(printlayout::clampToDocument({1, 9999}, 3).to, 3);
        QVERIFY(printlayout::clampToDocument({4, 9999}, 3).isEmpty());
        QVERIFY(!printlayout::clampToDocument({3, 3}, 3).isEmpty());
    }

    // For page 2 of 7, %p becomes 2 and %n becomes 7. %% gives a literal percent whose following p
    // is left alone, and a lone or unknown % sequence passes through as typed.
    void expandSlot_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page") << "Sayfa %p"
                              << "Sayfa 2";
        QTest::newRow("page of pages") << "%p / %n"
                                       << "2 / 7";
        QTest::newRow("percent") << "%%p %"
                                 << "%p %";
        QTest::newRow("unknown kept") << "%x%"
                                      << "%x%";
    }
    void expandSlot()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(printlayout::expandSlot(pattern, 2, 7), expected);
    }

    // Only an empty tr whose style asks for page-break-before: always counts as a break. Tag case,
    // leading spaces, a space after the colon and a trailing semicolon are all accepted. A row
    // holding cells, or the red one-pixel marker row, does not count.
    void pageBreakLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isBreak");
        QTest::newRow("documents' line") << "<tr style=\"page-break-before:always\"></tr>" << true;
        QTest::newRow("indented, upper case")
            << "  <TR STYLE=\"page-break-before: always;\"></TR>" << true;
        QTest::newRow("screen marker row")
            << "<tr border=\"0\" height=\"1px\" bgcolor=\"#ff0000\"><td colspan=6></td></tr>"
            << false;
        QTest::newRow("row with cells")
            << "<tr style=\"page-break-before:always\"><td>x</td></tr>" << false;
    }
    void pageBreakLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, isBreak);
        QCOMPARE(isPageBreakLine(line), isBreak);
        // The marked list keeps one line per input line. A break line is replaced by text holding
        // the anchor, and every other line comes back exactly as given.
        const QStringList marked = markPageBreaks({"<table>", line, "</table>"});
        QCOMPARE(marked.size(), 3);
        QCOMPARE(marked.at(1).contains(pageBreakAnchor()), isBreak);
        QCOMPARE(marked.at(1) == line, !isBreak);
    }

    // Each LineBox is a top and a bottom; pageTops returns the y at which each page of height 100
    // begins.
    void pageTops_data()
    {
        QTest::addColumn<QList<LineBox>>("lines");
        QTest::addColumn<QList<double>>("breaks");
        QTest::addColumn<double>("docHeight");
        QTest::addColumn<QList<double>>("tops");

        // Lines of 30 units on a page of 100.
        QList<LineBox> even;
        for (int i = 0; i < 10; ++i)
            even.append({i * 30.0, i * 30.0 + 30});
        QTest::newRow("fits on one page")
            << even.mid(0, 3) << QList<double>{} << 90.0 << QList<double>{0};
        // Three 30-unit lines fill 0..90, and the fourth would end at 120, past 100, so page two
        // starts at 90. The same rule gives 180 and 270.
        QTest::newRow("no line is cut")
            << even << QList<double>{} << 300.0 << QList<double>{0, 90, 180, 270};
        // The break ends page one at 60. From 60, the lines up to 150 fit, and 150..180 would pass
        // 160, so the next tops are 150 and then 240.
        QTest::newRow("forced break")
            << even << QList<double>{60} << 300.0 << QList<double>{0, 60, 150, 240};
        QTest::newRow("break at the very top or end is no page")
            << even << QList<double>{0, 300} << 300.0 << QList<double>{0, 90, 180, 270};
        // Each break opens its own page even when the page it closes holds a single line.
        QTest::newRow("two breaks on one page")
            << even << QList<double>{30, 60} << 300.0 << QList<double>{0, 30, 60, 150, 240};
        // A picture taller than a page is cut where the page ends.
        QTest::newRow("line taller than a page")
            << QList<LineBox>{{0, 20}, {20, 270}} << QList<double>{} << 270.0
            << QList<double>{0, 100, 200};
    }
    void pageTops()
    {
        QFETCH(QList<LineBox>, lines);
        QFETCH(QList<double>, breaks);
        QFETCH(double, docHeight);
        QFETCH(QList<double>, tops);
        QCOMPARE(printlayout::pageTops(lines, breaks, 100, docHeight), tops);
    }

    // 2.54 cm is one inch, so at 300 pixels per inch the result is exactly 300.
    void cmToPixels() { QCOMPARE(printlayout::cmToPixels(2.54, 300), 300.0); }
};

QTEST_GUILESS_MAIN(TestPrintLayout)
#include "test_printlayout.moc"
