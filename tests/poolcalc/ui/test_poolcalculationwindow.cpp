// Wiring of the calculation windows: the parameters dialog, the calculation
// window's boxes, lists, product buttons, step list, navigation and closing,
// and the register header dialog.
#include "app/calculationsession.h"
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/report.h"
#include "offers/ui/calculationheaderdialog.h"
#include "offers/ui/reporttoolbar.h"
#include "poolcalc/ui/calcbox.h"
#include "poolcalc/ui/captionlabel.h"
#include "poolcalc/ui/steplistdelegate.h"
#include "poolcalc/ui/overflowchangedialog.h"
#include "poolcalc/headloss.h"
#include "poolcalc/ui/headlossdialog.h"
#include "poolcalc/ui/poolcalculationwindow.h"
#include "poolcalc/ui/poolparametersdialog.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"
#include "units/ui/unitconversionwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <cmath>

using namespace pool;
using namespace Qt::StringLiterals;

namespace
{

// Types into a box as a user does: enter it, replace its text, leave it.
void typeInto(QLineEdit *box, const QString &text)
{
    // Focus-in first, so the box runs whatever it does on being entered; selectAll makes the key
    // clicks replace the old text instead of adding to it. The clicks go through the box's input
    // checks, so refused characters are dropped: the test at 235 relies on this.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    box->selectAll();
    QTest::keyClicks(box, text);
    // The focus-out is what ends the edit; without it the box never sees the user leave and the
    // tests that read the model right after typing would see the old value.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// A 10 m by 10 m by 3 m main pool, 300 m³. computeDerived must run after the three dimensions are
// set so the derived fields match them. skimmers picks overflow system 1, otherwise 0.
PoolParametersInput pool10x10x3(bool skimmers = false)
{
    PoolParametersInput in;
    in.mainPool.width = 10;
    in.mainPool.length = 10;
    in.mainPool.depth = 3;
    in.mainPool.computeDerived();
    in.poolTypeIndex = 2; // "Umuma Ait Havuzlar": 6 hours
    in.overflowSystem = skimmers ? 1 : 0;
    return in;
}

// Whether a control of the calculation window is shown on its page (the pages
// that are not in front count as shown).
bool shown(QWidget *w)
{
    // Walks from w itself up to, but not including, its window. A hidden ancestor counts only when
    // its parent is not a QStackedWidget, because a stacked widget hides every page but the one in
    // front. A null w returns true, as the loop never runs.
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        if (p->isHidden() && !qobject_cast<QStackedWidget *>(p->parentWidget()))
            return false;
    }
    return true;
}

// Keeps each removeRow number in call order, duplicates included, so closing() can compare the
// whole list against the register row 7.
class RecordingRegister : public CalculationRegister
{
public:
    QList<int> removed;
    void removeRow(int number) override { removed << number; }
};

} // namespace

// Each slot builds its own windows and fakes. The one shared setting is the number separators, set
// in initTestCase and put back by boxReadsTypedNumbers.
class TestHavuzWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first argument is the decimal mark and the second the thousands mark, as the "1.234,5"
    // row at 854 shows. Every expected text below ("50,00", "5.000,00") assumes this pair.
    void initTestCase() { num::setSeparators(QLatin1Char(','), QLatin1Char('.')); }

    // "Tamam" follows the dimensions: zero or missing ones keep it disabled.
    void paramsAcceptance_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("shape");
        QTest::addColumn<QStringList>("typed"); // box name, text, box name, text...
        QTest::addColumn<int>("tickChild"); // 1 ticked, 2 ticked and unticked again
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("surfaceText");

        // Kept as plain int so the streamed values match the int column type that addColumn
        // declared.
        const int general = MethodGeneral, tse = MethodTse;
        QTest::newRow("nothing typed")
            << general << int(Rectangle) << QStringList{} << 0 << false << u"0,00"_s;
        // Surface is width times length: 10 · 5 = 50,00. All three boxes are filled, so "Tamam" is
        // enabled.
        QTest::newRow("rectangle") << general << int(Rectangle)
                                   << QStringList{"ceEn", "10", "ceBoy", "5", "ceDerinlik", "1,5"}
                                   << 0 << true << u"50,00"_s;
        // 10 · 0 gives a surface of 0,00, and the zero length keeps "Tamam" disabled even though a
        // depth is typed.
        QTest::newRow("zero length") << general << int(Rectangle)
                                     << QStringList{"ceEn", "10", "ceBoy", "0", "ceDerinlik", "2"}
                                     << 0 << false << u"0,00"_s;
        // The width box holds the diameter here: π · 2² = 12,566…, shown as 12,57. Without a depth
        // the general method keeps the button disabled.
        QTest::newRow("circle without depth, general")
            << general << int(Circle) << QStringList{"ceEn", "4"} << 0 << false << u"12,57"_s;
        // With the other shape the surface is typed directly, so it shows 40,00. Under TSE the
        // typed volume and perimeter are enough without a depth.
        QTest::newRow("other without depth, TSE")
            << tse << int(Other) << QStringList{"ceYuzey", "40", "ceHacim", "50", "ceCevre", "26"}
            << 0 << true << u"40,00"_s;
        // Ticking the child pool switches the boxes to the empty child record, so the surface
        // reads 0,00 and the button stays disabled.
        QTest::newRow("child pool left empty")
            << general << int(Rectangle)
            << QStringList{"ceEn", "10", "ceBoy", "5", "ceDerinlik", "1,5"} << 1 << false
            << u"0,00"_s;
        // The expected surface of 5.000,00 with a length of 1 means the typed 9000 is held at 5000
        // before the surface is worked out.
        QTest::newRow("oversized width is limited")
            << general << int(Rectangle)
            << QStringList{"ceEn", "9000", "ceBoy", "1", "ceDerinlik", "1"} << 0 << true
            << u"5.000,00"_s;
        // Unticking returns to the main record, so the 50,00 and the enabled button come back.
        QTest::newRow("child pool ticked and unticked")
            << general << int(Rectangle)
            << QStringList{"ceEn", "10", "ceBoy", "5", "ceDerinlik", "1,5"} << 2 << true
            << u"50,00"_s;
    }
    void paramsAcceptance()
    {
        QFETCH(int, method);
        QFETCH(int, shape);
        QFETCH(QStringList, typed);
        QFETCH(int, tickChild);
        QFETCH(bool, enabled);
        QFETCH(QString, surfaceText);

        PoolParametersDialog d;
        // The method value is used directly as the list index, so MethodGeneral and MethodTse must
        // match the list's order.
        d.methodList->setCurrentIndex(method);
        (shape == Circle ? d.circlePanel : shape == Other ? d.otherShapePanel : d.rectanglePanel)->clicked();
        // Pairs are read as box name then text; i + 1 < size stops before a trailing name without
        // a text. Each name must be the object name of a QLineEdit in the dialog, because
        // findChild returns null otherwise.
        for (int i = 0; i + 1 < typed.size(); i += 2)
            typeInto(d.findChild<QLineEdit *>(typed.at(i)), typed.at(i + 1));
        if (tickChild > 0)
            d.childPoolBox->setChecked(true); // the child tab is now edited and still empty
        if (tickChild > 1)
            d.childPoolBox->setChecked(false); // dropped again: only the main pool counts
        // Checked before the click: a disabled QPushButton ignores click(), so a disabled "Tamam"
        // leaves the result at its initial QDialog::Rejected.
        QCOMPARE(d.okButton->isEnabled(), enabled);
        QCOMPARE(d.surfaceBox->text(), surfaceText);
        d.okButton->click();
        QCOMPARE(d.result(), enabled ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    // Method rules, pool-type list and hint, child pool tab, shape marks.
    void paramsOptions()
    {
        PoolParametersDialog d;
        QCOMPARE(d.windowTitle(), u"Temel Havuz Parametreleri"_s);
        // Nine pool kinds under the general method. The initial index 2 is the same index that
        // pool10x10x3 uses.
        QCOMPARE(d.poolKindList->count(), 9);
        QCOMPARE(d.poolKindList->currentIndex(), 2);
        QCOMPARE(d.hintLabel->text(), u"Sirkülasyon Süresi 5-6 saat olabilir."_s);
        d.poolKindList->setCurrentIndex(3);
        QCOMPARE(d.hintLabel->text(), u"Sirkülasyon Süresi 7-8 saat olabilir."_s);

        d.overflowList->setCurrentIndex(1); // skimmers: no weir list
        QVERIFY(!d.overflowKindList->isVisibleTo(&d));
        // Switching to TSE forces the overflow list back to 0 and locks it. That is why the weir
        // list shows again after skimmers were picked at 174, and the kind list shrinks to seven
        // with index 1 selected.
        d.methodList->setCurrentIndex(MethodTse);
        QVERIFY(d.standardList->isVisibleTo(&d));
        QVERIFY(d.waterList->isVisibleTo(&d));
        QVERIFY(!d.hintLabel->isVisibleTo(&d));
        QCOMPARE(d.overflowList->currentIndex(), 0);
        QVERIFY(!d.overflowList->isEnabled());
        QVERIFY(d.overflowKindList->isVisibleTo(&d));
        QCOMPARE(d.poolKindList->count(), 7);
        QCOMPARE(d.poolKindList->currentIndex(), 1);

        // Circle: "Çap", the length box greyed, computed boxes read-only.
        d.circlePanel->clicked();
        QVERIFY(d.circlePanel->isChosen() && !d.rectanglePanel->isChosen());
        QCOMPARE(d.widthLabel->text(), u"Çap"_s);
        QVERIFY(d.lengthBox->isReadOnly());
        QVERIFY(d.surfaceBox->isReadOnly());
        // The other shape reverses the marks: the width is no longer typed, and the surface
        // becomes the box the user fills.
        d.otherShapePanel->clicked();
        QVERIFY(d.widthBox->isReadOnly());
        QVERIFY(!d.surfaceBox->isReadOnly());

        // The child pool gets its own tab and record; unticking goes back.
        QVERIFY(!d.poolTabs->isVisibleTo(&d));
        // The main surface is typed while the other shape is chosen, so 213 can check that the
        // main record keeps 30 after the child tab is dropped.
        typeInto(d.surfaceBox, u"30"_s);
        d.childPoolBox->setChecked(true);
        QVERIFY(d.poolTabs->isVisibleTo(&d));
        QCOMPARE(d.poolTabs->tabText(d.poolTabs->currentIndex()), u"Çocuk Havuzu"_s);
        QCOMPARE(d.editedPool(), 1);
        QCOMPARE(d.shapeLabel->text(), u"  ÇOCUK HAVUZUNUN BİÇİMİ"_s);
        // The child record starts with its own rectangle shape and a zero surface, whatever the
        // main pool's shape is.
        QVERIFY(d.rectanglePanel->isChosen());
        QCOMPARE(d.surfaceBox->value(), 0.0);
        typeInto(d.widthBox, u"3"_s);
        typeInto(d.lengthBox, u"2"_s);
        // The child's surface comes from its own width and length: 3 · 2 = 6, read through input()
        // rather than the box.
        QCOMPARE(d.input().childPool.surface, 6.0);
        d.childPoolBox->setChecked(false);
        QVERIFY(!d.poolTabs->isVisibleTo(&d));
        QCOMPARE(d.editedPool(), 0);
        QCOMPARE(d.measuresLabel->text(), u"  HAVUZUN ÖLÇÜLERİ"_s);
        QCOMPARE(d.surfaceBox->value(), 30.0);
        QVERIFY(!d.input().hasChildPool);
    }

    // A user edit goes to the model and the boxes that depend on it refresh;
    // the method's read-only marks and list reactions show.
    void boxEditRefreshesDependants()
    {
        FakeDialogs fake;
        // An empty file name starts the window with no file behind it. FakeDialogs stays in scope
        // for the whole slot so the window's messages go to it.
        PoolCalculationWindow w{QString()};
        w.state().startNew(pool10x10x3());
        // refresh copies the model into the widgets. Every direct change to state() in these tests
        // is followed by a refresh before the widgets are read.
        w.refresh();
        QCOMPARE(w.windowTitle(), u"Havuz Hesapları (Yeni)"_s);
        QCOMPARE(w.changedLabel->text(), u"Değişti  "_s);
        // The volume is 10 · 10 · 3 = 300 m³. With the 6 hours of pool type 2 that gives 300 / 6 =
        // 50 in ceilkdebi.
        QCOMPARE(w.boxWidget("ceSS")->text(), u"6"_s);
        QCOMPARE(w.boxWidget("ceilkdebi")->text(), u"50"_s);

        // Typing 12 hours recomputes the flow in the model and in its box: 300 / 12 = 25.
        typeInto(w.boxWidget("ceSS"), u"12"_s);
        QCOMPARE(w.state().box("ceSS"), 12.0);
        QCOMPARE(w.state().box("ceilkdebi"), 25.0);
        QCOMPARE(w.boxWidget("ceilkdebi")->text(), u"25"_s);

        typeInto(w.boxWidget("ceilkdebi"), u"4x0,5"_s); // a letter cannot be typed
        // With the "x" refused, the box holds "40,5", read as 40.5.
        QCOMPARE(w.state().box("ceilkdebi"), 40.5);
        QCOMPARE(w.boxWidget("ceSS")->text(), u"12"_s); // general method: times stay
        QVERIFY(!w.boxWidget("ceSS")->isReadOnly());
        // Under the general method the circulation times stay editable, while ceFA is always shown
        // as a result.
        QVERIFY(w.boxWidget("ceFA")->isReadOnly());

        QVERIFY(!shown(w.boxWidget("ceYedekPompa")));
        QComboBox *spare = w.listWidget("cbYedekPompa");
        // setCurrentIndex alone does not emit activated, the signal a user's pick sends, so the
        // test emits it by hand to get the window's reaction.
        spare->setCurrentIndex(0);
        Q_EMIT spare->activated(0);
        QCOMPARE(w.state().list("cbYedekPompa"), 0);
        QVERIFY(shown(w.boxWidget("ceYedekPompa")));

        // TSE: the circulation times are results.
        PoolCalculationWindow t{QString()};
        PoolParametersInput in = pool10x10x3();
        in.calcMethod = MethodTse;
        // Index 1 of the seven-item TSE list is the same default seen at 184.
        in.poolTypeIndex = 1;
        t.state().startNew(in);
        t.refresh();
        QVERIFY(t.boxWidget("ceSS")->isReadOnly());
        QVERIFY(t.boxWidget("ceFH")->isReadOnly());
        QCOMPARE(t.boxWidget("ceilkdebi")->text(), u"44,4"_s); // 100 m² · 0.222 / 0.5
        typeInto(t.boxWidget("ceSS"), u"99"_s);                // refused
        // The refused time leaves the TSE flow at 44.4, so no recomputation happened.
        QCOMPARE(t.state().box("ceilkdebi"), 44.4);
    }

    // Next and Back skip hidden sections; keys and the step list do the same.
    void navigationSkipsHiddenSections()
    {
        FakeDialogs fake;
        PoolCalculationWindow w{QString()};
        w.state().startNew(pool10x10x3());
        w.refresh();
        // goToSection takes the zero-based row: 1 lands on section 2, the second row of the step
        // list. Sections are numbered from 1 and rows from 0 throughout.
        w.goToSection(1, false);
        QCOMPARE(w.stepList->currentRow(), 1);
        QVERIFY(!shown(w.sectionPanel(3)));
        QVERIFY(!w.pages->isTabVisible(2)); // "Borular" without a pump

        // From section 2, Next passes over the hidden sections 3 to 6 and lands on 7, which is row
        // 6 and the fourth page.
        w.nextButton->click(); // 3 to 6 hidden without a pump
        QCOMPARE(w.state().currentSection(), 7);
        QCOMPARE(w.stepList->currentRow(), 6);
        QCOMPARE(w.pages->currentIndex(), 3);
        // Back skips the same hidden run in reverse and returns to section 2 on the second page.
        w.backButton->click();
        QCOMPARE(w.state().currentSection(), 2);
        QCOMPARE(w.pages->currentIndex(), 1);

        // PageDown inside a box of section 2 behaves like Next, and PageUp from ceNozulm2 in
        // section 7 like Back.
        QTest::keyClick(w.boxWidget("cePB"), Qt::Key_PageDown);
        QCOMPARE(w.state().currentSection(), 7);
        QTest::keyClick(w.boxWidget("ceNozulm2"), Qt::Key_PageUp);
        QCOMPARE(w.state().currentSection(), 2);
        // In the product list of "Diğerleri" the page keys scroll the list.
        QVERIFY(w.productGrid);
        // Sent to the grid and to its viewport, because either can hold the key focus. Neither key
        // changes the current section.
        QTest::keyClick(w.productGrid, Qt::Key_PageDown);
        QTest::keyClick(w.productGrid->viewport(), Qt::Key_PageDown);
        QCOMPARE(w.state().currentSection(), 2);
        QTest::keyClick(w.productGrid, Qt::Key_PageUp);
        QCOMPARE(w.state().currentSection(), 2);

        // Row 9 is section 10, a hidden pipe step, so the selection goes back to the row of the
        // current section.
        w.stepList->setCurrentRow(9); // hidden pipes: snaps back
        QCOMPARE(w.state().currentSection(), 2);
        QCOMPARE(w.stepList->currentRow(), 1);
        // Row 16 is a visible step, so the window moves to section 17.
        w.stepList->setCurrentRow(16);
        QCOMPARE(w.state().currentSection(), 17);

        // Entering a control of a section selects it without moving.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(w.boxWidget("ceSicaklikFarki"), &in);
        QCOMPARE(w.state().currentSection(), 11);
        QCOMPARE(w.stepList->currentRow(), 10);

        // The conversion window opens over this modal window, as its child.
        w.unitsButton->click();
        QWidget *conversion = unitConversionWindow();
        QCOMPARE(conversion->parentWidget(), &w);
        QVERIFY(conversion->isVisible());
    }

    // The step list's texts, visibility and done marks.
    void stepList_data()
    {
        QTest::addColumn<bool>("skimmers");
        QTest::addColumn<QString>("entry12");
        QTest::addColumn<QString>("entry29");
        QTest::addColumn<bool>("visible13");
        // Without skimmers, entries 12 and 29 carry the overflow-weir titles and entry 13 is
        // hidden.
        QTest::newRow("overflow") << false << u"Taşma Izgarası"_s << u"Denge Tankı Vanaları"_s
                                  << false;
        QTest::newRow("skimmers") << true << u"Skimmer"_s << u"Skimmer Vanası"_s << true;
    }
    void stepList()
    {
        QFETCH(bool, skimmers);
        QFETCH(QString, entry12);
        QFETCH(QString, entry29);
        QFETCH(bool, visible13);
        FakeDialogs fake;
        PoolCalculationWindow w{QString()};
        w.state().startNew(pool10x10x3(skimmers));
        w.refresh();
        // Maps a 1-based section number to its 0-based row.
        const auto item = [&](int n) { return w.stepList->item(n - 1); };
        QCOMPARE(w.stepList->count(), kSectionCount);
        // Each item text starts with one character whose code is the section number, followed by
        // the title.
        QCOMPARE(item(1)->text(), QString(QChar(1)) + u"Havuz Parametreleri"_s);
        QCOMPARE(item(12)->text(), QString(QChar(12)) + entry12);
        QCOMPARE(item(29)->text(), QString(QChar(29)) + entry29);
        QCOMPARE(item(13)->data(StepListDelegate::VisibleRole).toBool(), visible13);
        QCOMPARE(item(3)->data(StepListDelegate::VisibleRole).toBool(), false);
        // Section 1 counts as done because startNew was given parameters. Section 2 is not done
        // until a pump is chosen.
        QCOMPARE(item(1)->data(StepListDelegate::DoneRole).toBool(), true);
        QCOMPARE(item(2)->data(StepListDelegate::DoneRole).toBool(), false);
        // The heading of section 12 follows the same overflow choice, in capitals.
        QVERIFY(w.sectionPanel(12)->findChild<QLabel *>("sectionHeading")->text() ==
                (skimmers ? u"SKİMMER"_s : u"TAŞMA IZGARASI"_s));
    }

    // Product buttons go through the one chooser; captions render their style.
    void productButtons()
    {
        FakeDialogs fake;
        QList<int> asked;
        CalculationWindowServices services;
        // Stands in for the product chooser: it records the slot it was asked for and writes a
        // product back through the state. The record is copied out of equipment(), changed and
        // stored with storeSlot. The caption gets a style part, QChar(2), then the text to show.
        // The flow is set to 60 and pumpChosen is called last.
        services.chooseSlot = [&](CalculationState &s, int slot, QWidget *) {
            asked << slot;
            EquipmentSlot rec = s.equipment().at(slot);
            rec.productCode = u"P-100"_s;
            rec.quantity = 2;
            rec.parameter = 30;
            s.storeSlot(rec);
            s.setSlotCaption(slot,
                             u"Arial,10,clBlue,clWhite,clGray,b"_s + QChar(2) + u"2 adet Pompa"_s);
            s.applyPumpedFlow(60);
            s.pumpChosen();
        };
        PoolCalculationWindow w{QString(), services};
        w.state().startNew(pool10x10x3());
        w.refresh();
        // A disabled valve shows its hint in red.
        QVERIFY(!w.slotButton(73)->isEnabled());
        QCOMPARE(w.slotCaption(73)->text(),
                 u"Sirkülasyon pompasını seçin; Ana Basma Boru çapı ve hat sayısını belirleyin."_s);
        QCOMPARE(w.slotCaption(73)->palette().color(QPalette::WindowText), QColor(255, 0, 0));

        QPushButton *pump = w.slotButton(0);
        QCOMPARE(pump->text(), u"POMPA SEÇ"_s);
        // The click reaches the chooser exactly once, with slot 0.
        pump->click();
        QCOMPARE(asked, QList<int>{0});
        // Only the part after QChar(2) is shown. The "b" and "clBlue" fields of the style part
        // give the bold font and the blue text.
        QCOMPARE(w.slotCaption(0)->text(), u"2 adet Pompa"_s);
        QVERIFY(w.slotCaption(0)->font().bold());
        QCOMPARE(w.slotCaption(0)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(w.slotCaption(0)->caption().left(5), u"Arial"_s); // stored unchanged
        // Row 1 is section 2: choosing the pump marks it done, shows section 3 and the pipes tab,
        // and puts the pumped 60 into ceDEBI.
        QVERIFY(w.stepList->item(1)->data(StepListDelegate::DoneRole).toBool());
        QVERIFY(shown(w.sectionPanel(3)));
        QVERIFY(w.pages->isTabVisible(2));
        QCOMPARE(w.boxWidget("ceDEBI")->text(), u"60"_s);

        // The quartz sand tab in view decides the slot of its button.
        auto strip = w.state().tabStrip(u"kuvars"_s);
        strip.visibleCount = 2;
        w.state().setTabStrip(u"kuvars"_s, strip);
        w.refresh();
        auto *tabs = w.sectionPanel(4)->findChild<QTabWidget *>();
        QVERIFY(tabs->isTabVisible(1) && !tabs->isTabVisible(2));
        // Picking a tab in the widget stores its index as the strip's current tab in the state.
        tabs->setCurrentIndex(1);
        QCOMPARE(w.state().tabs().value(u"kuvars"_s).current, 1);
        w.slotButton(12)->click();
        QCOMPARE(asked.last(), 12);
    }

    // The price settings above the report reach the calculation's rules and
    // re-price the report at once: a dollar offer waits for its rate, the
    // discount follows its kind and mode, VAT and export prices switch.
    void priceSettingsReprice()
    {
        FakeDialogs fake;
        QStringList summary;
        CalculationWindowServices services;
        // Every rebuild of the report calls this. It keeps the latest summary, so each check below
        // sees the report made after the last change.
        services.buildReport = [&summary](CalculationState &s) {
            offers::ReportEnvironment env;
            env.dataFolder = u"/d/"_s;
            const offers::ReportDocuments docs = offers::buildReport(s, env, true);
            summary = docs.summary;
            return QList<QStringList>{docs.summary, docs.detail};
        };
        PoolCalculationWindow w{QString(), services};
        w.state().startNew(pool10x10x3());
        // The valve in slot 73 gets a price of 100, a quantity of 1 and a VAT rate of 18, so the
        // report has a priced line to total.
        EquipmentSlot valve = w.state().equipment().at(73);
        valve.productCode = u"V1"_s;
        valve.groupCode = u"0501"_s;
        valve.unitPrice = 100;
        valve.quantity = 1;
        valve.vatRate = 18;
        w.state().setSlot(73, valve);
        w.refresh();
        QVERIFY(shown(w.priceSettings));
        QCOMPARE(w.listWidget(u"cbPARA"_s)->itemText(2), u"TL olarak"_s);

        // Dollars without a rate: no new report until the rate is typed.
        w.listWidget(u"cbPARA"_s)->setCurrentIndex(1);
        Q_EMIT w.listWidget(u"cbPARA"_s)->activated(1);
        QCOMPARE(w.state().list(u"cbPARA"_s), 1);
        QCOMPARE(w.userPriceLabel->text(), u"Fiyat ($)"_s);
        // The rate is shown with two decimals. The valve's 100 at a rate of 1,1 shows in the
        // summary as 110,00 $.
        typeInto(w.boxWidget(u"ceUDoran"_s), u"1,1"_s);
        QCOMPARE(w.boxWidget(u"ceUDoran"_s)->text(), u"1,10"_s);
        QVERIFY(summary.join(u""_s).contains(u"110,00&nbsp;$"_s));

        // A percentage is at most 100; the discount shows in the totals.
        typeInto(w.boxWidget(u"ceind"_s), u"150"_s);
        QCOMPARE(w.state().box(u"ceind"_s), 100.0);
        QCOMPARE(w.boxWidget(u"ceind"_s)->text(), u"100,00"_s);
        QCOMPARE(fake.allTexts(),
                 QStringList{u"İndirim tutarı Genel Toplamdan daha büyük veya eşit olamaz."_s});
        // 10 % of the 110,00 $ total is the 11,00 $ discount the summary lists.
        typeInto(w.boxWidget(u"ceind"_s), u"10"_s);
        QVERIFY(summary.join(u""_s).contains(u"İndirim (% 10,00)"_s));
        QVERIFY(summary.join(u""_s).contains(u"11,00&nbsp;$"_s));

        // On each line: the total's discount fields are hidden.
        w.listWidget(u"cbindtur"_s)->setCurrentIndex(1);
        Q_EMIT w.listWidget(u"cbindtur"_s)->activated(1);
        QCOMPARE(w.state().params().discountApplication, 1);
        QVERIFY(!shown(w.boxWidget(u"ceind"_s)) && !shown(w.listWidget(u"cbind"_s)));

        // No VAT: the grand total is the total.
        w.checkWidget(u"cbKDV"_s)->click();
        QCOMPARE(w.state().list(u"cbKDV"_s), 1);
        QVERIFY(summary.join(u""_s).contains(u"<td class=\"TDR\">&nbsp;</td>"_s));

        // Export prices: asked whether to re-price; No keeps the prices.
        fake.yesNo << false;
        w.checkWidget(u"cbIhracat"_s)->click();
        QCOMPARE(w.state().list(u"cbIhracat"_s), 1);
        QVERIFY(w.checkWidget(u"cbIhracat"_s)->isChecked());
        QCOMPARE(w.state().equipment().at(73).unitPrice, 100.0);
        QVERIFY(!fake.unexpectedQuestion);

        // Loaded settings show in the controls.
        w.state().setList(u"cbPARA"_s, 2);
        w.state().setBox(u"ceTLKUR"_s, 35.5);
        w.refresh();
        QCOMPARE(w.listWidget(u"cbPARA"_s)->currentIndex(), 2);
        QCOMPARE(w.boxWidget(u"ceTLKUR"_s)->text(), u"35,5 TL"_s);
    }

    // The offer date and the customer's and the pool's addresses go to the
    // calculation and reach the summary and the pool card; "Resim" is the
    // calculation's own switch.
    void customerAndPool()
    {
        FakeDialogs fake;
        offers::ReportDocuments last;
        CalculationWindowServices services;
        // Keeps all four documents of the latest report so the summary and the pool card can be
        // searched after each edit.
        services.buildReport = [&last](CalculationState &s) {
            offers::ReportEnvironment env;
            env.dataFolder = u"/d/"_s;
            last = offers::buildReport(s, env, false);
            return QList<QStringList>{last.summary, last.detail, last.texts, last.card};
        };
        PoolCalculationWindow w{QString(), services};
        w.state().startNew(pool10x10x3());
        w.refresh();
        // Clears the changed mark so the date edit at 493 is what sets it again.
        w.state().markChanged(false);

        w.offerDateEdit->setDate(QDate(2026, 12, 1));
        // The date is stored as a day number, and fromDayNumber turns it back into a date for the
        // comparison.
        QCOMPARE(pool::fromDayNumber(w.state().params().offerDate).date(), QDate(2026, 12, 1));
        QVERIFY(w.state().changed());
        QVERIFY(last.summary.join(u""_s).contains(u"<b>01.12.2026<br>"_s));

        // setPlainText is not typing, so it is wrapped in a focus-in and a focus-out, the way a
        // user's edit reaches the window.
        for (QPlainTextEdit *memo : {w.customerAddressMemo, w.poolAddressMemo}) {
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(memo, &in);
            memo->setPlainText(memo == w.customerAddressMemo ? u"Cadde 1\nKat 2"_s
                                                             : u"Sahil yolu 5"_s);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(memo, &out);
        }
        // The stored text uses "\r\n" between lines, and the summary turns each break into a <BR>.
        QCOMPARE(w.state().text(u"Memo1"_s), u"Cadde 1\r\nKat 2"_s);
        QCOMPARE(w.state().text(u"Memo2"_s), u"Sahil yolu 5"_s);
        QVERIFY(last.summary.join(u""_s).contains(u"Cadde 1<BR>Kat 2<br>"_s));
        QVERIFY(last.card.join(u""_s).contains(u"<br>Sahil yolu 5</td>"_s));

        // A loaded calculation shows its texts and its "Resim".
        w.state().setText(u"Memo2"_s, u"Göl kenarı"_s);
        w.state().setList(u"Resim"_s, 1);
        w.refresh();
        QCOMPARE(w.poolAddressMemo->toPlainText(), u"Göl kenarı"_s);
        // The loaded "Resim" value of 1 ticks the pictures box. A click clears it back to 0 and
        // marks the calculation changed.
        QVERIFY(w.reportBar->picturesBox->isChecked());
        w.state().markChanged(false);
        w.reportBar->picturesBox->click();
        QCOMPARE(w.state().list(u"Resim"_s), 0);
        QVERIFY(w.state().changed());

        // The pipe table's tab is there while the pipe step is.
        QVERIFY(!w.reportTabs->isTabVisible(4));
        // Showing the pipe step takes a report rebuild and a refresh before report tab 4 appears.
        w.state().showSection(wizard::Pipes);
        w.state().rebuildReport();
        w.refresh();
        QVERIFY(w.reportTabs->isTabVisible(4));
    }

    void captionStyle_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");
        // Comma-separated style fields: family, point size, text colour, two more fields, then "b"
        // for bold. QChar(2) separates them from the shown text.
        QTest::newRow("styled") << u"Arial,10,clBlue,clWhite,clGray,b"_s + QChar(2) + u"Metin"_s
                                << u"Metin"_s << u"Arial"_s << 10 << QColor(0, 0, 255) << true;
        // An empty style field still parses, and commas after QChar(2) belong to the shown text.
        QTest::newRow("hint") << u"Arial,9,clRed,clWhite,,b"_s + QChar(2) + u"a,b"_s << u"a,b"_s
                              << u"Arial"_s << 9 << QColor(255, 0, 0) << true;
        // Without QChar(2) the whole string is the text, commas included. The style stays empty:
        // no family, size 0, an invalid colour, not bold.
        QTest::newRow("plain") << u"Düz, metin"_s << u"Düz, metin"_s << QString() << 0 << QColor()
                               << false;
    }
    void captionStyle()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, size);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);
        // This local QString hides the namespace helper of the same name inside this method.
        QString shown;
        const LabelStyle s = parseLabelStyle(caption, &shown);
        QCOMPARE(shown, text);
        QCOMPARE(s.family, family);
        QCOMPARE(s.pointSize, size);
        QCOMPARE(s.text, colour);
        QCOMPARE(s.bold, bold);
    }

    // Closing asks about changes; a never-saved calculation removes its row.
    void closing_data()
    {
        QTest::addColumn<int>("changed"); // 0 no, 1 yes, 2 new and untouched
        QTest::addColumn<int>("answer"); // -1 no question
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("rowRemoved");
        QTest::addColumn<bool>("loadAnother"); // "Yükle" instead of "Kapat"
        QTest::newRow("cancel") << 1 << int(Dialogs::Answer::Cancel) << false << false << false;
        // Answering No drops the changes, and as the calculation was never saved its register row
        // 7 goes too.
        QTest::newRow("no") << 1 << int(Dialogs::Answer::No) << true << true << false;
        QTest::newRow("unchanged") << 0 << -1 << true << true << false;
        // After startNewForRow the state reports changed(), yet an untouched new calculation
        // closes without a question and removes its row.
        QTest::newRow("new, untouched") << 2 << -1 << true << true << false;
        QTest::newRow("load, cancel")
            << 1 << int(Dialogs::Answer::Cancel) << false << false << true;
        QTest::newRow("load, unchanged") << 0 << -1 << true << true << true;
        QTest::newRow("load, new, untouched") << 2 << -1 << true << true << true;
    }
    void closing()
    {
        QFETCH(int, changed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, rowRemoved);
        QFETCH(bool, loadAnother);
        FakeDialogs fake;
        // An answer is queued only for the rows that expect the question.
        if (answer >= 0)
            fake.yesNoCancel.enqueue(Dialogs::Answer(answer));
        RecordingRegister reg;
        PoolCalculationWindow w{QString()};
        // The register is set before startNewForRow, which ties the calculation to row 7 with the
        // code "T-1" and the customer "ALİ".
        w.state().setCalculationRegister(&reg);
        w.state().startNewForRow(pool10x10x3(), 7, u"T-1"_s, u"ALİ"_s);
        // For code 2 markChanged is never called, leaving the changed mark as startNewForRow set
        // it.
        if (changed < 2)
            w.state().markChanged(changed == 1);
        QCOMPARE(w.state().changed(), changed > 0);
        w.refresh();
        QCOMPARE(w.findChild<QLineEdit *>("Edit1")->text(), u"ALİ"_s);
        // Shown and exposed first, so that isVisible afterwards tells whether the close was
        // refused.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        (loadAnother ? w.loadButton : w.closeButton)->click();
        QCOMPARE(fake.allTexts(),
                 answer >= 0
                     ? QStringList{u"Verilerde değişiklik yaptınız. Kaydetmek ister misiniz?"_s}
                     : QStringList{});
        QCOMPARE(w.isVisible(), !closes);
        QCOMPARE(reg.removed, rowRemoved ? QList<int>{7} : QList<int>{});
        // "Yükle" ends with LoadAnotherResult so the caller can go on to load a file. "Kapat" ends
        // as Rejected.
        if (closes)
            QCOMPARE(w.result(), loadAnother ? int(PoolCalculationWindow::LoadAnotherResult)
                                             : int(QDialog::Rejected));
        QVERIFY(!fake.unexpectedQuestion);
    }

    // "Havuz Hesapları": parameters, a new register row with its header, then
    // the calculation window for that row; closing it unchanged removes the row.
    void openingANewCalculation()
    {
        FakeDialogs fake;
        TestDataFolder data;
        QVERIFY(data.isValid());
        // One existing HESAP row, so the new calculation's register row becomes number 2.
        QVERIFY(data.addRows("HESAP", {{{"TARIH", QDate(2026, 1, 2)}, {"ADSOYAD", "ESKİ"}}}));
        data.makeCurrent();
        QVERIFY(openCatalogue());

        QStringList seen;
        QString title, customer;
        int rowNumber = 0;
        // startNew runs each window with its own modal loop and does not return until the chain
        // ends. This timer drives whichever modal widget is active, acting once per object name.
        QTimer driver;
        driver.setInterval(10);
        connect(&driver, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || seen.contains(modal->objectName()))
                return;
            seen << modal->objectName();
            if (auto *d = qobject_cast<PoolParametersDialog *>(modal)) {
                typeInto(d->widthBox, u"8"_s);
                typeInto(d->lengthBox, u"4"_s);
                typeInto(d->depthBox, u"1,4"_s);
                d->okButton->click();
            } else if (auto *h = qobject_cast<CalculationHeaderDialog *>(modal)) {
                title = h->windowTitle();
                // The header's size text is built from the typed 8, 4 and 1,4.
                QCOMPARE(h->sizeEdit->text(), u"8x4x1,4"_s);
                // Typed in lower case; the customer box in the calculation window later shows the
                // upper-cased "ALİ", with the dotted capital İ.
                QTest::keyClicks(h->customerEdit, u"ali"_s);
                h->okButton->click();
            } else if (auto *w = qobject_cast<PoolCalculationWindow *>(modal)) {
                rowNumber = w->state().registerNumber();
                customer = w->findChild<QLineEdit *>("Edit1")->text();
                // Clearing the changed mark makes the close ask nothing, so the unsaved row is
                // removed.
                w->state().markChanged(false);
                w->closeButton->click();
            }
        });
        driver.start();
        CalculationSession(nullptr, {}, {}).startNew();
        driver.stop();

        // The three modal windows appear in exactly this order.
        QCOMPARE(seen, (QStringList{u"TFHAVUZPARAMS"_s, u"TFHESAPEDIT"_s, u"TFHAVUZ"_s}));
        QCOMPARE(title, u"Hesap Dosyası (Yeni)"_s);
        QCOMPARE(rowNumber, 2);
        QCOMPARE(customer, u"ALİ"_s);
        QVERIFY(fake.log.isEmpty());
        StoreTable *t = catalogueStore().TBHESAP;
        QVERIFY(t->refresh());
        QCOMPARE(t->recordCount(), 1); // the unsaved calculation took its row along
        closeCatalogue();
    }

    // "Yükle" opens the chosen saved file; nothing chosen keeps the dialog
    // open.
    void loadingASavedCalculation()
    {
        FakeDialogs fake;
        int asked = 0;
        QStringList status;
        CalculationSession::Services services;
        // The first call returns nothing, as a cancelled choice would; the second returns a file.
        services.chooseSaved = [&](QWidget *) -> std::optional<QString> {
            return ++asked == 1 ? std::nullopt : std::optional<QString>(u"/x/3.hvz"_s);
        };
        QTimer driver;
        driver.setInterval(10);
        // The driver clicks "Yükle" on every tick while the parameters dialog is modal. After the
        // empty first choice the dialog is still there, so it clicks again, and asked ends at 2.
        connect(&driver, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<PoolParametersDialog *>(QApplication::activeModalWidget())) {
                QVERIFY(d->loadButton->isEnabled());
                d->loadButton->click();
            }
        });
        driver.start();
        // The second argument receives status texts; the first one names the file being loaded.
        CalculationSession(
            nullptr, [&](const QString &t) { status << t; }, services)
            .startNew();
        driver.stop();
        QCOMPARE(asked, 2);
        QCOMPARE(status.value(0), u"\"/x/3.hvz\" yükleniyor. Lütfen bekleyiniz."_s);
        // A parameters dialog made outside a session has no load action, so its button is
        // disabled.
        QVERIFY(!PoolParametersDialog().loadButton->isEnabled());
    }

    // The header dialog saves typed text upper-cased; "<" cannot be typed;
    // closing with changes asks and Cancel keeps the row open.
    void headerDialog()
    {
        FakeDialogs fake;
        TestDataFolder data;
        QVERIFY(data.isValid());
        CatalogueStore store;
        QVERIFY(store.connect(data.path()));
        StoreTable *t = store.TBHESAP;
        QVERIFY(t->open());
        // The appended row stays in edit while the dialog works on it; the dialog is given the
        // table in that state.
        QVERIFY(t->append());
        t->setValue(u"TARIH"_s, QDate(2026, 12, 13));
        t->setValue(u"BOYUTLAR"_s, u"10x5x1,5"_s);
        {
            CalculationHeaderDialog d(t, u"Hesap Dosyası (Yeni)"_s);
            QCOMPARE(d.sizeEdit->text(), u"10x5x1,5"_s);
            QVERIFY(d.okButton->isEnabled());
            QTest::keyClicks(d.customerEdit, u"ali <veli>"_s);
            // Both "<" and ">" are dropped as they are typed.
            QCOMPARE(d.customerEdit->text(), u"ali veli"_s);
            // Cancel answers the question that the close below raises, so the dialog stays visible
            // and the row stays in edit.
            fake.yesNoCancel.enqueue(Dialogs::Answer::Cancel);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            d.close();
            QVERIFY(d.isVisible());
            QVERIFY(t->isEditing());
            // F6 accepts the dialog, which posts the row. The block's end destroys the dialog
            // before the table is checked.
            QTest::keyClick(&d, Qt::Key_F6);
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QVERIFY(!t->isEditing());
        QVERIFY(t->refresh());
        QCOMPARE(t->recordCount(), 1);
        // Saved upper-cased with the Turkish dotted İ.
        QCOMPARE(t->text(u"ADSOYAD"_s), u"ALİ VELİ"_s);
        QCOMPARE(t->text(u"BOYUTLAR"_s), u"10x5x1,5"_s);
        QCOMPARE(fake.allTexts(),
                 QStringList{u"Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"_s});
    }

    // A box reads the number typed with either decimal mark, and a formatted
    // number with the locale's thousands mark; a unit after it is ignored.
    // The wizard's command buttons: the construction toggle, the overflow
    // change through its window, the heater button reaching the core's
    // selection, and the flow-scheme buttons.
    void wizardCommands()
    {
        FakeDialogs fake;
        PoolCalculationWindow w{QString()};
        w.state().startNew(pool10x10x3());
        w.refresh();

        auto *liner = w.findChild<QPushButton *>(u"btnLinerBeton"_s);
        QVERIFY(liner && liner->isEnabled());
        QCOMPARE(liner->text(), u"LİNER HAVUZ YAP"_s);
        // The toggle stores construction 1, flips the button's text and ends its message by asking
        // for the drain to be chosen again.
        liner->click();
        QCOMPARE(w.state().params().poolConstruction, quint8(1));
        QCOMPARE(liner->text(), u"BETON HAVUZ YAP"_s);
        QVERIFY(fake.lastText().endsWith(u"Denge Tankı Dip Süzgecini yeniden seçmelisiniz."_s));

        auto *tasma = w.findChild<QPushButton *>(u"btnTasmaDegistir"_s);
        QVERIFY(tasma && tasma->isEnabled());
        // The No answers the question asked as part of the overflow change.
        fake.yesNoCancel.enqueue(Dialogs::Answer::No);
        QString title;
        // A zero-time single shot runs inside the modal loop that tasma->click() starts, so it
        // finds the change window while the click has not yet returned.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<OverflowChangeDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            title = d->windowTitle();
            QCOMPARE(d->objectName(), u"TFTASMA"_s);
            QVERIFY(d->options.at(1)->isChecked()); // the current top overflow
            // Choosing option 2 and confirming switches the calculation to skimmers, which renames
            // the button of slot 6.
            d->options.at(2)->setChecked(true);
            d->okButton->click();
        });
        tasma->click();
        QCOMPARE(title, u"Taşma Sistemi Değiştir"_s);
        QVERIFY(w.state().params().hasSkimmers());
        QCOMPARE(w.slotButton(6)->text(), u"SKİMMER SEÇ"_s);

        QPushButton *heater = w.slotButton(21);
        QVERIFY(heater->isEnabled());
        heater->click();
        // The last two texts: the heater query finds no parameters for ISITICI1 and then no heater
        // at all.
        QCOMPARE(fake.allTexts().mid(fake.log.size() - 2),
                 (QStringList{u"ISITICI1 için sorgu parametreleri tanımlanmamış."_s,
                              u"Şartları sağlayan hiç bir ısıtıcı bulunamadı."_s}));

        for (const char *name : {"btnAkis1", "btnAkis2", "btnAkis3"})
            QVERIFY(w.findChild<QPushButton *>(QString::fromLatin1(name)));
        QCOMPARE(w.findChild<QPushButton *>(u"btnAkis2"_s)->text(),
                 u"Umumi Havuzlar İçin Akış Şeması"_s);
    }

    // The required head beside the pump head: shown from the model, written
    // into cePB by its button (which clears the pump, as a typed head does),
    // and raised by the settings the head loss window returns; the window
    // itself works the runs out again at every change.
    void requiredHead()
    {
        FakeDialogs fake;
        PoolCalculationWindow w{QString()};
        w.state().startNew(pool10x10x3()); // 50 m³/h, no pump yet
        // editBox returns whether the value was taken. The three runs get 40 each so the model has
        // three pipe runs to work out.
        for (const char *box : {"ceUz1", "ceUz2", "ceUz3"})
            QVERIFY(w.state().editBox(QString::fromLatin1(box), 40));
        w.refresh();
        const HeadLossModel model = headLossModel(w.state());
        // The model is provisional while no pump is chosen.
        QVERIFY(model.provisional);
        QCOMPARE(model.runs.size(), 3);
        QVERIFY(model.requiredHead > 6); // filter 5 and lift 1 and the pipes
        // The label carries the head with two decimals and " mSS". On a failure the message prints
        // the label's actual text.
        QVERIFY2(w.requiredHeadLabel->text().contains(
                     num::formatFloat(u"0.00"_s, model.requiredHead) + u" mSS"_s),
                 qPrintable(w.requiredHeadLabel->text()));
        QVERIFY(w.requiredHeadButton->isEnabled());

        // A pump is set only so the click can show that writing the head clears it.
        EquipmentSlot pump = w.state().equipment().at(role::Pump);
        pump.productCode = u"P1"_s;
        pump.quantity = 1;
        w.state().setSlot(role::Pump, pump);
        QTest::mouseClick(w.requiredHeadButton, Qt::LeftButton);
        // cePB receives the required head as headForPumpBox converts it, not the raw number.
        QCOMPARE(w.state().box(BoxName::cePB), headForPumpBox(model.requiredHead).value);
        QVERIFY(!w.state().slotChosen(role::Pump));
        QVERIFY(!w.requiredHeadButton->isEnabled()); // the box holds it now

        // Stands in for the head loss window: it raises the static lift to 5 and returns true, as
        // a confirmed window would.
        w.setHeadLossEditor([](HydraulicSettings &s) {
            s.staticLift = 5;
            return true;
        });
        QTest::mouseClick(w.headLossButton, Qt::LeftButton);
        QCOMPARE(w.state().hydraulicSettings().staticLift, 5.0);
        // The lift goes from 1 to 5, so the required head rises by exactly 5 − 1 = 4. The button
        // is enabled again because the box no longer holds the new head.
        QVERIFY(std::fabs(headLossModel(w.state()).requiredHead - (model.requiredHead + 4)) < 1e-9);
        QVERIFY(w.requiredHeadButton->isEnabled());

        // The head loss window: a colder water raises the loss of every run.
        const CalculationState &state = w.state();
        // The callback works on a copy of the state, so the dialog's changes never reach the
        // window's calculation.
        HeadLossDialog d(
            state.hydraulicSettings(),
            [&state](const HydraulicSettings &s) {
                CalculationState copy = state;
                copy.setHydraulicSettings(s);
                return headLossModel(copy);
            },
            false, {"a", "b", "c"}, {"d", "e", "f"});
        QCOMPARE(d.runTable->rowCount(), 3);
        QCOMPARE(d.runTable->item(2, 0)->text(), u"Ana Basma"_s);
        QCOMPARE(d.wallTable->item(4, 2)->text(), u"4,2"_s); // Ø 110 PN 10
        // Column 10 of row 2 is read before and after the temperature changes, to show the run is
        // worked out again.
        const QString before = d.runTable->item(2, 10)->text();
        d.temperatureBox->setValue(5);
        QVERIFY(d.runTable->item(2, 10)->text() != before);
        // Index 2 of the pressure class list gives class 16. The static lift of 5 from the editor
        // is kept.
        d.pressureClassList->setCurrentIndex(2);
        QCOMPARE(d.settings().pressureClass, 16);
        QCOMPARE(d.settings().waterTemperature, 5.0);
        QCOMPARE(d.settings().staticLift, 5.0);
    }

    void boxReadsTypedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("turkish");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma, Turkish") << "1,5" << true << true << 1.5;
        QTest::newRow("full stop, Turkish") << "1.5" << true << true << 1.5;
        QTest::newRow("comma, English") << "1,5" << false << true << 1.5;
        // With the Turkish pair the full stop is taken as the thousands mark.
        QTest::newRow("formatted, Turkish") << "1.234,5" << true << true << 1234.5;
        QTest::newRow("formatted, English") << "1,234.5" << false << true << 1234.5;
        QTest::newRow("negative with unit") << "-3,25 m" << true << true << -3.25;
        // An empty text counts as read, with the value 0.
        QTest::newRow("empty") << "" << true << true << 0.0;
        // Two commas cannot be one decimal mark, so the text is refused.
        QTest::newRow("two marks of one kind") << "1,2,3" << true << false << 0.0;
    }
    void boxReadsTypedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, turkish);
        QFETCH(bool, ok);
        QFETCH(double, value);
        if (turkish)
            num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        else
            num::setSeparators(QLatin1Char('.'), QLatin1Char(','));
        double read = 0;
        const bool parsed = CalcBox::parseText(typed, &read);
        // Restored before the comparisons: a failing QCOMPARE leaves the slot at once, and the
        // English pair would otherwise stay for every later test.
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QCOMPARE(parsed, ok);
        if (ok)
            QCOMPARE(read, value);
    }
};

// QTEST_MAIN creates the QApplication that the widgets in each slot need, then runs every slot.
QTEST_MAIN(TestHavuzWindows)
#include "test_poolcalculationwindow.moc"
