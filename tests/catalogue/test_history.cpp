/*
 * Tests the navigation history. Each entry encodes to one line: a kind character, the key, the
 * \001 separator and the caption. The list keeps at most 51 entries and one selected position,
 * which back, forward, select and stepBack move. ReplayScope switches recording off so that pages
 * shown again while replaying are not added a second time.
 */
#include "catalogue/history.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace catalogue;

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void entryLineFormat();
    void oldestDroppedAfter51();
    void newPageAfterGoingBackIsAppended();
    void buttonsAtTheEnds();
    void replayDoesNotRecord();
    void stepBackAfterHtmlWindow();
};

// Adds n Group entries with keys from "from" to from + n - 1, each captioned "G" followed by its
// key.
static void visit(NavigationHistory &h, int n, int from = 0)
{
    for (int i = from; i < from + n; ++i)
        h.add(HistoryKind::Group, QString::number(i), u"G%1"_s.arg(i));
}

void TestHistory::entryLineFormat()
{
    const HistoryEntry e{HistoryKind::Search, u"pompa filtre"_s,
                         u"Arama"_s};
    const QString line = e.encode();
    // The kind is written as the character one above its value, so Search, kind 4, becomes
    // QChar(5).
    QCOMPARE(line, QString(QChar(5)) + "pompa filtre" + QChar(1) + "Arama");
    HistoryEntry back;
    QVERIFY(HistoryEntry::decode(line, &back));
    QCOMPARE(int(back.kind), 4);
    QCOMPARE(back.key, u"pompa filtre"_s);
    QCOMPARE(back.caption, u"Arama"_s);
    QCOMPARE(back.displayText(), u"Arama for \"pompa filtre\""_s);

    // A caption holding the separator keeps it: the key ends at the first one.
    HistoryEntry product;
    QVERIFY(
        HistoryEntry::decode(QString(QChar(4)) + "P1" + QChar(1) + "A" + QChar(1) + "B", &product));
    // QChar(4) decodes to kind 3, which is Product.
    QCOMPARE(product.kind, HistoryKind::Product);
    QCOMPARE(product.key, u"P1"_s);
    QCOMPARE(product.caption, QString("A" + QString(QChar(1)) + "B"));

    // An empty line has no kind character, so decoding fails.
    QVERIFY(!HistoryEntry::decode(QString(QChar(6)) + "x", &back)); // kind 5 does not exist
    QVERIFY(!HistoryEntry::decode(QString(), &back));
}

void TestHistory::oldestDroppedAfter51()
{
    NavigationHistory h;
    visit(h, 51);
    QCOMPARE(h.count(), 51);
    QCOMPARE(h.entry(0).key, u"0"_s);
    // The 52nd entry pushes out key 0. The count stays at 51, the keys run from 1 to 51, and the
    // newest entry is selected.
    visit(h, 1, 51);
    QCOMPARE(h.count(), 51);
    QCOMPARE(h.entry(0).key, u"1"_s);
    QCOMPARE(h.entry(50).key, u"51"_s);
    QCOMPARE(h.selected(), 50);
}

void TestHistory::newPageAfterGoingBackIsAppended()
{
    NavigationHistory h;
    visit(h, 5);
    QVERIFY(h.back());
    QVERIFY(h.back());
    QCOMPARE(h.selected(), 2);
    // Entries 3 and 4 still lie ahead of the selection and are kept. The new entry goes at the end
    // and becomes the selected one.
    h.add(HistoryKind::Product, u"P9"_s, u"Pompa"_s);
    QCOMPARE(h.count(), 6);
    QCOMPARE(h.selected(), 5);
    QCOMPARE(h.entry(3).key, u"3"_s);
    QCOMPARE(h.entry(4).key, u"4"_s);
    QCOMPARE(h.entry(5).key, u"P9"_s);
}

void TestHistory::buttonsAtTheEnds()
{
    NavigationHistory h;
    QVERIFY(!h.canGoBack());
    QVERIFY(!h.canGoForward());
    // With no entries there is nothing to list. With one entry it can be listed but there is
    // nowhere to move.
    QVERIFY(!h.canShowList());

    visit(h, 1);
    QVERIFY(!h.canGoBack());
    QVERIFY(!h.canGoForward());
    QVERIFY(h.canShowList());

    visit(h, 2, 1);
    QVERIFY(h.canGoBack());
    QVERIFY(!h.canGoForward());
    QVERIFY(!h.forward());
    QVERIFY(h.back());
    QVERIFY(h.back());
    QCOMPARE(h.selected(), 0);
    QVERIFY(!h.canGoBack());
    QVERIFY(!h.back());
    QCOMPARE(h.selected(), 0);
    QVERIFY(h.canGoForward());
    QVERIFY(h.select(2));
    // Index 3 is past the last of three entries, so select refuses and the position stays at 2.
    QVERIFY(!h.select(3));
    QCOMPARE(h.selected(), 2);
}

void TestHistory::replayDoesNotRecord()
{
    NavigationHistory h;
    visit(h, 2);
    {
        NavigationHistory::ReplayScope replay(h);
        QVERIFY(!h.isRecording());
        // Entries added inside the scope are dropped, so the count stays at 2.
        visit(h, 1, 7);
        QCOMPARE(h.count(), 2);
    }
    QVERIFY(h.isRecording());
    // Recording comes back also when the replay ends with an exception.
    try {
        NavigationHistory::ReplayScope replay(h);
        throw 1;
    } catch (int) {
    }
    QVERIFY(h.isRecording());
}

void TestHistory::stepBackAfterHtmlWindow()
{
    NavigationHistory h;
    visit(h, 3);
    // Only the position moves: the count stays at 3. Once the position reaches 0, further calls
    // leave it at 0.
    h.stepBack();
    QCOMPARE(h.selected(), 1);
    QCOMPARE(h.count(), 3);
    h.stepBack();
    h.stepBack();
    QCOMPARE(h.selected(), 0);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
