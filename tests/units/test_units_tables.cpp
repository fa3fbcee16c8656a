/*
 * Tests the binary unit tables: the ten-byte long double encoding, the fixed-size table file,
 * reading it with readTables, taking categories out with categoryUnits, converting with convert,
 * and building the files from the CSV source with writeUnitTables. Most tests start from
 * smallTables, a hand-made set, change one field and check the effect. shippedTables instead
 * builds both files from the shipped CSV in a temporary directory and checks them as a whole.
 * convert works on the CategoryUnits that categoryUnits fills, not on the tables themselves.
 */
#include "units/unitformat.h"
#include "units/unittables.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

using namespace units;

namespace
{

QString sourceCsv()
{
    return qEnvironmentVariable("ORVAK_SOURCE_DIR") + u"/data/units/units.csv"_s;
}

// Builds one record with the names read as UTF-8. Decimals default to -1, the lower end of the
// range the reader keeps.
UnitRecord unit(const char *full, const char *shortName, long double factor, int decimals = -1)
{
    UnitRecord u;
    u.fullName = QString::fromUtf8(full);
    u.shortName = QString::fromUtf8(shortName);
    u.factor = factor;
    u.decimals = decimals;
    return u;
}

// Two categories: length (records 1-3, default 2) and temperature (4-6).
UnitTables smallTables()
{
    UnitTables t;
    // Each array has one slot per category, eight in all. first is the 1-based record number where
    // a category starts, count is its size, and defaultUnit is the 1-based place of the default
    // inside it. Unused categories stay zero.
    t.first = {1, 0, 0, 0, 0, 4, 0, 0};
    t.count = {3, 0, 0, 0, 0, 3, 0, 0};
    t.defaultUnit = {2, 0, 0, 0, 0, 1, 0, 0};
    t.records[0] = unit("metre", "m", 1);
    // The short name is empty, so the full name is what gets displayed.
    t.records[1] = unit("kilometre", "", 1000);
    t.records[2] = unit("milimetre", "mm", 0.001L);
    t.records[3] = unit("celsius", "°C", 1);
    t.records[4] = unit("fahrenheit", "°F", 5.0L / 9.0L);
    t.records[5] = unit("kelvin", "K", 1);
    // Marks the whole table as filled even though only six records are set; the rest stay
    // default-constructed.
    t.completeRecords = RecordCount;
    return t;
}

QStringList values(const QList<ResultRow> &rows)
{
    QStringList out;
    for (const ResultRow &r : rows)
        out << r.value;
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestUnitsTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void extendedLayout()
    {
        char b[10];
        // Encodes into a ten-byte buffer. The first two calls are compared with fixed bytes, and
        // the loop checks that decoding gives back exactly the value encoded, including 1e300,
        // 1e-300 and 5/9.
        encodeExtended(1.0L, b);
        QCOMPARE(QByteArray(b, 10), QByteArray::fromHex("0000000000000080ff3f"));
        encodeExtended(-0.1L, b);
        QCOMPARE(QByteArray(b, 10), QByteArray::fromHex("cdccccccccccccccfbbf"));
        QCOMPARE(decodeExtended(QByteArray::fromHex("0000000000000080ff3f").constData()), 1.0L);
        for (long double v : {0.0L, 5.0L / 9.0L, 1e-28L, 9.46073e15L, -273.15L, 1e300L, 1e-300L}) {
            encodeExtended(v, b);
            QCOMPARE(decodeExtended(b), v);
        }
    }

    void fileRoundTrip()
    {
        const UnitTables t = smallTables();
        const QByteArray bytes = encodeTables(t);
        QCOMPARE(bytes.size(), TableFileSize);
        // Second record: full name at 96 + 72, short name empty, factor 1000.
        QCOMPARE(bytes.mid(HeaderSize + RecordSize, 10), QByteArray("\x09kilometre"));
        // The short name's length byte lies 31 bytes into the record and is zero for the empty
        // name.
        QCOMPARE(bytes.at(HeaderSize + RecordSize + 31), '\0');
        // The factor is a ten-byte value 56 bytes into the record.
        QCOMPARE(decodeExtended(bytes.constData() + HeaderSize + RecordSize + 56), 1000.0L);
        const UnitTables back = decodeTables(bytes);
        QCOMPARE(back.first, t.first);
        QCOMPARE(back.count, t.count);
        QCOMPARE(back.defaultUnit, t.defaultUnit);
        QCOMPARE(back.records[3].shortName, u"°C"_s);
        // The degree sign of °C is stored as the single byte 0xB0, so names go through a one-byte
        // code page.
        QCOMPARE(bytes.at(HeaderSize + 3 * RecordSize + 32), char(0xB0));
        QCOMPARE(back.records[4].factor, 5.0L / 9.0L);
    }

    void missingFile()
    {
        QTemporaryDir dir;
        UnitTables t = smallTables();
        QString error;
        // BySize reads the second file, so the error names brms2.dat. The first line is fixed and
        // ends in CR LF.
        QVERIFY(!readTables(dir.path(), SortOrder::BySize, &t, &error));
        QVERIFY2(error.startsWith(u"brms2.dat dosyası açılamadı.\r\n"_s),
                 qPrintable(error));
        QVERIFY(error.size() > 30); // the system's text follows
        // A failed read leaves the target tables untouched, still holding three length units.
        QCOMPARE(t.count[0], 3);    // the previous tables stay
    }

    // A file that is not exactly the table size is refused with the
    // unit-file message, whatever it would have given; the tables read
    // before stay.
    void wrongSizeFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("header cut") << 40;
        QTest::newRow("record cut") << HeaderSize + 2 * RecordSize + 40;
        QTest::newRow("last byte missing") << TableFileSize - 1;
        QTest::newRow("one byte more") << TableFileSize + 1;
    }
    void wrongSizeFile()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        QByteArray bytes = encodeTables(smallTables());
        // resize cuts the encoded file short or pads it with 'x' bytes.
        bytes.resize(size, 'x');
        QVERIFY(writeFile(dir.filePath("brms1.dat"), bytes));
        UnitTables t = smallTables();
        // Two instead of the three the file would give shows whether the old tables survive.
        t.count[0] = 2;
        QString error;
        QVERIFY(!readTables(dir.path(), SortOrder::ByUnit, &t, &error));
        QCOMPARE(error, u"brms1.dat dosyası açılamadı.\r\ndosya eksik ya da bozuk"_s);
        QCOMPARE(t.count[0], 2);
    }

    // Decimals outside -1 to 18 are brought into that range when read.
    void decimalsAreLimited_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<qint32>("read");
        // Out-of-range values are clamped to the nearer end: the largest int32 and 19 give 18,
        // while -2 and the smallest int32 give -1.
        QTest::newRow("largest") << qint32(0x7FFFFFFF) << 18;
        QTest::newRow("19") << 19 << 18;
        QTest::newRow("18") << 18 << 18;
        QTest::newRow("-1") << -1 << -1;
        QTest::newRow("-2") << -2 << -1;
        QTest::newRow("smallest") << qint32(0x80000000) << -1;
    }
    void decimalsAreLimited()
    {
        QFETCH(qint32, stored);
        QFETCH(qint32, read);
        UnitTables t = smallTables();
        t.records[1].decimals = stored;
        QCOMPARE(decodeTables(encodeTables(t)).records[1].decimals, read);
    }

    void references_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("units");
        // The references go to category 3 (index 2). Records are numbered 1 to 177, so first +
        // count - 1 must stay within 177.
        QTest::newRow("whole table") << 1 << 177 << true << 177;
        QTest::newRow("last record") << 177 << 1 << true << 1;
        // A count of zero passes whatever first is.
        QTest::newRow("empty category") << 500 << 0 << true << 0;
        QTest::newRow("first 0") << 0 << 2 << false << 0;
        // 170 + 9 - 1 = 178, one past the last record.
        QTest::newRow("past the end") << 170 << 9 << false << 0;
        QTest::newRow("negative") << -5 << 3 << false << 0;
        // 2 + 2147483647 would overflow int, and the check must still refuse it.
        QTest::newRow("overflowing count") << 2 << 2147483647 << false << 0;
    }
    void references()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(bool, ok);
        QFETCH(int, units);
        UnitTables t = smallTables();
        t.first[2] = first;
        t.count[2] = count;
        CategoryUnits cu;
        QString error;
        QCOMPARE(categoryUnits(t, 3, &cu, &error), ok);
        QCOMPARE(cu.units.size(), units);
        // On failure, no units are returned and the error text names the category by its title.
        if (!ok)
            QVERIFY2(error.contains(u"Hacim"_s), qPrintable(error));
    }

    void defaultOutsideCategory()
    {
        UnitTables t = smallTables();
        // A default of 7 points past the three length units; categoryUnits falls back to the first
        // unit instead of failing.
        t.defaultUnit[0] = 7;
        CategoryUnits cu;
        QVERIFY(categoryUnits(t, 1, &cu, nullptr));
        QCOMPARE(cu.defaultIndex, 0);
    }

    void temperature_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("expected");
        // Source indexes count within the category: 0 celsius, 1 fahrenheit, 2 kelvin, and values
        // come in that row order. 100 F: (100 - 32) × 5/9 = 37.777778 C, plus 273.15 gives
        // 310.927778 K.
        QTest::newRow("100 F") << 1 << 100.0 << QStringList{"37,777 778", "100", "310,927 778"};
        // 0 K is -273.15 C, and -273.15 × 9/5 + 32 = -459.67 F.
        QTest::newRow("0 K") << 2 << 0.0 << QStringList{"- 273,150", "- 459,670", "0"};
        QTest::newRow("-40 C") << 0 << -40.0 << QStringList{"-40", "-40", "233,150"};
        QTest::newRow("100 C") << 0 << 100.0 << QStringList{"100", "212", "373,150"};
    }
    void temperature()
    {
        QFETCH(int, source);
        QFETCH(double, value);
        QFETCH(QStringList, expected);
        CategoryUnits cu;
        QVERIFY(categoryUnits(smallTables(), TemperatureCategory, &cu, nullptr));
        QCOMPARE(values(convert(cu, TemperatureCategory, source, value, true, QLatin1Char(','))),
                 expected);
    }

    // Offsets belong to the temperature category only.
    void offsetsByName()
    {
        // The offset depends on the category and the exact lower-case name: only category 6 gives
        // kelvin 273.15.
        QCOMPARE(temperatureOffset(6, u"kelvin"_s), 273.15L);
        QCOMPARE(temperatureOffset(6, u"Kelvin"_s), 0.0L);
        QCOMPARE(temperatureOffset(1, u"fahrenheit"_s), 0.0L);
        UnitTables t = smallTables();
        // A length unit named kelvin must not pick up an offset: 1 km still gives 1 000 in that
        // row and 1,0 E6 mm.
        t.records[0].fullName = u"kelvin"_s;
        CategoryUnits cu;
        QVERIFY(categoryUnits(t, 1, &cu, nullptr));
        const QList<ResultRow> rows = convert(cu, 1, 1, 1, true, QLatin1Char(','));
        QCOMPARE(values(rows), (QStringList{"1 000", "1", "1,0 E6"}));
        // The display name is the short name, or the full name when the short name is empty.
        QCOMPARE(rows.at(1).displayName, u"kilometre"_s);
        QCOMPARE(rows.at(2).displayName, u"mm"_s);
    }

    void brokenFactors()
    {
        UnitTables t = smallTables();
        // With a zero factor, the millimetre row becomes undefined. Taking that unit as the source
        // (index 2) makes every row undefined.
        t.records[2].factor = 0;
        CategoryUnits cu;
        QVERIFY(categoryUnits(t, 1, &cu, nullptr));
        QCOMPARE(values(convert(cu, 1, 0, 5, true, QLatin1Char(','))),
                 (QStringList{"5", "0,005", "Tanımsız"}));
        QCOMPARE(values(convert(cu, 1, 2, 5, true, QLatin1Char(','))),
                 (QStringList{"Tanımsız", "Tanımsız", "Tanımsız"}));
        // A source index past the category's three units gives an empty list.
        QVERIFY(convert(cu, 1, 3, 5, true, QLatin1Char(',')).isEmpty());
    }

    // The shipped tables: 177 units, factors of NIST SP 811.
    void shippedTables()
    {
        QTemporaryDir dir;
        QString error;
        // Builds both table files from the CSV into a temporary directory; brms1.dat must be
        // exactly TableFileSize bytes.
        QVERIFY2(writeUnitTables(sourceCsv(), dir.path(), &error), qPrintable(error));
        QCOMPARE(QFileInfo(dir.filePath("brms1.dat")).size(), qint64(TableFileSize));
        UnitTables byUnit, bySize;
        QVERIFY(readTables(dir.path(), SortOrder::ByUnit, &byUnit, &error));
        QVERIFY(readTables(dir.path(), SortOrder::BySize, &bySize, &error));

        int total = 0;
        // Category numbers run from 1 to CategoryCount, and each must be non-empty in both files.
        for (int c = 1; c <= CategoryCount; ++c) {
            CategoryUnits a, b;
            QVERIFY(categoryUnits(byUnit, c, &a, &error));
            QVERIFY(categoryUnits(bySize, c, &b, &error));
            QVERIFY(!a.units.isEmpty());
            QCOMPARE(a.units.size(), b.units.size());
            total += int(a.units.size());
            // Same default unit, same units, file 2 ordered by size.
            QCOMPARE(a.units.at(a.defaultIndex).fullName, b.units.at(b.defaultIndex).fullName);
            QStringList na, nb;
            for (int i = 0; i < a.units.size(); ++i) {
                na << a.units.at(i).fullName;
                nb << b.units.at(i).fullName;
                if (i > 0)
                    QVERIFY(b.units.at(i - 1).factor <= b.units.at(i).factor);
            }
            na.sort();
            nb.sort();
            QCOMPARE(na, nb);
        }
        // The shipped units fill every record slot.
        QCOMPARE(total, RecordCount);

        // Factors against NIST SP 811 (Appendix B), to its seven digits.
        struct Ref {
            int category;
            const char *name;
            double factor;
        };
        static const Ref nist[] = {
            {1, "inç", 2.54e-2},
            {1, "fit", 0.3048},
            {1, "yarda", 0.9144},
            {1, "mil (uluslararası)", 1609.344},
            {1, "deniz mili", 1852},
            {1, "fit (ABD ölçme)", 1200.0 / 3937.0},
            {1, "mil (ABD ölçme)", 6336000.0 / 3937.0},
            {1, "rod (ABD ölçme)", 16.5 * 1200.0 / 3937.0},
            {1, "zincir (ABD ölçme)", 66 * 1200.0 / 3937.0},
            {1, "kulaç (ABD ölçme)", 6 * 1200.0 / 3937.0},
            {1, "angstrom", 1e-10},
            {1, "mil (binde bir inç)", 2.54e-5},
            {1, "ışık yılı", 9.46073e15},
            {1, "astronomik birim", 1.495979e11},
            {1, "parsek", 3.085678e16},
            {1, "punto (matbaa)", 3.514598e-4},
            {1, "punto (bilgisayar)", 0.0254 / 72},
            {1, "pika (bilgisayar)", 0.0254 / 6},
            {2, "inç kare", 6.4516e-4},
            {2, "fit kare", 0.09290304},
            {2, "yarda kare", 0.83612736},
            {2, "mil kare", 2589988.110336},
            {2, "akre (ABD ölçme)", 4046.873},
            {2, "hektar", 1e4},
            {2, "dairesel mil", 5.067075e-10},
            {2, "barn", 1e-28},
            {3, "litre", 1e-3},
            {3, "inç küp", 1.6387064e-5},
            {3, "fit küp", 0.028316846592},
            {3, "yarda küp", 0.764554857984},
            {3, "galon (ABD)", 231 * 1.6387064e-5},
            {3, "galon (İngiliz)", 4.54609e-3},
            {3, "kuart (ABD sıvı)", 231 * 1.6387064e-5 / 4},
            {3, "pint (ABD sıvı)", 231 * 1.6387064e-5 / 8},
            {3, "sıvı ons (ABD)", 231 * 1.6387064e-5 / 128},
            {3, "sıvı ons (İngiliz)", 4.54609e-3 / 160},
            {3, "varil (petrol, 42 galon)", 42 * 231 * 1.6387064e-5},
            {3, "buşel (ABD)", 2150.42 * 1.6387064e-5},
            {3, "kord", 128 * 0.028316846592},
            {3, "tahta fit", 144 * 1.6387064e-5},
            {3, "akre-fit (ABD ölçme)", 1233.489},
            {4, "libre (avdp)", 0.45359237},
            {4, "ons (avdp)", 0.45359237 / 16},
            {4, "gran", 0.45359237 / 7000},
            {4, "ons (troy)", 480 * 0.45359237 / 7000},
            {4, "libre (troy)", 5760 * 0.45359237 / 7000},
            {4, "kısa ton (ABD)", 2000 * 0.45359237},
            {4, "uzun ton (İngiliz)", 2240 * 0.45359237},
            {4, "slug", 14.59390},
            {4, "karat (metrik)", 2e-4},
            {4, "kilogram-kuvvet s²/m", 9.80665},
            {5, "dakika", 60},
            {5, "saat", 3600},
            {5, "gün", 86400},
            {5, "yıl (365 gün)", 3.1536e7},
            {5, "yıl (tropik)", 3.155693e7},
            {5, "gün (yıldız)", 8.616409e4},
            {6, "fahrenheit", 1 / 1.8},
            {6, "kelvin", 1},
            {7, "küri", 3.7e10},
            {7, "mikroküri", 3.7e4},
            {7, "bozunma/dakika", 1.0 / 60},
            {8, "bar", 1e5},
            {8, "atmosfer (standart)", 101325},
            {8, "atmosfer (teknik, kgf/cm²)", 98066.5},
            {8, "torr", 101325.0 / 760},
            {8, "milimetre cıva (0 °C)", 133.3224},
            {8, "inç cıva (32 °F)", 3386.38},
            {8, "inç cıva (60 °F)", 3376.85},
            {8, "metre su sütunu", 9806.65},
            {8, "inç su (konvansiyonel)", 0.0254 * 9806.65},
            {8, "psi (libre-kuvvet/inç²)", 0.45359237 * 9.80665 / (0.0254 * 0.0254)},
            {8, "libre-kuvvet/fit kare", 0.45359237 * 9.80665 / 0.09290304},
            {8, "poundal/fit kare", 0.45359237 * 0.3048 / 0.09290304},
            {8, "din/santimetrekare", 0.1},
        };
        for (const Ref &r : nist) {
            CategoryUnits cu;
            QVERIFY(categoryUnits(byUnit, r.category, &cu, &error));
            const QString name = QString::fromUtf8(r.name);
            const auto it = std::find_if(cu.units.cbegin(), cu.units.cend(),
                                         [&](const UnitRecord &u) { return u.fullName == name; });
            QVERIFY2(it != cu.units.cend(), r.name);
            // Compared as a ratio, so tiny and huge factors get the same tolerance.
            const double rel = std::fabs(double(it->factor) / r.factor - 1);
            QVERIFY2(rel < 6e-7, qPrintable(name + u": "_s +
                                            QString::number(double(it->factor), 'g', 17)));
        }

        // Every base unit is there with factor 1, temperatures convert right.
        CategoryUnits temp;
        QVERIFY(categoryUnits(byUnit, TemperatureCategory, &temp, &error));
        // Celsius is the base of temperature, and 212 F converts to 100 C and 373,150 K.
        QCOMPARE(temp.units.at(temp.defaultIndex).fullName, u"celsius"_s);
        QCOMPARE(values(convert(temp, 6, 1, 212, true, QLatin1Char(','))),
                 (QStringList{"100", "212", "373,150"}));
    }

    void sourceErrors_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("message");
        // Each row is CSV lines of seven semicolon fields after the header: category by name or
        // number, full name, short name, factor, offset, default mark '*' and one more. The
        // message column is a part of the expected error. Here, and in the next row, an offset
        // that differs from what the name gives is refused.
        QTest::newRow("offset the name does not give")
            << QByteArray("Sıcaklık;celsius;°C;1;;*;\nSıcaklık;rankine;°R;5/9;-459.67;;\n")
            << "ötelemesi adından çıkmıyor";
        QTest::newRow("kelvin without offset")
            << QByteArray("Sıcaklık;celsius;°C;1;;*;\nSıcaklık;kelvin;K;1;;;\n")
            << "ötelemesi adından çıkmıyor";
        // Each category needs exactly one row marked default.
        QTest::newRow("no default") << QByteArray("1;metre;m;1;;;\n") << "varsayılan birim olmalı";
        QTest::newRow("two defaults")
            << QByteArray("1;metre;m;1;;*;\n1;fit;ft;0.3048;;*;\n") << "varsayılan birim olmalı";
        QTest::newRow("bad factor") << QByteArray("1;metre;m;bir;;*;\n") << "geçersiz katsayı";
        QTest::newRow("zero factor") << QByteArray("1;metre;m;0;;*;\n") << "geçersiz katsayı";
        QTest::newRow("long name")
            << QByteArray("1;çok çok çok çok uzun bir birim adı;m;1;;*;\n") << "karakterden uzun";
        QTest::newRow("unknown category") << QByteArray("Işık;lüks;lx;1;;*;\n") << "birim grubu";
        // The short name uses a Cyrillic letter that the one-byte code page cannot hold.
        QTest::newRow("not in code page") << QByteArray("1;metre;м;1;;*;\n") << "kod sayfasında";
        QTest::newRow("duplicate") << QByteArray("1;metre;m;1;;*;\n1;metre;m;1;;;\n") << "iki kez";
        QTest::newRow("fields") << QByteArray("1;metre;m;1;*\n") << "7 alan";
        QByteArray many;
        // RecordCount + 1 rows, 178, one more than the table holds; only the first is marked
        // default.
        for (int i = 0; i <= RecordCount; ++i)
            many += "1;birim " + QByteArray::number(i) + ";;1;;" + (i ? "" : "*") + ";\n";
        QTest::newRow("too many units") << many << "en çok 177";
    }
    void sourceErrors()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("u.csv"), "grup;ad;kısa;katsayı;öteleme;v;o\n" + rows));
        QString error;
        // The output directory "data" does not exist beforehand.
        QVERIFY(!writeUnitTables(dir.filePath("u.csv"), dir.filePath("data"), &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // A failed build leaves no table file behind.
        QVERIFY(!QFile::exists(dir.filePath("data/brms1.dat")));
    }
};

QTEST_GUILESS_MAIN(TestUnitsTables)
#include "test_units_tables.moc"
