#pragma once

#include <QString>

// The products of the page "Diğerleri" without a sizing of their own: other
// valves, ladders, the electric control panel, the submersible pump, the
// cleaning equipment, chemical containers, mixers and test kits.
namespace pool
{

class CalculationState;

// Whether `slot` is one of these products.
bool isAccessorySlot(int slot);
// The selection key and title of such a slot ("VANA", "Vanayı seçiniz"; ...).
QString accessoryKey(int slot);
QString accessoryTitle(int slot);

// Chooses the product of the slot; a new product whose box shows 0 gets the
// quantity 1, and an other valve or ladder shows the next tab. Returns
// whether the slot changed.
bool chooseAccessory(CalculationState &state, int slot);

} // namespace pool
