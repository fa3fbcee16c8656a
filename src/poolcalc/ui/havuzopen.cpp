/*
 * Runs the whole opening of a pool calculation from the main window. First a parameters dialog
 * either hands off to the saved-calculation opener or yields the input. Then a newly appended
 * HESAP row is edited in a header dialog. Finally the calculation window is bound to that row
 * through a StoreCalculationRegister. Each dialog lives in its own scope, so it is gone before the
 * next step starts, and a cancel at any step returns early.
 */
#include "poolcalc/ui/havuzopen.h"

#include "foundation/appstate.h"
#include "foundation/settings.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "poolcalc/storeregister.h"
#include "poolcalc/ui/havuzhesap.h"
#include "poolcalc/ui/havuzparams.h"
#include "poolcalc/ui/hesapedit.h"

#include <QDate>

void openCalculation(QWidget *mainWindow, const std::function<void(const QString &)> &status)
{
    loadSettings();
    pool::PoolParametersInput input;
    {
        TFHAVUZPARAMS params(mainWindow);
        const int result = params.exec();
        if (result == TFHAVUZPARAMS::LoadResult) {
            // The open callback may be unset; the function returns after the load choice either
            // way.
            if (savedCalculationOpener().open)
                savedCalculationOpener().open(mainWindow, params.chosenFile(), status);
            return;
        }
        if (result != QDialog::Accepted)
            return;
        // Copied out before the dialog's scope ends and destroys it.
        input = params.input();
    }

    StoreTable *table = catalogueStore().TBHESAP;
    // A closed table is opened through the repair routine; if that fails, or the append fails, the
    // run ends.
    if (!table->isOpen() && !openTableWithRepair(*table, false, false))
        return;
    if (!table->append())
        return;
    const QDate today = QDate::currentDate();
    table->setValue(QStringLiteral("TARIH"), today);
    table->setValue(QStringLiteral("DTARIH"), today);
    table->setValue(QStringLiteral("BOYUTLAR"), pool::registerDimensionsText(input.mainPool));
    {
        TFHESAPEDIT header(table, QStringLiteral("Hesap Dosyası (Yeni)"), mainWindow);
        if (header.exec() != QDialog::Accepted) {
            // A rejected header cancels the pending append, so no row is left behind for the
            // abandoned calculation.
            if (table->isEditing())
                table->cancel();
            return;
        }
    }

    // A new calculation starts with empty line tables.
    memoryTables().TBMEKANIK.clear();
    memoryTables().TBELK.clear();
    // Declared before the window's scope so that it outlives the window, whose state keeps a
    // pointer to it.
    pool::StoreCalculationRegister calculationRegister(table);
    int result = QDialog::Rejected;
    {
        TFHAVUZ window(appState().dataFolder, mainWindow);
        window.state().calculationRegister = &calculationRegister;
        // NUM, TAKIPKODU and ADSOYAD are read after the header dialog, so they carry what was
        // entered there.
        window.state().startNewForRow(input, table->value(QStringLiteral("NUM")).toInt(),
                                      table->text(QStringLiteral("TAKIPKODU")),
                                      table->text(QStringLiteral("ADSOYAD")));
        window.refresh();
        result = window.exec();
    }
    if (result != TFHAVUZ::LoadAnotherResult)
        return;
    // The window's "Yükle": another saved calculation replaces this one.
    const SavedCalculationOpener &opener = savedCalculationOpener();
    if (!opener.choose || !opener.open)
        return;
    // choose returns none when no file is picked, and then nothing is opened.
    if (const std::optional<QString> path = opener.choose(mainWindow))
        opener.open(mainWindow, *path, status);
}
