// Proformas made from calculations: the alternative taken, merged lines, the
// spare pump, pipe runs and drains, and the register row with its file.
#include "support/fakedialogs.h"
#include "offers/offerfixture.h"

#include "foundation/store/memorytable.h"
#include "offers/registers.h"
#include "poolcalc/calculationstate.h"
#include "proforma/proformafile.h"
#include "proforma/proformafromcalculation.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using pool::CalculationState;

namespace
{

// Builds a calculation with tag 03, offer date 2026-03-04, tracking code T-1, customer ACAR YAPI
// and fax "0212 1". Pipe row 4 is hidden, and every pipe run starts with zero lines, so no pipe
// item appears unless a test sets one.
CalculationState newState()
{
    CalculationState c;
    c.create(QString());
    c.setSelectionLines({u"RAPOR_DEZSIS=03"_s});
    auto params = c.params();
    params.offerDate = pool::toDayNumber(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    c.setPoolParameters(params);
    c.setText(u"edTakip"_s, u"T-1"_s);
    auto customer = c.customer();
    customer.name = u"ACAR YAPI"_s;
    customer.fax = u"0212 1"_s;
    c.setCustomer(customer);
    c.setControlVisible(u"pipeRow4"_s, false);
    for (int run = 1; run <= 8; ++run)
        c.setBox(pool::pipeRows().at(run - 1).lines, 0);
    return c;
}

// Fills a slot with code, group 0301, price, quantity and VAT 18. The description defaults to the
// code, and the page break is set to 1 so that alternatives() can check that the proforma clears
// it.
void put(CalculationState &c, int slot, const QString &code, double price, double quantity = 1,
         const QString &description = QString())
{
    EquipmentSlot s = c.equipment().at(slot);
    s.productCode = code;
    s.groupCode = u"0301"_s;
    s.unitPrice = price;
    s.quantity = quantity;
    s.vatRate = 18;
    s.description = description.isEmpty() ? code : description;
    s.pageBreak = 1;
    c.setSlot(slot, s);
}

// Sets the diameter, length, price and line count of one pipe run, counted from 1 as in
// pipeRows().
void setRun(CalculationState &c, int run, double diameter, double length, double price, int lines)
{
    const pool::PipeRowBoxes &b = pool::pipeRows().at(run - 1);
    c.setBox(b.diameter, diameter);
    c.setBox(b.length, length);
    c.setBox(b.price, price);
    c.setBox(b.lines, lines);
}

// Sums up each entry as code×quantity, for example "V1×5". Entries without a code, such as pipes,
// show their description instead, for example "Ø 90 Boru×30".
QStringList codes(const proforma::ProformaDocument &d)
{
    QStringList out;
    for (const EquipmentSlot &s : d.items)
        out << (s.productCode.isEmpty() ? s.description : s.productCode) + u"×"_s +
                   QString::number(s.quantity);
    return out;
}

} // namespace

class TestProformaFromCalculation : public QObject
{
    Q_OBJECT

private slots:
    // Systems in options 1 and 2 (slots 22 and 23), their pH pumps (27, 28)
    // and a valve common to all; the second alternative chains option 1.
    void alternatives_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("every slot") << 0 << QStringList{u"D1×1"_s, u"D2×1"_s, u"H1×1"_s,
                                                        u"H2×1"_s, u"V1×1"_s};
        QTest::newRow("first") << 1 << QStringList{u"D1×1"_s, u"H1×1"_s, u"V1×1"_s};
        QTest::newRow("second") << 2 << QStringList{u"D1×1"_s, u"D2×1"_s, u"H1×1"_s,
                                                    u"H2×1"_s, u"V1×1"_s};
    }
    void alternatives()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, expected);
        // With choice 0 every slot is taken. Choice 1 leaves out D2 and its pH pump H2. Choice 2
        // takes both options, because option 2 chains option 1, which is why the alternatives read
        // "1" and "21".
        CalculationState c = newState();
        put(c, 22, u"D1"_s, 100);
        put(c, 23, u"D2"_s, 300);
        put(c, 27, u"H1"_s, 10);
        put(c, 28, u"H2"_s, 12);
        put(c, 73, u"V1"_s, 50);
        c.setList(u"cbDSB2"_s, 1);
        // Catches any dialog so that none opens during the test.
        FakeDialogs d;
        QVERIFY(proforma::needsAlternativeChoice(c));
        QCOMPARE(proforma::calculationAlternatives(c), (QStringList{u"1"_s, u"21"_s}));
        QVERIFY(proforma::alternativeItems(c).at(1).startsWith(u"Seçenek-2 : "_s));
        const proforma::ProformaDocument doc = proforma::proformaFromCalculation(c, {}, choice);
        QCOMPARE(codes(doc), expected);
        for (const EquipmentSlot &s : doc.items)
            QCOMPARE(s.pageBreak, quint8(0));
    }

    // Only option 1 holds a system, so there is no choice to ask for, and the K1 in slot 32 comes
    // along with it.
    void systemInOneOptionAsksNothing()
    {
        CalculationState c = newState();
        put(c, 22, u"D1"_s, 100);
        put(c, 32, u"K1"_s, 20);
        QVERIFY(!proforma::needsAlternativeChoice(c));
        QCOMPARE(codes(proforma::proformaFromCalculation(c, {}, 0)),
                 (QStringList{u"D1×1"_s, u"K1×1"_s}));
    }

    // Equal lines are merged; a line of the same product at another price
    // stays apart after the message.
    void mergedLines()
    {
        CalculationState c = newState();
        put(c, 73, u"V1"_s, 50, 2);
        put(c, 74, u"V1"_s, 50, 3);
        put(c, 75, u"V1"_s, 60, 1);
        put(c, 76, u"V1"_s, 50, 4, u"başka"_s);
        FakeDialogs d;
        const proforma::ProformaDocument doc = proforma::proformaFromCalculation(c, {}, 0);
        // 2 + 3 at price 50 become V1×5. The entry at 60 stays apart. The entry with the
        // description "başka" also stays apart, as V1×4, without a second dialog.
        QCOMPARE(codes(doc), (QStringList{u"V1×5"_s, u"V1×1"_s, u"V1×4"_s}));
        QCOMPARE(d.log.size(), 1);
    }

    // A choice of 0 wants spare pumps and 1 wants none. The spare count comes from ceYedekPompa,
    // and a count of 0 adds nothing even when spares are wanted.
    void sparePump_data()
    {
        QTest::addColumn<int>("sparesChoice");
        QTest::addColumn<double>("spares");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("spare") << 0 << 2.0 << QStringList{u"P1×3"_s, u"P1×2"_s};
        QTest::newRow("none wanted") << 1 << 2.0 << QStringList{u"P1×3"_s};
        QTest::newRow("count zero") << 0 << 0.0 << QStringList{u"P1×3"_s};
    }
    void sparePump()
    {
        QFETCH(int, sparesChoice);
        QFETCH(double, spares);
        QFETCH(QStringList, expected);
        CalculationState c = newState();
        put(c, 0, u"P1"_s, 500, 3, u"POMPA"_s);
        c.setList(u"cbYedekPompa"_s, sparesChoice);
        c.setBox(u"ceYedekPompa"_s, spares);
        const proforma::ProformaDocument doc = proforma::proformaFromCalculation(c, {}, 0);
        QCOMPARE(codes(doc), expected);
        // The spare pump is added after the pump itself, with the count as its quantity and
        // "(Yedek Pompa) " before the description.
        if (expected.size() == 2)
            QCOMPARE(doc.items.at(1).description, u"(Yedek Pompa) POMPA"_s);
    }

    // Runs 1 and 2 share diameter and pricing and are merged; run 3 has two
    // lines; run 4 counts only for an overflow pool, like the drains.
    void pipesAndDrains_data()
    {
        QTest::addColumn<bool>("overflow");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("skimmer pool")
            << false << QStringList{u"Ø 90 Boru×30"_s, u"Ø 63 Boru (2 hat)×5"_s};
        QTest::newRow("overflow pool")
            << true << QStringList{u"Ø 90 Boru×30"_s, u"Ø 63 Boru (2 hat)×5"_s,
                                   u"Ø 110 Boru×7"_s, u"Dikey Taşma Gideri×4"_s};
    }
    void pipesAndDrains()
    {
        QFETCH(bool, overflow);
        QFETCH(QStringList, expected);
        CalculationState c = newState();
        c.setControlVisible(u"pipeRow4"_s, overflow);
        // Runs 1 and 2 are both Ø 90 at price 4, so they merge into 10 + 20 = 30 m. Run 3 has two
        // lines at Ø 63, so its name gets "(2 hat)". Run 4 and the 4 drains are included only when
        // pipe row 4 is visible.
        setRun(c, 1, 90, 10, 4, 1);
        setRun(c, 2, 90, 20, 4, 1);
        setRun(c, 3, 63, 5, 3, 2);
        setRun(c, 4, 110, 7, 6, 1);
        c.setBox(u"ceTAMiktar"_s, 4);
        c.setBox(u"ceTAFiyat"_s, 25);
        // Pricing entry 8 is given VAT 8. With an overflow pool, the drain item, which comes last,
        // must carry that VAT.
        auto pricing = c.linePricing().at(8);
        pricing.vatRate = 8;
        c.setLinePricing(8, pricing);
        const proforma::ProformaDocument doc = proforma::proformaFromCalculation(c, {}, 0);
        QCOMPARE(codes(doc), expected);
        // Every pipe and drain item is a user item in group "Y", and the first one is measured in
        // metres.
        for (const EquipmentSlot &s : doc.items) {
            QCOMPARE(int(s.kind), int(EquipmentSlot::kUserItem));
            QCOMPARE(s.groupCode, u"Y"_s);
        }
        QCOMPARE(doc.items.first().unit, u"m"_s);
        if (overflow)
            QCOMPARE(doc.items.last().vatRate, 8.0);
    }

    void headerAndLines()
    {
        CalculationState c = newState();
        // Export set to 1 must give export prices and set to 1 the Elk list must give a single
        // line for the other lines, while the no-VAT flag stays off.
        c.setList(u"cbIhracat"_s, 1);
        c.setList(u"cbElkTek"_s, 1);
        c.setList(u"Resim"_s, 1);
        MemoryTables tables;
        tables.TBELK.append();
        tables.TBELK.setValue(u"TANIM"_s, u"Pano"_s);
        tables.TBELK.setValue(u"MIKTAR"_s, 2);
        tables.TBELK.post();
        // The row added to the TBELK table becomes the proforma's only other line.
        const proforma::ProformaDocument doc =
            proforma::proformaFromCalculation(c, {&tables.TBMEKANIK, &tables.TBELK}, 0);
        QCOMPARE(doc.date, QDate(2026, 3, 4));
        QCOMPARE(doc.customer, u"ACAR YAPI"_s);
        QCOMPARE(doc.fax, u"0212 1"_s);
        QVERIFY(doc.exportPrices && doc.singleLine && !doc.noVat);
        QVERIFY(doc.pictures); // "Resim" of the calculation
        QCOMPARE(doc.lines.size(), 1);
        QCOMPARE(doc.lines.first().value(u"TANIM"_s).toString(), u"Pano"_s);
    }

    // The register row is linked to the calculation and names the file; a
    // folder that cannot be made leaves neither row nor file.
    void registerRowAndFile_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("blockFolder");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("no choice") << 0 << false << u"1.prf"_s;
        QTest::newRow("second") << 2 << false << u"1--SEÇENEK-2.prf"_s;
        QTest::newRow("folder blocked") << 0 << true << QString();
    }
    void registerRowAndFile()
    {
        QFETCH(int, choice);
        QFETCH(bool, blockFolder);
        QFETCH(QString, fileName);
        fixture::Folders f;
        QVERIFY(f.ok);
        // A register row is saved first, and the calculation points to its NUM, so makeProforma
        // has a row to link the proforma to.
        StoreTable &hesap = *f.store.TBHESAP;
        QVERIFY(hesap.append());
        hesap.setValue(u"TARIH"_s, QDate(2026, 1, 2));
        hesap.setValue(u"TANIM"_s, u"Villa"_s);
        hesap.setValue(u"ADSOYAD"_s, u"Acar"_s);
        QVERIFY(hesap.post());
        CalculationState c = newState();
        c.setRegisterNumber(hesap.value(u"NUM"_s).toInt());
        put(c, 73, u"V1"_s, 50);
        // This date, not the offer date, decides the month folder 2026-05.
        const QDate today(2026, 5, 6);
        if (blockFolder) {
            // A plain file stands where the month folder has to be created, so the folder cannot
            // be made.
            QDir().mkpath(f.path(u"__proformalar"_s));
            QFile block(f.path(u"__proformalar/2026-05"_s));
            QVERIFY(block.open(QIODevice::WriteOnly));
        }
        FakeDialogs d;
        const proforma::MadeProforma made = proforma::makeProforma(
            c, {}, choice, hesap, *f.store.TBPROF, f.data, today);
        QCOMPARE(made.ok, !blockFolder);
        if (blockFolder) {
            QCOMPARE(made.message, u"Dosya işlemlerinde hata oluştu."_s);
            QCOMPARE(f.store.TBPROF->recordCount(), 0);
            return;
        }
        // Choice 0 gives "1.prf", and choice 2 adds "--SEÇENEK-2" before the extension.
        QCOMPARE(QFileInfo(made.path).fileName(), fileName);
        StoreTable &prof = *f.store.TBPROF;
        QCOMPARE(prof.value(u"HESAP"_s).toInt(), c.registerNumber());
        for (const QString &field : {u"TANIM"_s, u"ADSOYAD"_s}) {
            QVERIFY(!hesap.value(field).toString().isEmpty());
            QCOMPARE(prof.value(field), hesap.value(field));
        }
        // The tag column stores alternativeTag() of the choice, so choice 0 and choice 2 give
        // different values.
        QCOMPARE(prof.value(u"DEZSIS"_s).toString(), proforma::alternativeTag(choice));
        proforma::ProformaDocument back;
        QCOMPARE(proforma::loadProformaFile(made.path, back), proforma::ProformaLoad::Loaded);
        QCOMPARE(codes(back), QStringList{u"V1×1"_s});
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestProformaFromCalculation)
#include "test_proformafromcalculation.moc"
