#include "catalogue/ui/mainwindow.h"
#include "foundation/appstate.h"
#include "foundation/startup.h"
#include "foundation/store/store.h"
#include "foundation/ui/aboutdialog.h"
#include "foundation/ui/datadirdialog.h"
#include "platform/help.h"
#include "platform/installsettings.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/qtdialogs.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace
{

// Everything the data module holds is released on the way out.
void closeDataModule()
{
    setHelpViewer(nullptr);
    closeCatalogue();
    appState().dataReady = false;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtDialogs qtDialogs;
    setDialogs(&qtDialogs);

    QPointer<TFHAKKINDA> splash;
    TFMAIN *mainWindow = nullptr;

    StartupSteps steps = coreStartupSteps();
    steps.showSplash = [&] { splash = showSplash(); };
    steps.chooseFolders = [&] {
        if (splash)
            splash->hide();
        const bool chosen = chooseFolders();
        if (splash)
            splash->show();
        return chosen;
    };
    const auto setupInstallation = steps.setupInstallation;
    steps.setupInstallation = [setupInstallation] {
        setupInstallation();
        installHelp();
    };
    steps.registerPassword = [] {
        catalogueStore().setPassword(installSettings().cataloguePassword);
    };
    steps.openStore = [] { return openCatalogue() && !terminationRequested(); };
    steps.screenSize = [] {
        QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->size() : QSize(800, 600);
    };
    steps.createWindows = [&] {
        mainWindow = new TFMAIN;
        mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        mainWindow->setSplash(splash);
        qtDialogs.setParent(mainWindow);
        mainWindow->showMaximized();
    };

    const StartupResult result = runStartup(steps);
    if (result != StartupResult::Running) {
        if (splash)
            splash->close();
        closeDataModule();
        return result == StartupResult::FoldersCancelled ? 0 : 1;
    }
    const int code = app.exec();
    qtDialogs.setParent(nullptr);
    closeDataModule();
    return code;
}
