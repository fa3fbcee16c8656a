#include "catalogue/ui/findform.h"
#include "catalogue/ui/htmlform.h"
#include "catalogue/ui/mainwindow.h"
#include "foundation/startup.h"
#include "foundation/ui/aboutdialog.h"
#include "foundation/ui/datadirdialog.h"
#include "foundation/ui/tfbakim.h"
#include "offers/ui/dosyaopen.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/qtdialogs.h"
#include "poolcalc/ui/selectorwindows.h"
#include "units/ui/birimdonusum.h"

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

    // The maintenance window lives for the whole run and shows only while a
    // damaged table is repaired.
    TFBAKIM maintenance;
    setRepairProgress(&maintenance);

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
        qtSelector.setParent(mainWindow);
        setFindWindow(new TFARAFORM(mainWindow));
        auto *htmlForm = new TFHTMLFORM(mainWindow);
        mainWindow->setHtmlWindowShower([htmlForm](const QString &caption, const QStringList &lines) {
            htmlForm->showHtmlWindow(caption, lines);
        });
        QObject::connect(htmlForm, &TFHTMLFORM::historyStepBack, mainWindow,
                         &TFMAIN::htmlWindowClosed);
        QObject::connect(htmlForm, &TFHTMLFORM::linkClicked, mainWindow,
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
