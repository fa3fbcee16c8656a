#pragma once

#include <array>

namespace pool
{

// The settings of the head loss model of a calculation: the water, the pipes
// and the losses of the equipment that the pipe runs do not hold. Every value
// is shown and editable in the calculation window.
struct HydraulicSettings {
    double waterTemperature = 27; // °C
    int pressureClass = 10;       // PN of the PVC-U pressure pipes (6, 10 or 16)
    double roughness = 1.5e-6;    // absolute roughness of the pipe wall, m
    // Allowance for 90° elbows: elbows per metre of run.
    double elbowsPerMetre = 0.2;
    // Loss of the filters at their flow (mSS), by filter valve type (`cbFiltre`):
    // with multiport valve, without it but used with one, with ball or butterfly valves.
    std::array<double, 3> filterLoss{5.0, 5.0, 3.5};
    // Loss of the heater at the filter flow (mSS), by heater kind (`cbIsitici`):
    // electric heater, coil exchanger, plate exchanger.
    std::array<double, 3> heaterLoss{0.5, 1.0, 2.0};
    // Height the pumps lift the water, mSS.
    double staticLift = 1.0;

    bool operator==(const HydraulicSettings &) const = default;
};

// Ranges the settings are held in.
inline constexpr double kMinWaterTemperature = 1;
inline constexpr double kMaxWaterTemperature = 60;
inline constexpr double kMaxEquipmentLoss = 50; // mSS, for each equipment loss and the lift
inline constexpr double kMaxRoughness = 1e-3;   // m
inline constexpr double kMaxElbowsPerMetre = 5;

} // namespace pool
