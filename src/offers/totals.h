#pragma once

#include "poolcalc/prices.h"

#include <QList>

namespace offers
{

// One priced line of a document as the totals see it.
struct TotalsEntry {
    int alternative = 0;   // 0: every alternative; 1..5: that alternative only
    double amount = 0;     // line amount in the report currency
    double vatRate = 0;    // percent
    double discount = 0;   // the line's own discount: percent or amount
    int discountKind = 0;  // 0 percent, 1 amount
    double discounted = 0; // working field: the amount after the discount
    double weight = 0;     // kept for the weight and volume totals of the proforma
    double volume = 0;
};

// The totals of one alternative.
struct Totals {
    double subtotal = 0;   // S
    double discount = 0;   // X
    double total = 0;      // T = S - X
    double vat = 0;        // V
    double grandTotal = 0; // G = T + V
    // The discount on the total was at or above the subtotal and counted as 0.
    bool discountRefused = false;
};

// The message for a discount on the total at or above the subtotal.
QString discountTooLargeMessage();

// The totals of alternative `alternative` (entries tagged 0 or `alternative`
// count). Writes the discounted amount of every counted entry. Shows nothing.
Totals computeTotals(QList<TotalsEntry> &entries, int alternative, const PriceSettings &settings);

// The totals of one document build: entries are added as lines are written,
// then the totals of each alternative are asked for. A discount on the total
// that is too large is told to the user once per build.
class TotalsBuilder
{
public:
    explicit TotalsBuilder(const PriceSettings &settings) : m_settings(settings) {}

    void add(const TotalsEntry &entry) { m_entries.append(entry); }
    void add(int alternative, double amount, double vatRate, double discount, int discountKind);
    Totals compute(int alternative);

    QList<TotalsEntry> &entries() { return m_entries; }
    const PriceSettings &settings() const { return m_settings; }
    void clear();

private:
    PriceSettings m_settings;
    QList<TotalsEntry> m_entries;
    bool m_told = false;
};

} // namespace offers
