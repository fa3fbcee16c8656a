#pragma once

#include "poolcalc/poolparameters.h"

#include <QJsonObject>

// The pool block as the command line prints it: every field by its name.
QJsonObject geometryJson(const pool::PoolGeometry &g);
QJsonObject parametersJson(const pool::PoolParameters &p);
