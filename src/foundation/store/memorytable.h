#pragma once

#include "foundation/store/schema.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

// An in-memory table: a plain list of records with defaults for new rows,
// rounding when a row is posted, a cursor and edit state like the stored
// tables, and a change notification after every post, delete or clear.
class MemoryTable : public QObject
{
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    // `fields` give type, capacity and the rounding applied on post
    // (`decimals`); `defaults` the values of a new row.
    MemoryTable(const QString &name, const QList<store::FieldDef> &fields,
                const QVariantMap &defaults, QObject *parent = nullptr);

    QString name() const { return objectName(); }
    const QList<store::FieldDef> &fields() const { return m_fields; }
    int fieldIndex(const QString &field) const;

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QVariant valueAt(int row, const QString &field) const;
    QVariantMap rowAt(int row) const;

    // Cursor.
    int recNo() const { return m_current; } // 0-based, -1 when empty
    bool setRecNo(int row);
    void first();
    void next();
    bool eof() const { return m_eof; }
    // Current row (the edit buffer while editing).
    QVariant value(const QString &field) const;

    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browse; }
    bool isModified() const { return m_modified; }
    bool edit();   // the current row; an empty table starts an insert
    bool insert(); // a new row before the current one
    bool append(); // a new row at the end
    bool setValue(const QString &field, const QVariant &value);
    bool post();
    void cancel();
    bool remove(); // the current row
    void clear();  // every row

    // Appends a whole row (defaults for missing fields, rounding applied).
    void appendRow(const QVariantMap &values);
    // Appends rows exactly as given (defaults for missing fields, no rounding)
    // with one change notification at the end: a file being read into the table.
    void appendRowsAsRead(const QList<QVariantMap> &rows);

Q_SIGNALS:
    void changed(); // after a post, a delete or a clear
    void currentChanged();
    void stateChanged();

private:
    QVariantList newRow() const;
    QVariant normalised(const store::FieldDef &f, const QVariant &v) const;

    QList<store::FieldDef> m_fields;
    QVariantMap m_defaults;
    QList<QVariantList> m_rows;
    int m_current = -1;
    bool m_eof = true;
    State m_state = State::Browse;
    QVariantList m_buffer;
    int m_insertAt = -1;
    bool m_modified = false;
};

// The four in-memory tables: line items of a calculation (`TBMEKANIK`,
// `TBELK`), proforma lines (`TBPRO`) and order lines (`TBSIPARIS`).
struct MemoryTables {
    MemoryTables();
    MemoryTable TBMEKANIK;
    MemoryTable TBELK;
    MemoryTable TBPRO;
    MemoryTable TBSIPARIS;
    // Empties all four (start-up and shutdown).
    void clearAll();
};

MemoryTables &memoryTables();

// Field layout shared by TBMEKANIK, TBELK and TBPRO, and its new-row defaults.
QList<store::FieldDef> lineItemFields();
QVariantMap lineItemDefaults();
QList<store::FieldDef> orderLineFields();
