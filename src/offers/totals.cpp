/*
 * Works out the subtotal, discount, VAT, total and grand total of one alternative from priced
 * lines, and rounds each sum to the currency's decimals. The discount comes either from each
 * line's own discount or from one discount on the total that is spread back over the lines.
 * computeTotals shows nothing and changes only each counted entry's discounted amount.
 * TotalsBuilder gathers entries while a document is written, asks computeTotals for each
 * alternative, and shows the too-large-discount message at most once until clear() is called.
 */
#include "offers/totals.h"

#include "platform/dialogs.h"

#include <cmath>

namespace offers
{

QString discountTooLargeMessage()
{
    return QString::fromUtf8("İndirim tutarı Genel Toplamdan daha büyük veya eşit olamaz.");
}

Totals computeTotals(QList<TotalsEntry> &entries, int alternative, const PriceSettings &settings)
{
    const int d = settings.decimals();
    // An entry counts when it is shared (tag 0) or belongs to the asked alternative; for
    // alternative 2, entries tagged 0 and 2 count and those tagged 1 or 3 do not.
    const auto counts = [alternative](const TotalsEntry &e) {
        return e.alternative == 0 || e.alternative == alternative;
    };

    Totals t;
    for (const TotalsEntry &e : entries) {
        if (counts(e))
            t.subtotal += e.amount;
    }
    // Line amounts carry the currency's decimals: so does their sum.
    t.subtotal = roundDecimals(t.subtotal, d);

    if (settings.discountsOnLines()) {
        for (TotalsEntry &e : entries) {
            if (!counts(e))
                continue;
            // A line's discount never takes more than the line.
            const double lineDiscount = lineDiscountAmount(e.discountKind, e.discount, e.amount, d);
            // The total discount is the sum of the line discounts, not the subtotal minus the
            // discounted lines, so it is rounded on its own below.
            t.discount += lineDiscount;
            e.discounted = e.amount - lineDiscount;
        }
        t.discount = roundDecimals(t.discount, d);
    } else {
        for (TotalsEntry &e : entries) {
            if (counts(e))
                e.discounted = e.amount;
        }
        const double rate = settings.totalDiscount;
        // A zero or negative subtotal, or a zero rate, leaves the discount at 0 and every counted
        // line at its full amount.
        if (t.subtotal > 0 && !isZero(rate)) {
            t.discount = discountOf(settings.totalDiscountKind, rate, t.subtotal, d);
            // The subtotal itself counts as too large: subtotal 100 with an amount discount of 100
            // is refused, the discount becomes 0 and the lines below keep their full amounts.
            if (t.discount > t.subtotal || isEqual(t.discount, t.subtotal)) {
                t.discountRefused = true;
                t.discount = 0;
            }
            if (!isZero(t.discount)) {
                // Each line is scaled by one factor: a 10 percent discount gives 0.9, and an
                // amount of 25 on a subtotal of 200 gives 1 - 25/200 = 0.875.
                const double f =
                    settings.totalDiscountKind == 0 ? 1 - rate * 0.01 : 1 - rate / t.subtotal;
                double spread = 0;
                TotalsEntry *firstCounted = nullptr;
                for (TotalsEntry &e : entries) {
                    if (!counts(e))
                        continue;
                    if (!firstCounted)
                        firstCounted = &e;
                    e.discounted = roundDecimals(f * e.amount, d);
                    spread += e.amount - e.discounted;
                }
                // Rounding each line can leave the spread discount apart from the total discount;
                // a gap of more than 0.01 is taken off (or given back to) the first counted line,
                // so the lines add up to the discounted total.
                if (firstCounted && std::abs(t.discount - spread) > 0.01)
                    firstCounted->discounted =
                        roundDecimals(firstCounted->discounted - (t.discount - spread), d);
            }
        }
    }

    if (!settings.noVat) {
        // VAT is rounded line by line and then again as a sum: a discounted line of 99.99 at 18
        // percent with 2 decimals adds 18.00.
        for (const TotalsEntry &e : entries) {
            if (counts(e))
                t.vat += roundDecimals(e.discounted * 0.01 * e.vatRate, d);
        }
        t.vat = roundDecimals(t.vat, d);
    }
    // Uses the discount computed above, so in line-discount mode the total follows the rounded sum
    // of line discounts.
    t.total = roundDecimals(t.subtotal - t.discount, d);
    t.grandTotal = roundDecimals(t.total + t.vat, d);
    return t;
}

void TotalsBuilder::add(int alternative, double amount, double vatRate, double discount,
                        int discountKind)
{
    TotalsEntry e;
    e.alternative = alternative;
    e.amount = amount;
    e.vatRate = vatRate;
    e.discount = discount;
    e.discountKind = discountKind;
    // Starts at the full amount, so an entry that no computation reaches still reads its amount.
    e.discounted = amount;
    m_entries.append(e);
}

Totals TotalsBuilder::compute(int alternative)
{
    const Totals t = computeTotals(m_entries, alternative, m_settings);
    // m_told keeps a second refused discount in the same build, for another alternative, from
    // showing the message again.
    if (t.discountRefused && !m_told) {
        m_told = true;
        dialogs().showInfo(discountTooLargeMessage());
    }
    return t;
}

void TotalsBuilder::clear()
{
    m_entries.clear();
    // A new build may tell the user again.
    m_told = false;
}

} // namespace offers
