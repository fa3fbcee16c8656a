#pragma once

#include <QString>

// Reads the number a user typed into a numeric box: a comma or a full stop
// is the decimal mark when only one kind appears (so 1,5 and 1.5 agree in
// every locale); with both kinds the locale's thousands mark is dropped. A
// unit written after the number ("3 adet") is ignored; an empty text or a
// lone sign reads 0. False when the text is not a number.
bool readTypedNumber(const QString &text, double *out);
