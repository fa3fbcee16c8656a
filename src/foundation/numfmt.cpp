#include "foundation/numfmt.h"

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace num
{

namespace
{

struct Separators {
    bool fixed = false;
    bool known = false; // the system's separators have been read
    QChar decimal;
    QChar thousand;
};

Separators &separators()
{
    static Separators s;
    return s;
}

// The fixed separators, else the system locale's, read once: building a
// QLocale for every number would cost more than formatting it.
const Separators &currentSeparators()
{
    Separators &s = separators();
    if (!s.fixed && !s.known) {
        const QLocale system = QLocale::system();
        const QString point = system.decimalPoint();
        const QString group = system.groupSeparator();
        s.decimal = point.isEmpty() ? QLatin1Char('.') : point.at(0);
        s.thousand = group.isEmpty() ? QLatin1Char(',') : group.at(0);
        s.known = true;
    }
    return s;
}

// A decimal number as significant digits: the value is 0.<digits> x 10^exponent.
// At most 15 significant digits, no trailing zeros; no digits means zero.
struct Decimal {
    bool negative = false;
    char digits[24] = {};
    int count = 0;
    int exponent = 0;

    bool isZero() const { return count == 0; }
    // The digit at a position of 0.<digits>, "0" outside the stored ones.
    char digit(qsizetype index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

void trimTrailingZeros(Decimal &d)
{
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    if (d.count == 0) {
        d.exponent = 0;
        d.negative = false;
    }
}

// Reads "d.ddd[e+XX]" (scientific notation) into digits and the exponent of
// the first digit; false when the text has more than the room for digits.
bool readScientific(const char *begin, const char *end, Decimal &d)
{
    d.count = 0;
    const char *p = begin;
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        if (d.count == int(sizeof d.digits))
            return false;
        d.digits[d.count++] = *p;
    }
    int exponent = 0;
    if (p != end) {
        ++p;
        const bool minus = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+'))
            ++p;
        for (; p != end; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (minus)
            exponent = -exponent;
    }
    d.exponent = exponent + 1;
    return true;
}

// The value's 15-significant-digit decimal text; every rounding below is judged
// on it, so 2.345 (stored a hair below) still counts as a half.
Decimal decimalOf(double value)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    const double magnitude = std::fabs(value);
    // The shortest text that reads back as the value is, when it has at most
    // 15 digits, also the value's nearest 15-digit text (binary steps are finer
    // than 15-digit steps, except for the subnormal values). Only the others
    // need the 15-digit rounding.
    char text[64];
    const std::to_chars_result shortest =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    if (magnitude < std::numeric_limits<double>::min() || shortest.ec != std::errc() ||
        !readScientific(text, shortest.ptr, d) || d.count > 15) {
        const QByteArray rounded = QByteArray::number(magnitude, 'e', 14); // d.dddde+XX
        readScientific(rounded.constData(), rounded.constData() + rounded.size(), d);
    }
    d.negative = value < 0;
    trimTrailingZeros(d);
    return d;
}

// Keeps the first `keep` significant digits, rounding half away from zero.
void roundDigits(Decimal &d, qsizetype keep)
{
    if (keep >= d.count)
        return;
    if (keep < 0) {
        d.count = 0;
        trimTrailingZeros(d);
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = int(keep);
    if (up) {
        qsizetype i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i < 0) {
            // 9...9 rounded up: a single 1 one place higher.
            d.digits[0] = '1';
            d.count = 1;
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    trimTrailingZeros(d);
}

void roundDecimalsOf(Decimal &d, int decimals)
{
    if (!d.isZero())
        roundDigits(d, qsizetype(d.exponent) + decimals);
}

// The integer digits of `d` (empty for a value below one).
QString integerDigits(const Decimal &d)
{
    QString s;
    for (int j = 0; j < d.exponent; ++j)
        s += QLatin1Char(d.digit(j));
    return s;
}

// `count` digits after the decimal point.
QString fractionDigits(const Decimal &d, int count)
{
    QString s;
    for (int j = 0; j < count; ++j)
        s += QLatin1Char(d.digit(qsizetype(d.exponent) + j));
    return s;
}

QString grouped(const QString &digits)
{
    QString s;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype position = digits.size() - i;
        s += digits.at(i);
        if (position > 1 && (position - 1) % 3 == 0)
            s += thousandSeparator();
    }
    return s;
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return u"NAN"_s;
    return value < 0 ? u"-INF"_s : u"INF"_s;
}

QString fixed(double value, int decimals, bool grouping)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    decimals = qBound(0, decimals, 18);
    Decimal d = decimalOf(value);
    roundDecimalsOf(d, decimals);
    if (d.exponent > 18)
        return formatG(value);
    QString intPart = integerDigits(d);
    if (intPart.isEmpty())
        intPart = u"0"_s;
    QString s = d.negative ? u"-"_s : QString();
    s += grouping ? grouped(intPart) : intPart;
    if (decimals > 0)
        s += decimalSeparator() + fractionDigits(d, decimals);
    return s;
}

// --- pattern formatting ---

// The sections of a pattern, split at ";" outside quoted text.
QStringList sectionsOf(const QString &pattern)
{
    QStringList sections(1);
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

bool isExponentAt(const QString &s, qsizetype i)
{
    return (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e')) && i + 1 < s.size() &&
           (s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-'));
}

struct SectionLayout {
    int digitCount = 0;   // "0" and "#" placeholders of the number part
    int decimalIndex = 0; // placeholders before the decimal point
    int firstZero = -1;   // placeholder index of the first "0", -1 without one
    int lastZero = -1;    // placeholder index of the last "0"
    bool grouping = false;
    bool scientific = false;
};

SectionLayout scan(const QString &section)
{
    SectionLayout l;
    int pointAt = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (c == QLatin1Char('0')) {
                if (l.firstZero < 0)
                    l.firstZero = l.digitCount;
                l.lastZero = l.digitCount;
            }
            ++l.digitCount;
        } else if (c == QLatin1Char('.')) {
            if (pointAt < 0)
                pointAt = l.digitCount;
        } else if (c == QLatin1Char(',')) {
            l.grouping = true;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(c, i + 1);
            i = end < 0 ? section.size() : end;
        } else if (isExponentAt(section, i)) {
            l.scientific = true;
            break; // what follows is the exponent and literal text
        }
    }
    l.decimalIndex = pointAt < 0 ? l.digitCount : pointAt;
    return l;
}

// Characters of one formatted number, kept on the stack while it is built.
using Chars = QVarLengthArray<QChar, 96>;

void formatSection(Chars &out, const QString &section, const SectionLayout &l, const Decimal &value,
                   bool minus)
{
    Decimal d = value;
    int exponentValue = 0;
    if (l.scientific && !d.isZero()) {
        exponentValue = d.exponent - l.decimalIndex;
        d.exponent = l.decimalIndex;
    }
    const int decimals = l.digitCount - l.decimalIndex;
    const qsizetype intDigits = qMax(d.exponent, 0);
    const int minInt =
        (l.firstZero >= 0 && l.firstZero < l.decimalIndex) ? l.decimalIndex - l.firstZero : 0;
    const qsizetype intLength = qMax<qsizetype>(intDigits, minInt);
    int fractionLength = decimals;
    const int minFraction = l.lastZero >= l.decimalIndex ? l.lastZero - l.decimalIndex + 1 : 0;
    while (fractionLength > minFraction &&
           d.digit(qsizetype(d.exponent) + fractionLength - 1) == '0')
        --fractionLength;

    const QChar point = decimalSeparator();
    const QChar thousand = thousandSeparator();
    if (minus)
        out.append(QLatin1Char('-'));
    auto putIntDigit = [&](qsizetype position) { // 1-based from the decimal point
        // Positions beyond the value's own digits are the leading zeros.
        out.append(QLatin1Char(position > intDigits ? '0' : d.digit(intDigits - position)));
        if (l.grouping && position > 1 && (position - 1) % 3 == 0)
            out.append(thousand);
    };
    int k = 0; // placeholder index
    bool exponentDone = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !exponentDone) {
            if (k == 0) {
                // Integer digits that have no placeholder of their own all go here.
                for (qsizetype p = intLength; p > l.decimalIndex; --p)
                    putIntDigit(p);
            }
            if (k < l.decimalIndex) {
                const qsizetype position = l.decimalIndex - k;
                if (position <= intLength)
                    putIntDigit(position);
            } else {
                const int j = k - l.decimalIndex; // 0-based fraction digit
                if (j < fractionLength) {
                    if (j == 0)
                        out.append(point);
                    out.append(QLatin1Char(d.digit(qsizetype(d.exponent) + j)));
                }
            }
            ++k;
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // The decimal point is written with the first fraction digit.
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            out.append(section.constData() + i + 1, stop - i - 1);
            i = stop;
        } else if (l.scientific && !exponentDone && isExponentAt(section, i)) {
            out.append(c);
            const bool always = section.at(i + 1) == QLatin1Char('+');
            if (exponentValue < 0)
                out.append(QLatin1Char('-'));
            else if (always)
                out.append(QLatin1Char('+'));
            i += 2;
            int width = 0;
            while (i < section.size() && section.at(i) == QLatin1Char('0')) {
                ++width;
                ++i;
            }
            --i;
            const QString digits = QString::number(std::abs(exponentValue));
            for (qsizetype pad = digits.size(); pad < qMin(width, 4); ++pad)
                out.append(QLatin1Char('0'));
            out.append(digits.constData(), digits.size());
            exponentDone = true;
        } else {
            out.append(c);
        }
    }
}

// A pattern split into its sections and scanned once; the same few patterns
// format thousands of numbers on a page.
struct Pattern {
    QStringList sections;
    SectionLayout layouts[3];

    QString section(int index) const
    {
        return index < sections.size() ? sections.at(index) : QString();
    }
};

const Pattern &patternOf(const QString &text)
{
    thread_local QHash<QString, Pattern> cache;
    const auto it = cache.constFind(text);
    if (it != cache.constEnd())
        return it.value();
    if (cache.size() >= 256)
        cache.clear();
    Pattern p;
    p.sections = sectionsOf(text);
    for (int i = 0; i < 3; ++i)
        p.layouts[i] = scan(p.section(i));
    return cache.insert(text, p).value();
}

} // namespace

QChar decimalSeparator()
{
    return currentSeparators().decimal;
}

QChar thousandSeparator()
{
    return currentSeparators().thousand;
}

void setSeparators(QChar decimal, QChar thousand)
{
    separators() = {true, true, decimal, thousand};
}

void useSystemSeparators()
{
    separators() = {};
}

QString formatFloat(const QString &pattern, double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const Pattern &p = patternOf(pattern);
    int index = value > 0 ? 0 : value < 0 ? 1 : 2;
    if (p.section(index).isEmpty())
        index = 0;
    if (p.section(index).isEmpty())
        return formatG(value); // an empty pattern means the general format

    const Decimal exact = decimalOf(value);
    auto rounded = [&](const SectionLayout &l) {
        Decimal d = exact;
        if (l.scientific)
            roundDigits(d, qMax(l.digitCount, 1));
        else
            roundDecimalsOf(d, l.digitCount - l.decimalIndex);
        return d;
    };
    Decimal d = rounded(p.layouts[index]);
    if (!p.layouts[index].scientific && d.exponent > 18)
        return formatG(value);
    if (d.isZero() && index != 2) {
        // Rounded away to nothing: the zero section, or the first one unsigned.
        index = p.section(2).isEmpty() ? 0 : 2;
        d = rounded(p.layouts[index]);
    }
    const bool minus = d.negative && index == 0;
    Chars out;
    formatSection(out, p.sections.at(index), p.layouts[index], d, minus);
    return QString(out.constData(), out.size());
}

QString formatN(double value, int decimals)
{
    return fixed(value, decimals, true);
}

QString formatF(double value, int decimals)
{
    return fixed(value, decimals, false);
}

QString formatG(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const Decimal d = decimalOf(value);
    if (d.isZero())
        return u"0"_s;
    QString s = d.negative ? u"-"_s : QString();
    const QString digits = QString::fromLatin1(d.digits, d.count);
    if (d.exponent > 15 || d.exponent < -3) {
        s += digits.at(0);
        if (digits.size() > 1)
            s += decimalSeparator() + digits.mid(1);
        s += QLatin1Char('E') + QString::number(d.exponent - 1);
        return s;
    }
    const QString intPart = integerDigits(d);
    s += intPart.isEmpty() ? u"0"_s : intPart;
    const int decimals = d.count - d.exponent;
    if (decimals > 0)
        s += decimalSeparator() + fractionDigits(d, decimals);
    return s;
}

double roundDecimals(double x, int n)
{
    if (!std::isfinite(x))
        return x;
    Decimal d = decimalOf(x);
    roundDecimalsOf(d, qMax(n, 0));
    if (d.isZero())
        return 0;
    const QByteArray text = (d.negative ? "-0." : "0.") + QByteArray(d.digits, d.count) + 'e' +
                            QByteArray::number(d.exponent);
    return text.toDouble();
}

} // namespace num
