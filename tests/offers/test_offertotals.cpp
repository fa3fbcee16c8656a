// Totals of an alternative: subtotal, discount on the total or on the lines,
// its spread with the first-line correction, VAT on the discounted lines.
#include "offers/totals.h"

#include "support/fakedialogs.h"

#include <QTest>

namespace
{

// One entry of a test row: its alternative tag, amount, VAT rate and its own discount with that
// discount's kind. Discount and kind default to 0, so a three-value brace row such as {0, 60, 18}
// has no line discount.
struct Line {
    int alternative;
    double amount;
    double vat;
    double discount = 0;
    int discountKind = 0;
};

// Converts the rows into entries in the same order, so entries[i] lines up with the i-th expected
// discounted amount. Each entry's discounted amount starts equal to its amount, so an entry
// outside the chosen alternative keeps that value; the rows expect 20 for tag 2 under alternative
// 1.
QList<offers::TotalsEntry> entriesOf(const QList<Line> &lines)
{
    QList<offers::TotalsEntry> out;
    for (const Line &l : lines) {
        offers::TotalsEntry e;
        e.alternative = l.alternative;
        e.amount = l.amount;
        e.vatRate = l.vat;
        e.discount = l.discount;
        e.discountKind = l.discountKind;
        e.discounted = l.amount;
        out << e;
    }
    return out;
}

// Only the total discount is set here. In the rows, kind 0 acts as a percentage (10 on 1.50 takes
// 0.15) and kind 1 acts as an amount (10 on 100 takes 10).
offers::PriceSettings onTotal(double discount, int kind)
{
    offers::PriceSettings s;
    s.totalDiscount = discount;
    s.totalDiscountKind = kind;
    return s;
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the row values.
Q_DECLARE_METATYPE(QList<Line>)
Q_DECLARE_METATYPE(offers::PriceSettings)

class TestOfferTotals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void totals_data();
    void totals();
    void tooLargeDiscountToldOncePerBuild();
};

void TestOfferTotals::totals_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<offers::PriceSettings>("settings");
    QTest::addColumn<int>("alternative");
    // subtotal, discount, total, VAT, grand total
    QTest::addColumn<QList<double>>("expected");
    // discounted amounts of the entries, in order
    QTest::addColumn<QList<double>>("discounted");

    // Ten lines of 0.15 give a subtotal of 1.50; 10% of that is 0.15, leaving 1.35. Each line's
    // 0.135 rounds to 0.14, and ten of those make 1.40, so the first line drops to 0.09. VAT of
    // 0.29 is 9 × 0.03 plus 0.02, which matches rounding per line.
    const QList<Line> cents(10, Line{0, 0.15, 18});
    QList<double> centsDiscounted(10, 0.14);
    centsDiscounted[0] = 0.09; // the first line takes the last cents
    QTest::newRow("spread rounded per line, first line corrected")
        << cents << onTotal(10, 0) << 1 << QList<double>{1.50, 0.15, 1.35, 0.29, 1.64}
        << centsDiscounted;

    // The 10 is split by share: 6 from 60 and 4 from 40. VAT is 54 × 18% = 9.72 plus 36 × 8% =
    // 2.88, giving 12.60.
    QTest::newRow("amount discount spread by its share")
        << QList<Line>{{0, 60, 18}, {0, 40, 8}} << onTotal(10, 1) << 1
        << QList<double>{100, 10, 90, 12.60, 102.60} << QList<double>{54, 36};

    offers::PriceSettings noVat = onTotal(10, 1);
    noVat.noVat = true;
    QTest::newRow("no VAT charged") << QList<Line>{{0, 60, 18}, {0, 40, 8}} << noVat << 1
                                    << QList<double>{100, 10, 90, 0, 90} << QList<double>{54, 36};

    // Line discounts: 10% of 100 leaves 90, 5 off 50 leaves 45, and 30 stays. VAT is 16.20 + 3.60
    // + 5.40 = 25.20.
    offers::PriceSettings perLine = onTotal(50, 0); // the total's discount is not used
    perLine.discountApplication = 1;
    QTest::newRow("each line's own discount")
        << QList<Line>{{0, 100, 18, 10, 0}, {0, 50, 8, 5, 1}, {0, 30, 18}} << perLine << 1
        << QList<double>{180, 15, 165, 25.20, 190.20} << QList<double>{90, 45, 30};

    perLine.noVat = true;
    QTest::newRow("line discounts without VAT")
        << QList<Line>{{0, 100, 18, 12.5, 0}} << perLine << 1
        << QList<double>{100, 12.5, 87.5, 0, 87.5} << QList<double>{87.5};

    // A line's discount takes at most the whole line: nothing goes negative.
    perLine.noVat = false;
    // 55 off 40 is capped at 40, and 150% of 30 is capped at 30. The discount is therefore 70, and
    // only the last line of 10 carries VAT.
    QTest::newRow("line discounts above their lines")
        << QList<Line>{{0, 40, 18, 55, 1}, {0, 30, 18, 150, 0}, {0, 10, 18}} << perLine << 1
        << QList<double>{80, 70, 10, 1.80, 11.80} << QList<double>{0, 0, 10};

    // Tag 0 lines count in every alternative; a tagged line counts only in its own alternative.
    const QList<Line> alternatives{{0, 100, 18}, {1, 50, 18}, {2, 20, 18}};
    QTest::newRow("alternative 1 counts tags 0 and 1")
        << alternatives << onTotal(10, 0) << 1 << QList<double>{150, 15, 135, 24.30, 159.30}
        << QList<double>{90, 45, 20};
    QTest::newRow("alternative 2 counts tags 0 and 2")
        << alternatives << onTotal(10, 0) << 2 << QList<double>{120, 12, 108, 19.44, 127.44}
        << QList<double>{90, 50, 18};

    // With zero decimals, the 1.5 discount shows as 2. Each 4.5 line shows as 5, and the first
    // line absorbs the whole unit: 5 − 2 = 3. VAT per line rounds to 1, giving 3.
    offers::PriceSettings lira = onTotal(10, 0);
    lira.currency = offers::LocalCurrency;
    lira.localDecimals = 0;
    QTest::newRow("whole local currency, correction in whole units")
        << QList<Line>{{0, 5, 18}, {0, 5, 18}, {0, 5, 18}} << lira << 1
        << QList<double>{15, 2, 13, 3, 16} << QList<double>{3, 5, 5};

    // With the discount refused, VAT is still per line: 0.018 rounds to 0.02 and 0.036 rounds to
    // 0.04, giving 0.06.
    QTest::newRow("full percentage refused")
        << QList<Line>{{0, 0.10, 18}, {0, 0.20, 18}} << onTotal(100, 0) << 1
        << QList<double>{0.30, 0, 0.30, 0.06, 0.36} << QList<double>{0.10, 0.20};
    QTest::newRow("amount equal to the subtotal refused")
        << QList<Line>{{0, 40, 0}, {0, 60, 0}} << onTotal(100, 1) << 1
        << QList<double>{100, 0, 100, 0, 100} << QList<double>{40, 60};
    QTest::newRow("amount above the subtotal refused")
        << QList<Line>{{0, 40, 10}} << onTotal(45, 1) << 1 << QList<double>{40, 0, 40, 4, 44}
        << QList<double>{40};
    QTest::newRow("no lines") << QList<Line>{} << onTotal(10, 0) << 1
                              << QList<double>{0, 0, 0, 0, 0} << QList<double>{};
}

void TestOfferTotals::totals()
{
    QFETCH(QList<Line>, lines);
    QFETCH(offers::PriceSettings, settings);
    QFETCH(int, alternative);
    QFETCH(QList<double>, expected);
    QFETCH(QList<double>, discounted);

    // Any message shown during the computation would land in this log, which must stay empty.
    FakeDialogs fake;
    QList<offers::TotalsEntry> entries = entriesOf(lines);
    const offers::Totals t = offers::computeTotals(entries, alternative, settings);
    const QList<double> got{t.subtotal, t.discount, t.total, t.vat, t.grandTotal};
    // Values are compared within 1e-9 rather than exactly, because they are doubles.
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(
            qAbs(got[i] - expected[i]) < 1e-9,
            qPrintable(QString("value %1: %2 instead of %3").arg(i).arg(got[i]).arg(expected[i])));
    // The entries are read back after the call, because computeTotals writes each one's discounted
    // amount into the list it is given.
    for (int i = 0; i < discounted.size(); ++i)
        QVERIFY2(qAbs(entries[i].discounted - discounted[i]) < 1e-9,
                 qPrintable(QString("line %1: %2 instead of %3")
                                .arg(i)
                                .arg(entries[i].discounted)
                                .arg(discounted[i])));
    // A refusal is expected exactly in rows where a positive total discount applies to the total,
    // there are lines, and the expected discount is 0.
    QCOMPARE(t.discountRefused, settings.totalDiscount > 0 && !settings.discountsOnLines() &&
                                    !lines.isEmpty() && expected[1] == 0);
    QVERIFY(fake.log.isEmpty()); // the plain computation tells nothing
}

// The builder keeps one 100% discount on the total across computations. The first compute, over
// the tag 1 line of 10, refuses it and tells the user. The second compute, over the tag 2 line of
// 20, gets 20 + 18% = 23.6 without telling again.
void TestOfferTotals::tooLargeDiscountToldOncePerBuild()
{
    FakeDialogs fake;
    offers::TotalsBuilder build(onTotal(100, 0));
    build.add(1, 10, 18, 0, 0);
    build.add(2, 20, 18, 0, 0);
    const offers::Totals first = build.compute(1);
    const offers::Totals second = build.compute(2);
    QCOMPARE(first.discount, 0.0);
    QCOMPARE(second.grandTotal, 23.6);
    QCOMPARE(fake.allTexts(),
             QStringList{"İndirim tutarı Genel Toplamdan daha büyük veya eşit olamaz."});

    // The next build tells it again.
    build.clear();
    // A tag 0 line counts in alternative 1, so the full discount is refused again after clear(),
    // and a second message is logged.
    build.add(0, 10, 18, 0, 0);
    build.compute(1);
    QCOMPARE(fake.log.size(), 2);
}

QTEST_GUILESS_MAIN(TestOfferTotals)
#include "test_offertotals.moc"
