#pragma once

#include <QString>

// The disinfection section ("DEZENFEKSİYON SİSTEMLERİ"): up to five
// alternative systems, each with the dosing pumps it needs, and the
// flocculation pump ("FLOKULASYON POMPASI").
namespace pool
{

class CalculationState;

// Minimum capacities (l/h): the dosing pumps' from the total volume, the
// flocculation pump's from the filter flow.
double minimumDosingCapacity(const CalculationState &state);
double minimumFlocculationCapacity(const CalculationState &state);

// The pump pattern of a disinfection system ("abc": pH, chlorine (redox),
// free chlorine; '1' = needed) of the option's slot; "000" when the slot holds
// no system found in the catalogue or one without dosing pumps.
QString dosingPattern(const CalculationState &state, int option);

// "DEZENFEKSİYON SİSTEMİNİ SEÇ" on option tab `option` (0..4), for the kind
// chosen in `cbDS`. A new system takes its quantity, empties the option's
// dosing pumps and shows the next option tab. Returns whether it changed.
bool chooseDisinfectionSystem(CalculationState &state, int option);

// The dosing pump `pump` (0 pH, 1 chlorine (redox), 2 free chlorine) of the
// option shown. Returns whether it changed.
bool chooseDosingPump(CalculationState &state, int pump);

// "FLOKULASYON POMPASI SEÇ". Returns whether it changed.
bool chooseFlocculationPump(CalculationState &state);

// Shows the dosing pump rows the system of the option shown needs, with
// their captions and quantities, and the minimum-capacity caption; with
// `restoreKind` the kind list returns to the kind that option was chosen with.
void updateDosingRows(CalculationState &state, bool restoreKind);

} // namespace pool
