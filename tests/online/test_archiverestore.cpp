/*
 * Tests reading and restoring update packages: header checks for the full and price kinds, date
 * comparison, the turning of stored names into relative paths, and restores of archives built by
 * the test helpers. Before each test a target folder is laid down with old data files next to an
 * outside folder. Most tests then compare snapshots of the whole case tree, so a refused or failed
 * restore is shown to leave it unchanged and a good one to change only the expected files. The
 * packer is also run end to end against the reader.
 */
#include "online/archiverestore.h"
#include "online/archivewriter.h"
#include "online/packageheader.h"
#include "updatefixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace testpkg;
using online::ArchiveRestore;
using online::PackageHeader;
using online::PackageKind;

// Lets PackageKind be a column of data-driven tests.
Q_DECLARE_METATYPE(PackageKind)

// Reading packages: headers of both kinds, the archive with its blocks and
// names, and the restore into a small tree beside an outside folder.
class TestArchiveRestore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_root;   // holds "target" and "outside"
    QString m_target; // the parent of the data folder

    // Every case writes its package into the case folder, beside the target and outside it.
    QString packagePath() const { return m_root + u"/paket.upz"_s; }

private Q_SLOTS:
    // Runs before each test: removing the case folder first keeps leftovers of one test out of the
    // next snapshot, then two data files, an image and a file outside the target are written.
    void init()
    {
        m_root = m_tmp.path() + u"/case"_s;
        QDir(m_root).removeRecursively();
        m_target = m_root + u"/target"_s;
        QVERIFY(writeFile(m_target + u"/DATA/urunler.dat"_s, "eski urunler"));
        QVERIFY(writeFile(m_target + u"/DATA/gruplar.dat"_s, "eski gruplar"));
        QVERIFY(writeFile(m_target + u"/DATARSM/a.jpg"_s, "eski resim"));
        QVERIFY(writeFile(m_root + u"/outside/keep.txt"_s, "dokunma"));
    }

    // The full header has a 32-bit length prefix and the price header a 16-bit one, so reading
    // with the other kind fails. The date column is what dateText() must give even when the header
    // is invalid: a wrong text or an impossible date still reports the date read, while a wrong
    // length or a short file reports none.
    void headerCheck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<PackageKind>("kind");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("date");
        const QByteArray full = fullHeaderText("05.06.2024");
        const QByteArray price = priceHeaderText("05.06.2024");
        const QByteArray tail("0123456789");
        QTest::newRow("full") << le32(full.size()) + full + tail << PackageKind::Full << true << "05.06.2024";
        QTest::newRow("price") << le16(price.size()) + price + tail << PackageKind::Price << true << "05.06.2024";
        QTest::newRow("price read as full") << le16(price.size()) + price + tail << PackageKind::Full << false << "";
        QTest::newRow("full read as price") << le32(full.size()) + full + tail << PackageKind::Price << false << "";
        // The prefix claims one byte more than the text, so the header is not matched and no date
        // is read.
        QTest::newRow("length off by one") << le32(full.size() + 1) + full + tail << PackageKind::Full << false << "";
        QTest::newRow("other text") << le32(full.size()) + QByteArray(full).replace("KARPE", "KARPA") + tail
                                    << PackageKind::Full << false << "05.06.2024";
        QTest::newRow("impossible date") << le32(full.size()) + fullHeaderText("31.02.2024") + tail
                                         << PackageKind::Full << false << "31.02.2024";
        QTest::newRow("no date") << le32(full.size()) + fullHeaderText("xx.yy.zzzz") + tail
                                 << PackageKind::Full << false << "xx.yy.zzzz";
        // The file stops six bytes before the announced text length is reached, with no tail after
        // it.
        QTest::newRow("file no longer than the text") << le32(full.size()) + full.left(full.size() - 6)
                                                      << PackageKind::Full << false << "";
        QTest::newRow("empty file") << QByteArray() << PackageKind::Full << false << "";
    }
    void headerCheck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(PackageKind, kind);
        QFETCH(bool, valid);
        QFETCH(QString, date);
        QVERIFY(writeFile(packagePath(), bytes));
        const PackageHeader header = PackageHeader::read(packagePath(), kind);
        QCOMPARE(header.isValid(), valid);
        QCOMPARE(header.dateText(), date);
        // A path that does not exist must give an invalid header.
        QVERIFY(!PackageHeader::read(m_root + u"/none.upz"_s, kind).isValid());
    }

    // Dates compare by calendar, not as text: 31.12.2023 is earlier than 01.01.2024 though its day
    // is larger. A reference that is empty or not a date lets a valid date count as later, while
    // an impossible date or one with a one-digit day is never later.
    void laterDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("later");
        QTest::newRow("a day later") << "02.01.2024" << "01.01.2024" << true;
        QTest::newRow("same day") << "01.01.2024" << "01.01.2024" << false;
        QTest::newRow("earlier year, later day") << "31.12.2023" << "01.01.2024" << false;
        QTest::newRow("nothing applied yet") << "01.01.2024" << "" << true;
        QTest::newRow("reference no date") << "01.01.2024" << "abc" << true;
        QTest::newRow("impossible date") << "30.02.2024" << "" << false;
        QTest::newRow("seven digits") << "1.01.2024" << "" << false;
    }
    void laterDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, reference);
        QFETCH(bool, later);
        QCOMPARE(online::isLaterDate(date, reference), later);
    }

    // Stored names use backslashes. A leading drive letter and one or two leading backslashes are
    // dropped and dot components removed; a parent component, a drive-relative name, the long path
    // form, three leading separators, a POSIX absolute path and names with nothing left are
    // refused.
    void targetNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("relative"); // empty: refused
        QTest::newRow("plain") << "DATA\\urunler.dat" << "DATA/urunler.dat";
        QTest::newRow("drive") << "C:\\DATA\\x.txt" << "DATA/x.txt";
        QTest::newRow("one backslash") << "\\DATA\\x.txt" << "DATA/x.txt";
        QTest::newRow("two backslashes") << "\\\\DATA\\x.txt" << "DATA/x.txt";
        QTest::newRow("dot components") << "DATA\\.\\x.txt" << "DATA/x.txt";
        QTest::newRow("parent") << "..\\x.txt" << "";
        QTest::newRow("parent inside") << "DATA\\..\\..\\x.txt" << "";
        QTest::newRow("parent after drive") << "C:\\..\\x.txt" << "";
        QTest::newRow("drive relative") << "C:x.txt" << "";
        QTest::newRow("long path form") << "\\\\?\\C:\\x.txt" << "";
        QTest::newRow("three backslashes") << "\\\\\\etc\\x" << "";
        QTest::newRow("posix absolute") << "/etc/x" << "";
        QTest::newRow("forward parent") << "DATA/../../x" << "";
        QTest::newRow("only separators") << "\\\\\\" << "";
        QTest::newRow("empty") << "" << "";
    }
    void targetNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, relative);
        // A refused name comes back as an empty optional, which value_or turns into the empty
        // string of the data row.
        QCOMPARE(ArchiveRestore::relativeTarget(stored).value_or(QString()), relative);
    }

    // Rows list archive entries and the files expected afterwards as relative=contents. The big
    // payload is 16 times 3000 plus three, 48003 bytes, more than the 16384 bytes a compressed
    // block may inflate to, so it is spread over several blocks laid out as the Blocks argument
    // asks.
    void restoresFiles_data()
    {
        QTest::addColumn<QList<QByteArray>>("entries");
        QTest::addColumn<QStringList>("expectedFiles"); // "relative=contents"
        QTest::addColumn<int>("count");
        const QByteArray big = QByteArray("0123456789abcdef").repeated(3000) + "son";
        QTest::newRow("replace compressed") << QList<QByteArray>{fileEntry("DATA\\urunler.dat", "yeni")}
                                            << QStringList{"DATA/urunler.dat=yeni"} << 1;
        QTest::newRow("stored blocks") << QList<QByteArray>{fileEntry("DATA\\gruplar.dat", big, Blocks::Stored)}
                                       << QStringList{"DATA/gruplar.dat=" + QString::fromLatin1(big)} << 1;
        QTest::newRow("mixed blocks") << QList<QByteArray>{fileEntry("DATA\\gruplar.dat", big, Blocks::Alternating)}
                                      << QStringList{"DATA/gruplar.dat=" + QString::fromLatin1(big)} << 1;
        QTest::newRow("empty file") << QList<QByteArray>{fileEntry("DATA\\bos.txt", "")}
                                    << QStringList{"DATA/bos.txt="} << 1;
        QTest::newRow("drive and backslash names")
            << QList<QByteArray>{fileEntry("C:\\DATA\\a.txt", "A"), fileEntry("\\DATARSM\\b.jpg", "B"),
                                 fileEntry("\\\\DATA\\c.txt", "C")}
            << QStringList{"DATA/a.txt=A", "DATARSM/b.jpg=B", "DATA/c.txt=C"} << 3;
        // A name that matches an existing folder or file in another letter case takes the existing
        // spelling (DATA, urunler.dat); a new file keeps the case it was stored with.
        QTest::newRow("other letter case")
            << QList<QByteArray>{fileEntry("data\\URUNLER.DAT", "buyuk"), fileEntry("datarsm\\YENI.JPG", "Y")}
            << QStringList{"DATA/urunler.dat=buyuk", "DATARSM/YENI.JPG=Y"} << 2;
        // A new folder is created with the first spelling seen, and the later entry in lower case
        // lands in it.
        QTest::newRow("new folders") << QList<QByteArray>{fileEntry("YENI\\ALT\\c.txt", "c"),
                                                          fileEntry("yeni\\alt\\d.txt", "d")}
                                     << QStringList{"YENI/ALT/c.txt=c", "YENI/ALT/d.txt=d"} << 2;
        // The FILE:LIST entry is read past and not counted, so one file is restored.
        QTest::newRow("file list read past")
            << QList<QByteArray>{fileEntry("FILE:LIST", "DATA\\urunler.dat"), fileEntry("DATA\\urunler.dat", "L")}
            << QStringList{"DATA/urunler.dat=L"} << 1;
        // Non-ASCII bytes in the stored name must come out as the Turkish name of the expected
        // row.
        QTest::newRow("turkish name") << QList<QByteArray>{fileEntry("DATA\\\xfe\xf0\xfd.txt", "t")}
                                      << QStringList{u"DATA/şğı.txt=t"_s} << 1;
    }
    void restoresFiles()
    {
        QFETCH(QList<QByteArray>, entries);
        QFETCH(QStringList, expectedFiles);
        QFETCH(int, count);
        // The helper is given a total size of 100 and a file count of 7; fileCount must report
        // that 7, whatever the number of entries.
        QVERIFY(writeFile(packagePath(), archive("01.02.2024", entries, 100, 7)));
        // The expected tree starts as the current one; each restored file and every folder on its
        // path are added, folders as <dir>, so any extra or missing change shows in the
        // comparison.
        QMap<QString, QByteArray> expected = snapshot(m_root);
        for (const QString &file : expectedFiles) {
            const QString rel = file.section(u'=', 0, 0);
            // Walks up the parents: for YENI/ALT/c.txt it adds YENI/ALT, then YENI, and stops at
            // ".".
            for (QString folder = QFileInfo(rel).path(); folder != u"."_s; folder = QFileInfo(folder).path())
                expected.insert(u"target/"_s + folder, "<dir>");
            expected.insert(u"target/"_s + rel, file.section(u'=', 1).toLatin1());
        }
        QStringList restored;
        QList<int> progress;
        ArchiveRestore::Events events;
        events.fileRestored = [&](const QString &name) { restored << name; };
        events.progress = [&](int percent) { progress << percent; };
        const ArchiveRestore::Result result = ArchiveRestore::restore(packagePath(), m_target, events);
        QVERIFY2(result.ok, qPrintable(result.errorText + result.raisedText));
        QCOMPARE(result.restored, count);
        QCOMPARE(result.fileCount, 7);
        QCOMPARE(restored.size(), count);
        // Progress may repeat a value but never go back, and must not pass 100.
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QVERIFY(progress.isEmpty() || progress.last() <= 100);
        QCOMPARE(snapshot(m_root), expected);
        // The files carry the stored date.
        const QFileInfo first(m_target + u'/' + expectedFiles.first().section(u'=', 0, 0));
        // Only the first expected file is checked against the timestamp the helper stores.
        QCOMPARE(first.lastModified(), QDateTime(QDate(2023, 3, 14), QTime(10, 20, 30)));
    }

    void zeroTotalSize()
    {
        // A total size of 0 (or less) gives no progress and no fault.
        QList<int> progress;
        ArchiveRestore::Events events;
        events.progress = [&](int percent) { progress << percent; };
        QVERIFY(writeFile(packagePath(), archive("01.02.2024", {fileEntry("DATA\\x", "xyz")}, 0)));
        QVERIFY(ArchiveRestore::restore(packagePath(), m_target, events).ok);
        // A negative total behaves like zero; both runs add to the same progress list.
        QVERIFY(writeFile(packagePath(), archive("01.02.2024", {fileEntry("DATA\\y", "xyz")}, -5)));
        QVERIFY(ArchiveRestore::restore(packagePath(), m_target, events).ok);
        QVERIFY(progress.isEmpty());
    }

    // Each row is an archive that must fail with the given code and text, restore nothing and
    // leave the tree unchanged. The good first entry shows that nothing is written before the
    // fault is found.
    void refusesDamage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message"); // the error text, or the raised text
        const QByteArray good = fileEntry("DATA\\urunler.dat", "yeni");
        const QByteArray whole = archive("01.02.2024", {good, fileEntry("DATA\\gruplar.dat", "yeni g")});
        const QString readError = u"Arşiv dosyası okuma hatası"_s;
        const QString invalid = u"Arşiv dosyası geçersiz"_s;
        const QString inflate = u"Sıkıştırma hatası"_s;
        QTest::newRow("cut in the second entry") << whole.left(whole.size() - 12) << 3 << readError;
        QTest::newRow("cut before the end mark") << whole.left(whole.size() - 2) << 3 << readError;
        QTest::newRow("cut after the header") << whole.left(70) << 3 << readError;
        QTest::newRow("no header") << QByteArray("garbage that is long enough to be read as a header..")
                                   << 3 << readError;
        // An entry's blocks start with a four-byte mark and a 32-bit length; a mark other than the
        // one used by good blocks is refused as the wrong archive type.
        QTest::newRow("wrong mark") << archive("01.02.2024", {good, entry("DATA\\b", QByteArray("EC3\0", 4) + le32(0))})
                                    << 3 << u"Geçersiz arşiv türü"_s;
        // Six bytes that are not a zlib stream, followed by a zero length.
        QTest::newRow("corrupt zlib") << archive("01.02.2024", {good, entry("DATA\\b", QByteArray("EC2\0", 4) + le32(6) + "abcdef" + le32(0))})
                                      << 6 << inflate;
        QTest::newRow("zlib cut short") << archive("01.02.2024", {good, entry("DATA\\b", QByteArray("EC2\0", 4) + le32(4) + zlibBlock("hello world").left(4) + le32(0))})
                                        << 6 << inflate;
        // A stream that is itself sound but inflates to one byte more than 16384 must be refused.
        const QByteArray tooBig = zlibBlock(QByteArray(16385, 'x'));
        QTest::newRow("block past 16384") << archive("01.02.2024", {good, entry("DATA\\b", QByteArray("EC2\0", 4) + le32(tooBig.size()) + tooBig + le32(0))})
                                          << 6 << inflate;
        // A huge positive length is reported as a decompression fault, while the most negative
        // value below is a read fault.
        QTest::newRow("huge block length") << archive("01.02.2024", {good, entry("DATA\\b", QByteArray("EC2\0", 4) + le32(0x7fffffff))})
                                           << 6 << inflate;
        QTest::newRow("most negative block") << archive("01.02.2024", {good, entry("DATA\\b", QByteArray("EC2\0", 4) + le32(-0x7fffffff - 1))})
                                             << 3 << readError;
        // A negative length asks for that many stored bytes; 1000 are asked for but only three
        // remain.
        QTest::newRow("stored past the end") << archive("01.02.2024", {good, entry("DATA\\b", QByteArray("EC2\0", 4) + le32(-1000) + "abc")})
                                             << 3 << readError;
        // The name length opens an entry; a negative or huge value is invalid content rather than
        // a read fault.
        QTest::newRow("negative name length") << archive("01.02.2024", {good, le32(-4) + "abcd"}) << 5 << invalid;
        QTest::newRow("huge name length") << archive("01.02.2024", {good, le32(0x7ffffff0)}) << 5 << invalid;
        // Two bytes after the end of the archive make the whole file invalid.
        QTest::newRow("trailing bytes") << whole + "xx" << 5 << invalid;
        QTest::newRow("further volume") << archive("01.02.2024", {good, fileEntry("NEXT:DISK.002", "")})
                                        << 3 << u"Arşiv dosyası okunamadı: NEXT:DISK.002"_s;
        // Each name that would land outside the target is refused with the invalid-content text
        // followed by the stored name, and the good first entry is not written either.
        for (const char *name : {"..\\escape.txt", "DATA\\..\\..\\outside\\keep.txt", "C:..\\x", "C:x.txt",
                                 "\\\\?\\C:\\x.txt", "/tmp/x.txt", "\\\\\\outside\\keep.txt"}) {
            QTest::newRow(name) << archive("01.02.2024", {good, fileEntry(name, "kotu")}) << 5
                                << invalid + u": "_s + QString::fromLatin1(name);
        }
    }
    void refusesDamage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        QFETCH(QString, message);
        QVERIFY(writeFile(packagePath(), bytes));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        QList<int> errors;
        ArchiveRestore::Events events;
        // Only the code is collected; the text is checked through the result.
        events.error = [&](int c, const QString &) { errors << c; };
        const ArchiveRestore::Result result = ArchiveRestore::restore(packagePath(), m_target, events);
        QVERIFY(!result.ok);
        QCOMPARE(result.errorCode, code);
        // A fault comes either as errorText with exactly one error event or as raisedText with
        // none; the row's message is compared with whichever is set.
        QCOMPARE(result.raisedText.isEmpty() ? result.errorText : result.raisedText, message);
        QCOMPARE(errors.size(), result.raisedText.isEmpty() ? 1 : 0);
        QCOMPARE(result.restored, 0);
        QCOMPARE(snapshot(m_root), before);
        // Listing the same archive must fail on every row as well.
        QVERIFY(!ArchiveRestore::inspect(packagePath()).ok);
    }

    // A missing archive is a read error returned with nothing raised and nothing created.
    void missingArchive()
    {
        const QMap<QString, QByteArray> before = snapshot(m_root);
        const ArchiveRestore::Result result = ArchiveRestore::restore(m_root + u"/none.upz"_s, m_target);
        QCOMPARE(result.errorCode, int(ArchiveRestore::ArchiveReadError));
        QVERIFY(result.raisedText.isEmpty());
        QCOMPARE(snapshot(m_root), before);
    }

    void linkLeavingTarget()
    {
        // A folder link inside the target that leads outside it is not followed.
        QVERIFY(QFile::link(m_root + u"/outside"_s, m_target + u"/DISARI"_s));
        // A dangling link is refused too, so nothing is created through it.
        QVERIFY(QFile::link(m_root + u"/outside/none"_s, m_target + u"/KOPUK"_s));
        // The second name reaches the link in another letter case, so matching names by case must
        // not lead through it.
        for (const QByteArray &name : {QByteArray("DISARI\\keep.txt"), QByteArray("disari\\yeni.txt"),
                                      QByteArray("KOPUK\\x.txt")}) {
            QVERIFY(writeFile(packagePath(), archive("01.02.2024", {fileEntry("DATA\\urunler.dat", "y"),
                                                                    fileEntry(name, "kotu")})));
            const QMap<QString, QByteArray> before = snapshot(m_root);
            const ArchiveRestore::Result result = ArchiveRestore::restore(packagePath(), m_target);
            QCOMPARE(result.errorText, u"Arşiv dosyası geçersiz: "_s + QString::fromLatin1(name));
            QCOMPARE(snapshot(m_root), before);
        }
    }

    void failedMovePutsBack()
    {
        // Three files of which the second cannot be put in place (a folder has
        // its name): the first, already moved, is put back.
        QVERIFY(QDir().mkpath(m_target + u"/DATA/engel.dat"_s));
        QVERIFY(writeFile(packagePath(), archive("01.02.2024", {fileEntry("DATA\\urunler.dat", "yeni"),
                                                                fileEntry("DATA\\engel.dat", "x"),
                                                                fileEntry("YENI\\c.txt", "c")})));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        const ArchiveRestore::Result result = ArchiveRestore::restore(packagePath(), m_target);
        QCOMPARE(result.errorText, u"Dosya yazma hatası: DATA\\engel.dat"_s);
        QCOMPARE(snapshot(m_root), before);
    }

    void packerRoundTrip()
    {
        // The program's packer, given a relative folder, stores names relative
        // to it; restoring the package elsewhere gives the same files.
        QVERIFY(writeFile(m_root + u"/kaynak/DATA/urunler.dat"_s, QByteArray(50000, 'u')));
        QVERIFY(writeFile(m_root + u"/kaynak/DATARSM/b.jpg"_s, "resim"));
        const QString previous = QDir::currentPath();
        // The packer is given a relative folder, so the working directory is switched for the call
        // and put back before any check can end the test.
        QDir::setCurrent(m_root);
        QString error;
        const bool written = online::ArchiveWriter::write(u"kaynak"_s, packagePath(), u"01.02.2024"_s, &error);
        QDir::setCurrent(previous);
        QVERIFY2(written, qPrintable(error));
        // Names are stored with backslashes, relative to the packed folder, in this order.
        QCOMPARE(ArchiveRestore::inspect(packagePath()).names,
                 (QStringList{u"DATA\\urunler.dat"_s, u"DATARSM\\b.jpg"_s}));
        const ArchiveRestore::Result result = ArchiveRestore::restore(packagePath(), m_target);
        QVERIFY(result.ok);
        QCOMPARE(result.fileCount, 2);
        QCOMPARE(readFile(m_target + u"/DATA/urunler.dat"_s), QByteArray(50000, 'u'));
        QCOMPARE(readFile(m_target + u"/DATARSM/b.jpg"_s), QByteArray("resim"));
    }

    void dealersFilesStay()
    {
        // Neither the packer nor a hand-made package touches what the dealer
        // saved: registers (and their journals), settings, the online copy and
        // the documents beside the data folder, in any spelling.
        const QStringList own{u"DATA/hesap.dat"_s, u"DATA/PROFORMA.DAT"_s,
                              u"DATA/hesap.dat-journal"_s, u"DATA/ORVAK.onl"_s,
                              u"DATA/ayarlar.gms"_s, u"__hesaplar/2026-12/1.hvz"_s,
                              u"__PROFORMALAR/2026-12/1.prf"_s};
        for (const QString &name : own)
            QVERIFY(writeFile(m_root + u"/kaynak/"_s + name, "paketleyenin"));
        QVERIFY(writeFile(m_root + u"/kaynak/DATA/urunler.dat"_s, "yeni urunler"));
        QString error;
        QVERIFY2(online::ArchiveWriter::write(m_root + u"/kaynak"_s, packagePath(),
                                              u"01.02.2024"_s, &error),
                 qPrintable(error));
        QCOMPARE(ArchiveRestore::inspect(packagePath()).names, QStringList{u"DATA\\urunler.dat"_s});

        // A hand-made package naming the same files restores only gruplar.dat: the other entries
        // are passed over without failing the restore, and the dealer's copies keep their
        // contents.
        QList<QByteArray> entries{fileEntry("DATA\\gruplar.dat", "yeni gruplar")};
        for (const QString &name : own) {
            QVERIFY(writeFile(m_target + u'/' + name, "bayinin"));
            entries.append(fileEntry(QString(name).replace(u'/', u'\\').toLatin1(), "paketin"));
        }
        QVERIFY(writeFile(packagePath(), archive("01.02.2024", entries)));
        const ArchiveRestore::Result result = ArchiveRestore::restore(packagePath(), m_target);
        QVERIFY(result.ok);
        QCOMPARE(result.restored, 1);
        QCOMPARE(readFile(m_target + u"/DATA/gruplar.dat"_s), QByteArray("yeni gruplar"));
        for (const QString &name : own)
            QCOMPARE(readFile(m_target + u'/' + name), QByteArray("bayinin"));
    }

    void inspectListsNames()
    {
        // inspect reports names as stored, drive letter included, leaves out FILE:LIST and writes
        // nothing.
        QVERIFY(writeFile(packagePath(), archive("01.02.2024", {fileEntry("FILE:LIST", "x"),
                                                                fileEntry("C:\\DATA\\a", "1"),
                                                                fileEntry("DATARSM\\b", "2")})));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        const ArchiveRestore::Result result = ArchiveRestore::inspect(packagePath());
        QVERIFY(result.ok);
        QCOMPARE(result.names, (QStringList{u"C:\\DATA\\a"_s, u"DATARSM\\b"_s}));
        QCOMPARE(snapshot(m_root), before);
    }
};

QTEST_GUILESS_MAIN(TestArchiveRestore)
#include "test_archiverestore.moc"
