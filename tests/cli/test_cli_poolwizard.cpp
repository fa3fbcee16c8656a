// orvak-cli pool with an `actions` array: a pool equipped from the command
// line on the demo catalogue, the answers of questions and selectors, the
// messages on standard error and the wizard's state in the output.
#include "support/datagenrun.h"
#include "support/toolrun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

// Test class that runs the pool subcommand of orvak-cli against a demo data folder built once in
// initTestCase. Each test sends one JSON request on standard input, then checks the exit code, the
// text on standard error and the JSON object parsed from standard output.
class TestCliPoolWizard : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the demo data folder inside m_dir. initTestCase sets it, and every run passes it
    // with --data, so all tests depend on initTestCase having built that folder.
    QString m_data;

    // Keeps the raw process result together with its standard output parsed as a JSON object.
    struct Result {
        ToolRun run;
        QJsonObject out;
    };

    // Passes "-" as the pool argument, so the request is taken from the given input bytes rather
    // than from a file.
    Result pool(const QByteArray &input)
    {
        Result r;
        r.run = runTool(u"orvak-cli"_s, {u"--data"_s, m_data, u"pool"_s, u"-"_s}, input);
        // If the output is empty or is not a JSON object, fromJson gives a null document and
        // object() returns an empty object. A failed run therefore leaves out empty instead of
        // stopping the test, and the tests check out.isEmpty() on the raw bytes instead.
        r.out = QJsonDocument::fromJson(r.run.out).object();
        return r;
    }

    // Reads entry n of the output's equipment array. If the array is missing or n is past its end,
    // the result is an empty object, whose values read back as empty strings and zero.
    static QJsonObject slot(const QJsonObject &out, int n)
    {
        return out.value(u"equipment"_s).toArray().at(n).toObject();
    }

private Q_SLOTS:
    // Skips the whole test case when either program is missing. Otherwise it builds the demo
    // catalogue under the temporary directory, which every later run reads through m_data.
    void initTestCase()
    {
        if (!QFile::exists(toolPath(u"orvak-cli"_s)) || !QFile::exists(datagenProgram()))
            QSKIP("orvak-cli or orvak-datagen is not built");
        QVERIFY(m_dir.isValid());
        m_data = m_dir.filePath(u"ORVAK/DATA"_s);
        QString errors;
        // Any non-zero result fails the setup. The text collected in errors is not printed by this
        // check.
        QCOMPARE(buildDemoFolder(m_data, &errors), 0);
    }

    // Without actions the output has none of the wizard's keys.
    void noActionsNoWizardKeys()
    {
        // A rectangular main pool with no actions array at all.
        const Result r = pool("{\"mainPool\":{\"shape\":0,\"width\":8,\"length\":4,\"depth\":1.5}}");
        QCOMPARE(r.run.exitCode, 0);
        // None of the four wizard keys may appear, yet boxes is still reported, so the plain
        // calculation output is unaffected.
        for (const char *key : {"equipment", "captions", "enabled", "sectionsDone"})
            QVERIFY(!r.out.contains(QLatin1String(key)));
        QVERIFY(r.out.contains(u"boxes"_s));
    }

    // Names that are not the wizard's stop the run and are named.
    void unknownNames_data()
    {
        // Each row gives one bad action and the text that standard error must contain for it.
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("named");
        QTest::newRow("button") << QByteArray("{\"button\":\"btnYok\"}") << u"btnYok"_s;
        QTest::newRow("box") << QByteArray("{\"box\":\"ceYok\",\"value\":1}") << u"ceYok"_s;
        QTest::newRow("list") << QByteArray("{\"list\":\"cbYok\",\"index\":0}") << u"cbYok"_s;
        QTest::newRow("tab") << QByteArray("{\"tab\":\"yok\",\"index\":0}") << u"yok"_s;
        // btnPompaSec is a known button; here only the code given with choose is unknown, so
        // standard error must name that product code.
        QTest::newRow("product not listed")
            << QByteArray("{\"button\":\"btnPompaSec\",\"choose\":\"YOK-1\"}") << u"YOK-1"_s;
    }
    void unknownNames()
    {
        QFETCH(QByteArray, action);
        // The bad action always comes after a valid box action, so this checks that an error later
        // in the list still stops the whole run.
        const Result r = pool("{\"mainPool\":{\"shape\":0,\"width\":8,\"length\":4,\"depth\":1.5},"
                              "\"actions\":[{\"box\":\"cePB\",\"value\":10}," +
                              action + "]}");
        QVERIFY(r.run.exitCode != 0);
        QFETCH(QString, named);
        QVERIFY2(r.run.err.contains(named), qPrintable(r.run.err));
        // Besides the non-zero exit, standard output must stay empty, so a stopped run writes no
        // partial JSON.
        QVERIFY(r.run.out.isEmpty());
    }

    // A private pool equipped section by section and saved.
    void privatePoolEquippedAndSaved()
    {
        const QString saved = m_dir.filePath(u"villa.hvz"_s);
        // Sets cePB and then presses the section buttons one after another before saving. Only the
        // btnvh1 entry carries a choose key, and its value is null.
        const QByteArray input =
            "{\"mainPool\":{\"shape\":0,\"width\":8,\"length\":4,\"depth\":1.5},\"actions\":["
            "{\"box\":\"cePB\",\"value\":10},"
            "{\"button\":\"btnPompaSec\"},"
            "{\"button\":\"btnFiltreSec\"},"
            "{\"button\":\"btnISITICISEC\"},"
            "{\"button\":\"btnBeslemeNozulu\"},"
            "{\"button\":\"LAMBA SEÇ\"},"
            "{\"button\":\"btnTrafo\"},"
            "{\"button\":\"btnvh4\"},"
            "{\"button\":\"btnvp2\"},"
            "{\"button\":\"btnvh1\", \"choose\": null},"
            "{\"button\":\"btnKPano\"},"
            "{\"save\":\"" + saved.toUtf8() + "\"}]}";
        const Result r = pool(input);
        QCOMPARE(r.run.exitCode, 0);
        const QJsonArray equipment = r.out.value(u"equipment"_s).toArray();
        // At least 103 entries are required, so every slot index read below, up to 101, is in
        // range.
        QVERIFY(equipment.size() >= 103);
        // Each entry records its own position under the key slot, so array index 21 is slot 21.
        QCOMPARE(slot(r.out, 21).value(u"slot"_s).toInt(), 21);

        const QJsonObject boxes = r.out.value(u"boxes"_s).toObject();
        QVERIFY(!slot(r.out, 0).value(u"productCode"_s).toString().isEmpty());
        const QJsonObject heater = slot(r.out, 21);
        QVERIFY(!heater.value(u"productCode"_s).toString().isEmpty());
        const double capacity = boxes.value(u"ceIsiticiKapasite"_s).toDouble();
        const double perHeater = heater.value(u"parameter"_s).toDouble();
        // The heater count is the ceiling of required capacity over capacity per heater. The 1e-9
        // is subtracted first so that an exact ratio, such as 100000 / 25000 = 4, gives 4 and not
        // 5 through rounding noise.
        QCOMPARE(heater.value(u"quantity"_s).toDouble(), std::ceil(capacity / perHeater - 1e-9));
        const QJsonObject captions = r.out.value(u"captions"_s).toObject();
        // The heater caption is checked only by its ending and by one inner word, not in full.
        QVERIFY(captions.value(u"enhISITICI"_s).toString().endsWith(u" kcal/h)"_s));
        QVERIFY(captions.value(u"enhISITICI"_s).toString().contains(u" Adet "_s));

        const QJsonObject lamp = slot(r.out, 42);
        QVERIFY(!lamp.value(u"productCode"_s).toString().isEmpty());
        QVERIFY(lamp.value(u"quantity"_s).toDouble() >= 1);
        QVERIFY(!slot(r.out, 47).value(u"productCode"_s).toString().isEmpty());
        // The lamp quantity in slot 42 must equal the ceLamba1 box.
        QCOMPARE(boxes.value(u"ceLamba1"_s).toDouble(), lamp.value(u"quantity"_s).toDouble());

        // The vacuum valve of a 48 m³ pool is Ø 63, one of it.
        QCOMPARE(slot(r.out, 76).value(u"parameter"_s).toDouble(), 63.0);
        QCOMPARE(slot(r.out, 76).value(u"quantity"_s).toDouble(), 1.0);
        QVERIFY(!slot(r.out, 78).value(u"productCode"_s).toString().isEmpty());
        QVERIFY(slot(r.out, 73).value(u"productCode"_s).toString().isEmpty()); // cancelled
        QVERIFY(!slot(r.out, 101).value(u"productCode"_s).toString().isEmpty());

        const QJsonArray done = r.out.value(u"sectionsDone"_s).toArray();
        // sectionsDone holds one boolean per section index, and exactly 35 are expected.
        QCOMPARE(done.size(), 35);
        QVERIFY(done.at(1).toBool());  // pump
        QVERIFY(done.at(10).toBool()); // heater
        QVERIFY(done.at(19).toBool()); // control panel
        const QJsonObject enabled = r.out.value(u"enabled"_s).toObject();
        // btnvi2 must be enabled after these actions. btnvhm4 only has to be present in enabled,
        // whatever its value.
        QVERIFY(enabled.value(u"btnvi2"_s).toBool());
        QVERIFY(enabled.contains(u"btnvhm4"_s));

        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The saved file is checked only by a header text that starts at byte offset 4, not by its
        // full contents.
        QVERIFY(file.readAll().mid(4, 41).startsWith("ORVAK, Riroz Ezevuvoziza File Format 15.0"));
        QVERIFY2(r.run.err.contains(u"olarak kaydedildi."_s), qPrintable(r.run.err));
    }

    // Child and massage pools: their valves and drains follow their own pipe
    // rows and volumes.
    void threePools()
    {
        // Three pools at once. The massage pool has shape 1 and gives only a width and a depth.
        const Result r = pool(
            "{\"mainPool\":{\"shape\":0,\"width\":25,\"length\":12.5,\"depth\":1.8},"
            "\"childPool\":{\"shape\":0,\"width\":6,\"length\":4,\"depth\":0.6},"
            "\"massagePool\":{\"shape\":1,\"width\":3,\"depth\":1},\"actions\":["
            "{\"box\":\"cePB\",\"value\":12},{\"button\":\"btnPompaSec\"},"
            "{\"button\":\"btnvhc1\"},{\"button\":\"btnvhc2\"},{\"button\":\"btnvhc4\"},"
            "{\"button\":\"btnvhm3\"},{\"button\":\"btnvhm4\"},"
            "{\"button\":\"btncdipsuz\"},{\"button\":\"btnmdipsuz\"}]}");
        QCOMPARE(r.run.exitCode, 0);
        const QJsonObject boxes = r.out.value(u"boxes"_s).toObject();
        const double childLines = boxes.value(u"cecHat2"_s).toDouble();
        // The child pool's line count in cecHat2 drives two checks: the quantity of slot 89 here,
        // and the quantity of slot 8 below.
        QCOMPARE(slot(r.out, 89).value(u"quantity"_s).toDouble(), childLines);
        QCOMPARE(slot(r.out, 89).value(u"parameter"_s).toDouble(),
                 boxes.value(u"cecBoru2"_s).toDouble());
        // Slots 89 and 88 take their parameters from different pipe rows, cecBoru2 and cecBoru3.
        QCOMPARE(slot(r.out, 88).value(u"parameter"_s).toDouble(),
                 boxes.value(u"cecBoru3"_s).toDouble());
        QCOMPARE(slot(r.out, 94).value(u"quantity"_s).toDouble(),
                 boxes.value(u"cemHat2"_s).toDouble());
        for (int vacuum : {91, 95}) { // 14.4 m³ and 7.1 m³: Ø 63, one each
            QCOMPARE(slot(r.out, vacuum).value(u"parameter"_s).toDouble(), 63.0);
            QCOMPARE(slot(r.out, vacuum).value(u"quantity"_s).toDouble(), 1.0);
        }
        // std::max keeps the expected quantity at 1 or more even when cecHat2 is 0.
        QCOMPARE(slot(r.out, 8).value(u"quantity"_s).toDouble(), std::max(1.0, childLines));
        QVERIFY(!slot(r.out, 9).value(u"productCode"_s).toString().isEmpty());
        // After these actions slot 9 must hold a product and slot 7 must stay empty.
        QVERIFY(slot(r.out, 7).value(u"productCode"_s).toString().isEmpty());
        const QJsonObject captions = r.out.value(u"captions"_s).toObject();
        QVERIFY(captions.value(u"btncdipsuz"_s).toString().startsWith(u"ÇOCUK H.DİP SÜZGECİ ("_s));
    }

    // Questions are answered as the action says; messages go to standard
    // error one per line.
    void answersAndMessages()
    {
        // base stops inside the answer's string value. Each use appends the answer and closes the
        // JSON, so the same prefix serves several runs.
        const QByteArray base =
            "{\"mainPool\":{\"shape\":0,\"width\":10,\"length\":5,\"depth\":1.4},\"actions\":[ {\"box\":\"ceNozulm2\",\"value\":8}, {\"button\":\"btnTasmaDegistir\",\"choose\":\"Skimmerli Sistem\",\"answer\":\"";
        // With "cancel" the run still exits with 0, only the question is printed, and
        // overflowSystem stays 0.
        Result r = pool(base + "cancel\"}]}");
        QCOMPARE(r.run.exitCode, 0);
        QCOMPARE(r.run.err.trimmed(),
                 u"Verilerde değişiklik yaptınız. Taşma Sistemini değiştirmeden önce kaydetmek "
                 u"ister misiniz?"_s);
        QCOMPARE(r.out.value(u"PoolParameters"_s).toObject().value(u"overflowSystem"_s).toInt(), 0);

        // With "no" the change goes ahead. A second message follows the question, and
        // btnLinerBeton is then pressed on the changed pool.
        r = pool(base + "no\"}, {\"button\":\"btnLinerBeton\"}]}");
        QCOMPARE(r.run.exitCode, 0);
        // The text is trimmed before splitting so that a trailing newline does not add an empty
        // third element.
        const QStringList lines = r.run.err.trimmed().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1), u"Besleme Nozulu, Vakum Nozulu, Lambalar, Trafolar ve Dip "
                              u"Süzgeçlerini yeniden seçmelisiniz."_s);
        const QJsonObject params = r.out.value(u"PoolParameters"_s).toObject();
        QCOMPARE(params.value(u"overflowSystem"_s).toInt(), 1);
        QCOMPARE(params.value(u"poolConstruction"_s).toInt(), 1);
        QCOMPARE(r.out.value(u"boxes"_s).toObject().value(u"ceDengeTanki"_s).toDouble(), 0.0);
        QCOMPARE(r.out.value(u"captions"_s).toObject().value(u"btnLinerBeton"_s).toString(),
                 u"BETON HAVUZ YAP"_s);
    }

    // {"open": FILE} loads a saved calculation as the window does: the same
    // JSON as when it was saved (but the changed flag), the same bytes when
    // saved again, actions carried out on it; a missing or damaged file is
    // told on standard error and ends with 1.
    void reopen()
    {
        const QString saved = m_dir.filePath(u"reopen.hvz"_s);
        const QString again = m_dir.filePath(u"reopen-again.hvz"_s);
        // First run: a pool with a child pool, heater mode index 1 and several sections chosen,
        // saved to saved.
        const Result first = pool(
            "{\"mainPool\":{\"shape\":0,\"width\":8,\"length\":4,\"depth\":1.5},"
            "\"childPool\":{\"shape\":0,\"width\":3.5,\"length\":2,\"depth\":0.5},"
            "\"actions\":[{\"box\":\"cePB\",\"value\":10},"
            "{\"list\":\"cbIsiticiMode\",\"index\":1},"
            "{\"button\":\"btnPompaSec\"},{\"button\":\"btnFiltreSec\"},"
            "{\"button\":\"btnISITICISEC\"},{\"button\":\"btnDipSuz\"},"
            "{\"button\":\"btncdipsuz\"},{\"button\":\"btnvi1\"},{\"save\":\"" +
            saved.toUtf8() + "\"}]}");
        QCOMPARE(first.run.exitCode, 0);
        QVERIFY(!slot(first.out, 8).value(u"productCode"_s).toString().isEmpty());

        // A request that holds only the open key, with no pools and no actions.
        const QByteArray open = "{\"open\":\"" + saved.toUtf8() + "\"}";
        const Result reopened = pool(open);
        QCOMPARE(reopened.run.exitCode, 0);
        // Both outputs drop changed before comparing. The loop names the first key whose value
        // differs, and comparing keys() afterwards catches keys found only in after.
        QJsonObject before = first.out, after = reopened.out;
        before.remove(u"changed"_s);
        after.remove(u"changed"_s);
        for (auto it = before.begin(); it != before.end(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        // QJsonObject::keys returns the keys sorted, so equal lists mean equal key sets.
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(after.value(u"visible"_s).toObject().value(u"ceIsiticiSure"_s).toBool());
        QVERIFY(after.value(u"enabled"_s).toObject().value(u"btncdipsuz"_s).toBool());
        QCOMPARE(after.value(u"boxes"_s).toObject().value(u"cecdipsuz"_s).toDouble(),
                 slot(after, 8).value(u"quantity"_s).toDouble());

        // Opening and saving again at once must give a file byte for byte equal to the first save.
        const Result resaved = pool("{\"open\":\"" + saved.toUtf8() +
                                    "\",\"actions\":[{\"save\":\"" + again.toUtf8() + "\"}]}");
        QCOMPARE(resaved.run.exitCode, 0);
        QFile a(saved), b(again);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());

        // A path that was never written. The run must exit with exactly 1 and print nothing on
        // standard output.
        const Result missing = pool("{\"open\":\"" + m_dir.filePath(u"yok.hvz"_s).toUtf8() + "\"}");
        QCOMPARE(missing.run.exitCode, 1);
        QVERIFY(missing.run.out.isEmpty());
        QVERIFY2(missing.run.err.contains(u"bulunamadı."_s), qPrintable(missing.run.err));

        const QString damaged = m_dir.filePath(u"damaged.hvz"_s);
        // a was read to its end for the byte comparison above, so it must be rewound before its
        // bytes are read again.
        a.seek(0);
        const QByteArray bytes = a.readAll();
        QFile cut(damaged);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Only the first half of a valid file is kept, which makes a damaged file.
        cut.write(bytes.left(bytes.size() / 2));
        cut.close();
        const Result broken = pool("{\"open\":\"" + damaged.toUtf8() + "\"}");
        QCOMPARE(broken.run.exitCode, 1);
        QVERIFY(broken.run.out.isEmpty());
        QVERIFY2(broken.run.err.contains(u"dosya eksik ya da bozuk"_s), qPrintable(broken.run.err));

        // open together with a mainPool key is refused, and standard error must name mainPool.
        const Result mixed = pool("{\"open\":\"" + saved.toUtf8() + "\",\"mainPool\":{}}");
        QCOMPARE(mixed.run.exitCode, 1);
        QVERIFY2(mixed.run.err.contains(u"mainPool"_s), qPrintable(mixed.run.err));
    }

    // The head loss of a pool with a chosen pump, checked from the figures the
    // output gives: every run's loss worked out again, the required head from
    // the runs, and the duty point on the pump's curve and on the system curve.
    void headLossOfTheRuns()
    {
        // ceUz1..ceUz3 give the runs lengths of 15, 25 and 35, which the loop below checks by row.
        const Result r = pool(
            "{\"mainPool\":{\"shape\":0,\"width\":12,\"length\":6,\"depth\":1.5},"
            "\"boxes\":{\"ceUz1\":15,\"ceUz2\":25,\"ceUz3\":35},"
            "\"actions\":[{\"box\":\"cePB\",\"value\":10},{\"button\":\"btnPompaSec\"}]}");
        QCOMPARE(r.run.exitCode, 0);
        const QJsonObject h = r.out.value(u"headLoss"_s).toObject();
        QStringList keys = h.keys();
        keys.sort();
        // The exact key set of headLoss, sorted to match the list.
        QCOMPARE(keys, (QStringList{"dutyPoint", "filterLoss", "heaterLoss", "kinematicViscosity",
                                    "pumpCurve", "pumps", "requiredHead", "roughness", "runs",
                                    "staticLift", "waterTemperature"}));
        QCOMPARE(h.value(u"waterTemperature"_s).toDouble(), 27.0);
        const double nu = h.value(u"kinematicViscosity"_s).toDouble();
        // Only viscosities strictly between 0.85e-6 and 0.86e-6 are accepted.
        QVERIFY(nu > 0.85e-6 && nu < 0.86e-6);
        const double eps = h.value(u"roughness"_s).toDouble();
        // Standard gravity in m/s², used for the velocity head v²/2g.
        const double g = 9.80665;

        // Colebrook–White by bisection on 1/√f, apart from the program's iteration.
        auto friction = [](double re, double rr) {
            if (re < 2000)
                return 64 / re;
            double lo = 1, hi = 30;
            for (int i = 0; i < 200; ++i) {
                const double x = (lo + hi) / 2;
                (x + 2 * std::log10(rr / 3.7 + 2.51 * x / re) > 0 ? hi : lo) = x;
            }
            return 1 / (lo * lo);
        };
        // Darcy–Weisbach loss of one run at scale times its flow. The diameter goes from mm to m
        // and the flow from m³/h to m³/s, and dividing by the area gives the velocity. For
        // example, 10 m³/h in d = 0.05 m gives 0.002778 / 0.001963 ≈ 1.415 m/s. The loss is (f·L/d
        // + k)·v²/2g, and a zero flow skips friction so that 64/Re never divides by zero.
        auto runLoss = [&](const QJsonObject &run, double scale) {
            const double d = run.value(u"innerDiameter"_s).toDouble() / 1000;
            const double v = run.value(u"flow"_s).toDouble() * scale / 3600 / (std::numbers::pi * d * d / 4);
            const double re = v * d / nu;
            const double f = re > 0 ? friction(re, eps / d) : 0;
            return (f * run.value(u"length"_s).toDouble() / d + run.value(u"k"_s).toDouble()) *
                   v * v / (2 * g);
        };
        const QJsonArray runs = h.value(u"runs"_s).toArray();
        QCOMPARE(runs.size(), 3);
        const QJsonObject boxes = r.out.value(u"boxes"_s).toObject();
        const double designFlow = boxes.value(u"ceDEBI"_s).toDouble();
        QVERIFY(designFlow > 0);
        // Head of the system at flow q. Runs in row "3" count toward discharge and all other rows
        // toward suction. Each side keeps its largest run loss rather than a sum. Filter and
        // heater losses scale with the square of q/designFlow, so at half the design flow they
        // count one quarter, and the static lift is added unchanged.
        auto systemHead = [&](double q) {
            double suction = 0, discharge = 0;
            for (const QJsonValue &v : runs) {
                const QJsonObject run = v.toObject();
                double &side = run.value(u"row"_s).toString() == u"3"_s ? discharge : suction;
                side = std::max(side, runLoss(run, q / designFlow));
            }
            const double s = q / designFlow;
            return suction + discharge +
                   (h.value(u"filterLoss"_s).toDouble() + h.value(u"heaterLoss"_s).toDouble()) * s * s +
                   h.value(u"staticLift"_s).toDouble();
        };
        // Each run is checked against the boxes of its own row and against the lengths set in the
        // request.
        for (const QJsonValue &entry : runs) {
            const QJsonObject run = entry.toObject();
            const int row = run.value(u"row"_s).toString().toInt();
            const double outer = run.value(u"outerDiameter"_s).toDouble();
            QCOMPARE(outer, boxes.value(u"ceBoru"_s + QString::number(row)).toDouble());
            QCOMPARE(run.value(u"lines"_s).toDouble(),
                     boxes.value(u"ceHat"_s + QString::number(row)).toDouble());
            const QList<double> lengths{15, 25, 35};
            // The row must be 1, 2 or 3; any other value fails in lengths.at.
            QCOMPARE(run.value(u"length"_s).toDouble(), lengths.at(row - 1));
            const double d = run.value(u"innerDiameter"_s).toDouble() / 1000;
            const double v = run.value(u"flow"_s).toDouble() / 3600 / (std::numbers::pi * d * d / 4);
            // Velocity and Reynolds number must match to a relative 1e-12, since both are direct
            // formulas.
            QVERIFY(std::fabs(run.value(u"velocity"_s).toDouble() / v - 1) < 1e-12);
            QVERIFY(std::fabs(run.value(u"reynolds"_s).toDouble() / (v * d / nu) - 1) < 1e-12);
            const double loss = runLoss(run, 1);
            // The loss allows a relative 1e-7, because the friction factor here comes from
            // bisection and not from the program's own iteration.
            QVERIFY2(std::fabs(run.value(u"loss"_s).toDouble() / loss - 1) < 1e-7,
                     qPrintable(QString::number(loss)));
        }
        QVERIFY(std::fabs(h.value(u"requiredHead"_s).toDouble() / systemHead(designFlow) - 1) <
                1e-7);

        // The duty point of the chosen pumps lies on both curves.
        const QJsonObject pump = slot(r.out, 0);
        // The pump count in headLoss must equal the quantity of the pump in slot 0.
        QCOMPARE(h.value(u"pumps"_s).toDouble(), pump.value(u"quantity"_s).toDouble());
        const QJsonArray curve = h.value(u"pumpCurve"_s).toArray();
        QVERIFY(curve.size() >= 2);
        const QJsonObject duty = h.value(u"dutyPoint"_s).toObject();
        QVERIFY(!duty.isEmpty());
        // The pump curve is read at the flow of one pump, which is the total duty flow divided by
        // the number of pumps.
        const double q = duty.value(u"flow"_s).toDouble() / h.value(u"pumps"_s).toDouble();
        double onCurve = -1;
        // Linear interpolation between the two consecutive points whose flows bracket q. Segments
        // with equal flows are skipped. For example, points (10, 20) and (20, 14) with q = 15 give
        // 20 + 5·(−6)/10 = 17. If no segment brackets q, onCurve stays −1 and the check below
        // fails.
        for (qsizetype i = 0; i + 1 < curve.size(); ++i) {
            const QJsonArray a = curve.at(i).toArray(), b = curve.at(i + 1).toArray();
            if (q >= a.at(0).toDouble() && q <= b.at(0).toDouble() &&
                b.at(0).toDouble() > a.at(0).toDouble()) {
                onCurve = a.at(1).toDouble() + (q - a.at(0).toDouble()) *
                                                   (b.at(1).toDouble() - a.at(1).toDouble()) /
                                                   (b.at(0).toDouble() - a.at(0).toDouble());
                break;
            }
        }
        const double head = duty.value(u"head"_s).toDouble();
        QVERIFY2(std::fabs(onCurve / head - 1) < 1e-6, qPrintable(QString::number(onCurve)));
        // The system curve, unlike the pump curve, is evaluated at the total duty flow.
        QVERIFY2(std::fabs(systemHead(duty.value(u"flow"_s).toDouble()) / head - 1) < 1e-6,
                 qPrintable(QString::number(head)));
    }
};

QTEST_GUILESS_MAIN(TestCliPoolWizard)
#include "test_cli_poolwizard.moc"
