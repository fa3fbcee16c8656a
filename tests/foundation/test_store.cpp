/*
 * Tests the catalogue store from outside. Most tests build a fresh TestDataFolder, then seed,
 * damage or remove table files, make the folder current and open the catalogue. FakeDialogs
 * records every message and queued answer, so each shown text is compared exactly. The tests cover
 * schema indexes, text capacity, missing and damaged tables, repair and its progress, the record
 * of checked files, required and duplicate keys, upper-casing of typed text, the pipe table, the
 * bound group query, when rows are read, master/detail order, rows changed by another connection,
 * unsaved edits, reopening and memory tables. cleanup runs after every test so the catalogue, the
 * termination flag and the progress sink do not carry into the next one.
 */
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include "foundation/appstate.h"
#include "foundation/store/filestamp.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

using store::SqliteDb;
using store::Statement;

namespace
{

// Records what the maintenance window would show.
class RecordingProgress final : public RepairProgress
{
public:
    // Receives the line passed to begin, then one line per progress call, in call order.
    QStringList lines;
    // Starts at -1 so a test can tell "never reported" apart from a report of 0.
    int lastPercent = -1;
    // Set only by end(), so a test can check the maintenance run was closed.
    bool ended = false;
    void begin(const QString &firstLine) override { lines << firstLine; }
    void progress(int percent, const QString &step) override
    {
        lastPercent = percent;
        // For example, progress(100, "Tablo boş kaldı") appends "%100 : Tablo boş kaldı", the
        // exact last line damagedTableRepairedOnYes expects.
        lines << QString("%%1 : %2").arg(percent).arg(step);
    }
    void end() override { ended = true; }
};

// Reads one field from record 0 up to recordCount()-1 as strings, so the list follows the table's
// current order, which the ordering tests compare against. A table with no records gives an empty
// list.
QStringList column(StoreTable *t, const QString &field)
{
    QStringList out;
    for (int i = 0; i < t->recordCount(); ++i)
        out << t->valueAt(i, field).toString();
    return out;
}

// Counts rows on its own read-only connection, apart from the catalogue, so it shows what the file
// itself holds. It returns -1 when the open fails or no row comes back, so a failure can't be
// mistaken for an empty table.
int rowCount(const QString &path, const QString &table)
{
    SqliteDb db;
    if (!db.open(path, SqliteDb::ReadOnly))
        return -1;
    Statement st(db, QString("SELECT count(*) FROM \"%1\"").arg(table));
    return st.next() ? st.value(0).toInt() : -1;
}

} // namespace

class TestStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function. The progress sink is a local object of a test
    // and is gone once that test returns, so it is detached here. The termination flag set by a
    // refused repair is cleared too.
    void cleanup()
    {
        closeCatalogue();
        clearTerminationRequest();
        setRepairProgress(nullptr);
    }

    // Each row names a table file, an index and its expected columns, in index order and joined by
    // commas. The same index name (byTARIH, byTAKIP) is expected in two different files.
    void schemaHasNamedIndexes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("columns");
        QTest::newRow("groups by parent") << "gruplar.dat"
                                          << "byParentKod"
                                          << "PARENTID,KOD";
        QTest::newRow("calc by date") << "hesap.dat"
                                      << "byTARIH"
                                      << "TARIH";
        QTest::newRow("calc by customer") << "hesap.dat"
                                          << "byADSOYAD"
                                          << "ADSOYAD";
        QTest::newRow("calc by preparer") << "hesap.dat"
                                          << "byHAZIRLAYANTARIH"
                                          << "HAZIRLAYAN,TARIH";
        QTest::newRow("calc by tracking") << "hesap.dat"
                                          << "byTAKIP"
                                          << "TAKIPKODU";
        QTest::newRow("proforma by date") << "proforma.dat"
                                          << "byTARIH"
                                          << "TARIH";
        QTest::newRow("proforma by tracking") << "proforma.dat"
                                              << "byTAKIP"
                                              << "TAKIPKODU";
    }
    void schemaHasNamedIndexes()
    {
        QFETCH(QString, file);
        QFETCH(QString, index);
        QFETCH(QString, columns);
        TestDataFolder data;
        QVERIFY(data.isValid());
        // Every file must exist before the index is looked at, so a missing file fails with its
        // own name as the message.
        for (const char *f : {"urunler.dat", "urungrp.dat", "gruplar.dat", "gruprsm.dat",
                              "boru.dat", "hesap.dat", "proforma.dat", "orvak.dat"})
            QVERIFY2(QFile::exists(data.filePath(f)), f);
        SqliteDb db;
        QVERIFY(db.open(data.filePath(file), SqliteDb::ReadOnly));
        Statement st(db, QString("PRAGMA index_info(\"%1\")").arg(index));
        QStringList got;
        while (st.next())
            got << st.value(2).toString();
        QCOMPARE(got.join(','), columns);
    }

    // The seeded row bypasses the store's limits: KOD has 13 characters and TANIM has 130. The
    // store is then expected to cut them to 10 and 120 characters on reading. A row with an empty
    // TANIM must be refused with an error that names the field, and an unknown field must be
    // refused as well; both refusals return -1.
    void textIsCutToCapacityAndRequiredFieldsHold()
    {
        TestDataFolder data;
        QVERIFY(data.addRows(
            "GRUPLAR",
            {{{"PARENTID", 0}, {"KOD", "0123456789ABC"}, {"TANIM", QString(130, QChar(0x15F))}}}));
        CatalogueStore writer;
        QVERIFY(writer.connect(data.path()));
        QString error;
        QCOMPARE(writer.insertRow("GRUPLAR", {{"PARENTID", 0}, {"TANIM", ""}}, &error), -1);
        QVERIFY(error.contains("TANIM"));
        QCOMPARE(writer.insertRow("GRUPLAR", {{"NOPE", 1}}, &error), -1);
        // The writer lets go of the folder before the catalogue opens the same files.
        writer.disconnect();

        data.makeCurrent();
        QVERIFY(openCatalogue());
        StoreTable *t = catalogueStore().TBGRUP;
        QCOMPARE(t->recordCount(), 1);
        // Capacity counts characters, not bytes: "0123456789ABC" keeps its first 10, and 130
        // copies of a two-byte UTF-8 letter keep 120.
        QCOMPARE(t->text("KOD"), QString("0123456789"));
        QCOMPARE(t->text("TANIM"), QString(120, QChar(0x15F)));
    }

    // Opening stops at the first missing table with a single message. The message gives the folder
    // in native separators and the table name.
    void missingTableStopsTheOpening()
    {
        TestDataFolder data;
        QVERIFY(data.removeTable("URUNGRP"));
        data.makeCurrent();
        FakeDialogs dlg;
        QVERIFY(!openCatalogue());
        QCOMPARE(dlg.allTexts(),
                 QStringList{QString("Klasör : %1\r\nTablo : URUNGRP\r\ntablo bulunamadı.")
                                 .arg(QDir::toNativeSeparators(data.path()))});
        // Tables checked as open here were attached before the stop; the ones checked as closed
        // were not.
        QVERIFY(catalogueStore().TBGRUP->isOpen());
        QVERIFY(catalogueStore().TBGRSM->isOpen());
        QVERIFY(!catalogueStore().tbgug->isOpen());
        QVERIFY(!catalogueStore().TBURUN->isOpen());
        QVERIFY(!catalogueStore().TBPROF->isOpen());
        QVERIFY(!QFile::exists(data.tablePath("URUNGRP"))); // never created by the opening
    }

    // The one queued yes answers the repair question. The log then holds exactly two entries: that
    // question and the message that the repaired table stayed empty.
    void damagedTableRepairedOnYes()
    {
        TestDataFolder data;
        QVERIFY(data.damageTable("HESAP"));
        data.makeCurrent();
        FakeDialogs dlg;
        dlg.yesNo.enqueue(true);
        RecordingProgress progress;
        setRepairProgress(&progress);
        QVERIFY(openCatalogue());
        QCOMPARE(dlg.log.size(), 2);
        const QString question = dlg.log[0].text;
        QVERIFY(question.startsWith("Hata Kodu \t: 8961\r\nVeritabanı \t: MYDATABASE\r\n"));
        QVERIFY(question.contains("\r\nTablo \t: HESAP\r\nKullanıcı \t: "));
        QVERIFY(question.endsWith("\r\nTablonun açılması sırasında bir hata belirlendi.\r\n\r\n"
                                  "Tabloya Bakım uygulanmasını ister misiniz?"));
        QVERIFY(catalogueStore().TBHESAP->isOpen());
        QVERIFY(catalogueStore().TBPROF->isOpen());
        QCOMPARE(progress.lines.value(0), QString("Kayıtlı Hesaplamalar (HESAP)"));
        QCOMPARE(progress.lastPercent, 100);
        QVERIFY(progress.ended);
        // The damaged file is kept beside the table under the same name with ".bak" appended. The
        // second message below points to that path.
        QVERIFY(QFile::exists(data.tablePath("HESAP") + ".bak"));
        // Nothing could be read back: that is said, not passed off as success,
        // with where the damaged copy was kept.
        QCOMPARE(progress.lines.last(), QString("%100 : Tablo boş kaldı"));
        QCOMPARE(dlg.log[1].text,
                 emptyAfterRepairMessage("Kayıtlı Hesaplamalar (HESAP)",
                                         QDir::toNativeSeparators(data.tablePath("HESAP") + ".bak")));
        QVERIFY(dlg.log[1].text.contains("tablo boş"));
        // The repaired table takes rows again.
        StoreTable *t = catalogueStore().TBHESAP;
        // TARIH is set because a row without it is refused, as requiredDateKeepsTheRowInInsert
        // shows.
        QVERIFY(t->insert());
        t->setValue("TARIH", QDate(2024, 5, 1));
        QVERIFY(t->post());
        QCOMPARE(t->recordCount(), 1);
    }

    // Answering no gives a second message saying the run was cancelled and raises the termination
    // request. Opening returns false, and later tables such as TBHESAP are never attached.
    void damagedTableRefusedEndsTheProgram()
    {
        TestDataFolder data;
        QVERIFY(data.damageTable("URUNLER"));
        data.makeCurrent();
        FakeDialogs dlg;
        dlg.yesNo.enqueue(false);
        QVERIFY(!openCatalogue());
        QCOMPARE(dlg.log.size(), 2);
        QCOMPARE(dlg.log[1].text, QString("İşletim kullanıcı tarafından iptal edildi."));
        QVERIFY(terminationRequested());
        QVERIFY(!catalogueStore().TBURUN->isOpen());
        QVERIFY(!catalogueStore().TBHESAP->isOpen());
    }

    void repairKeepsTheReadableRows()
    {
        // Rows spread over many pages; one page in the middle is overwritten.
        TestDataFolder data;
        QList<QVariantMap> rows;
        // Each of the 80 rows carries 900 characters in ACIKLAMA, so the rows fill many 4096-byte
        // pages.
        for (int i = 1; i <= 80; ++i)
            rows.append({{"TARIH", QDate(2024, 1, 1).addDays(i)},
                         {"ADSOYAD", QString("MÜŞTERİ %1").arg(i)},
                         {"ACIKLAMA", QString(900, QChar('a' + i % 26))}});
        QVERIFY(data.addRows("HESAP", rows));
        const QString path = data.tablePath("HESAP");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 pages = f.size() / 4096;
        // With more than 10 pages, (pages / 2) is at least 5. The overwritten page therefore
        // starts on a page boundary and is never page 0, the header page.
        QVERIFY(pages > 10);
        QVERIFY(f.seek((pages / 2) * 4096));
        f.write(QByteArray(4096, '\x5a'));
        f.close();

        CatalogueStore s;
        QVERIFY(s.connect(data.path()));
        StoreError err;
        // The damage must be caught at attach time and reported with a code that
        // StoreCode::isDamage accepts.
        QVERIFY(!s.attach(*store::tableDef("HESAP"), &err));
        QVERIFY(StoreCode::isDamage(err.code));

        QString error;
        qint64 reported = -1;
        QString lastStep;
        // repairTableFile takes the table definition, the file, a per-step callback and two
        // outputs: the error text and the number of rows written. It returns false on failure, and
        // the error text becomes the failure message.
        QVERIFY2(repairTableFile(
                     *store::tableDef("HESAP"), path,
                     [&lastStep](int, const QString &step) { lastStep = step; }, &error, &reported),
                 qPrintable(error));
        const int kept = rowCount(path, "HESAP");
        // Losing one page can drop some rows. The accepted range of 60 to 80 allows for that while
        // still requiring that most rows survive.
        QVERIFY(kept >= 60 && kept <= 80);
        // The count the repair reports must match what the rebuilt file holds, and so must the
        // final step text.
        QCOMPARE(reported, qint64(kept));
        QCOMPARE(lastStep, QString("Tamamlandı: %1 kayıt").arg(kept));
        QVERIFY2(s.attach(*store::tableDef("HESAP"), &err), qPrintable(err.detailText()));
        // Auto-increment numbers survive the repair.
        StoreTable t(&s, "T", "HESAP");
        QVERIFY(t.open());
        QVERIFY(t.locate("ADSOYAD", "MÜŞTERİ 1"));
        // The first customer keeps NUM 1, so the repair copies the stored numbers rather than
        // numbering the rows again.
        QCOMPARE(t.value("NUM").toInt(), 1);
    }

    // A table file that passed the full check is not read whole again while
    // it stays as it was; once its bytes change (here a page overwritten in
    // place, the size kept) it is checked in full again and found damaged.
    void checkedFileIsCheckedAgainWhenChanged()
    {
        // XDG_CACHE_HOME points at a fresh temporary directory for this test, and the old value is
        // put back at the end.
        QTemporaryDir cache;
        const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        TestDataFolder data;
        QList<QVariantMap> rows;
        for (int i = 1; i <= 80; ++i)
            rows.append({{"TARIH", QDate(2024, 1, 1).addDays(i)},
                         {"ACIKLAMA", QString(900, QChar('a' + i % 26))}});
        QVERIFY(data.addRows("HESAP", rows));
        const QString path = data.tablePath("HESAP");
        // Only a file whose last change is a few seconds old is recorded.
        QTRY_VERIFY_WITH_TIMEOUT(store::isSettled(path), 10000);

        CatalogueStore s;
        QVERIFY(s.connect(data.path()));
        StoreError err;
        // The first attach does the full check and records the file; only after that is the file
        // reported as known sound. The second attach runs against that record.
        QVERIFY(!store::isKnownSound(path));
        QVERIFY2(s.attach(*store::tableDef("HESAP"), &err), qPrintable(err.detailText()));
        QVERIFY(store::isKnownSound(path));
        s.release(*store::tableDef("HESAP"));
        QVERIFY(s.attach(*store::tableDef("HESAP"), &err));
        s.release(*store::tableDef("HESAP"));

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        QVERIFY(f.seek((size / 4096 / 2) * 4096));
        f.write(QByteArray(4096, '\x5a'));
        f.close();
        // Only the bytes change, not the size. The record must therefore notice a change of
        // content for isKnownSound to turn false and for the next attach to find the damage.
        QCOMPARE(QFileInfo(path).size(), size);
        QVERIFY(!store::isKnownSound(path));
        QVERIFY(!s.attach(*store::tableDef("HESAP"), &err));
        QVERIFY(StoreCode::isDamage(err.code));
        qputenv("XDG_CACHE_HOME", oldCache);
    }

    void requiredDateKeepsTheRowInInsert()
    {
        TestDataFolder data;
        data.makeCurrent();
        QVERIFY(openCatalogue());
        FakeDialogs dlg;
        StoreTable *t = catalogueStore().TBHESAP;
        QVERIFY(t->insert());
        QVERIFY(t->setUserText("ADSOYAD", "ali"));
        // The post fails because TARIH is empty. The message names the field, and the row stays in
        // Insert with its typed text, so the user can complete it.
        QVERIFY(!tryPost(*t));
        QCOMPARE(dlg.allTexts(),
                 QStringList{"\"TARIH\" boş olamaz.\r\n\r\nLütfen verilerinizi gözden geçiriniz."});
        QCOMPARE(t->state(), StoreTable::State::Insert);
        // Typed text is upper-cased by Turkish rules: "ali" becomes "ALİ", with a dotted capital
        // I.
        QCOMPARE(t->text("ADSOYAD"), QString("ALİ"));
        QVERIFY(t->setValue("TARIH", QDate(2024, 3, 4)));
        QVERIFY(tryPost(*t));
        QCOMPARE(t->recordCount(), 1);
        // The first saved row takes NUM 1.
        QCOMPARE(t->value("NUM").toInt(), 1);
        QCOMPARE(t->value("TARIH").toDate(), QDate(2024, 3, 4));
    }

    void duplicateKeyMessage()
    {
        TestDataFolder data;
        // The file already holds KOD "P1", so inserting the same code must fail with DuplicateKey
        // and show the duplicate-record message.
        QVERIFY(data.addRows("URUNLER", {{{"KOD", "P1"}}}));
        data.makeCurrent();
        QVERIFY(openCatalogue());
        FakeDialogs dlg;
        StoreTable *t = catalogueStore().TBURUN;
        QVERIFY(t->insert());
        t->setValue("KOD", "P1");
        QVERIFY(!t->post());
        QCOMPARE(t->lastError().code, int(StoreCode::DuplicateKey));
        QCOMPARE(dlg.lastText(), QString("Bu kaydın özelliklerini içeren bir kayıt zaten "
                                         "var.\r\n\r\nLütfen verilerinizi gözden geçiriniz."));
    }

    // setUserText upper-cases some fields by Turkish rules: i becomes İ and ı becomes I, so
    // "istanbul ılıca" becomes "İSTANBUL ILICA". Letters outside that scheme, such as é, stay as
    // typed. BOYUTLAR keeps its case. setValue, the row with typed false, stores the text as
    // given.
    void typedRegisterTextIsUpperCased_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        QTest::newRow("customer typed") << "TBHESAP"
                                        << "ADSOYAD" << true << "istanbul ılıca"
                                        << "İSTANBUL ILICA";
        QTest::newRow("other accents stay") << "TBHESAP"
                                            << "TANIM" << true << "café çşğüö"
                                            << "CAFé ÇŞĞÜÖ";
        QTest::newRow("preparer") << "TBHESAP"
                                  << "HAZIRLAYAN" << true << "ayşe"
                                  << "AYŞE";
        QTest::newRow("tracking") << "TBHESAP"
                                  << "TAKIPKODU" << true << "ab-1"
                                  << "AB-1";
        QTest::newRow("dimensions keep case") << "TBHESAP"
                                              << "BOYUTLAR" << true << "5x10 m"
                                              << "5x10 m";
        QTest::newRow("proforma suffix") << "TBPROF"
                                         << "DEZSIS" << true << "izmir"
                                         << "İZMİR";
        QTest::newRow("program assigns") << "TBHESAP"
                                         << "ADSOYAD" << false << "istanbul"
                                         << "istanbul";
    }
    void typedRegisterTextIsUpperCased()
    {
        QFETCH(QString, object);
        QFETCH(QString, field);
        QFETCH(bool, typed);
        QFETCH(QString, input);
        QFETCH(QString, stored);
        TestDataFolder data;
        data.makeCurrent();
        QVERIFY(openCatalogue());
        StoreTable *t = catalogueStore().table(object);
        QVERIFY(t->insert());
        // TARIH is set first so the required-date check can't refuse the post.
        t->setValue("TARIH", QDate(2024, 1, 1));
        QVERIFY(typed ? t->setUserText(field, input) : t->setValue(field, input));
        QVERIFY(t->post());
        // Refreshing reads the row back from the file, so the check is against the stored text and
        // not the edit buffer.
        t->refresh();
        QCOMPARE(t->text(field), stored);
    }

    void pipeTableRefusesInsertsAndRoundsPrices()
    {
        TestDataFolder data;
        QVERIFY(data.addRows("BORU", {{{"CAP", 50}, {"INC", 1.5}, {"FIYAT", 3.0}},
                                      {{"CAP", 20}, {"INC", 0.5}, {"FIYAT", 1.0}}}));
        data.makeCurrent();
        QVERIFY(openCatalogue());
        FakeDialogs dlg;
        StoreTable *t = catalogueStore().TBBORU;
        // The rows were written 50 then 20 but come back 20 then 50, so the table is read in CAP
        // order.
        QCOMPARE(column(t, "CAP"), (QStringList{"20", "50"}));
        // Insert and append are both refused, and the table stays in Browse; editing an existing
        // row is still allowed.
        QVERIFY(!t->insert());
        QVERIFY(!t->append());
        QCOMPARE(t->state(), StoreTable::State::Browse);
        QVERIFY(t->locate("CAP", 50));
        QVERIFY(beginEdit(*t));
        t->setValue("FIYAT", 12.3456);
        QVERIFY(tryPost(*t));
        // FIYAT is rounded to two decimals on saving: 12.3456 becomes 12.35.
        QCOMPARE(t->value("FIYAT").toDouble(), 12.35);
        QCOMPARE(t->value("CAP").toInt(), 50);
        QCOMPARE(t->recordCount(), 2);
        QVERIFY(dlg.log.isEmpty());
    }

    // Entries ending in % match by prefix, and the others match exactly. The expected pairs assume
    // groups numbered 1 to 5 in the order they are written below. So "01%" matches 01, 0101 and
    // 0102 (groups 1 to 3) and "02" matches group 4. Entries built to change the SQL match
    // nothing, while the real code "9'9" matches group 5.
    void groupProductQueryBindsCodes_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("prefix and equality")
            << QStringList{"01%", "02"} << QStringList{"A/1", "B/2", "C/3", "D/4"};
        QTest::newRow("single group") << QStringList{"0101"} << QStringList{"B/2"};
        QTest::newRow("quote in code") << QStringList{"01' or '1'='1"} << QStringList{};
        QTest::newRow("statement in code")
            << QStringList{"0'); drop table urungrp; --"} << QStringList{};
        QTest::newRow("code with quote exists") << QStringList{"9'9"} << QStringList{"E/5"};
        QTest::newRow("no condition means every group")
            << QStringList{} << QStringList{"A/1", "B/2", "C/3", "D/4", "E/5"};
    }
    void groupProductQueryBindsCodes()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, pairs);
        TestDataFolder data;
        QVERIFY(data.addRows("GRUPLAR", {{{"PARENTID", 0}, {"KOD", "01"}, {"TANIM", "a"}},
                                         {{"PARENTID", 1}, {"KOD", "0101"}, {"TANIM", "b"}},
                                         {{"PARENTID", 1}, {"KOD", "0102"}, {"TANIM", "c"}},
                                         {{"PARENTID", 0}, {"KOD", "02"}, {"TANIM", "d"}},
                                         {{"PARENTID", 0}, {"KOD", "9'9"}, {"TANIM", "e"}}}));
        // A/1 is written twice. "select distinct" must fold the pair into one, so "every group"
        // expects five pairs from six rows.
        QVERIFY(data.addRows("URUNGRP", {{{"URUN", "A"}, {"GRUP", 1}},
                                         {{"URUN", "B"}, {"GRUP", 2}},
                                         {{"URUN", "C"}, {"GRUP", 3}},
                                         {{"URUN", "D"}, {"GRUP", 4}},
                                         {{"URUN", "E"}, {"GRUP", 5}},
                                         {{"URUN", "A"}, {"GRUP", 1}}}));
        data.makeCurrent();
        QVERIFY(openCatalogue());
        GroupProductQuery *q = catalogueStore().QGRUPURUN;
        QList<GroupCodeCondition> conditions;
        for (const QString &e : entries)
            conditions << GroupCodeCondition::fromEntry(e);
        q->setGroupCondition(conditions);
        // The query text has exactly 5 lines whatever conditions are given. No entry may appear in
        // it, so the codes travel only as bound values.
        QCOMPARE(q->sqlLines().size(), 5);
        QCOMPARE(q->sqlLines()[0], QString("select distinct URUN, GRUP from urungrp"));
        for (const QString &e : entries)
            QVERIFY(!q->sqlLines().join('\n').contains(e)); // codes are bound, never SQL text
        QVERIFY2(q->open(), qPrintable(q->lastError().message));
        QStringList got;
        for (int i = 0; i < q->recordCount(); ++i)
            got << q->valueAt(i, "URUN").toString() + '/' + q->valueAt(i, "GRUP").toString();
        got.sort();
        QCOMPARE(got, pairs);
        // After the hostile entries URUNGRP still holds all six rows, so none of them ran as a
        // statement.
        QCOMPARE(rowCount(data.tablePath("URUNGRP"), "URUNGRP"), 6);
    }

    void rowsAreReadWhenFirstAskedFor()
    {
        TestDataFolder data;
        QVERIFY(data.addRows("URUNLER", {{{"KOD", "A"}}}));
        data.makeCurrent();
        QVERIFY(openCatalogue());
        // Another copy of the program adds a product after the catalogue
        // opened: an object nobody has looked at yet shows it.
        QVERIFY(data.addRows("URUNLER", {{{"KOD", "B"}}}));
        CatalogueStore &s = catalogueStore();
        // TBURUNTEMP had not been read before this, so the row added after opening is already
        // there.
        QCOMPARE(column(s.TBURUNTEMP, "KOD"), (QStringList{"A", "B"}));
        // Once read, an object keeps its rows until it is refreshed.
        QVERIFY(data.addRows("URUNLER", {{{"KOD", "C"}}}));
        // Once read, the object keeps its two rows until refresh, even though the file now holds
        // three.
        QCOMPARE(s.TBURUNTEMP->recordCount(), 2);
        QVERIFY(s.TBURUNTEMP->refresh());
        QCOMPARE(column(s.TBURUNTEMP, "KOD"), (QStringList{"A", "B", "C"}));
    }

    void detailsFollowTheirMasterInStableOrder()
    {
        TestDataFolder data;
        // Group "02" is written first and gets ID 1; "01" gets ID 2. The GRUP and ID values below
        // refer to these numbers.
        QVERIFY(data.addRows("GRUPLAR", {{{"PARENTID", 0}, {"KOD", "02"}, {"TANIM", "iki"}},
                                         {{"PARENTID", 0}, {"KOD", "01"}, {"TANIM", "bir"}}}));
        QVERIFY(data.addRows("URUNLER", {{{"KOD", "K"}}, {{"KOD", "Z"}}, {{"KOD", "M"}}}));
        QVERIFY(data.addRows("URUNGRP", {{{"URUN", "Z"}, {"GRUP", 2}},
                                         {{"URUN", "K"}, {"GRUP", 2}},
                                         {{"URUN", "M"}, {"GRUP", 2}},
                                         {{"URUN", "M"}, {"GRUP", 1}}}));
        QVERIFY(data.addRows("GRUPRSM", {{{"ID", 2}, {"SUBID", 2}, {"TANIM", "ikinci"}},
                                         {{"ID", 2}, {"SUBID", 1}, {"TANIM", "birinci"}}}));
        data.makeCurrent();
        QVERIFY(openCatalogue());
        CatalogueStore &s = catalogueStore();
        // TBGRUP orders by PARENTID;KOD: group 2 ("01") comes first.
        QCOMPARE(column(s.TBGRUP, "KOD"), (QStringList{"01", "02"}));
        // Equal GRUP keys keep the order the rows were written in.
        QCOMPARE(column(s.tbgug, "URUN"), (QStringList{"Z", "K", "M"}));
        // GRUPRSM rows for group 2 come back by SUBID, "birinci" (1) before "ikinci" (2), although
        // they were written the other way round.
        QCOMPARE(column(s.TBGRSM, "TANIM"), (QStringList{"birinci", "ikinci"}));
        // TBGRUPURUN follows the current tbgug row. On Z it shows Z, and after next() it shows K.
        QCOMPARE(column(s.TBGRUPURUN, "KOD"), (QStringList{"Z"}));
        s.tbgug->next();
        QCOMPARE(column(s.TBGRUPURUN, "KOD"), (QStringList{"K"}));
        // Moving to KOD "02", group ID 1, switches the details: tbgug shows only M, and TBGRSM has
        // no row because every GRUPRSM row has ID 2.
        QVERIFY(s.TBGRUP->locate("KOD", "02"));
        QCOMPARE(column(s.tbgug, "URUN"), (QStringList{"M"}));
        QCOMPARE(column(s.TBGRUPURUN, "KOD"), (QStringList{"M"}));
        QVERIFY(s.TBGRSM->isEmpty());
        // A new detail row takes the master's key.
        QVERIFY(s.TBGRSM->insert());
        // The new detail row takes ID 1 from the current master before anything is typed. The row
        // is then cancelled, so nothing is saved.
        QCOMPARE(s.TBGRSM->value("ID").toInt(), 1);
        s.TBGRSM->cancel();
        // Named index of the subtree walk.
        QVERIFY(s.tbgruptemp->setIndexName("byParentKod"));
        QCOMPARE(column(s.tbgruptemp, "KOD"), (QStringList{"01", "02"}));
        // An unknown index name is refused with false.
        QVERIFY(!s.tbgruptemp->setIndexName("noSuchIndex"));
    }

    void rowChangedByAnotherProgram()
    {
        TestDataFolder data;
        QVERIFY(data.addRows("HESAP", {{{"TARIH", QDate(2024, 1, 1)}, {"ADSOYAD", "A"}}}));
        data.makeCurrent();
        QVERIFY(openCatalogue());
        StoreTable *t = catalogueStore().TBHESAP;
        // A second CatalogueStore on the same folder acts as another copy of the program changing
        // the same HESAP row.
        CatalogueStore other;
        QVERIFY(other.connect(data.path()));
        StoreTable theirs(&other, "T", "HESAP");
        QVERIFY(theirs.open());

        // Changed between our edit and our save: the save is refused.
        FakeDialogs dlg;
        QVERIFY(beginEdit(*t));
        t->setValue("ADSOYAD", "OURS");
        QVERIFY(theirs.edit());
        theirs.setValue("ADSOYAD", "THEIRS");
        QVERIFY(theirs.post());
        // Their save falls between our edit and our save, so our post is refused with RowChanged.
        // Exactly one message is shown, which becomes log[0].
        QVERIFY(!tryPost(*t));
        QCOMPARE(t->lastError().code, int(StoreCode::RowChanged));
        QCOMPARE(dlg.log.size(), 1);
        t->cancel();

        // Changed before our edit began: the edit handler refreshes.
        QVERIFY(!beginEdit(*t));
        QCOMPARE(dlg.log[1].text, QString("Bu kayıt başka bir kullanıcı tarafından düzeltilmiş "
                                          "veya silinmiş olabilir.\r\nVeriler güncel hale "
                                          "getirilecek."));
        QCOMPARE(dlg.log[2].text, QString("Kayıtlı Hesaplamalar (HESAP)\r\nTablo giriş moduna "
                                          "alınamadı."));
        QCOMPARE(t->text("ADSOYAD"), QString("THEIRS"));
        QVERIFY(beginEdit(*t));
    }

    void unsavedChangesAskTheEditors()
    {
        TestDataFolder data;
        QVERIFY(data.addRows("HESAP", {{{"TARIH", QDate(2024, 1, 1)}}}));
        data.makeCurrent();
        QVERIFY(openCatalogue());
        StoreTable *t = catalogueStore().TBHESAP;
        QVERIFY(!hasUnsavedChanges(*t));
        QVERIFY(beginEdit(*t));
        // With nothing changed, the check leaves the table in Browse, not in edit.
        QVERIFY(!hasUnsavedChanges(*t));
        QCOMPARE(t->state(), StoreTable::State::Browse);

        QVERIFY(beginEdit(*t));
        QString typed = "veli";
        // The check emits flushEditorsRequested so open editors push their typed text first. The
        // lambda plays that role: it writes "veli", which is stored as "VELİ" and counts as a
        // change.
        auto c = connect(t, &StoreTable::flushEditorsRequested, this,
                         [&] { t->setUserText("ADSOYAD", typed); });
        QVERIFY(hasUnsavedChanges(*t));
        QCOMPARE(t->text("ADSOYAD"), QString("VELİ"));
        // The connection is dropped so later calls don't run the lambda again.
        disconnect(c);
        QVERIFY(tryPost(*t));
    }

    void closeAndReopen()
    {
        TestDataFolder data;
        data.makeCurrent();
        QVERIFY(openCatalogue());
        closeCatalogue();
        // After closeCatalogue every table reports closed; a failure names the table.
        for (StoreTable *t : catalogueStore().tables())
            QVERIFY2(!t->isOpen(), qPrintable(t->name()));
        // The files can be replaced while the catalogue is closed.
        QVERIFY(data.removeTable("BORU"));
        // The table file is created again from its definition while the catalogue is closed.
        // Reopening then reads the new file, which holds the single row added next.
        QVERIFY(store::createTableFile(*store::tableDef("BORU"), data.tablePath("BORU"), nullptr));
        QVERIFY(data.addRows("BORU", {{{"CAP", 32}, {"INC", 1.0}, {"FIYAT", 2.5}}}));
        QVERIFY(openCatalogue());
        QCOMPARE(catalogueStore().TBBORU->recordCount(), 1);
    }

    void memoryLinesDefaultsRoundingAndNotification()
    {
        // memoryTables() is shared by all tests, so the table is cleared before use and again at
        // the end.
        MemoryTable &t = memoryTables().TBMEKANIK;
        t.clear();
        QSignalSpy changed(&t, &MemoryTable::changed);
        QVERIFY(t.append());
        // append fills defaults: MIKTAR 1, BIRIM "Adet", KDV 18, and FIYAT left null.
        QCOMPARE(t.value("MIKTAR").toDouble(), 1.0);
        QCOMPARE(t.value("BIRIM").toString(), QString("Adet"));
        QCOMPARE(t.value("KDV").toDouble(), 18.0);
        QVERIFY(t.value("FIYAT").isNull());
        t.setValue("TANIM", "Montaj");
        t.setValue("FIYAT", 2.345);
        t.setValue("MIKTAR", 1.005);
        t.setValue("AGIRLIK", 0.0005);
        // setValue alone emits no changed signal; post emits it once.
        QCOMPARE(changed.count(), 0);
        QVERIFY(t.post());
        QCOMPARE(changed.count(), 1);
        // Each field rounds to its own number of decimals on post: FIYAT and MIKTAR to two (2.345
        // gives 2.35, 1.005 gives 1.01), AGIRLIK to three (0.0005 gives 0.001).
        QCOMPARE(t.valueAt(0, "FIYAT").toDouble(), 2.35);
        QCOMPARE(t.valueAt(0, "MIKTAR").toDouble(), 1.01);
        QCOMPARE(t.valueAt(0, "AGIRLIK").toDouble(), 0.001);
        t.appendRow({{"TANIM", "İşçilik"}});
        QCOMPARE(t.recordCount(), 2);
        QVERIFY(t.setRecNo(0));
        QVERIFY(t.remove());
        QCOMPARE(t.valueAt(0, "TANIM").toString(), QString("İşçilik"));
        // Three signals in all, one each from post, appendRow and remove.
        QCOMPARE(changed.count(), 3);
        t.clear();
        QCOMPARE(memoryTables().TBSIPARIS.fields().size(), 5);
    }
};

// Runs TestStore under a QCoreApplication, with no widget application.
QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
