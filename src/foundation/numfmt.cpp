#include "foundation/numfmt.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace num {

namespace {

struct Separators {
    bool fixed = false;
    QChar decimal;
    QChar thousand;
};

Separators &separators()
{
    static Separators s;
    return s;
}

// A decimal number as significant digits: the value is 0.<digits> x 10^exponent.
// At most 15 significant digits, no trailing zeros; no digits means zero.
struct Decimal {
    bool negative = false;
    QByteArray digits;
    int exponent = 0;

    bool isZero() const { return digits.isEmpty(); }
};

void trimTrailingZeros(Decimal &d)
{
    qsizetype n = d.digits.size();
    while (n > 0 && d.digits.at(n - 1) == '0')
        --n;
    d.digits.truncate(n);
    if (d.digits.isEmpty()) {
        d.exponent = 0;
        d.negative = false;
    }
}

// The value's 15-significant-digit decimal text; every rounding below is judged
// on it, so 2.345 (stored a hair below) still counts as a half.
Decimal decimalOf(double value)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    const QByteArray text = QByteArray::number(std::fabs(value), 'e', 14); // d.dddde+XX
    const qsizetype e = text.indexOf('e');
    d.digits = text.left(1) + text.mid(2, e - 2);
    d.exponent = text.mid(e + 1).toInt() + 1;
    trimTrailingZeros(d);
    return d;
}

// Keeps the first `keep` significant digits, rounding half away from zero.
void roundDigits(Decimal &d, qsizetype keep)
{
    if (keep >= d.digits.size())
        return;
    if (keep < 0) {
        d.digits.clear();
        trimTrailingZeros(d);
        return;
    }
    const bool up = d.digits.at(keep) >= '5';
    d.digits.truncate(keep);
    if (up) {
        qsizetype i = keep - 1;
        while (i >= 0 && d.digits.at(i) == '9')
            d.digits[i--] = '0';
        if (i < 0) {
            d.digits.prepend('1');
            d.digits.truncate(qMax<qsizetype>(keep, 1));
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
    if (d.exponent <= 0)
        return {};
    QString s = QString::fromLatin1(d.digits.left(d.exponent));
    return s.leftJustified(d.exponent, QLatin1Char('0'));
}

// `count` digits after the decimal point.
QString fractionDigits(const Decimal &d, int count)
{
    QString s;
    for (int j = 0; j < count; ++j) {
        const qsizetype index = qsizetype(d.exponent) + j;
        s += (index >= 0 && index < d.digits.size()) ? QLatin1Char(d.digits.at(index))
                                                     : QLatin1Char('0');
    }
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
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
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
        intPart = QStringLiteral("0");
    QString s = d.negative ? QStringLiteral("-") : QString();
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

QString formatSection(const QString &section, const SectionLayout &l, const Decimal &value,
                      bool minus)
{
    Decimal d = value;
    int exponentValue = 0;
    if (l.scientific && !d.isZero()) {
        exponentValue = d.exponent - l.decimalIndex;
        d.exponent = l.decimalIndex;
    }
    const int decimals = l.digitCount - l.decimalIndex;
    QString intPart = integerDigits(d);
    const int minInt =
        (l.firstZero >= 0 && l.firstZero < l.decimalIndex) ? l.decimalIndex - l.firstZero : 0;
    intPart = intPart.rightJustified(minInt, QLatin1Char('0'));
    QString fraction = fractionDigits(d, decimals);
    const int minFraction = l.lastZero >= l.decimalIndex ? l.lastZero - l.decimalIndex + 1 : 0;
    while (fraction.size() > minFraction && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    const qsizetype intLength = intPart.size();
    QString out = minus ? QStringLiteral("-") : QString();
    auto putIntDigit = [&](qsizetype position) { // 1-based from the decimal point
        out += intPart.at(intLength - position);
        if (l.grouping && position > 1 && (position - 1) % 3 == 0)
            out += thousandSeparator();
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
                if (j < fraction.size()) {
                    if (j == 0)
                        out += decimalSeparator();
                    out += fraction.at(j);
                }
            }
            ++k;
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // The decimal point is written with the first fraction digit.
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(c, i + 1);
            out += section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? section.size() : end;
        } else if (l.scientific && !exponentDone && isExponentAt(section, i)) {
            out += c;
            const bool always = section.at(i + 1) == QLatin1Char('+');
            if (exponentValue < 0)
                out += QLatin1Char('-');
            else if (always)
                out += QLatin1Char('+');
            i += 2;
            int width = 0;
            while (i < section.size() && section.at(i) == QLatin1Char('0')) {
                ++width;
                ++i;
            }
            --i;
            out += QString::number(std::abs(exponentValue))
                       .rightJustified(qMin(width, 4), QLatin1Char('0'));
            exponentDone = true;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QChar decimalSeparator()
{
    if (separators().fixed)
        return separators().decimal;
    const QString s = QLocale::system().decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

QChar thousandSeparator()
{
    if (separators().fixed)
        return separators().thousand;
    const QString s = QLocale::system().groupSeparator();
    return s.isEmpty() ? QLatin1Char(',') : s.at(0);
}

void setSeparators(QChar decimal, QChar thousand)
{
    separators() = {true, decimal, thousand};
}

void useSystemSeparators()
{
    separators() = {};
}

QString formatFloat(const QString &pattern, double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const QStringList sections = sectionsOf(pattern);
    auto sectionText = [&](int index) {
        return index < sections.size() ? sections.at(index) : QString();
    };
    int index = value > 0 ? 0 : value < 0 ? 1 : 2;
    if (sectionText(index).isEmpty())
        index = 0;
    QString section = sectionText(index);
    if (section.isEmpty())
        return formatG(value); // an empty pattern means the general format
    SectionLayout layout = scan(section);

    const Decimal exact = decimalOf(value);
    auto rounded = [&](const SectionLayout &l) {
        Decimal d = exact;
        if (l.scientific)
            roundDigits(d, qMax(l.digitCount, 1));
        else
            roundDecimalsOf(d, l.digitCount - l.decimalIndex);
        return d;
    };
    Decimal d = rounded(layout);
    if (!layout.scientific && d.exponent > 18)
        return formatG(value);
    if (d.isZero() && index != 2) {
        // Rounded away to nothing: the zero section, or the first one unsigned.
        index = sectionText(2).isEmpty() ? 0 : 2;
        section = sectionText(index);
        layout = scan(section);
        d = rounded(layout);
    }
    const bool minus = d.negative && index == 0;
    return formatSection(section, layout, d, minus);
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
        return QStringLiteral("0");
    QString s = d.negative ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(d.digits);
    if (d.exponent > 15 || d.exponent < -3) {
        s += digits.at(0);
        if (digits.size() > 1)
            s += decimalSeparator() + digits.mid(1);
        s += QLatin1Char('E') + QString::number(d.exponent - 1);
        return s;
    }
    const QString intPart = integerDigits(d);
    s += intPart.isEmpty() ? QStringLiteral("0") : intPart;
    const int decimals = int(d.digits.size()) - d.exponent;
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
    const QByteArray text =
        (d.negative ? "-0." : "0.") + d.digits + 'e' + QByteArray::number(d.exponent);
    return text.toDouble();
}

} // namespace num
