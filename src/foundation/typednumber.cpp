#include "foundation/typednumber.h"

#include "foundation/numfmt.h"

#include <cmath>

using namespace Qt::StringLiterals;

bool readTypedNumber(const QString &text, double *out)
{
    QString t = text.trimmed();
    // Only the number counts; a unit written after it ("3 adet") is ignored.
    qsizetype end = 0;
    const auto numberChar = [](QChar c) {
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.') ||
               c == QLatin1Char(',') || c == num::decimalSeparator() ||
               c == num::thousandSeparator();
    };
    while (end < t.size() && numberChar(t.at(end)))
        ++end;
    t = t.left(end);
    const bool bothMarks = t.contains(QLatin1Char('.')) && t.contains(QLatin1Char(','));
    if (bothMarks) {
        // A formatted number: the locale says which mark groups thousands.
        t.remove(num::thousandSeparator());
        t.replace(num::decimalSeparator(), QLatin1Char('.'));
    } else {
        // One kind of mark is the decimal mark, typed either way.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        if (t.count(QLatin1Char('.')) > 1)
            return false;
    }
    if (t.isEmpty() || t == u"-"_s) {
        *out = 0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}
