/*
 * Checks the pump chart helpers. chartAxis picks a step and a top for the largest value within a
 * step limit. dutyPoint finds where a parsed curve meets a required head. axisLabels writes the
 * tick texts. The labels depend on the separators set once in initTestCase, which is why the
 * decimal comma shows in "2,5".
 */
#include "foundation/numfmt.h"
#include "poolcalc/pumpchart.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace pool;

// Registered so ChartAxis can be a data column.
Q_DECLARE_METATYPE(ChartAxis)

class TestPumpChart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { num::setSeparators(u',', u'.'); }
    void axis_data();
    void axis();
    void dutyPointOnTheCurve_data();
    void dutyPointOnTheCurve();
    void labels();
};

void TestPumpChart::axis_data()
{
    QTest::addColumn<double>("largest");
    QTest::addColumn<int>("maxSteps");
    QTest::addColumn<ChartAxis>("expected");
    // 14 with at most 6 steps gives step 2.5 and top 15, which is six steps. 0.8 gives step 0.2
    // and top 1.0, which is five steps.
    QTest::newRow("heads up to 14 mSS") << 14.0 << 6 << ChartAxis{2.5, 15};
    QTest::newRow("flows up to 20 m³/h") << 20.0 << 8 << ChartAxis{5, 25};
    QTest::newRow("a large pump") << 720.0 << 8 << ChartAxis{100, 800};
    QTest::newRow("small values") << 0.8 << 8 << ChartAxis{0.2, 1.0};
    QTest::newRow("exactly on a step") << 9.5 << 8 << ChartAxis{2, 10};
    // Zero and NaN both expect a default ChartAxis.
    QTest::newRow("nothing to show") << 0.0 << 8 << ChartAxis{};
    QTest::newRow("not a number") << qQNaN() << 8 << ChartAxis{};
}

void TestPumpChart::axis()
{
    QFETCH(double, largest);
    QFETCH(int, maxSteps);
    QFETCH(ChartAxis, expected);
    const ChartAxis got = chartAxis(largest, maxSteps);
    QCOMPARE(got.step, expected.step);
    QCOMPARE(got.top, expected.top);
    // NaN > 0 is false, so the invariants are checked only for positive values: the top covers the
    // value and the step count stays within the limit.
    if (largest > 0) {
        QVERIFY(got.top >= largest);
        QVERIFY(got.steps() <= maxSteps);
    }
}

void TestPumpChart::dutyPointOnTheCurve_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<double>("head");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<double>("dutyHead");
    QTest::addColumn<double>("dutyFlow");
    // Heads 6, 8, 12 with flows 20, 15, 5: the points in between are filled in.
    QTest::newRow("between given points") << u"6|8|12\r\n20|15|5"_s << 9.0 << true << 9.0 << 12.5;
    QTest::newRow("on a given point") << u"6|8|12\r\n20|15|5"_s << 8.0 << true << 8.0 << 15.0;
    // A head below the first point is expected to take the first point, (6, 20).
    QTest::newRow("below the first point") << u"6|8|12\r\n20|15|5"_s << 5.0 << true << 6.0 << 20.0;
    // Above the last head there is no duty point. A dash as the flow at head 12 also gives none.
    QTest::newRow("above the curve") << u"6|8|12\r\n20|15|5"_s << 13.0 << false << 0.0 << 0.0;
    QTest::newRow("no flow at that head") << u"6|8|12\r\n20|15|-"_s << 12.0 << false << 0.0 << 0.0;
    QTest::newRow("no curve") << QString() << 9.0 << false << 0.0 << 0.0;
}

void TestPumpChart::dutyPointOnTheCurve()
{
    QFETCH(QString, params);
    QFETCH(double, head);
    QFETCH(bool, reached);
    QFETCH(double, dutyHead);
    QFETCH(double, dutyFlow);
    const std::optional<CurvePoint> p = dutyPoint(parsePumpCurve(params), head);
    QCOMPARE(p.has_value(), reached);
    if (p) {
        QCOMPARE(p->head, dutyHead);
        QCOMPARE(p->flow, dutyFlow);
    }
}

void TestPumpChart::labels()
{
    // Labels run from 0 to the top, one per step, with the decimal comma. A default axis gives
    // just 0 and 1.
    QCOMPARE(axisLabels(ChartAxis{2.5, 10}),
             QStringList({u"0"_s, u"2,5"_s, u"5"_s, u"7,5"_s, u"10"_s}));
    QCOMPARE(axisLabels(ChartAxis{}), QStringList({u"0"_s, u"1"_s}));
}

QTEST_MAIN(TestPumpChart)
#include "test_pumpchart.moc"
