/*
 * Spells amounts in Turkish or US English words. amountInWords() splits the value with
 * splitAmount() into a whole part and fraction digits. Turkish text is built by
 * turkishNumberWords() from three-digit groups, and English text by englishNumberWords(), which
 * reads the number's own decimal text. Non-finite inputs count as zero, and whole values are
 * clamped to ±9e18 before any conversion to qint64.
 */
#include "offers/amountwords.h"
#include "foundation/text.h"

#include "poolcalc/prices.h"

#include <QStringList>

#include <cmath>
#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

// Whole numbers beyond this are not spelled (the largest scale word is for 10^15).
constexpr double kLargest = 9.0e18;

qint64 toWhole(double x)
{
    // Non-finite input gives 0, and the clamp keeps the conversion inside qint64, whose largest
    // value is about 9.22e18.
    if (!std::isfinite(x))
        return 0;
    if (x > kLargest)
        return qint64(kLargest);
    if (x < -kLargest)
        return -qint64(kLargest);
    return qint64(x);
}

// Whole part and fraction digits of an amount.
struct Parts {
    qint64 whole = 0;
    qint64 fraction = 0;
};

// With decimals, the whole part is truncated and the fraction is the remainder scaled by
// 10^decimals and rounded, so 12.34 with two decimals gives 12 and 34. Without decimals, the value
// itself is rounded to the whole part.
Parts splitAmount(double value, int decimals)
{
    Parts p;
    if (!std::isfinite(value))
        return p;
    if (decimals > 0) {
        const double intPart = std::trunc(value);
        p.whole = toWhole(roundDecimals(intPart, 2));
        p.fraction = toWhole(roundDecimals(std::pow(10.0, decimals) * (value - intPart), 0));
    } else {
        p.whole = toWhole(roundDecimals(value, 0));
    }
    return p;
}

const char *const kOnes[] = {"",    "bir",  "iki",  "üç",    "dört",
                             "beş", "altı", "yedi", "sekiz", "dokuz"};
const char *const kTens[] = {"",     "on",     "yirmi",  "otuz",   "kırk",
                             "elli", "altmış", "yetmiş", "seksen", "doksan"};
const char *const kScales[] = {"", "bin", "milyon", "milyar", "trilyon", "trilyar"};

QString turkishGroup(QStringView digits)
{
    // Leading zeros are dropped, so "007" is spelled as the single digit 7 and "000" gives empty
    // text.
    while (!digits.isEmpty() && digits.front() == QLatin1Char('0'))
        digits = digits.mid(1);
    const auto d = [&](int i) { return digits.at(i).digitValue(); };
    QString g;
    if (digits.size() == 3) {
        // A hundreds digit of 1 gives "yüz" alone, and other digits prefix their word; the words
        // join without blanks, so 234 gives "ikiyüzotuzdört".
        g = d(0) == 1 ? u"yüz"_s : u(kOnes[d(0)]) + u"yüz"_s;
        if (d(1) != 0)
            g += u(kTens[d(1)]);
        if (d(2) != 0)
            g += u(kOnes[d(2)]);
    } else if (digits.size() == 2) {
        g = u(kTens[d(0)]);
        if (d(1) != 0)
            g += u(kOnes[d(1)]);
    } else if (digits.size() == 1) {
        g = u(kOnes[d(0)]);
    }
    return g;
}

// --- US English ---------------------------------------------------------------

const char *const kEnOnes[] = {"zero",    "one",     "two",       "three",    "four",
                               "five",    "six",     "seven",     "eight",    "nine",
                               "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                               "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char *const kEnTens[] = {"",      "",      "twenty",  "thirty", "forty",
                               "fifty", "sixty", "seventy", "eighty", "ninety"};
const char *const kEnScales[] = {"",           "thousand",    "million",     "billion",
                                 "trillion",   "quadrillion", "quintillion", "sextillion",
                                 "septillion", "octillion",   "nonillion",   "decillion"};
constexpr int kEnLastScale = int(std::size(kEnScales)) - 1;

// 123 gives "one hundred twenty-three", 15 gives "fifteen" and 0 gives empty text.
QString englishBelowThousand(int n)
{
    QStringList words;
    if (n >= 100) {
        words << u(kEnOnes[n / 100]) + u" hundred"_s;
        n %= 100;
    }
    if (n >= 20) {
        QString t = u(kEnTens[n / 10]);
        if (n % 10 != 0)
            t += u"-"_s + u(kEnOnes[n % 10]);
        words << t;
    } else if (n > 0) {
        words << u(kEnOnes[n]);
    }
    return words.join(QLatin1Char(' '));
}

QString englishWhole(const QString &digits)
{
    QString clean = digits;
    while (clean.size() > 1 && clean.front() == QLatin1Char('0'))
        clean.remove(0, 1);
    if (clean.isEmpty() || clean == u"0"_s)
        return u"zero"_s;
    QStringList groups;
    int scale = 0;
    for (qsizetype end = clean.size(); end > 0; end -= 3, ++scale) {
        const qsizetype start = std::max<qsizetype>(0, end - 3);
        const int n = clean.mid(start, end - start).toInt();
        // All-zero groups are skipped, so "1000005" gives "one million five"; scales above
        // decillion reuse that word.
        if (n == 0)
            continue;
        QString g = englishBelowThousand(n);
        if (scale > 0)
            g += u" "_s + u(kEnScales[std::min(scale, kEnLastScale)]);
        groups.prepend(g);
    }
    return groups.join(QLatin1Char(' '));
}

} // namespace

QString turkishNumberWords(qint64 x)
{
    if (x < 0)
        return u"Eksi"_s + turkishNumberWords(x == std::numeric_limits<qint64>::min()
                                                  ? std::numeric_limits<qint64>::max()
                                                  : -x);
    // Groups of three digits are taken from the right, and k is the scale index of each group.
    const QString digits = QString::number(x);
    QString text;
    int k = 0;
    for (qsizetype end = digits.size(); end > 0; end -= 3, ++k) {
        const qsizetype start = std::max<qsizetype>(0, end - 3);
        const QString g = turkishGroup(QStringView(digits).mid(start, end - start));
        if (!g.isEmpty()) {
            // One thousand is "bin", not "birbin". Groups from 10^18 up, which reach k of 6 within
            // qint64, get no scale word.
            if (k == 1 && g == u"bir"_s)
                text.prepend(u"bin"_s);
            else if (k < 6)
                text.prepend(g + u(kScales[k]));
            else
                text.prepend(g);
        }
        // A blank goes in front after each group, so 1234 becomes " bin ikiyüzotuzdört". Zero
        // yields no group and returns empty text.
        if (!text.isEmpty() && !text.startsWith(QLatin1Char(' ')))
            text.prepend(QLatin1Char(' '));
    }
    return text;
}

QString englishNumberWords(double value)
{
    if (!std::isfinite(value))
        return u"zero"_s;
    const bool negative = value < 0;
    const double a = std::abs(value);
    // At most 15 significant digits, as fixed-point text.
    const int intDigits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    QString text = QString::number(a, 'f', std::max(0, 15 - intDigits));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString wholeDigits = dot < 0 ? text : text.left(dot);
    const QString fractionDigits = dot < 0 ? QString() : text.mid(dot + 1);

    QString words = englishWhole(wholeDigits);
    if (!fractionDigits.isEmpty()) {
        words += u" point"_s;
        // Each fraction digit is its own word, so "123.456" ends in "point four five six".
        for (const QChar c : fractionDigits)
            words += u" "_s + u(kEnOnes[c.digitValue()]);
    }
    // There is no "minus" when the text comes out as "0", as for -0.0 or -1e-20.
    if (negative && text != u"0"_s)
        words = u"minus "_s + words;
    return words;
}

QString amountInWords(double value, int decimals, bool turkish)
{
    const Parts p = splitAmount(value, decimals);
    if (turkish) {
        // Turkish joins the whole part and the fraction with " nokta", and each part already
        // starts with a blank. Only a positive fraction is spoken, and zero gives empty text.
        if (p.whole != 0 && p.fraction > 0)
            return turkishNumberWords(p.whole) + u" nokta"_s + turkishNumberWords(p.fraction);
        if (p.whole != 0)
            return turkishNumberWords(p.whole);
        if (p.fraction > 0)
            return u"sıfır nokta"_s + turkishNumberWords(p.fraction);
        return {};
    }
    // When both parts are present, English speaks the value itself, so every digit up to 15
    // significant is read, not just `decimals` of them. A fraction alone is scaled back, so 50
    // with two decimals gives 0.5, "zero point five". When neither part is present, the result is
    // "zero".
    double spoken = 0;
    if (p.whole != 0 && p.fraction > 0)
        spoken = value;
    else if (p.whole != 0)
        spoken = double(p.whole);
    else if (p.fraction > 0)
        spoken = double(p.fraction) / std::pow(10.0, decimals);
    return englishNumberWords(spoken);
}

} // namespace offers
