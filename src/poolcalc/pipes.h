#pragma once

// Pipe sizing of the calculation: the main pipe runs of the plant ("BORU
// ÇAPLARI") sized from the pumped flow, priced from the pipe price table, and
// what follows a new diameter or line count (bottom drain counts, the
// vertical overflow drains, the drain buttons and the valves on the pipes).

#include "poolcalc/calculationstate.h"

#include <QString>

#include <array>
#include <optional>

namespace pool
{

// The standard outer diameters of the pipes, in mm.
inline constexpr std::array<int, 15> kStandardPipeDiameters{50,  63,  75,  90,  110, 125, 140, 160,
                                                            200, 225, 250, 280, 315, 355, 400};

// The first standard diameter that carries `flow` (m³/h) in `lines` parallel
// lines at `velocity` (m/s), or 0 when even the largest one is too small.
// A velocity within 10⁻⁶ of 0 (or below 0) gives the smallest diameter.
int pipeDiameter(double flow, double lines, double velocity);

// Diameter and minimum line count of one row with flow F, velocity v and the
// row's current line count: F = 0 gives 0 and 0; otherwise the minimum is
// the fewest lines that one standard diameter carries, and the diameter is
// sized for the row's own count when that is above the minimum.
struct PipeRowSize {
    int diameter = 0;
    double minimumLines = 0;
};
PipeRowSize sizePipeRow(double flow, double velocity, double lines);

// The flow (m³/h) of pipe row `index` (in the order of pipeRows()) when the
// plant circulates `totalFlow`: the row's share of the flow of its pool.
double pipeRowFlow(const CalculationState &calc, int index, double totalFlow);

// Sizes the rows of a scope: PipesAll, PipesMain (rows 1 to 4), PipesChild or
// PipesMassage; `row` 0 = every row of the scope, 1 to 4 = that row only.
// Every row's flow is recomputed; the rows of the scope get their diameter
// and minimum line count; then line counts, prices, drain counts, vertical
// overflow drains, drain buttons and pipe valves follow, and the report is
// rebuilt when anything changed.
void sizePipes(CalculationState &calc, PipeScope scope, int row);

// The user left a box of the pipe page with a changed value (already stored).
// Shares, velocities and line counts resize their row (the third character
// of the name picks the pool, the last digit the row); lengths and prices
// rebuild the report. Returns false when `name` is no pipe box.
bool pipeBoxLeft(CalculationState &calc, const QString &name);

// Count of the vertical overflow drains from row 4 and the drain size
// (`cbTAGider`); a new count sets `changed` and rebuilds the report.
void computeVerticalDrains(CalculationState &calc);

// After a sizing: the drain buttons and the valves on the rows whose
// diameter changed (`changedRows` in the order of pipeRows()).
void pipesChanged(CalculationState &calc, const std::array<bool, 8> &changedRows);

// The price per metre of a diameter in the pipe price table of the
// catalogue store, when that table is open and has the diameter.
std::optional<double> pipeTablePrice(int diameter);

} // namespace pool
