/*
 * Decides which prices a percentage change touches and applies it to an open calculation.
 * PriceChange holds the dialog's settings; it checks whether they may be confirmed, selects prices
 * by range, and computes each new price. changeCalculationPrices walks the equipment slots, the
 * pipe price boxes and the given line tables, writes back only prices that actually change, and
 * counts them. All writes happen inside an update guard on the state, and the calculation is
 * marked changed and its report rebuilt only when the count is above zero.
 */
#include "poolcalc/pricechange.h"

#include "foundation/store/memorytable.h"
#include "poolcalc/calculationnames.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/prices.h"

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

// Limits are compared with the isEqual tolerance, so a price within 0.000001 below a limit still
// counts as reaching it.
bool atLeast(double value, double limit)
{
    return value > limit || isEqual(value, limit);
}

const QString kPriceField = u"FIYAT"_s;

} // namespace

bool PriceChange::canConfirm() const
{
    if (!(percent > 0))
        return false;
    switch (choice) {
    case From:
        return from > 0;
    case UpTo:
        return upTo > 0;
    case Between:
        return rangeLow > 0 && rangeHigh > 0 && rangeLow < rangeHigh;
    default:
        // Any choice value outside the four known ones cannot be confirmed.
        return choice == All;
    }
}

bool PriceChange::qualifies(double euroPrice) const
{
    switch (choice) {
    case From:
        return atLeast(euroPrice, from);
    case UpTo:
        // The arguments are swapped so that the price must not exceed upTo.
        return atLeast(upTo, euroPrice);
    case Between:
        return atLeast(euroPrice, rangeLow) && atLeast(rangeHigh, euroPrice);
    default:
        // All, and any unknown choice, takes every price.
        return true;
    }
}

double PriceChange::changed(double euroPrice) const
{
    // For example, 50 at 10% gives 45 when lowered and 55 when raised; lowering 50 by 150% gives
    // -25, which the clamp below turns into 0.
    const double value = lower ? euroPrice - euroPrice * percent * 0.01
                               : euroPrice * (1 + percent * 0.01);
    return qMax(0.0, roundDecimals(value, 2));
}

int changeCalculationPrices(pool::CalculationState &state, const QList<MemoryTable *> &lineTables,
                            const PriceChange &change)
{
    using pool::BoxName;
    int count = 0;
    {
        // One rebuild at the end, also when a line table refuses a post part-way.
        pool::CalculationState::UpdateGuard guard(state);
        // A price that is out of range, or that the change leaves equal within tolerance, is left
        // alone and not counted.
        const auto apply = [&](double &price) {
            if (!change.qualifies(price))
                return;
            const double after = change.changed(price);
            if (isEqual(after, price))
                return;
            price = after;
            ++count;
        };
        for (int i = 0; i < state.equipment().size(); ++i) {
            // Works on a copy of the slot and writes it back through setSlot only when its price
            // changed.
            EquipmentSlot slot = state.equipment().at(i);
            // Only chosen slots and user items are repriced; empty slots are skipped.
            if (!slot.isChosen() && slot.kind != EquipmentSlot::kUserItem)
                continue;
            const int before = count;
            apply(slot.unitPrice);
            if (count != before)
                state.setSlot(i, slot);
        }
        const QString pipePrices[] = {BoxName::ceTAFiyat,     BoxName::ceBoruFiyat1,
                                      BoxName::ceBoruFiyat2,  BoxName::ceBoruFiyat3,
                                      BoxName::ceBoruFiyat4,  BoxName::cecBoruFiyat2,
                                      BoxName::cecBoruFiyat3, BoxName::cemBoruFiyat2,
                                      BoxName::cemBoruFiyat3};
        for (const QString &box : pipePrices) {
            double price = state.box(box);
            const int before = count;
            apply(price);
            if (count != before)
                state.setBox(box, price);
        }
        for (MemoryTable *table : lineTables) {
            // A null entry in lineTables is skipped by the loop condition.
            for (int row = 0; table && row < table->recordCount(); ++row) {
                double price = table->valueAt(row, kPriceField).toDouble();
                const int before = count;
                apply(price);
                if (count == before)
                    continue;
                // If any step of the write fails, the edit is cancelled, this price is taken off
                // the count and the rest of this table is skipped; later tables are still
                // processed.
                if (!table->setRecNo(row) || !table->edit() || !table->setValue(kPriceField, price) ||
                    !table->post()) {
                    table->cancel();
                    --count;
                    break;
                }
            }
        }
        if (count > 0) {
            state.setChangedFlag(true);
            state.rebuildReport();
        }
    }
    return count;
}

} // namespace offers
