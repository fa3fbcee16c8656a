// Product selection: group conditions, pump curves, connection texts, the
// candidate lists of the four selectors over a small catalogue, role filters,
// sorting, and writing a scripted choice into a slot.
#include "foundation/appstate.h"
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"
#include "poolfixture.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"
#include "support/toolrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace pool;
using namespace poolfixture;

namespace
{

// Builds an URUNLER row. The name defaults to the code and FIYATENG is twice FIYAT. Weight 12.5,
// volume 0.25 and minimum quantity 1 are the same for every product, which captions checks.
QVariantMap product(const char *code, int tur, double p1, double p2 = 0, const char *params = "",
                    double price = 100, const char *name = nullptr)
{
    return {{"KOD", u(code)},     {"TANIM", u(name ? name : code)},
            {"TUR", tur},         {"PARAM1", p1},
            {"PARAM2", p2},       {"PARAMS", u(params)},
            {"FIYAT", price},     {"FIYATENG", price * 2},
            {"BIRIM", u"ADET"_s}, {"KDV", 18},
            {"AGIRLIK", 12.5},    {"HACIM", 0.25},
            {"MINMIKTAR", 1}};
}

// Gives the row codes of a request, in its order.
QStringList codesOf(const Selector::Request &r)
{
    return r.codes;
}

} // namespace

class TestSelection : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

private Q_SLOTS:
    // Catalogue for all tests. Group 6 has the code "0'1" with a quote inside, used by the dosing
    // and flocculation rows. Among the products, P-BAD has an unreadable curve and P-OFF has TUR
    // 0.
    void initTestCase()
    {
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QVERIFY(m_data.isValid());
        QVERIFY(m_data.addRows("GRUPLAR", {group(1, "0101"), group(2, "0102"), group(3, "0201"),
                                           group(4, "0301"), group(5, "0401"), group(6, "0'1"),
                                           group(7, "0202")}));
        QVERIFY(m_data.addRows(
            "URUNLER",
            {// pumps: heads on line 1, flows on line 2
             product("P-A", 1, 2, 2, "6|8|12\r\n20|15|5", 500, "POMPA A 0,5 HP"),
             product("P-B", 1, 2, 2, "10|14\n40|30", 900),
             product("P-LOW", 1, 2, 2, "4|6\n10|5", 300),
             product("P-BAD", 1, 2, 2, "abc|-\nxyz", 100),
             product("P-OFF", 0, 2, 2, "6|20\n20|5", 50),
             // filters: diameter, valve arrangement, connections
             product("F-1000", 1, 1000, 0, "2 x 63 - 2 x 63", 700),
             product("F-1200", 1, 1200, 0, "63", 800), product("F-BYPASS", 1, 1000, 1, "63", 600),
             product("F-ZERO", 1, 0, 0, "63", 10),
             // heaters
             product("H-E12", 1, 12, 1, "1,5", 400), product("H-E0", 1, 0, 1, "1,5", 10),
             // drains and valves
             product("D-63", 1, 63, 0, "", 40), product("D-ANY", 1, 0, 0, "", 0),
             product("D-90", 1, 90, 0, "", 45), product("V-2", 2, 5, 0, "", 70),
             product("V-1", 1, 0.5, 0, "", 20)}));
        // The links include P-GONE, which has no product row, and P-A under group 99, which is not
        // among the groups. They also include F-1000 under both 0201 and 0202.
        QVERIFY(m_data.addRows(
            "URUNGRP",
            {link("P-A", 1),    link("P-A", 2),    link("P-B", 2),    link("P-LOW", 1),
             link("P-BAD", 1),  link("P-OFF", 1),  link("P-GONE", 1), link("P-A", 99),
             link("F-1000", 3), link("F-1000", 7), link("F-1200", 3), link("F-BYPASS", 3),
             link("F-ZERO", 3), link("H-E12", 4),  link("H-E0", 4),   link("D-63", 5),
             link("D-ANY", 5),  link("D-90", 5),   link("V-2", 6),    link("V-1", 6)}));
        QVERIFY(openCatalogueOf(m_data));
    }

    void cleanupTestCase() { closeCatalogue(); }

    void groupCondition_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("explicitList");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("message");
        // Entries are split on commas, trimmed, and empty ones dropped. An entry with % or _
        // becomes a like test and any other an equality test, joined with or.
        QTest::newRow("patterns, blanks, empty entry")
            << u"0101%, 0105 ,, 0201"_s << QString()
            << u"(kod like '0101%') or (kod='0105') or (kod='0201')"_s << false;
        QTest::newRow("underscore is a pattern")
            << u"01_1"_s << QString() << u"(kod like '01_1')"_s << false;
        // An explicit list replaces the value read from the file.
        QTest::newRow("explicit list wins") << u"0101"_s << u"0301"_s << u"(kod='0301')"_s << false;
        // With no usable entry, the condition is the catch-all (kod<>'') and an info message is
        // shown.
        QTest::newRow("empty value") << u" , "_s << QString() << u"(kod<>'')"_s << true;
        QTest::newRow("missing key") << QString() << QString() << u"(kod<>'')"_s << true;
    }
    void groupCondition()
    {
        QFETCH(QString, value);
        QFETCH(QString, explicitList);
        QFETCH(QString, text);
        QFETCH(bool, message);
        FakeDialogs dialogs;
        SelectionParameters sel;
        // A null value leaves out the POMPA line, unlike " , ", which is present but empty. The
        // DIGER line must be ignored.
        if (!value.isNull())
            sel.setLines({u"DIGER=9999"_s, u"POMPA="_s + value});
        const GroupCondition c = buildGroupCondition(sel, u"POMPA"_s, explicitList);
        QCOMPARE(c.text, text);
        QCOMPARE(dialogs.textsOf(FakeDialogs::Kind::Info),
                 message ? QStringList{u"POMPA için sorgu parametreleri tanımlanmamış."_s}
                         : QStringList{});
        // The tests list is empty exactly when the message is shown.
        QCOMPARE(c.tests.isEmpty(), message);
    }

    void pumpCurve_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QList<double>>("heads");
        QTest::addColumn<QList<double>>("flows");
        // A rise of more than one in head gets a point at each whole head between, with flow on
        // the straight line. From (6, 20) to (8, 15), head 7 gets 17.5.
        QTest::newRow("rising heads get points")
            << u"6|8|12\r\n20|15|5"_s << QList<double>{6, 7, 8, 9, 10, 11, 12}
            << QList<double>{20, 17.5, 15, 12.5, 10, 7.5, 5};
        QTest::newRow("falling heads stay")
            << u"12|8|6\n5|15|20"_s << QList<double>{12, 8, 6} << QList<double>{5, 15, 20};
        QTest::newRow("rise of one stays")
            << u"6|7\n20|18"_s << QList<double>{6, 7} << QList<double>{20, 18};
        // Cells are trimmed and read with the decimal comma. A dash or unreadable text gives 0,
        // and the shorter flow line is filled with 0.
        QTest::newRow("dash, comma, unreadable, shorter line")
            << u" 6,5 | - | x \n 10 "_s << QList<double>{6.5, 0, 0} << QList<double>{10, 0, 0};
        QTest::newRow("empty") << QString() << QList<double>{} << QList<double>{};
    }
    void pumpCurve()
    {
        QFETCH(QString, params);
        QFETCH(QList<double>, heads);
        QFETCH(QList<double>, flows);
        const QList<CurvePoint> curve = densifyCurve(parsePumpCurve(params));
        QList<double> h, q;
        for (const CurvePoint &p : curve)
            h << p.head, q << p.flow;
        QCOMPARE(h, heads);
        QCOMPARE(q, flows);
    }

    // A curve written longer than the array keeps its first points; inserted
    // points never push written ones out.
    void curveLongerThanItsArray()
    {
        QStringList heads, flows;
        // 150 points alternating heads 4 and 5, with flows 0 to 149.
        for (int i = 0; i < 150; ++i)
            heads << QString::number(i % 2 ? 5 : 4), flows << QString::number(i);
        const QList<CurvePoint> parsed = parsePumpCurve(heads.join('|') + '\n' + flows.join('|'));
        // Only the first kMaxCurvePoints are kept. The last is (5, 99), flow 99 at index 99, so
        // the limit is 100.
        QCOMPARE(parsed.size(), kMaxCurvePoints);
        QCOMPARE(parsed.last(), (CurvePoint{5, 99}));

        QList<CurvePoint> written;
        // 96 points alternating heads 0 and 1. Rises of one get no inserted points.
        for (int i = 0; i < 96; ++i)
            written.append({double(i % 2), 1});
        written.append({1, 1});
        written.append({10, 1}); // a rise of 9 with room for 2 points
        // The written points are 96 alternating ones, then (1, 1) at index 96 and (10, 1) at 97.
        // The rise from 1 to 10 would want heads 2 to 9, but only two places are left before the
        // limit. So heads 2 and 3 go in at 97 and 98, and (10, 1) ends at 99.
        const QList<CurvePoint> dense = densifyCurve(written);
        QCOMPARE(dense.size(), kMaxCurvePoints);
        QCOMPARE(dense.last(), (CurvePoint{10, 1}));
        QCOMPARE(dense.at(97).head, 2.0);
        QCOMPARE(dense.at(98).head, 3.0);
    }

    void connections_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("size");
        // Only the first line is read: the count before the x, and the size after it up to the
        // dash.
        QTest::newRow("count and size") << u"2 x 63 - 2 x 63\r\nnotes"_s << 2 << 63.0;
        QTest::newRow("upper-case X, no outlet") << u"3X1,25"_s << 3 << 1.25;
        QTest::newRow("size only") << u"1,5"_s << 1 << 1.5;
        // A count of 1.6 rounds to 2.
        QTest::newRow("count rounded") << u"1.6x50-50"_s << 2 << 50.0;
        QTest::newRow("unreadable size") << u"2 x abc"_s << 2 << 0.0;
        // Empty text gives one connection of size 0.
        QTest::newRow("empty") << QString() << 1 << 0.0;
    }
    void connections()
    {
        QFETCH(QString, params);
        QFETCH(int, count);
        QFETCH(double, size);
        const Connection c = inletConnection(params);
        QCOMPARE(c.count, count);
        QCOMPARE(c.size, size);
    }

    void inchTable_data()
    {
        QTest::addColumn<double>("inches");
        QTest::addColumn<double>("mm");
        QTest::newRow("1.5") << 1.5 << 50.0;
        QTest::newRow("0.75") << 0.75 << 25.0;
        QTest::newRow("4.5") << 4.5 << 125.0;
        QTest::newRow("16") << 16.0 << 400.0;
        // The lookup of fixed inch sizes allows a difference of up to 1e-4. A value between
        // entries, or zero, gives 0.
        QTest::newRow("within 1e-4") << 2.00005 << 63.0;
        QTest::newRow("between entries") << 1.6 << 0.0;
        QTest::newRow("zero") << 0.0 << 0.0;
    }
    void inchTable()
    {
        QFETCH(double, inches);
        QFETCH(double, mm);
        QCOMPARE(inchToMillimetres(inches), mm);
    }

    void pumpList()
    {
        FakeDialogs dialogs;
        GroupCondition c;
        // 010% matches both 0101 and 0102.
        c.tests = {GroupCodeCondition::fromEntry(u"010%"_s)};
        // Head 9 and flow 30 without export prices, with P-B passed as the previous choice.
        const QList<PumpCandidate> list = listPumps(c, {9, 30}, false);
        const Selector::Request r = pumpRequest(list, 30, u"P-B"_s);
        // P-A is linked to two matching groups but listed once; P-LOW never
        // reaches 9 mSS; unreadable, not offered and missing products are skipped.
        QCOMPARE(codesOf(r), (QStringList{u"P-B"_s, u"P-A"_s})); // by cost
        // Row cells are code, name, head, flow per pump with the surplus, count and cost. P-A
        // gives 12.5 m³/h, and 3 pumps carry 37.5, which is 25 % over 30. The cost is 3 × 500 =
        // 1.500,00.
        QCOMPARE(r.rows.at(1), (QStringList{u"P-A"_s, u"POMPA A 0,5 HP"_s, u"9"_s,
                                            u"12,500 (+ % 25)"_s, u"3"_s, u"1.500,00"_s}));
        // P-B at head 9, below its first point, takes (10, 40): one pump, 33 % surplus, 900.
        QCOMPARE(r.rows.at(0).mid(2),
                 (QStringList{u"10"_s, u"40,000 (+ % 33)"_s, u"1"_s, u"900,00"_s}));
        // Column 3's sort value is the bare surplus number.
        QCOMPARE(r.sortValues.at(1).at(3).toDouble(), 25.0);
        // Row 0 is preselected because P-B, the previous choice, is first.
        QCOMPARE(r.currentRow, 0);
        QCOMPARE(r.sortKey, 6);
        QCOMPARE(r.columns.at(3), u"m³/saat"_s);
        QVERIFY(dialogs.log.isEmpty());
    }

    void filterAndHeaterLists()
    {
        GroupCondition filters;
        filters.tests = {GroupCodeCondition::fromEntry(u"0201"_s),
                         GroupCodeCondition::fromEntry(u"0202"_s)};
        // F-1000 is in both groups and listed twice; the by-pass filter and the
        // one of diameter 0 are not listed.
        const Selector::Request f =
            filterRequest(listFilters(filters, {2, 50, 0}, false), QString());
        // F-1200 ranks first: its 1.13 m² area needs 2 filters, 1.600 against 2.100.
        QCOMPARE(codesOf(f), (QStringList{u"F-1200"_s, u"F-1000"_s, u"F-1000"_s}));
        // For F-1000, diameter 1000 gives 0.785 m². 2 / 0.785 = 2.55 rounds up to 3 filters, 50 /
        // (3 × 0.785) = 21.22 m³/h, and 3 × 700 = 2.100,00.
        QCOMPARE(f.rows.at(1), (QStringList{u"F-1000"_s, u"F-1000"_s, u"0,79 m²"_s, u"3"_s,
                                            u"21,22 m³/h"_s, u"2.100,00"_s}));
        QCOMPARE(f.currentRow, 0);
        QCOMPARE(f.sortItems.at(4), u"Filtrasyon Hzıı"_s);

        GroupCondition heaters;
        heaters.tests = {GroupCodeCondition::fromEntry(u"0301"_s)};
        // With export prices on, H-E12 at 12 gives 12 × 860 = 10.320 per heater. 30000 / 10320 =
        // 2.9 rounds up to 3 heaters for 30.960, at 3 × 800 = 2.400,00. H-E0, with 0, is not
        // listed.
        const Selector::Request h =
            heaterRequest(listHeaters(heaters, {30000, ElectricHeater}, true), u"H-E12"_s);
        QCOMPARE(h.rows, (QList<QStringList>{{u"H-E12"_s, u"H-E12"_s, u"10.320"_s, u"3"_s,
                                              u"30.960"_s, u"2.400,00"_s}}));
        QCOMPARE(h.sortKey, 5);
        QCOMPARE(h.sortItems.at(4), u"Topam Kapasite"_s);
        // Exchanger kinds take PARAM1 as kcal/h.
        QCOMPARE(listHeaters(heaters, {30000, CoilExchanger}, false).value(0).count, 2500.0);
    }

    void roleFilters_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("codes");
        // All three drains, expected wherever no filter applies.
        const QStringList drains{u"D-63"_s, u"D-90"_s, u"D-ANY"_s};
        // Drain roles keep products whose PARAM1 equals the pipe diameter in the box, plus D-ANY,
        // whose PARAM1 is 0.
        QTest::newRow("main drain")
            << 40 << u"ceBoru2"_s << 63.0 << QStringList{u"D-63"_s, u"D-ANY"_s};
        QTest::newRow("child drain")
            << 41 << u"cecBoru2"_s << 90.0 << QStringList{u"D-90"_s, u"D-ANY"_s};
        QTest::newRow("massage drain, no pipe")
            << 42 << u"cemBoru2"_s << 0.0 << QStringList{u"D-ANY"_s};
        QTest::newRow("balance tank drain")
            << 5 << u"ceBoru1"_s << 90.0 << QStringList{u"D-90"_s, u"D-ANY"_s};
        // Role 3 compares against the value passed to listGeneral and keeps only an exact match,
        // not D-ANY.
        QTest::newRow("valve of 63") << 3 << QString() << 63.0 << QStringList{u"D-63"_s};
        QTest::newRow("corner, no grid") << 6 << QString() << 0.0 << drains;
        // Role 6 reads the parameter of slot 5. At 0, every drain passes.
        QTest::newRow("corner, grid 90") << 6 << u"grid"_s << 90.0 << QStringList{u"D-90"_s};
        QTest::newRow("no filter") << 0 << QString() << 0.0 << drains;
        // V-2 (TUR 2) rates 5 l/h against 0.008 x 1000 m³ = 8 l/h.
        QTest::newRow("dosing, too small") << 1 << u"volume"_s << 1000.0 << QStringList{u"V-1"_s};
        // 0.008 × 500 = 4 l/h, within V-2's 5.
        QTest::newRow("dosing, fits")
            << 1 << u"volume"_s << 500.0 << QStringList{u"V-1"_s, u"V-2"_s};
        // At 5000 m³ the need is 40 l/h, above the configured maximum of 20, and both valves are
        // expected again.
        QTest::newRow("dosing, above the largest pump")
            << 1 << u"volume"_s << 5000.0 << QStringList{u"V-1"_s, u"V-2"_s};
        // 0.002 x 1000 m³/h = 2 l/h: V-1 (0.5) is too small.
        QTest::newRow("flocculation") << 2 << u"ceDEBI"_s << 1000.0 << QStringList{u"V-2"_s};
    }
    void roleFilters()
    {
        QFETCH(int, role);
        QFETCH(QString, box);
        QFETCH(double, value);
        QFETCH(QStringList, codes);
        CalculationState s;
        s.create(QString());
        // MAX_DOZAJ_POMPA_KAPASITE=20 is the limit the last dosing row goes beyond.
        s.setSelectionLines({u"MAX_DOZAJ_POMPA_KAPASITE=20"_s});
        // "grid" and "volume" are markers for slot 5's parameter and the pool's total volume. Any
        // other name is a box.
        if (box == u"grid"_s) {
            auto record = s.equipment().at(5);
            record.parameter = value;
            s.setSlot(5, record);
        } else if (box == u"volume"_s) {
            auto params = s.params();
            params.totalVolume = value;
            s.setPoolParameters(params);
        } else if (!box.isEmpty()) {
            s.setBox(box, value);
        }
        GroupCondition c;
        // Dosing and flocculation search the quoted group 0'1, and every other role the drain
        // group 0401, so the quote must survive in the condition.
        c.tests = {GroupCodeCondition::fromEntry(role == 1 || role == 2 ? u"0'1"_s : u"0401"_s)};
        QStringList got;
        // Only role 3 gets the value as its extra argument.
        for (const Candidate &cand : listGeneral(s, c, role, role == 3 ? value : 0))
            got << cand.code;
        // Sorted because only membership is checked.
        got.sort();
        QCOMPARE(got, codes);
    }

    void sorting()
    {
        Selector::Request r;
        r.rows = {{u"a"_s}, {u"b"_s}, {u"c"_s}, {u"d"_s}};
        r.codes = {u"A"_s, u"B"_s, u"C"_s, u"D"_s};
        r.groupIds = {1, 2, 3, 4};
        r.sortValues = {{u"Dere"_s, 10.0}, {u"Çam"_s, 2.0}, {u"Cam"_s, 10.0}, {u"Zeytin"_s, 2.0}};
        r.currentRow = 1;
        // Column 0 of sortValues in Turkish collation: Cam, Çam, Dere, Zeytin, which are rows 2,
        // 1, 0, 3.
        QCOMPARE(sortedRows(r, 1), (QList<int>{2, 1, 0, 3}));  // Turkish order: C, Ç, D, Z
        // Key -2 sorts column 1 descending: 10, 10, 2, 2, keeping 0 before 2 and 1 before 3.
        QCOMPARE(sortedRows(r, -2), (QList<int>{0, 2, 1, 3})); // numbers, ties keep their order
        // Key 2 sorts column 1 ascending and reorders codes, group ids and rows together. B and D
        // at 2 come before A and C at 10.
        sortRequest(r, 2);
        QCOMPARE(r.codes, (QStringList{u"B"_s, u"D"_s, u"A"_s, u"C"_s}));
        QCOMPARE(r.groupIds, (QList<int>{2, 4, 1, 3}));
        QCOMPARE(r.rows.at(0), QStringList{u"b"_s});
        // currentRow follows B from 1 to 0.
        QCOMPARE(r.currentRow, 0); // still on B
        QCOMPARE(r.sortKey, 2);
    }

    void sizedSelectors()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        GroupCondition pumps;
        pumps.tests = {GroupCodeCondition::fromEntry(u"010%"_s)};

        selector.byCode.enqueue(u"P-A"_s);
        // Export prices on, no previous choice.
        const auto pump = selectPump(pumps, {9, 30}, true, QString());
        QVERIFY(pump);
        QCOMPARE(pump->code, u"P-A"_s);
        // technicalValue is P-A's flow at head 9, count is the pumps needed for 30 m³/h, and
        // groupCode is the group the candidate came from.
        QCOMPARE(pump->technicalValue, 12.5);
        QCOMPARE(pump->count, 3.0);
        QCOMPARE(pump->groupCode, u"0101"_s);
        QCOMPARE(selector.requests.last().kind, Selector::Kind::Pump);
        QCOMPARE(selector.requests.last().caption, u"Pompa Seçimi"_s);
        QVERIFY(selector.requests.last().exportPrices);
        // The export price of three P-A pumps: 3 × 1000.
        QCOMPARE(selector.requests.last().rows.at(selector.rowOf(u"P-A"_s)).at(5),
                 u"3.000,00"_s); // export price

        // With nothing queued the fake selector cancels, and a cancel shows no message.
        QVERIFY(!selectPump(pumps, {9, 30}, false, QString())); // cancelled
        QVERIFY(dialogs.log.isEmpty());

        // Requests are counted so the three failed searches can be shown to open no window.
        const qsizetype shown = selector.requests.size();
        QVERIFY(!selectPump(pumps, {50, 30}, false, QString())); // nothing reaches 50 mSS
        GroupCondition nowhere;
        nowhere.tests = {GroupCodeCondition::fromEntry(u"9999"_s)};
        QVERIFY(!selectHeater(nowhere, {1000, CoilExchanger}, false, QString()));
        GroupCondition filters;
        filters.tests = {GroupCodeCondition::fromEntry(u"0201"_s)};
        QVERIFY(!selectFilter(filters, {2, 50, 2}, false, QString()));
        QCOMPARE(selector.requests.size(), shown);
        // Each failed search shows its own not-found message, in the order of the calls.
        QCOMPARE(dialogs.textsOf(FakeDialogs::Kind::Info),
                 (QStringList{u"Şartları sağlayan hiç bir pompa bulunamadı."_s,
                              u"Şartları sağlayan hiç bir ısıtıcı bulunamadı."_s,
                              u"Şartları sağlayan hiç bir filtre bulunamadı."_s}));

        selector.byCode.enqueue(u"F-1000"_s);
        const auto filter = selectFilter(filters, {2, 50, 0}, false, u"F-1000"_s);
        QVERIFY(filter);
        // F-1000, passed as the previous choice, is preselected at row 1, after F-1200.
        QCOMPARE(selector.requests.last().currentRow, 1); // the previous choice
        QCOMPARE(filter->technicalValue, 1000.0);
        // technicalValue is the filter diameter, and count is the 3 filters for 2 m².
        QCOMPARE(filter->count, 3.0);
    }

    void captions_data()
    {
        QTest::addColumn<bool>("countPrefix");
        QTest::addColumn<bool>("suffix");
        QTest::addColumn<QString>("suffixText");
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << false << false << QString() << u"POMPA A 0,5 HP"_s;
        QTest::newRow("count and suffix text")
            << true << true << u"12,5"_s << u"2 Adet POMPA A 0,5 HP (12,5 m³/h)"_s;
        // With no suffix text, the suffix takes PARAM1, 2 m³/h.
        QTest::newRow("suffix from PARAM1")
            << false << true << QString() << u"POMPA A 0,5 HP (2 m³/h)"_s;
    }
    void captions()
    {
        QFETCH(bool, countPrefix);
        QFETCH(bool, suffix);
        QFETCH(QString, suffixText);
        QFETCH(QString, caption);
        EquipmentSlot slot;
        slot.productCode = u"P-A"_s;
        // Quantity 1.6 shows as 2 in the count prefix.
        slot.quantity = 1.6;
        CaptionStyle style;
        style.unitText = u"Adet"_s;
        style.suffixUnit = u"m³/h"_s;
        style.suffixText = suffixText;
        style.countPrefix = countPrefix;
        style.suffix = suffix;
        style.takeParam1 = false;
        // With the true argument the slot gets P-A's FIYATENG, 2 × 500 = 1000. takeParam1 false
        // leaves the parameter at 0.
        const QString got = fillSlotFromProduct(slot, style, true);
        QCOMPARE(got, u"Arial,10,clBlue,clWhite,clGray,b"_s + QChar(2) + caption);
        QCOMPARE(slot.unitPrice, 1000.0);
        QCOMPARE(slot.parameter, 0.0);
        QCOMPARE(slot.unit, u"ADET"_s);
        QCOMPARE(slot.vatRate, 18.0);
        QCOMPARE(slot.weight, 12.5);
        QCOMPARE(slot.minimumQuantity, 1);
    }

    void generalSelection()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        CalculationState s;
        s.create(QString());
        int builds = 0;
        auto hooks = s.hooks();
        // The rebuild hook counts report rebuilds so each selection's rebuild can be checked.
        hooks.rebuildReport = [&] { ++builds; };
        s.setHooks(hooks);
        // Pipe diameter 63 for the main drain filter.
        s.setBox(u"ceBoru2"_s, 63);
        GeneralSelection sel;
        sel.slot = 7;
        sel.title = u"Liner Havuzlar İçin Dip Süzgeci"_s;
        sel.roleFilter = MainDrainFilter;
        sel.refresh = true;
        sel.quantityBox = u"ceDipSuz"_s;
        sel.condition.tests = {GroupCodeCondition::fromEntry(u"0401"_s)};

        selector.byCode.enqueue(u"D-63"_s);
        QVERIFY(selectGeneral(s, sel));
        const Selector::Request &r = selector.requests.last();
        QCOMPARE(r.caption, sel.title);
        QCOMPARE(r.columns, (QStringList{u"Kod"_s, u"Eleman"_s, u"Fiyat"_s}));
        // D-ANY, priced 0, shows SOR in place of a price and is listed before D-63.
        QCOMPARE(r.rows, (QList<QStringList>{{u"D-ANY"_s, u"D-ANY"_s, u"SOR"_s},
                                             {u"D-63"_s, u"D-63"_s, u"40,00"_s}}));
        const EquipmentSlot &slot = s.equipment().at(7);
        QCOMPARE(slot.productCode, u"D-63"_s);
        QCOMPARE(slot.groupCode, u"0401"_s);
        // The parameter takes PARAM1 63. The quantity starts at 1 and is written to ceDipSuz as
        // well.
        QCOMPARE(slot.parameter, 63.0);
        QCOMPARE(slot.quantity, 1.0);
        QCOMPARE(slot.unitPrice, 40.0);
        QCOMPARE(s.box(u"ceDipSuz"_s), 1.0);
        QCOMPARE(s.slotCaptions()[7], captionStylePrefix() + u"D-63"_s);
        QVERIFY(s.changed());
        QCOMPARE(builds, 1);

        // The same product again: nothing changes, no rebuild.
        s.markChanged(false);
        // Quantity 4 is set in both the box and the slot so the next steps can show it is kept.
        s.setBox(u"ceDipSuz"_s, 4);
        auto record = s.equipment().at(7);
        record.quantity = 4;
        s.setSlot(7, record);
        selector.byCode.enqueue(u"D-63"_s);
        QVERIFY(!selectGeneral(s, sel));
        // The current product is preselected at row 1.
        QCOMPARE(selector.requests.last().currentRow, 1);
        QVERIFY(!s.changed());
        QCOMPARE(s.equipment().at(7).quantity, 4.0);
        QCOMPARE(builds, 1);

        // Another product keeps a quantity that is not 0.
        selector.byCode.enqueue(u"D-ANY"_s);
        QVERIFY(selectGeneral(s, sel));
        QCOMPARE(s.equipment().at(7).quantity, 4.0);
        // D-ANY's PARAM1 of 0 replaces the parameter.
        QCOMPARE(s.equipment().at(7).parameter, 0.0);

        // A free item goes to the shared buffer.
        GeneralSelection free = sel;
        // Slot -1, with no quantity box and no role filter, sends the choice to freeItemBuffer
        // instead of a slot.
        free.slot = -1;
        free.quantityBox.clear();
        free.roleFilter = NoRoleFilter;
        selector.byCode.enqueue(u"D-90"_s);
        QVERIFY(selectGeneral(s, free));
        QCOMPARE(freeItemBuffer().productCode, u"D-90"_s);
        QCOMPARE(freeItemBuffer().unitPrice, 45.0);
        QVERIFY(dialogs.log.isEmpty());

        // A slot whose product left the catalogue is emptied, never a crash.
        auto gone = s.equipment().at(8);
        gone.productCode = u"GONE"_s;
        gone.quantity = 3;
        gone.unitPrice = 9;
        s.setSlot(8, gone);
        CaptionStyle style;
        style.countPrefix = true;
        // This overload looks up the product of slot 8. With GONE it returns an empty caption and
        // zeroes quantity and price.
        QCOMPARE(fillSlotFromProduct(s, 8, style), QString());
        QVERIFY(!s.equipment().at(8).isChosen());
        QCOMPARE(s.equipment().at(8).quantity, 0.0);
        QCOMPARE(s.equipment().at(8).unitPrice, 0.0);

        // Nothing fits: the general message, no window, slot unchanged.
        s.setBox(u"ceBoru2"_s, 75);
        GeneralSelection none = sel;
        none.condition.tests = {GroupCodeCondition::fromEntry(u"0101"_s)};
        const qsizetype shown = selector.requests.size();
        QVERIFY(!selectGeneral(s, none));
        QCOMPARE(selector.requests.size(), shown);
        QCOMPARE(dialogs.lastText(), u"Şartları sağlayan hiç bir kayıt bulunamadı."_s);
        // Slot 7 keeps D-ANY from before.
        QCOMPARE(s.equipment().at(7).productCode, u"D-ANY"_s);
    }

    void commandLine()
    {
        // secim.ini is rewritten for the tool, which reads the data folder named by --data.
        QVERIFY(m_data.writeFile(u"secim.ini"_s, "POMPA=010%\r\nFILTRE00=0201, 0202\r\n"));
        // The tool's JSON is expected to list the same two pumps as pumpList, with P-A second and
        // a count cell of 3.
        const ToolRun pumps =
            runTool(u"orvak-cli"_s, {u"--data"_s, m_data.path(), u"select"_s, u"pump"_s,
                                     u"--head"_s, u"9"_s, u"--flow"_s, u"30"_s});
        QCOMPARE(pumps.exitCode, 0);
        const QJsonObject p = QJsonDocument::fromJson(pumps.out).object();
        QCOMPARE(p.value(u"count"_s).toInt(), 2);
        const QJsonObject second = p.value(u"rows"_s).toArray().at(1).toObject();
        QCOMPARE(second.value(u"code"_s).toString(), u"P-A"_s);
        QCOMPARE(second.value(u"cells"_s).toArray().at(4).toString(), u"3"_s);

        const ToolRun filters =
            runTool(u"orvak-cli"_s, {u"--data"_s, m_data.path(), u"select"_s, u"filter"_s,
                                     u"--area"_s, u"2"_s, u"--flow"_s, u"50"_s});
        QCOMPARE(filters.exitCode, 0);
        // Three filter rows, with F-1000 counted under both groups as in filterAndHeaterLists.
        QCOMPARE(QJsonDocument::fromJson(filters.out).object().value(u"count"_s).toInt(), 3);

        // With a flow of x and no head, the tool must end with a non-zero exit code and text on
        // stderr.
        const ToolRun bad = runTool(u"orvak-cli"_s, {u"--data"_s, m_data.path(), u"select"_s,
                                                     u"pump"_s, u"--flow"_s, u"x"_s});
        QVERIFY(bad.exitCode != 0);
        QVERIFY(!bad.err.isEmpty());
    }
};

// Supplies main with a QCoreApplication, as no widgets are made.
QTEST_GUILESS_MAIN(TestSelection)
#include "test_selection.moc"
