// The circulation pump section: the key by flow, the checks before the
// selection, the choice with its cascade, the valve rules and spare pumps.
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/pumps.h"
#include "poolcalc/selection.h"
#include "poolfixture.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace pool;
using namespace poolfixture;

namespace
{

// A public pool of 300 m³ in the general method: 6 h, 50 m³/h.
PoolParametersInput publicPool(int method = MethodGeneral,
                               PoolGeometry main = otherShape(50, 300, 30))
{
    // poolTypeIndex is 2 for the general method and 1 for any other.
    PoolParametersInput in;
    in.calcMethod = method;
    in.poolTypeIndex = method == MethodGeneral ? 2 : 1;
    in.mainPool = main;
    return in;
}

QString valveHint(const char *text)
{
    // A hint caption: the red style text, the QChar(2) separator, then the message. This is the
    // same layout as the blue product captions checked later.
    return u"Arial,9,clRed,clWhite,,b"_s + QChar(2) + u(text);
}

} // namespace

// Lets PoolParametersInput be a data column in refusals.
Q_DECLARE_METATYPE(PoolParametersInput)

class TestPumps : public QObject
{
    Q_OBJECT

    TestDataFolder data;

    // A calculation on the test catalogue with head `head` and total flow
    // `flow` typed by the user.
    void startPool(CalculationState &c, double head, double flow,
                   const PoolParametersInput &in = publicPool())
    {
        // The head goes into cePB and the typed total flow into ceilkdebi, both through editBox.
        startCalculation(c, data.path(), in);
        c.editBox(u"cePB"_s, head);
        c.editBox(u"ceilkdebi"_s, flow);
    }

private Q_SLOTS:
    // Builds the test catalogue before any test runs: three groups, four pumps with head and flow
    // curves, a valve, their group links, and a secim.ini that sends POMPA to 0101 and POMPABUYUK
    // to 0102. The catalogue is opened only after every row and the file are written, and it is
    // closed in cleanupTestCase.
    void initTestCase()
    {
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QVERIFY(data.isValid());
        QVERIFY(data.addRows("GRUPLAR", {group(1, "0101", "Pompalar"), group(2, "0102", "Büyük"),
                                         group(3, "0701", "Vana")}));
        // Every pump row has FIYATENG at twice FIYAT, which the export-price check relies on:
        // PMP-B at 310 becomes 620.
        const auto pump = [](const char *code, const char *name, const char *curve, double price) {
            return QVariantMap{{"KOD", code},    {"TANIM", u(name)},      {"TUR", 1},
                               {"PARAM1", 2.5},  {"PARAM2", 2},           {"PARAMS", curve},
                               {"FIYAT", price}, {"FIYATENG", 2 * price}, {"BIRIM", "Adet"},
                               {"KDV", 18}};
        };
        QVERIFY(data.addRows(
            "URUNLER", {pump("PMP-A", "Pompa A", "6|8|12\r\n20|15|5", 100),
                        pump("PMP-B", "Pompa B", "6|8|12\r\n30|25|20", 310),
                        pump("PMP-BIG", "Pompa Büyük", "20\r\n100", 900),
                        pump("PMP-LOW", "Pompa Alçak", "5|10\r\n40|30", 50),
                        {{"KOD", "VLV-63"}, {"TANIM", "Vana 63"}, {"TUR", 1}, {"PARAM1", 63}}}));
        // PMP-BIG is linked only to group 2 (0102). The other pumps go to group 1 (0101) and the
        // valve to group 3.
        QVERIFY(data.addRows("URUNGRP", {link("PMP-A", 1), link("PMP-B", 1), link("PMP-LOW", 1),
                                         link("PMP-BIG", 2), link("VLV-63", 3)}));
        QVERIFY(data.writeFile("secim.ini", "POMPA=0101\r\nPOMPABUYUK=0102\r\n"));
        QVERIFY(openCatalogueOf(data));
    }
    void cleanupTestCase() { closeCatalogue(); }

    // The key follows the total flow; the head keeps out pumps that cannot
    // lift the water that high.
    void candidatesByFlowAndHead_data()
    {
        QTest::addColumn<double>("head");
        QTest::addColumn<double>("flow");
        QTest::addColumn<QStringList>("codes"); // in the selector's order (cost)

        // At 69.99 the small group 0101 is searched, and at exactly 70 the large group 0102. At
        // head 9, PMP-LOW gives 32 m³/h, PMP-A 12.5 and PMP-B 23.75, so 69.99 needs 3 × 50, 6 ×
        // 100 and 3 × 310.
        QTest::newRow("below 70 m³/h: small pumps")
            << 9.0 << 69.99 << QStringList{"PMP-LOW", "PMP-A", "PMP-B"};
        QTest::newRow("70 m³/h: large pumps") << 9.0 << 70.0 << QStringList{"PMP-BIG"};
        // PMP-LOW's curve ends at head 10, so at 12 it cannot be offered.
        QTest::newRow("head above the low pump's curve")
            << 12.0 << 30.0 << QStringList{"PMP-A", "PMP-B"};
    }
    void candidatesByFlowAndHead()
    {
        QFETCH(double, head);
        QFETCH(double, flow);
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        startPool(c, head, flow);
        // No code is queued, so the fake selector chooses nothing and choosePump returns false.
        // Only the single request it received is checked.
        QVERIFY(!choosePump(c));
        QCOMPARE(selector.requests.size(), 1);
        QTEST(selector.requests.first().codes, "codes");
        // The selector is given the typed total flow as the required flow.
        QCOMPARE(selector.requests.first().requiredFlow, flow);
        QCOMPARE(dialogs.log.size(), 0);
    }

    void refusals_data()
    {
        QTest::addColumn<PoolParametersInput>("in");
        QTest::addColumn<double>("head");
        QTest::addColumn<double>("flow"); // < 0: leave the pool's own flow
        QTest::addColumn<QString>("message");

        // Each refusal is expected to show exactly one message. With head 20 no small pump reaches
        // it, and PMP-BIG is not searched because 30 m³/h is below 70.
        QTest::newRow("no flow") << publicPool() << 9.0 << 0.0 << u"Debi sıfırdan büyük olmalı."_s;
        QTest::newRow("TSE pool without surface: no circulation time")
            << publicPool(MethodTse, otherShape(0, 300, 30)) << 9.0 << -1.0
            << u"Sirkülasyon süresi sıfırdan büyük olmalı."_s;
        QTest::newRow("no pump lifts 20 m")
            << publicPool() << 20.0 << 30.0 << u"Şartları sağlayan hiç bir pompa bulunamadı."_s;
    }
    void refusals()
    {
        QFETCH(PoolParametersInput, in);
        QFETCH(double, head);
        QFETCH(double, flow);
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        startCalculation(c, data.path(), in);
        c.editBox(u"cePB"_s, head);
        // A negative flow leaves the pool's own flow. For the TSE row with no surface, that flow
        // has no circulation time.
        if (flow >= 0)
            c.editBox(u"ceilkdebi"_s, flow);
        // Cleared after setup so the last check proves a refusal marks nothing changed.
        c.markChanged(false);
        QVERIFY(!choosePump(c));
        QFETCH(QString, message);
        QCOMPARE(dialogs.allTexts(), QStringList{message});
        QVERIFY(selector.requests.isEmpty());
        // A refusal must neither open the selector nor fill the pump slot.
        QVERIFY(!c.slotChosen(0));
        QVERIFY(!c.changed());
    }

    // Heads 6, 8, 12 and flows 20, 15, 5 give the duty point (9, 12.5) for
    // H = 9: three pumps for 30 m³/h, 37.5 m³/h pumped.
    void choosingAPump()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        startPool(c, 9, 30);
        c.markChanged(false);
        const int builds = c.reportBuilds();
        selector.byCode.enqueue(u"PMP-A"_s);
        QVERIFY(choosePump(c));

        const EquipmentSlot &pump = c.equipment().at(0);
        QCOMPARE(pump.productCode, u"PMP-A"_s);
        QCOMPARE(pump.groupCode, u"0101"_s);
        QCOMPARE(pump.parameter, 12.5);
        // 30 / 12.5 = 2.4, rounded up to 3 pumps.
        QCOMPARE(pump.quantity, 3.0);
        QCOMPARE(pump.unitPrice, 100.0);
        QCOMPARE(c.slotCaptions()[0], u"Arial,10,clBlue,clWhite,clGray,b"_s + QChar(2) +
                                          u"3 Adet Pompa A (12,5 m³/h)"_s);
        // 3 × 12.5 = 37.5 m³/h pumped. cessnew is 300 / 37.5 = 8 and ceFA is 37.5 / 35.
        QCOMPARE(c.box("ceDEBI"), 37.5);
        QCOMPARE(c.box("cessnew"), 300 / 37.5);
        QCOMPARE(c.box("ceFA"), 37.5 / 35);
        // Choosing a pump shows sections 3, 10 and 18 and keeps 4, 5 and 6 hidden.
        for (int section : {3, 10, 18})
            QVERIFY(c.sectionVisible(section));
        for (int section : {4, 5, 6})
            QVERIFY(!c.sectionVisible(section));
        QVERIFY(c.slotButtonEnabled()[77]);
        QVERIFY(c.slotButtonEnabled()[78]);
        QVERIFY(c.slotButtonEnabled()[79]); // three pumps
        QVERIFY(c.changed());
        QCOMPARE(c.reportBuilds(), builds + 1);
        // With slot 0 still empty, the first request preselects row 0.
        QCOMPARE(selector.requests.first().currentRow, 0);

        // With export prices the export price goes into the slot.
        c.setList(u"cbIhracat"_s, 1);
        selector.byCode.enqueue(u"PMP-B"_s);
        QVERIFY(choosePump(c));
        QCOMPARE(c.equipment().at(0).unitPrice, 620.0);
        QCOMPARE(c.equipment().at(0).quantity, 2.0);
        // The second request opens on the row of PMP-A, the pump already in slot 0.
        QCOMPARE(selector.requests.last().codes.at(selector.requests.last().currentRow),
                 u"PMP-A"_s); // the pump of the slot is preselected
    }

    // A new pump starts the pump valves over (products, captions and boxes);
    // the same pump again changes nothing.
    void newPumpAndSamePump()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        startPool(c, 9, 30);
        selector.byCode.enqueue(u"PMP-A"_s);
        QVERIFY(choosePump(c));
        place(c, 77, u"VLV-63"_s, 3);
        c.setBox(u"cevp1"_s, 3);
        // Cleared, with the rebuild count taken, so choosing the same pump can be shown to mark
        // nothing and rebuild nothing.
        c.markChanged(false);
        const int builds = c.reportBuilds();

        selector.byCode.enqueue(u"PMP-A"_s);
        // The same code again returns false and leaves the valve in slot 77 and cevp1 as they
        // were.
        QVERIFY(!choosePump(c));
        QVERIFY(!c.changed());
        QCOMPARE(c.slotCaptions()[77], u"VLV-63"_s);
        QCOMPARE(c.box("cevp1"), 3.0);
        QCOMPARE(c.reportBuilds(), builds);

        selector.byCode.enqueue(u"PMP-B"_s);
        // A different pump clears the valve caption and sets cevp1 to 0.
        QVERIFY(choosePump(c));
        QVERIFY(c.changed());
        QCOMPARE(c.slotCaptions()[77], QString());
        QCOMPARE(c.box("cevp1"), 0.0);
        // The valve chosen for the old pump goes with its caption: the offer
        // never charges for a line the window does not show.
        QCOMPARE(c.equipment().at(77).productCode, QString());
        // Two PMP-B pumps at 23.75 m³/h each.
        QCOMPARE(c.box("ceDEBI"), 2 * 23.75);
    }

    // Spare pumps: the count, the total, the valve boxes and the rules of the
    // check valve (79) and the collector outlet valve (80).
    void sparePumps_data()
    {
        QTest::addColumn<double>("pumps");
        QTest::addColumn<int>("spareChoice");    // 0 "Var", 1 "Yok"
        QTest::addColumn<double>("typedSpares"); // < 0: none typed
        QTest::addColumn<bool>("dischargePipe");
        QTest::addColumn<double>("spares");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("checkValve");
        QTest::addColumn<bool>("outletValve");

        // With Yok there are no spares. Var starts at one spare, and a typed 0 falls back to one.
        // The total is pumps plus spares. The check valve (79) needs a total above one, and the
        // outlet valve (80) also needs the discharge pipe.
        QTest::newRow("one pump, none spare")
            << 1.0 << 1 << -1.0 << true << 0.0 << 1 << false << false;
        QTest::newRow("one pump, Var: one spare, pipe")
            << 1.0 << 0 << -1.0 << true << 1.0 << 2 << true << true;
        QTest::newRow("one pump, Var: one spare, no pipe")
            << 1.0 << 0 << -1.0 << false << 1.0 << 2 << true << false;
        QTest::newRow("one pump, Var, three typed")
            << 1.0 << 0 << 3.0 << true << 3.0 << 4 << true << true;
        QTest::newRow("one pump, Var, zero typed: back to one")
            << 1.0 << 0 << 0.0 << true << 1.0 << 2 << true << true;
        // Two pumps already pass one without a spare, so both valves are allowed with Yok.
        QTest::newRow("two pumps, Yok") << 2.0 << 1 << -1.0 << true << 0.0 << 2 << true << true;
    }
    void sparePumps()
    {
        QFETCH(double, pumps);
        QFETCH(int, spareChoice);
        QFETCH(double, typedSpares);
        QFETCH(bool, dischargePipe);
        FakeDialogs dialogs;
        CalculationState c;
        startCalculation(c, QString(), publicPool());
        place(c, 0, u"PMP-A"_s, pumps, 12.5);
        // These rows count the discharge pipe as present when ceBoru3 and ceHat3 are set.
        if (dischargePipe) {
            c.setBox(u"ceBoru3"_s, 90);
            c.setBox(u"ceHat3"_s, 1);
        }
        // Valves are placed in 77 and 79 in every row, so rows that forbid the check valve show
        // that a placed valve is taken back out.
        place(c, 77, u"VLV-63"_s, pumps);
        place(c, 79, u"VLV-63"_s, pumps);
        // pumpChosen runs after the slots are placed, and the spare choice and typed count follow
        // it.
        c.pumpChosen();
        c.chooseListItem(u"cbYedekPompa"_s, spareChoice);
        // Only rows with a value of 0 or more type a spare count.
        if (typedSpares >= 0)
            c.editBox(u"ceYedekPompa"_s, typedSpares);

        QTEST(c.box("ceYedekPompa"), "spares");
        QTEST(c.totalPumps(), "total");
        // The spare count box is shown only for Var.
        QCOMPARE(c.isVisible(u"ceYedekPompa"_s), spareChoice == 0);
        QFETCH(bool, checkValve);
        QFETCH(bool, outletValve);
        const double total = c.totalPumps();
        // With Var, cevp1 and cevp2 follow the total. cevp3 follows it only while the check valve
        // is allowed.
        if (spareChoice == 0) {
            QCOMPARE(c.box(u"cevp1"_s), total);
            QCOMPARE(c.box(u"cevp2"_s), total);
            QCOMPARE(c.box(u"cevp3"_s), checkValve ? total : 0.0);
            // A chosen valve is priced for every pump.
            QCOMPARE(c.equipment().at(77).quantity, total);
        }
        QCOMPARE(c.slotButtonEnabled()[79], checkValve);
        QCOMPARE(c.slotButtonEnabled()[80], outletValve);
        // A forbidden check valve is unchosen even though it was placed, and its slot shows the
        // hint.
        if (!checkValve) {
            QVERIFY(!c.slotChosen(79));
            QCOMPARE(c.slotCaptions()[79],
                     valveHint("Pompa sayısı birden fazla iken seçebilirsiniz."));
        }
        if (!outletValve)
            QCOMPARE(c.slotCaptions()[80],
                     valveHint("Pompa sayısı birden fazla iken Ana Basma Boru çapı ile Hat "
                               "sayısını belirlediğinizde seçebilirsiniz."));
    }

    // While a file loads, the spare pump settings are taken as they are.
    void sparePumpsWhileLoading()
    {
        CalculationState c;
        startCalculation(c, QString(), publicPool());
        // While loading, choosing Var keeps the spare count at 0 instead of one, though the box
        // becomes visible. Loading is switched off again at the end.
        c.setLoading(true);
        c.chooseListItem(u"cbYedekPompa"_s, 0);
        QCOMPARE(c.box("ceYedekPompa"), 0.0);
        QVERIFY(c.isVisible(u"ceYedekPompa"_s));
        c.setLoading(false);
    }

    // A new head or total flow invalidates the pump and all that hangs on it.
    void invalidation_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("value");
        QTest::newRow("head 14 to 15") << u"cePB"_s << 15.0;
        QTest::newRow("total flow typed") << u"ceilkdebi"_s << 42.0;
    }
    void invalidation()
    {
        QFETCH(QString, box);
        QFETCH(double, value);
        CalculationState c;
        startCalculation(c, QString(), publicPool());
        // Slot 0 holds two pumps at 25 m³/h, and 50 m³/h is applied as the pumped flow before the
        // dependents are placed.
        place(c, 0, u"PMP-A"_s, 2, 25);
        c.pumpChosen();
        c.applyPumpedFlow(50);
        // These slots, with valve 77, are the ones expected to be cleared together with the pump.
        for (int slot : {1, 11, 12, 14, 15, 84, 100, 77})
            place(c, slot, u"X"_s, 1);
        const int builds = c.reportBuilds();
        // editBox returns true for the new value. It must clear every listed slot and rebuild the
        // report once.
        QVERIFY(c.editBox(box, value));
        for (int slot : {0, 1, 11, 12, 14, 15, 84, 100, 77})
            QVERIFY2(!c.slotChosen(slot), qPrintable(QString::number(slot)));
        QCOMPARE(c.box("ceDEBI"), 0.0);
        QCOMPARE(c.slotCaptions()[0], QString());
        QCOMPARE(c.reportBuilds(), builds + 1);
    }

    // Without a pump nothing hangs on it: the pump is cleared with its
    // sections, valves and spare pumps.
    void noPumpClearsDependents()
    {
        CalculationState c;
        startCalculation(c, QString(), publicPool());
        place(c, 0, u"PMP-A"_s, 1, 12.5);
        c.pumpChosen();
        c.chooseListItem(u"cbYedekPompa"_s, 0);
        place(c, 77, u"VLV-63"_s, 2);
        // Clearing only the product code of slot 0 and calling pumpChosen again stands for
        // removing the pump.
        EquipmentSlot pump = c.equipment().at(0);
        pump.productCode.clear();
        c.setSlot(0, pump);
        c.pumpChosen();
        for (int section : {3, 4, 5, 6, 10, 18})
            QVERIFY(!c.sectionVisible(section));
        for (int v = 77; v <= 80; ++v) {
            QVERIFY(!c.slotButtonEnabled()[size_t(v)]);
            QVERIFY(!c.slotChosen(v));
        }
        // The spare choice goes back to 1, Yok, and the pumped flow to 0.
        QCOMPARE(c.list(u"cbYedekPompa"_s), 1);
        QCOMPARE(c.box("ceDEBI"), 0.0);
    }
};

// Supplies main with a QCoreApplication, as no widgets are made.
QTEST_GUILESS_MAIN(TestPumps)
#include "test_pumps.moc"
