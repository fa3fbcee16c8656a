#pragma once

#include "poolcalc/calculationstate.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The head loss of a calculation as the pool command prints it: the water,
// every pipe run with the figures of its loss, the equipment losses, the
// required head, the curve of one chosen pump and the duty point.
QJsonObject headLossJson(const pool::CalculationState &calc);

// Takes the head loss settings of the input's "hydraulics" object
// (waterTemperature, pressureClass, roughness, elbowsPerMetre, filterLoss and
// heaterLoss as three numbers each, staticLift); returns the Turkish message of
// the first bad value, or an empty string.
QString applyHydraulicsJson(pool::CalculationState &calc, const QJsonValue &value);
