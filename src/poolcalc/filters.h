#pragma once

#include <QString>

// The filter section ("FİLTRE"): the filter choice for the pumped flow, the
// filter-dependent state with the filter valve row and its hints, the
// realized filtration speed, the sizing and choice of the filter valves, and
// the filter media (quartz sand on three tabs, anthracite, zeolite).
namespace pool
{

class CalculationState;
struct ChosenProduct;
struct PoolParameters;

// Filter valve types of `cbFiltre`.
enum FilterValveType {
    MultiportValveFitted = 0,   // "Çokyollu Vanalı"
    MultiportValveSeparate = 1, // "Çokyollu Vanasız (ama çokyollu vana ile kullanılacak)"
    BallOrButterflyValves = 2,  // "Küresel/Kelebek Vanalı"
};

// "FILTRE" followed by the calculation method digit and the filter media
// layers digit ("FILTRE00" ... "FILTRE11").
QString filterSelectionKey(const PoolParameters &params);

// "FİLTRE SEÇ": lists the filters for the required area `ceFA`, the filter
// flow `ceDEBI` and the valve type, and writes the chosen one into slot 1.
// Returns whether the filter changed.
bool chooseFilter(CalculationState &state);

// Writes a filter the selector returned into slot 1: code, group code,
// vessel diameter and number of filters; when the product differs from the
// one before, the caption, the balance tank (TSE), the filter-dependent state
// and the realized speed follow. Returns whether the filter changed.
bool applyChosenFilter(CalculationState &state, const ChosenProduct &chosen);

// Brings the filter valve row and the media sections up to date; a filter
// that is not chosen, or no longer in the catalogue, is cleared with its
// cascade.
void updateFilterDependents(CalculationState &state);

// Filtration speed (m/h) of `count` filters of `diameter` mm for `flow` m³/h;
// 0 when there is no filter surface.
double realizedFiltrationSpeed(double flow, double diameter, double count);

// The ticking or unticking of "Bağımsız ters yıkamalı olsun": the filter
// valves are cleared and their button follows the rule again.
void backwashChanged(CalculationState &state);

// The size of the filter valves: key, diameter (mm) and number of valves, or
// the message that stops the sizing.
struct FilterValveSizing {
    QString message; // not empty: shown, nothing is selected
    QString key;
    double diameter = 0;
    double quantity = 0;
};
FilterValveSizing sizeFilterValves(const CalculationState &state);

// The smallest standard pipe diameter (50 ... 400 mm) that carries the
// backwash of one of `filters` filters at `flow` m³/h in total:
// 18.8 × √(flow / filters / 2.5); 0 above 400 mm.
double backwashValveDiameter(double flow, double filters);

// "Filtre Vanaları" / "Çokyollu Vana": sizes the valves and lets the user
// choose among the valves of exactly that diameter. Returns whether slot 84
// changed.
bool chooseFilterValves(CalculationState &state);

enum FilterMedium { QuartzSand, Anthracite, Zeolite };

// "KUVARS KUMU SEÇ" (for the current quartz tab), "ANTRASİT SEÇ", "ZEOLİT
// SEÇ". A quartz sand chosen on tab 1 or 2 shows the next tab. Returns whether
// the slot changed.
bool chooseFilterMedium(CalculationState &state, FilterMedium medium);

} // namespace pool
