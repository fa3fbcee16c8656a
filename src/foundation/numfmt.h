#pragma once

#include <QChar>
#include <QString>

// Number formatting with the locale's separators. The separators are the
// system locale's (QLocale::system(), which follows LC_ALL/LC_NUMERIC/LANG)
// until setSeparators fixes them.
namespace num {

QChar decimalSeparator();
QChar thousandSeparator();
void setSeparators(QChar decimal, QChar thousand);
void useSystemSeparators();

// Pattern formatting: "0" and "#" digit placeholders, "." the decimal point,
// "," in the integer part turns on thousands grouping, "E+00"/"E-00"
// scientific, '...' and "..." literal text, up to three sections separated by
// ";" (positive;negative;zero; an empty one falls back to the first). Rounds
// half away from zero on the 15-significant-digit text and never shows "-0"; a
// value that rounds to zero takes the zero section. An empty pattern and values
// with more than 18 integer digits give the general format.
QString formatFloat(const QString &pattern, double value);

// Fixed decimals with thousands grouping ("%0.2n").
QString formatN(double value, int decimals);
// Fixed decimals without grouping ("%0.2f").
QString formatF(double value, int decimals);
// General format: 15 significant digits, shortest form.
QString formatG(double value);

// `x` rounded to `n` decimals, half away from zero, judged on the value's
// 15-significant-digit decimal text (2.345 -> 2.35, 1.005 -> 1.01).
double roundDecimals(double x, int n);

} // namespace num
