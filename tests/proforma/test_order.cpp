// Orders from proformas: the order lines, the company details file, the
// required fields, the order page and handing the mail over.
#include "support/fakemailclient.h"

#include "foundation/cp1254.h"
#include "proforma/order.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using proforma::CompanyDetails;
using proforma::OrderLine;

namespace
{

// Sets only the slot fields that orderLines reads, and the kind is narrowed to 8 bits.
EquipmentSlot entry(int kind, const QString &code, double quantity, int minimum,
                    const QString &description = QString())
{
    EquipmentSlot s;
    s.kind = quint8(kind);
    s.productCode = code;
    s.quantity = quantity;
    s.minimumQuantity = minimum;
    s.description = description;
    return s;
}

// Stands in for the catalogue and knows only "P1". Index 0 holds the Turkish text and index 1 the
// English, and the stray spaces show that orderLines trims name and unit.
std::optional<catalogue::Product> lookup(const QString &code)
{
    if (code != u"P1"_s)
        return std::nullopt;
    catalogue::Product p;
    p.code = code;
    p.name[0] = u" POMPA "_s;
    p.name[1] = u"PUMP"_s;
    p.unit[0] = u"Adet "_s;
    p.unit[1] = u"pcs"_s;
    return p;
}

// A complete set of details whose billing address has three lines joined by CR LF. Phone and the
// tax fields stay empty.
CompanyDetails company()
{
    CompanyDetails c;
    c.company = u"ACAR"_s;
    c.billingAddress = u"Bağdat Cad.\r\nNo 5\r\nİstanbul"_s;
    c.email = u"acar@example.com"_s;
    c.person = u"Ali"_s;
    c.title = u"Müdür"_s;
    c.fax = u"0212"_s;
    return c;
}

} // namespace

// Covers orders built from a proforma, from the order lines through to the mail handed to
// FakeMailClient.
class TestOrder : public QObject
{
    Q_OBJECT

private slots:
    void orderLines_data()
    {
        QTest::addColumn<EquipmentSlot>("item");
        QTest::addColumn<bool>("english");
        QTest::addColumn<OrderLine>("expected");
        // A quantity of 12 with a minimum of 10 becomes 20, while in the next row a minimum of 0
        // leaves 2 as 2.
        QTest::newRow("packing quantity")
            << entry(0, u"P1"_s, 12, 10) << false
            << OrderLine{u"P1"_s, u"POMPA"_s, 20, u"Adet"_s, {}};
        QTest::newRow("english")
            << entry(0, u"P1"_s, 2, 0) << true << OrderLine{u"P1"_s, u"PUMP"_s, 2, u"pcs"_s, {}};
        // A code the lookup does not know is kept, with the name and unit left empty.
        QTest::newRow("unknown product")
            << entry(0, u"X9"_s, 3, 0) << false << OrderLine{u"X9"_s, {}, 3, {}, {}};
        // A user item carries its description as the name and has no code.
        QTest::newRow("user item")
            << entry(EquipmentSlot::kUserItem, {}, 7, 0, u"Ø 90 Boru"_s) << false
            << OrderLine{{}, u"Ø 90 Boru"_s, 7, {}, {}};
    }
    void orderLines()
    {
        QFETCH(EquipmentSlot, item);
        QFETCH(bool, english);
        QFETCH(OrderLine, expected);
        proforma::ProformaDocument doc;
        doc.items = {entry(5, {}, 1, 0), item}; // an empty slot is no order line
        // Other lines are maps, and orderLines reads TANIM as the name, MIKTAR as the quantity and
        // BIRIM as the unit.
        doc.lines = {QVariantMap{{u"TANIM"_s, u"Montaj"_s}, {u"MIKTAR"_s, 2.5},
                                 {u"BIRIM"_s, u"Saat"_s}}};
        // Entries come first and other lines after them. The kind-5 slot gives nothing, so the
        // result has two lines.
        const QList<OrderLine> lines = proforma::orderLines(doc, lookup, english);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), expected);
        QCOMPARE(lines.at(1), (OrderLine{{}, u"Montaj"_s, 2.5, u"Saat"_s, {}}));
    }

    // The details live in the user's file; the program folder's file is read
    // only while the user has none.
    void companyFile()
    {
        QTemporaryDir dir;
        const QString user = dir.filePath(u"config/firma.ini"_s);
        const QString program = dir.filePath(u"firma.ini"_s);
        QFile old(program);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The program folder's file is Windows-1254, and the ¶ character inside a value stands for
        // a line break.
        old.write(cp1254::encode(u"[INIT]\r\nFIRMA=Eski\r\nFATURA=A\u00b6B\r\n"_s));
        old.close();
        // The user file does not exist yet, so the program folder's file is read, and keys missing
        // there, such as phone, come back empty.
        const CompanyDetails first = proforma::readCompanyDetails(user, program);
        QCOMPARE(first.company, u"Eski"_s);
        QCOMPARE(first.billingAddress, u"A\r\nB"_s);
        QCOMPARE(first.phone, QString());

        // Writing goes to the user path, and from here on that file wins over the program folder's
        // "Eski".
        QVERIFY(company().write(user));
        QFile stored(user);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        // Each of the address's two CR LF breaks is stored as byte 0xb6, while the line itself
        // still ends in CR LF.
        QCOMPARE(bytes.count('\xb6'), 2);
        QVERIFY(bytes.contains("FATURA=Ba\xf0" "dat Cad.\xb6No 5\xb6\xddstanbul\r\n"));
        // Reading back gives every field as written.
        QCOMPARE(proforma::readCompanyDetails(user, program), company());
    }

    void missingFields_data()
    {
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QString>("message");
        // A complete set of details gives an empty message.
        QTest::newRow("complete") << QStringList{} << QString();
        // The message lists the missing labels joined by ", ", with email before fax whatever
        // order they were cleared in.
        QTest::newRow("mail and fax")
            << QStringList{u"fax"_s, u"email"_s}
            << u"e-Post Adresi, Faks numarası alan(lar)ı mutlaka girilmiş olmalıdır."_s;
        QTest::newRow("blank name") << QStringList{u"company"_s}
                                    << u"Firma Adı alan(lar)ı mutlaka girilmiş olmalıdır."_s;
    }
    void missingFields()
    {
        QFETCH(QStringList, cleared);
        QFETCH(QString, message);
        CompanyDetails c = company();
        if (cleared.contains(u"fax"_s))
            c.fax.clear();
        // A value made only of spaces counts as missing, just as an empty one does.
        if (cleared.contains(u"email"_s))
            c.email = u"  "_s;
        if (cleared.contains(u"company"_s))
            c.company = u" "_s;
        QCOMPARE(proforma::missingFieldsMessage(c), message);
    }

    void orderPage()
    {
        proforma::OrderForm form;
        form.company = company();
        // The page escapes &, <, > and double quotes in every value it prints.
        form.company.company = u"A&B <script>"_s;
        form.company.phone = u"\"1\""_s;
        form.note = u"ön\r\nnot"_s;
        // The date is printed as dd.MM.yyyy hh:mm.
        form.now = QDateTime(QDate(2026, 3, 4), QTime(9, 5));
        // The first line's note shows under its name after <br>, while the second line's blank
        // note adds nothing. A quantity of 2.5 is printed as "2.5".
        const QList<OrderLine> lines{{u"<K>"_s, u"POMPA [b]"_s, 20, u"<u>"_s, u"hızlı & acil"_s},
                                     {{}, u"Montaj"_s, 2.5, u"Saat"_s, u" "_s}};
        const QStringList page = proforma::orderPageLines(form, lines);
        // Line breaks in the address and the note become single spaces, unset fields give empty
        // cells, and the sender reads title then person.
        const QStringList expected{
            u"<HTML>"_s,
            u"<HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\"></HEAD>"_s,
            u"<BODY>"_s, u"<p><b>SİPARİŞ</b></p>"_s,
            u"<table width=\"100%\" border=\"1\" cellpadding=\"5\" cellspacing=\"0\">"_s,
            u"<tr><td><b>Firma</b></td><td colspan=\"3\">A&amp;B &lt;script&gt;</td></tr>"_s,
            u"<tr><td><b>Fatura Adresi</b></td><td colspan=\"3\">Bağdat Cad. No 5 İstanbul</td></tr>"_s,
            u"<tr><td><b>Vergi Dairesi</b></td><td></td><td><b>Telefon</b></td><td>&quot;1&quot;</td></tr>"_s,
            u"<tr><td><b>Vergi No</b></td><td></td><td><b>Faks</b></td><td>0212</td></tr>"_s,
            u"<tr><td><b>Payment Method</b></td><td>NAKİT</td><td><b>Tarih</b></td><td>04.03.2026 09:05</td></tr>"_s,
            u"<tr><td><b>Açıklama</b></td><td colspan=\"3\">ön not</td></tr>"_s,
            u"</table><br><br>"_s,
            u"<TABLE width=\"100%\" Border=\"1\" cellpadding=\"5\" cellspacing=\"0\">"_s,
            u"<TR>"_s, u"<th>KOD</td>"_s, u"<th>ÜRÜN</td>"_s, u"<th>MİKTAR</td>"_s,
            u"<th>BİRİM</td>"_s, u"</tr>"_s,
            u"<TR>"_s, u"<td><b>&lt;K&gt;</b></td>"_s,
            u"<td><b>POMPA [b]</b><br>hızlı &amp; acil</td>"_s, u"<td>20</td>"_s,
            u"<td>&lt;u&gt;</td>"_s, u"</tr>"_s,
            u"<TR>"_s, u"<td><b></b></td>"_s, u"<td><b>Montaj</b></td>"_s, u"<td>2.5</td>"_s,
            u"<td>Saat</td>"_s, u"</tr>"_s,
            u"</TABLE>"_s, u"<p><b>Gönderen : </b>Müdür Ali</p>"_s, u"</BODY>"_s, u"</HTML>"_s};
        QCOMPARE(page, expected);
    }

    void orderFilePath()
    {
        // The ".prf" extension is replaced by "-sip.html" in the same folder.
        QCOMPARE(proforma::orderFilePath(u"/x/2026-03/12-XYZ.prf"_s),
                 u"/x/2026-03/12-XYZ-sip.html"_s);
    }

    // Only a mail the program took is reported as handed over; an error
    // stands in the hint line with its code.
    void mailHandOver_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<QString>("hint");
        // These are the raw codes 0, 1 and 11, with the same hints as the document mail.
        QTest::newRow("taken") << 0 << true << u"  e-posta mail programına aktarıldı."_s;
        QTest::newRow("user abort") << 1 << false << QString();
        QTest::newRow("error")
            << 11 << false
            << u"11 : The specified attachment was not found; no message was sent."_s;
    }
    void mailHandOver()
    {
        QFETCH(int, answer);
        QFETCH(bool, handedOver);
        QFETCH(QString, hint);
        FakeMailClient mail;
        mail.answer = answer;
        const auto out = proforma::sendOrderMail(mail, company(), u"siparis@orvak.example"_s,
                                                 u"/x/12-sip.html"_s);
        QCOMPARE(out.handedOver, handedOver);
        QCOMPARE(out.hint, hint);
        QCOMPARE(mail.sent.size(), 1);
        const platform::MailMessage &m = mail.sent.first();
        QCOMPARE(m.subject, u"SİPARİŞ"_s);
        // A fixed greeting, then title and person joined by two spaces, then the billing address
        // with its CR LF breaks kept.
        QCOMPARE(m.body, u"Sayın ilgili\r\n\r\nSipariş listemiz ektedir.\r\n\r\nMüdür  Ali\r\n"
                         "Bağdat Cad.\r\nNo 5\r\nİstanbul"_s);
        // The sender is the company's email, and the recipient is the order address passed in.
        QCOMPARE(m.senderAddress, u"acar@example.com"_s);
        QCOMPARE(m.recipients, QStringList{u"siparis@orvak.example"_s});
        QCOMPARE(m.attachments, QStringList{u"/x/12-sip.html"_s});
    }
};

QTEST_GUILESS_MAIN(TestOrder)
#include "test_order.moc"
