/*
 * Checks the number formatting routines against fixed expected text, running each case twice:
 * first with comma as decimal and dot as thousands separator, then with the English pair, both set
 * through num::setSeparators. Pattern formatting, the grouped, fixed and general formats, and
 * decimal rounding are data-driven: each *_data method fills a table and its twin fetches one row
 * per run. The separators are state kept between calls, so cleanup puts the system ones back, and
 * separators() checks both an explicit setting and that restore.
 */
#include "foundation/numfmt.h"

#include <QLocale>
#include <QTest>

#include <limits>

// Every case runs with Turkish separators ("," decimal, "." thousands) and
// with English ones.
class TestNumFmt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls cleanup after each test function, so separators set by one case cannot carry
    // into the next.
    void cleanup() { num::useSystemSeparators(); }

    void formatFloat_data();
    void formatFloat();
    void fixedAndGeneral_data();
    void fixedAndGeneral();
    void roundDecimals_data();
    void roundDecimals();
    void separators();
};

void TestNumFmt::formatFloat_data()
{
    // The pattern always uses '.' for the decimal point and ',' for grouping, whatever the active
    // separators; only the output changes between the two expected columns.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("turkish");
    QTest::addColumn<QString>("english");
    // Literals go through fromUtf8 so rows with the euro sign and Turkish letters come through
    // intact.
    auto row = [](const char *name, const char *pattern, double value, const char *tr,
                  const char *en) {
        QTest::newRow(name) << QString::fromUtf8(pattern) << value << QString::fromUtf8(tr)
                            << QString::fromUtf8(en);
    };
    row("grouped", "#,##0.00", 1234567.891, "1.234.567,89", "1,234,567.89");
    row("grouped zero", "#,##0.00", 0, "0,00", "0.00");
    row("grouped negative", "#,##0.00", -1234.5, "-1.234,50", "-1,234.50");
    // 2.345 and 1.005 are stored as doubles slightly below the written value, yet these rows
    // expect rounding as if the decimal text were exact, half away from zero.
    row("half stored below", "#,##0.00", 2.345, "2,35", "2.35");
    row("half negative", "#,##0.00", -2.345, "-2,35", "-2.35");
    // 0.125 is exact in binary; the expected 0,13 shows a half goes away from zero rather than to
    // the even digit.
    row("exact half", "0.00", 0.125, "0,13", "0.13");
    // -0.004 rounds to zero at two decimals, and the expected text carries no minus sign.
    row("no minus zero", "#,##0.00", -0.004, "0,00", "0.00");
    // 999.995 rounds up to 1000.00, so the carry adds an integer digit; in the next row 999999.5
    // carries into a new thousands group.
    row("carry into a new digit", "0.00", 999.995, "1000,00", "1000.00");
    row("carry into a new group", "#,##0", 999999.5, "1.000.000", "1,000,000");
    // A comma before any placeholder still turns on grouping, and '#' decimals drop trailing
    // zeros, so 1000 prints with no decimal point.
    row("leading comma", ",0.##", 1234.5, "1.234,5", "1,234.5");
    row("leading comma whole", ",0.##", 1000, "1.000", "1,000");
    row("leading comma tiny", ",0.##", 0.004, "0", "0");
    row("optional decimals", "0.##", 1.005, "1,01", "1.01");
    row("optional decimals whole", "0.##", 12, "12", "12");
    // With '#' in the integer part a value below one prints no leading zero, and zero prints as an
    // empty string.
    row("no integer zero", "#.##", 0.5, ",5", ".5");
    row("nothing for zero", "#.##", 0, "", "");
    row("grouped hashes", "#,###.##", 1234567, "1.234.567", "1,234,567");
    row("fixed decimals", "#,###.000", 1234.5, "1.234,500", "1,234.500");
    row("fixed decimals below one", "#,###.000", 0.25, ",250", ".250");
    row("one decimal", "#.0", 3, "3,0", "3.0");
    row("one decimal rounds", "#.0", 0.05, ",1", ".1");
    row("currency suffix", "#,##0.00 €", 1500, "1.500,00 €", "1,500.00 €");
    row("currency suffix negative", "#,##0.00 €", -1500, "-1.500,00 €", "-1,500.00 €");
    // Even with eighteen optional decimals the output stops at 15 significant digits, as the 1/3
    // row shows.
    row("all digits", "###0.##################", 0.1, "0,1", "0.1");
    row("all digits long", "###0.##################", 1234567.125, "1234567,125", "1234567.125");
    row("all digits third", "###0.##################", 1.0 / 3, "0,333333333333333",
        "0.333333333333333");
    row("hash zero", "#", 0, "", "");
    row("hash rounds", "#", 7.5, "8", "8");
    row("hash negative", "#", -7.5, "-8", "-8");
    row("minimum digits", "000.0", 5, "005,0", "005.0");
    // The first placeholder takes every integer digit beyond the pattern's count: 12345 puts 45 in
    // the last two zeros and 123 before the dash.
    row("digits overflow first placeholder", "00-00", 12345, "123-45", "123-45");
    // With no integer placeholder the integer digits are still printed.
    row("only decimals", ".00", 12.5, "12,50", "12.50");
    // Text in single or double quotes is copied literally, including '#' and '-' that would
    // otherwise be a placeholder or a sign.
    row("quoted text", "'No: '0", 5, "No: 5", "No: 5");
    row("quoted placeholders", "\"#\"0;'-'0", 5, "#5", "#5");
    // Up to three ';'-separated sections serve positive, negative and zero values; the negative
    // section gets no added minus, and a value that rounds to zero, like -0.001 at two decimals,
    // takes the zero section.
    row("sections positive", "#,##0.00;(#,##0.00);'sıfır'", 5, "5,00", "5.00");
    row("sections negative", "#,##0.00;(#,##0.00);'sıfır'", -1234, "(1.234,00)", "(1,234.00)");
    row("sections zero", "#,##0.00;(#,##0.00);'sıfır'", 0, "sıfır", "sıfır");
    row("sections rounds to zero", "#,##0.00;(#,##0.00);'sıfır'", -0.001, "sıfır", "sıfır");
    // A quoted ';' is literal text, not a section break, so 12 prints its two digits around it.
    row("semicolon quoted", "0';'0", 12, "1;2", "1;2");
    // An empty negative section falls back to the first section with a minus sign in front.
    row("empty negative section", "0.00;;'yok'", -2, "-2,00", "-2.00");
    // 'E+' always writes the exponent's sign while 'E-' writes only a minus, as row 82 shows with
    // 1,23E04; the zeros after E set the exponent's minimum digit count.
    row("scientific", "0.00E+00", 12345, "1,23E+04", "1.23E+04");
    row("scientific small", "0.00E+00", 0.000123, "1,23E-04", "1.23E-04");
    row("scientific negative", "0.00E+00", -12345, "-1,23E+04", "-1.23E+04");
    row("scientific sign when negative", "0.00E-00", 12345, "1,23E04", "1.23E04");
    row("scientific optional digits", "0.###E+0", 1500, "1,5E+3", "1.5E+3");
    // Two integer placeholders keep two digits before the decimal point: 12345 becomes 12,3 times
    // ten to the third.
    row("scientific two integer digits", "00.0E+0", 12345, "12,3E+3", "12.3E+3");
    row("scientific zero", "0.00E+00", 0, "0,00E+00", "0.00E+00");
    // Past 18 integer digits the pattern gives way to the same exponent form formatG produces;
    // 1e17 in row 88 has exactly 18 digits and still prints in full.
    row("more than 18 integer digits", "#,##0.00", 1.5e20, "1,5E20", "1.5E20");
    // An empty pattern gives general-format text.
    row("empty pattern", "", 1234.5, "1234,5", "1234.5");
    row("18 integer digits", "0", 1e17, "100000000000000000", "100000000000000000");
}

void TestNumFmt::formatFloat()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, turkish);
    QFETCH(QString, english);
    // Both separator pairs run on the same row, so output depending on anything but setSeparators
    // fails one of the two comparisons.
    num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
    QCOMPARE(num::formatFloat(pattern, value), turkish);
    num::setSeparators(QLatin1Char('.'), QLatin1Char(','));
    QCOMPARE(num::formatFloat(pattern, value), english);
}

void TestNumFmt::fixedAndGeneral_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("turkish");
    QTest::addColumn<QString>("english");
    auto row = [](const char *name, char kind, double value, int decimals, const char *tr,
                  const char *en) {
        QTest::newRow(name) << kind << value << decimals << QString::fromUtf8(tr)
                            << QString::fromUtf8(en);
    };
    row("n grouped", 'n', 1234567.891, 2, "1.234.567,89", "1,234,567.89");
    row("n half", 'n', 1.005, 2, "1,01", "1.01");
    // 1234.5 at no decimals rounds half away from zero to 1235, as 2.5 and -2.5 do to 3 and -3 in
    // the f rows.
    row("n no decimals", 'n', 1234.5, 0, "1.235", "1,235");
    row("n negative", 'n', -1234.5, 0, "-1.235", "-1,235");
    row("n carry", 'n', 999.999, 2, "1.000,00", "1,000.00");
    row("n no minus zero", 'n', -0.001, 2, "0,00", "0.00");
    row("n three decimals", 'n', 0.5, 3, "0,500", "0.500");
    row("f no grouping", 'f', 1234.5, 2, "1234,50", "1234.50");
    row("f half up", 'f', 2.5, 0, "3", "3");
    row("f half negative", 'f', -2.5, 0, "-3", "-3");
    row("f no minus zero", 'f', -0.4, 0, "0", "0");
    row("g zero", 'g', 0, 0, "0", "0");
    row("g decimals", 'g', 12.5, 0, "12,5", "12.5");
    row("g 15 digits", 'g', 1.0 / 3, 0, "0,333333333333333", "0.333333333333333");
    // 0.1 + 0.2 is stored as 0.30000000000000004; at 15 significant digits that rounds to 0.3 with
    // the trailing zeros dropped.
    row("g shortest", 'g', 0.1 + 0.2, 0, "0,3", "0.3");
    // Fifteen integer digits still print in full, while 1e15, with sixteen, switches to exponent
    // form; at the small end 0.0001 stays fixed and 1e-5 does not.
    row("g large whole", 'g', 123456789012345.0, 0, "123456789012345", "123456789012345");
    row("g exponent large", 'g', 1e15, 0, "1E15", "1E15");
    row("g small fixed", 'g', 0.0001, 0, "0,0001", "0.0001");
    row("g exponent small", 'g', 1e-5, 0, "1E-5", "1E-5");
    row("g exponent negative", 'g', -2.5e-7, 0, "-2,5E-7", "-2.5E-7");
    row("g huge", 'g', 1.5e300, 0, "1,5E300", "1.5E300");
    // Subnormal values are coarser than 15 digits: their shortest text is not
    // their 15-digit text.
    row("g subnormal", 'g', 4.9406564584124654e-324, 0, "4,94065645841247E-324",
        "4.94065645841247E-324");
    // Infinity is expected as INF under either separator.
    row("g infinity", 'g', std::numeric_limits<double>::infinity(), 0, "INF", "INF");
}

void TestNumFmt::fixedAndGeneral()
{
    QFETCH(char, kind);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, turkish);
    QFETCH(QString, english);
    auto format = [&] {
        // A lambda, so the same call runs once per separator pair below.
        return kind == 'n'   ? num::formatN(value, decimals)
               : kind == 'f' ? num::formatF(value, decimals)
                             : num::formatG(value);
    };
    num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
    QCOMPARE(format(), turkish);
    num::setSeparators(QLatin1Char('.'), QLatin1Char(','));
    QCOMPARE(format(), english);
}

void TestNumFmt::roundDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("2.345") << 2.345 << 2 << 2.35;
    QTest::newRow("1.005") << 1.005 << 2 << 1.01;
    QTest::newRow("-2.345") << -2.345 << 2 << -2.35;
    QTest::newRow("pipe price") << 12.3456 << 2 << 12.35;
    QTest::newRow("half to whole") << 2.5 << 0 << 3.0;
    QTest::newRow("negative half to whole") << -2.5 << 0 << -3.0;
    QTest::newRow("below half") << 0.0049 << 2 << 0.0;
    QTest::newRow("three decimals") << 1.0005 << 3 << 1.001;
    QTest::newRow("carry") << 99.995 << 2 << 100.0;
    QTest::newRow("already round") << 0.1 << 2 << 0.1;
    // 1.15 * 3 evaluates to 3.4499999999999997 in double arithmetic, yet must round to 3.45.
    QTest::newRow("product") << 1.15 * 3 << 2 << 3.45;
}

void TestNumFmt::roundDecimals()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    // The result is the double nearest the rounded decimal, not merely close to it.
    QCOMPARE(num::roundDecimals(value, decimals), expected);
    // QCOMPARE on doubles tolerates a small relative difference, so only this exact == check
    // enforces the nearest double.
    QVERIFY(num::roundDecimals(value, decimals) == expected);
    // The separators never change how a value rounds.
    num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
    // Rerun with comma decimals; cleanup afterwards restores the system separators.
    QVERIFY(num::roundDecimals(value, decimals) == expected);
}

void TestNumFmt::separators()
{
    num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
    QCOMPARE(num::decimalSeparator(), QLatin1Char(','));
    QCOMPARE(num::thousandSeparator(), QLatin1Char('.'));
    num::useSystemSeparators();
    // QLocale returns these separators as strings, so the characters are wrapped for the
    // comparison.
    QCOMPARE(QString(num::decimalSeparator()), QLocale::system().decimalPoint());
    QCOMPARE(QString(num::thousandSeparator()), QLocale::system().groupSeparator());
}

QTEST_GUILESS_MAIN(TestNumFmt)
#include "test_numfmt.moc"
