/*
 * Drives UpdateApplier against a temporary installation folder, with FakeDialogs supplying answers
 * and the chosen file name from queues, and RecordingHost logging each request the applier makes
 * of the program. Before each case, init builds a fresh folder holding one data file with "eski"
 * and settings dated 10.05.2024. Each case writes a package with the fixture helpers, runs the
 * applier, then checks the outcome, the dialog texts in order, the host call sequence, a folder
 * snapshot and the stored date. Recovery of an interrupted apply is tested by building an
 * UpdateJournal and its staging folder by hand.
 */
#include "foundation/settings.h"
#include "online/updateapplier.h"
#include "online/updatehost.h"
#include "support/fakedialogs.h"
#include "updatefixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace testpkg;
using online::UpdateApplier;
using Outcome = online::UpdateApplier::Outcome;

// Registers Outcome with the meta-type system so it can serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Outcome)

namespace
{

// Records what applying asks of the program, in order.
class RecordingHost final : public online::UpdateHost
{
public:
    // Each override appends one token: "enable"/"disable" for the window and "info:" plus the text
    // for information lines. Tests can therefore compare whole sequences, order included, as
    // string lists.
    QStringList calls;
    void closeCatalogue() override { calls << u"close"_s; }
    void reopenCatalogue() override { calls << u"reopen"_s; }
    void reloadTree() override { calls << u"tree"_s; }
    void setMainWindowEnabled(bool enabled) override { calls << (enabled ? u"enable"_s : u"disable"_s); }
    void setInfo(const QString &text) override { calls << u"info:"_s + text; }
    void pauseSlideshow() override { calls << u"pause"_s; }
    void resumeSlideshow() override { calls << u"resume"_s; }
    void prepareForUpdate() override { calls << u"prepare"_s; }
};

// The yes/no question shown before anything changes; a test answers it by enqueueing a bool in
// m_dialogs.yesNo.
const QString kAsk = u"ORVAK Fiyat Listesi verileri güncel hale getirilecek.\r\n\r\nDevam edecek misiniz?"_s;
// Shown alone in the dialog on success; the host's last information line carries it followed by a
// count of copied files.
const QString kDone = u"Güncelleme işlemleri başarıyla tamamlandı. "_s;

} // namespace

// "&Dosyadan güncelle" and applying a package: the messages, the steps asked
// of the program, the date recorded only after success.
class TestUpdateApplier : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_root;
    QString m_data;
    // Passed by reference into every applier, so tests check its in-memory date apart from the
    // date stored on disk.
    AppSettings m_settings;
    FakeDialogs m_dialogs;
    RecordingHost m_host;

    QString settingsPath() const { return m_data + u"/ayarlar.gms"_s; }
    QString storedDate() const
    {
        AppSettings s;
        loadSettings(settingsPath(), s);
        return s.lastUpdateDate;
    }
    // A new applier per call over the shared fakes and settings; the settings file always lies
    // inside m_data.
    UpdateApplier applier() { return UpdateApplier(m_dialogs, m_host, m_settings, settingsPath(), m_data); }

private Q_SLOTS:
    // Runs before each test function and each data row. m_tmp lasts for the whole class, so the
    // case folder is removed first; otherwise files from an earlier row would show up in later
    // snapshots.
    void init()
    {
        m_root = m_tmp.path() + u"/case"_s;
        QDir(m_root).removeRecursively();
        m_data = m_root + u"/target/DATA"_s;
        QVERIFY(writeFile(m_data + u"/urunler.dat"_s, "eski"));
        m_settings = AppSettings();
        m_settings.lastUpdateDate = u"10.05.2024"_s;
        QVERIFY(saveSettings(settingsPath(), m_settings));
        m_dialogs.log.clear();
        m_dialogs.yesNo.clear();
        m_dialogs.texts.clear();
        m_dialogs.unexpectedQuestion = false;
        m_host.calls.clear();
    }

    // Rows compare the package date with the stored 10.05.2024. 11.05.2024 is applied, the same
    // day counts as older so equal dates are refused, and a day of 32 is ignored silently, as are
    // a .zip name and a price package. The P.UPZ row shows the extension check ignores case.
    void chosenFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("messages");
        const QList<QByteArray> entries{fileEntry("DATA\\urunler.dat", "yeni")};
        // The %1 placeholder takes the package date, filled per row with arg.
        const QString older = u"Sisteminize en son 10.05.2024 tarihli güncelleme uygulanmış.\r\nŞu anda "
                              "uygulamak istediğiniz güncellemenin tarihi (%1) mecvut durumdan daha "
                              "ESKİ.\r\n\r\nBu nedenle güncelleme işlemleri iptal edildi."_s;
        const QByteArray price = priceHeaderText("11.05.2024");
        QTest::newRow("a day later") << "p.upz" << archive("11.05.2024", entries) << Outcome::Applied
                                     << QStringList{kAsk, kDone};
        QTest::newRow("upper-case extension") << "P.UPZ" << archive("11.05.2024", entries) << Outcome::Applied
                                              << QStringList{kAsk, kDone};
        QTest::newRow("same day") << "p.upz" << archive("10.05.2024", entries) << Outcome::Older
                                  << QStringList{older.arg(u"10.05.2024"_s)};
        QTest::newRow("a year older") << "p.upz" << archive("11.05.2023", entries) << Outcome::Older
                                      << QStringList{older.arg(u"11.05.2023"_s)};
        QTest::newRow("impossible date") << "p.upz" << archive("32.05.2024", entries) << Outcome::Ignored
                                         << QStringList{};
        QTest::newRow("other extension") << "p.zip" << archive("11.05.2024", entries) << Outcome::Ignored
                                         << QStringList{};
        // A price package: a 16-bit little-endian length, the price header text, then twenty zero
        // bytes.
        QTest::newRow("price package") << "p.upz" << le16(price.size()) + price + QByteArray(20, '\0')
                                       << Outcome::Ignored << QStringList{};
    }
    // The texts queue supplies the name for the open-file dialog, so the first logged dialog is
    // OpenFile and the expected messages are compared from the second text on. A yes is queued
    // even for rows that never ask; init clears what is left. Every row must start host calls with
    // pause and end with resume, while prepare appears only when the package was applied.
    void chosenFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, messages);
        const QString file = m_root + u'/' + fileName;
        QVERIFY(writeFile(file, bytes));
        m_dialogs.yesNo.enqueue(true);
        m_dialogs.texts.enqueue(file);
        QCOMPARE(applier().updateFromFile(), outcome);
        QCOMPARE(m_dialogs.log.first().kind, FakeDialogs::Kind::OpenFile);
        QCOMPARE(m_dialogs.allTexts().mid(1), messages);
        const bool applied = outcome == Outcome::Applied;
        QCOMPARE(readFile(m_data + u"/urunler.dat"_s), applied ? QByteArray("yeni") : QByteArray("eski"));
        QCOMPARE(storedDate(), applied ? u"11.05.2024"_s : u"10.05.2024"_s);
        QCOMPARE(m_host.calls.first(), u"pause"_s);
        QCOMPARE(m_host.calls.last(), u"resume"_s);
        QCOMPARE(m_host.calls.contains(u"prepare"_s), applied);
    }

    // The FILE:LIST entry yields no information line; only the two path entries do, and the final
    // line reports 2/2. The catalogue is closed and the window disabled before any file is
    // written, then re-enabled, reopened and its tree reloaded.
    void appliedSteps()
    {
        QVERIFY(writeFile(m_root + u"/p.upz"_s,
                          archive("11.05.2024", {fileEntry("FILE:LIST", "x"), fileEntry("DATA\\urunler.dat", "yeni"),
                                                 fileEntry("C:\\DATA\\yeni.dat", "n")}, 5, 2)));
        m_dialogs.yesNo.enqueue(true);
        QCOMPARE(applier().apply(m_root + u"/p.upz"_s), Outcome::Applied);
        QCOMPARE(m_host.calls, (QStringList{u"close"_s, u"disable"_s, u"info:DATA\\urunler.dat"_s,
                                            u"info:C:\\DATA\\yeni.dat"_s,
                                            u"info:"_s + kDone + u"2/2 dosya belirtilen klasöre kopyalandı."_s,
                                            u"enable"_s, u"reopen"_s, u"tree"_s}));
        QCOMPARE(m_dialogs.allTexts(), (QStringList{kAsk, kDone}));
        QCOMPARE(m_settings.lastUpdateDate, u"11.05.2024"_s);
        QCOMPARE(storedDate(), u"11.05.2024"_s);
    }

    // An empty info column means no information line precedes the enable, reopen, tree tail. The
    // first two rows fail while extracting and end in an Info box after a TAMAMLANAMADI line; the
    // last two fail reading the archive and end in an Error box with no such line.
    void failedSteps_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("info");    // the last information line; empty: none
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("errorBox");
        const QByteArray good = fileEntry("DATA\\urunler.dat", "yeni");
        QTest::newRow("escaping name")
            << archive("11.05.2024", {good, fileEntry("..\\..\\x", "k")})
            << u"Güncelleme işlemi TAMAMLANAMADI."_s
            << u"Güncelleme işlemi TAMAMLANAMADI.\r\n\r\nArşiv dosyası geçersiz: ..\\..\\x"_s << false;
        // The entry carries the EC2 mark but its contents cannot be decompressed, giving the
        // compression error.
        QTest::newRow("corrupt data")
            << archive("11.05.2024", {good, entry("DATA\\b", QByteArray("EC2\0", 4) + le32(3) + "abc" + le32(0))})
            << u"Güncelleme işlemi TAMAMLANAMADI."_s
            << u"Güncelleme işlemi TAMAMLANAMADI.\r\n\r\nSıkıştırma hatası"_s << false;
        QTest::newRow("wrong mark")
            << archive("11.05.2024", {good, entry("DATA\\b", QByteArray("XX2\0", 4) + le32(0))})
            << QString() << u"Geçersiz arşiv türü"_s << true;
        const QByteArray whole = archive("11.05.2024", {good, good});
        // Dropping the last nine bytes leaves the second entry incomplete.
        QTest::newRow("cut short") << whole.left(whole.size() - 9) << QString()
                                   << u"Arşiv dosyası okuma hatası"_s << true;
    }
    // Only the tail of the host calls is compared, since the information lines before a failure
    // differ per row; the head must still be close then disable. The snapshot must equal the one
    // taken before, so files already written are undone, and the in-memory date stays unchanged.
    void failedSteps()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, info);
        QFETCH(QString, message);
        QFETCH(bool, errorBox);
        QVERIFY(writeFile(m_root + u"/p.upz"_s, bytes));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        m_dialogs.yesNo.enqueue(true);
        QCOMPARE(applier().apply(m_root + u"/p.upz"_s), Outcome::Failed);
        QCOMPARE(m_dialogs.log.last().kind, errorBox ? FakeDialogs::Kind::Error : FakeDialogs::Kind::Info);
        QCOMPARE(m_dialogs.log.last().text, message);
        QStringList tail{u"enable"_s, u"reopen"_s, u"tree"_s};
        if (!info.isEmpty())
            tail.prepend(u"info:"_s + info);
        QCOMPARE(m_host.calls.mid(m_host.calls.size() - tail.size()), tail);
        QCOMPARE(m_host.calls.mid(0, 2), (QStringList{u"close"_s, u"disable"_s}));
        QCOMPARE(snapshot(m_root), before);
        QCOMPARE(m_settings.lastUpdateDate, u"10.05.2024"_s);
    }

    // Each refusal comes before the catalogue is closed, so no host call is made. Unlike
    // updateFromFile, which ignores a wrong extension silently, apply on a .txt path answers
    // NotApplicable with a message.
    void refusedBeforeClosing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("messages");
        const QByteArray price = priceHeaderText("11.05.2024");
        const QByteArray good = archive("11.05.2024", {fileEntry("DATA\\urunler.dat", "yeni")});
        QTest::newRow("other extension") << "p.txt" << good << true << Outcome::NotApplicable
                                         << QStringList{u"Seçtiğiniz dosya güncelleme işlemleri için uygun değil."_s};
        QTest::newRow("price package") << "p.upz" << le16(price.size()) + price + QByteArray(20, '\0') << true
                                       << Outcome::NotApplicable
                                       << QStringList{UpdateApplier::PriceUpdateNotApplicable};
        QTest::newRow("answered no") << "p.upz" << good << false << Outcome::Cancelled << QStringList{kAsk};
    }
    // The queued answer is used only by the "answered no" row; the others are refused before any
    // question.
    void refusedBeforeClosing()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, answer);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, messages);
        QVERIFY(writeFile(m_root + u'/' + fileName, bytes));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        m_dialogs.yesNo.enqueue(answer);
        QCOMPARE(applier().apply(m_root + u'/' + fileName), outcome);
        QCOMPARE(m_dialogs.allTexts(), messages);
        QVERIFY(m_host.calls.isEmpty());
        QCOMPARE(snapshot(m_root), before);
    }

    // Packages refused as a whole before anything of the folder changes:
    // ones that would replace the program's own files, and ones that hold
    // more than they declare.
    void refusedPackages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("detail");
        const QByteArray good = fileEntry("DATA\\urunler.dat", "yeni");
        // Pairs a valid entry with one top-level name. The rows show the program-file check
        // ignores case, a drive prefix, a leading separator and a trailing dot, and covers
        // libraries and Windows programs.
        const auto program = [&](const QByteArray &name) { return archive("11.05.2024", {good, fileEntry(name, "x")}); };
        QTest::newRow("settings of the installation") << program("orvak.ini") << u"orvak.ini (programın kendi dosyası)"_s;
        QTest::newRow("upper case") << program("ORVAK.INI") << u"ORVAK.INI (programın kendi dosyası)"_s;
        QTest::newRow("with a drive") << program("C:\\orvak.ini") << u"C:\\orvak.ini (programın kendi dosyası)"_s;
        QTest::newRow("leading separator") << program("\\Orvak") << u"\\Orvak (programın kendi dosyası)"_s;
        QTest::newRow("trailing dot") << program("orvak-cli.") << u"orvak-cli. (programın kendi dosyası)"_s;
        QTest::newRow("library") << program("libQt6Core.so.6") << u"libQt6Core.so.6 (programın kendi dosyası)"_s;
        QTest::newRow("windows program") << program("kur.EXE") << u"kur.EXE (programın kendi dosyası)"_s;
        // Overwrites the four bytes that follow the header and a four-byte field with -7. An empty
        // detail means the message ends without a colon.
        QByteArray negative = archive("11.05.2024", {good}, 4);
        negative.replace(4 + fullHeaderText("11.05.2024").size() + 4, 4, le32(-7));
        QTest::newRow("negative count") << negative << QString();
        // Declares one file but holds two; the message names the surplus entry.
        QTest::newRow("more files than declared")
            << archive("11.05.2024", {good, fileEntry("DATA\\b.dat", "b")}, 5, 1) << u"DATA\\b.dat"_s;
        QTest::newRow("contents past the total")
            << archive("11.05.2024", {good, fileEntry("DATA\\b.dat", QByteArray(300000, 'b'))}, 100, 2) << QString();
    }
    // The expected message is the fixed prefix plus ": " and the detail when one is given; the
    // folder and the stored date must be untouched.
    void refusedPackages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, detail);
        QVERIFY(writeFile(m_root + u"/p.upz"_s, bytes));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        m_dialogs.yesNo.enqueue(true);
        QCOMPARE(applier().apply(m_root + u"/p.upz"_s), Outcome::Failed);
        QString expected = u"Güncelleme işlemi TAMAMLANAMADI.\r\n\r\nArşiv dosyası geçersiz"_s;
        if (!detail.isEmpty())
            expected += u": "_s + detail;
        QCOMPARE(m_dialogs.log.last().text, expected);
        QCOMPARE(snapshot(m_root), before);
        QCOMPARE(storedDate(), u"10.05.2024"_s);
    }

    void programFilesInFoldersAreData()
    {
        // The same names inside the folders a package fills are plain data.
        QVERIFY(writeFile(m_root + u"/p.upz"_s,
                          archive("11.05.2024", {fileEntry("DATA\\orvak.ini", "veri"),
                                                 fileEntry("EK\\orvak", "veri")})));
        m_dialogs.yesNo.enqueue(true);
        // Only top-level names count as program files, so these are written under DATA and EK like
        // any other data.
        QCOMPARE(applier().apply(m_root + u"/p.upz"_s), Outcome::Applied);
        QCOMPARE(readFile(m_data + u"/orvak.ini"_s), QByteArray("veri"));
    }

    // A package that came by a download (an offer or a news link) meets the
    // same date check as a chosen file.
    void downloadedOlderPackageRefused()
    {
        // No answer is queued: the date check comes before the question, so none is asked and the
        // host is never called.
        QVERIFY(writeFile(m_root + u"/indirilen.upz"_s,
                          archive("01.01.2001", {fileEntry("DATA\\urunler.dat", "eski paket")})));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        QCOMPARE(applier().apply(m_root + u"/indirilen.upz"_s), Outcome::Older);
        QVERIFY(m_dialogs.log.last().text.contains(u"daha ESKİ"_s));
        QVERIFY(m_host.calls.isEmpty());
        QCOMPARE(snapshot(m_root), before);
    }

    // The date cannot be recorded: the update is undone, so that files and
    // date agree, and the user is told what could not be written.
    void settingsWriteFailureUndoes()
    {
        QVERIFY(writeFile(m_root + u"/p.upz"_s,
                          archive("11.05.2024", {fileEntry("DATA\\urunler.dat", "yeni"),
                                                 fileEntry("DATA\\ek.dat", "ek")})));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        // Its folders do not exist, so saving settings fails after the files are in place. The
        // message must name this path with native separators.
        const QString unwritable = m_root + u"/yok/klasor/ayarlar.gms"_s;
        m_dialogs.yesNo.enqueue(true);
        QCOMPARE(UpdateApplier(m_dialogs, m_host, m_settings, unwritable, m_data).apply(m_root + u"/p.upz"_s),
                 Outcome::Failed);
        QVERIFY2(m_dialogs.log.last().text.contains(QDir::toNativeSeparators(unwritable)),
                 qPrintable(m_dialogs.log.last().text));
        // DATA\ek.dat was new, so undoing must also remove it for the snapshot to match.
        QCOMPARE(snapshot(m_root), before);
        QCOMPARE(m_settings.lastUpdateDate, u"10.05.2024"_s);
    }

    // An interrupted update found in the folder: finished when its files can
    // be moved into place, undone when one cannot; one message either way.
    void interruptedUpdateRecovered_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("finished") << false;
        QTest::newRow("rolled back") << true;
    }
    // The journal maps staging entries "0", "1" and "2" to target-relative paths, and a replaced
    // original goes under staging "eski" with the same entry name. Move 0 is done: the old
    // urunler.dat sits in eski/0 and the new contents are in place, while entries 1 and 2 still
    // wait in staging.
    void interruptedUpdateRecovered()
    {
        QFETCH(bool, blocked);
        const QString target = m_root + u"/target"_s;
        QVERIFY(writeFile(m_data + u"/gruplar.dat"_s, "eski gruplar"));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        // The state a kill leaves after the first of three moves.
        online::UpdateJournal journal;
        journal.stagingName = online::UpdateJournal::StagingPrefix + u"abc123"_s;
        journal.headerText = QString::fromLatin1(fullHeaderText("11.05.2024"));
        journal.folders = QStringList{u"YENI"_s};
        journal.moves = {{u"0"_s, u"DATA/urunler.dat"_s}, {u"1"_s, u"DATA/gruplar.dat"_s}, {u"2"_s, u"YENI/a.txt"_s}};
        const QString staging = journal.stagingPath(target);
        QVERIFY(writeFile(staging + u"/1"_s, "yeni gruplar"));
        QVERIFY(writeFile(staging + u"/2"_s, "yeni a"));
        QVERIFY(QDir().mkpath(staging + u"/eski"_s));
        QVERIFY(QFile::rename(m_data + u"/urunler.dat"_s, staging + u"/eski/0"_s));
        QVERIFY(writeFile(m_data + u"/urunler.dat"_s, "yeni urunler"));
        QString error;
        QVERIFY2(journal.write(target, &error), qPrintable(error));
        // A plain file named YENI stops the folder for YENI/a.txt being made, forcing a rollback.
        // The blocker is not the update's, so the expected snapshot keeps it.
        if (blocked) // the last move cannot be made: a file where its folder goes
            QVERIFY(writeFile(target + u"/YENI"_s, "engel"));

        // Given m_data, recovery finds the journal written under its parent folder, target. Either
        // way exactly one dialog is shown and no journal is left pending.
        QCOMPARE(UpdateApplier::recoverInterrupted(m_dialogs, settingsPath(), m_data, &m_settings),
                 blocked ? online::UpdateJournal::Recovery::RolledBack : online::UpdateJournal::Recovery::Finished);
        QCOMPARE(m_dialogs.log.size(), 1);
        QVERIFY(!online::UpdateJournal::pending(target));
        if (blocked) {
            QCOMPARE(m_dialogs.log.first().text, UpdateApplier::RecoveredRolledBack);
            QMap<QString, QByteArray> expected = before;
            expected.insert(u"target/YENI"_s, "engel");
            QCOMPARE(snapshot(m_root), expected);
            QCOMPARE(storedDate(), u"10.05.2024"_s);
        } else {
            QCOMPARE(m_dialogs.log.first().text, UpdateApplier::RecoveredFinished.arg(u"11.05.2024"_s));
            QCOMPARE(readFile(m_data + u"/urunler.dat"_s), QByteArray("yeni urunler"));
            QCOMPARE(readFile(m_data + u"/gruplar.dat"_s), QByteArray("yeni gruplar"));
            QCOMPARE(readFile(target + u"/YENI/a.txt"_s), QByteArray("yeni a"));
            QCOMPARE(storedDate(), u"11.05.2024"_s);
            QCOMPARE(m_settings.lastUpdateDate, u"11.05.2024"_s);
        }
        // Nothing more to do at the next start.
        QCOMPARE(UpdateApplier::recoverInterrupted(m_dialogs, settingsPath(), m_data),
                 online::UpdateJournal::Recovery::Nothing);
        QCOMPARE(m_dialogs.log.size(), 1);
    }

    void missingFileFails()
    {
        // Deleted after it was chosen: a failed restore, the catalogue back.
        m_dialogs.yesNo.enqueue(true);
        // The file is missing yet still failed after close and disable: the host gets a read-error
        // line and the TAMAMLANAMADI line, then the window and catalogue are restored.
        QCOMPARE(applier().apply(m_root + u"/yok.upz"_s), Outcome::Failed);
        QCOMPARE(m_host.calls, (QStringList{u"close"_s, u"disable"_s, u"info:Arşiv dosyası okunamadı"_s,
                                            u"info:Güncelleme işlemi TAMAMLANAMADI."_s, u"enable"_s,
                                            u"reopen"_s, u"tree"_s}));
    }
};

QTEST_GUILESS_MAIN(TestUpdateApplier)
#include "test_updateapplier.moc"
