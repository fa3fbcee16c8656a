// Clicks on the offer report: the targets, the line dialog's values and what
// an accepted dialog writes back, page breaks, and deleting a line with the
// gaps of the numbered groups closed.
#include "offers/reportclick.h"
#include "poolcalc/calculationboxes.h"
#include "poolcalc/linedeletion.h"
#include "support/fakedialogs.h"

#include <QTest>

using namespace Qt::StringLiterals;
using offers::LineEditRequest;
using offers::LineEditValues;
using offers::ReportTarget;
using pool::BoxName;
using pool::ListName;
using pool::TabName;
using pool::TextName;

namespace
{

// Answers the line dialog with prepared values and records what was asked.
struct ScriptedHandler final : offers::ReportClickHandler {
    // An empty answer stands for a cancelled dialog; every click test sets or resets it before
    // calling handleReportClick.
    std::optional<LineEditValues> answer;
    // One entry is kept per editLine call, so tests can check what the dialog was given and also
    // that no dialog opened at all.
    QList<LineEditRequest> requests;
    QStringList pages;
    // Each pair is (electrical, row) as passed. E2 arrives as (true, 1) and M1 as (false, 0), so
    // rows here count from zero.
    QList<QPair<bool, int>> tableLines;
    // This is the value editTableLine reports back; true makes the click rebuild the report and
    // mark the state changed.
    bool tableLineChanged = false;

    std::optional<LineEditValues> editLine(const LineEditRequest &request) override
    {
        requests.append(request);
        return answer;
    }
    void showProductPage(const QString &code) override { pages.append(code); }
    bool editTableLine(bool electrical, int row) override
    {
        tableLines.append({electrical, row});
        return tableLineChanged;
    }
};

// Builds a chosen record whose kind is the slot it is meant for. The description "Ürün " plus the
// code is what dialog titles and delete questions show.
EquipmentSlot product(int kind, const QString &code, double quantity, double price)
{
    EquipmentSlot s;
    s.kind = quint8(kind);
    s.productCode = code;
    s.description = u"Ürün "_s + code;
    s.quantity = quantity;
    // The price is per unit: product(0, "P-1", 2, 200) makes a 400 € line in the discount test.
    s.unitPrice = price;
    s.unit = u"Adet"_s;
    s.vatRate = 18;
    return s;
}

// Puts a product into a fixed slot with its quantity box and caption.
void place(pool::CalculationState &c, int slot, const QString &code, double quantity)
{
    // The price 10 × quantity only makes records differ. closesTheGap checks that the code,
    // quantity, box and caption of each position all move together.
    c.setSlot(slot, product(slot, code, quantity, 10 * quantity));
    c.setSlotCaption(slot, u"caption "_s + code);
    const QString box = pool::quantityBoxOfSlot(slot);
    // Slots without a quantity box get an empty name, and then no box is written.
    if (!box.isEmpty())
        c.setBox(box, quantity);
}

// Only price, quantity and unit vary between tests. VAT 8, discount 5, discount kind 1, weight
// 1.25 and volume 0.5 are fixed, so each accepted edit can be checked to store all of them.
LineEditValues typed(double price, double quantity, const QString &unit)
{
    LineEditValues v;
    v.price = price;
    v.quantity = quantity;
    v.unit = unit;
    v.vatRate = 8;
    v.discount = 5;
    v.discountKind = 1;
    v.weight = 1.25;
    v.volume = 0.5;
    return v;
}

} // namespace

class TestReportClick : public QObject
{
    Q_OBJECT

    pool::CalculationState m_c;

    void fresh()
    {
        // Assigning a new state before create() drops every slot, box, heading and page break of
        // the previous test.
        m_c = pool::CalculationState();
        m_c.create(QString());
        // The state starts unchanged, so each test can tell whether a click set the changed flag.
        m_c.markChanged(false);
    }

private Q_SLOTS:
    void init() { fresh(); }

    void parsesTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("spare");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("code");
        using T = ReportTarget;
        // U keeps the rest as a product code with number −1. N and X name equipment lines, X lines
        // with an editable quantity. N- marks the pump's spare, which X- does not have.
        QTest::newRow("product") << u"U12-300"_s << int(T::ProductPage) << -1 << false << false << u"12-300"_s;
        QTest::newRow("calculation line") << u"N21"_s << int(T::EquipmentLine) << 21 << false << false << QString();
        QTest::newRow("spare pump") << u"N-0"_s << int(T::EquipmentLine) << 0 << true << false << QString();
        QTest::newRow("added line") << u"X104"_s << int(T::EquipmentLine) << 104 << false << true << QString();
        QTest::newRow("no spare of an added line") << u"X-104"_s << int(T::Unknown) << -1 << false << false << QString();
        // Pipe runs are B1 to B8 only, so B9 is unknown.
        QTest::newRow("first pipe run") << u"B1"_s << int(T::PipeRunLine) << 1 << false << false << QString();
        QTest::newRow("last pipe run") << u"B8"_s << int(T::PipeRunLine) << 8 << false << false << QString();
        QTest::newRow("no ninth run") << u"B9"_s << int(T::Unknown) << -1 << false << false << QString();
        QTest::newRow("drain") << u"D"_s << int(T::DrainLine) << -1 << false << false << QString();
        QTest::newRow("mechanical") << u"M2"_s << int(T::MechanicalLine) << 2 << false << false << QString();
        QTest::newRow("electrical") << u"E1"_s << int(T::ElectricalLine) << 1 << false << false << QString();
        // M and E lines are numbered from 1, so M0 is unknown.
        QTest::newRow("lines count from one") << u"M0"_s << int(T::Unknown) << -1 << false << false << QString();
        QTest::newRow("heading break") << u"P4"_s << int(T::HeadingPageBreak) << 4 << false << false << QString();
        QTest::newRow("line break of line 0") << u"-1"_s << int(T::LinePageBreak) << 0 << false << false << QString();
        QTest::newRow("line break of line 6") << u"-7"_s << int(T::LinePageBreak) << 6 << false << false << QString();
        QTest::newRow("delete") << u"12"_s << int(T::DeleteLine) << 12 << false << false << QString();
        QTest::newRow("delete line 0") << u"0"_s << int(T::DeleteLine) << 0 << false << false << QString();
        QTest::newRow("minus zero") << u"-0"_s << int(T::Unknown) << -1 << false << false << QString();
        // A blank inside, an empty target, a lone letter or an unknown letter all give Unknown
        // with number −1.
        QTest::newRow("blank inside") << u"N 3"_s << int(T::Unknown) << -1 << false << false << QString();
        QTest::newRow("empty") << QString() << int(T::Unknown) << -1 << false << false << QString();
        QTest::newRow("bare letter") << u"N"_s << int(T::Unknown) << -1 << false << false << QString();
        QTest::newRow("other letter") << u"Z1"_s << int(T::Unknown) << -1 << false << false << QString();
    }
    void parsesTargets()
    {
        QFETCH(QString, target);
        const ReportTarget t = offers::parseReportTarget(target);
        QTEST(int(t.kind), "kind");
        QTEST(t.number, "number");
        QTEST(t.sparePump, "spare");
        QTEST(t.quantityEditable, "editable");
        QTEST(t.code, "code");
    }

    // An equipment line opens with its record's values in the report
    // currency; the accepted values go back as the line kind allows.
    void editsEquipmentLines_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("currency");
        QTest::addColumn<double>("dollarRate");
        QTest::addColumn<double>("shownPrice");
        QTest::addColumn<double>("typedPrice");
        QTest::addColumn<double>("storedPrice");
        QTest::addColumn<double>("storedQuantity");
        QTest::addColumn<QString>("storedUnit");
        QTest::addColumn<bool>("rateMessage");
        // The pump (slot 0) costs 200 € for 2; the added item (index 103) 40 € for 3 m.
        QTest::newRow("calculation line keeps quantity and unit")
            << u"N0"_s << 0 << 1.3 << 200.0 << 250.0 << 250.0 << 2.0 << u"Adet"_s << false;
        QTest::newRow("added line takes quantity and unit")
            << u"X103"_s << 0 << 1.3 << 40.0 << 45.5 << 45.5 << 7.0 << u"kg"_s << false;
        // In dollars the dialog shows euros × rate: 40 × 1.3 = 52. The typed 13 is divided back,
        // 13 / 1.3 = 10 €, before it is stored.
        QTest::newRow("dollars: 13.00 at 1.30 is 10 euros")
            << u"X103"_s << 1 << 1.3 << 52.0 << 13.0 << 10.0 << 7.0 << u"kg"_s << false;
        // With a zero rate the dialog shows 200 × 0 = 0 and cannot turn the typed 13 back into
        // euros. The price stays 200 and an info message explains why, while VAT, discount, weight
        // and volume are still stored.
        QTest::newRow("no dollar rate: the old price stays")
            << u"N0"_s << 1 << 0.0 << 0.0 << 13.0 << 200.0 << 2.0 << u"Adet"_s << true;
    }
    void editsEquipmentLines()
    {
        QFETCH(QString, target);
        QFETCH(int, currency);
        QFETCH(double, dollarRate);
        FakeDialogs dialogs;
        m_c.setSlot(0, product(0, u"P-1"_s, 2, 200));
        EquipmentSlot added = product(EquipmentSlot::kUserItem, QString(), 3, 40);
        added.unit = u"m"_s;
        m_c.appendItem(added);
        m_c.setList(ListName::cbPARA, currency);
        m_c.setBox(BoxName::ceUDoran, dollarRate);
        // The index comes from the parser itself, so N0 reads slot 0 and X103 the appended item.
        const int index = offers::parseReportTarget(target).number;
        const EquipmentSlot before = m_c.equipment().at(index);

        ScriptedHandler handler;
        handler.answer = typed(0, 7, u"kg"_s);
        QFETCH(double, typedPrice);
        handler.answer->price = typedPrice;
        // reportBuilds is read before the click so the test can check that exactly one rebuild
        // followed.
        const int builds = m_c.reportBuilds();
        const offers::ReportClickResult r = offers::handleReportClick(m_c, target, handler);

        QCOMPARE(handler.requests.size(), 1);
        const LineEditRequest &q = handler.requests.first();
        QCOMPARE(q.title, before.description);
        QTEST(q.values.price, "shownPrice");
        QCOMPARE(q.values.quantity, before.quantity);
        QCOMPARE(q.values.unit, before.unit);
        // Calculation lines lock quantity and unit, so the typed 7 kg is shown but discarded;
        // added lines accept both.
        QCOMPARE(q.quantityLocked, target.startsWith(u'N'));
        QCOMPARE(q.unitLocked, target.startsWith(u'N'));
        QCOMPARE(q.priceCaption, currency == 0 ? u"Fiyat (€)"_s : u"Fiyat ($)"_s);

        const EquipmentSlot &after = m_c.equipment().at(index);
        QTEST(after.unitPrice, "storedPrice");
        QTEST(after.quantity, "storedQuantity");
        QTEST(after.unit, "storedUnit");
        QCOMPARE(after.vatRate, 8.0);
        QCOMPARE(after.discount, 5.0);
        QCOMPARE(int(after.discountKind), 1);
        QCOMPARE(after.weight, 1.25);
        QCOMPARE(after.volume, 0.5);
        QFETCH(bool, rateMessage);
        QCOMPARE(dialogs.textsOf(FakeDialogs::Kind::Info),
                 rateMessage ? QStringList{u"Dönüşüm oranları girilmediği için fiyat değiştirilemedi."_s}
                             : QStringList());
        QVERIFY(r.handled);
        QVERIFY(r.rebuild);
        // The anchor is "#" plus the clicked target, so the view returns to the edited line.
        QCOMPARE(r.anchor, u"#"_s + target);
        QVERIFY(m_c.changed());
        QCOMPARE(m_c.reportBuilds(), builds + 1);
    }

    // The spare pump opens the pump's line with the spare count; its
    // quantity is never written.
    void sparePump()
    {
        // Slot 0 holds one pump, and the spare count of 2 lives only in the ceYedekPompa box.
        m_c.setSlot(0, product(0, u"P-1"_s, 1, 300));
        m_c.setList(ListName::cbYedekPompa, 0);
        m_c.setBox(BoxName::ceYedekPompa, 2);
        ScriptedHandler handler;
        handler.answer = typed(280, 9, u"Adet"_s);
        offers::handleReportClick(m_c, u"N-0"_s, handler);
        // The dialog shows the spare count, locked, under the title Yedek Pompa. The typed 280
        // becomes the pump's unit price, while the typed 9 reaches neither the slot's quantity 1
        // nor the box.
        QCOMPARE(handler.requests.first().title, u"Yedek Pompa"_s);
        QCOMPARE(handler.requests.first().values.quantity, 2.0);
        QVERIFY(handler.requests.first().quantityLocked);
        QCOMPARE(m_c.equipment().at(0).unitPrice, 280.0);
        QCOMPARE(m_c.equipment().at(0).quantity, 1.0);
        QCOMPARE(m_c.box(BoxName::ceYedekPompa), 2.0);
    }

    // Pipe runs and the drain: price and length (count) go to their boxes,
    // the rest to their pricing record.
    void editsPipeRunsAndDrain_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("priceBox");
        QTest::addColumn<QString>("quantityBox");
        QTest::addColumn<int>("pricing");
        QTest::addColumn<QString>("quantityCaption");
        QTest::addColumn<QString>("unit");
        // B3 uses the main pool's third boxes, B5 the child's second and B8 the massage pool's
        // third. The pricing record index is the run number minus one, and the drain's is 8.
        QTest::newRow("main pool run") << u"B3"_s << u"BORU : Ana Basma"_s << BoxName::ceBoruFiyat3
                                       << BoxName::ceUz3 << 2 << u"Uzunluk"_s << u"m"_s;
        QTest::newRow("child pool run")
            << u"B5"_s << u"BORU : Çocuk Havuzu Havuz Dip Emiş"_s << BoxName::cecBoruFiyat2
            << BoxName::cecUz2 << 4 << u"Uzunluk"_s << u"m"_s;
        QTest::newRow("massage pool run")
            << u"B8"_s << u"BORU : Masaj Havuzu Ana Basma"_s << BoxName::cemBoruFiyat3
            << BoxName::cemUz3 << 7 << u"Uzunluk"_s << u"m"_s;
        QTest::newRow("drain") << u"D"_s << u"Dikey Taşma Gideri"_s << BoxName::ceTAFiyat
                               << BoxName::ceTAMiktar << 8 << u"Miktar"_s << u"Adet"_s;
    }
    void editsPipeRunsAndDrain()
    {
        QFETCH(QString, target);
        QFETCH(QString, priceBox);
        QFETCH(QString, quantityBox);
        QFETCH(int, pricing);
        // Price 12.5 and length or count 4 are what the dialog must show.
        m_c.setBox(priceBox, 12.5);
        m_c.setBox(quantityBox, 4);
        pool::LinePricing start;
        // The record starts with VAT 18 and discount 3. The dialog shows discount 3, and
        // afterwards the record compares equal to the five typed extras.
        start.vatRate = 18;
        start.discount = 3;
        m_c.setLinePricing(pricing, start);
        ScriptedHandler handler;
        handler.answer = typed(14, 6, u"x"_s);
        const offers::ReportClickResult r = offers::handleReportClick(m_c, target, handler);

        const LineEditRequest &q = handler.requests.first();
        QTEST(q.title, "title");
        QTEST(q.quantityCaption, "quantityCaption");
        QTEST(q.values.unit, "unit");
        // The unit is locked, so the typed "x" is dropped; only price 14 and quantity 6 reach the
        // boxes.
        QVERIFY(q.unitLocked);
        QVERIFY(!q.quantityLocked);
        QCOMPARE(q.values.price, 12.5);
        QCOMPARE(q.values.quantity, 4.0);
        QCOMPARE(q.values.discount, 3.0);

        QCOMPARE(m_c.box(priceBox), 14.0);
        QCOMPARE(m_c.box(quantityBox), 6.0);
        const pool::LinePricing &lp = m_c.linePricing()[size_t(pricing)];
        QCOMPARE(lp, (pool::LinePricing{1, 5, 8, 1.25, 0.5}));
        QCOMPARE(r.anchor, u"#"_s + target);
        QVERIFY(m_c.changed());
    }

    // A pipe run priced in euros per metre opens in the report currency and
    // is stored in euros again.
    void pipeRunInDollars()
    {
        // The dialog shows 3.45 × 1.1 = 3.795 as 3.8, so the shown price is rounded. The typed 4.4
        // / 1.1 is stored back as 4 € per metre.
        m_c.setList(ListName::cbPARA, 1);
        m_c.setBox(BoxName::ceUDoran, 1.1);
        m_c.setBox(BoxName::ceBoruFiyat1, 3.45);
        m_c.setBox(BoxName::ceUz1, 10);
        ScriptedHandler handler;
        handler.answer = typed(4.4, 10, u"m"_s);
        offers::handleReportClick(m_c, u"B1"_s, handler);
        QCOMPARE(handler.requests.first().values.price, 3.8);
        QCOMPARE(m_c.box(BoxName::ceBoruFiyat1), 4.0);
    }

    // A discount given as an amount above the line's amount is refused with a
    // message; the line keeps its old values.
    void discountAboveTheLineRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<double>("discount");
        QTest::addColumn<bool>("refused");
        // The pump: 2 x 200 €, its quantity locked; the drain 4 x 12.5 €.
        QTest::newRow("the line's whole amount") << u"N0"_s << 400.0 << false;
        QTest::newRow("above the line") << u"N0"_s << 400.01 << true;
        QTest::newRow("drain above its line") << u"D"_s << 50.5 << true;
    }
    void discountAboveTheLineRefused()
    {
        QFETCH(QString, target);
        QFETCH(double, discount);
        QFETCH(bool, refused);
        FakeDialogs dialogs;
        m_c.setSlot(0, product(0, u"P-1"_s, 2, 200));
        m_c.setBox(BoxName::ceTAFiyat, 12.5);
        m_c.setBox(BoxName::ceTAMiktar, 4);
        ScriptedHandler handler;
        handler.answer = target == u"N0"_s ? typed(200, 9, u"Adet"_s) : typed(12.5, 4, u"Adet"_s);
        handler.answer->discount = discount;
        offers::handleReportClick(m_c, target, handler);
        // The drain keeps its discount in pricing record 8. On refusal either place still holds
        // its starting 0, and changed() stays false.
        const double stored =
            target == u"N0"_s ? m_c.equipment().at(0).discount : m_c.linePricing()[8].discount;
        QCOMPARE(stored, refused ? 0.0 : discount);
        QCOMPARE(dialogs.allTexts(),
                 refused ? QStringList{u"İndirim tutarı satır tutarından büyük olamaz."_s}
                         : QStringList());
        QCOMPARE(m_c.changed(), !refused);
    }

    // Negative values are named and nothing changes; a cancelled dialog
    // changes nothing either.
    void refusesNegativeValuesAndCancel()
    {
        FakeDialogs dialogs;
        m_c.setSlot(0, product(0, u"P-1"_s, 2, 200));
        ScriptedHandler handler;
        // Price −1 and VAT −8 are both negative; the single message names both fields, joined by a
        // comma.
        handler.answer = typed(-1, 2, u"Adet"_s);
        handler.answer->vatRate = -8;
        const int builds = m_c.reportBuilds();
        offers::ReportClickResult r = offers::handleReportClick(m_c, u"N0"_s, handler);
        QCOMPARE(dialogs.allTexts(),
                 QStringList{u"Fiyat, KDV\r\n\r\nsıfırdan küçük olamaz."_s});
        QVERIFY(r.handled);
        QVERIFY(!r.rebuild);
        // The slot still equals a fresh product(), so not even the valid typed quantity or unit
        // was kept.
        QCOMPARE(m_c.equipment().at(0), product(0, u"P-1"_s, 2, 200));
        // A cancelled dialog is handled without rebuild, change or extra build.
        handler.answer.reset();
        r = offers::handleReportClick(m_c, u"N0"_s, handler);
        QVERIFY(!r.rebuild);
        QVERIFY(!m_c.changed());
        QCOMPARE(m_c.reportBuilds(), builds);
        // A line that is not there opens nothing.
        r = offers::handleReportClick(m_c, u"X150"_s, handler);
        QVERIFY(r.handled);
        QCOMPARE(handler.requests.size(), 2);
    }

    // Twice on the same icon leaves no page break; the view goes back to
    // the icon each time.
    void togglesPageBreaks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("line") << u"-3"_s << u"#P-3"_s;
        QTest::newRow("heading") << u"P1"_s << u"#P1"_s;
    }
    void togglesPageBreaks()
    {
        QFETCH(QString, target);
        // There are two headings: P1 toggles the second, and heading 0 must stay without a break.
        m_c.setHeadings({{u"FİLTRELEME TESİSATI"_s, true, false}, {u"BORULAR"_s, true, false}});
        const auto flag = [&] {
            return target.startsWith(u'P') ? m_c.headings().at(1).pageBreak
                                          : m_c.equipment().at(2).pageBreak != 0;
        };
        ScriptedHandler handler;
        // The first click sets the break and the second removes it. Each click rebuilds once and
        // returns to #P-3 or #P1.
        for (bool expected : {true, false}) {
            const int builds = m_c.reportBuilds();
            const offers::ReportClickResult r = offers::handleReportClick(m_c, target, handler);
            QCOMPARE(flag(), expected);
            QVERIFY(r.rebuild);
            QTEST(r.anchor, "anchor");
            QCOMPARE(m_c.reportBuilds(), builds + 1);
        }
        QVERIFY(m_c.changed());
        QVERIFY(!m_c.headings().at(0).pageBreak);
    }

    void productPageAndTableLines()
    {
        ScriptedHandler handler;
        // A product link shows its page through the handler but returns unhandled and leaves the
        // state untouched.
        offers::ReportClickResult r = offers::handleReportClick(m_c, u"U12-300"_s, handler);
        QVERIFY(!r.handled);
        QCOMPARE(handler.pages, QStringList{u"12-300"_s});
        QVERIFY(!m_c.changed());

        // E2 calls editTableLine(true, 1). The handler reports no change, so the click is handled
        // without a rebuild.
        r = offers::handleReportClick(m_c, u"E2"_s, handler);
        QVERIFY(r.handled && !r.rebuild);
        handler.tableLineChanged = true;
        r = offers::handleReportClick(m_c, u"M1"_s, handler);
        QCOMPARE(handler.tableLines, (QList<QPair<bool, int>>{{true, 1}, {false, 0}}));
        QVERIFY(r.rebuild);
        QCOMPARE(r.anchor, u"#M1"_s);
        QVERIFY(m_c.changed());
    }

    // Deleting asks first; No changes nothing, Yes removes an added item.
    void deletesAddedItems()
    {
        FakeDialogs dialogs;
        // Items 103 and 104 are appended after the fixed slots, a finder item and then a user
        // item.
        m_c.appendItem(product(EquipmentSlot::kFinderItem, u"A-1"_s, 1, 5));
        m_c.appendItem(product(EquipmentSlot::kUserItem, QString(), 2, 7));
        ScriptedHandler handler;
        // The first question is answered No and the second Yes.
        dialogs.yesNo << false << true;
        offers::ReportClickResult r = offers::handleReportClick(m_c, u"103"_s, handler);
        QVERIFY(r.handled && !r.rebuild);
        QCOMPARE(m_c.equipment().size(), 105);
        QVERIFY(!m_c.changed());
        r = offers::handleReportClick(m_c, u"103"_s, handler);
        // After a deletion no anchor is given. The user item moves from 104 to 103 and becomes the
        // last entry.
        QVERIFY(r.rebuild);
        QVERIFY(r.anchor.isEmpty());
        QCOMPARE(m_c.equipment().size(), 104);
        QCOMPARE(m_c.equipment().last().kind, quint8(EquipmentSlot::kUserItem));
        // Both questions name item 103 by its description, so the No answer left the same item in
        // place.
        QCOMPARE(dialogs.textsOf(FakeDialogs::Kind::YesNo),
                 QStringList(2, u"Ürün A-1\r\n\r\nSileceğinizden emin misiniz?"_s));
        QVERIFY(m_c.changed());
    }

    // A position of a numbered group is removed by moving every later one up.
    void closesTheGap_data()
    {
        // first is the group's first slot and size its number of positions. companion is the first
        // slot of a group that moves in step (−1 for none), filled is how many positions hold
        // products, and deleted is the position clicked.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("companion");
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("strip");
        // Lamps 42 to 46 move together with slots 47 to 51.
        QTest::newRow("second of three lamps") << 42 << 5 << 47 << 3 << 1 << TabName::lamba;
        QTest::newRow("first of three sand layers") << 11 << 3 << -1 << 3 << 0 << TabName::kuvars;
        QTest::newRow("last of two ladders") << 16 << 5 << -1 << 2 << 1 << TabName::merdiven;
        QTest::newRow("fourth of ten valves") << 63 << 10 << -1 << 10 << 3 << TabName::vana;
    }
    void closesTheGap()
    {
        QFETCH(int, first);
        QFETCH(int, size);
        QFETCH(int, companion);
        QFETCH(int, filled);
        QFETCH(int, deleted);
        QFETCH(QString, strip);
        FakeDialogs dialogs;
        dialogs.yesNo << true;
        // Position p holds code "G<p>" with quantity p + 1, its companion "T<p>".
        QStringList codes, companions;
        // Position p gets a quantity of p + 1, so every moved quantity can be told apart after the
        // shift.
        for (int p = 0; p < filled; ++p) {
            place(m_c, first + p, u"G"_s + QString::number(p), p + 1);
            codes << u"G"_s + QString::number(p);
            if (companion >= 0) {
                place(m_c, companion + p, u"T"_s + QString::number(p), 10 + p);
                companions << u"T"_s + QString::number(p);
            }
        }
        // The break goes on the line after the deleted one when there is one, otherwise on the
        // deleted line itself. For lamps that is 42 + 1 + 1 = 44, which must end up at 43.
        const int broken = first + deleted + (deleted + 1 < filled ? 1 : 0);
        EquipmentSlot withBreak = m_c.equipment().at(broken);
        withBreak.pageBreak = 1;
        m_c.setSlot(broken, withBreak);
        // For three of five lamps the strip is set from 3 and 4. After the deletion its visible
        // count must be min(filled, size), with the current tab inside it.
        m_c.setTabStrip(strip, {std::min(filled, size - 1), std::min(filled + 1, size)});
        // The expected lists drop the deleted entry. value() past their end yields an empty code
        // or 0.0, which is what the freed last position must hold.
        codes.removeAt(deleted);
        if (!companions.isEmpty())
            companions.removeAt(deleted);
        QVector<double> quantities;
        for (int p = 0; p < filled; ++p)
            if (p != deleted)
                quantities << p + 1;

        ScriptedHandler handler;
        const offers::ReportClickResult r =
            offers::handleReportClick(m_c, QString::number(first + deleted), handler);
        QVERIFY(r.rebuild);
        for (int p = 0; p < size; ++p) {
            const EquipmentSlot &s = m_c.equipment().at(first + p);
            const QString box = pool::quantityBoxOfSlot(first + p);
            // Each slot's kind stays its own number: records move, but the kind does not travel
            // with them.
            QCOMPARE(int(s.kind), first + p);
            QCOMPARE(s.productCode, codes.value(p));
            QCOMPARE(s.quantity, quantities.value(p));
            QCOMPARE(m_c.box(box), quantities.value(p));
            QCOMPARE(m_c.slotCaptions()[size_t(first + p)],
                     p < codes.size() ? u"caption "_s + codes.at(p) : QString());
            if (companion >= 0) {
                QCOMPARE(m_c.equipment().at(companion + p).productCode, companions.value(p));
                QCOMPARE(int(m_c.equipment().at(companion + p).kind), companion + p);
                // Companion quantities were 10 + p, and positions from the deleted one on take the
                // next one's. For lamps, position 1 now holds T2 with 12.
                QCOMPARE(m_c.box(pool::quantityBoxOfSlot(companion + p)),
                         p < companions.size() ? 10.0 + p + (p >= deleted ? 1 : 0) : 0.0);
            }
        }
        // The page break went with its line.
        if (deleted + 1 < filled)
            QCOMPARE(int(m_c.equipment().at(first + deleted).pageBreak), 1);
        // For the four rows this is 3, 3, 2 and 10.
        QCOMPARE(m_c.tabStrip(strip).visibleCount, std::min(filled, size));
        QVERIFY(m_c.tabStrip(strip).current < m_c.tabStrip(strip).visibleCount);
    }

    // Option 2 of four goes: options 3 and 4 move up with their pumps,
    // names, merge choices and kinds.
    void closesTheDisinfectionGap()
    {
        FakeDialogs dialogs;
        dialogs.yesNo << true;
        for (int option = 0; option < 4; ++option) {
            place(m_c, pool::role::Disinfection1 + option, u"DS"_s + QString::number(option + 1), 1);
            // Each option gets a text and a choice of 10 + option, so their shift can be followed.
            m_c.editText(pool::disinfectionTextName(option), u"Seçenek "_s + QString::number(option + 1));
            m_c.setDisinfectionChoice(option, 10 + option);
        }
        // The second argument of dosingPump follows the option. The pumps set for options 3 and 4
        // (2 and 3) must move to 1 and 2.
        m_c.setSlot(pool::role::dosingPump(0, 2), product(pool::role::dosingPump(0, 2), u"PH3"_s, 1, 5));
        m_c.setSlot(pool::role::dosingPump(2, 3), product(pool::role::dosingPump(2, 3), u"SK4"_s, 2, 5));
        m_c.setList(ListName::cbDSB2, 1);
        m_c.setList(ListName::cbDSB3, 1); // "SEÇENEK-1 ile birlikte"
        m_c.setList(ListName::cbDSB4, 3); // "SEÇENEK-3 ile birlikte"
        // The strip starts from 4 and 5, one tab past the four options.
        m_c.setTabStrip(TabName::dezenfeksiyon, {4, 5});
        // The flag is reset after the setup, so changed() at the end proves the deletion set it.
        m_c.markChanged(false);

        ScriptedHandler handler;
        // Slot 23 holds option 2, as the question naming DS2 shows.
        const offers::ReportClickResult r = offers::handleReportClick(m_c, u"23"_s, handler);
        QVERIFY(r.rebuild);
        QCOMPARE(dialogs.textsOf(FakeDialogs::Kind::YesNo),
                 QStringList{u"Ürün DS2\r\n\r\nSileceğinizden emin misiniz?"_s});
        // Options 1, 3 and 4 stay at places 0 to 2, and places 3 and 4 are empty.
        const QStringList systems{u"DS1"_s, u"DS3"_s, u"DS4"_s, QString(), QString()};
        for (int option = 0; option < 5; ++option) {
            QCOMPARE(m_c.equipment().at(pool::role::Disinfection1 + option).productCode,
                     systems.at(option));
            QCOMPARE(m_c.text(pool::disinfectionTextName(option)),
                     option < 3 ? QString(systems.at(option)).replace(u"DS"_s, u"Seçenek "_s) : QString());
        }
        QCOMPARE(m_c.equipment().at(pool::role::dosingPump(0, 1)).productCode, u"PH3"_s);
        QCOMPARE(m_c.equipment().at(pool::role::dosingPump(2, 2)).productCode, u"SK4"_s);
        QVERIFY(!m_c.equipment().at(pool::role::dosingPump(0, 2)).isChosen());
        QVERIFY(!m_c.equipment().at(pool::role::dosingPump(2, 3)).isChosen());
        // Option 3 merged with 1 becomes alone, option 4 merged with 3 now
        // names option 2 at its new place 3.
        QCOMPARE(m_c.list(ListName::cbDSB2), 0);
        QCOMPARE(m_c.list(ListName::cbDSB3), 2);
        QCOMPARE(m_c.listText(ListName::cbDSB3), u"SEÇENEK-2 ile birlikte"_s);
        QCOMPARE(m_c.list(ListName::cbDSB4), 0);
        QCOMPARE(m_c.list(ListName::cbDSB5), 0);
        // The removed choice 11 is dropped, the rest move up, and the freed places become −1.
        QCOMPARE(m_c.disinfectionChoice(), (std::array<int, 5>{10, 12, 13, -1, -1}));
        QCOMPARE(m_c.tabStrip(TabName::dezenfeksiyon).visibleCount, 4);
        QCOMPARE(m_c.tabStrip(TabName::dezenfeksiyon).current, 3);
        QVERIFY(m_c.changed());
    }

    void mergeChoicesMoveDown_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        // With option 2 removed, a choice of 0, 1 or 2 becomes 0 and 3 becomes 2. With 1 removed,
        // 4 becomes 3.
        QTest::newRow("alone stays alone") << 0 << 2 << 0;
        QTest::newRow("an earlier option is dropped") << 1 << 2 << 0;
        QTest::newRow("the deleted option is dropped") << 2 << 2 << 0;
        QTest::newRow("a later option follows") << 3 << 2 << 2;
        QTest::newRow("after the first") << 4 << 1 << 3;
    }
    void mergeChoicesMoveDown()
    {
        QFETCH(int, choice);
        QFETCH(int, removed);
        QTEST(pool::movedMergeChoice(choice, removed), "moved");
    }

    // Any other fixed slot is cleared with what follows from it: the
    // heater takes its valves along.
    void clearsOtherSlots()
    {
        FakeDialogs dialogs;
        dialogs.yesNo << true;
        // The heater and its first valve are chosen; clicking 21 and answering Yes clears both.
        place(m_c, pool::role::Heater, u"H-1"_s, 1);
        place(m_c, pool::role::HeaterValve1, u"V-1"_s, 2);
        ScriptedHandler handler;
        QVERIFY(offers::handleReportClick(m_c, u"21"_s, handler).rebuild);
        QVERIFY(!m_c.equipment().at(pool::role::Heater).isChosen());
        QVERIFY(!m_c.equipment().at(pool::role::HeaterValve1).isChosen());
        // Fixed slots are cleared, not removed, so the list keeps its 103 entries.
        QCOMPARE(m_c.equipment().size(), 103);
    }
};

QTEST_GUILESS_MAIN(TestReportClick)
#include "test_reportclick.moc"
