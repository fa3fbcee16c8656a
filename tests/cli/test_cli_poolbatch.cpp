// orvak-cli pool --batch: many pool descriptions priced in one process, one
// output line each, equal line for line to what one process per pool prints;
// a line that fails says so on its line and the rest go on.
#include "offers/exchangefile.h"
#include "support/datagenrun.h"
#include "support/toolrun.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// A pool equipped section by section, as the wizard's buttons do it.
const QByteArray kEquipped =
    "{\"mainPool\":{\"shape\":0,\"width\":8,\"length\":4,\"depth\":1.5},\"actions\":["
    "{\"box\":\"cePB\",\"value\":10},{\"button\":\"btnPompaSec\"},"
    "{\"button\":\"btnFiltreSec\"},{\"button\":\"btnISITICISEC\"},"
    "{\"button\":\"btnBeslemeNozulu\"},{\"button\":\"LAMBA SEÇ\"},{\"button\":\"btnTrafo\"},"
    "{\"button\":\"btnvh4\"},{\"button\":\"btnvp2\"},{\"button\":\"btnvh1\",\"choose\":null},"
    "{\"button\":\"btnKPano\"}]}";

} // namespace

class TestCliPoolBatch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static QString dataOf(const QString &root) { return root + u"/ORVAK/DATA"_s; }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(toolPath(u"orvak-cli"_s)) || !QFile::exists(datagenProgram()))
            QSKIP("orvak-cli or orvak-datagen is not built");
        QVERIFY(m_dir.isValid());
        // The batch and the single runs each get a data folder of their own:
        // a saved calculation takes a register row.
        for (const QString &name : {u"batch"_s, u"single"_s}) {
            QString errors;
            QCOMPARE(buildDemoFolder(dataOf(m_dir.filePath(name)), &errors), 0);
        }
    }

    // Varied pools (equipped, with imported lines, three pools with the
    // report's price raise, no actions, saved and opened again, and lines that
    // fail) give on each line
    // the JSON their own process prints; a pool repeated after the others is
    // the same as its first run, so nothing one line changed reaches the next.
    void linesEqualSingleRuns()
    {
        const QByteArray savedBatch = m_dir.filePath(u"batch/villa.hvz"_s).toUtf8();
        const QByteArray savedSingle = m_dir.filePath(u"single/villa.hvz"_s).toUtf8();
        const QByteArray saveAt = "@SAVED@";
        // Mechanical lines read from a file go into the program's line table.
        const QString lineFile = m_dir.filePath(u"lines.hoe"_s);
        QFile f(lineFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(offers::lineFileBytes({{{u"TANIM"_s, u"Montaj işçiliği"_s},
                                        {u"BIRIM"_s, u"Gün"_s},
                                        {u"MIKTAR"_s, 3.0},
                                        {u"FIYAT"_s, 150.0},
                                        {u"KDV"_s, 18.0}}}));
        f.close();
        const QList<QByteArray> lines{
            kEquipped,
            "{\"mainPool\":{\"shape\":0,\"width\":9,\"length\":4,\"depth\":1.5},\"actions\":["
            "{\"box\":\"cePB\",\"value\":10},{\"button\":\"btnPompaSec\"},"
            "{\"import\":\"mechanical\",\"path\":\"" +
                lineFile.toUtf8() + "\"}]}",
            "{\"mainPool\":{\"shape\":0,\"width\":25,\"length\":12.5,\"depth\":1.8},"
            "\"childPool\":{\"shape\":0,\"width\":6,\"length\":4,\"depth\":0.6},"
            "\"massagePool\":{\"shape\":1,\"width\":3,\"depth\":1},\"actions\":["
            "{\"box\":\"cePB\",\"value\":12},{\"button\":\"btnPompaSec\"},"
            "{\"button\":\"btnFiltreSec\"},{\"list\":\"cbIhracat\",\"index\":1},"
            "{\"button\":\"btnvhc1\"},{\"button\":\"btncdipsuz\"},"
            "{\"raise\":{\"choice\":0,\"percent\":7,\"direction\":\"up\"}}]}",
            "{\"mainPool\":{\"shape\":0,\"width\":8,\"length\":4,\"depth\":1.5",
            "{\"mainPool\":{\"shape\":2,\"surface\":60,\"volume\":90,\"perimeter\":32,\"depth\":1."
            "5},"
            "\"calcMethod\":1,\"boxes\":{\"ceUz1\":20}}",
            "{\"mainPool\":{\"shape\":0,\"width\":10,\"length\":5,\"depth\":1.4},\"actions\":["
            "{\"box\":\"cePB\",\"value\":10},{\"button\":\"btnPompaSec\",\"choose\":\"YOK-1\"}]}",
            "{\"mainPool\":{\"shape\":0,\"width\":8,\"length\":4,\"depth\":1.5},"
            "\"childPool\":{\"shape\":0,\"width\":3.5,\"length\":2,\"depth\":0.5},\"actions\":["
            "{\"box\":\"cePB\",\"value\":10},{\"list\":\"cbIsiticiMode\",\"index\":1},"
            "{\"button\":\"btnPompaSec\"},{\"button\":\"btnISITICISEC\"},{\"save\":\"" +
                saveAt + "\"}]}",
            "{\"open\":\"" + saveAt + "\",\"actions\":[{\"button\":\"btnFiltreSec\"}]}",
            "{\"open\":\"" + m_dir.filePath(u"yok.hvz"_s).toUtf8() + "\"}",
            kEquipped,
        };
        const QList<bool> fails{false, false, false, true, false, true, false, false, true, false};

        QByteArray batchInput;
        for (const QByteArray &line : lines)
            batchInput += QByteArray(line).replace(saveAt, savedBatch) + "\n";
        const ToolRun batch = runTool(
            u"orvak-cli"_s,
            {u"--data"_s, dataOf(m_dir.filePath(u"batch"_s)), u"pool"_s, u"--batch"_s, u"-"_s},
            batchInput);
        QCOMPARE(batch.exitCode, 1);
        const QStringList outLines = batch.lines();
        QCOMPARE(outLines.size(), lines.size());

        for (int i = 0; i < lines.size(); ++i) {
            const ToolRun single =
                runTool(u"orvak-cli"_s,
                        {u"--data"_s, dataOf(m_dir.filePath(u"single"_s)), u"pool"_s, u"-"_s},
                        QByteArray(lines.at(i)).replace(saveAt, savedSingle));
            const QByteArray line = outLines.at(i).toUtf8();
            QJsonParseError err;
            const QJsonObject got = QJsonDocument::fromJson(line, &err).object();
            QVERIFY2(err.error == QJsonParseError::NoError, line.constData());
            QVERIFY2(!line.contains('\n') && !line.contains("\n  "), line.constData());
            const QByteArray where =
                "line " + QByteArray::number(i + 1) + ": " + single.err.toUtf8();
            if (fails.at(i)) {
                QVERIFY2(single.exitCode == 1, where.constData());
                QCOMPARE(got.keys(), QStringList{u"error"_s});
                QVERIFY2(!got.value(u"error"_s).toString().isEmpty(), line.constData());
                continue;
            }
            QVERIFY2(single.exitCode == 0, where.constData());
            const QJsonObject expected = QJsonDocument::fromJson(single.out).object();
            QVERIFY(!expected.isEmpty());
            QVERIFY2(got == expected, where.constData());
        }
        // The error of a line is the message a single run gives.
        QVERIFY(outLines.at(3).contains(u"JSON okunamadı"_s));
        QVERIFY(outLines.at(5).contains(u"YOK-1"_s));
        QVERIFY2(outLines.at(8).contains(u"bulunamadı."_s), qPrintable(outLines.at(8)));
        QVERIFY(outLines.at(1).contains(u"Montaj işçiliği"_s));
        QCOMPARE(outLines.last(), outLines.first());

        // Saved by the batch and by its own process: the same bytes.
        QFile a(QString::fromUtf8(savedBatch)), b(QString::fromUtf8(savedSingle));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }

    // A file of lines that all succeed ends with 0; blank lines give no output.
    void fileOfGoodLinesEndsWithZero()
    {
        const QString path = m_dir.filePath(u"good.jsonl"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kEquipped + "\n\n{\"mainPool\":{\"shape\":1,\"width\":6,\"depth\":1.2}}\n");
        f.close();
        const ToolRun r = runTool(u"orvak-cli"_s, {u"--data"_s, dataOf(m_dir.filePath(u"batch"_s)),
                                                   u"pool"_s, u"--batch"_s, path});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines().size(), 2);
        const ToolRun missing =
            runTool(u"orvak-cli"_s, {u"pool"_s, u"--batch"_s, m_dir.filePath(u"yok.jsonl"_s)});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY(missing.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliPoolBatch)
#include "test_cli_poolbatch.moc"
