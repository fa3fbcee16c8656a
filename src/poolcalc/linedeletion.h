#pragma once

// Deleting a line of the offer from the calculation: an added item leaves the
// equipment list, a position of a numbered group (sand layers, ladders, lamps
// with their transformers, other valves, disinfection options with their
// dosing pumps) closes the gap, any other fixed slot is cleared with what
// follows from it.

#include <QList>
#include <QString>

namespace pool
{

class CalculationState;

// A numbered group of fixed slots: `size` positions from `first`, shown on
// the tab strip `tabStrip`; the slots of each companion series (a lamp's
// transformer, an option's dosing pumps) follow their position.
struct SlotGroup {
    int first = 0;
    int size = 0;
    QString tabStrip;
    QList<int> companions; // first slot of each companion series
};
// Every numbered group.
const QList<SlotGroup> &slotGroups();
// The group whose own positions include `slot`, or none.
const SlotGroup *slotGroupOf(int slot);

// The question asked before a line goes: its description and
// "Sileceğinizden emin misiniz?".
QString deleteQuestion(const QString &description);

// Removes the line of equipment-list index `index` without asking: see the
// header comment. Marks the calculation changed and asks for a report
// rebuild. Returns false for an index outside the list.
bool removeLine(CalculationState &state, int index);

// Asks the question through the platform dialogs and removes the line on
// Yes. Returns whether the line was removed.
bool deleteLine(CalculationState &state, int index);

// The choice of a merge list (0 "Sadece Kendisi", j "SEÇENEK-j ile
// birlikte") of an option that moves one position up after option `removed`
// (1..5) was deleted: a choice of a later option follows it down, any other
// becomes "Sadece Kendisi".
int movedMergeChoice(int choice, int removed);

} // namespace pool
