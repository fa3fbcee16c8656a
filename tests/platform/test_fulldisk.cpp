/*
 * Mounts a 256 KiB tmpfs under a temporary folder, fills it to the last byte with a filler file,
 * and checks that each writer then returns false, keeps the old file's bytes and leaves no extra
 * file behind. The same writer is then run again with the filler removed, where it must succeed. A
 * second test restores an update package onto a disk with only part of the room it needs, and
 * requires the target folder to come out unchanged. If mounting is not allowed, the whole test is
 * skipped and nothing is unmounted.
 */
#include "foundation/settings.h"
#include "online/archiverestore.h"
#include "online/onlineservice.h"
#include "platform/atomicfile.h"
#include "../online/updatefixture.h"

#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace testpkg;

// Writers on a small file system that is full: every one reports the failure
// and leaves the old file as it was (before, a save on a full disk replaced the
// file with an empty one and reported success).
class TestFullDisk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_mount;
    bool m_mounted = false;

    // The filler lives inside the mount, so every byte written to it uses up the small file
    // system.
    QString filler() const { return m_mount + u"/dolgu"_s; }

    // Fills the file system to the last byte.
    void fill()
    {
        QFile f(filler());
        // Unbuffered writes with a flush after each one make a failed write show up at once,
        // instead of staying hidden in a buffer until close.
        QVERIFY(f.open(QIODevice::Append | QIODevice::Unbuffered));
        const QByteArray chunk(4096, 'x');
        // Whole 4 KiB chunks are written until one fails; the single-byte loop that follows uses
        // up whatever space is left.
        while (f.write(chunk) == chunk.size() && f.flush()) {
        }
        // Whatever a partial block left.
        while (f.write("x", 1) == 1 && f.flush()) {
        }
        f.close();
    }
    // Removing the filler frees the disk again; cleanup calls this so a test that failed while the
    // disk was full does not leave it full for the next one.
    void unfill() { QFile::remove(filler()); }

private Q_SLOTS:
    void initTestCase()
    {
        m_mount = m_tmp.path() + u"/disk"_s;
        QVERIFY(QDir().mkpath(m_mount));
        QProcess mount;
        // A 256 KiB limit keeps the disk small enough to fill quickly, and the 512 KiB row below
        // can never fit on it.
        mount.start(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=256k"_s, u"tmpfs"_s, m_mount});
        // A timeout, crash or non-zero exit code counts as no mount; m_mounted then stays false,
        // so cleanupTestCase does not run umount.
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit
            || mount.exitCode() != 0)
            QSKIP(qPrintable(u"a small file system cannot be mounted here (mount needs the right "
                             "to mount; run as root outside a restricting container): "_s
                             + QString::fromLocal8Bit(mount.readAllStandardError()).trimmed()));
        m_mounted = true;
    }
    void cleanupTestCase()
    {
        if (m_mounted)
            QProcess::execute(u"umount"_s, {m_mount});
    }
    void cleanup() { unfill(); }

    void writerKeepsOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<std::function<bool(const QString &)>>("write");
        // The new record carries a date that differs from a default AppSettings, so the written
        // bytes differ from the old file's.
        AppSettings s;
        s.lastUpdateDate = u"01.01.2030"_s;
        QTest::newRow("settings record") << u"ayarlar.gms"_s << encodeSettings(AppSettings())
                                         << std::function<bool(const QString &)>(
                                                [s](const QString &p) { return saveSettings(p, s); });
        QTest::newRow("small file") << u"hesap.dat"_s << QByteArray("eski kayit")
                                    << std::function<bool(const QString &)>([](const QString &p) {
                                           return writeFileAtomically(p, "yeni kayit");
                                       });
        // The 512 KiB write is larger than the whole disk, so it fails even with the filler gone.
        QTest::newRow("larger than the disk") << u"teklif.hvz"_s << QByteArray(3000, 'e')
                                              << std::function<bool(const QString &)>(
                                                     [](const QString &p) {
                                                         return writeFileAtomically(
                                                             p, QByteArray(512 * 1024, 'y'));
                                                     });
        // The service writes its local copy into the folder of p; the fetched index (N=4) differs
        // from the old file (N=3).
        QTest::newRow("local copy of the index")
            << online::OnlineService::LocalCopyName << QByteArray("W=ORVAK Fiyat Listesi\r\nN=3\r\n")
            << std::function<bool(const QString &)>([](const QString &p) {
                   AppSettings settings;
                   online::OnlineService service(settings, QFileInfo(p).path(), {});
                   service.acceptFetched("W=ORVAK Fiyat Listesi\r\nN=4\r\nMA=0\r\n");
                   return service.writeLocalCopy();
               });
        QTest::newRow("save file committed by hand")
            << u"metin.txt"_s << QByteArray("eski metin")
            << std::function<bool(const QString &)>([](const QString &p) {
                   QSaveFile f(p);
                   // "yeni metin" is 10 bytes, so a short write makes the row fail before the
                   // commit is tried.
                   return f.open(QIODevice::WriteOnly) && f.write("yeni metin") == 10
                          && commitSaveFile(f);
               });
    }
    void writerKeepsOldFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, old);
        QFETCH(std::function<bool(const QString &)>, write);
        const QString path = m_mount + u'/' + name;
        // The old file is written before the disk is filled, so it is sure to fit.
        QVERIFY(writeFile(path, old));
        fill();
        QVERIFY2(!write(path), "a write on a full disk reported success");
        QCOMPARE(readFile(path), old);
        // Nothing of the failed write stays behind.
        QCOMPARE(QDir(m_mount).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QFile::remove(path);
        // With room again the same write succeeds.
        unfill();
        QVERIFY(writeFile(path, old));
        // This row is left out because its 512 KiB write cannot fit on a 256 KiB disk even when it
        // is empty.
        if (name != u"teklif.hvz"_s)
            QVERIFY(write(path));
        QFile::remove(path);
    }

    // An update package on a disk that fills while it is read: refused as a
    // whole, the folder as it was, no staging folder left.
    void updateOnFullDiskChangesNothing()
    {
        const QString target = m_mount + u"/ORVAK"_s;
        QVERIFY(writeFile(target + u"/DATA/urunler.dat"_s, "eski urunler"));
        QVERIFY(writeFile(target + u"/DATA/gruplar.dat"_s, "eski gruplar"));
        // The package lies outside the mount, so only the restored files use the small disk.
        const QString package = m_tmp.path() + u"/paket.upz"_s;
        QVERIFY(writeFile(package, archive("01.01.2030", {fileEntry("DATA\\urunler.dat", "yeni"),
                                                          fileEntry("DATA\\gruplar.dat", QByteArray(200000, 'g')),
                                                          fileEntry("DATA\\buyuk.dat", QByteArray(200000, 'b'))})));
        const QMap<QString, QByteArray> before = snapshot(target);
        // After this, the 100 KiB filler leaves about 156 KiB free, less the old files: room for
        // the 4-byte entry, but not for either 200000-byte entry.
        fill();
        unfill(); // room for a part of the package only
        QVERIFY(writeFile(filler(), QByteArray(100 * 1024, 'x')));
        const online::ArchiveRestore::Result r = online::ArchiveRestore::restore(package, target);
        QVERIFY(!r.ok);
        // Comparing snapshots also catches any file or folder added under the target, not only
        // changed contents.
        QCOMPARE(snapshot(target), before);
    }
};

// The test uses no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestFullDisk)
#include "test_fulldisk.moc"
