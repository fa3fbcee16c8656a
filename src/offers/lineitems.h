#pragma once

#include "offers/lineedit.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/equipmentslot.h"

#include <QString>
#include <QVariantMap>

class MemoryTable;

namespace offers
{

// The pricing fields two lines must share to be merged into one.
struct LinePriceFields {
    double unitPrice = 0;
    double vatRate = 0;
    double discount = 0;
    int discountKind = 0;
    double volume = 0;
    double weight = 0;

    static LinePriceFields of(const EquipmentSlot &slot);
    static LinePriceFields of(double unitPrice, const pool::LinePricing &pricing);
    // Every field equal (numbers within 0.000001).
    bool matches(const LinePriceFields &other) const;
};

enum class SameLine {
    Different, // not the same line: both stay
    Merged,    // the same line: the later quantity was added to the first
    Mismatch,  // same code and description but other prices: told, both stay
};

// Two records are the same line when product code and description, joined,
// are equal. A matching later record is merged into `first` (quantities
// added); one whose prices differ is told to the user.
SameLine mergeSameLine(EquipmentSlot &first, const EquipmentSlot &later);

// One pipe run of a calculation as the proforma takes it.
struct PipeRunLine {
    QString name; // the run's caption
    double diameter = 0;
    double length = 0;
    double pricePerMetre = 0; // euros
    int lines = 0;
    pool::LinePricing pricing;
};
// Pipe runs of equal diameter are merged (lengths added) when their prices
// match; otherwise the user is told with the names of both runs.
SameLine mergePipeRuns(PipeRunLine &first, const PipeRunLine &later);

// The texts of the two mismatch messages.
QString lineMismatchMessage(const EquipmentSlot &first, const EquipmentSlot &later);
QString pipeMismatchMessage(const QString &firstRun, const QString &laterRun);

// Titles of the mechanical and electrical line tables.
QString mechanicalTitle(); // "Mekanik Donanım ve İşçilik"
QString electricalTitle(); // "Elektrik Tesisatı ve İşçilik"

// A line of a memory table (TBMEKANIK, TBELK, TBPRO) as numbers.
struct LineItem {
    QString description;  // TANIM
    double quantity = 0;  // MIKTAR
    QString unit;         // BIRIM
    double unitPrice = 0; // FIYAT, euros
    double vatRate = 0;   // KDV
    double discount = 0;  // INDIRIM
    int discountKind = 0; // INDTUR
    double weight = 0;    // AGIRLIK
    double volume = 0;    // HACIM
};
LineItem lineItemAt(const MemoryTable &table, int row);
// The same from a row's fields by name (missing fields give 0 and "").
LineItem lineItemOf(const QVariantMap &row);
// The line dialog's values of a line, its price shown as `displayPrice`.
LineEditValues lineEditValuesOf(const LineItem &line, double displayPrice);

// Keeps a calculation in step with its mechanical and electrical line tables:
// a post or a delete there marks the calculation changed and rebuilds its
// report. The connections live as long as `context`. Emptying the tables is
// reported too: a window that empties them on opening does so before it
// follows them, and a file load blocks their signals while it refills them.
void followLineTables(pool::CalculationState &state, QObject *context);

} // namespace offers
