// The rules of the line edit dialog.
#include "offers/lineedit.h"

#include <QTest>

Q_DECLARE_METATYPE(offers::LineEditValues)

using namespace Qt::StringLiterals;
using offers::LineEditValues;

namespace
{

// Sets only price, quantity, discount and kind; every other field keeps the type's defaults. The
// "none" row expects no message, so those defaults must count as not below zero.
LineEditValues line(double price, double quantity, double discount, int kind)
{
    LineEditValues v;
    v.price = price;
    v.quantity = quantity;
    v.discount = discount;
    v.discountKind = kind;
    return v;
}

} // namespace

class TestLineEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void negativeFields_data()
    {
        QTest::addColumn<LineEditValues>("values");
        QTest::addColumn<QString>("message");
        LineEditValues all;
        // The chained assignment sets all six checked fields to -1, so the expected message lists
        // every field name in the dialog's order.
        all.price = all.quantity = all.vatRate = all.weight = all.volume = all.discount = -1;
        QTest::newRow("none") << line(10, 1, 0, 0) << QString();
        QTest::newRow("all, in the dialog's order")
            << all << u"Fiyat, Miktar, KDV, Ağırlık, Hacim, İndirim Oranı\r\n\r\nsıfırdan küçük olamaz."_s;
        // A discount of -0.01 shows that any value below zero is reported, however small.
        LineEditValues two = line(5, 1, -0.01, 0);
        two.weight = -2;
        QTest::newRow("weight and discount")
            << two << u"Ağırlık, İndirim Oranı\r\n\r\nsıfırdan küçük olamaz."_s;
    }
    void negativeFields()
    {
        QFETCH(LineEditValues, values);
        QFETCH(QString, message);
        QCOMPARE(offers::negativeFieldsMessage(values), message);
    }

    void discountedPrice_data()
    {
        QTest::addColumn<LineEditValues>("values");
        QTest::addColumn<double>("discounted");
        QTest::newRow("no discount") << line(100, 2, 0, 0) << 100.0;
        // 10 % off 99.99 is 89.991; the expected 89.99 means the result is rounded to two
        // decimals.
        QTest::newRow("10 %") << line(99.99, 2, 10, 0) << 89.99;
        // Kind 1 is an amount for the whole line: 10 shared over 3 units is 3.333 off each, and
        // 100 - 3.333 = 96.667 rounds to 96.67.
        QTest::newRow("amount shared over 3") << line(100, 3, 10, 1) << 96.67;
        // With no quantity, or one of 1e-9, the amount cannot be shared, and the price comes back
        // as 0 rather than a huge or infinite value.
        QTest::newRow("amount over no quantity") << line(100, 0, 10, 1) << 0.0;
        QTest::newRow("amount over a near-zero quantity") << line(100, 1e-9, 10, 1) << 0.0;
    }
    void discountedPrice()
    {
        QFETCH(LineEditValues, values);
        QFETCH(double, discounted);
        QCOMPARE(offers::discountedUnitPrice(values), discounted);
    }

    // A discount given as an amount never exceeds the line's amount (price
    // times the quantity raised to its packing, in the currency's decimals).
    void discountAboveLine_data()
    {
        QTest::addColumn<LineEditValues>("values");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("packing");
        QTest::addColumn<bool>("refused");
        // The line is 10.125 × 2 = 20.25, so a discount of exactly 20.25 passes and 20.26 is
        // refused.
        QTest::newRow("equal to the line") << line(10.125, 2, 20.25, 1) << 2 << 0 << false;
        QTest::newRow("a cent above") << line(10.125, 2, 20.26, 1) << 2 << 0 << true;
        QTest::newRow("whole local currency") << line(10.4, 2, 21, 1) << 0 << 0 << false;
        QTest::newRow("packing raises the line") << line(10, 7, 90, 1) << 2 << 5 << false;
        // With quantity 0 the line is 0, so any positive amount is above it.
        QTest::newRow("no quantity") << line(10, 0, 1, 1) << 2 << 0 << true;
        QTest::newRow("a percentage is not an amount") << line(10, 1, 100, 0) << 2 << 0 << false;
    }
    void discountAboveLine()
    {
        QFETCH(LineEditValues, values);
        QFETCH(int, decimals);
        QFETCH(int, packing);
        QFETCH(bool, refused);
        QCOMPARE(offers::discountAboveLineMessage(values, decimals, packing),
                 refused ? u"İndirim tutarı satır tutarından büyük olamaz."_s : QString());
    }

    void percentageLimit()
    {
        // A percentage above 100 gives 0, exactly 100 is kept, and kind 1 (an amount) keeps 150
        // unchanged.
        QCOMPARE(offers::discountForKind(150, 0), 0.0);
        QCOMPARE(offers::discountForKind(100, 0), 100.0);
        QCOMPARE(offers::discountForKind(150, 1), 150.0);
    }
};


QTEST_GUILESS_MAIN(TestLineEdit)
#include "test_lineedit.moc"
