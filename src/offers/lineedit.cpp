/*
 * Checks and derives the values of the line edit dialog, using only the values passed in. It
 * builds the message that names negative fields and the message for an amount discount above the
 * line amount. It also clamps a percentage discount and works out the unit price after the
 * discount.
 */
#include "offers/lineedit.h"

#include "poolcalc/prices.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace offers
{

QString negativeFieldsMessage(const LineEditValues &v)
{
    // The order of this array is the order of the names in the message.
    const std::pair<double, const char *> fields[] = {
        {v.price, "Fiyat"},     {v.quantity, "Miktar"}, {v.vatRate, "KDV"},
        {v.weight, "Ağırlık"}, {v.volume, "Hacim"},    {v.discount, "İndirim Oranı"}};
    QStringList names;
    for (const auto &[value, name] : fields) {
        if (value < 0)
            names << QString::fromUtf8(name);
    }
    // For example, a price of -1 and a volume of -2 give "Fiyat, Hacim", two line breaks, then the
    // closing text.
    return names.isEmpty() ? QString()
                           : names.join(u", "_s) + u"\r\n\r\n"_s + u"sıfırdan küçük olamaz."_s;
}

QString discountAboveLineMessage(const LineEditValues &v, int decimals, int minimumQuantity)
{
    if (v.discountKind != 1 || !(v.discount > 0))
        return {};
    const double amount =
        lineAmount(v.price, packedQuantity(v.quantity, minimumQuantity), decimals);
    // A discount equal to the line amount, within isEqual's tolerance, is accepted.
    if (!(v.discount > amount) || isEqual(v.discount, amount))
        return {};
    return u"İndirim tutarı satır tutarından büyük olamaz."_s;
}

double discountForKind(double discount, int discountKind)
{
    return discountKind == 0 && discount > 100 ? 0 : discount;
}

double discountedUnitPrice(const LineEditValues &v)
{
    if (!(v.discount > 0))
        return v.price;
    if (v.discountKind == 0)
        return v.price - roundDecimals(v.discount * v.price * 0.01, 2);
    if (isZero(v.quantity))
        return 0;
    // For example, an amount of 10 over a quantity of 3 takes 3.33 off each unit.
    return v.price - roundDecimals(v.discount / v.quantity, 2);
}

} // namespace offers
