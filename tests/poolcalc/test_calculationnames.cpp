// The named boxes, lists, tab strips, slot roles and wizard sections against
// the tables of the calculation: a constant the windows use names something
// the calculation has, and every table entry has its constant.
#include "poolcalc/calculationstate.h"
#include "poolcalc/slotselection.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace pool;

namespace
{

QStringList definedBoxes()
{
    QStringList names;
    for (const BoxDef &b : boxDefinitions())
        names << b.name;
    return names;
}

QStringList definedLists()
{
    QStringList names;
    for (const ListDef &l : listDefinitions())
        names << l.name;
    return names;
}

} // namespace

class TestCalculationNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The box constants are the box table, in its order (the order of the
    // command line output); every one is a box of a new calculation.
    void boxesMatchTheTable()
    {
        QCOMPARE(BoxName::all(), definedBoxes());
        const CalculationState c;
        for (const QString &name : BoxName::all())
            QVERIFY2(c.hasBox(name), qPrintable(name));
    }

    // The list constants are the list table plus the report's picture box.
    void listsMatchTheTable()
    {
        QStringList expected = definedLists();
        if (!expected.contains(ListName::Resim)) // a list of the state now, not only of the file
            expected << ListName::Resim;
        QCOMPARE(ListName::all(), expected);
        const CalculationState c;
        for (const QString &name : definedLists())
            QVERIFY2(c.hasList(name), qPrintable(name));
    }

    // Names the windows reach through the tables: quantity boxes of the
    // slots, pipe row boxes, the focus controls of the sections.
    void tableNamesAreKnown()
    {
        const QSet<QString> boxes(BoxName::all().cbegin(), BoxName::all().cend());
        const QSet<QString> lists(ListName::all().cbegin(), ListName::all().cend());
        for (int s = 0; s < EquipmentSlot::kFixedSlotCount; ++s) {
            const QString box = quantityBoxOfSlot(s);
            QVERIFY2(box.isEmpty() || boxes.contains(box), qPrintable(box));
        }
        for (const PipeRowBoxes &r : pipeRows()) {
            for (const QString &box :
                 {r.share, r.flow, r.velocity, r.diameter, r.length, r.lines, r.minLines, r.price})
                QVERIFY2(boxes.contains(box), qPrintable(box));
        }
        for (const WizardSection &w : wizardSections()) {
            QVERIFY2(w.focusControl.isEmpty() || boxes.contains(w.focusControl) ||
                         lists.contains(w.focusControl),
                     qPrintable(w.focusControl));
        }
        for (int k = 0; k < role::kGroupSize; ++k) {
            QVERIFY(TextName::all().contains(disinfectionTextName(k)));
            if (k > 0)
                QVERIFY(lists.contains(disinfectionMergeListName(k)));
        }
    }

    // A created calculation has exactly the named tab strips.
    void tabStripsAreNamed()
    {
        CalculationState c;
        c.create(QString());
        QStringList strips = c.tabs().keys();
        QStringList named = TabName::all();
        strips.sort();
        named.sort();
        QCOMPARE(strips, named);
    }

    // Sections 1..kSectionCount in order, each with a heading and a rule.
    void sectionTableIsComplete()
    {
        QCOMPARE(wizardSections().size(), kSectionCount);
        for (int n = 1; n <= kSectionCount; ++n) {
            const WizardSection &w = wizardSection(n);
            QCOMPARE(w.number, n);
            QVERIFY(!w.heading.isEmpty());
            QVERIFY(w.done != nullptr);
        }
    }

    // Dosing pump p of option o, and back.
    void dosingSlots_data()
    {
        QTest::addColumn<int>("pump");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("slot");
        QTest::newRow("pH, option 1") << 0 << 0 << 27;
        QTest::newRow("redox, option 1") << 1 << 0 << 32;
        QTest::newRow("free chlorine, option 5") << 2 << 4 << 41;
        QTest::newRow("pH, option 3") << 0 << 2 << 29;
    }
    void dosingSlots()
    {
        QFETCH(int, pump);
        QFETCH(int, option);
        QFETCH(int, slot);
        QCOMPARE(role::dosingPump(pump, option), slot);
        QCOMPARE(role::dosingPumpOf(slot), pump);
        QCOMPARE(role::dosingOptionOf(slot), option);
        CalculationState c;
        c.create(QString());
        c.chooseTab(TabName::dezenfeksiyon, option);
        QCOMPARE(c.dosingSlot(pump), slot);
    }

    // Choosing a disinfection tab shows the dosing pump rows of that
    // option's system; an option without a system shows none of them.
    void dosingBoxesFollowTheTab()
    {
        CalculationState c;
        c.create(QString());
        auto record = c.equipment().at(role::dosingPump(1, 2));
        record.quantity = 3;
        c.setSlot(role::dosingPump(1, 2), record);
        c.chooseTab(TabName::dezenfeksiyon, 2);
        QVERIFY(!c.isVisible(BoxName::ceDP2));
        QCOMPARE(c.box(BoxName::ceDP2), 0.0);
        QCOMPARE(c.box(BoxName::ceDP1), 0.0);
    }

    // Every slot a product button serves has the program's selection; any
    // other slot is left alone.
    void programSelections_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("own");
        QTest::newRow("pump") << role::Pump << true;
        QTest::newRow("filter") << role::Filter << true;
        QTest::newRow("filter valves") << role::FilterValves << true;
        QTest::newRow("quartz 3") << role::Quartz1 + 2 << true;
        QTest::newRow("zeolite") << role::Zeolite << true;
        QTest::newRow("heater") << role::Heater << true;
        QTest::newRow("feed nozzle") << role::FeedNozzle << true;
        QTest::newRow("massage vacuum valve") << role::MassageValveLast << true;
        QTest::newRow("unused slot between the heater and child valves")
            << role::HeaterValveLast + 1 << false;
        QTest::newRow("beyond the fixed slots") << EquipmentSlot::kFixedSlotCount << false;
    }
    void programSelections()
    {
        QFETCH(int, slot);
        QFETCH(bool, own);
        QCOMPARE(hasProgramSelection(slot), own);
        if (!own) {
            CalculationState c;
            QVERIFY(!runProgramSelection(c, slot));
        }
    }

    // The tracking code is cut to its stored length; the text keeps all.
    void trackingCodeIsCut()
    {
        CalculationState c;
        c.create(QString());
        const QString typed = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"_s;
        c.editText(TextName::edTakip, typed);
        QCOMPARE(c.params().trackingCode, typed.left(PoolParameters::kTrackingCodeLength));
        QCOMPARE(c.texts().value(TextName::edTakip), typed);
        QVERIFY(c.changed());
    }
};

QTEST_GUILESS_MAIN(TestCalculationNames)
#include "test_calculationnames.moc"
