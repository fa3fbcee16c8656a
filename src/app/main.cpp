/*
 * Starts the program: answers --help before Qt is created, installs the process-wide dialog,
 * selector, window behaviour and repair progress services, then runs the startup steps with
 * program-specific hooks. The hooks cover the splash, the folder choice, help installation, screen
 * size, recovery of an interrupted update and window creation. createWindows builds the main
 * window, which deletes itself on close, together with the find, online and unit conversion
 * windows. It also queues the word index refresh and any command-line document to run once the
 * event loop starts. Both the failed-startup path and the normal exit clear the repair progress
 * hook and shut the data module down before main returns.
 */
#include "app/mainwindow.h"
#include "foundation/appstate.h"
#include "foundation/settings.h"
#include "foundation/startdocument.h"
#include "foundation/startup.h"
#include "foundation/store/wordindex.h"
#include "foundation/ui/aboutdialog.h"
#include "foundation/ui/datadirdialog.h"
#include "foundation/ui/maintenancewindow.h"
#include "offers/ui/calculationfilechooser.h"
#include "app/offerdocumentopener.h"
#include "app/startupprobe.h"
#include "online/onlineservice.h"
#include "online/ui/onlinewindow.h"
#include "online/updateapplier.h"
#include "online/updatedownload.h"
#include "platform/browserversion.h"
#include "platform/installsettings.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/qtdialogs.h"
#include "proforma/ui/proformaopen.h"
#include "poolcalc/ui/windowselector.h"
#include "units/ui/unitconversionwindow.h"
#include "widgets/findwindow.h"
#include "widgets/htmlviewer.h"
#include "widgets/windowbehaviour.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// The online window, hidden until asked for or a new index arrives, with the
// main window's menu items, commands and update steps.
void createOnlineWindow(MainWindow *mainWindow, std::unique_ptr<online::OnlineService> &service)
{
    // The service is stored in main's pointer, so it stays alive for the whole run while the
    // online window works on it.
    const InstallSettings &install = installSettings();
    service = std::make_unique<online::OnlineService>(settings(), appState().dataFolder,
                                                      install.installationId);
    // The service is loaded with today's date as dd.MM.yyyy and the installation's web site and
    // e-mail.
    service->load(QDate::currentDate().toString(u"dd.MM.yyyy"_s), install.webSite,
                  install.email);
    // Every interaction the online window has with the main window goes through these hooks, each
    // bound to the main window's own methods.
    OnlineWindow::Hooks hooks;
    hooks.runCommandLink = [mainWindow](const QString &link) { mainWindow->runCommandLink(link); };
    hooks.setClosePermission = [mainWindow](bool allowed) { mainWindow->setClosePermission(allowed); };
    hooks.setMessageMenuVisible = [mainWindow](bool visible) { mainWindow->actOzelMesaj()->setVisible(visible); };
    hooks.pauseSlideshow = [mainWindow] { mainWindow->pauseSlideshow(); };
    hooks.resumeSlideshow = [mainWindow] { mainWindow->resumeSlideshow(); };
    // An about box counts as open when any visible top-level window is named TFHAKKINDA.
    hooks.aboutBoxOpen = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *w) {
            return w->isVisible() && w->objectName() == u"TFHAKKINDA"_s; // the splash too
        });
    };
    hooks.mainWindowActivated = [mainWindow] { return mainWindow->wasActivated(); };
    // Each package is applied by a fresh UpdateApplier around the main window's update host, so
    // closing and reopening the catalogue and reloading the tree run through the main window.
    hooks.applyPackage = [mainWindow](const QString &file) {
        online::FunctionUpdateHost host = mainWindow->updateHost();
        online::UpdateApplier(dialogs(), host, settings(), settingsFilePath(), appState().dataFolder)
            .apply(file);
    };
    hooks.browserVersion = browserVersionText();
    hooks.tempFolder = appState().tempFolder;
    // The window is parented to the main window, and the main window gets a way to cancel the
    // window's fetch when it is asked to close.
    auto *window = new OnlineWindow(*service, std::move(hooks), mainWindow);
    mainWindow->setTransferCanceller([window] { window->cancelFetch(); });
    window->setIndexUrl(online::OnlineService::indexUrl(install.onlineIndexAddress));
    // Both menu commands open this same window, one on its main page and one on its message.
    QObject::connect(mainWindow->actOnline(), &QAction::triggered, window, &OnlineWindow::showWindow);
    QObject::connect(mainWindow->actOzelMesaj(), &QAction::triggered, window, &OnlineWindow::showMessage);
    // The main window makes these commands disabled until their window exists.
    mainWindow->actOnline()->setEnabled(true);
    mainWindow->actOzelMesaj()->setEnabled(true);
}

// What `orvak --help` prints (before any window or display is needed); the
// manual page is made from it.
const char kHelp[] =
    "Kullanım: orvak [BELGE]\n"
    "ORVAK bayileri ve uygulayıcıları için ürün kataloğu ve havuz mühendisliği programı.\n"
    "Resimli ve fiyatlı ürün kataloğu, havuzun tesisatını hesaplayıp ekipmanını katalogdan "
    "seçen havuz hesabı, fiyatlı teklifler, proformalar, üreticiye e-postayla siparişler, "
    "katalog güncellemeleri ve birim çevirici.\n"
    "Kurulu program ilk açılışta kurulumla gelen katalogu kullanıcının kendi klasörüne "
    "(~/.local/share/orvak/) kopyalar ve oradan çalışır.\n"
    "Belge:\n"
    "  BELGE.hvz  kayıtlı bir havuz hesabını hesap penceresinde açar\n"
    "  BELGE.prf  bir proformayı açar\n"
    "  BELGE.upz  bir güncelleme paketini uygular\n"
    "Seçenekler:\n"
    "  --help  bu yardımı yazar\n";

} // namespace

int main(int argc, char *argv[])
{
    // --help is looked for among all arguments and handled before QApplication exists, so it works
    // without a display and ends with exit code 0.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    // The wheel, window placement and list row rules of every window.
    WindowBehaviour::install();
    // The dialog and selector services are stack objects of main and live for the whole run.
    QtDialogs qtDialogs;
    setDialogs(&qtDialogs);
    WindowSelector qtSelector;
    setSelector(&qtSelector);

    // The maintenance window lives for the whole run and shows only while a
    // damaged table is repaired.
    MaintenanceWindow maintenance;
    setRepairProgress(&maintenance);

    // QPointer turns null if the splash object is deleted, so the checks below never use a stale
    // pointer.
    QPointer<AboutDialog> splash;
    MainWindow *mainWindow = nullptr;
    std::unique_ptr<online::OnlineService> onlineService;

    StartupSteps steps = coreStartupSteps();
    steps.showSplash = [&] { splash = showSplash(); };
    // The splash is hidden while the folder dialog is up, so it does not cover the dialog. It is
    // shown again whatever the choice was.
    steps.chooseFolders = [&] {
        if (splash)
            splash->hide();
        const bool chosen = chooseFolders();
        if (splash)
            splash->show();
        return chosen;
    };
    // The core step is copied so that the replacement can run it first and then install the help.
    const auto setupInstallation = steps.setupInstallation;
    steps.setupInstallation = [setupInstallation] {
        setupInstallation();
        installHelp();
    };
    steps.screenSize = [] {
        QScreen *screen = QGuiApplication::primaryScreen();
        // When there is no primary screen, 800x600 is assumed.
        return screen ? screen->size() : QSize(800, 600);
    };
    // An update interrupted in an earlier run is finished or undone before
    // the catalogue is opened.
    const auto openStore = steps.openStore;
    steps.openStore = [openStore] {
        online::UpdateApplier::recoverInterrupted(dialogs(), settingsFilePath(),
                                                  appState().dataFolder);
        // Recovery and cleanup of temporary files run first, so the catalogue never opens
        // half-updated.
        online::UpdateDownload::removeLeftovers(appState().tempFolder);
        return openStore();
    };
    // Runs once the store is open; the references it captures stay valid because runStartup
    // returns before main does.
    steps.createWindows = [&] {
        mainWindow = new MainWindow;
        mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        mainWindow->setSplash(splash);
        // From here on, dialogs and the selector have the main window as parent; the dialogs'
        // parent is cleared again after the event loop.
        qtDialogs.setParent(mainWindow);
        qtSelector.setParent(mainWindow);
        setFindWindow(new FindWindow(mainWindow));
        // Must follow the main window's creation: the online window is its child and enables the
        // Online and message commands.
        createOnlineWindow(mainWindow, onlineService);
        unitConversionWindow(mainWindow);
        installStartupProbe(mainWindow);
        mainWindow->showMaximized();
        // A catalogue that came without a current word index gets one once the
        // window is up, so that the first search finds it made.
        QTimer::singleShot(0, mainWindow, [] { store::refreshWordIndex(appState().dataFolder); });
        // A document given on the command line (a double-click in the file
        // manager) opens once the main window is up.
        const QString document = startDocumentArgument(app.arguments().mid(1));
        if (!document.isEmpty()) {
            StartDocumentOpeners openers;
            // In an opened offer or proforma, a clicked product code shows that catalogue page in
            // the main window.
            openers.offer = [mainWindow](const QString &path) {
                openOfferDocument(mainWindow, path, {}, [mainWindow](const QString &code) {
                    mainWindow->showProductPage(code);
                });
            };
            openers.proforma = [mainWindow](const QString &path) {
                openProformaFile(mainWindow, path,
                                 [mainWindow](const QString &code) { mainWindow->showProductPage(code); });
            };
            openers.updatePackage = [mainWindow](const QString &path) {
                online::FunctionUpdateHost host = mainWindow->updateHost();
                online::UpdateApplier(dialogs(), host, settings(), settingsFilePath(),
                                      appState().dataFolder)
                    .applyChosen(path);
            };
            // A zero timer runs the opener from the event loop after the window is shown; the
            // lambda holds copies of the path and the openers.
            QTimer::singleShot(0, mainWindow,
                               [document, openers] { openStartDocument(document, openers); });
        }
    };

    const StartupResult result = runStartup(steps);
    // On any result but Running the event loop is never entered. FoldersCancelled counts as the
    // user's choice and exits with 0; every other result exits with 1.
    if (result != StartupResult::Running) {
        if (splash)
            splash->close();
        setRepairProgress(nullptr);
        shutdownDataModule();
        return result == StartupResult::FoldersCancelled ? 0 : 1;
    }
    // After the loop, the global services are detached before the data module shuts down.
    const int code = app.exec();
    qtDialogs.setParent(nullptr);
    setSelector(nullptr);
    setRepairProgress(nullptr);
    shutdownDataModule();
    return code;
}
