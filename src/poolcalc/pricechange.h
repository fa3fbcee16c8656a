#pragma once

#include <QList>

class MemoryTable;
namespace pool
{
class CalculationState;
}

namespace offers
{

// Raising or lowering the prices of an offer by a percentage, optionally only
// those within a price range. The settings are those of the "Fiyat
// Arttır/Azalt" dialog, remembered from one use to the next while the program
// runs.
struct PriceChange {
    enum Choice { All = 0, From = 1, UpTo = 2, Between = 3 };
    int choice = All;
    double from = 0;       // `Ce1`: prices from this one up (choice 1)
    double upTo = 0;       // `ce2`: prices up to this one (choice 2)
    double rangeLow = 0;   // `ce31` (choice 3)
    double rangeHigh = 0;  // `ce32` (choice 3)
    double percent = 1;    // `ceind`, 0..1000
    bool lower = false;    // `cbInd`: "AZALT" rather than "ARTTIR"

    bool operator==(const PriceChange &) const = default;

    // Whether "&TAMAM" may be pressed: a percentage above 0 and, for a range
    // choice, its limits above 0 (the range's low below its high).
    bool canConfirm() const;
    // Whether a stored euro price is one the change applies to (limits included).
    bool qualifies(double euroPrice) const;
    // The price raised or lowered, rounded to 2 decimals; lowering stops at 0.
    double changed(double euroPrice) const;
};

// Applies the change to the open calculation, never to the catalogue: the unit
// price of every equipment record with a product code or of a user item, the
// vertical overflow drain's price, the `FIYAT` of every line of the given line
// tables and the price per metre of every pipe run. When a price changed, the
// calculation is marked changed and its report rebuilt once. Returns the number
// of prices changed.
int changeCalculationPrices(pool::CalculationState &state, const QList<MemoryTable *> &lineTables,
                            const PriceChange &change);

} // namespace offers
