// The filter section: the key, the choice for the pumped flow with the
// realized speed, the filter valve row with its hints, the backwash box, the
// valve sizing and choice, the valve type change and the filter media.
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/filters.h"
#include "poolcalc/selection.h"
#include "poolfixture.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

using namespace pool;
using namespace poolfixture;

namespace
{

// Builds a pool input for one calculation method. The general method gets pool type index 2 and
// every other method gets 1. The filter media layers and the water kind default to 0, and every
// case shares the same main pool shape.
PoolParametersInput testPool(int method, int layers = 0, int water = 0)
{
    PoolParametersInput in;
    in.calcMethod = method;
    in.poolTypeIndex = method == MethodGeneral ? 2 : 1;
    in.filterMediaLayers = layers;
    in.waterKind = water;
    in.mainPool = otherShape(50, 300, 30);
    return in;
}

QString hint(const char *text)
{
    // An empty text gives an empty QString, which is what the rows without a hint compare against.
    // Any other text is prefixed with the red-on-white style and the QChar(2) separator, the same
    // layout as the slot captions.
    return *text ? u"Arial,9,clRed,clWhite,,b"_s + QChar(2) + u(text) : QString();
}

} // namespace

// Registers the type so that QTest::addColumn and QFETCH can carry a whole PoolParametersInput
// through the data rows of candidates.
Q_DECLARE_METATYPE(PoolParametersInput)

class TestFilters : public QObject
{
    Q_OBJECT

    TestDataFolder data;

    // A calculation with a pump that delivers `pumped` m³/h.
    void start(CalculationState &c, const PoolParametersInput &in, double pumped = 60)
    {
        // Opens the calculation on the test data folder before any slot is placed.
        startCalculation(c, data.path(), in);
        // Slot 0 gets one pump whose parameter is the pumped flow. pumpChosen then reacts to the
        // placed slot, so the order matters.
        place(c, 0, u"PMP"_s, 1, pumped);
        c.pumpChosen();
        // Feeding the pumped flow is what fills the filter speed and area boxes that
        // seaWaterFilters reads.
        c.applyPumpedFlow(pumped);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comma is the decimal separator, so the realized speed formats as 17,68 in
        // seaWaterFilters.
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QVERIFY(data.isValid());
        QList<QVariantMap> groups;
        int id = 0;
        // The group ids run 1 to 7 in this order. The URUNGRP links below refer to them: 1 is
        // 0201, 2 is 0202 and so on up to 7 for 0702.
        for (const char *code : {"0201", "0202", "0301", "0302", "0303", "0701", "0702"})
            groups.append(group(++id, code));
        QVERIFY(data.addRows("GRUPLAR", groups));
        // PARAM1 is the filter diameter, or the nominal size of a valve. For filters, PARAM2 is
        // the valve arrangement compared with the cbFiltre index in candidates: FLT-1200 is 0,
        // FLT-900M is 1 and FLT-1200B is 2.
        const auto product = [](const char *code, double param1, double param2,
                                const char *params) {
            return QVariantMap{{"KOD", code},      {"TANIM", u(code)}, {"TUR", 1},
                               {"PARAM1", param1}, {"PARAM2", param2}, {"PARAMS", params},
                               {"FIYAT", 10},      {"BIRIM", "Adet"}};
        };
        // Three single-layer filters that differ only in valve arrangement, one multi-layer
        // filter, one product for each medium, two sizes of filter valve (63, 90) and two sizes of
        // multiport valve (63, 50).
        QVERIFY(
            data.addRows("URUNLER", {product("FLT-1200", 1200, 0, "1 x 63 - 1 x 63"),
                                     product("FLT-1200B", 1200, 2, "2 x 75 - 2 x 75"),
                                     product("FLT-900M", 900, 1, "2 x 63 - 2 x 63"),
                                     product("FLT-ML", 1000, 0, "63"), product("KUM-1", 0, 0, ""),
                                     product("ANT-1", 0, 0, ""), product("ZEO-1", 0, 0, ""),
                                     product("VF-63", 63, 0, ""), product("VF-90", 90, 0, ""),
                                     product("CY-63", 63, 0, ""), product("CY-50", 50, 0, "")}));
        // Filters of 1200 mm and 900 mm fall in group 0201 and FLT-ML alone in 0202. The valves
        // are split between groups 0701 and 0702, so a size filter picks among two of each.
        QVERIFY(data.addRows("URUNGRP", {link("FLT-1200", 1), link("FLT-1200B", 1),
                                         link("FLT-900M", 1), link("FLT-ML", 2), link("KUM-1", 3),
                                         link("ANT-1", 4), link("ZEO-1", 5), link("VF-63", 6),
                                         link("VF-90", 6), link("CY-63", 7), link("CY-50", 7)}));
        // The selection keys name the group each choice draws from. FILTRE00 and FILTRE10 both
        // point at 0201 and FILTRE11 at 0202. The lines end in CRLF.
        QVERIFY(data.writeFile("secim.ini", "FILTRE00=0201\r\nFILTRE10=0201\r\nFILTRE11=0202\r\n"
                                            "KUVARS=0301\r\nANTRASIT=0302\r\nZEOLIT=0303\r\n"
                                            "VF1=0701\r\nCYVANA=0702\r\n"));
        // The catalogue stays open for every test and is closed once in cleanupTestCase.
        QVERIFY(openCatalogueOf(data));
    }
    void cleanupTestCase() { closeCatalogue(); }

    // The key follows method and media layers; the valve arrangement of the
    // filter must be the chosen valve type.
    void candidates_data()
    {
        QTest::addColumn<PoolParametersInput>("in");
        QTest::addColumn<int>("valveType");
        QTest::addColumn<QStringList>("codes");

        // With valve type 0 only FLT-1200 is offered. The other two 0201 filters carry
        // arrangements 1 and 2, and FLT-ML sits in another group.
        QTest::newRow("TSE, single layer, multiport valve fitted")
            << testPool(MethodTse) << 0 << QStringList{"FLT-1200"};
        QTest::newRow("general, single layer, separate multiport valve")
            << testPool(MethodGeneral) << 1 << QStringList{"FLT-900M"};
        QTest::newRow("general, single layer, ball valves")
            << testPool(MethodGeneral) << 2 << QStringList{"FLT-1200B"};
        // One media layer switches the key, so only the 0202 filter is offered.
        QTest::newRow("general, multi-layer")
            << testPool(MethodGeneral, 1) << 0 << QStringList{"FLT-ML"};
    }
    void candidates()
    {
        QFETCH(PoolParametersInput, in);
        QFETCH(int, valveType);
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, in);
        // The valve type is set through the list, as a user would, before the filter button is
        // pressed.
        c.chooseListItem(u"cbFiltre"_s, valveType);
        // No code is queued on the selector, so no filter is taken. The test only inspects the
        // single request the button made.
        QVERIFY(!chooseFilter(c));
        QCOMPARE(selector.requests.size(), 1);
        QTEST(selector.requests.first().codes, "codes");
        // Offering candidates shows no message box.
        QVERIFY(dialogs.log.isEmpty());
    }

    // TSE, sea water, 60 m³/h: speed 20 m/h, area 3 m²; filters of Ø 1200 mm
    // (1.131 m² each) give 3 filters and a realized speed of 17.68 m/h.
    void seaWaterFilters()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, testPool(MethodTse, 0, 1));
        // 20 m/h speed at 60 m³/h gives the 3 m² filter area below (60 / 20 = 3).
        QCOMPARE(c.box("ceFH"), 20.0);
        QCOMPARE(c.box("ceFA"), 3.0);
        QCOMPARE(c.box("ceDengeTanki"), 0.0);
        // Clears the flag so that changed() below proves chooseFilter set it.
        c.markChanged(false);
        const int builds = c.reportBuilds();
        selector.byCode.enqueue(u"FLT-1200"_s);
        // One Ø 1200 mm filter has 0.6² × π = 1.131 m². 3 / 1.131 = 2.65 is rounded up to 3
        // filters, and 60 / (3 × 1.131) = 17.68 m/h.
        QVERIFY(chooseFilter(c));

        const EquipmentSlot &f = c.equipment().at(1);
        QCOMPARE(f.quantity, 3.0);
        QCOMPARE(f.parameter, 1200.0);
        QCOMPARE(f.groupCode, u"0201"_s);
        QCOMPARE(num::formatFloat(u"#.##"_s, c.box("cefhnew")), u"17,68"_s);
        QCOMPARE(c.slotCaptions()[1],
                 u"Arial,10,clBlue,clWhite,clGray,b"_s + QChar(2) + u"3 Adet FLT-1200"_s);
        // The filter vessels count in the balance tank of the TSE method.
        const double tank = 50 * 0.075 / 4.5 + 0.052 * 50 * std::pow(10.0, -0.144 * 60 / 30) +
                            3 * std::numbers::pi * 600 * 600 * 6e-6;
        // Only the last term depends on the filter: the count 3 times the area of a 600 mm radius.
        QVERIFY(std::fabs(c.box("ceDengeTanki") - tank) < 1e-9);
        for (int section : {4, 5, 6})
            QVERIFY(c.sectionVisible(section));
        // Valve type 0 has the multiport valve fitted on the filter, so the filter valve row stays
        // hidden.
        QVERIFY(!c.isVisible(u"filterValveRow"_s));
        QVERIFY(c.changed());
        QCOMPARE(c.reportBuilds(), builds + 1);

        // The same filter again changes nothing.
        c.markChanged(false);
        // The box is zeroed so a recalculation would show: choosing the same code again must leave
        // it at 0.
        c.setBox(u"cefhnew"_s, 0);
        selector.byCode.enqueue(u"FLT-1200"_s);
        QVERIFY(!chooseFilter(c));
        QVERIFY(!c.changed());
        QCOMPARE(c.box("cefhnew"), 0.0);
        // The selector opens on the row of the filter already in slot 1.
        QCOMPARE(selector.requests.last().codes.at(selector.requests.last().currentRow),
                 u"FLT-1200"_s);
    }

    // The filter valve row by valve type, filter count, backwash box and the
    // main discharge pipe.
    void valveRow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("filters");
        QTest::addColumn<bool>("backwash");
        QTest::addColumn<double>("pipe");
        QTest::addColumn<double>("lines");
        QTest::addColumn<bool>("rowVisible");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("boxVisible");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("caption");

        const QString balls = u"Filtre Vanaları"_s;
        // With valve type 0 the row is hidden, so only the caption and the cleared slot are
        // checked.
        QTest::newRow("multiport valve fitted") << 0 << 2.0 << false << 90.0 << 1.0 << false
                                                << QString() << false << false << QString();
        // A separate multiport valve needs no pipe data. Its button is enabled and the backwash
        // box stays hidden.
        QTest::newRow("separate multiport valve, even without pipes")
            << 1 << 2.0 << false << 0.0 << 0.0 << true << u"Çokyollu Vana"_s << false << true
            << QString();
        // With one filter the pipe diameter alone is asked for. The backwash box is shown only
        // from two filters up.
        QTest::newRow("ball valves, one filter, no pipe")
            << 2 << 1.0 << false << 0.0 << 0.0 << true << balls << false << false
            << hint("Ana basma boru çapını belirlemelisiniz.");
        QTest::newRow("ball valves, one filter, pipe without lines")
            << 2 << 1.0 << false << 90.0 << 0.0 << true << balls << false << true << QString();
        // Two filters need both the diameter and the line count. Here the line count is missing,
        // so the hint names both.
        QTest::newRow("ball valves, two filters, no pipe")
            << 2 << 2.0 << false << 90.0 << 0.0 << true << balls << true << false
            << hint("Ana Basma Boru çapını ve hat sayısını belirlemelisiniz.");
        QTest::newRow("ball valves, two filters, pipe and lines")
            << 2 << 2.0 << false << 90.0 << 2.0 << true << balls << true << true << QString();
        // Ticking the backwash box enables the button even without pipe data.
        QTest::newRow("ball valves, two filters, backwashed on their own")
            << 2 << 2.0 << true << 0.0 << 0.0 << true << balls << true << true << QString();
    }
    void valveRow()
    {
        QFETCH(int, type);
        QFETCH(double, filters);
        QFETCH(bool, enabled);
        FakeDialogs dialogs;
        CalculationState c;
        start(c, testPool(MethodGeneral));
        c.setList(u"cbFiltre"_s, type);
        QFETCH(bool, backwash);
        c.setList(u"cbvf1"_s, backwash ? 1 : 0);
        QFETCH(double, pipe);
        QFETCH(double, lines);
        c.setBox(u"ceBoru3"_s, pipe);
        c.setBox(u"ceHat3"_s, lines);
        // Slot 1 gets the ball-valve filter in the row's quantity. Slot 84 is given valves that
        // filterChosen must either keep or clear.
        place(c, 1, u"FLT-1200B"_s, filters, 1200);
        c.setSlotButtonEnabled(84, false); // as ball valves without a pipe left it
        place(c, 84, u"VF-63"_s, 5);
        c.setBox(u"cevf1"_s, 5);

        // filterChosen recomputes the row from the list, box, pipe and filter count set above.
        c.filterChosen();
        QTEST(c.isVisible(u"filterValveRow"_s), "rowVisible");
        // A hidden row has no button or box to check.
        if (type != 0) {
            QTEST(c.captions().value(u"btnVF1"_s), "button");
            QTEST(c.isVisible(u"cbvf1"_s), "boxVisible");
            QCOMPARE(c.slotButtonEnabled()[84], enabled);
        }
        QTEST(c.slotCaptions()[84], "caption");
        // The placed valves survive only where the button ends up enabled, and never with valve
        // type 0. The quantity box is cleared in every case.
        QCOMPARE(c.slotChosen(84), enabled && type != 0);
        QCOMPARE(c.box("cevf1"), 0.0);
        for (int section : {4, 5, 6})
            QVERIFY(c.sectionVisible(section));
    }

    // A filter the catalogue no longer has is dropped with what hangs on it.
    void filterGoneFromCatalogue()
    {
        CalculationState c;
        start(c, testPool(MethodGeneral));
        // GONE has no catalogue row, so filterChosen drops it, and with it the quartz in slot 11
        // and section 4.
        place(c, 1, u"GONE"_s, 2, 1200);
        place(c, 11, u"KUM-1"_s, 100);
        c.filterChosen();
        QVERIFY(!c.slotChosen(1));
        QVERIFY(!c.slotChosen(11));
        QVERIFY(!c.sectionVisible(4));
    }

    // Ticking "Bağımsız ters yıkamalı olsun" clears the valves and enables
    // the button without a pipe; unticking takes the button away again.
    void backwashBox()
    {
        CalculationState c;
        start(c, testPool(MethodGeneral));
        c.setBox(u"ceBoru3"_s, 0); // no main discharge pipe yet
        c.setBox(u"ceHat3"_s, 0);
        c.setList(u"cbFiltre"_s, 2);
        place(c, 1, u"FLT-1200B"_s, 2, 1200);
        c.filterChosen();
        // Ball valves on two filters with no pipe data leave the valve button disabled.
        QVERIFY(!c.slotButtonEnabled()[84]);

        // Ticking returns true as a change: it clears the hint caption and enables the button.
        QVERIFY(c.chooseListItem(u"cbvf1"_s, 1));
        QVERIFY(c.slotButtonEnabled()[84]);
        QCOMPARE(c.slotCaptions()[84], QString());
        place(c, 84, u"VF-63"_s, 10);
        c.setBox(u"cevf1"_s, 10);

        const int builds = c.reportBuilds();
        // Unticking clears the valves and their box and disables the button again. It also puts
        // the two-item hint back and rebuilds the report exactly once.
        QVERIFY(c.chooseListItem(u"cbvf1"_s, 0));
        QVERIFY(!c.slotChosen(84));
        QCOMPARE(c.box("cevf1"), 0.0);
        QVERIFY(!c.slotButtonEnabled()[84]);
        QCOMPARE(c.slotCaptions()[84],
                 hint("Ana Basma Boru çapını ve hat sayısını belirlemelisiniz."));
        QCOMPARE(c.reportBuilds(), builds + 1);

        // While a file loads the box is taken as it is.
        place(c, 84, u"VF-63"_s, 10);
        // With loading set, changing the box does not clear the valves placed before it.
        c.setLoading(true);
        c.chooseListItem(u"cbvf1"_s, 1);
        c.setLoading(false);
        QVERIFY(c.slotChosen(84));
    }

    void valveSizing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<double>("filters");
        QTest::addColumn<bool>("backwash");
        QTest::addColumn<double>("flow");
        QTest::addColumn<double>("pipe");
        QTest::addColumn<double>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("quantity");

        const QString noFilter = u"Filtre seçmeden bu işlemi yapamazsınız."_s;
        // Both error cases give the same message, so a filter missing from the catalogue counts as
        // no filter at all.
        QTest::newRow("no filter") << 2 << QString() << 0.0 << false << 50.0 << 90.0 << 1.0
                                   << noFilter << QString() << 0.0 << 0.0;
        QTest::newRow("filter gone from the catalogue")
            << 2 << u"GONE"_s << 2.0 << false << 50.0 << 90.0 << 1.0 << noFilter << QString() << 0.0
            << 0.0;
        QTest::newRow("no filter count")
            << 2 << u"FLT-1200B"_s << 0.0 << false << 50.0 << 90.0 << 1.0
            << u"Filtre sayısı girilmeden bu işlemi yapamazsınız."_s << QString() << 0.0 << 0.0;
        // The separate multiport valve is sized from the filter's inlets. 3 filters of FLT-900M
        // give 6 valves of 63, drawn from the CYVANA key.
        QTest::newRow("separate multiport valve: inlets of the filters")
            << 1 << u"FLT-900M"_s << 3.0 << false << 50.0 << 0.0 << 0.0 << QString() << u"CYVANA"_s
            << 63.0 << 6.0;
        // Ball valves come 5 per filter: 2 filters give 10 and 3 give 15. When backwashed on their
        // own, the diameter comes from the flow and is raised to the next pipe size.
        QTest::newRow("two filters backwashed on their own, 50 m³/h: 59.5 → 63")
            << 2 << u"FLT-1200B"_s << 2.0 << true << 50.0 << 0.0 << 0.0 << QString() << u"VF1"_s
            << 63.0 << 10.0;
        QTest::newRow("three filters backwashed on their own, 400 m³/h: 137.3 → 140")
            << 2 << u"FLT-1200B"_s << 3.0 << true << 400.0 << 0.0 << 0.0 << QString() << u"VF1"_s
            << 140.0 << 15.0;
        QTest::newRow("backwash of 2000 m³/h on two filters: 376 → 400")
            << 2 << u"FLT-1200B"_s << 2.0 << true << 2000.0 << 0.0 << 0.0 << QString() << u"VF1"_s
            << 400.0 << 10.0;
        // Beyond the largest pipe size the diameter is 0, yet the key and quantity are still set.
        QTest::newRow("backwash beyond the largest pipe")
            << 2 << u"FLT-1200B"_s << 2.0 << true << 2300.0 << 0.0 << 0.0 << QString() << u"VF1"_s
            << 0.0 << 10.0;
        // Without independent backwash the valves take the main discharge pipe diameter, here 90.
        QTest::newRow("two filters on the main discharge pipe")
            << 2 << u"FLT-1200B"_s << 2.0 << false << 50.0 << 90.0 << 2.0 << QString() << u"VF1"_s
            << 90.0 << 10.0;
        // A single filter takes the pipe diameter even with the backwash box ticked.
        QTest::newRow("one filter on the main discharge pipe")
            << 2 << u"FLT-1200B"_s << 1.0 << true << 50.0 << 110.0 << 3.0 << QString() << u"VF1"_s
            << 110.0 << 5.0;
    }
    void valveSizing()
    {
        QFETCH(int, type);
        QFETCH(QString, filter);
        QFETCH(double, filters);
        QFETCH(bool, backwash);
        QFETCH(double, flow);
        QFETCH(double, pipe);
        QFETCH(double, lines);
        CalculationState c;
        startCalculation(c, data.path(), testPool(MethodGeneral));
        c.setList(u"cbFiltre"_s, type);
        c.setList(u"cbvf1"_s, backwash ? 1 : 0);
        c.setBox(u"ceDEBI"_s, flow);
        c.setBox(u"ceBoru3"_s, pipe);
        c.setBox(u"ceHat3"_s, lines);
        place(c, 1, filter, filters, 1200);
        // Sizing only computes. The valve slot and boxes are left for chooseFilterValves to fill.
        const FilterValveSizing size = sizeFilterValves(c);
        QTEST(size.message, "message");
        QTEST(size.key, "key");
        QTEST(size.diameter, "diameter");
        QTEST(size.quantity, "quantity");

        // The button gives the same message.
        if (!size.message.isEmpty()) {
            FakeDialogs dialogs;
            FakeSelector selector;
            // On a sizing error the button shows exactly that one message and opens no selector.
            QVERIFY(!chooseFilterValves(c));
            QCOMPARE(dialogs.allTexts(), QStringList{size.message});
            QVERIFY(selector.requests.isEmpty());
        }
    }

    // The valves are chosen among those of exactly the sized diameter; the
    // box and the slot take the sized quantity.
    void choosingFilterValves_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<double>("quantity");

        QTest::newRow("ball valves")
            << 2 << u"FLT-1200B"_s << u"Filtre Vanaları"_s << QStringList{"VF-63"} << 10.0;
        QTest::newRow("separate multiport valve")
            << 1 << u"FLT-900M"_s << u"Çokyollu Vana"_s << QStringList{"CY-63"} << 4.0;
    }
    void choosingFilterValves()
    {
        QFETCH(int, type);
        QFETCH(QString, filter);
        QFETCH(QStringList, codes);
        QFETCH(double, quantity);
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        // A 50 m³/h pump with the backwash box ticked sizes ball valves at 63, so VF-90 is not
        // offered.
        start(c, testPool(MethodGeneral), 50);
        c.setList(u"cbFiltre"_s, type);
        c.setList(u"cbvf1"_s, 1);
        place(c, 1, filter, 2, 1200);
        c.filterChosen();
        // Clears the flag and records the build count, so the checks below count only the valve
        // choice.
        c.markChanged(false);
        const int builds = c.reportBuilds();
        selector.byCode.enqueue(codes.first());
        QVERIFY(chooseFilterValves(c));
        QCOMPARE(selector.requests.size(), 1);
        QTEST(selector.requests.first().caption, "title");
        // Only valves of exactly the sized diameter are offered. Ball valves draw from VF1 and the
        // multiport from CYVANA.
        QCOMPARE(selector.requests.first().codes, codes);
        QCOMPARE(c.equipment().at(84).productCode, codes.first());
        // The multiport gives 2 inlets × 2 filters = 4, and the ball valves give 5 × 2 = 10.
        QCOMPARE(c.equipment().at(84).quantity, quantity);
        QCOMPARE(c.box("cevf1"), quantity);
        QVERIFY(c.slotCaptions()[84].endsWith(codes.first()));
        QVERIFY(c.changed());
        QCOMPARE(c.reportBuilds(), builds + 1);

        selector.byCode.enqueue(codes.first());
        // The same valves again are no change: false is returned and no report is built.
        QVERIFY(!chooseFilterValves(c));
        QCOMPARE(c.reportBuilds(), builds + 1);
    }

    // A new valve type clears the filter with its valves and media.
    void valveTypeChange()
    {
        CalculationState c;
        start(c, testPool(MethodGeneral));
        place(c, 1, u"FLT-1200"_s, 3, 1200);
        c.filterChosen();
        for (int slot : {11, 12, 13, 14, 15})
            place(c, slot, u"KUM-1"_s, 100);
        // Quartz is spread over three tabs, the third one current. The valve type change must
        // reset this strip.
        c.setTabStrip(u"kuvars"_s, CalculationState::TabStrip{2, 3});
        c.setBox(u"cefhnew"_s, 17.68);
        const int builds = c.reportBuilds();

        // Index 2 differs from the fitted multiport type of FLT-1200, so the filter and everything
        // depending on it is cleared.
        QVERIFY(c.chooseListItem(u"cbFiltre"_s, 2));
        for (int slot : {1, 11, 12, 13, 14, 15, 84})
            QVERIFY(!c.slotChosen(slot));
        for (int section : {4, 5, 6})
            QVERIFY(!c.sectionVisible(section));
        // Section 3 stays, while the sections that follow the filter close.
        QVERIFY(c.sectionVisible(3));
        QCOMPARE(c.tabs().value(u"kuvars"_s).current, 0);
        QCOMPARE(c.tabs().value(u"kuvars"_s).visibleCount, 1);
        QVERIFY(!c.isVisible(u"filterValveRow"_s));
        QCOMPARE(c.slotCaptions()[84], QString());
        QCOMPARE(c.box("cefhnew"), 0.0);
        QCOMPARE(c.reportBuilds(), builds + 1);
    }

    void media_data()
    {
        QTest::addColumn<int>("medium");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("quartzTabs");

        // Each quartz tab has its own slot and box, 11 to 13. Choosing on the last visible tab
        // opens one more, up to 3.
        QTest::newRow("quartz sand, tab 1") << int(QuartzSand) << 0 << u"KUM-1"_s << 11
                                            << u"ceKuvars1"_s << u"Kuvars Kumu seçiniz"_s << 2;
        QTest::newRow("quartz sand, tab 2") << int(QuartzSand) << 1 << u"KUM-1"_s << 12
                                            << u"ceKuvars2"_s << u"Kuvars Kumu seçiniz"_s << 3;
        QTest::newRow("quartz sand, tab 3") << int(QuartzSand) << 2 << u"KUM-1"_s << 13
                                            << u"ceKuvars3"_s << u"Kuvars Kumu seçiniz"_s << 3;
        // Anthracite and zeolite use one tab each, so the visible count stays 1.
        QTest::newRow("anthracite") << int(Anthracite) << 0 << u"ANT-1"_s << 14 << u"ceAntrasit"_s
                                    << u"Antrasit seçiniz"_s << 1;
        QTest::newRow("zeolite") << int(Zeolite) << 0 << u"ZEO-1"_s << 15 << u"ceZeolit"_s
                                 << u"Zeolit seçiniz"_s << 1;
    }
    void media()
    {
        QFETCH(int, medium);
        QFETCH(int, tab);
        QFETCH(QString, code);
        QFETCH(int, slot);
        QFETCH(QString, box);
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, testPool(MethodGeneral));
        place(c, 1, u"FLT-1200"_s, 3, 1200);
        c.filterChosen();
        // The current tab is the last visible one, so a choice there may open the next.
        c.setTabStrip(u"kuvars"_s, CalculationState::TabStrip{tab, tab + 1});
        const int builds = c.reportBuilds();
        selector.byCode.enqueue(code);
        // The medium is chosen with quantity 1 into the slot of the current tab.
        QVERIFY(chooseFilterMedium(c, FilterMedium(medium)));
        QTEST(selector.requests.first().caption, "title");
        QCOMPARE(selector.requests.first().codes, QStringList{code});
        QCOMPARE(c.equipment().at(slot).productCode, code);
        QCOMPARE(c.equipment().at(slot).quantity, 1.0);
        QCOMPARE(c.box(box), 1.0);
        QTEST(c.tabs().value(u"kuvars"_s).visibleCount, "quartzTabs");
        QCOMPARE(c.reportBuilds(), builds + 1);

        // Quantities in kg keep their decimals.
        QVERIFY(c.editBox(box, 62.5));
        QCOMPARE(c.equipment().at(slot).quantity, 62.5);
    }
};

// A QCoreApplication is enough because the fake dialogs and selector stand in for any window. The
// moc include below is needed because TestFilters is a Q_OBJECT defined in this file.
QTEST_GUILESS_MAIN(TestFilters)
#include "test_filters.moc"
