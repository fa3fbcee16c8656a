/*
 * Tests the update command-line tool as a separate process on packages built two ways: by the
 * packer tool, and as byte-level archives from the update fixture. Each test copies the demo
 * installation folder, fixes the last update date in its settings file, runs "update check" or
 * "update apply" and compares whole-tree snapshots before and after. Snapshots are taken one level
 * above the installation copy, so any write outside it also shows up. Refused packages must leave
 * every file and the stored date as they were.
 */
#include "foundation/settings.h"
#include "support/datagenrun.h"
#include "support/toolrun.h"
#include "updatefixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace testpkg;

// Packages made by orvak-pack and by the tests' own packer, checked and applied
// through orvak-cli to copies of the demo installation folder.
class TestUpdateCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_demo; // the demo installation folder (holds DATA, DATARSM, ...)
    QString m_case; // a copy of it as "ORVAK" beside "outside"

    // The DATA folder of the copy, passed to the tool with --data; its settings file holds the
    // last update date.
    QString data() const { return m_case + u"/ORVAK/DATA"_s; }
    QString package() const { return m_tmp.path() + u"/paket.upz"_s; }

    // Copies the demo folder with cp -a and adds a file beside the copy, so a package that writes
    // outside the installation folder changes the snapshot.
    void freshCopy()
    {
        m_case = m_tmp.path() + u"/case"_s;
        QDir(m_case).removeRecursively();
        QVERIFY(QDir().mkpath(m_case));
        QCOMPARE(QProcess::execute(u"cp"_s, {u"-a"_s, m_demo, m_case + u"/ORVAK"_s}), 0);
        QVERIFY(writeFile(m_case + u"/outside/keep.txt"_s, "dokunma"));
    }
    void setLastUpdate(const QString &date)
    {
        AppSettings s;
        loadSettings(data() + u"/ayarlar.gms"_s, s);
        s.lastUpdateDate = date;
        QVERIFY(saveSettings(data() + u"/ayarlar.gms"_s, s));
    }
    QString lastUpdate() const
    {
        AppSettings s;
        loadSettings(data() + u"/ayarlar.gms"_s, s);
        return s.lastUpdateDate;
    }
    ToolRun update(const QString &command, const QString &file)
    {
        return runTool(u"orvak-cli"_s, {u"--data"_s, data(), u"update"_s, command, file});
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = m_tmp.path() + u"/demo/ORVAK"_s;
        QString errors;
        // The demo folder is built once for the whole test case; each test then works on its own
        // copy of it.
        QCOMPARE(buildDemoFolder(m_demo + u"/DATA"_s, &errors), 0);
    }

    void roundTrip()
    {
        freshCopy();
        // A day before the package date, so the package counts as newer.
        setLastUpdate(u"31.12.2029"_s);
        const QString source = m_tmp.path() + u"/kaynak"_s;
        QDir(source).removeRecursively();
        QByteArray noise;
        // Seventy thousand bytes from a formula rather than one repeated byte, so the packed data
        // is not uniform; the 40000-byte file in a nested folder adds a second large entry.
        for (int i = 0; i < 70000; ++i)
            noise += char((i * 7919) >> 3);
        QVERIFY(writeFile(source + u"/DATA/urunler.dat"_s, "yeni tablo"));
        QVERIFY(writeFile(source + u"/DATA/yeni.txt"_s, "y"));
        QVERIFY(writeFile(source + u"/DATARSM/buyuk.bin"_s, noise));
        QVERIFY(writeFile(source + u"/EK/ALT/not.txt"_s, QByteArray(40000, 'n')));
        const ToolRun pack = runTool(u"orvak-pack"_s, {u"--date"_s, u"01.01.2030"_s, source, package()});
        QVERIFY2(pack.exitCode == 0, qPrintable(pack.err));

        // Names inside the package use backslash separators, relative to the packed folder.
        const QStringList names{u"DATA\\urunler.dat"_s, u"DATA\\yeni.txt"_s, u"DATARSM\\buyuk.bin"_s,
                                u"EK\\ALT\\not.txt"_s};
        const ToolRun check = update(u"check"_s, package());
        QCOMPARE(check.exitCode, 0);
        // check writes exactly one line, a JSON object.
        QCOMPARE(check.lines().size(), 1);
        QCOMPARE(QJsonDocument::fromJson(check.out).object(),
                 QJsonDocument::fromJson(R"({"kind":"full","headerOk":true,"date":"01.01.2030","newer":true,)"
                                         R"("files":["DATA\\urunler.dat","DATA\\yeni.txt","DATARSM\\buyuk.bin",)"
                                         R"("EK\\ALT\\not.txt"]})").object());

        // Expected state: the copy as it was, with each packed file placed under the installation
        // folder, which overwrites the existing urunler.dat.
        QMap<QString, QByteArray> expected = snapshot(m_case);
        const QMap<QString, QByteArray> packed = snapshot(source);
        for (auto it = packed.cbegin(); it != packed.cend(); ++it)
            expected.insert(u"ORVAK/"_s + it.key(), it.value());
        const ToolRun apply = update(u"apply"_s, package());
        QVERIFY2(apply.exitCode == 0, qPrintable(apply.err));
        QCOMPARE(apply.lines(), names + QStringList{u"Güncelleme işlemleri başarıyla tamamlandı. "
                                                    "4/4 dosya belirtilen klasöre kopyalandı."_s});
        QCOMPARE(lastUpdate(), u"01.01.2030"_s);
        QMap<QString, QByteArray> after = snapshot(m_case);
        // The settings file is left out of the comparison because apply writes the new last update
        // date into it.
        after.remove(u"ORVAK/DATA/ayarlar.gms"_s);
        expected.remove(u"ORVAK/DATA/ayarlar.gms"_s);
        QCOMPARE(after, expected);

        // The same package again is as old as the last applied one.
        const QMap<QString, QByteArray> before = snapshot(m_case);
        const ToolRun again = update(u"apply"_s, package());
        // Same date as the last applied package counts as not newer: exit code 1 and no file
        // changed.
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains(u"(01.01.2030) mecvut durumdan daha ESKİ."_s), qPrintable(again.err));
        QCOMPARE(snapshot(m_case), before);
    }

    void wholeDemoFolder()
    {
        // The whole installation folder, pictures included, packed and applied
        // onto a copy of itself: every file comes back as it was.
        freshCopy();
        // The demo folder itself is packed, and the copy equals it, so applying must leave every
        // file but the settings file unchanged.
        const ToolRun pack = runTool(u"orvak-pack"_s, {u"--date"_s, u"02.02.2031"_s, m_demo, package()});
        QVERIFY2(pack.exitCode == 0, qPrintable(pack.err));
        QMap<QString, QByteArray> before = snapshot(m_case);
        const ToolRun apply = update(u"apply"_s, package());
        QVERIFY2(apply.exitCode == 0, qPrintable(apply.err));
        QCOMPARE(lastUpdate(), u"02.02.2031"_s);
        QMap<QString, QByteArray> after = snapshot(m_case);
        before.remove(u"ORVAK/DATA/ayarlar.gms"_s);
        after.remove(u"ORVAK/DATA/ayarlar.gms"_s);
        QCOMPARE(after, before);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // part of the standard error
        const QByteArray good = fileEntry("DATA\\urunler.dat", "yeni");
        // Each bad archive puts a good entry first, so the unchanged snapshot shows nothing at all
        // is written when any entry is refused.
        const QByteArray whole = archive("01.06.2024", {good, fileEntry("DATARSM\\x.jpg", QByteArray(30000, 'x'))});
        const QString invalid = u"Arşiv dosyası geçersiz: "_s;
        QTest::newRow("parent name") << archive("01.06.2024", {good, fileEntry("..\\outside\\keep.txt", "k")})
                                     << invalid + u"..\\outside\\keep.txt"_s;
        QTest::newRow("parent inside") << archive("01.06.2024", {good, fileEntry("DATA\\..\\..\\x", "k")})
                                       << invalid + u"DATA\\..\\..\\x"_s;
        QTest::newRow("absolute") << archive("01.06.2024", {good, fileEntry("/tmp/orvak-x", "k")})
                                  << invalid + u"/tmp/orvak-x"_s;
        // A drive letter followed by a relative path is refused like an absolute one.
        QTest::newRow("drive relative") << archive("01.06.2024", {good, fileEntry("C:..\\x", "k")})
                                        << invalid + u"C:..\\x"_s;
        // Dropping the last hundred bytes of a valid archive gives a read error.
        QTest::newRow("truncated") << whole.left(whole.size() - 100) << u"Arşiv dosyası okuma hatası"_s;
        // The entry's content starts with a mark the reader does not accept.
        QTest::newRow("bad mark") << archive("01.06.2024", {good, entry("DATA\\b", QByteArray("EC1\0", 4) + le32(0))})
                                  << u"Geçersiz arşiv türü"_s;
        QTest::newRow("older") << archive("29.05.2024", {good}) << u"(29.05.2024) mecvut durumdan daha ESKİ."_s;
        // The same day as the stored last update (30.05.2024) is refused like an older one.
        QTest::newRow("same day") << archive("30.05.2024", {good}) << u"(30.05.2024) mecvut durumdan daha ESKİ."_s;
        const QByteArray price = priceHeaderText("01.06.2024");
        // A price package header, a 16-bit length and the header text followed by zero bytes, is
        // refused by apply with its own message.
        QTest::newRow("price package") << le16(price.size()) + price + QByteArray(40, '\0')
                                       << u"Seçtiğiniz dosya güncelleme işlemleri için uygun değil."_s;
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        freshCopy();
        setLastUpdate(u"30.05.2024"_s);
        QVERIFY(writeFile(package(), bytes));
        const QMap<QString, QByteArray> before = snapshot(m_case);
        const ToolRun apply = update(u"apply"_s, package());
        // Every refusal exits with code 1, reports on standard error and leaves the files and the
        // stored date unchanged.
        QCOMPARE(apply.exitCode, 1);
        QVERIFY2(apply.err.contains(message), qPrintable(apply.err));
        QCOMPARE(snapshot(m_case), before);
        QCOMPARE(lastUpdate(), u"30.05.2024"_s);
    }

    void checkOtherFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("json");
        const QByteArray price = priceHeaderText("01.06.2024");
        QTest::newRow("price") << le16(price.size()) + price + QByteArray(40, '\0')
                               << u"{\"kind\":\"price\",\"headerOk\":true,\"date\":\"01.06.2024\",\"newer\":true,\"files\":[]}"_s;
        // An older full package reports newer false yet still lists its files.
        QTest::newRow("older full") << archive("01.06.2004", {fileEntry("a", "b")})
                                    << u"{\"kind\":\"full\",\"headerOk\":true,\"date\":\"01.06.2004\",\"newer\":false,\"files\":[\"a\"]}"_s;
        // An invalid day makes the header fail: no date and no files, though the kind is still
        // full.
        QTest::newRow("bad date") << archive("41.06.2024", {fileEntry("a", "b")})
                                  << u"{\"kind\":\"full\",\"headerOk\":false,\"date\":null,\"newer\":false,\"files\":[]}"_s;
        // Bytes that match no package type give a null kind.
        QTest::newRow("garbage") << QByteArray(200, 'g')
                                 << u"{\"kind\":null,\"headerOk\":false,\"date\":null,\"newer\":false,\"files\":[]}"_s;
    }
    void checkOtherFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, json);
        // The copy is made only once, for the first row, as check leaves the files as they are.
        if (m_case.isEmpty())
            freshCopy();
        setLastUpdate(u"30.05.2024"_s);
        QVERIFY(writeFile(package(), bytes));
        const ToolRun check = update(u"check"_s, package());
        QCOMPARE(check.exitCode, 0);
        QCOMPARE(check.lines().size(), 1);
        // The parsed objects are compared, so key order and spacing in the output do not matter.
        QCOMPARE(QJsonDocument::fromJson(check.out).object(), QJsonDocument::fromJson(json.toUtf8()).object());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestUpdateCli)
#include "test_update_cli.moc"
