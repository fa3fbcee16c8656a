// Pipe sizing: standard diameters and line counts, the rows of every pool
// sized from the pumped flow, the exit handlers of the pipe boxes, prices
// from the pipe price table, drains, vertical overflow drains and the
// valves that sit on the pipes.
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/pipes.h"
#include "poolfixture.h"
#include "support/testdatafolder.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace pool;
using namespace poolfixture;

namespace
{

// Pools of the tables: "main" a 10 x 5 x 1.5 m pool with an overflow
// channel (general method, 6 h), "skimmer" the same with skimmers, "three" the
// same with a 3 x 2 x 0.5 m child pool (2 h) and a 2 x 2 x 1 m massage pool
// (1 h): flows 12.5, 1.5 and 4 m³/h.
PoolParametersInput makePool(const QString &kind)
{
    PoolParametersInput in;
    in.mainPool = rectangle(10, 5, 1.5);
    if (kind == u"skimmer"_s)
        in.overflowSystem = 1;
    if (kind == u"three"_s) {
        in.childPool = rectangle(3, 2, 0.5);
        in.hasChildPool = true;
        in.massagePool = rectangle(2, 2, 1);
        in.hasMassagePool = true;
    }
    if (kind == u"tse"_s)
        in.calcMethod = MethodTse;
    return in;
}

void start(CalculationState &c, const QString &kind, double pumped)
{
    startCalculation(c, QString(), makePool(kind));
    c.applyPumpedFlow(pumped);
}

void choose(CalculationState &c, int slot)
{
    EquipmentSlot s = c.equipment().at(slot);
    s.productCode = u"P%1"_s.arg(slot);
    s.quantity = 1;
    c.storeSlot(s);
}

using Boxes = QList<QPair<QString, double>>;

} // namespace

class TestPipes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void diameter_data()
    {
        QTest::addColumn<double>("flow");
        QTest::addColumn<double>("lines");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("diameter");
        QTest::newRow("30 m³/h at 2.5 m/s: 65.1") << 30.0 << 1.0 << 2.5 << 75;
        QTest::newRow("600 m³/h at 1.5 m/s: 376") << 600.0 << 1.0 << 1.5 << 400;
        QTest::newRow("700 m³/h in one line: 406.1") << 700.0 << 1.0 << 1.5 << 0;
        QTest::newRow("700 m³/h in two lines: 287.2") << 700.0 << 2.0 << 1.5 << 315;
        QTest::newRow("no flow") << 0.0 << 1.0 << 1.5 << 50;
        QTest::newRow("velocity 0") << 500.0 << 1.0 << 0.0 << 50;
        QTest::newRow("velocity near 0") << 500.0 << 1.0 << 1e-7 << 50;
        QTest::newRow("negative velocity") << 500.0 << 1.0 << -1.5 << 50;
    }
    void diameter()
    {
        QFETCH(double, flow);
        QFETCH(double, lines);
        QFETCH(double, velocity);
        QFETCH(int, diameter);
        QCOMPARE(pipeDiameter(flow, lines, velocity), diameter);
    }

    // The minimum is the first line count that fits, found without counting
    // up one by one; the row's own count is used only above the minimum.
    void rowSize_data()
    {
        QTest::addColumn<double>("flow");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("lines");
        QTest::addColumn<int>("diameter");
        QTest::addColumn<double>("minimum");
        QTest::newRow("no flow") << 0.0 << 1.5 << 3.0 << 0 << 0.0;
        QTest::newRow("one line") << 30.0 << 2.5 << 0.0 << 75 << 1.0;
        QTest::newRow("user count 3 above minimum 1") << 30.0 << 2.5 << 3.0 << 50 << 1.0;
        QTest::newRow("two lines needed") << 700.0 << 1.5 << 0.0 << 315 << 2.0;
        QTest::newRow("user count 1 below minimum 2") << 700.0 << 1.5 << 1.0 << 315 << 2.0;
        QTest::newRow("user count 3 above minimum 2") << 700.0 << 1.5 << 3.0 << 250 << 2.0;
        QTest::newRow("huge flow") << 1e12 << 1.5 << 0.0 << -1 << -1.0;
        QTest::newRow("huge flow, slow") << 3e15 << 0.01 << 0.0 << -1 << -1.0;
    }
    void rowSize()
    {
        QFETCH(double, flow);
        QFETCH(double, velocity);
        QFETCH(double, lines);
        QFETCH(int, diameter);
        QFETCH(double, minimum);
        const PipeRowSize s = sizePipeRow(flow, velocity, lines);
        if (minimum >= 0) {
            QCOMPARE(s.diameter, diameter);
            QCOMPARE(s.minimumLines, minimum);
        } else {
            // The minimum is exactly the first count that fits.
            QVERIFY(s.diameter > 0);
            QVERIFY(pipeDiameter(flow, s.minimumLines, velocity) != 0);
            QCOMPARE(pipeDiameter(flow, s.minimumLines - 1, velocity), 0);
        }
    }

    // Pools sized from a pumped flow: diameters, line counts, minimums, flows
    // and what follows them (drain counts, vertical overflow drains).
    void pools_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("pumped");
        QTest::addColumn<Boxes>("expected");
        QTest::newRow("30 m³/h") << "main" << 30.0
                                 << Boxes{{"ceDebi1", 30},   {"ceBoru1", 90}, {"ceHat1", 1},
                                          {"ceMinHat1", 1},  {"ceDebi2", 15}, {"ceBoru2", 63},
                                          {"ceBoru3", 75},   {"ceDebi4", 30}, {"ceBoru4", 110},
                                          {"ceHat4", 1},     {"ceDipSuz", 1}, {"ceDTDipSuz", 1},
                                          {"ceTAMiktar", 4}, {"cecBoru2", 0}, {"cecDebi2", 0},
                                          {"cemBoru3", 0},   {"cecHat2", 0},  {"cecdipsuz", 0}};
        QTest::newRow("700 m³/h: two lines")
            << "main" << 700.0
            << Boxes{{"ceBoru1", 315},  {"ceHat1", 2},    {"ceMinHat1", 2}, {"ceBoru2", 315},
                     {"ceHat2", 1},     {"ceBoru3", 315}, {"ceHat3", 1},    {"ceBoru4", 355},
                     {"ceHat4", 2},     {"ceMinHat4", 2}, {"ceDipSuz", 1},  {"ceDTDipSuz", 2},
                     {"ceTAMiktar", 78}};
        QTest::newRow("child and massage pools")
            << "three" << 180.0
            << Boxes{{"ceDebi2", 62.5}, {"ceBoru2", 125},  {"cecDebi2", 7.5}, {"cecBoru2", 50},
                     {"cecHat2", 1},    {"cecminhat2", 1}, {"cecBoru3", 50},  {"cemBoru2", 75},
                     {"cemDebi3", 40},  {"cemBoru3", 90},  {"cecdipsuz", 1},  {"cemdipsuz", 1}};
        QTest::newRow("skimmers: no overflow main")
            << "skimmer" << 30.0
            << Boxes{{"ceBoru1", 90},  {"ceDebi4", 0},    {"ceBoru4", 0},   {"ceHat4", 0},
                     {"ceMinHat4", 0}, {"ceTAMiktar", 0}, {"ceDTDipSuz", 1}};
        QTest::newRow("no pump") << "main" << 0.0
                                 << Boxes{{"ceBoru1", 0}, {"ceHat1", 0},   {"ceMinHat1", 0},
                                          {"ceDebi3", 0}, {"ceDipSuz", 0}, {"ceTAMiktar", 0}};
    }
    void pools()
    {
        QFETCH(QString, kind);
        QFETCH(double, pumped);
        QFETCH(Boxes, expected);
        CalculationState c;
        start(c, kind, pumped);
        for (const auto &[name, value] : expected) {
            QVERIFY2(c.hasBox(name), qPrintable(name));
            if (std::fabs(c.box(name) - value) > 1e-9)
                QFAIL(qPrintable(u"%1: %2, expected %3"_s
                                     .arg(name)
                                     .arg(c.box(name), 0, 'g', 17)
                                     .arg(value)));
        }
        QCOMPARE(c.equipment().at(7).quantity, c.box("ceDipSuz"));
        QCOMPARE(c.equipment().at(10).quantity, c.box("ceDTDipSuz"));
    }

    // Leaving a share, velocity or line box resizes the row its name names;
    // shares of rows 1 and 4 go together.
    void exitHandlers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("value");
        QTest::addColumn<Boxes>("expected");
        // Row 4 at 560 m³/h needs two lines of 315; row 1 gets the share and
        // is sized with it: 560 m³/h in its two lines, Ø 280.
        QTest::newRow("ceOran4 to 80")
            << "main"
            << "ceOran4" << 80.0
            << Boxes{{"ceOran1", 80},  {"ceDebi4", 560}, {"ceBoru4", 315}, {"ceHat4", 2},
                     {"ceDebi1", 560}, {"ceBoru1", 280}, {"ceHat1", 2}};
        // Row 1 at 560 m³/h with its two lines: Ø 280; row 4 follows its share.
        QTest::newRow("ceOran1 to 80")
            << "main"
            << "ceOran1" << 80.0 << Boxes{{"ceOran4", 80}, {"ceBoru1", 280}, {"ceMinHat1", 1},
                                          {"ceHat1", 2},   {"ceBoru4", 315}, {"ceDebi4", 560},
                                          {"ceHat4", 2}};
        QTest::newRow("three lines")
            << "main"
            << "ceHat3" << 3.0 << Boxes{{"ceHat3", 3}, {"ceMinHat3", 1}, {"ceBoru3", 200}};
        QTest::newRow("zero lines become the minimum")
            << "main"
            << "ceHat1" << 0.0 << Boxes{{"ceHat1", 2}, {"ceBoru1", 315}};
        QTest::newRow("half lines are whole lines")
            << "main"
            << "ceHat3" << 2.6 << Boxes{{"ceHat3", 3}, {"ceBoru3", 200}};
        QTest::newRow("velocity of the main discharge")
            << "main"
            << "cehiz3" << 1.0 << Boxes{{"ceBoru3", 355}, {"ceMinHat3", 2}, {"ceHat3", 2}};
        QTest::newRow("velocity 0")
            << "main"
            << "cehiz1" << 0.0 << Boxes{{"ceBoru1", 50}, {"ceMinHat1", 1}, {"ceHat1", 2}};
        // Child box (third character "c"): only the child row moves.
        QTest::newRow("child lines")
            << "three"
            << "cecHat3" << 4.0
            << Boxes{{"cecHat3", 4}, {"cecBoru3", 63}, {"cecminhat3", 1}, {"cemBoru3", 200}};
        QTest::newRow("massage share")
            << "three"
            << "cemOran2" << 100.0
            << Boxes{{"cemDebi2", 280}, {"cemBoru2", 280}, {"cecBoru2", 125}, {"ceBoru2", 355}};
    }
    void exitHandlers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, box);
        QFETCH(double, value);
        QFETCH(Boxes, expected);
        CalculationState c;
        start(c, kind, kind == u"three"_s ? 1260 : 700);
        QVERIFY(c.editBox(box, value));
        for (const auto &[name, v] : expected)
            QVERIFY2(std::fabs(c.box(name) - v) < 1e-9,
                     qPrintable(
                         u"%1: %2, expected %3"_s.arg(name).arg(c.box(name)).arg(v)));
        QVERIFY(c.changed());
    }

    // Shares and velocities are results in the TSE method.
    void tseMarks()
    {
        CalculationState c;
        start(c, "tse", 30);
        for (const char *name : {"ceOran1", "cehiz3", "cecoran3", "cemhiz2"}) {
            QVERIFY(c.boxReadOnly(u(name)));
            QVERIFY(!c.editBox(u(name), 10));
        }
        QVERIFY(!c.boxReadOnly("ceHat1"));
        QVERIFY(!c.boxReadOnly("ceUz1"));
        CalculationState g;
        start(g, "main", 30);
        QVERIFY(!g.boxReadOnly("ceOran1"));
        QVERIFY(g.editBox("cehiz3", 2));
    }

    // Prices come from the pipe price table when a diameter changes; a zero
    // or missing price keeps what the user typed, and a user price stays
    // while the diameter stays.
    void pricesFromTable()
    {
        TestDataFolder data;
        QVERIFY(data.addRows("BORU", {{{"CAP", 90}, {"INC", 3.0}, {"FIYAT", 4.5}},
                                      {{"CAP", 63}, {"INC", 2.0}, {"FIYAT", 0.0}},
                                      {{"CAP", 110}, {"INC", 4.0}, {"FIYAT", 7.25}}}));
        QVERIFY(openCatalogueOf(data));
        CalculationState c;
        startCalculation(c, QString(), makePool("main"));
        c.setBox("ceBoruFiyat2", 2);
        c.setBox("ceBoruFiyat3", 3);
        c.markChanged(false);
        c.applyPumpedFlow(30);
        QCOMPARE(c.box("ceBoruFiyat1"), 4.5);  // Ø 90
        QCOMPARE(c.box("ceBoruFiyat2"), 2.0);  // Ø 63 has price 0
        QCOMPARE(c.box("ceBoruFiyat3"), 3.0);  // Ø 75 is not in the table
        QCOMPARE(c.box("ceBoruFiyat4"), 7.25); // Ø 110
        QVERIFY(c.changed());

        QVERIFY(c.editBox("ceBoruFiyat1", 5));
        QVERIFY(c.editBox("ceHat1", 2)); // Ø 63, priced 0 in the table
        QCOMPARE(c.box("ceBoru1"), 63.0);
        QCOMPARE(c.box("ceBoruFiyat1"), 5.0);
        QVERIFY(c.editBox("ceHat1", 1)); // back to Ø 90
        QCOMPARE(c.box("ceBoruFiyat1"), 4.5);
        QVERIFY(c.editBox("ceBoruFiyat1", 6));
        QVERIFY(c.editBox("cehiz1", 1.6)); // still Ø 90
        QCOMPARE(c.box("ceBoru1"), 90.0);
        QCOMPARE(c.box("ceBoruFiyat1"), 6.0);
        closeCatalogue();
    }

    // Vertical overflow drains: ⌈lines × ((D / 2)² / r²) × 1.5⌉.
    void verticalDrains_data()
    {
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("lines");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("count");
        QTest::newRow("Ø 160, 2 lines, Ø 70") << 160.0 << 2.0 << 0 << 16.0;
        QTest::newRow("Ø 160, 2 lines, Ø 100") << 160.0 << 2.0 << 1 << 8.0;
        QTest::newRow("Ø 70, 1 line, Ø 70: exactly 1.5") << 70.0 << 1.0 << 0 << 2.0;
        QTest::newRow("Ø 200, 2 lines, Ø 100: exactly 12") << 200.0 << 2.0 << 1 << 12.0;
        QTest::newRow("no row 4") << 0.0 << 0.0 << 1 << 0.0;
    }
    void verticalDrains()
    {
        QFETCH(double, diameter);
        QFETCH(double, lines);
        QFETCH(int, size);
        QFETCH(double, count);
        CalculationState c;
        startCalculation(c, QString(), makePool("main"));
        c.setBox("ceBoru4", diameter);
        c.setBox("ceHat4", lines);
        c.setBox("ceTAMiktar", 99);
        c.setList("cbTAGider", size);
        computeVerticalDrains(c);
        QCOMPARE(c.box("ceTAMiktar"), count);
        // Choosing the other drain size recounts.
        QVERIFY(c.chooseListItem("cbTAGider", 1 - size));
        c.chooseListItem("cbTAGider", size);
        QCOMPARE(c.box("ceTAMiktar"), count);
    }

    // Drain buttons name the suction pipe's diameter and are enabled only
    // with one; a new diameter clears drains and valves chosen for the old
    // one, a new line count only recounts the valves.
    void drainsAndValves()
    {
        CalculationState c;
        start(c, "three", 180);
        QCOMPARE(c.captions().value("drain7"), u"HAVUZ DİP SÜZGECİ (125 mm)"_s);
        QCOMPARE(c.captions().value("drain8"), u"ÇOCUK H.DİP SÜZGECİ (50 mm)"_s);
        QCOMPARE(c.captions().value("drain9"), u"MASAJ H.DİP SÜZGECİ (75 mm)"_s);
        QCOMPARE(c.captions().value("drain10"), u"DEN.TANKI DİP SÜZGECİ (225 mm)"_s);
        for (int s : {7, 8, 9, 10, 73, 74, 75, 81, 83, 88, 89, 90, 92, 93, 94})
            QVERIFY2(c.slotButtonEnabled()[size_t(s)], qPrintable(QString::number(s)));
        for (int s : {7, 8, 73, 74, 88})
            choose(c, s);

        // Two child discharge lines are still Ø 50: the valve stays, counted twice.
        QVERIFY(c.editBox("cecHat3", 2));
        QCOMPARE(c.box("cecBoru3"), 50.0);
        QVERIFY(c.slotChosen(88));
        QCOMPARE(c.box("cevhc1"), 2.0);
        QCOMPARE(c.equipment().at(88).quantity, 2.0);

        // Two main suction lines are Ø 90: the drain and the valves chosen
        // for Ø 125 go, the rest stays.
        QVERIFY(c.editBox("ceHat2", 2));
        QCOMPARE(c.box("ceBoru2"), 90.0);
        QCOMPARE(c.captions().value("drain7"), u"HAVUZ DİP SÜZGECİ (90 mm)"_s);
        QVERIFY(!c.slotChosen(7));
        QVERIFY(!c.slotChosen(74));
        QVERIFY(c.slotChosen(8));
        QVERIFY(c.slotChosen(73));
        QVERIFY(c.slotButtonEnabled()[74]);

        // No pump, no pipes: plain captions, disabled buttons with hints.
        c.applyPumpedFlow(0);
        QCOMPARE(c.captions().value("drain7"), u"HAVUZ DİP SÜZGECİ"_s);
        QCOMPARE(c.captions().value("drain8"), u"ÇOCUK HAVUZU DİP SÜZGECİ"_s);
        QCOMPARE(c.captions().value("drain9"), u"MASAJ HAVUZU DİP SÜZGECİ"_s);
        QCOMPARE(c.captions().value("drain10"), u"DEN.TANKI DİP SÜZGECİ"_s);
        for (int s : {7, 8, 9, 10, 73, 88})
            QVERIFY2(!c.slotButtonEnabled()[size_t(s)], qPrintable(QString::number(s)));
        for (int s : {8, 73, 88})
            QVERIFY2(!c.slotChosen(s), qPrintable(QString::number(s)));
        QVERIFY(c.slotCaptions()[73].endsWith(
            u"Sirkülasyon pompasını seçin; Ana Basma Boru çapı ve hat sayısını belirleyin."_s));
        QCOMPARE(c.box("ceDipSuz"), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestPipes)
#include "test_pipes.moc"
