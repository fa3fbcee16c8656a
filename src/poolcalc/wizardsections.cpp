/*
 * Defines the wizard's 35 steps in number order, each with its page, heading, focus control and
 * the rule that ticks it in the step list. The rules are plain functions over CalculationState.
 * They read chosen slots, button enablement, visibility, pool parameters, box values and row-count
 * hooks. The table and the page captions are built once and indexed by section number or page.
 * sectionHeading swaps a few headings when the pool uses skimmers instead of an overflow grid.
 */
#include "poolcalc/wizardsections.h"

#include "poolcalc/calculationnames.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/equipmentroles.h"

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

// The pool parameters step is ticked from the start.
bool always(const CalculationState &)
{
    return true;
}

// The slot is a template argument so the rule stays a plain function pointer, which is the type
// WizardSection::done takes.
template <int Slot> bool chosen(const CalculationState &s)
{
    return s.slotChosen(Slot);
}

// Checks an inclusive range and returns true at the first chosen slot. A range with First above
// Last is never ticked.
template <int First, int Last> bool anyChosen(const CalculationState &s)
{
    for (int n = First; n <= Last; ++n) {
        if (s.slotChosen(n))
            return true;
    }
    return false;
}

// Every valve the user can reach is chosen: a valve whose row is hidden or
// whose button is disabled is not asked for, but at least one valve is.
template <int First, int Last> bool reachableChosen(const CalculationState &s)
{
    // A slot counts as reachable when its button is enabled and it has no quantity box or its box
    // is visible. For example, with three slots where the second is disabled and the first and
    // third are chosen, the rule gives true. If no slot is reachable, it gives false.
    bool any = false;
    for (int n = First; n <= Last; ++n) {
        const QString box = quantityBoxOfSlot(n);
        const bool reachable =
            s.slotButtonEnabled()[size_t(n)] && (box.isEmpty() || s.isVisible(box));
        if (!reachable)
            continue;
        if (!s.slotChosen(n))
            return false;
        any = true;
    }
    return any;
}

// Every pipe row the pool has is measured and priced.
bool pipesDone(const CalculationState &s)
{
    // Main rows 1 to 4 are checked, but row 4 is skipped when the pool has skimmers. Child and
    // massage pools add only their rows 2 and 3, so the list is never empty.
    QList<PipeRowBoxes> rows;
    for (int r = 1; r <= 4; ++r) {
        if (r == 4 && s.params().hasSkimmers())
            continue;
        rows << pipeRow(PipesMain, r);
    }
    if (s.params().hasChild())
        rows << pipeRow(PipesChild, 2) << pipeRow(PipesChild, 3);
    if (s.params().hasMassage())
        rows << pipeRow(PipesMassage, 2) << pipeRow(PipesMassage, 3);
    for (const PipeRowBoxes &r : rows) {
        // A row needs a positive length, line count and price. A price of 0 on any row leaves the
        // step unticked.
        if (!(s.box(r.length) > 0 && s.box(r.lines) > 0 && s.box(r.price) > 0))
            return false;
    }
    return true;
}

bool overflowDone(const CalculationState &s)
{
    // Either part satisfies the step, whichever one the overflow layout uses.
    return s.slotChosen(role::OverflowGrid) || s.slotChosen(role::Skimmer);
}

// A drain for every pool there is.
bool drainsDone(const CalculationState &s)
{
    // Child and massage drains are required only when the pool parameters include those pools.
    return s.slotChosen(role::MainDrain) &&
           (!s.params().hasChild() || s.slotChosen(role::ChildDrain)) &&
           (!s.params().hasMassage() || s.slotChosen(role::MassageDrain));
}

// Items beyond the fixed slots and the two lookup items.
bool hasAddedItems(const CalculationState &s)
{
    // One count serves the product list, the group products and the user items steps.
    return s.equipment().size() > EquipmentSlot::kGroupTreeItem;
}

bool hasMechanicalRows(const CalculationState &s)
{
    // An unset hook is tested before it is called and counts as no rows.
    return s.hooks().mechanicalRowCount && s.hooks().mechanicalRowCount() > 0;
}

bool hasElectricalRows(const CalculationState &s)
{
    return s.hooks().electricalRowCount && s.hooks().electricalRowCount() > 0;
}

// wizardSection indexes this list by number minus one and ignores the number field, so the entries
// must stay in wizard number order. In the Chemicals heading, the doubled "&" shows as one
// ampersand in a Qt label instead of marking a shortcut.
QList<WizardSection> makeSections()
{
    using P = WizardPage;
    const QString none;
    return {
        {wizard::PoolParameters, P::Definitions, u"HAVUZ PARAMETRELERİ"_s, none, always},
        {wizard::Pump, P::MainEquipment, u"SİRKÜLASYON POMPASI"_s, BoxName::ceSS,
         chosen<role::Pump>},
        {wizard::Filter, P::MainEquipment, u"FİLTRE"_s, BoxName::ceFH, chosen<role::Filter>},
        {wizard::Quartz, P::Others, u"KUVARS KUMU"_s, none, chosen<role::Quartz1>},
        {wizard::Anthracite, P::Others, u"ANTRASİT"_s, none, chosen<role::Anthracite>},
        {wizard::Zeolite, P::Others, u"ZEOLİT"_s, none, chosen<role::Zeolite>},
        {wizard::FeedNozzle, P::Others, u"BESLEME NOZULU"_s, BoxName::ceNozulm2,
         chosen<role::FeedNozzle>},
        {wizard::VacuumNozzle, P::Others, u"VAKUM NOZULU"_s, none, chosen<role::VacuumNozzle>},
        {wizard::ConcreteInsert, P::Others, u"BETON ARA PARÇASI"_s, none,
         chosen<role::ConcreteInsert>},
        {wizard::Pipes, P::Pipes, u"BORU ÇAPLARI"_s, BoxName::ceOran1, pipesDone},
        {wizard::Heater, P::MainEquipment, u"ISITICI"_s, ListName::cbHavuzAcik,
         chosen<role::Heater>},
        {wizard::Overflow, P::Others, u"TAŞMA IZGARASI"_s, none, overflowDone},
        {wizard::LevelRegulator, P::Others, u"SEVİYE REGÜLATÖRÜ"_s, none,
         chosen<role::LevelRegulator>},
        {wizard::MainDrains, P::Others, u"HAVUZ DİP SÜZGECİ"_s, none, drainsDone},
        {wizard::BalanceTankDrain, P::Others, u"DENGE TANKI DİP SÜZGECİ"_s, none,
         chosen<role::BalanceTankDrain>},
        {wizard::Lamps, P::MainEquipment, u"LAMBA ve TRAFOLAR"_s, none, chosen<role::Lamp1>},
        {wizard::Disinfection, P::MainEquipment, u"DEZENFEKSİYON SİSTEMLERİ"_s, ListName::cbDS,
         chosen<role::Disinfection1>},
        {wizard::Flocculation, P::MainEquipment, u"FLOKULASYON POMPASI"_s, none,
         chosen<role::FlocculationPump>},
        {wizard::Ladders, P::Others, u"MERDİVENLER"_s, none, chosen<role::Ladder1>},
        {wizard::ControlPanel, P::Others, u"ELEKTRİK KONTROL PANOSU"_s, none,
         chosen<role::ControlPanel>},
        {wizard::SubmersiblePump, P::Others, u"DALGIÇ POMPA"_s, none,
         chosen<role::SubmersiblePump>},
        {wizard::Cleaning, P::Others, u"TEMİZLİK EKİPMANLARI"_s, BoxName::ceSupurge,
         anyChosen<role::Accessory1, role::CleaningLast>},
        {wizard::Chemicals, P::Others, u"KİMYASAL MADDE BİDONLARI && TEST ALETLERİ"_s,
         BoxName::cevkonik, anyChosen<role::Chemicals1, role::ChemicalsLast>},
        {wizard::PoolValves, P::Valves, u"HAVUZ VANALARI"_s, BoxName::cevh1,
         reachableChosen<role::MainPoolValve1, role::MainPoolValveLast>},
        {wizard::ChildValves, P::Valves, u"ÇOCUK HAVUZU VANALARI"_s, BoxName::cevhc1,
         reachableChosen<role::ChildValve1, role::ChildValveLast>},
        {wizard::MassageValves, P::Valves, u"MASAJ HAVUZU VANALARI"_s, BoxName::cevhm1,
         reachableChosen<role::MassageValve1, role::MassageValveLast>},
        {wizard::PumpValves, P::Valves, u"POMPA VANALARI"_s, BoxName::cevp1,
         reachableChosen<role::PumpValve1, role::PumpValveLast>},
        {wizard::HeaterValves, P::Valves, u"ISITICI VANALARI"_s, BoxName::cevi1,
         reachableChosen<role::HeaterValve1, role::HeaterValveLast>},
        {wizard::BalanceTankValves, P::Valves, u"DENGE TANKI VANALARI"_s, BoxName::cevd1,
         reachableChosen<role::BalanceTankValve1, role::BalanceTankValveLast>},
        {wizard::OtherValves, P::Valves, u"DİĞER VANALAR"_s, none, chosen<role::OtherValve1>},
        {wizard::ProductList, P::User, u"ÜRÜN LİSTESİ"_s, none, hasAddedItems},
        {wizard::GroupProducts, P::User, u"GRUBUNA GÖRE ÜRÜNLER"_s, none, hasAddedItems},
        {wizard::Mechanical, P::User, u"MEKANİK DONANIM"_s, none, hasMechanicalRows},
        {wizard::Electrical, P::User, u"ELEKTRİK TESİSATI"_s, none, hasElectricalRows},
        {wizard::UserItems, P::User, u"KULLANICI TARAFINDAN TANIMLANAN ELEMANLAR"_s, none,
         hasAddedItems},
    };
}

} // namespace

QString wizardPageCaption(WizardPage page)
{
    // The captions are indexed by the enum's value, so their order must follow the WizardPage
    // declaration.
    static const QString captions[kWizardPageCount] = {u"Tanımlamalar"_s, u"Temel Elemanlar"_s,
                                                       u"Borular"_s,      u"Diğerleri"_s,
                                                       u"Vanalar"_s,      u"Kullanıcı"_s};
    return captions[int(page)];
}

const QList<WizardSection> &wizardSections()
{
    static const QList<WizardSection> sections = makeSections();
    return sections;
}

const WizardSection &wizardSection(int number)
{
    Q_ASSERT(number >= 1 && number <= kSectionCount);
    // Q_ASSERT is active only in debug builds. In a release build, the number is clamped instead,
    // so 0 gives section 1 and 40 gives section 35.
    return wizardSections().at(qBound(1, number, kSectionCount) - 1);
}

QString sectionHeading(int section, bool skimmers)
{
    // An out-of-range section gives an empty heading here without reaching the assert.
    if (section < 1 || section > kSectionCount)
        return {};
    if (section == wizard::Overflow)
        return skimmers ? u"   SKİMMER"_s : u"   TAŞMA IZGARASI"_s;
    // Only with skimmers do the balance tank valve panel and the overflow panel change heading.
    // Every other section uses the table heading.
    if (section == wizard::BalanceTankValves && skimmers)
        return u"  SKİMMER VANASI"_s;
    return wizardSection(section).heading;
}

} // namespace pool
