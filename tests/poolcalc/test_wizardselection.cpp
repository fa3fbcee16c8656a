// The equipment sections of the wizard after the filter: heater, pool-side
// fittings and lamps, the overflow and construction changes, disinfection
// and dosing, valves and accessories, and the done marks of the sections.
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "poolcalc/accessoryselection.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/disinfectionselection.h"
#include "poolcalc/fittingselection.h"
#include "poolcalc/heaterselection.h"
#include "poolcalc/layoutchange.h"
#include "poolcalc/pipes.h"
#include "poolcalc/selection.h"
#include "poolcalc/slotselection.h"
#include "poolcalc/valveselection.h"
#include "poolcalc/wizardbuttons.h"
#include "poolfixture.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace pool;
using namespace poolfixture;

namespace
{

// Builds a URUNLER row in which only the code, TUR and the parameters vary; price, unit and tax
// are fixed. TANIM is "Ürün " plus the code, which is why the expected captions below read like
// "Adet Ürün HEAT-E12".
QVariantMap product(const char *code, int tur, double param1, double param2 = 0,
                    const char *params = "")
{
    return {{"KOD", QString::fromUtf8(code)}, {"TANIM", u"Ürün "_s + QString::fromUtf8(code)},
            {"TUR", tur},                     {"PARAM1", param1},
            {"PARAM2", param2},               {"PARAMS", QString::fromUtf8(params)},
            {"FIYAT", 10},                    {"FIYATENG", 20},
            {"BIRIM", "Adet"},                {"KDV", 18}};
}

// A general-method pool of the given surface, volume and perimeter; top
// overflow unless `skimmers`.
PoolParametersInput generalPool(double surface, double volume, double perimeter, bool skimmers = false)
{
    PoolParametersInput in;
    in.calcMethod = MethodGeneral;
    in.poolTypeIndex = 2;
    in.mainPool = otherShape(surface, volume, perimeter);
    // overflowSystem 0 is the top overflow and 1 is the skimmer system; overflowChange and
    // skimmersFollowTheFlow depend on this choice.
    in.overflowSystem = skimmers ? 1 : 0;
    in.overflowKind = 1;
    return in;
}

QString shown(const QString &caption)
{
    // Returns the text after the first QChar(2) separator. If a caption has no separator, indexOf
    // gives -1 and mid(0) returns the whole caption.
    return caption.mid(caption.indexOf(QChar(2)) + 1);
}

QString hint(const char16_t *text)
{
    // The expected caption of a slot that cannot be chosen yet: the fixed style prefix, QChar(2),
    // then the text. This is the same layout that shown() strips.
    return u"Arial,9,clRed,clWhite,,b"_s + QChar(2) + QString::fromUtf16(text);
}

// A pipe row of the main pool with a diameter and a line count.
void setPipe(CalculationState &c, PipeScope scope, int row, double diameter, double lines)
{
    // Sets the diameter and the line count of one pipe row, in that order, through the ordinary
    // box setter, so the rules that watch those boxes run as they would for a user edit.
    c.setBox(pipeRow(scope, row).diameter, diameter);
    c.setBox(pipeRow(scope, row).lines, lines);
}

} // namespace

// Registers PoolParametersInput with Qt's meta-type system, so it can be carried in a QVariant or
// a QTest data column.
Q_DECLARE_METATYPE(PoolParametersInput)

class TestWizardSelection : public QObject
{
    Q_OBJECT

    TestDataFolder data;

    // Clears the changed flag that startCalculation may leave set. A test then meets the save
    // question only when it marks changes itself, as overflowChange does.
    void start(CalculationState &c, const PoolParametersInput &in)
    {
        startCalculation(c, data.path(), in);
        c.markChanged(false);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The comma set as the decimal separator here is what the expected captions such as "4,0
        // lt/saat" rely on.
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QVERIFY(data.isValid());
        // Group ids 1 to 14 carry the codes that secim.ini names. URUNGRP links each product to
        // one of these ids; for example, LAMP-A and LAMP-B are in group 3, code 0501, which both
        // LAMBA0 and LAMBA1 name.
        QVERIFY(data.addRows(
            "GRUPLAR",
            {group(1, "0301"), group(2, "0302"), group(3, "0501"), group(4, "0502"),
             group(5, "0404"), group(6, "0407"), group(7, "0408"), group(8, "0401"),
             group(9, "0601"), group(10, "0603"), group(11, "0701"), group(12, "0101"),
             group(13, "0801"), group(14, "0405")}));
        // Products whose PARAM1 is 0 (HEAT-E0, UV-0, DP-0 and others) give the tests items that
        // must be left out of capacity-based lists. HEAT-BAD's PARAMS "x - x" gives sizeValve an
        // inch size it cannot read.
        QVERIFY(data.addRows(
            "URUNLER",
            {product("HEAT-E12", 1, 12), product("HEAT-E0", 1, 0),
             product("HEAT-C30", 1, 30000, 1, "2 x 1,5 - 2 x 1,5"),
             product("HEAT-BAD", 1, 50000, 1, "x - x"), product("LAMP-A", 1, 100, 5000),
             product("LAMP-B", 1, 300, 8000), product("TRF-300", 1, 300),
             product("DRN-ANY", 1, 0), product("DRN-63", 1, 63), product("DRN-90", 1, 90),
             product("GRID-25", 1, 25), product("GRID-30", 1, 30), product("K45-25", 1, 25),
             product("K45-30", 1, 30), product("NOZ", 1, 0), product("SKM", 1, 0),
             product("SYS-011", 1, 11), product("SYS-100", 1, 100), product("UV-2", 2, 2),
             product("UV-0", 2, 0), product("DP-1.5", 2, 1.5), product("DP-0", 2, 0),
             product("V-50", 1, 50), product("V-63", 1, 63), product("V-75", 1, 75),
             product("V-90", 1, 90), product("V-110", 1, 110),
             product("PMP", 1, 2.5, 2, "6|8|12\r\n20|15|5"), product("LAD", 1, 0)}));
        QVERIFY(data.addRows(
            "URUNGRP",
            {link("HEAT-E12", 1), link("HEAT-E0", 1), link("HEAT-C30", 2), link("HEAT-BAD", 2),
             link("LAMP-A", 3), link("LAMP-B", 3), link("TRF-300", 4), link("DRN-ANY", 5),
             link("DRN-63", 5), link("DRN-90", 5), link("GRID-25", 6), link("GRID-30", 6),
             link("K45-25", 7), link("K45-30", 7), link("NOZ", 8), link("SKM", 14),
             link("SYS-011", 9), link("SYS-100", 9), link("UV-2", 9), link("UV-0", 9),
             link("DP-1.5", 10), link("DP-0", 10), link("V-50", 11), link("V-63", 11),
             link("V-75", 11), link("V-90", 11), link("V-110", 11), link("PMP", 12),
             link("LAD", 13)}));
        // Each line is KEY=value, ending in CRLF. _DEZSISADET and _DEZSIS0 to _DEZSIS7 give eight
        // system names, and DEZSIS0 and DEZSIS7 map options 0 and 7 to groups 0601 and 0603. There
        // is no KPANO key, which makes the control-panel choice in accessories fail.
        // MAX_DOZAJ_POMPA_KAPASITE=3 is the limit that 4 l/h exceeds in the disinfection tests.
        QVERIFY(data.writeFile(
            "secim.ini",
            "POMPA=0101\r\nISITICI0=0301\r\nISITICI1=0302\r\nLAMBA0=0501\r\nLAMBA1=0501\r\n"
            "TRAFO=0502\r\nDIPSUZ0=0404\r\nDIPSUZ1=0404\r\nTASMAIZGARASI=0407\r\n"
            "KOSE45=0408\r\nKOSE90=0408\r\nBESLEMENOZULU00=0401\r\nBESLEMENOZULU10=0401\r\n"
            "VAKUMNOZULU0=0401\r\nSKIMMER0=0405\r\nSKIMMER1=0405\r\n_DEZSISADET=8\r\n"
            "_DEZSIS0=Klorlu\r\n_DEZSIS1=A\r\n_DEZSIS2=B\r\n_DEZSIS3=C\r\n_DEZSIS4=D\r\n"
            "_DEZSIS5=E\r\n_DEZSIS6=F\r\n_DEZSIS7=      Dozaj pompalı sistem\r\nDEZSIS0=0601\r\n"
            "DEZSIS7=0603\r\nMAX_DOZAJ_POMPA_KAPASITE=3\r\nVH1=0701\r\nVH2=0701\r\n"
            "VH4=0701\r\nVP1=0701\r\nVP2=0701\r\nVP3=0701\r\nVD2=0701\r\nVI2=0701\r\n"
            "VANA=0701\r\nMERDIVEN=0801\r\n"));
        // The catalogue is opened once for every test in this class; cleanupTestCase closes it.
        QVERIFY(openCatalogueOf(data));
    }
    void cleanupTestCase() { closeCatalogue(); }

    // The heater count covers the capacity with the kind's capacity rule; a
    // heater without a capacity is never listed.
    void heaterCountAndCaption_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("perHeater");
        QTest::addColumn<QStringList>("listed");
        // The 12 kW electric heater is counted as 12 × 860 = 10320 kcal/h. HEAT-E0, with no
        // capacity, is missing from the listed codes.
        QTest::newRow("electric, kW") << 0 << u"HEAT-E12"_s << 10320.0 << QStringList{"HEAT-E12"};
        // Both coil heaters are listed. HEAT-BAD's unreadable PARAMS keeps it out only when its
        // valves are sized, not when heaters are listed.
        QTest::newRow("coil, kcal/h")
            << 1 << u"HEAT-C30"_s << 30000.0 << QStringList{"HEAT-C30", "HEAT-BAD"};
    }
    void heaterCountAndCaption()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(double, perHeater);
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, generalPool(50, 100, 30));
        // For kind 1 a false return is accepted, so only the electric kind must report that the
        // list item changed.
        QVERIFY(c.chooseListItem(ListName::cbIsitici, kind) || kind == 1);
        // The capacity is read after the kind is chosen, because the heater count below is checked
        // against this value.
        const double capacity = c.box(BoxName::ceIsiticiKapasite);
        QVERIFY(capacity > 0);
        selector.byCode.enqueue(code);
        QVERIFY(runProgramSelection(c, role::Heater));
        QCOMPARE(selector.requests.size(), 1);
        QFETCH(QStringList, listed);
        // The offered codes are compared as sets, so the order in which the selector lists them
        // does not matter.
        QCOMPARE(QSet<QString>(selector.requests.first().codes.cbegin(),
                               selector.requests.first().codes.cend()),
                 QSet<QString>(listed.cbegin(), listed.cend()));
        const EquipmentSlot &heater = c.equipment().at(role::Heater);
        // The count rounds up. For example, a capacity of 25000 with 10320 per heater gives ⌈2.42⌉
        // = 3 heaters.
        const double count = std::ceil(capacity / perHeater);
        QCOMPARE(heater.productCode, code);
        QCOMPARE(heater.quantity, count);
        QCOMPARE(heater.parameter, perHeater);
        // The caption is the count, the unit, TANIM, then the per-heater value formatted as #.##
        // in kcal/h. The electric heater therefore shows 10320, not 12.
        QCOMPARE(shown(c.slotCaptions()[role::Heater]),
                 QString::number(count) + u" Adet Ürün "_s + code + u" ("_s +
                     num::formatFloat(u"#.##"_s, perHeater) + u" kcal/h)"_s);
        // The inlet-outlet valves wait for nothing more; the by-pass valve
        // waits for the main discharge pipe.
        QVERIFY(c.slotButtonEnabled()[role::HeaterValveLast]);
        // The by-pass valve button is enabled exactly when the main discharge pipe, box ceBoru3,
        // has a diameter above 0.
        QCOMPARE(c.slotButtonEnabled()[role::HeaterValve1], c.box(BoxName::ceBoru3) > 0);
        QVERIFY(dialogs.log.isEmpty());
    }

    // A new lamp counts itself from the lighting the other lamps leave; its
    // transformer follows; the next tab opens.
    void lampsAndTransformers()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, generalPool(50, 100, 30));
        selector.byCode.enqueue(u"LAMP-A"_s);
        QVERIFY(chooseFitting(c, role::Lamp1));
        QCOMPARE(c.equipment().at(role::Lamp1).quantity, 5.0); // 50 × 500 / 5000
        QCOMPARE(c.box(u"ceLamba1"_s), 5.0);
        QCOMPARE(c.tabs().value(TabName::lamba).visibleCount, 2);
        selector.byCode.enqueue(u"TRF-300"_s);
        QVERIFY(chooseFitting(c, role::Transformer1));
        QCOMPARE(c.equipment().at(role::Transformer1).quantity, 2.0); // 5 × 100 W / 300
        QCOMPARE(c.box(u"ceTrafo1"_s), 2.0);

        // The first tab already lights the pool: the second lamp still counts 1.
        c.chooseTab(TabName::lamba, 1);
        selector.byCode.enqueue(u"LAMP-B"_s);
        QVERIFY(chooseFitting(c, role::Lamp1 + 1));
        // The lighting still needed is 50 × 500 − 5 × 5000 = 0, and a new lamp never counts fewer
        // than 1.
        QCOMPARE(c.equipment().at(role::Lamp1 + 1).quantity, 1.0);
        QCOMPARE(selector.requests.last().caption, u"Beton Havuzlar İçin Lamba"_s);
    }

    // A drain takes as many as its suction pipe has lines; choosing one pool's
    // drain leaves the others alone; the role filter keeps the pipe size.
    void drains()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        PoolParametersInput in = generalPool(50, 100, 30);
        in.hasMassagePool = true;
        in.massagePool = otherShape(5, 5, 9);
        in.hasChildPool = true;
        in.childPool = otherShape(10, 5, 14);
        start(c, in);
        // Main suction row 2 is 63 mm with 2 lines. The massage row is 90 mm with no lines, which
        // tests the lower bound of one drain.
        setPipe(c, PipesMain, 2, 63, 2);
        setPipe(c, PipesMassage, 2, 90, 0);
        // The drain buttons are enabled directly, so each drain can be chosen without first
        // running the pipe rules.
        c.setSlotButtonEnabled(role::MainDrain, true);
        c.setSlotButtonEnabled(role::MassageDrain, true);
        // The child pool's drain is placed beforehand so the test can check that choosing the
        // other pools' drains leaves it alone.
        place(c, role::ChildDrain, u"DRN-ANY"_s, 3);
        selector.byCode.enqueue(u"DRN-63"_s);
        QVERIFY(chooseFitting(c, role::MainDrain));
        // The role filter keeps the 63 mm pipe size: DRN-63 is offered along with DRN-ANY, which
        // has no size, while DRN-90 is left out.
        QCOMPARE(selector.requests.last().codes, (QStringList{"DRN-ANY", "DRN-63"}));
        QCOMPARE(c.equipment().at(role::MainDrain).quantity, 2.0);
        QCOMPARE(c.box(BoxName::ceDipSuz), 2.0);
        selector.byCode.enqueue(u"DRN-90"_s);
        QVERIFY(chooseFitting(c, role::MassageDrain));
        QCOMPARE(selector.requests.last().caption,
                 u"Beton Havuzlar İçin Dip Süzgeci (Masaj Havuzu)"_s);
        QCOMPARE(c.equipment().at(role::MassageDrain).quantity, 1.0); // no lines: at least one
        QCOMPARE(c.equipment().at(role::ChildDrain).productCode, u"DRN-ANY"_s);
        QCOMPARE(c.equipment().at(role::ChildDrain).quantity, 3.0);

        // A disabled drain button does nothing.
        c.setSlotButtonEnabled(role::MainDrain, false);
        // The call still returns true, but no new request reaches the selector.
        QVERIFY(runProgramSelection(c, role::MainDrain));
        QCOMPARE(selector.requests.size(), 2);
    }

    // A new grid drops the corner pieces made for another grid.
    void cornerFollowsGrid()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, generalPool(50, 100, 30));
        selector.byCode.enqueue(u"GRID-25"_s);
        QVERIFY(chooseFitting(c, role::OverflowGrid));
        QCOMPARE(c.equipment().at(role::OverflowGrid).quantity, 31.0); // ⌈30 × 1.03⌉
        selector.byCode.enqueue(u"K45-25"_s);
        QVERIFY(chooseFitting(c, role::Corner45));
        // Only the corner piece whose size matches the chosen 25 mm grid is offered; K45-30 is
        // left out.
        QCOMPARE(selector.requests.last().codes, QStringList{"K45-25"});
        selector.byCode.enqueue(u"GRID-25"_s);
        // Choosing the grid that is already chosen returns false and keeps the corner piece.
        QVERIFY(!chooseFitting(c, role::OverflowGrid)); // the same grid
        QVERIFY(c.slotChosen(role::Corner45));
        selector.byCode.enqueue(u"GRID-30"_s);
        QVERIFY(chooseFitting(c, role::OverflowGrid));
        // A grid of another size clears the corner piece made for the old one.
        QVERIFY(!c.slotChosen(role::Corner45));
    }

    // Top overflow to skimmers and back: what is cleared, what is shown, and
    // the tank that only an overflow channel has.
    void overflowChange()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, generalPool(50, 100, 30));
        QCOMPARE(c.box(BoxName::ceDengeTanki), 3.5);
        // The grid, corner and tank drain are placed before the change, so the test can see which
        // of them the change clears.
        place(c, role::OverflowGrid, u"GRID-25"_s, 31, 25);
        place(c, role::Corner45, u"K45-25"_s, 4, 25);
        place(c, role::BalanceTankDrain, u"DRN-ANY"_s, 1);
        c.setBox(BoxName::ceTAMiktar, 3);
        // -1 marks that the hook was never called. After a cancel it must still be -1.
        int offered = -1;
        auto hooks = c.hooks();
        // The hook receives the current system and returns the one to switch to.
        hooks.chooseOverflowSystem = [&](int current) -> std::optional<int> {
            offered = current;
            return SkimmerSystem;
        };
        c.setHooks(hooks);
        // Unsaved changes: a cancelled question stops everything.
        c.markChanged(true);
        dialogs.yesNoCancel.enqueue(Dialogs::Answer::Cancel);
        QVERIFY(!changeOverflowSystem(c));
        QCOMPARE(dialogs.lastText(), u"Verilerde değişiklik yaptınız. Taşma Sistemini "
                                     u"değiştirmeden önce kaydetmek ister misiniz?"_s);
        QCOMPARE(offered, -1);
        // No goes ahead without saving; the hook is then asked, with the current top overflow as
        // its argument.
        dialogs.yesNoCancel.enqueue(Dialogs::Answer::No);
        QVERIFY(changeOverflowSystem(c));
        QCOMPARE(offered, int(TopOverflow));
        QVERIFY(c.params().hasSkimmers());
        QVERIFY(!c.slotChosen(role::OverflowGrid));
        QVERIFY(!c.slotChosen(role::Corner45));
        QVERIFY(!c.slotChosen(role::BalanceTankDrain));
        QCOMPARE(c.box(BoxName::ceDengeTanki), 0.0);
        QCOMPARE(c.box(BoxName::ceTAMiktar), 0.0);
        QVERIFY(c.sectionVisible(wizard::LevelRegulator));
        QVERIFY(!c.sectionVisible(wizard::BalanceTankDrain));
        QCOMPARE(c.box(BoxName::ceizgara), 2.0); // ⌈max(0 / 6, 50 / 35)⌉
        QCOMPARE(c.captions().value(ControlName::btnIzgara), u"SKİMMER SEÇ"_s);

        // Back to a top overflow: the skimmers go, the tank comes back.
        place(c, role::Skimmer, u"SKM"_s, 2);
        c.markChanged(false);
        hooks.chooseOverflowSystem = [](int) { return std::optional<int>(TopOverflow); };
        c.setHooks(hooks);
        QVERIFY(changeOverflowSystem(c));
        QVERIFY(!c.slotChosen(role::Skimmer));
        QCOMPARE(c.box(BoxName::ceDengeTanki), 3.5);
        // The grid count returns to ⌈30 × 1.03⌉ = 31 for the 30 m perimeter.
        QCOMPARE(c.box(BoxName::ceizgara), 31.0);
        QVERIFY(c.sectionVisible(wizard::BalanceTankDrain));

        // The TSE method has no change of overflow.
        CalculationState tse;
        PoolParametersInput in = generalPool(50, 100, 30);
        in.calcMethod = MethodTse;
        in.poolTypeIndex = 1;
        start(tse, in);
        auto tseHooks = tse.hooks();
        tseHooks.chooseOverflowSystem = [](int) { return std::optional<int>(SkimmerSystem); };
        tse.setHooks(tseHooks);
        // With the TSE method the change returns false, even though the hook would answer with
        // skimmers.
        QVERIFY(!changeOverflowSystem(tse));
    }

    // Toggling the construction clears the fittings that depend on it, cuts the lamp tabs back to
    // one, recounts the nozzles, shows one message listing what must be chosen again, and marks
    // the calculation changed.
    void constructionToggle()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, generalPool(50, 100, 30));
        place(c, role::FeedNozzle, u"NOZ"_s, 5);
        place(c, role::Lamp1 + 1, u"LAMP-A"_s, 5);
        place(c, role::BalanceTankDrain, u"DRN-ANY"_s, 1);
        // The lamp strip is widened to 3 visible tabs so the toggle can be seen to cut it back to
        // 1.
        auto strip = c.tabStrip(TabName::lamba);
        strip.visibleCount = 3;
        c.setTabStrip(TabName::lamba, strip);
        toggleConstruction(c);
        QCOMPARE(c.params().poolConstruction, quint8(1));
        QCOMPARE(c.captions().value(ControlName::btnLinerBeton), u"BETON HAVUZ YAP"_s);
        QCOMPARE(c.summary().constructionText, u"Liner Havuz"_s);
        for (int s : {int(role::FeedNozzle), role::Lamp1 + 1, int(role::BalanceTankDrain)})
            QVERIFY(!c.slotChosen(s));
        QCOMPARE(c.tabs().value(TabName::lamba).visibleCount, 1);
        QCOMPARE(c.box(BoxName::ceNozul), 5.0); // recounted: ⌈50 / 10⌉
        QCOMPARE(dialogs.allTexts(),
                 QStringList{u"Besleme Nozulu, Vakum Nozulu, Lambalar, Trafolar, Dip Süzgeçlerini "
                             u"ve Denge Tankı Dip Süzgecini yeniden seçmelisiniz."_s});
        // The changed flag is set even though start() cleared it.
        QVERIFY(c.changed());
    }

    // Systems: the quantity of a capacity-rated system, the dosing rows its
    // pattern shows; products without a capacity are not listed.
    void disinfection()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, generalPool(250, 500, 70)); // 0.008 × 500 = 4 l/h > 3
        QCOMPARE(c.captions().value(ControlName::lbDPKap),
                 u"Dozaj Pompaları İçin En Az Kapasite 4,0 lt/saat"_s);
        selector.byCode.enqueue(u"UV-2"_s);
        QVERIFY(chooseDisinfectionSystem(c, 0));
        QCOMPARE(selector.requests.last().caption, u"Dezenfeksiyon sistemi : Klorlu"_s);
        // UV-0 has no capacity, so it cannot be counted and is not offered.
        QVERIFY(!selector.requests.last().codes.contains(u"UV-0"_s));
        QCOMPARE(c.equipment().at(role::Disinfection1).quantity, 2.0); // ⌈4 / 2⌉
        QCOMPARE(c.box(u"ceDS1"_s), 2.0);
        // The option index 0 is recorded as the choice of the first disinfection tab.
        QCOMPARE(c.disinfectionChoice()[0], 0);
        QCOMPARE(c.tabs().value(TabName::dezenfeksiyon).visibleCount, 2);
        // UV-2 shows none of the three dosing-pump rows.
        for (const QString &b : {BoxName::ceDP1, BoxName::ceDP2, BoxName::ceDP3})
            QVERIFY(!c.isVisible(b));

        // "011": the redox and free-chlorine rows, not the pH row.
        selector.byCode.enqueue(u"SYS-011"_s);
        QVERIFY(chooseDisinfectionSystem(c, 0));
        // SYS-011 counts a single unit.
        QCOMPARE(c.equipment().at(role::Disinfection1).quantity, 1.0);
        QVERIFY(!c.isVisible(BoxName::ceDP1));
        QVERIFY(c.isVisible(BoxName::ceDP2));
        QVERIFY(c.isVisible(BoxName::ceDP3));
        selector.byCode.enqueue(u"DP-1.5"_s);
        QVERIFY(chooseDosingPump(c, 1));
        QVERIFY(!selector.requests.last().codes.contains(u"DP-0"_s));
        QCOMPARE(c.equipment().at(role::dosingPump(1, 0)).quantity, 3.0); // ⌈4 / 1.5⌉
        QCOMPARE(c.box(BoxName::ceDP2), 3.0);
        // Row 0 is hidden for this pattern, so it cannot be chosen and the call returns false.
        QVERIFY(!chooseDosingPump(c, 0)); // the pH row is hidden

        // Another tab and back: the kind list follows the option.
        c.chooseListItem(ListName::cbDS, 7);
        QVERIFY(c.isVisible(ControlName::lbDPKap));
        // Each tab keeps its own option and pump boxes. Tab 1 shows option 7 with an empty ceDP2,
        // and returning to tab 0 brings back option 0 and its 3 pumps.
        c.chooseTab(TabName::dezenfeksiyon, 1);
        QCOMPARE(c.list(ListName::cbDS), 7);
        QCOMPARE(c.box(BoxName::ceDP2), 0.0);
        c.chooseTab(TabName::dezenfeksiyon, 0);
        QCOMPARE(c.list(ListName::cbDS), 0);
        QCOMPARE(c.box(BoxName::ceDP2), 3.0);

        // A new system empties the option's pumps.
        selector.byCode.enqueue(u"SYS-100"_s);
        QVERIFY(chooseDisinfectionSystem(c, 0));
        // A new system drops the pump chosen for the earlier one; the rows switch to the new
        // pattern, showing row 0 and hiding row 1.
        QVERIFY(!c.slotChosen(role::dosingPump(1, 0)));
        QVERIFY(c.isVisible(BoxName::ceDP1));
        QVERIFY(!c.isVisible(BoxName::ceDP2));
    }

    void flocculationPump()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, generalPool(250, 500, 70));
        c.applyPumpedFlow(2000); // 0.002 × 2000 = 4 l/h > 3
        QCOMPARE(c.captions().value(ControlName::lblFlokKapasite), u"En Az Kapasite 4,0 lt/saat"_s);
        selector.byCode.enqueue(u"DP-1.5"_s);
        QVERIFY(chooseFlocculationPump(c));
        QVERIFY(!selector.requests.last().codes.contains(u"DP-0"_s));
        // ⌈4 / 1.5⌉ = 3 pumps, the same count shown in ceFlok.
        QCOMPARE(c.equipment().at(role::FlocculationPump).quantity, 3.0);
        QCOMPARE(c.box(BoxName::ceFlok), 3.0);
    }

    void valveDiameters_data()
    {
        QTest::addColumn<double>("volume");
        QTest::addColumn<double>("vacuum");
        QTest::addColumn<double>("tankDrain");
        // The pairs of rows on each side of 200 and 500 show that those volumes already take the
        // larger size.
        QTest::newRow("199.99") << 199.99 << 63.0 << 50.0;
        QTest::newRow("200") << 200.0 << 75.0 << 50.0;
        QTest::newRow("499") << 499.0 << 75.0 << 50.0;
        QTest::newRow("500") << 500.0 << 75.0 << 63.0;
        QTest::newRow("750") << 750.0 << 90.0 << 63.0;
        QTest::newRow("1500") << 1500.0 << 110.0 << 75.0;
    }
    void valveDiameters()
    {
        QFETCH(double, volume);
        QTEST(vacuumValveDiameter(volume), "vacuum");
        QTEST(balanceTankDrainValveDiameter(volume), "tankDrain");
    }

    void valveKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("key");
        QTest::newRow("pool main line") << u"btnvh1"_s << 73 << u"VH1"_s;
        QTest::newRow("heater inlet, Turkish upper case") << u"btnvi2"_s << 86 << u"VI2"_s;
        QTest::newRow("massage vacuum") << u"btnvhm4"_s << 95 << u"VHM4"_s;
        // Input in upper case maps the same as input in lower case.
        QTest::newRow("any case") << u"BTNVD2"_s << 82 << u"VD2"_s;
    }
    void valveKeys()
    {
        QFETCH(QString, button);
        QTEST(valveSlotOfButton(button), "slot");
        QTEST(valveKeyOfButton(button), "key");
    }

    // Pump valves from the pump's inch sizes; main line valves from the pipe;
    // the vacuum valve from the volume; the messages that stop a sizing.
    void valveSelection()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        // A volume of 199.99 keeps the vacuum valve at 63 mm, as in valveDiameters.
        start(c, generalPool(100, 199.99, 40));
        // No pump: the pump valves show their hint and cannot be chosen.
        QVERIFY(!c.slotButtonEnabled()[role::PumpValve1]);
        QCOMPARE(c.slotCaptions()[role::PumpValve1], hint(u"Sirkülasyon pompasını seçin."));
        QCOMPARE(c.slotCaptions()[role::PumpValveLast],
                 hint(u"Sirkülasyon pompasını seçin; Pompa sayısı birden fazla iken Ana Basma "
                      u"Boru çapı ile Hat sayısını belirlediğinizde seçebilirsiniz."));
        QVERIFY(!chooseValve(c, role::PumpValve1));
        QCOMPARE(dialogs.lastText(), u"Pompa seçmeden bu işlemi yapamazsınız."_s);

        // Two pumps are placed, and pumpChosen reruns the pump valve rules so their buttons and
        // sizes follow the pump.
        place(c, role::Pump, u"PMP"_s, 2, 12.5);
        c.pumpChosen();
        QCOMPARE(sizeValve(c, role::PumpValve1 + 1).diameter, 75.0); // 2.5"
        QCOMPARE(sizeValve(c, role::PumpValve1).diameter, 63.0);     // 2"
        selector.byCode.enqueue(u"V-63"_s);
        // Only V-63 is offered: the valve list is filtered by the sized diameter.
        QVERIFY(selectValve(c, u"btnvp1"_s));
        QCOMPARE(selector.requests.last().codes, QStringList{"V-63"});
        QCOMPARE(selector.requests.last().caption, u"Pompa Basma Vanası"_s);
        // The quantity follows the pump count of 2.
        QCOMPARE(c.equipment().at(role::PumpValve1).quantity, 2.0);
        QCOMPARE(c.box(u"cevp1"_s), 2.0);

        selector.byCode.enqueue(u"V-63"_s);
        QVERIFY(selectValve(c, u"btnvh4"_s));
        // This valve counts 1 even though there are two pumps.
        QCOMPARE(c.equipment().at(role::MainPoolValveLast).quantity, 1.0);

        // Main row 3 is set to 90 mm and 2 lines, and its valve rule is run again so the button
        // follows the new pipe. The V-90 chosen then counts one per line, 2 in all.
        setPipe(c, PipesMain, 3, 90, 2);
        c.applyValveRule(role::MainPoolValve1, true, false);
        selector.byCode.enqueue(u"V-90"_s);
        QVERIFY(selectValve(c, u"btnvh1"_s));
        QCOMPARE(c.equipment().at(role::MainPoolValve1).quantity, 2.0);

        // An unknown button is refused with a message that quotes its name.
        QVERIFY(!selectValve(c, u"btnxx9"_s));
        QCOMPARE(dialogs.lastText(), u"btnxx9 hatalı"_s);

        // The heater's inlet: "1,5" inches → 50 mm, 2 per heater × PARAM2 1.
        QCOMPARE(sizeValve(c, role::HeaterValveLast).message,
                 u"Isıtıcı seçmeden bu işlemi yapamazsınız."_s);
        place(c, role::Heater, u"HEAT-C30"_s, 3, 30000);
        QCOMPARE(sizeValve(c, role::HeaterValveLast).diameter, 50.0);
        // 3 heaters × 2 valves per heater × PARAM2 1 = 6.
        QCOMPARE(sizeValve(c, role::HeaterValveLast).quantity, 6.0);
        // Replacing the heater makes its valves size again, and the unreadable "x - x" ends in the
        // error message.
        place(c, role::Heater, u"HEAT-BAD"_s, 1, 50000);
        QCOMPARE(sizeValve(c, role::HeaterValveLast).message,
                 u"Isıtıcının giriş/çıkış çapları hatalı/tanımlanmamış."_s);
    }

    // Ladders and other valves: a new product counts 1 and opens the next tab.
    void accessories()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState c;
        start(c, generalPool(50, 100, 30));
        selector.byCode.enqueue(u"LAD"_s);
        QVERIFY(chooseAccessory(c, role::Ladder1));
        QCOMPARE(selector.requests.last().caption, u"Merdiveni seçiniz"_s);
        QCOMPARE(c.equipment().at(role::Ladder1).quantity, 1.0);
        QCOMPARE(c.box(u"ceMerdiven1"_s), 1.0);
        QCOMPARE(c.tabs().value(TabName::merdiven).visibleCount, 2);
        selector.byCode.enqueue(u"V-50"_s);
        QVERIFY(chooseAccessory(c, role::OtherValve1));
        QCOMPARE(c.tabs().value(TabName::vana).visibleCount, 2);
        // A missing key: the message, and every group is offered.
        selector.byCode.enqueue(std::nullopt);
        // There is no KPANO key in secim.ini, so the choice fails with a message and nothing is
        // placed.
        QVERIFY(!chooseAccessory(c, role::ControlPanel));
        QCOMPARE(dialogs.lastText(), u"KPANO için sorgu parametreleri tanımlanmamış."_s);
        QVERIFY(!c.slotChosen(role::ControlPanel));
    }

    // The skimmers follow the pumped flow; a skimmer pool has no balance tank.
    void skimmersFollowTheFlow()
    {
        CalculationState c;
        start(c, generalPool(50, 100, 30, true));
        QCOMPARE(c.box(BoxName::ceDengeTanki), 0.0);
        QCOMPARE(c.box(BoxName::ceizgara), 2.0); // ⌈50 / 35⌉
        c.applyPumpedFlow(20);
        QCOMPARE(c.box(BoxName::ceizgara), 4.0); // ⌈max(20 / 6, 50 / 35)⌉
        // The skimmer slot's quantity follows the box.
        QCOMPARE(c.equipment().at(role::Skimmer).quantity, 4.0);
        QCOMPARE(c.box(BoxName::ceDengeTanki), 0.0);
    }

    // Rules run again where their inputs change: a TSE flow that happens to
    // equal the box's first value, the coupled shares of rows 1 and 4, row 4
    // when the skimmers give way to an overflow channel; absurd values are
    // refused at the box and counts never overflow a caption.
    void rulesFollowTheirInputs()
    {
        FakeDialogs dialogs;
        CalculationState tse;
        PoolParametersInput child = generalPool(7, 3.5, 11);
        child.calcMethod = MethodTse;
        child.poolTypeIndex = 3; // "Çocuk Havuzları": 7 m² / 0.5 = 14 m³/h
        child.mainPool = poolfixture::rectangle(3.5, 2, 0.5);
        start(tse, child);
        QCOMPARE(tse.box(BoxName::ceilkdebi), 14.0);
        QCOMPARE(tse.box(BoxName::ceSS), 0.25);

        CalculationState c;
        start(c, generalPool(50, 100, 30, true));
        // A flow of 40 with row 4 set to 50 % leaves row 1 at 50 %, so row 1 carries 40 × 50 % =
        // 20.
        c.applyPumpedFlow(40);
        QVERIFY(c.editBox(BoxName::ceOran4, 50));
        QCOMPARE(c.box(BoxName::ceOran1), 50.0);
        QCOMPARE(c.box(BoxName::ceDebi1), 20.0);
        // Row 1's pipe is sized from that flow with the row's own speed and line count.
        QCOMPARE(c.box(BoxName::ceBoru1),
                 double(sizePipeRow(20, c.box(BoxName::cehiz1), c.box(BoxName::ceHat1)).diameter));
        QCOMPARE(c.box(BoxName::ceBoru4), 0.0); // skimmers: no overflow line
        // Switching to a top overflow gives row 4 its 20 of flow and sizes its pipe; the line
        // count passed here is 0.
        applyOverflowArrangement(c, TopOverflow);
        QCOMPARE(c.box(BoxName::ceDebi4), 20.0);
        QCOMPARE(c.box(BoxName::ceBoru4),
                 double(sizePipeRow(20, c.box(BoxName::cehiz4), 0).diameter));
        QVERIFY(c.box(BoxName::ceHat4) >= 1);
        QVERIFY(c.box(BoxName::ceTAMiktar) >= 1); // the vertical drains it feeds

        // The edit is accepted, but the value is clamped to kMaximumTotalFlow.
        QVERIFY(c.editBox(BoxName::ceilkdebi, 1e30));
        QCOMPARE(c.box(BoxName::ceilkdebi), kMaximumTotalFlow);
        EquipmentSlot many;
        many.productCode = u"HEAT-E12"_s;
        many.quantity = 1e20;
        CaptionStyle style;
        style.unitText = u"Adet"_s;
        style.countPrefix = true;
        // 1e20 is printed as a whole number with no exponent, and countPrefix puts it before the
        // unit and TANIM.
        QCOMPARE(shown(fillSlotFromProduct(many, style, false)),
                 u"100000000000000000000 Adet Ürün HEAT-E12"_s);
    }

    // A section is done when every valve the user can reach is chosen.
    void doneMarksOfValveSections()
    {
        CalculationState c;
        start(c, generalPool(50, 100, 30, true));
        place(c, role::Pump, u"PMP"_s, 1, 12.5);
        c.pumpChosen();
        QVERIFY(!c.sectionDone(wizard::PumpValves));
        place(c, role::PumpValve1, u"V-63"_s, 1);
        place(c, role::PumpValve1 + 1, u"V-75"_s, 1);
        QVERIFY(c.sectionDone(wizard::PumpValves)); // 79 and 80 need a second pump

        // Main row 1 is given a pipe, and both balance-tank valve rules are run again so their
        // buttons can be reached.
        setPipe(c, PipesMain, 1, 63, 1);
        c.applyValveRule(role::BalanceTankValve1, true, false);
        c.applyValveRule(role::BalanceTankValveLast, true, false);
        QVERIFY(!c.sectionDone(wizard::BalanceTankValves));
        place(c, role::BalanceTankValve1, u"V-63"_s, 1);
        QVERIFY(c.sectionDone(wizard::BalanceTankValves)); // 82, 83 hidden with skimmers
        // No heater valve can be reached here, and a section with no reachable valve does not
        // count as done.
        QVERIFY(!c.sectionDone(wizard::HeaterValves));    // nothing reachable
    }

    // Every button of the wizard reaches a rule; the names the command line
    // and the window use find their button.
    void everyButtonHasARule()
    {
        CalculationState c;
        start(c, generalPool(50, 100, 30));
        // Each SelectSlot button must reach a program selection. findWizardButton must return this
        // very entry, which also proves no earlier button shares its name.
        for (const WizardButton &b : wizardButtons()) {
            if (b.command == WizardButton::SelectSlot)
                QVERIFY2(hasProgramSelection(b.slot(c)), qPrintable(b.name));
            QCOMPARE(findWizardButton(c, b.name), &b);
        }
        // A button is also found by its caption and by its slot name; an unknown name gives
        // nullptr.
        QCOMPARE(findWizardButton(c, u"LAMBA SEÇ"_s)->name, u"btnLamba"_s);
        QCOMPARE(findWizardButton(c, u"btnSlot21"_s)->name, u"btnISITICISEC"_s);
        QCOMPARE(findWizardButton(c, u"nothing"_s), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestWizardSelection)
#include "test_wizardselection.moc"
