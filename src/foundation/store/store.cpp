/*
 * Holds the catalogue's single connection: an in-memory SQLite database to which each table file
 * of the data folder is attached as its own schema when a dataset first needs it. Each attach
 * counts one more user of the schema, and release detaches it when the count falls to zero. attach
 * checks that the file exists, that its table has every field of the definition and, unless the
 * file is recorded as unchanged since a passing check, that quick_check reports ok; any failure
 * detaches the file and is reported as a damage, lock or missing-table error. errorFromLast maps
 * the connection's last SQLite result to the StoreCode values the messages use. The constructor
 * builds the fixed dataset objects with their order, handlers and master links, and
 * catalogueStore() hands out one shared instance.
 */
#include "foundation/store/store.h"
#include "foundation/store/filestamp.h"

#include "foundation/appstate.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace StoreCode
{
bool isDamage(int code)
{
    // The codes accepted here are the damage codes listed beside Damaged in the header; attach
    // keeps such a code as it is instead of replacing it.
    switch (code) {
    case 8711:
    case 8961:
    case 8962:
    case 8963:
    case 8965:
    case 9217:
    case 9218:
    case 9998:
    case 10023:
    case 10029:
        return true;
    default:
        return false;
    }
}
} // namespace StoreCode

QString StoreError::detailText() const
{
    // Fixed label order. `code` is the StoreCode number, not the SQLite one.
    const QStringList lines{
        QString("Hata Kodu \t: %1").arg(code), QString("Veritabanı \t: ") + database,
        QString("Alan \t: ") + field,          QString("İndeks \t: ") + index,
        QString("Mesaj \t: ") + message,       QString("Remote \t: ") + remote,
        QString("Tablo \t: ") + table,         QString("Kullanıcı \t: ") + user};
    return lines.join("\r\n");
}

namespace
{

// Lock waits: 15 tries, 100 ms apart.
constexpr int kBusyTimeoutMs = 15 * 100;

// Set by setRepairProgress; null means no progress window is shown.
RepairProgress *g_repairProgress = nullptr;

// "NOT NULL constraint failed: HESAP.TARIH" -> "TARIH"
QString constraintField(const QString &message)
{
    // Trace: "NOT NULL constraint failed: HESAP.TARIH" gives "HESAP.TARIH" after the last colon
    // and "TARIH" after the last dot. "UNIQUE constraint failed: T.A, T.B" keeps only the first
    // part, giving "A". Text without a colon gives an empty name.
    const int colon = message.lastIndexOf(':');
    QString rest = colon < 0 ? QString() : message.mid(colon + 1).trimmed();
    rest = rest.section(',', 0, 0).trimmed();
    const int dot = rest.lastIndexOf('.');
    return dot < 0 ? rest : rest.mid(dot + 1);
}

} // namespace

// Several objects read the same stored table (TBURUN, TBURUNTEMP, TBURUNHESAP and TBGRUPURUN all
// read URUNLER), each with its own order and cursor.
CatalogueStore::CatalogueStore()
    : TBGRUP(new StoreTable(this, "TBGRUP", "GRUPLAR")),
      tbgruptemp(new StoreTable(this, "tbgruptemp", "GRUPLAR")),
      TBGRUPTREE(new StoreTable(this, "TBGRUPTREE", "GRUPLAR")),
      TBURUN(new StoreTable(this, "TBURUN", "URUNLER")),
      TBURUNTEMP(new StoreTable(this, "TBURUNTEMP", "URUNLER")),
      TBURUNHESAP(new StoreTable(this, "TBURUNHESAP", "URUNLER")),
      TBURUNGRP(new StoreTable(this, "TBURUNGRP", "URUNGRP")),
      tbgug(new StoreTable(this, "tbgug", "URUNGRP")),
      TBGRUPURUN(new StoreTable(this, "TBGRUPURUN", "URUNLER")),
      TBGRSM(new StoreTable(this, "TBGRSM", "GRUPRSM")),
      TBBORU(new StoreTable(this, "TBBORU", "BORU")),
      TBHESAP(new StoreTable(this, "TBHESAP", "HESAP")),
      TBPROF(new StoreTable(this, "TBPROF", "PROFORMA")),
      TBORVAK(new StoreTable(this, "ORVAK", "ORVAK")), QTEXT(new StoreQuery(this, "QTEXT")),
      QGRUPURUN(new GroupProductQuery(this, "QGRUPURUN"))
{
    // All three handler bits: 1 | 2 | 4 = 7.
    const int all = StoreTable::SaveHandler | StoreTable::EditHandler | StoreTable::DeleteHandler;
    TBGRUP->setOrderFields({"PARENTID", "KOD"});
    TBGRUP->setHandlers(all);
    tbgruptemp->setOrderFields({"ID"});
    TBGRUPTREE->setOrderFields({"KOD"});
    TBGRUPTREE->setHandlers(StoreTable::SaveHandler);
    TBURUN->setOrderFields({"KOD"});
    TBURUN->setHandlers(all);
    TBURUNTEMP->setOrderFields({"KOD"});
    TBURUNHESAP->setOrderFields({"KOD"});
    TBURUNHESAP->setReadOnlyFields({"FIYAT"});
    TBURUNGRP->setOrderFields({"URUN", "GRUP"});
    TBURUNGRP->setHandlers(all);
    tbgug->setOrderFields({"GRUP"});
    // tbgug shows the URUNGRP rows whose GRUP is TBGRUP's current ID. TBGRUPURUN then shows the
    // URUNLER rows whose KOD is tbgug's URUN, so moving TBGRUP moves two detail levels.
    tbgug->setMasterLink(TBGRUP, "GRUP", "ID");
    TBGRUPURUN->setOrderFields({"KOD"});
    TBGRUPURUN->setMasterLink(tbgug, "KOD", "URUN");
    TBGRSM->setOrderFields({"ID", "SUBID"});
    TBGRSM->setMasterLink(TBGRUP, "ID", "ID");
    TBGRSM->setHandlers(all);
    TBBORU->setOrderFields({"CAP"});
    TBBORU->setInsertAllowed(false);
    TBBORU->setHandlers(all);
    TBHESAP->setOrderFields({"NUM"});
    TBHESAP->setHandlers(all);
    TBPROF->setOrderFields({"NUM"});
    TBPROF->setHandlers(all);
    TBORVAK->setHandlers(StoreTable::SaveHandler);
    // Gives QGRUPURUN its SQL text at construction, with the every-group condition.
    QGRUPURUN->setGroupCondition({});
}

CatalogueStore::~CatalogueStore()
{
    // Closes the datasets and detaches the files while the dataset objects still exist.
    disconnect();
    // The dataset objects are deleted after this store's members.
    for (StoreTable *t : std::as_const(m_tables))
        t->m_store = nullptr;
    m_tables.clear();
}

bool CatalogueStore::connect(const QString &dataFolder)
{
    // Connecting again first drops the previous connection and every attached file.
    disconnect();
    // The main database is in memory and empty: table files exist only as attached schemas, so
    // nothing is created in the data folder here.
    if (!m_db.open(":memory:", store::SqliteDb::ReadWrite))
        return false;
    // A lock on an attached file is retried for up to 1500 ms before the call returns busy.
    sqlite3_busy_timeout(m_db.handle(), kBusyTimeoutMs);
    // The folder is not checked here; a missing folder shows up at attach time as TableMissing.
    m_folder = dataFolder;
    return true;
}

void CatalogueStore::disconnect()
{
    // Emitted only when a connection exists and before any dataset closes, so listeners can drop
    // their statements while the handle is still valid.
    if (m_db.isOpen())
        Q_EMIT disconnecting();
    for (StoreTable *t : std::as_const(m_tables))
        t->close();
    QTEXT->close();
    QGRUPURUN->close();
    // Every schema is detached whatever its user count.
    for (auto it = m_attached.cbegin(); it != m_attached.cend(); ++it)
        m_db.exec(QString("DETACH DATABASE \"%1\"").arg(it.key()));
    m_attached.clear();
    m_db.close();
}

QString CatalogueStore::tablePath(const store::TableDef &def) const
{
    return QDir(m_folder).filePath(def.fileName);
}

bool CatalogueStore::isAttached(const store::TableDef &def) const
{
    return m_attached.contains(def.schemaName());
}

StoreError CatalogueStore::errorFromLast(const QString &table, bool writing)
{
    StoreError e;
    e.table = table;
    e.sqliteCode = m_db.lastExtendedError();
    e.message = m_db.lastErrorText();
    // Example: a duplicate GRUPLAR.KOD gives SQLITE_CONSTRAINT_UNIQUE, which becomes DuplicateKey
    // with field "KOD". Other constraint kinds and unlisted results leave code None but keep
    // sqliteCode, so isError() is still true.
    switch (m_db.lastError()) {
    case SQLITE_OK:
        // After a success, sqliteCode is zeroed, so the error object reports no error.
        e.sqliteCode = 0;
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        e.code = StoreCode::Damaged;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        e.code = writing ? StoreCode::TableLocked : StoreCode::TableLocked;
        break;
    case SQLITE_CONSTRAINT:
        if (e.sqliteCode == SQLITE_CONSTRAINT_NOTNULL) {
            e.code = StoreCode::RequiredField;
            e.field = constraintField(e.message);
        } else if (e.sqliteCode == SQLITE_CONSTRAINT_UNIQUE ||
                   e.sqliteCode == SQLITE_CONSTRAINT_PRIMARYKEY) {
            e.code = StoreCode::DuplicateKey;
            e.field = constraintField(e.message);
        }
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
        e.code = StoreCode::AccessDenied;
        break;
    default:
        break;
    }
    return e;
}

bool CatalogueStore::attach(const store::TableDef &def, StoreError *error)
{
    const QString schema = def.schemaName();
    // A schema already attached only gains one more user; none of the checks are repeated.
    if (m_attached.contains(schema)) {
        ++m_attached[schema];
        return true;
    }
    auto fail = [&](StoreError e) {
        if (error)
            *error = e;
        return false;
    };
    StoreError base;
    base.table = def.name;
    // Without a connection there is nothing to attach to, so this is reported as a missing table.
    if (!isConnected()) {
        base.code = StoreCode::TableMissing;
        base.message = "Veritabanı bağlı değil.";
        return fail(base);
    }
    const QString path = tablePath(def);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        base.code = StoreCode::TableMissing;
        base.message = QString("Tablo dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(path));
        return fail(base);
    }
    // A URI with mode=rw never creates a missing file; a read-only file is
    // attached read-only.
    QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    // The mode follows whether the file is writable now.
    uri += info.isWritable() ? "?mode=rw" : "?mode=ro";
    {
        // The schema name goes into the SQL text (it comes from the table definition); the file's
        // URI goes in as a bound value.
        store::Statement st(m_db, QString("ATTACH DATABASE ? AS \"%1\"").arg(schema));
        st.bind(1, uri);
        if (!st.run())
            return fail(errorFromLast(def.name, false));
    }
    // The file must hold the table with every field of the schema and pass a
    // quick check; anything else is a damaged table.
    bool bad = false;
    QString badMessage;
    StoreError e;
    {
        QStringList columns;
        store::Statement st(m_db,
                            QString("PRAGMA \"%1\".table_info(\"%2\")").arg(schema, def.name));
        // Column 1 of table_info is the column name. Names are upper-cased so the field check
        // ignores case.
        while (st.next())
            columns << st.value(1).toString().toUpper();
        bad = st.failed();
        for (const store::FieldDef &f : def.fields)
            if (!bad && !columns.contains(f.name.toUpper())) {
                bad = true;
                badMessage = QString("Tablo yapısı bozuk: %1 alanı yok.").arg(f.name);
            }
        // When the code that comes out is neither a damage nor a lock code, it is turned into
        // Damaged further down.
        if (bad)
            e = errorFromLast(def.name, false);
    }
    // The quick check reads the whole file: a file that passed it and has
    // not changed since is not read again.
    if (!bad && !store::isKnownSound(path)) {
        // The stamp taken before the check is the one recorded with the pass.
        const QString stamp = store::fileStamp(path);
        // With the argument 1, quick_check stops at the first problem; a sound file gives the
        // single row "ok".
        store::Statement st(m_db, QString("PRAGMA \"%1\".quick_check(1)").arg(schema));
        const bool row = st.next();
        if (st.failed()) {
            bad = true;
            e = errorFromLast(def.name, false);
        } else if (!row || st.value(0).toString() != "ok") {
            bad = true;
            badMessage = row ? st.value(0).toString() : QString();
        } else {
            st.reset();
            store::recordSound(path, stamp);
        }
    }
    if (bad) {
        // Statements are finished here: the file can be detached.
        m_db.exec(QString("DETACH DATABASE \"%1\"").arg(schema));
        e.table = def.name;
        // Damage and lock codes pass unchanged; anything else, None included, becomes Damaged,
        // carrying the structural or check message when there is one.
        if (!StoreCode::isDamage(e.code) && e.code != StoreCode::TableLocked) {
            e.code = StoreCode::Damaged;
            if (!badMessage.isEmpty())
                e.message = badMessage;
        }
        return fail(e);
    }
    // The page cache of a table holds the whole of a large catalogue, so the
    // pages of one build are not read from the file again by the next.
    m_db.exec(QString("PRAGMA \"%1\".cache_size = -65536").arg(schema));
    // The first user starts the count at 1.
    m_attached.insert(schema, 1);
    return true;
}

void CatalogueStore::release(const store::TableDef &def)
{
    const QString schema = def.schemaName();
    // Releasing a schema that was never attached, or that disconnect already detached, does
    // nothing.
    auto it = m_attached.find(schema);
    if (it == m_attached.end())
        return;
    // The file is detached only when its last user releases it.
    if (--it.value() > 0)
        return;
    m_attached.erase(it);
    // Tables are not kept open after their last dataset closes.
    m_db.exec(QString("DETACH DATABASE \"%1\"").arg(schema));
}

qint64 CatalogueStore::insertRow(const QString &table, const QVariantMap &row, QString *error)
{
    const store::TableDef *def = store::tableDef(table);
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return qint64(-1);
    };
    if (!def)
        return fail(QString("Bilinmeyen tablo: %1").arg(table));
    QStringList names;
    QVariantList values;
    // QVariantMap iterates in key order, and names and values are built in step, so mark i gets
    // value i. An unknown field fails before anything is attached.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const store::FieldDef *f = def->field(it.key());
        if (!f)
            return fail(QString("%1 tablosunda %2 alanı yok.").arg(def->name, it.key()));
        // The name is taken from the definition and quoted, so the caller's letter case does not
        // matter.
        names << '"' + f->name + '"';
        values << store::toStored(*f, it.value());
    }
    // The writer keeps its tables attached until the store disconnects.
    if (!isAttached(*def)) {
        StoreError e;
        if (!attach(*def, &e))
            return fail(e.message);
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << "?";
    // An empty map inserts a row made only of column defaults.
    const QString sql =
        names.isEmpty()
            ? QString("INSERT INTO \"%1\".\"%2\" DEFAULT VALUES").arg(def->schemaName(), def->name)
            : QString("INSERT INTO \"%1\".\"%2\" (%3) VALUES (%4)")
                  .arg(def->schemaName(), def->name, names.join(", "), marks.join(", "));
    qint64 id = -1;
    {
        store::Statement st(m_db, sql);
        st.bindAll(values);
        if (st.run())
            id = sqlite3_last_insert_rowid(m_db.handle());
        else if (error)
            *error = m_db.lastErrorText();
    }
    return id;
}

bool CatalogueStore::beginTransaction()
{
    // Files that do not exist are skipped and attach errors are ignored, so a file that fails to
    // attach is simply left out of the transaction. Each attachment made here counts one user, and
    // it is not released here.
    for (const store::TableDef &def : store::catalogueTables()) {
        StoreError e;
        if (!isAttached(def) && QFileInfo::exists(tablePath(def)))
            attach(def, &e);
    }
    // A plain BEGIN is deferred: the file locks are taken at the first read or write.
    return m_db.exec("BEGIN");
}
bool CatalogueStore::commit()
{
    return m_db.exec("COMMIT");
}
void CatalogueStore::rollback()
{
    m_db.exec("ROLLBACK");
}

StoreTable *CatalogueStore::table(const QString &objectName) const
{
    // The first object whose name matches, ignoring case.
    for (StoreTable *t : m_tables)
        if (t->name().compare(objectName, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

void CatalogueStore::refreshTablesNamed(const QString &tableName)
{
    // Objects in edit or insert state are skipped, so their edit buffers are not lost to a
    // re-read.
    for (StoreTable *t : std::as_const(m_tables))
        if (t->isOpen() && t->state() == StoreTable::State::Browse &&
            t->tableName().compare(tableName, Qt::CaseInsensitive) == 0)
            t->refresh();
}

CatalogueStore &catalogueStore()
{
    // A function-local static: built on the first call and destroyed at program exit.
    static CatalogueStore store;
    return store;
}

void setRepairProgress(RepairProgress *progress)
{
    g_repairProgress = progress;
}
RepairProgress *repairProgress()
{
    return g_repairProgress;
}
