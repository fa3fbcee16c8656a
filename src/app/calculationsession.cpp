/*
 * Runs the pool calculation workflow as a chain of modal windows. startNew shows the parameters
 * dialog, appends and fills a TBHESAP register row through its header dialog, then shows the
 * calculation window. open loads a saved file into a fresh window. Both finish in nextFile, which
 * turns a window closed with LoadAnotherResult into another chosen path: open loops on it, and
 * startNew hands over to open. A StoreCalculationRegister over TBHESAP is attached to each
 * window's state before the window is filled, and m_services decides whether a saved file can be
 * chosen at all.
 */
#include "app/calculationsession.h"

#include "proforma/ui/calculationproforma.h"
#include "proforma/ui/proformaopen.h"

#include "foundation/appstate.h"
#include "foundation/settings.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "offers/offerfile.h"
#include "offers/registers.h"
#include "offers/ui/calculationfilechooser.h"
#include "poolcalc/storeregister.h"
#include "offers/ui/calculationheaderdialog.h"

#include <QDate>
#include <QDir>

using namespace Qt::StringLiterals;

CalculationSession::Services CalculationSession::programServices()
{
    // The program's services use the register chooser for saved files and the calculation window's
    // proforma commands.
    Services s;
    s.chooseSaved = chooseCalculationFile;
    s.window.proformaEnabled = proformaButtonEnabled;
    // The context is built each time the command runs, so it reads the current TBHESAP, TBPROF and
    // data folder; the proforma editor opens with the calculation window as its parent.
    s.window.makeProforma = [](QWidget *window, pool::CalculationState &state) {
        CalculationProformaContext context;
        context.calculations = catalogueStore().TBHESAP;
        context.proformas = catalogueStore().TBPROF;
        context.dataFolder = appState().dataFolder;
        context.openEditor = [window](const QString &path, int number) {
            openProformaEditorOnFile(window, path, number);
        };
        makeProformaFromCalculation(window, state, context);
    };
    return s;
}

CalculationSession::CalculationSession(QWidget *mainWindow, StatusText status, Services services)
    : m_mainWindow(mainWindow), m_status(std::move(status)), m_services(std::move(services))
{
}

void CalculationSession::startNew()
{
    loadSettings();
    pool::PoolParametersInput input;
    {
        // The dialog lives only in this block, so it is gone before any later window opens.
        // LoadResult means the user picked a saved file instead, which goes straight to open
        // without touching the register.
        PoolParametersDialog params(m_mainWindow, m_services.chooseSaved);
        const int result = params.exec();
        if (result == PoolParametersDialog::LoadResult) {
            open(params.chosenFile());
            return;
        }
        if (result != QDialog::Accepted)
            return;
        input = params.input();
    }

    StoreTable *table = catalogueStore().TBHESAP;
    // The register table is opened, with repair, only when it is closed; a failure here or in
    // appending the row ends the session with no window shown.
    if (!table->isOpen() && !openTableWithRepair(*table, false, false))
        return;
    if (!offers::appendRegisterRow(offers::RegisterKind::Calculations, *table,
                                   appState().dataFolder))
        return;
    // The new row gets the parameters and today's date before the header dialog lets the user edit
    // it.
    pool::fillNewRegisterRow(*table, input, QDate::currentDate());
    {
        CalculationHeaderDialog header(table, u"Hesap Dosyası (Yeni)"_s, m_mainWindow);
        // Cancelling the header cancels the table's pending edit of the appended row, if it is
        // still being edited, and ends the session.
        if (header.exec() != QDialog::Accepted) {
            if (table->isEditing())
                table->cancel();
            return;
        }
    }

    // A new calculation starts with empty line tables.
    memoryTables().TBMEKANIK.clear();
    memoryTables().TBELK.clear();
    // The register adapter must outlive the window below, whose state is only given its address.
    pool::StoreCalculationRegister calculationRegister(table);
    int result = QDialog::Rejected;
    {
        PoolCalculationWindow window(appState().dataFolder, m_services.window, m_mainWindow);
        window.state().setCalculationRegister(&calculationRegister);
        // The state is bound to the new row through its register number and its TAKIPKODU and
        // ADSOYAD texts.
        window.state().startNewForRow(input, pool::registerRowNumber(*table),
                                      table->text(u"TAKIPKODU"_s), table->text(u"ADSOYAD"_s));
        window.refresh();
        result = window.exec();
    }
    // A window closed for "load another" continues in open, which keeps looping by itself.
    if (const std::optional<QString> next = nextFile(result))
        open(*next);
}

void CalculationSession::open(const QString &path, std::optional<int> registerNumber)
{
    StoreTable *table = catalogueStore().TBHESAP;
    pool::StoreCalculationRegister calculationRegister(table);
    // Each pass shows one file in a fresh window. The loop ends when the window closes in any way
    // other than asking for another file, or when the chooser returns nothing.
    std::optional<QString> file = path;
    while (file) {
        if (m_status)
            m_status(
                u"\"%1\" yükleniyor. Lütfen bekleyiniz."_s.arg(QDir::toNativeSeparators(*file)));
        int result = QDialog::Rejected;
        {
            PoolCalculationWindow window(appState().dataFolder, m_services.window, m_mainWindow);
            window.state().setCalculationRegister(&calculationRegister);
            // An explicit register number applies only to the first file. For example, open(path,
            // 5) loads the first file for row 5; after the reset, files from "Yükle" use the
            // table's current row, or 0 when there is no table.
            const int row = registerNumber ? *registerNumber
                                           : (table ? pool::registerRowNumber(*table) : 0);
            registerNumber.reset();
            const offers::LoadResult loaded = offers::loadOfferFile(window.state(), *file, row);
            if (m_status)
                m_status(QString());
            if (loaded == offers::LoadResult::Refused)
                return; // the loader has told the user
            // A file that has just loaded is marked as saved before the window is shown.
            window.state().setNeverSaved(false);
            window.refresh();
            result = window.exec();
        }
        file = nextFile(result);
    }
}

bool CalculationSession::openFromRegister()
{
    // With no chooser nothing can be picked, so this reports false, the same as a cancelled
    // choice.
    if (!m_services.chooseSaved)
        return false;
    const std::optional<QString> path = m_services.chooseSaved(m_mainWindow);
    if (!path)
        return false;
    open(*path);
    return true;
}

std::optional<QString> CalculationSession::nextFile(int windowResult)
{
    // Only LoadAnotherResult leads to the chooser; every other close, or a missing chooser, ends
    // the chain.
    if (windowResult != PoolCalculationWindow::LoadAnotherResult || !m_services.chooseSaved)
        return std::nullopt;
    return m_services.chooseSaved(m_mainWindow);
}
