/*
 * Checks the text forms of units::formatResult, formatPattern, formatValueField and parseValue
 * with Qt data-driven tests: each *_data slot fills a table of rows, and its partner slot fetches
 * one row at a time and compares the string produced. The result rows cover grouping in threes,
 * the plain and E forms, the unit decimals and the fixed words for infinity and NaN. The pattern
 * rows cover rounding. valueField checks formatting and parsing of the editable value, with the
 * decimal and group characters given by the caller.
 */
#include "units/unitformat.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

// Result texts of the conversion tool: the fraction rule, grouping in threes,
// the scientific forms and the exponent suffix.
class TestUnitsFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void result_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("scientific");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        // The comma is the decimal separator for every row except the point row.
        const QString c = u","_s;
        // The fraction keeps six digits.
        QTest::newRow("100 F in C") << 5.0 / 9.0 * 68.0 << -1 << true << c << "37,777 778";
        QTest::newRow("point separator") << 5.0 / 9.0 * 68.0 << -1 << true << "."
                                         << "37.777 778";
        // The minus takes a place in the threes: -273 is four characters, so it splits as "- 273".
        QTest::newRow("minus counts in groups") << -273.15 << -1 << true << c << "- 273,150";
        QTest::newRow("six-digit negative") << -273150.0 << -1 << false << c << "- 273 150";
        // Fractions are filled with zeros to whole groups of three, so 0.5 shows as 0,500 and
        // 273.15 as 273,150.
        QTest::newRow("half") << 0.5 << -1 << true << c << "0,500";
        QTest::newRow("zero") << 0.0 << -1 << true << c << "0";
        QTest::newRow("zero plain") << 0.0 << -1 << false << c << "0";
        // Large integers.
        QTest::newRow("12e6 scientific") << 12e6 << -1 << true << c << "1,200 E7";
        QTest::newRow("12e6 plain") << 12e6 << -1 << false << c << "12 000 000";
        // By these rows the E form begins at six trailing zeros: 100 000 has five and stays plain,
        // while 1e6 has six and becomes 1,0 E6. A one-digit mantissa still gets ",0".
        QTest::newRow("five zeros stay") << 100000.0 << -1 << true << c << "100 000";
        QTest::newRow("one digit left") << 1e6 << -1 << true << c << "1,0 E6";
        QTest::newRow("negative large") << -12e6 << -1 << true << c << "-1,200 E7";
        QTest::newRow("long mantissa") << 1234567e7 << -1 << true << c << "1,234 567 E13";
        // Small values: after leading zeros three significant digits.
        QTest::newRow("1.234e-7 scientific") << 1.234e-7 << -1 << true << c << "1,230 E-7";
        QTest::newRow("1.234e-7 plain") << 1.234e-7 << -1 << false << c << "0,000 000 123";
        QTest::newRow("negative small") << -1.234e-7 << -1 << true << c << "-1,230 E-7";
        QTest::newRow("single digit small") << 2e-7 << -1 << true << c << "2,0 E-7";
        QTest::newRow("five zeros") << 0.000012345 << -1 << true << c << "0,000 012 300";
        QTest::newRow("few digits") << 0.00000105 << -1 << true << c << "0,000 001 050";
        // Rounding to six fraction digits gives 6.000000, and the all-zero fraction is dropped.
        QTest::newRow("rounds to integer") << 5.99999999 << -1 << true << c << "6";
        // Decimals of the unit: only the first text uses them.
        QTest::newRow("decimals 2") << 1234.5678 << 2 << false << c << "1 234,567 800";
        // With no decimals, 2.5 rounds half away from zero to 3, and 0.4 goes down to 0.
        QTest::newRow("decimals 0") << 2.5 << 0 << true << c << "3";
        QTest::newRow("decimals 0 small") << 0.4 << 0 << true << c << "0";
        // The exponent form of the formatter, from 10^18 on.
        QTest::newRow("1e20") << 1e20 << -1 << true << c << "1,0 E20";
        // From 10^18 on the E form is used even with scientific off.
        QTest::newRow("1e20 plain") << 1e20 << -1 << false << c << "1,0 E20";
        QTest::newRow("1.5e20") << 1.5e20 << -1 << true << c << "1,500 E20";
        QTest::newRow("1e300") << 1e300 << -1 << true << c << "1,0 E300";
        QTest::newRow("below 1e18") << 999e15 << -1 << true << c << "9,990 E17";
        // A value this small rounds to zero instead of taking an E form.
        QTest::newRow("1e-300") << 1e-300 << -1 << true << c << "0";
    }
    void result()
    {
        QFETCH(double, x);
        QFETCH(int, decimals);
        QFETCH(bool, scientific);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        // Only the first character of the separator column is passed.
        QCOMPARE(units::formatResult(x, decimals, scientific, separator.at(0)), expected);
    }

    void notFinite()
    {
        // Infinity and NaN give fixed words instead of digits.
        QCOMPARE(units::formatResult(HUGE_VALL, -1, true, QLatin1Char(',')),
                 u"Sonsuz"_s);
        QCOMPARE(units::formatResult(std::nanl(""), -1, true, QLatin1Char(',')),
                 u"Tanımsız"_s);
    }

    // Rounding is half away from zero on the 15-digit decimal text.
    void pattern_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("integerZero");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("expected");
        // 1.005 is stored just under 1.005, but its 15-digit text is 1.00500000000000, so rounding
        // that text gives 1,01 rather than 1,00.
        QTest::newRow("1.005") << 1.005 << true << 2 << "1,01";
        QTest::newRow("2.345") << 2.345 << true << 2 << "2,35";
        QTest::newRow("-2.345") << -2.345 << true << 2 << "-2,35";
        // With integerZero false, a zero integer part is left out; an all-zero result then gives
        // the empty string.
        QTest::newRow("hash integer") << 0.25 << false << 2 << ",25";
        QTest::newRow("empty zero") << 0.0 << false << 0 << "";
        // -0.001 rounds to zero and is shown without a sign.
        QTest::newRow("no minus zero") << -0.001 << true << 2 << "0";
        // The carry runs into the integer: 9.9999 to two digits is 10,00, and the zero fraction is
        // dropped.
        QTest::newRow("carry") << 9.9999 << true << 2 << "10";
        // Asking for 18 digits still yields 15 significant digits, the length of the decimal text.
        QTest::newRow("15 digits") << 1.0 / 3.0 << true << 18 << "0,333333333333333";
    }
    void pattern()
    {
        QFETCH(double, x);
        QFETCH(bool, integerZero);
        QFETCH(int, digits);
        QFETCH(QString, expected);
        QCOMPARE(units::formatPattern(x, integerZero, digits, QLatin1Char(',')), expected);
    }

    void valueField()
    {
        const QChar c(','), d('.');
        // The arguments are the value, the decimal character and the group character.
        // 0.12345678901234 is shown with nine fraction digits.
        QCOMPARE(units::formatValueField(1, c, d), u"1"_s);
        QCOMPARE(units::formatValueField(1234567.125, c, d), u"1.234.567,125"_s);
        QCOMPARE(units::formatValueField(-1234.5, c, d), u"-1.234,5"_s);
        QCOMPARE(units::formatValueField(0.12345678901234, c, d), u"0,123456789"_s);

        long double v = 0;
        QVERIFY(units::parseValue(u"1.234,5"_s, c, d, &v));
        QCOMPARE(double(v), 1234.5);
        QVERIFY(units::parseValue(u"-0,25"_s, c, d, &v));
        QCOMPARE(double(v), -0.25);
        QVERIFY(units::parseValue(u"1e300"_s, c, d, &v));
        QCOMPARE(double(v), 1e300);
        // With the roles swapped, the point is the decimal mark and "1234.5" parses.
        QVERIFY(units::parseValue(u"1234.5"_s, d, c, &v));
        QCOMPARE(double(v), 1234.5);
        // Refused: no digits, letters, a second decimal mark, a doubled sign, an exponent without
        // digits, a lone mark, and group marks not followed by three digits.
        for (const char *bad : {"", "abc", "1,2,3", "--1", "1e", ",", "1.5", "12.34,5"})
            QVERIFY2(!units::parseValue(QString::fromLatin1(bad), c, d, &v), bad);
    }
};

QTEST_GUILESS_MAIN(TestUnitsFormat)
#include "test_units_format.moc"
