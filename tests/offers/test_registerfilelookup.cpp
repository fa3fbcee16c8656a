// A document opened by its path finds its register row only when it is that
// row's own file.
#include "offerfixture.h"

#include "offers/registerfilelookup.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using offers::RegisterKind;

namespace
{

// Creates the parent folders first, since opening a QFile does not create them, and reports
// success only when all five bytes are written.
bool writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("ORVAK") == 5;
}

// Appends a row dated `date` and writes its file; returns its number.
int addRow(StoreTable &table, RegisterKind kind, const QDate &date, const QString &dataFolder,
           const QString &dezsis = {})
{
    // Any failed step returns 0, which the callers' checks for a number above 0 turn into a
    // failure.
    if (!table.append())
        return 0;
    table.setValue(u"TARIH"_s, date);
    // Only a proforma's file name carries DEZSIS; the proforma case below expects "klor" to appear
    // as "-KLOR".
    if (kind == RegisterKind::Proformas)
        table.setValue(u"DEZSIS"_s, dezsis);
    if (!table.post())
        return 0;
    // NUM is read back after post rather than chosen here; the checks expect each new row's number
    // to be higher than the one before.
    const int number = table.value(u"NUM"_s).toInt();
    // The file goes where registerFile puts this row's file, so the cases below can build the same
    // paths by hand.
    return writeFile(offers::registerFile(kind, table, dataFolder)) ? number : 0;
}

} // namespace

class TestRegisterFileLookup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileFindsItsRow()
    {
        fixture::Folders f;
        QVERIFY(f.ok);
        StoreTable &hesap = *f.store.TBHESAP;
        const int first = addRow(hesap, RegisterKind::Calculations, QDate(2026, 3, 5), f.data);
        const int second = addRow(hesap, RegisterKind::Calculations, QDate(2026, 4, 1), f.data);
        QVERIFY(first > 0 && second > first);
        StoreTable &proformas = *f.store.TBPROF;
        const int proforma =
            addRow(proformas, RegisterKind::Proformas, QDate(2026, 4, 1), f.data, u"klor"_s);
        QVERIFY(proforma > 0);

        // Three decoys for the first row: the same name outside the register's folders, the same
        // name in the wrong month folder, and a number with no row.
        const QString firstFile = f.hesaplar() + u"2026-03/%1.hvz"_s.arg(first);
        const QString copyElsewhere = f.path(u"indirilenler/%1.hvz"_s.arg(first));
        const QString wrongMonth = f.hesaplar() + u"2026-04/%1.hvz"_s.arg(first);
        const QString noRow = f.hesaplar() + u"2026-03/999.hvz"_s;
        QVERIFY(writeFile(copyElsewhere) && writeFile(wrongMonth) && writeFile(noRow));

        const struct {
            RegisterKind kind;
            QString path;
            int number;
        } cases[] = {
            {RegisterKind::Calculations, firstFile, first},
            {RegisterKind::Calculations, f.hesaplar() + u"2026-04/%1.hvz"_s.arg(second), second},
            {RegisterKind::Calculations, copyElsewhere, 0},
            {RegisterKind::Calculations, wrongMonth, 0},
            {RegisterKind::Calculations, noRow, 0},
            {RegisterKind::Calculations, f.hesaplar() + u"2026-03/yok.hvz"_s, 0},
            {RegisterKind::Proformas, f.path(u"__proformalar/2026-04/%1-KLOR.prf"_s.arg(proforma)),
             proforma},
        };
        for (const auto &c : cases) {
            StoreTable &table = c.kind == RegisterKind::Calculations ? hesap : proformas;
            // A zero result means the path is no row's own file.
            QCOMPARE(offers::registerNumberOfFile(c.kind, table, c.path, f.data), c.number);
            // A successful lookup also leaves the found row current in the table, which the NUM
            // check confirms.
            if (c.number > 0)
                QCOMPARE(table.value(u"NUM"_s).toInt(), c.number);
        }
    }
};

QTEST_GUILESS_MAIN(TestRegisterFileLookup)
#include "test_registerfilelookup.moc"
