/*
 * Turns long double values into the conversion tool's texts and reads typed numbers back.
 * formatPattern does the base work: it rounds the 15-significant-digit text from decimalText with
 * roundDigits and lays out the integer and fraction parts, or an exponent form from 10^18 up.
 * formatResult calls it twice. The first call measures the leading zeros of the fraction, and the
 * second uses the digit count chosen from them. It then regroups the text with groupInteger and
 * groupFraction, optionally in an "E" form. formatValueField and parseValue handle the value
 * field's own separators.
 */
#include "units/unitformat.h"

#include "foundation/numfmt.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace units
{

namespace
{

// Decimal digits of |x| > 0 rounded to 15 significant digits:
// |x| = d[0].d[1]d[2]... × 10^exponent.
struct DecimalText {
    QByteArray digits;
    int exponent = 0;
};

// snprintf with "%.14Le" writes one digit before the point and 14 after, so exactly 15 digits are
// collected and the number after "e" is the power of ten. For example, 1234.5678 gives
// "123456780000000" with exponent 3.
DecimalText decimalText(long double a)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", a);
    DecimalText t;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            t.digits.append(*p);
    }
    if (*p == 'e')
        t.exponent = std::atoi(p + 1);
    return t;
}

// Rounds the digit text to `kept` digits, half away from zero. Returns false
// when the value rounds to zero.
bool roundDigits(DecimalText *t, int kept)
{
    // There is nothing to drop when every digit is kept. A negative count means the first digit
    // lies below the last kept decimal, so the value is zero. A count of 0 rounds on the first
    // digit: 0.6 with no decimals (exponent -1, kept 0) becomes "1" with exponent 0 through the
    // prepend below.
    if (kept >= t->digits.size())
        return true;
    if (kept < 0)
        return false;
    const bool up = t->digits.at(kept) >= '5';
    t->digits.truncate(kept);
    if (!up)
        return !t->digits.isEmpty();
    // Carry: trailing nines become zeros. If every digit was a nine, the string gains a leading 1
    // and the exponent grows by one, so "999" rounded up becomes "1000" one power higher.
    int i = int(t->digits.size()) - 1;
    while (i >= 0 && t->digits.at(i) == '9') {
        t->digits[i] = '0';
        --i;
    }
    if (i >= 0) {
        t->digits[i] = char(t->digits.at(i) + 1);
    } else {
        t->digits.prepend('1');
        ++t->exponent;
    }
    return true;
}

// Empty digits print as "0", which fills the integer part that formatPattern leaves empty for
// values below one. A blank goes before each group of three, counted from the right end of the
// sign-and-digit text.
QString groupInteger(const QString &sign, const QString &digits)
{
    const QString t = sign + (digits.isEmpty() ? u"0"_s : digits);
    QString out;
    const int n = int(t.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += t.at(i);
    }
    return out;
}

// Pads with zeros to whole groups of three, so "12345" becomes "123 450".
QString groupFraction(QString digits)
{
    while (digits.size() % 3 != 0)
        digits += QLatin1Char('0');
    QString out;
    for (int i = 0; i < digits.size(); i += 3) {
        if (i > 0)
            out += QLatin1Char(' ');
        out += digits.mid(i, 3);
    }
    return out;
}

int leadingZeros(const QString &s)
{
    int z = 0;
    while (z < s.size() && s.at(z) == QLatin1Char('0'))
        ++z;
    return z;
}

QString nonFiniteText(long double x)
{
    if (std::isnan(x))
        return u"Tanımsız"_s;
    return x < 0 ? u"-Sonsuz"_s : u"Sonsuz"_s;
}

} // namespace

QChar decimalSeparator()
{
    return num::decimalSeparator();
}

QString formatPattern(long double x, bool integerZero, int fractionDigits, QChar separator)
{
    if (!std::isfinite(x))
        return nonFiniteText(x);
    const bool negative = x < 0;
    const long double a = std::fabs(x);
    DecimalText t;
    bool nonZero = a != 0;
    if (nonZero) {
        t = decimalText(a);
        // From 10^18 up, the value is written as mantissa and exponent with trailing zeros
        // dropped, so 1.5×10^20 gives "1,5E20". fractionDigits plays no part here.
        if (t.exponent >= 18) {
            // Exponent form of the general format.
            QByteArray d = t.digits;
            while (d.size() > 1 && d.endsWith('0'))
                d.chop(1);
            QString s = negative ? u"-"_s : QString();
            s += QLatin1Char(d.at(0));
            if (d.size() > 1)
                s += separator + QString::fromLatin1(d.mid(1));
            return s + QLatin1Char('E') + QString::number(t.exponent);
        }
        // Keeps exponent+1 integer digits plus fractionDigits decimals. For example, 1234.5678
        // with 2 decimals keeps 6 digits, "123457", which are split below into "1234" and "57". A
        // false return makes the text a zero without a sign.
        nonZero = roundDigits(&t, t.exponent + 1 + fractionDigits);
    }
    QString integer;
    QString fraction;
    if (nonZero) {
        const QString d = QString::fromLatin1(t.digits);
        if (t.exponent >= 0) {
            integer = d.left(t.exponent + 1);
            while (integer.size() < t.exponent + 1)
                integer += QLatin1Char('0');
            fraction = d.mid(t.exponent + 1);
        } else {
            // Below one, the digits follow -exponent-1 zeros. For example, 0.00123 with 4 decimals
            // rounds to "12" at exponent -3 and gives the fraction "0012".
            fraction = QString(-t.exponent - 1, QLatin1Char('0')) + d;
        }
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    }
    if (integer.isEmpty() && integerZero)
        integer = u"0"_s;
    QString s = (negative && nonZero) ? u"-"_s : QString();
    s += integer;
    if (!fraction.isEmpty())
        s += separator + fraction;
    return s;
}

QString formatResult(long double x, int decimals, bool scientific, QChar S)
{
    if (!std::isfinite(x))
        return nonFiniteText(x);

    // The first text decides how many digits the result keeps.
    QString s = formatPattern(x, true, decimals < 0 ? 18 : std::min(decimals, 18), S);
    const qsizetype p = s.indexOf(S);
    // No separator in the first text means the unit's decimals round the value to an integer, so
    // 1234.5678 with 0 decimals prints "1 235". An exponent form with a one-digit mantissa also
    // lands here.
    if (p < 0) {
        s = formatPattern(x, false, 0, S);
    } else {
        QString f;
        for (qsizetype i = p + 1; i < s.size() && s.at(i).isDigit(); ++i)
            f += s.at(i);
        // The fraction keeps its leading zeros plus six more digits when it starts with a nonzero
        // digit, all remaining digits when fewer than four, and otherwise three. With decimals -1,
        // 1/3 ends as "0,333 333" and 0.000012345 (z 4, rest 5) as "0,000 012 300".
        const int z = leadingZeros(f);
        const int rest = int(f.size()) - z;
        const int extra = z == 0 ? 6 : (rest < 4 ? rest : 3);
        s = formatPattern(x, false, z + extra, S);
    }

    // The exponent of the exponent form becomes a suffix.
    QString suffix;
    if (s.contains(QLatin1Char('E'))) {
        // Scanning back over digits, signs and the separator stops at the "E", so "1,5E20" splits
        // into "1,5" and the suffix "E20".
        qsizetype i = s.size() - 1;
        while (i >= 0 && (s.at(i).isDigit() || s.at(i) == QLatin1Char('+') ||
                          s.at(i) == QLatin1Char('-') || s.at(i) == S))
            --i;
        if (i >= 0) {
            suffix = s.mid(i);
            s.truncate(i);
        }
    }

    // The sign stays in front of the integer part; the scientific forms work
    // on the digits alone.
    QString sign;
    if (s.startsWith(QLatin1Char('-'))) {
        sign = u"-"_s;
        s.remove(0, 1);
    }

    const qsizetype sp = s.indexOf(S);
    if (sp < 0) {
        // An exponent form whose mantissa had one digit gets ",0" added, so "1E20" prints "1,0
        // E20".
        if (!suffix.isEmpty())
            return groupInteger(sign, s) + S + u"0 "_s + suffix;
        if (!scientific)
            return groupInteger(sign, s);
        // n counts trailing zeros. Six or more, with some nonzero digit, switch to the E form:
        // "123000000" becomes "1,230 E8", where the exponent is the zeros plus the digits after
        // the first.
        int n = 0;
        while (n < s.size() && s.at(s.size() - 1 - n) == QLatin1Char('0'))
            ++n;
        if (s.isEmpty() || n < 6 || n == s.size())
            return groupInteger(sign, s);
        const QString kept = s.left(s.size() - n);
        if (kept.size() == 1)
            return sign + kept + S + u"0 E"_s + QString::number(n);
        return sign + kept.at(0) + S + groupFraction(kept.mid(1)) + u" E"_s +
               QString::number(n + kept.size() - 1);
    }

    const QString I = s.left(sp);
    const QString F = s.mid(sp + 1);
    // Only pure fractions with at least six leading zeros followed by a nonzero digit take the E
    // form. For example, the fraction "0000001234" gives "1,234 E-7".
    if (scientific && suffix.isEmpty() && (I.isEmpty() || I == u"0"_s)) {
        const int z = leadingZeros(F);
        if (z >= 6 && z < F.size()) {
            const QString r = F.mid(z);
            const QString e = u" E-"_s + QString::number(z + 1);
            if (r.size() > 1)
                return sign + r.at(0) + S + groupFraction(r.mid(1)) + e;
            return sign + r + S + u"0"_s + e;
        }
    }
    QString text = groupInteger(sign, I) + S + groupFraction(F);
    if (!suffix.isEmpty())
        text += QLatin1Char(' ') + suffix;
    return text;
}

QString formatValueField(double x, QChar decimalSep, QChar groupSep)
{
    // The text is formatted with a point first so its position is known whatever decimalSep is;
    // the exponent form only swaps the point.
    const QString s = formatPattern(x, true, 10, QLatin1Char('.'));
    if (s.contains(QLatin1Char('E')))
        return QString(s).replace(QLatin1Char('.'), decimalSep);
    QString sign;
    QString body = s;
    if (body.startsWith(QLatin1Char('-'))) {
        sign = u"-"_s;
        body.remove(0, 1);
    }
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString integer = dot < 0 ? body : body.left(dot);
    QString out;
    // A group separator goes before every three integer digits from the right, so 1234567.5 with
    // ',' as decimal and '.' as group separator gives "1.234.567,5".
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out += groupSep;
        out += integer.at(i);
    }
    if (dot >= 0)
        out += decimalSep + body.mid(dot + 1);
    return sign + out;
}

bool parseValue(const QString &text, QChar decimalSep, QChar groupSep, long double *out)
{
    QString t = text.trimmed();
    // With a no-break space as the group separator, typed plain spaces are read as that separator.
    if (groupSep == QChar(0x00A0) || groupSep == QChar(0x202F))
        t.replace(QLatin1Char(' '), groupSep);
    if (groupSep != decimalSep && t.contains(groupSep)) {
        // Group separators only between groups of three digits of the integer part.
        const qsizetype dec = t.indexOf(decimalSep);
        const QString integer = dec < 0 ? t : t.left(dec);
        const QString g = QRegularExpression::escape(QString(groupSep));
        // With '.' as the group separator, "1.234.567" passes, while "12.34" fails instead of
        // being read as 1234.
        const QRegularExpression grouped(u"^[+-]?\\d{1,3}(%1\\d{3})+$"_s.arg(g));
        if (!grouped.match(integer).hasMatch())
            return false;
        t.remove(groupSep);
    }
    t.replace(decimalSep, QLatin1Char('.'));
    static const QRegularExpression number(
        u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"_s);
    if (!number.match(t).hasMatch())
        return false;
    // std::from_chars does not accept a leading '+', which the pattern allows, so it is removed
    // first.
    QByteArray bytes = t.toLatin1();
    if (bytes.startsWith('+'))
        bytes.remove(0, 1);
    long double v = 0;
    const auto r = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the range of the type: keep the sign, the caller shows the
        // overflow text.
        v = bytes.startsWith('-') ? -HUGE_VALL : HUGE_VALL;
        // An out-of-range result with a negative exponent is an underflow and is read as zero.
        const bool tiny = bytes.contains("e-") || bytes.contains("E-");
        if (tiny)
            v = 0;
    } else if (r.ec != std::errc() || r.ptr != bytes.constData() + bytes.size()) {
        // Text that from_chars rejects, or does not read to its end, also fails.
        return false;
    }
    *out = v;
    return true;
}

} // namespace units
