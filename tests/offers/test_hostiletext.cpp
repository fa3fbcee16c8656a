// Outside text (from files, tables, the user) in the places that build SQL or
// form paths: every hostile text stays data. Each place is walked with the
// same list of texts.
#include "catalogue/cataloguefixture.h"
#include "catalogue/search.h"
#include "foundation/cp1254.h"
#include "foundation/store/sqlitedb.h"
#include "foundation/text.h"
#include "offers/registers.h"
#include "online/archiverestore.h"
#include "online/updatedownload.h"
#include "poolcalc/selectionparams.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

void addHostileTexts()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quote") << u"O'Reilly"_s;
    QTest::newRow("double quote") << u"\"özel\""_s;
    QTest::newRow("percent") << u"%"_s;
    QTest::newRow("underscore") << u"_"_s;
    QTest::newRow("pattern") << u"a%b_c"_s;
    QTest::newRow("statement") << u"x'); DROP TABLE URUNLER; --"_s;
    QTest::newRow("always true") << u"' OR '1'='1"_s;
    QTest::newRow("dots") << u".."_s;
    QTest::newRow("climb up") << u"../../etc/passwd"_s;
    QTest::newRow("backslashes") << u"..\\..\\Windows\\win.ini"_s;
    QTest::newRow("separators") << u"a/b\\c:d"_s;
    QTest::newRow("NUL") << u"a"_s + QChar(0) + u"b"_s;
    QTest::newRow("very long") << QString(5000, u'ş');
}

int rows(CatalogueStore &store, const char *table)
{
    store::Statement st(store.db(), u"SELECT count(*) FROM "_s + QString::fromLatin1(table));
    return st.next() ? int(st.integer(0)) : -1;
}

} // namespace

class TestHostileText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Search words become bound values: the query runs, finds only the
    // product that holds the text, and changes nothing.
    void searchWords_data() { addHostileTexts(); }
    void searchWords()
    {
        QFETCH(QString, text);
        CatalogueFixture f;
        QVERIFY(f.isValid());
        f.product(u"P-1"_s, u"Santrifüj pompa"_s);
        f.product(u"H-1"_s, u"Ürün "_s + text.left(100));
        catalogue::CatalogueSource &s = f.source();
        const catalogue::SearchResult r =
            catalogue::runSearch(s, {f.dataFolder(), catalogue::Turkish, false, {}}, text);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QVERIFY(!r.lines.isEmpty());
        QVERIFY(r.count <= 1);
        QCOMPARE(rows(f.writer(), "urunler.URUNLER"), 2);
    }

    // Group codes of the selection parameters are bound, never SQL text: the
    // group-product query runs and matches no group it should not.
    void selectionGroupCodes_data() { addHostileTexts(); }
    void selectionGroupCodes()
    {
        QFETCH(QString, text);
        TestDataFolder data;
        QVERIFY(data.addRows(u"GRUPLAR"_s, {{{u"PARENTID"_s, 0}, {u"KOD"_s, u"01"_s},
                                             {u"TANIM"_s, u"Pompalar"_s}}}));
        QVERIFY(data.addRows(u"URUNGRP"_s, {{{u"URUN"_s, u"P-1"_s}, {u"GRUP"_s, 1}}}));
        data.makeCurrent();
        QVERIFY(openCatalogue());
        SelectionParameters p;
        p.setText(QByteArray("POMPA=") + cp1254::encode(text));
        QList<GroupCodeCondition> tests;
        for (const QString &entry : p.value(u"POMPA"_s).split(u','))
            tests << GroupCodeCondition::fromEntry(entry.trimmed());
        GroupProductQuery *q = catalogueStore().QGRUPURUN;
        q->setGroupCondition(tests);
        const bool opened = q->open();
        const int found = q->recordCount();
        const QString error = q->lastError().message;
        closeCatalogue();
        QVERIFY2(opened, qPrintable(error));
        QCOMPARE(found, text == u"%"_s ? 1 : 0); // "%" alone is every code
        for (const QString &table : {u"GRUPLAR"_s, u"URUNGRP"_s}) {
            store::SqliteDb db;
            QVERIFY(db.open(data.tablePath(table), store::SqliteDb::ReadOnly));
            store::Statement st(db, u"SELECT count(*) FROM "_s + table);
            QVERIFY(st.next());
            QCOMPARE(st.integer(0), 1);
        }
    }

    // Register texts typed by the user are stored and found as they were
    // (upper-cased, cut to the field), and the table keeps its one row.
    void registerTexts_data() { addHostileTexts(); }
    void registerTexts()
    {
        QFETCH(QString, text);
        FakeDialogs dialogs;
        CatalogueFixture f;
        QVERIFY(f.isValid());
        CatalogueStore store;
        QVERIFY(store.connect(f.dataFolder()));
        StoreTable *t = store.TBHESAP;
        QVERIFY(t->open() && t->insert());
        t->setValue(u"TARIH"_s, QDate(2026, 12, 13));
        t->setUserText(u"ADSOYAD"_s, text);
        t->setUserText(u"TAKIPKODU"_s, text);
        QVERIFY(t->post());
        QVERIFY(t->refresh());
        QCOMPARE(t->recordCount(), 1);
        const QString stored = t->text(u"ADSOYAD"_s);
        QCOMPARE(stored, toTurkishUpper(text).left(stored.size()));
        QVERIFY(!stored.isEmpty());
        QVERIFY(t->locate(u"ADSOYAD"_s, stored));
        QCOMPARE(rows(store, "hesap.HESAP"), 1);
        QVERIFY(dialogs.log.isEmpty());
    }

    // A proforma's file name takes the row's DEZSIS text: whatever it holds,
    // the file is one name inside the register's month folder.
    void registerFileNames_data() { addHostileTexts(); }
    void registerFileNames()
    {
        QFETCH(QString, text);
        const QString data = u"/srv/orvak/DATA/"_s;
        const QDate date(2026, 12, 13);
        const QString folder = offers::registerFolder(offers::RegisterKind::Proformas, date, data);
        const QString file =
            offers::registerFile(offers::RegisterKind::Proformas, 7, date, text, data);
        QVERIFY2(file.startsWith(folder), qPrintable(file));
        const QString name = file.mid(folder.size());
        QVERIFY2(name.startsWith(u"7-"_s) && name.endsWith(u".prf"_s), qPrintable(name));
        QVERIFY2(!name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0)),
                 qPrintable(name));
        QCOMPARE(QDir::cleanPath(file), QDir::cleanPath(folder + name));
    }
    // An update package's entry names become paths under the restored
    // folder: a name is refused, or it stays a relative path inside it.
    void updateEntryNames_data() { addHostileTexts(); }
    void updateEntryNames()
    {
        QFETCH(QString, text);
        const QString target = u"/srv/orvak"_s;
        for (const QString &stored : {text, u"DATA\\"_s + text, text + u"\\x.dat"_s,
                                      u"C:\\"_s + text + u"\\x.dat"_s}) {
            const std::optional<QString> relative = online::ArchiveRestore::relativeTarget(stored);
            if (!relative)
                continue;
            QVERIFY2(!relative->isEmpty() && !relative->startsWith(u'/') &&
                         !relative->contains(u'\\') && !relative->contains(QChar(0)),
                     qPrintable(*relative));
            QVERIFY2(!relative->split(u'/').contains(u".."_s), qPrintable(*relative));
            QVERIFY2(QDir::cleanPath(target + u'/' + *relative).startsWith(target + u'/'),
                     qPrintable(*relative));
        }
    }

    // An offered package's link names where it is fetched from, never the
    // file it is saved to: that is a fresh file of the temporary folder.
    void downloadFileNames_data() { addHostileTexts(); }
    void downloadFileNames()
    {
        QFETCH(QString, text);
        QTemporaryDir temp;
        for (const QString &link : {text, u"orvak.test/"_s + text, u"http://orvak.test/x/"_s + text}) {
            online::UpdateDownload download(online::PackageKind::Full, link, temp.path());
            download.start();
            const QFileInfo file(download.filePath());
            QCOMPARE(file.absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
            QVERIFY2(file.fileName().startsWith(u"orvak-"_s) && file.fileName().endsWith(u".upz"_s),
                     qPrintable(file.fileName()));
            download.cancel();
        }
    }
};

QTEST_GUILESS_MAIN(TestHostileText)
#include "test_hostiletext.moc"
