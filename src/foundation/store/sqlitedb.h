#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace store
{

// A thin owner of one sqlite3 connection: opening, plain statements and the
// last error. Values always travel as bound parameters (Statement).
class SqliteDb
{
public:
    enum OpenMode { ReadWrite, Create, ReadOnly };

    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    bool open(const QString &path, OpenMode mode);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }

    // Runs statements without parameters (schema, transactions, pragmas).
    bool exec(const QString &sql);

    int lastError() const { return m_error; } // primary result code
    int lastExtendedError() const { return m_extError; }
    QString lastErrorText() const { return m_errorText; }
    void recordError(int rc);

private:
    sqlite3 *m_db = nullptr;
    int m_error = 0;
    int m_extError = 0;
    QString m_errorText;
};

// One prepared statement; values are bound by position (1-based in order of
// the `?` marks).
class Statement
{
public:
    Statement(SqliteDb &db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    void bind(int index, const QVariant &value);
    void bindAll(const QVariantList &values);
    // Steps once: true when a row is available; false at the end or on error
    // (then `failed()` is true and the error is in the database object).
    bool next();
    bool failed() const { return m_failed; }
    // Runs a statement that returns no rows; false on error.
    bool run();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    // Typed reads without a QVariant (for hot loops): a NULL gives an empty
    // text or 0, other types are converted by the engine.
    QString text(int i) const;
    double real(int i) const;
    qint64 integer(int i) const;

private:
    SqliteDb &m_db;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_failed = false;
};

} // namespace store
