/*
 * Computes and presents the prices of an offer. Free helpers compare and round amounts and work
 * out percentage or fixed discounts. PriceSettings reads the currency, rates and discount options
 * from a CalculationState and converts stored euro prices to the display currency and back.
 * priceListChanged and priceBoxEdited react to edits of the price controls by marking the
 * calculation changed and rebuilding its report. exportPricesChanged reprices the chosen equipment
 * from the catalogue through a lookup function.
 */
#include "poolcalc/prices.h"
#include "foundation/text.h"

#include "foundation/numfmt.h"
#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{
constexpr double kEpsilon = 0.000001;
} // namespace

bool isZero(double x)
{
    // Zero means strictly inside plus or minus 0.000001.
    return x > -kEpsilon && x < kEpsilon;
}

bool isEqual(double a, double b)
{
    return isZero(a - b);
}

double roundDecimals(double x, int n)
{
    return num::roundDecimals(x, n);
}

double discountOf(int kind, double value, double base, int n, bool round)
{
    double d = 0;
    // Kind 0 is a percentage of base and kind 1 a fixed amount; a value not above zero, or any
    // other kind, gives 0; for example, 10 at kind 0 on a base of 250 gives 25.
    if (value > 0 && kind == 0)
        d = value * 0.01 * base;
    else if (value > 0 && kind == 1)
        d = value;
    return round ? roundDecimals(d, n) : d;
}

double discountedValue(int kind, double value, double base, int n)
{
    // A discount that is not positive returns the base unrounded.
    if (value <= 0)
        return base;
    // The discount is subtracted unrounded and then the difference is rounded; a fixed discount
    // larger than the base gives a negative result, which discountedPriceNote clamps.
    return roundDecimals(base - discountOf(kind, value, base, n, false), n);
}

// --- Price settings ------------------------------------------------------------

PriceSettings PriceSettings::fromCalculation(const pool::CalculationState &state)
{
    // Every setting is read by control name from the calculation's boxes and lists, and the local
    // currency details come from the state's selection.
    PriceSettings s;
    s.currency = state.list(u"cbPARA"_s);
    s.dollarRate = state.box(u"ceUDoran"_s);
    s.localRate = state.box(u"ceTLKUR"_s);
    s.localDecimals = state.selection().currencyDecimals();
    s.localSymbol = state.selection().currencyCode();
    s.localName = state.selection().currencyName();
    s.localNameEnglish = state.selection().currencyNameEnglish();
    s.totalDiscount = state.box(u"ceind"_s);
    s.totalDiscountKind = state.list(u"cbind"_s);
    s.discountApplication = state.list(u"cbindtur"_s);
    // Each flag is true only for list index 1.
    s.noVat = state.list(u"cbKDV"_s) == 1;
    s.exportPrices = state.list(u"cbIhracat"_s) == 1;
    return s;
}

int PriceSettings::decimals() const
{
    // Local currency decimals are limited to 0..2; euro and dollar always use 2.
    return currency == LocalCurrency ? qBound(0, localDecimals, 2) : 2;
}

QString PriceSettings::symbol() const
{
    switch (currency) {
    case Dollar:
        return u"$"_s;
    case LocalCurrency:
        return localSymbol;
    default:
        // Euro, and any unknown currency index, shows €.
        return u"€"_s;
    }
}

double PriceSettings::rate() const
{
    switch (currency) {
    case Dollar:
        return dollarRate;
    case LocalCurrency:
        return localRate;
    default:
        return 1;
    }
}

double PriceSettings::displayPrice(double euroPrice) const
{
    // Euro prices are returned unrounded; other currencies are multiplied by their rate and
    // rounded, so a rate of 35.5 turns 10 euro into 355.
    if (currency == Euro)
        return euroPrice;
    return roundDecimals(rate() * euroPrice, decimals());
}

double PriceSettings::euroPrice(double typed, bool *ok) const
{
    const double r = rate();
    // A rate that is zero within tolerance cannot be divided by, so ok is set false and 0 is
    // returned.
    if (isZero(r)) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return typed / r;
}

double PriceSettings::storeTypedPrice(double typed) const
{
    bool ok = false;
    const double price = euroPrice(typed, &ok);
    // When no rate is set, the user is told why and 0 is returned as the stored price.
    if (!ok)
        dialogs().showInfo(conversionRateMessage());
    return price;
}

QString PriceSettings::formatAmount(double amount) const
{
    return num::formatN(amount, decimals());
}

QString PriceSettings::discountedPriceNote(double unitPrice, int lineDiscountKind,
                                           double lineDiscount, double quantity) const
{
    const int d = decimals();
    double value = 0;
    if (discountsOnLines()) {
        if (isZero(lineDiscount))
            return {};
        // A fixed line discount covers the whole line: a unit price of 100, quantity 4 and
        // discount 40 give an amount of 400, then 360, then 90 per unit; a zero quantity gives 0.
        if (lineDiscountKind == 1 && lineDiscount > 0) {
            // The whole line's discount shared over its units.
            const double amount = lineAmount(unitPrice, quantity, d);
            value = isZero(quantity)
                        ? 0
                        : roundDecimals((amount - lineDiscountAmount(lineDiscountKind, lineDiscount,
                                                                 amount, d)) /
                                            quantity,
                                        d);
        } else {
            // Percentage discounts, and a fixed one that is not positive, apply to the unit price
            // itself and never go below 0.
            value = qMax(0.0, discountedValue(lineDiscountKind, lineDiscount, unitPrice, d));
        }
    } else {
        // With total discounts, only a non-zero percentage total gives a note, because a fixed
        // total has no per-unit share here.
        if (isZero(totalDiscount) || totalDiscountKind != 0)
            return {};
        value = discountedValue(0, totalDiscount, unitPrice, d);
    }
    // The note is an HTML fragment that starts on a new line.
    return u"<br>("_s + num::formatN(value, d) + u")"_s;
}

QString conversionRateMessage()
{
    return u"Dönüşüm oranları girilmediği için fiyat değiştirilemedi."_s;
}

double packedQuantity(double quantity, int minimumQuantity)
{
    // A quantity beyond whole hundredths in 64 bits (or not a number) comes only
    // from a damaged file; it is shown as it stands rather than packed.
    if (minimumQuantity <= 1 || !(std::abs(quantity) < 9e16))
        return quantity;
    // Works in whole hundredths to round the quantity up to a multiple of the minimum: quantity 7
    // with minimum 5 gives c = 700, d = 500 and e = 1, and since 700 > 500 it returns 10; quantity
    // 10 gives e = 2 and stays 10.
    const double m = minimumQuantity;
    const qint64 c = qint64(roundDecimals(quantity * 100, 0));
    const qint64 d = qint64(roundDecimals(m * 100, 0));
    if (d <= 0)
        return quantity;
    const qint64 e = c / d;
    if (quantity * 100 > double(e) * double(d))
        return double(e + 1) * m;
    return quantity;
}

double lineAmount(double displayUnitPrice, double quantity, int decimals)
{
    return roundDecimals(displayUnitPrice * quantity, decimals);
}

double lineDiscountAmount(int kind, double value, double amount, int decimals)
{
    const double d = discountOf(kind, value, amount, decimals);
    // The discount is capped at the amount, so a fixed 500 on an amount of 400 gives 400; an
    // amount that is not positive gives 0.
    return amount > 0 ? qMin(d, amount) : 0;
}

// --- Price settings of the calculation window -------------------------------------

QString priceCaption(const PriceSettings &settings)
{
    return u"Fiyat ("_s + settings.symbol() + u")"_s;
}

QString priceCaption(const pool::CalculationState &state)
{
    return priceCaption(PriceSettings::fromCalculation(state));
}

QString cataloguePriceField(const pool::CalculationState &state)
{
    // Export list index 1 selects the catalogue's export price field.
    return state.list(u"cbIhracat"_s) == 1 ? u"FIYATENG"_s : u"FIYAT"_s;
}

double totalDiscountLimit(const pool::CalculationState &state)
{
    // Percentage totals are capped at 100; a fixed total has no cap, which the 0 signals to
    // priceBoxEdited.
    return state.list(u"cbind"_s) == 0 ? 100 : 0;
}

bool priceListChanged(pool::CalculationState &state, const QString &name, int previous)
{
    // Returns true when the name belongs to a price list and has been handled, and false for any
    // other name so the caller can handle it.
    const int now = state.list(name);
    if (name == u"cbPARA"_s) {
        // Marked changed only on a real change, but the caption and the report are refreshed
        // either way.
        if (now != previous)
            state.markChanged(true);
        state.setCaption(u"ceFiyat1"_s, priceCaption(state));
        QString rateBox;
        // If the chosen currency has no positive rate, focus moves to that rate box when a focus
        // hook is set, instead of rebuilding the report without a rate.
        if (now == Dollar && state.box(u"ceUDoran"_s) <= 0)
            rateBox = u"ceUDoran"_s;
        else if (now == LocalCurrency && state.box(u"ceTLKUR"_s) <= 0)
            rateBox = u"ceTLKUR"_s;
        if (!rateBox.isEmpty()) {
            if (state.hooks().focusControl)
                state.hooks().focusControl(rateBox);
        } else {
            state.rebuildReport();
        }
        return true;
    }
    if (name == u"cbind"_s) {
        // Switching to a percentage clears a total discount above 100 rather than capping it.
        if (now == 0 && state.box(u"ceind"_s) > 100)
            state.setBox(u"ceind"_s, 0);
        state.markChanged(true);
        state.rebuildReport();
        return true;
    }
    if (name == u"cbindtur"_s) {
        // The total discount controls are visible only for discount application 0; the choice is
        // also stored in the pool parameters, so it travels with the block.
        state.setControlVisible(u"ceind"_s, now == 0);
        state.setControlVisible(u"cbind"_s, now == 0);
        pool::PoolParameters params = state.params();
        params.discountApplication = quint8(now);
        state.setPoolParameters(params);
        state.markChanged(true);
        state.rebuildReport();
        return true;
    }
    if (name == u"cbKDV"_s) {
        state.markChanged(true);
        state.rebuildReport();
        return true;
    }
    if (name == u"cbMekanikTek"_s || name == u"cbElkTek"_s) {
        const auto &rows = name == u"cbMekanikTek"_s ? state.hooks().mechanicalRowCount
                                                     : state.hooks().electricalRowCount;
        // The report is rebuilt only when a row-count hook is set and reports rows; the
        // calculation is marked changed regardless.
        if (rows && rows() > 0)
            state.rebuildReport();
        state.markChanged(true);
        return true;
    }
    if (name == u"cbIhracat"_s) {
        exportPricesChanged(state);
        return true;
    }
    return false;
}

bool priceBoxEdited(pool::CalculationState &state, const QString &name, double previous)
{
    const double now = state.box(name);
    if (name == u"ceUDoran"_s || name == u"ceTLKUR"_s) {
        // An unchanged rate counts as handled, and nothing is marked.
        if (isEqual(now, previous))
            return true;
        state.markChanged(true);
        const int serves = name == u"ceUDoran"_s ? Dollar : LocalCurrency;
        // The report is rebuilt only when the edited rate belongs to the currency in use.
        if (state.list(u"cbPARA"_s) == serves)
            state.rebuildReport();
        return true;
    }
    if (name == u"ceind"_s) {
        const double limit = totalDiscountLimit(state);
        // Values above a positive limit are pulled back to it.
        if (limit > 0 && now > limit)
            state.setBox(name, limit);
        state.markChanged(true);
        state.rebuildReport();
        return true;
    }
    return false;
}

CataloguePriceLookup catalogueStorePriceLookup()
{
    // An unknown code gives no price; otherwise the product's normal or export price is returned.
    return [](const QString &code, bool exportPrice) -> std::optional<double> {
        const std::optional<pool::CatalogueProduct> product = pool::findProduct(code);
        if (!product)
            return std::nullopt;
        return product->priceFor(exportPrice);
    };
}

int exportPricesChanged(pool::CalculationState &state, const CataloguePriceLookup &lookup)
{
    const bool exportPrices = state.list(u"cbIhracat"_s) == 1;
    // Declining keeps the current prices and only explains which price kind later selections will
    // use; nothing is marked and 0 is returned.
    if (!dialogs().askYesNo(u"Tüm fiyatların düzenlenmesini ister misiniz?"_s)) {
        dialogs().showInfo(
            u"Bundan önce seçilmiş eleman ve hizmetlerin fiyatlarını siz düzenlemelisiniz.\r\n"
            u"Bundan sonra seçeceğiniz tüm elemanlar için "_s +
            (exportPrices ? u"İHRACAT FİYATLARI"_s : u"NORMAL FİYATLAR"_s) +
            u" kullanılacaktır."_s);
        return 0;
    }
    int repriced = 0;
    for (int i = 0; i < state.equipment().size(); ++i) {
        EquipmentSlot slot = state.equipment().at(i);
        // Only slots with a product code and a positive price are repriced; with no lookup, or an
        // unknown product, a slot keeps its price.
        if (slot.productCode.isEmpty() || !(slot.unitPrice > 0))
            continue;
        const std::optional<double> price =
            lookup ? lookup(slot.productCode, exportPrices) : std::nullopt;
        if (!price)
            continue;
        // The catalogue price is written and counted even when it equals the old one.
        slot.unitPrice = *price;
        state.setSlot(i, slot);
        ++repriced;
    }
    // The calculation is marked changed and its report rebuilt even when no slot was repriced.
    state.markChanged(true);
    state.rebuildReport();
    return repriced;
}

} // namespace offers
