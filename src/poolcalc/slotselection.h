#pragma once

namespace pool
{

class CalculationState;

// Whether the program has a selection of its own for a fixed slot: the pump,
// the filter, the filter valves and the filter media.
bool hasProgramSelection(int slot);

// Runs the program's selection for a fixed slot. Returns false, changing
// nothing, for a slot without one.
bool runProgramSelection(CalculationState &state, int slot);

} // namespace pool
