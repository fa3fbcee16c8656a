#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include "foundation/store/sqlitedb.h"
#include "foundation/store/store.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>

// Another copy of the program holding a write lock on a register table: this
// executable started again with "--hold-lock <file>" begins a write
// transaction, says "locked" and holds it until a line arrives on its input.
static int holdLock(const QString &path)
{
    store::SqliteDb db;
    // BEGIN IMMEDIATE takes the write lock at once, and the INSERT leaves a pending change. Any
    // failure returns 2 before "locked" is printed, so the parent's startHolder fails.
    if (!db.open(path, store::SqliteDb::ReadWrite) || !db.exec("BEGIN IMMEDIATE") ||
        !db.exec("INSERT INTO HESAP (TARIH, ADSOYAD) VALUES ('2024-01-01', 'HOLDER')"))
        return 2;
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    char line[16];
    // Blocks until a line arrives or input closes. The rollback then drops the HOLDER row, so it
    // never shows up in the counted rows.
    std::fgets(line, sizeof line, stdin);
    db.exec("ROLLBACK");
    return 0;
}

namespace
{

const QString kLockedQuestion =
    "Bu tablo şu anda başka bir kullanıcı tarafından kayıt yapmaya engellenmiş "
    "durumda.\r\n\r\nKaydetme işlemini tekrar denemek ister misiniz?";

} // namespace

class TestStoreLock : public QObject
{
    Q_OBJECT

    bool startHolder(QProcess &p, const QString &file)
    {
        p.start(QCoreApplication::applicationFilePath(), {"--hold-lock", file});
        if (!p.waitForStarted(10000))
            return false;
        // Waits until a full line can be read or the process stops. Anything but "locked" as the
        // first line counts as failure.
        while (p.state() == QProcess::Running && !p.canReadLine())
            p.waitForReadyRead(10000);
        return p.readLine().trimmed() == "locked";
    }

private Q_SLOTS:
    void cleanup() { closeCatalogue(); }

    void lockedTableAsksAndRetries_data()
    {
        QTest::addColumn<int>("releaseOnQuestion");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<int>("rows");
        QTest::newRow("yes after the lock ends") << 1 << true << 1;
        QTest::newRow("yes twice while locked") << 2 << true << 1;
        QTest::newRow("no abandons the save") << 1 << false << 0;
    }
    void lockedTableAsksAndRetries()
    {
        QFETCH(int, releaseOnQuestion);
        QFETCH(bool, retry);
        QFETCH(int, rows);
        TestDataFolder data;
        data.makeCurrent();
        QVERIFY(openCatalogue());
        StoreTable *t = catalogueStore().TBHESAP;

        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QVERIFY(startHolder(holder, data.tablePath("HESAP")));
        // Kept in std::optional so the fake dialogs can end after their record has been copied out
        // and before the checks run.
        std::optional<FakeDialogs> dlg(std::in_place);
        // Yes retries until the other program lets go at the chosen question; No once.
        for (int i = 0; i < (retry ? releaseOnQuestion : 1); ++i)
            dlg->yesNo.enqueue(retry);
        // Runs before each answer. When the number of yes/no questions reaches releaseOnQuestion,
        // it frees the holder and waits for it to exit, so the retry after that answer finds the
        // table free. With 2, the first yes is given while the table is still locked.
        dlg->beforeAnswer = [&](const QString &) {
            if (dlg->textsOf(FakeDialogs::Kind::YesNo).size() == releaseOnQuestion) {
                holder.write("go\n");
                holder.waitForFinished(10000);
            }
        };

        // Reading goes on while the other program writes.
        QVERIFY(t->refresh());
        QVERIFY(t->insert());
        t->setValue("TARIH", QDate(2024, 2, 2));
        t->setUserText("ADSOYAD", "ayşe");
        const bool saved = tryPost(*t);
        const QStringList questions = dlg->textsOf(FakeDialogs::Kind::YesNo);
        const bool otherMessages = dlg->log.size() != questions.size();
        const bool unexpected = dlg->unexpectedQuestion;
        dlg.reset();
        // Frees the holder if no question reached the chosen count, so the child doesn't outlive
        // the test.
        if (holder.state() != QProcess::NotRunning) {
            holder.write("go\n");
            holder.waitForFinished(10000);
        }

        QCOMPARE(saved, retry);
        QVERIFY(!unexpected);
        QCOMPARE(questions.size(), retry ? releaseOnQuestion : 1);
        for (const QString &q : questions)
            QCOMPARE(q, kLockedQuestion);
        QVERIFY(!otherMessages);
        // After a no, the error stays TableLocked and the row remains in Insert. Cancelling it
        // leaves 0 rows, since the holder's row was rolled back.
        QCOMPARE(t->lastError().code, retry ? 0 : int(StoreCode::TableLocked));
        QCOMPARE(t->state(), retry ? StoreTable::State::Browse : StoreTable::State::Insert);
        t->cancel();
        QVERIFY(t->refresh());
        QCOMPARE(t->recordCount(), rows);
        if (rows)
            QCOMPARE(t->text("ADSOYAD"), QString("AYŞE"));
    }
};

int main(int argc, char **argv)
{
    // With exactly these arguments the process only holds the lock: no QCoreApplication is created
    // and no test runs.
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0)
        return holdLock(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestStoreLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_store_lock.moc"
