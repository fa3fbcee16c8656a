#pragma once

#include <QChar>
#include <QString>

// Number texts of the conversion tool.
namespace units
{

// The decimal separator of the program's number module (the system locale's
// unless fixed).
QChar decimalSeparator();

// A pattern of "#" placeholders: `integerZero` is a "0" before the point
// ("###0.##"), `fractionDigits` the number of "#" after it. The value is rounded
// half away from zero on its 15-significant-digit decimal text; trailing zeros
// of the fraction are dropped, the separator too when nothing follows it; an
// integer part of only "#" is empty for values below one. Values of 10^18 and
// above switch to the exponent form "d,dddE18" (15 significant digits).
QString formatPattern(long double x, bool integerZero, int fractionDigits, QChar separator);

// A conversion result for a unit with `decimals` (-1 for the default pattern),
// grouped in threes with blanks, in the scientific "E" form for very large and
// very small values when `scientific` is set.
QString formatResult(long double x, int decimals, bool scientific, QChar separator);

// The value field's text "#,##0.##########" with the given separators.
QString formatValueField(double x, QChar decimalSep, QChar groupSep);

// Reads a number typed with the given separators (group separators ignored,
// an exponent "e"/"E" accepted). Returns false for anything else.
bool parseValue(const QString &text, QChar decimalSep, QChar groupSep, long double *out);

} // namespace units
