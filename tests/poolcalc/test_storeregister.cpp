// A new calculation's register row is preset from its pool; a never-saved
// calculation removes its own register row, and only that one.
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "poolcalc/storeregister.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

// Each slot builds its own TestDataFolder and CatalogueStore, so the two tests share no rows and
// can run in either order.
class TestStoreRegister : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void closingRemovesTheRow()
    {
        FakeDialogs dialogs;
        TestDataFolder data;
        QVERIFY(data.isValid());
        // Two rows are seeded so that removing register number 2 must leave the other row, which
        // the checks later find under NUM 1.
        QVERIFY(data.addRows("HESAP", {{{"TARIH", QDate(2026, 12, 1)}, {"ADSOYAD", "A"}},
                                       {{"TARIH", QDate(2026, 12, 2)}, {"ADSOYAD", "B"}}}));
        CatalogueStore store;
        QVERIFY(store.connect(data.path()));
        pool::StoreCalculationRegister reg(store.TBHESAP);

        pool::CalculationState c;
        c.create(QString());
        // The register number is set before the register is attached, so requestClose on this
        // never-saved calculation knows which row to remove through reg.
        c.setRegisterNumber(2);
        c.setCalculationRegister(&reg);
        QVERIFY(c.requestClose()); // unchanged and never saved: no question
        QVERIFY(dialogs.log.isEmpty());

        // The table is refreshed before counting, so the checks read the rows as they stand after
        // the close.
        QVERIFY(store.TBHESAP->refresh());
        QCOMPARE(store.TBHESAP->recordCount(), 1);
        QVERIFY(store.TBHESAP->locate(u"NUM"_s, 1));
        QVERIFY(!store.TBHESAP->locate(u"NUM"_s, 2));
        reg.removeRow(99); // a missing row changes nothing
        QVERIFY(store.TBHESAP->refresh());
        QCOMPARE(store.TBHESAP->recordCount(), 1);
    }

    void newRowIsPreset()
    {
        // The comma set as the first separator is what turns 4.25 into 4,25 in BOYUTLAR below.
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        FakeDialogs dialogs;
        TestDataFolder data;
        QVERIFY(data.isValid());
        CatalogueStore store;
        QVERIFY(store.connect(data.path()));
        StoreTable &t = *store.TBHESAP;
        // Opens the table only when it is not already open.
        QVERIFY(t.isOpen() || t.open());
        pool::PoolParametersInput in;
        in.mainPool.width = 8;
        in.mainPool.length = 4.25;
        in.mainPool.depth = 1.4;
        // The row is appended, filled and posted in that order; the values are read back only
        // after the post.
        QVERIFY(t.append());
        pool::fillNewRegisterRow(t, in, QDate(2026, 12, 13));
        QVERIFY(t.post());
        QCOMPARE(t.value(u"TARIH"_s).toDate(), QDate(2026, 12, 13));
        QCOMPARE(t.value(u"DTARIH"_s).toDate(), QDate(2026, 12, 13));
        // Width, length and depth joined by x: 8, 4.25 and 1.4 give 8x4,25x1,4.
        QCOMPARE(t.text(u"BOYUTLAR"_s), u"8x4,25x1,4"_s);
        // The table starts empty, so the first posted row is register number 1.
        QCOMPARE(pool::registerRowNumber(t), 1);
        QVERIFY(dialogs.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStoreRegister)
#include "test_storeregister.moc"
