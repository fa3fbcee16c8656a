// A never-saved calculation removes its own register row, and only that one.
#include "foundation/store/store.h"
#include "poolcalc/storeregister.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QDate>
#include <QTest>

class TestStoreRegister : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void closingRemovesTheRow()
    {
        FakeDialogs dialogs;
        TestDataFolder data;
        QVERIFY(data.isValid());
        QVERIFY(data.addRows("HESAP", {{{"TARIH", QDate(2026, 12, 1)}, {"ADSOYAD", "A"}},
                                       {{"TARIH", QDate(2026, 12, 2)}, {"ADSOYAD", "B"}}}));
        CatalogueStore store;
        QVERIFY(store.connect(data.path()));
        pool::StoreCalculationRegister reg(store.TBHESAP);

        pool::CalculationState c;
        c.create(QString());
        c.registerNumber = 2;
        c.calculationRegister = &reg;
        QVERIFY(c.requestClose()); // unchanged and never saved: no question
        QVERIFY(dialogs.log.isEmpty());

        QVERIFY(store.TBHESAP->refresh());
        QCOMPARE(store.TBHESAP->recordCount(), 1);
        QVERIFY(store.TBHESAP->locate(QStringLiteral("NUM"), 1));
        QVERIFY(!store.TBHESAP->locate(QStringLiteral("NUM"), 2));
        reg.removeRow(99); // a missing row changes nothing
        QVERIFY(store.TBHESAP->refresh());
        QCOMPARE(store.TBHESAP->recordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStoreRegister)
#include "test_storeregister.moc"
