#include "foundation/text.h"

QString replaceAll(const QString &text, const QString &, const QString &) { return text; }
QString splitFirst(QString &text, const QString &) { QString r = text; text.clear(); return r; }
void appendWithSeparator(QString &text, const QString &, const QString &item) { text += item; }
bool startsWithText(const QString &, const QString &, bool) { return false; }
bool anyPrefixOf(const QString &, const QString &, const QString &) { return false; }
bool listContains(const QString &, const QString &, QChar) { return false; }
QString repeatChar(int count, QChar ch) { return count > 0 ? QString(count, ch) : QString(); }
int safeToInt(const QString &) { return 0; }
QString digitsOnly(const QString &text) { return text; }
QDate dateFromDigits(const QString &) { return {}; }
double parseNumber(const QString &) { return 0; }
QString toTurkishUpper(const QString &text) { return text; }
QString toTurkishLower(const QString &text) { return text; }
QString toTurkishTitle(const QString &text) { return text; }
QString normaliseUnits(const QString &text) { return text; }
QString htmlText(const QString &text) { return text; }
QString htmlTextFlat(const QString &text) { return text; }
QString htmlName(const QString &text) { return text; }
QString afterLastSlash(const QString &text) { return text; }
QSize bmpSize(const QString &) { return {0, 0}; }
bool ensureFolder(const QString &) { return false; }
