#include "app/mainwindow.h"
#include "foundation/startup.h"
#include "foundation/ui/aboutdialog.h"
#include "foundation/ui/datadirdialog.h"
#include "foundation/ui/maintenancewindow.h"
#include "offers/ui/dosyaopen.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/qtdialogs.h"
#include "poolcalc/ui/selectorwindows.h"
#include "units/ui/unitconversionwindow.h"
#include "widgets/findwindow.h"
#include "widgets/htmlwindow.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QUrl>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtDialogs qtDialogs;
    setDialogs(&qtDialogs);
    QtSelector qtSelector;
    setSelector(&qtSelector);
    installRegisterOpeners();

    // The maintenance window lives for the whole run and shows only while a
    // damaged table is repaired.
    MaintenanceWindow maintenance;
    setRepairProgress(&maintenance);

    QPointer<AboutDialog> splash;
    MainWindow *mainWindow = nullptr;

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
        mainWindow = new MainWindow;
        mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        mainWindow->setSplash(splash);
        qtDialogs.setParent(mainWindow);
        qtSelector.setParent(mainWindow);
        setFindWindow(new FindWindow(mainWindow));
        auto *htmlForm = new HtmlWindow(mainWindow);
        mainWindow->setHtmlWindowShower([htmlForm](const QString &caption, const QStringList &lines) {
            htmlForm->showHtmlWindow(caption, lines);
        });
        QObject::connect(htmlForm, &HtmlWindow::historyStepBack, mainWindow,
                         &MainWindow::htmlWindowClosed);
        QObject::connect(htmlForm, &HtmlWindow::linkClicked, mainWindow,
                         [mainWindow](const QString &href) {
                             mainWindow->handleLink(QUrl::fromPercentEncoding(href.toUtf8()));
                         });
        unitConversionWindow(mainWindow);
        mainWindow->showMaximized();
    };

    const StartupResult result = runStartup(steps);
    if (result != StartupResult::Running) {
        if (splash)
            splash->close();
        setRepairProgress(nullptr);
        shutdownDataModule();
        return result == StartupResult::FoldersCancelled ? 0 : 1;
    }
    const int code = app.exec();
    qtDialogs.setParent(nullptr);
    setSelector(nullptr);
    setRepairProgress(nullptr);
    shutdownDataModule();
    return code;
}
