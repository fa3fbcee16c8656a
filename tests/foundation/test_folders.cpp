/*
 * Tests the rules that find and check the program's installation folder and its data folder.
 * Installation builds a temporary tree with the program file, a help folder and the four table
 * files. Tests remove parts of that tree to see when a folder is refused. The file system probe is
 * a global hook: init makes it report ext4 for every path, and cleanup or ProbeScope resets it, so
 * cases that need a network or disc type install their own probe. Other cases cover the folder
 * dialog's state, path lookup in any case, the temp folder fallback and values kept in the
 * settings store.
 */
#include "foundation/folderchoice.h"
#include "foundation/folders.h"
#include "platform/pathcase.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Name of the program file placed in each installation and passed to the checks as the program's
// name.
const QString kProgram = u"orvak"_s;

void touch(const QString &path)
{
    // Creates the parent folders first, so a file can be placed at any depth; the file is left
    // empty.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// An installation folder "ORVAK/" with the program, its help and a data
// folder "DATA/" with the four table files.
struct Installation {
    // Owns the whole tree, which is removed when the Installation goes out of scope.
    QTemporaryDir dir;
    QString install;
    QString data;
    Installation()
    {
        // Both paths end in a slash, so file names are appended directly.
        install = dir.path() + "/ORVAK/";
        data = install + "DATA/";
        touch(install + kProgram);
        // The help is a folder, not a file, because isInstallFolder rejects a plain help file.
        QDir().mkpath(install + "ORVAKKatalog.help");
        for (const char *t : {"urunler.dat", "urungrp.dat", "gruplar.dat", "gruprsm.dat"})
            touch(data + t);
    }
};

// Every file system is a local disk unless the test says otherwise.
struct ProbeScope {
    explicit ProbeScope(FileSystemProbe p) { setFileSystemProbe(std::move(p)); }
    // An empty probe restores the system probe, as systemProbeOnTempFolder relies on.
    ~ProbeScope() { setFileSystemProbe({}); }
};

} // namespace

class TestFolders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Reset before each case, so a probe set by one case does not leak into the next.
        setFileSystemProbe([](const QString &) { return u"ext4"_s; });
    }
    void cleanup() { setFileSystemProbe({}); }

    void ensureTrailingAppendsOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Empty text becomes a lone separator, and text that already ends in one is left
        // unchanged.
        QTest::newRow("empty") << ""
                               << "/";
        QTest::newRow("plain") << "/a/b"
                               << "/a/b/";
        QTest::newRow("already") << "/a/b/"
                                 << "/a/b/";
        QTest::newRow("root") << "/"
                              << "/";
    }
    void ensureTrailingAppendsOnce()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(ensureTrailing(text, QLatin1Char('/')), result);
        // The separator is a parameter, so a backslash works the same way.
        QCOMPARE(ensureTrailing("C:\\x", QLatin1Char('\\')), QString("C:\\x\\"));
    }

    void fileSystemTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("ext4") << "ext4" << true;
        // tmpfs counts as fixed; network, FUSE, disc, removable and empty types do not.
        QTest::newRow("tmpfs") << "tmpfs" << true;
        // Windows drive kinds go through the same check as Linux file system names.
        QTest::newRow("windows fixed") << "fixed" << true;
        QTest::newRow("nfs") << "nfs" << false;
        QTest::newRow("cifs") << "cifs" << false;
        QTest::newRow("smb2") << "smb2" << false;
        QTest::newRow("sshfs") << "fuse.sshfs" << false;
        QTest::newRow("fuse") << "fuse" << false;
        QTest::newRow("9p") << "9p" << false;
        QTest::newRow("cd") << "iso9660" << false;
        QTest::newRow("dvd") << "UDF" << false;
        QTest::newRow("windows network") << "remote" << false;
        QTest::newRow("windows removable") << "removable" << false;
        QTest::newRow("unknown") << "" << false;
    }
    void fileSystemTypes()
    {
        QFETCH(QString, type);
        QFETCH(bool, fixed);
        QCOMPARE(isFixedFileSystemType(type), fixed);
    }

    // The real probe knows the file system the tests run on.
    void systemProbeOnTempFolder()
    {
        // Uses the real probe rather than the one init set.
        setFileSystemProbe({});
        QVERIFY(!systemFileSystemType(QDir::tempPath()).isEmpty());
        // A relative path is never a fixed drive.
        QVERIFY(!isFixedDrive("relative/DATA/"));
    }

    // Removable media are recognised by their disk's flag; a partition asks
    // its disk.
    void removableDevices()
    {
        QTemporaryDir sys;
        const QString root = sys.path();
        // Builds a small block-device tree under root: a disk folder with one partition subfolder,
        // a removable flag file, and links to both from class/block.
        const auto disk = [&](const QString &name, const QByteArray &flag) {
            const QString dir = root + "/devices/pci0/block/" + name;
            QDir().mkpath(dir + "/" + name + "1");
            QFile f(dir + "/removable");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(flag + "\n");
            QDir().mkpath(root + "/class/block");
            QVERIFY(QFile::link(dir, root + "/class/block/" + name));
            QVERIFY(QFile::link(dir + "/" + name + "1", root + "/class/block/" + name + "1"));
        };
        disk("sda", "0");
        disk("sdb", "1");
        // A partition has no flag of its own and takes its disk's flag: sda1 follows sda's 0, sdb1
        // follows sdb's 1.
        QVERIFY(!isRemovableBlockDevice("/dev/sda1", root));
        QVERIFY(!isRemovableBlockDevice("/dev/sda", root));
        QVERIFY(isRemovableBlockDevice("/dev/sdb1", root));
        QVERIFY(isRemovableBlockDevice("/dev/sdb", root));
        // A device missing from the tree, or an empty path, is not removable.
        QVERIFY(!isRemovableBlockDevice("/dev/nvme0n1p1", root));
        QVERIFY(!isRemovableBlockDevice("", root));
    }

    void dataFolderTest_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("fsType");
        QTest::addColumn<bool>("accepted");
        // Any missing table file rejects the folder, and so does a file system that is not fixed.
        QTest::newRow("complete") << ""
                                  << "ext4" << true;
        QTest::newRow("no urunler") << "urunler.dat"
                                    << "ext4" << false;
        QTest::newRow("no urungrp") << "urungrp.dat"
                                    << "ext4" << false;
        QTest::newRow("no gruplar") << "gruplar.dat"
                                    << "ext4" << false;
        QTest::newRow("no gruprsm") << "gruprsm.dat"
                                    << "ext4" << false;
        QTest::newRow("network drive") << ""
                                       << "nfs" << false;
        QTest::newRow("sshfs") << ""
                               << "fuse.sshfs" << false;
        QTest::newRow("cd") << ""
                            << "iso9660" << false;
    }
    void dataFolderTest()
    {
        QFETCH(QString, missing);
        QFETCH(QString, fsType);
        Installation inst;
        if (!missing.isEmpty())
            QVERIFY(QFile::remove(inst.data + missing));
        QString probed;
        ProbeScope probe([&](const QString &p) {
            probed = p;
            return fsType;
        });
        QTEST(isDataFolder(inst.data), "accepted");
        // The probed path is checked only in the complete case, where it must be exactly the data
        // folder.
        if (missing.isEmpty())
            QCOMPARE(probed, inst.data);
    }

    void dataFolderEdgeCases()
    {
        Installation inst;
        // The root folder and an empty path are rejected.
        QVERIFY(!isDataFolder("/"));
        QVERIFY(!isDataFolder(""));
        QVERIFY(!isDataFolder(inst.install + "NOWHERE/"));
        // A relative path is no fixed drive, even when the folder is there.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(inst.install);
        const bool relative = isDataFolder("DATA/");
        // The working folder is restored before the check, so a failure cannot leave it changed
        // for later cases.
        QDir::setCurrent(previous);
        QVERIFY(!relative);
        // Table files in another case are found.
        for (const char *t : {"urunler.dat", "urungrp.dat"})
            QVERIFY(QFile::rename(inst.data + t, inst.data + QString(t).toUpper()));
        QVERIFY(isDataFolder(inst.data));
    }

    void installFolderTest()
    {
        Installation inst;
        // The folder needs the named program file and a help folder.
        QVERIFY(isInstallFolder(inst.install, kProgram));
        QVERIFY(!isInstallFolder(inst.install, "other-program"));
        QVERIFY(!isInstallFolder("/", kProgram));
        QVERIFY(QDir(inst.install + "ORVAKKatalog.help").removeRecursively());
        QVERIFY(!isInstallFolder(inst.install, kProgram));
        // A help folder named after the program, in any case, also counts.
        QDir().mkpath(inst.install + "orvak.HELP"); // the short name, in another case
        QVERIFY(isInstallFolder(inst.install, kProgram));
        // A help file is not a help folder.
        QVERIFY(QDir(inst.install + "orvak.HELP").removeRecursively());
        touch(inst.install + "ORVAK.help");
        QVERIFY(!isInstallFolder(inst.install, kProgram));
    }

    void search_data()
    {
        // Keys into the roots map built in search.
        QTest::addColumn<QString>("root");    // "" / "program" / "other" / "nohelp"
        QTest::addColumn<QString>("veriler"); // "" / "data" / "other"
        QTest::addColumn<bool>("programHasHelp");
        QTest::addColumn<bool>("installAccepted");
        QTest::addColumn<bool>("dataAccepted");
        QTest::addColumn<QString>("dataIs"); // "data" / "other" / "" (not searched)
        // Valid stored folders are used as given. Empty values fall back to the program's own
        // folder. A stored root without help falls back to the program's installation, and a data
        // folder without tables falls back to the program's DATA.
        QTest::newRow("remembered folders") << "other"
                                            << "other" << true << true << true << "other";
        QTest::newRow("empty values: program folder") << ""
                                                      << "" << true << true << true << "data";
        QTest::newRow("root without help falls back") << "nohelp"
                                                      << "other" << true << true << true << "other";
        // When the program's own folder also lacks help, nothing is accepted and the data folder
        // is left empty.
        QTest::newRow("no installation folder: data not searched")
            << "nohelp"
            << "other" << false << false << false << "";
        QTest::newRow("veriler without tables falls back")
            << "program"
            << "empty" << true << true << true << "data";
    }
    void search()
    {
        QFETCH(QString, root);
        QFETCH(QString, veriler);
        QFETCH(bool, programHasHelp);
        QFETCH(QString, dataIs);
        Installation inst;
        if (!programHasHelp)
            QVERIFY(QDir(inst.install + "ORVAKKatalog.help").removeRecursively());
        // A second installation elsewhere, and a folder without help.
        Installation other;
        const QString noHelp = other.dir.path() + "/NOHELP/";
        touch(noHelp + kProgram);
        const QString empty = other.dir.path() + "/EMPTY/";
        QDir().mkpath(empty);

        // The empty key maps to an empty path, so dataIs "" expects an empty dataFolder.
        const QHash<QString, QString> roots = {
            {"", ""}, {"program", inst.install}, {"other", other.install}, {"nohelp", noHelp}};
        const QHash<QString, QString> datas = {
            {"", ""}, {"data", inst.data}, {"other", other.data}, {"empty", empty}};
        FolderSearchInput in;
        // The program always sits in inst, which is where every fallback points.
        in.programFile = inst.install + kProgram;
        in.registryRoot = roots.value(root);
        in.registryData = datas.value(veriler);
        const FolderSearchResult r = searchFolders(in);
        QTEST(r.installAccepted, "installAccepted");
        QTEST(r.dataAccepted, "dataAccepted");
        QCOMPARE(r.dataFolder, datas.value(dataIs));
        if (r.installAccepted)
            QCOMPARE(r.installFolder, root == "other" ? other.install : inst.install);
    }

    // The data folder on a network drive is rejected, the program's DATA is
    // taken instead.
    void searchSkipsNetworkDataFolder()
    {
        Installation inst;
        Installation remote;
        // Only paths under the remote tree report a network file system.
        ProbeScope probe([&](const QString &p) {
            return p.startsWith(remote.dir.path()) ? u"cifs"_s
                                                   : u"ext4"_s;
        });
        FolderSearchInput in;
        in.programFile = inst.install + kProgram;
        in.registryData = remote.data;
        const FolderSearchResult r = searchFolders(in);
        QVERIFY(r.accepted());
        QCOMPARE(r.dataFolder, inst.data);
    }

    // The folder dialog's rules: starting texts, the data field filled in
    // from the chosen installation folder, the focus and the confirm button.
    void folderChoiceRules()
    {
        Installation inst;
        const QString elsewhere = inst.dir.path() + "/BOS/";
        QDir().mkpath(elsewhere);
        // With these arguments, both texts start from elsewhere, and the data text becomes
        // elsewhere plus DATA/. Elsewhere holds no installation, so confirm is off and focus stays
        // off the data field.
        FolderChoice c = openFolderChoice("/", "", elsewhere, kProgram);
        QCOMPARE(c.installText, elsewhere);
        QCOMPARE(c.dataText, elsewhere + "DATA/");
        QVERIFY(!c.confirmEnabled());
        QVERIFY(!c.focusOnData());

        // Cleared so that choosing the installation fills in the data field.
        c.dataText.clear();
        // The folder is given without a trailing slash and is stored with one.
        installFolderChosen(c, inst.dir.path() + "/ORVAK", kProgram);
        QCOMPARE(c.installText, inst.install);
        QCOMPARE(c.dataText, inst.data);
        QVERIFY(c.confirmEnabled());

        // A data field that is already set is left alone.
        dataFolderChosen(c, elsewhere, kProgram);
        installFolderChosen(c, inst.install, kProgram);
        QCOMPARE(c.dataText, elsewhere);
        QVERIFY(c.focusOnData());
        QVERIFY(!c.confirmEnabled());
    }

    void pathCase()
    {
        QTemporaryDir dir;
        const QString base = dir.path() + "/";
        touch(base + "DATARSM/Resim.JPG");
        QDir().mkpath(base + "data");
        // Each existing part of the path is matched to its spelling on disk, whatever case was
        // given.
        QCOMPARE(resolvePathCase(base + "datarsm/resim.jpg"), base + "DATARSM/Resim.JPG");
        // "data" and ".." are kept as they are, and only DataRsm is rewritten.
        QCOMPARE(resolvePathCase(base + "data/../DataRsm/"), base + "data/../DATARSM/");
        // Missing parts are kept as given.
        QCOMPARE(resolvePathCase(base + "datarsm/yeni/x.jpg"), base + "DATARSM/yeni/x.jpg");
        // The exact spelling wins when both exist.
        touch(base + "datarsm/Resim.JPG");
        QCOMPARE(resolvePathCase(base + "datarsm/resim.jpg"), base + "datarsm/Resim.JPG");
        QVERIFY(fileExistsAnyCase(base + "DATARSM/RESIM.jpg"));
        // A folder is not a file, even when the name matches.
        QVERIFY(!fileExistsAnyCase(base + "DATARSM"));
        QVERIFY(folderExistsAnyCase(base + "DataRSM"));
    }

    void tempFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(tempFolderPath(dir.path()), dir.path() + "/");
        // An empty or missing folder falls back to the root path.
        QCOMPARE(tempFolderPath(""), QDir::rootPath());
        QCOMPARE(tempFolderPath(dir.path() + "/missing"), QDir::rootPath());
        // The default result always ends in a slash.
        QVERIFY(tempFolderPath().endsWith('/'));
    }

    void registryValues()
    {
        if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
            QSKIP("XDG_CONFIG_HOME not set: the user's own settings store is left alone");
        writeRegistryValue("Root", "/opt/ORVAK/");
        writeRegistryValue("Veriler", "/opt/ORVAK/DATA/");
        QCOMPARE(readRegistryValue("Root"), QString("/opt/ORVAK/"));
        QCOMPARE(readRegistryValue("Veriler"), QString("/opt/ORVAK/DATA/"));
        // A name that was never written reads back as an empty string.
        QCOMPARE(readRegistryValue("Yok"), QString());
        // Folder names with commas, quotes and Turkish letters come back as written.
        const QString odd = "/home/Çağrı/Bayi, \"Şube\" 1/DATA/";
        writeRegistryValue("Veriler", odd);
        QCOMPARE(readRegistryValue("Veriler"), odd);
    }
};

QTEST_GUILESS_MAIN(TestFolders)
#include "test_folders.moc"
