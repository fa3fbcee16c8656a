// The demo catalogue equips whole plants: every selection key lists a product,
// and a private pool, a public pool and a pool with child and massage pools
// each get a product in every equipment role of the calculation.
#include "foundation/appstate.h"
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/filters.h"
#include "poolcalc/pipes.h"
#include "poolcalc/poolfixture.h"
#include "poolcalc/pumps.h"
#include "poolcalc/selection.h"
#include "support/datagenrun.h"
#include "support/fakedialogs.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pool;
using poolfixture::rectangle;

namespace
{

// Builds a round pool: the diameter goes into width, and computeDerived runs after the fields are
// set so the derived values match them.
PoolGeometry circle(double diameter, double depth)
{
    PoolGeometry g;
    g.shape = Circle;
    g.width = diameter;
    g.depth = depth;
    g.computeDerived();
    return g;
}

// Diameter of the vacuum valve of a pool of `volume` m³.
double vacuumValveDiameter(double volume)
{
    // Thresholds are exclusive upper bounds: 199 m³ gives 63, exactly 200 gives 75, 625 m³ (25 ×
    // 12.5 × 2) gives 75, and 1500 or more gives 110.
    return volume < 200 ? 63 : volume < 750 ? 75 : volume < 1500 ? 90 : 110;
}

// Goes through the selections of one calculation, choosing the first row of
// every list, and collects every role that finds nothing.
struct Equipper {
    // The calculation being equipped; equip reads its lists and writes its slots, so it must
    // outlive the Equipper.
    CalculationState &c;
    // Shared with the test: each choice queues an answer here before the selection call that asks
    // for it.
    FakeSelector &selector;
    // Gaps are collected instead of failing at the first one, so one run reports every role
    // without a product; the test checks the list at its end.
    QStringList missing;

    // Reads the calculated diameter of a pipe row through the box its diameter entry names; valves
    // on that row are sized from it.
    double diameter(PipeScope scope, int row) const { return c.box(pipeRow(scope, row).diameter); }

    // The general selection of `slot` under `key` and the role filter.
    void equip(int slot, const QString &key, int role = NoRoleFilter, double valveDiameter = 0)
    {
        // The label names slot, key and filter, plus the diameter only for valve filters, so each
        // entry in missing can be traced to one role.
        const QString what =
            QString("slot %1, key %2, role filter %3").arg(slot).arg(key).arg(role) +
            (role == ValveFilter ? QString(", Ø %1 mm").arg(valveDiameter) : QString());
        GeneralSelection g;
        g.slot = slot;
        g.title = key;
        g.roleFilter = role;
        g.valveDiameter = valveDiameter;
        // The condition is built from the calculation's own selection parameters, and listGeneral
        // and selectGeneral both filter by it.
        g.condition = buildGroupCondition(c.selection(), key);
        // Listing first records an empty role as text instead of letting selectGeneral run on an
        // empty list.
        if (listGeneral(c, g.condition, role, valveDiameter).isEmpty()) {
            missing << what + ": no product";
            return;
        }
        // Queues row 0 so the fake selector answers with the first row offered; it has to be
        // queued before selectGeneral asks.
        selector.answers.enqueue(0);
        selectGeneral(c, g);
        // A product was listed, yet the slot must also end up chosen and described, or the
        // selection did not take.
        const EquipmentSlot &s = c.equipment().at(slot);
        if (!s.isChosen() || s.description.isEmpty())
            missing << what + ": the slot stayed empty";
    }
    // A valve sized by the calculation; a diameter of 0 is a fault of the
    // sizing (the pipe or connection it sits on has no size).
    void equipValve(int slot, const QString &key, double valveDiameter)
    {
        // Zero or negative diameters are recorded here, so equip never searches for a valve of
        // size 0.
        if (valveDiameter <= 0)
            missing << QString("slot %1, key %2: no valve diameter").arg(slot).arg(key);
        else
            equip(slot, key, ValveFilter, valveDiameter);
    }
};

} // namespace

// Lets PoolParametersInput travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(PoolParametersInput)

class TestDemoEquipment : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_demo; // the demo data folder, ending in "/"

private Q_SLOTS:
    void initTestCase()
    {
        // Separators are set before the demo folder is built and the catalogue opened, so every
        // number in this test is read and written with the same ones.
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QVERIFY(m_tmp.isValid());
        // The trailing slash matters: later paths append file names directly, as in m_demo +
        // "secim.ini".
        m_demo = m_tmp.filePath("demo/DATA") + '/';
        QString errors;
        // buildDemoFolder returns 0 on success; otherwise the collected error texts become the
        // failure message.
        QVERIFY2(buildDemoFolder(m_demo, &errors) == 0, qPrintable(errors));
        // openCatalogue takes no folder, so the data folder is set on the application state before
        // it is called.
        appState().dataFolder = m_demo;
        QVERIFY(openCatalogue());
    }
    // Closes the catalogue opened once in initTestCase, after every test has run.
    void cleanupTestCase() { closeCatalogue(); }

    // Every selection key names groups holding at least one product the
    // calculation offers.
    void everySelectionKeyListsAProduct()
    {
        SelectionParameters selection;
        QVERIFY(selection.load(m_demo + "secim.ini"));
        QStringList empty;
        for (const QString &line : selection.lines()) {
            // The key is the text before the first '='; a line without '=' would yield the whole
            // line, so such lines are dropped below together with empty keys.
            const QString key = line.section('=', 0, 0).trimmed();
            if (key.isEmpty() || !line.contains('='))
                continue;
            // Keys starting with '_', RAPOR_, BASLIK_ or TL, and MAX_DOZAJ_POMPA_KAPASITE, are not
            // checked for products.
            if (key.startsWith('_') || key.startsWith("RAPOR_") || key.startsWith("BASLIK_") ||
                key.startsWith("TL") || key == "MAX_DOZAJ_POMPA_KAPASITE")
                continue;
            // Every key without a product is collected, so the failure lists them all at once.
            if (linkedProducts(buildGroupCondition(selection, key)).isEmpty())
                empty << key;
        }
        QVERIFY2(empty.isEmpty(), qPrintable("keys without products: " + empty.join(", ")));
    }

    void poolsAreFullyEquipped_data()
    {
        QTest::addColumn<PoolParametersInput>("in");
        QTest::addColumn<int>("valveType"); // of the filters
        QTest::addColumn<int>("heaterKind");
        QTest::addColumn<QList<int>>("disinfectionKinds"); // entries of "Tür", one option each

        PoolParametersInput home;
        home.calcMethod = MethodGeneral;
        home.poolTypeIndex = defaultPoolTypeIndex(MethodGeneral);
        home.mainPool = rectangle(10, 5, 1.5);
        // Private pool: general method, multiport valve fitted on the filter, coil exchanger,
        // disinfection kinds 2 and 6.
        QTest::newRow("private 10 x 5 x 1.5 m, general method")
            << home << int(MultiportValveFitted) << int(CoilExchanger) << QList<int>{2, 6};

        PoolParametersInput pub;
        pub.calcMethod = MethodTse;
        pub.poolTypeIndex = defaultPoolTypeIndex(MethodTse);
        // The TSE fields are set explicitly to index 0, with one filter media layer.
        pub.tseDisinfection = 0;
        pub.waterKind = 0;
        pub.filterMediaLayers = 1;
        pub.mainPool = rectangle(25, 12.5, 2);
        QTest::newRow("public 25 x 12.5 x 2 m, TSE, chlorine, fresh water, multi-layer")
            << pub << int(BallOrButterflyValves) << int(PlateExchanger) << QList<int>{1, 3, 5};

        PoolParametersInput family;
        family.calcMethod = MethodGeneral;
        family.poolTypeIndex = defaultPoolTypeIndex(MethodGeneral);
        family.mainPool = rectangle(12, 6, 1.4);
        family.childPool = rectangle(5, 3, 0.6);
        family.massagePool = circle(2.5, 1);
        // The flags are set alongside the geometries; the child and massage branches below depend
        // on p.hasChild() and p.hasMassage().
        family.hasChildPool = true;
        family.hasMassagePool = true;
        family.overflowSystem = 1; // skimmers
        family.overflowKind = 0;
        family.poolConstruction = 1; // liner
        QTest::newRow("child and massage pools, skimmers, liner")
            << family << int(MultiportValveSeparate) << int(ElectricHeater) << QList<int>{7, 8};
    }
    void poolsAreFullyEquipped()
    {
        QFETCH(PoolParametersInput, in);
        QFETCH(int, valveType);
        QFETCH(int, heaterKind);
        QFETCH(QList<int>, disinfectionKinds);

        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        // create opens the calculation on the demo data and startNew fills it from the row's
        // input; params() is read only after both.
        c.create(m_demo, QDate(2026, 12, 13));
        c.startNew(in);
        const PoolParameters &p = c.params();
        // The construction index is appended to several keys below, so each pool fitting is looked
        // up for this construction.
        const QString construction = QString::number(p.poolConstruction);

        // Pump, filter, filter valves and media through the section's own choices.
        selector.answers.enqueue(0);
        // On failure, the texts the fake dialogs collected explain why choosePump gave up.
        QVERIFY2(choosePump(c), qPrintable(dialogs.allTexts().join('\n')));
        // The filter valve type is set in the list before chooseFilter, and the compare confirms
        // the list took it.
        c.chooseListItem("cbFiltre", valveType);
        QCOMPARE(c.list("cbFiltre"), valveType);
        selector.answers.enqueue(0);
        QVERIFY2(chooseFilter(c), qPrintable(dialogs.allTexts().join('\n')));
        // Valve sizing must give no message; its key is empty exactly when the multiport valve is
        // fitted, and only a non-empty key leads to a valve choice.
        const FilterValveSizing valves = sizeFilterValves(c);
        QVERIFY2(valves.message.isEmpty(), qPrintable(valves.message));
        QCOMPARE(valves.key.isEmpty(), valveType == MultiportValveFitted);
        if (!valves.key.isEmpty()) {
            selector.answers.enqueue(0);
            QVERIFY2(chooseFilterValves(c),
                     qPrintable(
                         QString("slot 84, key %1, Ø %2 mm").arg(valves.key).arg(valves.diameter)));
        }
        // Each medium takes its own queued answer.
        for (FilterMedium m : {QuartzSand, Anthracite, Zeolite}) {
            selector.answers.enqueue(0);
            QVERIFY2(chooseFilterMedium(c, m), qPrintable(QString("filter medium %1").arg(m)));
        }
        // Pipes are sized before any valve, since equipValve is fed pipe diameters through
        // e.diameter.
        sizePipes(c, PipesAll, 0);

        Equipper e{c, selector, {}};

        // Pool fittings.
        e.equip(2, "BESLEMENOZULU" + construction + QString::number(c.list("cbBesleme")));
        e.equip(3, "VAKUMNOZULU" + construction);
        e.equip(4, "BETONARAPARCASI");
        // Skimmer pools get skimmers; otherwise a balance-tank drain, and with overflowKind 1 also
        // grating, corners and profile.
        if (p.hasSkimmers()) {
            e.equip(6, "SKIMMER" + construction);
            e.equip(99, "SEVREG");
        } else {
            e.equip(10, "DIPSUZ" + construction, BalanceTankDrainFilter);
            if (p.overflowKind == 1) {
                e.equip(5, "TASMAIZGARASI");
                e.equip(96, "KOSE45", CornerFilter);
                e.equip(97, "KOSE90", CornerFilter);
                e.equip(98, "PROFIL");
            }
        }
        // The main drain is always equipped; child and massage drains follow their pools, each
        // under its own role filter.
        e.equip(7, "DIPSUZ" + construction, MainDrainFilter);
        if (p.hasChild())
            e.equip(8, "DIPSUZ" + construction, ChildDrainFilter);
        if (p.hasMassage())
            e.equip(9, "DIPSUZ" + construction, MassageDrainFilter);
        e.equip(42, "LAMBA" + construction);
        e.equip(47, "TRAFO");

        // Heater of the kind asked for.
        QVERIFY(c.chooseListItem("cbIsitici", heaterKind) || c.list("cbIsitici") == heaterKind);
        const double capacity = c.box("ceIsiticiKapasite");
        QVERIFY(capacity > 0);
        const QString heaterKey = "ISITICI" + QString::number(heaterKind);
        selector.answers.enqueue(0);
        // Selected directly rather than through equip: the heater is chosen by capacity and kind,
        // then its code, group, technical value and count are copied into slot 21.
        const std::optional<ChosenProduct> heater = selectHeater(
            buildGroupCondition(c.selection(), heaterKey), {capacity, heaterKind}, false, {});
        if (!heater) {
            e.missing
                << QString("slot 21, key %1: no heater for %2 kcal/h").arg(heaterKey).arg(capacity);
        } else {
            EquipmentSlot s = c.equipment().at(21);
            s.productCode = heater->code;
            s.groupCode = heater->groupCode;
            s.parameter = heater->technicalValue;
            s.quantity = heater->count;
            // The edited copy is written back with setSlot before fillSlotFromProduct and
            // heaterChosen act on slot 21.
            c.setSlot(21, s);
            fillSlotFromProduct(c, 21, {});
            c.heaterChosen();
        }

        // Every kind of the disinfection list offers a system for this pool;
        // the options of the row are chosen with the dosing pumps each system
        // needs, and the flocculation pump.
        const int kinds = c.selection().value("_DEZSISADET").toInt();
        QVERIFY(kinds > 0);
        // Every kind is checked for a dosing product, not only the kinds this row equips.
        for (int kind = 0; kind < kinds; ++kind) {
            const QString key = "DEZSIS" + QString::number(kind);
            if (listGeneral(c, buildGroupCondition(c.selection(), key), DosingFilter).isEmpty())
                e.missing << QString("disinfection kind %1, key %2: no system").arg(kind).arg(key);
        }
        for (int k = 0; k < disinfectionKinds.size(); ++k) {
            // The row's kinds fill slots 22, 23 and on, in order.
            e.equip(22 + k, "DEZSIS" + QString::number(disinfectionKinds[k]), DosingFilter);
            const std::optional<CatalogueProduct> system =
                findProduct(c.equipment().at(22 + k).productCode);
            // Only a system whose tur is 1 takes dosing pumps; if none is found or tur differs,
            // the loop moves on.
            if (!system || system->tur != 1)
                continue;
            // param1 becomes a three-digit flag string, one digit per pump: 101 gives "101" and
            // pumps at i 0 and 2, so slots 28 and 38 when k is 1; 1 gives "001" and only slot 37 +
            // k.
            const QString pumps = QString::number(int(system->param1)).rightJustified(3, '0');
            for (int i = 0; i < 3; ++i)
                if (pumps[i] == '1')
                    e.equip(27 + 5 * i + k, "DEZSIS7", DosingFilter);
        }
        // The flocculation pump uses the DEZSIS7 key under its own role filter, in slot 100.
        e.equip(100, "DEZSIS7", FlocculationFilter);

        // Valves, sized from their pipes, the pump and heater connections and
        // the pool volumes.
        const std::optional<CatalogueProduct> pump = findProduct(c.equipment().at(0).productCode);
        QVERIFY(pump);
        const double discharge = inchToMillimetres(pump->param2);
        e.equipValve(73, "VH1", e.diameter(PipesMain, 3));
        e.equipValve(74, "VH2", e.diameter(PipesMain, 2));
        e.equipValve(75, "VH3", e.diameter(PipesMain, 2));
        // Vacuum valves are sized from the pool volume, not from a pipe.
        e.equipValve(76, "VH4", vacuumValveDiameter(p.mainPool.volume));
        e.equipValve(77, "VP1", discharge);
        e.equipValve(78, "VP2", inchToMillimetres(pump->param1));
        // VP3 and VP4 are only equipped when the calculation counts more than one pump.
        if (c.totalPumps() > 1) {
            e.equipValve(79, "VP3", discharge);
            e.equipValve(80, "VP4", e.diameter(PipesMain, 3));
        }
        e.equipValve(81, "VD1", e.diameter(PipesMain, 1));
        if (!p.hasSkimmers()) {
            // Same exclusive thresholds: 499 m³ gives 50, 500 gives 63, 1500 gives 75.
            e.equipValve(82, "VD2", p.totalVolume < 500 ? 50 : p.totalVolume < 1500 ? 63 : 75);
            e.equipValve(83, "VD3", e.diameter(PipesMain, 1));
        }
        // Heater valves only when a heater was chosen; an unknown heater code gives 0, which
        // equipValve records as missing.
        if (heater) {
            e.equipValve(85, "VI1", e.diameter(PipesMain, 3));
            const std::optional<CatalogueProduct> h = findProduct(heater->code);
            e.equipValve(86, "VI2", h ? inchToMillimetres(inletConnection(h->params).size) : 0);
        }
        if (p.hasChild()) {
            e.equipValve(88, "VHC1", e.diameter(PipesChild, 3));
            e.equipValve(89, "VHC2", e.diameter(PipesChild, 2));
            e.equipValve(90, "VHC3", e.diameter(PipesChild, 2));
            e.equipValve(91, "VHC4", vacuumValveDiameter(p.childPool.volume));
        }
        if (p.hasMassage()) {
            e.equipValve(92, "VHM1", e.diameter(PipesMassage, 3));
            e.equipValve(93, "VHM2", e.diameter(PipesMassage, 2));
            e.equipValve(94, "VHM3", e.diameter(PipesMassage, 2));
            e.equipValve(95, "VHM4", vacuumValveDiameter(p.massagePool.volume));
        }
        e.equip(64, "VANA");

        // Ladders, control panel, submersible pump and accessories.
        e.equip(17, "MERDIVEN");
        e.equip(101, "KPANO");
        e.equip(102, "DPOMPA");
        // Slots 57 and 58 both use the SAP key.
        const QList<QPair<int, const char *>> accessories = {
            {52, "SUPURGE"}, {53, "HORTUM1"},   {54, "HORTUM2"},  {55, "FIRCA"},
            {56, "KEPCE"},   {57, "SAP"},       {58, "SAP"},      {59, "SVADAPTOR"},
            {60, "BIDON"},   {61, "KARISTICI"}, {62, "TESTALETI"}};
        for (const auto &[slot, key] : accessories)
            e.equip(slot, key);

        // Every gap found above is reported in one message.
        QVERIFY2(e.missing.isEmpty(), qPrintable(e.missing.join('\n')));
        // Any question the fake dialogs did not expect fails the test, with all their texts shown.
        QVERIFY2(!dialogs.unexpectedQuestion, qPrintable(dialogs.allTexts().join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestDemoEquipment)
#include "test_demoequipment.moc"
