#include "catalogue/history.h"

#include <QtTest>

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

static void visit(NavigationHistory &h, int n, int from = 0)
{
    for (int i = from; i < from + n; ++i)
        h.add(HistoryKind::Group, QString::number(i), QStringLiteral("G%1").arg(i));
}

void TestHistory::entryLineFormat()
{
    const HistoryEntry e{HistoryKind::Search, QStringLiteral("pompa filtre"),
                         QStringLiteral("Arama")};
    const QString line = e.encode();
    QCOMPARE(line, QString(QChar(5)) + "pompa filtre" + QChar(1) + "Arama");
    HistoryEntry back;
    QVERIFY(HistoryEntry::decode(line, &back));
    QCOMPARE(int(back.kind), 4);
    QCOMPARE(back.key, QStringLiteral("pompa filtre"));
    QCOMPARE(back.caption, QStringLiteral("Arama"));
    QCOMPARE(back.displayText(), QStringLiteral("Arama for \"pompa filtre\""));

    // A caption holding the separator keeps it: the key ends at the first one.
    HistoryEntry product;
    QVERIFY(
        HistoryEntry::decode(QString(QChar(4)) + "P1" + QChar(1) + "A" + QChar(1) + "B", &product));
    QCOMPARE(product.kind, HistoryKind::Product);
    QCOMPARE(product.key, QStringLiteral("P1"));
    QCOMPARE(product.caption, QString("A" + QString(QChar(1)) + "B"));

    QVERIFY(!HistoryEntry::decode(QString(QChar(6)) + "x", &back)); // kind 5 does not exist
    QVERIFY(!HistoryEntry::decode(QString(), &back));
}

void TestHistory::oldestDroppedAfter51()
{
    NavigationHistory h;
    visit(h, 51);
    QCOMPARE(h.count(), 51);
    QCOMPARE(h.entry(0).key, QStringLiteral("0"));
    visit(h, 1, 51);
    QCOMPARE(h.count(), 51);
    QCOMPARE(h.entry(0).key, QStringLiteral("1"));
    QCOMPARE(h.entry(50).key, QStringLiteral("51"));
    QCOMPARE(h.selected(), 50);
}

void TestHistory::newPageAfterGoingBackIsAppended()
{
    NavigationHistory h;
    visit(h, 5);
    QVERIFY(h.back());
    QVERIFY(h.back());
    QCOMPARE(h.selected(), 2);
    h.add(HistoryKind::Product, QStringLiteral("P9"), QStringLiteral("Pompa"));
    QCOMPARE(h.count(), 6);
    QCOMPARE(h.selected(), 5);
    QCOMPARE(h.entry(3).key, QStringLiteral("3"));
    QCOMPARE(h.entry(4).key, QStringLiteral("4"));
    QCOMPARE(h.entry(5).key, QStringLiteral("P9"));
}

void TestHistory::buttonsAtTheEnds()
{
    NavigationHistory h;
    QVERIFY(!h.canGoBack());
    QVERIFY(!h.canGoForward());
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
    h.stepBack();
    QCOMPARE(h.selected(), 1);
    QCOMPARE(h.count(), 3);
    h.stepBack();
    h.stepBack();
    QCOMPARE(h.selected(), 0);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
