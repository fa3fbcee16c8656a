/*
 * Keeps small tables of rows in memory, each with a cursor and a one-row edit buffer, and provides
 * the four shared tables with their field layouts. Every write path goes through normalised, so
 * each cell holds the typed value fromStored gives for its field. edit, insert and append put a
 * row into m_buffer, and setValue changes only that buffer. post rounds Double fields and writes
 * the buffer back, while cancel drops it; moving the cursor, inserting or appending while editing
 * posts the pending row first. memoryTables returns one function-local static instance, created on
 * its first call.
 */
#include "foundation/store/memorytable.h"

#include "foundation/numfmt.h"

namespace
{

store::FieldDef makeField(const QString &name, store::FieldType type, int length, int decimals)
{
    store::FieldDef f;
    f.name = name;
    f.type = type;
    f.length = length;
    f.decimals = decimals;
    return f;
}

} // namespace

// There are nine fields; Double fields round to 2 decimals, except AGIRLIK and HACIM at 3.
// normalised cuts TANIM to 250 characters.
QList<store::FieldDef> lineItemFields()
{
    using store::FieldType;
    return {
        makeField("TANIM", FieldType::Text, 250, -1), makeField("MIKTAR", FieldType::Double, 0, 2),
        makeField("BIRIM", FieldType::Text, 10, -1),  makeField("FIYAT", FieldType::Double, 0, 2),
        makeField("KDV", FieldType::Double, 0, 2),    makeField("INDIRIM", FieldType::Double, 0, 2),
        makeField("INDTUR", FieldType::Int16, 0, -1), makeField("AGIRLIK", FieldType::Double, 0, 3),
        makeField("HACIM", FieldType::Double, 0, 3)};
}

QVariantMap lineItemDefaults()
{
    // TANIM and FIYAT have no default, so a new row holds typed nulls for them.
    return {{"MIKTAR", 1.0},  {"BIRIM", QString("Adet")}, {"KDV", 18.0}, {"INDTUR", 0},
            {"INDIRIM", 0.0}, {"AGIRLIK", 0.0},           {"HACIM", 0.0}};
}

QList<store::FieldDef> orderLineFields()
{
    using store::FieldType;
    // MIKTAR has decimals -1, so post never rounds it. TBSIPARIS is given no defaults, so all its
    // new-row values are typed nulls.
    return {makeField("KOD", FieldType::Text, 20, -1), makeField("TANIM", FieldType::Text, 150, -1),
            makeField("MIKTAR", FieldType::Double, 0, -1),
            makeField("BIRIM", FieldType::Text, 10, -1),
            makeField("ACIKLAMA", FieldType::Memo, 0, -1)};
}

MemoryTables::MemoryTables()
    : TBMEKANIK("TBMEKANIK", lineItemFields(), lineItemDefaults()),
      TBELK("TBELK", lineItemFields(), lineItemDefaults()),
      TBPRO("TBPRO", lineItemFields(), lineItemDefaults()),
      TBSIPARIS("TBSIPARIS", orderLineFields(), {})
{
}

void MemoryTables::clearAll()
{
    TBMEKANIK.clear();
    TBELK.clear();
    TBPRO.clear();
    TBSIPARIS.clear();
}

MemoryTables &memoryTables()
{
    static MemoryTables tables;
    return tables;
}

MemoryTable::MemoryTable(const QString &name, const QList<store::FieldDef> &fields,
                         const QVariantMap &defaults, QObject *parent)
    : QObject(parent), m_fields(fields), m_defaults(defaults)
{
    setObjectName(name);
}

// A linear, case-insensitive search; the first match wins, and -1 means the field is absent.
int MemoryTable::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Null or invalid input becomes the typed null from fromStored. Text and Memo are cut to length,
// so 12 characters in BIRIM (10) keep the first 10; unlike toStored, an empty string stays empty.
// A Double is kept unrounded until post, and text that does not convert becomes a null double.
// Other types round-trip through toStored and fromStored, so "7" in INDTUR becomes int 7.
QVariant MemoryTable::normalised(const store::FieldDef &f, const QVariant &v) const
{
    if (v.isNull() || !v.isValid())
        return store::fromStored(f, QVariant());
    if (f.type == store::FieldType::Text || f.type == store::FieldType::Memo) {
        QString s = v.toString();
        if (f.length > 0 && s.size() > f.length)
            s.truncate(f.length);
        return s;
    }
    if (f.type == store::FieldType::Double) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : store::fromStored(f, QVariant());
    }
    return store::fromStored(f, store::toStored(f, v));
}

QVariantList MemoryTable::newRow() const
{
    QVariantList row;
    for (const store::FieldDef &f : m_fields)
        row << normalised(f, m_defaults.value(f.name));
    return row;
}

QVariant MemoryTable::valueAt(int row, const QString &field) const
{
    const int i = fieldIndex(field);
    // An out-of-range row or unknown field gives an invalid QVariant, not a typed null.
    if (i < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row][i];
}

QVariantMap MemoryTable::rowAt(int row) const
{
    QVariantMap out;
    if (row < 0 || row >= m_rows.size())
        return out;
    for (int i = 0; i < m_fields.size(); ++i)
        out.insert(m_fields[i].name, m_rows[row][i]);
    return out;
}

bool MemoryTable::setRecNo(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    // A pending edit is posted before the cursor moves; when post returns false the cursor stays
    // where it is.
    if (isEditing() && !post())
        return false;
    m_eof = false;
    // currentChanged fires only when the row index changes, but eof is cleared either way.
    if (row != m_current) {
        m_current = row;
        Q_EMIT currentChanged();
    }
    return true;
}

void MemoryTable::first()
{
    if (m_rows.isEmpty()) {
        m_eof = true;
        return;
    }
    setRecNo(0);
}

void MemoryTable::next()
{
    // Past the last row only eof is set, and the cursor stays put. On an empty table m_current is
    // -1, and 0 < 0 is false, so eof is set.
    if (m_current + 1 < m_rows.size())
        setRecNo(m_current + 1);
    else
        m_eof = true;
}

QVariant MemoryTable::value(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        return {};
    // While editing, the buffer is read, even during an insert where m_current is not the buffered
    // row.
    if (isEditing())
        return m_buffer.value(i);
    return valueAt(m_current, field);
}

bool MemoryTable::edit()
{
    if (isEditing())
        return true;
    // With no rows there is nothing to copy, so edit becomes an append.
    if (m_rows.isEmpty())
        return append();
    m_buffer = m_rows[m_current];
    m_state = State::Edit;
    m_modified = false;
    Q_EMIT stateChanged();
    return true;
}

bool MemoryTable::insert()
{
    if (isEditing() && !post())
        return false;
    m_buffer = newRow();
    // On an empty table (m_current -1) the new row goes to position 0.
    m_insertAt = m_current < 0 ? 0 : m_current;
    m_state = State::Insert;
    m_modified = false;
    Q_EMIT stateChanged();
    return true;
}

bool MemoryTable::append()
{
    if (isEditing() && !post())
        return false;
    m_buffer = newRow();
    m_insertAt = int(m_rows.size());
    m_state = State::Insert;
    m_modified = false;
    Q_EMIT stateChanged();
    return true;
}

bool MemoryTable::setValue(const QString &field, const QVariant &value)
{
    const int i = fieldIndex(field);
    if (i < 0 || !isEditing())
        return false;
    m_buffer[i] = normalised(m_fields[i], value);
    m_modified = true;
    return true;
}

bool MemoryTable::post()
{
    if (!isEditing())
        return true;
    for (int i = 0; i < m_fields.size(); ++i) {
        const store::FieldDef &f = m_fields[i];
        // Only Double fields with decimals of 0 or more are rounded, and nulls stay null. FIYAT
        // 12.345, for example, is stored as roundDecimals(12.345, 2).
        if (f.type == store::FieldType::Double && f.decimals >= 0 && !m_buffer[i].isNull())
            m_buffer[i] = num::roundDecimals(m_buffer[i].toDouble(), f.decimals);
    }
    if (m_state == State::Insert) {
        // qBound keeps the insert position inside the list, and the inserted row becomes current.
        const int at = qBound(0, m_insertAt, int(m_rows.size()));
        m_rows.insert(at, m_buffer);
        m_current = at;
    } else {
        m_rows[m_current] = m_buffer;
    }
    m_eof = false;
    m_buffer.clear();
    m_state = State::Browse;
    m_modified = false;
    Q_EMIT stateChanged();
    Q_EMIT currentChanged();
    Q_EMIT changed();
    return true;
}

void MemoryTable::cancel()
{
    if (!isEditing())
        return;
    m_buffer.clear();
    m_state = State::Browse;
    m_modified = false;
    Q_EMIT stateChanged();
}

bool MemoryTable::remove()
{
    // Removing an unposted insert only discards the buffer; no stored row is deleted.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    // An edit in progress is dropped, not posted, before the current row is removed.
    cancel();
    if (m_current < 0 || m_current >= m_rows.size())
        return false;
    m_rows.removeAt(m_current);
    // Removing the last row moves the cursor back one. Removing the only row leaves -1 and sets
    // eof.
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    Q_EMIT currentChanged();
    Q_EMIT changed();
    return true;
}

void MemoryTable::clear()
{
    cancel();
    m_rows.clear();
    m_current = -1;
    m_eof = true;
    Q_EMIT currentChanged();
    Q_EMIT changed();
}

// Goes through append, setValue and post, so unknown keys are ignored, Double fields are rounded
// and any pending edit is posted first.
void MemoryTable::appendRow(const QVariantMap &values)
{
    append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValue(it.key(), it.value());
    post();
}

void MemoryTable::appendRowsAsRead(const QList<QVariantMap> &rows)
{
    // A pending edit is cancelled, not posted. Rows then go straight into m_rows, skipping post,
    // so there is no rounding and no edit state. The cursor ends on the last added row, and an
    // empty list emits nothing.
    cancel();
    for (const QVariantMap &values : rows) {
        QVariantList row = newRow();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const int i = fieldIndex(it.key());
            if (i >= 0)
                row[i] = normalised(m_fields[i], it.value());
        }
        m_rows.append(row);
    }
    if (rows.isEmpty())
        return;
    m_current = int(m_rows.size()) - 1;
    m_eof = false;
    Q_EMIT currentChanged();
    Q_EMIT changed();
}
