// Side documents of the offer report: the pool card, the texts document and
// the pipe table; print margins; export of the five files; the offer report
// command.
#include "foundation/cp1254.h"
#include "foundation/numfmt.h"
#include "foundation/store/memorytable.h"
#include "offers/offerfile.h"
#include "offers/report.h"
#include "offers/sidedocs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/equipmentroles.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"
#include "support/toolrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace offers;
using pool::CalculationState;

namespace
{

// Builds the one calculation every side-document test starts from: a rectangular pool, a customer,
// two address memos and eight pipe rows. All eight memos are emptied first, so only memos 1 and 2
// carry text unless a test sets more.
CalculationState newState()
{
    CalculationState c;
    c.create(QString());
    auto params = c.params();
    // The last three values come back on the card as area 50,00 m², volume 75,00 m³ and perimeter
    // 30,00 m.
    params.mainPool = {pool::Rectangle, 10, 5, 1.5, 50, 75, 30};
    // The card heading prints this day number back in day.month.year form, which is what the
    // expected head line compares against.
    params.offerDate = pool::toDayNumber(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    c.setPoolParameters(params);
    c.setPoolTypeText("Otel Havuzu");
    c.setText("edTakip", "T-1");
    auto customer = c.customer();
    customer.name = "ALİ";
    customer.phone = "0212";
    customer.fax = "0213";
    c.setCustomer(customer);
    for (int memo = 1; memo <= 8; ++memo)
        setOfferText(c, memo, QString());
    // The CRLF inside memo 1 becomes a single blank on the card, giving "Cadde 1 Kat 2" on one
    // line.
    setOfferText(c, 1, "Cadde 1\r\nKat 2");
    setOfferText(c, 2, "Sahil yolu 5");
    // These five boxes reach the documents as debi 20,00 m³/saat, circulation 6,50 saat and
    // balance tank 3,20 m³. The drain comes out as 4 adet of Ø 70 at 5,00 each, which is 20,00 €
    // in the detail.
    c.setBox("ceDEBI", 20);
    c.setBox("cessnew", 6.5);
    c.setBox("ceDengeTanki", 3.2);
    c.setBox("ceTAMiktar", 4);
    c.setBox("ceTAFiyat", 5);
    // Row i of this table feeds pipe row i. Only row 1 (12,5 m at 8,00) and row 6 (3 m at 10,00)
    // have both a length and a price, so only those two runs get a priced detail row. Rows 7 and 8
    // stay all zero.
    const double pipes[][4] = {// diameter, lines, length, price
                               {110, 2, 12.5, 8}, {75, 1, 0, 0},  {90, 1, 0, 0}, {125, 1, 0, 0},
                               {50, 1, 0, 0},     {63, 1, 3, 10}, {0, 0, 0, 0},  {0, 0, 0, 0}};
    for (int i = 0; i < 8; ++i) {
        // pipeRows() gives the box names of each row; the loop writes all four boxes, zeros
        // included, so no row keeps values from create().
        const pool::PipeRowBoxes &row = pool::pipeRows().at(i);
        c.setBox(row.diameter, pipes[i][0]);
        c.setBox(row.lines, pipes[i][1]);
        c.setBox(row.length, pipes[i][2]);
        c.setBox(row.price, pipes[i][3]);
    }
    return c;
}

// A slot counts on the card only when it has a product code; a quantity with no code is ignored,
// as poolCard checks with slot 18. "K" plus the slot number just makes each code distinct.
void choose(CalculationState &c, int slot, double quantity)
{
    auto record = c.equipment().at(slot);
    record.productCode = "K" + QString::number(slot);
    record.quantity = quantity;
    c.setSlot(slot, record);
}

// The default folder ends in "/" because the folder is joined to file names directly. printMargins
// passes a real temporary folder instead, because it reads images from there.
ReportEnvironment env(const QString &dataFolder = "/d/")
{
    ReportEnvironment e;
    e.dataFolder = dataFolder;
    e.companyName = "ORVAK";
    return e;
}

// The lines of a print-mode document between "<BODY>" and "</BODY>".
QStringList body(const QStringList &doc)
{
    // from points one past the opening tag and the length stops before the closing tag, so neither
    // tag is among the lines compared.
    const int from = doc.indexOf("<BODY>") + 1;
    return doc.mid(from, doc.indexOf("</BODY>") - from);
}

QByteArray bmp(int width, int height)
{
    // Only the 54-byte header is built: the "BM" signature, the 40-byte info header size, and the
    // little-endian width and height. No pixel data follows, so the margin code can only learn the
    // size from these fields.
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    b[14] = 40;
    qToLittleEndian<qint32>(width, b.data() + 18);
    qToLittleEndian<qint32>(height, b.data() + 22);
    return b;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // This is true only when the file opens and every byte is written, so a QVERIFY around it also
    // fails on a short write.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestReportSideDocs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The decimal separator is a comma and the thousands separator a dot, which is why every
    // expected number reads like 12,5 or 50,00 and why the huge count has no separators.
    void initTestCase() { num::setSeparators(QLatin1Char(','), QLatin1Char('.')); }

    // The pool card, without and with the overflow main run and a child pool.
    void poolCard_data()
    {
        QTest::addColumn<bool>("overflowMain");
        QTest::addColumn<bool>("child");
        QTest::addColumn<QStringList>("tail"); // from the pipe heading on
        const QString pipes = "<tr><td class=\"TDC\" colspan=\"4\"><b>B o r u l a r<b></td></tr>";
        const QString first = "<tr><td><b>Denge Tankı Dip Emiş</b></td><td>Ø 110 (2 hat), 12,5 "
                              "m</td><td><b>Ana Basma</b></td><td>Ø 90</td></tr>";
        // Without the overflow main run, the right half of the second pipe row is &nbsp;. In the
        // other row it names Taşma Ana Arter with Ø 125, and the child pool's runs 5 and 6 add a
        // fourth row.
        QTest::newRow("skimmer pool")
            << false << false
            << QStringList{pipes, first,
                           "<tr><td><b>Havuz Dip Emiş</b></td><td>Ø 75</td><td><b>&nbsp;</b></"
                           "td><td>&nbsp;</td></tr>",
                           "</TABLE>"};
        QTest::newRow("overflow main and child pool")
            << true << true
            << QStringList{"<tr><td colspan=2><b>Çocuk Havuzu</b></td><td colspan=2>9,00 "
                           "m<sup>2</sup>, 4,50 m<sup>3</sup>, 12,00 m</td></tr>",
                           pipes,
                           first,
                           "<tr><td><b>Havuz Dip Emiş</b></td><td>Ø 75</td><td><b>Taşma Ana "
                           "Arter</b></td><td>Ø 125</td></tr>",
                           "<tr><td><b>Çocuk Havuzu Havuz Dip Emiş</b></td><td>Ø 50</td><td><b>"
                           "Çocuk Havuzu Ana Basma</b></td><td>Ø 63, 3,0 m</td></tr>",
                           "</TABLE>"};
    }
    void poolCard()
    {
        QFETCH(bool, overflowMain);
        QFETCH(bool, child);
        QFETCH(QStringList, tail);
        CalculationState c = newState();
        // pipeRow4 governs the overflow main run's cell on the card. Hidden, the cell is blank
        // even though row 4 still has Ø 125 in its boxes.
        c.setControlVisible("pipeRow4", overflowMain);
        if (child) {
            auto params = c.params();
            // These child values come back in the child row as 9,00 m², 4,50 m³ and 12,00 m,
            // placed before the pipe heading.
            params.childPool = {pool::Rectangle, 3, 3, 0.5, 9, 4.5, 12};
            c.setPoolParameters(params);
        }
        choose(c, 21, 1);             // heater
        choose(c, 16, 2);             // ladders
        choose(c, 17, 1.4);           // counted as 1
        auto record = c.equipment().at(18);
        record.quantity = 5; // no product: not counted
        c.setSlot(18, record);
        FakeDialogs d;
        // The third argument asks for the print form, the same form the export test compares its
        // files against. body() drops the HTML head, so only the table lines are compared.
        const QStringList card = body(buildReport(c, env(), true).card);
        // Merdiven Sayısı 3 is 2 from slot 16 plus 1 from slot 17's 1.4, and slot 18's 5 adds
        // nothing. Lamba and Trafo are &nbsp; because no lamp or transformer slot is chosen, and
        // Isıtıcı reads Var from slot 21.
        const QStringList head{
            "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">",
            "<TR><td colspan=\"2\"><font size=\"+2\"><b>HAVUZ SİCİL KARTI</b></font></td><td "
            "class=\"TDR\"><b>04.03.2026</b></td><td class=\"TDR\"><b>T-1</b></td></tr>",
            "<tr><td colspan=\"2\"><b>Müşteri</b></td><td colspan=\"2\"><b>Havuzun Adresi</b></td>",
            "<tr><td colspan=\"2\"><b>ALİ</b><br>Cadde 1 Kat 2",
            "<br>Tel : 0212<br>Faks : 0213",
            "</td><td colspan=\"2\"><br>Sahil yolu 5</td></tr>",
            "<tr><td><b>Türü</b></td><td>Beton Havuz</td><td><b>Tanımı</b></td><td>Otel "
            "Havuzu</td></tr>",
            "<tr><td><b>Hesap Yöntemi</b></td><td>Genel Yöntem</td><td><b>Taşma "
            "Sistemi</b></td><td>Üstten</td></tr>",
            "<tr><td><b>Filtre Türü</b></td><td>Tek Katmanlı</td><td><b>Besleme "
            "Şekli</b></td><td>Tabandan Besleme</td></tr>",
            "<tr><td><b>Isıtıcı</b></td><td>Var</td><td><b>Dikey Taşma Gideri</b></td><td>4 adet "
            "(Ø 70)</td></tr>",
            "<tr><td><b>Havuzun Alanı</b></td><td>50,00 m<sup>2</sup></td><td><b>Sirkülasyon "
            "Süresi</b></td><td>6,50 saat</td></tr>",
            "<tr><td><b>Havuzun Hacmi</b></td><td>75,00 m<sup>3</sup></td><td><b>Debi</b></"
            "td><td>20,00 m<sup>3</sup>/saat</td></tr>",
            "<tr><td><b>Havuzun Çevresi</b></td><td>30,00 m</td><td colspan=2>&nbsp;</td></tr>",
            "<tr><td><b>Yedek Sirkülasyon Pompası</b></td><td>Yok</td><td><b>Denge Tankı "
            "Kapasitesi</b></td><td>3,20 m<sup>3</sup></td></tr>",
            "<tr><td><b>Merdiven Sayısı</b></td><td>3</td><td><b>Lamba "
            "Sayısı</b></td><td>&nbsp;</td></tr>",
            "<tr><td><b>Tabii Tahliye Rögarı</b></td><td>Yok</td><td><b>Trafo "
            "Sayısı</b></td><td>&nbsp;</td></tr>",
        };
        // head and tail together must equal the whole body line for line, so any extra, missing or
        // reordered row fails.
        QCOMPARE(card, head + tail);
    }

    // Counts from a damaged file, too big for a 64-bit integer once summed,
    // are shown as the whole number they make.
    void poolCardHugeCounts()
    {
        CalculationState c = newState();
        // Each 6e18 fits a signed 64-bit integer alone, but together they make 1.2e19, above its
        // maximum of about 9.22e18. The card must still print all twenty digits rather than a
        // wrapped or clamped value.
        choose(c, pool::role::Lamp1, 6e18);
        choose(c, pool::role::Lamp1 + 1, 6e18);
        FakeDialogs d;
        const QStringList card = body(buildReport(c, env(), true).card);
        QVERIFY(card.join('\n').contains(
            "<b>Lamba Sayısı</b></td><td>12000000000000000000</td>"));
    }

    // The pipe table and the pipe rows of the detail, only while the pipe
    // step is shown; hidden, the document keeps just its frame.
    void pipeDocument()
    {
        CalculationState c = newState();
        auto params = c.params();
        params.childPool = {pool::Rectangle, 3, 3, 0.5, 9, 4.5, 12};
        c.setPoolParameters(params);
        // Section 10 is the pipe step. Hiding it must also hide the Boru Çapları tab and empty the
        // pipe document, while the rest of the report still builds.
        c.hideSection(10);
        FakeDialogs d;
        ReportDocuments docs = buildReport(c, env(), true);
        QVERIFY(!docs.pipesShown);
        QVERIFY(!c.isVisible(pool::ControlName::tabBoruCaplari)); // the "Boru Çapları" tab follows
        // Hidden, the pipe document keeps its HTML frame but has no body lines. The detail also
        // loses its BORULAR block.
        QVERIFY(body(docs.pipes).isEmpty());
        QVERIFY(!docs.detail.join("").contains("BORULAR"));

        // Shown again, the same state builds the full table, so the step's visibility is the only
        // difference between the two builds.
        c.showSection(10);
        docs = buildReport(c, env(), true);
        QVERIFY(docs.pipesShown);
        QVERIFY(c.isVisible(pool::ControlName::tabBoruCaplari));
        // Main rows 1 to 4 fill the first block and child rows 5 and 6 the child block. The child
        // has no balance tank or overflow run, so those two cells are &nbsp;. The drain follows
        // the table as a paragraph.
        QCOMPARE(body(docs.pipes),
                 QStringList({
                     "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">",
                     "<TR bgcolor=\"#E0E0E0\"  align=\"center\">",
                     "<TH>&nbsp;</TH><TH>Denge Tankı Dip Emiş</TH><TH>Havuz Dip Emiş</TH><TH>Ana "
                     "Basma</TH>",
                     "<TH>Taşma Ana Arter</TH>",
                     "</TR>",
                     "<TR align=\"center\"><TD NOWRAP class=\"TDR\">Çap (mm)</TD><TD>Ø "
                     "110</TD><TD>Ø 75</TD><TD>Ø 90</TD><TD>Ø 125</TD></tr>",
                     "<TR align=\"center\"><TD NOWRAP class=\"TDR\">Hat "
                     "Sayısı</TD><TD>2</TD><TD>1</TD><TD>1</TD><TD>1</TD></tr>",
                     "<TR bgcolor=\"#E0E0E0\"><TD colspan=\"5\"><b>Çocuk Havuzu</b></td></tr>",
                     "<TR align=\"center\"><TD NOWRAP class=\"TDR\">Çap "
                     "(mm)</TD><TD>&nbsp;</TD><TD>Ø 50</TD><TD>Ø 63</TD><TD>&nbsp;</TD></tr>",
                     "<TR align=\"center\"><TD NOWRAP class=\"TDR\">hat "
                     "Sayısı</TD><TD>&nbsp;</TD><TD>1</TD><TD>1</TD><TD>&nbsp;</TD></tr>",
                     "</TABLE>",
                     "<br><p><b>Dikey Taşma Gideri : </b>4 adet, Ø 70</p>",
                 }));
        // Run 1, the drain and child run 6 are priced; the others have no length
        // or no price. Pipe prices are euros per metre, shown in euros here.
        const QString e = "&nbsp;€";
        const QStringList detail = docs.detail;
        const int at = detail.indexOf("<TD class=\"TDL\"><b>Denge Tankı Dip Emiş</b></TD>");
        QVERIFY(at > 0);
        // These 26 lines cover three priced rows and the subtotal. Run 1 gives 100,00 = 12,5 ×
        // 8,00 (its 2 lines do not multiply the amount), the drain 20,00 = 4 × 5,00, and child run
        // 6 30,00 = 3 × 10,00. Their sum is 150,00; runs with no length or price give no row.
        QCOMPARE(detail.mid(at, 26),
                 QStringList({"<TD class=\"TDL\"><b>Denge Tankı Dip Emiş</b></TD>",
                              "<TD class=\"TDL\"><b>Ø 110 (2 hat)</b></TD>",
                              "<td class=\"TDR\">12,5</td>",
                              "<td class=\"TDL\">m</td>",
                              "<td class=\"TDR\">8,00</td>",
                              "<td class=\"TDR\">100,00" + e + "</td>",
                              "</TR>",
                              "<TR>",
                              "<TD class=\"TDL\"><b>Dikey Taşma Gideri</b></TD>",
                              "<TD class=\"TDL\"><b>Ø 70</b></TD>",
                              "<td class=\"TDR\">4</td>",
                              "<td class=\"TDL\">Adet</td>",
                              "<td class=\"TDR\">5,00</td>",
                              "<td class=\"TDR\">20,00" + e + "</td>",
                              "</TR>",
                              "<TR>",
                              "<TD class=\"TDL\"><b>Çocuk Havuzu Ana Basma</b></TD>",
                              "<TD class=\"TDL\"><b>Ø 63</b></TD>",
                              "<td class=\"TDR\">3</td>",
                              "<td class=\"TDL\">m</td>",
                              "<td class=\"TDR\">10,00</td>",
                              "<td class=\"TDR\">30,00" + e + "</td>",
                              "</TR>",
                              "<TR bgcolor=\"#EFEFEF\">",
                              "<TD class=\"TDR\" colspan=4><font color=blue><b>Ara "
                              "Toplam</b></font></TD>",
                              "<td class=\"TDR\" colspan=2><font color=blue><b>150,00" + e +
                                  "</b></font></td>"}));
    }

    // The texts document: a bullet per non-blank line, blocks left out when
    // their text is blank, the payment terms always.
    void textsDocument_data()
    {
        QTest::addColumn<QStringList>("memos"); // Memo8, Memo5, Memo6, Memo7
        QTest::addColumn<QStringList>("expected");
        const QString table = "<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">";
        // The [b] tags become <b> and the blank and space-only lines between Birinci and İkinci
        // give no bullet. The blank payment text still leaves an empty paragraph, since payment
        // terms are always written.
        QTest::newRow("commitment with blank lines")
            << QStringList{"TAAHHÜT [b]LER[/b]", "Birinci\r\n\r\n  \r\nİkinci", "", ""}
            << QStringList{"<p>TAAHHÜT <b>LER</b></p>",
                           table,
                           "<tr><td class=\"TDL\">*</td><td>Birinci</td></tr>",
                           "<tr><td class=\"TDL\">*</td><td>İkinci</td></tr>",
                           "</TABLE>",
                           "<p></p>"};
        // A blank commitment body drops its heading BAŞLIK too. The & in the payment text is
        // escaped as &amp;, and the guarantee's trailing newline adds no second bullet.
        QTest::newRow("no commitment, a guarantee")
            << QStringList{"BAŞLIK", "  ", "Peşin & nakit", "2 yıl\n"}
            << QStringList{"<p>Peşin &amp; nakit</p>",
                           "<p><b><Font size=\"+1\">GARANTİ</Font></b></p>", table,
                           "<tr><td class=\"TDL\">*</td><td>2 yıl</td></tr>", "</TABLE>"};
    }
    void textsDocument()
    {
        QFETCH(QStringList, memos);
        QFETCH(QStringList, expected);
        CalculationState c = newState();
        // newState emptied all eight memos, so only these four reach the texts document, each set
        // from its data column.
        setOfferText(c, 8, memos[0]);
        setOfferText(c, 5, memos[1]);
        setOfferText(c, 6, memos[2]);
        setOfferText(c, 7, memos[3]);
        FakeDialogs d;
        QCOMPARE(body(buildReport(c, env(), true).texts), expected);
    }

    // The six texts come from "datatxt" beside the data folder.
    void offerTextsFromFolder()
    {
        // datatxt is a sibling of data: loadOfferTexts gets the data folder with its trailing
        // slash and must look one level up.
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("data") && QDir(root.path()).mkpath("datatxt"));
        // odeme.txt holds Windows-1254 bytes, so reading it back as "Ödeme şekli" in memo 6 shows
        // the file is decoded, not taken as UTF-8.
        QVERIFY(writeFile(root.filePath("datatxt/odeme.txt"), cp1254::encode("Ödeme şekli")));
        QVERIFY(writeFile(root.filePath("datatxt/taahhut_baslik.txt"), "BASLIK"));
        // A bare state with memo 3 already set shows that loading replaces every text, emptying
        // one whose file is absent.
        CalculationState c;
        setOfferText(c, 3, "eski");
        loadOfferTexts(c, root.filePath("data") + "/");
        QCOMPARE(offerText(c, 6), QString("Ödeme şekli"));
        QCOMPARE(offerText(c, 8), QString("BASLIK"));
        QCOMPARE(offerText(c, 3), QString()); // missing file: empty
    }

    void printMargins_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("logoHeight");   // 0: no logo file
        QTest::addColumn<int>("footerHeight"); // 0: no "orvakalt.bmp"
        QTest::addColumn<double>("expectedTop");
        QTest::addColumn<double>("expectedBottom");
        // Expected values are in centimetres, written as sums. The letterhead row's bottom is 2.54
        // + 2.5 + 2, with a 96-pixel footer image and a 25 mm margin. The logo row's top is 2 ×
        // 2.54 + 2, with a 192-pixel logo twice that height.
        QTest::newRow("letterhead paper") << 1 << 25 << 25 << 0 << 96 << 2.5 << 2.54 + 2.5 + 2;
        QTest::newRow("margins off") << 1 << -10 << 0 << 0 << 0 << 2.0 << 4.5;
        QTest::newRow("logo on top") << 0 << 25 << 25 << 192 << 0 << 2 * 2.54 + 2 << 4.0;
        QTest::newRow("logo file missing") << 0 << 30 << 25 << 0 << 0 << 3.0 << 4.5;
    }
    void printMargins()
    {
        QFETCH(int, mode);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(int, logoHeight);
        QFETCH(int, footerHeight);
        QFETCH(double, expectedTop);
        QFETCH(double, expectedBottom);
        // A fresh temporary folder per row serves both as data folder and image folder, so no
        // image from an earlier row is seen.
        QTemporaryDir dir;
        ReportEnvironment e = env(dir.path() + "/");
        e.letterheadMode = mode;
        e.topMarginMm = top;
        e.bottomMarginMm = bottom;
        // The logo path is set in every row, including those where no file is written, so the
        // missing-file case is exercised.
        e.logoFile = dir.filePath("logo.bmp");
        if (logoHeight)
            QVERIFY(writeFile(e.logoFile, bmp(300, logoHeight)));
        if (footerHeight)
            QVERIFY(writeFile(dir.filePath("ORVAKALT.bmp"), bmp(400, footerHeight)));
        const PrintMargins m = offers::printMargins(e);
        // Left and right stay at 2.0 and 1.5 in every row, whatever the mode, margins or images.
        QCOMPARE(m.left, 2.0);
        QCOMPARE(m.right, 1.5);
        // Top and bottom are sums of doubles, so they are compared within 1e-9 instead of exactly.
        QVERIFY(qAbs(m.top - expectedTop) < 1e-9);
        QVERIFY(qAbs(m.bottom - expectedBottom) < 1e-9);
    }

    // Export: refused for a calculation never saved; otherwise five files in
    // Windows-1254 beside the offer file, the message, and a screen rebuild
    // whether or not the files could be written.
    void exportFiles()
    {
        QTemporaryDir dir;
        CalculationState c = newState();
        int rebuilds = 0;
        auto hooks = c.hooks();
        // The hook counts screen rebuilds. The refused first call must not rebuild, as the count
        // is 1 only after the second call.
        hooks.rebuildReport = [&] { ++rebuilds; };
        c.setHooks(hooks);
        FakeDialogs d;
        // newState never saved the calculation, so export is refused with the save reminder and
        // writes nothing into the folder.
        QVERIFY(!exportReport(c, env()));
        QCOMPARE(d.allTexts(),
                 QStringList{"Lütfen öncelikle Kaydet düğmesini kullanarak çalışmanızı "
                             "kaydediniz."});
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

        c.setNeverSaved(false);
        // Only the final ".hvz" is dropped, so the five names keep "teklif.1" with its inner dot.
        c.setFilePath(dir.filePath("teklif.1.hvz"));
        // A stale card file already exists. The byte comparison below shows it is overwritten, not
        // appended to or kept.
        QVERIFY(writeFile(dir.filePath("teklif.1_kart.html"), "old"));
        d.log.clear();
        QVERIFY(exportReport(c, env()));
        QCOMPARE(rebuilds, 1);
        QCOMPARE(d.allTexts(), QStringList{"Hesap dosyaları\r\n\r\n" + dir.filePath("teklif.1") +
                                           "_(icmal-taahhut-kart-boru-detay).html\r\n\r\nolarak "
                                           "kaydedildi."});
        // Building again from the unchanged state in print form gives exactly the lines export
        // wrote.
        const ReportDocuments docs = buildReport(c, env(), true);
        const QList<std::pair<QString, QStringList>> files{{"_icmal.html", docs.summary},
                                                           {"_detay.html", docs.detail},
                                                           {"_taahhut.html", docs.texts},
                                                           {"_kart.html", docs.card},
                                                           {"_boru.html", docs.pipes}};
        for (const auto &[suffix, lines] : files) {
            QFile f(dir.filePath("teklif.1" + suffix));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(suffix));
            const QByteArray bytes = f.readAll();
            // Each file is its lines joined with CRLF plus a final CRLF, encoded to Windows-1254.
            QCOMPARE(bytes, cp1254::encode(lines.join("\r\n") + "\r\n"));
        }
        // Print form: no disclaimer block, and the card's "İ" is one byte.
        QVERIFY(!docs.summary.join("").contains("<hr>"));
        QVERIFY(QFile(dir.filePath("teklif.1_kart.html")).open(QIODevice::ReadOnly));
        QFile card(dir.filePath("teklif.1_kart.html"));
        QVERIFY(card.open(QIODevice::ReadOnly));
        QVERIFY(card.readAll().contains("S\xdd"
                                        "C\xddL KARTI"));

        // A folder that does not exist: the system's error, and a rebuild.
        c.setFilePath(dir.filePath("yok/teklif.hvz"));
        d.log.clear();
        // In a folder that does not exist, the summary file fails and its path starts the system's
        // error. Only that one error is shown, with no saved message, yet the screen is still
        // rebuilt.
        QVERIFY(!exportReport(c, env()));
        QCOMPARE(rebuilds, 2);
        QCOMPARE(d.log.size(), 1);
        QCOMPARE(d.log.at(0).kind, FakeDialogs::Kind::Error);
        QVERIFY(d.log.at(0).text.startsWith(dir.filePath("yok/teklif_icmal.html")));
    }

    // orvak-cli offer report prints one document of a saved offer, on screen
    // or for print.
    void command()
    {
        // The command test runs the built command-line tool from the folder named by the
        // environment variable. When the tool is absent the test is skipped rather than failed.
        if (!QFile::exists(qEnvironmentVariable("ORVAK_BINARY_DIR") + "/orvak-cli"))
            QSKIP("orvak-cli is not built");
        TestDataFolder data;
        QVERIFY(data.isValid());
        // Both groups have PARENTID 0. Even so, the print summary below heads the valve with
        // VANALAR, the name of code 05, rather than KÜRESEL of its own group 0501.
        QVERIFY(
            data.addRows("GRUPLAR", {{{"KOD", "05"}, {"TANIM", "VANALAR"}, {"PARENTID", 0}},
                                     {{"KOD", "0501"}, {"TANIM", "KÜRESEL"}, {"PARENTID", 0}}}));
        QVERIFY(data.addRows("URUNLER", {{{"KOD", "V1"}, {"TANIM", "VANA C"}}}));
        CalculationState c = newState();
        // Slot 73 gets a product, a group and a price so it appears in both documents asked for
        // below. Its detail line ends with the slot caption Havuz Ana Gidiş Vanası.
        auto record = c.equipment().at(73);
        record.productCode = "V1";
        record.groupCode = "0501";
        record.quantity = 2;
        record.unitPrice = 10;
        record.vatRate = 18;
        c.setSlot(73, record);
        // The offer file is written with both line-item tables, here empty, alongside the
        // calculation.
        MemoryTable mech("TBMEKANIK", lineItemFields(), lineItemDefaults());
        MemoryTable elec("TBELK", lineItemFields(), lineItemDefaults());
        const QString file = data.filePath("teklif.hvz");
        QVERIFY(data.writeFile("teklif.hvz", offerFileBytes(c, {&mech, &elec})));

        // In screen form the detail line carries a delete link "73" with the sil.gif icon from the
        // data folder and a product link "UV1". These are the targets the click handler parses.
        const ToolRun screen = runTool(
            "orvak-cli", {"--data", data.path(), "offer", "report", file, "--doc", "detay"});
        QCOMPARE(screen.exitCode, 0);
        const QStringList lines = screen.lines();
        QVERIFY(lines.contains("<TD class=\"TDL\"><a href=\"73\"><img src=\"" + data.path() +
                               "sil.gif\" Border=\"0\" alt=\"\"></a>&nbsp;<a href=\"UV1\">[V1]</a> "
                               "&nbsp;VANA C<br>Havuz Ana Gidiş Vanası</TD>"));
        QCOMPARE(lines.last(), QString("</HTML>"));

        // --print gives the summary without any link, so no "<a " appears anywhere in its output.
        const ToolRun print = runTool("orvak-cli", {"--data", data.path(), "offer", "report", file,
                                                    "--doc", "icmal", "--print"});
        QCOMPARE(print.exitCode, 0);
        QVERIFY(print.lines().contains("<TD colspan=4>VANALAR</TD>"));
        QVERIFY(!print.out.contains("<a "));

        // An unknown document name exits with code 2 and names the document on standard error.
        const ToolRun wrong =
            runTool("orvak-cli", {"--data", data.path(), "offer", "report", file, "--doc", "x"});
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY(wrong.err.contains("Bilinmeyen belge: x"));
    }
};

QTEST_GUILESS_MAIN(TestReportSideDocs)
#include "test_report_sidedocs.moc"
