#pragma once

#include <QString>

namespace offers
{

// The values of the line edit dialog: one line of an offer or a proforma,
// its price in the report currency.
struct LineEditValues {
    double vatRate = 0;
    double price = 0; // report currency
    double quantity = 0;
    QString unit;
    double discount = 0;
    int discountKind = 0; // 0 percent, 1 amount
    double weight = 0;
    double volume = 0;
    bool operator==(const LineEditValues &) const = default;
};

// The fields below zero, named in the dialog's order ("Fiyat", "Miktar",
// "KDV", "Ağırlık", "Hacim", "İndirim Oranı") and joined by ", ", followed by
// "\r\n\r\nsıfırdan küçük olamaz."; empty when none is negative.
QString negativeFieldsMessage(const LineEditValues &values);

// "İndirim tutarı satır tutarından büyük olamaz." when the discount is an
// amount above the line's amount (the price in the report currency times the
// quantity raised to its packing, rounded to `decimals`); empty otherwise.
QString discountAboveLineMessage(const LineEditValues &values, int decimals,
                                 int minimumQuantity = 0);

// The discount after its kind was chosen: a percentage is at most 100, a
// larger one starts again from 0; an amount has no limit.
double discountForKind(double discount, int discountKind);

// "İndirimli Fiyat": the price less the discount of one unit (a percentage
// of the price, or the amount shared over the quantity, each rounded to
// cents). An amount over a quantity of (almost) zero gives 0.
double discountedUnitPrice(const LineEditValues &values);

} // namespace offers
