#pragma once

// Turning a saved pool calculation into a proforma: the choice among the
// calculation's disinfection alternatives, the proforma document made of the
// calculation's header, prices, lines, equipment, pipes and drains, and the
// register row and file that keep it.

#include "offers/offerfile.h"
#include "poolcalc/calculationstate.h"
#include "proforma/proformadocument.h"

#include <QDate>
#include <QString>
#include <QStringList>

class StoreTable;

namespace proforma
{

// The option (1..5) a slot kind belongs to, or 0 for a slot that belongs to
// every alternative.
int slotOption(int kind);

// The non-empty alternative strings of a calculation, in order ("1", "21").
QStringList calculationAlternatives(const pool::CalculationState &state);
// The items of the alternative list: "Seçenek-" + position + " : " + name.
QStringList alternativeItems(const pool::CalculationState &state);
// Whether the dealer is asked to choose: the first two system slots both hold
// a product and there are at least two alternatives.
bool needsAlternativeChoice(const pool::CalculationState &state);

// `DEZSIS` of a proforma made for alternative `choice` (0: empty).
QString alternativeTag(int choice);

// The proforma of a calculation for alternative `choice` (0: every slot;
// 1..n: position in calculationAlternatives()). Mismatching lines and pipe
// runs are told to the user and kept apart.
ProformaDocument proformaFromCalculation(const pool::CalculationState &state,
                                         const offers::OfferLineTables &tables, int choice);

struct MadeProforma {
    bool ok = false;
    int number = 0;   // NUM of the new register row
    QString path;     // its ".prf" file
    QString message;  // the Turkish reason of a failure
};

// Appends the PROFORMA row linked to the calculation's HESAP row, writes the
// file atomically in the row's month folder and leaves the new row current.
// Any failure removes the new row again and leaves no file.
MadeProforma makeProforma(const pool::CalculationState &state,
                          const offers::OfferLineTables &tables, int choice, StoreTable &hesap,
                          StoreTable &proformas, const QString &dataFolder,
                          const QDate &today = QDate::currentDate());

QString registerRowFailedMessage(); // "Dosya hazırlanırken bir hata oluştu."
QString fileFailedMessage();        // "Dosya işlemlerinde hata oluştu."

} // namespace proforma
