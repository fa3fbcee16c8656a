#include "catalogue/ui/mainwindow.h"
#include "foundation/startup.h"
#include "foundation/ui/aboutdialog.h"
#include "foundation/ui/datadirdialog.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/qtdialogs.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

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
        shutdownDataModule();
        return result == StartupResult::FoldersCancelled ? 0 : 1;
    }
    const int code = app.exec();
    qtDialogs.setParent(nullptr);
    shutdownDataModule();
    return code;
}
