/*
 * Maps a fixed wizard slot to the selection routine that serves it. hasProgramSelection decides
 * whether a slot has one. runProgramSelection checks that, respects the slot's button state and
 * dispatches on the slot's role or role range.
 */
#include "poolcalc/slotselection.h"

#include "poolcalc/accessoryselection.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/disinfectionselection.h"
#include "poolcalc/filters.h"
#include "poolcalc/fittingselection.h"
#include "poolcalc/heaterselection.h"
#include "poolcalc/pumps.h"
#include "poolcalc/valveselection.h"

namespace pool
{

bool hasProgramSelection(int slot)
{
    return slot == role::Pump || slot == role::Filter || slot == role::Heater ||
           (slot >= role::Quartz1 && slot <= role::Zeolite) ||
           (slot >= role::Disinfection1 && slot < role::Lamp1) ||
           slot == role::FlocculationPump || role::isValve(slot) || isFittingSlot(slot) ||
           isAccessorySlot(slot);
}

bool runProgramSelection(CalculationState &state, int slot)
{
    if (!hasProgramSelection(slot))
        return false;
    // A disabled button cannot be pressed.
    if (!state.slotButtonEnabled()[size_t(slot)])
        return true;
    if (slot == role::Pump)
        choosePump(state);
    else if (slot == role::Filter)
        chooseFilter(state);
    else if (slot == role::FilterValves)
        chooseFilterValves(state);
    else if (slot == role::Anthracite)
        chooseFilterMedium(state, Anthracite);
    else if (slot == role::Zeolite)
        chooseFilterMedium(state, Zeolite);
    else if (slot >= role::Quartz1 && slot < role::Anthracite)
        chooseFilterMedium(state, QuartzSand);
    else if (slot == role::Heater)
        chooseHeater(state);
    else if (slot >= role::Disinfection1 && slot < role::DosingPump1)
        chooseDisinfectionSystem(state, slot - role::Disinfection1);
    else if (role::dosingPumpOf(slot) >= 0)
        chooseDosingPump(state, role::dosingPumpOf(slot));
    else if (slot == role::FlocculationPump)
        chooseFlocculationPump(state);
    else if (role::isValve(slot))
        chooseValve(state, slot);
    else if (isFittingSlot(slot))
        chooseFitting(state, slot);
    else if (isAccessorySlot(slot))
        chooseAccessory(state, slot);
    else
        return false;
    return true;
}

} // namespace pool
