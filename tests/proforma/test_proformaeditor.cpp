// The proforma editor's rules without a window: saving with the register row,
// the question before leaving, entries and their prices, raise and lower.
#include "offers/offerfixture.h"
#include "support/fakedialogs.h"

#include "foundation/store/store.h"
#include "proforma/proformaeditor.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using proforma::ProformaEditor;

namespace
{

// A new register row for the editor, as the register dialog leaves it.
void newRow(StoreTable &t, const QString &customer, const QString &dezsis = {})
{
    t.append();
    t.setValue(u"TARIH"_s, QDate(2025, 7, 1));
    t.setValue(u"ADSOYAD"_s, customer);
    t.setValue(u"TAKIPKODU"_s, u"tk-1"_s);
    // DEZSIS becomes the upper-cased suffix of the saved file's name, so "klor" turns into
    // "-KLOR.prf".
    t.setValue(u"DEZSIS"_s, dezsis);
    t.post();
}

// The export price is twice the price, so a test can tell which of the two the editor took; these
// tests expect the plain price.
proforma::CatalogueLine product(const QString &code, double price)
{
    proforma::CatalogueLine p;
    p.code = code;
    p.name = u"POMPA "_s + code;
    p.unit = u"Adet"_s;
    p.price = price;
    p.exportPrice = price * 2;
    p.vatRate = 18;
    return p;
}

} // namespace

// Drives ProformaEditor without a window. A FakeDialogs on the stack answers the editor's
// questions from queued values and logs each message, without being passed to the editor.
class TestProformaEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveWritesRowAndFile();
    void leaving_data();
    void leaving();
    void failedSaveKeepsTheProforma();
    void sameProductAgain_data();
    void sameProductAgain();
    void userItemPrice_data();
    void userItemPrice();
    void changePrices_data();
    void changePrices();
    void otherLines_data();
    void otherLines();
    void pageBreakLink();
    void stepsDone_data();
    void stepsDone();
};

void TestProformaEditor::saveWritesRowAndFile()
{
    fixture::Folders f;
    QVERIFY(f.ok);
    StoreTable &t = *f.store.TBPROF;
    newRow(t, u"ali"_s, u"klor"_s);
    ProformaEditor e(f.data);
    e.fillFromRegisterRow(t);
    // Before the first save the caption shows "(Yeni)".
    QVERIFY(e.neverSaved());
    QCOMPARE(e.caption(), u"PROFORMA (Yeni)"_s);
    e.document().customer = u"şahin ısı"_s;
    e.addUserItem(u"Kazı"_s, 2, u"m"_s, 10, 18);
    QVERIFY(e.isModified());
    FakeDialogs dialogs;
    // The file goes under __proformalar into a year-month folder and is named register number,
    // then "-", then DEZSIS upper-cased, then ".prf".
    QVERIFY(e.save(t, QDate(2025, 7, 3), u"HAZ"_s));
    const QString path = f.path(u"__proformalar/2025-07/"_s) + QString::number(e.registerNumber()) +
                         u"-KLOR.prf"_s;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QCOMPARE(e.filePath(), path);
    QVERIFY(!e.isModified());
    QVERIFY(!e.neverSaved());
    QVERIFY(t.locate(u"NUM"_s, e.registerNumber()));
    // The register holds the customer upper-cased with Turkish rules (ş to Ş, i to İ, ı to I), and
    // the tracking code upper-cased too.
    QCOMPARE(t.text(u"ADSOYAD"_s), u"ŞAHİN ISI"_s);
    QCOMPARE(t.text(u"TAKIPKODU"_s), u"TK-1"_s);
    // "\r\n\r\nolarak kaydedildi." is 22 characters, so only the end of the message is checked.
    QCOMPARE(dialogs.log.last().text.right(22), u"\r\n\r\nolarak kaydedildi."_s);
    // Loaded back into a new editor.
    ProformaEditor back(f.data);
    QVERIFY(back.loadFile(path, e.registerNumber()));
    QCOMPARE(back.document().items.size(), 1);
    // The file keeps the customer as typed, while the register row is upper-cased.
    QCOMPARE(back.document().customer, u"şahin ısı"_s);
    QVERIFY(!back.isModified());
}

void TestProformaEditor::leaving_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<bool>("mayLeave");
    QTest::addColumn<bool>("rowKept");

    // A proforma never saved loses its register row when it is left, unless Yes saves it; Cancel
    // keeps both the editor and the row.
    QTest::newRow("new, unchanged: row removed without asking") << false << false << -1 << true << false;
    QTest::newRow("new, changed, No: row removed") << false << true << int(Dialogs::Answer::No) << true << false;
    QTest::newRow("new, changed, Cancel: stays") << false << true << int(Dialogs::Answer::Cancel) << false << true;
    QTest::newRow("new, changed, Yes: saved") << false << true << int(Dialogs::Answer::Yes) << true << true;
    // A proforma saved once keeps its row even when No drops its changes.
    QTest::newRow("saved, unchanged: nothing asked") << true << false << -1 << true << true;
    QTest::newRow("saved, changed, No: row kept") << true << true << int(Dialogs::Answer::No) << true << true;
}

void TestProformaEditor::leaving()
{
    QFETCH(bool, saved);
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, mayLeave);
    QFETCH(bool, rowKept);
    fixture::Folders f;
    QVERIFY(f.ok);
    StoreTable &t = *f.store.TBPROF;
    newRow(t, u"VELİ"_s);
    ProformaEditor e(f.data);
    e.fillFromRegisterRow(t);
    FakeDialogs dialogs;
    if (saved)
        QVERIFY(e.save(t));
    e.setModified(modified);
    if (answer >= 0)
        dialogs.yesNoCancel << Dialogs::Answer(answer);
    const qsizetype before = dialogs.log.size();
    QCOMPARE(e.confirmLeave(t), mayLeave);
    // A question is logged exactly when an answer was queued for it.
    QCOMPARE(dialogs.log.size() > before, true == (answer >= 0));
    QVERIFY(!dialogs.unexpectedQuestion);
    QCOMPARE(t.locate(u"NUM"_s, e.registerNumber()), rowKept);
}

void TestProformaEditor::failedSaveKeepsTheProforma()
{
    fixture::Folders f;
    QVERIFY(f.ok);
    QFile blocker(f.path(u"__proformalar"_s)); // a file where the folder must go
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StoreTable &t = *f.store.TBPROF;
    newRow(t, u"VELİ"_s);
    ProformaEditor e(f.data);
    e.fillFromRegisterRow(t);
    e.setModified(true);
    FakeDialogs dialogs;
    dialogs.yesNoCancel << Dialogs::Answer::Yes;
    // When the save behind Yes fails, leaving is refused, the error is shown, and the edits and
    // the register row both stay.
    QVERIFY(!e.confirmLeave(t));
    QCOMPARE(dialogs.log.last().text, u"Klasör oluşturma hatası."_s);
    QVERIFY(e.isModified());
    QVERIFY(t.locate(u"NUM"_s, e.registerNumber()));
}

void TestProformaEditor::sameProductAgain_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("typed"); // "-" for a cancelled input
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("groupName");

    QTest::newRow("no") << false << QString() << 1 << QString();
    QTest::newRow("cancelled name") << true << u"-"_s << 1 << QString();
    QTest::newRow("blank name") << true << u"   "_s << 1 << QString();
    // Spaces at both ends are cut, inner runs fold to one, and the name is upper-cased with
    // Turkish rules, so i becomes İ.
    QTest::newRow("name tidied and upper-cased")
        << true << u"  isıtma  odası  "_s << 2 << u"İSITMA ODASI"_s;
}

void TestProformaEditor::sameProductAgain()
{
    QFETCH(bool, yes);
    QFETCH(QString, typed);
    QFETCH(int, entries);
    QFETCH(QString, groupName);
    ProformaEditor e(QString{});
    FakeDialogs dialogs;
    QVERIFY(e.addProduct(product(u"P1"_s, 50), 2, u"0101"_s));
    // A first-time product entry gets kind 'g' and keeps the group code it was added with.
    QCOMPARE(e.document().items.at(0).kind, quint8('g'));
    QCOMPARE(e.document().items.at(0).groupCode, u"0101"_s);
    // Adding the same code again asks yes or no, and on Yes it asks for a name. Only a non-blank
    // name adds a copy.
    dialogs.yesNo << yes;
    if (yes)
        dialogs.texts << (typed == u"-"_s ? std::optional<QString>() : std::optional(typed));
    e.addProduct(product(u"P1"_s, 50), 3, u"0101"_s);
    QCOMPARE(e.document().items.size(), entries);
    if (entries == 2) {
        const EquipmentSlot &copy = e.document().items.at(1);
        // The copy becomes a user item in group "Z" that keeps the code, the new quantity 3 and
        // the catalogue price 50.
        QCOMPARE(copy.kind, quint8(EquipmentSlot::kUserItem));
        QCOMPARE(copy.groupCode, u"Z"_s);
        QCOMPARE(copy.groupName, groupName);
        QCOMPARE(copy.productCode, u"P1"_s);
        QCOMPARE(copy.quantity, 3.0);
        QCOMPARE(copy.unitPrice, 50.0);
    }
}

void TestProformaEditor::userItemPrice_data()
{
    QTest::addColumn<int>("currency");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("euro");
    QTest::addColumn<bool>("told");
    // The typed price is in the document's currency and is stored in euro.
    QTest::newRow("euro as typed") << 0 << 0.0 << 110.0 << false;
    // Dollars are divided by the dollar rate, so 110 / 1.1 = 100.
    QTest::newRow("dollar divided by the rate") << 1 << 1.1 << 100.0 << false;
    // Local currency is divided by its own rate, so 110 / 44 = 2.5.
    QTest::newRow("local currency divided by its rate") << 2 << 44.0 << 2.5 << false;
    // A zero rate stores 0 and shows a message instead of dividing.
    QTest::newRow("zero dollar rate: price 0 after the message") << 1 << 0.0 << 0.0 << true;
}

void TestProformaEditor::userItemPrice()
{
    QFETCH(int, currency);
    QFETCH(double, rate);
    QFETCH(double, euro);
    QFETCH(bool, told);
    ProformaEditor e(QString{});
    e.document().currency = currency;
    // The rate that does not apply to the row is set to 1.2, or 0 for the local rate, so a wrong
    // choice of rate would show.
    e.document().dollarRate = currency == 1 ? rate : 1.2;
    e.document().localRate = currency == 2 ? rate : 0;
    FakeDialogs dialogs;
    QVERIFY(e.addUserItem(u"Montaj"_s, 1, u"adet"_s, 110, 18));
    QCOMPARE(e.document().items.at(0).unitPrice, euro);
    QCOMPARE(e.document().items.at(0).groupCode, u"Z"_s);
    QCOMPARE(!dialogs.log.isEmpty(), told);
    if (told)
        QCOMPARE(dialogs.log.first().text, u"Dönüşüm oranları girilmediği için fiyat değiştirilemedi."_s);
    // Editing the entry with a zero rate keeps its price.
    e.document().items[0].unitPrice = 7;
    ProformaEditor::EntryValues v = e.entryValues(0);
    v.price = 99;
    e.setEntryValues(0, v);
    // With a rate, 99 is divided by it (99 / 1.1 = 90), while euro keeps 99 as typed.
    QCOMPARE(e.document().items.at(0).unitPrice, told ? 7.0 : (currency == 0 ? 99.0 : 99 / rate));
}

// The other lines' dialog: what it starts from and what it stores, in euro,
// in dollars and with a zero rate, for a new line and an existing one.
// The step list's done marks follow what each step has made.
void TestProformaEditor::stepsDone_data()
{
    // 205 is no real kind; the loop turns it into a user item that still carries a product code,
    // as a re-grouped copy does.
    QTest::addColumn<QList<int>>("kinds");     // entries by kind; 205 a re-grouped copy
    QTest::addColumn<bool>("otherLines");
    QTest::addColumn<QList<bool>>("done");     // steps 1..5
    // Step 1 is done even for an empty proforma.
    QTest::newRow("empty") << QList<int>{} << false << QList<bool>{true, false, false, false, false};
    QTest::newRow("product list") << QList<int>{EquipmentSlot::kFinderItem} << false
                                  << QList<bool>{true, true, false, false, false};
    QTest::newRow("re-grouped copy") << QList<int>{205} << false
                                     << QList<bool>{true, true, false, false, false};
    QTest::newRow("group tree") << QList<int>{EquipmentSlot::kGroupTreeItem} << false
                                << QList<bool>{true, false, true, false, false};
    QTest::newRow("user item and other line") << QList<int>{EquipmentSlot::kUserItem} << true
                                              << QList<bool>{true, false, false, true, true};
    // Kinds 3 and 40 mark no step beyond the first.
    QTest::newRow("a calculation's entries") << QList<int>{3, 40} << false
                                             << QList<bool>{true, false, false, false, false};
}

void TestProformaEditor::stepsDone()
{
    QFETCH(QList<int>, kinds);
    QFETCH(bool, otherLines);
    QFETCH(QList<bool>, done);
    ProformaEditor e(QString{});
    for (int kind : kinds) {
        EquipmentSlot slot;
        slot.kind = quint8(kind == 205 ? EquipmentSlot::kUserItem : kind);
        // A plain user item has no code, and every other kind gets "P1".
        slot.productCode = kind == EquipmentSlot::kUserItem ? QString() : u"P1"_s;
        e.document().items << slot;
    }
    if (otherLines)
        e.document().lines = {{{u"TANIM"_s, u"Nakliye"_s}}};
    QList<bool> got;
    for (int step = 1; step <= 5; ++step)
        got << e.stepDone(step);
    QCOMPARE(got, done);
}

void TestProformaEditor::otherLines_data()
{
    QTest::addColumn<int>("currency");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("row"); // -1 a new line, 0 the existing one (200 €)
    QTest::addColumn<double>("shown");
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("told");
    // A new line starts at price 0, quantity 1, unit "Adet", VAT 18 and discount kind 0, and 110
    // is stored as typed in euro.
    QTest::newRow("new line in euro") << 0 << 0.0 << -1 << 0.0 << 110.0 << false;
    // The existing 200 € is shown as 200 × 1.1 = 220, and a typed 110 is stored as 110 / 1.1 =
    // 100.
    QTest::newRow("existing line in dollars") << 1 << 1.1 << 0 << 220.0 << 100.0 << false;
    QTest::newRow("new line, zero rate: price 0") << 1 << 0.0 << -1 << 0.0 << 0.0 << true;
    // With a zero rate the stored 200 is shown as 0 but kept on storing, and a message is shown.
    QTest::newRow("existing line, zero rate: price kept") << 1 << 0.0 << 0 << 0.0 << 200.0 << true;
}

void TestProformaEditor::otherLines()
{
    QFETCH(int, currency);
    QFETCH(double, rate);
    QFETCH(int, row);
    ProformaEditor e(QString{});
    e.document().currency = currency;
    e.document().dollarRate = rate;
    e.document().lines = {{{u"TANIM"_s, u"Montaj"_s}, {u"FIYAT"_s, 200.0}, {u"MIKTAR"_s, 2.0},
                           {u"BIRIM"_s, u"Saat"_s}, {u"KDV"_s, 8.0}, {u"INDTUR"_s, 1}}};
    FakeDialogs dialogs;

    // Row -1 asks for the defaults of a new line, while row 0 reads the existing map.
    const ProformaEditor::LineFields f = e.lineFields(row);
    QCOMPARE(f.description, row < 0 ? QString() : u"Montaj"_s);
    QTEST(f.values.price, "shown");
    QCOMPARE(f.values.quantity, row < 0 ? 1.0 : 2.0);
    QCOMPARE(f.values.unit, row < 0 ? u"Adet"_s : u"Saat"_s);
    QCOMPARE(f.values.vatRate, row < 0 ? 18.0 : 8.0);
    QCOMPARE(f.values.discountKind, row < 0 ? 0 : 1);

    ProformaEditor::EntryValues v = f.values;
    v.price = 110;
    v.quantity = 3;
    // Row -1 appends a map; row 0 rewrites the existing one, whose VAT of 8 comes back through the
    // values.
    e.storeLine(row, u"Nakliye"_s, v);
    QCOMPARE(e.document().lines.size(), row < 0 ? 2 : 1);
    const QVariantMap &l = e.document().lines.at(row < 0 ? 1 : 0);
    QCOMPARE(l.value(u"TANIM"_s).toString(), u"Nakliye"_s);
    QTEST(l.value(u"FIYAT"_s).toDouble(), "stored");
    QCOMPARE(l.value(u"MIKTAR"_s).toDouble(), 3.0);
    QCOMPARE(l.value(u"KDV"_s).toDouble(), row < 0 ? 18.0 : 8.0);
    QVERIFY(e.isModified());
    QTEST(!dialogs.log.isEmpty(), "told");
}

void TestProformaEditor::changePrices_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("lower");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QList<double>>("after"); // entries 100, 99.99, user 50, not priced 10; line 200

    // Choice 1 raises prices from c.from = 100 up, so 100 goes to 110, 200 to 220, and 99.99
    // stays.
    QTest::newRow("raise from 100 up, bounds included")
        << 1 << false << 10.0 << QList<double>{110, 99.99, 50, 10, 220};
    // Choice 0 takes every priced entry and line, and lowering by 150 % clamps at 0 instead of
    // going negative.
    QTest::newRow("lower all by 150 % stops at 0")
        << 0 << true << 150.0 << QList<double>{0, 0, 0, 10, 0};
    // Choice 3 takes 50 to 100 inclusive, so 100 goes to 101, 99.99 to 100.99 and 50 to 50.5,
    // while 200 stays.
    QTest::newRow("between 50 and 100")
        << 3 << false << 1.0 << QList<double>{101, 100.99, 50.5, 10, 200};
    // Choice 2 takes prices up to 60, so only the user item's 50 is lowered, to 45.
    QTest::newRow("up to 60, lowered")
        << 2 << true << 10.0 << QList<double>{100, 99.99, 45, 10, 200};
}

void TestProformaEditor::changePrices()
{
    QFETCH(int, choice);
    QFETCH(bool, lower);
    QFETCH(double, percent);
    QFETCH(QList<double>, after);
    ProformaEditor e(QString{});
    FakeDialogs dialogs;
    e.addProduct(product(u"A"_s, 100), 1, {});
    e.addProduct(product(u"B"_s, 99.99), 1, {});
    e.addUserItem(u"Kazı"_s, 1, u"m"_s, 50, 18);
    EquipmentSlot unpriced; // no code, not a user item: never changed
    unpriced.unitPrice = 10;
    e.document().items.append(unpriced);
    e.document().lines.append({{u"TANIM"_s, u"Montaj"_s}, {u"FIYAT"_s, 200.0}});
    // Cleared here, so the later check shows that changePrices itself marks the document modified.
    e.setModified(false);
    proforma::PriceChange c;
    c.choice = choice;
    c.from = 100;
    c.upTo = 60;
    c.rangeLow = 50;
    c.rangeHigh = 100;
    c.lower = lower;
    c.percent = percent;
    e.changePrices(c);
    QList<double> prices;
    for (const EquipmentSlot &s : e.document().items)
        prices << s.unitPrice;
    prices << e.document().lines.at(0).value(u"FIYAT"_s).toDouble();
    QCOMPARE(prices, after);
    QVERIFY(e.isModified());
}

void TestProformaEditor::pageBreakLink()
{
    ProformaEditor e(QString{});
    FakeDialogs dialogs;
    e.addProduct(product(u"A"_s, 1), 1, {});
    e.addProduct(product(u"B"_s, 1), 1, {});
    int builds = 0;
    connect(&e, &ProformaEditor::reportChanged, this, [&builds] { ++builds; });
    // A negative link names an entry counting from 1, so "-2" marks index 1, and the handler
    // returns "P-2".
    QCOMPARE(e.handleLink(proforma::parseReportLink(u"-2"_s)), u"P-2"_s);
    QCOMPARE(e.document().items.at(1).pageBreak, quint8(1));
    QCOMPARE(builds, 1); // held back during the click, built once at its end
    // The page break shows in the report as a red row spanning 8 columns.
    QVERIFY(e.report().lines.contains(u"<tr border=\"0\" height=\"1px\" bgcolor=\"#ff0000\"><td colspan=8></td></tr>"_s));
    dialogs.yesNo << true;
    // A non-negative link is a zero-based index, so "0" deletes entry A after a yes-or-no
    // question.
    e.handleLink(proforma::parseReportLink(u"0"_s));
    QCOMPARE(e.document().items.size(), 1);
    // The question is the entry's name, a blank line, then the question itself.
    QCOMPARE(dialogs.log.last().text, u"POMPA A\r\n\r\nSileceğinizden emin misiniz?"_s);
}

QTEST_GUILESS_MAIN(TestProformaEditor)
#include "test_proformaeditor.moc"
