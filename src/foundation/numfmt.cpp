#include "foundation/numfmt.h"

namespace num {

QChar decimalSeparator() { return QLatin1Char(','); }
QChar thousandSeparator() { return QLatin1Char('.'); }
void setSeparators(QChar, QChar) {}
void useSystemSeparators() {}
QString formatFloat(const QString &, double value) { return QString::number(value); }
QString formatN(double value, int decimals) { return QString::number(value, 'f', decimals); }
QString formatF(double value, int decimals) { return QString::number(value, 'f', decimals); }
QString formatG(double value) { return QString::number(value, 'g', 15); }
double roundDecimals(double x, int) { return x; }

} // namespace num
