#include "poolcalc/slotselection.h"

#include "poolcalc/calculationstate.h"
#include "poolcalc/filters.h"
#include "poolcalc/pumps.h"

namespace pool
{

bool hasProgramSelection(int slot)
{
    return slot == role::Pump || slot == role::Filter || slot == role::FilterValves ||
           (slot >= role::Quartz1 && slot <= role::Zeolite);
}

bool runProgramSelection(CalculationState &state, int slot)
{
    if (!hasProgramSelection(slot))
        return false;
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
    else
        chooseFilterMedium(state, QuartzSand);
    return true;
}

} // namespace pool
