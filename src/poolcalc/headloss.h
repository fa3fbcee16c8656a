#pragma once

// The head the plant needs: friction and fitting losses of the sized pipe
// runs (Darcy–Weisbach with the Colebrook–White friction factor), the losses
// of the filter and the heater and the static lift; the system curve H(Q) and
// where the chosen pumps meet it on their curve.

#include "poolcalc/hydraulicsettings.h"
#include "poolcalc/selection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace pool
{

class CalculationState;

// --- Data tables ---------------------------------------------------------------

// The pressure classes of the PVC-U pressure pipes, in the column order of the
// wall table.
inline constexpr std::array<int, 3> kPipePressureClasses{6, 10, 16};

// One row of the wall table: the nominal wall (mm) of a standard outer
// diameter in each pressure class.
struct PipeWallRow {
    int outerDiameter = 0;
    std::array<double, 3> wall{}; // PN 6, PN 10, PN 16
};
const std::array<PipeWallRow, 15> &pipeWallTable();

// The wall (mm) of a standard outer diameter in a pressure class; none for a
// diameter or class the table does not hold.
std::optional<double> pipeWall(int pressureClass, int outerDiameter);
// Outer diameter less twice the wall, mm; none as pipeWall.
std::optional<double> pipeInnerDiameter(int pressureClass, int outerDiameter);

// The fittings whose loss coefficients the runs add up.
enum class Fitting { Valve, CheckValve, Elbow };
struct FittingLoss {
    Fitting fitting;
    QString name; // as the window shows it
    double k = 0;
};
const QList<FittingLoss> &fittingTable();
double fittingLossCoefficient(Fitting fitting);

// --- Water and friction ------------------------------------------------------

inline constexpr double kGravity = 9.80665; // m/s²
// Below this Reynolds number the flow is taken as laminar (f = 64 / Re).
inline constexpr double kLaminarReynolds = 2000;
// The Colebrook–White iteration stops when f changes by less than this, relatively.
inline constexpr double kFrictionTolerance = 1e-8;

// Kinematic viscosity of water (m²/s) at a temperature (°C).
double waterKinematicViscosity(double celsius);

// Darcy friction factor: 64 / Re below kLaminarReynolds, else the root of the
// Colebrook–White equation for the relative roughness ε / D. 0 for Re <= 0.
double darcyFrictionFactor(double reynolds, double relativeRoughness);

// --- Pipe runs -----------------------------------------------------------------

// A pipe run as the model reads it from a pipe row of the calculation.
struct PipeRunInput {
    QString row;        // "1", "2", "3", "c2", "c3", "m2", "m3"
    bool suction = false;
    double flow = 0;    // per line, m³/h
    double lines = 0;
    int outerDiameter = 0; // mm
    double length = 0;     // m
    double valveK = 0;     // sum of the loss coefficients of the valves on one line
};

// A run with every figure of its loss.
struct PipeRunLoss {
    QString row;
    bool suction = false;
    double flow = 0; // per line, m³/h
    double lines = 0;
    int outerDiameter = 0;    // mm
    double innerDiameter = 0; // mm
    double length = 0;        // m
    double velocity = 0;      // m/s
    double reynolds = 0;
    double frictionFactor = 0;
    double k = 0;    // valves plus the elbow allowance
    double loss = 0; // mSS: (f·L/D + k)·v²/2g
};

// The loss of one line of a run; none when the pressure class has no wall
// for its diameter.
std::optional<PipeRunLoss> pipeRunLoss(const PipeRunInput &run, const HydraulicSettings &settings,
                                       double kinematicViscosity);

// --- The plant -------------------------------------------------------------------

struct HeadLossModel {
    HydraulicSettings settings;
    double kinematicViscosity = 0;
    // The total flow the runs carry (the filter flow; the required flow while
    // no pump is chosen).
    double designFlow = 0;
    // No pump is chosen: the runs are sized for the required flow as the pipe
    // sizing will size them once the pump delivers it.
    bool provisional = false;
    QList<PipeRunInput> inputs;
    QList<PipeRunLoss> runs;
    double filterLoss = 0; // at the design flow, mSS
    double heaterLoss = 0; // at the design flow, mSS
    double staticLift = 0;
    // Largest suction run + largest discharge run + equipment + lift.
    double requiredHead = 0;

    // The system curve: the head at a total flow, every run's flow and the
    // equipment losses' flow scaled by totalFlow / designFlow.
    double headAt(double totalFlow) const;
};

// The model of a calculation: the visible sized pipe runs (rows 1 to 3, the
// child and massage rows; while no pump is chosen, sized for the required
// flow) with the valves chosen on them, the filter and heater losses and the
// static lift of its settings.
HeadLossModel headLossModel(const CalculationState &calc);

// Largest suction loss + largest discharge loss + the rest.
double requiredHead(const QList<PipeRunLoss> &runs, double equipmentAndLift);

// --- Pumps on the system ------------------------------------------------------------

// A pump curve as the selector interpolates it (the densified points), in
// order of rising flow.
QList<CurvePoint> pumpCurveByFlow(const QList<CurvePoint> &curve);

enum class DutyStatus {
    NoPump,      // no pump or no curve
    Met,         // the curve meets the system curve
    TooWeak,     // the system needs more head than the pump gives at any flow
    BeyondCurve, // the pump still has head left at the end of its curve
};

// Where `pumps` equal pumps in parallel (each carrying Q / pumps) meet the
// system curve: the head and the total flow Q of the first crossing along the
// curve (points in order of rising flow, linear in between).
struct DutyPoint {
    DutyStatus status = DutyStatus::NoPump;
    CurvePoint point; // total flow; valid with Met
};
DutyPoint systemDutyPoint(const QList<CurvePoint> &curveByFlow, int pumps,
                          const std::function<double(double)> &systemHead);

// The pumps of slot 0 on the system of the calculation.
struct PumpOperation {
    QList<CurvePoint> curve; // one pump, by flow
    int pumps = 0;
    DutyPoint duty;
};
// `curveOf` gives the PARAMS text of a product code (the catalogue's when empty).
PumpOperation pumpOperation(const CalculationState &calc, const HeadLossModel &model,
                            const std::function<QString(const QString &)> &curveOf = {});

// What the wizard says about the duty point: below the required flow `ceilkdebi`,
// beyond the curve's end, or a pump too weak for the system. Empty when all is well.
QStringList dutyWarnings(const CalculationState &calc, const PumpOperation &operation);

// The system curve sampled from 0 to `maxFlow` in `steps` equal steps
// (points of head and total flow).
QList<CurvePoint> systemCurve(const HeadLossModel &model, double maxFlow, int steps = 40);

// The head of a curve given in order of rising flow at `flow`: linear between
// its points, the end segments carried on beyond them.
double headOnCurve(const QList<CurvePoint> &byFlow, double flow);

// The head to write into `cePB` for a required head: rounded up to a tenth
// and held in the box's range; `inRange` tells whether it had to be limited.
struct HeadForBox {
    double value = 0;
    bool belowRange = false;
    bool aboveRange = false;
};
HeadForBox headForPumpBox(double required);

} // namespace pool
