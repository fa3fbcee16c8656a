// The mechanical and electrical work lines of a calculation as their dialog
// edits them: defaults and titles, the price in the report currency, the
// refused zero rate and negative values, rounding on saving and the closing
// question.
#include "foundation/numfmt.h"
#include "foundation/store/memorytable.h"
#include "offers/lineitems.h"
#include "offers/worklineedit.h"
#include "poolcalc/calculationstate.h"
#include "support/fakedialogs.h"

#include <QTest>

using namespace Qt::StringLiterals;
using offers::LineEditValues;
using offers::PriceSettings;
using offers::WorkLineEdit;
using offers::WorkLines;

// Tests how a work line is edited through WorkLineEdit over an in-memory line table: the dialog
// title, defaults for a new line, converting the price between euros and the report currency,
// refusing bad values, rounding on save, the question asked on closing, and the calculation being
// notified. Each test builds its own table and edit, except the last, which uses the shared
// electrical table. FakeDialogs records every message, and each test checks that log. The metatype
// declaration lets QFETCH read Dialogs::Answer from the closing rows.
Q_DECLARE_METATYPE(Dialogs::Answer)

namespace
{

// Returns a fresh, empty table with the line item fields and defaults, so tests never share rows.
MemoryTable lineTable()
{
    return MemoryTable(u"TBMEKANIK"_s, lineItemFields(), lineItemDefaults());
}

PriceSettings inCurrency(int currency, double rate, int localDecimals = 2)
{
    // Only the rate of the chosen currency is set and the other stays 0. For example,
    // inCurrency(Dollar, 1.3) gives dollarRate 1.3 and localRate 0, and currency 0 leaves both
    // rates at 0.
    PriceSettings p;
    p.currency = currency;
    p.dollarRate = currency == offers::Dollar ? rate : 0;
    p.localRate = currency == offers::LocalCurrency ? rate : 0;
    p.localDecimals = localDecimals;
    return p;
}

// A table with one line priced `euros`, as a file brings it (not rounded).
void addLine(MemoryTable &table, double euros)
{
    table.appendRowsAsRead({{{u"TANIM"_s, u"Montaj"_s}, {u"FIYAT"_s, euros}, {u"MIKTAR"_s, 2}}});
}

} // namespace

class TestWorkLineEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Sets the separators used by num before any test runs, so formatted values do not depend on
    // the machine.
    void initTestCase() { num::setSeparators(QLatin1Char(','), QLatin1Char('.')); }

    void titles_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("title");
        QTest::newRow("mechanical, new") << int(WorkLines::Mechanical) << true
                                         << u"Mekanik Donanım ve İşçilik (Ekle)"_s;
        QTest::newRow("electrical, existing") << int(WorkLines::Electrical) << false
                                              << u"Elektrik Tesisatı ve İşçilik (Düzelt)"_s;
    }
    void titles()
    {
        QFETCH(int, lines);
        QFETCH(bool, adding);
        QFETCH(QString, title);
        MemoryTable table = lineTable();
        addLine(table, 1);
        // A row of -1 opens the edit for a new line and 0 opens the first stored row, so `adding`
        // decides both the row and the expected title.
        const WorkLineEdit edit(table, WorkLines(lines), adding ? -1 : 0, PriceSettings{});
        QCOMPARE(edit.adding(), adding);
        QCOMPARE(edit.title(), title);
    }

    void newLineDefaults()
    {
        MemoryTable table = lineTable();
        WorkLineEdit edit(table, WorkLines::Mechanical, -1, PriceSettings{});
        const LineEditValues v = edit.values();
        QCOMPARE(v.quantity, 1.0);
        QCOMPARE(v.unit, u"Adet"_s);
        QCOMPARE(v.vatRate, 18.0);
        QCOMPARE(v.discount, 0.0);
        QCOMPARE(v.discountKind, 0);
        QCOMPARE(v.price, 0.0);
        QVERIFY(edit.description().isEmpty());
        QVERIFY(!edit.isModified());
        // Nothing reaches the table before it is saved.
        QVERIFY(edit.requestClose());
        QCOMPARE(table.recordCount(), 0);
        // Discount fields appear only when discountApplication is 1; the default settings hide
        // them.
        QVERIFY(!edit.discountsShown());
        PriceSettings onLines;
        onLines.discountApplication = 1;
        QVERIFY(WorkLineEdit(table, WorkLines::Mechanical, -1, onLines).discountsShown());
    }

    void prices_data()
    {
        QTest::addColumn<int>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("saved");
        QTest::addColumn<QString>("caption");
        // Euro rows keep both rates at 0, yet typing is accepted: the zero-rate refusal applies
        // only to a foreign currency. The stored 10.126 is shown unrounded.
        QTest::newRow("euro") << 0 << 0.0 << 10.126 << 10.126 << 7.5 << 7.5 << u"Fiyat (€)"_s;
        // Shown is 10.126 × 1.3 = 13.1638, rounded to 13.16, even though localDecimals is 0. Typed
        // 13 / 1.3 is saved as 10 €.
        QTest::newRow("dollar") << 1 << 1.3 << 10.126 << 13.16 << 13.0 << 10.0 << u"Fiyat ($)"_s;
        // With localDecimals 0: 2.5 € × 40 is shown as 100 TL, and 150 TL / 40 is saved as 3.75 €.
        QTest::newRow("local currency, whole numbers")
            << 2 << 40.0 << 2.5 << 100.0 << 150.0 << 3.75 << u"Fiyat (TL)"_s;
        // 10 $ / 3 = 3.333… is stored as 3.33 €.
        QTest::newRow("saved rounded to cents")
            << 1 << 3.0 << 1.0 << 3.0 << 10.0 << 3.33 << u"Fiyat ($)"_s;
    }
    void prices()
    {
        QFETCH(int, currency);
        QFETCH(double, rate);
        QFETCH(double, stored);
        QFETCH(double, shown);
        QFETCH(double, typed);
        QFETCH(double, saved);
        QFETCH(QString, caption);
        FakeDialogs dialogs;
        MemoryTable table = lineTable();
        addLine(table, stored);
        const PriceSettings prices = inCurrency(currency, rate, 0);
        WorkLineEdit edit(table, WorkLines::Mechanical, 0, prices);
        QCOMPARE(edit.priceCaption(), caption);
        QCOMPARE(edit.values().price, shown);
        QVERIFY(edit.typePrice(typed));
        QVERIFY(edit.isModified());
        QVERIFY(edit.save());
        QCOMPARE(table.recordCount(), 1);
        QCOMPARE(table.valueAt(0, u"FIYAT"_s).toDouble(), saved);
        // The quantity read from the file survives a save that changed only the price.
        QCOMPARE(table.valueAt(0, u"MIKTAR"_s).toDouble(), 2.0);
        QVERIFY(!edit.isModified());
        // A valid price change and save never open a message.
        QVERIFY(dialogs.log.isEmpty());
    }

    // 13.00 typed in dollars at 1.30 is stored as 10 €
    // and shown again as 13.00.
    void dollarRoundTrip()
    {
        MemoryTable table = lineTable();
        const PriceSettings dollars = inCurrency(offers::Dollar, 1.3);
        WorkLineEdit add(table, WorkLines::Electrical, -1, dollars);
        add.setDescription(u"Kablo çekimi"_s);
        QVERIFY(add.typePrice(13));
        QVERIFY(add.save());
        // After a successful save the new line counts as an existing one, so later saves update
        // row 0 instead of appending another row.
        QVERIFY(!add.adding());
        QCOMPARE(table.valueAt(0, u"FIYAT"_s).toDouble(), 10.0);
        QCOMPARE(WorkLineEdit(table, WorkLines::Electrical, 0, dollars).values().price, 13.0);
    }

    // A zero rate cannot convert the typed price: the line keeps its price.
    void zeroRate()
    {
        FakeDialogs dialogs;
        MemoryTable table = lineTable();
        addLine(table, 7);
        WorkLineEdit edit(table, WorkLines::Mechanical, 0, inCurrency(offers::Dollar, 0));
        // The 7 € line is shown as 7 × 0 = 0 in dollars.
        QCOMPARE(edit.values().price, 0.0);
        QVERIFY(!edit.typePrice(20));
        QCOMPARE(dialogs.allTexts(),
                 QStringList{u"Dönüşüm oranları girilmediği için fiyat değiştirilemedi."_s});
        QVERIFY(!edit.isModified());
        // The euro price kept inside the edit is untouched, so the save below writes 7 again while
        // the quantity change to 3 still goes through.
        QCOMPARE(edit.euroPrice(), 7.0);
        LineEditValues v = edit.values();
        v.quantity = 3;
        edit.setValues(v);
        QVERIFY(edit.save());
        QCOMPARE(table.valueAt(0, u"FIYAT"_s).toDouble(), 7.0);
        QCOMPARE(table.valueAt(0, u"MIKTAR"_s).toDouble(), 3.0);
    }

    void negativeValues_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity and weight")
            << 5.0 << -1.0 << -2.0 << 0.0 << u"Miktar, Ağırlık\r\n\r\nsıfırdan küçük olamaz."_s;
        QTest::newRow("price and discount")
            << -5.0 << 1.0 << 0.0 << -0.5 << u"Fiyat, İndirim Oranı\r\n\r\nsıfırdan küçük olamaz."_s;
    }
    void negativeValues()
    {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, weight);
        QFETCH(double, discount);
        QFETCH(QString, message);
        FakeDialogs dialogs;
        MemoryTable table = lineTable();
        WorkLineEdit edit(table, WorkLines::Mechanical, -1, PriceSettings{});
        QVERIFY(edit.typePrice(price));
        LineEditValues v = edit.values();
        v.quantity = quantity;
        v.weight = weight;
        v.discount = discount;
        edit.setValues(v);
        // A refused save writes nothing, leaves the edit modified, and still treats it as a new
        // line.
        QVERIFY(!edit.save());
        QCOMPARE(dialogs.allTexts(), QStringList{message});
        QCOMPARE(table.recordCount(), 0);
        QVERIFY(edit.isModified());
        QVERIFY(edit.adding());
    }

    // Saving posts through the table, which rounds: 2.346 becomes 2.35 and
    // a weight of 1.2344 becomes 1.234; the fields then show the saved line.
    void savingRounds()
    {
        MemoryTable table = lineTable();
        addLine(table, 10); // 23.46 € after the quantity below: room for its discount
        WorkLineEdit edit(table, WorkLines::Mechanical, 0, PriceSettings{});
        // 300 characters go in and the description is cut to 250.
        edit.setDescription(QString(300, u'x'));
        LineEditValues v = edit.values();
        v.quantity = 2.346;
        v.weight = 1.2344;
        // Volume keeps three decimals, so 0.0005 rounds up to 0.001; the unit is cut to its first
        // 10 characters.
        v.volume = 0.0005;
        v.unit = u"metrekareler"_s;
        v.discount = 12.345;
        v.discountKind = 1;
        edit.setValues(v);
        QVERIFY(edit.save());
        QCOMPARE(table.recordCount(), 1);
        const offers::LineItem l = offers::lineItemAt(table, 0);
        QCOMPARE(l.description.size(), 250);
        QCOMPARE(l.quantity, 2.35);
        QCOMPARE(l.weight, 1.234);
        QCOMPARE(l.volume, 0.001);
        QCOMPARE(l.unit, u"metrekarel"_s);
        QCOMPARE(l.discount, 12.35);
        QCOMPARE(l.discountKind, 1);
        // After saving, the fields are reloaded from the table, so they show the rounded 2.35.
        QCOMPARE(edit.values().quantity, 2.35);
    }

    // A discount given as an amount above the line's amount is refused and
    // the line stays as it was.
    void discountAboveTheLineRefused()
    {
        FakeDialogs dialogs;
        MemoryTable table = lineTable();
        addLine(table, 10);
        WorkLineEdit edit(table, WorkLines::Mechanical, 0, PriceSettings{});
        LineEditValues v = edit.values();
        // The line amount is 10 € × quantity 2 = 20, so an amount of 20.01 exceeds it, while
        // exactly 20 is accepted below.
        v.discount = 20.01;
        v.discountKind = 1;
        edit.setValues(v);
        QVERIFY(!edit.save());
        QCOMPARE(dialogs.allTexts(), QStringList{u"İndirim tutarı satır tutarından büyük olamaz."_s});
        // The refused save leaves the stored discount at its default of 0.
        QCOMPARE(offers::lineItemAt(table, 0).discount, 0.0);
        v.discount = 20;
        edit.setValues(v);
        QVERIFY(edit.save());
        QCOMPARE(offers::lineItemAt(table, 0).discount, 20.0);
    }

    void closing_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Yes writes the new description, No restores the stored one into the edit, and Cancel
        // keeps the edit open with the unsaved text. No answer adds a row.
        QTest::newRow("yes saves") << Dialogs::Answer::Yes << true << u"Yeni"_s << u"Yeni"_s;
        QTest::newRow("no drops") << Dialogs::Answer::No << true << u"Montaj"_s << u"Montaj"_s;
        QTest::newRow("cancel stays") << Dialogs::Answer::Cancel << false << u"Montaj"_s
                                      << u"Yeni"_s;
    }
    void closing()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(bool, closes);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        FakeDialogs dialogs;
        MemoryTable table = lineTable();
        addLine(table, 1);
        WorkLineEdit edit(table, WorkLines::Mechanical, 0, PriceSettings{});
        // An unmodified edit closes without asking anything.
        QVERIFY(edit.requestClose()); // unchanged: no question
        QVERIFY(dialogs.log.isEmpty());
        edit.setDescription(u"Yeni"_s);
        dialogs.yesNoCancel.enqueue(answer);
        QCOMPARE(edit.requestClose(), closes);
        QCOMPARE(dialogs.allTexts(),
                 QStringList{u"Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"_s});
        QCOMPARE(table.valueAt(0, u"TANIM"_s).toString(), stored);
        QCOMPARE(edit.description(), shown);
        QCOMPARE(table.recordCount(), 1);
    }

    // A "Yes" whose values are refused keeps the dialog open.
    void closingWithRefusedValues()
    {
        FakeDialogs dialogs;
        MemoryTable table = lineTable();
        WorkLineEdit edit(table, WorkLines::Mechanical, -1, PriceSettings{});
        LineEditValues v = edit.values();
        v.vatRate = -18;
        edit.setValues(v);
        dialogs.yesNoCancel.enqueue(Dialogs::Answer::Yes);
        // The save after Yes fails on the negative VAT, so the refusal message follows the
        // question and the dialog stays open with nothing stored.
        QVERIFY(!edit.requestClose());
        QCOMPARE(dialogs.lastText(), u"KDV\r\n\r\nsıfırdan küçük olamaz."_s);
        QCOMPARE(table.recordCount(), 0);
    }

    // "&Vazgeç" brings back the stored line.
    void cancelling()
    {
        MemoryTable table = lineTable();
        addLine(table, 4);
        WorkLineEdit edit(table, WorkLines::Mechanical, 0, PriceSettings{});
        edit.setDescription(u"Başka"_s);
        QVERIFY(edit.typePrice(9));
        // Cancelling reloads the stored row, restoring the description, the shown price and the
        // euro price, and clears the modified flag.
        edit.cancel();
        QVERIFY(!edit.isModified());
        QCOMPARE(edit.description(), u"Montaj"_s);
        QCOMPARE(edit.values().price, 4.0);
        QCOMPARE(edit.euroPrice(), 4.0);
    }

    // A saved line marks the calculation changed and rebuilds its report.
    void savingRebuildsTheCalculation()
    {
        pool::CalculationState state;
        state.create(QString());
        int builds = 0;
        pool::CalculationHooks hooks = state.hooks();
        hooks.rebuildReport = [&] { ++builds; };
        state.setHooks(hooks);
        // This test uses the shared electrical table from memoryTables(). It is cleared before and
        // after the test so no rows leak into other tests.
        MemoryTable &table = memoryTables().TBELK;
        table.clear();
        QObject context;
        // Connects the line tables to the calculation state so that saving a line marks the state
        // changed and rebuilds the report through the hooks.
        offers::followLineTables(state, &context);
        // Cleared after the connection is made, so the check below sees only what the save caused.
        state.markChanged(false);
        WorkLineEdit edit(table, WorkLines::Electrical, -1, PriceSettings{});
        edit.setDescription(u"Pano bağlantısı"_s);
        QVERIFY(edit.save());
        QVERIFY(state.changed());
        // One save triggers exactly one report rebuild.
        QCOMPARE(builds, 1);
        QCOMPARE(table.recordCount(), 1);
        table.clear();
    }
};

QTEST_MAIN(TestWorkLineEdit)
#include "test_worklineedit.moc"
