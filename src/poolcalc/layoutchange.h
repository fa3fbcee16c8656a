#pragma once

#include <QString>
#include <QStringList>

// Changing the pool's arrangement after it was created: the overflow system
// ("TAŞMA SİSTEMİNİ DEĞİŞTİR") and the construction ("LİNER HAVUZ YAP" /
// "BETON HAVUZ YAP"), each with the products it makes void.
namespace pool
{

class CalculationState;
struct PoolParameters;

// The arrangements of the overflow change window, in its order.
enum OverflowArrangement { SideWeir = 0, TopOverflow = 1, SkimmerSystem = 2 };
const QStringList &overflowArrangementTexts();
OverflowArrangement currentArrangement(const PoolParameters &params);

// "TAŞMA SİSTEMİNİ DEĞİŞTİR": asks to save unsaved changes first, lets the
// user pick the arrangement (the calculation's chooseOverflowSystem hook) and
// rebuilds the overflow sections, pipes and slots for it. Only in the general
// method. Returns whether the arrangement changed.
bool changeOverflowSystem(CalculationState &state);
// The change itself, without the questions.
void applyOverflowArrangement(CalculationState &state, OverflowArrangement to);

// "LİNER HAVUZ YAP" / "BETON HAVUZ YAP": flips the construction, empties the
// products that depend on it and tells the user which to choose again.
void toggleConstruction(CalculationState &state);

} // namespace pool
