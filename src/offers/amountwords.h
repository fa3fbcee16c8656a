#pragma once

#include <QString>

namespace offers
{

// An amount written in words with `decimals` fraction digits: Turkish (the
// whole part, " nokta" and the fraction, each word group after a blank, so a
// positive amount starts with a blank) or US English ("point", "minus").
// Zero gives the empty Turkish text.
QString amountInWords(double value, int decimals, bool turkish);

// A whole number in Turkish words: groups of three after one blank each
// (" birmilyon ikiyüzotuzdörtbin"); negative numbers start with "Eksi".
QString turkishNumberWords(qint64 x);

// A number in US English words: "one hundred twenty-three point four five",
// "minus seven", "zero". The fraction is read digit by digit from the
// number's shortest decimal text (at most 15 significant digits).
QString englishNumberWords(double value);

} // namespace offers
