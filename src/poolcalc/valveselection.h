#pragma once

#include <QString>

// The valve sections ("Vanalar"): every valve sized from its pipe, from the
// pump or heater connections or from the pool volume, and chosen among the
// valves of exactly that diameter.
namespace pool
{

class CalculationState;

// The button name of a valve slot ("btnvh1" for 73 ... "btnvhm4" for 95,
// "btnvf1" for the filter valves); empty for another slot.
QString valveButtonName(int slot);
// The valve slot of a button name (without case), or -1.
int valveSlotOfButton(const QString &buttonName);
// The selection key of a button: its name without "btn", upper-cased by
// Turkish rules with "İ" written as "I" ("btnvi1" -> "VI1").
QString valveKeyOfButton(const QString &buttonName);
// The caption of a valve's button as the window shows it.
QString valveButtonCaption(const CalculationState &state, int slot);

// Vacuum valve diameter for a pool volume (m³): 63, 75, 90 or 110 mm.
double vacuumValveDiameter(double volume);
// Balance tank emptying valve diameter for the total volume: 50, 63 or 75 mm.
double balanceTankDrainValveDiameter(double totalVolume);

// The size of one valve: key, diameter (mm) and quantity, or the message
// that stops the selection.
struct ValveSizing {
    QString message;
    QString key;
    double diameter = 0;
    double quantity = 0;
};
ValveSizing sizeValve(const CalculationState &state, int slot);

// A valve button: the name picks the valve (a name that is no valve shows
// the name followed by " hatalı"), the valve is sized and chosen; a new valve
// takes the computed quantity. Returns whether the slot changed.
bool selectValve(CalculationState &state, const QString &buttonName);
// The same for a valve slot (73..86, 88..95).
bool chooseValve(CalculationState &state, int slot);

} // namespace pool
