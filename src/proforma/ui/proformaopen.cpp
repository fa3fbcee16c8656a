/*
 * Opens the proforma editor from three entry points: the main window's command, a file named on
 * the command line, and a proforma just made from a calculation. Each one reloads settings and
 * takes the proforma register table from the catalogue store. editorServices wires that table and
 * the other subsystems' tools into the window's Services. newRow appends a register row dated
 * today and runs the header dialog on it; its result decides between a new proforma, loading a
 * chosen saved one, or stopping. runEditor then either loads the file or starts a new proforma,
 * and runs the window modally.
 */
#include "proforma/ui/proformaopen.h"

#include "foundation/appstate.h"
#include "foundation/settings.h"
#include "foundation/store/store.h"
#include "offers/binaryio.h"
#include "offers/registerfilelookup.h"
#include "offers/registers.h"
#include "offers/ui/registerwindow.h"
#include "offers/ui/pipepricewindow.h"
#include "offers/ui/pricechangedialog.h"
#include "offers/ui/proformaheaderdialog.h"
#include "platform/dialogs.h"
#include "proforma/proformafile.h"
#include "proforma/ui/proformaeditorwindow.h"
#include "platform/installsettings.h"
#include "proforma/ui/orderstep.h"
#include "units/ui/unitconversionwindow.h"
#include "widgets/htmlwindow.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// A new register row with its header dialog; the dialog's result.
int newRow(StoreTable &table, QWidget *parent)
{
    // The table is opened on demand. A table that can't be opened, or a row that can't be
    // appended, is reported as a rejected dialog.
    if (!table.isOpen() && !table.open())
        return QDialog::Rejected;
    if (!offers::appendRegisterRow(offers::RegisterKind::Proformas, table, appState().dataFolder))
        return QDialog::Rejected;
    const QDate today = QDate::currentDate();
    table.setValue(u"TARIH"_s, today);
    table.setValue(u"DTARIH"_s, today);
    ProformaHeaderDialog header(&table, u"Proforma Dosyası (Yeni)"_s, true, parent);
    const int result = header.exec();
    // Any edit the dialog left open is cancelled, so the appended row survives only if it was
    // posted before the dialog closed.
    if (table.isEditing())
        table.cancel();
    // Besides Accepted and Rejected, the caller also checks for ProformaHeaderDialog::LoadResult.
    return result;
}

// The file of the chosen register row when it exists and has a known header.
std::optional<QString> chosenFile(StoreTable &table)
{
    // An empty path, or one that is not a regular file, gets the not-found message. A file whose
    // header fails checkHeaderFile gets the version message. In both cases nothing is returned and
    // the caller stops.
    const QString path =
        offers::registerFile(offers::RegisterKind::Proformas, table, appState().dataFolder);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        dialogs().showInfo(proforma::proformaNotFoundMessage(path));
        return std::nullopt;
    }
    if (!offers::checkHeaderFile(path)) {
        dialogs().showInfo(proforma::proformaVersionMessage());
        return std::nullopt;
    }
    return path;
}

// What the editor window is handed: the register and the other tools.
ProformaEditorWindow::Services editorServices(
    StoreTable &table, QWidget *mainWindow,
    const std::function<void(const QString &code)> &productPage)
{
    ProformaEditorWindow::Services services;
    services.proformas = &table;
    // The lambdas capture the table by reference. This works because the window they are given to
    // is run modally inside the caller, while the table still exists.
    services.newRegisterRow = [&table](QWidget *parent) {
        return newRow(table, parent) == QDialog::Accepted;
    };
    services.chooseRegisterRow = [](QWidget *parent) {
        return chooseRegisterRow(offers::RegisterKind::Proformas, parent, true);
    };
    services.unitConversion = [mainWindow](QWidget *) { showUnitConversion(mainWindow); };
    services.productPage = productPage;
    services.priceChange = [](QWidget *parent) { return offers::PriceChangeDialog::ask(parent); };
    services.pipePrices = [](QWidget *parent) { offers::editPipePrices(parent); };
    // Each press builds a fresh mail client from the installation's mail command. The client and
    // the context are local, so they live only for this one runOrderStep call.
    services.order = [](QWidget *editorWindow) {
        platform::CommandMailClient mail(installSettings().mailCommand);
        OrderStepContext context;
        context.programCompanyFile = appState().installFolder + u"firma.ini"_s;
        context.orderAddress = installSettings().orderAddress;
        context.mail = &mail;
        context.showHtml = [editorWindow](const QString &caption, const QStringList &lines) {
            // Each HTML window is parented to the editor window and deletes itself on close, so
            // nothing here has to own it.
            auto *html = new HtmlWindow(editorWindow);
            html->setAttribute(Qt::WA_DeleteOnClose);
            html->showHtmlWindow(caption, lines);
        };
        // The cast relies on the editor window passing itself as the argument.
        runOrderStep(*static_cast<ProformaEditorWindow *>(editorWindow), context);
    };
    return services;
}

} // namespace

namespace
{

// The editor on the register table's current row: a new proforma, or the
// saved file `file` of the row `number`.
void runEditor(QWidget *mainWindow, StoreTable &table, const std::optional<QString> &file,
               int number, const std::function<void(const QString &code)> &productPage)
{
    const ProformaEditorWindow::Services services = editorServices(table, mainWindow, productPage);
    ProformaEditorWindow window(appState().dataFolder, services, mainWindow);
    if (file) {
        // If loading fails, the window is destroyed without ever being shown.
        if (!window.loadFile(*file, number))
            return;
    } else {
        window.startNew();
    }
    window.exec();
}

} // namespace

void openProformaEditor(QWidget *mainWindow,
                        const std::function<void(const QString &code)> &productPage)
{
    loadSettings();
    StoreTable &table = *catalogueStore().TBPROF;
    // Every run starts with a new register row. "Yükle" in the header dialog turns this into a
    // choice from the register list instead.
    const int result = newRow(table, mainWindow);
    std::optional<QString> file;
    if (result == ProformaHeaderDialog::LoadResult) {
        if (!chooseRegisterRow(offers::RegisterKind::Proformas, mainWindow, true))
            return;
        file = chosenFile(table);
        if (!file)
            return;
    } else if (result != QDialog::Accepted) {
        return;
    }
    // Only a loaded file passes a register number, read from NUM of the row that chosenFile just
    // checked; a new proforma passes 0.
    runEditor(mainWindow, table, file, file ? table.value(u"NUM"_s).toInt() : 0, productPage);
}

void openProformaFile(QWidget *mainWindow, const QString &path,
                      const std::function<void(const QString &code)> &productPage)
{
    loadSettings();
    StoreTable &table = *catalogueStore().TBPROF;
    // Unlike openProformaEditor, no new row is added here; the table only has to be open for the
    // number lookup and the editor's services.
    if (!table.isOpen() && !table.open())
        return;
    // A file named on the command line must pass the same header check as one chosen from the
    // register.
    if (!offers::checkHeaderFile(path)) {
        dialogs().showInfo(proforma::proformaVersionMessage());
        return;
    }
    // A proforma of the register opens on its row, so "Kaydet" writes it
    // back; one from elsewhere belongs to no row and a save adds it.
    const int number = offers::registerNumberOfFile(offers::RegisterKind::Proformas, table, path,
                                                    appState().dataFolder);
    runEditor(mainWindow, table, path, number, productPage);
}

void openProformaEditorOnFile(QWidget *parent, const QString &path, int number,
                              const std::function<void(const QString &code)> &productPage)
{
    loadSettings();
    StoreTable &table = *catalogueStore().TBPROF;
    ProformaEditorWindow window(appState().dataFolder, editorServices(table, parent, productPage),
                                parent);
    if (!window.loadFile(path, number))
        return;
    // The file was just written from a calculation, yet the editor is told it holds unsaved
    // changes.
    window.editor().setModified(true);
    window.setWindowTitle(u"PROFORMA ("_s + path + u")"_s);
    window.exec();
}
