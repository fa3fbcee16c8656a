/*
 * Runs the command-line tool's settings command as a separate process and checks what it prints.
 * Each case builds an argument list, runs it through runCli, then compares the exit code, the
 * output and the error text. With no settings file in the data folder, defaults are printed as one
 * JSON line. Values stored with saveSettings come back as a JSON object with eight keys. Bad
 * argument lists give a nonzero exit code, no output and an error message.
 */
#include "foundation/settings.h"
#include "support/toolrun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Result of one tool run; exitCode stays -1 only if it is never filled in.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runCli(const QStringList &args)
{
    const ToolRun t = runTool(u"orvak-cli"_s, args);
    // ToolRun holds the error text as a string, so it is turned into UTF-8 bytes to match the
    // output field.
    return {t.exitCode, t.out, t.err.toUtf8()};
}

} // namespace

class TestCliSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Fails the whole run at the start instead of letting every case fail on its own.
        QVERIFY2(!qEnvironmentVariableIsEmpty("ORVAK_BINARY_DIR"), "ORVAK_BINARY_DIR not set");
    }

    void defaultsWithoutFile()
    {
        QTemporaryDir dir;
        const Run r = runCli({"--data", dir.path(), "settings"});
        QCOMPARE(r.exitCode, 0);
        // The bytes are compared exactly, so key order, compact spacing and the final newline are
        // all part of the expected result.
        QCOMPARE(r.out, QByteArray("{\"marker\":0,\"logoFile\":\"\",\"topMarginMm\":25,"
                                   "\"bottomMarginMm\":25,\"letterheadMode\":1,"
                                   "\"lastUpdateDate\":\"\",\"lastNewsNumber\":\"\","
                                   "\"messageState\":1}\n"));
    }

    void storedValues()
    {
        QTemporaryDir dir;
        AppSettings s;
        s.marker = 236;
        s.logoFile = "/home/bayi/Şirket \"logo\".bmp";
        // A negative value and the largest 32-bit int test both ends of the range.
        s.topMarginMm = -30;
        s.bottomMarginMm = 2147483647;
        s.letterheadMode = 0;
        s.lastUpdateDate = "01.02.2013";
        s.lastNewsNumber = "ğüşİ";
        s.messageState = 200;
        QVERIFY(saveSettings(dir.filePath("ayarlar.gms"), s));
        // The folder is given with a trailing slash here and without one in the defaults case, so
        // both forms must work.
        const Run r = runCli({"--data", dir.path() + "/", "settings"});
        QCOMPARE(r.exitCode, 0);
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(o.size(), 8);
        QCOMPARE(o.value("marker").toInt(), 236);
        QCOMPARE(o.value("logoFile").toString(), s.logoFile);
        QCOMPARE(o.value("topMarginMm").toInt(), -30);
        QCOMPARE(o.value("bottomMarginMm").toDouble(), 2147483647.0);
        QCOMPARE(o.value("letterheadMode").toInt(), 0);
        QCOMPARE(o.value("lastUpdateDate").toString(), s.lastUpdateDate);
        QCOMPARE(o.value("lastNewsNumber").toString(), s.lastNewsNumber);
        QCOMPARE(o.value("messageState").toInt(), 200);
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no data folder") << QStringList{"settings"} << 2;
        QTest::newRow("missing folder") << QStringList{"--data", "/nonexistent/x", "settings"} << 1;
        // A usage error such as a missing option or an extra argument exits with 2, while a folder
        // that does not exist exits with 1.
        QTest::newRow("extra argument") << QStringList{"--data", "/tmp", "settings", "x"} << 2;
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        const Run r = runCli(args);
        QTEST(r.exitCode, "exitCode");
        // A failing run prints nothing on standard output and puts its message on standard error.
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliSettings)
#include "test_cli_settings.moc"
