/*
 * Runs the command-line tool's convert command as a separate process against unit tables written
 * into a temporary folder, and checks its exit code, its output lines of value, symbol and unit
 * name separated by tabs, and its error text. initTestCase must first write the tables from
 * units.csv under ORVAK_SOURCE_DIR; every cli call then passes --data with that folder unless
 * another is given. Under the default Turkish locale the expected output has a decimal comma and
 * spaces between digit groups, while some calls pass the C locale to get a point. Damaged and
 * broken table files go into their own temporary folders, so the good tables stay untouched.
 */
#include "support/toolrun.h"
#include "units/unittables.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

// orvak-cli convert: the window's result list on standard output.
class TestUnitsCli : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Exit code, standard output split into lines, and the error text of one run.
    struct Run {
        int code;
        QStringList lines;
        QString error;
    };

    // An empty data argument means the folder written in initTestCase; --data always comes first,
    // before the command's own arguments.
    Run cli(const QStringList &args, const QString &locale = u"tr_TR.UTF-8"_s,
            const QString &data = QString())
    {
        const ToolRun t = runTool(
            u"orvak-cli"_s,
            QStringList{u"--data"_s, data.isEmpty() ? dir.path() : data} + args, {},
            locale);
        return {t.exitCode, t.lines(), t.err};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QString error;
        // The environment variable must point at the source tree, or the tables cannot be written
        // and every test fails.
        QVERIFY2(units::writeUnitTables(qEnvironmentVariable("ORVAK_SOURCE_DIR") +
                                            u"/data/units/units.csv"_s,
                                        dir.path(), &error),
                 qPrintable(error));
    }

    void temperature()
    {
        // Group given by name: 100 °F is (100 − 32) × 5/9 ≈ 37.777 778 °C, plus 273.15 ≈ 310.927
        // 778 K, printed with the locale's comma.
        const Run r = cli({"convert", "Sıcaklık", "fahrenheit", "100"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.lines, (QStringList{"37,777 778\t°C\tcelsius", "100\t°F\tfahrenheit",
                                       "310,927 778\tK\tkelvin"}));
        // By number, with the C locale's point.
        const Run c = cli({"convert", "6", "kelvin", "0.5"}, u"C"_s);
        QCOMPARE(c.code, 0);
        QCOMPARE(c.lines.first(), u"- 272.650\t°C\tcelsius"_s);
    }

    void scientificAndOrder()
    {
        // 12 km gives 33 result lines; 12 000 000 mm is shown in scientific form unless --plain is
        // given.
        const Run sci = cli({"convert", "1", "kilometre", "12"});
        QCOMPARE(sci.code, 0);
        QCOMPARE(sci.lines.size(), 33);
        QVERIFY(sci.lines.contains(u"1,200 E7\tmm\tmilimetre"_s));
        QCOMPARE(sci.lines.first(), u"12 000\tm\tmetre"_s);

        const Run plain = cli({"convert", "1", "kilometre", "12", "--plain"});
        QVERIFY(plain.lines.contains(u"12 000 000\tmm\tmilimetre"_s));

        // File 2: smallest unit first.
        const Run bySize = cli({"convert", "uzunluk", "metre", "1e-9", "--by-size"});
        QCOMPARE(bySize.code, 0);
        QCOMPARE(bySize.lines.first(), u"1,0 E6\tfm\tfermi"_s);
        QCOMPARE(bySize.lines.last(), u"0\tpc\tparsek"_s);
    }

    void extremeValues()
    {
        // 1e300 pc times about 3.085 678e16 m per parsec is beyond the range of a double, yet the
        // metre line must still show the value.
        const Run big = cli({"convert", "Uzunluk", "parsek", "1e300"});
        QCOMPARE(big.code, 0);
        QCOMPARE(big.lines.size(), 33);
        QVERIFY(big.lines.contains(u"3,085 678 E316\tm\tmetre"_s));
        // 1e-300 fm is 1e-315 m, which prints as 0.
        const Run small = cli({"convert", "Uzunluk", "fermi", "1e-300"});
        QCOMPARE(small.code, 0);
        QVERIFY(small.lines.contains(u"0\tm\tmetre"_s));
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("category") << QStringList{"convert", "9", "metre", "1"} << 2
                                  << "Bilinmeyen birim grubu";
        QTest::newRow("unit") << QStringList{"convert", "2", "metre", "1"} << 2
                              << "\"Alan\" grubunda \"metre\" birimi yok";
        // 1.5 fails under the default Turkish locale, whose decimal separator is a comma.
        QTest::newRow("value") << QStringList{"convert", "1", "metre", "1.5"} << 2
                               << "Geçersiz değer";
        QTest::newRow("arguments") << QStringList{"convert", "1", "metre"} << 2 << "Kullanım";
        QTest::newRow("option") << QStringList{"convert", "1", "metre", "1", "--fast"} << 2
                                << "Bilinmeyen seçenek";
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Every bad input exits with 2 and prints no result line; the message goes to the error
        // text.
        const Run r = cli(args);
        QCOMPARE(r.code, code);
        QVERIFY(r.lines.isEmpty());
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
    }

    // Damaged copies of the written "brms1.dat": a file of another size gives
    // the unit-file message and exit 1; an out-of-range decimals field of a
    // pressure unit converts as if it asked for the nearest allowed count.
    void damagedTableFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qint32>("decimals"); // stored for the pressure unit, 0: unchanged
        QTest::newRow("cut to 3000 bytes") << 3000 << 0;
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("one byte more") << units::TableFileSize + 1 << 0;
        QTest::newRow("decimals largest") << units::TableFileSize << qint32(0x7FFFFFFF);
        QTest::newRow("decimals negative") << units::TableFileSize << qint32(-1000);
    }
    void damagedTableFile()
    {
        QFETCH(int, size);
        QFETCH(qint32, decimals);
        // The good file from initTestCase is read once; each case damages a copy.
        QFile written(dir.filePath(u"brms1.dat"_s));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray good = written.readAll();
        QTemporaryDir damaged;
        const QString unit = u"santimetre su sütunu (4 °C)"_s;
        // The unit's record: its full name with the length byte in front.
        const qsizetype record = good.indexOf("\x1bsantimetre su s\xfctunu (4 \xb0" "C)");
        // The record must lie past the header and start on a record boundary, so the bytes written
        // below land inside this unit's record.
        QVERIFY(record > units::HeaderSize);
        QCOMPARE((record - units::HeaderSize) % units::RecordSize, 0);
        const auto convertWith = [&](qint32 stored) {
            QByteArray bytes = good;
            // Writes `stored` little-endian into the record at offset 68.
            qToLittleEndian(stored, bytes.data() + record + 68);
            // resize cuts the copy or pads it with zero bytes, so one byte more appends a single
            // 0.
            bytes.resize(size, '\0');
            QFile f(damaged.filePath(u"brms1.dat"_s));
            // A failed write returns exit code -1, which fails the comparisons below.
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return Run{-1, {}, {}};
            f.close();
            return cli({u"convert"_s, u"8"_s, unit, u"1e5"_s}, u"C"_s, damaged.path());
        };
        const Run r = convertWith(decimals);
        // Any size other than TableFileSize gives exit 1 and the fixed unit-file message.
        if (size != units::TableFileSize) {
            QCOMPARE(r.code, 1);
            QVERIFY(r.lines.isEmpty());
            QCOMPARE(r.error.trimmed(), u"brms1.dat dosyası açılamadı.\ndosya eksik ya da bozuk"_s);
            return;
        }
        QCOMPARE(r.code, 0);
        // The reference run writes 18 for a positive value and -1 otherwise, so 0x7FFFFFFF must
        // print what 18 prints and -1000 what -1 prints.
        QCOMPARE(r.lines, convertWith(decimals > 0 ? 18 : -1).lines);
    }

    void brokenTables()
    {
        QTemporaryDir empty;
        // A folder with no table file fails with exit 1.
        Run r = cli({"convert", "1", "metre", "1"}, u"C"_s, empty.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.error.startsWith(u"brms1.dat dosyası açılamadı.\n"_s),
                 qPrintable(r.error));

        units::UnitTables t;
        // Only the index-0 entries of otherwise default tables are set; metre in group 1 then
        // reports a corrupt table, and metrekare in group 2 reports that the group has no units.
        t.first[0] = 176;
        t.count[0] = 5;
        QFile f(empty.filePath(u"brms1.dat"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(units::encodeTables(t));
        f.close();
        r = cli({"convert", "1", "metre", "1"}, u"C"_s, empty.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.error.contains(u"Birim tablosu bozuk"_s), qPrintable(r.error));
        r = cli({"convert", "2", "metrekare", "1"}, u"C"_s, empty.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.error.contains(u"\"Alan\" grubunda birim yok"_s),
                 qPrintable(r.error));
    }
};

QTEST_GUILESS_MAIN(TestUnitsCli)
#include "test_units_cli.moc"
