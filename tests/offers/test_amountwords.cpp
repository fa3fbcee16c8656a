// Amounts in words, Turkish and US English, and the "words" command.
#include "offers/amountwords.h"

#include "support/toolrun.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// Table-driven: each _data slot adds rows, and the slot of the same name fetches them and
// compares.
class TestAmountWords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void turkish_data();
    void turkish();
    void english_data();
    void english();
    void command_data();
    void command();
};

void TestAmountWords::turkish_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("words");

    // Zero gives an empty string in Turkish but "zero" in English.
    QTest::newRow("zero") << 0.0 << 2 << QString();
    QTest::newRow("fraction only") << 0.5 << 2 << QString("sıfır nokta elli");
    QTest::newRow("small fraction") << 0.05 << 2 << QString("sıfır nokta beş");
    // In Turkish a whole part of at least one starts with a blank. A negative value starts with
    // "Eksi", and a value below one starts with "sıfır", neither with a blank.
    QTest::newRow("one") << 1.0 << 0 << QString(" bir");
    QTest::newRow("hundred") << 100.0 << 0 << QString(" yüz");
    QTest::newRow("hundred ten") << 110.0 << 0 << QString(" yüzon");
    QTest::newRow("thousand") << 1000.0 << 2 << QString(" bin");
    QTest::newRow("thousand one") << 1001.0 << 0 << QString(" bin bir");
    QTest::newRow("thousand hundred") << 1100.0 << 0 << QString(" bin yüz");
    // Turkish writes a group's words together, "yirmibirbin", and puts a blank only between
    // groups.
    QTest::newRow("twenty-one thousand") << 21000.0 << 0 << QString(" yirmibirbin");
    QTest::newRow("million") << 1000000.0 << 0 << QString(" birmilyon");
    QTest::newRow("million one") << 1000001.0 << 0 << QString(" birmilyon bir");
    QTest::newRow("two million thousand") << 2001000.0 << 0 << QString(" ikimilyon bin");
    QTest::newRow("every group") << 1234567.0 << 0
                                 << QString(" birmilyon ikiyüzotuzdörtbin beşyüzaltmışyedi");
    QTest::newRow("milliard") << 1e9 << 0 << QString(" birmilyar");
    QTest::newRow("empty groups skipped") << 2e12 << 0 << QString(" ikitrilyon");
    QTest::newRow("trilyar") << 3e15 << 0 << QString(" üçtrilyar");
    // Turkish reads the fraction as a number, so .40 is "kırk" and .05 is "beş". English reads the
    // digits one by one without the trailing zero, so .40 is "four" and .05 is "zero five".
    QTest::newRow("with fraction") << 25.40 << 2 << QString(" yirmibeş nokta kırk");
    QTest::newRow("fraction digits")
        << 1234.56 << 2 << QString(" bin ikiyüzotuzdört nokta ellialtı");
    QTest::newRow("ninety-nine") << 19.99 << 2 << QString(" ondokuz nokta doksandokuz");
    QTest::newRow("one decimal") << 1.5 << 1 << QString(" bir nokta beş");
    // With 0 decimals the value is rounded half up: 12.5 becomes 13 and 12.49 becomes 12.
    QTest::newRow("no decimals rounds up") << 12.5 << 0 << QString(" onüç");
    QTest::newRow("no decimals rounds down") << 12.49 << 0 << QString(" oniki");
    QTest::newRow("negative") << -5.0 << 0 << QString("Eksi beş");
    // For a negative value only the whole part is read, so -5.75 with 2 decimals gives just "Eksi
    // beş".
    QTest::newRow("negative fraction not read") << -5.75 << 2 << QString("Eksi beş");
    QTest::newRow("negative thousands") << -2500.0 << 2 << QString("Eksi ikibin beşyüz");
}

void TestAmountWords::turkish()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, words);
    // The third argument true selects Turkish.
    QCOMPARE(offers::amountInWords(value, decimals, true), words);
}

void TestAmountWords::english_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("words");

    QTest::newRow("zero") << 0.0 << 2 << QString("zero");
    QTest::newRow("fraction only") << 0.5 << 2 << QString("zero point five");
    QTest::newRow("leading one") << 100.0 << 0 << QString("one hundred");
    QTest::newRow("teens") << 13.0 << 0 << QString("thirteen");
    QTest::newRow("hyphen") << 99.0 << 0 << QString("ninety-nine");
    QTest::newRow("thousand") << 1000.0 << 2 << QString("one thousand");
    QTest::newRow("thousand one") << 1001.0 << 0 << QString("one thousand one");
    QTest::newRow("every group")
        << 1234567.0 << 0
        << QString("one million two hundred thirty-four thousand five hundred sixty-seven");
    QTest::newRow("empty groups skipped") << 2e12 << 0 << QString("two trillion");
    QTest::newRow("with fraction") << 25.40 << 2 << QString("twenty-five point four");
    QTest::newRow("fraction with zero")
        << 115.05 << 2 << QString("one hundred fifteen point zero five");
    QTest::newRow("fraction digits") << 19.99 << 2 << QString("nineteen point nine nine");
    QTest::newRow("no decimals rounds") << 12.5 << 0 << QString("thirteen");
    QTest::newRow("negative") << -5.0 << 0 << QString("minus five");
    QTest::newRow("negative fraction not read") << -5.75 << 2 << QString("minus five");
    QTest::newRow("negative with hundreds") << -120.0 << 2 << QString("minus one hundred twenty");
}

void TestAmountWords::english()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, words);
    // The third argument false selects English.
    QCOMPARE(offers::amountInWords(value, decimals, false), words);
}

void TestAmountWords::command_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");

    // The command prints the same words followed by a newline and keeps the Turkish leading blank.
    QTest::newRow("turkish keeps its blank") << QStringList{"words", "25.4", "--decimals", "2"} << 0
                                             << QString(" yirmibeş nokta kırk\n");
    QTest::newRow("english") << QStringList{"words", "1234567", "--decimals", "0", "--english"} << 0
                             << QString("one million two hundred thirty-four thousand five "
                                        "hundred sixty-seven\n");
    QTest::newRow("negative value")
        << QStringList{"words", "-5", "--decimals", "0"} << 0 << QString("Eksi beş\n");
    QTest::newRow("zero is an empty line")
        << QStringList{"words", "0", "--decimals", "2"} << 0 << QString("\n");
    // A decimal comma is accepted in the value, so "0,5" reads like 0.5.
    QTest::newRow("decimal comma")
        << QStringList{"words", "0,5", "--decimals", "2"} << 0 << QString("sıfır nokta elli\n");
    // A value that is not a number, non-numeric decimals or a missing --decimals make the command
    // exit with 2 and print nothing on standard output.
    QTest::newRow("not a number") << QStringList{"words", "abc", "--decimals", "2"} << 2
                                  << QString();
    QTest::newRow("bad decimals") << QStringList{"words", "5", "--decimals", "x"} << 2 << QString();
    QTest::newRow("decimals missing") << QStringList{"words", "5"} << 2 << QString();
}

void TestAmountWords::command()
{
    // Skipped rather than failed when the tool is not built, so the library rows still run.
    if (!QFile::exists(toolPath(u"orvak-cli"_s)))
        QSKIP("orvak-cli is not built");
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    const ToolRun run = runTool(u"orvak-cli"_s, args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(run.out), out);
    // Only failing rows must explain themselves on standard error.
    if (exitCode != 0)
        QVERIFY(!run.err.isEmpty());
}

// Runs without a GUI application object, since only text and a child process are involved.
QTEST_GUILESS_MAIN(TestAmountWords)
#include "test_amountwords.moc"
