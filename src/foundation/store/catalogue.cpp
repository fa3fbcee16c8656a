/*
 * Opens the catalogue store's tables with an interactive repair path and turns store errors into
 * messages and questions through dialogs(). openCatalogue connects to the data folder and opens
 * each table in a fixed order through openTableWithRepair. That function loops: a damaged table
 * may be repaired and opened again, while a missing table or any other error ends the attempt.
 * Declining a repair sets a process-wide termination flag that terminationRequested reports. The
 * edit and error helpers return whether the caller should go on or retry.
 */
#include "foundation/appstate.h"
#include "foundation/store/store.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>

namespace
{

// Set only when the user declines a repair, and cleared only by clearTerminationRequest.
bool g_terminateRequested = false;

QString tableLabel(const StoreTable &table)
{
    return table.description() + " (" + table.tableName() + ")";
}

// Runs the repair of a table file with the maintenance window. `keptRows`
// gets the rows the repaired table holds.
bool repairTable(StoreTable &table, qint64 *keptRows)
{
    // The window may be null; each use checks for it.
    RepairProgress *window = repairProgress();
    if (window)
        window->begin(tableLabel(table));
    CatalogueStore *store = table.store();
    // Every object of the table closes: the file is replaced.
    QList<StoreTable *> reopen;
    // Every open table object of the store with this table name is closed, because the file they
    // share is replaced. They are remembered so they can be reopened afterwards.
    for (StoreTable *t : store->tables())
        if (t->isOpen() && t->tableName() == table.tableName()) {
            t->close();
            reopen << t;
        }
    // Cleared so the repair can write, whatever mode the table was opened in.
    table.setReadOnly(false);
    QString error;
    const bool ok = repairTableFile(
        table.def(), store->tablePath(table.def()),
        [window](int percent, const QString &step) {
            if (window)
                window->progress(percent, step);
        },
        &error, keptRows);
    // The table under repair is left closed. The caller's loop reopens it with its own read-only
    // and exclusive settings.
    for (StoreTable *t : std::as_const(reopen))
        if (t != &table)
            t->open();
    return ok;
}

} // namespace

QString emptyAfterRepairMessage(const QString &tableLabel, const QString &backupPath)
{
    return tableLabel + "\r\nBakım sonrasında tabloda hiç kayıt kalmadı: tablo boş.\r\n\r\n"
                        "Hasarlı tablonun bir kopyası şurada saklandı:\r\n" + backupPath;
}

bool openTableWithRepair(StoreTable &table, bool readOnly, bool exclusive)
{
    // Repeats until the table opens or an error ends it. Each successful repair returns here for
    // another open attempt, so damage found again asks the user again.
    for (;;) {
        table.setReadOnly(readOnly);
        table.setExclusive(exclusive);
        if (table.open())
            return true;
        const StoreError err = table.lastError();
        if (StoreCode::isDamage(err.code)) {
            const QString question =
                err.detailText() +
                "\r\nTablonun açılması sırasında bir hata belirlendi.\r\n\r\nTabloya Bakım "
                "uygulanmasını ister misiniz?";
            if (!dialogs().askYesNo(question)) {
                dialogs().showInfo("İşletim kullanıcı tarafından iptal edildi.");
                g_terminateRequested = true;
                // Exits the event loop only when an application object exists, but returns false
                // in either case.
                if (QCoreApplication::instance())
                    QCoreApplication::exit(1);
                return false;
            }
            qint64 kept = 0;
            const bool repaired = repairTable(table, &kept);
            if (!repaired) {
                dialogs().showInfo("Bakım işlemleri başarısız oldu. İşletim iptal edilecek.");
                // The repair window is ended on failure as well as on success.
                if (RepairProgress *w = repairProgress())
                    w->end();
                return false;
            }
            if (RepairProgress *w = repairProgress())
                w->end();
            // A repair that kept nothing is said, with where the damaged copy is.
            if (kept == 0)
                dialogs().showInfo(emptyAfterRepairMessage(
                    tableLabel(table),
                    QDir::toNativeSeparators(table.store()->tablePath(table.def()) + ".bak")));
            continue;
        }
        if (err.code == StoreCode::TableMissing) {
            dialogs().showInfo(
                QString("Klasör : %1\r\nTablo : %2\r\ntablo bulunamadı.")
                    .arg(QDir::toNativeSeparators(table.store()->dataFolder()), table.tableName()));
            return false;
        }
        dialogs().showInfo(err.detailText() +
                           "\r\nTablonun açılması sırasında bir hata belirlendi.");
        return false;
    }
}

bool openCatalogue()
{
    CatalogueStore &s = catalogueStore();
    // Reconnects when the store is not connected or is connected to a different data folder than
    // the current one.
    if (!s.isConnected() || s.dataFolder() != appState().dataFolder) {
        if (!s.connect(appState().dataFolder))
            return false;
    }
    // Tables are opened in this fixed order. The first failure stops the loop, and tables opened
    // before it stay open.
    const QList<StoreTable *> order{
        s.TBGRUP,     s.TBGRSM,      s.tbgug,  s.TBGRUPURUN, s.TBURUNGRP, s.tbgruptemp, s.TBURUN,
        s.TBURUNTEMP, s.TBURUNHESAP, s.TBBORU, s.TBGRUPTREE, s.TBHESAP,   s.TBPROF};
    for (StoreTable *t : order) {
        // Tables that are already open are skipped, so a later call only opens the rest.
        if (t->isOpen())
            continue;
        if (!openTableWithRepair(*t, false, false))
            return false;
    }
    return true;
}

void closeCatalogue()
{
    catalogueStore().disconnect();
}

bool beginEdit(StoreTable &table)
{
    if (!table.isOpen())
        return false;
    // A table already in edit mode counts as success, with no message.
    if (table.isEditing())
        return true;
    if (table.edit())
        return true;
    dialogs().showInfo(QString("%1 (%2)\r\nTablo giriş moduna alınamadı.")
                           .arg(table.description(), table.tableName()));
    return false;
}

bool hasUnsavedChanges(StoreTable &table)
{
    if (!table.isEditing())
        return false;
    // Flushes the editor first so pending input counts. An unmodified edit is cancelled, so a
    // false result also leaves the table out of edit mode.
    table.requestEditorFlush();
    if (!table.isModified()) {
        table.cancel();
        return false;
    }
    return true;
}

bool tryPost(StoreTable &table)
{
    return table.post();
}

void refreshTablesNamed(const QString &tableName)
{
    catalogueStore().refreshTablesNamed(tableName);
}

// Returns true only when the user chooses to retry after a lock. Every other case shows a message
// and returns false.
bool handleSaveError(const StoreError &error, const store::TableDef *def)
{
    switch (error.code) {
    case StoreCode::DuplicateKey:
        dialogs().showInfo("Bu kaydın özelliklerini içeren bir kayıt zaten var.\r\n\r\nLütfen "
                           "verilerinizi gözden geçiriniz.");
        return false;
    case StoreCode::RequiredField: {
        // Uses the field's caption when the definition knows the field, otherwise the raw field
        // name from the error.
        const store::FieldDef *f = def ? def->field(error.field) : nullptr;
        const QString caption = f ? f->caption() : error.field;
        dialogs().showInfo(
            QString("\"%1\" boş olamaz.\r\n\r\nLütfen verilerinizi gözden geçiriniz.")
                .arg(caption));
        return false;
    }
    case StoreCode::TableLocked:
        return dialogs().askYesNo("Bu tablo şu anda başka bir kullanıcı tarafından kayıt yapmaya "
                                  "engellenmiş durumda.\r\n\r\nKaydetme işlemini tekrar denemek "
                                  "ister misiniz?");
    default:
        dialogs().showInfo(error.message);
        return false;
    }
}

bool handleEditError(const StoreError &error, const QString &tableName)
{
    switch (error.code) {
    case StoreCode::RowLocked:
        return dialogs().askYesNo("Şu anda bu kayıt başka bir kullanıcı tarafından "
                                  "düzeltiliyor.\r\nTekrar denemek ister misiniz?");
    case StoreCode::RowChanged:
        dialogs().showInfo("Bu kayıt başka bir kullanıcı tarafından düzeltilmiş veya silinmiş "
                           "olabilir.\r\nVeriler güncel hale getirilecek.");
        // After a concurrent change, every table with this name is refreshed, and no retry is
        // offered.
        refreshTablesNamed(tableName);
        return false;
    default:
        dialogs().showInfo(error.message);
        return false;
    }
}

void handleDeleteError(const StoreError &error)
{
    dialogs().showInfo(error.message);
}

bool terminationRequested()
{
    return g_terminateRequested;
}
void clearTerminationRequest()
{
    g_terminateRequested = false;
}
