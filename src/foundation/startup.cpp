/*
 * Runs program start-up as an ordered set of optional step functions and supplies the core
 * implementations. runStartup works on the shared appState(): folders first, then installation,
 * temp folder and password, then the store, settings and data module, and the windows last. It
 * stops early when no folders are obtained or the store cannot be opened. coreStartupSteps fills
 * in the real steps, and shutdownDataModule undoes the data-module part.
 */
#include "foundation/startup.h"

#include "foundation/appstate.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "foundation/userdatafolder.h"
#include "platform/browserversion.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/installsettings.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace
{

// Calls the step only when it is set, forwarding the arguments, so an empty std::function is
// skipped instead of throwing.
template <typename F, typename... Args> void run(const F &step, Args &&...args)
{
    if (step)
        step(std::forward<Args>(args)...);
}

} // namespace

QString screenCheckMessage(int width, int height)
{
    if (width >= 800 && height >= 600)
        return {};
    return u"Bu yazılımı kullanabilmek için ekran çözünürlüğünüz en az 800x600 "
           u"olmalıdır.\r\nSizin ekran çözünürlüğünüz %1x%2. Lütfen kontrol "
           u"ediniz."_s
        .arg(width)
        .arg(height);
}

StartupResult runStartup(const StartupSteps &steps)
{
    AppState &state = appState();
    // dataReady stays false until the store is open and the settings are loaded, so any early
    // return leaves it false.
    state.dataReady = false;
    run(steps.showSplash);

    // Without a findFolders step the folder dialog is required, and with neither step start-up
    // ends.
    const bool found = steps.findFolders ? steps.findFolders() : false;
    if (!found && !(steps.chooseFolders && steps.chooseFolders()))
        return StartupResult::FoldersCancelled;
    // provideUserData gets the folder dialog itself and may offer it. If it fails, the dialog gets
    // one more chance; start-up ends only when that is also cancelled.
    if (steps.provideUserData && !steps.provideUserData(steps.chooseFolders) &&
        !(steps.chooseFolders && steps.chooseFolders()))
        return StartupResult::FoldersCancelled;

    // Runs after all folder steps, so it records the folders as finally chosen.
    run(steps.rememberFolders, state.installFolder, state.dataFolder);
    run(steps.setupInstallation);
    if (steps.tempFolder)
        state.tempFolder = steps.tempFolder();
    run(steps.registerPassword);

    // Unlike the other steps, a missing openStore counts as failure.
    if (!steps.openStore || !steps.openStore())
        return StartupResult::StoreFailed;
    run(steps.loadSettings);
    state.dataReady = true;
    run(steps.prepareDataModule);

    // The screen check only warns; start-up continues either way.
    if (steps.screenSize) {
        const QSize screen = steps.screenSize();
        const QString message = screenCheckMessage(screen.width(), screen.height());
        if (!message.isEmpty())
            dialogs().showInfo(message);
    }
    run(steps.createWindows);
    return StartupResult::Running;
}

StartupSteps coreStartupSteps()
{
    StartupSteps steps;
    steps.findFolders = [] { return ::findFolders(); };
    steps.provideUserData = [](const std::function<bool()> &chooseFolders) {
        const QString own = QCoreApplication::applicationFilePath();
        // Whether the program runs from an installed shared folder decides if the user needs a
        // data folder of their own.
        const bool installed = isInstalledShareFolder(appState().installFolder, own);
        return provideUserDataFolder(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), installed,
            chooseFolders);
    };
    steps.rememberFolders = [](const QString &install, const QString &data) {
        writeRegistryValue(u"Root"_s, install);
        writeRegistryValue(u"Veriler"_s, data);
    };
    steps.setupInstallation = [] {
        installSettings() = loadInstallSettings(appState().installFolder);
        QString help = helpFolderFor(programFolder(), appState().dataFolder);
        // Looks for help beside the running program first and falls back to the install folder.
        if (!QFileInfo(help).isDir()) // an installed program: help in the shared folder
            help = helpFolderFor(appState().installFolder, appState().dataFolder);
        setHelpFolder(help);
    };
    steps.tempFolder = [] { return tempFolderPath(); };
    steps.registerPassword = [] {
        catalogueStore().setPassword(installSettings().cataloguePassword);
    };
    // Also fails when a termination request was set, as after the user declines a table repair.
    steps.openStore = [] { return openCatalogue() && !terminationRequested(); };
    steps.loadSettings = [] { ::loadSettings(); };
    steps.prepareDataModule = [] {
        appState().webAvailable = browserProgramAvailable();
        memoryTables().clearAll();
    };
    return steps;
}

void shutdownDataModule()
{
    // Detaches the help viewer before closing the catalogue, then empties the in-memory tables and
    // marks the data as not ready.
    setHelpViewer(nullptr);
    closeCatalogue();
    memoryTables().clearAll();
    appState().dataReady = false;
}
