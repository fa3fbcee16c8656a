#pragma once

#include <QString>

// The heater section ("ISITICI"): the heater choice for the required heating
// capacity and the heater kind, written into the heater slot with its caption.
namespace pool
{

class CalculationState;
struct ChosenProduct;

// "ISITICI" followed by the index of the heater kind list (`cbIsitici`).
QString heaterSelectionKey(int heaterKind);

// "ISITICI SEÇ": lists the heaters of the kind for the capacity of
// `ceIsiticiKapasite` and writes the chosen one into the heater slot. Does
// nothing while the button is disabled (capacity 0). Returns whether the
// heater changed.
bool chooseHeater(CalculationState &state);

// Writes a heater the selector returned: code, group code, capacity per
// heater and number of heaters; a new product blanks the heater valve rows,
// writes the "n Adet … (x kcal/h)" caption and brings the heater valves up to
// date. Returns whether the heater changed.
bool applyChosenHeater(CalculationState &state, const ChosenProduct &chosen);

} // namespace pool
