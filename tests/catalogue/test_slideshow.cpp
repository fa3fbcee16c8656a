#include "catalogue/slideshow.h"

#include <QtTest>

using namespace catalogue;

// A random source that replays fixed values (taken modulo the bound), round
// and round.
static SlideshowOrder::RandomSource scripted(QList<int> values)
{
    auto pos = std::make_shared<int>(0);
    return [values, pos](int bound) {
        const int v = values.at(*pos % values.size());
        ++*pos;
        return v % bound;
    };
}

class TestSlideshow : public QObject
{
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void randomOrderRules();
    void effects();
};

void TestSlideshow::order_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("expected");

    // Draws are offsets from picture 2; a draw equal to the picture on screen
    // is drawn again.
    QTest::newRow("five pictures, two cycles")
        << 5 << QList<int>{0, 0, 1, 2, 2, 0, 1, 1, 2, 0}
        << QList<int>{0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 0, 1, 4, 2};
    QTest::newRow("four pictures alternate")
        << 4 << QList<int>{0, 1, 1, 0} << QList<int>{0, 1, 2, 3, 2, 3};
    QTest::newRow("three pictures in turn") << 3 << QList<int>{0} << QList<int>{0, 1, 2, 0, 1, 2};
    QTest::newRow("one picture") << 1 << QList<int>{0} << QList<int>{0, 0, 0};
    QTest::newRow("no pictures") << 0 << QList<int>{0} << QList<int>{-1, -1};
}

void TestSlideshow::order()
{
    QFETCH(int, pictures);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, expected);
    SlideshowOrder order(scripted(draws));
    order.setPictureCount(pictures);
    QList<int> shown;
    for (qsizetype i = 0; i < expected.size(); ++i)
        shown.append(order.nextPicture());
    QCOMPARE(shown, expected);
}

void TestSlideshow::randomOrderRules()
{
    // With the system's generator: every cycle of 10 starts 0, 1, then eight
    // pictures from 2 to 4, never the same twice in a row.
    SlideshowOrder order;
    order.setPictureCount(5);
    int previous = -1;
    for (int i = 0; i < 50; ++i) {
        const int p = order.nextPicture();
        if (i % 10 < 2) {
            QCOMPARE(p, i % 10);
        } else {
            QVERIFY(p >= 2 && p <= 4);
            QVERIFY(p != previous);
        }
        previous = p;
    }
}

void TestSlideshow::effects()
{
    // Draws are effect - 1. Pictures 0 and 1 skip 119 to 122; the current
    // effect is never repeated; later pictures may use 119.
    SlideshowOrder order(scripted({118, 121, 4, 4, 4, 118, 9}));
    QCOMPARE(order.nextEffect(0), 5);
    QCOMPARE(order.nextEffect(1), 10);
    QCOMPARE(order.nextEffect(2), 119);
    QCOMPARE(order.currentEffect(), 119);
}

QTEST_GUILESS_MAIN(TestSlideshow)
#include "test_slideshow.moc"
