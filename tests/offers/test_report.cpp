// The offer report: exact lines of the summary and the detail for small
// calculations, totals in each currency and discount mode, the disinfection
// alternatives, print mode and the heading list.
#include "catalogue/cataloguefixture.h"
#include "catalogue/pages.h"
#include "foundation/numfmt.h"
#include "foundation/store/memorytable.h"
#include "offers/report.h"
#include "offers/sidedocs.h"
#include "poolcalc/calculationstate.h"
#include "support/fakedialogs.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace offers;
using pool::CalculationState;

namespace
{

// Data folder of the report environments; the icon paths in the expected HTML, such as
// "/d/sil.gif", start with it.
const QString kData = u"/d/"_s;

// The catalogue groups and products the tests use.
void fillCatalogue(CatalogueFixture &f)
{
    // Top groups have two-character codes and subgroups four; section and subgroup titles in the
    // detail come from these names.
    f.group(0, "01", "POMPALAR");
    f.group(0, "0101", "SİRKÜLASYON POMPALARI");
    f.group(0, "02", "FİLTRELER");
    f.group(0, "0201", "KUM FİLTRELERİ");
    f.group(0, "03", "DEZENFEKSİYON");
    f.group(0, "0301", "KLOR SİSTEMLERİ");
    f.group(0, "0302", "DOZAJ POMPALARI");
    f.group(0, "05", "VANALAR");
    f.group(0, "0501", "KÜRESEL VANALAR");
    // Each entry is "code:name"; the name is what a detail row prints after the bracketed code.
    for (const char *p : {"P1:POMPA A", "F1:FİLTRE B", "V1:VANA C", "V2:VANA D", "D1:SİSTEM E",
                          "D2:SİSTEM F", "H1:DOZAJ POMPASI G"}) {
        const QStringList parts = QString::fromUtf8(p).split(':');
        f.product(parts[0], parts[1]);
    }
}

// Calculation shared by most cases: the selection lines tie the report to groups "02", "01" and
// "03", surface 50 and volume 75 give the "50 m² / 75 m³" title, and the offer date and T-1 head
// the summary. Clearing the eight memos keeps texts out unless a case sets them.
CalculationState newState()
{
    CalculationState c;
    c.create(QString());
    c.setSelectionLines({"RAPOR_FILTRE=02", "RAPOR_POMPA=01", "RAPOR_DEZSIS=03"});
    auto params = c.params();
    params.mainPool.surface = 50;
    params.mainPool.volume = 75;
    params.mainPool.perimeter = 30;
    params.offerDate = pool::toDayNumber(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    c.setPoolParameters(params);
    c.setText("edTakip", "T-1");
    for (int memo = 1; memo <= 8; ++memo)
        setOfferText(c, memo, QString());
    return c;
}

void put(CalculationState &c, int slot, const QString &code, const QString &group, double price,
         double quantity = 1, double vat = 18)
{
    // A slot inside the current list is read and replaced in place, keeping its kind and other
    // fields; an index past the end appends a new finder item at the end, so it lands at that
    // index only when the list is exactly that long.
    EquipmentSlot s = slot < c.equipment().size() ? c.equipment().at(slot) : EquipmentSlot{};
    if (slot >= c.equipment().size())
        s.kind = EquipmentSlot::kFinderItem;
    s.productCode = code;
    s.groupCode = group;
    s.unitPrice = price;
    s.quantity = quantity;
    s.vatRate = vat;
    // Slots without a unit print "Adet".
    if (s.unit.isEmpty())
        s.unit = "Adet";
    if (slot < c.equipment().size())
        c.setSlot(slot, s);
    else
        c.appendItem(s);
}

// A null catalogue is allowed; the cases without one expect empty heading texts.
ReportEnvironment envFor(catalogue::CatalogueSource *source)
{
    ReportEnvironment env;
    env.dataFolder = kData;
    env.catalogue = source;
    env.companyName = "ORVAK";
    return env;
}

// The lines from the first line that starts with `from` to the next "</TABLE>".
QStringList tableFrom(const QStringList &doc, const QString &from)
{
    // The scan stops at the first matching line, so later tables with the same opening are
    // ignored; no match gives an empty list.
    int start = -1;
    for (int i = 0; i < doc.size() && start < 0; ++i)
        if (doc.at(i).startsWith(from))
            start = i;
    if (start < 0)
        return {};
    const int end = doc.indexOf("</TABLE>", start);
    return doc.mid(start, end - start + 1);
}

// Link the screen report puts before an item, with the item's equipment index as href.
QString sil(int n)
{
    return QString("<a href=\"%1\"><img src=\"/d/sil.gif\" Border=\"0\" alt=\"\"></a>&nbsp;")
        .arg(n);
}

// Section heading of the detail table: the anchor is "P" plus the heading index, with the "sayfa0"
// icon that a heading with a page break swaps for "sayfa1".
QString headingCell(int h, const QString &text)
{
    return QString("<TD class=\"TDL\" colspan=6><a name=\"P%1\" href=\"P%1\"><img "
                   "src=\"/d/sayfa0.gif\" Border=\"0\" alt=\"\"></a>&nbsp;<font "
                   "color=blue><b>%2</b></font></TD>")
        .arg(h)
        .arg(text);
}

// %1 takes the discount note, such as " (% 10,00)" for ten percent on the total; an empty note
// leaves "İndirim" bare.
const QString kTotalsHeader =
    "<tr><td class=\"TDR\"><b>Ara Toplam</b></td><td class=\"TDR\"><b>İndirim%1</b></td><td "
    "class=\"TDR\"><b>Toplam</b></td><td class=\"TDR\"><b>KDV</b></td><td class=\"TDR\"><b>GENEL "
    "TOPLAM</b></td></tr>";

QString totalsRow(const QString &s, const QString &x, const QString &t, const QString &v,
                  const QString &g)
{
    // An empty discount gives a blank cell without the TDR class and an empty VAT a blank TDR
    // cell; the grand total always gets the larger font.
    const auto cell = [](const QString &a) { return "<td class=\"TDR\"><b>" + a + "</b></td>"; };
    return "<tr>" + cell(s) + (x.isEmpty() ? QString("<td>&nbsp;</td>") : cell(x)) + cell(t) +
           (v.isEmpty() ? QString("<td class=\"TDR\">&nbsp;</td>") : cell(v)) +
           "<td class=\"TDR\"><b><font size=\"+1\">" + g + "</font></b></td></tr>";
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Decimal comma and thousands period, so amounts read "0,28" and "6.100".
    void initTestCase() { num::setSeparators(QLatin1Char(','), QLatin1Char('.')); }

    // A filter, a pump, a valve and a user item attached to the valves' group:
    // every line of the detail table and of the summary.
    void detailAndSummaryLines()
    {
        CatalogueFixture f;
        QVERIFY(f.isValid());
        fillCatalogue(f);
        CalculationState c = newState();
        // Flow 20 and head 12 show in the pump row as "Debi 20,00" and "Hm 12,00".
        c.setBox("ceDEBI", 20);
        c.setBox("cePB", 12);
        put(c, 0, "P1", "0101", 100);
        put(c, 1, "F1", "0201", 200);
        auto record = c.equipment().at(1);
        // The filter's parameter 600 yields the area and speed in its row; the expected 0,28 m²
        // and 70,74 m/saat match 600 read as a diameter in millimetres: pi × 0.3² ≈ 0.2827 and 20
        // / 0.2827 ≈ 70.74.
        record.parameter = 600;
        c.setSlot(1, record);
        // Quantity 2 at 10,00 gives the amount 20,00.
        put(c, 73, "V1", "0501", 10, 2);
        EquipmentSlot user;
        user.kind = EquipmentSlot::kUserItem;
        // Group code "Z" is in no catalogue group; the item joins the valves section through its
        // group name and prints under a blank subgroup cell.
        user.groupCode = "Z";
        user.groupName = "VANALAR";
        user.subgroupName = "KÜRESEL VANALAR";
        user.description = "ÖZEL VANA";
        user.unit = "Adet";
        user.quantity = 1;
        user.unitPrice = 0; // asks for the price
        user.vatRate = 18;
        c.appendItem(user); // index 103
        texts(c);

        FakeDialogs d;
        // false builds the screen version with links and icons; the print cases pass true.
        const ReportDocuments docs = buildReport(c, envFor(&f.source()), false);
        const QString euro = "&nbsp;€";
        // Sections run filter, pumps, valves with headings 0, 1 and 2, and TOPLAMLAR is heading 3.
        // Only the valves section, with two rows, gets an Ara Toplam row. Totals: 200 + 100 + 20 +
        // 0 = 320, VAT 18% = 57,60, total 377,60. The user item at index 103 has the anchor P-104,
        // and its price cell reads SOR while its amount stays 0,00.
        const QStringList expected{
            "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">",
            "<TR bgcolor=\"#E0E0E0\">",
            "<TH class=\"THL\">Tür</TH><TH class=\"THL\">Ürün</TH><TH class=\"THR\">Miktar</TH><TH "
            "class=\"THL\">Birim</TH><TH class=\"THR\">Fiyat</TH><TH class=\"THR\">Tutar</TH>",
            "</TR>",
            "<TR bgcolor=\"#E0E0E0\">",
            headingCell(0, "FİLTRELEME TESİSATI"),
            "</TR>",
            "<TR>",
            "<TD class=\"TDL\"><b>KUM FİLTRELERİ</b></TD>",
            "<TD class=\"TDL\">" + sil(1) +
                "<a href=\"UF1\">[F1]</a> &nbsp;FİLTRE B<br>Filtreleme Alanı 0,28 m<sup>2</sup>, "
                "Filtreleme Hızı 70,74 m/saat</TD>",
            "<td class=\"TDR\">1</td>",
            "<td class=\"TDL\">Adet</td>",
            "<td class=\"TDR\"><a name=\"N1\" href=\"N1\">200,00</a></td>",
            "<td class=\"TDR\">200,00" + euro + "</td>",
            "</TR>",
            "<TR bgcolor=\"#E0E0E0\">",
            headingCell(1, "HAVUZ POMPALARI"),
            "</TR>",
            "<TR>",
            "<TD class=\"TDL\"><b>SİRKÜLASYON POMPALARI</b></TD>",
            "<TD class=\"TDL\">" + sil(0) +
                "<a href=\"UP1\">[P1]</a> &nbsp;POMPA A<br>Debi 20,00 m<sup>3</sup>/saat, Hm "
                "12,00 mSS<br></TD>",
            "<td class=\"TDR\">1</td>",
            "<td class=\"TDL\">Adet</td>",
            "<td class=\"TDR\"><a name=\"N0\" href=\"N0\">100,00</a></td>",
            "<td class=\"TDR\">100,00" + euro + "</td>",
            "</TR>",
            "<TR bgcolor=\"#E0E0E0\">",
            headingCell(2, "VANALAR"),
            "</TR>",
            "<TR>",
            "<TD class=\"TDL\"><b>KÜRESEL VANALAR</b></TD>",
            "<TD class=\"TDL\">" + sil(73) +
                "<a href=\"UV1\">[V1]</a> &nbsp;VANA C<br>Havuz Ana Gidiş Vanası</TD>",
            "<td class=\"TDR\">2</td>",
            "<td class=\"TDL\">Adet</td>",
            "<td class=\"TDR\"><a name=\"N73\" href=\"N73\">10,00</a></td>",
            "<td class=\"TDR\">20,00" + euro + "</td>",
            "</TR>",
            "<TR>",
            "<TD class=\"TDL\"><b>&nbsp;</b></TD>",
            "<TD class=\"TDL\"><a name=\"P-104\" href=\"-104\"><img src=\"/d/sayfa0.gif\" "
            "Border=\"0\" alt=\"\"></a>&nbsp;" +
                sil(103) + "ÖZEL VANA</TD>",
            "<td class=\"TDR\">1</td>",
            "<td class=\"TDL\">Adet</td>",
            "<td class=\"TDR\"><a name=\"X103\" href=\"X103\">SOR</a></td>",
            "<td class=\"TDR\">0,00" + euro + "</td>",
            "</TR>",
            "<TR bgcolor=\"#EFEFEF\">",
            "<TD class=\"TDR\" colspan=4><font color=blue><b>Ara Toplam</b></font></TD>",
            "<td class=\"TDR\" colspan=2><font color=blue><b>20,00" + euro + "</b></font></td>",
            "</TR>",
            "<TR bgcolor=\"#E0E0E0\"><td colspan=6><a name=\"P3\" href=\"P3\"><img "
            "src=\"/d/sayfa0.gif\" Border=\"0\" alt=\"\"></a>&nbsp;<b><font color=\"blue\" "
            "size=\"+1\">TOPLAMLAR</font></b></td></tr>",
            "<TR bgcolor=\"#E0E0E0\"><td class=\"TDR\" colspan=4><b>Ara Toplam</b></td><td "
            "class=\"TDR\" colspan=2><b>320,00" +
                euro + "</b></td></tr>",
            "<TR bgcolor=\"#E0E0E0\"><td class=\"TDR\" colspan=4><b>KDV</b></td><td class=\"TDR\" "
            "colspan=2><b>57,60" +
                euro + "</b></td></tr>",
            "<font color=\"blue\"><TR bgcolor=\"#FAFAFA\"><td class=\"TDR\" colspan=4><b>GENEL "
            "TOPLAM</b></td><td class=\"TDR\" colspan=2><b>377,60" +
                euro + "</b></td></tr></font>",
            "</TABLE>",
        };
        const QStringList detail = tableFrom(docs.detail, "<TABLE BORDER=\"1\"");
        // Comparing line by line first reports the first differing line; the size check afterwards
        // catches extra or missing lines.
        for (int i = 0; i < qMin(detail.size(), expected.size()); ++i)
            QCOMPARE(detail.at(i), expected.at(i));
        QCOMPARE(detail.size(), expected.size());

        const QStringList summary{
            "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">",
            "<TR><TH colspan=4><b>TANIM<b></TH><TH class=\"THR\"><b>TUTAR</b></TH></TR>",
            "<TR>",
            "<TD colspan=4>FİLTRELEME TESİSATI</TD>",
            "<td class=\"TDR\">200,00" + euro + "</td>",
            "</TR>",
            "<TR>",
            "<TD colspan=4>HAVUZ POMPALARI</TD>",
            "<td class=\"TDR\">100,00" + euro + "</td>",
            "</TR>",
            "<TR>",
            "<TD colspan=4>VANALAR</TD>",
            "<td class=\"TDR\">20,00" + euro + "</td>",
            "</TR>",
            kTotalsHeader.arg(QString()),
            totalsRow("320,00" + euro, {}, "320,00" + euro, "57,60" + euro, "377,60" + euro),
            "</TABLE>",
        };
        QCOMPARE(tableFrom(docs.summary, "<TABLE BORDER=\"1\""), summary);
        // No dialog is expected, not even for the item without a price.
        QVERIFY(d.log.isEmpty());

        // The head of the summary: customer block, pool title, preface.
        const int headEnd = docs.summary.indexOf("<BODY>");
        // The "&" in the customer's name is escaped, memo 1's CR LF becomes "<BR>", the phone gets
        // a "Tel :" line and the fax of spaces none.
        QCOMPARE(docs.summary.mid(headEnd + 1, 13),
                 QStringList({"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">", "<TR>",
                              "<TD><b>ALİ &amp; CO</b><br>Cadde 1<BR>Kat 2<br>", "Tel : 0212<br>",
                              "</TD>", "<TD class=\"TDR\"><b>04.03.2026<br>T-1<br></td>", "</TR>",
                              "</TABLE>",
                              "<P><font size=\"+1\"><b>50 m² / 75 m³ yüzme havuzu</b></font></p>",
                              "<br>", "<p>Önsöz</p>",
                              "<p align=\"center\"><font size=\"+2\"><b>TEKLİF "
                              "İCMALİ</b></font></p><br>",
                              "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"}));
        // Closing text, disclaimer and the end of every document.
        QCOMPARE(
            docs.summary.mid(docs.summary.size() - 5),
            QStringList({"<p>Son söz</p>",
                         "<br><br><hr><TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">",
                         "<tr><td class=\"TDC\">" + disclaimerText("ORVAK") + "</td></tr></TABLE>",
                         "</BODY>", "</HTML>"}));
        // Building the report also records the headings in the calculation; TOPLAMLAR is stored
        // with a "#1" prefix.
        QCOMPARE(c.headings().size(), 4);
        QCOMPARE(c.headings().at(3).text, QString("#1TOPLAMLAR"));
    }

    // Totals in each currency and discount mode: the summary's totals row and
    // the message for a discount that swallows the subtotal, told once.
    void totals_data()
    {
        QTest::addColumn<int>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("discount");
        QTest::addColumn<int>("discountKind");
        QTest::addColumn<int>("application");
        QTest::addColumn<bool>("noVat");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("refused");
        const QString e = "&nbsp;€";
        // The lines: 100 at 18% with a 10% line discount and 2 × 50 at 8%, so subtotal 200 and VAT
        // 18 + 8 = 26. Ten percent on the total scales both to 180 and 23,40; an amount of 50
        // leaves 150 with VAT 26 × 150/200 = 19,50; line discounts take 10 from the first line
        // only, VAT 16,20 + 8 = 24,20.
        QTest::newRow("euro") << 0 << 0.0 << 0.0 << 0 << 0 << false << ""
                              << totalsRow("200,00" + e, {}, "200,00" + e, "26,00" + e,
                                           "226,00" + e)
                              << false;
        QTest::newRow("ten percent on the total")
            << 0 << 0.0 << 10.0 << 0 << 0 << false << " (% 10,00)"
            << totalsRow("200,00" + e, "20,00" + e, "180,00" + e, "23,40" + e, "203,40" + e)
            << false;
        QTest::newRow("amount on the total")
            << 0 << 0.0 << 50.0 << 1 << 0 << false << ""
            << totalsRow("200,00" + e, "50,00" + e, "150,00" + e, "19,50" + e, "169,50" + e)
            << false;
        QTest::newRow("discounts of the lines")
            << 0 << 0.0 << 10.0 << 0 << 1 << false << ""
            << totalsRow("200,00" + e, "10,00" + e, "190,00" + e, "24,20" + e, "214,20" + e)
            << false;
        // Dollars use the ceUDoran rate: 200 × 1,3 = 260. The local currency uses ceTLKUR: 200 ×
        // 30,5 = 6.100 and VAT 26 × 30,5 = 793, printed without decimals.
        QTest::newRow("dollars") << 1 << 1.3 << 0.0 << 0 << 0 << false << ""
                                 << totalsRow("260,00&nbsp;$", {}, "260,00&nbsp;$", "33,80&nbsp;$",
                                              "293,80&nbsp;$")
                                 << false;
        QTest::newRow("local currency, no decimals")
            << 2 << 30.5 << 0.0 << 0 << 0 << false << ""
            << totalsRow("6.100&nbsp;TL", {}, "6.100&nbsp;TL", "793&nbsp;TL", "6.893&nbsp;TL")
            << false;
        // With a dollar rate of zero there is nothing to total, and no totals block is expected at
        // all.
        QTest::newRow("zero rate")
            << 1 << 0.0 << 0.0 << 0 << 0 << false << "" << QString() << false;
        QTest::newRow("no VAT") << 0 << 0.0 << 0.0 << 0 << 0 << true << ""
                                << totalsRow("200,00" + e, {}, "200,00" + e, {}, "200,00" + e)
                                << false;
        // A discount equal to the subtotal is refused with one message and the totals come out as
        // if there were none.
        QTest::newRow("discount equal to the subtotal")
            << 0 << 0.0 << 200.0 << 1 << 0 << false << ""
            << totalsRow("200,00" + e, {}, "200,00" + e, "26,00" + e, "226,00" + e) << true;
    }
    void totals()
    {
        QFETCH(int, currency);
        QFETCH(double, rate);
        QFETCH(double, discount);
        QFETCH(int, discountKind);
        QFETCH(int, application);
        QFETCH(bool, noVat);
        QFETCH(QString, note);
        QFETCH(QString, row);
        QFETCH(bool, refused);
        CalculationState c = newState();
        put(c, 73, "V1", "0501", 100, 1, 18);
        put(c, 74, "V2", "0501", 50, 2, 8);
        auto record = c.equipment().at(73);
        record.discount = 10;
        c.setSlot(73, record);
        c.setList("cbPARA", currency);
        // Only dollars read ceUDoran; the other currencies get the rate in ceTLKUR.
        c.setBox(currency == 1 ? "ceUDoran" : "ceTLKUR", rate);
        c.setBox("ceind", discount);
        c.setList("cbind", discountKind);
        c.setList("cbindtur", application);
        c.setList("cbKDV", noVat ? 1 : 0);

        FakeDialogs d;
        const ReportDocuments docs = buildReport(c, envFor(nullptr), true);
        const QStringList summary = tableFrom(docs.summary, "<TABLE BORDER=\"1\"");
        if (row.isEmpty()) { // nothing to total: no totals block at all
            QVERIFY(!summary.join("").contains("GENEL TOPLAM"));
            QVERIFY(!docs.detail.join("").contains("GENEL TOPLAM"));
            return;
        }
        // The header line sits two above the closing table line, the totals row right above it.
        QCOMPARE(summary.at(summary.size() - 3), kTotalsHeader.arg(note));
        QCOMPARE(summary.at(summary.size() - 2), row);
        // The detail's totals carry a KDV row only when VAT applies.
        QCOMPARE(docs.detail.join("\n").contains("<b>KDV</b>"), !noVat);
        const QStringList messages = d.allTexts();
        QCOMPARE(messages, refused ? QStringList{"İndirim tutarı Genel Toplamdan daha büyük veya "
                                                 "eşit olamaz."}
                                   : QStringList{});
    }

    // The alternatives list follows the chain of the "together with" choices.
    void alternatives_data()
    {
        // Option k's system sits in slot 21 + k, option 1's in slot 22, and cbDSBk names the
        // option that k goes together with. Each string starts with the option's own number and
        // follows the chain, so 3 with 2 and 2 with 1 gives "312"; an option without a system
        // gives "" and option 1 always "1".
        QTest::addColumn<QList<int>>("chosen"); // options 2..5 whose system is chosen
        QTest::addColumn<QList<int>>("combos"); // cbDSB2..cbDSB5
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("only the first")
            << QList<int>{} << QList<int>{0, 0, 0, 0} << QStringList{"1", "", "", "", ""};
        QTest::newRow("second on its own")
            << QList<int>{2} << QList<int>{0, 0, 0, 0} << QStringList{"1", "2", "", "", ""};
        QTest::newRow("second with the first")
            << QList<int>{2} << QList<int>{1, 0, 0, 0} << QStringList{"1", "21", "", "", ""};
        QTest::newRow("chain through the second")
            << QList<int>{2, 3} << QList<int>{1, 2, 0, 0} << QStringList{"1", "21", "312", "", ""};
        // Option 4 with option 3 gives "43" even though option 3 itself has no system and stays
        // "".
        QTest::newRow("named option missing")
            << QList<int>{4} << QList<int>{0, 0, 3, 0} << QStringList{"1", "", "", "43", ""};
    }
    void alternatives()
    {
        QFETCH(QList<int>, chosen);
        QFETCH(QList<int>, combos);
        QFETCH(QStringList, expected);
        CalculationState c = newState();
        put(c, 22, "D1", "0301", 100);
        for (int k : chosen)
            put(c, 21 + k, "D2", "0301", 100);
        for (int k = 2; k <= 5; ++k)
            c.setList("cbDSB" + QString::number(k), combos.at(k - 2));
        // One string per option, five in all.
        const std::array<QString, 5> alt = disinfectionAlternatives(c);
        QCOMPARE(QStringList(alt.begin(), alt.end()), expected);
    }

    // Option 2 together with option 1: alternative 2 lists option 2 and then
    // option 1 again; each alternative has its own totals and neither joins
    // the common total.
    void twoAlternatives()
    {
        CatalogueFixture f;
        QVERIFY(f.isValid());
        fillCatalogue(f);
        CalculationState c = newState();
        // Slot 22 is option 1's system, 23 option 2's, 27 a dosing pump and 73 a valve.
        // Alternative 1 totals 100 + 10 + 50 = 160 and alternative 2 300 + 100 + 10 + 50 = 460,
        // both at 18% VAT, so the pump counts with option 1 wherever that option is repeated.
        put(c, 22, "D1", "0301", 100);
        put(c, 23, "D2", "0301", 300);
        put(c, 27, "H1", "0302", 10);
        put(c, 73, "V1", "0501", 50);
        c.setList("cbDSB2", 1);
        // The option's text "Tuz [X]" prints with angle brackets, and alternative 2's name adds "
        // + Seçenek-1".
        c.setText("edDS2", "Tuz [X]");
        FakeDialogs d;
        const ReportDocuments docs = buildReport(c, envFor(&f.source()), true);
        const QString e = "&nbsp;€";
        const QStringList summary = tableFrom(docs.summary, "<TABLE BORDER=\"1\"");
        const QStringList expectedSummary{
            "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">",
            "<TR><TH colspan=4><b>TANIM<b></TH><TH class=\"THR\"><b>TUTAR</b></TH></TR>",
            "<TR>",
            "<TD colspan=\"5\">DEZENFEKSİYON SİSTEMLERİ</TD>",
            "</TR>",
            "<TR>",
            "<TD colspan=4>&nbsp;&nbsp;&nbsp;&nbsp;Seçenek-1</TD>",
            "<td class=\"TDR\">110,00" + e + "</td>",
            "</TR>",
            "<TR>",
            "<TD colspan=4>&nbsp;&nbsp;&nbsp;&nbsp;Tuz <X> + Seçenek-1</TD>",
            "<td class=\"TDR\">410,00" + e + "</td>",
            "</TR>",
            "<TR>",
            "<TD colspan=4>VANALAR</TD>",
            "<td class=\"TDR\">50,00" + e + "</td>",
            "</TR>",
            "<tr bgcolor=\"#E0E0E0\"><TD colspan=5><b>ALTERNATİFLER İÇİN TOPLAMLAR</b></td></tr>",
            kTotalsHeader.arg(QString()),
            "<tr bgcolor=#F0F0F0><td colspan=5><b>Seçenek-1 : Seçenek-1</b></td></tr>",
            totalsRow("160,00" + e, {}, "160,00" + e, "28,80" + e, "188,80" + e),
            "<tr bgcolor=#F0F0F0><td colspan=5><b>Seçenek-2 : Tuz <X> + Seçenek-1</b></td></tr>",
            totalsRow("460,00" + e, {}, "460,00" + e, "82,80" + e, "542,80" + e),
            "</TABLE>",
        };
        // There is no common totals row: under one shared header each alternative gets its name
        // row and its own totals row.
        QCOMPARE(summary, expectedSummary);
        // Alternative 2 repeats option 1's system and its pH pump.
        const QString detail = docs.detail.join("\n");
        QCOMPARE(detail.count("SİSTEM E"), 2);
        QCOMPARE(detail.count("DOZAJ POMPASI G"), 2);
        QVERIFY(detail.contains("<TD class=\"TDL\"><b>pH Dozaj Pompası</b></TD>"));
        QVERIFY(detail.contains("<TR bgcolor=\"#8888EE\">\n<TD class=\"TDL\" colspan=6><font "
                                "color=#000000><b>Tuz <X> + Seçenek-1</b></font></TD>"));
        // The card lists both alternatives.
        QVERIFY(docs.card.contains("<tr><td>Seçenek-2</td><td colspan=\"3\">Tuz <X> + "
                                   "Seçenek-1</td></tr>"));

        // A discount on the total larger than every alternative's subtotal is
        // told once per build and counted as zero.
        c.setBox("ceind", 1000);
        c.setList("cbind", 1);
        d.log.clear();
        const ReportDocuments refused = buildReport(c, envFor(&f.source()), true);
        QCOMPARE(d.allTexts(),
                 QStringList{"İndirim tutarı Genel Toplamdan daha büyük veya eşit olamaz."});
        QVERIFY(refused.summary.contains(
            totalsRow("460,00" + e, {}, "460,00" + e, "82,80" + e, "542,80" + e)));
    }

    // Print mode has no links, icons or markers; page breaks become
    // "page-break-before" rows; a heading's break survives rebuilds and goes
    // with the heading once it is no longer shown.
    void printModeAndPageBreaks()
    {
        CalculationState c = newState();
        // A zero price: on paper the cell shows 0,00 instead of SOR.
        put(c, 0, "P1", "0101", 0);
        put(c, 73, "V1", "0501", 10);
        put(c, 74, "V2", "0501", 10);
        auto record = c.equipment().at(74);
        // A break on the second valve and one on heading 1, the valves section, give two break
        // rows in print.
        record.pageBreak = 1;
        c.setSlot(74, record);
        FakeDialogs d;
        // A first build fills the headings list that setHeadingPageBreak indexes: pumps 0, valves
        // 1, TOPLAMLAR 2.
        buildReport(c, envFor(nullptr), false);
        QCOMPARE(c.headings().size(), 3);
        c.setHeadingPageBreak(1, true); // section of group "05"
        const QString breakRow = "<tr style=\"page-break-before:always\"></tr>";
        const ReportDocuments print = buildReport(c, envFor(nullptr), true);
        const QString all = print.detail.join("\n");
        QVERIFY(!all.contains("<a "));
        QVERIFY(!all.contains("#ff0000"));
        QCOMPARE(all.count(breakRow), 2);
        QVERIFY(all.contains("<td class=\"TDR\">0,00</td>")); // no "SOR" on paper
        // No catalogue is given, so the valves heading prints with empty text right after its
        // break row.
        QVERIFY(all.contains(breakRow + "\n<TR bgcolor=\"#E0E0E0\">\n<TD class=\"TDL\" "
                                        "colspan=6><font color=blue><b></b></font></TD>"));

        const ReportDocuments screen = buildReport(c, envFor(nullptr), false);
        const QString marker =
            "<tr border=\"0\" height=\"1px\" bgcolor=\"#ff0000\"><td colspan=6></td></tr>";
        // On screen each break shows as a red marker row instead, and the heading with a break
        // uses the "sayfa1" icon.
        QCOMPARE(screen.detail.join("\n").count(marker), 2);
        QVERIFY(screen.detail.join("\n").contains(
            "<a name=\"P1\" href=\"P1\"><img src=\"/d/sayfa1.gif\""));

        // The pump goes: its section heading leaves the list, the others move up
        // and their links follow.
        EquipmentSlot pump = c.equipment().at(0);
        // Clearing the product empties the pump section, so its heading goes: the valves heading
        // becomes 0 and keeps its break, and no heading 2 is left.
        pump.clearProduct();
        c.setSlot(0, pump);
        const ReportDocuments after = buildReport(c, envFor(nullptr), false);
        QCOMPARE(c.headings().size(), 2);
        QVERIFY(c.headings().at(0).pageBreak);
        QVERIFY(after.detail.join("\n").contains(
            "<a name=\"P0\" href=\"P0\"><img src=\"/d/sayfa1.gif\""));
        QVERIFY(!after.detail.join("\n").contains("href=\"P2\""));
    }

    // Mechanical lines one by one or as one line ("Tek Kalem Yaz").
    void mechanicalLines_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<QStringList>("rows");
        const QString e = "&nbsp;€";
        QTest::newRow("each line")
            << false
            << QStringList{
                   "<TR>",
                   "<TD class=\"TDL\" colspan=2><b>Kazı</b></TD>",
                   "<td class=\"TDR\">2</td>",
                   "<td class=\"TDL\">Adet</td>",
                   "<td class=\"TDR\"><a name=\"M1\" href=\"M1\">10,50</a></td>",
                   "<td class=\"TDR\">21,00" + e + "</td>",
                   "</TR>",
                   "<TR>",
                   "<TD class=\"TDL\" colspan=2><b>Montaj &amp; test</b></TD>",
                   "<td class=\"TDR\">1</td>",
                   "<td class=\"TDL\">m</td>",
                   "<td class=\"TDR\"><a name=\"M2\" href=\"M2\">4,00</a></td>",
                   "<td class=\"TDR\">4,00" + e + "</td>",
                   "</TR>",
                   "<TR bgcolor=\"#EFEFEF\">",
               };
        QTest::newRow("one line")
            << true
            << QStringList{"<TR>",
                           "<TD class=\"TDL\" colspan=2>Kazı<br><BR>Montaj "
                           "&amp; test</TD>",
                           "<td>&nbsp;</td>",
                           "<td>&nbsp;</td>",
                           "<td>&nbsp;</td>",
                           "<td class=\"TDR\">25,00" + e + "</td>",
                           "</TR>",
                           "<TR bgcolor=\"#E0E0E0\"><td colspan=6><a "
                           "name=\"P1\" href=\"P1\"><img src=\"/d/sayfa0.gif\" "
                           "Border=\"0\" alt=\"\"></a>&nbsp;<b><font "
                           "color=\"blue\" size=\"+1\">TOPLAMLAR</font></b></td></tr>"};
    }
    void mechanicalLines()
    {
        QFETCH(bool, single);
        QFETCH(QStringList, rows);
        // The mechanical lines come from this MemoryTable, handed to the report through
        // env.mechanical.
        MemoryTable table("TBMEKANIK", lineItemFields(), lineItemDefaults());
        // The first row sets no BIRIM yet is expected as "Adet"; the "&" of the second is escaped
        // in the output.
        table.appendRow({{"TANIM", "Kazı"}, {"MIKTAR", 2}, {"FIYAT", 10.5}, {"KDV", 18}});
        table.appendRow(
            {{"TANIM", "Montaj & test"}, {"MIKTAR", 1}, {"BIRIM", "m"}, {"FIYAT", 4}, {"KDV", 8}});
        CalculationState c = newState();
        // cbMekanikTek set to 1 prints all mechanical lines as one row.
        c.setList("cbMekanikTek", single ? 1 : 0);
        ReportEnvironment env = envFor(nullptr);
        env.mechanical = &table;
        FakeDialogs d;
        const ReportDocuments docs = buildReport(c, env, false);
        // The mechanical heading keeps its leading spaces and is heading 0 here because no
        // equipment is set; a result above 0 also shows the section exists.
        const int at = docs.detail.indexOf(headingCell(0, "   MEKANİK DONANIM"));
        QVERIFY(at > 0);
        // The rows start two lines after the heading cell, past its closing "</TR>". In the
        // one-row form no subtotal row follows and the TOPLAMLAR heading, index 1, comes straight
        // after.
        QCOMPARE(docs.detail.mid(at + 2, rows.size()), rows);
        // VAT line by line whichever way the lines are printed: 21 x 18% + 4 x 8%.
        QVERIFY(docs.summary.contains(
            totalsRow("25,00&nbsp;€", {}, "25,00&nbsp;€", "4,10&nbsp;€", "29,10&nbsp;€")));
    }

    // One alternative names the section's summary row; other disinfection
    // items follow in a section of their own, the flocculation pump with its
    // label.
    void singleAlternativeAndOtherItems()
    {
        CatalogueFixture f;
        QVERIFY(f.isValid());
        fillCatalogue(f);
        CalculationState c = newState();
        // Slot 22 is disinfection option 1; slot 100 holds a dosing-pump product that lands in the
        // "DİĞER" section under the flocculation pump label.
        put(c, 22, "D1", "0301", 100);
        put(c, 100, "H1", "0302", 20);
        put(c, 74, "GONE", "0501", 7); // no longer in the catalogue: priced, no text
        // With one alternative, the section's summary row takes edDS1's text in brackets.
        c.setText("edDS1", "Klor");
        FakeDialogs d;
        const ReportDocuments docs = buildReport(c, envFor(&f.source()), true);
        const QStringList summary = tableFrom(docs.summary, "<TABLE BORDER=\"1\"");
        QCOMPARE(summary.mid(2, 8),
                 QStringList({"<TR>", "<TD colspan=4>DEZENFEKSİYON SİSTEMİ (Klor)</TD>",
                              "<td class=\"TDR\">100,00&nbsp;€</td>", "</TR>", "<TR>",
                              "<TD colspan=4>DEZENFEKSİYON SİSTEMİ (DİĞER)</TD>",
                              "<td class=\"TDR\">20,00&nbsp;€</td>", "</TR>"}));
        QVERIFY(docs.detail.contains("<TD class=\"TDL\"><b>Flokulasyon Pompası</b></TD>"));
        QVERIFY(docs.detail.contains("<TD class=\"TDL\">SİSTEM E</TD>"));
        // The missing product's row shows only the slot's label after an empty name.
        QVERIFY(docs.detail.contains("<TD class=\"TDL\"><br>Havuz Dip Emiş Vanası</TD>"));
        // 100 + 20 + 7 = 127 at 18% gives VAT 22,86.
        QVERIFY(summary.contains(
            totalsRow("127,00&nbsp;€", {}, "127,00&nbsp;€", "22,86&nbsp;€", "149,86&nbsp;€")));
        QVERIFY(docs.card.contains("<tr><td>Seçenek-1</td><td colspan=\"3\">Klor</td></tr>"));
    }

    // "Resim": a product's picture under its row, each picture once per
    // document; the letterhead logo heads every document on screen only.
    void picturesAndLogo()
    {
        CatalogueFixture f;
        QVERIFY(f.isValid());
        f.group(0, "05", "VANALAR");
        // Both products point at one picture file, so only the first row, VANA C, is expected to
        // show it.
        f.product("V1", "VANA C", {{"RESIM", "v.jpg"}});
        f.product("V2", "VANA D", {{"RESIM", "v.jpg"}});
        QVERIFY(f.writeFile("DATARSM/v.jpg", "x"));
        QVERIFY(f.writeFile("logo.bmp", "BM"));
        CalculationState c = newState();
        put(c, 73, "V1", "05", 10);
        put(c, 74, "V2", "05", 10);
        ReportEnvironment env = envFor(&f.source());
        env.dataFolder = f.dataFolder();
        // letterheadMode 0 with a logo file puts the logo first after <BODY>, in the screen build
        // only.
        env.letterheadMode = 0;
        env.logoFile = f.root() + "logo.bmp";
        FakeDialogs d;
        // A print build with the fourth argument turning pictures on.
        const ReportDocuments docs = buildReport(c, env, true, true);
        const QString picture = catalogue::imagePath(f.dataFolder(), "v.jpg");
        QVERIFY(
            docs.detail.contains("<TD class=\"TDL\">VANA C<br>Havuz Ana Gidiş Vanası<br><br><img "
                                 "src=\"" +
                                 picture + "\" border=\"0\" alt=\"\" ></TD>"));
        QVERIFY(docs.detail.contains("<TD class=\"TDL\">VANA D<br>Havuz Dip Emiş Vanası</TD>"));
        const QString logo = "<img src=\"" + env.logoFile + "\" border=\"0\" alt=\"\"><br><br>";
        QVERIFY(!docs.summary.contains(logo));
        const ReportDocuments screen = buildReport(c, env, false, false);
        // On screen all five documents open with the logo.
        for (const QStringList *doc :
             {&screen.summary, &screen.detail, &screen.texts, &screen.card, &screen.pipes})
            QCOMPARE(doc->at(doc->indexOf("<BODY>") + 1), logo);
        // This screen build turns pictures off, so the picture appears nowhere.
        QVERIFY(!screen.detail.join("").contains(picture));
    }

    // Money of whole offers, to the cent: an equipment price with more decimals
    // than the currency, a line discounted by an amount, a pipe run and the
    // drains priced in euros; every price cell with its note, every amount
    // and the totals, in each currency and discount mode.
    void moneyCases_data()
    {
        QTest::addColumn<int>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("localDecimals");
        QTest::addColumn<double>("discount"); // on the total
        QTest::addColumn<int>("discountKind");
        QTest::addColumn<int>("application");
        QTest::addColumn<bool>("noVat");
        QTest::addColumn<double>("lineDiscount"); // of the second line, an amount
        // Price (with its note) and amount of N73, N74, B1 and D, in turn.
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("refused");

        // money adds the currency symbol to amounts; price cells, marked by the "|" that ends
        // them, are left as written.
        const auto money = [](const QString &symbol) {
            return [symbol](const QStringList &v) {
                QStringList out;
                for (const QString &x : v)
                    out << (x.contains(u'|') ? x : x + "&nbsp;" + symbol);
                return out;
            };
        };
        const auto euro = money("€");
        // In euros the amount comes from the unrounded price: 10.126 × 3 = 30.378 prints 30,38.
        // The pipe run is 3.45 × 12.5 = 43.125, 43,13, the drains 2 × 7.5 = 15, so the subtotal is
        // 30.38 + 100 + 43.13 + 15 = 188,51.
        const QStringList plain{"10,13|", "30,38", "50,00|", "100,00", "3,45|", "43,13",
                                "7,50|",  "15,00"};
        QTest::newRow("euro") << 0 << 0.0 << 2 << 0.0 << 0 << 0 << false << 20.0 << euro(plain)
                              << ""
                              << totalsRow("188,51&nbsp;€", {}, "188,51&nbsp;€", "23,93&nbsp;€",
                                           "212,44&nbsp;€")
                              << false;
        // Converted prices are rounded before multiplying: the pipe's 3.45 × 1.1 = 3.795 becomes
        // 3,80, and 3.80 × 12.5 = 47,50.
        QTest::newRow("dollars, pipes and drains converted")
            << 1 << 1.1 << 2 << 0.0 << 0 << 0 << false << 20.0
            << money("$")({"11,14|", "33,42", "55,00|", "110,00", "3,80|", "47,50", "8,25|",
                           "16,50"})
            << ""
            << totalsRow("207,42&nbsp;$", {}, "207,42&nbsp;$", "26,34&nbsp;$", "233,76&nbsp;$")
            << false;
        // Without decimals 10.126 × 35.5 = 359.47 rounds to 359, and 359 × 3 = 1.077; with two
        // decimals the next row gets 359,47 × 3 = 1.078,41.
        QTest::newRow("local currency without decimals")
            << 2 << 35.5 << 0 << 0.0 << 0 << 0 << false << 20.0
            << money("TL")({"359|", "1.077", "1.775|", "3.550", "122|", "1.525", "266|", "532"})
            << ""
            << totalsRow("6.684&nbsp;TL", {}, "6.684&nbsp;TL", "849&nbsp;TL", "7.533&nbsp;TL")
            << false;
        QTest::newRow("local currency with two decimals")
            << 2 << 35.5 << 2 << 0.0 << 0 << 0 << false << 20.0
            << money("TL")({"359,47|", "1.078,41", "1.775,00|", "3.550,00", "122,48|",
                            "1.531,00", "266,25|", "532,50"})
            << ""
            << totalsRow("6.691,91&nbsp;TL", {}, "6.691,91&nbsp;TL", "849,54&nbsp;TL",
                         "7.541,45&nbsp;TL")
            << false;
        // A total discount adds each unit price after the discount in brackets: 10.126 × 0.9 =
        // 9,11, 50 gives 45,00, 3.45 gives 3,11 and 7.5 gives 6,75; the discount is 18,85 of
        // 188,51.
        QTest::newRow("ten percent on the total")
            << 0 << 0.0 << 2 << 10.0 << 0 << 0 << false << 20.0
            << euro({"10,13<br>(9,11)|", "30,38", "50,00<br>(45,00)|", "100,00",
                     "3,45<br>(3,11)|", "43,13", "7,50<br>(6,75)|", "15,00"})
            << " (% 10,00)"
            << totalsRow("188,51&nbsp;€", "18,85&nbsp;€", "169,66&nbsp;€", "21,54&nbsp;€",
                         "191,20&nbsp;€")
            << false;
        QTest::newRow("ten percent on a dollar total")
            << 1 << 1.1 << 2 << 10.0 << 0 << 0 << false << 20.0
            << money("$")({"11,14<br>(10,03)|", "33,42", "55,00<br>(49,50)|", "110,00",
                           "3,80<br>(3,42)|", "47,50", "8,25<br>(7,43)|", "16,50"})
            << " (% 10,00)"
            << totalsRow("207,42&nbsp;$", "20,74&nbsp;$", "186,68&nbsp;$", "23,70&nbsp;$",
                         "210,38&nbsp;$")
            << false;
        QTest::newRow("an amount on the total")
            << 0 << 0.0 << 2 << 50.0 << 1 << 0 << false << 20.0 << euro(plain) << ""
            << totalsRow("188,51&nbsp;€", "50,00&nbsp;€", "138,51&nbsp;€", "17,58&nbsp;€",
                         "156,09&nbsp;€")
            << false;
        // Line discounts: 10% of 30.378 is 3.04, and the second line's amount of 20 over two units
        // shows 40,00 a unit; 3.04 + 20 = 23,04.
        QTest::newRow("discounts of the lines")
            << 0 << 0.0 << 2 << 0.0 << 0 << 1 << false << 20.0
            << euro({"10,13<br>(9,11)|", "30,38", "50,00<br>(40,00)|", "100,00", "3,45|",
                     "43,13", "7,50|", "15,00"})
            << ""
            << totalsRow("188,51&nbsp;€", "23,04&nbsp;€", "165,47&nbsp;€", "21,78&nbsp;€",
                         "187,25&nbsp;€")
            << false;
        // 150 exceeds the second line's 100, so only 100 is taken and its unit price shows 0,00:
        // discount 103,04, total 85,47.
        QTest::newRow("a line's amount discount above the line takes the line only")
            << 0 << 0.0 << 2 << 0.0 << 0 << 1 << false << 150.0
            << euro({"10,13<br>(9,11)|", "30,38", "50,00<br>(0,00)|", "100,00", "3,45|", "43,13",
                     "7,50|", "15,00"})
            << ""
            << totalsRow("188,51&nbsp;€", "103,04&nbsp;€", "85,47&nbsp;€", "15,38&nbsp;€",
                         "100,85&nbsp;€")
            << false;
        QTest::newRow("no VAT") << 0 << 0.0 << 2 << 0.0 << 0 << 0 << true << 20.0 << euro(plain)
                                << ""
                                << totalsRow("188,51&nbsp;€", {}, "188,51&nbsp;€", {},
                                             "188,51&nbsp;€")
                                << false;
        // A hundred percent on the total is refused like an equal amount, and the header gets no
        // note.
        QTest::newRow("a refused discount leaves no note")
            << 0 << 0.0 << 2 << 100.0 << 0 << 0 << false << 20.0 << euro(plain) << ""
            << totalsRow("188,51&nbsp;€", {}, "188,51&nbsp;€", "23,93&nbsp;€", "212,44&nbsp;€")
            << true;
    }
    void moneyCases()
    {
        QFETCH(int, currency);
        QFETCH(double, rate);
        QFETCH(int, localDecimals);
        QFETCH(double, discount);
        QFETCH(int, discountKind);
        QFETCH(int, application);
        QFETCH(bool, noVat);
        QFETCH(double, lineDiscount);
        QFETCH(QStringList, cells);
        QFETCH(QString, note);
        QFETCH(QString, row);
        QFETCH(bool, refused);

        CalculationState c = newState();
        // The three report lines of newState are given again alongside TL_ONDALIK, which carries
        // localDecimals.
        c.setSelectionLines({"RAPOR_FILTRE=02", "RAPOR_POMPA=01", "RAPOR_DEZSIS=03",
                             "TL_ONDALIK=" + QString::number(localDecimals)});
        // Price with three decimals, quantity 3, 18% VAT; the 10% line discount set below shows in
        // the cells only when discounts apply per line or on the total.
        put(c, 73, "V1", "0501", 10.126, 3, 18);
        put(c, 74, "V2", "0501", 50, 2, 8);
        EquipmentSlot a = c.equipment().at(73);
        a.discount = 10;
        c.setSlot(73, a);
        EquipmentSlot b = c.equipment().at(74);
        b.discount = lineDiscount;
        // discountKind 1 makes the second line's discount an amount rather than a percent.
        b.discountKind = 1;
        c.setSlot(74, b);
        // The first pipe row's boxes: diameter 63, one line, length 12.5 and price 3.45; its price
        // cell has the anchor B1.
        const pool::PipeRowBoxes &run = pool::pipeRows().at(0);
        c.setBox(run.diameter, 63);
        c.setBox(run.lines, 1);
        c.setBox(run.length, 12.5);
        c.setBox(run.price, 3.45);
        // Two drains at 7.5, whose price cell has the anchor D.
        c.setBox("ceTAMiktar", 2);
        c.setBox("ceTAFiyat", 7.5);
        c.showSection(10);
        c.setList("cbPARA", currency);
        c.setBox(currency == 1 ? "ceUDoran" : "ceTLKUR", rate);
        c.setBox("ceind", discount);
        c.setList("cbind", discountKind);
        c.setList("cbindtur", application);
        c.setList("cbKDV", noVat ? 1 : 0);

        FakeDialogs d;
        const ReportDocuments docs = buildReport(c, envFor(nullptr), false);
        QStringList shown;
        for (const QString target : {"N73", "N74", "B1", "D"}) {
            const QString start = "<td class=\"TDR\"><a name=\"" + target + "\" href=\"" +
                                  target + "\">";
            // Finds the first line that opens the target's price cell; a missing anchor fails with
            // the target's name.
            const auto at = std::find_if(docs.detail.cbegin(), docs.detail.cend(),
                                         [&](const QString &l) { return l.startsWith(start); });
            QVERIFY2(at != docs.detail.cend(), qPrintable(target));
            // chopped(9) drops "</a></td>" from the price cell, so any note stays with the price
            // before the "|".
            shown << at->mid(start.size()).chopped(9) + "|"
                  << at[1].mid(16).chopped(5); // <td class="TDR">...</td>
        }
        QCOMPARE(shown, cells);
        // The pipe run keeps the decimals of its length.
        QVERIFY(docs.detail.contains("<td class=\"TDR\">12,5</td>"));
        const QStringList summary = tableFrom(docs.summary, "<TABLE BORDER=\"1\"");
        QCOMPARE(summary.at(summary.size() - 3), kTotalsHeader.arg(note));
        QCOMPARE(summary.at(summary.size() - 2), row);
        // The detail shows an "İndirim" line exactly when the summary's discount cell is filled.
        QCOMPARE(docs.detail.join("").contains("<b>İndirim"), !row.contains("<td>&nbsp;</td>"));
        QCOMPARE(d.allTexts(), refused ? QStringList{"İndirim tutarı Genel Toplamdan daha büyük "
                                                     "veya eşit olamaz."}
                                       : QStringList{});
    }

    // Every row of the detail has as many cells as the table has columns, the
    // disinfection system's row too, with and without a picture.
    void rowsHaveTheTablesCells()
    {
        CatalogueFixture f;
        QVERIFY(f.isValid());
        fillCatalogue(f);
        CalculationState c = newState();
        put(c, 22, "D1", "0301", 100);
        put(c, 27, "H1", "0302", 20);
        put(c, 73, "V1", "0501", 100);
        ReportEnvironment env = envFor(&f.source());
        FakeDialogs d;
        for (bool pictures : {false, true}) {
            // Both builds are print builds, once without and once with pictures.
            const ReportDocuments docs = buildReport(c, env, true, pictures);
            const QString table = docs.detail.join("\n");
            // The check starts at the gray header row with its TH cells.
            const qsizetype begin = table.indexOf("<TR bgcolor=\"#E0E0E0\">\n<TH");
            QVERIFY(begin > 0);
            const QStringList rows = table.mid(begin).split("</TR>", Qt::SkipEmptyParts);
            int checked = 0;
            for (const QString &r : rows) {
                // Cells of this row only: a picture brings a table of its own.
                QString own = r;
                // A picture's own table is cut out so its cells are not counted with the row's.
                own.remove(QRegularExpression("<TABLE BORDER=\"0\" CELLPADDING=\"5\">.*</TABLE>"));
                const int cells = int(own.count(QRegularExpression("<t[dh][ >]",
                                                                   QRegularExpression::CaseInsensitiveOption)));
                // Pieces with no cells, and rows with colspan cells that span the width in fewer
                // cells, are skipped.
                if (cells == 0 || own.contains("colspan"))
                    continue;
                QCOMPARE(cells, 6);
                ++checked;
            }
            QVERIFY(checked >= 4); // the head, the system, its dosing pump and the valve
        }
    }

private:
    // Customer and memos for the detail case: the fax of spaces is expected to print nothing, memo
    // 1 gives the address lines, memo 3 the preface and memo 4 the closing text.
    static void texts(CalculationState &c)
    {
        auto customer = c.customer();
        customer.name = "ALİ & CO";
        customer.phone = "0212";
        customer.fax = "  ";
        c.setCustomer(customer);
        setOfferText(c, 1, "Cadde 1\r\nKat 2");
        setOfferText(c, 3, "Önsöz");
        setOfferText(c, 4, "Son söz");
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "test_report.moc"
