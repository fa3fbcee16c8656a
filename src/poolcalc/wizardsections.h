#pragma once

#include <QList>
#include <QString>

namespace pool
{

class CalculationState;

// The sections of the calculation wizard, numbered 1..kSectionCount in the
// order of the step list.
namespace wizard
{
inline constexpr int PoolParameters = 1;
inline constexpr int Pump = 2;
inline constexpr int Filter = 3;
inline constexpr int Quartz = 4;
inline constexpr int Anthracite = 5;
inline constexpr int Zeolite = 6;
inline constexpr int FeedNozzle = 7;
inline constexpr int VacuumNozzle = 8;
inline constexpr int ConcreteInsert = 9;
inline constexpr int Pipes = 10;
inline constexpr int Heater = 11;
inline constexpr int Overflow = 12;
inline constexpr int LevelRegulator = 13;
inline constexpr int MainDrains = 14;
inline constexpr int BalanceTankDrain = 15;
inline constexpr int Lamps = 16;
inline constexpr int Disinfection = 17;
inline constexpr int Flocculation = 18;
inline constexpr int Ladders = 19;
inline constexpr int ControlPanel = 20;
inline constexpr int SubmersiblePump = 21;
inline constexpr int Cleaning = 22;
inline constexpr int Chemicals = 23;
inline constexpr int PoolValves = 24;
inline constexpr int ChildValves = 25;
inline constexpr int MassageValves = 26;
inline constexpr int PumpValves = 27;
inline constexpr int HeaterValves = 28;
inline constexpr int BalanceTankValves = 29;
inline constexpr int OtherValves = 30;
inline constexpr int ProductList = 31;
inline constexpr int GroupProducts = 32;
inline constexpr int Mechanical = 33;
inline constexpr int Electrical = 34;
inline constexpr int UserItems = 35;
} // namespace wizard

inline constexpr int kSectionCount = 35;

// The pages of the calculation window, in tab order.
enum class WizardPage { Definitions, MainEquipment, Pipes, Others, Valves, User };
inline constexpr int kWizardPageCount = 6;
QString wizardPageCaption(WizardPage page);

// One section of the wizard: its number, the page its panel sits on, its
// heading, the control it focuses when chosen in the step list (may be
// empty) and the rule that ticks it in the step list.
struct WizardSection {
    int number = 0;
    WizardPage page = WizardPage::Definitions;
    QString heading;
    QString focusControl;
    bool (*done)(const CalculationState &) = nullptr;
};

// Every section, in number order.
const QList<WizardSection> &wizardSections();
// Section `number` (1..kSectionCount); an out-of-range number is a
// programming error.
const WizardSection &wizardSection(int number);

// The heading a section's panel shows: a few follow the overflow layout.
QString sectionHeading(int section, bool skimmers);

} // namespace pool
