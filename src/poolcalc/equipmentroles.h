#pragma once

#include <array>

// The roles of the fixed equipment slots of a calculation: the slot number of
// a role is its index in the equipment list and its record kind in the offer
// file. Every slot number of the program is named here.
namespace pool::role
{

inline constexpr int Pump = 0;
inline constexpr int Filter = 1;
inline constexpr int FeedNozzle = 2;
inline constexpr int VacuumNozzle = 3;
inline constexpr int ConcreteInsert = 4;
inline constexpr int OverflowGrid = 5;
inline constexpr int Skimmer = 6;
inline constexpr int MainDrain = 7;
inline constexpr int ChildDrain = 8;
inline constexpr int MassageDrain = 9;
inline constexpr int BalanceTankDrain = 10;
inline constexpr int Quartz1 = 11; // three grain sizes, 11..13
inline constexpr int Anthracite = 14;
inline constexpr int Zeolite = 15;
inline constexpr int Ladder1 = 16; // five ladders, 16..20
inline constexpr int Heater = 21;
inline constexpr int Disinfection1 = 22; // five disinfection options, 22..26
// Three dosing pumps per disinfection option: pump p (0..2) of option o
// (0..4) is dosingPump(p, o).
inline constexpr int DosingPump1 = 27;
inline constexpr int DosingPump2 = 32;
inline constexpr int DosingPump3 = 37;
inline constexpr int Lamp1 = 42;        // five lamps, 42..46
inline constexpr int Transformer1 = 47; // the transformer of each lamp, 47..51
inline constexpr int Accessory1 = 52;   // cleaning 52..59, chemicals and test kits 60..62
inline constexpr int CleaningLast = 59;
inline constexpr int Chemicals1 = 60;
inline constexpr int ChemicalsLast = 62;
inline constexpr int OtherValve1 = 63;    // ten other valves, 63..72
inline constexpr int MainPoolValve1 = 73; // 73..76
inline constexpr int MainPoolValveLast = 76;
// The pump valves 77..80: discharge valve, suction valve, discharge check
// valve, discharge collector outlet valve.
inline constexpr int PumpValve1 = 77;
inline constexpr int PumpValveLast = 80;
inline constexpr int BalanceTankValve1 = 81; // 81..83
inline constexpr int BalanceTankValveLast = 83;
inline constexpr int FilterValves = 84;
inline constexpr int HeaterValve1 = 85; // 85..86
inline constexpr int HeaterValveLast = 86;
inline constexpr int ChildValve1 = 88; // 88..91
inline constexpr int ChildValveLast = 91;
inline constexpr int MassageValve1 = 92; // 92..95
inline constexpr int MassageValveLast = 95;
inline constexpr int Corner45 = 96;
inline constexpr int Corner90 = 97;
inline constexpr int CornerProfile = 98;
inline constexpr int LevelRegulator = 99;
inline constexpr int FlocculationPump = 100;
inline constexpr int ControlPanel = 101;
inline constexpr int SubmersiblePump = 102;

// The valves whose button is always enabled.
inline constexpr std::array<int, 4> kValvesWithoutRule{MainPoolValveLast, BalanceTankValve1 + 1,
                                                       ChildValveLast, MassageValveLast};

inline constexpr int kGroupSize = 5; // ladders, options, lamps, transformers
inline constexpr int kOtherValves = 10;
inline constexpr int kDosingPumps = 3;

// The slot of dosing pump `pump` (0..2) of disinfection option `option` (0..4).
constexpr int dosingPump(int pump, int option)
{
    return DosingPump1 + pump * kGroupSize + option;
}
// Which dosing pump (0..2) a dosing slot is, or -1.
constexpr int dosingPumpOf(int s)
{
    return s >= DosingPump1 && s < Lamp1 ? (s - DosingPump1) / kGroupSize : -1;
}
// The disinfection option (0..4) a dosing slot belongs to, or -1.
constexpr int dosingOptionOf(int s)
{
    return s >= DosingPump1 && s < Lamp1 ? (s - DosingPump1) % kGroupSize : -1;
}

// The valve slots whose button follows the pipes, pumps or heater.
constexpr bool isValve(int s)
{
    return (s >= MainPoolValve1 && s <= HeaterValveLast) ||
           (s >= ChildValve1 && s <= MassageValveLast);
}

} // namespace pool::role
