/*
 * Compares and merges offer lines, and turns memory-table rows into the values the line dialog
 * edits. Equipment slots and pipe runs are first reduced to LinePriceFields. Two records with the
 * same identity are then merged only when those fields match; otherwise a message names both
 * records and both are kept. followLineTables ties the mechanical and electrical tables' change
 * signals to the calculation, so any edit there marks it changed and rebuilds its report.
 */
#include "offers/lineitems.h"
#include "foundation/text.h"

#include "foundation/store/memorytable.h"
#include "poolcalc/prices.h"
#include "platform/dialogs.h"

#include <QObject>

using namespace Qt::StringLiterals;

namespace offers
{

LinePriceFields LinePriceFields::of(const EquipmentSlot &slot)
{
    LinePriceFields f;
    f.unitPrice = slot.unitPrice;
    f.vatRate = slot.vatRate;
    f.discount = slot.discount;
    f.discountKind = slot.discountKind;
    f.volume = slot.volume;
    f.weight = slot.weight;
    return f;
}

// A pipe run's price per metre takes the place of the unit price, so the same comparison serves
// pipe runs and slots.
LinePriceFields LinePriceFields::of(double unitPrice, const pool::LinePricing &pricing)
{
    LinePriceFields f;
    f.unitPrice = unitPrice;
    f.vatRate = pricing.vatRate;
    f.discount = pricing.discount;
    f.discountKind = pricing.discountKind;
    f.volume = pricing.volume;
    f.weight = pricing.weight;
    return f;
}

bool LinePriceFields::matches(const LinePriceFields &o) const
{
    // discountKind is compared exactly; every other field goes through isEqual's tolerance.
    return isEqual(unitPrice, o.unitPrice) && isEqual(vatRate, o.vatRate) &&
           isEqual(discount, o.discount) && discountKind == o.discountKind &&
           isEqual(volume, o.volume) && isEqual(weight, o.weight);
}

QString lineMismatchMessage(const EquipmentSlot &first, const EquipmentSlot &later)
{
    return u"[%1] \"%2\" ile\r\n[%3] \"%4\" ürünlerinin\r\n\r\nfiyat, kdv, indirim, indirim "
           u"türü, hacim veya ağırlık bilgilerinden bir ya da daha fazla uyuşmuyor.\r\n"
           u"Lütfen kontrol ediniz."_s
        .arg(first.productCode, first.description, later.productCode, later.description);
}

QString pipeMismatchMessage(const QString &firstRun, const QString &laterRun)
{
    return u"\"%1\" ile\r\n\"%2\" borularının\r\n\r\nfiyat, kdv, indirim, indirim türü, hacim "
           u"veya ağırlık bilgilerinden bir ya da daha fazla uyuşmuyor.\r\nLütfen kontrol "
           u"ediniz."_s
        .arg(firstRun, laterRun);
}

SameLine mergeSameLine(EquipmentSlot &first, const EquipmentSlot &later)
{
    // Code and description are joined before the comparison. Code "A1" with description "B"
    // therefore equals code "A" with description "1B".
    if (first.productCode + first.description != later.productCode + later.description)
        return SameLine::Different;
    if (!LinePriceFields::of(first).matches(LinePriceFields::of(later))) {
        // The message is shown for each mismatching pair, and `first` is left unchanged.
        dialogs().showInfo(lineMismatchMessage(first, later));
        return SameLine::Mismatch;
    }
    // Only the quantity is summed; every other field of `first` keeps its own value.
    first.quantity += later.quantity;
    return SameLine::Merged;
}

SameLine mergePipeRuns(PipeRunLine &first, const PipeRunLine &later)
{
    // Pipe runs are identified by diameter alone, so runs with different names but the same
    // diameter are candidates for merging.
    if (!isEqual(first.diameter, later.diameter))
        return SameLine::Different;
    if (!LinePriceFields::of(first.pricePerMetre, first.pricing)
             .matches(LinePriceFields::of(later.pricePerMetre, later.pricing))) {
        dialogs().showInfo(pipeMismatchMessage(first.name, later.name));
        return SameLine::Mismatch;
    }
    // Lengths are added; the `lines` count of `first` is not touched.
    first.length += later.length;
    return SameLine::Merged;
}

QString mechanicalTitle()
{
    return u"Mekanik Donanım ve İşçilik"_s;
}

QString electricalTitle()
{
    return u"Elektrik Tesisatı ve İşçilik"_s;
}

LineItem lineItemOf(const QVariantMap &row)
{
    LineItem l;
    // A missing key gives an invalid QVariant, which converts to 0 or to an empty string.
    l.description = row.value(u"TANIM"_s).toString();
    l.quantity = row.value(u"MIKTAR"_s).toDouble();
    l.unit = row.value(u"BIRIM"_s).toString();
    l.unitPrice = row.value(u"FIYAT"_s).toDouble();
    l.vatRate = row.value(u"KDV"_s).toDouble();
    l.discount = row.value(u"INDIRIM"_s).toDouble();
    l.discountKind = row.value(u"INDTUR"_s).toInt();
    l.weight = row.value(u"AGIRLIK"_s).toDouble();
    l.volume = row.value(u"HACIM"_s).toDouble();
    return l;
}

LineEditValues lineEditValuesOf(const LineItem &line, double displayPrice)
{
    LineEditValues v;
    // The line's own unitPrice (euros) is not used; the dialog shows the price the caller
    // converted.
    v.price = displayPrice;
    v.quantity = line.quantity;
    v.unit = line.unit;
    v.vatRate = line.vatRate;
    v.discount = line.discount;
    v.discountKind = line.discountKind;
    v.weight = line.weight;
    v.volume = line.volume;
    return v;
}

LineItem lineItemAt(const MemoryTable &table, int row)
{
    return lineItemOf(table.rowAt(row));
}

// The lambda holds `state` by reference, so the calculation must outlive `context`.
void followLineTables(pool::CalculationState &state, QObject *context)
{
    const auto changed = [&state]() {
        // The calculation is marked changed before the report is rebuilt, so the rebuild already
        // sees the changed flag.
        state.markChanged(true);
        state.rebuildReport();
    };
    // These are the program-wide tables from memoryTables(), not the tables an OfferLineTables may
    // name.
    QObject::connect(&memoryTables().TBMEKANIK, &MemoryTable::changed, context, changed);
    QObject::connect(&memoryTables().TBELK, &MemoryTable::changed, context, changed);
}

} // namespace offers
