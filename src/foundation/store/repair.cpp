/*
 * Rebuilds a damaged table file. readDamaged pulls every readable row along with its row id.
 * repairTableFile then writes those rows into a fresh file built from the table definition, checks
 * it, and swaps it in, keeping the damaged file beside it as .bak. Nothing is read until the
 * folder lock has been taken. Progress runs up to 80 while reading, then reports 80 for writing,
 * 90 for the check and 100 at the end.
 */
#include "foundation/store/store.h"

#include "platform/folderlock.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace
{

// Wraps an identifier in double quotes for use in SQL text.
QString q(const QString &identifier)
{
    return '"' + identifier + '"';
}

// Reads what can be read of the damaged table, row by row in row id order; a
// read error skips ahead (1, 2, 4, ... rows) and goes on.
struct Salvage {
    QStringList columns; // stored column names, upper-cased
    // Each entry holds a row id and the values in the order of columns.
    QList<QPair<qint64, QVariantList>> rows;
};

Salvage readDamaged(const store::TableDef &def, const QString &path,
                    const std::function<void(int, const QString &)> &progress)
{
    Salvage out;
    store::SqliteDb db;
    // Read-write so that a left-over journal is rolled back first.
    if (!db.open(path, store::SqliteDb::ReadWrite) && !db.open(path, store::SqliteDb::ReadOnly))
        return out;
    {
        store::Statement st(db, QString("PRAGMA table_info(%1)").arg(q(def.name)));
        while (st.next())
            out.columns << st.value(1).toString().toUpper();
    }
    // No columns means the table could not be described, so nothing is salvaged.
    if (out.columns.isEmpty())
        return out;
    qint64 maxId = 0;
    {
        store::Statement st(db, QString("SELECT max(rowid) FROM %1").arg(q(def.name)));
        if (st.next())
            maxId = st.value(0).toLongLong();
    }
    QStringList cols;
    for (const QString &c : out.columns)
        cols << q(c);
    const QString sql = QString("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid")
                            .arg(cols.join(", "), q(def.name));
    // last starts below every possible row id, so the first pass reads from the very first row.
    qint64 last = std::numeric_limits<qint64>::min();
    qint64 skip = 1;
    int failures = 0;
    int reported = -1;
    // At most 64 failed passes are made. Each pass prepares the query again and resumes above the
    // last row read or skipped.
    while (failures < 64) {
        store::Statement st(db, sql);
        if (!st.isValid())
            break;
        st.bind(1, last);
        while (st.next()) {
            QVariantList values;
            for (int i = 0; i < out.columns.size(); ++i)
                values << st.value(i + 1);
            last = st.value(0).toLongLong();
            out.rows.append({last, values});
            skip = 1;
            // Reading fills 0 to 80 percent by row id; last 500 of maxId 1000 gives 40. A report
            // is made only when the 20-point band changes. reported starts at -1, whose band under
            // integer division is 0, so the first report comes at 20.
            const int percent =
                maxId > 0 ? int(qBound(qint64(0), last * 80 / maxId, qint64(80))) : 0;
            if (percent / 20 != reported / 20) {
                reported = percent;
                progress(percent, "Kayıtlar okunuyor");
            }
        }
        // A pass that ended without an error has read everything.
        if (!st.failed())
            break;
        ++failures;
        // A failure before any row was read starts the skipping from row id 0.
        if (last == std::numeric_limits<qint64>::min())
            last = 0;
        // Skips grow 1, 2, 4 and so on past the last good row, and any good row resets them to 1.
        // After row 10, failing passes resume above 11, then 13, then 17.
        last += skip;
        skip *= 2;
    }
    return out;
}

} // namespace

bool repairTableFile(const store::TableDef &def, const QString &path,
                     const std::function<void(int, const QString &)> &progress, QString *error,
                     qint64 *keptRows)
{
    // Stays zero unless the swap succeeds, so a failed repair reports no kept rows.
    if (keptRows)
        *keptRows = 0;
    qint64 kept = 0;
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // The table is replaced: not while another process updates the folder.
    FolderLock lock(QFileInfo(path).absolutePath());
    if (!lock.tryLock())
        return fail("Veri klasörü şu anda başka bir ORVAK tarafından güncelleniyor.");
    progress(0, "Tablo okunuyor");
    const Salvage salvage = readDamaged(def, path, progress);

    // The new file is built beside the original; any file of that name and its journal are removed
    // first.
    const QString fresh = path + ".yeni";
    QFile::remove(fresh);
    QFile::remove(fresh + "-journal");
    QString e;
    if (!store::createTableFile(def, fresh, &e))
        return fail(e);
    {
        store::SqliteDb db;
        if (!db.open(fresh, store::SqliteDb::ReadWrite))
            return fail(db.lastErrorText());
        progress(80, "Kayıtlar yazılıyor");
        QStringList names{"rowid"};
        QStringList marks{"?"};
        QList<int> from;
        for (const store::FieldDef &f : def.fields) {
            names << q(f.name);
            marks << "?";
            // Gives each defined field's position in the salvaged columns, matched in upper case.
            // A field the damaged table lacks gets -1 and is bound as null.
            from << salvage.columns.indexOf(f.name.toUpper());
        }
        // All inserts run in one transaction.
        db.exec("BEGIN");
        // A row the schema refuses (an empty required field, a repeated key) is left out.
        store::Statement st(db, QString("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                    .arg(q(def.name), names.join(", "), marks.join(", ")));
        for (const auto &row : salvage.rows) {
            // One prepared insert is reset and rebound for each row. The salvaged row id is bound
            // as well, so ids survive the repair.
            st.reset();
            st.bind(1, row.first);
            for (int i = 0; i < def.fields.size(); ++i) {
                const QVariant raw = from[i] < 0 ? QVariant() : row.second[from[i]];
                // fromStored then toStored brings the raw value into the field's stored form. Text
                // is cut to length, empty text becomes null and doubles are rounded by decimals.
                st.bind(i + 2,
                        store::toStored(def.fields[i], store::fromStored(def.fields[i], raw)));
            }
            st.next();
        }
        if (!db.exec("COMMIT"))
            return fail(db.lastErrorText());
        // What the fresh file holds, not what was read: the schema may refuse rows.
        {
            store::Statement count(db, QString("SELECT count(*) FROM %1").arg(q(def.name)));
            if (count.next())
                kept = count.value(0).toLongLong();
        }

        progress(90, "Tablo doğrulanıyor");
        store::Statement check(db, "PRAGMA integrity_check");
        // The first result row of integrity_check must be exactly "ok".
        const bool ok = check.next() && check.value(0).toString() == "ok";
        if (!ok)
            return fail("Doğrulama başarısız.");
    }
    // The damaged file is kept beside the repaired one.
    const QString backup = path + ".bak";
    QFile::remove(backup);
    QFile::remove(backup + "-journal");
    // The original moves to .bak before the new file takes its name; a missing original is not an
    // error.
    if (QFileInfo::exists(path) && !QFile::rename(path, backup))
        return fail(QString("%1 değiştirilemedi.").arg(path));
    // A journal left by the damaged file moves with it, so it is not paired with the new file
    // under the old name.
    if (QFileInfo::exists(path + "-journal"))
        QFile::rename(path + "-journal", backup + "-journal");
    if (!QFile::rename(fresh, path))
        return fail(QString("%1 değiştirilemedi.").arg(path));
    if (keptRows)
        *keptRows = kept;
    // An empty table is no success to report: the caller says so.
    progress(100, kept == 0 ? QString("Tablo boş kaldı") : QString("Tamamlandı: %1 kayıt").arg(kept));
    return true;
}
