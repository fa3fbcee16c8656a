// Prices of offer lines: conversion into the report currency, typed prices,
// packing, line amounts, discounts and the discounted price note, the line
// tables, merging the same line, the price settings of a calculation and
// re-pricing with export prices.
#include "foundation/numfmt.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "offers/lineitems.h"
#include "poolcalc/prices.h"
#include "poolcalc/calculationstate.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QTest>

using offers::PriceSettings;

namespace
{

// Sets only the rate of the chosen currency and zeroes the other; for the euro both rates stay 0.
PriceSettings currency(int which, double rate, int localDecimals = 0)
{
    PriceSettings s;
    s.currency = which;
    s.dollarRate = which == offers::Dollar ? rate : 0;
    s.localRate = which == offers::LocalCurrency ? rate : 0;
    s.localDecimals = localDecimals;
    return s;
}

// A catalogue-found item with VAT 18. The sameLine rows build on it, so each row differs from the
// first line only in the field it changes.
EquipmentSlot item(const QString &code, const QString &description, double price,
                   double quantity = 1)
{
    EquipmentSlot s;
    s.kind = EquipmentSlot::kFinderItem;
    s.productCode = code;
    s.description = description;
    s.unitPrice = price;
    s.quantity = quantity;
    s.vatRate = 18;
    return s;
}

// A calculation whose report rebuilds and focus moves are recorded.
struct Calc {
    pool::CalculationState state;
    bool rebuilt = false;
    QString focused;
    int mechanicalRows = 0;
    Calc()
    {
        state.create(QString());
        auto hooks = state.hooks();
        hooks.rebuildReport = [this] { rebuilt = true; };
        hooks.focusControl = [this](const QString &c) { focused = c; };
        hooks.mechanicalRowCount = [this] { return mechanicalRows; };
        state.setHooks(hooks);
        // Clears the changed flag and the rebuild record after create and setHooks, so each test
        // starts with nothing recorded.
        state.markChanged(false);
        rebuilt = false;
    }
    // Clears what the hooks recorded between steps of a test. mechanicalRows is left as the test
    // set it.
    void reset()
    {
        state.markChanged(false);
        rebuilt = false;
        focused.clear();
    }
};

} // namespace

Q_DECLARE_METATYPE(PriceSettings)
Q_DECLARE_METATYPE(EquipmentSlot)

class TestLinePrices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The notes below expect a comma before the decimals and a dot between thousands, as in
    // 1.350,00.
    void initTestCase() { num::setSeparators(QLatin1Char(','), QLatin1Char('.')); }

    void displayPriceAndAmount_data();
    void displayPriceAndAmount();
    void typedPrice_data();
    void typedPrice();
    void packing_data();
    void packing();
    void discounts_data();
    void discounts();
    void discountedPriceNote_data();
    void discountedPriceNote();
    void lineTablesRoundOnPost();
    void lineTablesKeepTheCalculationInStep();
    void sameLine_data();
    void sameLine();
    void pipeRunsMerge();
    void currencyChoice();
    void rateAndDiscountSettings();
    void exportPrices_data();
    void exportPrices();
    void exportPricesFromTheCatalogue();
};

void TestLinePrices::displayPriceAndAmount_data()
{
    QTest::addColumn<PriceSettings>("settings");
    QTest::addColumn<double>("euroPrice");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("display");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("symbol");

    // The unit price is converted and rounded before it is multiplied.
    QTest::newRow("dollar") << currency(offers::Dollar, 1.3) << 10.126 << 3.0 << 13.16 << 39.48
                            << QString("$");
    // For the euro the price is shown unrounded, and only the amount is rounded: 10.126 × 3 =
    // 30.378 gives 30.38.
    QTest::newRow("euro as stored")
        << currency(offers::Euro, 0) << 10.126 << 3.0 << 10.126 << 30.38 << QString("€");
    // 10.126 × 30.5 = 308.843 rounds to 309 with no local decimals, and 309 × 3 = 927.
    QTest::newRow("whole local currency") << currency(offers::LocalCurrency, 30.5) << 10.126 << 3.0
                                          << 309.0 << 927.0 << QString("TL");
    // With two local decimals 308.843 becomes 308.84, and 308.84 × 2.5 = 772.10.
    QTest::newRow("local currency with decimals")
        << currency(offers::LocalCurrency, 30.5, 2) << 10.126 << 2.5 << 308.84 << 772.10
        << QString("TL");
    // A zero rate shows the price and the amount as 0.
    QTest::newRow("zero dollar rate")
        << currency(offers::Dollar, 0) << 10.0 << 2.0 << 0.0 << 0.0 << QString("$");
}

void TestLinePrices::displayPriceAndAmount()
{
    QFETCH(PriceSettings, settings);
    QFETCH(double, euroPrice);
    QFETCH(double, quantity);
    QFETCH(double, display);
    QFETCH(double, amount);
    const double shown = settings.displayPrice(euroPrice);
    QCOMPARE(shown, display);
    // The amount is computed from the shown (already rounded) price in the currency's decimals,
    // not from the stored euro price.
    QCOMPARE(offers::lineAmount(shown, quantity, settings.decimals()), amount);
    QTEST(settings.symbol(), "symbol");
    // The price column's caption carries the currency symbol.
    QCOMPARE(offers::priceCaption(settings), "Fiyat (" + settings.symbol() + ")");
}

void TestLinePrices::typedPrice_data()
{
    QTest::addColumn<PriceSettings>("settings");
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("told");

    QTest::newRow("euro as typed") << currency(offers::Euro, 0) << 10.126 << 10.126 << false;
    // The stored euro value is the typed price divided by the rate and kept unrounded: 10 / 1.3.
    QTest::newRow("dollar divided, not rounded")
        << currency(offers::Dollar, 1.3) << 10.0 << 10.0 / 1.3 << false;
    // 100 typed in local currency at a rate of 40 stores 2.5.
    QTest::newRow("local currency") << currency(offers::LocalCurrency, 40) << 100.0 << 2.5 << false;
    // With the chosen currency's rate at 0, the price becomes 0 and one message is shown.
    QTest::newRow("zero dollar rate") << currency(offers::Dollar, 0) << 10.0 << 0.0 << true;
    QTest::newRow("zero local rate") << currency(offers::LocalCurrency, 0) << 10.0 << 0.0 << true;
}

void TestLinePrices::typedPrice()
{
    QFETCH(PriceSettings, settings);
    QFETCH(double, typed);
    QFETCH(double, stored);
    QFETCH(bool, told);
    // FakeDialogs collects the shown texts, so the test can compare them.
    FakeDialogs fake;
    QCOMPARE(settings.storeTypedPrice(typed), stored);
    QCOMPARE(fake.allTexts(),
             told ? QStringList{"Dönüşüm oranları girilmediği için fiyat değiştirilemedi."}
                  : QStringList{});
}

void TestLinePrices::packing_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<double>("packed");

    // 7 is raised to the next multiple of 5, which is 10.
    QTest::newRow("raised to the multiple") << 7.0 << 5 << 10.0;
    QTest::newRow("a multiple stays") << 10.0 << 5 << 10.0;
    // A minimum of 1 or 0 leaves the quantity as it is.
    QTest::newRow("minimum one") << 7.0 << 1 << 7.0;
    QTest::newRow("no minimum") << 7.0 << 0 << 7.0;
    // Half a unit with a pack of 2 is raised to one whole pack, 2.
    QTest::newRow("below one pack") << 0.5 << 2 << 2.0;
    // Any excess over a multiple, even 0.004, takes the next pack: 2.01 and 2.004 both become 4.
    QTest::newRow("a hundredth over") << 2.01 << 2 << 4.0;
    QTest::newRow("less than a hundredth over") << 2.004 << 2 << 4.0;
    // A zero quantity stays 0 rather than becoming one pack.
    QTest::newRow("zero quantity") << 0.0 << 5 << 0.0;
    // Quantities too large for the packing step, and infinity, come back unchanged.
    QTest::newRow("beyond whole hundredths stays") << 4e177 << 5 << 4e177;
    QTest::newRow("infinity stays") << qInf() << 5 << qInf();
}

void TestLinePrices::packing()
{
    QFETCH(double, quantity);
    QFETCH(int, minimum);
    QTEST(offers::packedQuantity(quantity, minimum), "packed");
}

void TestLinePrices::discounts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("discounted");

    QTest::newRow("percent") << 0 << 10.0 << 200.0 << 20.0 << 180.0;
    // 12.5 % of 10.01 is 1.25125, which rounds to 1.25, and 10.01 - 1.25 = 8.76.
    QTest::newRow("percent rounded") << 0 << 12.5 << 10.01 << 1.25 << 8.76;
    QTest::newRow("amount") << 1 << 15.0 << 200.0 << 15.0 << 185.0;
    QTest::newRow("no discount") << 0 << 0.0 << 99.99 << 0.0 << 99.99;
    // A negative amount counts as no discount, and so does an unknown kind 2.
    QTest::newRow("negative is none") << 1 << -5.0 << 99.99 << 0.0 << 99.99;
    QTest::newRow("unknown kind") << 2 << 5.0 << 100.0 << 0.0 << 100.0;
}

void TestLinePrices::discounts()
{
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(double, base);
    QTEST(offers::discountOf(kind, value, base, 2), "discount");
    QTEST(offers::discountedValue(kind, value, base, 2), "discounted");
}

void TestLinePrices::discountedPriceNote_data()
{
    QTest::addColumn<PriceSettings>("settings");
    QTest::addColumn<double>("unitPrice");
    QTest::addColumn<int>("lineKind");
    QTest::addColumn<double>("lineDiscount");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("note");

    PriceSettings total;
    total.totalDiscount = 10;
    // By default the discount applies to the total, so the line's 50 is ignored: 13.16 × 0.9 =
    // 11.844 gives (11,84).
    QTest::newRow("percent on the total") << total << 13.16 << 0 << 50.0 << 1.0 << "<br>(11,84)";
    // 1500 × 0.9 = 1350 is written with a thousands dot and two decimals.
    QTest::newRow("thousands") << total << 1500.0 << 0 << 0.0 << 1.0 << "<br>(1.350,00)";
    total.totalDiscountKind = 1;
    // When the total's discount is an amount (kind 1), no note is given.
    QTest::newRow("amount on the total: none") << total << 13.16 << 0 << 0.0 << 1.0 << QString();
    PriceSettings none;
    // The default settings have no total discount, so no note appears even though the line has
    // one.
    QTest::newRow("no discount") << none << 13.16 << 0 << 5.0 << 1.0 << QString();

    PriceSettings lines;
    lines.discountApplication = 1;
    lines.totalDiscount = 10; // not used for lines
    // Line percent 5: 13.16 × 0.95 = 12.502 gives (12,50).
    QTest::newRow("line percent") << lines << 13.16 << 0 << 5.0 << 1.0 << "<br>(12,50)";
    // A line amount of 2 on one unit gives 13.16 - 2 = 11.16.
    QTest::newRow("line amount") << lines << 13.16 << 1 << 2.0 << 1.0 << "<br>(11,16)";
    // An amount is the whole line's: its discounted amount shared over the quantity.
    QTest::newRow("line amount over three") << lines << 10.0 << 1 << 1.0 << 3.0 << "<br>(9,67)";
    // A discount of 50 on a line of 20 gives (0,00) rather than a negative price.
    QTest::newRow("line amount above the line") << lines << 10.0 << 1 << 50.0 << 2.0 << "<br>(0,00)";
    QTest::newRow("line without discount") << lines << 13.16 << 0 << 0.0 << 1.0 << QString();

    PriceSettings lira = currency(offers::LocalCurrency, 30);
    lira.totalDiscount = 15;
    // 309 × 0.85 = 262.65 rounds to 263, since local currency has no decimals here.
    QTest::newRow("whole local currency") << lira << 309.0 << 0 << 0.0 << 1.0 << "<br>(263)";
}

void TestLinePrices::discountedPriceNote()
{
    QFETCH(PriceSettings, settings);
    QFETCH(double, unitPrice);
    QFETCH(int, lineKind);
    QFETCH(double, lineDiscount);
    QFETCH(double, quantity);
    QTEST(settings.discountedPriceNote(unitPrice, lineKind, lineDiscount, quantity), "note");
}

void TestLinePrices::lineTablesRoundOnPost()
{
    // The three line tables follow the same defaults and rounding rules.
    for (MemoryTable *t :
         {&memoryTables().TBMEKANIK, &memoryTables().TBELK, &memoryTables().TBPRO}) {
        t->clear();
        // A row that is appended and posted with nothing set takes the defaults checked below.
        QVERIFY(t->append());
        QVERIFY(t->post());
        const offers::LineItem fresh = offers::lineItemAt(*t, 0);
        QCOMPARE(fresh.quantity, 1.0);
        QCOMPARE(fresh.unit, QString("Adet"));
        QCOMPARE(fresh.vatRate, 18.0);
        QCOMPARE(fresh.discount, 0.0);
        QCOMPARE(fresh.discountKind, 0);
        QVERIFY(fresh.description.isEmpty());

        QVERIFY(t->edit());
        t->setValue("MIKTAR", 2.346);
        t->setValue("FIYAT", 10.125);
        t->setValue("KDV", 8.005);
        t->setValue("INDIRIM", 3.333);
        t->setValue("AGIRLIK", 1.2344);
        t->setValue("HACIM", 0.0125);
        // Posting rounds quantity, price, VAT and discount to two decimals (2.346 → 2.35, 10.125 →
        // 10.13, 8.005 → 8.01, 3.333 → 3.33), and weight and volume to three (1.2344 → 1.234,
        // 0.0125 → 0.013).
        QVERIFY(t->post());
        const offers::LineItem posted = offers::lineItemAt(*t, 0);
        QCOMPARE(posted.quantity, 2.35);
        QCOMPARE(posted.unitPrice, 10.13);
        QCOMPARE(posted.vatRate, 8.01);
        QCOMPARE(posted.discount, 3.33);
        QCOMPARE(posted.weight, 1.234);
        QCOMPARE(posted.volume, 0.013);
        t->clear();
    }
}

void TestLinePrices::lineTablesKeepTheCalculationInStep()
{
    // The tables from memoryTables() are used by other tests too, so they are cleared before and
    // after this one.
    memoryTables().clearAll();
    Calc c;
    QObject context;
    offers::followLineTables(c.state, &context);
    MemoryTable &mek = memoryTables().TBMEKANIK;
    // Adding a mechanical line marks the calculation changed and rebuilds its report.
    mek.appendRow({{"TANIM", QString("Montaj")}, {"FIYAT", 100.0}});
    QVERIFY(c.state.changed());
    QVERIFY(c.rebuilt);

    c.reset();
    memoryTables().TBELK.appendRow({{"TANIM", QString("Kablo")}});
    QVERIFY(c.state.changed() && c.rebuilt);

    c.reset();
    memoryTables().TBPRO.appendRow({{"TANIM", QString("Proforma satırı")}});
    QVERIFY(!c.state.changed() && !c.rebuilt); // proforma lines are not the calculation's
    memoryTables().clearAll();
}

void TestLinePrices::sameLine_data()
{
    QTest::addColumn<EquipmentSlot>("later");
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("quantity");

    // Matches the first line that sameLine() builds, so the copies below change one field each.
    const EquipmentSlot base = item("P1", "Pompa", 100, 2);
    QTest::newRow("same line") << item("P1", "Pompa", 100, 3) << int(offers::SameLine::Merged)
                               << 5.0;
    // The prices differ by 1e-7, which counts as equal, so the lines merge and quantity 2 + 1
    // gives 3.
    EquipmentSlot nearly = item("P1", "Pompa", 100.0000001, 1);
    QTest::newRow("prices equal within a millionth")
        << nearly << int(offers::SameLine::Merged) << 3.0;
    // Another description or code makes a different line: no message, and the first quantity stays
    // 2.
    QTest::newRow("other description")
        << item("P1", "Pompa 2", 100, 1) << int(offers::SameLine::Different) << 2.0;
    QTest::newRow("other code") << item("P2", "Pompa", 100, 1) << int(offers::SameLine::Different)
                                << 2.0;
    // Same code and description but another price, VAT, discount kind or weight gives a mismatch
    // with a message, and nothing is added.
    QTest::newRow("other price") << item("P1", "Pompa", 90, 1) << int(offers::SameLine::Mismatch)
                                 << 2.0;
    EquipmentSlot vat = base;
    vat.vatRate = 8;
    QTest::newRow("other VAT") << vat << int(offers::SameLine::Mismatch) << 2.0;
    EquipmentSlot kind = base;
    kind.discountKind = 1;
    QTest::newRow("other discount kind") << kind << int(offers::SameLine::Mismatch) << 2.0;
    EquipmentSlot weight = base;
    weight.weight = 1.5;
    QTest::newRow("other weight") << weight << int(offers::SameLine::Mismatch) << 2.0;
}

void TestLinePrices::sameLine()
{
    QFETCH(EquipmentSlot, later);
    QFETCH(int, result);
    FakeDialogs fake;
    EquipmentSlot first = item("P1", "Pompa", 100, 2);
    // mergeSameLine changes first in place, so its quantity shows whether the later line was
    // added.
    QCOMPARE(int(offers::mergeSameLine(first, later)), result);
    QTEST(first.quantity, "quantity");
    // Only a mismatch shows a message; merged and different lines are silent.
    if (result == int(offers::SameLine::Mismatch)) {
        const QString message = QString("[P1] \"Pompa\" ile\r\n[P1] \"Pompa\" ürünlerinin\r\n\r\n"
                                        "fiyat, kdv, indirim, indirim türü, hacim veya ağırlık "
                                        "bilgilerinden bir ya da daha fazla uyuşmuyor.\r\n"
                                        "Lütfen kontrol ediniz.");
        QCOMPARE(fake.allTexts(), QStringList{message});
    } else {
        QVERIFY(fake.log.isEmpty());
    }
}

void TestLinePrices::pipeRunsMerge()
{
    FakeDialogs fake;
    offers::PipeRunLine first{"Ana Gidiş", 63, 20, 4.5, 1, {}};
    const offers::PipeRunLine same{"Dönüş", 63, 12.5, 4.5, 2, {}};
    // Runs whose second and fourth fields match merge by adding lengths, 20 + 12.5 = 32.5, even
    // with other names and another fifth field.
    QCOMPARE(offers::mergePipeRuns(first, same), offers::SameLine::Merged);
    QCOMPARE(first.length, 32.5);

    const offers::PipeRunLine thinner{"Dip Süzgeç", 50, 10, 4.5, 1, {}};
    // A run whose second field is 50 instead of 63 is a different line.
    QCOMPARE(offers::mergePipeRuns(first, thinner), offers::SameLine::Different);

    offers::PipeRunLine discounted = same;
    discounted.pricing.discount = 5;
    // A different discount is a mismatch: the length stays 32.5, and one message names both runs.
    QCOMPARE(offers::mergePipeRuns(first, discounted), offers::SameLine::Mismatch);
    QCOMPARE(first.length, 32.5);
    QCOMPARE(fake.allTexts(),
             QStringList{"\"Ana Gidiş\" ile\r\n\"Dönüş\" borularının\r\n\r\nfiyat, kdv, indirim, "
                         "indirim türü, hacim veya ağırlık bilgilerinden bir ya da daha fazla "
                         "uyuşmuyor.\r\nLütfen kontrol ediniz."});
}

void TestLinePrices::currencyChoice()
{
    FakeDialogs fake;
    Calc c;

    // Dollars without a rate: the focus goes to the rate, no report is built.
    QVERIFY(c.state.chooseListItem("cbPARA", offers::Dollar));
    QVERIFY(c.state.changed());
    QCOMPARE(c.focused, QString("ceUDoran"));
    QVERIFY(!c.rebuilt);
    // The price column's caption follows the chosen currency's symbol.
    QCOMPARE(c.state.captions().value("ceFiyat1"), QString("Fiyat ($)"));

    // With a rate the report is rebuilt.
    c.state.setBox("ceTLKUR", 35);
    // Clears what setBox caused, so only the choice's own effects are checked.
    c.reset();
    QVERIFY(c.state.chooseListItem("cbPARA", offers::LocalCurrency));
    QVERIFY(c.rebuilt);
    QVERIFY(c.focused.isEmpty());
    QCOMPARE(c.state.captions().value("ceFiyat1"), QString("Fiyat (TL)"));
    // For local currency the rate comes from ceTLKUR.
    QCOMPARE(PriceSettings::fromCalculation(c.state).rate(), 35.0);

    c.reset();
    QVERIFY(c.state.chooseListItem("cbPARA", offers::Euro));
    QVERIFY(c.state.changed() && c.rebuilt);
    QCOMPARE(c.state.captions().value("ceFiyat1"), QString("Fiyat (€)"));
    // None of these choices shows a dialog.
    QVERIFY(fake.log.isEmpty());
}

void TestLinePrices::rateAndDiscountSettings()
{
    Calc c;
    // A rate that does not serve the report currency: changed, no rebuild.
    QVERIFY(c.state.editBox("ceUDoran", 1.25));
    QVERIFY(c.state.changed());
    QVERIFY(!c.rebuilt);
    c.state.setList("cbPARA", offers::Dollar);
    c.reset();
    QVERIFY(c.state.editBox("ceUDoran", 1.3));
    QVERIFY(c.state.changed() && c.rebuilt);

    // "%" limits the discount on the total to 100; a larger one becomes 0.
    c.state.setList("cbind", 1);
    // As an amount (kind 1) the discount on the total can be 250.
    QVERIFY(c.state.editBox("ceind", 250));
    QCOMPARE(c.state.box("ceind"), 250.0);
    c.reset();
    // Switching to a percentage turns 250 into 0, while a percentage typed later above 100 is cut
    // to 100, as 120 → 100 shows.
    QVERIFY(c.state.chooseListItem("cbind", 0));
    QCOMPARE(c.state.box("ceind"), 0.0);
    QVERIFY(c.state.changed() && c.rebuilt);
    QVERIFY(c.state.editBox("ceind", 120));
    QCOMPARE(c.state.box("ceind"), 100.0);

    // Discounts on the lines hide the total's discount and are kept in the pool block.
    c.reset();
    // Choosing discounts on the lines hides both controls of the total's discount and stores 1 in
    // the calculation's parameters.
    QVERIFY(c.state.chooseListItem("cbindtur", 1));
    QVERIFY(!c.state.isVisible("ceind"));
    QVERIFY(!c.state.isVisible("cbind"));
    QCOMPARE(int(c.state.params().discountApplication), 1);
    QVERIFY(c.state.changed() && c.rebuilt);
    QVERIFY(c.state.chooseListItem("cbindtur", 0));
    QVERIFY(c.state.isVisible("ceind"));

    // "Tek Kalem Yaz" rebuilds only when the table has lines.
    c.reset();
    // With mechanicalRows at 0 the choice only marks a change; after it is set to 2, the next
    // choice rebuilds.
    QVERIFY(c.state.chooseListItem("cbMekanikTek", 1));
    QVERIFY(c.state.changed());
    QVERIFY(!c.rebuilt);
    c.mechanicalRows = 2;
    QVERIFY(c.state.chooseListItem("cbMekanikTek", 0));
    QVERIFY(c.rebuilt);

    c.reset();
    QVERIFY(c.state.chooseListItem("cbKDV", 1));
    QVERIFY(c.state.changed() && c.rebuilt);
    // A cbKDV choice of 1 shows up as noVat in the price settings.
    QVERIFY(PriceSettings::fromCalculation(c.state).noVat);
}

void TestLinePrices::exportPrices_data()
{
    QTest::addColumn<bool>("exportPrices");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QList<double>>("prices"); // slot 0, 1, 2 and the added item
    QTest::addColumn<QString>("message");

    // The shared start of the notice shown when the user declines the re-pricing; the row adds
    // which price list applies from then on.
    const QString before = "Bundan önce seçilmiş eleman ve hizmetlerin fiyatlarını siz "
                           "düzenlemelisiniz.\r\nBundan sonra seçeceğiniz tüm elemanlar için ";
    // Agreeing re-prices slot 0 (99 → 120) and the added item (11 → 12). The slot no longer known
    // keeps 50, and the slot priced 0 stays 0 although the lookup knows P2.
    QTest::newRow("export, re-priced")
        << true << true << QList<double>{120, 50, 0, 12} << QString();
    QTest::newRow("normal, re-priced")
        << false << true << QList<double>{100, 50, 0, 10} << QString();
    // Declining keeps every price as it was.
    QTest::newRow("export, kept") << true << false << QList<double>{99, 50, 0, 11}
                                  << before + "İHRACAT FİYATLARI kullanılacaktır.";
    QTest::newRow("normal, kept") << false << false << QList<double>{99, 50, 0, 11}
                                  << before + "NORMAL FİYATLAR kullanılacaktır.";
}

void TestLinePrices::exportPrices()
{
    QFETCH(bool, exportPrices);
    QFETCH(bool, yes);
    QFETCH(QList<double>, prices);
    QFETCH(QString, message);

    FakeDialogs fake;
    // Answers the single yes/no question that exportPricesChanged asks.
    fake.yesNo.enqueue(yes);
    Calc c;
    // Slot 0 is in the catalogue, slot 1 no longer is, slot 2 has no price.
    const EquipmentSlot fixed[] = {item("P1", "Pompa", 99), item("GONE", "Filtre", 50),
                                   item("P2", "Vana", 0)};
    for (int slot = 0; slot < 3; ++slot) {
        EquipmentSlot record = fixed[slot];
        // Each fixed slot gets a kind equal to its index.
        record.kind = slot;
        c.state.setSlot(slot, record);
    }
    c.state.appendItem(item("P3", "Merdiven", 11));
    // A mechanical line with a price, checked at the end to stay 7: re-pricing touches equipment
    // only.
    memoryTables().TBMEKANIK.appendRow({{"TANIM", QString("İşçilik")}, {"FIYAT", 7.0}});
    c.reset();
    // Gives the export or normal price for the three codes, and nothing for any other.
    const auto lookup = [](const QString &code, bool exportPrice) -> std::optional<double> {
        if (code == "P1")
            return exportPrice ? 120 : 100;
        if (code == "P2")
            return exportPrice ? 30 : 25;
        if (code == "P3")
            return exportPrice ? 12 : 10;
        return std::nullopt;
    };
    // setList only sets the choice; the re-pricing runs from the direct call below.
    c.state.setList("cbIhracat", exportPrices ? 1 : 0);
    offers::exportPricesChanged(c.state, lookup);

    const QList<double> got{c.state.equipment()[0].unitPrice, c.state.equipment()[1].unitPrice,
                            c.state.equipment()[2].unitPrice, c.state.equipment().last().unitPrice};
    QCOMPARE(got, prices);
    QCOMPARE(memoryTables().TBMEKANIK.valueAt(0, "FIYAT").toDouble(), 7.0);
    // The calculation is marked changed and rebuilt only when the user agreed.
    QCOMPARE(c.state.changed(), yes);
    QCOMPARE(c.rebuilt, yes);
    // The question always comes first; the notice follows only when the user declines.
    QStringList texts{"Tüm fiyatların düzenlenmesini ister misiniz?"};
    if (!message.isEmpty())
        texts << message;
    QCOMPARE(fake.allTexts(), texts);
    memoryTables().clearAll();
}

void TestLinePrices::exportPricesFromTheCatalogue()
{
    TestDataFolder data;
    QVERIFY(data.isValid());
    // A catalogue with a normal price (FIYAT) and an export price (FIYATENG) for each code, opened
    // from the test data folder.
    QVERIFY(data.addRows("URUNLER", {{{"KOD", "P1"}, {"FIYAT", 100.0}, {"FIYATENG", 120.0}},
                                     {{"KOD", "P2"}, {"FIYAT", 25.0}, {"FIYATENG", 30.0}}}));
    data.makeCurrent();
    QVERIFY(openCatalogue());

    FakeDialogs fake;
    fake.yesNo.enqueue(true);
    Calc c;
    EquipmentSlot valve = item("P2", "Vana", 20);
    valve.kind = 0;
    c.state.setSlot(0, valve);
    c.state.appendItem(item("GONE", "Eski ürün", 40));
    // Ticking the box asks and re-prices; an item no longer in the catalogue keeps its price.
    QVERIFY(c.state.chooseListItem("cbIhracat", 1));
    // The valve's 20 becomes the export price 30 from FIYATENG.
    QCOMPARE(c.state.equipment()[0].unitPrice, 30.0);
    QCOMPARE(c.state.equipment().last().unitPrice, 40.0);
    QCOMPARE(offers::cataloguePriceField(c.state), QString("FIYATENG"));
    QVERIFY(c.rebuilt);
    // Closes the catalogue so that later tests do not read it.
    closeCatalogue();
}

QTEST_GUILESS_MAIN(TestLinePrices)
#include "test_lineprices.moc"
