/*
 * Reads the local-currency texts from the data folder's selection file and turns a proforma's
 * pricing fields into the offers price settings the report and the dialogs share.
 */
#include "proforma/proformadocument.h"

#include "poolcalc/selectionparams.h"

using namespace Qt::StringLiterals;

namespace proforma
{

LocalCurrency LocalCurrency::fromSelectionFile(const QString &dataFolder)
{
    SelectionParameters p;
    // The folder is joined with no separator, so dataFolder must already end with one.
    p.load(dataFolder + u"secim.ini"_s);
    LocalCurrency c;
    c.symbol = p.currencyCode();
    c.name = p.currencyName();
    c.englishName = p.currencyNameEnglish();
    c.decimals = p.currencyDecimals();
    c.economyPrefix = p.reportText(u"RAPOR_EKONOMIK"_s).trimmed();
    return c;
}

offers::PriceSettings ProformaDocument::priceSettings(const LocalCurrency &local) const
{
    // Built fresh on each call, so the settings follow every edit of the document's fields.
    offers::PriceSettings s;
    s.currency = currency;
    s.dollarRate = dollarRate;
    s.localRate = localRate;
    s.localDecimals = local.decimals;
    s.localSymbol = local.symbol;
    s.localName = local.name;
    s.localNameEnglish = local.englishName;
    s.totalDiscount = discount;
    s.totalDiscountKind = discountKind;
    s.discountApplication = discountMode;
    s.noVat = noVat;
    s.exportPrices = exportPrices;
    return s;
}

} // namespace proforma
