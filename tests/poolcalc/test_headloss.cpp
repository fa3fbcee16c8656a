// Head loss of the pipe runs (Darcy–Weisbach with Colebrook–White), the
// wall table of the PVC-U pipes, the viscosity of water, the required head of
// a calculation with its system curve, and the duty point of pumps in parallel.
#include "poolcalc/calculationstate.h"
#include "poolcalc/headloss.h"
#include "poolfixture.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace pool;
using namespace poolfixture;

Q_DECLARE_METATYPE(pool::PipeRunInput)

namespace
{

bool near(double got, double expected, double relative)
{
    return std::fabs(got - expected) <= relative * std::fabs(expected);
}

// "6|8|12 / 20|15|5": densified, by flow: (5, 12) (7.5, 11) (10, 10) (12.5, 9)
// (15, 8) (17.5, 7) (20, 6) as (flow, head).
QList<CurvePoint> madeUpCurve()
{
    return pumpCurveByFlow(parsePumpCurve(u"6|8|12\n20|15|5"_s));
}

} // namespace

class TestHeadLoss : public QObject
{
    Q_OBJECT
private slots:
    void wallTable_data();
    void wallTable();
    void viscosityOfWater_data();
    void viscosityOfWater();
    void colebrookRoot();
    void runLoss_data();
    void runLoss();
    void calculationModel();
    void dutyPoint_data();
    void dutyPoint();
    void headForTheBox();
};

void TestHeadLoss::wallTable_data()
{
    QTest::addColumn<int>("pn");
    QTest::addColumn<int>("outer");
    QTest::addColumn<double>("inner"); // < 0: none
    QTest::newRow("PN 10 Ø 50 (S 10)") << 10 << 50 << 45.2;
    QTest::newRow("PN 10 Ø 90 (S 10)") << 10 << 90 << 81.4;
    QTest::newRow("PN 10 Ø 110 (S 12.5)") << 10 << 110 << 101.6;
    QTest::newRow("PN 6 Ø 63 (S 16)") << 6 << 63 << 59.0;
    QTest::newRow("PN 6 Ø 160 (S 20)") << 6 << 160 << 152.0;
    QTest::newRow("PN 16 Ø 400 (S 8)") << 16 << 400 << 352.6;
    QTest::newRow("no such class") << 12 << 110 << -1.0;
    QTest::newRow("no such diameter") << 10 << 100 << -1.0;
}

void TestHeadLoss::wallTable()
{
    QFETCH(int, pn);
    QFETCH(int, outer);
    QFETCH(double, inner);
    const std::optional<double> got = pipeInnerDiameter(pn, outer);
    QCOMPARE(got.has_value(), inner > 0);
    if (got)
        QVERIFY2(near(*got, inner, 1e-12), qPrintable(QString::number(*got)));
    // Every standard diameter has a wall in every class, thicker with the class.
    for (const PipeWallRow &row : pipeWallTable()) {
        QVERIFY(row.wall[0] > 0);
        QVERIFY(row.wall[0] < row.wall[1] && row.wall[1] < row.wall[2]);
    }
}

void TestHeadLoss::viscosityOfWater_data()
{
    QTest::addColumn<double>("celsius");
    QTest::addColumn<double>("nu"); // reference tables, m²/s
    QTest::newRow("10 °C") << 10.0 << 1.3063e-6;
    QTest::newRow("20 °C") << 20.0 << 1.0034e-6;
    QTest::newRow("25 °C") << 25.0 << 0.8926e-6;
    QTest::newRow("30 °C") << 30.0 << 0.8007e-6;
    QTest::newRow("40 °C") << 40.0 << 0.6579e-6;
}

void TestHeadLoss::viscosityOfWater()
{
    QFETCH(double, celsius);
    QFETCH(double, nu);
    const double got = waterKinematicViscosity(celsius);
    QVERIFY2(near(got, nu, 0.005), qPrintable(QString::number(got)));
}

void TestHeadLoss::colebrookRoot()
{
    // Laminar below Re 2000, on both sides of the limit.
    QCOMPARE(darcyFrictionFactor(1000, 1e-5), 0.064);
    QVERIFY(darcyFrictionFactor(1999.9, 1e-5) == 64.0 / 1999.9);
    QVERIFY(darcyFrictionFactor(2000, 1e-5) > 64.0 / 2000); // Colebrook from the limit on
    QCOMPARE(darcyFrictionFactor(0, 1e-5), 0.0);
    // Turbulent: f satisfies the Colebrook–White equation itself.
    for (double re : {2000.0, 4e3, 1e5, 1e6, 1e8}) {
        for (double rr : {0.0, 1e-6, 1e-4, 1e-2}) {
            const double f = darcyFrictionFactor(re, rr);
            const double rhs = -2 * std::log10(rr / 3.7 + 2.51 / (re * std::sqrt(f)));
            QVERIFY2(near(1 / std::sqrt(f), rhs, 1e-8),
                     qPrintable(u"Re %1, e/D %2"_s.arg(re).arg(rr)));
        }
    }
}

void TestHeadLoss::runLoss_data()
{
    QTest::addColumn<int>("pn");
    QTest::addColumn<double>("roughness");
    QTest::addColumn<double>("elbowsPerMetre");
    QTest::addColumn<PipeRunInput>("run");
    QTest::addColumn<double>("inner");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("reynolds");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("loss");
    // ν = 10⁻⁶ m²/s. By hand: D = d − 2e; v = q / 3600 / (π D² / 4); Re = v D / ν;
    // f from 1/√f = −2 log10(ε / 3.7D + 2.51 / (Re √f)) (64 / Re when laminar);
    // loss = (f L / D + k) v² / 2g with g = 9.80665.
    // Ø 75 PN 10: D = 75 − 7.2 = 67.8 mm; 20 m³/h → v = 1.538786 m/s,
    // Re = 104330; f = 0.0179537; k = 0.3 + 2.0 (valve, check valve)
    // + 0.2 × 25 × 0.9 (elbows) = 6.8; loss = (6.6201 + 6.8) × 0.120728 = 1.620172.
    QTest::newRow("Ø 75 PN 10, valves and elbows")
        << 10 << 1.5e-6 << 0.2 << PipeRunInput{u"3"_s, false, 20, 1, 75, 25, 2.3} << 67.8
        << 1.53878599784 << 104329.690653 << 0.0179536861158 << 6.8 << 1.62017241279;
    // Ø 160 PN 16: D = 160 − 19 = 141 mm; 60 m³/h → v = 1.067384, Re = 150501,
    // f = 0.0166183; loss = 0.0166183 × 40 / 0.141 × 0.0580873 = 0.273854.
    QTest::newRow("Ø 160 PN 16, friction only")
        << 16 << 1.5e-6 << 0.0 << PipeRunInput{u"1"_s, true, 60, 2, 160, 40, 0} << 141.0
        << 1.06738388808 << 150501.128219 << 0.0166183170783 << 0.0 << 0.273853650427;
    // Ø 50 PN 6: D = 46.8 mm; 0.1 m³/h → v = 0.0161479, Re = 755.72: laminar,
    // f = 64 / 755.72 = 0.0846873; loss = 0.0846873 × 10 / 0.0468 × 1.32948e-5.
    QTest::newRow("laminar, Ø 50 PN 6")
        << 6 << 1.5e-6 << 0.0 << PipeRunInput{u"c2"_s, true, 0.1, 1, 50, 10, 0} << 46.8
        << 0.0161478948113 << 755.721477169 << 0.0846872848443 << 0.0 << 0.000240576669509;
    // A rough wall, ε = 0.1 mm: Ø 110 PN 10, D = 101.6 mm; 40 m³/h → v = 1.370504,
    // Re = 139243, f = 0.0214984; k = 0.3; loss = (6.34795 + 0.3) × 0.0957663.
    QTest::newRow("rough wall, Ø 110 PN 10")
        << 10 << 1e-4 << 0.0 << PipeRunInput{u"m3"_s, false, 40, 1, 110, 30, 0.3} << 101.6
        << 1.37050363985 << 139243.169809 << 0.0214983757537 << 0.3 << 0.636644764685;
}

void TestHeadLoss::runLoss()
{
    QFETCH(int, pn);
    QFETCH(double, roughness);
    QFETCH(double, elbowsPerMetre);
    QFETCH(PipeRunInput, run);
    QFETCH(double, inner);
    QFETCH(double, velocity);
    QFETCH(double, reynolds);
    QFETCH(double, f);
    QFETCH(double, k);
    QFETCH(double, loss);
    HydraulicSettings s;
    s.pressureClass = pn;
    s.roughness = roughness;
    s.elbowsPerMetre = elbowsPerMetre;
    const std::optional<PipeRunLoss> r = pipeRunLoss(run, s, 1e-6);
    QVERIFY(r);
    QCOMPARE(r->row, run.row);
    QCOMPARE(r->suction, run.suction);
    QCOMPARE(r->flow, run.flow);
    QVERIFY(near(r->innerDiameter, inner, 1e-12));
    QVERIFY(near(r->velocity, velocity, 1e-9));
    QVERIFY(near(r->reynolds, reynolds, 1e-9));
    QVERIFY2(near(r->frictionFactor, f, 1e-7),
             qPrintable(QString::number(r->frictionFactor, 'g', 12)));
    QVERIFY(near(r->k, k, 1e-12) || k == r->k);
    QVERIFY2(near(r->loss, loss, 1e-7),
             qPrintable(QString::number(r->loss, 'g', 12)));

    // Longer and faster lose more; wider loses less.
    PipeRunInput longer = run;
    longer.length *= 2;
    QVERIFY(pipeRunLoss(longer, s, 1e-6)->loss > r->loss);
    PipeRunInput faster = run;
    faster.flow *= 1.5;
    QVERIFY(pipeRunLoss(faster, s, 1e-6)->loss > r->loss);
    PipeRunInput wider = run;
    wider.outerDiameter = run.outerDiameter == 400 ? 355 : 200;
    if (run.outerDiameter < 200)
        QVERIFY(pipeRunLoss(wider, s, 1e-6)->loss < r->loss);
}

// A 10 × 5 × 1.5 m pool with a child pool, 30 m³/h pumped: the model reads
// the sized rows of the calculation, the valves chosen on them, the filter and
// heater of the settings, and its system curve passes through the required head.
void TestHeadLoss::calculationModel()
{
    CalculationState c;
    PoolParametersInput in;
    in.mainPool = rectangle(10, 5, 1.5);
    in.childPool = rectangle(3, 2, 0.5);
    in.hasChildPool = true;
    startCalculation(c, QString(), in);
    c.applyPumpedFlow(30);
    for (const auto &[box, metres] : QList<QPair<QString, double>>{
             {u"ceUz1"_s, 12}, {u"ceUz2"_s, 20}, {u"ceUz3"_s, 30}, {u"cecUz2"_s, 8}, {u"ceCUz3"_s, 10}})
        QVERIFY(c.editBox(box, metres));

    HeadLossModel m = headLossModel(c);
    QStringList rows;
    for (const PipeRunLoss &r : m.runs)
        rows << r.row;
    QCOMPARE(rows, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"c2"_s, u"c3"_s}));
    QCOMPARE(m.designFlow, 30.0);
    QVERIFY(near(m.kinematicViscosity, waterKinematicViscosity(27), 1e-15));
    QCOMPARE(m.filterLoss, 5.0); // multiport valve filters
    QCOMPARE(m.heaterLoss, 0.0); // no heater chosen
    QCOMPARE(m.staticLift, 1.0);
    double suction = 0, discharge = 0;
    for (const PipeRunLoss &r : m.runs) {
        QCOMPARE(r.flow, c.box(pipeRows().at(r.row == u"c2"_s ? 4 : r.row == u"c3"_s ? 5 : r.row.toInt() - 1).flow) / r.lines);
        QVERIFY(near(r.innerDiameter, *pipeInnerDiameter(10, r.outerDiameter), 1e-15));
        (r.suction ? suction : discharge) = std::max(r.suction ? suction : discharge, r.loss);
    }
    QVERIFY(near(m.requiredHead, suction + discharge + 5 + 1, 1e-15));
    QVERIFY(near(m.headAt(m.designFlow), m.requiredHead, 1e-12));
    QCOMPARE(m.headAt(0), 1.0); // the lift alone
    QVERIFY(m.headAt(20) < m.headAt(30) && m.headAt(30) < m.headAt(40));

    // A valve chosen on the main discharge raises its k by the valve's coefficient.
    const double k3 = m.runs.at(2).k;
    place(c, role::MainPoolValve1, u"V1"_s, 1);
    QVERIFY(near(headLossModel(c).runs.at(2).k, k3 + 0.3, 1e-12));

    // A longer run never needs less head; a colder water needs more.
    const double before = headLossModel(c).requiredHead;
    QVERIFY(c.editBox(u"ceUz3"_s, 60));
    QVERIFY(headLossModel(c).requiredHead > before);
    HydraulicSettings cold = c.hydraulicSettings();
    cold.waterTemperature = 10;
    const double warm = headLossModel(c).requiredHead;
    c.setHydraulicSettings(cold);
    QVERIFY(headLossModel(c).requiredHead > warm);

    // A heater adds the loss of its kind; valves with ball valves change the filter's.
    place(c, role::Heater, u"H1"_s, 1);
    QCOMPARE(headLossModel(c).heaterLoss, c.hydraulicSettings().heaterLoss[1]);
    QVERIFY(c.chooseListItem(u"cbFiltre"_s, 2));
    QCOMPARE(headLossModel(c).filterLoss, 3.5);
}

void TestHeadLoss::dutyPoint_data()
{
    QTest::addColumn<double>("lift");  // system curve: lift + 0.02 Q²
    QTest::addColumn<int>("pumps");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("flow");  // total
    QTest::addColumn<double>("head");
    // Two pumps, H = 1 + 0.02 Q² = 1 + 0.08 q²: on the segment from (10, 10)
    // to (12.5, 9), 10 − 0.4 (q − 10) = 1 + 0.08 q², so
    // q = (−0.4 + √4.32) / 0.16 = 10.490381, H = 9.803848, Q = 20.980762.
    QTest::newRow("two pumps, between points")
        << 1.0 << 2 << int(DutyStatus::Met) << 20.98076211353316 << 9.803847577293368;
    // One pump, H = 3 + 0.02 q²: meets the point (15, 8) exactly.
    QTest::newRow("one pump, on a point") << 3.5 << 1 << int(DutyStatus::Met) << 15.0 << 8.0;
    QTest::newRow("too weak") << 12.0 << 1 << int(DutyStatus::TooWeak) << 0.0 << 0.0;
    QTest::newRow("beyond the curve's end") << -10.0 << 1 << int(DutyStatus::BeyondCurve) << 0.0
                                            << 0.0;
}

void TestHeadLoss::dutyPoint()
{
    QFETCH(double, lift);
    QFETCH(int, pumps);
    QFETCH(int, status);
    QFETCH(double, flow);
    QFETCH(double, head);
    const QList<CurvePoint> curve = madeUpCurve();
    QCOMPARE(curve.first(), (CurvePoint{12, 5}));
    QCOMPARE(curve.last(), (CurvePoint{6, 20}));
    // "on a point": 3.5 + 0.02 × 15² = 8.
    auto system = [lift](double q) { return lift + 0.02 * q * q; };
    const DutyPoint d = systemDutyPoint(curve, pumps, system);
    QCOMPARE(int(d.status), status);
    if (d.status == DutyStatus::Met) {
        QVERIFY2(near(d.point.flow, flow, 1e-10), qPrintable(QString::number(d.point.flow, 'g', 16)));
        QVERIFY2(near(d.point.head, head, 1e-10), qPrintable(QString::number(d.point.head, 'g', 16)));
        QVERIFY(near(system(d.point.flow), d.point.head, 1e-10));
    }
    QCOMPARE(int(systemDutyPoint({}, 1, system).status), int(DutyStatus::NoPump));
}

void TestHeadLoss::headForTheBox()
{
    // Up to the next tenth, within the box's 5 to 20 mSS.
    QCOMPARE(headForPumpBox(12.31).value, 12.4);
    QCOMPARE(headForPumpBox(12.3).value, 12.3);
    const HeadForBox low = headForPumpBox(3.2);
    QCOMPARE(low.value, 5.0);
    QVERIFY(low.belowRange && !low.aboveRange);
    const HeadForBox high = headForPumpBox(23.2);
    QCOMPARE(high.value, 20.0);
    QVERIFY(high.aboveRange);
}

QTEST_GUILESS_MAIN(TestHeadLoss)
#include "test_headloss.moc"
