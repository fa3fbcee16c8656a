/*
 * Maps the accessory slots of the page to a selection key and title, and runs their choice. Other
 * valves and ladders are whole ranges of slots that share one key and one title. The remaining
 * accessories are found by exact slot in a fixed table. chooseAccessory builds a GeneralSelection
 * from the title, key condition and quantity box, and hands it to selectGeneral. For a chosen
 * valve or ladder it then reveals the next tab of that strip.
 */
#include "poolcalc/accessoryselection.h"

#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

struct Accessory {
    int slot;
    const char16_t *key;
    const char16_t *title;
};

// Searched front to back by accessoryOf. A slot that is neither in this table nor in the valve or
// ladder ranges is no accessory, and its key and title come back empty.
constexpr Accessory kAccessories[] = {
    {role::ControlPanel, u"KPANO", u"Kontrol Panosunu seçiniz"},
    {role::SubmersiblePump, u"DPOMPA", u"Dalgıç Pompa Seçiniz"},
    {role::Accessory1, u"SUPURGE", u"Süpürgeler"},
    {role::Accessory1 + 1, u"HORTUM1", u"Süpürge Hortumları (Adaptörsüz)"},
    {role::Accessory1 + 2, u"HORTUM2", u"Süpürge Hortumları (Adaptörlü)"},
    {role::Accessory1 + 3, u"FIRCA", u"Fırçalar"},
    {role::Accessory1 + 4, u"KEPCE", u"Kepçeler"},
    {role::Accessory1 + 5, u"SAP", u"Teleskobik Saplar"},
    {role::Accessory1 + 6, u"SAP", u"Teleskobik Saplar"},
    {role::CleaningLast, u"SVADAPTOR", u"Süpürge Vakum Adaptörü"},
    {role::Chemicals1, u"BIDON", u"Kimyasal Madde Bidonları"},
    {role::Chemicals1 + 1, u"KARISTICI", u"Kimyasal Madde Bidon Karıştırıcılar"},
    {role::ChemicalsLast, u"TESTALETI", u"Test Aletleri"},
};

bool isOtherValve(int slot)
{
    // Half-open range of kOtherValves slots that starts at OtherValve1.
    return slot >= role::OtherValve1 && slot < role::OtherValve1 + role::kOtherValves;
}

bool isLadder(int slot)
{
    return slot >= role::Ladder1 && slot < role::Ladder1 + role::kGroupSize;
}

const Accessory *accessoryOf(int slot)
{
    for (const Accessory &a : kAccessories) {
        if (a.slot == slot)
            return &a;
    }
    return nullptr;
}

} // namespace

bool isAccessorySlot(int slot)
{
    return isOtherValve(slot) || isLadder(slot) || accessoryOf(slot) != nullptr;
}

QString accessoryKey(int slot)
{
    if (isOtherValve(slot))
        return u"VANA"_s;
    if (isLadder(slot))
        return u"MERDIVEN"_s;
    const Accessory *a = accessoryOf(slot);
    return a ? QString::fromUtf16(a->key) : QString();
}

QString accessoryTitle(int slot)
{
    if (isOtherValve(slot))
        return u"Vanayı seçiniz"_s;
    if (isLadder(slot))
        return u"Merdiveni seçiniz"_s;
    const Accessory *a = accessoryOf(slot);
    return a ? QString::fromUtf16(a->title) : QString();
}

bool chooseAccessory(CalculationState &state, int slot)
{
    // Non-accessory slots are refused before any guard or selection is set up.
    if (!isAccessorySlot(slot))
        return false;
    CalculationState::UpdateGuard guard(state);
    GeneralSelection sel;
    sel.slot = slot;
    sel.title = accessoryTitle(slot);
    sel.refresh = true;
    sel.quantityBox = quantityBoxOfSlot(slot);
    // The product condition is built from the current selection and the key of the slot.
    sel.condition = buildGroupCondition(state.selection(), accessoryKey(slot));
    const bool changed = selectGeneral(state, sel);
    if (state.slotChosen(slot) && (isOtherValve(slot) || isLadder(slot))) {
        const QString strip = isOtherValve(slot) ? TabName::vana : TabName::merdiven;
        const int first = isOtherValve(slot) ? role::OtherValve1 : role::Ladder1;
        const int count = isOtherValve(slot) ? role::kOtherValves : role::kGroupSize;
        // tab is the offset of the slot in its strip. For example, the ladder at offset 1 in a
        // strip of count 4 calls showTabsUpTo with 3. The last slot (offset 3) reveals nothing
        // more.
        const int tab = slot - first;
        if (tab < count - 1) {
            state.showTabsUpTo(strip, tab + 2);
        }
    }
    return changed;
}

} // namespace pool
