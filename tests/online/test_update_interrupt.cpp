#include "foundation/settings.h"
#include "online/updatejournal.h"
#include "platform/folderlock.h"
#include "support/toolrun.h"
#include "updatefixture.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace testpkg;

// Real applies through orvak-cli that are killed, or run two at a time, on one
// data folder: the folder ends wholly as before or wholly updated, with the
// date of what it holds.
class TestUpdateInterrupt : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_template; // the installation folder before any update
    QByteArray m_oldDigest;
    QByteArray m_newDigest;

    QString pristine() const { return m_tmp.path() + u"/onceki"_s; }
    QString package(const QString &date) const
    {
        return m_tmp.path() + u"/paket-"_s + date + u".upz"_s;
    }
    static QString data(const QString &root) { return root + u"/DATA"_s; }

    // The folder's files and their contents as one digest.
    static QByteArray digest(const QString &root)
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const QMap<QString, QByteArray> files = snapshot(root);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            hash.addData(it.key().toUtf8() + '\0');
            hash.addData(QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256));
        }
        return hash.result().toHex();
    }
    static QString lastUpdate(const QString &root)
    {
        AppSettings s;
        loadSettings(data(root) + u"/ayarlar.gms"_s, s);
        return s.lastUpdateDate;
    }

    QString freshCopy(const QString &name)
    {
        const QString root = m_tmp.path() + u'/' + name;
        QDir(root).removeRecursively();
        if (QProcess::execute(u"cp"_s, {u"-a"_s, pristine(), root}) != 0)
            return {};
        return root;
    }

    // A package that replaces every file of the folder and adds as many in
    // new folders, `marker` in each.
    void writePackage(const QString &date, const QByteArray &marker)
    {
        QList<QByteArray> entries;
        qint64 total = 0;
        for (int i = 0; i < 120; ++i) {
            const QByteArray body = marker + QByteArray::number(i) + QByteArray(500 + i * 97, char('a' + i % 26));
            entries << fileEntry("DATA\\tablo" + QByteArray::number(i) + ".dat", body);
            entries << fileEntry("YENI\\ALT" + QByteArray::number(i % 7) + "\\dosya" + QByteArray::number(i) + ".bin",
                                 body + body, Blocks::Alternating);
            total += 3 * body.size();
        }
        QVERIFY(writeFile(package(date), archive(date.toLatin1(), entries, total)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (int i = 0; i < 120; ++i)
            QVERIFY(writeFile(data(pristine()) + u"/tablo%1.dat"_s.arg(i),
                              "eski" + QByteArray::number(i)));
        QVERIFY(writeFile(pristine() + u"/DATARSM/resim.bmp"_s, "resim"));
        AppSettings s;
        s.lastUpdateDate = u"01.01.2020"_s;
        QVERIFY(saveSettings(data(pristine()) + u"/ayarlar.gms"_s, s));
        writePackage(u"01.01.2030"_s, "otuz");
        writePackage(u"01.01.2031"_s, "otuzbir");
        m_oldDigest = digest(pristine());

        const QString whole = freshCopy(u"tam"_s);
        const ToolRun run = runTool(u"orvak-cli"_s, {u"--data"_s, data(whole), u"update"_s,
                                                     u"apply"_s, package(u"01.01.2030"_s)});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(lastUpdate(whole), u"01.01.2030"_s);
        m_newDigest = digest(whole);
        QVERIFY(m_newDigest != m_oldDigest);
    }

    // The apply is killed at moments spread over its whole run (the reading,
    // the journal, the moves into place, the date); the next start of the
    // program finds the folder old or new, never mixed, and no staging
    // folder or journal stays behind.
    void killedAtAnyMomentEndsOldOrNew()
    {
        // The length of a whole apply on this machine sets the range of moments.
        QElapsedTimer clock;
        const QString timed = freshCopy(u"sure"_s);
        clock.start();
        QVERIFY(runTool(u"orvak-cli"_s, {u"--data"_s, data(timed), u"update"_s, u"apply"_s,
                                         package(u"01.01.2030"_s)})
                    .exitCode == 0);
        const qint64 span = qMax<qint64>(20, clock.elapsed());

        int oldCount = 0, newCount = 0, withJournal = 0;
        for (int round = 0; round < 40; ++round) {
            const QString root = freshCopy(u"kill"_s);
            QVERIFY(!root.isEmpty());
            QProcess apply;
            apply.start(toolPath(u"orvak-cli"_s), {u"--data"_s, data(root), u"update"_s,
                                                   u"apply"_s, package(u"01.01.2030"_s)});
            QVERIFY(apply.waitForStarted());
            // Every other kill lands in the moves into place: as soon as the
            // journal exists, after a few milliseconds at most.
            qint64 at = 0;
            if (round % 2 == 0) {
                at = QRandomGenerator::global()->bounded(span + span / 5 + 1);
                QThread::msleep(quint64(at));
            } else {
                QElapsedTimer wait;
                wait.start();
                while (!QFileInfo::exists(root + u'/' + online::UpdateJournal::FileName)
                       && apply.state() != QProcess::NotRunning && wait.elapsed() < 30000)
                    QThread::usleep(100);
                QThread::usleep(quint64(QRandomGenerator::global()->bounded(20000)));
                at = wait.elapsed();
            }
            apply.kill(); // SIGKILL
            apply.waitForFinished();
            if (QFileInfo::exists(root + u'/' + online::UpdateJournal::FileName))
                ++withJournal;

            // The next start of the program (any command on the folder).
            const ToolRun next = runTool(u"orvak-cli"_s, {u"--data"_s, data(root), u"update"_s,
                                                          u"check"_s, package(u"01.01.2030"_s)});
            QCOMPARE(next.exitCode, 0);
            const QByteArray now = digest(root);
            QVERIFY2(now == m_oldDigest || now == m_newDigest,
                     qPrintable(u"round %1, killed after %2 ms of %3: mixed folder"_s.arg(round).arg(at).arg(span)));
            if (now == m_oldDigest)
                ++oldCount;
            else
                ++newCount;
            // Recovery said what it did (or nothing happened at all).
            if (QFileInfo::exists(root + u"/.orvak-guncelleme.gnl"_s))
                QFAIL("journal left behind");
        }
        qInfo("old %d, new %d, killed with a journal %d", oldCount, newCount, withJournal);
    }

    // A journal left by a killed apply is also dealt with by the next apply,
    // which then carries on with its own package.
    void nextApplyRecoversFirst()
    {
        const QString root = freshCopy(u"sonraki"_s);
        QProcess apply;
        apply.start(toolPath(u"orvak-cli"_s), {u"--data"_s, data(root), u"update"_s, u"apply"_s,
                                               package(u"01.01.2030"_s)});
        QVERIFY(apply.waitForStarted());
        // Killed as soon as its journal exists.
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(root + u'/' + online::UpdateJournal::FileName)
               && apply.state() != QProcess::NotRunning && clock.elapsed() < 30000)
            QThread::usleep(200);
        apply.kill();
        apply.waitForFinished();
        const ToolRun next = runTool(u"orvak-cli"_s, {u"--data"_s, data(root), u"update"_s,
                                                      u"apply"_s, package(u"01.01.2031"_s)});
        QVERIFY2(next.exitCode == 0, qPrintable(next.err));
        QCOMPARE(lastUpdate(root), u"01.01.2031"_s);
        QVERIFY(online::UpdateJournal::pending(root) == false);
        QCOMPARE(readFile(data(root) + u"/tablo5.dat"_s).left(8), QByteArray("otuzbir5"));
    }

    // While one process holds the data folder, a second apply is refused with
    // the message and changes nothing.
    void secondProcessIsRefused()
    {
        const QString root = freshCopy(u"kilit"_s);
        FolderLock held(data(root));
        QVERIFY(held.tryLock());
        const ToolRun second = runTool(u"orvak-cli"_s, {u"--data"_s, data(root), u"update"_s,
                                                        u"apply"_s, package(u"01.01.2030"_s)});
        QCOMPARE(second.exitCode, 1);
        QVERIFY2(second.err.contains(u"başka bir ORVAK tarafından güncelleniyor"_s), qPrintable(second.err));
        QCOMPARE(digest(root), m_oldDigest);
        held.unlock();
        QCOMPARE(runTool(u"orvak-cli"_s, {u"--data"_s, data(root), u"update"_s, u"apply"_s,
                                          package(u"01.01.2030"_s)})
                     .exitCode,
                 0);
        QCOMPARE(digest(root), m_newDigest);
    }

    // Two applies started together, the newer package and the older one: the
    // folder ends with the newer package and its date whatever the order; the
    // other process either waited its turn and found its package older, or
    // was told that the folder is busy.
    void twoAppliesAtOnceKeepTheNewer()
    {
        for (int round = 0; round < 6; ++round) {
            const QString root = freshCopy(u"ikili"_s);
            QProcess newer, older;
            const auto start = [&](QProcess &p, const QString &date) {
                p.start(toolPath(u"orvak-cli"_s),
                        {u"--data"_s, data(root), u"update"_s, u"apply"_s, package(date)});
            };
            if (round % 2 == 0) {
                start(newer, u"01.01.2031"_s);
                start(older, u"01.01.2030"_s);
            } else {
                start(older, u"01.01.2030"_s);
                start(newer, u"01.01.2031"_s);
            }
            QVERIFY(newer.waitForFinished(60000) && older.waitForFinished(60000));
            const QString olderErr = QString::fromUtf8(older.readAllStandardError());
            const QString newerErr = QString::fromUtf8(newer.readAllStandardError());
            if (newer.exitCode() != 0) {
                // Refused while the older one ran: applied again afterwards.
                QVERIFY2(newerErr.contains(u"güncelleniyor"_s), qPrintable(newerErr));
                QCOMPARE(older.exitCode(), 0);
                QCOMPARE(runTool(u"orvak-cli"_s, {u"--data"_s, data(root), u"update"_s, u"apply"_s,
                                                  package(u"01.01.2031"_s)})
                             .exitCode,
                         0);
            } else if (older.exitCode() != 0) {
                // After the newer one, or refused while it ran.
                QVERIFY2(olderErr.contains(u"ESKİ"_s) || olderErr.contains(u"güncelleniyor"_s),
                         qPrintable(olderErr));
            }
            QCOMPARE(lastUpdate(root), u"01.01.2031"_s);
            QCOMPARE(readFile(data(root) + u"/tablo7.dat"_s).left(8), QByteArray("otuzbir7"));
            QVERIFY(!online::UpdateJournal::pending(root));
        }
    }
};

QTEST_GUILESS_MAIN(TestUpdateInterrupt)
#include "test_update_interrupt.moc"
