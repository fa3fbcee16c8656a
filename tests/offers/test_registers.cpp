// Registers of saved calculations and proformas: the file of a row, deleting,
// importing and duplicating rows with their files, on a temporary data folder.
#include "foundation/text.h"
#include "offerfixture.h"

#include "foundation/store/schema.h"
#include "foundation/store/store.h"
#include "offers/registers.h"
#include "support/fakedialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using offers::RegisterKind;

namespace
{

// Creates missing parent folders and reports success only when every byte is written; the
// blocked-folder cases use it to put a plain file where a month folder should go.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A missing or unreadable file yields an empty array, so comparing it with non-empty expected
// bytes fails instead of erroring.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first fields of a calculation file: header, pool block (offer date,
// tracking code, main pool 10 x 25 x 1.8), rows 2 to 6, pool type, customer.
QByteArray calculationFile(double offerDate, const QByteArray &customer)
{
    fixture::Bytes w;
    w.str(fixture::headerOf("15.0"));
    w.b.append(fixture::poolBlock(offerDate, "T-1", 10, 25, 1.8));
    // The "cut before the customer" case keeps 740 bytes of such a file, which is expected to end
    // before the customer string written after this padding.
    w.zeros(405);
    w.str("Otel");
    w.str(customer);
    w.str("");
    return w.b;
}

// Its header carries "11.0" where a calculation file carries "15.0"; importRefusals expects a
// calculation whose version text is replaced to be refused.
QByteArray proformaFile(double date, const QByteArray &tracking, const QByteArray &customer)
{
    fixture::Bytes w;
    w.str(fixture::headerOf("11.0"));
    w.f64(date);
    w.str(tracking);
    w.str(customer);
    return w.b;
}

// Day value that the imports are expected to turn into TARIH 2014-03-05 and the 2014-03 month
// folder; adding 0.75 still gives that date, and adding 40 moves the file to 2014-04.
constexpr double k5March2014 = 41703.0;

// The shared folders with the register table of a kind.
struct Folders : fixture::Folders {
    // Calculations use TBHESAP, every other kind TBPROF.
    StoreTable &table(RegisterKind kind) const
    {
        return kind == RegisterKind::Calculations ? *store.TBHESAP : *store.TBPROF;
    }
};

} // namespace

class TestRegisters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileOfARow_data()
    {
        QTest::addColumn<bool>("proforma");
        QTest::addColumn<QString>("dezsis");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("order");
        // Paths are relative to the data folder. The proforma rows show the DEZSIS rules: only
        // spaces add no suffix, surrounding spaces are trimmed, and upper-casing follows Turkish
        // rules, so "iyonizer" becomes "İYONİZER" with dotted capitals. The order file is the
        // proforma's name plus "-sip.html"; the calculation row has none.
        QTest::newRow("calculation") << false << ""
                                     << "__hesaplar/2014-03/12.hvz"
                                     << "";
        QTest::newRow("proforma") << true << "  "
                                  << "__proformalar/2014-03/12.prf"
                                  << "__proformalar/2014-03/12-sip.html";
        QTest::newRow("proforma with system")
            << true << u" klor "_s << "__proformalar/2014-03/12-KLOR.prf"
            << "__proformalar/2014-03/12-KLOR-sip.html";
        QTest::newRow("turkish upper")
            << true << u"iyonizer"_s << u"__proformalar/2014-03/12-İYONİZER.prf"_s
            << u"__proformalar/2014-03/12-İYONİZER-sip.html"_s;
    }
    void fileOfARow()
    {
        QFETCH(bool, proforma);
        QFETCH(QString, dezsis);
        QFETCH(QString, file);
        QFETCH(QString, order);
        Folders f;
        QVERIFY(f.ok);
        const RegisterKind kind = proforma ? RegisterKind::Proformas : RegisterKind::Calculations;
        // NUM 12 and a date on the last day of March give the name "12" inside the 2014-03 folder.
        QVariantMap row{{"NUM", 12}, {"TARIH", QDate(2014, 3, 31)}};
        if (proforma)
            row.insert("DEZSIS", dezsis);
        // The row is written through the store, so the table has to be refreshed before it can see
        // and sit on it.
        QVERIFY(f.store.insertRow(proforma ? "PROFORMA" : "HESAP", row) > 0);
        StoreTable &t = f.table(kind);
        QVERIFY(t.refresh());
        QCOMPARE(offers::registerFile(kind, t, f.data), f.path(file));
        if (proforma)
            QCOMPARE(offers::orderFile(t, f.data), f.path(order));
    }

    // Deleting a row deletes its file first; a proforma's order file stays.
    void deletingARowDeletesItsFile()
    {
        FakeDialogs dialogs;
        Folders f;
        QVERIFY(f.ok);
        QVERIFY(f.store.insertRow(
                    "PROFORMA", {{"NUM", 4}, {"TARIH", QDate(2026, 1, 9)}, {"DEZSIS", "abc"}}) > 0);
        QVERIFY(f.store.TBPROF->refresh());
        QVERIFY(writeBytes(f.path("__proformalar/2026-01/4-ABC.prf"), "x"));
        QVERIFY(writeBytes(f.path("__proformalar/2026-01/4-ABC-sip.html"), "x"));
        QVERIFY(writeBytes(f.path("__proformalar/2026-01/4.prf"), "x"));
        // Only the file named after the row's number and DEZSIS goes: the order file and the plain
        // "4.prf" of the same number and month are expected to stay.
        QVERIFY(offers::deleteRow(RegisterKind::Proformas, *f.store.TBPROF, f.data));
        QVERIFY(f.store.TBPROF->isEmpty());
        QVERIFY(!QFile::exists(f.path("__proformalar/2026-01/4-ABC.prf")));
        QVERIFY(QFile::exists(f.path("__proformalar/2026-01/4-ABC-sip.html")));
        QVERIFY(QFile::exists(f.path("__proformalar/2026-01/4.prf")));
    }

    // An imported file gets a row of its own and moves into its month folder.
    void importMovesTheFile_data()
    {
        QTest::addColumn<bool>("proforma");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("target");
        QTest::newRow("calculation") << false
                                     << calculationFile(k5March2014 + 0.75, "Ay\xFE"
                                                                            "e Y\xFDlmaz")
                                     << "__hesaplar/2014-03/3.hvz";
        QTest::newRow("proforma") << true
                                  << proformaFile(k5March2014, "T-1",
                                                  "Ay\xFE"
                                                  "e Y\xFDlmaz")
                                  << "__proformalar/2014-03/3.prf";
    }
    void importMovesTheFile()
    {
        QFETCH(bool, proforma);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, target);
        FakeDialogs dialogs;
        Folders f;
        QVERIFY(f.ok);
        const RegisterKind kind = proforma ? RegisterKind::Proformas : RegisterKind::Calculations;
        const QString table = proforma ? "PROFORMA" : "HESAP";
        // An existing row numbered 2 is why the import is expected to take number 3.
        QVERIFY(f.store.insertRow(table, {{"NUM", 2}, {"TARIH", QDate(2026, 1, 1)}}) > 0);
        StoreTable &t = f.table(kind);
        QVERIFY(t.refresh());
        const QString source = f.path(proforma ? "disk/Havuz A.prf" : "disk/Havuz A.hvz");
        QVERIFY(writeBytes(source, bytes));

        // The date passed in is in 2026, yet TARIH and DTARIH are expected from the file's own
        // date, 2014-03-05, and the target month folder follows that file date too.
        QVERIFY(offers::importFile(kind, t, source, f.data, QDate(2026, 12, 13)));
        QCOMPARE(t.value("NUM").toInt(), 3);
        // TANIM is the source file's name without its extension, spaces kept.
        QCOMPARE(t.value("TANIM").toString(), u"Havuz A"_s);
        QCOMPARE(t.value("ADSOYAD").toString(), u"Ayşe Yılmaz"_s); // as it comes
        QCOMPARE(t.value("TAKIPKODU").toString(), u"T-1"_s);
        QCOMPARE(t.value("TARIH").toDate(), QDate(2014, 3, 5));
        QCOMPARE(t.value("DTARIH").toDate(), QDate(2014, 3, 5));
        // BOYUTLAR comes from the pool block's 10 x 25 x 1.8, written with the current locale's
        // decimal point, so the expected text is built the same way; proformas carry no
        // dimensions.
        if (!proforma)
            QCOMPARE(t.value("BOYUTLAR").toString(), u"10x25x1"_s + QLocale().decimalPoint() + "8");
        // The file is moved byte for byte: the target holds the same bytes and the source path is
        // gone.
        QCOMPARE(readBytes(f.path(target)), bytes);
        QVERIFY(!QFile::exists(source));
        QVERIFY(dialogs.log.isEmpty());
    }

    // What an import refuses, and what it leaves behind then.
    void importRefusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("blockFolder");
        QTest::addColumn<QString>("message");
        // Each refusal case starts from this valid file or a damaged copy of it.
        const QByteArray good = calculationFile(k5March2014, "A");
        QTest::newRow("foreign file")
            << "disk/x.hvz" << QByteArray("no header at all, just text") << false << "";
        // Same layout with another version text in the header.
        QTest::newRow("other version")
            << "disk/x.hvz" << QByteArray(good).replace("15.0", "12.0") << false << "";
        QTest::newRow("cut before the customer") << "disk/x.hvz" << good.left(740) << false << "";
        // The file itself is valid; a plain file named like its month folder makes creating that
        // folder fail.
        QTest::newRow("month folder blocked")
            << "disk/x.hvz" << good << true << u"Klasör oluşturulamadı."_s;
        // The folder name differs in case from the register's "__hesaplar" and is still expected
        // to be refused as the register's own folder.
        QTest::newRow("own folder")
            << "__Hesaplar/2014-03/x.hvz" << good << false << u"Bu klasörden dosya seçemezsiniz."_s;
    }
    void importRefusals()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, blockFolder);
        QFETCH(QString, message);
        FakeDialogs dialogs;
        Folders f;
        QVERIFY(f.ok);
        QVERIFY(writeBytes(f.path(file), bytes));
        if (blockFolder)
            QVERIFY(writeBytes(f.path("__hesaplar/2014-03"), "a file in the way"));
        StoreTable &t = *f.store.TBHESAP;
        QVERIFY(!offers::importChosenFile(RegisterKind::Calculations, t, f.path(file), f.data));
        // Format problems are refused with no dialog at all; folder problems show exactly one
        // message.
        QCOMPARE(dialogs.allTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Refreshing shows no row reached the store, and the source file is expected untouched.
        QVERIFY(t.refresh());
        QVERIFY(t.isEmpty());
        QCOMPARE(readBytes(f.path(file)), bytes);
    }

    // "Klasörden Ekle" imports the documents directly in a folder, and
    // refuses the register's own folders.
    void importFolder()
    {
        FakeDialogs dialogs;
        Folders f;
        QVERIFY(f.ok);
        QVERIFY(writeBytes(f.path("disk/a.hvz"), calculationFile(k5March2014, "A")));
        QVERIFY(writeBytes(f.path("disk/b.hvz"), calculationFile(k5March2014 + 40, "B")));
        QVERIFY(writeBytes(f.path("disk/c.hvz"), "foreign"));
        QVERIFY(writeBytes(f.path("disk/d.txt"), calculationFile(k5March2014, "D")));
        QVERIFY(writeBytes(f.path("disk/sub/e.hvz"), calculationFile(k5March2014, "E")));
        StoreTable &t = *f.store.TBHESAP;

        // Pointing at the register's own root is refused with a message and imports nothing.
        QCOMPARE(offers::importFolder(RegisterKind::Calculations, t, f.path("__hesaplar"), f.data),
                 0);
        QCOMPARE(dialogs.allTexts(), QStringList{u"Bu klasör üzerinde işlem yapamazsınız."_s});
        // A month folder of the other register, given with a trailing slash, is refused too and
        // returns 0.
        QCOMPARE(offers::importFolder(RegisterKind::Proformas, *f.store.TBPROF,
                                      f.path("__proformalar/2014-01/"), f.data),
                 0);

        // Only a.hvz and b.hvz count: c.hvz has no valid header, d.txt has the wrong extension and
        // the sub folder is not searched.
        QCOMPARE(offers::importFolder(RegisterKind::Calculations, t, f.path("disk/"), f.data), 2);
        QVERIFY(t.refresh());
        QStringList customers;
        for (int i = 0; i < t.recordCount(); ++i)
            customers << t.valueAt(i, "ADSOYAD").toString();
        // Rows follow the import order, a getting number 1 and b number 2; b's date 40 days later
        // sends its file to 2014-04.
        QCOMPARE(customers, (QStringList{"A", "B"}));
        QVERIFY(QFile::exists(f.path("__hesaplar/2014-03/1.hvz")));
        QVERIFY(QFile::exists(f.path("__hesaplar/2014-04/2.hvz")));
        // Imported files leave the folder; skipped files stay where they were.
        QCOMPARE(QDir(f.path("disk")).entryList(QDir::Files), (QStringList{"c.hvz", "d.txt"}));
        QVERIFY(QFile::exists(f.path("disk/sub/e.hvz")));
    }

    // "Çoğalt" copies the row and its file into today's month folder.
    void duplicateRow()
    {
        FakeDialogs dialogs;
        Folders f;
        QVERIFY(f.ok);
        QVERIFY(f.store.insertRow("HESAP", {{"NUM", 5},
                                            {"TARIH", QDate(2013, 11, 2)},
                                            {"DTARIH", QDate(2013, 12, 1)},
                                            {"ADSOYAD", u"ALİ"_s},
                                            {"TAKIPKODU", "T5"},
                                            {"TANIM", "HAVUZ"},
                                            {"BOYUTLAR", "1x2x3"},
                                            {"ACIKLAMA", u"not"_s}}) > 0);
        StoreTable &t = *f.store.TBHESAP;
        QVERIFY(t.refresh());

        // No source file: nothing happens.
        QVERIFY(!offers::duplicateRow(RegisterKind::Calculations, t, f.data, QDate(2014, 2, 3)));
        QCOMPARE(t.recordCount(), 1);

        QVERIFY(writeBytes(f.path("__hesaplar/2013-11/5.hvz"), "calculation 5"));
        QVERIFY(offers::duplicateRow(RegisterKind::Calculations, t, f.data, QDate(2014, 2, 3)));
        QCOMPARE(t.recordCount(), 2);
        // The copy becomes the current row with a new number.
        const int copy = t.value("NUM").toInt();
        QVERIFY(copy != 5);
        // TARIH takes the date passed in while DTARIH, ACIKLAMA and ADSOYAD are copied; BOYUTLAR
        // is expected empty on the copy.
        QCOMPARE(t.value("TARIH").toDate(), QDate(2014, 2, 3));
        QCOMPARE(t.value("DTARIH").toDate(), QDate(2013, 12, 1));
        QCOMPARE(t.value("ACIKLAMA").toString(), u"not"_s);
        QCOMPARE(t.value("ADSOYAD").toString(), u"ALİ"_s);
        QVERIFY(t.value("BOYUTLAR").toString().isEmpty());
        // The file is copied into the month folder of the new TARIH under the new number.
        QCOMPARE(readBytes(f.path(u"__hesaplar/2014-02/%1.hvz"_s.arg(copy))),
                 QByteArray("calculation 5"));

        // The month folder cannot be made: the copy's row goes again and the
        // source row is current.
        QVERIFY(t.locate("NUM", 5));
        QVERIFY(writeBytes(f.path("__hesaplar/2014-05"), "a file in the way"));
        // The row is added before the folder fails; the copy's row is expected to be removed
        // again, keeping the count at 2 with the source row current.
        QVERIFY(!offers::duplicateRow(RegisterKind::Calculations, t, f.data, QDate(2014, 5, 1)));
        QCOMPARE(t.recordCount(), 2);
        QCOMPARE(t.value("NUM").toInt(), 5);
    }

    // The find fields of a register window: the first listed row that matches.
    void quickFind_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("listed"); // table rows in the window's order
        QTest::addColumn<int>("number");        // NUM of the row found; 0 for none
        using F = offers::RegisterFindField;
        const QList<int> all{0, 1, 2, 3};
        // Non-digits are dropped, so "1.2" finds NUM 12; with no digits at all nothing is found.
        QTest::newRow("number digits") << int(F::Number) << "1.2" << all << 12;
        QTest::newRow("number, none") << int(F::Number) << "99" << all << 0;
        QTest::newRow("number, no digits") << int(F::Number) << "" << all << 0;
        // Rows 0 and 1 share 10.01.2024; the listed order puts row 1 first, so NUM 2 is found.
        QTest::newRow("date, first listed")
            << int(F::Date) << "10.01.2024" << QList<int>{1, 0, 2, 3} << 2;
        // A date is searched only once fully typed.
        QTest::newRow("date, not whole yet") << int(F::Date) << "10.01." << all << 0;
        // Matching is a case-insensitive prefix: "t-1" matches both T-1 and T-10, and the listed
        // order puts T-10, NUM 3, first.
        QTest::newRow("tracking prefix, lower case")
            << int(F::TrackingCode) << "t-1" << QList<int>{2, 0, 1, 3} << 3;
        QTest::newRow("tracking, none") << int(F::TrackingCode) << "X" << all << 0;
        // Turkish case rules let "is" match "İSMET".
        QTest::newRow("customer, Turkish i") << int(F::Customer) << "is" << all << 3;
        QTest::newRow("customer prefix") << int(F::Customer) << "can" << all << 2;
        // Rows not listed are skipped, so with only row 3 listed "can" finds CANAN instead of CAN
        // UZ.
        QTest::newRow("customer, only listed rows")
            << int(F::Customer) << "can" << QList<int>{3} << 12;
    }
    void quickFind()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QList<int>, listed);
        QFETCH(int, number);
        Folders f;
        QVERIFY(f.ok);
        const struct {
            int num;
            QDate date;
            const char *tracking;
            QString customer;
        } rows[] = {{1, QDate(2024, 1, 10), "T-1", u"ALİ ÖZ"_s},
                    {2, QDate(2024, 1, 10), "A-7", u"CAN UZ"_s},
                    {3, QDate(2022, 12, 31), "T-10", u"İSMET"_s},
                    {12, QDate(2023, 5, 5), "", u"CANAN"_s}};
        for (const auto &r : rows)
            QVERIFY(f.store.insertRow("HESAP", {{"NUM", r.num},
                                                {"TARIH", r.date},
                                                {"TAKIPKODU", r.tracking},
                                                {"ADSOYAD", r.customer}}) > 0);
        StoreTable &t = *f.store.TBHESAP;
        QVERIFY(t.refresh());
        // listed holds table row indices in window order; the result is a table row index,
        // negative when nothing matches.
        const int row = offers::findRegisterRow(t, listed, offers::RegisterFindField(field), typed);
        QCOMPARE(row < 0 ? 0 : t.valueAt(row, "NUM").toInt(), number);
    }

    void orderFileOfAProformaFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("order");
        // The extension is replaced whatever its case and "-sip.html" appended; a name without
        // extension just gets the suffix, and an empty name stays empty.
        QTest::newRow("prf") << "/r/12-KLOR.prf"
                             << "/r/12-KLOR-sip.html";
        QTest::newRow("upper-case extension") << "/r/12.PRF"
                                              << "/r/12-sip.html";
        QTest::newRow("no extension") << "/r/12"
                                      << "/r/12-sip.html";
        QTest::newRow("empty") << ""
                               << "";
    }
    void orderFileOfAProformaFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, order);
        QCOMPARE(offers::orderFileFor(file), order);
    }
};

QTEST_GUILESS_MAIN(TestRegisters)
#include "test_registers.moc"
