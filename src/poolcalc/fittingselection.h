#pragma once

#include <QString>

// The pool-side fittings: feed and vacuum nozzles, concrete inserts, the
// overflow grid or the skimmers with corner pieces and channel profile, the
// level regulator, the bottom drains, and the lamps with their transformers.
namespace pool
{

class CalculationState;

// "Liner Havuzlar" or "Beton Havuzlar" by the pool's construction.
QString poolKindText(int poolConstruction);

// Whether `slot` is one of the fittings chosen here.
bool isFittingSlot(int slot);

// The selection of a fitting slot (the lamp or transformer of the slot's own
// tab): key, title, role filter and quantity box of its row, then what the
// slot's own rule asks after a new product (corner check after a grid, the
// drain count from its suction lines, the lamp and transformer counts, the
// next lamp tab). Returns whether the slot changed.
bool chooseFitting(CalculationState &state, int slot);

// The number of lamps of tab `tab` (0..4) for the lighting the pools need
// after the other tabs' lamps; written to the tab's box and slot as if the
// user had typed it (the transformer follows).
void countLamps(CalculationState &state, int tab);

} // namespace pool
