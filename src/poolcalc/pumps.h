#pragma once

#include <QString>

// The circulation pump section ("SİRKÜLASYON POMPASI"): the selection key by
// flow, the pump choice with its cascade, the pump-dependent sections and
// valve rules, and the spare pumps.
namespace pool
{

class CalculationState;
struct ChosenProduct;

// Pumps of this total flow (m³/h) and above are looked for under the key of
// large pumps.
constexpr double kLargePumpFlow = 70;

// "POMPABUYUK" for a total flow of 70 m³/h or more, else "POMPA".
QString pumpSelectionKey(double totalFlow);

// "POMPA SEÇ": checks the circulation time and the total flow, lists the
// pumps that deliver the total flow against the head `cePB` and writes the
// chosen one into slot 0. Returns whether the pump changed.
bool choosePump(CalculationState &state);

// Writes a pump the selector returned into slot 0: code, group code, flow per
// pump at the duty point and number of pumps. When the product differs from
// the one before, the pump valves are reset, the caption is written and the
// pump-dependent state and the pumped flow follow. Returns whether the pump
// changed.
bool applyChosenPump(CalculationState &state, const ChosenProduct &chosen);

// Brings the pump-dependent sections and valve buttons up to date; without a
// pump, slot 0 is cleared with everything that hangs on it.
void updatePumpDependents(CalculationState &state);

// The spare pump rule: the count box is shown with "Var" only; unless a file
// is loading, "Var" with no count gives one spare pump and "Yok" none, and the
// pump valves follow the total number of pumps.
void updateSparePumps(CalculationState &state);

} // namespace pool
