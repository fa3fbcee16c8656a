// Saved calculations come back as they were: calculations equipped through
// the wizard's buttons on the demo catalogue are written, read back as the
// calculation window reads them and compared field by field, and written
// again byte for byte. Over the same calculations, at every step, the offer
// prices exactly the products the window shows.
#include "catalogue/cataloguesource.h"
#include "foundation/appstate.h"
#include "foundation/numfmt.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "offers/calculationjson.h"
#include "offers/offerfile.h"
#include "offers/report.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/layoutchange.h"
#include "poolcalc/poolfixture.h"
#include "poolcalc/wizardbuttons.h"
#include "support/datagenrun.h"
#include "support/fakedialogs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace pool;
using poolfixture::rectangle;

namespace
{

// What a calculation of the table gets besides its pool.
struct Extras {
    bool intermittentHeater = false; // "Kesintili", 10 hours
    // Index passed to the cbIsitici list before equipping; 0 and 2 are the other values the rows
    // use.
    int heaterKind = 1;
    QList<int> disinfectionKinds;    // one option per kind
    // When set, the TopOverflow arrangement is applied after the first equipping, and a pipe
    // diameter must be filled before equipping again.
    bool skimmersToTopOverflow = false;
    // When set, the construction is toggled and the calculation re-equipped, after which the main
    // drain must be chosen again.
    bool toggleConstruction = false;
    // When set, the ceUDoran, cbPARA and ceind fields are given values after the last tab reset.
    bool dollarWithDiscount = false;
    // When set, one user item is appended to the calculation and one row is added to each of the
    // two offer line tables.
    bool userItemsAndWorkLines = false;
};

// Builds a round pool with the diameter held in width, filling the derived values before
// returning; used for the massage pool.
PoolGeometry circle(double diameter, double depth)
{
    PoolGeometry g;
    g.shape = Circle;
    g.width = diameter;
    g.depth = depth;
    g.computeDerived();
    return g;
}

// Captions that begin with this font prefix are hints, not product names, so they do not count as
// a shown product.
bool isHint(const QString &caption)
{
    return caption.startsWith(u"Arial,9,clRed"_s);
}

// The slots the detail report prices ("N" links of its price cells).
QSet<int> pricedSlots(CalculationState &c, const MemoryTables &tables,
                      catalogue::CatalogueSource *source)
{
    // Builds the report with the catalogue and both offer line tables, keeping only its detail
    // lines.
    offers::ReportEnvironment env;
    env.catalogue = source;
    env.mechanical = &tables.TBMEKANIK;
    env.electrical = &tables.TBELK;
    const QStringList detail = offers::buildReport(c, env, false).detail;
    // Static, so the pattern is compiled once for all calls; each href="N12" in a line adds 12,
    // and a slot linked twice is kept once by the set.
    static const QRegularExpression link(u"href=\"N(\\d+)\""_s);
    QSet<int> out;
    for (const QString &line : detail) {
        for (auto it = link.globalMatch(line); it.hasNext();)
            out.insert(it.next().captured(1).toInt());
    }
    return out;
}

// Every priced slot is shown in the window (a product caption, and its
// quantity box, where the slot has one, shows its quantity) and every slot
// the window shows as chosen is priced. The dosing pumps are looked at on
// the tab of their option. Returns the slots that break it.
QStringList unshownOrUnpriced(CalculationState &c, const MemoryTables &tables,
                              catalogue::CatalogueSource *source)
{
    // Every fixed slot falls into one of three cases: priced and shown (quantity checked too),
    // priced but without a caption, or shown but not priced.
    const QSet<int> priced = pricedSlots(c, tables, source);
    QStringList faults;
    for (int s = 0; s < EquipmentSlot::kFixedSlotCount; ++s) {
        // The copy lets a dosing slot's tab be chosen without moving c's own tab, and with its
        // hooks emptied the copy runs none of the callbacks c was given.
        CalculationState view = c;
        view.setHooks({});
        // Only dosing slots give an option of zero or more; the copy then shows that option's tab,
        // so its caption is the one a user would see there.
        const int option = role::dosingOptionOf(s);
        if (option >= 0)
            view.chooseTab(TabName::dezenfeksiyon, option);
        const QString caption = view.slotCaptions()[size_t(s)];
        // Example: an empty caption, or one starting with the hint prefix, makes the slot count as
        // not shown.
        const bool captionShown = !caption.isEmpty() && !isHint(caption);
        const EquipmentSlot &slot = view.equipment().at(s);
        const QString box = quantityBoxOfSlot(s);
        // The overflow grid's box is compared only for pools without skimmers, and the skimmer's
        // box only for pools with them. With skimmers, the skimmer quantity must match its box and
        // the grid's box is ignored.
        const bool ownBox = !box.isEmpty() && (s != role::OverflowGrid || !c.params().hasSkimmers()) &&
                            (s != role::Skimmer || c.params().hasSkimmers());
        // A priced slot must have a caption; a slot that is not priced must not show one.
        if (priced.contains(s)) {
            if (!captionShown)
                faults << u"slot %1 (%2) is priced without a caption"_s.arg(s).arg(slot.productCode);
            else if (ownBox && view.box(box) != slot.quantity)
                faults << u"slot %1 (%2) is priced for %3 while %4 shows %5"_s.arg(s)
                              .arg(slot.productCode)
                              .arg(slot.quantity)
                              .arg(box)
                              .arg(view.box(box));
        } else if (captionShown) {
            // Lists the caption itself, since a slot with no price has no quantity worth
            // comparing.
            faults << u"slot %1 shows \"%2\" but is not priced"_s.arg(s).arg(caption);
        }
    }
    return faults;
}

// The paths under which two JSON values differ.
void differences(const QJsonValue &a, const QJsonValue &b, const QString &path, QStringList &out)
{
    // Walks both values together, so every differing leaf is reported under its own path rather
    // than stopping at the first difference.
    if (a.isObject() && b.isObject()) {
        const QJsonObject x = a.toObject(), y = b.toObject();
        // A key present on one side only is still visited: its missing value comes back undefined
        // and is reported as a difference.
        QStringList keys = x.keys() + y.keys();
        keys.removeDuplicates();
        for (const QString &k : keys)
            differences(x.value(k), y.value(k), path + u'.' + k, out);
    } else if (a.isArray() && b.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        // Walks to the longer length; indexes past the shorter array read as undefined, so extra
        // elements appear as paths such as ".items[3]".
        for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i)
            differences(x.at(i), y.at(i), path + u'[' + QString::number(i) + u']', out);
    } else if (a != b) {
        // The value is wrapped in a one-element array because a document holds only an object or
        // array. A number 12.5 prints as "[12.5]".
        const auto text = [](const QJsonValue &v) {
            return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
        };
        // Example line: ".quantity: [12.5] / [13]".
        out << path + u": "_s + text(a) + u" / "_s + text(b);
    }
}

} // namespace

// Lets QTest columns and QFETCH carry these two structs.
Q_DECLARE_METATYPE(PoolParametersInput)
Q_DECLARE_METATYPE(Extras)

class TestOfferRoundTrip : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Path of the generated demo data folder inside the temporary directory, with a trailing
    // slash.
    QString m_demo;
    // Built on the opened catalogue store, so cleanup releases it before closing the catalogue.
    std::unique_ptr<catalogue::CatalogueSource> m_source;

    // Presses every selection button that is shown, enabled and whose slot is
    // empty, taking the first candidate, until nothing more can be chosen;
    // the invariant is checked after every press.
    void equipAll(CalculationState &c, FakeSelector &selector, const MemoryTables &tables,
                  QStringList &faults)
    {
        // Choices can show or enable further buttons, so passes repeat. Up to four are made, and a
        // pass that chooses nothing ends the loop early.
        for (int pass = 0; pass < 4; ++pass) {
            bool pressed = false;
            for (const WizardButton &b : wizardButtons()) {
                if (b.command != WizardButton::SelectSlot || !wizardButtonVisible(c, b) ||
                    !wizardButtonEnabled(c, b))
                    continue;
                // A negative slot means the button has no slot in the current state.
                const int slot = b.slot(c);
                if (slot < 0 || c.slotChosen(slot))
                    continue;
                // Exactly one answer is queued: the first candidate of the selection dialog.
                selector.answers.clear();
                selector.answers.enqueue(0);
                pressWizardButton(c, b);
                // Only a press that actually fills its slot counts, so a button whose dialog
                // leaves the slot empty does not force another pass.
                pressed = pressed || c.slotChosen(slot);
                for (const QString &f : unshownOrUnpriced(c, tables, m_source.get()))
                    faults << b.name + u": "_s + f;
            }
            if (!pressed)
                break;
        }
    }

private Q_SLOTS:
    // Fixes the number separators so that formatting does not depend on the machine's locale.
    void initTestCase()
    {
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QVERIFY(m_tmp.isValid());
        // The data folder must be built and set in the application state before the catalogue is
        // opened from it.
        m_demo = m_tmp.filePath(u"demo/DATA"_s) + u'/';
        QString errors;
        // A nonzero result fails the run with the collected error text.
        QVERIFY2(buildDemoFolder(m_demo, &errors) == 0, qPrintable(errors));
        appState().dataFolder = m_demo;
        QVERIFY(openCatalogue());
        m_source = std::make_unique<catalogue::CatalogueSource>(catalogueStore());
        QVERIFY(m_source->open());
    }
    void cleanupTestCase()
    {
        m_source.reset();
        closeCatalogue();
    }

    // Four rows; the last reuses the family pool and differs from the third only by three extras.
    void saveOpenSave_data()
    {
        QTest::addColumn<PoolParametersInput>("in");
        QTest::addColumn<Extras>("extras");

        PoolParametersInput home;
        home.calcMethod = MethodGeneral;
        home.poolTypeIndex = defaultPoolTypeIndex(MethodGeneral);
        home.mainPool = rectangle(10, 5, 1.5);
        Extras homeExtras;
        homeExtras.intermittentHeater = true;
        homeExtras.disinfectionKinds = {2, 6};
        homeExtras.dollarWithDiscount = true;
        homeExtras.userItemsAndWorkLines = true;
        QTest::newRow("Genel, top overflow, Kesintili heater, $ with discount, items")
            << home << homeExtras;

        PoolParametersInput pub;
        pub.calcMethod = MethodTse;
        pub.poolTypeIndex = defaultPoolTypeIndex(MethodTse);
        pub.filterMediaLayers = 1;
        pub.mainPool = rectangle(25, 12.5, 2);
        pub.childPool = rectangle(3.5, 2, 0.5);
        pub.hasChildPool = true;
        Extras pubExtras;
        pubExtras.heaterKind = 2;
        pubExtras.disinfectionKinds = {1, 3, 5};
        QTest::newRow("TSE with a child pool, plate exchanger, three options") << pub << pubExtras;

        PoolParametersInput family;
        family.calcMethod = MethodGeneral;
        family.poolTypeIndex = defaultPoolTypeIndex(MethodGeneral);
        family.mainPool = rectangle(12, 6, 1.4);
        family.childPool = rectangle(5, 3, 0.6);
        family.massagePool = circle(2.5, 1);
        family.hasChildPool = true;
        family.hasMassagePool = true;
        family.overflowSystem = 1;
        family.overflowKind = 0;
        family.poolConstruction = 1;
        Extras familyExtras;
        familyExtras.heaterKind = 0;
        familyExtras.disinfectionKinds = {7, 8};
        familyExtras.userItemsAndWorkLines = true;
        QTest::newRow("child and massage pools, skimmers, liner, electric heater")
            << family << familyExtras;

        // A copy, so the third row keeps its own extras unchanged.
        Extras changed = familyExtras;
        changed.skimmersToTopOverflow = true;
        changed.toggleConstruction = true;
        changed.intermittentHeater = true;
        QTest::newRow("skimmers changed to top overflow, made concrete") << family << changed;
    }
    void saveOpenSave()
    {
        QFETCH(PoolParametersInput, in);
        QFETCH(Extras, extras);
        FakeDialogs dialogs;
        // Twenty of each: every yes/no question is answered yes and every yes/no/cancel question
        // is answered No.
        for (int i = 0; i < 20; ++i) {
            dialogs.yesNo.enqueue(true);
            dialogs.yesNoCancel.enqueue(Dialogs::Answer::No);
        }
        FakeSelector selector;
        MemoryTables tables;
        const offers::OfferLineTables lines{&tables.TBMEKANIK, &tables.TBELK};
        QStringList faults;

        CalculationState c;
        c.create(m_demo, poolfixture::testDay());
        c.startNew(in);
        CalculationHooks hooks;
        // Whenever the calculation asks for an overflow system, the hook answers TopOverflow.
        hooks.chooseOverflowSystem = [](int) { return std::optional<int>(TopOverflow); };
        c.setHooks(hooks);
        // The heater mode and its hours are set before equipping, so the heater is chosen under
        // that mode.
        if (extras.intermittentHeater) {
            QVERIFY(c.chooseListItem(ListName::cbIsiticiMode, 1));
            QVERIFY(c.editBox(BoxName::ceIsiticiSure, 10));
        }
        c.chooseListItem(ListName::cbIsitici, extras.heaterKind);
        equipAll(c, selector, tables, faults);
        if (extras.skimmersToTopOverflow) {
            applyOverflowArrangement(c, TopOverflow);
            QVERIFY(c.box(pipeRow(PipesMain, 4).diameter) > 0);
            equipAll(c, selector, tables, faults);
        }
        if (extras.toggleConstruction) {
            toggleConstruction(c);
            equipAll(c, selector, tables, faults);
            QVERIFY(c.slotChosen(role::MainDrain));
        }
        // Option index pairs with list position. For {2, 6}, option 0 gets kind 2 and option 1
        // gets kind 6, each equipped right after it is set.
        for (int option = 0; option < extras.disinfectionKinds.size(); ++option) {
            c.chooseTab(TabName::dezenfeksiyon, option);
            c.chooseListItem(ListName::cbDS, extras.disinfectionKinds.at(option));
            equipAll(c, selector, tables, faults);
        }
        QVERIFY(c.slotChosen(role::Pump));
        QVERIFY(c.slotChosen(role::Heater));
        QVERIFY(c.slotChosen(role::MainDrain));
        QVERIFY(c.slotChosen(role::HeaterValve1));

        // Another heater and another pump: what was chosen for the old ones
        // goes, nothing unseen stays priced, and the valves can be chosen again.
        for (const char *name : {"btnISITICISEC", "btnPompaSec"}) {
            // Heater then pump are chosen again, this time with the second candidate.
            const WizardButton *button = findWizardButton(c, QString::fromLatin1(name));
            QVERIFY(button);
            selector.answers.clear();
            selector.answers.enqueue(1);
            QVERIFY(pressWizardButton(c, *button));
            for (const QString &f : unshownOrUnpriced(c, tables, m_source.get()))
                faults << QString::fromLatin1(name) + u" again: "_s + f;
        }
        // A new flow drops the pump; chosen again, the by-pass valve follows
        // the pump, the pipes and the heater once more.
        if (!c.boxReadOnly(BoxName::ceilkdebi)) {
            // Raising the flow by 5 must clear the chosen pump; this is checked only where the
            // flow box is editable.
            QVERIFY(c.editBox(BoxName::ceilkdebi, c.box(BoxName::ceilkdebi) + 5));
            QVERIFY(!c.slotChosen(role::Pump));
        }
        // Re-equipping must bring back the pump and both heater valves.
        equipAll(c, selector, tables, faults);
        QVERIFY(c.slotChosen(role::Pump));
        QVERIFY(c.slotChosen(role::HeaterValve1));
        QVERIFY(c.slotChosen(role::HeaterValveLast));
        // The reopened window shows the first tab of every tab strip.
        for (const QString &strip : TabName::all())
            c.chooseTab(strip, 0);
        // Done after the tab reset; these values must survive the round trip.
        if (extras.dollarWithDiscount) {
            QVERIFY(c.editBox(u"ceUDoran"_s, 1.0825));
            QVERIFY(c.chooseListItem(u"cbPARA"_s, 1));
            QVERIFY(c.editBox(u"ceind"_s, 7.5));
        }
        if (extras.userItemsAndWorkLines) {
            EquipmentSlot user;
            user.kind = EquipmentSlot::kUserItem;
            user.groupCode = u"Z"_s;
            user.description = u"Kazı ve dolgu"_s;
            user.unit = u"m³"_s;
            user.quantity = 12.5;
            user.unitPrice = 40;
            c.appendItem(user);
            // Rows go in as a reader would have loaded them; the second table's row carries no
            // price.
            tables.TBMEKANIK.appendRowsAsRead(
                {{{"TANIM", u"Montaj işçiliği"_s}, {"MIKTAR", 3}, {"FIYAT", 250.5}}});
            tables.TBELK.appendRowsAsRead(
                {{{"TANIM", u"Pano bağlantısı"_s}, {"BIRIM", "m"}, {"MIKTAR", 40}}});
        }
        for (const QString &f : unshownOrUnpriced(c, tables, m_source.get()))
            faults << u"before saving: "_s + f;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        // Kept for the final byte comparison with the reopened state's file.
        const QByteArray saved = offers::offerFileBytes(c, lines);
        // The data tag's runs of non-word characters become underscores, for example
        // "TSE_with_a_child_pool_plate_exchanger_three_options.hvz".
        const QString path = m_tmp.filePath(QString::fromLatin1(QTest::currentDataTag())
                                                .replace(QRegularExpression(u"\\W+"_s), u"_"_s) +
                                            u".hvz"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The whole buffer must be written.
        QCOMPARE(file.write(saved), saved.size());
        file.close();

        MemoryTables reopenedTables;
        const offers::OfferLineTables reopenedLines{&reopenedTables.TBMEKANIK,
                                                    &reopenedTables.TBELK};
        CalculationState d;
        d.create(m_demo, poolfixture::testDay());
        // A fresh state with fresh line tables, so only what the file holds can make them match.
        QCOMPARE(offers::loadOfferFile(d, path, 0, reopenedLines), offers::LoadResult::Loaded);

        // Both sides are compared as JSON; the "changed" entry is left out of the comparison.
        QJsonObject before = offers::calculationJson(c, true, lines);
        QJsonObject after = offers::calculationJson(d, true, reopenedLines);
        before.remove(u"changed"_s);
        after.remove(u"changed"_s);
        // The pipe tab shows while the pipe step is shown: where the window
        // stands, which the file does not keep.
        for (QJsonObject *o : {&before, &after}) {
            // The object is copied out, edited and stored back, since value() returns a copy.
            QJsonObject visible = o->value(u"visible"_s).toObject();
            visible.remove(u"tabBoruCaplari"_s);
            o->insert(u"visible"_s, visible);
        }
        QStringList diff;
        differences(before, after, QString(), diff);
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join(u'\n')));

        // The drains follow their pipes after the reopen too.
        for (int s : {role::MainDrain, role::ChildDrain, role::MassageDrain}) {
            // s minus MainDrain gives pool index 0, 1 or 2 for main, child and massage, which
            // relies on the three drain roles following in that order. Absent pools are skipped.
            if (c.params().pool(s - role::MainDrain).present())
                QVERIFY2(d.slotButtonEnabled()[size_t(s)], qPrintable(QString::number(s)));
        }
        // The reopened state must keep the shown-equals-priced rule with its own tables.
        const QStringList reopenedFaults = unshownOrUnpriced(d, reopenedTables, m_source.get());
        QVERIFY2(reopenedFaults.isEmpty(), qPrintable(reopenedFaults.join(u'\n')));
        // Saving the reopened calculation must give the same bytes as the first save.
        QCOMPARE(offers::offerFileBytes(d, reopenedLines), saved);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestOfferRoundTrip)
#include "test_offerroundtrip.moc"
