// The installed program's folders: its shared folder is found from the
// program's place, and a user works on their own copy of the shipped
// catalogue, made on the first start.
#include "support/fakedialogs.h"

#include "foundation/appstate.h"
#include "foundation/folders.h"
#include "foundation/userdatafolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An installed program below a prefix: PREFIX/bin/orvak and the shared folder
// (help, the data folder with its tables and register, pictures, texts, an
// empty folder of saved documents) where the build puts it.
struct Prefix {
    QTemporaryDir dir;
    QString program;
    QString share;
    QString data;
    bool ok = false;
    Prefix()
    {
        program = dir.path() + u"/bin/orvak"_s;
        share = installedShareFolder(program);
        data = share + u"DATA/"_s;
        ok = share.startsWith(dir.path() + u'/') && writeFile(program, "program") &&
             writeFile(share + u"ORVAKKatalog.help/index.html"_s, "<p>yardım</p>") &&
             writeFile(share + u"orvak.ini"_s, "[ORVAK]") &&
             writeFile(data + u"files/secim.ini"_s, "[POMPA]") &&
             writeFile(data + u"hesap.dat"_s, "shipped register") &&
             writeFile(share + u"DATARSM/pompa.gif"_s, "GIF89a") &&
             writeFile(share + u"datatxt/garanti.txt"_s, "garanti") &&
             QDir().mkpath(share + u"__hesaplar"_s);
        for (const char *table : {"urunler.dat", "urungrp.dat", "gruplar.dat", "gruprsm.dat"})
            ok = ok && writeFile(data + QLatin1StringView(table), table);
    }
};

struct AppStateScope {
    AppState saved = appState();
    ~AppStateScope() { appState() = saved; }
};

} // namespace

class TestUserDataFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        setFileSystemProbe([](const QString &) { return u"ext4"_s; });
    }
    void cleanup() { setFileSystemProbe({}); }

    // The program in PREFIX/bin finds its help and shipped catalogue in
    // PREFIX/share/orvak: a remembered folder of that kind is accepted again,
    // a program elsewhere does not claim it.
    void installedProgramFindsItsSharedFolder()
    {
        Prefix p;
        QVERIFY(p.ok);
        FolderSearchResult r = searchFolders({p.program, {}, {}});
        QVERIFY(r.accepted());
        QCOMPARE(r.installFolder, p.share);
        QCOMPARE(r.dataFolder, p.data);

        r = searchFolders({p.program, p.share, p.data});
        QVERIFY(r.accepted());
        QCOMPARE(r.installFolder, p.share);

        QVERIFY(!isInstalledShareFolder(p.share, p.dir.path() + u"/opt/bin/orvak"_s));
        QVERIFY(!searchFolders({p.dir.path() + u"/opt/bin/orvak"_s, p.share, p.data}).accepted());
        QVERIFY(QDir(p.share + u"ORVAKKatalog.help"_s).removeRecursively());
        QVERIFY(!searchFolders({p.program, {}, {}}).installAccepted);
    }

    void whenTheUserNeedsACopy_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("data"); // relative to the temporary folder
        QTest::addColumn<bool>("copy");
        QTest::newRow("installed, shipped data") << true << true << "ORVAK/DATA" << true;
        QTest::newRow("read-only portable folder") << false << false << "ORVAK/DATA" << true;
        QTest::newRow("writable portable folder") << false << true << "ORVAK/DATA" << false;
        QTest::newRow("installed, the user's own folder") << true << false << "kendi/DATA" << false;
        QTest::newRow("installed, a folder not there") << true << false << "yok/DATA" << false;
    }
    void whenTheUserNeedsACopy()
    {
        QFETCH(bool, installed);
        QFETCH(bool, writable);
        QFETCH(QString, data);
        QFETCH(bool, copy);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + u"/ORVAK/DATA"_s));
        QVERIFY(QDir().mkpath(dir.path() + u"/kendi/DATA"_s));
        QCOMPARE(needsUserDataCopy(dir.path() + u"/ORVAK/"_s, dir.path() + u'/' + data + u'/',
                                   installed, writable),
                 copy);
    }

    // The copy holds the data folder and its siblings (empty ones too), not
    // the help or the files beside them, and is writable for the user even
    // when the shipped files are read-only.
    void copyHoldsTheCatalogue()
    {
        Prefix p;
        QVERIFY(p.ok);
        QVERIFY(QFile::setPermissions(p.data + u"urunler.dat"_s,
                                      QFileDevice::ReadOwner | QFileDevice::ReadOther));
        QTemporaryDir home;
        const QString root = home.path() + u"/orvak"_s;
        const UserDataCopy copy = copyShippedCatalogue(p.data, root);
        QCOMPARE(int(copy.outcome), int(UserDataCopy::Outcome::Copied));
        QCOMPARE(copy.dataFolder, root + u"/DATA/"_s);
        QVERIFY(isDataFolder(copy.dataFolder));
        QCOMPARE(readFile(root + u"/DATA/files/secim.ini"_s), "[POMPA]");
        QCOMPARE(readFile(root + u"/DATARSM/pompa.gif"_s), "GIF89a");
        QCOMPARE(readFile(root + u"/datatxt/garanti.txt"_s), "garanti");
        QVERIFY(QFileInfo(root + u"/__hesaplar"_s).isDir());
        QVERIFY(!QFileInfo::exists(root + u"/ORVAKKatalog.help"_s));
        QVERIFY(!QFileInfo::exists(root + u"/orvak.ini"_s));
        QVERIFY(QFileInfo(root + u"/DATA/urunler.dat"_s).permissions() & QFileDevice::WriteOwner);
        QDir left(root + u"/DATA"_s);
        QCOMPARE(left.entryList({u"*.kopyalaniyor"_s}, QDir::Files), QStringList());
    }

    // A copy broken off midway is completed; what the user already has there
    // (their register) is never overwritten. A complete copy is reused as it is.
    void copyKeepsWhatIsThere()
    {
        Prefix p;
        QVERIFY(p.ok);
        QTemporaryDir home;
        const QString root = home.path() + u"/orvak"_s;
        QVERIFY(writeFile(root + u"/DATA/hesap.dat"_s, "the user's register"));
        QVERIFY(writeFile(root + u"/DATA/urunler.dat"_s, "urunler.dat"));
        QVERIFY(writeFile(root + u"/DATA/gruplar.dat.kopyalaniyor"_s, "half a file"));
        QVERIFY(!isDataFolder(root + u"/DATA/"_s));

        UserDataCopy copy = copyShippedCatalogue(p.data, root);
        QCOMPARE(int(copy.outcome), int(UserDataCopy::Outcome::Copied));
        QCOMPARE(readFile(root + u"/DATA/hesap.dat"_s), "the user's register");
        QCOMPARE(readFile(root + u"/DATA/gruplar.dat"_s), "gruplar.dat");
        QVERIFY(!QFileInfo::exists(root + u"/DATA/gruplar.dat.kopyalaniyor"_s));

        QVERIFY(QFile::remove(root + u"/datatxt/garanti.txt"_s));
        copy = copyShippedCatalogue(p.data, root);
        QCOMPARE(int(copy.outcome), int(UserDataCopy::Outcome::Reused));
        QVERIFY(!QFileInfo::exists(root + u"/datatxt/garanti.txt"_s));
    }

    void copyThatCannotBeWrittenFails()
    {
        Prefix p;
        QVERIFY(p.ok);
        QTemporaryDir home;
        QVERIFY(writeFile(home.path() + u"/dosya"_s, "a file where the folder should be"));
        const UserDataCopy copy = copyShippedCatalogue(p.data, home.path() + u"/dosya/orvak"_s);
        QCOMPARE(int(copy.outcome), int(UserDataCopy::Outcome::Failed));
        QVERIFY2(copy.error.contains(u"kopyalanamadı"_s), qPrintable(copy.error));
    }

    // First start of an installed program: the copy becomes the data folder,
    // the user is told where and may choose another folder; the next start
    // goes on with the copy without a word.
    void firstStartMovesTheUserOntoTheCopy_data()
    {
        QTest::addColumn<bool>("chooseAnother");
        QTest::addColumn<bool>("dialogConfirmed");
        QTest::addColumn<QString>("dataFolder"); // relative to the user's folder; empty: chosen
        QTest::newRow("keeps the copy") << false << false << "orvak/DATA/";
        QTest::newRow("chooses another") << true << true << "";
        QTest::newRow("dialog cancelled") << true << false << "orvak/DATA/";
    }
    void firstStartMovesTheUserOntoTheCopy()
    {
        QFETCH(bool, chooseAnother);
        QFETCH(bool, dialogConfirmed);
        QFETCH(QString, dataFolder);
        AppStateScope scope;
        Prefix p;
        QVERIFY(p.ok);
        QTemporaryDir home;
        const QString root = home.path() + u"/orvak"_s;
        const QString chosen = home.path() + u"/dukkan/DATA/"_s;
        FakeDialogs dialogs;
        dialogs.yesNo.enqueue(chooseAnother);
        int dialogRuns = 0;
        const auto chooseFolders = [&] {
            ++dialogRuns;
            if (dialogConfirmed)
                appState().dataFolder = chosen;
            else
                appState().dataFolder = u"/dialog/left/this/"_s;
            return dialogConfirmed;
        };
        appState().installFolder = p.share;
        appState().dataFolder = p.data;
        QVERIFY(provideUserDataFolder(root, true, chooseFolders));
        QCOMPARE(appState().dataFolder,
                 dataFolder.isEmpty() ? chosen : home.path() + u'/' + dataFolder);
        QCOMPARE(dialogRuns, chooseAnother ? 1 : 0);
        QCOMPARE(dialogs.allTexts(), QStringList{userDataCopiedQuestion(root + u"/DATA/"_s)});
        QVERIFY(
            dialogs.allTexts().constFirst().contains(QDir::toNativeSeparators(root + u"/DATA/"_s)));

        // The next start: the shipped folder again (nothing remembered), the copy is there.
        appState().dataFolder = p.data;
        QVERIFY(provideUserDataFolder(root, true, chooseFolders));
        QCOMPARE(appState().dataFolder, root + u"/DATA/"_s);
        QCOMPARE(dialogs.log.size(), 1);
        QVERIFY(!dialogs.unexpectedQuestion);
    }

    void folderTheUserMayWriteStays()
    {
        AppStateScope scope;
        Prefix p;
        QVERIFY(p.ok);
        QTemporaryDir home;
        FakeDialogs dialogs;
        appState().installFolder = p.share;
        appState().dataFolder = home.path() + u'/';
        QVERIFY(provideUserDataFolder(home.path() + u"/orvak"_s, true, {}));
        QCOMPARE(appState().dataFolder, home.path() + u'/');
        QVERIFY(dialogs.log.isEmpty());
        QVERIFY(!QFileInfo::exists(home.path() + u"/orvak"_s));
    }

    void failedCopyIsReported()
    {
        AppStateScope scope;
        Prefix p;
        QVERIFY(p.ok);
        QTemporaryDir home;
        QVERIFY(writeFile(home.path() + u"/dosya"_s, "in the way"));
        FakeDialogs dialogs;
        appState().installFolder = p.share;
        appState().dataFolder = p.data;
        QVERIFY(!provideUserDataFolder(home.path() + u"/dosya/orvak"_s, true, {}));
        QCOMPARE(appState().dataFolder, p.data);
        QCOMPARE(dialogs.textsOf(FakeDialogs::Kind::Error).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestUserDataFolder)
#include "test_userdatafolder.moc"
