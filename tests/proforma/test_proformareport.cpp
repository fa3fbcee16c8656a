// The proforma report: its lines on proformas of our own, the rows of each
// kind of entry, and the totals against an independent reckoning in every
// currency and discount setting.
#include "catalogue/cataloguefixture.h"
#include "support/fakedialogs.h"

#include "foundation/numfmt.h"
#include "proforma/proformareport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using proforma::ProformaDocument;
using proforma::ProformaReportOptions;

// Registers both types with Qt's meta-type system so they can be used as QTest data columns.
Q_DECLARE_METATYPE(EquipmentSlot)
Q_DECLARE_METATYPE(proforma::ProformaDocument)

namespace
{

// Builds the report environment. The data folder "/d/" shows up in the image links of screen rows.
// A null catalogue means no product is looked up, so the rows use the stored values of each entry.
// The English company name appears in the English disclaimer.
offers::ReportEnvironment envFor(catalogue::CatalogueSource *source)
{
    offers::ReportEnvironment env;
    env.dataFolder = u"/d/"_s;
    env.catalogue = source;
    env.companyName = u"ORVAK"_s;
    env.companyNameEnglish = u"ORVAK Pool Equipment Inc."_s;
    return env;
}

// P-100 has a package of 2, weight 10 and volume 0.5. With 3 pieces the report shows 10 / 2 × 3 =
// 15,000 and 0,750. F-1 has a package of 0, so its weight and volume cells stay empty.
void fillCatalogue(CatalogueFixture &f)
{
    f.product(u"P-100"_s, u"POMPA A"_s,
              {{"ETANIM", "PUMP A"}, {"BIRIM", "Adet"}, {"EBIRIM", "Pcs"}, {"PAKET", 2},
               {"AGIRLIK", 10.0}, {"HACIM", 0.5}});
    f.product(u"F-1"_s, u"FİLTRE"_s, {{"BIRIM", "Adet"}, {"PAKET", 0}, {"AGIRLIK", 30.0}});
}

// Builds an entry with VAT 18 and unit "Adet" unless another unit is given. Entries of the
// user-item kind are put in group "Z", and all others in "01".
EquipmentSlot entry(int kind, const QString &code, double quantity, double price,
                    const QString &description = {}, const QString &unit = u"Adet"_s)
{
    EquipmentSlot s;
    s.kind = quint8(kind);
    s.productCode = code;
    s.groupCode = kind == EquipmentSlot::kUserItem ? u"Z"_s : u"01"_s;
    s.quantity = quantity;
    s.unitPrice = price;
    s.vatRate = 18;
    s.description = description;
    s.unit = unit;
    return s;
}

// Builds an other line as a map with the keys the report reads. Its discount, weight, volume and
// discount type are all zero.
QVariantMap line(const QString &name, double quantity, double price, double vat = 18)
{
    return {{u"TANIM"_s, name}, {u"BIRIM"_s, u"Adet"_s}, {u"MIKTAR"_s, quantity},
            {u"FIYAT"_s, price}, {u"KDV"_s, vat}, {u"INDIRIM"_s, 0.0},
            {u"AGIRLIK"_s, 0.0}, {u"HACIM"_s, 0.0}, {u"INDTUR"_s, 0}};
}

// Holds the header values only. The empty report shows the name escaped as "ACAR &amp; OĞUL" and
// the date as 04.05.2026.
ProformaDocument customer()
{
    ProformaDocument d;
    d.date = QDate(2026, 5, 4);
    d.trackingCode = u"T-9"_s;
    d.customer = u"ACAR & OĞUL"_s;
    d.address = u"Kadıköy"_s;
    d.phone = u"0216"_s;
    return d;
}

// The three priced lines every totals case starts from: 2 x 100 (VAT 18),
// a user item 12.5 m x 8 (VAT 8) and an other line 3 x 10 (VAT 18).
ProformaDocument threeLines()
{
    ProformaDocument d = customer();
    d.items << entry(103, u"P-100"_s, 2, 100);
    EquipmentSlot user = entry(105, {}, 12.5, 8, u"Kazı"_s, u"m"_s);
    user.vatRate = 8;
    d.items << user;
    d.lines << line(u"Montaj"_s, 3, 10);
    return d;
}

// The lines between the row start "<TR>" at or after `from` and its "</TR>".
QStringList rowAt(const QStringList &lines, int from)
{
    const int start = int(lines.indexOf(u"<TR>"_s, from));
    const int end = int(lines.indexOf(u"</TR>"_s, start));
    return lines.mid(start, end - start + 1);
}

// Adds 3 to the grey header row's index to step over that row, its heading cells and its "</TR>",
// which lands on the first body row.
int afterHeader(const QStringList &lines)
{
    return int(lines.indexOf(u"<TR bgcolor=\"#E0E0E0\">"_s)) + 3;
}

} // namespace

class TestProformaReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets the decimal comma and the thousands dot, which every expected number text here relies
    // on, such as "100,00".
    void initTestCase() { num::setSeparators(u',', u'.'); }
    void emptyProforma();
    void entryRows_data();
    void entryRows();
    void totals_data();
    void totals();
    void otherLinesAsOneRow();
    void discountTooLarge();
    void englishTexts();
    void links_data();
    void links();
};

// A document with a header and no entries still gets the customer table and an item table holding
// only the heading row. The page margins are checked as well.
void TestProformaReport::emptyProforma()
{
    const ProformaDocument d = customer();
    ProformaReportOptions o;
    o.printMode = true;
    const proforma::ProformaReport r = proforma::buildProformaReport(d, o, envFor(nullptr));
    const QStringList tail = r.lines.mid(int(r.lines.indexOf(u"<BODY>"_s)));
    const QStringList expected{
        u"<BODY>"_s,
        u"<p></p>"_s,
        u"<p align=\"center\"><font size=\"+2\"><b>PROFORMA FATURA</b></font></p><br>"_s,
        u"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s,
        u"<TR>"_s,
        u"<TD width=\"50%\"><b>ACAR &amp; OĞUL</b><br>Kadıköy<br>Tel : 0216<br>"_s,
        u"</TD>"_s,
        u"<td class=\"TDR\"><b>04.05.2026<br><br>T-9</b></td>"_s,
        u"</TR>"_s,
        u"</TABLE>"_s,
        u"<br><br>"_s,
        u"<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s,
        u"<TR bgcolor=\"#E0E0E0\">"_s,
        u"<TH class=\"THL\">Kod</TH><TH class=\"THL\">Ürün</TH><TH class=\"THR\">Miktar</TH><TH class=\"THL\">Birim</TH><TH class=\"THR\">Fiyat</TH><TH class=\"THR\">Ağırlık</TH><TH class=\"THR\">Hacim</TH><TH class=\"THR\">Tutar</TH>"_s,
        u"</TR>"_s,
        u"</TABLE>"_s,
        u"</BODY>"_s,
        u"</HTML>"_s};
    QCOMPARE(tail, expected);
    QCOMPARE(r.lines.first(), u"<HTML>"_s);
    QCOMPARE(r.margins, (offers::PrintMargins{2.0, 1.5, 2.5, 4.5}));
}

void TestProformaReport::entryRows_data()
{
    QTest::addColumn<EquipmentSlot>("slot");
    QTest::addColumn<bool>("printMode");
    QTest::addColumn<QStringList>("row");

    // In screen mode the code links to "U"+code. The name is preceded by the page-break link "-1"
    // and the delete link "0" of entry 0. The price links to "N0". The amount is 3 × 100 = 300,00
    // €.
    QTest::newRow("catalogue product, unit weight by package, screen")
        << entry(103, u"P-100"_s, 3, 100) << false
        << QStringList{u"<TR>"_s,
                       u"<TD class=\"TDR\"><a href=\"UP-100\">P-100</a></td>"_s,
                       u"<TD class=\"TDL\"><a name=\"P-1\" href=\"-1\"><img src=\"/d/sayfa0.gif\" Border=\"0\" alt=\"\"></a>&nbsp;<a href=\"0\"><img src=\"/d/sil.gif\" Border=\"0\" alt=\"\"></a>&nbsp;POMPA A</TD>"_s,
                       u"<td class=\"TDR\">3</td>"_s,
                       u"<td class=\"TDL\">Adet</td>"_s,
                       u"<td class=\"TDR\"><a name=\"N0\" href=\"N0\">100,00</a></td>"_s,
                       u"<td class=\"TDR\">15,000</td>"_s,
                       u"<td class=\"TDR\">0,750</td>"_s,
                       u"<td class=\"TDR\">300,00&nbsp;€</td>"_s,
                       u"</TR>"_s};
    // With a description already set, the catalogue name is not used. In print mode no links are
    // written.
    QTest::newRow("edited description kept, package 0 gives no weight, print")
        << entry(103, u"F-1"_s, 1, 0, u"(Yedek Pompa) FİLTRE"_s) << true
        << QStringList{u"<TR>"_s,
                       u"<TD class=\"TDR\"><b>F-1</b></td>"_s,
                       u"<TD class=\"TDL\">(Yedek Pompa) FİLTRE</TD>"_s,
                       u"<td class=\"TDR\">1</td>"_s,
                       u"<td class=\"TDL\">Adet</td>"_s,
                       u"<td class=\"TDR\">0,00</td>"_s,
                       u"<td>&nbsp;</td>"_s,
                       u"<td>&nbsp;</td>"_s,
                       u"<td class=\"TDR\">0,00&nbsp;€</td>"_s,
                       u"</TR>"_s};
    // Kind 104 is not found in the catalogue, so the stored unit "Set" and weight 1.5 are shown.
    // That gives 2 × 1.5 = 3,000 and an amount of 10,00.
    EquipmentSlot gone = entry(104, u"X-9"_s, 2, 5, u"ESKİ ÜRÜN"_s, u"Set"_s);
    gone.weight = 1.5;
    QTest::newRow("product gone from the catalogue keeps its stored values")
        << gone << true
        << QStringList{u"<TR>"_s,
                       u"<TD class=\"TDR\"><b>X-9</b></td>"_s,
                       u"<TD class=\"TDL\">ESKİ ÜRÜN</TD>"_s,
                       u"<td class=\"TDR\">2</td>"_s,
                       u"<td class=\"TDL\">Set</td>"_s,
                       u"<td class=\"TDR\">5,00</td>"_s,
                       u"<td class=\"TDR\">3,000</td>"_s,
                       u"<td>&nbsp;</td>"_s,
                       u"<td class=\"TDR\">10,00&nbsp;€</td>"_s,
                       u"</TR>"_s};
    // The weight and volume are multiplied by the quantity: 12.5 × 0.25 = 3,125 and 12.5 × 0.002 =
    // 0,025. The amount is 12.5 × 8 = 100,00, and the quantity keeps its one decimal.
    EquipmentSlot user = entry(105, {}, 12.5, 8, u"Boru hattı"_s, u"m"_s);
    user.weight = 0.25;
    user.volume = 0.002;
    QTest::newRow("user item keeps unit, weight, volume and the quantity's decimals")
        << user << true
        << QStringList{u"<TR>"_s,
                       u"<TD class=\"TDR\">&nbsp;</td>"_s,
                       u"<TD class=\"TDL\">Boru hattı</TD>"_s,
                       u"<td class=\"TDR\">12,5</td>"_s,
                       u"<td class=\"TDL\">m</td>"_s,
                       u"<td class=\"TDR\">8,00</td>"_s,
                       u"<td class=\"TDR\">3,125</td>"_s,
                       u"<td class=\"TDR\">0,025</td>"_s,
                       u"<td class=\"TDR\">100,00&nbsp;€</td>"_s,
                       u"</TR>"_s};
    // A catalogue product put into a group of the user's: its stored weight is
    // the catalogue's, a package of two.
    EquipmentSlot grouped = entry(105, u"P-100"_s, 3, 100, u"POMPA A"_s);
    grouped.weight = 10;
    grouped.volume = 0.5;
    QTest::newRow("product in a user's group weighs per packing unit")
        << grouped << true
        << QStringList{u"<TR>"_s,
                       u"<TD class=\"TDR\"><b>P-100</b></td>"_s,
                       u"<TD class=\"TDL\">POMPA A</TD>"_s,
                       u"<td class=\"TDR\">3</td>"_s,
                       u"<td class=\"TDL\">Adet</td>"_s,
                       u"<td class=\"TDR\">100,00</td>"_s,
                       u"<td class=\"TDR\">15,000</td>"_s,
                       u"<td class=\"TDR\">0,750</td>"_s,
                       u"<td class=\"TDR\">300,00&nbsp;€</td>"_s,
                       u"</TR>"_s};
    // A minimum of 6 turns the quantity 7 into the next multiple of 6, which is 12. The amount is
    // 12 × 2 = 24,00. The page-break flag adds an empty row before the entry in print mode.
    EquipmentSlot packed = entry(103, u"F-1"_s, 7, 2);
    packed.minimumQuantity = 6;
    packed.pageBreak = 1;
    QTest::newRow("packing raises 7 to 12, page break row in print")
        << packed << true
        << QStringList{u"<tr style=\"page-break-before:always\"></tr>"_s,
                       u"<TR>"_s,
                       u"<TD class=\"TDR\"><b>F-1</b></td>"_s,
                       u"<TD class=\"TDL\">FİLTRE</TD>"_s,
                       u"<td class=\"TDR\">12</td>"_s,
                       u"<td class=\"TDL\">Adet</td>"_s,
                       u"<td class=\"TDR\">2,00</td>"_s,
                       u"<td>&nbsp;</td>"_s,
                       u"<td>&nbsp;</td>"_s,
                       u"<td class=\"TDR\">24,00&nbsp;€</td>"_s,
                       u"</TR>"_s};
    // On screen a price of 0 is shown as the edit link "SOR" instead of 0,00.
    EquipmentSlot sor = entry(103, u"F-1"_s, 1, 0);
    QTest::newRow("price 0 asks on screen")
        << sor << false
        << QStringList{u"<TR>"_s,
                       u"<TD class=\"TDR\"><a href=\"UF-1\">F-1</a></td>"_s,
                       u"<TD class=\"TDL\"><a name=\"P-1\" href=\"-1\"><img src=\"/d/sayfa0.gif\" Border=\"0\" alt=\"\"></a>&nbsp;<a href=\"0\"><img src=\"/d/sil.gif\" Border=\"0\" alt=\"\"></a>&nbsp;FİLTRE</TD>"_s,
                       u"<td class=\"TDR\">1</td>"_s,
                       u"<td class=\"TDL\">Adet</td>"_s,
                       u"<td class=\"TDR\"><a name=\"N0\" href=\"N0\">SOR</a></td>"_s,
                       u"<td>&nbsp;</td>"_s,
                       u"<td>&nbsp;</td>"_s,
                       u"<td class=\"TDR\">0,00&nbsp;€</td>"_s,
                       u"</TR>"_s};
}

void TestProformaReport::entryRows()
{
    QFETCH(EquipmentSlot, slot);
    QFETCH(bool, printMode);
    QFETCH(QStringList, row);
    CatalogueFixture f;
    fillCatalogue(f);
    ProformaDocument d = customer();
    // The entry under test is moved to index 0, so its links carry the numbers 0 and -1, and the
    // entry without a code comes after it.
    d.items << EquipmentSlot{} << slot; // an entry without code is kept but not shown
    d.items.swapItemsAt(0, 1);
    ProformaReportOptions o;
    o.printMode = printMode;
    FakeDialogs dialogs;
    const proforma::ProformaReport r =
        proforma::buildProformaReport(d, o, envFor(&f.source()));
    const int start = afterHeader(r.lines);
    QCOMPARE(r.lines.mid(start, row.size()), row);
    // The entry without a code is kept in the list but gives no row.
    QCOMPARE(r.lines.mid(start + row.size()).indexOf(u"<TR>"_s), -1);
}

void TestProformaReport::totals_data()
{
    QTest::addColumn<ProformaDocument>("doc");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("vat");
    QTest::addColumn<double>("grandTotal");
    QTest::addColumn<QString>("wordsEnd");

    const ProformaDocument base = threeLines();
    // 2 × 100 + 12.5 × 8 + 3 × 10 = 330. The VAT is 36 + 8 + 5.4 = 49.40. The total is 379.40.
    QTest::newRow("euro") << base << 2 << 330.0 << 0.0 << 49.40 << 379.40
                          << u" EURO'dur.</b></td></tr>"_s;
    ProformaDocument pct = base;
    pct.discount = 10;
    // 10 % of 330 is 33. The VAT becomes 49.4 × 0.9 = 44.46, so the total is 330 − 33 + 44.46 =
    // 341.46.
    QTest::newRow("10 % on the total, VAT on the discounted lines")
        << pct << 2 << 330.0 << 33.0 << 44.46 << 341.46 << u" EURO'dur.</b></td></tr>"_s;
    ProformaDocument usd = base;
    usd.currency = offers::Dollar;
    usd.dollarRate = 1.1;
    // All amounts are multiplied by the rate 1.1: 330 gives 363, and 49.4 gives 54.34.
    QTest::newRow("dollar") << usd << 2 << 363.0 << 0.0 << 54.34 << 417.34
                            << u" Amerikan Doları'dır</b></td></tr>"_s;
    ProformaDocument tl = base;
    tl.currency = offers::LocalCurrency;
    tl.localRate = 35.5;
    // 330 × 35.5 = 11715 and 49.4 × 35.5 = 1753.7. These are shown without decimals, so the VAT
    // rounds to 1754.
    QTest::newRow("local currency without decimals")
        << tl << 0 << 11715.0 << 0.0 << 1754.0 << 13469.0
        << u" Türk Lirası'dır</b></td></tr>"_s;
    ProformaDocument noVat = pct;
    noVat.noVat = true;
    // Without VAT, the total is the discounted 330 − 33 = 297.
    QTest::newRow("no VAT") << noVat << 2 << 330.0 << 33.0 << 0.0 << 297.0
                            << u" EURO'dur.</b></td></tr>"_s;
    ProformaDocument lines = base;
    lines.discountMode = 1;
    lines.discount = 50; // not used on the lines
    lines.items[0].discount = 10;
    // In line mode only the entry's own 10 % applies: 20 off the 200. The VAT becomes 32.4 + 8 +
    // 5.4 = 45.80, and the total is 330 − 20 + 45.80 = 355.80.
    QTest::newRow("each line its own discount")
        << lines << 2 << 330.0 << 20.0 << 45.80 << 355.80 << u" EURO'dur.</b></td></tr>"_s;
}

// Checks the computed totals and how they are printed. The grand total appears in the cells after
// the "GENEL TOPLAM" line, formatted with the row's decimals. There is a VAT row only when VAT
// applies. The amount in words sits in the last row before the table closes. The "(% 10,00)" label
// appears only for a percentage discount on the whole total.
void TestProformaReport::totals()
{
    QFETCH(ProformaDocument, doc);
    QFETCH(int, decimals);
    QFETCH(double, subtotal);
    QFETCH(double, discount);
    QFETCH(double, vat);
    QFETCH(double, grandTotal);
    QFETCH(QString, wordsEnd);
    ProformaReportOptions o;
    o.printMode = true;
    const proforma::ProformaReport r = proforma::buildProformaReport(doc, o, envFor(nullptr));
    QCOMPARE(r.totals.subtotal, subtotal);
    QCOMPARE(r.totals.discount, discount);
    QCOMPARE(r.totals.vat, vat);
    QCOMPARE(r.totals.grandTotal, grandTotal);
    const QString grand = num::formatN(grandTotal, decimals);
    const QStringList total = r.lines.filter(u"GENEL TOPLAM"_s);
    QCOMPARE(total.size(), 1);
    const QString totalCells = r.lines.at(r.lines.indexOf(total.first()) + 1);
    QVERIFY2(totalCells.contains(u"<b>"_s + grand + u"&nbsp;"_s), qPrintable(totalCells));
    QCOMPARE(r.lines.filter(u"Toplam KDV"_s).size(), doc.noVat ? 0 : 1);
    const QString words = r.lines.at(r.lines.indexOf(u"</TABLE>"_s, afterHeader(r.lines)) - 1);
    QVERIFY2(words.startsWith(u"<TR><td colspan=8><b>Yalnız "_s) && words.endsWith(wordsEnd),
             qPrintable(words));
    QCOMPARE(r.lines.filter(u"(% 10,00)"_s).size(), doc.discountMode == 0 && doc.discount == 10 ? 1 : 0);
}

void TestProformaReport::otherLinesAsOneRow()
{
    // With singleLine set, all other lines become one row. The names are joined by "<br><BR>", the
    // cells other than the amount are left empty, and the amount is in dollars at a rate of 1.15.
    ProformaDocument d = customer();
    d.singleLine = true;
    d.currency = offers::Dollar;
    d.dollarRate = 1.15;
    d.lines << line(u"A"_s, 1, 10.01) << line(u"B"_s, 3, 0.333) << line(u"C"_s, 1, 7);
    ProformaReportOptions o;
    o.printMode = true;
    const proforma::ProformaReport r = proforma::buildProformaReport(d, o, envFor(nullptr));
    // 11.51 + 3 x 0.38 + 8.05, each amount rounded on its own.
    const QStringList expected{u"<TR>"_s, u"<td>&nbsp;</td><TD class=\"TDL\">A<br><BR>B<br><BR>C</TD>"_s,
                               u"<td>&nbsp;</td>"_s, u"<td>&nbsp;</td>"_s, u"<td>&nbsp;</td>"_s,
                               u"<td>&nbsp;</td>"_s, u"<td>&nbsp;</td>"_s,
                               u"<td class=\"TDR\">20,70&nbsp;$</td>"_s, u"</TR>"_s};
    QCOMPARE(rowAt(r.lines, afterHeader(r.lines)), expected);
    QCOMPARE(r.totals.subtotal, 20.70);
}

void TestProformaReport::discountTooLarge()
{
    ProformaDocument d = threeLines();
    // Discount kind 1 is an amount. 330 equals the subtotal, so a message is shown and the
    // discount is set to 0, with no discount row.
    d.discountKind = 1;
    d.discount = 330;
    FakeDialogs dialogs;
    ProformaReportOptions o;
    const proforma::ProformaReport r = proforma::buildProformaReport(d, o, envFor(nullptr));
    QCOMPARE(dialogs.log.size(), 1);
    QCOMPARE(dialogs.log.at(0).text, u"İndirim tutarı Genel Toplamdan daha büyük veya eşit olamaz."_s);
    QCOMPARE(r.totals.discount, 0.0);
    QVERIFY(r.lines.filter(u"İndirim"_s).isEmpty());
}

void TestProformaReport::englishTexts()
{
    CatalogueFixture f;
    fillCatalogue(f);
    ProformaDocument d = threeLines();
    // With a fax number set, the English header writes it as "Fax : ".
    d.fax = u"0216 1"_s;
    // The spare pump of a calculation keeps its mark before the English name.
    d.items << entry(0, u"P-100"_s, 1, 100, u"(Yedek Pompa) POMPA A"_s);
    ProformaReportOptions o;
    o.english = true;
    o.wordsTurkish = false;
    const proforma::ProformaReport r = proforma::buildProformaReport(d, o, envFor(&f.source()));
    QVERIFY(r.lines.contains(u"<p align=\"center\"><font size=\"+2\"><b>PROFORMA INVOICE</b></font></p><br>"_s));
    QVERIFY(r.lines.filter(u"Fax : 0216 1<br>"_s).size() == 1);
    // Two rows end in "PUMP A": the P-100 entry, and the spare pump with its Turkish mark kept
    // before the English name. The unit comes from the English unit "Pcs".
    QCOMPARE(r.lines.filter(u"PUMP A</TD>"_s).size(), 2);
    QCOMPARE(r.lines.filter(u"&nbsp;(Yedek Pompa) PUMP A</TD>"_s).size(), 1);
    QVERIFY(r.lines.contains(u"<td class=\"TDL\">Pcs</td>"_s));
    QVERIFY(r.disclaimer.startsWith(u"We, ORVAK Pool Equipment Inc., declare"_s));
    QVERIFY(r.lines.filter(u"We, ORVAK Pool Equipment Inc., declare"_s).size() == 1);
    // wordsTurkish false gives the amount in words in English. That row also carries the "Y0" link
    // that switches the language of the words.
    QVERIFY(r.lines.filter(u"<a href=\"Y0\">"_s).first().endsWith(u" EURO</b></td></tr>"_s));
    o.english = false;
    QVERIFY(proforma::buildProformaReport(d, o, envFor(&f.source()))
                .disclaimer.contains(u"yazılım geliştiricisi ORVAK hiç"_s));
}

// Each row gives a link target and what parseReportLink must make of it. "N" with a number edits
// that entry, and "D" with a number edits that line, where lines count from 1 so "D0" is nothing.
// "U" shows the product and "Y0" switches the words. A bare number deletes that entry. A negative
// number n toggles the page break of entry −n − 1 and names the anchor "P"+target.
void TestProformaReport::links_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("edit entry") << u"N3"_s << int(proforma::ReportLink::EditEntry) << 3 << u"N3"_s;
    QTest::newRow("edit line") << u"D1"_s << int(proforma::ReportLink::EditLine) << 1 << u"D1"_s;
    QTest::newRow("line 0 does not exist") << u"D0"_s << int(proforma::ReportLink::None) << 0 << QString();
    QTest::newRow("product") << u"UP-100"_s << int(proforma::ReportLink::ShowProduct) << 0 << QString();
    QTest::newRow("words") << u"Y0"_s << int(proforma::ReportLink::ToggleWords) << 0 << QString();
    QTest::newRow("delete") << u"0"_s << int(proforma::ReportLink::DeleteEntry) << 0 << QString();
    QTest::newRow("page break") << u"-3"_s << int(proforma::ReportLink::PageBreak) << 2 << u"P-3"_s;
    QTest::newRow("other text") << u"http://x"_s << int(proforma::ReportLink::None) << 0 << QString();
}

// The anchor is empty for every kind except editing and page breaks.
void TestProformaReport::links()
{
    QFETCH(QString, target);
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(QString, anchor);
    const proforma::ReportLink l = proforma::parseReportLink(target);
    QCOMPARE(int(l.kind), kind);
    QCOMPARE(l.index, index);
    QCOMPARE(l.anchor(), anchor);
}

QTEST_GUILESS_MAIN(TestProformaReport)
#include "test_proformareport.moc"
