/*
 * Data-driven Qt tests for the text helpers. Each *_data slot builds a table of rows, and the
 * matching slot fetches one row and calls the free function through the global scope. Some tests
 * then compare the result, and others compare the argument the function changed. The number parser
 * reads separators set through num, so cleanup puts the system separators back after each test.
 * The bitmap-size and folder tests write real files into a QTemporaryDir, which deletes them when
 * it goes out of scope.
 */
#include "foundation/numfmt.h"
#include "foundation/text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

class TestText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // parseNumber changes the decimal and grouping separators for each row, and resetting here
    // keeps that change from reaching the next test.
    void cleanup() { num::useSystemSeparators(); }

    void replaceAll_data();
    void replaceAll();
    void replaceAllEndless();
    void splitFirst_data();
    void splitFirst();
    void appendWithSeparator_data();
    void appendWithSeparator();
    void prefixesAndLists_data();
    void prefixesAndLists();
    void smallConversions();
    void dateFromDigits_data();
    void dateFromDigits();
    void parseNumber_data();
    void parseNumber();
    void turkishCase_data();
    void turkishCase();
    void normaliseUnits_data();
    void normaliseUnits();
    void html_data();
    void html();
    void bmpSize_data();
    void bmpSize();
    void ensureFolder();
};

void TestText::replaceAll_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every occurrence") << "a-b-c" << "-" << "+" << "a+b+c";
    QTest::newRow("case-sensitive") << "Aa" << "a" << "b" << "Ab";
    // The row expects the text back unchanged when the replacement itself contains the pattern.
    // Since scanning restarts after each replacement, "aa" would otherwise form "a" again without
    // end.
    QTest::newRow("replacement holds the pattern") << "banana" << "a" << "aa" << "banana";
    QTest::newRow("empty replacement deletes") << "a, b, c" << ", " << "" << "abc";
    // Scanning restarts, so an occurrence formed by a replacement is replaced too.
    QTest::newRow("formed by a replacement") << "aabb" << "ab" << "" << "";
    // Both occurrences go, leaving an empty string, whichever way the two neighbouring "x" are
    // removed.
    QTest::newRow("formed across the boundary") << "xx" << "x" << "" << "";
    QTest::newRow("longer replacement") << "1.2.3" << "." << ",-" << "1,-2,-3";
    QTest::newRow("no occurrence") << "abc" << "d" << "e" << "abc";
    // An empty pattern leaves the text as it is rather than matching at every position.
    QTest::newRow("empty pattern") << "abc" << "" << "x" << "abc";
    // clang-format on
}

void TestText::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    // The leading :: picks the free function, which the slot's own name, replaceAll, would
    // otherwise hide inside this member.
    QCOMPARE(::replaceAll(text, pattern, replacement), expected);
}

void TestText::replaceAllEndless()
{
    // "cca" -> "caacc" -> "aaccacc" -> ... never runs out of occurrences; the
    // rewrite must still come back.
    const QString result =
        ::replaceAll(u"cca"_s, u"ca"_s, u"aacc"_s);
    // The check only needs the call to return after at least four rewrites. Tracing leftmost
    // replacements gives "cca", "caacc", "aaccacc", "aacaacccc", then "aaaaccacccc", the first
    // with four leading a's. The leading run never shrinks, because each later "ca" begins after
    // it.
    QVERIFY(result.startsWith(u"aaaa"_s));
}

void TestText::splitFirst_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("rest");
    QTest::newRow("first of several") << "a;b;c" << ";" << "a" << "b;c";
    QTest::newRow("long separator") << "a||b" << "||" << "a" << "b";
    QTest::newRow("leading separator") << ";b" << ";" << "" << "b";
    QTest::newRow("no separator") << "abc" << ";" << "abc" << "";
    QTest::newRow("empty text") << "" << ";" << "" << "";
    // clang-format on
}

void TestText::splitFirst()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, head);
    QFETCH(QString, rest);
    // splitFirst returns the part before the first separator and leaves the rest in its argument,
    // so text is compared after the call. With no separator, the whole text is returned and text
    // ends up empty.
    QCOMPARE(::splitFirst(text, separator), head);
    QCOMPARE(text, rest);
}

void TestText::appendWithSeparator_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "x";
    // Blank-only text counts as empty for the separator: "  " gets "x" appended with no ", ", and
    // its blanks stay.
    QTest::newRow("blank only") << "  " << "  x";
    QTest::newRow("with text") << "a" << "a, x";
    // clang-format on
}

void TestText::appendWithSeparator()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    ::appendWithSeparator(text, u", "_s, u"x"_s);
    QCOMPARE(text, expected);
}

// kind: "starts" (startsWithText, flag = case-sensitive), "prefix" (anyPrefixOf
// with ";"), "contains" (listContains with ',').
void TestText::prefixesAndLists_data()
{
    // clang-format off
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("expected");
    QTest::newRow("starts: exact case") << "starts" << "POM" << "POMPA" << true << true;
    QTest::newRow("starts: case differs") << "starts" << "pom" << "POMPA" << true << false;
    QTest::newRow("starts: case ignored") << "starts" << "pom" << "POMPA" << false << true;
    QTest::newRow("starts: text shorter") << "starts" << "POMPA" << "POM" << false << false;
    QTest::newRow("starts: empty prefix") << "starts" << "" << "POMPA" << true << true;
    // Only the ASCII letters compare without case.
    QTest::newRow("starts: Turkish letter") << "starts" << "çi" << "ÇİFT" << false << false;
    QTest::newRow("prefix: second item") << "prefix" << "A1;B2" << "B2-100" << true << true;
    QTest::newRow("prefix: none") << "prefix" << "A1;B2" << "C3" << true << false;
    QTest::newRow("prefix: case-sensitive") << "prefix" << "a1" << "A1" << true << false;
    QTest::newRow("prefix: empty list") << "prefix" << "" << "A1" << true << false;
    // An empty item in the list does not match everything, so "C3" is still not found in "A1;;B2".
    QTest::newRow("prefix: empty item") << "prefix" << "A1;;B2" << "C3" << true << false;
    QTest::newRow("contains: middle") << "contains" << "12" << "1,12,123" << true << true;
    // listContains compares whole items, so "12" is not found in "1,123" even though that item
    // begins with it.
    QTest::newRow("contains: only a prefix") << "contains" << "12" << "1,123" << true << false;
    QTest::newRow("contains: empty list") << "contains" << "" << "" << true << false;
    // clang-format on
}

void TestText::prefixesAndLists()
{
    QFETCH(QString, kind);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, flag);
    QFETCH(bool, expected);
    // One slot serves three functions. kind picks which one runs, and flag is used only by
    // startsWithText.
    if (kind == u"prefix"_s)
        QCOMPARE(::anyPrefixOf(a, b, u";"_s), expected);
    else if (kind == u"contains"_s)
        QCOMPARE(::listContains(a, b, QLatin1Char(',')), expected);
    else
        QCOMPARE(::startsWithText(a, b, flag), expected);
}

void TestText::smallConversions()
{
    QCOMPARE(repeatChar(3, QLatin1Char('-')), u"---"_s);
    // A count of zero and a negative count both give an empty string.
    QCOMPARE(repeatChar(0, QLatin1Char('-')), QString());
    QCOMPARE(repeatChar(-2, QLatin1Char('-')), QString());

    QCOMPARE(safeToInt(u"42"_s), 42);
    // safeToInt trims surrounding blanks and returns 0 for anything it cannot read whole: stray
    // letters, a grouping comma, a lone sign, or 2147483648, one past the int maximum. The int
    // limits themselves still parse.
    QCOMPARE(safeToInt(u" -7 "_s), -7);
    QCOMPARE(safeToInt(QString()), 0);
    QCOMPARE(safeToInt(u"12a"_s), 0);
    QCOMPARE(safeToInt(u"1,000"_s), 0);
    QCOMPARE(safeToInt(u"-"_s), 0);
    QCOMPARE(safeToInt(u"2147483647"_s), 2147483647);
    QCOMPARE(safeToInt(u"-2147483648"_s), int(-2147483648LL));
    QCOMPARE(safeToInt(u"2147483648"_s), 0);

    // Every character that is not a digit is dropped, including blanks, brackets, the hyphen and
    // the Turkish letter, leaving 0,2,1,2,5,5,5,1,2.
    QCOMPARE(digitsOnly(u"T: 0(212) 555-12 ş"_s), u"021255512"_s);

    // The part after the last '/' is returned, the whole text when there is no slash, and an empty
    // string when the text ends with a slash.
    QCOMPARE(afterLastSlash(u"http://x.com/a/b/paket.upz"_s),
             u"paket.upz"_s);
    QCOMPARE(afterLastSlash(u"paket.upz"_s), u"paket.upz"_s);
    QCOMPARE(afterLastSlash(u"http://x.com/"_s), QString());
}

void TestText::dateFromDigits_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("dotted") << "31.12.2013" << QDate(2013, 12, 31);
    QTest::newRow("plain, padded") << " 01022014 " << QDate(2014, 2, 1);
    // The dotted and the plain forms both carry eight digits, day, month and year. Six or nine
    // digits, a zero field or a day the month lacks all give an invalid date, while 29.02 is
    // accepted in a leap year.
    QTest::newRow("six digits") << "311213" << QDate();
    QTest::newRow("nine digits") << "311220131" << QDate();
    QTest::newRow("zero day") << "00.12.2013" << QDate();
    QTest::newRow("zero month") << "31.00.2013" << QDate();
    QTest::newRow("zero year") << "31.12.0000" << QDate();
    QTest::newRow("no such day") << "30.02.2013" << QDate();
    QTest::newRow("leap day") << "29.02.2012" << QDate(2012, 2, 29);
    QTest::newRow("empty") << "" << QDate();
    // clang-format on
}

void TestText::dateFromDigits()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const QDate date = ::dateFromDigits(text);
    // Invalid rows only need an invalid result, so the date itself is compared only when a valid
    // one is expected.
    QCOMPARE(date.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(date, expected);
}

void TestText::parseNumber_data()
{
    // clang-format off
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Every row runs twice, once with ',' and once with '.' as the decimal separator, and expects
    // the same value both times. For example, "1.5" and "1,5" both give 1.5 under either setting.
    for (const char *sep : {",", "."}) {
        QTest::addRow("%s point", sep) << QString(sep) << "1.5" << 1.5;
        QTest::addRow("%s comma", sep) << QString(sep) << "1,5" << 1.5;
        QTest::addRow("%s negative comma", sep) << QString(sep) << "-3,25" << -3.25;
        QTest::addRow("%s whole", sep) << QString(sep) << " 12 " << 12.0;
        QTest::addRow("%s unit after a blank", sep) << QString(sep) << "12 m" << 12.0;
        QTest::addRow("%s leading point", sep) << QString(sep) << ".5" << 0.5;
        QTest::addRow("%s empty", sep) << QString(sep) << "" << 0.0;
        // A text with both a point and a comma, or with the same mark twice, gives 0 rather than
        // being read with a grouping separator.
        QTest::addRow("%s both separators", sep) << QString(sep) << "1.234,5" << 0.0;
        QTest::addRow("%s two points", sep) << QString(sep) << "1.234.567" << 0.0;
        QTest::addRow("%s letters", sep) << QString(sep) << "abc" << 0.0;
        QTest::addRow("%s minus inside", sep) << QString(sep) << "1-2" << 0.0;
        QTest::addRow("%s plus sign", sep) << QString(sep) << "+2,5" << 2.5;
        // "2+5" gives 2.5, the same as "+2,5", while a minus inside, as in "1-2", gives 0.
        QTest::addRow("%s plus inside", sep) << QString(sep) << "2+5" << 2.5;
        QTest::addRow("%s only minus", sep) << QString(sep) << "-" << 0.0;
    }
    // clang-format on
}

void TestText::parseNumber()
{
    QFETCH(QString, decimal);
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The second argument gets whichever mark was not chosen as decimal: with ',' as decimal it is
    // '.', and the other way round.
    num::setSeparators(decimal.at(0),
                       decimal == u","_s ? QLatin1Char('.') : QLatin1Char(','));
    QCOMPARE(::parseNumber(text), expected);
}

void TestText::turkishCase_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("title");
    QTest::newRow("dotted and dotless i")
        << "istanbul ılıca" << "İSTANBUL ILICA" << "istanbul ılıca" << "İstanbul Ilıca";
    QTest::newRow("all Turkish letters")
        << "çğöüşÇĞÖÜŞ" << "ÇĞÖÜŞÇĞÖÜŞ" << "çğöüşçğöüş" << "Çğöüşçğöüş";
    QTest::newRow("capital I and İ") << "Iİiı" << "IİİI" << "ıiiı" << "Iiiı";
    QTest::newRow("other accents unchanged") << "éÉ âÂ" << "éÉ âÂ" << "éÉ âÂ" << "éÉ âÂ";
    QTest::newRow("title after full stop")
        << "ÜRÜN LİSTESİ.ek notlar" << "ÜRÜN LİSTESİ.EK NOTLAR" << "ürün listesi.ek notlar"
        << "Ürün Listesi.Ek Notlar";
    // Title case capitalises a letter that starts the text or follows a blank or a full stop, as
    // in "Listesi.Ek", but not one after a hyphen or a digit, so "a1-b2" gives "A1-b2".
    QTest::newRow("digits and marks") << "a1-b2" << "A1-B2" << "a1-b2" << "A1-b2";
    // clang-format on
}

void TestText::turkishCase()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QFETCH(QString, title);
    QCOMPARE(toTurkishUpper(text), upper);
    QCOMPARE(toTurkishLower(text), lower);
    QCOMPARE(toTurkishTitle(text), title);
}

void TestText::normaliseUnits_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unit at the end") << "POMPA 50 MM" << "POMPA 50 mm";
    QTest::newRow("before a parenthesis") << "FİLTRE (500 MM)" << "FİLTRE (500 mm)";
    QTest::newRow("before a double quote") << "VANA 2 M\"" << "VANA 2 m\"";
    QTest::newRow("unit at the start") << "M 12 VİDA" << "m 12 VİDA";
    QTest::newRow("in the middle") << "BORU 50 MM PVC" << "BORU 50 mm PVC";
    // Units are matched between blanks, brackets, quotes or the ends of the text. Two neighbouring
    // units that share the blank between them both change.
    QTest::newRow("repeated, sharing spaces") << "A M M B" << "A m m B";
    // A whole "MM" becomes "mm" rather than being read as the unit "M" followed by another letter.
    QTest::newRow("MM before M") << "KABLO 3 MM 10 M" << "KABLO 3 mm 10 m";
    QTest::newRow("word starting like a unit") << "MAKİNE MMX" << "MAKİNE MMX";
    QTest::newRow("no body rule without trailing space") << "DOZAJ 5 LT/H" << "DOZAJ 5 lt/h";
    // A unit followed by a slash is rewritten even when more letters follow, so "KCAL/HX" gives
    // "kcal/hX". "MMX" in an earlier row stays as it is.
    QTest::newRow("inside a word") << "ISITICI 20000 KCAL/HX" << "ISITICI 20000 kcal/hX";
    QTest::newRow("several units")
        << "KLOR 2 KG/GÜN 5 KW 7 PH-CL 3 MV 100 CC"
        << "KLOR 2 kg/gün 5 kW 7 pH-cl 3 mV 100 cc";
    QTest::newRow("pH at the end") << "TEST PH" << "TEST pH";
    // Lower-case units are left as they are.
    QTest::newRow("lower case untouched") << "pompa 50 mm" << "pompa 50 mm";
    // clang-format on
}

void TestText::normaliseUnits()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::normaliseUnits(text), expected);
}

void TestText::html_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("flat");
    // htmlText escapes '&', '<', '>' and '"', turns [b] and [/b] into bold tags, and turns each CR
    // LF into <BR>. htmlTextFlat does the same but writes a blank where <BR> would go.
    QTest::newRow("description")
        << "A & B [b]KALIN[/b] <i>\r\nSON"
        << "A &amp; B <b>KALIN</b> &lt;i&gt;<BR>SON"
        << "A &amp; B <b>KALIN</b> &lt;i&gt; SON";
    QTest::newRow("quotes and entities")
        << "2\" &quot;" << "2&quot; &amp;quot;" << "2&quot; &amp;quot;";
    QTest::newRow("lone newline kept") << "a\nb" << "a\nb" << "a\nb";
    // Only a CR directly followed by LF counts as a line break, so the first and the last CR in
    // "a\r\r\nb\r" stay as they are.
    QTest::newRow("carriage returns") << "a\r\r\nb\r" << "a\r<BR>b\r" << "a\r b\r";
    // Square brackets become angle brackets even when they surround escaped characters.
    QTest::newRow("brackets around escapes")
        << "[\"<>]" << "<&quot;&lt;&gt;>" << "<&quot;&lt;&gt;>";
    QTest::newRow("plain") << "POMPA" << "POMPA" << "POMPA";
    // clang-format on
}

void TestText::html()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(QString, flat);
    QCOMPARE(htmlText(text), html);
    QCOMPARE(htmlTextFlat(text), flat);
    // htmlName is checked to equal htmlText applied after normaliseUnits, once for each row and
    // then once for a text whose unit changes.
    QCOMPARE(htmlName(text), htmlText(::normaliseUnits(text)));
    QCOMPARE(htmlName(u"FİLTRE (500 MM) & VANA"_s),
             u"FİLTRE (500 mm) &amp; VANA"_s);
}

void TestText::bmpSize_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("expected");
    // Builds a 54-byte header of zeros with the two magic bytes at offset 0, and the width and
    // height as little-endian 32-bit integers at offsets 18 and 22.
    auto header = [](const char *magic, qint32 width, qint32 height) {
        QByteArray b(54, '\0');
        b[0] = magic[0];
        b[1] = magic[1];
        qToLittleEndian<qint32>(width, b.data() + 18);
        qToLittleEndian<qint32>(height, b.data() + 22);
        return b;
    };
    QTest::newRow("bitmap") << header("BM", 640, 480) << QSize(640, 480);
    // A width of 70000 needs more than 16 bits, so the full 32-bit width field has to be read.
    QTest::newRow("large width") << header("BM", 70000, 3) << QSize(70000, 3);
    // In BMP, a negative height marks rows stored top row first, and the reported height is its
    // absolute value, 10.
    QTest::newRow("top row first") << header("BM", 20, -10) << QSize(20, 10);
    QTest::newRow("not a bitmap") << header("GI", 640, 480) << QSize(0, 0);
    // Keeping 24 bytes cuts the height field, which takes bytes 22 to 25, in half, so the short
    // read gives 0x0.
    QTest::newRow("cut short") << header("BM", 640, 480).left(24) << QSize(0, 0);
    QTest::newRow("empty") << QByteArray() << QSize(0, 0);
    // clang-format on
}

void TestText::bmpSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, expected);
    // bmpSize takes a path, so each row writes its bytes to a file in a fresh temporary folder. A
    // path with no file behind it also gives 0x0.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"resim.bmp"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QCOMPARE(::bmpSize(path), expected);
    QCOMPARE(::bmpSize(dir.filePath(u"yok.bmp"_s)), QSize(0, 0));
}

void TestText::ensureFolder()
{
    QTemporaryDir dir;
    const QString deep = dir.filePath(u"a/b/c"_s);
    // Missing parents are created, so a/b/c is made in one call, and a second call on an existing
    // folder still succeeds.
    QVERIFY(::ensureFolder(deep));
    QVERIFY(QFileInfo(deep).isDir());
    QVERIFY(::ensureFolder(deep)); // already there

    const QString file = dir.filePath(u"dosya"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The call fails when a plain file has the path, when the path runs through a file, and when
    // the path is empty.
    QVERIFY(!::ensureFolder(file));
    QVERIFY(!::ensureFolder(file + u"/alt"_s));
    QVERIFY(!::ensureFolder(QString()));
}

QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
