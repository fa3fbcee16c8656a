/*
 * Wraps the sqlite3 C API for the store. SqliteDb owns one connection handle and keeps the last
 * result: the extended code, its primary part and the message. Statement prepares one SQL text on
 * that connection, binds QVariant values by position, steps through the rows and reads columns
 * back as Qt values. Every failure in either class goes through SqliteDb::recordError, so after a
 * false return the caller reads the error from the database object. A Statement keeps a reference
 * to its SqliteDb, so the database object must outlive it.
 */
#include "foundation/store/sqlitedb.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

namespace store
{

SqliteDb::~SqliteDb()
{
    close();
}

bool SqliteDb::open(const QString &path, OpenMode mode)
{
    // Reopening closes any previous handle first, so one object never owns two connections.
    close();
    // FULLMUTEX opens the connection in serialized mode, so the handle and its statements may be
    // shared between threads.
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Create:
        // Only Create may make a missing file; ReadWrite and ReadOnly fail on a path that does not
        // exist.
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    const QByteArray name = path.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even when it fails, so the message is read from that
        // handle before it is closed and cleared.
        recordError(rc);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    // Extended codes let later results carry detail such as SQLITE_CONSTRAINT_NOTNULL, which the
    // store's error mapping tells apart.
    sqlite3_extended_result_codes(m_db, 1);
    // A successful open clears the error left by an earlier failure.
    m_error = m_extError = 0;
    m_errorText.clear();
    return true;
}

void SqliteDb::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqliteDb::recordError(int rc)
{
    m_extError = rc;
    // The primary code is the low byte of the extended one: SQLITE_CONSTRAINT_NOTNULL is 1299, and
    // 1299 & 0xff gives 19, SQLITE_CONSTRAINT.
    m_error = rc & 0xff;
    // Without a handle (failed open, or a call before open) the generic text of the code is used.
    const char *msg = m_db ? sqlite3_errmsg(m_db) : nullptr;
    m_errorText = QString::fromUtf8(msg ? msg : sqlite3_errstr(rc));
}

bool SqliteDb::exec(const QString &sql)
{
    if (!m_db) {
        // A call on a closed object is reported as SQLITE_MISUSE, so the caller still finds an
        // error to read.
        recordError(SQLITE_MISUSE);
        return false;
    }
    const QByteArray text = sql.toUtf8();
    // sqlite3_exec runs each statement of the text in turn and stops at the first failure; with no
    // callback, any rows are discarded.
    const int rc = sqlite3_exec(m_db, text.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        recordError(rc);
        return false;
    }
    return true;
}

Statement::Statement(SqliteDb &db, const QString &sql) : m_db(db)
{
    // Such a statement stays invalid: every reader returns empty values, and next and run return
    // false.
    if (!db.handle()) {
        db.recordError(SQLITE_MISUSE);
        m_failed = true;
        return;
    }
    const QByteArray text = sql.toUtf8();
    // Only the first statement of the text is prepared; the tail is ignored.
    const int rc =
        sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        db.recordError(rc);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_failed = true;
    }
}

Statement::~Statement()
{
    // sqlite3_finalize accepts a null statement, so this also covers a statement whose preparation
    // failed.
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const QVariant &value)
{
    if (!m_stmt)
        return;
    // An invalid QVariant and a typed null both bind SQL NULL.
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(m_stmt, index, value.toLongLong());
        break;
    case QMetaType::Bool:
        sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, index, value.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray t = value.toDate().toString(Qt::ISODate).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because `t` is gone once this case ends.
        sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    // Every other type, QString included, binds as its toString() text in UTF-8.
    default: {
        const QByteArray t = value.toString().toUtf8();
        sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void Statement::bindAll(const QVariantList &values)
{
    // Parameters are 1-based, so list element i goes to mark i + 1. Marks beyond the list keep
    // their earlier binding, or NULL when none was made.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Statement::next()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end. Any other code is recorded and marks the statement failed
    // until reset.
    if (rc != SQLITE_DONE) {
        m_db.recordError(rc);
        m_failed = true;
    }
    return false;
}

bool Statement::run()
{
    // Steps once and ignores the row flag, so only m_failed decides the result; a statement that
    // failed to prepare also gives false.
    next();
    return !m_failed;
}

void Statement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        // After the rewind, every parameter goes back to NULL. Clearing m_failed lets the same
        // prepared statement run again with fresh values.
        sqlite3_clear_bindings(m_stmt);
    }
    m_failed = false;
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int i) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, i)) : QString();
}

QVariant Statement::value(int i) const
{
    if (!m_stmt)
        return {};
    // The type follows the stored cell, not the declared column. Integers come back as qlonglong,
    // and NULL gives an invalid QVariant.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                              sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)),
                                   sqlite3_column_bytes(m_stmt, i)));
    default:
        return QVariant();
    }
}

QString Statement::text(int i) const
{
    if (!m_stmt)
        return {};
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    // A NULL cell gives a null pointer, hence an empty QString.
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, i)) : QString();
}

double Statement::real(int i) const
{
    return m_stmt ? sqlite3_column_double(m_stmt, i) : 0;
}

qint64 Statement::integer(int i) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, i) : 0;
}

} // namespace store
