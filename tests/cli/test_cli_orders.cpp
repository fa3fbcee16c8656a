// orvak-cli offer proforma and orvak-cli order on files made here.
#include "offers/offerfixture.h"
#include "support/toolrun.h"

#include "foundation/cp1254.h"
#include "foundation/store/memorytable.h"
#include "offers/offerfile.h"
#include "poolcalc/calculationstate.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCliOrders : public QObject
{
    Q_OBJECT

    fixture::Folders m_folders;
    // Path of the saved calculation, named after the NUM of the register row added in
    // initTestCase.
    QString m_calculation;

    // True only when the file opens and every byte is written.
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private Q_SLOTS:
    // A saved calculation with disinfection systems in options 1 and 2.
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariableIsEmpty("ORVAK_BINARY_DIR"));
        QVERIFY(m_folders.ok);
        QVERIFY(writeFile(m_folders.data + u"secim.ini"_s, "RAPOR_DEZSIS=03\r\n"));
        StoreTable &hesap = *m_folders.store.TBHESAP;
        // The register row is posted first so that its NUM can name the .hvz file.
        QVERIFY(hesap.append());
        hesap.setValue(u"TARIH"_s, QDate(2026, 1, 2));
        hesap.setValue(u"TANIM"_s, u"Villa"_s);
        QVERIFY(hesap.post());
        const int number = hesap.value(u"NUM"_s).toInt();
        pool::CalculationState c;
        c.create(m_folders.data);
        // Fills one equipment slot with the code, the description "<code>", group "0301", the
        // quantity and a unit price of 10.
        const auto put = [&c](int slot, const QString &code, double quantity) {
            EquipmentSlot s = c.equipment().at(slot);
            s.productCode = code;
            s.description = u"<"_s + code + u">"_s;
            s.groupCode = u"0301"_s;
            s.quantity = quantity;
            s.unitPrice = 10;
            c.setSlot(slot, s);
        };
        put(22, u"D1"_s, 1);
        put(23, u"D2"_s, 2);
        // Slot 73 gets V1 at quantity 12 with a minimum of 10, and the order page later shows 20
        // for it.
        put(73, u"V1"_s, 12);
        auto record = c.equipment().at(73);
        record.minimumQuantity = 10;
        c.setSlot(73, record);
        c.setList(u"cbDSB2"_s, 1);
        MemoryTables tables;
        m_calculation = m_folders.path(u"%1.hvz"_s.arg(number));
        // The calculation is written with empty mechanical and electrical line tables.
        QVERIFY(writeFile(m_calculation,
                          offers::offerFileBytes(c, {&tables.TBMEKANIK, &tables.TBELK})));
    }

    void proformaNeedsAlternative()
    {
        const ToolRun r =
            runTool(u"orvak-cli"_s, {u"--data"_s, m_folders.data, u"offer"_s, u"proforma"_s,
                                     m_calculation});
        // Without --alternative the proforma is refused with exit 2, both options are named on
        // standard error, and nothing goes to standard output.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains(u"Seçenek-1 : "_s));
        QVERIFY(r.err.contains(u"Seçenek-2 : "_s));
        QVERIFY(r.out.isEmpty());
    }

    // The proforma of the second alternative, read back, then its order page
    // with hostile company texts.
    void proformaAndOrder()
    {
        const ToolRun made =
            runTool(u"orvak-cli"_s, {u"--data"_s, m_folders.data, u"offer"_s, u"proforma"_s,
                                     m_calculation, u"--alternative"_s, u"2"_s});
        QCOMPARE(made.exitCode, 0);
        // On success standard output holds the path of the written proforma, trimmed here of its
        // line end.
        const QString path = QString::fromUtf8(made.out).trimmed();
        QVERIFY2(path.endsWith(u"--SEÇENEK-2.prf"_s), qPrintable(path));
        QVERIFY(QFile::exists(path));

        const QString company = m_folders.path(u"firma.ini"_s);
        // The company text carries HTML tags so that the order page can be checked for escaping
        // them.
        QVERIFY(writeFile(company, cp1254::encode(u"[INIT]\r\nFIRMA=<b>X</b>\r\nAD=Ali\r\n"_s)));
        const ToolRun order = runTool(
            u"orvak-cli"_s, {u"--data"_s, m_folders.data, u"order"_s, path, u"--company"_s,
                             company, u"--now"_s, u"04.03.2026 09:05"_s});
        QCOMPARE(order.exitCode, 0);
        const QStringList lines = order.lines();
        QVERIFY(lines.contains(
            u"<tr><td><b>Firma</b></td><td colspan=\"3\">&lt;b&gt;X&lt;/b&gt;</td></tr>"_s));
        QVERIFY(lines.contains(u"<tr><td><b>Payment Method</b></td><td>NAKİT</td><td><b>Tarih"
                               "</b></td><td>04.03.2026 09:05</td></tr>"_s));
        // Both systems of the second alternative and the valve packed to 20.
        QCOMPARE(lines.count(u"<td><b>D1</b></td>"_s), 1);
        QCOMPARE(lines.count(u"<td><b>D2</b></td>"_s), 1);
        const qsizetype valve = lines.indexOf(u"<td><b>V1</b></td>"_s);
        QVERIFY(valve > 0);
        // The quantity cell comes two lines after the product code cell.
        QCOMPARE(lines.at(valve + 2), u"<td>20</td>"_s);
    }
};

QTEST_GUILESS_MAIN(TestCliOrders)
#include "test_cli_orders.moc"
