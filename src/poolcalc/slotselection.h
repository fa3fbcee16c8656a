#pragma once

namespace pool
{

class CalculationState;

// Whether the program has a selection of its own for a fixed slot: every
// slot a product button of the wizard serves (pump, filter, media, fittings,
// heater, lamps, disinfection, dosing and flocculation pumps, valves, ladders
// and accessories).
bool hasProgramSelection(int slot);

// Runs the program's selection for a fixed slot. A slot whose button is
// disabled changes nothing. Returns false, changing nothing, for a slot
// without a selection.
bool runProgramSelection(CalculationState &state, int slot);

} // namespace pool
