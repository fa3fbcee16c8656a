/*
 * Drives runStartup through a StartupSteps set of callbacks and checks the order they run in,
 * where it stops, and which dialogs it raises, as captured by FakeDialogs. Recorder logs each step
 * and lets a test make folder finding, the folder dialog or the store fail, or report a chosen
 * screen size. Other tests run the real coreStartupSteps on a TestDataFolder and check the helpers
 * around start-up: releasing the data module, picking the help folder and topic file, the browser
 * version text, installation settings from an ini file and the about texts. appState, settings(),
 * the help viewer and help folder are shared; several tests put them back before returning.
 */
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include "foundation/about.h"
#include "foundation/appstate.h"
#include "foundation/settings.h"
#include "foundation/startup.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "platform/browserversion.h"
#include "platform/help.h"
#include "platform/installsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Missing parent folders are created first, so help topics can go into a folder that does not
// exist yet.
void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Steps that record the order they ran in.
struct Recorder {
    // Names of the steps in the order they ran.
    QStringList log;
    // found, chosen and storeOpens are what findFolders, chooseFolders and openStore return;
    // screen is what screenSize reports.
    bool found = true;
    bool chosen = true;
    bool storeOpens = true;
    QSize screen = QSize(1024, 768);

    StartupSteps steps()
    {
        StartupSteps s;
        s.showSplash = [this] { log << "splash"; };
        s.findFolders = [this] {
            log << "find";
            // These folders are what rememberFolders receives, as the expected log line in
            // fullSequenceInOrder shows.
            appState().installFolder = "/opt/ORVAK/";
            appState().dataFolder = "/opt/ORVAK/DATA/";
            return found;
        };
        s.chooseFolders = [this] {
            log << "choose";
            return chosen;
        };
        s.rememberFolders = [this](const QString &i, const QString &d) {
            log << "remember " + i + " " + d;
        };
        s.setupInstallation = [this] { log << "install"; };
        s.tempFolder = [this] {
            log << "temp";
            return u"/tmp/"_s;
        };
        s.registerPassword = [this] { log << "password"; };
        s.openStore = [this] {
            log << "store";
            return storeOpens;
        };
        s.loadSettings = [this] {
            log << "settings";
            // runStartup must read settings before marking the data ready and prepare the module
            // only after; a failed check here fails the test from inside the step.
            QVERIFY(!appState().dataReady);
        };
        s.prepareDataModule = [this] {
            log << "module";
            QVERIFY(appState().dataReady);
        };
        s.screenSize = [this] { return screen; };
        s.createWindows = [this] { log << "windows"; };
        return s;
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullSequenceInOrder()
    {
        FakeDialogs fake;
        Recorder r;
        QCOMPARE(runStartup(r.steps()), StartupResult::Running);
        QCOMPARE(r.log,
                 QStringList({"splash", "find", "remember /opt/ORVAK/ /opt/ORVAK/DATA/", "install",
                              "temp", "password", "store", "settings", "module", "windows"}));
        // The temp step's result is kept in appState.
        QCOMPARE(appState().tempFolder, QString("/tmp/"));
        QVERIFY(appState().dataReady);
        QVERIFY(fake.log.isEmpty());
    }

    void foldersChosenInDialog()
    {
        Recorder r;
        r.found = false;
        QCOMPARE(runStartup(r.steps()), StartupResult::Running);
        // A failed search goes straight to the folder dialog.
        QCOMPARE(r.log.mid(0, 3), QStringList({"splash", "find", "choose"}));
    }

    // A cancelled folder dialog ends start-up before anything is written.
    void cancelledFolderDialogStops()
    {
        FakeDialogs fake;
        Recorder r;
        r.found = false;
        r.chosen = false;
        QCOMPARE(runStartup(r.steps()), StartupResult::FoldersCancelled);
        QCOMPARE(r.log, QStringList({"splash", "find", "choose"}));
        QVERIFY(fake.log.isEmpty());
    }

    void storeFailureStops()
    {
        Recorder r;
        r.storeOpens = false;
        QCOMPARE(runStartup(r.steps()), StartupResult::StoreFailed);
        QCOMPARE(r.log.last(), QString("store"));
        // Nothing after the store runs, and the data is never marked ready.
        QVERIFY(!appState().dataReady);
    }

    // The core's own steps on a real data folder: the store opens, the
    // settings record is read, a missing table ends start-up.
    void coreStepsOnDataFolder()
    {
        FakeDialogs fake;
        TestDataFolder data;
        QVERIFY(data.isValid());
        AppSettings stored;
        stored.lastNewsNumber = "77";
        // A stored record is placed in the data folder so the real settings step has something to
        // read.
        QVERIFY(saveSettings(data.filePath("ayarlar.gms"), stored));

        StartupSteps steps = coreStartupSteps();
        steps.findFolders = [&] {
            appState().installFolder = data.path();
            appState().dataFolder = data.path();
            return true;
        };
        steps.rememberFolders = nullptr; // keep the user's settings store out of it
        QCOMPARE(runStartup(steps), StartupResult::Running);
        QCOMPARE(settings().lastNewsNumber, QString("77"));
        QVERIFY(appState().dataReady);
        QVERIFY(appState().tempFolder.endsWith('/'));
        // The store gets the catalogue password default that installationSettings also checks.
        QCOMPARE(catalogueStore().password(), QString("KLM482915"));
        // Releases the module so the second run starts from nothing.
        shutdownDataModule();

        // With a table removed the store fails to open; the queued false answers the yes/no dialog
        // this run asks.
        QVERIFY(data.removeTable("GRUPLAR"));
        settings() = AppSettings();
        fake.yesNo.enqueue(false);
        QCOMPARE(runStartup(steps), StartupResult::StoreFailed);
        // Settings are read after the store, so they stay at the defaults set above.
        QCOMPARE(settings(), AppSettings());
        shutdownDataModule();
    }

    // The end of the data module leaves no lines and no help window behind.
    void shutdownReleasesDataModule()
    {
        FakeDialogs fake;
        // Rows are added and dataReady set so the shutdown has something to undo.
        memoryTables().TBMEKANIK.appendRow({});
        memoryTables().TBSIPARIS.appendRow({});
        appState().dataReady = true;
        QStringList shown;
        setHelpViewer([&](const QString &t) { shown << t; });
        shutdownDataModule();
        QVERIFY(memoryTables().TBMEKANIK.isEmpty());
        QVERIFY(memoryTables().TBSIPARIS.isEmpty());
        QVERIFY(!appState().dataReady);
        // With the viewer released, showing help calls nothing and raises a single dialog instead.
        showHelp();
        QVERIFY(shown.isEmpty());
        QCOMPARE(fake.log.size(), 1);
    }

    void screenCheck_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("warned");
        // The warning appears when width is under 800 or height under 600; exactly 800x600 passes.
        QTest::newRow("1024x600") << QSize(1024, 600) << false;
        QTest::newRow("800x600") << QSize(800, 600) << false;
        QTest::newRow("799x1200") << QSize(799, 1200) << true;
        QTest::newRow("1280x599") << QSize(1280, 599) << true;
    }
    void screenCheck()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, warned);
        FakeDialogs fake;
        Recorder r;
        r.screen = screen;
        QCOMPARE(runStartup(r.steps()), StartupResult::Running);
        QCOMPARE(r.log.last(), QString("windows")); // start-up goes on
        QCOMPARE(fake.log.size(), warned ? 1 : 0);
        if (warned) {
            // The warning is an information dialog whose text carries the actual width and height.
            QCOMPARE(fake.log.first().kind, FakeDialogs::Kind::Info);
            QCOMPARE(fake.lastText(),
                     u"Bu yazılımı kullanabilmek için ekran çözünürlüğünüz en az "
                     u"800x600 olmalıdır.\r\nSizin ekran çözünürlüğünüz %1x%2. "
                     u"Lütfen kontrol ediniz."_s
                         .arg(screen.width())
                         .arg(screen.height()));
        }
    }

    void helpFolderChoice()
    {
        QTemporaryDir dir;
        // The data folder sits inside the program folder, so its parent is the program folder
        // itself.
        const QString program = dir.path() + "/ORVAK/";
        const QString data = dir.path() + "/ORVAK/DATA/";
        QDir().mkpath(data);
        // Neither exists: the data folder's sibling is named.
        QCOMPARE(helpFolderFor(program, data), program + "ORVAKKATALOG.help/");
        QDir().mkpath(dir.path() + "/ORVAK/ORVAKKatalog.help");
        // An existing folder is matched regardless of case and returned in its own spelling.
        QCOMPARE(helpFolderFor(program, data), program + "ORVAKKatalog.help/");
        // The program's own help wins over the data folder's sibling.
        const QString elsewhere = dir.path() + "/BIN/";
        // Here the program folder is not the data folder's parent, and its lower-case help folder
        // is chosen.
        QDir().mkpath(elsewhere + "orvakkatalog.help");
        QCOMPARE(helpFolderFor(elsewhere, data), elsewhere + "orvakkatalog.help/");
    }

    void helpTopics()
    {
        QTemporaryDir dir;
        const QString help = dir.path() + "/ORVAKKatalog.help/";
        writeText(help + "index.html", "<html></html>");
        writeText(help + "120.html", "<html></html>");
        // A numbered topic maps to its file; zero, negative or numbers without a file fall back to
        // index.html, and a missing help folder gives an empty string.
        QCOMPARE(helpTopicFile(help, 120), help + "120.html");
        QCOMPARE(helpTopicFile(help, 0), help + "index.html");
        QCOMPARE(helpTopicFile(help, -5), help + "index.html");
        QCOMPARE(helpTopicFile(help, 777), help + "index.html");
        QCOMPARE(helpTopicFile(dir.path() + "/none/", 120), QString());

        // Windows find their topic by form name, the nearest window first.
        writeText(help + "tfhavuz.html", "<html></html>");
        writeText(help + "tfpreview.html", "<html></html>");
        // Form names match file names in lower case; the first entry with a file wins, and a
        // number in the list counts as a topic.
        QCOMPARE(helpTopicFile(help, QStringList{"TFHAVUZ"}), help + "tfhavuz.html");
        QCOMPARE(helpTopicFile(help, QStringList{"TFGoPage", "TFPreview"}), help + "tfpreview.html");
        QCOMPARE(helpTopicFile(help, QStringList{"TFGoPage", "120", "TFPreview"}), help + "120.html");
        QCOMPARE(helpTopicFile(help, QStringList{"0", "TFMAIN"}), help + "index.html");
        QCOMPARE(helpTopicFile(help, QStringList{}), help + "index.html");
        // A name never leads out of the help folder.
        writeText(dir.path() + "/secret.html", "<html></html>");
        QCOMPARE(helpTopicFile(help, QStringList{"../secret"}), help + "index.html");
        QCOMPARE(helpTopicFile(dir.path() + "/none/", QStringList{"TFHAVUZ"}), QString());

        FakeDialogs fake;
        QStringList shown;
        setHelpViewer([&](const QString &t) { shown << t; });
        setHelpFolder(help);
        // With a viewer and a real folder both calls pass file paths to the viewer and raise no
        // dialog.
        showHelpContext(120);
        showHelp();
        QCOMPARE(shown, QStringList({help + "120.html", help + "index.html"}));
        QVERIFY(fake.log.isEmpty());

        setHelpFolder(dir.path() + "/none/");
        showHelpContext(120);
        showHelp();
        // Against a missing folder the viewer is not called and each call shows the same error,
        // two in all.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(fake.allTexts(), QStringList(2, "Can not show help file because HHCtrl.OCX not "
                                                 "installed."));
        // Viewer and folder are global, so they are put back for other tests.
        setHelpViewer(nullptr);
        setHelpFolder(QString());
    }

    void browserVersion_data()
    {
        QTest::addColumn<int>("major"); // -1: the query failed
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.0") << 1 << 0 << "IE 3";
        QTest::newRow("1.1") << 1 << 1 << "IE 4";
        QTest::newRow("1.2") << 1 << 2 << "IE 5";
        // For major 1, minors 0 to 2 each have their own text and 3 and above share one; any other
        // major or a failed query gives the unknown text.
        QTest::newRow("1.3") << 1 << 3 << "IE >5";
        QTest::newRow("1.9") << 1 << 9 << "IE >5";
        QTest::newRow("2.0") << 2 << 0 << "<Bilinmiyor>";
        QTest::newRow("0.2") << 0 << 2 << "<Bilinmiyor>";
        QTest::newRow("failed") << -1 << 0 << "<Bilinmiyor>";
    }
    void browserVersion()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        std::optional<InternetLibraryVersion> v;
        if (major >= 0)
            v = InternetLibraryVersion{quint32(major), quint32(minor)};
        QTEST(browserVersionText(v), "text");
        // Called with no version, the text is the unknown one in this test run.
        QCOMPARE(browserVersionText(), QString("<Bilinmiyor>"));
    }

    void installationSettings()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        // With no ini file in the folder every field keeps its default.
        InstallSettings s = loadInstallSettings(folder);
        QCOMPARE(s.cataloguePassword, QString("KLM482915"));
        QCOMPARE(s.mailCommand, QString("xdg-email"));
        // Keys are read from one section; an empty WebSite and an absent Email both keep their
        // defaults.
        writeText(folder + "orvak.ini", "[ORVAK]\nOrderAddress=siparis@example.com\n"
                                        "MailCommand=/usr/local/bin/mailstub\n"
                                        "CataloguePassword=ABC123456\nWebSite=\n");
        s = loadInstallSettings(folder);
        QCOMPARE(s.orderAddress, QString("siparis@example.com"));
        QCOMPARE(s.mailCommand, QString("/usr/local/bin/mailstub"));
        QCOMPARE(s.cataloguePassword, QString("ABC123456"));
        QCOMPARE(s.webSite, InstallSettings().webSite); // empty keeps the default
        QCOMPARE(s.email, InstallSettings().email);
    }

    void aboutTexts()
    {
        QCOMPARE(about::updateLine("15.03.2013"), QString("Son Güncelleme : 15.03.2013"));
        // A date without two-digit day and month gives no line.
        QCOMPARE(about::updateLine("15.3.2013"), QString());
        // 282 is (1024 - 460) / 2, centring the splash across the screen.
        QCOMPARE(about::splashPosition(QSize(1024, 768), QSize(460, 300)), QPoint(282, 134));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
