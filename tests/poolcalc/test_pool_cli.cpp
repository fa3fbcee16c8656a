// The "pool" command of orvak-cli, run as a process.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "support/testdatafolder.h"
#include "support/toolrun.h"

using namespace Qt::StringLiterals;

namespace
{

struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs the pool command with the given JSON on standard input. With no extra arguments it passes
// "-" as the input path. Extra arguments replace "-" entirely, as missingFile does with a file
// path, and the input bytes are still handed over.
Run runPool(const QByteArray &input, const QStringList &extra = {})
{
    // The tool's name is resolved by runTool; only the exit code, standard output and error text
    // are kept in the returned Run.
    const ToolRun t = runTool(
        u"orvak-cli"_s,
        QStringList{u"pool"_s} + (extra.isEmpty() ? QStringList{"-"} : extra), input);
    return {t.exitCode, t.out, t.err};
}

} // namespace

class TestPoolCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test of the class.
    void initTestCase()
    {
        // Skips all tests when the binary is missing from the folder named by ORVAK_BINARY_DIR. An
        // unset variable gives an empty string, so the check then looks for "/orvak-cli".
        if (!QFile::exists(qEnvironmentVariable("ORVAK_BINARY_DIR") + "/orvak-cli"))
            QSKIP("orvak-cli is not built");
    }

    // TSE, deep pool with a child pool; the user types a total flow and a
    // pump delivers 30 m³/h.
    void tseWithChildPool()
    {
        // Shape 2 is the Other shape, so the main pool gives only surface 50, volume 100 and
        // perimeter 30, with no depth. The child pool is a 5 x 2 x 0.5 rectangle. calcMethod 0 is
        // the TSE method, the value buildBlock also expects for MethodTse.
        const Run r = runPool(R"({"mainPool":{"shape":2,"surface":50,"volume":100,"perimeter":30},
            "childPool":{"shape":0,"width":5,"length":2,"depth":0.5},
            "calcMethod":0,"poolTypeIndex":1,"pumpedFlow":30})");
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        const QJsonObject p = o.value("PoolParameters").toObject();
        // Totals add the child pool: surface 50 + 5 × 2 = 60, volume 100 + 5 × 2 × 0.5 = 105. The
        // main depth stays 0 because none was given.
        QCOMPARE(p.value("totalSurface").toDouble(), 60.0);
        QCOMPARE(p.value("totalVolume").toDouble(), 105.0);
        QCOMPARE(p.value("mainDepth").toDouble(), 0.0);
        // The child perimeter is derived from its rectangle: 2 × (5 + 2) = 14. No massage pool was
        // given, and its record reports shape 3, the Absent value also seen in blockByteLayout.
        QCOMPARE(p.value("childPool").toObject().value("perimeter").toDouble(), 14.0);
        QCOMPARE(p.value("massagePool").toObject().value("shape").toInt(), 3);
        QCOMPARE(o.value("poolTypeText").toString(), u"Derin Havuzlar"_s);
        const QJsonArray flows = o.value("circulationFlows").toArray();
        // The main flow is written as the same expression the tool evaluates, 50 × 0.222 / 0.5 =
        // 22.2, so QCOMPARE meets the identical double.
        QCOMPARE(flows.at(0).toDouble(), 50 * 0.222 / 0.5);
        QCOMPARE(flows.at(1).toDouble(), 20.0);
        QCOMPARE(flows.at(2).toDouble(), 0.0);
        const QJsonObject shares = o.value("shares").toObject();
        // The child share is its flow over the sum of the flows, 20 / 42.2. The same 42.2 is the
        // total flow box just below.
        QCOMPARE(shares.value("child").toDouble(), 20 / (22.2 + 20));
        const QJsonObject b = o.value("boxes").toObject();
        QCOMPARE(b.value("ceilkdebi").toDouble(), 42.2);
        // Circulation times are volume over flow: 100 / 22.2 h for the main pool and 5 / 20 = 0.25
        // h for the child pool.
        QCOMPARE(b.value("ceSS").toDouble(), 100 / 22.2);
        QCOMPARE(b.value("ceSsCocuk").toDouble(), 5 / 20.0);
        QCOMPARE(b.value("ceFH").toDouble(), 30.0);
        QCOMPARE(b.value("ceDEBI").toDouble(), 30.0);
        QCOMPARE(b.value("ceFA").toDouble(), 1.0);
        QCOMPARE(b.value("ceNozulm2").toDouble(), 8.0);     // depth 0 <= 1.35
        QCOMPARE(b.value("ceNozul").toDouble(), 7.0 + 2.0); // 50/8 and 10/8 rounded up
        // The combined perimeter is 30 + 14 = 44 m. 44 × 1.03 = 45.32 is rounded up to 46, and
        // ceprofil is 92, twice that.
        QCOMPARE(b.value("ceizgara").toDouble(), 46.0);     // 44 m perimeter × 1.03
        QCOMPARE(b.value("ceprofil").toDouble(), 92.0);
        QCOMPARE(b.value("ceOran2").toDouble(), 50.0);
        QCOMPARE(b.value("cehiz4").toDouble(), 1.0);
        // These boxes are present in the output even though this pool has no massage pool and no
        // pipe prices.
        QVERIFY(b.contains("cemBoruFiyat3"));
        QVERIFY(b.contains("ceTAMiktar"));
    }

    // Boxes are applied in the order the file lists them: the total flow
    // typed first is overridden by the flow of the circulation time typed next.
    void boxesInFileOrder()
    {
        // The pool is 10 x 10 x 3, so its volume is 300. ceSS 5 gives 300 / 5 = 60, which replaces
        // the 70 typed in ceilkdebi, since ceSS comes later in the file.
        const Run r = runPool(R"({"mainPool":{"shape":0,"width":10,"length":10,"depth":3},
            "boxes":{"ceilkdebi":70,"ceSS":5}})");
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        const QJsonObject b = o.value("boxes").toObject();
        QCOMPARE(b.value("ceSS").toDouble(), 5.0);
        QCOMPARE(b.value("ceilkdebi").toDouble(), 60.0);
        QCOMPARE(o.value("circulationFlows").toArray().at(0).toDouble(), 60.0);
        // The expected value is written as 0.07 × 100, where 100 is this pool's surface.
        QCOMPARE(b.value("ceDengeTanki").toDouble(), 0.07 * 100);
    }

    // The pumped flow sizes the pipe rows; with a data folder the prices
    // come from its pipe price table (Ø 75 is not in it and stays 0).
    void pipeRows()
    {
        // A data folder with a BORU table holding prices only for Ø 315 and Ø 355.
        TestDataFolder data;
        QVERIFY(data.addRows("BORU", {{{"CAP", 315}, {"INC", 12.0}, {"FIYAT", 41.5}},
                                      {{"CAP", 355}, {"INC", 14.0}, {"FIYAT", 52.25}}}));
        // No shape is given for the main pool. cbTAGider 1 picks the Ø 100 vertical drain, cehiz3
        // sets the velocity of row 3, and 700 m³/h is pumped.
        const QByteArray input = R"({"mainPool":{"width":10,"length":5,"depth":1.5},
            "lists":{"cbTAGider":1},"boxes":{"cehiz3":2},"pumpedFlow":700})";
        const Run plain = runPool(input);
        // The same input is run once more with --data before the command name, so only the prices
        // can differ between the two runs.
        const ToolRun priced =
            runTool(u"orvak-cli"_s, {"--data", data.path(), "pool", "-"}, input);
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(priced.exitCode, 0);
        const QJsonObject b = QJsonDocument::fromJson(plain.out).object().value("boxes").toObject();
        const QJsonObject p =
            QJsonDocument::fromJson(priced.out).object().value("boxes").toObject();
        // ceTAMiktar follows ⌈lines × ((D / 2)² / r²) × 1.5⌉. With row 4 at 2 lines of Ø 355 and
        // the Ø 100 drain: 2 × 177.5² / 50² × 1.5 = 37.81, rounded up to 38.
        const QList<QPair<const char *, double>> expected{
            {"ceDebi1", 700},    {"ceBoru1", 315},  {"ceHat1", 2},      {"ceMinHat1", 2},
            {"ceDebi2", 350},    {"ceBoru2", 315},  {"ceHat2", 1},      {"ceBoru3", 355},
            {"ceHat3", 1},       {"ceBoru4", 355},  {"ceHat4", 2},      {"ceMinHat4", 2},
            {"ceDipSuz", 1},     {"ceDTDipSuz", 2}, {"ceTAMiktar", 38}, {"cecBoru2", 0},
            {"cemBoruFiyat3", 0}};
        // Every listed size and count must match in both runs, showing that the data folder
        // changes prices only.
        for (const auto &[name, value] : expected) {
            QVERIFY2(b.contains(name), name);
            QCOMPARE(b.value(name).toDouble(), value);
            QCOMPARE(p.value(name).toDouble(), value);
        }
        // Without a data folder every pipe price stays 0.
        for (const char *name : {"ceBoruFiyat1", "ceBoruFiyat3", "ceBoruFiyat4"})
            QCOMPARE(b.value(name).toDouble(), 0.0);
        // Rows 1 and 2 are Ø 315 and take 41.5; rows 3 and 4 are Ø 355 and take 52.25.
        QCOMPARE(p.value("ceBoruFiyat1").toDouble(), 41.5);
        QCOMPARE(p.value("ceBoruFiyat2").toDouble(), 41.5);
        QCOMPARE(p.value("ceBoruFiyat3").toDouble(), 52.25);
        QCOMPARE(p.value("ceBoruFiyat4").toDouble(), 52.25);
    }

    // Each row pairs bad input with a fragment that must appear in the error text, usually the
    // offending key.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("not json") << QByteArray("{\"mainPool\":") << "JSON okunamadı";
        QTest::newRow("array") << QByteArray("[1]") << "JSON nesnesi";
        QTest::newRow("no main pool") << QByteArray("{}") << "mainPool verilmedi";
        QTest::newRow("zero width")
            << QByteArray(R"({"mainPool":{"width":0,"length":5,"depth":1}})") << "eksik";
        QTest::newRow("general method without depth")
            << QByteArray(R"({"mainPool":{"width":4,"length":5}})") << "eksik";
        // The CLI rejects a width over 5000 outright, while setMeasure in the parameter tests
        // clamps it.
        QTest::newRow("width over 5000")
            << QByteArray(R"({"mainPool":{"width":5001,"length":5,"depth":1}})") << "5000";
        QTest::newRow("shape 3") << QByteArray(R"({"mainPool":{"shape":3}})") << "shape";
        // A number sent as a JSON string is rejected, not converted.
        QTest::newRow("text for a number")
            << QByteArray(R"({"mainPool":{"width":"4","length":5,"depth":1}})") << "sayı";
        QTest::newRow("pool type out of the list")
            << QByteArray(R"({"mainPool":{"width":4,"length":5,"depth":1},"poolTypeIndex":9})")
            << "poolTypeIndex";
        QTest::newRow("unknown box")
            << QByteArray(R"({"mainPool":{"width":4,"length":5,"depth":1},"boxes":{"ceXX":1}})")
            << "ceXX";
        QTest::newRow("read-only box")
            << QByteArray(R"({"mainPool":{"width":4,"length":5,"depth":1},"boxes":{"ceFA":1}})")
            << "ceFA";
        QTest::newRow("unknown list")
            << QByteArray(R"({"mainPool":{"width":4,"length":5,"depth":1},"lists":{"cbXX":0}})")
            << "cbXX";
        // cbTAGider has only items 0 and 1, as verticalDrains switches between them with 1 - size,
        // so 2 is out of range.
        QTest::newRow("list item out of range")
            << QByteArray(
                   R"({"mainPool":{"width":4,"length":5,"depth":1},"lists":{"cbTAGider":2}})")
            << "cbTAGider";
        QTest::newRow("pipe class not in the wall table")
            << QByteArray(R"({"mainPool":{"width":4,"length":5,"depth":1},)"
                          R"("hydraulics":{"pressureClass":12}})")
            << "pressureClass";
        QTest::newRow("water too hot")
            << QByteArray(R"({"mainPool":{"width":4,"length":5,"depth":1},)"
                          R"("hydraulics":{"waterTemperature":99}})")
            << "waterTemperature";
        QTest::newRow("three filter losses")
            << QByteArray(R"({"mainPool":{"width":4,"length":5,"depth":1},)"
                          R"("hydraulics":{"filterLoss":[4,4]}})")
            << "filterLoss";
        // A misspelt top-level key is reported by name, not ignored.
        QTest::newRow("typo in a name")
            << QByteArray(R"({"mainPool":{"width":4,"length":5,"depth":1},"calcMetod":0})")
            << "calcMetod";
    }
    // A failed run must exit nonzero, name the problem on standard error and print nothing on
    // standard output, so no partial JSON is ever emitted.
    void badInput()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const Run r = runPool(input);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // Zero times and flows never divide by zero.
    void zeroTimesAndFlows()
    {
        // ceSS and ceSsCocuk of 0 would divide a volume by a zero time, and ceilkdebi and
        // pumpedFlow of 0 leave nothing to share.
        const Run r = runPool(R"({"mainPool":{"width":4,"length":5,"depth":1},
            "childPool":{"width":1,"length":1,"depth":1},
            "boxes":{"ceSS":0,"ceSsCocuk":0,"ceilkdebi":0},"pumpedFlow":0})");
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        const QJsonObject s = o.value("shares").toObject();
        // With no flow at all, the main pool takes the whole share and the child none, and ceFA
        // comes out 0.
        QCOMPARE(s.value("main").toDouble(), 1.0);
        QCOMPARE(s.value("child").toDouble(), 0.0);
        QCOMPARE(o.value("boxes").toObject().value("ceFA").toDouble(), 0.0);
    }

    void missingFile()
    {
        // A fresh temporary folder ensures the file named in it does not exist.
        QTemporaryDir dir;
        // The file path replaces "-", so the tool reads a file instead of standard input.
        const Run r = runPool({}, {dir.filePath("yok.json")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("okunamadı"));
        // A data folder that is not there.
        const ToolRun missing =
            runTool(u"orvak-cli"_s, {"--data", dir.filePath("yok"), "pool", "-"},
                    R"({"mainPool":{"width":4,"length":5,"depth":1}})");
        // A missing data folder is also exit code 1, with nothing on standard output.
        QCOMPARE(missing.exitCode, 1);
        QVERIFY(missing.out.isEmpty());
        QVERIFY2(missing.err.contains(QString::fromUtf8("bulunamadı")), qPrintable(missing.err));
    }
};

QTEST_GUILESS_MAIN(TestPoolCli)
#include "test_pool_cli.moc"
