// Saves and register edits interrupted by a crash or by another copy of the
// program. The other program is this executable started again:
//   --save KIND ROOT LIMIT   saves document KIND under ROOT with the marker
//                            "YENİ", killed (SIGXFSZ) when a write would make
//                            any file longer than LIMIT bytes
//   --edit-row ROOT NAME     sets the name of register row 1 and posts it
#include "foundation/settings.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/schema.h"
#include "foundation/store/sqlitedb.h"
#include "foundation/store/store.h"
#include "offers/exchangefile.h"
#include "offers/offerfile.h"
#include "platform/atomicfile.h"
#include "poolcalc/calculationstate.h"
#include "proforma/order.h"
#include "proforma/proformafile.h"
#include "support/fakedialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <optional>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace
{

const QString kOld = u"ESKİ"_s;
const QString kNew = u"YENİ"_s;

// --- The documents the program saves, one row each --------------------------

QString dataFolder(const QString &root)
{
    return root + u"/DATA/"_s;
}

QString offerPath(const QString &root)
{
    return root + u"/__hesaplar/2026-12/1.hvz"_s;
}

// The calculation of register row 1 with `marker` as its customer name.
bool saveOffer(const QString &root, const QString &marker)
{
    CatalogueStore store;
    if (!store.connect(dataFolder(root)) || !store.TBHESAP->open())
        return false;
    MemoryTables tables;
    pool::CalculationState c;
    c.create(QString(), QDate(2026, 12, 13));
    pool::PoolParametersInput in;
    in.mainPool.width = 8;
    in.mainPool.length = 16;
    in.mainPool.depth = 1.5;
    in.mainPool.computeDerived();
    c.startNew(in);
    c.setRegisterNumber(store.TBHESAP->isEmpty() ? 0 : 1);
    if (!store.TBHESAP->isEmpty())
        c.setFilePath(offerPath(root)); // the same offer saved again
    auto customer = c.customer();
    customer.name = marker;
    c.setCustomer(customer);
    // Enough lines that the file takes many writes.
    QList<QVariantMap> lines;
    for (int i = 0; i < 300; ++i)
        lines << QVariantMap{{u"TANIM"_s, marker + QString::number(i)}, {u"MIKTAR"_s, i}};
    tables.TBMEKANIK.appendRowsAsRead(lines);
    offers::OfferSaveContext ctx;
    ctx.hesap = store.TBHESAP;
    ctx.dataFolder = dataFolder(root);
    ctx.today = QDate(2026, 12, 13);
    ctx.tables = {&tables.TBMEKANIK, &tables.TBELK};
    return offers::saveOfferFile(c, ctx);
}

// The customer name of an offer file that reads back whole.
std::optional<QString> readOffer(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    MemoryTables tables;
    pool::CalculationState c;
    c.create(QString());
    if (!offers::readOfferData(f.readAll(), c, {&tables.TBMEKANIK, &tables.TBELK}).complete)
        return std::nullopt;
    return c.customer().name;
}

QString settingsPath(const QString &root)
{
    return dataFolder(root) + u"ayarlar.gms"_s;
}

bool saveSettingsRecord(const QString &root, const QString &marker)
{
    AppSettings s;
    s.logoFile = marker + u".bmp"_s;
    s.lastUpdateDate = u"13.12.2026"_s;
    return saveSettings(settingsPath(root), s);
}

std::optional<QString> readSettingsRecord(const QString &path)
{
    AppSettings s;
    if (!loadSettings(path, s))
        return std::nullopt;
    return s.logoFile.chopped(4);
}

QString proformaPath(const QString &root)
{
    return root + u"/__proformalar/2026-12/1-ACAR.prf"_s;
}

// Enough lines that a file takes many writes, the first naming `marker`.
QList<QVariantMap> markedLines(const QString &marker)
{
    QList<QVariantMap> lines;
    for (int i = 0; i < 300; ++i)
        lines << QVariantMap{{u"TANIM"_s, i ? marker + QString::number(i) : marker}, {u"MIKTAR"_s, i}};
    return lines;
}

bool saveProforma(const QString &root, const QString &marker)
{
    proforma::ProformaDocument doc;
    doc.date = QDate(2026, 12, 13);
    doc.customer = marker;
    doc.lines = markedLines(marker);
    return proforma::writeProformaFile(proformaPath(root), doc);
}

std::optional<QString> readProforma(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    proforma::ProformaDocument doc;
    if (!proforma::readProformaData(f.readAll(), doc).complete)
        return std::nullopt;
    return doc.customer;
}

QString exchangePath(const QString &root)
{
    return root + u"/satirlar.hoe"_s;
}

bool saveExchangeFile(const QString &root, const QString &marker)
{
    return writeFileAtomically(exchangePath(root), offers::lineFileBytes(markedLines(marker)));
}

// The first line's name, when every line reads back.
std::optional<QString> readExchangeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const offers::ExchangeReadResult read = offers::readLineFile(f.readAll());
    if (!read.complete || read.lines.size() != 300)
        return std::nullopt;
    return read.lines.first().value(u"TANIM"_s).toString();
}

QString companyPath(const QString &root)
{
    return root + u"/ayar/firma.ini"_s;
}

// Every field carries the marker, so a file cut anywhere is seen.
proforma::CompanyDetails markedCompany(const QString &marker)
{
    proforma::CompanyDetails d;
    for (QString *field : {&d.company, &d.billingAddress, &d.taxOffice, &d.taxNumber, &d.phone,
                           &d.fax, &d.email, &d.shippingAddress, &d.person, &d.title})
        *field = marker;
    d.billingAddress = marker + u"\r\n"_s + QString(200, u'a');
    return d;
}

bool saveCompanyFile(const QString &root, const QString &marker)
{
    return markedCompany(marker).write(companyPath(root));
}

std::optional<QString> readCompanyFile(const QString &path)
{
    const proforma::CompanyDetails d = proforma::CompanyDetails::read(path);
    for (const QString &marker : {kOld, kNew}) {
        if (d == markedCompany(marker))
            return marker;
    }
    return std::nullopt;
}

struct SavedDocument {
    const char *kind;
    QString (*path)(const QString &root);
    bool (*save)(const QString &root, const QString &marker);
    std::optional<QString> (*readBack)(const QString &path); // the marker of a whole file
};

const SavedDocument kDocuments[] = {
    {"offer", offerPath, saveOffer, readOffer},
    {"settings", settingsPath, saveSettingsRecord, readSettingsRecord},
    {"proforma", proformaPath, saveProforma, readProforma},
    {"exchange", exchangePath, saveExchangeFile, readExchangeFile},
    {"company", companyPath, saveCompanyFile, readCompanyFile},
};

const SavedDocument *documentOf(const QString &kind)
{
    for (const SavedDocument &d : kDocuments) {
        if (kind == QLatin1String(d.kind))
            return &d;
    }
    return nullptr;
}

bool prepareRoot(const QString &root)
{
    QString error;
    return QDir().mkpath(dataFolder(root)) &&
           store::createCatalogueFiles(dataFolder(root), &error);
}

// --- The other program ------------------------------------------------------

int saveInChild(const QString &kind, const QString &root, const QString &limit)
{
    const SavedDocument *doc = documentOf(kind);
    if (!doc)
        return 2;
    FakeDialogs quiet;
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = rlim_t(limit.toLongLong());
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0)
        return 2;
    return doc->save(root, kNew) ? 0 : 1;
}

int editRowInChild(const QString &root, const QString &name)
{
    FakeDialogs quiet;
    CatalogueStore store;
    if (!store.connect(dataFolder(root)) || !store.TBHESAP->open() || !store.TBHESAP->edit())
        return 2;
    store.TBHESAP->setUserText(u"ADSOYAD"_s, name);
    return store.TBHESAP->post() ? 0 : 1;
}

struct Child {
    int exitCode = -1;
    bool killed = false;
};

Child runChild(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), p.exitStatus() == QProcess::CrashExit};
}

// Register rows of HESAP as the file holds them, after SQLite's integrity check.
std::optional<QStringList> registerNames(const QString &root)
{
    store::SqliteDb db;
    if (!db.open(dataFolder(root) + u"hesap.dat"_s, store::SqliteDb::ReadWrite))
        return std::nullopt;
    store::Statement check(db, u"PRAGMA integrity_check"_s);
    if (!check.next() || check.text(0) != u"ok"_s)
        return std::nullopt;
    QStringList names;
    store::Statement rows(db, u"SELECT ADSOYAD FROM HESAP"_s);
    while (rows.next())
        names << rows.text(0);
    return names;
}

} // namespace

class TestInterruptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A save killed when a write would pass LIMIT bytes: the old file reads
    // back whole, or the new one does; no temporary file is left beside it;
    // the register table passes the integrity check with its one row old or
    // new.
    void killedSaveKeepsAWholeFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("limit");
        for (const SavedDocument &doc : kDocuments) {
            QTemporaryDir probe;
            QVERIFY(prepareRoot(probe.path()) && doc.save(probe.path(), kNew));
            // Past the largest file the save writes (its register included).
            qint64 largest = QFileInfo(doc.path(probe.path())).size();
            if (QLatin1String(doc.kind) == "offer"_L1) {
                for (const QFileInfo &f : QDir(dataFolder(probe.path())).entryInfoList(QDir::Files))
                    largest = qMax(largest, f.size());
            }
            const int steps = 24;
            for (int i = 0; i <= steps; ++i) {
                const qint64 limit = largest * i / steps + (i == steps ? 4096 : 0);
                QTest::addRow("%s %lld", doc.kind, limit) << QString::fromLatin1(doc.kind) << limit;
            }
        }
    }
    void killedSaveKeepsAWholeFile()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, limit);
        const SavedDocument *doc = documentOf(kind);
        QVERIFY(doc);
        FakeDialogs dialogs;
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(prepareRoot(root));
        QVERIFY(doc->save(root, kOld));
        const QString path = doc->path(root);
        const QStringList before = QDir(QFileInfo(path).path()).entryList(QDir::Files);

        const Child child = runChild({u"--save"_s, kind, root, QString::number(limit)});
        QVERIFY(child.killed || child.exitCode == 0);

        const std::optional<QString> marker = doc->readBack(path);
        QVERIFY2(marker, "the file does not read back whole");
        QVERIFY2(*marker == kOld || *marker == kNew, qPrintable(*marker));
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), before);
        if (!child.killed)
            QCOMPARE(*marker, kNew);
        if (kind == u"offer"_s) {
            const std::optional<QStringList> names = registerNames(root);
            QVERIFY2(names, "the register fails the integrity check");
            QCOMPARE(names->size(), 1);
            QVERIFY2(names->first() == kOld || names->first() == kNew,
                     qPrintable(names->first()));
        }
    }

    // Two programs edit the same register row: the first post wins, the
    // second gets the program's message and keeps its edit; one row stays.
    void sameRowEditedByTwoPrograms()
    {
        FakeDialogs dialogs;
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(prepareRoot(root));
        QVERIFY(saveOffer(root, kOld));
        CatalogueStore store;
        QVERIFY(store.connect(dataFolder(root)) && store.TBHESAP->open());
        StoreTable *t = store.TBHESAP;
        QVERIFY(t->edit());
        t->setUserText(u"ADSOYAD"_s, u"birinci"_s);

        const Child other = runChild({u"--edit-row"_s, root, u"ikinci"_s});
        QCOMPARE(other.exitCode, 0);

        QVERIFY(!t->post());
        QCOMPARE(t->lastError().code, int(StoreCode::RowChanged));
        QVERIFY2(dialogs.log.size() >= 1 &&
                     dialogs.lastText().contains(
                         u"Kayıt başka bir kullanıcı tarafından değiştirilmiş veya silinmiş."_s),
                 qPrintable(dialogs.lastText()));
        QCOMPARE(t->text(u"ADSOYAD"_s), u"BİRİNCİ"_s); // the edit is still there
        t->cancel();
        QVERIFY(t->refresh());
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(t->text(u"ADSOYAD"_s), u"İKİNCİ"_s);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == u"--save"_s)
        return saveInChild(args.at(2), args.at(3), args.at(4));
    if (args.size() == 4 && args.at(1) == u"--edit-row"_s)
        return editRowInChild(args.at(2), args.at(3));
    TestInterruptions test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_interruptions.moc"
