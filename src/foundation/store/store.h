#pragma once

#include "foundation/store/schema.h"
#include "foundation/store/sqlitedb.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// Engine error codes the program reacts to. SQLite results are mapped to them
// so that the Turkish messages and retries are written once.
namespace StoreCode
{
enum : int {
    None = 0,
    RowChanged = 8708,    // the row was changed or deleted by another user
    Damaged = 8961,       // the table file is damaged (also 8711, 8962, 8963, 8965,
                          // 9217, 9218, 9998, 10023, 10029)
    DuplicateKey = 9729,  // a row with the same key exists
    RequiredField = 9732, // a required field is empty
    TableLocked = 10241,  // the table is locked against writing by another user
    RowLocked = 10258,    // the row is being edited by another user
    TableMissing = 11010, // the table file was not found
    AccessDenied = 11013, // the table file cannot be opened (permissions)
};
bool isDamage(int code);
} // namespace StoreCode

// An engine error with the details the messages show.
struct StoreError {
    int code = StoreCode::None;
    int sqliteCode = 0; // extended SQLite result code, 0 when none
    QString message;    // the engine's message
    QString database = u"MYDATABASE"_s;
    QString field;
    QString index;
    QString remote;
    QString table;
    QString user;

    bool isError() const { return code != StoreCode::None || sqliteCode != 0; }
    // Eight "label \t: value" lines joined with "\r\n".
    QString detailText() const;
};

class CatalogueStore;

// One dataset object: a cursor over a stored table with its own order, an
// optional range and master/detail link, a current row and an edit state.
// Rows are read into memory when they are first asked for after the object
// opens, its master moves or its order or range changes, so that objects
// nobody looks at hold no rows; a refresh re-reads at once; a post or a
// delete writes through at once and re-reads.
class StoreTable : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { NoOption = 0, CaseInsensitive = 1, PartialKey = 2 };
    // Which of the shared error handlers this object uses.
    enum Handler { SaveHandler = 1, EditHandler = 2, DeleteHandler = 4 };

    StoreTable(CatalogueStore *store, const QString &objectName, const QString &tableName);
    ~StoreTable() override;

    CatalogueStore *store() const { return m_store; }
    QString name() const { return objectName(); }
    QString tableName() const { return m_def->name; }
    const store::TableDef &def() const { return *m_def; }
    QString description() const { return m_def->description; }

    // Order: a list of fields ("PARENTID;KOD") or a named index of the table.
    // Rows with equal keys stay in insertion order. Re-reads when open.
    void setOrderFields(const QStringList &fields);
    bool setIndexName(const QString &indexName); // false when the table has no such index
    QString indexName() const { return m_indexName; }
    QStringList orderFields() const { return m_order; }

    // Master/detail link: this object shows the rows whose `detailField`
    // equals the master's `masterField` in its current row, and follows the
    // master as it moves.
    void setMasterLink(StoreTable *master, const QString &detailField, const QString &masterField);
    StoreTable *master() const { return m_master; }

    // Range on the leading order fields (as many values as given); cleared by
    // cancelRange. Re-reads when open.
    void setRange(const QVariantList &keyValues);
    void cancelRange();

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    bool isExclusive() const { return m_exclusive; }
    // A table whose rows cannot be inserted: insert/append are cancelled silently.
    void setInsertAllowed(bool allowed) { m_insertAllowed = allowed; }
    void setHandlers(int handlers) { m_handlers = handlers; }
    int handlers() const { return m_handlers; }
    // Fields the program may not change through this object.
    void setReadOnlyFields(const QStringList &fields) { m_readOnlyFields = fields; }

    // Opening; on failure the error is in lastError() and nothing is shown.
    bool open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // Re-reads the rows, keeping the current row when it still exists.
    bool refresh();

    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isModified() const { return m_modified; }

    // Cursor.
    int recordCount() const { return int(rows().size()); }
    bool isEmpty() const { return rows().isEmpty(); }
    int recNo() const // 0-based, -1 when empty
    {
        rows();
        return m_current;
    }
    bool setRecNo(int row);
    void first();
    void last();
    void next(); // sets eof() at the end
    void prior();
    bool eof() const
    {
        rows();
        return m_eof;
    }
    bool bof() const
    {
        rows();
        return m_bof;
    }

    // Moves to the first row whose fields equal the values; false (and no
    // move) when none does.
    bool locate(const QStringList &fields, const QVariantList &values, int options = NoOption);
    bool locate(const QString &field, const QVariant &value, int options = NoOption);
    // Moves to the first row whose leading order fields equal the values.
    bool findKey(const QVariantList &keyValues);

    // Values of the current row (of the edit buffer while editing). An unknown
    // field or an empty table gives a null QVariant.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const { return value(field).toString(); }
    QVariantMap currentRow() const;
    QVariant valueAt(int row, const QString &field) const;
    qint64 rowIdAt(int row) const;

    // Edit state.
    bool edit();
    bool insert();
    bool append() { return insert(); }
    // The program's setter: stores the value as given (text cut to capacity).
    bool setValue(const QString &field, const QVariant &value);
    // Text typed by the user: register fields are upper-cased (Turkish).
    bool setUserText(const QString &field, const QString &text);
    // Saves the edit buffer. On failure the attached save handler speaks (and
    // may retry); the row stays in edit or insert state and false is returned.
    bool post();
    void cancel();
    // Deletes the current row (through the delete handler on failure).
    bool remove();
    // Deletes every row of the table (not only the visible ones).
    bool emptyTable();
    // Makes the next number the table's counter field gives a new row greater
    // than `atLeast` (it never goes down). False on an engine error or for a
    // table without a counter.
    bool raiseAutoIncrement(qint64 atLeast);

    StoreError lastError() const { return m_lastError; }

Q_SIGNALS:
    void stateChanged();
    void currentChanged();        // the current row moved
    void dataChanged();           // rows re-read (open, refresh, post, delete)
    void flushEditorsRequested(); // edit controls should move their values into the row

public:
    // Asks the edit controls bound to this object to move their values into the row.
    void requestEditorFlush() { Q_EMIT flushEditorsRequested(); }

protected:
    friend class CatalogueStore;
    bool load(qint64 keepRowId);
    // Reads the rows without telling anyone; the current row is kept by its
    // row id (> 0), set to the first row (< 0) or kept by position (0).
    bool readRows(qint64 keepRowId);
    // Drops the rows; they are read again when next asked for.
    void invalidate();
    bool writePost(StoreError *error);
    bool writeDelete(StoreError *error);
    void setCurrent(int row);
    void masterMoved();
    QString selectSql(QVariantList *binds) const;
    void setError(const StoreError &e) { m_lastError = e; }

private:
    struct Row {
        qint64 rowId = 0;
        QVariantList values;
    };
    // The rows, read first when they are stale.
    const QList<Row> &rows() const;

    CatalogueStore *m_store;
    const store::TableDef *m_def;
    QStringList m_order;
    QString m_indexName;
    StoreTable *m_master = nullptr;
    QString m_detailField;
    QString m_masterField;
    QVariantList m_range;
    bool m_readOnly = false;
    bool m_exclusive = false;
    bool m_insertAllowed = true;
    int m_handlers = 0;
    QStringList m_readOnlyFields;

    State m_state = State::Inactive;
    // Rows and cursor are filled on first use (rows()), also from const readers.
    mutable bool m_stale = false;
    mutable QList<Row> m_rows;
    mutable int m_current = -1;
    mutable bool m_eof = true;
    mutable bool m_bof = true;
    Row m_buffer;   // edit buffer
    Row m_original; // row as read when the edit began
    bool m_modified = false;
    StoreError m_lastError;
};

// A read-only query over the attached tables: program-built SQL text with
// bound values. Rows are read into memory.
class StoreQuery : public QObject
{
    Q_OBJECT
public:
    StoreQuery(CatalogueStore *store, const QString &objectName);

    // The SQL text is built by the program only; values from files or the user
    // go through `binds`.
    void setSql(const QStringList &lines, const QVariantList &binds = {});
    QStringList sqlLines() const { return m_lines; }
    QVariantList binds() const { return m_binds; }

    bool open();
    void close();
    bool isOpen() const { return m_open; }

    int recordCount() const { return int(m_rows.size()); }
    QStringList fieldNames() const { return m_fields; }
    QVariant valueAt(int row, const QString &field) const;
    QVariant valueAt(int row, int column) const;
    // Cursor in the style of the tables.
    int recNo() const { return m_current; }
    void first() { m_current = m_rows.isEmpty() ? -1 : 0; }
    void next();
    bool eof() const { return m_current < 0 || m_current >= m_rows.size(); }
    QVariant value(const QString &field) const { return valueAt(m_current, field); }

    StoreError lastError() const { return m_lastError; }

Q_SIGNALS:
    void progress(int percent);

protected:
    CatalogueStore *m_store;
    QStringList m_lines;
    QVariantList m_binds;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_current = -1;
    bool m_open = false;
    StoreError m_lastError;
};

// One test of the group-product query on the group code `kod`: equality, or a
// LIKE pattern (with "%" and "_").
struct GroupCodeCondition {
    enum Kind { Equals, Like };
    Kind kind = Equals;
    QString code;

    // An entry with "%" or "_" is a pattern, any other an equality.
    static GroupCodeCondition fromEntry(const QString &entry);
};

// QGRUPURUN: "select distinct URUN, GRUP from urungrp" / "where grup in " /
// "(select ID from gruplar where " / condition on `kod` / ")". The condition
// line is made from the given tests joined with " or ", every code bound as a
// value: "(kod=?) or (kod like ?)". An empty list gives "(kod<>'')": every group.
class GroupProductQuery : public StoreQuery
{
    Q_OBJECT
public:
    using StoreQuery::StoreQuery;
    void setGroupCondition(const QList<GroupCodeCondition> &conditions);
};

// The repair's progress, shown by the maintenance window.
class RepairProgress
{
public:
    virtual ~RepairProgress() = default;
    // Shows the window; `firstLine` is "description (TABLE)".
    virtual void begin(const QString &firstLine) = 0;
    // "%" + percent + " : " + step text, and the bar to `percent`.
    virtual void progress(int percent, const QString &stepText) = 0;
    virtual void end() = 0;
};
// The maintenance window the program installs; none (no display) by default.
void setRepairProgress(RepairProgress *progress);
RepairProgress *repairProgress();

// Repairs a table file: what can be read is copied into a fresh file with the
// full schema and indexes, the fresh file is verified (integrity check) and
// replaces the damaged one, which is kept beside it as "<file>.bak".
// `progress` gets percent and step text; `keptRows` the rows the repaired
// table holds.
bool repairTableFile(const store::TableDef &def, const QString &path,
                     const std::function<void(int, const QString &)> &progress, QString *error,
                     qint64 *keptRows = nullptr);
// The message after a repair that kept no row: the table is empty and the
// damaged copy lies at `backupPath`.
QString emptyAfterRepairMessage(const QString &tableLabel, const QString &backupPath);

// The catalogue store: one connection to which every table file of the data
// folder is attached as it is opened, and the dataset objects of the data module.
class CatalogueStore : public QObject
{
    Q_OBJECT
    // Declared first: the dataset objects below register in m_tables.
    store::SqliteDb m_db;
    QString m_folder;
    QString m_password;
    QList<StoreTable *> m_tables;
    QHash<QString, int> m_attached; // schema name -> open datasets

public:
    CatalogueStore();
    ~CatalogueStore() override;

    // Connects to the data folder (a path ending in a separator or not); the
    // database of the connection is "MYDATABASE".
    bool connect(const QString &dataFolder);
    bool isConnected() const { return m_db.isOpen(); }
    // Closes every dataset and the connection (after `disconnecting`).
    void disconnect();
    QString dataFolder() const { return m_folder; }
    QString tablePath(const store::TableDef &def) const;

    // The catalogue password is an installation setting. The tables are not
    // encrypted by this store; the password is only recorded.
    void setPassword(const QString &password) { m_password = password; }
    QString password() const { return m_password; }

    // Attaches the table's file (once; counted per open dataset).
    bool attach(const store::TableDef &def, StoreError *error);
    void release(const store::TableDef &def);
    bool isAttached(const store::TableDef &def) const;

    // Direct writer for tools and tests: inserts a row (fields by name,
    // case-insensitive; unknown fields are an error). The table file is
    // attached when needed. Returns the new row id, or -1 with `error`.
    qint64 insertRow(const QString &table, const QVariantMap &row, QString *error = nullptr);
    // Attaches every existing table file (a transaction cannot attach), then begins.
    bool beginTransaction();
    bool commit();
    void rollback();

    // Every dataset object (tables) of the store.
    QList<StoreTable *> tables() const { return m_tables; }
    StoreTable *table(const QString &objectName) const; // case-insensitive
    // Refreshes every open object of the table that is in browse state.
    void refreshTablesNamed(const QString &tableName);

    store::SqliteDb &db() { return m_db; }
    // Maps the connection's last error to an engine error of `table`.
    StoreError errorFromLast(const QString &table, bool writing);

Q_SIGNALS:
    // The connection is about to close (an update package replaces the table
    // files, another data folder is chosen): whoever holds statements or rows
    // read over it lets them go and reads afresh next time.
    void disconnecting();

public:
    // Dataset objects of the data module.
    StoreTable *const TBGRUP;
    StoreTable *const tbgruptemp;
    StoreTable *const TBGRUPTREE;
    StoreTable *const TBURUN;
    StoreTable *const TBURUNTEMP;
    StoreTable *const TBURUNHESAP;
    StoreTable *const TBURUNGRP;
    StoreTable *const tbgug;
    StoreTable *const TBGRUPURUN;
    StoreTable *const TBGRSM;
    StoreTable *const TBBORU;
    StoreTable *const TBHESAP;
    StoreTable *const TBPROF;
    StoreTable *const TBORVAK;
    StoreQuery *const QTEXT;
    GroupProductQuery *const QGRUPURUN;

private:
    friend class StoreTable;
    void registerTable(StoreTable *t) { m_tables.append(t); }
};

// The program's store.
CatalogueStore &catalogueStore();

// Opens a table object, offering to repair a damaged table file (through
// dialogs() and the maintenance window). A "No" shows the cancel message and
// asks the application to terminate.
bool openTableWithRepair(StoreTable &table, bool readOnly, bool exclusive);
// Connects to appState().dataFolder when needed and opens the catalogue's
// table objects in order; stops at the first failure.
bool openCatalogue();
// Closes every table object and the connection.
void closeCatalogue();

bool beginEdit(StoreTable &table);
bool hasUnsavedChanges(StoreTable &table);
bool tryPost(StoreTable &table);
void refreshTablesNamed(const QString &tableName);

// Set when a refused repair asked the program to end; the start-up reads it.
bool terminationRequested();
void clearTerminationRequest();

// The shared error handlers (also used by the in-memory tables). Each shows
// its message through dialogs(); returns true when the user chose to retry.
bool handleSaveError(const StoreError &error, const store::TableDef *def);
bool handleEditError(const StoreError &error, const QString &tableName);
void handleDeleteError(const StoreError &error);
