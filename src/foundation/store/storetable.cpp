/*
 * Implements StoreTable, a cursor over one SQLite table described by a store table definition,
 * along with StoreQuery for ad-hoc SQL results and a builder for a group-product query. StoreTable
 * reads all matching rows into m_rows through selectSql and readRows, filtered by an optional
 * master link and key range and ordered by the active order fields plus rowid. Reading is lazy:
 * invalidate marks the table stale, and the next call to rows() reads it. Edits go through
 * m_buffer: edit() or insert() fill it, setValue() changes it, post() writes it and cancel() drops
 * it. UPDATE and DELETE only touch a row whose every column still equals what was read, and
 * changes are announced through dataChanged, currentChanged and stateChanged, which detail tables
 * follow via setMasterLink.
 */
#include "foundation/store/store.h"

#include "foundation/text.h"
#include "platform/dialogs.h"

#include <sqlite3.h>

namespace
{

// Wraps a name in double quotes so SQLite reads it as an identifier; the text is not escaped, and
// every call in this file passes a schema, table or field name taken from a table definition.
QString q(const QString &identifier)
{
    return '"' + identifier + '"';
}

// Null equals only null. If either side is a string, both compare as text, and PartialKey turns
// this into a prefix test, so "ANKARA" matches "ANK". String is tested before date, double and
// bool, and anything else compares as a 64-bit integer.
bool sameValue(const QVariant &a, const QVariant &b, int options)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        const QString sa = a.toString();
        const QString sb = b.toString();
        const Qt::CaseSensitivity cs =
            (options & StoreTable::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (options & StoreTable::PartialKey)
            return sa.startsWith(sb, cs);
        return sa.compare(sb, cs) == 0;
    }
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    return a.toLongLong() == b.toLongLong();
}

} // namespace

StoreTable::StoreTable(CatalogueStore *store, const QString &objectName, const QString &tableName)
    : QObject(store), m_store(store), m_def(store::tableDef(tableName))
{
    // Every table name passed here must have a definition; later code dereferences m_def without
    // checks.
    Q_ASSERT(m_def);
    setObjectName(objectName);
    // Rows start in primary-key order until setOrderFields or setIndexName changes it.
    m_order = m_def->primaryOrder;
    store->registerTable(this);
}

StoreTable::~StoreTable()
{
    // The table is closed and unregistered only while m_store is still set.
    if (m_store) {
        close();
        m_store->m_tables.removeOne(this);
    }
}

void StoreTable::setOrderFields(const QStringList &fields)
{
    m_order = fields;
    // The order is now free-form, so it no longer belongs to any named index.
    m_indexName.clear();
    // Reloading with the current rowid keeps the cursor on the same record in the new order; a
    // stale table picks up the new order on its next lazy read instead.
    if (isOpen() && !isEditing() && !m_stale)
        load(rowIdAt(m_current));
}

bool StoreTable::setIndexName(const QString &indexName)
{
    // An empty name returns to the primary order.
    if (indexName.isEmpty()) {
        setOrderFields(m_def->primaryOrder);
        return true;
    }
    // Index names match case-insensitively; an unknown name returns false and leaves the order
    // unchanged.
    for (const store::IndexDef &ix : m_def->indexes)
        if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0) {
            m_order = ix.fields;
            m_indexName = ix.name;
            if (isOpen() && !isEditing() && !m_stale)
                load(rowIdAt(m_current));
            return true;
        }
    return false;
}

void StoreTable::setMasterLink(StoreTable *master, const QString &detailField,
                               const QString &masterField)
{
    // Every connection from the previous master to this table is dropped, not just the three made
    // below.
    if (m_master)
        QObject::disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_detailField = detailField;
    m_masterField = masterField;
    // A null master removes the link; this table is not reloaded here, and its next read simply
    // has no master filter.
    if (master) {
        connect(master, &StoreTable::currentChanged, this, &StoreTable::masterMoved);
        connect(master, &StoreTable::dataChanged, this, &StoreTable::masterMoved);
        connect(master, &StoreTable::stateChanged, this, &StoreTable::masterMoved);
    }
}

void StoreTable::setRange(const QVariantList &keyValues)
{
    // Each kept value is matched with IS against the order field at the same position, so null
    // matches null. For example, with order {A, B, C} and range {1, 2}, the filter is A IS 1 AND B
    // IS 2.
    m_range = keyValues.mid(0, m_order.size());
    if (isOpen() && !isEditing())
        invalidate();
}

void StoreTable::cancelRange()
{
    setRange({});
}

QString StoreTable::selectSql(QVariantList *binds) const
{
    // Column 0 is always rowid, so field i of a row is result column i + 1 in readRows.
    QStringList cols{"rowid"};
    for (const store::FieldDef &f : m_def->fields)
        cols << q(f.name);
    QStringList where;
    if (m_master) {
        // A master that is closed, empty or inserting a not-yet-saved row yields a null link.
        const QVariant link =
            m_master->isOpen() && !m_master->isEmpty() && m_master->state() != State::Insert
                ? m_master->value(m_masterField)
                : QVariant();
        // A null link adds the constant filter 0, so the detail shows no rows rather than every
        // row.
        if (link.isNull()) {
            where << "0";
        } else {
            where << q(m_def->field(m_detailField)->name) + " = ?";
            *binds << store::toStored(*m_def->field(m_detailField), link);
        }
    }
    // m_range was cut to the order length when it was set, so m_order[i] pairs with m_range[i].
    for (int i = 0; i < m_range.size(); ++i) {
        const store::FieldDef *f = m_def->field(m_order[i]);
        const QVariant v = store::toStored(*f, m_range[i]);
        where << q(f->name) + " IS ?";
        *binds << v;
    }
    QStringList order;
    // Order fields with no definition are skipped rather than failing the query.
    for (const QString &o : m_order)
        if (const store::FieldDef *f = m_def->field(o))
            order << q(f->name);
    // rowid breaks ties so rows with equal keys keep a stable order between reads.
    order << "rowid";
    QString sql = QString("SELECT %1 FROM %2.%3")
                      .arg(cols.join(", "), q(m_def->schemaName()), q(m_def->name));
    if (!where.isEmpty())
        sql += " WHERE " + where.join(" AND ");
    sql += " ORDER BY " + order.join(", ");
    return sql;
}

const QList<StoreTable::Row> &StoreTable::rows() const
{
    // A lazy read puts the cursor on the first row. If it fails, m_rows stays empty from
    // invalidate and m_lastError holds the cause.
    if (m_stale)
        const_cast<StoreTable *>(this)->readRows(-1);
    return m_rows;
}

void StoreTable::invalidate()
{
    // Signals go out before any re-read, so a listener that calls rows() triggers the read itself.
    m_stale = true;
    m_rows.clear();
    m_current = -1;
    m_bof = m_eof = true;
    Q_EMIT dataChanged();
    Q_EMIT currentChanged();
}

bool StoreTable::load(qint64 keepRowId)
{
    // Unlike a lazy read through rows(), this reads at once and emits both change signals, but
    // only on success.
    if (!readRows(keepRowId))
        return false;
    Q_EMIT dataChanged();
    Q_EMIT currentChanged();
    return true;
}

bool StoreTable::readRows(qint64 keepRowId)
{
    // Cleared before reading, so a failed read is not retried on every call to rows().
    m_stale = false;
    QVariantList binds;
    const QString sql = selectSql(&binds);
    QList<Row> rows;
    {
        store::Statement st(m_store->db(), sql);
        st.bindAll(binds);
        while (st.next()) {
            Row r;
            r.rowId = st.value(0).toLongLong();
            for (int i = 0; i < m_def->fields.size(); ++i)
                r.values << st.value(i + 1);
            rows.append(r);
        }
        if (st.failed()) {
            m_lastError = m_store->errorFromLast(m_def->name, false);
            return false;
        }
    }
    const int oldIndex = m_current;
    m_rows = std::move(rows);
    // keepRowId > 0 looks for that row and falls back to the old index if it is gone; < 0 goes to
    // the first row; 0 keeps the old index clamped. For example, an old index of 5 with 3 new rows
    // and keepRowId 0 gives current 2.
    int current = m_rows.isEmpty() ? -1 : qBound(0, oldIndex, int(m_rows.size()) - 1);
    if (keepRowId > 0) {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rowId == keepRowId) {
                current = i;
                break;
            }
    } else if (keepRowId < 0) {
        current = m_rows.isEmpty() ? -1 : 0;
    }
    m_current = current;
    // bof and eof are both true for an empty result and both false otherwise.
    m_bof = m_eof = m_rows.isEmpty();
    return true;
}

void StoreTable::masterMoved()
{
    if (!isOpen())
        return;
    // An unsaved edit is discarded, not posted, when the master moves.
    if (isEditing())
        cancel();
    invalidate();
}

bool StoreTable::open()
{
    if (isOpen())
        return true;
    m_lastError = StoreError();
    // The definition's schema must be attached before any statement can name it.
    if (!m_store->attach(*m_def, &m_lastError))
        return false;
    // Rows are read on first access, not here.
    invalidate();
    m_state = State::Browse;
    Q_EMIT stateChanged();
    return true;
}

void StoreTable::close()
{
    if (!isOpen())
        return;
    m_state = State::Inactive;
    // Cleared so rows() does not try to read a table that has been released.
    m_stale = false;
    m_rows.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_modified = false;
    m_store->release(*m_def);
    Q_EMIT stateChanged();
    Q_EMIT dataChanged();
    Q_EMIT currentChanged();
}

bool StoreTable::refresh()
{
    if (!isOpen())
        return false;
    // A stale table will be read with fresh data on its next access anyway.
    if (m_stale)
        return true; // read when asked for
    // Keeps the cursor on the current rowid; with no current row, 0 keeps the old index clamped.
    return load(m_current >= 0 ? m_rows[m_current].rowId : 0);
}

void StoreTable::setCurrent(int row)
{
    // Moving is ignored while a row is in edit or insert.
    if (isEditing())
        return;
    if (rows().isEmpty()) {
        m_current = -1;
        m_bof = m_eof = true;
        return;
    }
    // Out-of-range requests clamp, so row 10 in a 4-row table becomes 3.
    const int r = qBound(0, row, int(m_rows.size()) - 1);
    // bof and eof are cleared here; first, last, next and prior set them again after moving.
    m_bof = m_eof = false;
    if (r != m_current) {
        m_current = r;
        Q_EMIT currentChanged();
    }
}

bool StoreTable::setRecNo(int row)
{
    // Unlike setCurrent, an out-of-range row is rejected instead of clamped.
    if (row < 0 || row >= rows().size() || isEditing())
        return false;
    setCurrent(row);
    return true;
}

void StoreTable::first()
{
    setCurrent(0);
    m_bof = true;
}

void StoreTable::last()
{
    // Forces a pending lazy read so m_rows.size() is current before the last index is computed.
    rows();
    setCurrent(int(m_rows.size()) - 1);
    m_eof = true;
}

void StoreTable::next()
{
    // A pending edit is posted first, and the cursor stays put if that post fails.
    if (isEditing() && !post())
        return;
    if (m_current + 1 < rows().size()) {
        setCurrent(m_current + 1);
        m_bof = false;
    } else {
        // At the last row the cursor does not move; only eof is raised.
        m_eof = true;
    }
}

void StoreTable::prior()
{
    if (isEditing() && !post())
        return;
    // Forces a pending lazy read because m_current is tested directly below.
    rows();
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool StoreTable::locate(const QStringList &fields, const QVariantList &values, int options)
{
    if (fields.size() != values.size() || isEditing())
        return false;
    QList<int> idx;
    for (const QString &f : fields) {
        // Unknown field names make locate fail without moving the cursor.
        const int i = m_def->fieldIndex(f);
        if (i < 0)
            return false;
        idx << i;
    }
    rows();
    for (int r = 0; r < m_rows.size(); ++r) {
        bool match = true;
        for (int k = 0; k < idx.size() && match; ++k) {
            // Stored values are converted to the field's type before comparing with the caller's
            // values.
            const QVariant v = store::fromStored(m_def->fields[idx[k]], m_rows[r].values[idx[k]]);
            // Partial matching applies to the last field only.
            const int opt = k + 1 == idx.size() ? options : (options & CaseInsensitive);
            match = sameValue(v, values[k], opt);
        }
        // The scan is linear and the first matching row in the current order wins.
        if (match) {
            setCurrent(r);
            return true;
        }
    }
    return false;
}

bool StoreTable::locate(const QString &field, const QVariant &value, int options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

bool StoreTable::findKey(const QVariantList &keyValues)
{
    // Pairs the leading order fields with the key values; values beyond the number of order fields
    // are dropped.
    return locate(m_order.mid(0, keyValues.size()), keyValues.mid(0, m_order.size()));
}

QVariant StoreTable::value(const QString &field) const
{
    const int i = m_def->fieldIndex(field);
    if (i < 0)
        return {};
    // During edit or insert the buffer is read, so unsaved changes are visible.
    if (isEditing())
        return m_buffer.values.value(i);
    rows();
    if (m_current < 0 || m_current >= m_rows.size())
        return store::fromStored(m_def->fields[i], QVariant());
    return store::fromStored(m_def->fields[i], m_rows[m_current].values[i]);
}

QVariantMap StoreTable::currentRow() const
{
    QVariantMap out;
    // Keys are the definition's field names, and values come through value(), so a pending edit is
    // included.
    for (const store::FieldDef &f : m_def->fields)
        out.insert(f.name, value(f.name));
    return out;
}

QVariant StoreTable::valueAt(int row, const QString &field) const
{
    const int i = m_def->fieldIndex(field);
    if (i < 0 || row < 0 || row >= rows().size())
        return {};
    return store::fromStored(m_def->fields[i], m_rows[row].values[i]);
}

qint64 StoreTable::rowIdAt(int row) const
{
    // 0 means no row; load and readRows treat it as no row to keep.
    return row >= 0 && row < rows().size() ? m_rows[row].rowId : 0;
}

bool StoreTable::edit()
{
    if (!isOpen() || m_readOnly)
        return false;
    if (isEditing())
        return true;
    // Editing an empty table starts an insert instead.
    if (rows().isEmpty())
        return insert();
    // Re-read the row: another program may have changed or deleted it.
    const Row &row = m_rows[m_current];
    // Each pass re-reads the row by rowid and compares every column with the cached copy. Only an
    // identical row breaks out. A handler that returns true retries the read; otherwise edit fails
    // with m_lastError set.
    for (;;) {
        QString sql = QString("SELECT * FROM %1.%2 WHERE rowid = ?")
                          .arg(q(m_def->schemaName()), q(m_def->name));
        QStringList cols;
        for (const store::FieldDef &f : m_def->fields)
            cols << q(f.name);
        sql.replace("*", cols.join(", "));
        store::Statement st(m_store->db(), sql);
        st.bind(1, row.rowId);
        StoreError err;
        if (st.next()) {
            bool same = true;
            for (int i = 0; i < m_def->fields.size() && same; ++i) {
                const QVariant a = st.value(i);
                const QVariant &b = row.values[i];
                // Nulls equal only nulls; non-null columns compare by QVariant equality.
                same = a.isNull() == b.isNull() && (a.isNull() || a == b);
            }
            if (same)
                break;
            err.code = StoreCode::RowChanged;
        } else if (st.failed()) {
            err = m_store->errorFromLast(m_def->name, false);
            // A locked table during the re-read is reported as a locked row.
            if (err.code == StoreCode::TableLocked)
                err.code = StoreCode::RowLocked;
        } else {
            err.code = StoreCode::RowChanged;
        }
        if (err.code == StoreCode::RowChanged)
            err.message = "Kayıt başka bir kullanıcı tarafından değiştirilmiş veya silinmiş.";
        err.table = m_def->name;
        m_lastError = err;
        if (!(m_handlers & EditHandler))
            return false;
        if (!handleEditError(err, m_def->name))
            return false;
    }
    // m_original keeps the stored form for the WHERE clause in writePost, while the buffer holds
    // values converted to field types.
    m_original = row;
    m_buffer.rowId = row.rowId;
    m_buffer.values.clear();
    for (int i = 0; i < m_def->fields.size(); ++i)
        m_buffer.values << store::fromStored(m_def->fields[i], row.values[i]);
    m_modified = false;
    m_state = State::Edit;
    Q_EMIT stateChanged();
    return true;
}

bool StoreTable::insert()
{
    if (!isOpen() || m_readOnly)
        return false;
    // Returns false without setting m_lastError.
    if (!m_insertAllowed)
        return false; // cancelled silently
    // A pending edit must be saved before a new row starts.
    if (isEditing() && !post())
        return false;
    m_original = Row();
    m_buffer = Row();
    for (const store::FieldDef &f : m_def->fields)
        m_buffer.values << store::fromStored(f, QVariant());
    // The master's link value is passed through the detail field's stored form so the buffer holds
    // it in that field's type.
    if (m_master && m_master->isOpen() && !m_master->isEmpty()) {
        const int i = m_def->fieldIndex(m_detailField);
        m_buffer.values[i] = store::fromStored(
            m_def->fields[i], store::toStored(m_def->fields[i], m_master->value(m_masterField)));
    }
    m_modified = false;
    m_state = State::Insert;
    Q_EMIT stateChanged();
    return true;
}

bool StoreTable::setValue(const QString &field, const QVariant &value)
{
    const int i = m_def->fieldIndex(field);
    if (i < 0 || !isEditing())
        return false;
    // Read-only fields match case-insensitively and make setValue fail.
    for (const QString &ro : m_readOnlyFields)
        if (ro.compare(field, Qt::CaseInsensitive) == 0)
            return false;
    const store::FieldDef &f = m_def->fields[i];
    QVariant v = value;
    if ((f.type == store::FieldType::Text || f.type == store::FieldType::Memo) && !v.isNull()) {
        QString s = v.toString();
        // Text longer than the field length is cut, so a length of 5 turns "ISTANBUL" into
        // "ISTAN". A length of 0 means no limit.
        if (f.length > 0 && s.size() > f.length)
            s.truncate(f.length);
        v = s;
    } else {
        // Other types go through the stored form and back, so the buffer holds what a save would
        // write.
        v = store::fromStored(f, store::toStored(f, value));
        // Rounding happens when the row is saved, not while it is typed.
        if (f.type == store::FieldType::Double && !value.isNull()) {
            bool ok = false;
            const double d = value.toDouble(&ok);
            if (ok)
                v = d;
        }
    }
    m_buffer.values[i] = v;
    // Set even when the new value equals the old one.
    m_modified = true;
    return true;
}

bool StoreTable::setUserText(const QString &field, const QString &text)
{
    const store::FieldDef *f = m_def->field(field);
    if (!f)
        return false;
    // When the field's upperUserText flag is set, text passes through toTurkishUpper before it is
    // stored.
    return setValue(field, f->upperUserText ? toTurkishUpper(text) : text);
}

bool StoreTable::writePost(StoreError *error)
{
    store::SqliteDb &db = m_store->db();
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_def->fields.size(); ++i) {
        const store::FieldDef &f = m_def->fields[i];
        const QVariant v = store::toStored(f, m_buffer.values[i]);
        // AutoInc fields are never rewritten on edit, and on insert they are left out when null so
        // the engine assigns the number.
        if (f.type == store::FieldType::AutoInc && (m_state == State::Edit || v.isNull()))
            continue;
        names << q(f.name);
        values << v;
    }
    const QString target = q(m_def->schemaName()) + '.' + q(m_def->name);
    qint64 rowId = m_buffer.rowId;
    if (m_state == State::Insert) {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << "?";
        // An insert with no columns uses DEFAULT VALUES, because an empty column list is not valid
        // SQL.
        const QString sql = names.isEmpty() ? QString("INSERT INTO %1 DEFAULT VALUES").arg(target)
                                            : QString("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(target, names.join(", "), marks.join(", "));
        store::Statement st(db, sql);
        st.bindAll(values);
        if (!st.run()) {
            *error = m_store->errorFromLast(m_def->name, true);
            return false;
        }
        // The new row's rowid is kept so the reload below can place the cursor on it.
        rowId = sqlite3_last_insert_rowid(db.handle());
    } else {
        // The row is written only when it is still as it was read.
        QStringList sets;
        for (const QString &n : names)
            sets << n + " = ?";
        // Every column is matched with IS against its stored value as read, so a column that was
        // null still matches null.
        QStringList same{"rowid = ?"};
        QVariantList binds = values;
        binds << m_original.rowId;
        for (int i = 0; i < m_def->fields.size(); ++i) {
            same << q(m_def->fields[i].name) + " IS ?";
            binds << m_original.values[i];
        }
        store::Statement st(
            db,
            QString("UPDATE %1 SET %2 WHERE %3").arg(target, sets.join(", "), same.join(" AND ")));
        st.bindAll(binds);
        if (!st.run()) {
            *error = m_store->errorFromLast(m_def->name, true);
            return false;
        }
        // A successful statement that touched no row means the row no longer matches what was
        // read.
        if (sqlite3_changes(db.handle()) == 0) {
            error->code = StoreCode::RowChanged;
            error->table = m_def->name;
            error->message = "Kayıt başka bir kullanıcı tarafından değiştirilmiş veya silinmiş.";
            return false;
        }
    }
    m_state = State::Browse;
    m_modified = false;
    // Reloads onto the written row; load emits dataChanged and currentChanged before stateChanged
    // goes out.
    load(rowId);
    Q_EMIT stateChanged();
    return true;
}

bool StoreTable::post()
{
    if (!isEditing())
        return true;
    // Loops while handleSaveError returns true; without SaveHandler the message is shown and post
    // fails once.
    for (;;) {
        StoreError err;
        if (writePost(&err)) {
            m_lastError = StoreError();
            return true;
        }
        m_lastError = err;
        if (!(m_handlers & SaveHandler)) {
            dialogs().showInfo(err.message);
            return false;
        }
        if (!handleSaveError(err, m_def))
            return false;
    }
}

void StoreTable::cancel()
{
    if (!isEditing())
        return;
    m_state = State::Browse;
    m_modified = false;
    m_buffer = Row();
    Q_EMIT stateChanged();
    // currentChanged makes views show the stored row again instead of the discarded buffer.
    Q_EMIT currentChanged();
}

bool StoreTable::writeDelete(StoreError *error)
{
    // Needs a current row; remove checks that the table is not empty first.
    const Row &row = m_rows[m_current];
    QStringList same{"rowid = ?"};
    QVariantList binds{row.rowId};
    for (int i = 0; i < m_def->fields.size(); ++i) {
        same << q(m_def->fields[i].name) + " IS ?";
        // The values are the stored ones as read, so the row is deleted only if nothing in it has
        // changed.
        binds << row.values[i];
    }
    store::Statement st(m_store->db(),
                        QString("DELETE FROM %1.%2 WHERE %3")
                            .arg(q(m_def->schemaName()), q(m_def->name), same.join(" AND ")));
    st.bindAll(binds);
    if (!st.run()) {
        *error = m_store->errorFromLast(m_def->name, true);
        return false;
    }
    if (sqlite3_changes(m_store->db().handle()) == 0) {
        error->code = StoreCode::RowChanged;
        error->table = m_def->name;
        error->message = "Kayıt başka bir kullanıcı tarafından değiştirilmiş veya silinmiş.";
        return false;
    }
    return true;
}

bool StoreTable::remove()
{
    if (!isOpen() || m_readOnly)
        return false;
    // An unsaved new row is simply dropped, and that counts as success.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_state == State::Edit)
        cancel();
    if (rows().isEmpty())
        return false;
    StoreError err;
    if (!writeDelete(&err)) {
        m_lastError = err;
        if (m_handlers & DeleteHandler)
            handleDeleteError(err);
        else
            dialogs().showInfo(err.message);
        // After a conflict the table is reloaded so the user sees the row as it now is.
        if (err.code == StoreCode::RowChanged)
            refresh();
        return false;
    }
    const int at = m_current;
    m_rows.removeAt(at);
    // The cursor stays at the same index, or moves to the new last row; deleting index 4 of 5 rows
    // leaves current at 3.
    m_current = at >= m_rows.size() ? int(m_rows.size()) - 1 : at;
    load(rowIdAt(m_current));
    return true;
}

bool StoreTable::emptyTable()
{
    if (!isOpen() || m_readOnly)
        return false;
    // Any pending edit is dropped before the rows go, and the delete has no per-row match check.
    cancel();
    store::Statement st(m_store->db(),
                        QString("DELETE FROM %1.%2").arg(q(m_def->schemaName()), q(m_def->name)));
    if (!st.run()) {
        m_lastError = m_store->errorFromLast(m_def->name, true);
        return false;
    }
    // -1 puts the cursor on the first row, or none if the table is empty.
    load(-1);
    return true;
}

bool StoreTable::raiseAutoIncrement(qint64 atLeast)
{
    if (!isOpen() || m_readOnly || m_def->autoIncField().isEmpty())
        return false;
    // The engine keeps the last number given out per table; it hands out one
    // more than the larger of that and the largest number in the table.
    const QString sequence = q(m_def->schemaName()) + ".sqlite_sequence";
    store::Statement update(m_store->db(),
                            QString("UPDATE %1 SET seq = ? WHERE name = ? AND seq < ?").arg(sequence));
    update.bindAll({atLeast, m_def->name, atLeast});
    if (!update.run()) {
        m_lastError = m_store->errorFromLast(m_def->name, true);
        return false;
    }
    store::Statement known(m_store->db(),
                           QString("SELECT 1 FROM %1 WHERE name = ?").arg(sequence));
    known.bindAll({m_def->name});
    // A sequence entry already exists, so the update above has done the work.
    if (known.next())
        return true;
    if (known.failed()) {
        m_lastError = m_store->errorFromLast(m_def->name, true);
        return false;
    }
    // With no entry yet, one is created holding atLeast.
    store::Statement insert(m_store->db(),
                            QString("INSERT INTO %1 (name, seq) VALUES (?, ?)").arg(sequence));
    insert.bindAll({m_def->name, atLeast});
    if (!insert.run()) {
        m_lastError = m_store->errorFromLast(m_def->name, true);
        return false;
    }
    return true;
}

// --- queries ---------------------------------------------------------------

StoreQuery::StoreQuery(CatalogueStore *store, const QString &objectName)
    : QObject(store), m_store(store)
{
    // objectName() names this query in errors reported by open().
    setObjectName(objectName);
}

void StoreQuery::setSql(const QStringList &lines, const QVariantList &binds)
{
    // Closes first so old results never sit alongside the new SQL; the statement runs only on
    // open().
    close();
    // The lines are joined with newlines when the query is opened.
    m_lines = lines;
    m_binds = binds;
}

bool StoreQuery::open()
{
    // Each open re-runs the statement and reads all rows into memory.
    close();
    m_lastError = StoreError();
    store::Statement st(m_store->db(), m_lines.join("\n"));
    st.bindAll(m_binds);
    // Column names are taken before stepping and serve as the lookup keys for valueAt by name.
    for (int i = 0; i < st.columnCount(); ++i)
        m_fields << st.columnName(i);
    while (st.next()) {
        QVariantList row;
        for (int i = 0; i < m_fields.size(); ++i)
            row << st.value(i);
        m_rows.append(row);
    }
    // On failure rows and names are cleared and m_open stays false.
    if (st.failed()) {
        m_lastError = m_store->errorFromLast(objectName(), false);
        m_rows.clear();
        m_fields.clear();
        return false;
    }
    m_open = true;
    m_current = m_rows.isEmpty() ? -1 : 0;
    // Emitted once, after every row has been read.
    Q_EMIT progress(100);
    return true;
}

void StoreQuery::close()
{
    m_open = false;
    m_rows.clear();
    m_fields.clear();
    m_current = -1;
}

QVariant StoreQuery::valueAt(int row, const QString &field) const
{
    // Names match case-insensitively, and the first matching column wins when names repeat.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return valueAt(row, i);
    return {};
}

QVariant StoreQuery::valueAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows[row][column];
}

void StoreQuery::next()
{
    // The cursor can move one past the last row, to m_rows.size(), which marks the end; -1 never
    // moves.
    if (m_current >= 0 && m_current < m_rows.size())
        ++m_current;
}

GroupCodeCondition GroupCodeCondition::fromEntry(const QString &entry)
{
    GroupCodeCondition c;
    c.code = entry;
    // An entry containing % or _ is treated as a LIKE pattern, and any other entry as an exact
    // code.
    c.kind = entry.contains('%') || entry.contains('_') ? Like : Equals;
    return c;
}

void GroupProductQuery::setGroupCondition(const QList<GroupCodeCondition> &conditions)
{
    QStringList parts;
    QVariantList binds;
    for (const GroupCodeCondition &c : conditions) {
        // Clauses are joined with or, and each code is bound in the same order as its placeholder.
        parts << (c.kind == GroupCodeCondition::Like ? "(kod like ?)" : "(kod=?)");
        binds << c.code;
    }
    // With no conditions every group with a non-empty code matches.
    const QString line = parts.isEmpty() ? QString("(kod<>'')") : parts.join(" or ");
    // Lists each distinct URUN and GRUP pair in urungrp whose grup is the ID of a matching group
    // in gruplar.
    setSql({"select distinct URUN, GRUP from urungrp", "where grup in ",
            "(select ID from gruplar where ", line, ")"},
           binds);
}
