#pragma once

#include <QString>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace pool
{
class CalculationState;
}

// Prices, rates, discounts and the price settings of a calculation: the
// calculation keeps them in its boxes and every document built from it (offer
// report, proforma) reads them here, so they live beside the calculation.
namespace offers
{

// Two amounts are equal when they differ by less than 0.000001.
bool isEqual(double a, double b);
bool isZero(double x);

// `x` rounded to `n` decimals (half away from zero, on the value's decimal text).
double roundDecimals(double x, int n);

// The discount of `base`: a percentage (kind 0) or an amount (kind 1); 0 when
// `value` is not above zero. Rounded to `n` decimals when `round` is set.
double discountOf(int kind, double value, double base, int n, bool round = true);
// `base` less its discount, rounded to `n` decimals; `base` itself when `value`
// is not above zero.
double discountedValue(int kind, double value, double base, int n);

// The report currency of a calculation (`cbPARA`).
enum Currency { Euro = 0, Dollar = 1, LocalCurrency = 2 };

// The price settings a document is built with: report currency, rates, the
// discount on the total and the VAT switch.
struct PriceSettings {
    int currency = Euro;
    double dollarRate = 0; // `ceUDoran`: US dollars per euro
    double localRate = 0;  // `ceTLKUR`: local currency per euro
    int localDecimals = 0; // `TL_ONDALIK`, 0..2
    QString localSymbol = u"TL"_s;
    QString localName = u"Türk Lirası"_s;
    QString localNameEnglish = u"Turkish Liras"_s;
    double totalDiscount = 0;    // `ceind`
    int totalDiscountKind = 0;   // `cbind`: 0 percent, 1 amount
    int discountApplication = 0; // `cbindtur`: 0 on the total, 1 on each line
    bool noVat = false;          // `cbKDV`: no VAT is charged
    bool exportPrices = false;   // `cbIhracat`

    // The settings of a calculation window.
    static PriceSettings fromCalculation(const pool::CalculationState &state);

    bool discountsOnLines() const { return discountApplication == 1; }
    // Decimals of the report currency: 2 for the euro and the dollar, the
    // local decimals for the local currency.
    int decimals() const;
    // "€", "$" or the local symbol.
    QString symbol() const;
    // Report-currency units per euro (1 for the euro).
    double rate() const;

    // A stored euro price in the report currency, rounded to its decimals
    // (the euro price as stored for the euro).
    double displayPrice(double euroPrice) const;
    // A price typed in the report currency, as euros (not rounded). With a rate
    // of zero the price cannot be converted: `ok` is cleared and 0 returned.
    double euroPrice(double typed, bool *ok = nullptr) const;
    // The same, telling the user when the rate is zero.
    double storeTypedPrice(double typed) const;

    // "%0.2n" formatted amount in the report currency's decimals.
    QString formatAmount(double amount) const;
    // The discounted unit price shown under a price of the report: empty, or
    // "<br>(" + the discounted price + ")". `unitPrice` is the display price;
    // a line discounted by an amount shows its discounted line amount
    // (`quantity` units of `unitPrice`) shared over the quantity, as the line
    // dialog works it out.
    QString discountedPriceNote(double unitPrice, int lineDiscountKind, double lineDiscount,
                                double quantity = 1) const;
};

// The message shown when a typed price cannot be converted.
QString conversionRateMessage();

// The quantity raised to the next multiple of the packing quantity (worked in
// hundredths); a minimum quantity of 0 or 1 changes nothing.
double packedQuantity(double quantity, int minimumQuantity);
// Display unit price times quantity, rounded to the currency's decimals.
double lineAmount(double displayUnitPrice, double quantity, int decimals);
// The discount of a line of `amount`, rounded to `decimals`: a percentage or
// an amount, never more than the line itself.
double lineDiscountAmount(int kind, double value, double amount, int decimals);

// --- Price settings of the calculation window --------------------------------

// The caption of a price typed in the report currency: "Fiyat (€)",
// "Fiyat ($)" or "Fiyat (" + local symbol + ")". The calculation keeps the
// caption of its user-defined item's price (`ceFiyat1`) in its captions.
QString priceCaption(const PriceSettings &settings);
QString priceCaption(const pool::CalculationState &state);
// The catalogue field new items take their price from: "FIYATENG" while export
// prices are used, else "FIYAT".
QString cataloguePriceField(const pool::CalculationState &state);
// The highest discount `ceind` accepts: 100 for "%", none (0) for "€".
double totalDiscountLimit(const pool::CalculationState &state);

// Reactions to a change of a price list (`cbPARA`, `cbind`, `cbindtur`,
// `cbKDV`, `cbMekanikTek`, `cbElkTek`) after the new choice is stored;
// `previous` is the choice before. Returns false for any other list.
bool priceListChanged(pool::CalculationState &state, const QString &name, int previous);
// Reactions to leaving a price box (`ceUDoran`, `ceTLKUR`, `ceind`) whose value
// changed. Returns false for any other box.
bool priceBoxEdited(pool::CalculationState &state, const QString &name, double previous);

// Looks a product up in the catalogue by code: its normal or export price, none
// when the code is no longer there.
using CataloguePriceLookup =
    std::function<std::optional<double>(const QString &code, bool exportPrice)>;
// The lookup through the catalogue store (`URUNLER`).
CataloguePriceLookup catalogueStorePriceLookup();

// `cbIhracat` was ticked or unticked (the new state is in the list): asks
// whether every chosen item is re-priced and, on yes, takes the normal or
// export price from the catalogue for every item with a code and a price above
// zero; on no tells the user that earlier prices stay. Mechanical and
// electrical lines are never re-priced. Returns the number of re-priced items.
int exportPricesChanged(pool::CalculationState &state,
                        const CataloguePriceLookup &lookup = catalogueStorePriceLookup());

} // namespace offers
