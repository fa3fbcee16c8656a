// Raising and lowering the prices of an open calculation.
#include "foundation/store/memorytable.h"
#include "poolcalc/calculationnames.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/pricechange.h"
#include "support/fakedialogs.h"

#include <QTest>

// Registers PriceChange with the meta-type system so QTest::addColumn and QFETCH can carry it as a
// row value.
Q_DECLARE_METATYPE(offers::PriceChange)

using namespace Qt::StringLiterals;
using offers::PriceChange;
using pool::BoxName;

namespace
{

// Builds a PriceChange for a data row. As the row names show, choice 0 means all prices, 1 means
// "from", 2 means "up to" and 3 means a range. The first limit a goes into from or upTo only for
// choices 1 and 2.
PriceChange changeOf(int choice, double percent, bool lower, double a = 0, double b = 0)
{
    PriceChange c;
    c.choice = choice;
    c.percent = percent;
    c.lower = lower;
    if (choice == PriceChange::From)
        c.from = a;
    else if (choice == PriceChange::UpTo)
        c.upTo = a;
    // Both range fields are filled for every choice, so a range row just passes its low and high
    // limits as a and b.
    c.rangeLow = a;
    c.rangeHigh = b;
    return c;
}

} // namespace

class TestPriceChange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a price before and the price expected after. Worked: 9.99 raised by 10 % is
    // 10.989, kept as 10.99; 1.00 raised by 33 % gives 1.33; 80 lowered by 150 % would be -40 and
    // is expected to stop at 0. The limit rows show that from, up to and both range ends include
    // the limit itself.
    void rule_data()
    {
        QTest::addColumn<PriceChange>("change");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("after");
        QTest::newRow("all +10 %") << changeOf(0, 10, false) << 9.99 << 10.99;
        QTest::newRow("zero stays zero") << changeOf(0, 10, false) << 0.0 << 0.0;
        QTest::newRow("from 100 includes 100") << changeOf(1, 10, false, 100) << 100.0 << 110.0;
        QTest::newRow("from 100 leaves 99.99") << changeOf(1, 10, false, 100) << 99.99 << 99.99;
        QTest::newRow("up to 60 includes 60") << changeOf(2, 50, true, 60) << 60.0 << 30.0;
        QTest::newRow("up to 60 leaves 60.01") << changeOf(2, 50, true, 60) << 60.01 << 60.01;
        QTest::newRow("between, low end") << changeOf(3, 1, false, 50, 100) << 50.0 << 50.5;
        QTest::newRow("between, high end") << changeOf(3, 1, false, 50, 100) << 100.0 << 101.0;
        QTest::newRow("between, above") << changeOf(3, 1, false, 50, 100) << 100.5 << 100.5;
        QTest::newRow("lower by 100 %") << changeOf(0, 100, true) << 123.45 << 0.0;
        QTest::newRow("lower by 150 % stops at 0") << changeOf(0, 150, true) << 80.0 << 0.0;
        QTest::newRow("rounded to cents") << changeOf(0, 33, false) << 1.0 << 1.33;
    }
    void rule()
    {
        QFETCH(PriceChange, change);
        QFETCH(double, price);
        QFETCH(double, after);
        // The price passes through changed only when qualifies accepts it, otherwise it must come
        // out as it went in, so both halves of the rule are checked in one comparison.
        QCOMPARE(change.qualifies(price) ? change.changed(price) : price, after);
    }

    // canConfirm is expected to refuse a zero percentage, a from limit of 0, and a range whose low
    // limit is not below its high limit, whether equal or reversed.
    void confirmable_data()
    {
        QTest::addColumn<PriceChange>("change");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all") << changeOf(0, 1, false) << true;
        QTest::newRow("all, no percentage") << changeOf(0, 0, false) << false;
        QTest::newRow("from without limit") << changeOf(1, 5, false, 0) << false;
        QTest::newRow("from 10") << changeOf(1, 5, false, 10) << true;
        QTest::newRow("up to 10") << changeOf(2, 5, true, 10) << true;
        QTest::newRow("range") << changeOf(3, 5, false, 10, 20) << true;
        QTest::newRow("range with equal limits") << changeOf(3, 5, false, 20, 20) << false;
        QTest::newRow("range reversed") << changeOf(3, 5, false, 30, 20) << false;
    }
    void confirmable()
    {
        QFETCH(PriceChange, change);
        QFETCH(bool, enabled);
        QCOMPARE(change.canConfirm(), enabled);
    }

    // Equipment with a code and user items, the drain, every pipe run and
    // the line tables change; an empty role and a price outside the range
    // do not; the report is rebuilt once.
    void appliesToTheCalculation()
    {
        FakeDialogs dialogs;
        pool::CalculationState c;
        c.create(QString());
        // The slot is copied out, edited and written back with setSlot.
        EquipmentSlot pump = c.equipment().at(0);
        pump.productCode = u"P-1"_s;
        pump.unitPrice = 100;
        c.setSlot(0, pump);
        EquipmentSlot filter = c.equipment().at(1);
        filter.unitPrice = 100; // no product: an empty role keeps its figure
        c.setSlot(1, filter);
        EquipmentSlot user;
        // User items are appended after the calculation's own slots, so this one ends second to
        // last and the expensive item last.
        user.kind = EquipmentSlot::kUserItem;
        user.groupCode = u"Z"_s;
        user.unitPrice = 40;
        c.appendItem(user);
        EquipmentSlot expensive;
        expensive.kind = EquipmentSlot::kUserItem;
        expensive.unitPrice = 5000;
        c.appendItem(expensive);
        // All five pipe-run boxes are set to 10, inside the range, so each should reach 11.
        const QString runs[] = {BoxName::ceTAFiyat,     BoxName::ceBoruFiyat1,  BoxName::ceBoruFiyat4,
                                BoxName::cecBoruFiyat2, BoxName::cemBoruFiyat3};
        for (const QString &box : runs)
            QVERIFY(c.setBox(box, 10));
        MemoryTables tables;
        tables.TBMEKANIK.appendRow({{u"TANIM"_s, u"İşçilik"_s}, {u"FIYAT"_s, 200.0}});
        tables.TBMEKANIK.appendRow({{u"TANIM"_s, u"Ücretsiz"_s}, {u"FIYAT"_s, 0.0}});
        tables.TBELK.appendRow({{u"TANIM"_s, u"Pano"_s}, {u"FIYAT"_s, 9.99}});
        // The flag is cleared and the rebuild count taken here so the checks below see only what
        // the price change did.
        c.setChangedFlag(false);
        const int builds = c.reportBuilds();

        // A 10 % rise on prices from 5 to 1000, over the calculation and both tables.
        const int count = offers::changeCalculationPrices(c, {&tables.TBMEKANIK, &tables.TBELK},
                                                          changeOf(3, 10, false, 5, 1000));
        // Nine changes: the pump slot, the user item at 40, the five run boxes, the 200 labour row
        // and the 9.99 row. The filter slot without a product, the item at 5000 and the row at 0
        // stay out.
        QCOMPARE(count, 9);
        QCOMPARE(c.equipment()[0].unitPrice, 110.0);
        QCOMPARE(c.equipment()[1].unitPrice, 100.0);
        QCOMPARE(c.equipment().at(c.equipment().size() - 2).unitPrice, 44.0);
        QCOMPARE(c.equipment().last().unitPrice, 5000.0);
        for (const QString &box : runs)
            QCOMPARE(c.box(box), 11.0);
        QCOMPARE(tables.TBMEKANIK.valueAt(0, u"FIYAT"_s).toDouble(), 220.0);
        QCOMPARE(tables.TBMEKANIK.valueAt(1, u"FIYAT"_s).toDouble(), 0.0);
        // 9.99 × 1.1 = 10.989, rounded to 10.99.
        QCOMPARE(tables.TBELK.valueAt(0, u"FIYAT"_s).toDouble(), 10.99);
        QVERIFY(c.changed());
        // Nine figures changed, yet the rebuild count rises by only one.
        QCOMPARE(c.reportBuilds(), builds + 1);

        // Nothing in the range: nothing is marked, nothing rebuilt.
        c.setChangedFlag(false);
        // No price reaches 9000, so the call returns 0.
        QCOMPARE(offers::changeCalculationPrices(c, {&tables.TBMEKANIK}, changeOf(1, 10, false, 9000)),
                 0);
        QVERIFY(!c.changed());
        QCOMPARE(c.reportBuilds(), builds + 1);
    }
};


// Supplies main with a QCoreApplication, which is enough because no widgets are made.
QTEST_GUILESS_MAIN(TestPriceChange)
#include "test_pricechange.moc"
