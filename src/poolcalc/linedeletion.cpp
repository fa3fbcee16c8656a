#include "poolcalc/linedeletion.h"

#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/disinfectionselection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

// The record, caption and quantity of slot `from` go to slot `to`; the record
// keeps the kind of its new position.
void moveSlot(CalculationState &state, int from, int to)
{
    EquipmentSlot record = state.equipment().at(from);
    record.kind = quint8(to);
    state.setSlot(to, record);
    state.setSlotCaption(to, state.slotCaptions()[size_t(from)]);
    // The dosing pumps of all options share their boxes: the dosing rows
    // show them again afterwards.
    const QString fromBox = quantityBoxOfSlot(from);
    const QString toBox = quantityBoxOfSlot(to);
    if (fromBox != toBox && state.hasBox(toBox))
        state.setBox(toBox, state.box(fromBox));
}

void emptySlot(CalculationState &state, int slot)
{
    EquipmentSlot record = state.equipment().at(slot);
    record.clearProduct();
    record.unit = EquipmentSlot::defaultUnit(slot);
    state.setSlot(slot, record);
    state.setSlotCaption(slot, QString());
    const QString box = quantityBoxOfSlot(slot);
    if (!box.isEmpty() && state.hasBox(box) && box != quantityBoxOfSlot(slot - 1))
        state.setBox(box, 0);
}

// Shows the tabs of a group again: the tab of a position is visible when the
// position before it holds a product.
void showGroupTabs(CalculationState &state, const SlotGroup &group)
{
    int visible = 1;
    for (int i = 1; i < group.size; ++i) {
        if (state.slotChosen(group.first + i - 1))
            visible = i + 1;
    }
    CalculationState::TabStrip strip = state.tabStrip(group.tabStrip);
    const bool move = strip.current >= visible;
    strip.visibleCount = visible;
    state.setTabStrip(group.tabStrip, strip);
    if (move)
        state.chooseTab(group.tabStrip, visible - 1);
}

// After option `position` (0-based) of the disinfection group closed its gap:
// descriptions, merge lists and the kinds the options were chosen with move
// up the same way.
void closeDisinfectionGap(CalculationState &state, int position)
{
    const int last = role::kGroupSize - 1;
    for (int option = position; option < last; ++option)
        state.editText(disinfectionTextName(option), state.text(disinfectionTextName(option + 1)));
    state.editText(disinfectionTextName(last), QString());

    // The merge list of option o (1..4, 0-based) passes its choice to the
    // list of the option before it; option 0 has none.
    const int removed = position + 1;
    for (int option = std::max(1, position); option < last; ++option) {
        const int choice = state.list(disinfectionMergeListName(option + 1));
        state.setList(disinfectionMergeListName(option), movedMergeChoice(choice, removed));
    }
    state.setList(disinfectionMergeListName(last), 0);

    const std::array<int, 5> kinds = state.disinfectionChoice();
    for (int option = position; option < last; ++option)
        state.setDisinfectionChoice(option, kinds[size_t(option + 1)]);
    state.setDisinfectionChoice(last, -1);
    updateDosingRows(state, true);
}

void closeGap(CalculationState &state, const SlotGroup &group, int position)
{
    QList<int> series{group.first};
    series += group.companions;
    for (int first : series) {
        for (int p = position; p < group.size - 1; ++p)
            moveSlot(state, first + p + 1, first + p);
        emptySlot(state, first + group.size - 1);
    }
    showGroupTabs(state, group);
    if (group.first == role::Disinfection1)
        closeDisinfectionGap(state, position);
}

} // namespace

const QList<SlotGroup> &slotGroups()
{
    static const QList<SlotGroup> groups{
        {role::Quartz1, 3, TabName::kuvars, {}},
        {role::Ladder1, role::kGroupSize, TabName::merdiven, {}},
        {role::Lamp1, role::kGroupSize, TabName::lamba, {role::Transformer1}},
        {role::OtherValve1, role::kOtherValves, TabName::vana, {}},
        {role::Disinfection1,
         role::kGroupSize,
         TabName::dezenfeksiyon,
         {role::DosingPump1, role::DosingPump2, role::DosingPump3}},
    };
    return groups;
}

const SlotGroup *slotGroupOf(int slot)
{
    for (const SlotGroup &g : slotGroups()) {
        if (slot >= g.first && slot < g.first + g.size)
            return &g;
    }
    return nullptr;
}

QString deleteQuestion(const QString &description)
{
    return description + u"\r\n\r\n"_s + u"Sileceğinizden emin misiniz?"_s;
}

int movedMergeChoice(int choice, int removed)
{
    return choice > removed ? choice - 1 : 0;
}

bool removeLine(CalculationState &state, int index)
{
    if (index < 0 || index >= state.equipment().size())
        return false;
    CalculationState::UpdateGuard guard(state);
    state.markChanged(true);
    // Added items follow the fixed slots; a fixed slot keeps its position,
    // whatever kind a damaged file gave its record.
    if (index >= EquipmentSlot::kFixedSlotCount)
        state.removeItem(index);
    else if (const SlotGroup *group = slotGroupOf(index))
        closeGap(state, *group, index - group->first);
    else
        state.clearSlots({index});
    state.rebuildReport();
    return true;
}

bool deleteLine(CalculationState &state, int index)
{
    if (index < 0 || index >= state.equipment().size())
        return false;
    if (!dialogs().askYesNo(deleteQuestion(state.equipment().at(index).description)))
        return false;
    return removeLine(state, index);
}

} // namespace pool
