// Flows, times, shares, filtration and the sizes a new calculation starts with.
#include "foundation/numfmt.h"
#include "poolcalc/calculationstate.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace pool;

namespace
{

// Builds a geometry of shape Other from the surface, volume, perimeter and depth given directly,
// with a depth of 1 m unless given, so the expected values below follow from these four numbers
// alone.
PoolGeometry other(double a, double v, double p, double d = 1)
{
    PoolGeometry g;
    g.shape = Other;
    g.surface = a;
    g.volume = v;
    g.perimeter = p;
    g.depth = d;
    return g;
}

// The default main pool is 50 m² with 300 m³ and a 30 m perimeter, which is why many rows expect
// times of 300 / flow. The rows pass 1 for the general method and 0 for TSE.
PoolParametersInput input(int method, int type, PoolGeometry main = other(50, 300, 30))
{
    PoolParametersInput in;
    in.calcMethod = method;
    in.poolTypeIndex = type;
    in.mainPool = main;
    return in;
}

// create comes before startNew, with an empty name and a fixed date, so that every test starts
// from the same fresh state.
void startNew(CalculationState &c, const PoolParametersInput &in)
{
    c.create(QString(), QDate(2026, 12, 13));
    c.startNew(in);
}

// Puts a product into a fixed slot as the selectors would.
void choose(CalculationState &c, int slot, double quantity, double parameter = 0)
{
    // The slot is copied from the current equipment, filled in and stored back, so the slot keeps
    // its other fields. Its product code is made unique per slot. The callers use quantity and
    // parameter as count and size: for slot 0, two pumps of 25 m³/h give the 50 m³/h applied
    // afterwards.
    EquipmentSlot s = c.equipment().at(slot);
    s.productCode = u"P%1"_s.arg(slot);
    s.quantity = quantity;
    s.parameter = parameter;
    c.storeSlot(s);
}

} // namespace

Q_DECLARE_METATYPE(PoolParametersInput)

class TestHydraulics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected texts use a decimal comma and a dot between thousands, as in "1.234,5 m²" and
    // "0,1 lt/saat", so these separators must be set before any test runs.
    void initTestCase() { num::setSeparators(QLatin1Char(','), QLatin1Char('.')); }

    void circulationFlows_data()
    {
        QTest::addColumn<PoolParametersInput>("in");
        QTest::addColumn<double>("main");
        QTest::addColumn<double>("child");
        QTest::addColumn<double>("massage");
        QTest::addColumn<double>("mainTime");

        // In the general method the time is an input and the flow is volume / time: 300 / 6 = 50,
        // 300 / 8 = 37.5, 300 / 4 = 75 and 300 / 1 = 300.
        QTest::newRow("general, public pool 300 m³, 6 h")
            << input(1, 2) << 50.0 << 0.0 << 0.0 << 6.0;
        QTest::newRow("general, private pool, 8 h") << input(1, 3) << 37.5 << 0.0 << 0.0 << 8.0;
        QTest::newRow("general, olympic, 4 h") << input(1, 0) << 75.0 << 0.0 << 0.0 << 4.0;
        QTest::newRow("general, foot bath, 1 h") << input(1, 8) << 300.0 << 0.0 << 0.0 << 1.0;

        PoolParametersInput both = input(1, 2);
        both.hasChildPool = true;
        both.childPool = other(10, 8, 12);
        both.hasMassagePool = true;
        both.massagePool = other(4, 3, 8);
        // Child 8 m³ over 2 h gives 4 m³/h; massage 3 m³ over 1 h gives 3 m³/h. The main pool
        // keeps its 50.
        QTest::newRow("general, child 2 h, massage 1 h") << both << 50.0 << 4.0 << 3.0 << 6.0;

        // TSE: the main time is a result, V / Q.
        QTest::newRow("TSE deep, chlorine") << input(0, 1) << 22.2 << 0.0 << 0.0 << 300 / 22.2;
        PoolParametersInput ozone = input(0, 1);
        ozone.tseDisinfection = 1;
        QTest::newRow("TSE deep, ozone") << ozone << 18.5 << 0.0 << 0.0 << 300 / 18.5;
        QTest::newRow("TSE diving") << input(0, 0) << 22.2 << 0.0 << 0.0 << 300 / 22.2;
        QTest::newRow("TSE shallow") << input(0, 2) << 37.0 << 0.0 << 0.0 << 300 / 37.0;
        // From the children's pool row on, the flows come out as whole multiples of the volume:
        // 300 / 100 = 3 h, 300 / 3000 = 0.1 h, and 300 / 300 = 1 h for therapy and shock.
        QTest::newRow("TSE children's pool") << input(0, 3) << 100.0 << 0.0 << 0.0 << 3.0;
        QTest::newRow("TSE massage pool") << input(0, 4) << 3000.0 << 0.0 << 0.0 << 0.1;
        QTest::newRow("TSE therapy") << input(0, 5) << 300.0 << 0.0 << 0.0 << 1.0;
        QTest::newRow("TSE shock") << input(0, 6) << 300.0 << 0.0 << 0.0 << 1.0;

        // Only this TSE row has a child pool, so the extra time checks in circulationFlows run for
        // it alone. The expected times there are 8 / 20 = 0.4 h and 3 / 30 = 0.1 h.
        PoolParametersInput tseBoth = input(0, 1);
        tseBoth.hasChildPool = true;
        tseBoth.childPool = other(10, 8, 12);
        tseBoth.hasMassagePool = true;
        tseBoth.massagePool = other(4, 3, 8);
        QTest::newRow("TSE child and massage rows whatever the type")
            << tseBoth << 22.2 << 20.0 << 30.0 << 300 / 22.2;

        // A child geometry without hasChildPool set must give a child flow of zero, so the flag
        // and not the geometry decides.
        PoolParametersInput unticked = input(0, 1);
        unticked.childPool = other(10, 8, 12);
        QTest::newRow("unticked child pool adds nothing")
            << unticked << 22.2 << 0.0 << 0.0 << 300 / 22.2;
    }
    void circulationFlows()
    {
        QFETCH(PoolParametersInput, in);
        QFETCH(double, main);
        QFETCH(double, child);
        QFETCH(double, massage);
        CalculationState c;
        startNew(c, in);
        // Index 0 is the main pool, 1 the child pool and 2 the massage pool. ceilkdebi must equal
        // their exact sum.
        QCOMPARE(c.circulationFlows()[0], main);
        QCOMPARE(c.circulationFlows()[1], child);
        QCOMPARE(c.circulationFlows()[2], massage);
        QCOMPARE(c.box("ceilkdebi"), main + child + massage);
        QTEST(c.box("ceSS"), "mainTime");
        // MethodTse is the method value 0 used by the TSE rows.
        if (in.calcMethod == MethodTse && in.hasChildPool) {
            QCOMPARE(c.box("ceSsCocuk"), 8 / 20.0);
            QCOMPARE(c.box("ceSSMasaj"), 3 / 30.0);
        }
    }

    void poolShares_data()
    {
        QTest::addColumn<bool>("child");
        QTest::addColumn<bool>("massage");
        QTest::addColumn<double>("qm");
        QTest::addColumn<double>("qc");
        QTest::addColumn<double>("qs");
        QTest::addColumn<double>("main");
        QTest::addColumn<double>("childShare");
        QTest::addColumn<double>("massageShare");
        // Pools whose shape is Absent take no share, even with a non-zero flow. For example, 10, 5
        // and 5 out of 20 gives 0.5, 0.25 and 0.25. With every flow zero, the whole share falls to
        // the main pool.
        QTest::newRow("main only, stale flows ignored")
            << false << false << 10.0 << 5.0 << 5.0 << 1.0 << 0.0 << 0.0;
        QTest::newRow("both") << true << true << 10.0 << 5.0 << 5.0 << 0.5 << 0.25 << 0.25;
        QTest::newRow("massage only")
            << false << true << 30.0 << 0.0 << 10.0 << 0.75 << 0.0 << 0.25;
        QTest::newRow("child only") << true << false << 30.0 << 10.0 << 0.0 << 0.75 << 0.25 << 0.0;
        QTest::newRow("all flows zero") << true << true << 0.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0.0;
    }
    void poolShares()
    {
        QFETCH(bool, child);
        QFETCH(bool, massage);
        QFETCH(double, qm);
        QFETCH(double, qc);
        QFETCH(double, qs);
        CalculationState c;
        auto params = c.params();
        // Presence is read here from the pool shapes, Rectangle or Absent, and the flows are set
        // directly without startNew.
        params.childPool.shape = child ? Rectangle : Absent;
        params.massagePool.shape = massage ? Rectangle : Absent;
        c.setPoolParameters(params);
        c.setCirculationFlows({qm, qc, qs});
        const PoolShares s = c.computePoolShares();
        QTEST(s.main, "main");
        QTEST(s.child, "childShare");
        QTEST(s.massage, "massageShare");
    }

    // A total typed by the user keeps the general-method times and spreads
    // the flow by the previous shares; in TSE mode the times follow.
    void userTotalFlow_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("general") << 1;
        QTest::newRow("TSE") << 0;
    }
    void userTotalFlow()
    {
        QFETCH(int, method);
        // The general rows use type 2 (public, 6 h); the TSE rows use type 3 (children's pool).
        // Both have a child pool of 8 m³ next to the 300 m³ main pool.
        PoolParametersInput in = input(method, method == 1 ? 2 : 3);
        in.hasChildPool = true;
        in.childPool = other(10, 8, 12);
        CalculationState c;
        startNew(c, in);
        const double before[3] = {c.box("ceSS"), c.box("ceSsCocuk"), c.box("ceSSMasaj")};
        // The shares are taken before the edit, so the new flows are checked against the previous
        // spread: 200 × share for each pool.
        const PoolShares s = c.computePoolShares();
        QVERIFY(c.editBox("ceilkdebi", 200));
        QCOMPARE(c.circulationFlows()[0], 200 * s.main);
        QCOMPARE(c.circulationFlows()[1], 200 * s.child);
        if (method == 1) {
            QCOMPARE(c.box("ceSS"), before[0]);
            QCOMPARE(c.box("ceSsCocuk"), before[1]);
        } else {
            // In TSE the times are recomputed as volume / new flow. The massage time is zero
            // because this input has no massage pool.
            QCOMPARE(c.box("ceSS"), 300 / (200 * s.main));
            QCOMPARE(c.box("ceSsCocuk"), 8 / (200 * s.child));
            QCOMPARE(c.box("ceSSMasaj"), 0.0);
        }
        QVERIFY(c.changed());
    }

    // Times of zero give flows of zero; a total of zero gives TSE times of zero.
    void zeroDivisions()
    {
        CalculationState c;
        PoolParametersInput in = input(1, 2);
        in.hasChildPool = true;
        in.childPool = other(10, 8, 12);
        startNew(c, in);
        // Each zero time zeroes only its own flow. After both the main and child times are zero,
        // the total is zero, and the shares fall back to main = 1.
        QVERIFY(c.editBox("ceSS", 0));
        QCOMPARE(c.circulationFlows()[0], 0.0);
        QVERIFY(c.editBox("ceSsCocuk", 0));
        QCOMPARE(c.box("ceilkdebi"), 0.0);
        QCOMPARE(c.computePoolShares().main, 1.0);

        CalculationState t;
        startNew(t, input(0, 1));
        QVERIFY(t.editBox("ceilkdebi", 0));
        QCOMPARE(t.box("ceSS"), 0.0);
        QCOMPARE(t.box("ceFA"), 0.0);
        // In TSE mode ceSS is a result, so editing it is refused and editBox returns false.
        QVERIFY(!t.editBox("ceSS", 5)); // a result in TSE mode, not typed
    }

    // A new total clears the pump and with it the filter and the media.
    void totalFlowInvalidatesPump()
    {
        CalculationState c;
        startNew(c, input(1, 2));
        // A pump of two units at 25 is chosen, then the 50 m³/h it delivers is applied. The filter
        // and two further slots are filled only after that, so the total edit below must clear all
        // four.
        choose(c, 0, 2, 25);
        c.pumpChosen();
        c.applyPumpedFlow(50);
        choose(c, 1, 1, 900);
        choose(c, 11, 100);
        choose(c, 100, 1);
        QVERIFY(c.sectionVisible(3));
        QVERIFY(c.editBox("ceilkdebi", 60));
        for (int s : {0, 1, 11, 100})
            QVERIFY2(!c.slotChosen(s), qPrintable(QString::number(s)));
        // The pumped flow ceDEBI goes back to zero, and section 3 hides again with it.
        QCOMPARE(c.box("ceDEBI"), 0.0);
        QVERIFY(!c.sectionVisible(3));
    }

    void pumpedFlow()
    {
        CalculationState c;
        PoolParametersInput in = input(1, 2);
        in.hasMassagePool = true;
        in.massagePool = other(4, 3, 8);
        startNew(c, in); // flows 50 and 3
        choose(c, 1, 1, 900);
        // Applying a pumped flow sets ceDEBI and the filter area ceFA = flow / speed. With the
        // public-pool speed of 35, that gives 53 / 35. Applying the flow also clears the filter
        // chosen just before.
        c.applyPumpedFlow(53);
        QCOMPARE(c.box("ceDEBI"), 53.0);
        QCOMPARE(c.box("ceFA"), 53 / 35.0);
        QVERIFY(!c.slotChosen(1));
        QCOMPARE(c.box("cessnew"), 0.0); // no pump: no realized times
        QCOMPARE(c.captions().value("lblFlokKapasite"), u"En Az Kapasite 0,1 lt/saat"_s);

        choose(c, 0, 2, 26.5);
        c.applyPumpedFlow(53);
        // Once a pump is chosen, the realized times are volume / (pumped flow × share). Main: 300
        // / (53 × 50 / 53) = 6 h. Massage: 3 / (53 × 3 / 53) = 1 h. The absent child pool stays at
        // zero.
        QCOMPARE(c.box("cessnew"), 300 / (53 * 50 / 53.0));
        QCOMPARE(c.box("cessnewm"), 3 / (53 * 3 / 53.0));
        QCOMPARE(c.box("cessnewc"), 0.0);
    }

    void filtrationSpeed_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("water");
        QTest::addColumn<int>("layers");
        QTest::addColumn<double>("speed");
        // TSE speeds depend on the water and the media: 20 for sea water, 50 for fresh water with
        // several layers, 30 for a single layer. The general rows give 50 for private and 35 for
        // public pools.
        QTest::newRow("TSE sea water") << 0 << 1 << 1 << 1 << 20.0;
        QTest::newRow("TSE fresh, multi-layer") << 0 << 1 << 0 << 1 << 50.0;
        QTest::newRow("TSE fresh, single layer") << 0 << 1 << 0 << 0 << 30.0;
        QTest::newRow("general, private pool") << 1 << 3 << 0 << 0 << 50.0;
        QTest::newRow("general, public pool") << 1 << 2 << 1 << 1 << 35.0;
    }
    void filtrationSpeed()
    {
        QFETCH(int, method);
        QFETCH(int, type);
        QFETCH(int, water);
        QFETCH(int, layers);
        PoolParametersInput in = input(method, type);
        in.waterKind = water;
        in.filterMediaLayers = layers;
        CalculationState c;
        startNew(c, in);
        QTEST(c.box("ceFH"), "speed");
        c.applyPumpedFlow(60);
        // The filter area always follows as pumped flow / speed: 60 / 50 or 60 / 35 here.
        QCOMPARE(c.box("ceFA"), 60 / c.box("ceFH"));
    }

    void filtrationSpeedEdit()
    {
        CalculationState c;
        startNew(c, input(1, 2));
        c.applyPumpedFlow(60);
        choose(c, 1, 2, 1200);
        // Editing the speed recomputes the area, 60 / 20 = 3 m², and drops the chosen filter. A
        // typed 80 is held at 50.
        QVERIFY(c.editBox("ceFH", 20));
        QCOMPARE(c.box("ceFA"), 3.0);
        QVERIFY(!c.slotChosen(1));
        QVERIFY(c.editBox("ceFH", 80)); // limited to 50
        QCOMPARE(c.box("ceFH"), 50.0);
    }

    void overflowLength_data()
    {
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("grid");
        QTest::addColumn<double>("profile");
        // On the 50 m² pool with a 30 m perimeter, the top overflow expects 31 in ceizgara and
        // twice that in the profile. The side weir expects neither. Skimmers expect 2 in ceizgara
        // and no profile.
        QTest::newRow("top overflow") << 0 << 1 << 31.0 << 62.0;
        QTest::newRow("side weir") << 0 << 0 << 0.0 << 0.0;
        QTest::newRow("skimmers") << 1 << 0 << 2.0 << 0.0;
    }
    void overflowLength()
    {
        QFETCH(int, system);
        QFETCH(int, kind);
        PoolParametersInput in = input(1, 2, other(50, 75, 30));
        in.overflowSystem = system;
        in.overflowKind = kind;
        CalculationState c;
        startNew(c, in);
        QFETCH(double, grid);
        QCOMPARE(c.box("ceizgara"), grid);
        QTEST(c.box("ceprofil"), "profile");
        // The grid quantity lands in slot 6 for skimmers and in slot 5 otherwise; the profile
        // always goes to slot 98.
        QCOMPARE(c.equipment().at(in.overflowSystem == 1 ? 6 : 5).quantity, grid);
        QTEST(c.equipment().at(98).quantity, "profile");
        // Section 12 hides only for the side weir, section 13 shows only with skimmers, and
        // section 15 shows only with overflow system 0.
        QCOMPARE(c.sectionVisible(12), !(in.overflowSystem == 0 && in.overflowKind == 0));
        QCOMPARE(c.sectionVisible(13), in.overflowSystem == 1);
        QCOMPARE(c.sectionVisible(15), in.overflowSystem == 0);
    }

    void skimmersFollowTheFlow()
    {
        PoolParametersInput in = input(1, 2, other(50, 75, 30));
        in.overflowSystem = 1;
        CalculationState c;
        startNew(c, in);
        c.applyPumpedFlow(20);
        // computeOverflowLength is called after the new pumped flow so that the skimmer count is
        // recomputed from it.
        c.computeOverflowLength();
        QCOMPARE(c.box("ceizgara"), 4.0); // 20 / 6 = 3.33 beats 50 / 35
        // mid(1) skips the first character of each step text, so only the label after it is
        // compared.
        QCOMPARE(c.stepListTexts().at(11).mid(1), u"Skimmer"_s);
        QCOMPARE(c.stepListTexts().at(28).mid(1), u"Skimmer Vanası"_s);
        QVERIFY(!c.isVisible("ceDengeTanki"));
    }

    void balanceTank()
    {
        CalculationState g;
        startNew(g, input(1, 2, other(50, 75, 30)));
        // In the general method the balance tank is 0.07 × surface: 0.07 × 50 = 3.5.
        QCOMPARE(g.box("ceDengeTanki"), 0.07 * 50);

        CalculationState t;
        startNew(t, input(0, 1, other(50, 75, 30)));
        QCOMPARE(t.box("ceDengeTanki"), 0.0); // no filter yet
        // In TSE the tank stays zero until a filter is chosen. It needs the pumped flow and the
        // filter in place before computeBalanceTank.
        t.applyPumpedFlow(22.2);
        choose(t, 1, 2, 900);
        t.computeBalanceTank();
        QCOMPARE(num::roundDecimals(t.box("ceDengeTanki"), 2), 10.50);
    }

    void nozzles_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<double>("depth");
        QTest::addColumn<double>("perNozzle");
        QTest::addColumn<double>("count");
        // Surface per nozzle is 8 m² at 1.35 m deep and 6 m² at 1.4 m in TSE, and 10 m² in the
        // general method. The expected counts equal each pool rounded up and summed: 7 + 2 = 9, 9
        // + 2 = 11 and 5 + 1 = 6 for 50 and 10 m².
        QTest::newRow("TSE, 1.35 m") << 0 << 1.35 << 8.0 << 9.0;
        QTest::newRow("TSE, 1.4 m") << 0 << 1.4 << 6.0 << 11.0;
        QTest::newRow("general") << 1 << 1.4 << 10.0 << 6.0;
    }
    void nozzles()
    {
        QFETCH(int, method);
        QFETCH(double, depth);
        PoolParametersInput in = input(method, 1, other(50, 75, 30, depth));
        in.hasChildPool = true;
        in.childPool = other(10, 8, 12);
        CalculationState c;
        startNew(c, in);
        QTEST(c.box("ceNozulm2"), "perNozzle");
        QTEST(c.box("ceNozul"), "count");
        // The nozzle count is also written to equipment slot 2.
        QTEST(c.equipment().at(2).quantity, "count");
    }

    void concreteInserts()
    {
        PoolParametersInput in = input(0, 1, other(50, 75, 30, 1.2));
        in.hasChildPool = true;
        in.childPool = other(10, 8, 12);
        CalculationState c;
        startNew(c, in); // 9 feed nozzles
        // The vacuum nozzle count alone fills slot 4 at first. After cbBesleme item 1 is chosen,
        // slot 4 and ceBetonAraParcasi hold the 9 feed nozzles plus the 2: 11.
        QVERIFY(c.editBox("ceVakumNozulu", 2));
        QCOMPARE(c.equipment().at(4).quantity, 2.0);
        QVERIFY(c.chooseListItem("cbBesleme", 1));
        QCOMPARE(c.equipment().at(4).quantity, 11.0);
        QCOMPARE(c.box("ceBetonAraParcasi"), 11.0);
        QVERIFY(c.editBox("ceNozulm2", 10) == false); // read-only in TSE mode
    }

    void heaterCapacity()
    {
        CalculationState c;
        startNew(c, input(1, 2, other(50, 100, 30)));
        // For a 100 m³ pool the default heater capacity is 66580.7. Mode item 1 doubles it to
        // 133161.4 and drops the chosen heater, while changing the kind to item 0 keeps the
        // heater.
        QCOMPARE(num::roundDecimals(c.box("ceIsiticiKapasite"), 1), 66580.7);
        QVERIFY(c.controlEnabled().value("btnISITICISEC"));
        choose(c, 21, 1, 70000);
        QVERIFY(c.chooseListItem("cbIsitici", 0)); // the kind keeps C and the heater
        QVERIFY(c.slotChosen(21));
        QVERIFY(c.chooseListItem("cbIsiticiMode", 1));
        QCOMPARE(num::roundDecimals(c.box("ceIsiticiKapasite"), 1), 133161.4);
        QVERIFY(!c.slotChosen(21));
        // A warm-up time of zero gives a capacity of zero and disables the heater select button.
        QVERIFY(c.editBox("ceRejimeGirmeSuresi", 0));
        QCOMPARE(c.box("ceIsiticiKapasite"), 0.0);
        QVERIFY(!c.controlEnabled().value("btnISITICISEC"));
    }

    void summaryTexts()
    {
        PoolParametersInput in = input(0, 1, other(1234.5, 2000, 150.25));
        in.tseDisinfection = 1;
        in.waterKind = 1;
        in.poolConstruction = 1;
        in.hasMassagePool = true;
        in.massagePool = other(4, 3, 8);
        CalculationState c;
        startNew(c, in);
        const PoolSummary s = c.summary();
        // One row is for the main pool and one for the massage pool. The totals add the surfaces,
        // 1234.5 + 4 = 1238.5, formatted with the separators set in initTestCase.
        QCOMPARE(s.rows.size(), 2);
        QCOMPARE(s.rows.at(0).surface, u"1.234,5 m²"_s);
        QCOMPARE(s.rows.at(0).volume, u"2.000 m³"_s);
        QCOMPARE(s.rows.at(0).perimeter, u"150,25 m"_s);
        QCOMPARE(s.rows.at(1).label, u"Masaj"_s);
        QVERIFY(s.hasTotals);
        QCOMPARE(s.totals.surface, u"1.238,5 m²"_s);
        QCOMPARE(s.overflowText, u"Üstten"_s);
        QCOMPARE(s.constructionText, u"Liner Havuz"_s);
        QCOMPARE(s.filterText, u"Tek Katmanlı"_s);
        QCOMPARE(s.methodText, u"Derin Havuzlar\r\nHesaplar TSE 11899'a (Ozonlu "
                               u"Sistem, Deniz Suyu) göre yapılacaktır."_s);
        CalculationState g;
        startNew(g, input(1, 3));
        // A calculation with only a main pool has no totals row.
        QCOMPARE(g.summary().methodText,
                 u"Özel Ev Havuzları\r\nHesaplar Genel Yönteme Göre yapılacaktır."_s);
        QVERIFY(!g.summary().hasTotals);
    }
};

// The tests run without a GUI application.
QTEST_GUILESS_MAIN(TestHydraulics)
#include "test_hydraulics.moc"
