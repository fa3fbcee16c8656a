#include "foundation/store/wordindex.h"

#include "foundation/store/filestamp.h"
#include "foundation/store/schema.h"
#include "foundation/store/store.h"
#include "foundation/text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>
#include <utility>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

using namespace Qt::StringLiterals;

namespace store
{

namespace
{

// Schema name of the index file on the store's connection.
const QString kSchema = u"arama"_s;

const char *const kSourceTables[] = {"GRUPLAR", "URUNLER"};

// The tables of the index inside `schema`, and their fill from the catalogue
// tables attached as `gruplar` and `urunler`. Groups have no code to search;
// products are also found by theirs.
QStringList createStatements(const QString &schema)
{
    QStringList out;
    for (const char *table : {kGroupWordsTable, kProductWordsTable})
        out << u"CREATE VIRTUAL TABLE %1.%2 USING fts5(tname, tdesc, ename, edesc, code, "
               "content = '', tokenize = 'unicode61 remove_diacritics 0')"_s.arg(
                   schema, QLatin1StringView(table));
    return out;
}

bool fill(SqliteDb &db, const QString &schema, const QString &groupsSchema,
          const QString &productsSchema)
{
    const struct {
        const char *table;
        QString source;
    } sources[] = {
        {kGroupWordsTable,
         u"SELECT rowid, TANIM, ACIKLAMA, ETANIM, EACK, '' FROM \"%1\".GRUPLAR"_s.arg(groupsSchema)},
        {kProductWordsTable,
         u"SELECT rowid, TANIM, ACIKLAMA, ETANIM, EACK, KOD FROM \"%1\".URUNLER"_s.arg(
             productsSchema)},
    };
    for (const auto &source : sources) {
        Statement insert(db, u"INSERT INTO %1.%2(rowid, tname, tdesc, ename, edesc, code) "
                             "VALUES (?,?,?,?,?,?)"_s.arg(schema,
                                                          QLatin1StringView(source.table)));
        Statement rows(db, source.source);
        while (rows.next()) {
            insert.reset();
            insert.bind(1, rows.integer(0));
            for (int column = 1; column <= 5; ++column)
                insert.bind(column + 1, searchFold(rows.text(column)));
            if (!insert.run())
                return false;
        }
        if (rows.failed() || !rows.isValid() || !insert.isValid())
            return false;
    }
    return true;
}

QString indexPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(wordIndexFileName());
}

// Whether a process of that id is running.
bool processRunning(qint64 pid)
{
#ifdef Q_OS_UNIX
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
#else
    Q_UNUSED(pid);
    return true;
#endif
}

// Removes the fresh files ("<index>.<process id>.tmp") that processes no
// longer running left behind (a kill while the index was made).
void removeStaleFreshFiles(const QString &dataFolder)
{
    const QString prefix = wordIndexFileName() + u'.';
    const QStringList names =
        QDir(dataFolder).entryList({prefix + u"*.tmp"_s}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        bool number = false;
        const qint64 pid = name.mid(prefix.size()).chopped(4).toLongLong(&number);
        if (number && pid > 0
            && (pid == QCoreApplication::applicationPid() || !processRunning(pid)))
            QFile::remove(QDir(dataFolder).filePath(name));
    }
}

// The stamp kept in an index, or an empty text.
QString storedStamp(SqliteDb &db, const QString &schema)
{
    Statement st(db, u"SELECT VALUE FROM \"%1\".STAMP WHERE NAME = 'source'"_s.arg(schema));
    return st.next() ? st.text(0) : QString();
}

bool isAttached(SqliteDb &db, const QString &schema)
{
    Statement st(db, u"PRAGMA database_list"_s);
    while (st.next())
        if (st.text(1) == schema)
            return true;
    return false;
}

// The index in the connection's temporary schema, for a data folder whose
// index file cannot be written.
bool buildTemporary(CatalogueStore &store, QString *error)
{
    SqliteDb &db = store.db();
    auto fail = [&]() {
        if (error)
            *error = db.lastErrorText();
        db.exec(u"ROLLBACK TO catalogue_words; RELEASE catalogue_words"_s);
        return false;
    };
    for (const char *name : kSourceTables) {
        const TableDef *def = tableDef(QString::fromLatin1(name));
        StoreError e;
        if (!store.isAttached(*def) && !store.attach(*def, &e)) {
            if (error)
                *error = e.message;
            return false;
        }
    }
    if (!db.exec(u"SAVEPOINT catalogue_words"_s))
        return fail();
    for (const char *table : {kGroupWordsTable, kProductWordsTable})
        if (!db.exec(u"DROP TABLE IF EXISTS temp.%1"_s.arg(QLatin1StringView(table))))
            return fail();
    for (const QString &sql : createStatements(u"temp"_s))
        if (!db.exec(sql))
            return fail();
    if (!db.exec(u"CREATE TABLE IF NOT EXISTS temp.STAMP(NAME TEXT PRIMARY KEY, VALUE TEXT)"_s))
        return fail();
    const QString stamp = wordIndexSourceStamp(store.dataFolder());
    if (!fill(db, u"temp"_s, u"gruplar"_s, u"urunler"_s))
        return fail();
    {
        Statement st(db, u"INSERT OR REPLACE INTO temp.STAMP VALUES ('source', ?)"_s);
        st.bind(1, stamp);
        if (!st.run())
            return fail();
    }
    if (!db.exec(u"RELEASE catalogue_words"_s))
        return fail();
    return true;
}

} // namespace

QString wordIndexFileName()
{
    return u"arama.idx"_s;
}

QString searchFold(const QString &text)
{
    QString folded = toTurkishLower(text);
    folded.replace(QChar(0x0131), QLatin1Char('i'));
    return folded;
}

namespace
{

// The stamps of the source files (fileStamp): cheap to read, and different
// whenever a file was written or replaced.
QString quickStamp(const QString &dataFolder)
{
    QStringList parts;
    for (const char *name : kSourceTables)
        parts << fileStamp(
            QDir(dataFolder).filePath(tableDef(QString::fromLatin1(name))->fileName));
    return parts.join(u';');
}

// Whether every source file is settled (isSettled): only then may the quick
// stamp stand for the digest of their bytes.
bool sourcesSettled(const QString &dataFolder)
{
    for (const char *name : kSourceTables) {
        if (!isSettled(QDir(dataFolder).filePath(tableDef(QString::fromLatin1(name))->fileName)))
            return false;
    }
    return true;
}

// A stamp row of the index file of the folder, or an empty text.
QString indexFileStamp(const QString &dataFolder, const QString &name)
{
    const QString path = indexPath(dataFolder);
    if (!QFileInfo::exists(path))
        return QString();
    SqliteDb db;
    if (!db.open(path, SqliteDb::ReadOnly))
        return QString();
    Statement st(db, u"SELECT VALUE FROM STAMP WHERE NAME = ?"_s);
    st.bind(1, name);
    return st.next() ? st.text(0) : QString();
}

// Keeps the quick stamp beside the digest in the index file, so that the next
// start does not read the tables' bytes again. Best effort: a folder that
// cannot be written digests again next time.
void storeQuickStamp(const QString &dataFolder, const QString &quick)
{
    SqliteDb db;
    if (!db.open(indexPath(dataFolder), SqliteDb::ReadWrite))
        return;
    Statement st(db, u"INSERT OR REPLACE INTO STAMP VALUES ('quick', ?)"_s);
    st.bind(1, quick);
    st.run();
}

// The quick stamp of the sources (empty when they are not settled) and the
// digest of their bytes. The digest is read from the index file when that
// holds the same quick stamp, else worked out.
std::pair<QString, QString> sourceStamps(const QString &folder)
{
    // The digest is worked out again only when the quick stamp of the files
    // has moved, in this process or since the index file was made.
    static QHash<QString, std::pair<QString, QString>> known; // folder -> quick, digest
    const QString quick = sourcesSettled(folder) ? quickStamp(folder) : QString();
    if (!quick.isEmpty()) {
        const auto it = known.constFind(folder);
        if (it != known.constEnd() && it->first == quick)
            return *it;
        if (indexFileStamp(folder, u"quick"_s) == quick) {
            const QString stored = indexFileStamp(folder, u"source"_s);
            if (!stored.isEmpty()) {
                known.insert(folder, {quick, stored});
                return {quick, stored};
            }
        }
    }
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const char *name : kSourceTables) {
        QFile f(QDir(folder).filePath(tableDef(QString::fromLatin1(name))->fileName));
        digest.addData(QByteArray(name));
        if (f.open(QIODevice::ReadOnly))
            digest.addData(&f);
        else
            digest.addData(QByteArrayView("-"));
    }
    const QString stamp = QString::fromLatin1(digest.result().toHex());
    // Files that changed while they were read leave no quick stamp behind.
    if (quick.isEmpty() || quickStamp(folder) != quick)
        return {QString(), stamp};
    known.insert(folder, {quick, stamp});
    return {quick, stamp};
}

} // namespace

QString wordIndexSourceStamp(const QString &dataFolder)
{
    // The stamp is a digest of the two files' bytes, so that a folder copied
    // or a package restoring the same tables keeps its index.
    return sourceStamps(QDir(dataFolder).absolutePath()).second;
}

bool wordIndexIsCurrent(const QString &dataFolder)
{
    const QString path = indexPath(dataFolder);
    if (!QFileInfo::exists(path))
        return false;
    const QString folder = QDir(dataFolder).absolutePath();
    const auto [quick, stamp] = sourceStamps(folder);
    {
        SqliteDb db;
        if (!db.open(path, SqliteDb::ReadOnly))
            return false;
        if (storedStamp(db, u"main"_s) != stamp)
            return false;
    }
    // A current index whose quick stamp has moved (a copied folder) learns the new one.
    if (!quick.isEmpty() && indexFileStamp(folder, u"quick"_s) != quick)
        storeQuickStamp(folder, quick);
    return true;
}

bool refreshWordIndex(const QString &dataFolder, QString *error)
{
    removeStaleFreshFiles(dataFolder);
    if (wordIndexIsCurrent(dataFolder))
        return true;
    const QString target = indexPath(dataFolder);
    const QString fresh = target + u".%1.tmp"_s.arg(QCoreApplication::applicationPid());
    QFile::remove(fresh);
    // The stamp is taken before the rows are read: a change made meanwhile
    // leaves the index stale, never wrongly current.
    const auto [quick, stamp] = sourceStamps(QDir(dataFolder).absolutePath());
    for (const char *name : kSourceTables) {
        const QString path = QDir(dataFolder).filePath(tableDef(QString::fromLatin1(name))->fileName);
        if (!QFileInfo::exists(path)) {
            if (error)
                *error = u"Tablo dosyası bulunamadı: %1"_s.arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    bool ok = false;
    {
        SqliteDb db;
        auto fail = [&]() {
            if (error)
                *error = db.lastErrorText();
            return false;
        };
        ok = [&]() {
            if (!db.open(fresh, SqliteDb::Create))
                return fail();
            // A broken fresh file is never renamed into place: no journal.
            if (!db.exec(u"PRAGMA journal_mode = OFF"_s))
                return fail();
            for (const char *name : kSourceTables) {
                const TableDef *def = tableDef(QString::fromLatin1(name));
                const QString path = QDir(dataFolder).filePath(def->fileName);
                Statement attach(db, u"ATTACH DATABASE ? AS \"%1\""_s.arg(def->schemaName()));
                attach.bind(1, QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())
                                       .toString(QUrl::FullyEncoded) +
                                   u"?mode=ro"_s);
                if (!attach.run())
                    return fail();
            }
            if (!db.exec(u"BEGIN"_s))
                return fail();
            for (const QString &sql : createStatements(u"main"_s))
                if (!db.exec(sql))
                    return fail();
            if (!db.exec(u"CREATE TABLE STAMP(NAME TEXT PRIMARY KEY, VALUE TEXT)"_s))
                return fail();
            if (!fill(db, u"main"_s, u"gruplar"_s, u"urunler"_s))
                return fail();
            Statement st(db, u"INSERT INTO STAMP VALUES ('source', ?), ('quick', ?)"_s);
            st.bind(1, stamp);
            st.bind(2, quick);
            if (!st.run())
                return fail();
            return db.exec(u"COMMIT"_s) || fail();
        }();
    }
    if (ok) {
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(fresh).toStdString(),
                                QFile::encodeName(target).toStdString(), ec);
        if (ec) {
            ok = false;
            if (error)
                *error = QString::fromStdString(ec.message());
        }
    }
    if (!ok)
        QFile::remove(fresh);
    return ok;
}

QString useWordIndex(CatalogueStore &store, QString *error)
{
    SqliteDb &db = store.db();
    const QString folder = store.dataFolder();
    const QString stamp = wordIndexSourceStamp(folder);
    if (isAttached(db, kSchema)) {
        if (storedStamp(db, kSchema) == stamp)
            return kSchema;
        db.exec(u"DETACH DATABASE \"%1\""_s.arg(kSchema));
    }
    if (refreshWordIndex(folder)) {
        Statement attach(db, u"ATTACH DATABASE ? AS \"%1\""_s.arg(kSchema));
        attach.bind(1, QUrl::fromLocalFile(QFileInfo(indexPath(folder)).absoluteFilePath())
                               .toString(QUrl::FullyEncoded) +
                           u"?mode=ro"_s);
        if (attach.run()) {
            if (storedStamp(db, kSchema) == stamp)
                return kSchema;
            db.exec(u"DETACH DATABASE \"%1\""_s.arg(kSchema));
        }
    }
    // The folder cannot hold the index: this connection keeps one of its own.
    if (storedStamp(db, u"temp"_s) == stamp)
        return u"temp"_s;
    if (!buildTemporary(store, error))
        return QString();
    return u"temp"_s;
}

} // namespace store
